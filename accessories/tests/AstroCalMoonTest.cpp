/*
 * Checks the lunations and eclipses that CalcAstro returns for a start moment against known times,
 * magnitudes and zones. Moments are Julian dates counted in days, so tolerances are fractions of a
 * day and expected calendar times go through Ut first. Near picks one eclipse out of a result list
 * by its date, and the tests assert that the pointer is set before they read through it. The
 * lunation number in an eclipse is a position, counted from 0, in the new or full moon list of the
 * same result.
 */
#include "accessories/AstroCalMoon.h"

#include "accessories/tests/CalendarTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace AstroCal;

namespace {

// The Julian date of a moment in universal time (Gregorian).
TExt Ut(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute)
{
    bool gregorian = false;
    return JulianDay(year, month, day, hour, minute, 0, 0, gregorian);
}

// Julian dates count days, and a day has 1440 minutes, so this is about 0.0035.
constexpr double FiveMinutes = 5.0 / 1440;

// Returns the first eclipse whose maximum lies less than one day from jd, or nullptr. Two eclipses
// of the same kind are at least a lunation apart, so the window cannot hold two. The pointer leads
// into the list that was passed in and is valid only as long as that list lives and stays
// unchanged.
template <typename TEclipse>
const TEclipse *Near(const QList<TEclipse> &eclipses, TExt jd)
{
    for (const TEclipse &e : eclipses)
        if (std::fabs(double(e.Maximum - jd)) < 1)
            return &e;
    return nullptr;
}

} // namespace

TEST(AstroCalMoon, PhasesFromTheFirstDayOf2000)
{
    bool clicked = false;
    const TMoonPhases phases = CalcAstro(Ut(2000, 1, 1, 12, 0), clicked);
    // The size checks must stop the test here, since the lines below index both lists.
    ASSERT_EQ(phases.NewMoons.size(), LunationsListed);
    ASSERT_EQ(phases.FullMoons.size(), LunationsListed);
    EXPECT_NEAR(double(phases.NewMoons[0]), double(Ut(2000, 1, 6, 18, 14)), FiveMinutes);
    EXPECT_NEAR(double(phases.FullMoons[0]), double(Ut(2000, 1, 21, 4, 40)), FiveMinutes);
    for (int i = 1; i < LunationsListed; ++i) {
        // A single lunation differs from the mean of 29.53 days by some hours, hence the wide
        // tolerance of 0.3 day.
        EXPECT_NEAR(double(phases.NewMoons[i] - phases.NewMoons[i - 1]), 29.53, 0.3);
        EXPECT_GT(phases.FullMoons[i - 1], phases.NewMoons[i - 1]);
    }
}

// Published eclipses: greatest eclipse in universal time and magnitude
// (the umbral magnitude of a lunar eclipse).
TEST(AstroCalMoon, PublishedEclipses)
{
    const struct {
        bool solar;
        int32_t year, month, day, hour, minute;
        double magnitude; // 1 for a central solar eclipse
        int zone;         // solar only
    } cases[] = {
        {false, 2000, 1, 21, 4, 44, 1.33, -1},  {false, 2000, 7, 16, 13, 56, 1.77, -1},
        {true, 2000, 2, 5, 12, 49, 0.58, -1},   {true, 2000, 7, 1, 19, 33, 0.48, -1},
        {true, 2000, 7, 31, 2, 13, 0.60, -1},   {true, 2000, 12, 25, 17, 35, 0.72, -1},
        {false, 2021, 5, 26, 11, 19, 1.01, -1}, {false, 2021, 11, 19, 9, 3, 0.97, -1},
        {true, 2021, 6, 10, 10, 42, 1, ezNorthPolar},  {true, 2020, 6, 21, 6, 40, 1, ezTropical},
        {true, 2024, 4, 8, 18, 17, 1, ezNorthMiddle}, {true, 2024, 10, 2, 18, 45, 1, ezSouthMiddle},
        {true, 2021, 12, 4, 7, 33, 1, ezSouthPolar},
    };
    for (const auto &c : cases) {
        const TExt when = Ut(c.year, c.month, c.day, c.hour, c.minute);
        bool clicked = false;
        // Starting 20 days ahead puts the eclipse near the head of the lists without making it the
        // start moment itself.
        const TMoonPhases phases = CalcAstro(when - 20, clicked);
        const std::string name = std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day);
        if (c.solar) {
            const TSolarEclipse *e = Near(phases.SolarEclipses, when);
            ASSERT_NE(e, nullptr) << name;
            EXPECT_NEAR(double(e->Maximum), double(when), FiveMinutes) << name;
            EXPECT_NEAR(double(e->Magnitude), c.magnitude, 0.02) << name;
            // Comparing a double with == works here because the 1 is a literal from the table and
            // not a computed value.
            EXPECT_EQ(e->Central, c.magnitude == 1) << name;
            // A zone of -1 marks a partial eclipse, for which the table gives no zone to compare.
            if (c.zone >= 0) {
                EXPECT_EQ(int(e->Zone), c.zone) << name << " gamma " << double(e->Gamma);
            }
        } else {
            const TLunarEclipse *e = Near(phases.LunarEclipses, when);
            ASSERT_NE(e, nullptr) << name;
            EXPECT_NEAR(double(e->Maximum), double(when), FiveMinutes) << name;
            EXPECT_NEAR(double(e->Umbral), c.magnitude, 0.02) << name;
            // The cases 1.01 and 0.97 lie close to either side of 1, where the marker changes from
            // partial to total.
            EXPECT_EQ(MarkerOf(*e), c.magnitude > 1 ? lmTotal : lmPartial) << name;
        }
    }
}

TEST(AstroCalMoon, TheYear1999FromItsFirstNoon)
{
    bool clicked = false;
    const TMoonPhases phases = CalcAstro(2451180, clicked);
    EXPECT_EQ(phases.FirstLunation, 1224);
    // The first new moon may precede the start: the list opens on 18 December 1998 for a start on
    // 1 January 1999, because the full moon of that lunation is still to come.
    const TMoment first = JDtoYMDHM(phases.NewMoons[0], true, 0);
    EXPECT_EQ(first.Year, 1998);
    EXPECT_EQ(first.Month, 12);
    EXPECT_EQ(first.Day, 18);

    ASSERT_GE(phases.SolarEclipses.size(), 2);
    const TSolarEclipse *february = Near(phases.SolarEclipses, TExt(2451225.77L));
    ASSERT_NE(february, nullptr);
    // New moon 0 is 18 December, 1 is 17 January and 2 is 16 February, the day of this eclipse.
    EXPECT_EQ(february->Lunation, 2);
    EXPECT_TRUE(february->Central);
    EXPECT_EQ(february->Zone, ezSouthMiddle);
    EXPECT_NEAR(double(february->Gamma), -0.477, 0.01);
    const TSolarEclipse *august = Near(phases.SolarEclipses, TExt(2451401.96L));
    ASSERT_NE(august, nullptr);
    EXPECT_EQ(august->Lunation, 8);
    EXPECT_TRUE(august->Central);
    EXPECT_EQ(august->Zone, ezNorthMiddle);

    const TLunarEclipse *penumbral = Near(phases.LunarEclipses, TExt(2451210.18L));
    ASSERT_NE(penumbral, nullptr);
    EXPECT_EQ(penumbral->Lunation, 1);
    // A negative umbral magnitude means that the Moon misses the umbra, so there is no partial
    // phase either.
    EXPECT_LT(penumbral->Umbral, 0);
    EXPECT_FALSE(penumbral->HasPartialPhase());
    EXPECT_EQ(MarkerOf(*penumbral), lmPenumbral);
    const TLunarEclipse *partial = Near(phases.LunarEclipses, TExt(2451387.98L));
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->Lunation, 7);
    EXPECT_NEAR(double(partial->Umbral), 0.40, 0.02);
    EXPECT_EQ(MarkerOf(*partial), lmPartial);
}

TEST(AstroCalMoon, AChosenFullMoonStaysInTheList)
{
    bool clicked = false;
    const TMoonPhases before = CalcAstro(2451180, clicked);
    for (int i : {0, 6, 12}) {
        // The calculation clears the flag through its reference parameter, so it has to be set
        // again in each round.
        clicked = true;
        const TMoonPhases after = CalcAstro(before.FullMoons[i], clicked);
        // The flag serves the one calculation after the choice.
        EXPECT_FALSE(clicked);
        EXPECT_NEAR(double(after.FullMoons[0]), double(before.FullMoons[i]), 1e-3) << i;
    }
}

TEST(AstroCalMoon, ZonesAndMagnitudeTexts)
{
    // The limits 0.25 and 0.75 belong to the zone farther from the equator: 0.75 is already polar
    // and 0.749 still middle. Negative values mirror this to the south.
    const struct {
        double gamma;
        TEclipseZone zone;
    } cases[] = {{1.5, ezNorthPolar}, {0.75, ezNorthPolar},   {0.749, ezNorthMiddle}, {0.25, ezNorthMiddle},
                 {0.249, ezTropical}, {-0.249, ezTropical},   {-0.25, ezSouthMiddle}, {-0.749, ezSouthMiddle},
                 {-0.75, ezSouthPolar}, {-1.5, ezSouthPolar}};
    for (const auto &c : cases)
        EXPECT_EQ(ZoneOfGamma(c.gamma), c.zone) << c.gamma;
    EXPECT_EQ(MagnitudeText(0.5795L), "0.58");
    EXPECT_EQ(MagnitudeText(1.3303L), "1.33");
}
