/*
 * Converts between civil dates, Julian dates and epoch years, and reads and writes them as text.
 * JulianDay and JDtoYMDHM are the two directions of one calculation and must keep the same zone
 * sign, calendar rule and year numbering. JDtoYMDHM does not pick the calendar itself: its caller
 * passes the choice, which IsGregorianDate can supply. Epoch lines are parsed in one place for
 * both EpochBeginning and ConvEpochToAD. The only shared state is the replaceable source of the
 * time offset.
 */
#include "accessories/AstroCalDates.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>

namespace AstroCal {

namespace {

TExt Int(TExt x) { return std::trunc(x); }
TExt Frac(TExt x) { return x - std::trunc(x); }

// 2800 Julian years: the blocks that lift a negative date above zero.
constexpr TExt ShiftBlock = 1022700;

// A readable epoch year never comes near the ends of 32 bits.
constexpr int32_t EpochYearLimit = 1000000;

// The setter and GetTimeBias share this one function object; as a local static it exists from the
// first call, whichever comes first.
std::function<double()> &TimeBiasSource()
{
    static std::function<double()> source;
    return source;
}

// The epoch line's first day, astronomical-free: the year as written.
bool ParseEpochLine(const QString &Line, int32_t &Year, int32_t &Month, int32_t &Day)
{
    // Works on a copy, and the three results are written only after every part has parsed, so a
    // failure leaves the caller's values alone.
    QString text = Line, hint;
    if (!ExtractHint(text, hint) || text.size() < 5)
        return false;
    bool okYear = false, okMonth = false, okDay = false;
    const int32_t year = text.left(text.size() - 4).toInt(&okYear);
    const int32_t month = text.mid(text.size() - 4, 2).toInt(&okMonth);
    const int32_t day = text.right(2).toInt(&okDay);
    if (!okYear || !okMonth || !okDay || std::abs(year) > EpochYearLimit)
        return false;
    Year = year;
    Month = month;
    Day = day;
    return true;
}

} // namespace

TExt JulianDay(TExt Year, TExt Month, TExt Day, TExt Hour, TExt Minute, TExt SwitchDay, int32_t ZoneSeconds,
               bool &Gregorian, TExt *B)
{
    const TExt zh = Int(TExt(ZoneSeconds) / 3600);
    const TExt zm = (ZoneSeconds - 3600 * zh) / 60;
    TExt y = Year, m = Month;
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year.
    if (Month < 3) {
        y = Year - 1;
        m = Month + 12;
    }
    // The extra 0.75 makes truncation round down for negative years: y = -1 gives -366, not -365.
    const TExt years = y <= 0 ? Int(TExt(365.25) * y - TExt(0.75)) : Int(TExt(365.25) * y);
    // The 0.0001 in 30.6001 keeps products such as 30.6 * 5 from falling just below a whole
    // number. For noon on 1 January 2000 this sum is 2451558, and b = -13 then gives 2451545.
    TExt jd = years + Int(TExt(30.6001) * (m + 1)) + Day + (Hour - zh) / 24 + (Minute - zm) / 1440 +
              TExt(1720994.5);
    // Floor division: the century count of a year before AD 1 is the one
    // below it (truncation would move BC leap centuries by one).
    const TExt a = std::floor(y / 100);
    const TExt b = 2 - a + std::floor(a / 4);
    // A country without a switch day counts in the Gregorian calendar
    // throughout, also before the first Julian date.
    if (SwitchDay == 0 || jd > SwitchDay) {
        // The test above sees the Julian reading of the date; adding b earlier would shift the
        // point of the switch.
        jd += b;
        Gregorian = true;
    }
    if (B)
        *B = b;
    return jd;
}

TMoment JDtoYMDHM(TExt JD, bool Gregorian, int32_t ZoneSeconds)
{
    TExt e = 0;
    if (JD < 0) {
        // A negative date is lifted by whole blocks, so that the truncations below work on
        // positive numbers; the year gives back 2800 for each block.
        e = Int(std::fabs(JD) / ShiftBlock) + 1;
        JD += e * 28 * 36525;
    }
    // Half a day moves the start of the day from noon to midnight, and 1/2880 day is the half
    // minute that rounds to the nearest minute. Adding it before the split lets 23:59:40 carry
    // into the next day.
    JD += TExt(0.5) + TExt(1) / 2880 + TExt(ZoneSeconds) / 86400;
    TExt z = Int(JD);
    const TExt f = Frac(JD);
    // 2800 Gregorian years are 1022679 days, 21 fewer than the Julian block added above.
    if (Gregorian && e > 0)
        z -= 21 * e;
    // Floor division, as in JulianDay: before AD 400 the century count is
    // negative, and truncation would give Gregorian leap days to BC
    // centuries that have none.
    TExt a = z;
    if (Gregorian) {
        const TExt alpha = std::floor((z - TExt(1867216.25)) / TExt(36524.25));
        a = z + 1 + alpha - std::floor(alpha / 4);
    }
    const double b = double(a + 1524);
    const double c = std::trunc((b - 122.1) / 365.25);
    const double d = std::trunc(365.25 * c);
    const double ee = std::trunc((b - d) / 30.6001);
    TMoment moment;
    moment.Day = int32_t(b - d - std::trunc(30.6001 * ee));
    moment.Month = int32_t(ee < 13.5 ? ee - 1 : ee - 13);
    moment.Year = int32_t((moment.Month > 2 ? c - 4716 : c - 4715) - 2800 * double(e));
    const TExt hour = f * 24;
    // The half minute is already in the date, so subtracting 0.5 here turns nearbyint into a cut
    // to the whole minute.
    int32_t minute = int32_t(std::nearbyint(double(Frac(hour) * 60 - TExt(0.5))));
    if (minute >= 60)
        minute = 0;
    moment.Minute = std::max(minute, 0);
    moment.Hour = int32_t(Int(hour));
    return moment;
}

bool IsGregorianDate(TExt JD, TExt SwitchDay) { return SwitchDay == 0 || JD >= SwitchDay - TExt(0.5); }

int32_t DayOfWeek(TExt JD)
{
    // Days begin at midnight, hence the half day in 1.5. JD 2451545 gives 2451546, remainder 6, a
    // Saturday; the added 7 serves negative dates.
    const TExt days = std::floor(JD + TExt(1.5));
    return int32_t(std::fmod(std::fmod(days, TExt(7)) + 7, TExt(7)));
}

bool ExtractHint(QString &Text, QString &Hint)
{
    const int percent = Text.indexOf(QLatin1Char('%'));
    if (percent < 0)
        return false;
    // The hint must be copied before Text is cut.
    Hint = Text.mid(percent + 1);
    Text.truncate(percent);
    return true;
}

bool EpochBeginning(const QString &Line, int32_t &Year, int32_t &Month, int32_t &Day)
{
    return ParseEpochLine(Line, Year, Month, Day);
}

int32_t ConvEpochToAD(int32_t Year, int32_t Month, int32_t Day, const QString &Line, bool ToAD)
{
    int32_t a = 0, c = 0, b = 0;
    // An unreadable line leaves all three at 0, which then acts as an epoch beginning on 1 January
    // AD 1.
    ParseEpochLine(Line, a, c, b);
    const bool begun = c < Month || (c == Month && b <= Day);
    if (a <= 0)
        a += 1;
    if (ToAD) {
        if (Year <= 0)
            Year += 1;
        // Dates earlier in the calendar than the epoch's first day fall in the next AD year. For
        // an epoch of 1 July 776 BC, a is -775 and year 2776 gives 2000 in August, but 2001 in
        // March.
        return a + Year - 1 + (begun ? 0 : 1);
    }
    if (!begun)
        Year -= 1;
    Year = Year - a + 1;
    return Year <= 0 ? Year - 1 : Year;
}

std::optional<int32_t> BC2Normal(const QString &Text, const TYearStyle &Style)
{
    const QString text = Text.trimmed();
    const int blank = text.indexOf(QLatin1Char(' '));
    QString number = text;
    bool negate = false;
    // With any other word after the blank, number keeps the whole text and toInt refuses it.
    if (blank > 0 && text.mid(blank + 1).trimmed().toUpper() == Style.BCWord.trimmed().toUpper()) {
        number = text.left(blank);
        negate = true;
    }
    bool ok = false;
    const int32_t year = number.toInt(&ok);
    if (!ok || year > YearLimit || year < -YearLimit)
        return std::nullopt;
    return negate ? -year : year;
}

QString Normal2BC(int32_t Year, const TYearStyle &Style)
{
    if (Year >= 0 || !Style.DisplayBC)
        return QString::number(Year);
    // Widening first keeps the negation from overflowing at the lowest 32-bit value.
    return QString::number(-int64_t(Year)) + QLatin1Char(' ') + Style.BCWord;
}

QString StringYMDHM(TExt JD, bool Gregorian, int32_t ZoneSeconds, bool ShortMonth, const QStringList &Months,
                    const TYearStyle &Style)
{
    const TMoment m = JDtoYMDHM(JD, Gregorian, ZoneSeconds);
    // Astronomical 0 becomes -1, so that Normal2BC writes 1 BC.
    const int32_t year = m.Year <= 0 ? m.Year - 1 : m.Year;
    QString month = m.Month >= 1 && m.Month <= Months.size() ? Months.at(m.Month - 1) : QString::number(m.Month);
    if (ShortMonth)
        month = month.left(3);
    const QString minutes = (m.Minute < 10 ? QStringLiteral("0") : QString()) + QString::number(m.Minute);
    return month + QLatin1Char(' ') + QString::number(m.Day) + QStringLiteral(", ") + Normal2BC(year, Style) +
           QStringLiteral("   ") + QString::number(m.Hour) + QStringLiteral("h ") + minutes + QLatin1Char('m');
}

QString OffsetText(int32_t Seconds)
{
    // Both divisions truncate toward zero: -5400 gives -1 and -30, written "-1h 30m", and -1800
    // gives "-0h 30m".
    const int32_t hours = Seconds / 3600;
    const int32_t minutes = (Seconds - 3600 * hours) / 60;
    // Half an hour west has no hours to carry its sign.
    const QString sign = Seconds < 0 && hours == 0 ? QStringLiteral("-") : QString();
    return sign + QString::number(hours) + QStringLiteral("h ") + QString::number(std::abs(minutes)) +
           QLatin1Char('m');
}

double GetTimeBias()
{
    if (TimeBiasSource())
        return TimeBiasSource()();
    const QDateTime now = QDateTime::currentDateTime();
    // The offset belongs to the present moment, so it includes daylight saving time when that is
    // in force.
    return QTimeZone::systemTimeZone().offsetFromUtc(now) / 3600.0;
}

void SetTimeBiasSource(std::function<double()> Source) { TimeBiasSource() = std::move(Source); }

int32_t TimeBiasSeconds(double Hours) { return int32_t(std::trunc(Hours * 3600)); }

QString TimeBiasText(double Hours) { return OffsetText(TimeBiasSeconds(Hours)); }

std::optional<int32_t> ReadInteger(const QString &Text)
{
    bool ok = false;
    const int32_t value = Text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<TExt> ReadJulianDate(const QString &Text)
{
    QString text = Text.trimmed();
    // Every comma becomes a point, so a number with two grouping commas is unreadable and yields
    // nothing.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Beyond the year limit either way a date has no meaning here.
    if (!ok || !std::isfinite(value) || value < -1931077.0 || value > 5373851.0)
        return std::nullopt;
    return TExt(value);
}

// Fifteen digits leave eight decimals on a seven-digit day number, about a millisecond.
QString JulianDateText(TExt JD) { return QString::number(double(JD), 'g', 15); }

} // namespace AstroCal
