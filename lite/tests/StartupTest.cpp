// Start-up and shut-down of the reader: the unit orders, the creation steps,
// the configuration check, exceptions in event handlers and in start-up, and
// the program itself run as a process.
#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/Debug.h"
#include "lite/data/core/Global.h"
#include "lite/data/core/StandIns.h"
#include "lite/data/db/DataBase.h"
#include "lite/tests/LiteTestSupport.h"
#include "lite/ui/main/Form_Main.h"
#include "lite/ui/main/Initial.h"
#include "lite/ui/main/KyvLite.h"

#include <QScreen>
#include <QCoreApplication>
#include <QFile>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QThread>

namespace {

using LiteTest::ReaderTest;

// Compared in full with the dialog's text, so any change to the program's wording, even in its
// spacing, has to be made here too.
const QString kConfigurationMessage = QStringLiteral(
    "KYVLite not properly configured by Valdrune.  In Valdrune \"Tools/Copy to Handheld Device\" copy a Bible "
    "to KYVLite BEFORE using it. See Valdrune \"Help/What Is New\" for more information on using KYVLite.");

// Turns step numbers, counted from one, into the names the form logs: {1, 7} gives the first and
// the seventh line of the list. A number outside 1 to 24 is not allowed.
QStringList CreationSteps(const QList<int> &numbers)
{
    // Each name carries its own number. A step put in the middle shifts the later ones, and then
    // the number lists in the tests and the step 9 of the start-up exception test must follow.
    const QStringList all = {"1 Initial.InitializeUnits",
                             "2 Form_Main.AttachExceptionHandler",
                             "3 DbConfiguration.DeployFilesExecute",
                             "4 Form_Main.ShowHourglass",
                             "5 SysMessages.ShowMessage",
                             "6 Form_Main.InitializeGlobalVariables",
                             "7 Form_Main.CheckForValidConfiguration",
                             "8 Form_Main.SetTabFonts",
                             "9 SysMessages.SysMessagesInitialize",
                             "10 Form_Main.SetCaption",
                             "11 Form_Main.SetDesktopSize",
                             "12 DbConfiguration.Create",
                             "13 DbConfiguration.VerifyModulesInConfiguration",
                             "14 User.Create",
                             "15 Form_Main.FormMainInitialize",
                             "16 FM.SetFormDefaults",
                             "17 Form_BookMark.GetCurrentBookmarkPath",
                             "18 Form_Main.ConfigureContextMenus",
                             "19 Form_BookMark.LoadUserSettings",
                             "20 User.FormMainLoad",
                             "21 Form_Main.SelectWindowsTabForModule",
                             "22 History.Pop",
                             "23 Form_Main.FormOpened",
                             "24 IOLib.ApplicationCheckForValidWindowsSystem"};
    QStringList steps;
    for (int n : numbers)
        steps << all.at(n - 1);
    return steps;
}

// Both ends are included, and a start past the end gives an empty list. Range(1, 24, {5}) gives 23
// numbers, 1 to 4 and 6 to 24.
QList<int> Range(int from, int to, QList<int> skip = {})
{
    QList<int> numbers;
    for (int n = from; n <= to; ++n)
        if (!skip.contains(n))
            numbers << n;
    return numbers;
}

class StartupTest : public ReaderTest {
protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        // Creating the form starts the units itself, Debug among them, so Debug is ended here
        // first.
        Debug::Finalize();
        // Tests compare the whole sequence log, so nothing from an earlier test may remain in it.
        Initial::ClearSequenceLog();
        // This flag outlives a form; left set by the reset test, it would keep later closes from
        // saving.
        Form_Main::ResetRequested = false;
    }
    // The step hook and the exception event are static and outlast the test. A hook left in place
    // would throw again at step 9 of the next form made.
    void TearDown() override
    {
        TFormMain::SetStepHook({});
        Form_Main::SetExceptionEvent({});
        ReaderTest::TearDown();
    }
    // The system dictionary's folder and the message file that Kyv's preparation leaves.
    // The message file, as beside an installed reader.
    void MakeMessageFile()
    {
        // Making a folder that exists already succeeds, but QFile::copy does not overwrite, so
        // this can run only once on a data folder. MakeDictionary calls it, and a test should not
        // call both.
        ASSERT_TRUE(QDir().mkpath(DataFolder()));
        ASSERT_TRUE(QFile::copy(QStringLiteral(LITE_MESSAGE_FILE), DataFolder() + "KYVMsgs.Eng"));
    }
    // The system dictionary's folder and a small compiled module as the base
    // module the message file names.
    void MakeDictionary()
    {
        MakeMessageFile();
        // The folder stays empty: its presence is enough for the configuration check to pass in
        // these tests.
        ASSERT_TRUE(QDir().mkpath(DataFolder() + "KYVDct00"));
        // The small Marks fixture is copied under the name KJV, which keeps start-up quick while
        // the expected base module is there.
        ASSERT_TRUE(LiteTest::CopyFolder(LiteTest::FixturesDir() + "/Marks", DataFolder() + "KJV"));
    }
};

TEST(StartupOrderTest, UnitOrdersAreFixed)
{
    // The names are compared letter by letter, unusual spellings such as "ClipBoard.Intialize"
    // included.
    EXPECT_EQ(Initial::InitializeOrder(),
              (QStringList{"IOLib.Initialize", "DBGlobal.InitializeGlobal", "Global.InitializeGlobal",
                           "Debug.Initialize", "ClipBoard.Intialize", "DB.initialize", "Fonts.Initialize",
                           "Form_Library.Initialize", "Form_Main.Initialize", "Format.Initialize",
                           "Forms_Modal.Initialize", "History.Initialize", "Paint.Initialize",
                           "PaintDictionary.initialize"}));
    // Not the start order reversed: Debug starts fourth but ends last, after the other units have
    // finished.
    EXPECT_EQ(Initial::FinalizeOrder(),
              (QStringList{"DB.Finalize", "Fonts.Finalize", "Form_Library.Finalize", "Form_Main.Finialize",
                           "Format.Finalize", "Forms_Modal.Finalize", "History.HistoryFinalize",
                           "PaintDictionary.Finalize", "SysMessages.SysMessagesFinalize", "Debug.Finalize"}));
}

TEST_F(StartupTest, WithoutTheSystemDictionaryTheReaderSaysSoAndCloses)
{
    MakeMessageFile();
    TFormMain form;
    form.FormCreate();
    EXPECT_EQ(LiteTest::ShownTexts(**dialogs_), QStringList{kConfigurationMessage});
    // Step 7, the check, leads straight to 24; the steps that read modules and settings are left
    // out.
    EXPECT_EQ(form.CreationLog(), CreationSteps({1, 2, 3, 4, 6, 7, 24}));
    EXPECT_TRUE(form.FormShutDown);
    EXPECT_FALSE(form.FormOpen);
    // The units have already ended when FormCreate returns, with no call to close.
    EXPECT_EQ(Initial::SequenceLog(), Initial::InitializeOrder() + Initial::FinalizeOrder());
    EXPECT_FALSE(QFile::exists(DataFolder() + "Bookmarks/KYVLite Bookmark.Usr"));
    // The handler attached in step 2 must be gone again after the shut-down.
    EXPECT_FALSE(Form_Main::ExceptionEvent());
}

// The close frees every module database before the units end, so the end's
// leak check finds none; one made after the close is reported and freed there.
TEST_F(StartupTest, TheCloseFreesTheDatabasesAndTheEndReportsAnyLeft)
{
    MakeDictionary();
    {
        // The block destroys the form before the second half, which ends the units by hand.
        TFormMain form;
        form.FormCreate();
        // The pointers are dropped on purpose: freeing these two is the close's task, and the
        // count of 0 below proves it done.
        DB::DatabaseCreate();
        DB::DatabaseCreate();
        form.close();
        EXPECT_EQ(DB::DatabaseCount(), 0);
        EXPECT_TRUE((**dialogs_).Shown().isEmpty());
    }
    // The close has switched tracing off, so it is switched on again for what follows.
    Global::SetTracing(true);
    TDataBase *late = DB::DatabaseCreate();
    // The report names a database by its path, so this one gets a path that can be recognised.
    late->Path = QStringLiteral("/modules/Late/");
    // Frees the late database as well as reporting it, so the pointer must not be used after this
    // line.
    Initial::FinalizeUnits();
    EXPECT_EQ(DB::DatabaseCount(), 0);
    const QStringList shown = LiteTest::ShownTexts(**dialogs_);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("DB object not freed: /modules/Late/"))) << shown[0].toStdString();
}

TEST_F(StartupTest, WithTheSystemDictionaryEveryStepRunsInOrder)
{
    MakeDictionary();
    {
        TFormMain form;
        form.FormCreate();
        EXPECT_TRUE((**dialogs_).Shown().isEmpty()) << LiteTest::ShownTexts(**dialogs_).join("\n").toStdString();
        // Step 5, the message, is the only one left out of a start that goes well.
        EXPECT_EQ(form.CreationLog(), CreationSteps(Range(1, 24, {5})));
        EXPECT_EQ(form.windowTitle(), Form_Main::Caption());
        EXPECT_TRUE(form.windowTitle().startsWith(QStringLiteral("Valdrune Lite Version 1.01 (")));
        EXPECT_TRUE(form.windowTitle().endsWith(QLatin1Char(')')));
        // 1024 x 768 where the screen's available area holds it with a frame,
        // else smaller: never past that area.
        const QRect area = form.screen()->availableGeometry();
        // The allowance of 16 by 40 is for the window frame, so the exact size is demanded only
        // from an area of 1040 x 808 upwards. The limits below hold on smaller screens too.
        if (area.width() >= 1024 + 16 && area.height() >= 768 + 40)
            EXPECT_EQ(form.size(), QSize(1024, 768));
        EXPECT_LE(form.width(), 1024);
        EXPECT_LE(form.height(), 768);
        EXPECT_TRUE(area.contains(form.frameGeometry()));
        EXPECT_TRUE(form.FormOpen);
        EXPECT_EQ(form.ResizeInfo.Width, -1.0f);
        // Only the start entries so far; the end entries must come from the close below and not
        // earlier.
        EXPECT_EQ(Initial::SequenceLog(), Initial::InitializeOrder());
        form.close();
        EXPECT_EQ(Initial::SequenceLog(), Initial::InitializeOrder() + Initial::FinalizeOrder());
        // The first close writes the first bookmark.
        EXPECT_TRUE(QFile::exists(DataFolder() + "Bookmarks/KYVLite Bookmark.Usr"));
        EXPECT_FALSE(Global::Tracing());
    }
    // The close leaves tracing off for the whole process, so it is put back for later tests.
    Global::SetTracing(true);
}

TEST_F(StartupTest, AfterAResetTheCloseSavesNoSettings)
{
    MakeDictionary();
    TFormMain form;
    form.FormCreate();
    // The one difference from the test above, where the same close writes the bookmark.
    Form_Main::ResetRequested = true;
    form.close();
    EXPECT_FALSE(QFile::exists(DataFolder() + "Bookmarks/KYVLite Bookmark.Usr"));
    Global::SetTracing(true);
}

// Throws only for the User event and passes others on to QObject, so one object can test both a
// failing handler and normal delivery.
class TThrowingObject : public QObject {
public:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User) {
            // Puts a known name on the routine trace, which the report must then show as its first
            // line.
            Global::TRoutine trace("Paint.PaintText");
            throw std::runtime_error("painter broke");
        }
        return QObject::event(e);
    }
};

TEST_F(StartupTest, ExceptionsInEventHandlersAreReportedAndTheReaderGoesOn)
{
    MakeDictionary();
    TFormMain form;
    form.FormCreate();
    TThrowingObject target;
    QEvent first(QEvent::User);
    // sendEvent delivers at once, so the report is complete when it returns, and the exception
    // must not come out of this call.
    QCoreApplication::sendEvent(&target, &first);
    // A reference to the live list: the second report appears in it without asking again.
    const auto &shown = (**dialogs_).Shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].Text.startsWith(QStringLiteral("painter broke\r\n1   Paint.PaintText\r\n2   ")))
        << shown[0].Text.toStdString();
    EXPECT_EQ(shown[0].Kind, Platform::TDialogKind::MessageBox);
    EXPECT_TRUE(Log().contains(QStringLiteral("<painter broke\r\n1   Paint.PaintText")));

    // The same exception once more is reported another way: a system error box with the bare
    // message, and a log line that calls it unhandled.
    QEvent second(QEvent::User);
    QCoreApplication::sendEvent(&target, &second);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1].Text, QStringLiteral("painter broke"));
    EXPECT_EQ(shown[1].Kind, Platform::TDialogKind::SystemErrorBox);
    EXPECT_TRUE(Log().contains(QStringLiteral("<Unhandled exception: painter broke>")));
    EXPECT_TRUE(Global::Tracing());

    // Still running: ordinary events are delivered.
    QEvent ordinary(QEvent::None);
    // QObject does not handle this event and answers false, so false here means that it arrived
    // and nothing was thrown.
    EXPECT_FALSE(QCoreApplication::sendEvent(&target, &ordinary));
    form.close();
    Global::SetTracing(true);
}

TEST_F(StartupTest, AnExceptionInStartUpWritesTheErrorReport)
{
    MakeDictionary();
    // Set before the form exists, since the steps run while it is being created. Step 9 is where
    // the message file is opened, so the made-up failure falls in its natural place.
    TFormMain::SetStepHook([](int step) {
        if (step == 9) {
            Global::TRoutine trace("SysMessages.SysMessagesInitialize");
            Debug::ShowRuntimeError(QStringLiteral("Unable to open message file: "), QStringLiteral("KYVMsgs.Eng"));
        }
    });
    // Takes a function that makes the form, not a finished form, so that creation too happens
    // inside the block that catches exceptions.
    const int code = KyvLite::ProgramBlock([] { return std::make_unique<TFormMain>(); });
    EXPECT_EQ(code, 1);
    const QString report = QString::fromUtf8(LiteTest::ReadAll(DataFolder() + "KYVLite.Err"));
    // The report names the cause, not only the kind of error.
    const QString first = QStringLiteral("*KyvLite*: KyvLite Runtime Error: Unable to open message file:  <KYVMsgs.Eng>");
    EXPECT_TRUE(report.startsWith(first + QStringLiteral("\r\n\r\nStack Trace"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Routine History\r\n1   ")));
    EXPECT_TRUE(report.contains(QStringLiteral("SysMessages.SysMessagesInitialize")));
    // The history also lists routines that had already returned, such as this one from step 1.
    EXPECT_TRUE(report.contains(QStringLiteral("Debug.Initialize")));
    const QStringList shown = LiteTest::ShownTexts(**dialogs_);
    // One failure gives two dialogs: first the plain cause, then the text that also opens the
    // report file.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Unable to open message file:  <KYVMsgs.Eng>")));
    EXPECT_TRUE(shown[1].startsWith(first + QStringLiteral("\r\n\r\nStack Trace")));
}

// The program as a process, in a scratch data folder.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        xdg_ = LiteTest::ScratchDir(QStringLiteral("xdg"));
        // Only named here, not created, so the first test also shows that the program makes its
        // own data folder.
        data_ = xdg_ + "/ValdruneLite";
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert("XDG_DATA_HOME", xdg_);
        env_.insert("QT_QPA_PLATFORM", "offscreen");
        // Answers given in advance for up to three dialogs, as nobody is there to press a button.
        env_.insert("KYV_DIALOG_ANSWERS", "OK,OK,OK");
        // QProcess keeps a copy of the environment, so every variable has to be set before this
        // line.
        process_.setProcessEnvironment(env_);
        process_.setProgram(QStringLiteral(LITE_KYVLITE));
    }
    QString xdg_, data_;
    QProcessEnvironment env_;
    QProcess process_;
};

TEST_F(ProgramTest, WithoutTheSystemDictionaryOnlyTheLogIsWritten)
{
    process_.start();
    // A dialog left waiting or a hung shut-down shows as a failure after a minute instead of
    // blocking the run.
    ASSERT_TRUE(process_.waitForFinished(60000));
    EXPECT_EQ(process_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process_.exitCode(), 0) << process_.readAllStandardError().toStdString();
    // The exact list of entries: any other file or folder, a settings file for example, fails the
    // test.
    EXPECT_EQ(QDir(data_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"KYVLite.Log"});
    const QString log = QString::fromLatin1(LiteTest::ReadAll(data_ + "/KYVLite.Log"));
    EXPECT_TRUE(log.contains(QStringLiteral("answered OK: KYVLite not properly configured by Valdrune.")))
        << log.toStdString();
}

TEST_F(ProgramTest, ARunningReaderClosesInOrderOnTerminate)
{
    // The empty folder is all this run gets, and it is enough to take the program past the
    // configuration check.
    ASSERT_TRUE(QDir().mkpath(data_ + "/KYVDct00"));
    process_.start();
    ASSERT_TRUE(process_.waitForStarted(30000));
    // Ask it to end once it has its termination handler (its SIGTERM bit is caught).
    const QString status = QStringLiteral("/proc/%1/status").arg(process_.processId());
    bool ready = false;
    // Up to 600 looks 100 ms apart, so about a minute for the start. Being started as a process
    // does not yet mean that the handler is in place.
    for (int i = 0; i < 600 && !ready; ++i) {
        // SigCgt is a hexadecimal mask in which signal n has bit n - 1. SIGTERM is 15, so bit 14
        // is tested: 0x4000 means caught. The 7 skips the label "SigCgt:".
        for (const QByteArray &line : LiteTest::ReadAll(status).split('\n'))
            if (line.startsWith("SigCgt:"))
                ready = (line.mid(7).trimmed().toULongLong(nullptr, 16) & (1ull << 14)) != 0;
        if (!ready)
            QThread::msleep(100);
    }
    ASSERT_TRUE(ready);
    // Sends SIGTERM. Without a handler this would kill the process, and the exit status below
    // would then be a crash and not a normal exit.
    process_.terminate();
    ASSERT_TRUE(process_.waitForFinished(60000));
    EXPECT_EQ(process_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process_.exitCode(), 0) << process_.readAllStandardError().toStdString();
    EXPECT_FALSE(QFile::exists(data_ + "/KYVLite.Err"));
}

} // namespace
