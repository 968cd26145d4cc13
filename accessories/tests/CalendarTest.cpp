/*
 * Tests the conversions between civil dates and Julian day numbers, date validity, Easter and the
 * parsing of a number with its era word. The civil calendar here is Julian up to 2 September 1752
 * and Gregorian from 14 September, and year -1 is followed by year 1. One test walks the whole
 * range with NextDay and DaysInMonth, which use none of the code under test; the others compare
 * fixed tables and edge values.
 */
#include "accessories/Calendar.h"

#include "accessories/tests/CalendarTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Calendar;

namespace {

// Years are civil: -1 is 1 BC and 0 does not exist, though the validity test passes 0 in as a bad
// value.
struct TDate {
    int32_t Year, Month, Day;
};

// Month lengths by the rule the civil calendar uses in a given year: the
// Julian leap rule before 1753, the Gregorian one after.
int32_t DaysInMonth(int32_t year, int32_t month)
{
    static const int32_t lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month != 2)
        return lengths[month - 1];
    // BC years move up by one so that the leap rule holds across the gap: -1 becomes 0, a leap
    // year, and -4713 becomes -4712, another.
    const int32_t astronomical = year < 0 ? year + 1 : year;
    // The remainder of a negative year is negative or 0 in C++; adding 4 and reducing again brings
    // it into 0 to 3, so -5 gives 3.
    bool leap = ((astronomical % 4) + 4) % 4 == 0;
    // 1752 divides by 4 and not by 100, so both rules agree on it and the test can start after it;
    // 1700 keeps its leap day and 1800 is the first to lose it.
    if (year > 1752 && astronomical % 100 == 0 && astronomical % 400 != 0)
        leap = false;
    return leap ? 29 : 28;
}

TDate NextDay(TDate d)
{
    // Tested before the day is advanced, so the dates 3 to 13 September 1752 never come up in the
    // walk.
    if (d.Year == 1752 && d.Month == 9 && d.Day == 2)
        return {1752, 9, 14};
    if (++d.Day > DaysInMonth(d.Year, d.Month)) {
        d.Day = 1;
        if (++d.Month > 12) {
            d.Month = 1;
            d.Year = d.Year == -1 ? 1 : d.Year + 1;
        }
    }
    return d;
}

} // namespace

// Every day from 1 January 4713 BC to 31 December 9999, counted one by one
// with month lengths of its own, converts both ways.
TEST(CalendarArithmetic, EveryDayRoundTripsAgainstADayByDayCount)
{
    TDate date{-4713, 1, 1};
    int32_t failures = 0;
    // Day 0 is 1 January 4713 BC; the day number and the date must advance together, as each is
    // the expected value for the other.
    for (int32_t jd = 0; date.Year <= 9999; ++jd, date = NextDay(date)) {
        int32_t p = 0, y = 0, m = 0, d = 0;
        ASSERT_TRUE(ConvertJulianDayToDate(jd, p, y, m, d));
        if (ConvertDateToJulianDay(date.Year, date.Month, date.Day) != jd || y != date.Year || m != date.Month ||
            d != date.Day || p != CalculateJulianYear(date.Year)) {
            ADD_FAILURE() << "JD " << jd << " expected " << date.Year << "/" << date.Month << "/" << date.Day
                          << " got " << y << "/" << m << "/" << d;
            // One wrong rule could fail on millions of days, so the walk gives up at the eleventh
            // failure.
            if (++failures > 10)
                return;
        }
        if (date.Year == 9999 && date.Month == 12 && date.Day == 31) {
            EXPECT_EQ(jd, 5373484);
            break;
        }
    }
}

TEST(CalendarArithmetic, PublishedDays)
{
    const struct {
        TDate date;
        int32_t jd;
    } cases[] = {
        {{2000, 1, 1}, 2451545},   {{1, 1, 1}, 1721424},      {{-1, 12, 31}, 1721423},  {{-44, 3, 15}, 1705426},
        {{1752, 9, 2}, 2361221},   {{1752, 9, 14}, 2361222},  {{1800, 3, 1}, 2378556},  {{1800, 12, 31}, 2378861},
        {{1801, 1, 1}, 2378862},   {{1900, 3, 1}, 2415080},   {{1900, 12, 31}, 2415385}, {{2099, 12, 31}, 2488069},
        {{-4713, 1, 1}, 0},        {{2100, 3, 1}, 2488129},   {{1858, 11, 17}, 2400001},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ConvertDateToJulianDay(c.date.Year, c.date.Month, c.date.Day), c.jd) << c.jd;
        int32_t p, y, m, d;
        ASSERT_TRUE(ConvertJulianDayToDate(c.jd, p, y, m, d));
        EXPECT_EQ(y, c.date.Year) << c.jd;
        EXPECT_EQ(m, c.date.Month) << c.jd;
        EXPECT_EQ(d, c.date.Day) << c.jd;
    }
    // Day numbers divided by 7 leave 0 on a Monday: 2451545 leaves 5, and 1 January 2000 was a
    // Saturday.
    EXPECT_EQ(2451545 % 7, int(wdSaturday));
    int32_t p, y, m, d;
    ASSERT_TRUE(ConvertJulianDayToDate(1721424, p, y, m, d));
    EXPECT_EQ(p, 4714);
    ASSERT_TRUE(ConvertJulianDayToDate(1721423, p, y, m, d));
    EXPECT_EQ(p, 4713);
    ASSERT_TRUE(ConvertJulianDayToDate(0, p, y, m, d));
    EXPECT_EQ(p, 1);
}

TEST(CalendarArithmetic, DaysBeyondTheMonthRunOnAndTheLostDaysOf1752GoBack)
{
    EXPECT_EQ(ConvertDateToJulianDay(2001, 2, 30), ConvertDateToJulianDay(2001, 3, 2));
    EXPECT_EQ(ConvertDateToJulianDay(1800, 2, 29), ConvertDateToJulianDay(1800, 3, 1));
    // A lost date counts as the day 11 days earlier: 3 September gives 23 August. For 12 and 13
    // September the August day is 32 and 33, which runs on to 1 and 2 September.
    for (int32_t day = 3; day <= 13; ++day)
        EXPECT_EQ(ConvertDateToJulianDay(1752, 9, day), ConvertDateToJulianDay(1752, 8, day + 20)) << day;
    // Before 4713 BC the day is 0.
    EXPECT_EQ(ConvertDateToJulianDay(-4714, 12, 31), 0);
}

TEST(CalendarArithmetic, Validity)
{
    // The leap days cover both rules: 1700 is still Julian, -1 is astronomical year 0, and 2400
    // divides by 400 where 2100 does not. Ten million years make about 3.65 billion days, more
    // than an int32_t holds.
    const struct {
        TDate date;
        bool valid;
    } cases[] = {
        {{1700, 2, 29}, true},  {{2000, 2, 29}, true},  {{2004, 2, 29}, true},  {{-1, 2, 29}, true},
        {{1800, 2, 29}, false}, {{1900, 2, 29}, false}, {{2100, 2, 29}, false}, {{2400, 2, 29}, true},
        {{0, 1, 1}, false},     {{0, 6, 15}, false},    {{2000, 1, 0}, false},  {{2000, 13, 1}, false},
        {{2000, 0, 1}, false},  {{2000, -5, 1}, false}, {{1752, 9, 2}, true},   {{1752, 9, 14}, true},
        {{-4713, 1, 1}, true},  {{-4714, 12, 31}, false}, {{9999, 12, 31}, true}, {{2000, 4, 31}, false},
        // Absurd values answer false instead of overflowing.
        {{std::numeric_limits<int32_t>::max(), 1, 1}, false},
        {{std::numeric_limits<int32_t>::min(), 1, 1}, false},
        {{2000, 1, std::numeric_limits<int32_t>::max()}, false},
        {{2000, 1, std::numeric_limits<int32_t>::min()}, false},
        {{10000000, 12, 31}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsValidDate(c.date.Year, c.date.Month, c.date.Day), c.valid)
            << c.date.Year << "/" << c.date.Month << "/" << c.date.Day;
    for (int32_t day = 3; day <= 13; ++day)
        EXPECT_FALSE(IsValidDate(1752, 9, day)) << day;
    // The 7s are markers: a failed conversion must leave the year as it was.
    int32_t p = 7, y = 7, m = 7, d = 7;
    EXPECT_FALSE(ConvertJulianDayToDate(-1, p, y, m, d));
    EXPECT_EQ(y, 7);
    int32_t jd = 5;
    EXPECT_FALSE(TryConvertDateToJulianDay(2000, 13, 1, jd));
    // This form cannot report failure; its 0 is also the valid number of 1 January 4713 BC, so
    // callers that must tell them apart need the Try form.
    EXPECT_EQ(ConvertDateToJulianDay(2000, 13, 1), 0);
}

TEST(CalendarArithmetic, JulianPeriodYears)
{
    // AD years add 4713 and BC years 4714, which closes the gap at year 0: 2000 gives 6713 and
    // -4713 gives 1. Year 0 gives the same as -1.
    EXPECT_EQ(CalculateJulianYear(1), 4714);
    EXPECT_EQ(CalculateJulianYear(-1), 4713);
    EXPECT_EQ(CalculateJulianYear(0), 4713);
    EXPECT_EQ(CalculateJulianYear(-4713), 1);
    EXPECT_EQ(CalculateJulianYear(2000), 6713);
}

TEST(CalendarArithmetic, GregorianEaster)
{
    // Includes both ends of the range: 22 March in 1818 and 2285, 25 April in 1886, 1943 and 2038.
    const struct {
        int32_t year, month, day;
    } cases[] = {
        {1818, 3, 22}, {1886, 4, 25}, {1961, 4, 2},  {2000, 4, 23}, {2008, 3, 23},
        {2024, 3, 31}, {2025, 4, 20}, {2038, 4, 25}, {1943, 4, 25}, {2285, 3, 22},
    };
    for (const auto &c : cases) {
        int32_t m = 0, d = 0;
        CalculateGregorianEaster(c.year, m, d);
        EXPECT_EQ(m, c.month) << c.year;
        EXPECT_EQ(d, c.day) << c.year;
    }
    // Easter is always a Sunday between 22 March and 25 April.
    for (int32_t year = 1753; year <= 9999; ++year) {
        int32_t m = 0, d = 0;
        CalculateGregorianEaster(year, m, d);
        // The day conversion is Gregorian for whole years only from 1753, which is why the loop
        // starts there.
        const int32_t jd = ConvertDateToJulianDay(year, m, d);
        ASSERT_EQ(jd % 7, int(wdSunday)) << year;
        ASSERT_GE(jd, ConvertDateToJulianDay(year, 3, 22)) << year;
        ASSERT_LE(jd, ConvertDateToJulianDay(year, 4, 25)) << year;
    }
}

TEST(CalendarArithmetic, ConvertNumberKeepsTheEraWord)
{
    // A number above max is cut to max, but one too long for the type gives def: 9999 becomes
    // 6100, 99999999999999 becomes 7. Only the first word after the number is kept, and the space
    // stays even without one.
    const struct {
        const char *text;
        int32_t min, max, def, result;
        const char *after;
    } cases[] = {
        {"1999 AD", 1, 6100, 1, 1999, "1999 AD"},
        {"letters", 1, 6100, 1, 1, "1 "},
        {"9999 BC", 1, 6100, 1, 6100, "6100 BC"},
        {"-4", 1, 6100, 1, 1, "1 "},
        {"", 0, 12, 0, 0, "0 "},
        {"12 auc extra", 0, 12, 0, 12, "12 auc"},
        {"99999999999999 BC", 1, 6100, 7, 7, "7 BC"},
    };
    for (const auto &c : cases) {
        QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(ConvertNumber(text, c.min, c.max, c.def), c.result) << c.text;
        EXPECT_EQ(text, QString::fromLatin1(c.after)) << c.text;
    }
}
