// The small forms of the Help and Tools menus: the about box's texts, the
// system information's memory and folder lines, the tutorial's contexts and
// its start-up switch, the opening-screen help's switch, and the devotional
// picker's entry for today with an injected clock.
#include "shell/ui/About.h"
#include "shell/ui/Devotionals.h"
#include "shell/ui/SysInfo.h"
#include "shell/ui/Tutorial.h"

#include "engine/BibleFil.h"
#include "engine/tests/EngineWorld.h"
#include "shell/Configur.h"
#include "shell/tests/MainWindowFixture.h"
#include "shell/tests/PickerFixture.h"
#include "shell/ui/ToolsCommands.h"

#include <QScopeGuard>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QAction>
#include <QFontMetrics>
#include <QPushButton>
#include <QToolButton>

namespace AboutFormsTestUnit {

// The entry is the day's number in a leap year, whatever the year of the date. In a plain year the
// numbering therefore jumps from 59 on February 28 to 61 on March 1, and December 31 is always
// 366. An entry number stored in a module thus means the same date every year.
TEST(AboutForms, DevotionalEntryOfEveryYearHolds366Days)
{
    // The twice column is the morning entry of a devotional with two entries a day, 2 * single -
    // 1: March 1 is day 61, so its morning is 2 * 61 - 1 = 121, and December 31 gives 2 * 366 - 1
    // = 731.
    const struct {
        int month, day;
        int single, twice;
    } cases[] = {{1, 1, 1, 1}, {2, 28, 59, 117}, {3, 1, 61, 121}, {12, 31, 366, 731}};
    // Two plain years and two leap years: 2000 and 2100 are both century years, but only 2000 has
    // a February 29, so the century rule must not shift the numbers either.
    for (int year : {2023, 2024, 2000, 2100}) {
        for (const auto &c : cases) {
            const QDate date(year, c.month, c.day);
            EXPECT_EQ(Devotionals::DevotionalEntry(date, false, false), c.single) << date.toString(Qt::ISODate).toStdString();
            EXPECT_EQ(Devotionals::DevotionalEntry(date, true, false), c.twice) << date.toString(Qt::ISODate).toStdString();
            // The last argument asks for the index, which is entry 0 on any of these dates, even
            // when two entries a day are asked for as well.
            EXPECT_EQ(Devotionals::DevotionalEntry(date, true, true), 0);
        }
    }
    // February 29 stands outside the table because the date is invalid in 2023 and 2100, which the
    // loop above also runs through.
    EXPECT_EQ(Devotionals::DevotionalEntry(QDate(2024, 2, 29), false, false), 60) << "only leap years reach 60";
}

// Any begun megabyte counts as a whole one: 1048576 bytes are exactly 1 MB, one byte more gives 2
// MB, and a single byte already gives 1 MB. Zero stays 0 MB.
TEST(AboutForms, MemoryIsRoundedUpToWholeMegabytes)
{
    // The LL suffix makes the last product 64 bits wide: 8 * 1024 * 1048576 is 8589934592, more
    // than a 32-bit int holds.
    const struct {
        int64_t bytes;
        const char *text;
    } cases[] = {{0, "0 MB"}, {1, "1 MB"}, {1048576, "1 MB"}, {1048577, "2 MB"}, {8LL * 1024 * 1048576, "8192 MB"}};
    for (const auto &c : cases)
        EXPECT_EQ(SysInfo::FormatMemorySize(c.bytes), c.text) << c.bytes;
}

TEST(AboutForms, MemInfoGivesTheMemoryFigures)
{
    // MemFree differs widely from MemAvailable here, so that a mix-up of the two shows in the
    // results. The last line has no kB unit, and the parser has to get past it.
    const QByteArray text = "MemTotal:        8000000 kB\nMemFree:          100000 kB\nMemAvailable:    2000000 kB\n"
                            "SwapTotal:       1000000 kB\nSwapFree:         500000 kB\nCommitLimit:     5000000 kB\n"
                            "Committed_AS:    3000000 kB\nHugePages_Total:       0\n";
    // The kB figures come back as bytes, hence the factor 1024 in each expected value. Its LL
    // operands keep the products in 64 bits, since 8000000 * 1024 overflows a 32-bit int.
    const SysInfo::TMemoryStatus status = SysInfo::ParseMemInfo(text);
    EXPECT_EQ(status.TotalPhys, 8000000LL * 1024);
    EXPECT_EQ(status.AvailPhys, 2000000LL * 1024);
    // The load is the share of memory that is not available, in percent: (8000000 - 2000000) /
    // 8000000 = 75. Reckoned from MemFree it would be near 99.
    EXPECT_EQ(status.Load, 75);
    // The page file figures count memory and swap together: 8000000 + 1000000 kB in total, and
    // 2000000 available + 500000 free swap = 2500000 kB.
    EXPECT_EQ(status.TotalPageFile, 9000000LL * 1024);
    EXPECT_EQ(status.AvailPageFile, 2500000LL * 1024);
    // The virtual total is CommitLimit. The available figure equals CommitLimit less Committed_AS,
    // 5000000 - 3000000 = 2000000 kB.
    EXPECT_EQ(status.TotalVirtual, 5000000LL * 1024);
    EXPECT_EQ(status.AvailVirtual, 2000000LL * 1024);
    const SysInfo::TMemoryStatus empty = SysInfo::ParseMemInfo("");
    EXPECT_EQ(empty.Load, 0) << "no file: nothing divides by zero";
}

TEST(AboutForms, BuildYearAndWebAddress)
{
    // The year is found in both forms of date, at the end of the text or followed by a time, and
    // neither the day 15 nor the digits of 10:40 may be taken for it.
    EXPECT_EQ(About::BuildYear("Dec 15, 2026"), "2026");
    EXPECT_EQ(About::BuildYear("15 December 2026, 10:40"), "2026");
    // The scheme is recognised in capitals too, and the address comes back as it was written. A
    // text without an address comes back whole, so callers cannot tell from an empty result that
    // none was found.
    EXPECT_EQ(About::WebAddressIn("Visit us at HTTPS://example.org/kyv"), "HTTPS://example.org/kyv");
    EXPECT_EQ(About::WebAddressIn("No address"), "No address");
    EXPECT_TRUE(About::GetProgramVersion().startsWith("Version: "));
    EXPECT_NE(About::CompilerVersion(), "");
}

// The hooks set by these tests are shared by the whole process. They are reset here and not in the
// test bodies, so that a test left early by a failed ASSERT cannot hand its clock, memory figures
// or help opener to the next one.
class AboutFormsTest : public TMainWindowTest {
protected:
    void TearDown() override
    {
        // The tutorial test's help opener holds references to local variables of that test, so it
        // must not stay in place after the test body has ended.
        Tutorial::Hooks().OpenHelp.Reset();
        Devotionals::Hooks().Today.Reset();
        SysInfo::Hooks().MemInfo.Reset();
        TMainWindowTest::TearDown();
    }
};

TEST_F(AboutFormsTest, AboutBoxShowsVersionLogAndBuildYear)
{
    const QString saved = KyvTypes::ProgramFileDate;
    // The date has to be set before the box is built, and 2031 then appears in the credits
    // whatever day the program was built on.
    KyvTypes::ProgramFileDate = "Mar 3, 2031";
    TAboutBox about(form.get());
    EXPECT_EQ(about.Version->text(), About::GetProgramVersion());
    EXPECT_EQ(about.StartupLog->text(), "Startup Log: " + KyvTypes::UDPath + "Startup.Log");
    // An empty list ends the test here, because the next lines take its first element.
    ASSERT_FALSE(about.Credits.isEmpty());
    EXPECT_TRUE(about.Credits[0]->text().contains("2031"));
    EXPECT_FALSE(about.Credits[0]->text().contains("$"));
    KyvTypes::ProgramFileDate = saved;
}

TEST_F(AboutFormsTest, SystemInformationShowsMemoryFoldersAndScreen)
{
    // 1024 of 2048 kB available gives the 50% and the 2 MB expected below, whatever memory the
    // test machine has.
    SysInfo::Hooks().MemInfo.Set([] { return QByteArray("MemTotal: 2048 kB\nMemAvailable: 1024 kB\n"); });
    // The guard copies the path now and puts it back on every way out, including the return by a
    // failed ASSERT on the number of values.
    const auto restore = qScopeGuard([shared = KyvTypes::SDPath] { KyvTypes::SDPath = shared; });
    // A long path with spaces to break at: it makes the width check at the end meaningful, since a
    // form that did not wrap its lines would grow with it.
    KyvTypes::SDPath = QStringLiteral("/srv/a shared folder of the congregation/with several levels/of sub folders/"
                                      "that a network share gives/Valdrune Shared Data/");
    TResources resources(form.get());
    // The checks below index up to 12, so any other number of values has to stop the test.
    ASSERT_EQ(resources.Values.size(), 13);
    EXPECT_EQ(resources.Values[0]->text(), "50%");
    EXPECT_EQ(resources.Values[1]->text(), "2 MB");
    EXPECT_TRUE(resources.Values[8]->text().contains(KyvTypes::UDPath + " <Startup.Log>"));
    EXPECT_TRUE(resources.Values[8]->text().endsWith(" MB Free)"));
    EXPECT_TRUE(resources.Values[12]->text().contains("Display Resolution"));
    EXPECT_TRUE(resources.windowTitle().contains(" For Username <"));
    // Long lines wrap: the form fits a 1024 pixel wide screen with its OK.
    resources.adjustSize();
    EXPECT_LE(resources.width(), 1000) << "the longest line: " << resources.Values[12]->text().toStdString();
}

// Buttons and menu entries end in the same OpenHelp hook, which notes the context instead of
// opening a help window. The switch is then followed from the stored configuration into the form
// and back out again.
TEST_F(AboutFormsTest, TutorialOpensItsContextsAndKeepsItsSwitch)
{
    QList<int> contexts;
    QStringList files;
    Tutorial::Hooks().OpenHelp.Set([&](const QString &file, int context) {
        files << file;
        contexts << context;
        return true;
    });
    Configur::UserConfiguration.OptDoNotShowTutorialMenu = true;
    Configur::SaveUserConfiguration();
    // The stored option is a negative one: true means that the menu is not shown, so
    // ShowTutorialMenu gives its opposite.
    EXPECT_FALSE(Tutorial::ShowTutorialMenu()) << "off by default";
    TKyvTutorial tutorial(form.get());
    EXPECT_TRUE(tutorial.DoNotShow->isChecked());
    // The switch's caption is readable: its font was fitted to its laid-out size.
    EXPECT_GE(QFontMetrics(tutorial.DoNotShow->font()).height(), 12);
    // The width the box asks for must cover the whole caption in the font it now has, or the text
    // would be cut off.
    EXPECT_GE(tutorial.DoNotShow->sizeHint().width(),
              QFontMetrics(tutorial.DoNotShow->font()).horizontalAdvance(tutorial.DoNotShow->text()));
    tutorial.FunctionKeys[0]->click();
    tutorial.FunctionKeys[11]->click();
    tutorial.Menu->actions()[6]->trigger();
    tutorial.Topics[0]->click();
    tutorial.Topics[5]->click();
    // The contexts run on from group to group: function keys 0 and 11 give 1 and 12, menu entry 6
    // gives 19, and topics 0 and 5 give 20 and 25. The list also fixes the order and shows that
    // each click opened help just once.
    EXPECT_EQ(contexts, QList<int>({1, 12, 19, 20, 25}));
    EXPECT_EQ(tutorial.Menu->actions()[0]->text(), form->findChild<QAction *>("mnuFile")->text());
    tutorial.DoNotShow->setChecked(false);
    tutorial.CmdExit->click();
    EXPECT_TRUE(Tutorial::ShowTutorialMenu());
}

// The form is left once by closing its window and once by its exit button, with the switch changed
// in opposite directions, so neither way out can pass by leaving the old value.
TEST_F(AboutFormsTest, OpeningScreenStoresItsSwitchHoweverItCloses)
{
    Configur::UserConfiguration.OptOpeningScreenOption = false;
    Configur::SaveUserConfiguration();
    {
        TOpeningScreenMenu menu(form.get());
        EXPECT_FALSE(menu.DoNotShowAgain->isChecked());
        menu.DoNotShowAgain->setChecked(true);
        menu.close();
    }
    // The configuration is loaded again, so the check sees what was stored and not just the value
    // in memory.
    Configur::LoadUserConfiguration();
    EXPECT_TRUE(Configur::UserConfiguration.OptOpeningScreenOption);
    {
        TOpeningScreenMenu menu(form.get());
        menu.DoNotShowAgain->setChecked(false);
        menu.CmdExit->click();
    }
    Configur::LoadUserConfiguration();
    EXPECT_FALSE(Configur::UserConfiguration.OptOpeningScreenOption);
}

// The form opens at start only with something to offer: an address for at
// least one of its two buttons.
TEST_F(AboutFormsTest, OpeningScreenIsDueOnlyWithAnAddressToOpen)
{
    // The addresses are written settings that outlast the form, so the guard empties them along
    // with restoring the language, even if the test ends early.
    const auto restore = qScopeGuard([language = KyvTypes::Opt.Language] {
        KyvTypes::Opt.Language = language;
        Configur::IniRegistryWrite(ToolsCommands::HelpVideosAddressKey, QString());
        Configur::IniRegistryWrite(ToolsCommands::QuestionsAddressKey, QString());
    });
    KyvTypes::Opt.Language = QStringLiteral("Eng");
    Configur::UserConfiguration.OptOpeningScreenOption = false;
    Configur::IniRegistryWrite(ToolsCommands::HelpVideosAddressKey, QString());
    Configur::IniRegistryWrite(ToolsCommands::QuestionsAddressKey, QString());
    EXPECT_FALSE(Tutorial::OpeningScreenDue()) << "both buttons would be disabled";
    // One address is enough to make the form due, and each button then follows its own address:
    // the questions button is enabled while the videos button stays disabled.
    Configur::IniRegistryWrite(ToolsCommands::QuestionsAddressKey, QStringLiteral("https://example.org/faq"));
    EXPECT_TRUE(Tutorial::OpeningScreenDue());
    TOpeningScreenMenu menu(form.get());
    EXPECT_FALSE(menu.CmdVideos->isEnabled());
    EXPECT_TRUE(menu.CmdQuestions->isEnabled());
    // The user's switch outweighs the address, which is still set here.
    Configur::UserConfiguration.OptOpeningScreenOption = true;
    EXPECT_FALSE(Tutorial::OpeningScreenDue()) << "the user asked not to see it";
    Configur::UserConfiguration.OptOpeningScreenOption = false;
}

// An ordinary book is placed between the two kinds of devotional, so the picker has to choose by
// module code and not by position.
TEST_F(AboutFormsTest, DevotionalPickerListsTheDevotionalsOnly)
{
    TEngineWorld world;
    world.Open(root);
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    const struct {
        const char *abbr, *title;
        TModuleCode code;
    } modules[] = {{"Daily", "Daily Light", mcDailyDevotional},
                   {"Book", "A Book", mcBook},
                   {"Twice", "Morning and Evening", mcDailyDevotionalMorningEvening}};
    for (const auto &m : modules) {
        // The two setters below name no module: they act on the one just added, so they must
        // follow before the next is added.
        ASSERT_TRUE(catalogue.AddModuleWithModuleCode(m.abbr, m.code));
        catalogue.SetModuleCode(m.code);
        catalogue.SetModuleTitle(m.title);
    }
    catalogue.EndAccess();
    {
        TShowDevotionals picker(form.get());
        QStringList listed;
        for (int i = 0; i < picker.DevotionalList->count(); ++i)
            listed << picker.DevotionalList->item(i)->text();
        EXPECT_EQ(listed, QStringList({"Daily - Daily Light", "Twice - Morning and Evening"}));
        // No row has been made current, and OK must then refuse instead of opening a window.
        EXPECT_FALSE(picker.CmdOkClick()) << "nothing chosen";
    }
    // The world closes only after the inner block has destroyed the picker that listed its
    // catalogue.
    world.Close();
}

class DevotionalPickerTest : public PickerFixture::TPickerTest {
protected:
    void TearDown() override
    {
        Devotionals::Hooks().Today.Reset();
        PickerFixture::TPickerTest::TearDown();
    }
};

// OK opens the chosen devotional in a notes window at today's entry (two a
// day for a morning-and-evening one), or at its index when asked, and closes
// the picker.
TEST_F(DevotionalPickerTest, OkOpensTodaysEntryOrTheIndex)
{
    // The entries given are the ones the cases must reach: 0 for the index, 61 for March 1, and
    // 121 = 2 * 61 - 1 for that day's morning.
    const TNotePtr daily = NoteSet("Daily", mcDailyDevotional, "Daily Light",
                                   {{0, "The readings of the year"}, {61, "First of March"}});
    const TNotePtr twice = NoteSet("Twice", mcDailyDevotionalMorningEvening, "Morning and Evening",
                                   {{0, "The readings of the year"}, {121, "First of March, morning"}});
    // In 2023 March 1 is the 60th day of the calendar, yet entry 61 is expected, so a plain
    // day-of-year count would fail here.
    Devotionals::Hooks().Today.Set([] { return QDate(2023, 3, 1); });
    const struct {
        int row;
        bool index;
        TNotePtr module;
        int entry;
    } cases[] = {{0, false, daily, 61}, {1, false, twice, 121}, {0, true, daily, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " index " << c.index);
        // OK closes the picker, so each case builds its own.
        TShowDevotionals picker(form.get());
        ASSERT_EQ(picker.DevotionalList->count(), 2);
        picker.DevotionalList->setCurrentRow(c.row);
        picker.ShowDevotionalIndex->setChecked(c.index);
        EXPECT_TRUE(picker.CmdOkClick());
        EXPECT_EQ(picker.result(), QDialog::Accepted);
        // Pending events are processed before the active window is asked for.
        QApplication::processEvents();
        TMdiChild *window = MdiCTL::GetActiveChild();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->FormId, ctNTS);
        EXPECT_EQ(window->NoteType, TPC);
        // The module is compared as well as the entry number, because entry 0 exists in both
        // modules.
        EXPECT_EQ(window->NotePtr, c.module);
        EXPECT_EQ(window->GetNoteNmbr(), c.entry);
    }
}

} // namespace AboutFormsTestUnit
