// The program's start-up and shut-down as kyv runs them: its own
// installation, the real routines of every folder, over a scratch data
// folder. The order tables name each step as it is recorded.
#include "apps/kyv/KyvInstall.h"
#include "apps/kyv/KyvStart.h"
#include "bookkeeping/BkRtns.h"
#include "core/CoreHooks.h"
#include "core/Initial.h"
#include "core/KyvTypes.h"
#include "core/MainForm.h"
#include "core/Services.h"
#include "core/Shutdown.h"
#include "core/StrngLst.h"
#include "core/UniCode.h"
#include "core/WinSysLog.h"
#include "core/multinst.h"
#include "engine/BibleFil.h"
#include "platform/Dialogs.h"
#include "testing/TestSupport.h"

#include <QFileInfo>
#include <QObject>

#include <gtest/gtest.h>

namespace {

// The initialiser order of InitialKYV, step by step, with the grouped
// initialisers of step 5 in their own order.
const QStringList InitialKyvRandomOrder = {
    "DpiAwaru.InitializationDpiAware",
    "Audio.InitializationAudio",
    "CCAT.InitializationCCat",
    "DirBkup.InitializationDirBkup",
    "DLLNotes.InitializationDLLNotes",
    "Editrtns.InitializationEditRtns",
    "Float.InitializationFloat",
    "FloatExt.InitializationFloatExt",
    "HebrewVerseMapping.InitializationHebrewVerseMapping",
    "Configur.InitializationConfigur",
    "LanguageTranslationTool.InitializationLanguageTranslationTool",
    "MoveParsings.InitializationMoveParsings",
    "Msgs.InitializationMsgs",
    "MwpCntrl.InitializationMwpControl",
    "Paths.InitializationPaths",
    "Resource.InitializationResource",
    "RyMenus.InitializationRYMenus",
    "Spell.InitializationSpell",
    "Strtstat.InitializationStrtStat",
    "Tools.InitializationTools",
    "Utils.InitializationUtils",
    "WinSys.InitializationWinSys",
};

// Not the mirror of the start-up group: common, CSrv and debug are finalised here although
// start-up initialises them as steps of their own (18, 16 and 14), while CCAT, Msgs or Strtstat
// have no entry. The order is alphabetical without regard to case, so "common" comes before
// "CSrv".
const QStringList FinalizationKyvRandomOrder = {
    "Audio.FinalizationAudio",
    "common.FinalizationCommon",
    "CSrv.FinalizationCSvr",
    "debug.FinalizationDebug",
    "DirBkup.FinalizationDirBkup",
    "DLLNotes.FinalizationDLLNotes",
    "Editrtns.FinalizationEditRtns",
    "Float.FinalizationFloat",
    "FloatExt.FinalizationFloatExt",
    "MoveParsings.FinalizationMoveParsings",
    "MwpCntrl.FinalizationMwpControl",
    "Paths.FinalizationPaths",
    "RyMenus.FinalizationRYMenus",
    "Spell.FinalizationSpell",
    "Tools.FinalizationTools",
    "Utils.FinalizationUtils",
    "WinSys.FinalizationWinSys",
};

// The numbers beside the names count steps, not list positions. Step 2 records two names and step
// 5 records its own name followed by the 22 of the group, so the 40 steps give 63 entries.
// Configur.LoadUserConfiguration stands twice, as steps 15 and 38, so the list must be compared
// with its repeats.
QStringList InitialKyvOrder()
{
    QStringList steps = {
        "DLLCalls.ElapsedTime",                       // 1
        "Application.Title", "Application.Initialize", // 2
        "StrngLst.InitialStrngLst",                   // 3
        "UniCode.InitialUnicodeTranslationTables",    // 4
        "Initial.InitialKyvRandom",                   // 5
    };
    steps += InitialKyvRandomOrder;
    steps += QStringList{
        "Initial.SetValidHotKeys",                    // 6
        "WinSys.InitialWinSys",                       // 7
        "KyvTypes.InitialKYVTypes",                   // 8
        "KyvTypes.SetDefaultFonts",                   // 9
        "BibleDat.InitialBibleDat",                   // 10
        "IOLib.InitialIOLib",                         // 11
        "BibleFil.InitialBibleCtl",                   // 12
        "KyvTypes.SetSystemPrivileges",               // 13
        "debug.InitializationDebug",                  // 14
        "Configur.LoadUserConfiguration",             // 15
        "CSrv.InitializationCSvr",                    // 16
        "Setup2.CheckPrerequisites",                  // 17 (only with a disc folder)
        "common.InitializationCommon",                // 18
        "Wine.InitialWine",                           // 19
        "ShellLnk.InitialShellLnk",                   // 20
        "clpbrd.InitialClpBrd",                       // 21
        "Startup.InitialStartUp",                     // 22
        "DLLInit.InitialDLLInit",                     // 23
        "DLLNotes.InitialDLLNotes",                   // 24
        "DLLCrypt.InitialRandom",                     // 25
        "KeyRtns.InitialKeyRtns",                     // 26
        "Compile.InitialCompileModule",               // 27
        "DirBkup.InitialDirectoryBackup",             // 28
        "poprtns.InitialPopRtns",                     // 29
        "MwpCntrl.InitialMwpCntrl",                   // 30
        "DictLib.InitialDictLib",                     // 31
        "GrkHeb.InitialGrkHeb",                       // 32
        "Jaws.InitialJaws",                           // 33
        "RichBox.InitialRichBox",                     // 34
        "Icons.InitialIcons",                         // 35
        "AnalyticalSymbols.InitialAnalyticalSymbols", // 36
        "Configur.SaveUserConfiguration",             // 37
        "Configur.LoadUserConfiguration",             // 38
        "SetUp.DoSetup",                              // 39
        "Audio.InitialAudio",                         // 40
    };
    return steps;
}

// The hooks that the routines above call on their own while they run
// (queries, not initialisers); the order tables leave them out, and so they
// leave out every other hook the real routines call on their way: the
// tables name the steps.
const QStringList Queries = {
    "WinSys.LogPixelsX",        "WinSys.FontFamilies",                  "Configur.IsPrinterFontAssigned",
    "Configur.IsEditorFontAssigned", "common.ScreenWidth",              "common.IsScreenRecorderActive",
    "Wine.IsWine",              "BibleFil.BibleCtlExists",              "Desktop.GetDeskTopPathAndFileName",
    "IOLib.IsFileReadOnly",     "BkRtns.ClientOpen",
};

// Reduces the recorded calls to the names in the tables, keeping their order and repeats.
// Finalisers are kept as well, so one that ran during start-up would show up as an extra entry. A
// name in neither table is dropped without a word: a new initialiser is checked only once it has
// been added to a table.
QStringList Initialisers()
{
    const QStringList steps = InitialKyvOrder() + FinalizationKyvRandomOrder;
    QStringList calls = Services::Calls();
    calls.removeIf([&](const QString &c) { return Queries.contains(c) || !steps.contains(c); });
    return calls;
}

// The hooks, seams and KyvTypes values are global and outlive a test, so the fixture resets them
// on both sides of each one. Tests set their seams and hooks after SetUp, then read what Services
// recorded.
class StartupOrder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset comes first because it calls Services::ResetAll, which must not follow the
        // installation of kyv's own hooks. The calls are cleared last, so that a test starts with
        // an empty record whatever the installation did.
        Reset();
        dataHome = KyvTest::ScratchDir("data");
        qputenv("XDG_DATA_HOME", dataHome.toUtf8());
        KyvInstall::InstallServices();
        Services::ClearCalls();
    }
    void TearDown() override
    {
        // Runs while XDG_DATA_HOME still names the scratch folder, so that a routine looking up
        // the user data folder during the reset does not get the real one.
        Reset();
        qunsetenv("XDG_DATA_HOME");
    }
    // SetUp calls this before anything has been initialised, so each step has to accept untouched
    // state. Clearing the seams also drops lambdas that refer to locals of a finished test, such
    // as checkedPath in FailedPrerequisitesEndStartUpAtStep17; they must not be called again.
    static void Reset()
    {
        Initial::StartSeams() = {};
        BibleFil::FreeBibleCtl();
        Services::ResetAll();
        Services::ClearCalls();
        KyvTypes::FinalKYVTypes();
        KyvTypes::CDPath.clear();
        WinSys::ResetLogState();
        multinst::ReleaseInstance();
    }
    QString dataHome;
};

TEST_F(StartupOrder, InitialKYVCallsTheInitialisersInTheTableOrder)
{
    Initial::StartSeams().DiscFolder = "/media/cdrom/"; // a disc folder makes step 17 run
    // The answer must be true for start-up to go on: false ends it at this step, and steps 18 to
    // 40 would be absent from the record.
    Initial::StartSeams().CheckPrerequisites = [](const QString &, bool) { return true; };
    ASSERT_TRUE(Initial::InitialKYV());
    EXPECT_EQ(Initialisers(), InitialKyvOrder());
    EXPECT_EQ(Initial::ApplicationTitle(), "Valdrune");
}

TEST_F(StartupOrder, PrerequisitesAreCheckedOnlyWithADiscFolder)
{
    ASSERT_TRUE(Initial::InitialKYV());
    QStringList expected = InitialKyvOrder();
    // Reset left the seams at their defaults, so there is no disc folder. The other 62 entries
    // must still come in the same order, which shows that leaving out step 17 shifts nothing else.
    expected.removeAll("Setup2.CheckPrerequisites");
    EXPECT_EQ(Initialisers(), expected);
}

TEST_F(StartupOrder, FailedPrerequisitesEndStartUpAtStep17)
{
    QString checkedPath;
    Initial::StartSeams().DiscFolder = "/media/cdrom/";
    // Holds checkedPath by reference, which is sound only because nothing calls the seam between
    // the end of this body and the Reset in TearDown.
    Initial::StartSeams().CheckPrerequisites = [&](const QString &path, bool isProgramFile) {
        checkedPath = path;
        EXPECT_FALSE(isProgramFile);
        return false;
    };
    EXPECT_FALSE(Initial::InitialKYV());
    EXPECT_EQ(checkedPath, "/media/cdrom/");
    // Being last in the filtered record means that none of steps 18 to 40 ran after the refusal.
    EXPECT_EQ(Initialisers().last(), "Setup2.CheckPrerequisites");
}

TEST_F(StartupOrder, InstallerRunEndsStartUpAfterLoggingPhase1)
{
    // True says that the set-up took over this run, so InitialKYV returns false although nothing
    // failed, and step 40, Audio.InitialAudio, is never reached.
    Initial::StartSeams().DoSetup = [] { return true; };
    EXPECT_FALSE(Initial::InitialKYV());
    EXPECT_EQ(Initialisers().last(), "SetUp.DoSetup");
    const QString log = QString::fromLatin1(KyvTest::ReadAll(KyvTypes::UDPath + "Startup.Log"));
    EXPECT_TRUE(log.contains("  Phase 1 Initialisation Completed\r\n")) << log.toStdString();
}

TEST_F(StartupOrder, InitialKYVSetsIdentityAndFolders)
{
    ASSERT_TRUE(Initial::InitialKYV());
    EXPECT_EQ(KyvTypes::ProgramVersion, "6.95.00.03");
    EXPECT_EQ(KyvTypes::NumericVersion, 695000300);
    EXPECT_EQ(KyvTypes::ProductName, "Valdrune");
    EXPECT_EQ(KyvTypes::UDPath, dataHome + "/Valdrune/");
    EXPECT_EQ(WinSys::GetStartupLogPath(), dataHome + "/Valdrune/Startup.Log");
    // After start-up the list holds one entry, 0, and is not empty; PShutdown is what leaves it
    // empty.
    EXPECT_EQ(KyvTypes::SearchVerseList, TVerseListArray{0});
    EXPECT_EQ(KyvTypes::PrintVerseLimit, 31102);
    EXPECT_GT(KyvTypes::Opt.GetFontSize(), 0);
}

TEST_F(StartupOrder, GroupedFinalisersRunInAlphabeticalOrder)
{
    // Called without InitialKYV before it, so the finalisers must also cope with units that were
    // never initialised. The group's own name, Initial.FinalizationKyvRandom, is in neither table
    // that Initialisers reads and so is not expected here.
    Initial::FinalizationKyvRandom();
    EXPECT_EQ(Initialisers(), FinalizationKyvRandomOrder);
}

// A main window as the core sees it, recording what shut-down asks of it.
class TFakeMainForm : public TMainForm {
public:
    QObject object;
    // Requests to the window are kept apart from the Services record. KillTimers and
    // FreeDictionaryForm go to that record instead, because their place among the other shut-down
    // steps is part of the order being tested.
    QStringList asked;
    QObject *WindowObject() override { return &object; }
    void KillTimers() override { Services::RecordCall("TMdiForm.KillTimers"); }
    void FreeDictionaryForm() override { Services::RecordCall("TMdiForm.FreeDictionaryForm"); }
    void CloseWindow() override { asked << "Close"; }
    bool IsMinimized() const override { return false; }
    void MinimizeForErrorBox() override {}
    void RestoreAfterErrorBox() override {}
    void BringToFrontForSecondCopy() override { asked << "Front"; }
    void SignalMultiInstance() override { asked << "Signal"; }
};

// Builds the expected record for a shut-down with a catalogue present and a bookkeeping client
// open; a test removes the names its own case leaves out. Without a window and without
// reconfiguring it has 37 entries. A main window adds 12, and reconfiguring replaces the one save
// by two deletions, so both together give 50.
QStringList PShutdownOrder(bool withMainForm, bool reconfigure)
{
    // This first query is the gate: when there is no catalogue, PShutdown ends here and records
    // nothing more.
    QStringList steps = {"BibleFil.BibleCtlExists"};
    if (withMainForm)
        steps += QStringList{"TMdiForm.KillTimers",       "UserBackup.ExecModuleBackups", "BasicEd.CloseAllBasicEditors",
                             "MdiCTL.SetActivateLock",    "Desktop.GetDeskTopPathAndFileName", "IOLib.IsFileReadOnly",
                             "env.EnvDeskTopSave",        "MdiCTL.MdiCloseAll",          "TMdiForm.FreeDictionaryForm",
                             "MultiMed.MultiMediaClose",  "FServer.CloseServerTransportLayer", "Dctnry.FinalizationDctnry"};
    steps += QStringList{"KeyRtns.FinalizeKeyRtns", "DLLCalls.KyvEnd", "Application.HelpCommand(HELP_QUIT)",
                         "BibleFil.BibleCtlExists", "NonStdBL.DeleteAssociatedNonStandardBibleModule"};
    if (reconfigure)
        steps += QStringList{"TBibleCtl.DeleteControlFile", "BibleFil.DeleteBibleCtlFiles"};
    else
        steps += QStringList{"TBibleCtl.FileSave"};
    steps += QStringList{"BibleFil.FreeBibleCtl", "Msgs.EndMessages",  "BibleDat.FinalBibleDat", "DictLib.FinalDictLib",
                         "BkRtns.ClientOpen",     "BkRtns.ResetBooks", "IOLib.VBCloseAll",       "IOLib.FinalIOLib",
                         "Strtstat.FinalStartupStatus", "clpbrd.FinalClpBrd", "RichBox.FinalRichBox",
                         "ShellLnk.FinalShellLnk", "Initial.FinalizationKyvRandom"};
    steps += FinalizationKyvRandomOrder;
    return steps;
}

// The shut-down's steps among the recorded calls (with the queries it asks
// itself), leaving out the hooks its real routines call on their way.
QStringList ShutdownSteps()
{
    // Joins both endings, so that a control file saved during a reconfigure, or deleted without
    // one, stays in the record and fails the comparison. The window's steps are included for the
    // same reason, even in the test that has no window.
    const QStringList steps = PShutdownOrder(true, true) + PShutdownOrder(true, false);
    QStringList calls = Services::Calls();
    calls.removeIf([&](const QString &c) { return !steps.contains(c); });
    return calls;
}

// The order with a main window that had its windows loaded: the text
// windows' own close (MdiCTL.MdiCloseAll) asks the note editors to close as
// well, through their hook.
QStringList WithWindowsClosed(QStringList order)
{
    // Needs an order that contains MdiCTL.MdiCloseAll: were it absent, indexOf would give -1 and
    // the name would land at the front. For PShutdownOrder(true, false) it is at index 8, so the
    // second closing of the editors goes in at 9, while the first stays at 3.
    order.insert(order.indexOf("MdiCTL.MdiCloseAll") + 1, "BasicEd.CloseAllBasicEditors");
    return order;
}

// A list as one line a name, for a readable failure.
std::string Lines(const QStringList &names) { return names.join(u'\n').toStdString(); }

TEST_F(StartupOrder, PShutdownRunsItsStepsInOrder)
{
    // Creates the catalogue that PShutdown asks for first; without it none of the steps below
    // would run.
    Services::BibleFil.InitialBibleCtl();
    TFakeMainForm form;
    form.MdiLoaded = true;
    form.EnvLoaded = true;
    form.DeskTopTitle = "Study";
    form.BookMarks = StrngLst::TStringListCreate("Test.PShutdown:BookMarks");
    // The global points to an object on this test's stack, so it must be null again before the
    // test ends. Here PShutdown does that, as checked below.
    MdiForm = &form;
    QString savedDesktop;
    // A hook given a new body is still recorded under its name, so the save keeps its place in the
    // order while the lambda takes the file name and writes nothing.
    Services::Shell.EnvDeskTopSave.Set([&](const QString &file, const QString &caller) {
        savedDesktop = file;
        EXPECT_EQ(caller, "Shutdown.PShutDown");
        return true;
    });
    // Opens the bookkeeping client, on which BkRtns.ResetBooks depends; with none open the step is
    // left out, as in PShutdownWithoutMainWindowOrCatalogue.
    BkRtns::InitialBkRtns("Test.PShutdown");
    KyvTypes::SearchVerseList = {1, 5};
    KyvTypes::AlternateVersions = {3};
    // Asked before the calls are cleared, because this query is itself one of the shut-down's
    // steps and would otherwise appear once too often.
    const QString desktop = Services::Shell.GetDeskTopPathAndFileName("Study");
    Services::ClearCalls();

    Shutdown::PShutdown();

    EXPECT_EQ(Lines(ShutdownSteps()), Lines(WithWindowsClosed(PShutdownOrder(true, false))));
    EXPECT_EQ(MdiForm, nullptr);
    EXPECT_FALSE(form.MdiLoaded);
    EXPECT_EQ(form.BookMarks, nullptr);
    EXPECT_EQ(savedDesktop.toStdString(), desktop.toStdString());
    EXPECT_FALSE(BkRtns::ClientOpen());
    const QString log = QString::fromLatin1(KyvTest::ReadAll(KyvTypes::UDPath + "Startup.Log"));
    EXPECT_TRUE(log.contains("BkRtns.ResetBooks Sender=Shutdown")) << log.toStdString();
    EXPECT_TRUE(KyvTypes::SearchVerseList.isEmpty());
    EXPECT_TRUE(KyvTypes::AlternateVersions.isEmpty());
    EXPECT_FALSE(Services::BibleFil.BibleCtlExists());
}

TEST_F(StartupOrder, PShutdownKeepsAReadOnlyDesktopAndDeletesTheCatalogueOnReconfigure)
{
    Services::BibleFil.InitialBibleCtl();
    // Only the save drops out for a read-only desktop. The path query and this query come before
    // it and stay in the expected order.
    Services::IOLibFiles.IsFileReadOnly.Set([](const QString &) { return true; });
    BkRtns::InitialBkRtns("Test.PShutdown");
    TFakeMainForm form;
    form.MdiLoaded = true;
    form.EnvLoaded = true;
    MdiForm = &form;
    KyvTypes::ReconfigureOnShutDown = true;
    Services::ClearCalls();
    Shutdown::PShutdown();
    QStringList expected = PShutdownOrder(true, true);
    expected.removeAll("env.EnvDeskTopSave");
    EXPECT_EQ(Lines(ShutdownSteps()), Lines(WithWindowsClosed(expected)));
    // Shut-down takes the request back once it has carried it out, so the flag does not carry over
    // to a later shut-down.
    EXPECT_FALSE(KyvTypes::ReconfigureOnShutDown);
}

TEST_F(StartupOrder, PShutdownWithoutMainWindowOrCatalogue)
{
    Services::BibleFil.InitialBibleCtl();
    Services::ClearCalls();
    Shutdown::PShutdown();
    QStringList expected = PShutdownOrder(false, false);
    expected.removeAll("BkRtns.ResetBooks"); // no bookkeeping client was open
    EXPECT_EQ(Lines(ShutdownSteps()), Lines(expected));

    Services::ClearCalls();
    Shutdown::PShutdown(); // the catalogue is gone now: nothing at all
    // The first run freed the catalogue, so the second stops at the gate with a single entry. A
    // repeated shut-down therefore finalises nothing twice.
    EXPECT_EQ(ShutdownSteps(), QStringList{"BibleFil.BibleCtlExists"});
}

TEST_F(StartupOrder, MainFormCloseReportsAFailingShutdownAndGoesOn)
{
    Services::BibleFil.InitialBibleCtl();
    Platform::TScopedScriptedDialogs dialogs;
    // KyvEnd comes directly after KeyRtns.FinalizeKeyRtns, so the exception leaves PShutdown near
    // its start and the catalogue and library finalisers after it do not run. MainFormClose has to
    // catch it and turn it into the one box expected below.
    Services::DLLCalls.KyvEnd.Set([] { throw std::runtime_error("engine"); });
    // The shut-down stops half-way: the lists its finalisers free are still
    // there, which the string-list report would show in a second box.
    Services::StrngLst.FinalStngLst.Set([] {});
    // The box's text bare, without the note line the program's messages add.
    Services::Msgs.ReportMessage.Reset();
    Services::Msgs.CopyMessageToClipboard.Reset();
    Shutdown::MainFormClose();
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_EQ(dialogs->Shown()[0].Text, Shutdown::FormCloseErrorText);
    // The string lists are finalised even after the failure, and as the last recorded call. The
    // empty body set above does not keep the call out of the record.
    EXPECT_EQ(Services::Calls().last(), "StrngLst.FinalStngLst");
}

TEST_F(StartupOrder, ForceReconfigureClosesOnlyAFullyShownMainWindow)
{
    TFakeMainForm form;
    MdiForm = &form;
    Shutdown::ForceReconfigureAndShutDown();
    // The flag is set even when the window is not yet fully shown and is not asked to close, so
    // the request is not lost.
    EXPECT_TRUE(KyvTypes::ReconfigureOnShutDown);
    EXPECT_TRUE(form.asked.isEmpty());
    form.FormShowExitCompleted = true;
    Shutdown::ForceReconfigureAndShutDown();
    // One entry after two calls: the first call asked for nothing, and the second asked once.
    EXPECT_EQ(form.asked, QStringList{"Close"});
    // No shut-down runs in this test to clear the global, and form is about to be destroyed, so
    // TearDown would otherwise run with a dangling pointer.
    MdiForm = nullptr;
}

} // namespace
