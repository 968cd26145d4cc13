/*
 * Checks the lists and captions of the shipped English message file against known calendar and
 * geographic facts. Each test first builds a TEnvironment, which loads the file that ListOf and
 * CaptionsOf then read through Msgs. Lists that belong together are matched by position: the index
 * of a name in one list picks its entry in the other.
 */
#include "accessories/AstroCalCycles.h"
#include "accessories/AstroCalDates.h"
#include "accessories/tests/CalendarTestSupport.h"
#include "core/Msgs.h"

#include <gtest/gtest.h>

using namespace AstroCal;

namespace {

QStringList ListOf(int id)
{
    QStringList lines;
    Msgs::GetMessageList(id, lines);
    return lines;
}

// Lines 1.. of a caption message, read one by one.
QStringList CaptionsOf(int id, int count)
{
    // The call with the id takes the first line and each mgNextMessage call the one after it, so
    // no other message may be read in between.
    QStringList lines{Msgs::GetMessage(id)};
    for (int i = 1; i < count; ++i)
        lines.append(Msgs::GetMessage(Msgs::mgNextMessage));
    Msgs::ClearExcessMessageLines();
    return lines;
}

} // namespace

TEST(CalendarMessages, ShippedEpochsSwitchDaysAndOffsets)
{
    CalendarTest::TEnvironment env("CalendarMessagesLists");
    const QStringList epochs = ListOf(Msgs::ControlAstroEpochBeginning);
    const QStringList names = ListOf(Msgs::ControlAstroEpochName);
    // An index found in names is used on epochs below, so lists of unequal length stop the test
    // here.
    ASSERT_EQ(epochs.size(), names.size());
    // The first day of year 1 of each epoch, as an epoch date converts it.
    const struct {
        const char *name;
        // With 1 BC as year 0, 753 BC is -752 and 3761 BC is -3760.
        int32_t month, day, adYear; // astronomical year of the first day
    } firstDays[] = {
        {"Jewish Era", 10, 7, -3760}, {"Olympiads", 7, 1, -775}, {"Founding of Rome", 4, 21, -752},
        {"Christian Era", 1, 1, 1},   {"Muslim Era", 7, 16, 622},
    };
    for (const auto &c : firstDays) {
        const int index = names.indexOf(c.name);
        ASSERT_GE(index, 0) << c.name;
        // True turns an epoch year into an AD year and false turns it back: for Rome, 1 gives -752
        // and -752 gives 1.
        EXPECT_EQ(ConvEpochToAD(1, c.month, c.day, epochs.at(index), true), c.adYear) << c.name;
        EXPECT_EQ(ConvEpochToAD(c.adYear, c.month, c.day, epochs.at(index), false), 1) << c.name;
    }
    EXPECT_TRUE(epochs.at(names.indexOf("Olympiads")).startsWith(QLatin1String(OlympiadEpochLine)));

    const QStringList countries = ListOf(Msgs::ControlAstroCountry);
    const QStringList switches = ListOf(Msgs::ControlAstroGreg);
    ASSERT_EQ(countries.size(), switches.size());
    const struct {
        const char *country;
        // Julian day number of the country's first Gregorian date: 2299161 is 15 October 1582,
        // 2361222 is 14 September 1752.
        int switchDay;
    } switchDays[] = {{"Italy", 2299161}, {"Greece", 2423480}, {"United Kingdom", 2361222}, {"France", 2299227}};
    for (const auto &c : switchDays) {
        const int index = countries.indexOf(c.country);
        ASSERT_GE(index, 0) << c.country;
        // The day stands before the first '%'; text that is no number gives 0, which fails the
        // comparison.
        EXPECT_EQ(switches.at(index).section('%', 0, 0).toInt(), c.switchDay) << c.country;
    }

    const QStringList cities = ListOf(Msgs::ControlAstroCities);
    const QStringList offsets = ListOf(Msgs::ControlAstroCitiesLongitudes);
    ASSERT_EQ(cities.size(), offsets.size());
    // Mean local time: 240 seconds a degree of longitude east.
    const struct {
        const char *city;
        double longitude;
    } longitudes[] = {{"Athens", 23.7275}, {"Rome", 12.4964}, {"Jerusalem", 35.2137}, {"London", -0.1278}};
    for (const auto &c : longitudes) {
        const int index = cities.indexOf(c.city);
        ASSERT_GE(index, 0) << c.city;
        // Athens gives 23.7275 * 240 = 5694.6, so 5685 to 5704 seconds pass; London, west of
        // Greenwich, comes out negative.
        EXPECT_NEAR(offsets.at(index).toInt(), c.longitude * 240, 10) << c.city;
    }
}

TEST(CalendarMessages, ShippedAstronomicalCalendarCaptions)
{
    CalendarTest::TEnvironment env("CalendarMessagesCaptions");
    // 54 lines reach index 53, the last one checked below.
    const QStringList lines = CaptionsOf(Msgs::FormAstroCalendar, 54);
    // The lunar memo's captions, st109 to st116.
    EXPECT_EQ(lines.mid(12, 8), (QStringList{"Lunar eclipse, partial phase begins:", "Total phase begins:",
                                             "Greatest eclipse:", "Total phase ends:", "Partial phase ends:",
                                             "Magnitude of the lunar eclipse:", "Shadow:", "Half shadow:"}));
    EXPECT_EQ(lines.at(45), "BC");
    EXPECT_TRUE(lines.at(51).startsWith("Universal time%"));
    EXPECT_TRUE(lines.at(52).startsWith("Zone time%"));
    EXPECT_TRUE(lines.at(53).startsWith("Local mean time%"));
    const QStringList hints = CaptionsOf(Msgs::HintAstroControls, 3);
    EXPECT_TRUE(hints.at(1).startsWith("Solar cycle%"));
    EXPECT_TRUE(hints.at(2).startsWith("Lunar cycle%"));
}
