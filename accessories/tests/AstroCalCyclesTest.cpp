/*
 * Checks the year cycles and the saved settings. Calendar dates go in with astronomical years,
 * where 0 is 1 BC, and become an Olympiad or a running year count from which the cycle numbers are
 * taken. Most conversions are then run backwards, so a fault in one direction shows as a mismatch.
 * The settings test turns a record into one line of text and back, then feeds in damaged lines and
 * counts the problems reported.
 */
#include "accessories/AstroCalCycles.h"
#include "accessories/AstroCalSettings.h"

#include "accessories/tests/CalendarTestSupport.h"

#include <gtest/gtest.h>

using namespace AstroCal;

namespace {
const QString Christian = "10101%Christian era";
} // namespace

// Olympiad years begin on 1 July and there is no cycle 0: 30 June 776 BC (astronomical -775) is
// year 4 of cycle -1, the next day year 1 of cycle 1. For 1 January 2024, 2024 + 775 - 1 = 2798
// full years have passed, and 2798 = 4 * 699 + 2 gives cycle 700, year 3.
TEST(AstroCalCycles, Olympiads)
{
    const struct {
        int32_t year, month, day; // astronomical
        int32_t cycle, yearOf;
    } cases[] = {
        {-775, 7, 1, 1, 1},  {-775, 6, 30, -1, 4}, {1, 1, 1, 194, 4},     {2024, 1, 1, 700, 3},
        {-43, 3, 15, 183, 4}, {-779, 7, 1, -1, 1}, {-776, 7, 1, -1, 4},   {2024, 7, 1, 700, 4},
        {-771, 7, 1, 2, 1},
    };
    for (const auto &c : cases) {
        const TOlympiad o = OlympiadOf(c.year, c.month, c.day);
        EXPECT_EQ(o.Cycle, c.cycle) << c.year << "/" << c.month;
        EXPECT_EQ(o.Year, c.yearOf) << c.year << "/" << c.month;
        // And back, to the historical year.
        const int32_t historical = c.year <= 0 ? c.year - 1 : c.year;
        EXPECT_EQ(YearOfOlympiad(o, c.month, c.day, Christian), historical) << c.year << "/" << c.month;
    }
    // Olympiad year 4 of cycle -1 covers two calendar years, so the month decides: from July it is
    // 777 BC, while 30 June in the table above falls in 776 BC.
    EXPECT_EQ(YearOfOlympiad({-1, 4}, 7, 1, Christian), -777);
    // Every year either side of the first Olympiad converts back.
    for (int32_t year = -2000; year <= 2000; ++year) {
        // June and July lie on either side of the Olympiad new year, January and December at the
        // ends of the calendar year.
        for (int32_t month : {1, 6, 7, 12}) {
            const TOlympiad o = OlympiadOf(year, month, 1);
            ASSERT_NE(o.Cycle, 0) << year;
            ASSERT_EQ(YearOfOlympiad(o, month, 1, Christian), year <= 0 ? year - 1 : year) << year << "/" << month;
        }
    }
}

// The count behind all five cycles steps on 1 September, not 1 January: between 31 August and 1
// September 2024 each number rises by one, and the Byzantine solar cycle wraps from 28 to 1.
TEST(AstroCalCycles, CyclesOfTheYear)
{
    const struct {
        int32_t year, month, day;
        int32_t indiction, solar, solarByzantine, lunar, lunarByzantine;
    } cases[] = {
        {2000, 1, 1, 8, 21, 4, 6, 3},    {2024, 1, 1, 2, 17, 28, 11, 8}, {2024, 8, 31, 2, 17, 28, 11, 8},
        {2024, 9, 1, 3, 18, 1, 12, 9},   {1, 1, 1, 4, 10, 21, 2, 18},
    };
    for (const auto &c : cases) {
        const TCycles cycles = CyclesOfCount(CycleCount(c.year, c.month, c.day));
        EXPECT_EQ(cycles.Indiction, c.indiction) << c.year << "/" << c.month;
        EXPECT_EQ(cycles.Solar, c.solar) << c.year << "/" << c.month;
        EXPECT_EQ(cycles.SolarByzantine, c.solarByzantine) << c.year << "/" << c.month;
        EXPECT_EQ(cycles.Lunar, c.lunar) << c.year << "/" << c.month;
        EXPECT_EQ(cycles.LunarByzantine, c.lunarByzantine) << c.year << "/" << c.month;
    }
    // The two numberings differ by a fixed shift modulo the cycle length: western solar 17 is
    // Byzantine 28, western lunar 6 is Byzantine 3. Running through the whole cycle includes the
    // values that wrap.
    for (int32_t x = 1; x <= 28; ++x)
        EXPECT_EQ(SolarWestern(SolarByzantine(x)), x);
    for (int32_t x = 1; x <= 19; ++x)
        EXPECT_EQ(LunarWestern(LunarByzantine(x)), x);
    // The items start at the given value and wrap to 1 after the last: 12 + 17 = 29 becomes 1 in a
    // cycle of 28.
    EXPECT_EQ(CycleItems(12, 28, 28).first(), "12");
    EXPECT_EQ(CycleItems(12, 28, 28).at(17), "1");
    EXPECT_EQ(CycleItems(17, 19, 19).at(3), "1");
}

TEST(AstroCalCycles, SuitableYears)
{
    const TYearStyle style;
    const int32_t count = CycleCount(2024, 1, 1);
    const TCycles now = CyclesOfCount(count);
    TCycleChoice choice{now.Solar, now.Lunar, now.Indiction, true, false, false};
    // With only the solar cycle fixed, matching years lie 28 apart, and the given year stands in
    // the middle of the five.
    EXPECT_EQ(SuitableYears(count, choice, 1, 1, style), (QStringList{"1968", "1996", "2024", "2052", "2080"}));
    choice = {now.Solar, now.Lunar, now.Indiction, false, false, false};
    // With no cycle fixed, every year matches, so the list is five consecutive years.
    EXPECT_EQ(SuitableYears(count, choice, 1, 1, style), (QStringList{"2022", "2023", "2024", "2025", "2026"}));
    choice = {now.Solar, now.Lunar, now.Indiction, true, true, true};
    const QStringList all = SuitableYears(count, choice, 1, 1, style);
    ASSERT_EQ(all.size(), 5);
    EXPECT_EQ(all.at(2), "2024");
    // All three cycles coincide again only after 28 * 19 * 15 = 7980 years.
    EXPECT_EQ(all.at(3), QString::number(2024 + 7980));
    // Each listed year has the chosen cycles.
    for (bool solar : {false, true})
        for (bool lunar : {false, true})
            for (bool indiction : {false, true}) {
                choice = {5, 7, 11, solar, lunar, indiction};
                // The minus style keeps years before Christ readable for toInt; "44 BC" would come
                // back as 0.
                for (const QString &text : SuitableYears(count, choice, 3, 1, TYearStyle{false, "BC"})) {
                    const int32_t year = text.toInt();
                    // Listed years are historical, without a year 0, so negative ones move up by
                    // one to the astronomical year CycleCount takes.
                    const TCycles c = CyclesOfCount(CycleCount(year < 0 ? year + 1 : year, 3, 1));
                    EXPECT_TRUE(!solar || c.Solar == 5) << text.toStdString();
                    EXPECT_TRUE(!lunar || c.Lunar == 7) << text.toStdString();
                    EXPECT_TRUE(!indiction || c.Indiction == 11) << text.toStdString();
                }
            }
}

TEST(AstroCalSettings, RoundTripAndDamagedStrings)
{
    TACalSettings s;
    s.RJulianDay = 2451179.5L;
    s.RCountry = 2;
    s.RCountry2 = 5;
    s.RIniDate = 1;
    s.RIniDate2 = 3;
    s.RCity = 4;
    s.RTimeType = ttMeanLocalTime;
    s.RActiveTab = 1;
    s.RchSolar = false;
    s.RchBC = true;
    s.RchShowHints = true;
    const QString text = SettingsString(s);
    // Fields are separated by spaces, with one after the last. The flags not set above are written
    // as 1, their default.
    EXPECT_EQ(text, "Version_1 2451179.5 2 5 1 3 4 2 1 0 1 1 1 1 ");
    TACalSettings back;
    QStringList problems;
    ASSERT_TRUE(ReadSettingsString(text, back, &problems));
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_EQ(SettingsString(back), text);
    // A Julian date written with a comma by an older program still reads.
    ASSERT_TRUE(ReadSettingsString("Version_1 2451179,5 0 0 0 0 0 0 0 1 1 1 0 0 ", back));
    EXPECT_EQ(back.RJulianDay, TExt(2451179.5L));

    const struct {
        const char *text;
        bool read;
        int problems;
    } cases[] = {
        {"abc", false, 0},
        {"", false, 0},
        {",", false, 0},
        {"Version_1 1e300 0 0 0 0 0 0 0 1 1 1 0 0", true, 1},
        {"Version_1 2451545 99 0 0 0 0 7 0 1 1 1 0 0", true, 1},
        {"Version_1 2451545 -3 x 0 0 0 0 0 1 1 1 0 0", true, 2},
        {"Version_1 2451545", true, 7},
        {"Version_1 , , , , , , , , maybe 1 1 0 0", true, 9},
    };
    // Text without the version word is refused with no problem noted, while a damaged field is
    // reported and reading goes on. In the last case the date, seven numbers and "maybe" add up to
    // nine.
    for (const auto &c : cases) {
        TACalSettings settings;
        // The list is shared by the cases, so it is emptied to make the count belong to one text.
        problems.clear();
        EXPECT_EQ(ReadSettingsString(c.text, settings, &problems), c.read) << c.text;
        EXPECT_EQ(problems.size(), c.problems) << c.text << ": " << problems.join("; ").toStdString();
        // Whatever the text held, such as the 7 above, the time type must stay a valid choice.
        EXPECT_GE(settings.RTimeType, 0);
        EXPECT_LE(settings.RTimeType, ttMeanLocalTime);
    }
    // An index outside the list falls back to 0, the first entry; for ten entries 9 is the last
    // one kept.
    EXPECT_EQ(IndexWithin(99, 10), 0);
    EXPECT_EQ(IndexWithin(9, 10), 9);
    EXPECT_EQ(IndexWithin(-1, 10), 0);
}
