/*
 * Checks the conversions between Julian dates and calendar dates, and the texts for years, offsets
 * and Julian dates built on them. The switch day passed to JulianDay chooses between the Julian
 * and Gregorian calendars, and the way back takes that choice as a flag, so callers must carry it
 * along. Years are astronomical in the date functions but historical, without a year 0, in epochs
 * and texts. Fixed dates come first; later tests compare long stretches with a separate day count
 * from the test support code.
 */
#include "accessories/AstroCalDates.h"

#include "accessories/tests/CalendarTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace AstroCal;

namespace {

const QStringList Months = {"January", "February", "March",     "April",   "May",      "June",
                            "July",    "August",   "September", "October", "November", "December"};

// First Gregorian day of each country, as the Julian date of its noon: 15 October 1582, 14
// September 1752 and 20 December 1582.
constexpr TExt Italy = 2299161, UnitedKingdom = 2361222, France = 2299227;

// Wraps JulianDay with a zone offset of 0. The calendar flag is a required output there, so it
// lands in a local and is handed on only when asked for.
TExt Jd(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, TExt switchDay, bool *gregorian = nullptr)
{
    bool flag = false;
    const TExt jd = JulianDay(year, month, day, hour, minute, switchDay, 0, flag);
    if (gregorian)
        *gregorian = flag;
    return jd;
}

} // namespace

// Julian days begin at noon, so midnight ends in .5, and 7:12, which is 4.8 hours or 0.2 day
// before noon, gives the .8 of the year 837 row.
TEST(AstroCalDates, PublishedJulianDates)
{
    const struct {
        int32_t year, month, day, hour, minute; // astronomical year
        TExt switchDay, jd;
        bool gregorian;
    } cases[] = {
        {1582, 10, 4, 12, 0, Italy, 2299160, false},
        {1582, 10, 15, 12, 0, Italy, 2299161, true},
        {1752, 9, 2, 12, 0, UnitedKingdom, 2361221, false},
        {1752, 9, 14, 12, 0, UnitedKingdom, 2361222, true},
        {1582, 12, 9, 12, 0, France, 2299226, false},
        {1582, 12, 20, 12, 0, France, 2299227, true},
        {2000, 1, 1, 12, 0, 0, 2451545.0L, true},
        {1858, 11, 17, 0, 0, Italy, 2400000.5L, true},
        {837, 4, 10, 7, 12, Italy, 2026871.8L, false},
        {-1000, 7, 12, 12, 0, Italy, 1356001.0L, false},
        {-4712, 1, 1, 12, 0, Italy, 0, false},
    };
    for (const auto &c : cases) {
        bool gregorian = false;
        // The tolerance of 1e-6 day is under a tenth of a second, far finer than the minutes
        // compared below.
        EXPECT_NEAR(double(Jd(c.year, c.month, c.day, c.hour, c.minute, c.switchDay, &gregorian)), double(c.jd), 1e-6)
            << c.year << "/" << c.month << "/" << c.day;
        EXPECT_EQ(gregorian, c.gregorian) << c.year << "/" << c.month << "/" << c.day;
        // The way back starts from the table's value, not from the computed one, so two matching
        // errors cannot cancel out.
        const TMoment m = JDtoYMDHM(c.jd, c.gregorian, 0);
        EXPECT_EQ(m.Year, c.year) << double(c.jd);
        EXPECT_EQ(m.Month, c.month) << double(c.jd);
        EXPECT_EQ(m.Day, c.day) << double(c.jd);
        EXPECT_EQ(m.Hour, c.hour) << double(c.jd);
        EXPECT_EQ(m.Minute, c.minute) << double(c.jd);
    }
}

TEST(AstroCalDates, TheDayAfterTheLastJulianDayIsTheFirstGregorianDay)
{
    const struct {
        TExt switchDay;
        int32_t lastMonth, lastDay, firstMonth, firstDay, year;
    } cases[] = {
        {Italy, 10, 4, 10, 15, 1582}, {UnitedKingdom, 9, 2, 9, 14, 1752}, {France, 12, 9, 12, 20, 1582},
        {2423480, 2, 15, 3, 1, 1923}, // Greece
    };
    for (const auto &c : cases) {
        const TExt last = Jd(c.year, c.lastMonth, c.lastDay, 12, 0, c.switchDay);
        const TExt next = last + 1;
        // JDtoYMDHM does not know the switch day; the caller compares and passes the calendar.
        const TMoment m = JDtoYMDHM(next, next >= c.switchDay, 0);
        EXPECT_EQ(m.Month, c.firstMonth) << c.year;
        EXPECT_EQ(m.Day, c.firstDay) << c.year;
        EXPECT_EQ(next, c.switchDay) << c.year;
    }
    // 4 October 1582 was a Thursday, 15 October a Friday (0 Sunday).
    EXPECT_EQ(DayOfWeek(2299160), 4);
    EXPECT_EQ(DayOfWeek(2299161), 5);
    EXPECT_EQ(DayOfWeek(2451545), 6);
    // The two dates are 7000 days, a whole number of weeks, apart and both before day 0.
    EXPECT_EQ(DayOfWeek(-1000000), DayOfWeek(-1000000 + 7 * 1000));
}

// 2800 Julian years of 365.25 days are 1022700 days, so the loop below runs ten days to either
// side of the edge at -1022700.
TEST(AstroCalDates, NegativeJulianDatesGoThroughWholeBlocksOf2800Years)
{
    TMoment m = JDtoYMDHM(-1000000, false, 0);
    EXPECT_EQ(m.Year, -7450); // 7451 BC
    EXPECT_EQ(m.Month, 2);
    EXPECT_EQ(m.Day, 24);
    EXPECT_EQ(m.Hour, 12);
    // Every day of a stretch around the block edges converts back.
    for (TExt jd = -1022710; jd <= -1022690; jd += 1) {
        for (bool gregorian : {false, true}) {
            m = JDtoYMDHM(jd, gregorian, 0);
            bool flag = false;
            // A switch day far before or after the range forces one calendar for every date,
            // matching the flag given to JDtoYMDHM.
            const TExt back = JulianDay(m.Year, m.Month, m.Day, m.Hour, m.Minute, gregorian ? -1e9L : 1e9L, 0, flag);
            EXPECT_NEAR(double(back), double(jd), 1e-6) << double(jd) << " " << gregorian;
        }
    }
}

TEST(AstroCalDates, ZoneOffsetsMoveTheClockNotTheJulianDate)
{
    // Half past midnight in Rome (about 50 minutes east) is still the day
    // before in Greenwich.
    const TExt jd = 2451544.5L + 0.5L / 24;
    const TMoment greenwich = JDtoYMDHM(jd, true, 0);
    EXPECT_EQ(greenwich.Day, 1);
    EXPECT_EQ(greenwich.Hour, 0);
    EXPECT_EQ(greenwich.Minute, 30);
    // 2999 seconds are 49 min 59 s, so 0:30 becomes 1:19:59, which must be rounded to 1:20 rather
    // than cut to 1:19.
    const TMoment rome = JDtoYMDHM(jd, true, 2999);
    EXPECT_EQ(rome.Hour, 1);
    EXPECT_EQ(rome.Minute, 20);
    bool gregorian = false;
    // The clock time has lost its seconds: 1:20 less 49:59 is 0:30:01, one second off, hence the
    // tolerance of one minute.
    EXPECT_NEAR(double(JulianDay(2000, 1, 1, 1, 20, 0, 2999, gregorian)), double(jd), 1.0 / 1440);
    EXPECT_EQ(OffsetText(-3600), "-1h 0m");
    // Offsets, unlike clock times, drop their seconds: 49 min 59 s shows as 49m.
    EXPECT_EQ(OffsetText(2999), "0h 49m");
    // The sign must survive when the hours are 0, or half an hour west would read as east.
    EXPECT_EQ(OffsetText(-1800), "-0h 30m");
    // A fixed bias in hours makes the result independent of the machine's time zone: -5.5 * 3600 =
    // -19800 seconds.
    SetTimeBiasSource([] { return -5.5; });
    EXPECT_EQ(TimeBiasSeconds(GetTimeBias()), -19800);
    EXPECT_EQ(TimeBiasText(GetTimeBias()), "-5h 30m");
    // The source is kept outside this test, so the fixed one is taken out again for the tests that
    // follow.
    SetTimeBiasSource({});
}

// The digits before "%" are the epoch's first day as year, month and day, the year historical:
// -7760701 is 1 July 776 BC. An epoch year runs from that day, so Olympiad year 1 is -775 on 1
// July but -774 on the following 30 June. A line without a date leaves only the step between
// historical and astronomical years, -5 to -4.
TEST(AstroCalDates, EpochsConvertBothWays)
{
    const QString christian = "10101%Christian era", olympiads = "-7760701%", rome = "-7530421%",
                  jewish = "-37611007%", none = "no hint";
    const struct {
        QString line;
        int32_t epochYear, month, day, adYear; // adYear astronomical
    } cases[] = {
        {christian, 2000, 1, 1, 2000}, {christian, 1, 1, 1, 1},    {christian, -1, 1, 1, 0},
        {christian, -44, 3, 15, -43},  {olympiads, 1, 7, 1, -775}, {olympiads, 1, 6, 30, -774},
        {rome, 1, 4, 21, -752},        {rome, 754, 4, 21, 1},      {rome, 753, 4, 20, 1},
        {jewish, 5785, 1, 1, 2025},    {jewish, 5786, 10, 7, 2025}, {jewish, 1, 10, 7, -3760},
        {none, 5, 6, 7, 5},            {none, -5, 6, 7, -4},
    };
    for (const auto &c : cases) {
        // The last argument gives the direction: true from the epoch to the astronomical year,
        // false back again.
        EXPECT_EQ(ConvEpochToAD(c.epochYear, c.month, c.day, c.line, true), c.adYear)
            << c.line.toStdString() << " " << c.epochYear;
        EXPECT_EQ(ConvEpochToAD(c.adYear, c.month, c.day, c.line, false), c.epochYear)
            << c.line.toStdString() << " " << c.adYear;
    }
    // A damaged line reads like a line without a date.
    for (const QString &line : {QString("%"), QString("12%x"), QString("abcdefg%"), QString("99999999990101%")})
        EXPECT_EQ(ConvEpochToAD(7, 1, 1, line, true), 7) << line.toStdString();
    int32_t y, m, d;
    ASSERT_TRUE(EpochBeginning(olympiads, y, m, d));
    // The beginning comes back as the historical year written in the line, not as the astronomical
    // -775.
    EXPECT_EQ(y, -776);
    EXPECT_EQ(m, 7);
    EXPECT_EQ(d, 1);
}

// Years read from text are historical: "BC" in either case makes them negative, and a minus sign
// works too, even in the style with words. Anything beyond 10000 either way, or with another
// suffix such as "AD", gives no value.
TEST(AstroCalDates, YearTexts)
{
    const TYearStyle words{true, "BC"}, minus{false, "BC"};
    const struct {
        const char *text;
        std::optional<int32_t> year;
    } cases[] = {
        {"1999", 1999},   {"44 BC", -44},  {"44 bc", -44},       {"-44", -44},         {" 12 ", 12},
        {"abc", {}},      {"", {}},        {"10000", 10000},     {"10001", {}},        {"-10001", {}},
        {"10001 BC", {}}, {"1e300", {}},   {"99999999999", {}},  {"44 AD", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BC2Normal(c.text, words), c.year) << c.text;
    EXPECT_EQ(Normal2BC(-44, words), "44 BC");
    EXPECT_EQ(Normal2BC(-44, minus), "-44");
    EXPECT_EQ(Normal2BC(1999, words), "1999");
    // Julian date 0 is noon of 1 January in astronomical year -4712, which is written as 4713 BC
    // because history has no year 0.
    EXPECT_EQ(StringYMDHM(0, false, 0, true, Months, words), "Jan 1, 4713 BC   12h 00m");
    EXPECT_EQ(StringYMDHM(0, false, 0, false, Months, minus), "January 1, -4713   12h 00m");
    bool gregorian = false;
    EXPECT_EQ(StringYMDHM(JulianDay(1999, 3, 5, 14, 7, 0, 0, gregorian), true, 0, true, Months, words),
              "Mar 5, 1999   14h 07m");
}

// Writing uses a point, while reading also takes a comma and surrounding blanks. "nan", "inf" and
// 1e300 are refused although number parsers commonly accept them, and 9999999 is refused for its
// size.
TEST(AstroCalDates, JulianDatesAreWrittenWithAPointAndReadWithEither)
{
    EXPECT_EQ(JulianDateText(2451544.5L), "2451544.5");
    EXPECT_EQ(JulianDateText(2451545), "2451545");
    EXPECT_EQ(ReadJulianDate("2451544.5"), TExt(2451544.5L));
    EXPECT_EQ(ReadJulianDate("2451544,5"), TExt(2451544.5L));
    EXPECT_EQ(ReadJulianDate(" -1000000 "), TExt(-1000000));
    for (const char *bad : {"", "abc", "1e300", "nan", "inf", ",", "9999999"})
        EXPECT_FALSE(ReadJulianDate(bad).has_value()) << bad;
    EXPECT_EQ(ReadInteger("12"), 12);
    // The whole text must be one number; blanks inside are not skipped to make 12.
    EXPECT_FALSE(ReadInteger("1 2").has_value());
    EXPECT_FALSE(ReadInteger("x").has_value());
}

namespace {

using CalendarTest::DayNumber;

// Anchors the reference count before the next test leans on it. Day 0 is 1 January -4712 in the
// Julian calendar and 24 November -4713 in the Gregorian, so both calendars must meet there.
TEST(AstroCalDates, TheIndependentCountAgreesWithPublishedDays)
{
    EXPECT_EQ(DayNumber(2000, 1, 1, true), 2451545);
    EXPECT_EQ(DayNumber(1582, 10, 15, true), 2299161);
    EXPECT_EQ(DayNumber(1582, 10, 4, false), 2299160);
    EXPECT_EQ(DayNumber(-4712, 1, 1, false), 0);
    EXPECT_EQ(DayNumber(-4713, 11, 24, true), 0);
}

} // namespace

TEST(AstroCalDates, WithoutASwitchDayEveryDateIsGregorianAlsoBeforeTheFirstJulianDate)
{
    // Every 1000th day from 10000 BC to AD 10, and the days around the
    // centuries and quadricentennials where a truncated count goes wrong.
    std::vector<int64_t> days;
    // The step of 997 has no factor in common with 146097, the days in 400 Gregorian years, so the
    // samples keep falling on different dates of that cycle.
    for (int64_t n = DayNumber(-9999, 1, 1, true); n <= DayNumber(10, 12, 31, true); n += 997)
        days.push_back(n);
    for (int64_t year : {-9600, -8000, -4800, -4713, -4700, -4400, -4000, -400, -300, -200, -100, 0, 100}) {
        for (int64_t month : {1, 2, 3}) {
            for (int64_t day : {1, 28}) {
                const int64_t n = DayNumber(year, month, day, true);
                days.push_back(n);
                // The day after 28 February is the 29th in leap years such as -400 and 1 March in
                // others such as -300, so both outcomes are covered.
                days.push_back(n + 1);
            }
        }
    }
    for (const int64_t n : days) {
        const auto [year, month, day] = CalendarTest::DateOfDay(n, true);
        SCOPED_TRACE(QStringLiteral("%1-%2-%3 (day %4)").arg(year).arg(month).arg(day).arg(n).toStdString());

        bool gregorian = false;
        TExt b = 0;
        // A switch day of 0 means no switch at all, not a switch at Julian date 0; otherwise the
        // negative days here would come out Julian.
        const TExt jd = JulianDay(TExt(year), TExt(month), TExt(day), 12, 0, 0, 0, gregorian, &b);
        EXPECT_TRUE(gregorian);
        EXPECT_NEAR(double(jd), double(n), 1e-6);
        const TMoment m = JDtoYMDHM(TExt(n), true, 0);
        EXPECT_EQ(m.Year, year);
        EXPECT_EQ(m.Month, month);
        EXPECT_EQ(m.Day, day);
        EXPECT_TRUE(IsGregorianDate(TExt(n), 0));
    }
}

// The switch day names a noon, but the calendar changes half a day earlier: Italy - 0.5 is already
// Gregorian, and one second (1/86400 day) before that is still Julian. Comparing with the bare
// number would put the morning of the first day, such as 9:00, in the old calendar.
TEST(AstroCalDates, TheFirstGregorianDayBeginsAtItsMidnight)
{
    const struct {
        TExt jd;
        bool gregorian;
    } cases[] = {
        {Italy - 1, false},           {Italy - 0.5L - 1.0L / 86400, false}, {Italy - 0.5L, true},
        {Italy - 0.5L + 9.0L / 24, true}, {Italy, true},                    {Italy + 10000, true},
        {-5000000, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsGregorianDate(c.jd, Italy), c.gregorian) << double(c.jd);
}
