/*
 * The tests cover the weather lines of a diary note, from single conversions up to
 * AutoFormatWeather on a whole note. A pasted report has to become a year line with its degree
 * days, a new record an Extremes line, and the text below the \+ marker has to stay.
 * AutoFormatWeather works in passes: its result asks for another pass, and its flag marks a note
 * that needs the user. The finished notes are compared line by line with a golden list. The
 * fixture holds today at 10 June 2024, on which the checks for missing years depend.
 */
#include "accessories/Calendar.h"
#include "accessories/CalendarCalculations.h"
#include "accessories/Weather.h"
#include "accessories/tests/DiaryTestSupport.h"
#include "core/Msgs.h"
#include "core/Services.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace Weather;

namespace {

// An upward arrow after a number asks for Celsius to Fahrenheit, a north-east arrow for inches to
// centimetres: 20 becomes 68.0, and 2 becomes 5.1 (2 x 2.54 = 5.08).
const QString Up = QString(QChar(0x2191));
const QString NorthEast = QString(QChar(0x2197));

class WeatherFormatter : public DiaryTest::TDiaryFixture {
protected:
    // Passes until one answers false or sets the flag, as the editor runs them.
    int FormatUntilDone(QStringList &lines, bool &flag)
    {
        // Ten passes are the ceiling, so a note that does not settle fails the expected count
        // instead of hanging the test.
        int passes = 0;
        while (passes < 10) {
            ++passes;
            if (!AutoFormatWeather(lines, flag) || flag)
                break;
        }
        return passes;
    }
};

// A first-layout report of the home station pasted into the note of 5 June.
QStringList PastedReport()
{
    return {"June 5",
            "*Extremes 95.4/1988 20.2/1994 2.1/2004",
            "*Normals 72.0 50.0",
            "*Sun 5:25 8:58",
            "*2023 70.1 50.2 0.0",
            "Search Results: June 05, 2024 Riverside Airport",
            "Max Temp: 24.5 °C",
            "Min Temp: 12.0 °C",
            "Mean Temp: 18.2 °C",
            "Precip Accumulation: 3.0 mm",
            "Maximum Wind: 22 km/h",
            "\\+",
            "Walked to the river after supper."};
}

} // namespace

TEST(WeatherNumbers, ConvertToFahrenheit)
{
    // A value with one decimal or none is converted: 12.3 x 1.8 + 32 = 54.14, written 54.1.
    // Figures such as 1995 and 2024 are taken for years and come back as they were. Text that
    // cannot be converted, with two decimals or with letters, comes back with 0*ERR appended.
    const struct {
        const char *celsius, *fahrenheit;
    } cases[] = {
        {"12.3", "54.1"}, {"-10", "14.1"}, {"0", "32.0"},   {"1995", "1995"}, {"2024", "2024"},
        {"12.34", "12.340*ERR"}, {"-18", "-0.3"}, {"-17.8", "0.1"}, {"37.0", "98.6"}, {"abc", "abc0*ERR"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ConvertToFahrenheit(c.celsius), c.fahrenheit) << c.celsius;
}

TEST(WeatherNumbers, MarkersConvertOnceLeftToRight)
{
    // The marker goes away with the conversion. A marker without a number before it stays, and the
    // search goes on behind it: in the fourth case abc keeps its arrow, and the 20 after it still
    // becomes 68.0.
    const struct {
        QString text, converted;
    } cases[] = {
        {"20" + Up, "68.0"},
        {"2" + NorthEast, "5.1"},
        {"abc" + Up, "abc" + Up},
        {"abc" + Up + " 20" + Up, "abc" + Up + " 68.0"},
        {"High -5" + Up + " low 10" + Up, "High 23.0 low 50.0"},
        {"-1" + Up + " stays", "-1" + Up + " stays"},
        {Up + " alone", Up + " alone"},
        {"Rain 1.5" + NorthEast + " and 20" + Up, "Rain 3.8 and 68.0"},
    };
    for (const auto &c : cases) {
        QStringList lines{c.text};
        ConvertToWeatherUnits(lines);
        EXPECT_EQ(lines.first(), c.converted) << c.text.toStdString();
    }
}

TEST(WeatherNumbers, TemperatureAndMilesWords)
{
    // The second argument counts words from 1. A missing word or a lone minus gives *, so a year
    // line still gets something in that place.
    EXPECT_EQ(GetTemperature("Max Temp 24.5°C", 3), "76.1");
    EXPECT_EQ(GetTemperature("Max Temp -", 3), "*");
    EXPECT_EQ(GetTemperature("Max Temp", 3), "*");
    QString miles;
    // 22 km/h is 13.7 miles per hour, rounded to 14. Words and figures beyond an integer are
    // refused through the return value, which callers have to test before they use the text.
    ASSERT_TRUE(ConvertToMiles("22", miles));
    EXPECT_EQ(miles, "14");
    ASSERT_TRUE(ConvertToMiles("0", miles));
    EXPECT_EQ(miles, "0");
    EXPECT_FALSE(ConvertToMiles("calm", miles));
    EXPECT_FALSE(ConvertToMiles("166666666666666666666", miles));
    EXPECT_FALSE(ConvertToMiles("-1e20", miles));
    EXPECT_NEAR(ConvertToCentigrade(212), 100, 1e-9);
}

TEST(WeatherNumbers, Daylight)
{
    // The sunset carries no afternoon mark, so twelve hours are added to it: 4:52 is 16:52, and
    // less 7:45 that gives 9:07. A figure in angle brackets from an earlier run is replaced, so
    // formatting twice leaves one figure.
    const struct {
        const char *line, *result;
    } cases[] = {
        {"*Sun 7:45 4:52", "*Sun 7:45 4:52 <9:07>"},
        {"*Sun 7:45 4:52 <9:07>", "*Sun 7:45 4:52 <9:07>"},
        {"*Sun 5:25 8:58  <1:00>", "*Sun 5:25 8:58 <15:33>"},
    };
    for (const auto &c : cases) {
        QString result;
        ASSERT_TRUE(HoursOfDaylight(c.line, result)) << c.line;
        EXPECT_EQ(result, c.result);
    }
    QString result;
    for (const char *bad : {"*Sun 7.45 4:52", "*Sun 7:45", "*Sun 7:4 4:52", "*Sun x:45 4:52"})
        EXPECT_FALSE(HoursOfDaylight(bad, result)) << bad;
}

TEST(WeatherNumbers, CropHeatUnits)
{
    // 50 °F is 10 °C, where the day part starts from 0, and 30 °F is too cold for the night part.
    // For 86 and 68 °F, 30 °C is 20 above 10 and 20 °C is 15.6 above 4.4, so the result is (32.4 +
    // 28.08) / 2 = 30.24.
    EXPECT_EQ(CalculateCropHeatUnits(50.0, 30.0), 0);
    EXPECT_NEAR(CalculateCropHeatUnits(86.0, 68.0), (3.3 * 20 - 0.084 * 400 + 1.8 * 15.6) / 2, 1e-9);
}

TEST_F(WeatherFormatter, DegreeDaysAndCropHeatUnits)
{
    // The base is a mean of 65: 54.1 and 35.6 average 44.85, which gives 20 HDD, and 86 and 68
    // average 77, which gives 12 CDD. CHU appears in the June and July cases, not in November or
    // January. Old figures and a countdown in braces are taken off before the new figures are
    // written, and a station name stays last. A line with an unreadable temperature comes back
    // unchanged.
    const struct {
        const char *line;
        int month, day;
        const char *result;
    } cases[] = {
        {"*2024 54.1 35.6 1.2 22", 6, 5, "*2024 54.1 35.6 1.2 22 <\\!20 HDD/4 CHU\\!>"},
        {"*2024 54.1 35.6 1.2", 11, 15, "*2024 54.1 35.6 1.2 <\\!20 HDD\\!>"},
        {"*2020 70.0 60.0 0.0", 11, 15, "*2020 70.0 60.0 0.0 <\\!0 CDD\\!>"},
        {"*2023 86.0 68.0 0.3", 7, 1, "*2023 86.0 68.0 0.3 <\\!12 CDD/30 CHU\\!>"},
        {"*2024 54.1 35.6 1.2 (Hillcrest)", 11, 15, "*2024 54.1 35.6 1.2 <\\!20 HDD\\!> (Hillcrest)"},
        {"*2024 54.1 35.6 1.2 <\\!20 HDD\\!> (Hillcrest)", 11, 15, "*2024 54.1 35.6 1.2 <\\!20 HDD\\!> (Hillcrest)"},
        {"*2024 54.1 35.6 1.2 <\\!1 HDD\\!> {9/+1/0.1%}", 11, 15, "*2024 54.1 35.6 1.2 <\\!20 HDD\\!>"},
        {"*Normals 64.5 64.5", 1, 1, "*Normals 64.5 64.5 <\\!1 HDD\\!>"},
        {"*2024 60.0 40.0 0", 1, 1, "*2024 60.0 40.0 !!0 <\\!15 HDD\\!>"},
        {"*2024 60.0 oh 0.1", 1, 1, "*2024 60.0 oh 0.1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TemperatureRange(c.line, c.month, c.day), c.result) << c.line;
    // In a direct call the message ends in "for " with no note named; a run of AutoFormatWeather
    // puts the note's heading there, as the Messages test shows.
    EXPECT_EQ(Shown(), QStringList{"E010 Invalid Temperature(s) *2024 60.0 oh 0.1 for "});
    // A damaged report's figures beyond any whole number are written as they stand.
    const QString huge = TemperatureRange("*2024 900000000000000000000 900000000000000000000 0", 11, 15);
    EXPECT_TRUE(huge.endsWith(" CDD\\!>")) << huge.toStdString();
}

TEST_F(WeatherFormatter, CountdownNeedsItsStartDate)
{
    // Without a start date there is no countdown and the result is empty, but a date that does not
    // exist is reported even then. The countdown itself begins with a blank, so it can be appended
    // to a line.
    EXPECT_EQ(GetHarvestHome(2024, 6, 5), "");
    EXPECT_EQ(GetHarvestHome(2023, 2, 29), "*Invalid Date: Year(2023) Month (2) Day (29)");
    Settings[Diary::CountdownStartKey] = "2000/01/01";
    EXPECT_EQ(GetHarvestHome(2000, 1, 1), " {25568/1/0.0%}");
}

TEST_F(WeatherFormatter, UpdateValuePlacesTheLine)
{
    const QStringList note{"June 5", "*Extremes 90.0/1990 10.0/1991 1.0/1992", "*Sun 5:25 8:58", "\\+"};
    QStringList lines = note;
    // The second argument is the prefix of the line's own kind, the third one that can place it
    // when the note has no such line. A line already in the note changes nothing. In the bare note
    // neither prefix is found, so it stays as it is and E011 names the line.
    UpdateValue("*Extremes 90.0/1990 10.0/1991 1.0/1992", "*Extremes ", "*Sun ", lines);
    EXPECT_EQ(lines, note);
    UpdateValue("*Extremes 91.0/1995 10.0/1991 1.0/1992", "*Extremes ", "*Sun ", lines);
    EXPECT_EQ(lines.at(1), "*Extremes 91.0/1995 10.0/1991 1.0/1992");
    UpdateValue("*Normals 70.0 50.0", "*Normals ", "*Sun ", lines);
    EXPECT_EQ(lines.at(3), "*Normals 70.0 50.0");
    EXPECT_TRUE(Shown().isEmpty());
    QStringList bare{"June 5", "\\+"};
    UpdateValue("*Normals 70.0 50.0", "*Normals ", "*Sun ", bare);
    EXPECT_EQ(bare.size(), 2);
    EXPECT_EQ(Shown(), QStringList{"E011 Weather.UpdateValue: Unable to insert <*Normals 70.0 50.0> for "});
}

TEST_F(WeatherFormatter, MissingYears)
{
    QStringList report;
    // A gap is named by the year that ends it. One gap is reported for the note, although 2024 is
    // absent as well, and *2010 x below the \+ marker is not read as an entry.
    CheckForMissingWeatherEntries({"June 5", "*2019 1 2 3", "*2020 1 2 3", "*2023 1 2 3", "\\+", "*2010 x"}, report);
    ASSERT_EQ(report.size(), 1);
    EXPECT_EQ(report.first(), "June 5 Missing weather data before year 2023 Entries in <" + DebugFile("Missing.Txt"));
    report.clear();
    // The note of February 29 is not checked for gaps: 2016 is absent here and nothing is
    // reported.
    CheckForMissingWeatherEntries({"February 29", "*2012 1 2 3", "*2020 1 2 3", "\\+"}, report);
    EXPECT_TRUE(report.isEmpty());
    CheckForMissingWeatherEntries({"June 6", "Nothing yet", "\\+"}, report);
    EXPECT_TRUE(report.isEmpty());
    // The current year closes the series.
    CheckForMissingWeatherEntries({"June 7", "*2021 1 2 3", "\\+"}, report);
    EXPECT_EQ(report, QStringList{"June 7 Missing weather data before year 2024 Entries in <" +
                                  DebugFile("Missing.Txt")});

    Notes[5] = {"January 5", "*2020 1 2 3", "*2024 1 2 3", "\\+"};
    Notes[60] = {"February 29", "*2012 1 2 3", "\\+"};
    GetMissingWeatherEntries();
    EXPECT_EQ(ReadDebugFile("Missing.Txt"),
              QStringList{"January 5 Missing weather data before year 2024 Entries in <" + DebugFile("Missing.Txt")});
    EXPECT_EQ(Shown().value(0), "E009 Missing weather entries in " + DebugFile("Missing.Txt") + " for ");
    // With note 5 gone nothing is left to report, since note 60 is February 29. The earlier
    // Missing.Txt has to go as well, or it would still list January 5.
    Notes.remove(5);
    GetMissingWeatherEntries();
    EXPECT_FALSE(QFile::exists(DebugFile("Missing.Txt")));
}

TEST_F(WeatherFormatter, PastedReportBecomesAYearLine)
{
    QStringList lines = PastedReport();
    // The flag starts true to show that a good run clears it. The first pass asks for a second
    // one, and the second ends the run.
    bool flag = true;
    EXPECT_EQ(FormatUntilDone(lines, flag), 2);
    EXPECT_FALSE(flag);
    // 24.5 °C becomes 76.1, 12.0 °C becomes 53.6 and 22 km/h becomes 14, while the rain stays at
    // 3.0 mm. That rain beats 2.1/2004, so an Extremes line with 3.0/2024 joins the old one; the
    // temperature records stand. The mean of 64.85 lies 0.15 below 65, hence 0 HDD. The new
    // Pedometer line holds 0?0?0, which ExtractUserReading counts as 0.
    const QStringList golden{"June 5",
                             "*Extremes 95.4/1988 20.2/1994 2.1/2004",
                             "*Extremes 95.4/1988 20.2/1994 3.0/2024",
                             "*Normals 72.0 50.0 <\\!4 HDD/19 CHU\\!>",
                             "*Sun 5:25 8:58 <15:33>",
                             "*2023 70.1 50.2 0.0 <\\!5 HDD/18 CHU\\!>",
                             "*2024 76.1 53.6 3.0 14 <\\!0 HDD/22 CHU\\!>",
                             "   *Pedometer 2024/06/05 0?0?0 0?0?0 Bike 00.0 00.0 BP 000/00/00 W 000.0 000.0",
                             "\\+",
                             "Walked to the river after supper."};
    EXPECT_EQ(lines, golden);
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
    // A second Auto Format changes nothing.
    EXPECT_EQ(FormatUntilDone(lines, flag), 1);
    EXPECT_EQ(lines, golden);
}

TEST_F(WeatherFormatter, CountdownOnHomeLinesOnly)
{
    Settings[Diary::CountdownStartKey] = "2000/01/01";
    QStringList lines{"June 5", "*Extremes 95.4/1988 20.2/1994 2.1/2004", "*2023 70.1 50.2 0.0",
                      "*2023 71.0 51.0 0.1 (Hillcrest)", "   *Pedometer 2024/06/05 1 2", "\\+"};
    bool flag = false;
    EXPECT_FALSE(AutoFormatWeather(lines, flag));
    // The expected countdown comes from the calendar functions themselves, so no day count has to
    // be kept here. The other station's line gets its degree days but no countdown.
    EXPECT_TRUE(lines.at(2).endsWith("\\!> {" + CalendarCalculations::CalculateDaysToHarvestHome(
                                                     Calendar::ConvertDateToJulianDay(2023, 6, 5), 2000, 1, 1) +
                                     "}"))
        << lines.at(2).toStdString();
    EXPECT_EQ(lines.at(3), "*2023 71.0 51.0 0.1 <\\!4 HDD/19 CHU\\!> (Hillcrest)");
}

// February 29 of a common year: the fault stands apart from the user's
// figures, closed, and the note is flagged.
TEST_F(WeatherFormatter, ADayTheYearDoesNotHaveIsFlagged)
{
    Settings[Diary::CountdownStartKey] = "2000/01/01";
    QStringList lines{"February 29", "*2023 40.1 20.2 0.0", "   *Pedometer 2024/02/29 1 2", "\\+"};
    bool flag = false;
    AutoFormatWeather(lines, flag);
    EXPECT_TRUE(flag);
    EXPECT_TRUE(lines.at(1).endsWith("\\!> *Invalid Date: Year(2023) Month (2) Day (29)")) << lines.at(1).toStdString();
}

TEST_F(WeatherFormatter, OtherStationKeepsTheRecord)
{
    // 30.0 °C is 86.0 and above the record of 75.0, 10.0 °C is 50.0 and below 60.0, and 9.0 mm is
    // above 2.1, yet the Extremes line must not change, because Hillcrest is the second station.
    // Its year line ends with the name in brackets and has no fourth figure, as the report has no
    // wind line.
    QStringList lines{"June 5",
                      "*Extremes 75.0/1988 60.0/1994 2.1/2004",
                      "Search Results: June 5, 2024 Hillcrest",
                      "Max Temp: 30.0 °C",
                      "Min Temp: 10.0 °C",
                      "Mean Temp: 20.0 °C",
                      "Precip Accumulation: 9.0 mm",
                      "\\+"};
    bool flag = false;
    EXPECT_FALSE(AutoFormatWeather(lines, flag));
    EXPECT_FALSE(flag);
    EXPECT_EQ(lines.at(1), "*Extremes 75.0/1988 60.0/1994 2.1/2004");
    EXPECT_EQ(lines.at(2), "*2024 86.0 50.0 9.0 <\\!3 CDD/21 CHU\\!> (Hillcrest)");
}

TEST_F(WeatherFormatter, SecondLayoutReport)
{
    // The Historic block gives lines of its own: 33.0 °C and 40.0 mm go into an Extremes line, the
    // averages into a Normals line. The day's 3.0 mm are measured against the note's earlier
    // 2.1/2004, not against the pasted 40.0/2004, so one more Extremes line with 3.0/2024 appears.
    QStringList lines{"June 5",
                      "*Extremes 95.4/1988 20.2/1994 2.1/2004",
                      "*Sun 5:25 8:58",
                      "",
                      "June 5, 2024",
                      "Actual",
                      "24.5°C 12.0°C",
                      "Historic",
                      "Average High: 22.0°C",
                      "Average Low: -1.0°C",
                      "Extreme High: 33.0°C",
                      "1988",
                      "Extreme Low: -20.0°C",
                      "1994",
                      "Highest Precip: 40.0mm",
                      "2004",
                      "24h Precip: 3.0mm",
                      "Maximum Wind: 22km/h",
                      "\\+"};
    bool flag = false;
    EXPECT_EQ(FormatUntilDone(lines, flag), 2);
    EXPECT_FALSE(flag) << Shown().join('\n').toStdString();
    const QStringList golden{"June 5",
                             "*Extremes 91.4/1988 -3.9/1994 40.0/2004",
                             "*Extremes 95.4/1988 20.2/1994 2.1/2004",
                             "*Extremes 95.4/1988 20.2/1994 3.0/2024",
                             "*Normals 71.6 30.3 <\\!14 HDD/14 CHU\\!>",
                             "*Sun 5:25 8:58 <15:33>",
                             "*2024 76.1 53.6 3.0 14 <\\!0 HDD/22 CHU\\!>",
                             "   *Pedometer 2024/06/05 0?0?0 0?0?0 Bike 00.0 00.0 BP 000/00/00 W 000.0 000.0",
                             "\\+"};
    EXPECT_EQ(lines, golden);
    EXPECT_EQ(FormatUntilDone(lines, flag), 1);
    EXPECT_EQ(lines, golden);
}

TEST_F(WeatherFormatter, Messages)
{
    // E005 and E006 are told without the flag; the other cases set it. E001 is a note with no
    // marker at all, E005 one whose marker ends another line instead of standing alone. The
    // expected text is the start of the first message, because E006 goes on with a path in the
    // debug folder.
    const struct {
        QStringList note;
        const char *message;
        bool flag;
    } cases[] = {
        {{"June 5", "Max 20" + Up}, "E001 Missing \"\\+\" marker for June 5", true},
        {{"June 5", "Search Results: June 6, 2024 Riverside Airport", "Max Temp: 1", "Min Temp: 1", "Mean Temp: 1",
          "Precip: 1", "\\+"},
         "E002 Wrong Date: < June 6  2024 > for June 5",
         true},
        {{"June 5", "*Extremes 1/1 2/2 3/3", "Search Results: June 5, 2024 Riverside Airport", "Max Temp: x",
          "Min Temp: 1", "Mean Temp: 1", "Precip Accumulation: 1", "\\+"},
         "E003 Check Weather extremes manually for June 5",
         true},
        {{"June 5", "*Extremes high/1 2/2 3/3", "Search Results: June 5, 2024 Riverside Airport", "Max Temp: 1",
          "Min Temp: 1", "Mean Temp: 1", "Precip Accumulation: 1", "\\+"},
         "E004 Format error in weather extremes in file: <*Extremes high/1 2/2 3/3> for June 5",
         true},
        {{"June 5", "*2024 60.0 40.0 0.1", "Tail \\+"}, "E005 Missing \"\\+\" Code for June 5", false},
        {{"June 5", "*2020 60.0 40.0 0.1", "\\+"},
         "E006 June 5 Missing weather data before year 2024 Entries in <", false},
        {{"June 5", "June 5, 2024", "Actual", "1°C 2°C", "\\+"},
         "E007 Weather.ConvertNewFormatToStandardFormat Missing at least 9 Line(s) of Weather Data for June 5", true},
        {{"June 5", "Search Results: June 5, 2024 Riverside Airport", "Max Temp: 1", "Min Temp: 1", "Mean Temp: 1",
          "Precip Accumulation: 1", "\\+"},
         "E008 Missing Extremes Line for June 5",
         true},
        {{"June 5", "*Sun 5.25 8:58", "\\+"}, "E014 Sunrise or sunset is not h:mm: <*Sun 5.25 8:58> for June 5", true},
        {{"June 5", "*Extremes 1/1 2/2 3/3", "Search Results: June 5, 2024 Riverside Airport", "Max Temp: 1",
          "Min Temp: 1", "Mean Temp: 1", "Precip Accumulation: 1", "Maximum Wind: calm", "\\+"},
         "E013 Wind is no number: <Maximum Wind: calm> for June 5",
         true},
        {{"June 5", "*Extremes 1/1 2/2 3/3", "Search Results: June 5, 2024 Riverside Airport", "Max Temp: 1",
          "Min Temp: 1", "Mean Temp: 1", "Precip Accumulation: 1", "Maximum Wind: 1e20", "\\+"},
         "E013 Wind is no number: <Maximum Wind: 1e20> for June 5",
         true},
    };
    // The user copies reports from the clipboard; a message leaves it alone,
    // also with the program's own message service, which adds every error
    // it shows to the clipboard.
    Services::Msgs.CopyMessageToClipboard.Set(&Msgs::CopyMessageToClipboard);
    // Appending makes a message that reaches the clipboard visible: the text would no longer equal
    // copied.
    Services::TextWindows.ClipAppend.Set([](const QString &text, bool) {
        QGuiApplication::clipboard()->setText(QGuiApplication::clipboard()->text() + text);
    });
    const QString copied = QStringLiteral("Search Results: a report the user copied");
    const QString savedClipboard = QGuiApplication::clipboard()->text();
    QGuiApplication::clipboard()->setText(copied);
    for (const auto &c : cases) {
        ClearShown();
        QStringList lines = c.note;
        // The flag starts as the opposite of the expected value, so a case passes only if the call
        // sets it itself.
        bool flag = !c.flag;
        AutoFormatWeather(lines, flag);
        EXPECT_EQ(flag, c.flag) << c.message;
        ASSERT_FALSE(Shown().isEmpty()) << c.message;
        EXPECT_TRUE(Shown().first().startsWith(QString::fromUtf8(c.message))) << Shown().join('\n').toStdString();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), copied) << c.message;
    }
    QGuiApplication::clipboard()->setText(savedClipboard);
    Services::TextWindows.ClipAppend.Reset();
    Services::Msgs.CopyMessageToClipboard.Reset();
}

TEST_F(WeatherFormatter, ShortSecondLayoutKeepsThePastedLines)
{
    const QStringList note{"June 5", "*Extremes 1/1 2/2 3/3", "June 5, 2024", "Actual", "24.5°C 12.0°C", "Historic",
                           "\\+", "Diary text"};
    // The report breaks off after Historic. Nothing may be half converted: the note has to come
    // back line for line, with the flag as the sign that it was not formatted.
    QStringList lines = note;
    bool flag = false;
    EXPECT_FALSE(AutoFormatWeather(lines, flag));
    EXPECT_TRUE(flag);
    EXPECT_EQ(lines, note);
}

TEST_F(WeatherFormatter, ShortReportLeavesTheTextBelowTheMarker)
{
    // The report stops after Max Temp. Min Temp and Mean Temp below the \+ marker belong to the
    // diary text and must not be taken to complete it.
    const QStringList note{"June 5",
                           "*Extremes 1/1 2/2 3/3",
                           "   *Pedometer 2024/06/05 1 2",
                           "Search Results: June 5, 2024 Riverside Airport",
                           "Max Temp: 20",
                           "\\+",
                           "",
                           "Min Temp: in the diary text",
                           "",
                           "Mean Temp: of the garden"};
    QStringList lines = note;
    bool flag = false;
    EXPECT_FALSE(AutoFormatWeather(lines, flag));
    EXPECT_TRUE(flag);
    EXPECT_EQ(Shown().value(0),
              "E012 Incomplete weather report: <Search Results: June 5, 2024 Riverside Airport> for June 5");
    // The report and the diary text below the marker stay as they were.
    EXPECT_EQ(lines.mid(3, 2), note.mid(3, 2));
    EXPECT_EQ(lines.mid(lines.indexOf("\\+")), note.mid(note.indexOf("\\+")));
}

TEST_F(WeatherFormatter, NoStationsRecogniseNoReport)
{
    // With no station name set, the Search Results line matches nothing and stays in the note as
    // plain text.
    for (int n = 1; n <= Diary::StationCount; ++n)
        Settings.remove(Diary::StationKey(n));
    QStringList lines = PastedReport();
    bool flag = false;
    EXPECT_FALSE(AutoFormatWeather(lines, flag));
    EXPECT_TRUE(lines.contains("Search Results: June 05, 2024 Riverside Airport"));
}
