// The main window's start-up: failure exits with scripted dialogs, the message
// file's fall-backs, the first-start notice, the catalogue's answers, and the
// files start-up writes and deletes; the window in both modes, its command
// table and its captions from message files.
#include "shell/Startup.h"
#include "shell/ui/Quorvel.h"
#include "notes/BasicEdHooks.h"
#include "shell/ui/StartupUi.h"
#include "shell/Configur.h"
#include "shell/ShellCommands.h"

#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/Services.h"
#include "core/WinSysLog.h"
#include "core/WinSysMessages.h"
#include "core/tests/MessageFileFixture.h"
#include "engine/BibleFil.h"
#include "platform/FileFaults.h"
#include "testing/TestSupport.h"
#include "textwin/ui/MdiCTL.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMenuBar>
#include <QRegularExpression>
#include <QToolButton>
#include <QtEndian>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives each test a fresh set of folders, an empty catalogue and the start-up hooks without a main
// window. A test that calls PStartUp without further preparation meets the opening notice. After
// AcceptNotice the start gets as far as the catalogue and ends with 301, because no Bible is in
// it. Many tests use that 301 as the sign that start-up got past the step they examine.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = KyvTest::ScratchDir("startup");
        program = root + "/program/";
        QDir().mkpath(program);
        env = std::make_unique<MsgsTest::TMsgsEnvironment>(program);
        savedUD = KyvTypes::UDPath;
        savedSD = KyvTypes::SDPath;
        KyvTypes::UDPath = root + "/user/";
        KyvTypes::SDPath = root + "/shared/";
        QDir().mkpath(KyvTypes::UDPath);
        QDir().mkpath(KyvTypes::SDPath);
        savedOpt = KyvTypes::Opt;
        // Has to match the suffix of the Messages.Eng copied below, which is the file Loadmsgs
        // looks for.
        KyvTypes::Opt.Language = "Eng";
        WinSys::SetStartupLogPath(root);
        Configur::InitializationConfigur();
        QFile::copy(MsgsTest::ShippedMessageFile(), program + "Messages.Eng");
        QFile::copy(MsgsTest::ShippedInstallFile(), program + "Install.Msg");
        // The catalogue is a global raw pointer. The fixture owns the new object, and TearDown
        // deletes it before putting the old pointer back.
        savedCatalogue = BibleFil::BibleCtl;
        BibleFil::BibleCtl = new TBibleCtl;
        // Old handlers are cleared before the real ones are installed. FormShow is then emptied
        // again and MenuTitleLoad answers true, because most tests here create no TMdiForm to show
        // or to caption.
        Startup::ResetUi();
        StartupUi::Install();
        Startup::Ui().FormShow.Reset();
        Startup::Ui().MenuTitleLoad.Set([] { return true; });
        Startup::SetState(&state);
        // Tests compare exact call counts, so calls recorded by earlier tests must not remain.
        Services::ClearCalls();
    }
    void TearDown() override
    {
        // The hooks and the state pointer go first, since the state is a member of this fixture
        // and dies with it. The configuration is finalized while UDPath still names the scratch
        // folder, and only then do the saved paths return.
        Startup::ResetUi();
        Startup::SetState(nullptr);
        delete BibleFil::BibleCtl;
        BibleFil::BibleCtl = savedCatalogue;
        Configur::FinalizationConfigur();
        WinSys::SetStartupLogPath(QString());
        KyvTypes::Opt = savedOpt;
        KyvTypes::UDPath = savedUD;
        KyvTypes::SDPath = savedSD;
        env.reset();
    }

    // Queues answers behind those already waiting. Boxes take them in the order they appear, so
    // the list must follow the expected order of the dialogs.
    void Answer(std::initializer_list<Platform::TDialogButton> answers)
    {
        for (const Platform::TDialogButton answer : answers)
            env->Dialogs().Queue(answer);
    }
    bool Shown(const QString &text) const
    {
        for (const QString &shown : env->Shown())
            if (shown.contains(text))
                return true;
        return false;
    }
    QString Log() const { return QString::fromLatin1(KyvTest::ReadAll(root + "/Startup.Log")); }
    // Writes a User.Ini that holds only this key, so a test calls it before PStartUp and before
    // storing other settings.
    void AcceptNotice() { KyvTest::WriteAll(KyvTypes::UDPath + "User.Ini", "[Configure]\r\nDoNotShowSplashMenu=1\r\n"); }
    // ASSERT_TRUE leaves only this helper when it fails, not the calling test. Entries are
    // numbered from 0 in the order they are added, which the tests on the current Bible rely on.
    void AddBible(const QString &abbr, TModuleCode code)
    {
        ASSERT_TRUE(BibleFil::BibleCtl->AddModuleWithNoteType(abbr, VSN));
        BibleFil::BibleCtl->SetModuleCode(code);
        BibleFil::BibleCtl->EndAccess();
    }

    QString root, program, savedUD, savedSD;
    TOpt savedOpt;
    TBibleCtl *savedCatalogue = nullptr;
    TMdiFormState state;
    std::unique_ptr<MsgsTest::TMsgsEnvironment> env;
};

// Takes the shut-down message off the window, so that the test sees it was
// sent without running the program's whole shut-down.
class TShutDownCatcher : public QObject {
public:
    // The type is compared before the cast, as only a TMessageEvent has a Msg field. Returning
    // true stops the event here, while false lets every other event go on to the window.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != Platform::TMessageEvent::MessageType() ||
            static_cast<Platform::TMessageEvent *>(event)->Msg != WinSys::CM_ShutDown)
            return false;
        caught = true;
        return true;
    }
    bool caught = false;
};

} // namespace

TEST_F(StartupTest, NoLanguageGivesMinusOne)
{
    // The language list comes from Install.Msg, so without it there is nothing to choose from.
    // PStartUp passes on the same -1.
    QFile::remove(program + "Install.Msg");
    EXPECT_EQ(StartupUi::ChooseLanguage(), -1);
    EXPECT_EQ(Startup::PStartUp(), -1);
    EXPECT_TRUE(Log().contains("Unable to Load File <")) << Log().toStdString();
}

TEST_F(StartupTest, UnwritableUserIniGivesMinusOne)
{
    AcceptNotice();
    Platform::FileFaults::Scope faults;
    const QString ini = KyvTypes::UDPath + "User.Ini";
    // Only opening this exact path gives 5. Every other operation gives 0 and goes ahead, so the
    // failure can be put down to User.Ini alone. The path is captured by value because the hook is
    // stored beyond this statement.
    Platform::FileFaults::SetHook([ini](Platform::FileFaults::Op op, const QString &path) {
        return op == Platform::FileFaults::Op::Open && path == ini ? 5 : 0;
    });
    EXPECT_EQ(Startup::PStartUp(), -1);
    Platform::FileFaults::SetHook({});
    // The same -1 is also returned when the user rejects the notice. The flag tells the two cases
    // apart.
    EXPECT_FALSE(state.RejectFlg);
}

// The shared data folder of an installation made by another user: its
// "SDPath.Txt" is read-only to this one, and the start goes on.
TEST_F(StartupTest, ASharedPathFileTheUserCannotWriteStopsNothing)
{
    AcceptNotice();
    ASSERT_FALSE(KyvTypes::SDPath.isEmpty());
    QDir().mkpath(KyvTypes::SDPath);
    const QString shared = KyvTypes::SDPath + "SDPath.Txt";
    ASSERT_TRUE(KyvTest::WriteAll(shared, (KyvTypes::SDPath + "\r\n").toUtf8()));
    ASSERT_TRUE(QFile::setPermissions(shared, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // 301 is the result for a catalogue without a Bible, a later step, so the read-only file did
    // not end the start.
    EXPECT_EQ(Startup::PStartUp(), 301);
    // Write permission is given back so that the scratch folder can be cleared later.
    QFile::setPermissions(shared, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(KyvTest::ReadAll(shared), (KyvTypes::SDPath + "\r\n").toUtf8()) << "the file was only read";
}

TEST_F(StartupTest, MissingUserFolderIsCreatedAndStartUpAbandonedOnce)
{
    QDir(KyvTypes::UDPath).removeRecursively();
    // No answer is queued and no notice accepted: the start ends with -1 while creating the
    // folder. RejectFlg is set as well, so this end counts as a rejection and not as an error.
    EXPECT_EQ(Startup::PStartUp(), -1);
    EXPECT_TRUE(state.RejectFlg);
    EXPECT_TRUE(QDir(KyvTypes::UDPath).exists());
}

TEST_F(StartupTest, MessageFileFallbacks)
{
    // A wrong check line in the Dutch file (refused in developer mode): English
    // instead, after box AA.
    KyvTypes::DeveloperMarkerFlg = true;
    MsgsTest::WriteMessageFile(program + "Messages.Dut", MsgsTest::MessageFileLines(), false);
    KyvTypes::Opt.Language = "Dut";
    EXPECT_TRUE(Startup::Loadmsgs());
    EXPECT_TRUE(Shown("AA-Message File Corrupted, using English Message File Instead."));
    EXPECT_EQ(KyvTypes::Opt.Language.toStdString(), "Eng");

    // An English file that cannot be loaded: box DD; in developer mode the
    // developer may go on (FF), a user may not.
    QFile::rename(program + "Messages.Eng", program + "Messages.Eng.away");
    // The expected result equals the loop variable: a user gets false, and a developer gets true
    // through the default Yes of box FF.
    for (const bool developer : {false, true}) {
        KyvTypes::DeveloperMarkerFlg = developer;
        // Without this, the boxes of the previous round would still satisfy the checks on the
        // shown texts.
        env->ClearShown();
        // Unanswered boxes take their first button: OK, and Yes for FF.
        EXPECT_EQ(Startup::Loadmsgs(), developer);
        EXPECT_TRUE(Shown("DD-Message File CRC Corrupted. See Tools.Err."));
        EXPECT_EQ(Shown("FF-Ok to ignore errors?"), developer);
    }
    KyvTypes::DeveloperMarkerFlg = false;
    QFile::rename(program + "Messages.Eng.away", program + "Messages.Eng");

    // A revision other than 6.90: the user decides.
    MsgsTest::WriteMessageFile(program + "Messages.Eng",
                               MsgsTest::MessageFileLines({{Msgs::Control, {"Control", "6.80"}}}));
    // One answer is queued per round, and box EE uses it up. No gives false and Yes gives true, so
    // the loop compares the result with the answer itself.
    for (const auto answer : {Platform::dbNo, Platform::dbYes}) {
        env->ClearShown();
        Answer({answer});
        EXPECT_EQ(Startup::Loadmsgs(), answer == Platform::dbYes);
        EXPECT_TRUE(Shown("EE-Wrong Revision of Message File, Requires 6.90 Version Loaded is 6.80 OK to Ignore error?"));
    }
    // The folder still holds the English file that a Yes has just accepted, yet this language
    // value must give false.
    KyvTypes::Opt.Language = "***";
    EXPECT_FALSE(Startup::Loadmsgs());
}

TEST_F(StartupTest, RejectedNoticeEndsStartUpAndComesBack)
{
    // The single No answers the opening notice. The start ends there, and the boxes checked
    // further down come from ReportStartupFailure.
    Answer({Platform::dbNo});
    const int result = Startup::PStartUp();
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(state.RejectFlg);
    // Takes both the code and the flag: -1 with the flag set shows one box, while 301 without it
    // also shows the "Initialisation failed" box, as the test for a catalogue without a Bible
    // checks.
    Startup::ReportStartupFailure(result, state.RejectFlg);
    EXPECT_TRUE(Shown("System initialization failed with Return Code: -1"));
    EXPECT_FALSE(Shown("FormShow: Initialisation failed")) << "a rejection gets only the return-code box";
    // A rejected start must leave these four requests standing at "1".
    for (const char *key : {"ScanForAudioCD", "ScanForKyvCD", "RebuildSystemLibrary", "RebuildSystemDictionary"})
        EXPECT_EQ(Configur::IniRegistryRead(key), "1") << key;
    EXPECT_TRUE(Startup::ShowSplashMenu()) << "the notice comes again at the next start";

    // Help opens the tutorial and asks again; Yes is remembered.
    state.RejectFlg = false;
    // The notice takes Help first and stays open for a second answer. With only Help queued, the
    // Yes would have to come from the default button.
    Answer({Platform::dbHelp, Platform::dbYes});
    StartupUi::ShowOpeningNotice(state);
    EXPECT_FALSE(state.RejectFlg);
    EXPECT_FALSE(Startup::ShowSplashMenu());
}

TEST_F(StartupTest, CatalogueWithoutBibleGives301)
{
    AcceptNotice();
    // The notice is out of the way and the catalogue is new and empty, so the start runs through
    // set-up and stops where it needs a Bible.
    EXPECT_EQ(Startup::PStartUp(), 301);
    EXPECT_TRUE(Log().contains("Startup.SetupWin: Language Selection: Eng"));
    EXPECT_TRUE(QFile::exists(KyvTypes::UDPath + "Notes.Map")) << "the personal notes module is prepared";
    EXPECT_TRUE(Configur::UserConfiguration.OptRegisterValdrune == "Valdrune 6.95.00.03");
    // A rebuilt catalogue asks for the system dictionary and library, and
    // set-up brings them up to date before the engine starts.
    EXPECT_EQ(Configur::IniRegistryRead("RebuildSystemDictionary"), "1");
    // SetUp cleared the recorded calls, so the count of 1 belongs to this start alone.
    EXPECT_EQ(Services::Calls().count("DictLib.BuildSystemDictionaryAndLibrary"), 1);
    Startup::ReportStartupFailure(301, false);
    EXPECT_TRUE(Shown("FormShow: Initialisation failed; Restart Program <"));
    EXPECT_TRUE(Shown("System initialization failed with Return Code: 301"));
}

// A failed start resets the catalogue for a rebuild: its text log goes to the
// start-up log, then its files in the user data folder are deleted, unless
// the translation workbench is in its debug mode, which keeps them for the
// developer.
TEST_F(StartupTest, AFailedStartDeletesTheCatalogueFilesOutsideTheWorkbenchsDebugMode)
{
    const QStringList files{"Bible.Ctl", "Bible.Ext", "Bible.Win"};
    AcceptNotice();
    // A real failed start comes first, so that the reports below work on the catalogue and folders
    // that such a start leaves behind.
    ASSERT_EQ(Startup::PStartUp(), 301);
    for (const bool debugMode : {true, false}) {
        SCOPED_TRACE(debugMode ? "debug mode" : "normal");
        // Counts the calls of the hook. Exactly one per report shows that the debug mode is asked
        // for once and not again for each file.
        int asked = 0;
        BasicEd::Hooks().IsTranslationDebugMode.Set([&asked, debugMode] {
            ++asked;
            return debugMode;
        });
        // Writes the three files anew in each round, so that their absence afterwards can only
        // come from the report.
        ASSERT_TRUE(BibleFil::BibleCtl->FileSave(KyvTypes::UDPath));
        for (const QString &name : files)
            ASSERT_TRUE(QFile::exists(KyvTypes::UDPath + name)) << name.toStdString();
        Startup::ReportStartupFailure(301, false);
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(Log().contains(KyvTypes::UDPath + "BibleCtl File")) << "the catalogue's text log comes first";
        // The files exist afterwards exactly when debugMode is true: the first round keeps all
        // three and the second removes them.
        for (const QString &name : files)
            EXPECT_EQ(QFile::exists(KyvTypes::UDPath + name), debugMode) << name.toStdString();
        EXPECT_TRUE(Shown("System initialization failed with Return Code: 301"));
    }
    // The hook holds a reference to a counter that ended with its loop round, so it must not be
    // called after this point.
    BasicEd::Hooks().IsTranslationDebugMode.Reset();
}

// A first start with a program disc: the supplementary material is offered
// once (the option is cleared), the texts of the supplementary forms are read
// after the message file, and the copy to disk runs unless the disc carries
// "filechk.idx".
TEST_F(StartupTest, FirstStartRunsTheDiscSteps)
{
    AcceptNotice();
    // CDPath is not among the globals the fixture saves, so this test puts it back itself.
    const QString savedCD = KyvTypes::CDPath;
    KyvTypes::CDPath = root + "/disc/Kyv/";
    QDir().mkpath(KyvTypes::CDPath);
    // The hooks below capture these counters by reference. They are set to zero in each round and
    // the hooks are removed before the test ends.
    int supplementary = 0, copies = 0, texts = 0;
    Startup::Hooks().AddSupplementaryMaterial.Set([&supplementary] { ++supplementary; });
    Startup::Hooks().CopyCDToHardDisk.Set([&copies] { ++copies; });
    Startup::Hooks().InitialAddCD.Set([&texts] { ++texts; });
    for (const bool indexed : {false, true}) {
        SCOPED_TRACE(indexed ? "disc with filechk.idx" : "disc");
        if (indexed)
            KyvTest::WriteAll(KyvTypes::CDPath + "filechk.idx", "index");
        // Each round is a first start: no catalogue yet.
        TBibleCtl::DeleteBibleCtlFiles(KyvTypes::UDPath);
        // Deleting the files is not enough, as the catalogue object still holds what the previous
        // round put into it. Both have to be empty for a first start.
        BibleFil::BibleCtl->InitialBibleCtl();
        // The previous round cleared the first of these options. They are set in memory and saved
        // too, so that memory and file agree when the start begins.
        Configur::UserConfiguration.OptInstallSupplementryCDMaterial = true;
        Configur::UserConfiguration.OptInstallKyvCD2HD = true;
        Configur::SaveUserConfiguration();
        supplementary = copies = texts = 0;
        // The result is not compared here. The counters and the option show which disc steps ran.
        Startup::PStartUp();
        EXPECT_EQ(texts, 1);
        EXPECT_EQ(supplementary, 1);
        EXPECT_FALSE(Configur::UserConfiguration.OptInstallSupplementryCDMaterial);
        // The index file stops the copy alone. The two other counts stay at 1 in both rounds.
        EXPECT_EQ(copies, indexed ? 0 : 1);
    }
    Startup::Hooks().AddSupplementaryMaterial.Reset();
    Startup::Hooks().CopyCDToHardDisk.Reset();
    Startup::Hooks().InitialAddCD.Reset();
    KyvTypes::CDPath = savedCD;
}

TEST_F(StartupTest, CurrentBibleNeedsABibleVersion)
{
    AddBible("TXT", mcBibleText);
    AddBible("NST", mcNonStdBible);
    // Entries 0 and 1 are a text module and a non-standard Bible. Neither is chosen by itself, so
    // the result is -1 until "KJV" arrives as entry 2.
    EXPECT_EQ(Startup::ChooseCurrentBible(), -1);
    Startup::ReportNoCurrentBible();
    EXPECT_EQ(env->Shown().size(), 1);
    AddBible("KJV", mcBible);
    EXPECT_EQ(Startup::ChooseCurrentBible(), 2);
    // Naming "NST" picks entry 1, ahead of the ordinary Bible at entry 2 and in spite of its
    // module code.
    KyvTypes::LanguageBibleVersion = "NST";
    EXPECT_EQ(Startup::ChooseCurrentBible(), 1) << "the language's Bible when it is catalogued";
    // The fixture does not restore this global, so leaving it set would change the choice in later
    // tests.
    KyvTypes::LanguageBibleVersion.clear();
}

TEST_F(StartupTest, DefaultDesktopRestoredOnce)
{
    Configur::IniRegistryWrite("LoadDefaultDesktop", "1");
    // The first call finds "1", restores the default desktop, writes "0" and returns true. The
    // second finds "0", loads the saved desktop and returns false, which gives one recorded call
    // of each kind.
    EXPECT_TRUE(Startup::LoadStartupDesktop());
    EXPECT_EQ(Configur::IniRegistryRead("LoadDefaultDesktop"), "0");
    EXPECT_FALSE(Startup::LoadStartupDesktop());
    EXPECT_EQ(Services::Calls().count("env.DeskTopRestoreDefault"), 1);
    EXPECT_EQ(Services::Calls().count("env.DeskTopLoad"), 1);
}

TEST_F(StartupTest, BldNoteWritesTheMapOnce)
{
    const QString folder = root + "/notes/";
    // "Old03" is empty and will be removed. "Old06" holds a subfolder, which is enough to keep it.
    QDir().mkpath(folder + "Old03");
    QDir().mkpath(folder + "Old06/kept");
    Startup::BldNote("Old", 80, folder);
    const QByteArray map = KyvTest::ReadAll(folder + "Old.Map");
    // A map is 3888 zero bytes followed by the number passed in, as four bytes with the lowest
    // first: 3888 + 4 = 3892.
    ASSERT_EQ(map.size(), 3892);
    EXPECT_EQ(map.left(3888), QByteArray(3888, '\0'));
    EXPECT_EQ(qFromLittleEndian<qint32>(map.constData() + 3888), 80);
    EXPECT_FALSE(QDir(folder + "Old03").exists()) << "an empty note folder goes";
    EXPECT_TRUE(QDir(folder + "Old06").exists());
    // The 5 must not reach the file, whose last four bytes still read 80.
    Startup::BldNote("Old", 5, folder);
    EXPECT_EQ(KyvTest::ReadAll(folder + "Old.Map"), map) << "an existing map stays";
    Startup::BldNote("Neg", -2, folder);
    // -2 in two's complement is FFFFFFFE, stored lowest byte first as FE FF FF FF.
    EXPECT_EQ(KyvTest::ReadAll(folder + "Neg.Map").right(4), QByteArray("\xFE\xFF\xFF\xFF", 4));
}

TEST_F(StartupTest, SetupDelDeletesOnlyInsideTheDataFolders)
{
    const QString user = KyvTypes::UDPath;
    const QString outside = root + "/outside/";
    QDir().mkpath(outside);
    QDir().mkpath(user + "sub");
    for (const QString &file : {user + "a.tmp", user + "b.tmp", user + "sub/old.txt", KyvTypes::SDPath + "s.txt",
                                outside + "victim.txt", outside + "victim2.txt"})
        KyvTest::WriteAll(file, "x");
    // "escape" lies in the user folder but leads out of it, so comparing the text of a path would
    // not be enough to protect victim.txt. "link.txt" is a link to a single file.
    QFile::link(outside, user + "escape");
    QFile::link(outside + "victim2.txt", user + "link.txt");
    // The lines cover a wildcard, a path relative to the user folder, the shared folder, a way out
    // through "..", an absolute path outside, one through a linked folder, a link itself and a
    // file that does not exist.
    KyvTest::WriteAll(user + "Setup.Del", (user + "*.tmp\r\nsub/old.txt\r\n" + KyvTypes::SDPath + "s.txt\r\n" +
                                           user + "../outside/victim.txt\r\n" + outside + "victim.txt\r\n" +
                                           user + "escape/victim.txt\r\n" + user + "link.txt\r\n" + user +
                                           "missing.txt\r\n")
                                              .toUtf8());
    Startup::ProcessSetupDel();
    for (const QString &gone : {user + "a.tmp", user + "b.tmp", user + "sub/old.txt", KyvTypes::SDPath + "s.txt"})
        EXPECT_FALSE(QFile::exists(gone)) << gone.toStdString();
    EXPECT_TRUE(QFile::exists(outside + "victim.txt"));
    EXPECT_TRUE(QFile::exists(outside + "victim2.txt")) << "a link is deleted as a link";
    // isSymLink looks at the link and not at its target, so it would notice a link that was left
    // behind.
    EXPECT_FALSE(QFileInfo(user + "link.txt").isSymLink());
    EXPECT_TRUE(Log().contains("Setup.Del line dropped (outside the data folders) <" + user + "../outside/victim.txt>"));
    EXPECT_TRUE(Log().contains("Setup.Del line dropped (outside the data folders) <" + outside + "victim.txt>"));
    EXPECT_TRUE(Log().contains("Startup.BldMsg Install file deleted <"));
    // Only the line whose file is not there yet stays for the next start.
    EXPECT_EQ(KyvTest::ReadAll(user + "Setup.Del"), (user + "missing.txt\r\n").toUtf8());
    // The last call runs without any list and only has to return.
    QFile::remove(user + "Setup.Del");
    Startup::ProcessSetupDel();
}

// ---------------------------------------------------------------- the window

TEST_F(StartupTest, WindowInBothModes)
{
    for (const bool mdi : {false, true}) {
        // The mode is chosen before the form is built, because the constructor decides whether
        // there is a QMdiArea.
        MdiCTL::SetMdiApplication(mdi);
        TMdiForm form(nullptr, false);
        EXPECT_EQ(form.findChild<QMdiArea *>() != nullptr, mdi);
        EXPECT_EQ(MdiCTL::MdiArea() != nullptr, mdi);
        EXPECT_EQ(form.findChildren<QToolButton *>(QRegularExpression("^FX\\d+$")).size(), 12);
        // Eight menus, the hidden Customer File menu and two hidden holders.
        EXPECT_EQ(form.menuBar()->actions().size(), 11);
        EXPECT_FALSE(form.isVisible()) << "hidden until start-up has finished";
        // The global follows the living window. The form is destroyed at the end of each round,
        // and after the loop the pointer is null.
        EXPECT_EQ(MdiForm, &form);
    }
    // The chosen mode is global as well and would otherwise carry over into the next test.
    MdiCTL::ResetMdiApplication();
    EXPECT_EQ(MdiForm, nullptr);
}

TEST_F(StartupTest, MenuInitChecksTheCommandTable)
{
    MdiCTL::SetMdiApplication(false);
    {
        // Each form has a block of its own, so that the first is gone before the second is built
        // and MdiForm names one window at a time.
        TMdiForm form(nullptr, false);
        form.MenuInit();
        EXPECT_TRUE(env->Shown().isEmpty()) << env->Shown().join('\n').toStdString();
        for (int id = 1; id <= MenuCommands::CommandCount; ++id)
            if (!MenuCommands::ItemName(id).isEmpty())
                EXPECT_NE(form.MenuItem(id), nullptr) << id;
    }
    {
        TMdiForm form(nullptr, false);
        // Destroying the action takes it out of the form's children, so MenuInit no longer finds
        // it. The error has to give the command's number, 41.
        delete form.findChild<QAction *>("ViewMaps");
        try {
            form.MenuInit();
            // Reached only if MenuInit did not throw. Without it the test would pass in silence.
            ADD_FAILURE() << "no error";
        } catch (const SystemError &error) {
            EXPECT_TRUE(error.Message().contains("Quorvel.MenuInit: Undefined MenuItem 41")) << error.Message().toStdString();
        }
    }
    MdiCTL::ResetMdiApplication();
}

TEST_F(StartupTest, CaptionsFromTheShippedMessageFile)
{
    // The order matters: the messages are loaded first, MenuInit then links the commands to their
    // menu items, and MenuTitleLoad puts the texts on those items.
    ASSERT_TRUE(Startup::Loadmsgs());
    MdiCTL::SetMdiApplication(false);
    TMdiForm form(nullptr, false);
    form.MenuInit();
    ASSERT_TRUE(form.MenuTitleLoad());
    EXPECT_EQ(form.MenuItem(miFileExit)->text(), "E&xit");
    EXPECT_EQ(form.MenuItem(miHelpAbout)->text(), "&About Valdrune");
    // Button 1 carries the caption of F2, so the button number is not the number of the key.
    EXPECT_TRUE(form.FunctionKeyButton(1)->text().startsWith("F2 - ")) << form.FunctionKeyButton(1)->text().toStdString();
    form.StandardShortCuts();
    EXPECT_EQ(form.MenuItem(miFileExit)->shortcut(), QKeySequence("Alt+F4"));

    // Commands without a built handler are disabled, the built ones enabled.
    form.EnableBuiltCommands();
    EXPECT_TRUE(form.MenuItem(miViewPassage)->isEnabled());
    EXPECT_FALSE(form.MenuItem(miSearchForWord)->isEnabled());

    // A picture to look at: the frame with its menus, function keys and client area.
    form.resize(900, 300);
    form.show();
    // The picture is not compared with anything, so a change of appearance does not fail the test.
    form.grab().save(KyvTest::BinaryDir() + "/shell/kyv-main-window.png");
    form.hide();
    MdiCTL::ResetMdiApplication();
}

TEST_F(StartupTest, ShortCaptionMessageKeepsDesignCaptionsAndShutsDown)
{
    QStringList body = {"Valdrune"};
    for (int id = 1; id <= 40; ++id)
        body << QStringLiteral("Cmd%1 $ T%1").arg(id);
    body << "/*";
    MsgsTest::WriteMessageFile(program + "Messages.Eng",
                               MsgsTest::MessageFileLines({{Msgs::FormValdruneParentForm, body}}));
    ASSERT_TRUE(Startup::Loadmsgs());
    MdiCTL::SetMdiApplication(false);
    TMdiForm form(nullptr, false);
    TShutDownCatcher catcher;
    // Has to be in place before MenuTitleLoad, which is the call that asks for the shut-down.
    form.installEventFilter(&catcher);
    form.MenuInit();
    // Remembers the text from the design, as the short message has no line for this command.
    const QString design = form.MenuItem(miHelpAbout)->text();
    EXPECT_FALSE(form.MenuTitleLoad());
    EXPECT_EQ(form.MenuItem(miFileExit)->text(), "Cmd19");
    EXPECT_EQ(form.MenuItem(miHelpAbout)->text(), design);
    // A posted message is delivered only when events are processed, so the catcher is checked
    // after this.
    QCoreApplication::processEvents();
    EXPECT_TRUE(catcher.caught) << "the program was told to shut down";
    MdiCTL::ResetMdiApplication();
}
