// A whole installation as a new user makes it: an install set (the program,
// "Install.Msg", the data folder packed as "Common.801", the English message
// file as "LangEng.801" and the compiled King James Bible as an archive of the
// user's) installed by a real kyv into a scratch home, whose installed copy
// then completes the installation at its first start.
//
// The installed copy's first start shows the licence, which scripted answers
// never accept: the scratch home carries the administrator's [Registry] key.
#include "compiler/KjvModule.h"
#include "install/ArcTypes.h"
#include "install/BackupArchive.h"
#include "install/KYVLite.h"
#include "core/KyvTypes.h"
#include "testing/TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

namespace {

constexpr int RunTimeoutMs = 600000;

QString KyvBinary() { return KyvTest::BinaryDir() + "/apps/kyv/kyv"; }

bool Pack(const QString &folder, const QString &into, const QString &name, QString *error)
{
    return BackupArchive::ArchiveFolder(folder, into, name, name, ArcTypes::bcOn, error);
}

// The data folder as the install set packs it: everything but the message
// files, which travel as the language pack.
void StageProgramData(const QString &common, const QString &language)
{
    const QString data = KyvTest::SourceDir() + "/data/";
    ASSERT_TRUE(QDir().mkpath(common));
    ASSERT_TRUE(QDir().mkpath(language));
    for (const QFileInfo &entry : QDir(data).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString name = entry.fileName();
        if (name == "Install.Msg" || name.startsWith("Messages."))
            continue;
        if (entry.isDir()) {
            ASSERT_TRUE(QDir().mkpath(common + name));
            for (const QString &file : QDir(entry.filePath()).entryList(QDir::Files))
                ASSERT_TRUE(QFile::copy(entry.filePath() + "/" + file, common + name + "/" + file)) << file.toStdString();
        } else {
            ASSERT_TRUE(QFile::copy(entry.filePath(), common + name)) << name.toStdString();
        }
    }
    ASSERT_TRUE(QFile::copy(data + "Messages.Eng", language + "Messages.Eng"));
}

// The process ids of Pid's children.
QList<qint64> ChildrenOf(qint64 pid)
{
    const QByteArray text = KyvTest::ReadAll(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    QList<qint64> children;
    for (const QByteArray &part : text.split(' '))
        if (!part.trimmed().isEmpty())
            children << part.trimmed().toLongLong();
    return children;
}

bool WaitFor(const std::function<bool()> &done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (done())
            return true;
        QThread::msleep(100);
    }
    return false;
}

TEST(InstallSetProcess, ANewUserInstallsTheSetAndTheFirstStartInstallsTheBible)
{
    if (!QFileInfo::exists(KyvBinary()))
        GTEST_SKIP() << "kyv is not built";
    QString error;
    const QString kjv = KjvModule::Folder(&error);
    ASSERT_FALSE(kjv.isEmpty()) << error.toStdString();

    const QString root = KyvTest::ScratchDir("installset") + "/";
    const QString set = root + "set/";
    const QString staging = root + "staging/";
    ASSERT_TRUE(QDir().mkpath(set));
    StageProgramData(staging + "Common/", staging + "LangEng/");
    ASSERT_TRUE(Pack(staging + "Common/", set, "Common", &error)) << error.toStdString();
    ASSERT_TRUE(Pack(staging + "LangEng/", set, "LangEng", &error)) << error.toStdString();
    ASSERT_TRUE(Pack(kjv, set, "KJV", &error)) << error.toStdString();
    ASSERT_TRUE(QFile::copy(KyvBinary(), set + "kyv"));
    QFile::setPermissions(set + "kyv", QFile::permissions(KyvBinary()));
    ASSERT_TRUE(QFile::copy(KyvTest::SourceDir() + "/data/Install.Msg", set + "Install.Msg"));
    // The modules built beside kyv go into the set beside it.
    const QStringList modules = {"libkyvmedia.so", "libkyvrequests.so", "libkyvdevices.so"};
    for (const QString &module : modules) {
        const QString built = QFileInfo(KyvBinary()).absolutePath() + "/" + module;
        ASSERT_TRUE(QFileInfo(built).isFile()) << module.toStdString();
        ASSERT_TRUE(QFile::copy(built, set + module)) << module.toStdString();
    }

    // The help viewer, beside kyv in the set as in the build.
    ASSERT_TRUE(QFileInfo(QFileInfo(KyvBinary()).absolutePath() + "/kyvhelp").isFile()) << "kyvhelp is not built";
    ASSERT_TRUE(QFile::copy(QFileInfo(KyvBinary()).absolutePath() + "/kyvhelp", set + "kyvhelp"));

    // The companion reader and its message file, as the set carries them.
    const QString reader = QFileInfo(KyvBinary()).absolutePath() + "/../kyvlite/kyvlite";
    ASSERT_TRUE(QFileInfo(reader).isFile()) << "kyvlite is not built";
    ASSERT_TRUE(QFile::copy(reader, set + "kyvlite"));
    QFile::setPermissions(set + "kyvlite", QFile::permissions(reader));
    ASSERT_TRUE(QFile::copy(KyvTest::SourceDir() + "/lite/data/KYVMsgs.Eng", set + "KYVMsgs.Eng"));
    ASSERT_TRUE(KyvTest::WriteAll(set + "HelpEng.Pdf", "%PDF-1.4 the reader's help"));

    // A scratch home: its own data home, configuration and shared data
    // folders, so nothing reaches the machine's own.
    const QString home = root + "home/";
    const QString dataHome = home + ".local/share/";
    const QString user = dataHome + "Valdrune/";
    const QString program = home + ".local/lib/Valdrune/";
    const QString sharedBase = root + "system/";
    const QString shared = sharedBase + "Valdrune/";
    ASSERT_TRUE(QDir().mkpath(user));
    ASSERT_TRUE(QDir().mkpath(sharedBase));
    ASSERT_TRUE(KyvTest::WriteAll(user + "User.Ini", "[Registry]\r\nLicenceAcceptedByAdministrator=1\r\n"));

    QProcess setup;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_DATA_HOME", dataHome);
    env.insert("XDG_CONFIG_HOME", home + ".config");
    env.insert("XDG_CACHE_HOME", home + ".cache");
    env.insert("XDG_DATA_DIRS", sharedBase);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    env.insert("KYV_DIALOG_ANSWERS", QString("Yes,").repeated(20) + "Yes");
    env.remove("KYV_OPEN_PASSAGE");
    setup.setProcessEnvironment(env);
    setup.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    setup.start(set + "kyv", {set});
    ASSERT_TRUE(setup.waitForStarted(30000));

    // Set-up waits for the installed copy it started; once that copy's main
    // window is up, the test closes it as a person would end the program.
    const auto userLog = [&] { return QString::fromUtf8(KyvTest::ReadAll(user + "Startup.Log")); };
    const bool started = WaitFor(
        [&] { return userLog().contains("TMdiForm.CM_Initialization") || setup.state() == QProcess::NotRunning; },
        RunTimeoutMs);
    const bool mainWindow = userLog().contains("TMdiForm.CM_Initialization");
    for (const qint64 child : ChildrenOf(setup.processId()))
        ::kill(pid_t(child), SIGTERM);
    const bool finished = setup.waitForFinished(RunTimeoutMs);
    if (!finished)
        setup.kill();
    ASSERT_TRUE(started && finished);
    ASSERT_TRUE(mainWindow) << userLog().toStdString();
    EXPECT_FALSE(userLog().contains("System initialization failed")) << userLog().toStdString();

    // The install set stays as it was given: set-up's log and the user's
    // settings went to the user's own folders (a set may be read-only or
    // shared by several users).
    for (const char *name : {"User.Ini", "Startup.Log"})
        EXPECT_FALSE(QFileInfo::exists(set + name)) << name;
    EXPECT_TRUE(userLog().contains("Starting Installation for")) << userLog().toStdString();

    // The three folders, the launchers and the program folder's record.
    EXPECT_TRUE(QFileInfo(program + "kyv").isExecutable());
    EXPECT_TRUE(QFileInfo(shared + "SDPath.Txt").isFile());
    EXPECT_TRUE(QFileInfo(home + ".local/share/applications/Valdrune/Valdrune.desktop").isFile());
    const QStringList installed = QString::fromUtf8(KyvTest::ReadAll(program + "Installed.Lst")).split("\r\n", Qt::SkipEmptyParts);
    EXPECT_TRUE(installed.contains("kyv"));
    for (const QString &module : modules) {
        EXPECT_TRUE(installed.contains(module)) << module.toStdString();
        EXPECT_EQ(KyvTest::ReadAll(program + module), KyvTest::ReadAll(set + module)) << module.toStdString();
    }
    EXPECT_TRUE(installed.contains("Messages.Eng"));
    // The program opens its help pages with the viewer in its own folder.
    EXPECT_TRUE(installed.contains("kyvhelp"));
    EXPECT_EQ(KyvTest::ReadAll(program + "kyvhelp"), KyvTest::ReadAll(set + "kyvhelp"));
    EXPECT_TRUE(QFileInfo(program + "kyvhelp").isExecutable());
    EXPECT_TRUE(QFileInfo(program + "help/index.htm").isFile());
    // The reader arrived with the program, and the device copy installs it
    // from there into the reader's folder.
    for (const QString &name : {"kyvlite", "KYVMsgs.Eng", "HelpEng.Pdf"}) {
        EXPECT_TRUE(installed.contains(name)) << name.toStdString();
        EXPECT_EQ(KyvTest::ReadAll(program + name), KyvTest::ReadAll(set + name)) << name.toStdString();
    }
    EXPECT_TRUE(QFileInfo(program + "kyvlite").isExecutable());
    {
        const QString savedProgram = KyvTypes::HDPath;
        const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
        KyvTypes::HDPath = program;
        qputenv("XDG_DATA_HOME", dataHome.toUtf8());
        QString readerFolder;
        KYVLite::KYVLiteInstallPath(readerFolder);
        EXPECT_TRUE(readerFolder.startsWith(dataHome)) << readerFolder.toStdString();
        EXPECT_TRUE(KYVLite::KYVLiteInstall(false));
        EXPECT_TRUE(QFileInfo(readerFolder + "kyvlite").isExecutable()) << readerFolder.toStdString();
        EXPECT_TRUE(QFileInfo(readerFolder + "KyvMsgs.Eng").isFile() || QFileInfo(readerFolder + "KYVMsgs.Eng").isFile());
        // Uninstall removes only what set-up installed: the reader's folder
        // is the user's.
        QDir(readerFolder).removeRecursively();
        KyvTypes::HDPath = savedProgram;
        qputenv("XDG_DATA_HOME", savedDataHome);
    }
    EXPECT_TRUE(installed.contains("Icons/ArrowLt.Png")) << "icons land in the program's icon folder";
    EXPECT_FALSE(installed.contains("Icons/Icons/ArrowLt.Png"));

    // The first start installed the Bible from the list and deleted the list.
    EXPECT_FALSE(QFileInfo::exists(user + "AutoLoad.Lst"));
    EXPECT_TRUE(userLog().contains("AutoLoad Complete for: " + shared + "KJV/")) << userLog().toStdString();
    for (const QString &name : QDir(kjv).entryList(QDir::Files))
        EXPECT_EQ(KyvTest::ReadAll(shared + "KJV/" + name), KyvTest::ReadAll(kjv + name)) << name.toStdString();
    EXPECT_TRUE(KyvTest::ReadAll(user + "Bible.Win").contains("\"&sd/KJV\""));
    // The rebuild took the shared path file's date, so the next start is an
    // ordinary one.
    EXPECT_EQ(KyvTest::ReadAll(user + "SDPath.Txt"), KyvTest::ReadAll(shared + "SDPath.Txt"));
    EXPECT_EQ(QFileInfo(user + "SDPath.Txt").lastModified(), QFileInfo(shared + "SDPath.Txt").lastModified());

    // The uninstaller set-up left, as its launcher starts it: Yes to remove,
    // Yes to keeping the user's data.
    ASSERT_TRUE(QFileInfo(program + "KyvDel.Exe").isExecutable());
    ASSERT_TRUE(KyvTest::ReadAll(home + ".local/share/applications/Valdrune/Valdrune Uninstall.desktop").contains("KyvDel.Exe"));
    QProcess uninstall;
    env.insert("KYV_DIALOG_ANSWERS", "Yes,Yes");
    uninstall.setProcessEnvironment(env);
    uninstall.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    uninstall.start(program + "KyvDel.Exe", {});
    ASSERT_TRUE(uninstall.waitForFinished(RunTimeoutMs));
    EXPECT_EQ(uninstall.exitCode(), 0);
    EXPECT_TRUE(userLog().contains("Uninstall: removed <" + program + "kyv>")) << userLog().toStdString();
    // Nothing is left but the user's data: the data folder, the modules in
    // the shared folder, the settings and caches.
    EXPECT_FALSE(QFileInfo::exists(program));
    EXPECT_FALSE(QFileInfo::exists(home + ".local/lib")) << "the folder set-up made for the program, left empty";
    EXPECT_FALSE(QFileInfo::exists(home + ".local/share/applications/Valdrune"));
    // So are the folders set-up made for the launchers, left empty.
    EXPECT_FALSE(QFileInfo::exists(home + ".local/share/applications"));
    EXPECT_FALSE(QFileInfo::exists(home + "Desktop"));
    EXPECT_FALSE(KyvTest::ReadAll(home + ".config/Valdrune/Registry.Ini").contains("InstallPath"));
    EXPECT_TRUE(KyvTest::ReadAll(user + "Bible.Win").contains("\"&sd/KJV\""));
    for (const QString &name : QDir(kjv).entryList(QDir::Files))
        EXPECT_TRUE(QFileInfo(shared + "KJV/" + name).isFile()) << name.toStdString();
    for (const QString &base : {home, sharedBase}) {
        QDirIterator it(base, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const bool setupFile = QFileInfo(file).path() == QDir::cleanPath(shared) &&
                                   QStringList{"SDPath.Txt", "Go.Bat", "GoUser.Bat"}.contains(QFileInfo(file).fileName());
            const bool data = file.startsWith(user) || (file.startsWith(shared) && !setupFile) ||
                              file.startsWith(home + ".config/") || file.startsWith(home + ".cache/");
            EXPECT_TRUE(data) << "left by the uninstaller: " << file.toStdString();
        }
    }
}

} // namespace
