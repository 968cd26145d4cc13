// The Tools and Help commands on the real main window, offscreen: Reset
// Program asks from every place the user reaches it and only the program's
// own callers skip the question; the power-user items, the Customer File
// menu, the tutorial's file, the update address and the tools that are not
// in this program yet.
#include "shell/ui/ToolsCommands.h"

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
#include <QMenu>
#include <QToolButton>

namespace ToolsCommandsTestUnit {

class ToolsCommandsTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        savedReconfigure = KyvTypes::ReconfigureOnShutDown;
        KyvTypes::ReconfigureOnShutDown = false;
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
    void TearDown() override
    {
        KyvTypes::ReconfigureOnShutDown = savedReconfigure;
        ToolsCommands::Hooks().Reset();
        FrameHooks::Hooks().BookkeepingInstalled.Reset();
        TMainWindowTest::TearDown();
    }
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
        Configur::LoadUserConfiguration();
        EXPECT_FALSE(Configur::UserConfiguration.OptOpeningScreenOption) << "the opening screen is offered again";
    }
    int Questions() const
    {
        int n = 0;
        for (const Platform::TDialogRequest &request : env->Dialogs().Shown())
            n += request.Buttons & Platform::dbNo ? 1 : 0;
        return n;
    }

    bool savedReconfigure = false;
};

// Every way the user reaches Reset Program asks, and No leaves everything.
TEST_F(ToolsCommandsTest, ResetProgramAsksFromTheMenuTheButtonAndTheKeys)
{
    form->Buttons[3].ButtonMap = miToolsResetProgram;
    const std::pair<const char *, std::function<void()>> ways[] = {
        {"menu", [&] { form->MenuItem(miToolsResetProgram)->trigger(); }},
        {"reset button", [&] { form->FixedButton("CmdResetProgram")->click(); }},
        {"function key", [&] { CommandRouting::FXClick(*form, 3); }},
        {"tool bar run", [&] { form->RunCommand(miToolsResetProgram); }},
    };
    int asked = 0;
    for (const auto &[way, run] : ways) {
        env->Dialogs().Queue(Platform::dbNo);
        run();
        EXPECT_EQ(Questions(), ++asked) << way;
        EXPECT_TRUE(Untouched()) << way;
    }
    env->Dialogs().Queue(Platform::dbOK);
    form->MenuItem(miToolsResetProgram)->trigger();
    ExpectReset();
}

TEST_F(ToolsCommandsTest, TheProgramsOwnCallersResetWithoutAQuestion)
{
    EXPECT_TRUE(Services::ShellQueries.ToolsResetProgramClick(false));
    EXPECT_EQ(Questions(), 0);
    ExpectReset();
}

TEST_F(ToolsCommandsTest, PowerUserItemsFollowThePowerUserAndTheGreekHebrewData)
{
    const struct {
        bool powerUser, grkHeb;
        bool compile, deleteFiles;
    } cases[] = {{false, false, false, true}, {true, false, true, true}, {true, true, true, false},
                 {false, true, false, false}};
    for (const auto &c : cases) {
        form->PowerUser = c.powerUser;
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
    form->PowerUser = true;
    ASSERT_NE(form->MenuItem(miToolsUserMaterialTools)->menu(), nullptr);
    emit form->MenuItem(miToolsUserMaterialTools)->menu()->aboutToShow();
    EXPECT_TRUE(form->MenuItem(miEditCompileModule)->isVisible()) << "opening a menu applies the setting";
    KyvTypes::DeveloperMarkerFlg = false;
    ToolsCommands::SetPowerUserOptions(*form);
    EXPECT_FALSE(ToolsCommands::ExtraItem(*form, "ToolsDiagnosticsHelpTest")->isVisible());
}

TEST_F(ToolsCommandsTest, CustomerFileMenuNeedsTheBookkeepingPackageAndAClientFolder)
{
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
        EXPECT_FALSE(ToolsCommands::ExtraItem(*form, "MailOrders")->isVisible());
    }
}

TEST_F(ToolsCommandsTest, TheTutorialFallsBackToEnglishAndThenToTheContents)
{
    const QString folder = root + "/tutor/";
    QDir().mkpath(folder);
    EXPECT_EQ(ToolsCommands::TutorialFile(folder, "Dut"), Msgs::SystemHelpFile());
    KyvTest::WriteAll(folder + "TutorEng.htm", "<html></html>");
    EXPECT_EQ(ToolsCommands::TutorialFile(folder, "Dut"), folder + "TutorEng.htm");
    KyvTest::WriteAll(folder + "TutorDut.htm", "<html></html>");
    EXPECT_EQ(ToolsCommands::TutorialFile(folder, "Dut"), folder + "TutorDut.htm");
}

TEST(ToolsCommandsAddress, TheRevisionReplacesTheMarker)
{
    EXPECT_EQ(ToolsCommands::UpdateAddress("https://example.org/update?rev=99999", "6950003"),
              "https://example.org/update?rev=6950003");
    EXPECT_EQ(ToolsCommands::UpdateAddress("", "6950003"), "");
}

TEST_F(ToolsCommandsTest, ToolsOfOtherPartsSayTheyAreNotAvailable)
{
    QStringList opened;
    ToolsCommands::Hooks().OpenForm.Set([&](const QString &name) { opened << name; });
    form->MenuItem(miToolsBackup)->trigger();
    form->MenuItem(miToolsDiagnosticsTestMouse)->trigger();
    EXPECT_EQ(opened, QStringList({"TBackup", "TTestMouse"}));
    ToolsCommands::Hooks().OpenForm.Reset();
    form->MenuItem(miToolsDiagnosticsTestPrinter)->trigger();
    EXPECT_TRUE(Shown("not available"));
}

TEST_F(ToolsCommandsTest, ErrorReportPutsTheVersionOnTheClipboard)
{
    QString clipboard;
    ToolsCommands::Hooks().SetClipboardText.Set([&](const QString &text) { clipboard = text; });
    QStringList opened;
    ToolsCommands::Hooks().OpenAddress.Set([&](const QString &address) {
        opened << address;
        return true;
    });
    form->MenuItem(miHelpSubmitErrorReport)->trigger();
    EXPECT_EQ(clipboard, KyvTypes::ProgramVersion + ", " + KyvTypes::ProgramFileDate);
    EXPECT_TRUE(opened.isEmpty()) << "the shipped message file has no error-report address";
}

} // namespace ToolsCommandsTestUnit
