/*
 * Operates the two calendar windows through keys, clicks and list selections, then reads the
 * results from their boxes, lists and eclipse markers. Type replaces the text of a box, and Enter
 * or a button starts the calculation. Several tests open TAstroCalculator with
 * NewYear1999Settings, so that the date, countries and page are known and today's date plays no
 * part. The environment is created before the window, so that messages shown while it opens are
 * counted as well. Settings travel as one string, which a closed window returns through
 * SavedSettings and a new one takes in its constructor.
 */
#include "accessories/AstroCalDates.h"
#include "accessories/AstroCalSettings.h"
#include "accessories/tests/CalendarTestSupport.h"
#include "accessories/ui/AstroCalculator.h"
#include "accessories/ui/CalendarCalculator.h"
#include "accessories/ui/EclipseMarkers.h"
#include "testing/TabTable.h"
#include "testing/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace AstroCal;

namespace {

// Gives the folder for the window pictures, beside the test program. It is created first because
// saving an image does not create missing folders; mkpath also succeeds when the folder is already
// there.
QString PictureDir()
{
    const QString dir = KyvTest::BinaryDir() + "/accessories/pictures";
    QDir().mkpath(dir);
    return dir;
}

// Replaces the text by key events, so the box's own input handling takes part as it would for a
// user. The backspace after selecting everything matters for an empty text, where no further key
// would remove the old content.
void Type(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

// A check box or radio button takes clicks on its mark and text only.
void ClickBox(QWidget *box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

// Sends Return to the widget whose entry is to be calculated; boxes and lists both react to it.
void Enter(QWidget *widget) { QTest::keyClick(widget, Qt::Key_Return); }

// Copies the texts, so the result can still be compared after the list has been filled again.
QStringList Items(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->item(i)->text());
    return items;
}

// 1 January 1999 at noon, Greenwich, Italy and the Christian era on both
// pages, hints off, BC as a word, the first page.
QString NewYear1999Settings(int page = 0)
{
    // The numbers after the Julian day are positions counted from 0: 2 is Italy and 5 the United
    // Kingdom for the two pages, 3 is Christian Era on the first page and 1 Olympiads on the
    // second. The placeholder takes the page to open. The blank at the end belongs to the format,
    // as the strings the window saves end with one too.
    return QStringLiteral("Version_1 2451180 2 5 3 1 0 0 %1 1 1 1 0 0 ").arg(page);
}

} // namespace

TEST(CalendarCalculatorForm, KeysAndButtons)
{
    CalendarTest::TEnvironment env("CalendarCalculatorForm");
    // A fixed date replaces today's. It is Easter Sunday of 2024, so the weekday and the feast
    // line can be checked together.
    TCalendarCalculator form(nullptr, QDate(2024, 3, 31));
    form.resize(980, 620);
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), "Calendar");
    EXPECT_EQ(form.CCYear->text(), "2024 AD");
    EXPECT_EQ(form.CCMonth->text(), "March");
    EXPECT_EQ(form.CCDayOfWeek->text(), "Sunday");
    EXPECT_TRUE(Items(form.CCTimePeriods).contains("Easter: March 31"));

    Type(form.CCYear, "2024");
    Type(form.CCMonth, "jan");
    Type(form.CCDay, "1");
    Type(form.CCTime, "pm");
    // Return in one calendar box takes in the other three as well, as the month changing from
    // "jan" to "January" shows.
    Enter(form.CCYear);
    EXPECT_EQ(form.CCLunar->text(), "11");
    EXPECT_EQ(form.CCSolar->text(), "17");
    EXPECT_EQ(form.CCInterdiction->text(), "2");
    EXPECT_EQ(form.CCMonth->text(), "January");
    for (const char *line : {"Lent: February 14", "Ascension Day: May 9", "Pentecost: May 19"})
        EXPECT_TRUE(Items(form.CCTimePeriods).contains(line)) << line;

    Type(form.ccJulianDay, "2451545");
    Enter(form.ccJulianDay);
    EXPECT_EQ(form.CCYear->text(), "2000 AD");
    EXPECT_EQ(form.CCDayOfWeek->text(), "Saturday");
    EXPECT_TRUE(Items(form.CCTimePeriods).contains("Easter: April 23"));
    EXPECT_TRUE(form.grab().save(PictureDir() + "/Calculator2000.png"));

    // 6, 21 and 8 are the cycle numbers of 2000, so this third way in must lead to the year the
    // Julian day gave above.
    Type(form.CCLunar, "6");
    Type(form.CCSolar, "21");
    Type(form.CCInterdiction, "8");
    QTest::mouseClick(form.CmdCalculateFromCycles, Qt::LeftButton);
    EXPECT_EQ(form.CCYear->text(), "2000 AD");

    // A date that does not exist: one message, the list stays.
    const QStringList before = Items(form.CCTimePeriods);
    // 5 September 1752 is one of the days left out when Britain changed calendars.
    Type(form.CCYear, "1752");
    Type(form.CCMonth, "9");
    Type(form.CCDay, "5");
    QTest::mouseClick(form.CmdCalculateFromCalendar, Qt::LeftButton);
    EXPECT_EQ(Items(form.CCTimePeriods), before);
    ASSERT_EQ(env.Shown().size(), 1);
    // The refused date must leave the window open; only Escape closes it.
    EXPECT_TRUE(form.isVisible());
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

TEST(AstroCalendarForm, OpensOnTodayAtNoonWithoutStoredSettings)
{
    CalendarTest::TEnvironment env("AstroCalendarFirstUse");
    TAstroCalculator form;
    EXPECT_EQ(form.windowTitle(), "Astronomical Calendar");
    // Reading the box back as a number avoids depending on how the date is written.
    EXPECT_EQ(ReadJulianDate(form.edJulianDay->text()), TodayAtNoon());
    EXPECT_EQ(form.edHour->text(), "12");
    EXPECT_EQ(form.edMinute->text(), "0");
    EXPECT_TRUE(form.rbTime1->isChecked());
    EXPECT_EQ(form.cbCountry->currentIndex(), 0);
    EXPECT_EQ(form.cbIniDate->currentIndex(), 0);
    EXPECT_EQ(form.PageControl->currentIndex(), 0);
    EXPECT_TRUE(form.chSolar->isChecked() && form.chLunar->isChecked() && form.chIndict->isChecked());
    EXPECT_FALSE(form.chBC->isChecked());
    EXPECT_FALSE(form.chShowHints->isChecked());
    EXPECT_TRUE(env.Shown().isEmpty()) << env.Shown().join('\n').toStdString();
    form.close();
    // Only the frame of the string can be checked here, because the day in it changes with the
    // date of the run.
    EXPECT_TRUE(form.SavedSettings().startsWith("Version_1 "));
    EXPECT_TRUE(form.SavedSettings().endsWith(' '));
}

TEST(AstroCalendarForm, TheFirstDayOf1999OnEveryPage)
{
    CalendarTest::TEnvironment env("AstroCalendar1999");
    TAstroCalculator form(nullptr, NewYear1999Settings());
    form.resize(980, 620);
    form.resize(980, 620);
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.cbCountry->currentText(), "Italy");
    EXPECT_EQ(form.ed1stGreg->text(), "October 15, 1582");
    EXPECT_EQ(form.ed1stGreg2->text(), "September 14, 1752");
    // The second page counts from the Olympiads, whose first day is 1 July 776 BC.
    EXPECT_EQ(form.edFirstDay2->text(), "July 01, 776 BC");
    EXPECT_EQ(form.edYear->text(), "1999");
    EXPECT_EQ(form.cbMonth->currentText(), "January");
    EXPECT_EQ(form.edDay->text(), "1");
    EXPECT_EQ(form.cbDayOfWeek->currentText(), "Friday");
    // The count has to be right before item 0 is used, since item returns null for a row that does
    // not exist.
    ASSERT_EQ(form.cbNewMoon->count(), LunationsListed);
    EXPECT_TRUE(form.cbNewMoon->item(0)->text().startsWith("Dec 18, 1998")) << form.cbNewMoon->item(0)->text().toStdString();
    // A marker's position is the lunation in the lists beside it: new moon 2 is February and 8
    // August, full moon 1 is the end of January and 7 late July.
    EXPECT_EQ(form.SolarMarkers->Kind(2), TEclipseMarkers::mkSolarCentral);
    EXPECT_EQ(form.SolarMarkers->Kind(8), TEclipseMarkers::mkSolarCentral);
    EXPECT_EQ(form.LunarMarkers->Kind(1), TEclipseMarkers::mkLunarPenumbral);
    EXPECT_EQ(form.LunarMarkers->Kind(7), TEclipseMarkers::mkLunarPartial);
    const QStringList solar = form.reSolarEclipse->toPlainText().split('\n');
    ASSERT_GE(solar.size(), 2);
    EXPECT_TRUE(solar.at(0).startsWith("1. Feb 16, 1999")) << solar.at(0).toStdString();
    EXPECT_TRUE(solar.at(0).endsWith(", Southern middle latitudes, 1.00")) << solar.at(0).toStdString();
    EXPECT_TRUE(solar.at(1).contains("Aug 11, 1999")) << solar.at(1).toStdString();
    // The lunar memo always has seven lines here, so a phase that does not occur keeps its caption
    // with nothing after the colon.
    const QStringList lunar = form.reLunarEclipse->toPlainText().split('\n');
    ASSERT_EQ(lunar.size(), 7);
    // The first lunar eclipse is penumbral only: no partial or total phase.
    EXPECT_EQ(lunar.at(0), "Lunar eclipse, partial phase begins: ");
    EXPECT_EQ(lunar.at(1), "Total phase begins: ");
    EXPECT_TRUE(lunar.at(2).startsWith("Greatest eclipse: Jan 31, 1999")) << lunar.at(2).toStdString();
    EXPECT_EQ(lunar.at(5), "Magnitude of the lunar eclipse");
    // The shadow value is negative because the Moon stays outside the umbra in this eclipse.
    EXPECT_TRUE(lunar.at(6).startsWith("Shadow: -")) << lunar.at(6).toStdString();
    EXPECT_TRUE(lunar.at(6).contains(", Half shadow: ")) << lunar.at(6).toStdString();

    // Each calculation shows its own eclipses only.
    EXPECT_EQ(form.SolarMarkers->VisibleCount(), solar.size());
    Type(form.edJulianDay, "2451545");
    Enter(form.edJulianDay);
    const QString memo = form.reSolarEclipse->toPlainText();
    // Splitting an empty string gives one empty part and not none, so an empty memo has to be
    // counted as 0 separately.
    EXPECT_EQ(form.SolarMarkers->VisibleCount(), memo.isEmpty() ? 0 : memo.split('\n').size());
    EXPECT_FALSE(memo.contains("1999")) << memo.toStdString();
    // Goes back to 1999, so that the pictures saved below show the year in their names.
    Type(form.edJulianDay, "2451180");
    Enter(form.edJulianDay);

    const char *const names[] = {"AstroCalendar1999", "HistoricalCalendar1999", "Preferences1999"};
    for (int page = 0; page < 3; ++page) {
        form.PageControl->setCurrentIndex(page);
        // Lets the newly chosen page be laid out and painted before the window is grabbed.
        QApplication::processEvents();
        EXPECT_TRUE(form.grab().save(PictureDir() + "/" + names[page] + ".png")) << names[page];
    }
    EXPECT_TRUE(env.Shown().isEmpty()) << env.Shown().join('\n').toStdString();
}

TEST(AstroCalendarForm, ReopeningRestoresTheWindow)
{
    CalendarTest::TEnvironment env("AstroCalendarReopen");
    // A fixed bias of two hours makes the result independent of the time zone of the computer. It
    // is a global setting, so the last line of the test takes it back.
    SetTimeBiasSource([] { return 2.0; });
    QString settings = NewYear1999Settings(1);
    {
        // The inner block ends the life of the first window before the second opens, so only the
        // settings string connects them.
        TAstroCalculator form(nullptr, settings);
        form.resize(980, 620);
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        EXPECT_EQ(form.PageControl->currentIndex(), 1); // the stored page
        // This box is clicked while its own page is open; the time buttons and the BC box are on
        // the page chosen next.
        ClickBox(form.chIndict);
        form.PageControl->setCurrentIndex(2);
        QApplication::processEvents();
        form.cbCities->setCurrentIndex(3);
        ClickBox(form.rbTime3);
        // The correction comes from the chosen city and not from the fixed bias, which would give
        // 2h 0m.
        EXPECT_EQ(form.edZoneCorrection->text(), "1h 59m"); // Alexandria
        ClickBox(form.chBC);
        form.close();
        settings = form.SavedSettings();
    }
    TAstroCalculator again(nullptr, settings);
    again.resize(980, 620);
    again.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&again));
    // The string must come out unchanged from loading and saving. This has to be compared before
    // the clicks below alter the settings.
    EXPECT_EQ(again.SaveSettings(), settings);
    EXPECT_EQ(again.cbCities->currentIndex(), 3);
    EXPECT_TRUE(again.rbTime3->isChecked());
    EXPECT_FALSE(again.chIndict->isChecked());
    EXPECT_TRUE(again.chBC->isChecked());
    EXPECT_EQ(again.cbCountry->currentText(), "Italy");
    EXPECT_EQ(again.cbCountry2->currentText(), "United Kingdom");
    EXPECT_EQ(again.cbIniDate->currentText(), "Christian Era");
    EXPECT_EQ(again.cbIniDate2->currentText(), "Olympiads");

    ClickBox(again.rbTime2);
    // The system's time adds the bias set above, so noon in Greenwich is shown as 14 hours.
    EXPECT_EQ(again.edZoneCorrection->text(), "2h 0m");
    EXPECT_EQ(again.edHour->text(), "14");
    // Only the display moves with the time zone; the moment itself remains noon in Greenwich.
    EXPECT_EQ(ReadJulianDate(again.edJulianDay->text()), TExt(2451180));
    SetTimeBiasSource({});
}

TEST(AstroCalendarForm, DamagedSettingsOpenCleanly)
{
    // The texts cover a foreign string, positions far outside the lists, a date too large to use,
    // a string that ends after the date, and separators with nothing between them. The window must
    // open on each without a message.
    for (const char *text : {"abc", "Version_1 2451180 99 99 99 99 99 9 99 1 1 1 0 0 ", "Version_1 1e300 0 0 0 0 0 0 0 1 1 1 0 0 ",
                             "Version_1 2451180", ",", "Version_1 , , , , , , , , , , , , ,"}) {
        // A new environment for each text keeps the messages of one case out of the next.
        CalendarTest::TEnvironment env("AstroCalendarDamaged");
        TAstroCalculator form(nullptr, text);
        EXPECT_TRUE(env.Shown().isEmpty()) << text << ": " << env.Shown().join('\n').toStdString();
        // ReadJulianDate returns an empty optional for unreadable text, so this proves that the
        // box holds a usable date whatever the settings said.
        EXPECT_TRUE(ReadJulianDate(form.edJulianDay->text()).has_value()) << text;
        EXPECT_GE(form.cbCountry->currentIndex(), 0) << text;
        EXPECT_EQ(form.cbNewMoon->count(), LunationsListed) << text;
        form.close();
        // What is saved afterwards must be readable again, so damage does not outlive one session.
        TACalSettings read;
        EXPECT_TRUE(ReadSettingsString(form.SavedSettings(), read)) << text;
    }
}

TEST(AstroCalendarForm, SteppingAndGregorianSwitch)
{
    CalendarTest::TEnvironment env("AstroCalendarStepping");
    TAstroCalculator form(nullptr, NewYear1999Settings());
    form.resize(980, 620);
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Italy: Thursday 4 October 1582, then Friday 15 October.
    Type(form.edYear, "1582");
    // Months in the box count from 0, so 9 is October.
    form.cbMonth->setCurrentIndex(9);
    Type(form.edDay, "4");
    Enter(form.edDay);
    EXPECT_EQ(ReadJulianDate(form.edJulianDay->text()), TExt(2299160));
    EXPECT_EQ(form.cbDayOfWeek->currentText(), "Thursday");
    EXPECT_EQ(form.lblTypeOfCal->text(), "Julian");
    // One step adds one day to the Julian day, 2299160 to 2299161, and the date jumps from the 4th
    // to the 15th while the weekday moves on by one.
    QTest::mouseClick(form.sbDayUp, Qt::LeftButton);
    EXPECT_EQ(form.edDay->text(), "15");
    EXPECT_EQ(form.cbDayOfWeek->currentText(), "Friday");
    EXPECT_EQ(form.lblTypeOfCal->text(), "Gregorian");
    // The second page shows the same day in the United Kingdom, still Julian.
    EXPECT_EQ(form.edDay2->text(), "5");
    EXPECT_EQ(form.lblTypeOfCal2->text(), "Julian");

    Type(form.edYear, "1");
    Enter(form.edYear);
    // There is no year 0: the step down from 1 leads to 1 BC and the step up leads back.
    QTest::mouseClick(form.sbYearDown, Qt::LeftButton);
    EXPECT_EQ(form.edYear->text(), "1 BC");
    QTest::mouseClick(form.sbYearUp, Qt::LeftButton);
    EXPECT_EQ(form.edYear->text(), "1");

    Type(form.edYear, "1999");
    // Index 11 is December, so a step up has to carry into the next year and a step down has to
    // borrow it back.
    form.cbMonth->setCurrentIndex(11);
    Enter(form.edYear);
    QTest::mouseClick(form.sbMonthUp, Qt::LeftButton);
    EXPECT_EQ(form.edYear->text(), "2000");
    EXPECT_EQ(form.cbMonth->currentText(), "January");
    QTest::mouseClick(form.sbMonthDown, Qt::LeftButton);
    EXPECT_EQ(form.edYear->text(), "1999");
    EXPECT_EQ(form.cbMonth->currentText(), "December");
    EXPECT_TRUE(env.Shown().isEmpty()) << env.Shown().join('\n').toStdString();

    // Ctrl+Tab moves between the pages.
    QTest::keyClick(form.edYear, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(form.PageControl->currentIndex(), 1);
}

// A day the switch to the Gregorian calendar skipped, and 29 February 1700
// after it, are taken as the day they come to, with a word.
TEST(AstroCalendarForm, ADateTheCalendarDoesNotHaveIsReported)
{
    CalendarTest::TEnvironment env("AstroCalendarMissingDates");
    TAstroCalculator form(nullptr, NewYear1999Settings());
    form.resize(980, 620);
    form.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_EQ(form.cbCountry->currentText(), "Italy");
    Type(form.edYear, "1582");
    form.cbMonth->setCurrentIndex(9);
    Type(form.edDay, "10");
    Enter(form.edDay);
    // The count stops the test before the message is indexed. One entry also shows that a single
    // Return reports the date only once.
    ASSERT_EQ(env.Shown().size(), 1) << env.Shown().join('\n').toStdString();
    EXPECT_TRUE(env.Shown()[0].startsWith("The date 10 October 1582 does not exist in the calendar of Italy; it is taken as "))
        << env.Shown()[0].toStdString();
    // 1700 is a leap year in the Julian calendar but not in the Gregorian one, which Italy already
    // used.
    Type(form.edYear, "1700");
    form.cbMonth->setCurrentIndex(1);
    Type(form.edDay, "29");
    Enter(form.edDay);
    ASSERT_EQ(env.Shown().size(), 2) << env.Shown().join('\n').toStdString();
    EXPECT_TRUE(env.Shown()[1].startsWith("The date 29 February 1700 does not exist in the calendar of Italy"))
        << env.Shown()[1].toStdString();
    // A day that exists says nothing.
    Type(form.edDay, "28");
    Enter(form.edDay);
    // The messages are not cleared in between, so an unchanged total of 2 means that nothing new
    // was shown.
    EXPECT_EQ(env.Shown().size(), 2);
}

TEST(AstroCalendarForm, UnreadableInputIsReportedAndTheBoxesStay)
{
    CalendarTest::TEnvironment env("AstroCalendarWrongInput");
    TAstroCalculator form(nullptr, NewYear1999Settings());
    const QString jd = form.edJulianDay->text();
    // The table holds pointers to boxes of the form, so the form has to exist first. "99999999999"
    // is made of digits but does not fit a 32-bit number, and "1e300" is a valid number far
    // outside the dates in use.
    const struct {
        QLineEdit *box;
        const char *text, *message;
    } cases[] = {
        {form.edHour, "x", "Wrong hour input!"},
        {form.edMinute, "", "Wrong minute input!"},
        {form.edMinute, "99999999999", "Wrong minute input!"},
        {form.edJulianDay, "abc", "Wrong Julian day input!"},
        {form.edJulianDay, "1e300", "Wrong Julian day input!"},
    };
    for (const auto &c : cases) {
        // The old text is typed back at the end of the round, so each case starts with only one
        // wrong box.
        const QString old = c.box->text();
        Type(c.box, c.text);
        Enter(c.box);
        ASSERT_EQ(env.Shown().size(), 1) << c.text;
        EXPECT_EQ(env.Shown().first(), c.message);
        // Clearing here lets the next round expect exactly one message again.
        env.ClearShown();
        // The day and the moon list show that a refused entry leaves the last result standing.
        EXPECT_EQ(form.edDay->text(), "1");
        EXPECT_EQ(form.cbNewMoon->count(), LunationsListed);
        Type(c.box, old);
    }
    EXPECT_EQ(form.edJulianDay->text(), jd);
    Type(form.edYear, "20000");
    Enter(form.edYear);
    EXPECT_EQ(env.Shown(), QStringList{"Wrong year input!"});
    // A refused year is replaced in its box by the last valid one.
    EXPECT_EQ(form.edYear->text(), "1999");
}

TEST(AstroCalendarForm, OlympiadsAndCycles)
{
    CalendarTest::TEnvironment env("AstroCalendarCycles");
    TAstroCalculator form(nullptr, NewYear1999Settings(1));
    form.resize(980, 620);
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    // March of 44 BC belongs to the Olympiad year begun in July of 45 BC, the 732nd from 776 BC:
    // 182 * 4 + 4, so year 4 of Olympiad 183.
    Type(form.edYear, "44 BC");
    form.cbMonth->setCurrentIndex(2);
    Type(form.edDay, "15");
    Enter(form.edDay);
    EXPECT_EQ(form.edOlympCycle->text(), "183");
    EXPECT_EQ(form.cbOlympYear->currentText(), "4");

    Type(form.edYear, "2024");
    form.cbMonth->setCurrentIndex(0);
    Type(form.edDay, "1");
    Enter(form.edDay);
    EXPECT_EQ(form.cbCyclesSol1->currentText(), "17");
    EXPECT_EQ(form.cbCyclesSol2->currentText(), "28");
    EXPECT_EQ(form.cbCyclesLun1->currentText(), "11");
    EXPECT_EQ(form.cbCyclesLun2->currentText(), "8");
    EXPECT_EQ(form.cbCyclesIndicts->currentText(), "2");
    // January of 2024 belongs to the year begun in July 2023, number 2023 + 776 = 2799, which is
    // 699 * 4 + 3.
    EXPECT_EQ(form.edOlympCycle->text(), "700");
    EXPECT_EQ(form.cbOlympYear->currentText(), "3");
    // The current year stands in the middle of the five years listed.
    EXPECT_EQ(Items(form.cbCycleList).at(2), "2024");

    // 1 July of Olympiad 1, year 1, is 776 BC.
    form.cbMonth->setCurrentIndex(6);
    Type(form.edOlympCycle, "1");
    form.cbOlympYear->setCurrentIndex(0);
    Enter(form.edOlympCycle);
    EXPECT_EQ(form.edYear->text(), "776 BC");
    // Olympiads have no number 0 either: year 4 of Olympiad -1 comes directly before year 1 of
    // Olympiad 1, hence 777 BC.
    Type(form.edOlympCycle, "-1");
    form.cbOlympYear->setCurrentIndex(3);
    QTest::mouseClick(form.btnCalcOlympiade, Qt::LeftButton);
    EXPECT_EQ(form.edYear->text(), "777 BC");

    // Only the solar cycle: the years listed are 28 apart.
    ClickBox(form.chLunar);
    ClickBox(form.chIndict);
    // The years are copied before the calculation starts, so the comparison below does not depend
    // on what the list holds afterwards.
    const QStringList years = Items(form.cbCycleList);
    ASSERT_EQ(years.size(), 5);
    form.cbCycleList->setCurrentRow(3);
    QTest::mouseClick(form.btnCalcCycles, Qt::LeftButton);
    EXPECT_EQ(form.edYear->text(), years.at(3));
    EXPECT_TRUE(env.Shown().isEmpty()) << env.Shown().join('\n').toStdString();
}

TEST(AstroCalendarForm, AChosenFullMoonStaysListed)
{
    CalendarTest::TEnvironment env("AstroCalendarFullMoon");
    TAstroCalculator form(nullptr, NewYear1999Settings());
    // The moments and the chosen text are taken before Return, because the calculation fills the
    // lists again from the chosen moon.
    const QList<TExt> before = form.FullMoonData();
    const QString chosen = form.cbFullMoon->item(6)->text();
    form.cbFullMoon->setCurrentRow(6);
    Enter(form.cbFullMoon);
    EXPECT_EQ(form.cbFullMoon->item(0)->text(), chosen);
    // The tolerance is about a minute and a half. The start moment is the full moon itself, so a
    // small difference in the new calculation could otherwise push it out of the list.
    EXPECT_NEAR(double(form.FullMoonData().at(0)), double(before.at(6)), 1e-3);
    // A chosen new moon opens the list.
    const QString newMoon = form.cbNewMoon->item(2)->text();
    form.cbNewMoon->setCurrentRow(2);
    Enter(form.cbNewMoon);
    EXPECT_EQ(form.cbNewMoon->item(0)->text(), newMoon);
}

// Every country's last Julian day and first Gregorian day, at midnight, in
// the morning, at noon and late in the evening (Greenwich): each shows its
// own calendar's date, by an independent count of days. Both pages use the
// country; the second page has no hours to show.
TEST(AstroCalendarForm, EachCountrysSwitchAtEveryHourOfItsDays)
{
    CalendarTest::TEnvironment env("AstroCalendarSwitch");
    // The day is the first Gregorian one, named by the Julian day number that begins at its noon.
    // The order must be that of the country box, because the loop passes the position as the
    // setting.
    const struct {
        const char *country;
        int64_t switchDay;
    } countries[] = {
        {"Israel", 2299161}, {"Greece", 2423480},         {"Italy", 2299161},   {"Egypt", 2299161},
        {"Iraq", 2299161},   {"United Kingdom", 2361222}, {"France", 2299227},  {"Germany", 2342032},
        {"United States", 2361222}, {"Australia", 2361222},
    };
    const QStringList months = {"January", "February", "March",     "April",   "May",      "June",
                                "July",    "August",   "September", "October", "November", "December"};
    for (int index = 0; index < int(std::size(countries)); ++index) {
        const auto &c = countries[index];
        // A single arg call replaces both placeholders, so both pages get the same country. The
        // two threes select the Christian Era on both.
        TAstroCalculator form(nullptr, QStringLiteral("Version_1 2451180 %1 %1 3 3 0 0 0 1 1 1 0 0 ").arg(index));
        // Catches a changed order of the countries before the dates are compared with the wrong
        // switch day.
        ASSERT_EQ(form.cbCountry->currentText(), c.country);
        // The day before the switch is the last Julian date and the switch day the first Gregorian
        // one, though their numbers are adjacent.
        for (const int64_t day : {c.switchDay - 1, c.switchDay}) {
            const bool gregorian = day >= c.switchDay;
            const CalendarTest::TDate date = CalendarTest::DateOfDay(day, gregorian);
            for (const int hour : {0, 9, 12, 23}) {
                SCOPED_TRACE(QStringLiteral("%1, day %2, %3h").arg(c.country).arg(day).arg(hour).toStdString());
                // A civil day begins half a day before its Julian day number: hour 9 of day
                // 2299161 is 2299161 - 0.5 + 0.375 = 2299160.875. The text must keep enough digits
                // for the hour to come back whole, or the boxes would show the minute before.
                form.edJulianDay->setText(JulianDateText(TExt(day) - 0.5L + TExt(hour) / 24));
                // Setting the text by program sends no Return, so the calculation is called
                // directly.
                ASSERT_TRUE(form.CalcFromJD());
                EXPECT_EQ(form.edYear->text(), QString::number(date.Year));
                // Months count from 1 in the date and from 0 in the list of names.
                EXPECT_EQ(form.cbMonth->currentText(), months.at(int(date.Month - 1)));
                EXPECT_EQ(form.edDay->text(), QString::number(date.Day));
                EXPECT_EQ(form.edHour->text(), QString::number(hour));
                EXPECT_EQ(form.edMinute->text(), "0");
                EXPECT_EQ(form.lblTypeOfCal->text(), gregorian ? "Gregorian" : "Julian");
                EXPECT_EQ(form.edMonth2->text(), months.at(int(date.Month - 1)));
                EXPECT_EQ(form.edDay2->text(), QString::number(date.Day));
                EXPECT_EQ(form.lblTypeOfCal2->text(), gregorian ? "Gregorian" : "Julian");
            }
        }
    }
    EXPECT_TRUE(env.Shown().isEmpty()) << env.Shown().join('\n').toStdString();
}

namespace {

// With the shipped message file each tab's caption names the page it opens:
// checked against a control only that page holds.
TEST(AstroCalendarForm, EachTabOpensThePageItNames)
{
    CalendarTest::TEnvironment env("AstroCalendarTabs");
    TAstroCalculator form;
    // Comparing captions alone would not notice two pages that had changed places, so each caption
    // is paired with a control from the page it should open.
    KyvTest::ExpectTabsOpenTheirPages(*form.PageControl, {
        {"Astronomical Calendar", form.cbNewMoon},
        {"Historical Calendars", form.edYear2},
        {"Preferences", form.rbTime1},
    });
}

} // namespace
