// The Tools and Help commands on the real main window, offscreen: Reset
// Program asks from every place the user reaches it and only the program's
// own callers skip the question; the power-user items, the Customer File
// menu, the tutorial's file, the update address and the tools that are not
// in this program yet, shown disabled until their forms can open.
#include "shell/ui/ToolsCommands.h"

#include "compiler/ui/CompileModuleForm.h"
#include "compiler/ui/ConversionToolsForm.h"
#include "search/ui/SearchUiInstall.h"
#include "search/ui/VlformUi.h"
#include "shell/ui/Tutorial.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/VirtualKeys.h"
#include "shell/CommandRouting.h"
#include "shell/Configur.h"
#include "shell/FrameHooks.h"
#include "shell/ShellCommands.h"
#include "shell/tests/MainWindowFixture.h"
#include "shell/ui/Quorvel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QMenu>
#include <QToolButton>

namespace ToolsCommandsTestUnit {

// Drives the Tools and Help commands through the real main window and checks what they leave
// behind: files, stored settings, menu state, recorded dialogs and opened addresses. The fixture
// first puts the program into a state that a reset must change, so its two opposite checks, one
// for nothing changed and one for a full reset, cannot pass by accident. Answers to message
// dialogs are queued before the command that asks, while modal forms are handled by a zero-delay
// timer set beforehand. Settings, hooks and service tables are shared by the whole process, so
// what a test installs has to be undone.
class ToolsCommandsTest : public TMainWindowTest {
protected:
    // Each value here is the opposite of what ExpectReset looks for: the flag is off, the opening
    // screen is ticked off, the five switches are "0" and both files exist.
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        savedReconfigure = KyvTypes::ReconfigureOnShutDown;
        KyvTypes::ReconfigureOnShutDown = false;
        // Loading first means the save below writes the other options back as they were.
        Configur::LoadUserConfiguration();
        Configur::UserConfiguration.OptOpeningScreenOption = true;
        Configur::UserConfiguration.OptMonitorFont = "Kept Font";
        Configur::SaveUserConfiguration();
        for (const char *key : {"LoadDefaultDesktop", "ScanForAudioCD", "ScanForKyvCD", "RebuildSystemLibrary",
                                "RebuildSystemDictionary"})
            Configur::IniRegistryWrite(key, "0");
        KyvTest::WriteAll(KyvTypes::UDPath + "PPCError.Log", "error");
        KyvTest::WriteAll(KyvTypes::UDPath + "Desktop.Idt", "index");
    }
    // The hooks may hold lambdas that capture a finished test's locals by reference, so they are
    // dropped here before anything can call them again.
    void TearDown() override
    {
        KyvTypes::ReconfigureOnShutDown = savedReconfigure;
        ToolsCommands::Hooks().Reset();
        FrameHooks::Hooks().BookkeepingInstalled.Reset();
        TMainWindowTest::TearDown();
    }
    // Only one of the five switches is read, as a sample; the two files and the shutdown flag
    // cover the rest of what a reset changes.
    bool Untouched() const
    {
        return QFile::exists(KyvTypes::UDPath + "PPCError.Log") && QFile::exists(KyvTypes::UDPath + "Desktop.Idt") &&
               !KyvTypes::ReconfigureOnShutDown && Configur::IniRegistryRead("RebuildSystemLibrary") == "0";
    }
    void ExpectReset() const
    {
        EXPECT_FALSE(QFile::exists(KyvTypes::UDPath + "PPCError.Log"));
        EXPECT_FALSE(QFile::exists(KyvTypes::UDPath + "Desktop.Idt"));
        EXPECT_TRUE(KyvTypes::ReconfigureOnShutDown);
        for (const char *key : {"LoadDefaultDesktop", "ScanForAudioCD", "ScanForKyvCD", "RebuildSystemLibrary",
                                "RebuildSystemDictionary"})
            EXPECT_EQ(Configur::IniRegistryRead(key), "1") << key;
        // Reloading replaces the values in memory, so the check sees what the reset saved and not
        // just what it set.
        Configur::LoadUserConfiguration();
        EXPECT_FALSE(Configur::UserConfiguration.OptOpeningScreenOption) << "the opening screen is offered again";
    }
    // A question is recognised by its No button; plain notices do not count. The total covers the
    // whole test so far, so callers compare it with a running count.
    int Questions() const
    {
        int n = 0;
        for (const Platform::TDialogRequest &request : env->Dialogs().Shown())
            n += request.Buttons & Platform::dbNo ? 1 : 0;
        return n;
    }

    // Value of the process-wide flag before the test, put back in TearDown.
    bool savedReconfigure = false;
};

// Every way the user reaches Reset Program asks, and No leaves everything.
TEST_F(ToolsCommandsTest, ResetProgramAsksFromTheMenuTheButtonAndTheKeys)
{
    // Gives button 3 the reset command, which is what the function-key way below relies on when it
    // passes 3.
    form->Buttons[3].ButtonMap = miToolsResetProgram;
    const std::pair<const char *, std::function<void()>> ways[] = {
        {"menu", [&] { form->MenuItem(miToolsResetProgram)->trigger(); }},
        {"reset button", [&] { form->FixedButton("CmdResetProgram")->click(); }},
        {"function key", [&] { CommandRouting::FXClick(*form, 3); }},
        {"tool bar run", [&] { form->RunCommand(miToolsResetProgram); }},
    };
    // Goes 1, 2, 3, 4 over the four ways. A way that asks twice or not at all breaks the match
    // with the running total.
    int asked = 0;
    for (const auto &[way, run] : ways) {
        // The answer has to be waiting before the command runs, because the question is asked and
        // answered inside run().
        env->Dialogs().Queue(Platform::dbNo);
        run();
        EXPECT_EQ(Questions(), ++asked) << way;
        EXPECT_TRUE(Untouched()) << way;
    }
    // The confirmed reset comes last, since it destroys the state that Untouched checks after each
    // refusal.
    env->Dialogs().Queue(Platform::dbOK);
    form->MenuItem(miToolsResetProgram)->trigger();
    ExpectReset();
}

TEST_F(ToolsCommandsTest, TheProgramsOwnCallersResetWithoutAQuestion)
{
    // The false argument is what leaves out the question. No answer is queued, and the call goes
    // through the service table instead of the menu.
    EXPECT_TRUE(Services::ShellQueries.ToolsResetProgramClick(false));
    EXPECT_EQ(Questions(), 0);
    ExpectReset();
}

TEST_F(ToolsCommandsTest, PowerUserItemsFollowThePowerUserAndTheGreekHebrewData)
{
    // All four combinations. The compile group follows powerUser alone, and deleteFiles is true
    // exactly when the GrkHeb file is absent, whoever the user is.
    const struct {
        bool powerUser, grkHeb;
        bool compile, deleteFiles;
    } cases[] = {{false, false, false, true}, {true, false, true, true}, {true, true, true, false},
                 {false, true, false, false}};
    for (const auto &c : cases) {
        form->PowerUser = c.powerUser;
        // Removing the file first makes each row depend on its own grkHeb value and not on what
        // the previous row left.
        QFile::remove(KyvTypes::UDPath + "GrkHeb.Txt");
        if (c.grkHeb)
            KyvTest::WriteAll(KyvTypes::UDPath + "GrkHeb.Txt", "x");
        ToolsCommands::SetPowerUserOptions(*form);
        SCOPED_TRACE(testing::Message() << "power user " << c.powerUser << " GrkHeb " << c.grkHeb);
        for (int id : {miEditCompileModule, miEditModule, miToolsUserMaterialTools, miWindowTileCustomCascade})
            EXPECT_EQ(form->MenuItem(id)->isVisible(), c.compile) << id;
        EXPECT_EQ(form->MenuItem(miToolsDeleteFilesFromDisk)->isVisible(), c.deleteFiles);
        EXPECT_TRUE(form->MenuItem(miToolsCustomise)->isVisible());
    }
    // The last row left the power-user items hidden. Only the field changes here, so the items can
    // reappear only if opening the menu applies it.
    form->PowerUser = true;
    ASSERT_NE(form->MenuItem(miToolsUserMaterialTools)->menu(), nullptr);
    // Emitting the signal stands in for opening the menu, without a popup on screen.
    emit form->MenuItem(miToolsUserMaterialTools)->menu()->aboutToShow();
    EXPECT_TRUE(form->MenuItem(miEditCompileModule)->isVisible()) << "opening a menu applies the setting";
    // PowerUser is still true here, so the diagnostics item is hidden by the developer flag alone.
    KyvTypes::DeveloperMarkerFlg = false;
    ToolsCommands::SetPowerUserOptions(*form);
    EXPECT_FALSE(ToolsCommands::ExtraItem(*form, "ToolsDiagnosticsHelpTest")->isVisible());
}

TEST_F(ToolsCommandsTest, CustomerFileMenuNeedsTheBookkeepingPackageAndAClientFolder)
{
    // Visible only when both conditions hold: a package without a folder, or a folder without the
    // package, keeps the menu hidden.
    const struct {
        bool installed;
        const char *accountPath;
        bool visible;
    } cases[] = {{false, "", false}, {false, "/clients/", false}, {true, "", false}, {true, "/clients/", true}};
    for (const auto &c : cases) {
        FrameHooks::Hooks().BookkeepingInstalled.Set([&] { return c.installed; });
        form->AccountPath = c.accountPath;
        ToolsCommands::CustomInit(*form);
        EXPECT_EQ(ToolsCommands::ExtraItem(*form, "mnuMailing")->isVisible(), c.visible)
            << c.installed << " " << c.accountPath;
        EXPECT_EQ(ToolsCommands::ExtraItem(*form, "ProcessBooks")->isVisible(), c.visible);
        // Stays hidden in every row, even the last, where the rest of the menu shows.
        EXPECT_FALSE(ToolsCommands::ExtraItem(*form, "MailOrders")->isVisible());
    }
}

TEST_F(ToolsCommandsTest, TheTutorialFallsBackToEnglishAndThenToTheContents)
{
    const QString folder = root + "/tutor/";
    // Files are added from the last fallback to the first, so each one changes the answer: no file
    // gives the help contents, then English is found, then Dutch wins over English. The folder
    // ends in a slash because the file name is appended directly.
    QDir().mkpath(folder);
    EXPECT_EQ(ToolsCommands::TutorialFile(folder, "Dut"), Msgs::SystemHelpFile());
    KyvTest::WriteAll(folder + "TutorEng.htm", "<html></html>");
    EXPECT_EQ(ToolsCommands::TutorialFile(folder, "Dut"), folder + "TutorEng.htm");
    KyvTest::WriteAll(folder + "TutorDut.htm", "<html></html>");
    EXPECT_EQ(ToolsCommands::TutorialFile(folder, "Dut"), folder + "TutorDut.htm");
}

TEST(ToolsCommandsAddress, TheRevisionReplacesTheMarker)
{
    // The replacement is longer than the marker, 7 digits for 5, so the address grows and is not
    // overwritten in place.
    EXPECT_EQ(ToolsCommands::UpdateAddress("https://example.org/update?rev=99999", "6950003"),
              "https://example.org/update?rev=6950003");
    // No address stays no address; the revision alone must not come back.
    EXPECT_EQ(ToolsCommands::UpdateAddress("", "6950003"), "");
}

TEST_F(ToolsCommandsTest, ToolsOfOtherPartsAreDisabledUntilTheirFormsCanOpen)
{
    // No opener installed: the commands are not built and the menu shows
    // them disabled instead of offering a tool that says it is missing.
    for (int id : {miToolsBackup, miToolsDiagnosticsTestMouse, miToolsPDASync, miToolsRestore}) {
        EXPECT_FALSE(ShellCommands::IsBuilt(id)) << id;
        // Applies the registration state to the menu, so the next check reflects IsBuilt as it is
        // now.
        form->EnableBuiltCommands();
        EXPECT_FALSE(form->MenuItem(id)->isEnabled()) << id;
    }
    EXPECT_FALSE(Shown("not available"));
}

TEST_F(ToolsCommandsTest, ErrorReportPutsTheVersionOnTheClipboard)
{
    // Emptied first, so the text found later can only come from the command.
    QApplication::clipboard()->clear();
    QStringList opened;
    // Records the address instead of starting a browser; returning true reports that it opened.
    ToolsCommands::Hooks().OpenAddress.Set([&](const QString &address) {
        opened << address;
        return true;
    });
    form->MenuItem(miHelpSubmitErrorReport)->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), KyvTypes::ProgramVersion + ", " + KyvTypes::ProgramFileDate);
    EXPECT_TRUE(opened.isEmpty()) << "the shipped message file has no error-report address";
    EXPECT_TRUE(Shown("No web address is set for the error report")) << "the user is told";
    EXPECT_TRUE(Shown("program version is on the clipboard"));

    form->MenuItem(miHelpCheckForUpdates)->trigger();
    EXPECT_TRUE(opened.isEmpty()) << "nor an update address";
    EXPECT_TRUE(Shown("No web address is set for program updates"));
    EXPECT_TRUE(Shown("This is version " + KyvTypes::ProgramVersion));
}

// The compile, check and conversion items open the compiler's own forms, in
// the mode each item asks for, and the verse-list items the verse-list file
// dialog; compiling reminds a user outside developer mode of copyright first.
TEST_F(ToolsCommandsTest, ToolsItemsOpenTheirForms)
{
    // Registers the openers that the verse-list rows need; the resets at the end of the test take
    // them out again.
    Search::InstallUiServices();
    KyvTypes::DeveloperMarkerFlg = false;
    // A mode of -1 means the form has none to compare: it is also the starting value, which the
    // conversion form leaves alone.
    const struct {
        int id;
        const char *form;
        int mode;
    } cases[] = {{miEditModuleCheck, "TCompileModule", CompileModule::acCheck},
                 {miEditCompileModule, "TCompileModule", CompileModule::acCompile},
                 {miEditConversionTools, "TConversionTools", -1},
                 {miImportVerseList, "TVL", TVL::vlImport},
                 {miExportVerseList, "TVL", TVL::vlExport}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.form);
        // Only compiling asks first. An answer queued for another row would stay unused and could
        // reach a later dialog.
        if (c.id == miEditCompileModule)
            env->Dialogs().Queue(Platform::dbOK);
        int mode = -1;
        QString name;
        // Must be set before RunCommand, which does not return while a modal form is open; the
        // timer fires inside the form's own event loop. The assertion leaves only this lambda, so
        // if no form opens, the empty name fails the check further down.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr) << "no form opened";
            name = dialog->metaObject()->className();
            if (auto *compile = qobject_cast<TCompileModule *>(dialog))
                mode = compile->Action;
            if (auto *list = qobject_cast<TVL *>(dialog))
                mode = list->Action;
            // Closes the form, which lets RunCommand return.
            dialog->reject();
        });
        const int before = env->Dialogs().Shown().size();
        form->RunCommand(TMenuItems(c.id));
        EXPECT_EQ(name, c.form);
        EXPECT_EQ(mode, c.mode);
        const bool warned = env->Dialogs().Shown().size() > before &&
                            env->Dialogs().Shown().constLast().Text.contains("copyright");
        EXPECT_EQ(warned, c.id == miEditCompileModule);
    }
    ShellCommands::ResetAll();
    Services::ResetAll();
}

// The web addresses are the user's settings: without one the help-videos
// item and the opening screen's buttons stay disabled; with one they open it.
TEST_F(ToolsCommandsTest, HelpVideosAndQuestionsOpenTheConfiguredAddresses)
{
    QStringList opened;
    ToolsCommands::Hooks().OpenAddress.Set([&](const QString &address) {
        opened << address;
        return true;
    });
    ToolsCommands::SetWebAddressItems(*form);
    EXPECT_FALSE(form->MenuItem(miHelpVideos)->isEnabled());
    {
        // The screen sets its buttons while it is built, so a new one is made after the addresses
        // change.
        TOpeningScreenMenu menu(form.get());
        EXPECT_FALSE(menu.CmdVideos->isEnabled());
        EXPECT_FALSE(menu.CmdQuestions->isEnabled());
    }
    // RunCommand does not go through the disabled menu item, so the command itself has to do
    // nothing without an address.
    form->RunCommand(miHelpVideos);
    EXPECT_TRUE(opened.isEmpty());

    Configur::IniRegistryWrite(ToolsCommands::HelpVideosAddressKey, "https://example.org/videos");
    // The spaces are deliberate: the address must be opened trimmed, as the final list shows.
    Configur::IniRegistryWrite(ToolsCommands::QuestionsAddressKey, " https://example.org/faq ");
    ToolsCommands::SetWebAddressItems(*form);
    EXPECT_TRUE(form->MenuItem(miHelpVideos)->isEnabled());
    form->MenuItem(miHelpVideos)->trigger();
    {
        TOpeningScreenMenu menu(form.get());
        ASSERT_TRUE(menu.CmdQuestions->isEnabled());
        menu.CmdQuestions->click();
    }
    {
        TOpeningScreenMenu menu(form.get());
        ASSERT_TRUE(menu.CmdVideos->isEnabled());
        menu.CmdVideos->click();
    }
    // In order of use: the menu item, the questions button, the videos button.
    EXPECT_EQ(opened, QStringList({"https://example.org/videos", "https://example.org/faq",
                                   "https://example.org/videos"}));
}

// File > Open > Bible Stories: disabled with its reason on the status line
// until the installation names an address, then it opens that address.
TEST_F(ToolsCommandsTest, BibleStoriesOpenTheConfiguredAddressOrAreDisabledWithTheReason)
{
    QStringList opened;
    ToolsCommands::Hooks().OpenAddress.Set([&](const QString &address) {
        opened << address;
        return true;
    });
    QAction *stories = form->MenuItem(miViewBibleStories);
    ASSERT_NE(stories, nullptr);
    ToolsCommands::SetWebAddressItems(*form);
    EXPECT_FALSE(stories->isEnabled());
    // The reason names the setting that is missing, so the user can tell what to fill in.
    EXPECT_TRUE(stories->statusTip().contains("BibleStoriesAddress")) << stories->statusTip().toStdString();
    // Called directly, past the disabled item, to show that the command also holds back by itself.
    ToolsCommands::OpenBibleStories();
    EXPECT_TRUE(opened.isEmpty());

    Configur::IniRegistryWrite(ToolsCommands::BibleStoriesAddressKey, "https://example.org/stories");
    ToolsCommands::SetWebAddressItems(*form);
    // An address is not enough on its own: the item is enabled only if the command is built as
    // well, so the two are compared instead of expecting true.
    EXPECT_EQ(stories->isEnabled(), ShellCommands::IsBuilt(miViewBibleStories));
    EXPECT_TRUE(stories->statusTip().isEmpty());
    ToolsCommands::OpenBibleStories();
    EXPECT_EQ(opened, QStringList({"https://example.org/stories"}));
    Configur::IniRegistryWrite(ToolsCommands::BibleStoriesAddressKey, QString());
}

// At start-up the opening screen is offered in English once the user has not
// ticked it off (a reset offers it again), and the tutorial menu while its
// switch is off; the tutorial stays open beside the program. The opening
// screen has an address to offer here (without one it is not due: see
// AboutFormsTest).
TEST_F(ToolsCommandsTest, StartUpShowsTheOpeningScreenAndTheTutorialWhenDue)
{
    Configur::IniRegistryWrite(ToolsCommands::QuestionsAddressKey, QStringLiteral("https://example.org/faq"));
    // Runs on every way out, including a failed ASSERT further down, so the address does not
    // outlast the test.
    const auto clearAddress = qScopeGuard(
        [] { Configur::IniRegistryWrite(ToolsCommands::QuestionsAddressKey, QString()); });
    // Due needs both English and an option that is not ticked; Dutch is not due even when it is
    // unticked.
    const struct {
        const char *language;
        bool doNotShow, due;
    } cases[] = {{"Eng", true, false}, {"Eng", false, true}, {"Dut", false, false}};
    for (const auto &c : cases) {
        KyvTypes::Opt.Language = c.language;
        Configur::UserConfiguration.OptOpeningScreenOption = c.doNotShow;
        Configur::SaveUserConfiguration();
        EXPECT_EQ(Tutorial::OpeningScreenDue(), c.due) << c.language << " " << c.doNotShow;
    }
    // The last row left the option unticked, so going back to English makes the screen due for the
    // start-up call below.
    KyvTypes::Opt.Language = "Eng";
    bool shown = false;
    // Set before the start-up call, because the opening screen is modal and blocks until it is
    // closed.
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<TOpeningScreenMenu *>(QApplication::activeModalWidget());
        ASSERT_NE(menu, nullptr) << "no opening screen";
        shown = true;
        menu->DoNotShowAgain->setChecked(true);
        menu->CmdExit->click();
    });
    Tutorial::ShowOpeningScreenAtStartUp(*form);
    EXPECT_TRUE(shown);
    // Read back from storage, to show that the screen saved the tick itself.
    Configur::LoadUserConfiguration();
    EXPECT_TRUE(Configur::UserConfiguration.OptOpeningScreenOption) << "ticked off for the next start";
    EXPECT_FALSE(Tutorial::OpeningScreenDue());

    Configur::UserConfiguration.OptDoNotShowTutorialMenu = true;
    Configur::SaveUserConfiguration();
    Tutorial::ShowTutorialAtStartUp();
    EXPECT_EQ(form->findChild<TKyvTutorial *>(), nullptr) << "switched off by default";
    Configur::UserConfiguration.OptDoNotShowTutorialMenu = false;
    Configur::SaveUserConfiguration();
    // Returns with the window still open, so no timer is needed and the tutorial can be looked up
    // as a child of the main window.
    Tutorial::ShowTutorialAtStartUp();
    auto *tutorial = form->findChild<TKyvTutorial *>();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(tutorial->isVisible());
    EXPECT_FALSE(tutorial->isModal()) << "the user works beside it";
    form->RunCommand(miHelpGettingStartedTutorial);
    EXPECT_EQ(form->findChildren<TKyvTutorial *>().size(), 1) << "the open tutorial comes forward";
    tutorial->DoNotShow->click();
    // The closed tutorial is deleted later, on the event loop, which does not run here by itself.
    // Without this line the next lookup would still find it. The tutorial pointer must not be used
    // after this.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form->findChild<TKyvTutorial *>(), nullptr);
    EXPECT_FALSE(Tutorial::ShowTutorialMenu());
}

} // namespace ToolsCommandsTestUnit
