/*
 * Gives the reader's tests their surroundings: scratch folders, small file helpers, the ReaderTest
 * fixture and a way to run the reader as a separate process. The scratch folders lie under one
 * root that is worked out once per process, and the running test's name keeps them apart.
 * ReaderTest points XDG_DATA_HOME at such a folder before it starts the reader's program-wide
 * state, and takes that state down after the test. Because the environment and that state belong
 * to the whole process, tests cannot run side by side within it.
 */
#include "lite/tests/LiteTestSupport.h"

#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/Debug.h"
#include "lite/data/core/Global.h"
#include "lite/data/core/StandIns.h"
#include "lite/ui/user/History.h"
#include "lite/ui/user/User.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace LiteTest {

QString SourceDir() { return QStringLiteral(LITE_SOURCE_DIR); }

QString FixturesDir()
{
    // A folder named in the environment wins over the one compiled in; an empty value counts as
    // unset.
    const QString dir = qEnvironmentVariable("LITE_FIXTURES");
    return dir.isEmpty() ? QStringLiteral(LITE_FIXTURES_DIR) : dir;
}

QStringList KingJamesSourceVerses()
{
    QStringList verses;
    QFile file(FixturesDir() + "/kjv.txt");
    // A missing source text gives an empty list rather than a failure, so a caller has to check
    // the size.
    if (!file.open(QIODevice::ReadOnly))
        return verses;
    // A verse is an indented number, one space and the text: "  16 For God" yields "For God".
    // Lines without the indent or the number are skipped.
    static const QRegularExpression verseLine("^\\s+\\d+ (.*)$");
    for (const QByteArray &line : file.readAll().split('\n')) {
        const auto m = verseLine.match(QString::fromLatin1(line));
        if (m.hasMatch())
            verses << m.captured(1);
    }
    return verses;
}

namespace {

// The scratch folders of this run: a folder of its own under the build tree
// the run is given (KYV_BINARY_DIR, else the one it was built in), removed
// when the run ends, so that two runs of one tree never share a folder.
QString RunScratchRoot()
{
    static const QString root = [] {
        QString tree = qEnvironmentVariable("KYV_BINARY_DIR");
        if (tree.isEmpty())
            tree = FixturesDir() + "/../..";
        // QTemporaryDir does not create missing parent folders, so the scratch folder has to exist
        // first.
        QDir().mkpath(tree + "/scratch");
        // Static, because the folder is deleted with this object: a plain local would remove it as
        // the lambda returns, while root still names it.
        static QTemporaryDir run(QDir::cleanPath(tree + "/scratch/lite-XXXXXX"));
        return run.isValid() ? run.path() : QDir::cleanPath(QDir::tempPath() + "/lite-scratch");
    }();
    return root;
}

} // namespace

QString ScratchDir(const QString &name)
{
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    QString leaf = name;
    // Outside a running test there is no test info and the name stands alone. Inside
    // LogTest.SystemLogReset, "xdg" becomes "LogTest_SystemLogReset_xdg".
    if (info)
        leaf = QString::fromUtf8(info->test_suite_name()) + "_" + QString::fromUtf8(info->name()) + "_" + name;
    // Parameterized tests have slashes in their names, which would otherwise turn into nested
    // folders.
    leaf.replace(QRegularExpression("[^A-Za-z0-9_.-]"), "_");
    const QString path = RunScratchRoot() + "/" + leaf;
    // A second call with the same name in one test empties the folder that the first call
    // returned.
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return QDir::cleanPath(path);
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    // An unreadable file and an empty one look the same to the caller.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool CopyFolder(const QString &source, const QString &target)
{
    const QDir from(source);
    if (!from.exists() || !QDir().mkpath(target))
        return false;
    for (const QFileInfo &entry : from.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString to = target + QLatin1Char('/') + entry.fileName();
        // QFile::copy refuses to overwrite, so a file already present in the target makes the
        // whole copy fail. What was copied before the failure stays there.
        if (entry.isDir() ? !CopyFolder(entry.filePath(), to) : !QFile::copy(entry.filePath(), to))
            return false;
    }
    return true;
}

bool WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

void Scramble(QByteArray &bytes, quint32 seed)
{
    for (char &b : bytes) {
        // Unsigned arithmetic wraps at 32 bits, which keeps the series equal on every platform.
        // Seed 1 becomes 1103527590, and its bits 16 to 23 give the first byte, 0xC6. The lowest
        // bits are passed over because they repeat after few steps in such a series.
        seed = seed * 1103515245u + 12345u;
        b = char(seed >> 16);
    }
}

QStringList ShownTexts(const Platform::TScriptedDialogs &dialogs)
{
    QStringList texts;
    for (const Platform::TDialogRequest &request : dialogs.Shown())
        texts << request.Text;
    return texts;
}

void ReaderTest::SetUp()
{
    xdgHome_ = ScratchDir(QStringLiteral("xdg"));
    // Set before the globals are initialized, so that the folders they work out lie in the scratch
    // folder.
    qputenv("XDG_DATA_HOME", xdgHome_.toUtf8());
    Global::ResetTrace();
    StandIns::ClearCalls();
    DBGlobal::InitializeGlobal();
    Debug::Finalize();
    Debug::Initialize();
    dialogs_ = std::make_unique<Platform::TScopedScriptedDialogs>();
    // Each test starts from a new user's settings and an empty history.
    History::HistoryEnabled = false;
    History::ResetToInitialValues();
    User::Free();
    User::Create();
    // Cleared a second time so that a test sees only its own trace, not what the steps above left.
    Global::ResetTrace();
}

void ReaderTest::TearDown()
{
    // The user goes first, while the log is still open and boxes are still scripted.
    User::Free();
    History::HistoryEnabled = false;
    Debug::Finalize();
    dialogs_.reset();
    Global::ResetTrace();
}

QString ReaderTest::DataFolder() const { return DBGlobal::UserDataFolder(); }

QString ReaderTest::Log() const
{
    return QString::fromLatin1(ReadAll(DataFolder() + QStringLiteral("KYVLite.Log")));
}

bool RunReader(const QString &xdg, const std::function<bool()> &ready, QString &errors, int settleMs)
{
    QProcess reader;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", xdg);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("KYV_DIALOG_ANSWERS", "OK,OK,OK,OK,OK,OK");
    reader.setProcessEnvironment(env);
    reader.setProgram(QStringLiteral(LITE_KYVLITE));
    reader.start();
    if (!reader.waitForStarted(30000)) {
        errors = reader.errorString();
        return false;
    }
    // At most 600 waits of 100 ms, a minute in all. Ready is asked before each wait, so a
    // condition that already holds costs no time.
    for (int i = 0; i < 600 && !ready() && reader.state() == QProcess::Running; ++i)
        QThread::msleep(100);
    QThread::msleep(settleMs);
    const bool running = reader.state() == QProcess::Running;
    reader.terminate();
    // Waiting for the end before reading stderr also catches what the reader writes while it shuts
    // down.
    reader.waitForFinished(60000);
    errors = QString::fromLocal8Bit(reader.readAllStandardError());
    return running;
}

} // namespace LiteTest
