/*
 * Converts civil dates to day numbers and back by counting years from March, so that the leap day
 * falls at the end of the counted year. A written date picks its calendar through
 * WrittenInGregorian, whereas a day number picks it by comparison with FirstGregorianDay.
 * IsValidDate relies on that difference: it sends a date through both directions and accepts it
 * when it comes back the same. Date sums are made in 64 bits and narrowed at the end, and no state
 * is kept between calls.
 */
#include "accessories/Calendar.h"

#include "core/DllMisc.h"

#include <algorithm>
#include <limits>

namespace Calendar {

namespace {

// The first day of the Gregorian calendar, and the first written date that
// is read by the Gregorian rule (3 September 1752 is 11 days ahead of the
// Julian calendar, so it lands on 23 August 1752 Julian).
constexpr int64_t FirstGregorianDay = 2361222;

// Rounds down where C++ division rounds toward zero, so leap days stay right when the shifted year
// is negative: FloorDiv(-1, 4) is -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Day numbers of the first of a month in the proleptic Julian and Gregorian
// calendars, for an astronomical year (0 = 1 BC). The month is 1..12.
int64_t JulianCalendarDay(int64_t year, int64_t month)
{
    const int64_t shifted = year + 4800 - (month <= 2 ? 1 : 0);
    const int64_t marchMonth = month + (month <= 2 ? 12 : 0) - 3;
    // The term with 153 gives the days before a month counted from March: 31 for April, 61 for
    // May, 306 for January. For January of astronomical year -4712 the sum is 1 + 306 + 31755 + 21
    // - 32083 = 0, the start of the count.
    return 1 + (153 * marchMonth + 2) / 5 + 365 * shifted + FloorDiv(shifted, 4) - 32083;
}

int64_t GregorianCalendarDay(int64_t year, int64_t month)
{
    const int64_t shifted = year + 4800 - (month <= 2 ? 1 : 0);
    const int64_t marchMonth = month + (month <= 2 ? 12 : 0) - 3;
    return 1 + (153 * marchMonth + 2) / 5 + 365 * shifted + FloorDiv(shifted, 4) - FloorDiv(shifted, 100) +
           FloorDiv(shifted, 400) - 32045;
}

bool WrittenInGregorian(int32_t year, int32_t month, int32_t day)
{
    if (year != 1752)
        return year > 1752;
    return month > 9 || (month == 9 && day >= 3);
}

// The date of a day number 0 or above, astronomical year.
void CalendarDate(int64_t jd, bool gregorian, int64_t &year, int64_t &month, int64_t &day)
{
    int64_t centuries = 0;
    int64_t c;
    if (gregorian) {
        const int64_t a = jd + 32044;
        centuries = (4 * a + 3) / 146097;
        c = a - 146097 * centuries / 4;
    } else {
        c = jd + 32082;
    }
    const int64_t d = (4 * c + 3) / 1461;
    const int64_t e = c - 1461 * d / 4;
    const int64_t m = (5 * e + 2) / 153;
    day = e - (153 * m + 2) / 5 + 1;
    // Months 10 and 11 of the March year are January and February, which belong to the next
    // calendar year; m / 10 is 1 just for them and corrects month and year together.
    month = m + 3 - 12 * (m / 10);
    year = 100 * centuries + d - 4800 + m / 10;
}

} // namespace

int32_t CalculateJulianYear(int32_t Year)
{
    const int64_t p = int64_t(Year) + (Year >= 0 ? 4713 : 4714);
    return int32_t(std::clamp<int64_t>(p, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool TryConvertDateToJulianDay(int32_t Year, int32_t Month, int32_t Day, int32_t &JulianDay)
{
    if (Month < 1 || Month > 12)
        return false;
    // A year before 4713 BC succeeds with day 0; IsValidDate still rejects it, because day 0 reads
    // back as 4713 BC.
    if (CalculateJulianYear(Year) <= 0) {
        JulianDay = 0;
        return true;
    }
    const int64_t astronomical = Year < 0 ? int64_t(Year) + 1 : (Year == 0 ? 0 : Year);
    const int64_t first = WrittenInGregorian(Year, Month, Day) ? GregorianCalendarDay(astronomical, Month)
                                                              : JulianCalendarDay(astronomical, Month);
    const int64_t jd = first + int64_t(Day) - 1;
    if (jd < std::numeric_limits<int32_t>::min() || jd > std::numeric_limits<int32_t>::max())
        return false;
    JulianDay = int32_t(jd);
    return true;
}

int32_t ConvertDateToJulianDay(int32_t Year, int32_t Month, int32_t Day)
{
    int32_t jd = 0;
    return TryConvertDateToJulianDay(Year, Month, Day, jd) ? jd : 0;
}

bool ConvertJulianDayToDate(int32_t JulianDay, int32_t &JulianYear, int32_t &Year, int32_t &Month, int32_t &Day)
{
    if (JulianDay < 0)
        return false;
    int64_t year, month, day;
    CalendarDate(JulianDay, JulianDay >= FirstGregorianDay, year, month, day);
    JulianYear = int32_t(year + 4713);
    Year = int32_t(year <= 0 ? year - 1 : year);
    Month = int32_t(month);
    Day = int32_t(day);
    return true;
}

bool IsValidDate(int32_t Year, int32_t Month, int32_t Day)
{
    int32_t jd = 0;
    if (Year == 0 || !TryConvertDateToJulianDay(Year, Month, Day, jd))
        return false;
    int32_t p, y, m, d;
    if (!ConvertJulianDayToDate(jd, p, y, m, d))
        return false;
    return y == Year && m == Month && d == Day;
}

void CalculateGregorianEaster(int32_t Year, int32_t &Month, int32_t &Day)
{
    const int32_t a = Year % 19;
    const int32_t century = Year / 100;
    const int32_t yearOfCentury = Year % 100;
    const int32_t f = (century + 8) / 25;
    const int32_t g = (century - f + 1) / 3;
    const int32_t epact = (19 * a + century - century / 4 - g + 15) % 30;
    const int32_t weekday =
        (32 + 2 * (century % 4) + 2 * (yearOfCentury / 4) - epact - yearOfCentury % 4) % 7;
    const int32_t correction = (a + 11 * epact + 22 * weekday) / 451;
    // 114 stands for 22 March (114 / 31 = 3, 114 % 31 + 1 = 22). For 2000, epact is 29, weekday 3
    // and correction 0, so n is 146: month 4, day 22 + 1 = 23.
    const int32_t n = epact + weekday - 7 * correction + 114;
    Month = n / 31;
    Day = n % 31 + 1;
}

int32_t ConvertNumber(QString &Text, int32_t Min, int32_t Max, int32_t Default)
{
    bool ok = false;
    int32_t n = DllMisc::Token(Text, 1).toInt(&ok);
    if (!ok)
        n = Default;
    n = std::clamp(n, Min, Max);
    Text = QString::number(n) + QLatin1Char(' ') + DllMisc::Token(Text, 2);
    return n;
}

} // namespace Calendar
