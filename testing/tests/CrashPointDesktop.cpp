// Rows of the crash-point table for the user data folder's own files: a
// desktop renamed (its file, the title inside it and the daily desktop), the
// catalogue saved (Bible.Ctl, Bible.Ext and the listing Bible.Win), a file
// replaced where it did not exist yet (the start-up sweep never makes a
// temporary file cut short by the kill the live file) and a definition file
// kept aside while the compiler writes its own. Each is killed at every step
// and looked at after the program's start.
#include "testing/CrashPoints.h"

#include "compiler/CompileModule.h"
#include "core/KyvTypes.h"
#include "core/SafeSave.h"
#include "core/SafeSaveJournal.h"
#include "engine/tests/CatalogueFixture.h"
#include "shell/Desktop.h"
#include "shell/DesktopFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

namespace {

using TUserFiles = QMap<QString, QByteArray>;

// The files under Folder (subfolders included) with their bytes.
TUserFiles UserFilesUnder(const QString &folder)
{
    TUserFiles files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), KyvTest::ReadAll(path));
    }
    return files;
}

// Only the names Keep takes.
TUserFiles OnlyNamed(const TUserFiles &files, const std::function<bool(const QString &)> &keep)
{
    TUserFiles kept;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        if (keep(it.key()))
            kept.insert(it.key(), it.value());
    return kept;
}

void UserPutBack(const QString &folder, const TUserFiles &files)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QDir().mkpath(QFileInfo(folder + it.key()).absolutePath());
        ASSERT_TRUE(KyvTest::WriteAll(folder + it.key(), it.value())) << it.key().toStdString();
    }
}

QStringList UserLeftovers(const TUserFiles &files)
{
    QStringList left;
    for (const QString &name : files.keys())
        if (KyvTest::IsCrashLeftover(name) || name.contains(SafeSave::kAsideSuffix + u'-'))
            left << name;
    return left;
}

QString UserNames(const TUserFiles &files) { return QStringList(files.keys()).join(QStringLiteral(", ")); }

class CrashPointUserFiles : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        // A catalogue the start keeps: a Bible in the shared data folder.
        modules_ = Folder(QStringLiteral("Shared/KJV"));
        ASSERT_TRUE(KyvTest::WriteAll(modules_ + QStringLiteral("Text.Dat"), "text"));
        TBibleCtl catalogue;
        AddModule(catalogue, QStringLiteral("KJV"), mcBible, modules_);
        catalogue.SetPgm(QStringLiteral("Valdrune"));
        ASSERT_TRUE(catalogue.FileSave(KyvTypes::UDPath));
        catalogue.EndAccess();
    }

    // Runs Case at every step and expects it to end.
    static void RunRow(const KyvTest::TCrashCase &crash)
    {
        const KyvTest::TCrashResult result = KyvTest::RunAtEveryCrashPoint(crash);
        EXPECT_TRUE(result.Finished);
        EXPECT_GT(result.Steps, 2) << "an operation of several files takes several steps";
        ::testing::Test::RecordProperty("steps", result.Steps);
    }

    QString modules_;
};

// Desktop Rename: the desktop's file takes the new name, the title inside it
// follows, and so does the daily desktop that named the old title.
TEST_F(CrashPointUserFiles, DesktopRename)
{
    const QString desktops = Desktop::GetDeskTopPath();
    ASSERT_TRUE(QDir().mkpath(desktops));
    ASSERT_TRUE(DesktopFile::SaveDesktopLines(Desktop::GetDeskTopPathAndFileName(QStringLiteral("Study")),
                                              {QStringLiteral("RunNumber=4"), QStringLiteral("DeskTop=Study"),
                                               QStringLiteral("NotePtr=Notes")}));
    ASSERT_TRUE(Desktop::WriteDailyDesktop(QStringLiteral("Study"), QStringLiteral("2026/03/07")));
    ASSERT_TRUE(DesktopFile::SaveDesktopLines(Desktop::GetDeskTopPathAndFileName(QStringLiteral("Other")),
                                              {QStringLiteral("RunNumber=1"), QStringLiteral("DeskTop=Other")}));
    const TUserFiles before = UserFilesUnder(desktops);
    ASSERT_TRUE(Desktop::DesktopRename(QStringLiteral("Study"), QStringLiteral("Morning Study")));
    const TUserFiles after = UserFilesUnder(desktops);
    ASSERT_EQ(QStringList(after.keys()),
              QStringList({"Daily.DTP", "Morning Study.Usr", "Other.Usr"}));
    ASSERT_TRUE(after.value("Daily.DTP").startsWith("Morning Study"));
    ASSERT_TRUE(after.value("Morning Study.Usr").contains("DeskTop=Morning Study"));

    KyvTest::TCrashCase crash;
    crash.Name = QStringLiteral("desktop rename");
    crash.Prepare = [&] { UserPutBack(desktops, before); };
    crash.Run = [] { Desktop::DesktopRename(QStringLiteral("Study"), QStringLiteral("Morning Study")); };
    crash.Check = [&](int, bool killed) {
        const TUserFiles now = UserFilesUnder(desktops);
        EXPECT_EQ(UserLeftovers(UserFilesUnder(KyvTypes::UDPath)), QStringList());
        EXPECT_TRUE(now == before || now == after) << "neither old nor new: " << UserNames(now).toStdString();
        if (!killed)
            EXPECT_EQ(now, after);
    };
    RunRow(crash);
}

// The catalogue's save: its records, their texts and the listing of the
// same entries are one set.
TEST_F(CrashPointUserFiles, CatalogueSaveWithItsListing)
{
    const auto catalogueFiles = [](const QString &name) { return name.startsWith(QLatin1String("Bible.")); };
    const QString user = KyvTypes::UDPath;
    const TUserFiles before = OnlyNamed(UserFilesUnder(user), catalogueFiles);
    ASSERT_EQ(before.size(), 3);
    const auto save = [this, user] {
        TBibleCtl catalogue;
        catalogue.FileLoad(user);
        AddModule(catalogue, QStringLiteral("ASV"), mcBible, modules_);
        ASSERT_TRUE(catalogue.FindModule(QStringLiteral("KJV")));
        catalogue.SetModuleTitle(QStringLiteral("King James, renamed"));
        catalogue.EndAccess();
        catalogue.FileSave(user);
    };
    save();
    const TUserFiles after = OnlyNamed(UserFilesUnder(user), catalogueFiles);
    ASSERT_EQ(after.size(), 3);
    for (const QString &name : before.keys())
        ASSERT_NE(before.value(name), after.value(name)) << name.toStdString() << " is not changed by the save";

    KyvTest::TCrashCase crash;
    crash.Name = QStringLiteral("catalogue save");
    crash.Prepare = [&] {
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            ASSERT_TRUE(KyvTest::WriteAll(user + it.key(), it.value()));
    };
    crash.Run = save;
    crash.Check = [&](int, bool killed) {
        const TUserFiles all = UserFilesUnder(user);
        const TUserFiles now = OnlyNamed(all, catalogueFiles);
        EXPECT_EQ(UserLeftovers(all), QStringList());
        EXPECT_TRUE(now == before || now == after) << "neither old nor new: " << UserNames(now).toStdString();
        if (!killed)
            EXPECT_EQ(now, after);
    };
    RunRow(crash);
}

// A file written where none was: killed while its temporary file is being
// written, the start finds a temporary file cut short and no target. It
// never becomes the file; it stays under a name that says what it is.
TEST_F(CrashPointUserFiles, TheSweepNeverMakesACutTemporaryFileTheLiveFile)
{
    const QString user = KyvTypes::UDPath;
    const QString target = user + QStringLiteral("Study.Dat");
    QByteArray bytes;
    for (int i = 0; bytes.size() < 4 * SafeSave::kWriteBlock + 100; ++i)
        bytes += "line " + QByteArray::number(i) + '\n';
    bool keptAside = false;
    KyvTest::TCrashCase crash;
    crash.Name = QStringLiteral("a new file");
    crash.Prepare = [&] {
        QFile::remove(target);
        for (const QString &name : QDir(user).entryList({QStringLiteral("Study.Dat*")}, QDir::Files | QDir::Hidden))
            QFile::remove(user + name);
    };
    crash.Run = [&] { SafeSave::ReplaceFile(target, bytes); };
    crash.Check = [&](int, bool killed) {
        const TUserFiles all = UserFilesUnder(user);
        EXPECT_EQ(UserLeftovers(all), QStringList());
        EXPECT_TRUE(!all.contains("Study.Dat") || all.value("Study.Dat") == bytes) << "a damaged file took the name";
        if (!killed)
            EXPECT_EQ(all.value("Study.Dat"), bytes);
        if (all.contains("Study.Dat.Interrupted")) {
            keptAside = true;
            EXPECT_FALSE(all.contains("Study.Dat"));
            EXPECT_TRUE(bytes.startsWith(all.value("Study.Dat.Interrupted")));
        }
    };
    RunRow(crash);
    EXPECT_TRUE(keptAside) << "no kill left a temporary file cut short";
}

// A definition file the user keeps in a module's source folder, kept aside
// while the compiler writes its own definition there (Create Control File):
// after a kill and a start the user's file is back under its name.
TEST_F(CrashPointUserFiles, DefinitionKeptAsideWhileTheCompilerWritesItsOwn)
{
    const QString source = Folder(QStringLiteral("Source/Mine"));
    const QString def = source + QStringLiteral("Mine.Def");
    const QByteArray users = "[Module]\r\nTitle=The user's own definition\r\n";
    TUserFiles before;
    before.insert(QStringLiteral("Mine.Def"), users);
    before.insert(QStringLiteral("Ge"), "1 In the beginning\r\n");
    KyvTest::TCrashCase crash;
    crash.Name = QStringLiteral("definition kept aside");
    crash.Prepare = [&] { UserPutBack(source, before); };
    crash.Run = [&] {
        CompileModule::TKeptAside kept(def);
        if (!kept.Ok())
            return;
        // The dialog's definition, then the run's own files.
        KyvTest::WriteAll(def, "[Module]\r\nTitle=Written by the dialog\r\n");
        KyvTest::WriteAll(source + QStringLiteral("Tools.Err"), "no errors\r\n");
        QFile::remove(source + QStringLiteral("Tools.Err"));
    };
    crash.Check = [&](int, bool) {
        EXPECT_EQ(UserLeftovers(UserFilesUnder(KyvTypes::UDPath)), QStringList());
        const TUserFiles now = UserFilesUnder(source);
        EXPECT_EQ(UserLeftovers(now), QStringList());
        EXPECT_EQ(now.value(QStringLiteral("Mine.Def")), users) << UserNames(now).toStdString();
        for (const QString &name : now.keys())
            EXPECT_TRUE(name == QLatin1String("Mine.Def") || name == QLatin1String("Ge") ||
                        name == QLatin1String("Tools.Err"))
                << name.toStdString();
    };
    RunRow(crash);
}

} // namespace
