// Real copies of kyv: meeting (or not meeting) each other through the
// single-instance check, and opening their first passage window. Each copy gets its own XDG_DATA_HOME, which decides
// its user data folder; dialogs are answered by KYV_DIALOG_ANSWERS.
#include "compiler/KjvModule.h"
#include "core/multinst.h"
#include "testing/TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr int StartTimeoutMs = 90000;

QString KyvBinary() { return KyvTest::BinaryDir() + "/apps/kyv/kyv"; }

QString LogOf(const QString &dataHome)
{
    return QString::fromLatin1(KyvTest::ReadAll(dataHome + "/Valdrune/Startup.Log"));
}

bool WaitForLog(const QString &dataHome, const QString &text, int count = 1, int timeoutMs = StartTimeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (LogOf(dataHome).count(text) >= count)
            return true;
        QThread::msleep(50);
    }
    return false;
}

// A first run compiles the King James Bible into the user data folder, which
// takes long under the sanitizers; these tests are about the instance check,
// so each data folder starts with the module this build tree already compiled.
void SeedDefaultLibrary(const QString &dataHome)
{
    const QString target = dataHome + "/Valdrune/KJV/";
    if (QFileInfo::exists(target + "Version.Dat"))
        return;
    QString error;
    const QString module = KjvModule::Folder(&error);
    ASSERT_FALSE(module.isEmpty()) << error.toStdString();
    ASSERT_TRUE(QDir().mkpath(target));
    for (const QString &name : QDir(module).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(module + name, target + name)) << name.toStdString();
}

// An installation whose user has accepted the first-start notice, so that a
// copy without scripted answers never waits on it.
void SeedAcceptedNotice(const QString &dataHome)
{
    const QString ini = dataHome + "/Valdrune/User.Ini";
    if (!QFileInfo::exists(ini)) {
        ASSERT_TRUE(KyvTest::WriteAll(ini, "[Configure]\r\nDoNotShowSplashMenu=1\r\n"));
    }
}

class MultiInstanceProcesses : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists(KyvBinary()))
            GTEST_SKIP() << "kyv is not built";
    }
    void TearDown() override
    {
        for (auto &p : processes) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(30000))
                    p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    QProcess &Start(const QString &dataHome, const QString &answers = QString(),
                    const QList<std::pair<QString, QString>> &extra = {}, bool noticeAccepted = true)
    {
        SeedDefaultLibrary(dataHome);
        if (noticeAccepted)
            SeedAcceptedNotice(dataHome);
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", dataHome);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // Leak checks belong to the unit tests; here only behaviour counts.
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        if (!answers.isEmpty())
            env.insert("KYV_DIALOG_ANSWERS", answers);
        else
            env.remove("KYV_DIALOG_ANSWERS");
        env.remove("KYV_OPEN_PASSAGE");
        for (const auto &[name, value] : extra)
            env.insert(name, value);
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(KyvBinary(), {});
        EXPECT_TRUE(process->waitForStarted(30000));
        processes.push_back(std::move(process));
        return *processes.back();
    }

    // Asks a copy to end in order (its main window closes and shuts down).
    static void Stop(QProcess &p, const QString &dataHome, int closesBefore)
    {
        p.terminate();
        ASSERT_TRUE(p.waitForFinished(StartTimeoutMs));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
        EXPECT_EQ(LogOf(dataHome).count("TMdiForm.FormClose"), closesBefore + 1);
    }

    std::vector<std::unique_ptr<QProcess>> processes;
};

TEST_F(MultiInstanceProcesses, SecondCopyOnTheSameFolderAsksAndEndsOnYes)
{
    const QString shared = KyvTest::ScratchDir("shared");
    const QString other = KyvTest::ScratchDir("other");

    QProcess &first = Start(shared);
    ASSERT_TRUE(WaitForLog(shared, "TMdiForm.CM_Initialization")) << LogOf(shared).toStdString();

    QProcess &second = Start(shared, "Yes");
    ASSERT_TRUE(second.waitForFinished(StartTimeoutMs));
    EXPECT_EQ(second.exitCode(), 0);
    const QString question = "Dialog \"Valdrune\" answered Yes (from KYV_DIALOG_ANSWERS): " + multinst::QuestionText;
    EXPECT_TRUE(LogOf(shared).contains(question)) << LogOf(shared).toStdString();
    // The first copy came to the front; the second never made a main window.
    EXPECT_TRUE(WaitForLog(shared, "TMdiForm.SignalMultiInstance"));
    EXPECT_EQ(LogOf(shared).count("TMdiForm.FormCreate"), 1);
    EXPECT_EQ(first.state(), QProcess::Running);

    // A copy on another user data folder is independent: no question, it runs.
    QProcess &independent = Start(other, "Yes");
    ASSERT_TRUE(WaitForLog(other, "TMdiForm.CM_Initialization")) << LogOf(other).toStdString();
    EXPECT_FALSE(LogOf(other).contains("Dialog"));
    EXPECT_EQ(independent.state(), QProcess::Running);
    EXPECT_EQ(first.state(), QProcess::Running);

    Stop(independent, other, 0);
    Stop(first, shared, 0);
}

TEST_F(MultiInstanceProcesses, SecondCopyAnsweringNoRunsOnAndAThirdStillFindsTheFirst)
{
    const QString shared = KyvTest::ScratchDir("shared");

    QProcess &first = Start(shared);
    ASSERT_TRUE(WaitForLog(shared, "TMdiForm.CM_Initialization"));

    QProcess &second = Start(shared, "No");
    ASSERT_TRUE(WaitForLog(shared, "TMdiForm.CM_Initialization", 2)) << LogOf(shared).toStdString();
    EXPECT_TRUE(LogOf(shared).contains("answered No (from KYV_DIALOG_ANSWERS): Two copies of Valdrune are running."));
    EXPECT_EQ(second.state(), QProcess::Running);
    EXPECT_FALSE(LogOf(shared).contains("TMdiForm.SignalMultiInstance"));

    QProcess &third = Start(shared, "Yes");
    ASSERT_TRUE(third.waitForFinished(StartTimeoutMs));
    EXPECT_EQ(third.exitCode(), 0);
    EXPECT_TRUE(WaitForLog(shared, "TMdiForm.SignalMultiInstance"));
    EXPECT_EQ(LogOf(shared).count("TMdiForm.SignalMultiInstance"), 1) << "only the holder answers";

    Stop(second, shared, 0);
    Stop(first, shared, 1);
}

} // namespace

// The passage of KYV_OPEN_PASSAGE opens in the main window; the picture saved
// beside the build shows John 3:16 at the top of the window, its verse number
// small, the verses following without empty lines between them.
TEST_F(MultiInstanceProcesses, StartUpOpensThePassageOfKyvOpenPassage)
{
    const QString home = KyvTest::ScratchDir("passage");
    const QString picture = KyvTest::BinaryDir() + "/apps/kyv/StartPassage_John3_16.png";
    QFile::remove(picture);
    QProcess &kyv = Start(home, QString(), {{"KYV_OPEN_PASSAGE", "Joh 3:16"}, {"KYV_PASSAGE_PICTURE", picture}});
    ASSERT_TRUE(WaitForLog(home, "Kyv: passage picture")) << LogOf(home).toStdString();
    EXPECT_TRUE(LogOf(home).contains("Kyv: passage window opened: (KJV) <Joh 3:16> [Passage]"))
        << LogOf(home).toStdString();
    EXPECT_TRUE(LogOf(home).contains("Kyv: passage picture saved: " + picture)) << LogOf(home).toStdString();
    EXPECT_TRUE(QFileInfo(picture).size() > 0);
    Stop(kyv, home, 0);

    const QString other = KyvTest::ScratchDir("passage-unknown");
    QProcess &second = Start(other, QString(), {{"KYV_OPEN_PASSAGE", "Nowhere 99:99"}});
    ASSERT_TRUE(WaitForLog(other, "Kyv: passage window opened")) << LogOf(other).toStdString();
    EXPECT_TRUE(LogOf(other).contains("Kyv: KYV_OPEN_PASSAGE \"Nowhere 99:99\" is not a passage"));
    EXPECT_TRUE(LogOf(other).contains("Kyv: passage window opened: (KJV) <Ge 1:1> [Passage]"))
        << LogOf(other).toStdString();
    Stop(second, other, 0);
}

// A first start shows the notice: rejected, start-up ends with the return
// code -1 and asks for a rebuild; the next start shows it again, and once
// accepted the main window comes up and the notice is not shown any more.
// Scripted answers never accept it: only a person, or the [Registry] key an
// administrator sets.
TEST_F(MultiInstanceProcesses, FirstStartNoticeRejectedThenAccepted)
{
    const QString home = KyvTest::ScratchDir("notice");
    QProcess &rejected = Start(home, "Yes", {}, false);
    ASSERT_TRUE(rejected.waitForFinished(StartTimeoutMs));
    EXPECT_EQ(rejected.exitCode(), 0);
    const QString log = LogOf(home);
    EXPECT_TRUE(log.contains("answered No (no screen; KYV_DIALOG_ANSWERS does not accept it")) << log.toStdString();
    EXPECT_EQ(log.count("KYV_DIALOG_ANSWERS does not accept it"), 1) << "the licence only";
    EXPECT_TRUE(log.contains("System initialization failed with Return Code: -1")) << log.toStdString();
    EXPECT_FALSE(log.contains("TMdiForm.CM_Initialization"));
    const QByteArray ini = KyvTest::ReadAll(home + "/Valdrune/User.Ini");
    // The scan flags read "1" when absent, so writing "1" leaves them absent.
    for (const char *flag : {"RebuildSystemLibrary=1", "RebuildSystemDictionary=1"})
        EXPECT_TRUE(ini.contains(flag)) << flag;
    for (const char *flag : {"ScanForAudioCD=0", "ScanForKyvCD=0"})
        EXPECT_FALSE(ini.contains(flag)) << flag;
    EXPECT_FALSE(ini.contains("DoNotShowSplashMenu=1"));

    // The administrator's key accepts it.
    QByteArray withKey = ini;
    const int registry = withKey.indexOf("[Registry]\r\n");
    ASSERT_GE(registry, 0) << ini.toStdString();
    withKey.insert(registry + 12, "LicenceAcceptedByAdministrator=1\r\n");
    ASSERT_TRUE(KyvTest::WriteAll(home + "/Valdrune/User.Ini", withKey));
    QProcess &accepted = Start(home, "No", {}, false);
    ASSERT_TRUE(WaitForLog(home, "TMdiForm.CM_Initialization")) << LogOf(home).toStdString();
    EXPECT_EQ(LogOf(home).count("answered Yes ([Registry] LicenceAcceptedByAdministrator)"), 1) << LogOf(home).toStdString();
    EXPECT_TRUE(KyvTest::ReadAll(home + "/Valdrune/User.Ini").contains("DoNotShowSplashMenu=1\r\n"));
    Stop(accepted, home, 1);
}
