/*
 * The tests check the report on steps, bicycle trips, blood pressure and weight from its parts up
 * to the whole run. Formatting and statistics are called with plain values. ExtractUserReading
 * turns diary lines into records of seven fields, ProcessUserReadings turns such records into
 * report lines, and RecordPedometer covers the path from the fixture's notes to Pedometer.Txt.
 */
#include "accessories/Pedometer.h"
#include "accessories/tests/DiaryTestSupport.h"

#include <gtest/gtest.h>

using namespace Pedometer;

namespace {

class PedometerSummary : public DiaryTest::TDiaryFixture {
protected:
    // Cuts off the five lines listed in Heading, so the month and Summary lines start at index 0.
    QStringList Summary(const QStringList &records)
    {
        QStringList report;
        EXPECT_TRUE(ProcessUserReadings("Marten Holloway", records, report));
        return report.mid(5);
    }
};

const QStringList Heading{"Marten Holloway Monthly/Annual Summary for Daily Readings",
                          "(Avg=Average, D=Diastolic, R=Heart Rate, S=Systolic, SD=Standard Deviation)", "",
                          "Date       Avg Steps   % > 10000  Bike Trips  Miles  Avg S/D/R  SD S/D/R  Weight", ""};

} // namespace

// Whole numbers are right-aligned in ten places. Mean leaves zeros out as missing readings: (120 +
// 130) / 2 = 125. The deviation does the same and divides by n - 1: 25 + 25 = 50, over 1, root
// 7.0710678. With fewer than two readings left it is 0.
TEST(PedometerFormat, Numbers)
{
    EXPECT_EQ(IntToStrFmt(42), "        42");
    EXPECT_EQ(IntToStrFmt(0), "         0");
    EXPECT_EQ(FloatToStrFmt(139.5, 0), "140");
    EXPECT_EQ(FloatToStrFmt(139.4, 0), "139");
    EXPECT_EQ(FloatToStrFmt(181.75, 1), "181.8");
    EXPECT_EQ(FloatToStrFmt(180, 1), "180.0");
    EXPECT_EQ(Mean("", {0, 120, 130}), 125);
    EXPECT_EQ(Mean("", {0, 0}), 0);
    EXPECT_EQ(StandardDeviation("", {120}), 0);
    EXPECT_EQ(StandardDeviation("", {0, 120}), 0);
    EXPECT_NEAR(StandardDeviation("", {120, 130, 0}), 7.0710678, 1e-6);
}

// The user number picks one figure of each pair, so user 2 gets 6500 steps, 3.0 miles and 150.5;
// the blood pressure goes to user 1. Words that are no number, such as 0?0?0 or x12, and absent
// fields become 0, so a record keeps its seven fields. The !! before 160 stays for the later
// check.
TEST(PedometerFormat, ExtractUserReading)
{
    const QStringList readings{"2024/03/01 8000 6500 Bike 10.5 3.0 BP 120/80/70 W 180.0 150.5",
                               "2024/03/02 0?0?0 0?0?0 Bike 00.0 00.0 BP 000/00/00 W 000.0 000.0",
                               "2024/03/03 x12 4000", "2024/03/04 9000 1 BP !!160/80"};
    EXPECT_EQ(ExtractUserReading(1, readings),
              (QStringList{"2024/03/01 8000 10.5 120 80 70 180.0", "2024/03/02 0 00.0 000 00 00 000.0",
                           "2024/03/03 0 0 0 0 0 0", "2024/03/04 9000 0 !!160 80 0 0"}));
    EXPECT_EQ(ExtractUserReading(2, readings).first(), "2024/03/01 6500 3.0 0 0 0 150.5");
}

// A step of 3.0 from one weight to the next passes, one of 3.5 fails. The 0 on 3 March is no
// weight, and the 190.0 after it passes although it is 7 above the 183.0 of 2 March. Index counts
// from 0.
TEST_F(PedometerSummary, WeightsAreChecked)
{
    EXPECT_TRUE(ValidateReadings({"2024/03/01 0 0 0 0 0 180.0", "2024/03/02 0 0 0 0 0 183.0", "2024/03/03 0 0 0 0 0 0",
                                  "2024/03/04 0 0 0 0 0 190.0"}));
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_FALSE(ValidateReadings({"2024/03/01 0 0 0 0 0 180.0", "2024/03/02 0 0 0 0 0 183.5"}));
    EXPECT_EQ(Shown(), QStringList{"Weight Entry Error: 183.5 for date 2024/03/02 Previous: 180.0 for date 2024/03/01 "
                                   "Readings saved in <" +
                                   DebugFile("Readings.txt") + "> Index=1"});
    EXPECT_EQ(ReadDebugFile("Readings.txt").size(), 2);
    ClearShown();
    EXPECT_FALSE(ValidateReadings({"2024/03/01 0 0 0 0 0 heavy"}));
    EXPECT_EQ(Shown(), QStringList{"Invalid Weight: heavy just before date 2024/03/01"});
}

// A doubtful value is reported but not dropped: the cases still give two lines, the month and its
// Summary. A leading !! on the systolic value silences the message for that reading.
TEST_F(PedometerSummary, BloodPressureMessages)
{
    const struct {
        const char *record;
        const char *message; // empty: none
    } cases[] = {
        {"2024/03/01 0 0 160 80 70 0",
         "Pedometer.ProcessUserReadings: Invalid Blood Pressure (Systolic/Diastolic ) entry: <160/80> Date: "
         "2024/03Line <2024/03/01 0 0 160 80 70 0> Item: 0"},
        {"2024/03/01 0 0 !!160 80 70 0", ""},
        {"2024/03/01 0 0 120 80 70 0", ""},
        {"2024/03/01 0 0 120 80 130 0",
         "Pedometer.ProcessUserReadings: Invalid Blood Pressure (Heart Beat) entry: <120/80/130> Date: 2024/03Line "
         "<2024/03/01 0 0 120 80 130 0> Item: 0"},
    };
    for (const auto &c : cases) {
        ClearShown();
        const QStringList lines = Summary({c.record});
        EXPECT_EQ(Shown(), QString(c.message).isEmpty() ? QStringList() : QStringList{c.message}) << c.record;
        EXPECT_EQ(lines.size(), 2) << c.record;
    }
    // The silenced reading still counts in the averages.
    ClearShown();
    EXPECT_TRUE(Summary({"2024/03/01 0 0 !!160 80 0 0"}).first().contains("160*/80"));
}

// An entry of 1000 counts as one trip, while 1000.5 and figures too large for an integer count as
// no trip and no miles. The rest of the record stays in the report.
TEST_F(PedometerSummary, BikeMilesBeyondAnyRideAreNamedAndLeftOut)
{
    const struct {
        const char *miles;
        const char *trips; // the month's trips and whole miles
    } cases[] = {
        {"166666666666666666666", "0         0"},
        {"1e20", "0         0"},
        {"1000.5", "0         0"},
        {"1000", "1      1000"},
    };
    for (const auto &c : cases) {
        ClearShown();
        const QString record = QStringLiteral("2024/03/01 9000 %1 0 0 0 0").arg(c.miles);
        const QStringList lines = Summary({record});
        ASSERT_EQ(lines.size(), 2) << c.miles;
        EXPECT_TRUE(lines.first().contains(QString("         ") + c.trips)) << lines.first().toStdString();
        if (QString(c.trips).startsWith('1'))
            EXPECT_TRUE(Shown().isEmpty()) << c.miles;
        else
            EXPECT_EQ(Shown(), QStringList{"Pedometer.ProcessUserReadings: Invalid Bike Miles entry: <" +
                                           QString(c.miles) + "> Date: 2024/03Line <" + record + "> Item: 0"});
    }
}

TEST_F(PedometerSummary, MonthsAndYears)
{
    const QStringList records{
        "2023/11/02 12000 5.25 140 85 72 180.0", "2023/11/03 8000 0 140 95 70 181.0", "2023/12/01 0 0 0 0 0 182.0",
        "2024/01/05 9000 0 0 0 0 0",           "2024/02/01 0 00.0 000 00 00 000.0",
    };
    const QStringList lines = Summary(records);
    // Averages that fill their column keep a blank before the deviations (a
    // heart rate of 71 and deviations 0/7/1, not a rate of 710); a line
    // without readings keeps its padding to the weight column.
    const QString noAverages = QString(21, ' ');
    // In November 2023, 12000 and 8000 average 10000, and one of the two is above 10000, hence
    // 50%. Diastolic 85 and 95 give 90 with a deviation of 7.07. December has a weight and nothing
    // else, so it gets no line, yet it counts in the year: (180 + 181 + 182) / 3 = 181.0.
    const QStringList golden{
        "2023/11      10000        50%          1         5   140*/90*/71 0/7/1    180.5",
        "Summary      10000        50%          1         5   140*/90*/71 0/7/1    181.0",
        "",
        "2024/01       9000         0%          0         0 " + noAverages + "  ",
        "Summary       9000         0%          0         0 " + noAverages + "  ",
    };
    EXPECT_EQ(lines, golden);
}

TEST_F(PedometerSummary, NoReadingsGiveTheHeadingOnly)
{
    QStringList report;
    EXPECT_TRUE(ProcessUserReadings("Marten Holloway", {}, report));
    EXPECT_EQ(report, Heading);
}

TEST_F(PedometerSummary, RunOverTheDiary)
{
    // The cut-off drops the 50000 steps of 2022, and a tag that follows other text on its line is
    // passed over. Note 1 holds the later reading, yet 2023 comes first in the report. The ten
    // lines are the heading's five, two for each year and a blank between the years.
    Settings[Diary::PedometerCutOffKey] = "2023/06/01";
    Notes[1] = {"January 1", "*2024 30.0 20.0 0.1", "   *Pedometer 2024/01/01 11000 0 Bike 2.5 0 BP 118/76/64 W 180.0 0",
                "\\+"};
    Notes[155] = {"June 3", "   *Pedometer 2023/06/03 7000 0 Bike 00.0 00.0 BP 000/00/00 W 179.0 0",
                  "   *Pedometer 2022/06/03 50000 0", "Notes *Pedometer 2023/06/04 1 1", "\\+"};
    EXPECT_TRUE(RecordPedometer());
    const QStringList report = ReadDebugFile("Pedometer.Txt");
    ASSERT_EQ(report.size(), 10) << report.join('\n').toStdString();
    EXPECT_EQ(report.mid(0, 5), Heading);
    EXPECT_TRUE(report.at(5).startsWith("2023/06       7000")) << report.at(5).toStdString();
    EXPECT_TRUE(report.at(9).startsWith("Summary      11000")) << report.at(9).toStdString();
    // Without a diary the run still succeeds and overwrites the earlier report with the bare
    // heading.
    HasDiary = false;
    EXPECT_TRUE(RecordPedometer());
    EXPECT_EQ(ReadDebugFile("Pedometer.Txt"), Heading);
}

TEST_F(PedometerSummary, WithoutACatalogueTheEngineHasNoDiary)
{
    Diary::SetSource({});
    EXPECT_FALSE(Diary::Source().Exists());
    EXPECT_TRUE(Diary::Source().Read(1).isEmpty());
    EXPECT_TRUE(RecordPedometer());
    EXPECT_EQ(ReadDebugFile("Pedometer.Txt"), Heading);
}
