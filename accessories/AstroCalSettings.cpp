/*
 * Builds the calendar's settings for a first use and carries them to and from one line of text.
 * SettingsString and ReadSettingsString agree only by position: version, Julian date, seven
 * integers, five flags. A new or moved value therefore has to change in both at the same place.
 * Reading goes value by value, so one bad token does not cost the others.
 */
#include "accessories/AstroCalSettings.h"

#include "core/DllMisc.h"

#include <QDate>

namespace AstroCal {

namespace {

QString Flag(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

// The boolean words the settings have always been read with.
std::optional<bool> ReadFlag(const QString &Token)
{
    // An empty token counts as false and is not reported as a problem.
    if (Token.isEmpty() || Token == QLatin1String("0") || Token.compare(QLatin1String("F"), Qt::CaseInsensitive) == 0)
        return false;
    if (Token == QLatin1String("1") || Token.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0)
        return true;
    return std::nullopt;
}

} // namespace

TExt TodayAtNoon()
{
    const QDate today = QDate::currentDate();
    bool gregorian = false;
    // The local calendar day is taken with zone 0, so the result is a whole number: 2451545 for 1
    // January 2000.
    return JulianDay(today.year(), today.month(), today.day(), 12, 0, 0, 0, gregorian);
}

TACalSettings DefaultSettings()
{
    TACalSettings settings;
    settings.RJulianDay = TodayAtNoon();
    return settings;
}

QString SettingsString(const TACalSettings &s)
{
    // Tokens 1 to 14, in the order the reader expects.
    const QStringList values = {
        QString::fromLatin1(SettingsVersion), JulianDateText(s.RJulianDay), QString::number(s.RCountry),
        QString::number(s.RCountry2),         QString::number(s.RIniDate),  QString::number(s.RIniDate2),
        QString::number(s.RCity),             QString::number(s.RTimeType), QString::number(s.RActiveTab),
        Flag(s.RchSolar),                     Flag(s.RchLunar),             Flag(s.RchIndict),
        Flag(s.RchBC),                        Flag(s.RchShowHints)};
    return values.join(QLatin1Char(' ')) + QLatin1Char(' ');
}

bool ReadSettingsString(const QString &Text, TACalSettings &Settings, QStringList *Problems)
{
    // The version is checked before anything is written, which keeps Settings whole on a refusal.
    if (DllMisc::Token(Text, 1) != QLatin1String(SettingsVersion))
        return false;
    const auto problem = [&](int token) {
        if (Problems)
            Problems->append(QStringLiteral("token %1 \"%2\"").arg(token).arg(DllMisc::Token(Text, token)));
    };
    if (const auto jd = ReadJulianDate(DllMisc::Token(Text, 2)))
        Settings.RJulianDay = *jd;
    else
        problem(2);
    int32_t *const integers[] = {&Settings.RCountry, &Settings.RCountry2, &Settings.RIniDate, &Settings.RIniDate2,
                                 &Settings.RCity,    &Settings.RTimeType, &Settings.RActiveTab};
    int token = 3;
    for (int32_t *field : integers) {
        // Negative numbers are refused like unreadable ones. Upper limits of the list indexes are
        // not known here; IndexWithin applies them once the list's length is.
        const auto value = ReadInteger(DllMisc::Token(Text, token));
        if (value && *value >= 0)
            *field = *value;
        else
            problem(token);
        ++token;
    }
    // Token 8 is the time type, the one integer with a fixed upper limit. A value such as 7 has
    // already been stored by the loop, so it is reset to Greenwich.
    if (Settings.RTimeType > ttMeanLocalTime) {
        problem(8);
        Settings.RTimeType = ttGreenwich;
    }
    bool *const flags[] = {&Settings.RchSolar, &Settings.RchLunar, &Settings.RchIndict, &Settings.RchBC,
                           &Settings.RchShowHints};
    for (bool *field : flags) {
        const auto value = ReadFlag(DllMisc::Token(Text, token));
        if (value)
            *field = *value;
        else
            problem(token);
        ++token;
    }
    return true;
}

// With Count 0 the answer is still 0, so an empty list needs its own check.
int32_t IndexWithin(int32_t Index, int32_t Count) { return Index >= 0 && Index < Count ? Index : 0; }

} // namespace AstroCal
