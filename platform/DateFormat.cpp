/*
 * Expands a date pattern by walking it from left to right, one run of equal letters at a time, and
 * appending the text each run stands for. Quoted text and am/pm are handled before the runs, since
 * their letters would otherwise be read as codes.
 */
#include "platform/DateFormat.h"

namespace Platform {

namespace {

const char *const kLongMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
const char *const kLongDays[7] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// Ignores case, so "Mm" is one run of 2. With a position inside the format the result is at least
// 1, which keeps the caller's loop moving.
qsizetype RunLength(const QString &format, qsizetype at)
{
    const QChar c = format[at].toLower();
    qsizetype n = at;
    while (n < format.size() && format[n].toLower() == c)
        ++n;
    return n - at;
}

// Fills with zeros on the left and does not cut a value wider than the width.
QString Padded(int value, int width) { return QString::number(value).rightJustified(width, QLatin1Char('0')); }

} // namespace

// A month outside 1 to 12 gives an empty string, and so an empty short name too.
QString LongMonthName(int month)
{
    return month >= 1 && month <= 12 ? QString::fromLatin1(kLongMonths[month - 1]) : QString();
}

QString ShortMonthName(int month) { return LongMonthName(month).left(3); }

QString FormatDateTime(const QString &format, const QDateTime &when)
{
    const QDate date = when.date();
    const QTime time = when.time();
    QString out;
    // Decides whether "m" or "mm" means minutes. An hour run sets it, separators and quoted text
    // leave it alone, and another letter run clears it: in "hh:mm dd/mm" the first "mm" gives
    // minutes and the second the month.
    bool afterHour = false;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        const QChar lower = c.toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = format.indexOf(c, i + 1);
            // An unclosed quote copies the rest of the format and ends the loop.
            const qsizetype stop = end < 0 ? format.size() : end;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (format.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            out += time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
            continue;
        }
        const qsizetype run = RunLength(format, i);
        if (lower == QLatin1Char('y')) {
            // For 2024, "yy" gives "24" and "yyy" or longer gives "2024".
            out += run <= 2 ? Padded(date.year() % 100, 2) : Padded(date.year(), 4);
        } else if (lower == QLatin1Char('m')) {
            if (afterHour && run <= 2) {
                out += run == 1 ? QString::number(time.minute()) : Padded(time.minute(), 2);
            } else if (run >= 4) {
                out += LongMonthName(date.month());
            } else if (run == 3) {
                out += ShortMonthName(date.month());
            } else {
                out += run == 1 ? QString::number(date.month()) : Padded(date.month(), 2);
            }
        } else if (lower == QLatin1Char('d')) {
            if (run >= 4)
                out += QString::fromLatin1(kLongDays[date.dayOfWeek() - 1]);
            else if (run == 3)
                out += QString::fromLatin1(kLongDays[date.dayOfWeek() - 1]).left(3);
            else
                out += run == 1 ? QString::number(date.day()) : Padded(date.day(), 2);
        } else if (lower == QLatin1Char('h')) {
            out += run == 1 ? QString::number(time.hour()) : Padded(time.hour(), 2);
        } else if (lower == QLatin1Char('n')) {
            out += run == 1 ? QString::number(time.minute()) : Padded(time.minute(), 2);
        } else if (lower == QLatin1Char('s')) {
            out += run == 1 ? QString::number(time.second()) : Padded(time.second(), 2);
        } else if (lower == QLatin1Char('z')) {
            out += run >= 3 ? Padded(time.msec(), 3) : QString::number(time.msec());
        } else {
            out += format.mid(i, run);
        }
        if (lower == QLatin1Char('h'))
            afterHour = true;
        else if (lower.isLetter())
            afterHour = false;
        i += run;
    }
    return out;
}

} // namespace Platform
