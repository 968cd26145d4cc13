/*
 * Runs the calculator's functions on plain text fields, without a window. A calculation takes a
 * TCalendarFields, rewrites its entries in their normal form and fills a list of result lines; a
 * refused date returns false and leaves that list as it was. The tests enter by calendar date,
 * Julian day or cycle numbers and compare both the rewritten fields and the lines. TEnvironment is
 * set up before the calculations whose messages or log entries are read back afterwards.
 */
#include "accessories/CalendarCalculations.h"

#include "accessories/Calendar.h"
#include "accessories/tests/CalendarTestSupport.h"

#include <gtest/gtest.h>

using namespace CalendarCalculations;

namespace {

// The expected lines below are spelled in English, so the labels must come from the English texts
// too.
const TCalculatorTexts Texts = TCalculatorTexts::English();

// Sets only the four calendar entries; the Julian day and cycle entries keep their defaults. PM is
// the default time because a Julian day begins at noon: 1 January 2000 PM is day 2451545, while AM
// gives 2451544.
TCalendarFields Fields(const char *month, const char *day, const char *year, const char *time = "PM")
{
    TCalendarFields f;
    f.Month = month;
    f.Day = day;
    f.Year = year;
    f.Time = time;
    return f;
}

// What follows a label in the result lines (the era lines drop its colon).
QString LineOf(const QStringList &lines, QString label)
{
    // The colon has to go before the search, since the line carries the label without it. The
    // result keeps the separator, as in " - 753", and "(none)" stands for a label without a line.
    if (label.endsWith(':'))
        label.chop(1);
    for (const QString &line : lines)
        if (line.startsWith(label + " "))
            return line.mid(label.size());
    return QStringLiteral("(none)");
}

} // namespace

TEST(CalendarCalculator, ErasTypedWithTheYear)
{
    CalendarTest::TEnvironment env("CalendarCalculatorEras", false);
    // A jd of -1 skips the day number. The AUC year turns on 22 April, so 753 auc covers 1 BC from
    // that day and 1 AD up to 21 April, which is 110 days after 1 January. An Olympiad year turns
    // on 1 July: 195.3 is year 4 * 194 + 3 = 779 counted from 776 BC, so it runs from July of 3 AD
    // to June of 4 AD. With an "a" after the year, an unreadable month and day become 1 October;
    // without it they fall back to January and a day limited to 31.
    const struct {
        const char *month, *day, *year;
        const char *yearShown, *monthShown, *dayShown;
        int32_t jd;
    } cases[] = {
        {"1", "1", "753 auc", "1 AD", "January", "1", 1721424},
        {"4", "21", "753 auc", "1 AD", "April", "21", 1721424 + 110},
        {"4", "22", "753 auc", "1 BC", "April", "22", 1721424 - 365 + 111},
        {"6", "30", "195.3 op", "4 AD", "June", "30", -1},
        {"7", "1", "195.3 op", "3 AD", "July", "1", -1},
        {"7", "1", "1.1 op", "776 BC", "July", "1", -1},
        {"7", "1", "195 op", "1 AD", "July", "1", -1}, // no point: the Olympiad's first year
        {"1", "1", "195 op", "2 AD", "January", "1", -1},
        {"x", "x", "4004a am", "1 BC", "October", "1", -1},
        {"x", "x", "1396a BC", "1396 BC", "October", "1", -1},
        {"mar", "15", "44 bc", "44 BC", "March", "15", 1705426},
        {"Sept", "2", "1752", "1752 AD", "September", "2", 2361221},
        {"9", "14", "1752 AD", "1752 AD", "September", "14", 2361222},
        {"nonsense", "99", "letters", "1 AD", "January", "31", 1721454},
    };
    for (const auto &c : cases) {
        // The fields are input and output at once, so each case needs a new set.
        TCalendarFields f = Fields(c.month, c.day, c.year);
        QStringList lines;
        ASSERT_TRUE(CalculateFromCalendar(f, Texts, lines)) << c.year;
        EXPECT_EQ(f.Year, c.yearShown) << c.year;
        EXPECT_EQ(f.Month, c.monthShown) << c.year;
        // The calculator may leave a space after the day, which does not matter here.
        EXPECT_EQ(f.Day.trimmed(), c.dayShown) << c.year;
        if (c.jd >= 0) {
            EXPECT_EQ(f.JulianDay, QString::number(c.jd)) << c.year;
        }
    }
    // The labels read the entered year back.
    TCalendarFields f = Fields("x", "x", "4004a am");
    // One list serves three calculations. LineOf takes the first match, so lines left over from an
    // earlier year would show up as a wrong value.
    QStringList lines;
    ASSERT_TRUE(CalculateFromCalendar(f, Texts, lines));
    EXPECT_EQ(LineOf(lines, Texts.LabYearOfWorld), " - 4004 AM");
    f = Fields("1", "1", "753 auc");
    ASSERT_TRUE(CalculateFromCalendar(f, Texts, lines));
    EXPECT_EQ(LineOf(lines, Texts.LabYearOfAUCRome), " - 753");
    f = Fields("6", "30", "195.3 op");
    ASSERT_TRUE(CalculateFromCalendar(f, Texts, lines));
    EXPECT_EQ(LineOf(lines, Texts.LabYearOfOlympiad), " - 195.3");
    EXPECT_TRUE(env.Shown().isEmpty());
}

TEST(CalendarCalculator, OlympiadsAndTheIdesOfMarch)
{
    CalendarTest::TEnvironment env("CalendarCalculatorOlympiads", false);
    // An Olympiad year begins in July: January of 2000 belongs to the year begun in 1999, number
    // 1999 + 776 = 2775, which is 693 * 4 + 3 and so 694.3. Roman days count back to the next
    // Calends, Nones or Ides with both ends included: 14 January is 32 - 14 + 1 = 19 days before
    // the Calends of February, and 5 March is 7 - 5 + 1 = 3 before the Nones.
    const struct {
        const char *month, *day, *year, *olympiad, *roman;
    } cases[] = {
        {"7", "1", "776 BC", " - 1.1", "Calends July"},
        {"1", "1", "1 AD", " - 194.4", "Calends January"},
        {"3", "15", "44 BC", " - 183.4", "Ides March"},
        {"1", "14", "2000", " - 694.3", "XIX Calends February"},
        {"3", "5", "2000", " - 694.3", "III Nones March"},
        {"11", "30", "2000", " - 694.4", "II Calends December"},
        {"1", "2", "2000", " - 694.3", "IV Nones January"},
        {"1", "12", "2000", " - 694.3", "II Ides January"},
        {"2", "27", "33 BC", " - 186.3", "V Calends March"}, // a 30-day February
        {"2", "27", "2001", " - 694.4", "III Calends March"},
        {"12", "31", "2000", " - 694.4", "II Calends January"},
    };
    for (const auto &c : cases) {
        TCalendarFields f = Fields(c.month, c.day, c.year);
        QStringList lines;
        ASSERT_TRUE(CalculateFromCalendar(f, Texts, lines)) << c.year;
        EXPECT_EQ(LineOf(lines, Texts.LabYearOfOlympiad), c.olympiad) << c.year << " " << c.month;
        EXPECT_TRUE(lines.contains(c.roman)) << c.year << " " << c.month << ": " << lines.join(" | ").toStdString();
    }
    // The year is passed as a year of the Julian period: 4714 minus a BC year, or 4713 plus an AD
    // year. The two formulas differ by one because no year 0 lies between 1 BC and AD 1.
    EXPECT_EQ(RomanMonthLength(4714 - 33, 2), 30);
    EXPECT_EQ(RomanMonthLength(4714 - 34, 2), 29);
    EXPECT_EQ(RomanMonthLength(4713 + 1900, 2), 28);
    EXPECT_EQ(RomanMonthLength(4713 + 2000, 2), 29);
    EXPECT_EQ(RomanMonthLength(4713 + 2100, 2), 28);
    EXPECT_EQ(RomanMonthLength(4714 - 50, 4), 29);
}

TEST(CalendarCalculator, CyclesAndFeasts)
{
    CalendarTest::TEnvironment env("CalendarCalculatorCycles", false);
    TCalendarFields f = Fields("1", "1", "2000");
    QStringList lines;
    ASSERT_TRUE(CalculateFromCalendar(f, Texts, lines));
    // The cycle numbers are remainders of the Julian period year. For 2000 that is 6713, which
    // leaves 6 when divided by 19, 21 by 28 and 8 by 15.
    EXPECT_EQ(f.Lunar, "6");
    EXPECT_EQ(f.Solar, "21");
    EXPECT_EQ(f.Indiction, "8");
    EXPECT_EQ(f.DayOfWeek, "Saturday");
    EXPECT_TRUE(lines.contains("Easter: April 23"));

    f = Fields("1", "1", "2024");
    ASSERT_TRUE(CalculateFromCalendar(f, Texts, lines));
    EXPECT_EQ(f.Lunar, "11");
    EXPECT_EQ(f.Solar, "17");
    EXPECT_EQ(f.Indiction, "2");
    // The feasts hang on Easter by fixed distances: Lent 46 days before it, Ascension Day 39,
    // Pentecost 49 and Trinity Sunday 56 days after it.
    for (const char *line : {"Lent: February 14", "Easter: March 31", "Ascension Day: May 9", "Pentecost: May 19",
                             "Trinity Sunday: May 26"})
        EXPECT_TRUE(lines.contains(line)) << line << ": " << lines.join(" | ").toStdString();

    f = Fields("1", "1", "2000 BC");
    ASSERT_TRUE(CalculateFromCalendar(f, Texts, lines));
    EXPECT_FALSE(lines.join("|").contains("Easter")) << lines.join("|").toStdString();
}

// The table of Paschal full moons gives a late Easter in 19 years of
// 1761-1893; the calculator shows the rule's date and only logs the table's.
TEST(CalendarCalculator, EasterFollowsTheRuleWhereTheTableDisagrees)
{
    CalendarTest::TEnvironment env("CalendarCalculatorEaster", false);
    // The dates include both ends of the range in which Gregorian Easter can fall, 22 March and 25
    // April.
    const struct {
        int32_t year;
        const char *easter;
    } cases[] = {{1818, "Easter: March 22"}, {1886, "Easter: April 25"}, {1961, "Easter: April 2"},
                 {2008, "Easter: March 23"}, {2038, "Easter: April 25"}, {1761, "Easter: March 22"}};
    for (const auto &c : cases)
        EXPECT_TRUE(CalculateEaster(c.year, Texts).contains(c.easter)) << c.year;
    int disagreements = 0;
    // The loop covers more years than the table's errors span, so an extra disagreement at either
    // end would change the count.
    for (int32_t year = 1753; year <= 1899; ++year) {
        int32_t m, d, tm, td;
        Calendar::CalculateGregorianEaster(year, m, d);
        TableEaster(year, tm, td);
        // A year counts once, whether the month, the day or both differ.
        disagreements += (m != tm || d != td);
    }
    EXPECT_EQ(disagreements, 19);
    // From 1900 on the rule and the table must agree in each year, so a difference is reported
    // with its year and not just counted.
    for (int32_t year = 1900; year <= 2199; ++year) {
        int32_t m, d, tm, td;
        Calendar::CalculateGregorianEaster(year, m, d);
        TableEaster(year, tm, td);
        EXPECT_TRUE(m == tm && d == td) << year;
    }
    EXPECT_TRUE(env.Shown().isEmpty());
    // The entry comes from the CalculateEaster calls at the top of this test, where 1818 is the
    // first case.
    EXPECT_TRUE(env.Log().contains("CalculateEaster: 1818 3/22 (table 3/29)")) << env.Log().toStdString();
}

TEST(CalendarCalculator, MorningBelongsToTheJulianDayBegunAtThePreviousNoon)
{
    CalendarTest::TEnvironment env("CalendarCalculatorMorning", false);
    TCalendarFields f = Fields("January", "1", "2000", "am");
    QStringList lines;
    ASSERT_TRUE(CalculateFromCalendar(f, Texts, lines));
    // The morning of 1 January 2000 lies in the Julian day that began at noon on 31 December 1999.
    // The Julian year follows that day and is 6712, not 6713.
    EXPECT_EQ(f.JulianDay, "2451544");
    EXPECT_EQ(f.Time, "AM");
    EXPECT_EQ(LineOf(lines, Texts.LabJulianYear), " - 6712 JP");
    // No day comes before day 0.
    f = Fields("1", "1", "4713 BC", "AM");
    // The marker entry shows that a refused date neither clears nor extends the list. This morning
    // would be day -1, since day 0 begins at noon.
    lines = QStringList{"kept"};
    EXPECT_FALSE(CalculateFromCalendar(f, Texts, lines));
    EXPECT_EQ(lines, QStringList{"kept"});
}

TEST(CalendarCalculator, DatesThatDoNotExistAreReportedAndTheListStays)
{
    CalendarTest::TEnvironment env("CalendarCalculatorInvalid", true);
    // The 3rd and the 13th are the first and last days dropped in September 1752; the 2nd and the
    // 14th around them are valid.
    for (const char *day : {"3", "13"}) {
        TCalendarFields f = Fields("9", day, "1752");
        QStringList lines{"kept"};
        EXPECT_FALSE(CalculateFromCalendar(f, Texts, lines)) << day;
        EXPECT_EQ(lines, QStringList{"kept"});
        EXPECT_EQ(f.Day, QString(day) + " ");
    }
    // Olympiad 6100 would fall more than twenty thousand years after Christ, far past the last
    // year the calculator gives, 2099. The longer numbers must be refused in the same way.
    for (const char *year : {"6100 op", "99999.4 op", "1234567.1 op"}) {
        TCalendarFields f = Fields("1", "1", year);
        QStringList lines;
        EXPECT_FALSE(CalculateFromCalendar(f, Texts, lines)) << year;
    }
    TCalendarFields f = Fields("2", "30", "2001");
    QStringList lines;
    EXPECT_FALSE(CalculateFromCalendar(f, Texts, lines));
    // Messages add up over the whole test: two skipped days, three Olympiads and 30 February.
    EXPECT_EQ(env.Shown().size(), 6);
    EXPECT_TRUE(env.Shown().first().contains("Enter a date")) << env.Shown().first().toStdString();
}

TEST(CalendarCalculator, FromTheJulianDayAndFromTheCycles)
{
    CalendarTest::TEnvironment env("CalendarCalculatorJulianDay", false);
    TCalendarFields f;
    QStringList lines;
    // Numbers outside the range are moved to its ends: -5 becomes day 0, and 99999999 becomes
    // 2488069, the last day of 2099. Text that is no number gives 1 January of AD 1. The Julian
    // day is written back with a space after it.
    const struct {
        const char *typed, *month, *day, *year, *shown;
    } cases[] = {
        {"2451545", "January", "1", "2000 AD", "2451545 "},
        {"0", "January", "1", "4713 BC", "0 "},
        {"-5", "January", "1", "4713 BC", "0 "},
        {"99999999", "December", "31", "2099 AD", "2488069 "},
        {"abc", "January", "1", "1 AD", "1721424 "},
    };
    for (const auto &c : cases) {
        f.JulianDay = c.typed;
        CalculateFromJulianDay(f, Texts, lines);
        EXPECT_EQ(f.Month, c.month) << c.typed;
        EXPECT_EQ(f.Day, c.day) << c.typed;
        EXPECT_EQ(f.Year, c.year) << c.typed;
        EXPECT_EQ(f.JulianDay, c.shown) << c.typed;
        EXPECT_EQ(f.Time, "PM");
    }

    // Three ones describe the first year of the Julian period, 4713 BC, where the three cycles
    // begin together.
    f.Lunar = "1";
    f.Solar = "1";
    f.Indiction = "1";
    CalculateFromCycles(f, Texts, lines);
    EXPECT_EQ(f.Year, "4713 BC");
    EXPECT_EQ(f.JulianDay, "0");
    f.Lunar = "11";
    f.Solar = "17";
    f.Indiction = "2";
    CalculateFromCycles(f, Texts, lines);
    EXPECT_EQ(f.Year, "2024 AD");
    // A combination beyond AD 2098 gives 2099.
    const TCycleNumbers beyond = CalculateCycles(6812);
    f.Lunar = QString::number(beyond.Lunar);
    f.Solar = QString::number(beyond.Solar);
    f.Indiction = QString::number(beyond.Indiction);
    CalculateFromCycles(f, Texts, lines);
    EXPECT_EQ(f.Year, "2099 AD");
    // Unreadable text counts as 1, and numbers outside a cycle go to its nearer end: 99 becomes 28
    // and 0 becomes 1.
    f.Lunar = "x";
    f.Solar = "99";
    f.Indiction = "0";
    CalculateFromCycles(f, Texts, lines);
    EXPECT_EQ(f.Lunar, "1");
    EXPECT_EQ(f.Solar, "28");
    EXPECT_EQ(f.Indiction, "1");
}

TEST(CalendarCalculator, YearLabels)
{
    QString year;
    // 6713 is 4713 + 2000. The name of the year comes back through the last argument and the lines
    // as the result.
    QStringList lines = CalculateYear(6713, 1, 1, Texts, year);
    EXPECT_EQ(year, "2000 AD");
    EXPECT_EQ(lines.at(0), "Julian year - 6713 JP");
    EXPECT_EQ(LineOf(lines, Texts.LabYearOfWorld), " - 6003 AM");
    EXPECT_EQ(LineOf(lines, Texts.LabYearOfJubilee), "(none)");
    // Jubilee and Sabbatical years are listed up to AD 70, in October years.
    lines = CalculateYear(4714, 1, 1, Texts, year);
    EXPECT_EQ(LineOf(lines, Texts.LabYearOfJubilee), " - 26a AD");
    EXPECT_EQ(LineOf(lines, Texts.LabYearOfSabbatical), " - 5a AD");
    // 4714 - 3000 gives 1714 BC. That is earlier than the first Olympiad and the founding of Rome,
    // so neither label has a line.
    lines = CalculateYear(3000, 1, 1, Texts, year);
    EXPECT_EQ(year, "1714 BC");
    EXPECT_EQ(LineOf(lines, Texts.LabYearOfJubilee), " - 1396a BC");
    EXPECT_EQ(LineOf(lines, Texts.LabYearOfSabbatical), " - 1445a BC");
    EXPECT_EQ(LineOf(lines, Texts.LabYearOfOlympiad), "(none)");
    EXPECT_EQ(LineOf(lines, Texts.LabYearOfAUCRome), "(none)");
    EXPECT_EQ(CalculateDaysToHarvestHome(2451545, 2000, 1, 1), "25568/1/0.0%");
    EXPECT_EQ(CalculateDaysToHarvestHome(2451545, 2010, 1, 1), "29220/+3652/+14.2%");
}

// A morning shows the Julian day that began at the previous noon, but the
// weekday stays that of the civil date (Easter Sunday 2024 is a Sunday at any
// hour).
TEST(CalendarCalculator, MorningKeepsTheCivilWeekday)
{
    CalendarTest::TEnvironment env("CalendarCalculatorMorning", false);
    // 31 March 2024 is day 2460401 from noon on and 2460400 before it. A weekday derived from the
    // number shown would make the morning a Saturday.
    for (const char *time : {"PM", "am"}) {
        TCalendarFields f = Fields("3", "31", "2024", time);
        QStringList lines;
        ASSERT_TRUE(CalculateFromCalendar(f, Texts, lines)) << time;
        EXPECT_EQ(f.DayOfWeek, "Sunday") << time;
        EXPECT_EQ(f.JulianDay, QString::number(time[0] == 'P' ? 2460401 : 2460400)) << time;
    }
}
