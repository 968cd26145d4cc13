// The install folders: which folders are accepted, the prerequisite date,
// the launcher batch files, the shared-path file and the preparation of a
// program folder that holds files of the user's own.
#include "install/Setup2.h"
#include "engine/BibleFilNeighbourStandIns.h"
#include "install/tests/SetUpFixture.h"
#include "install/tests/SmallDisk.h"

#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "testing/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QStorageInfo>

using namespace SetUpTest;

namespace {

// Opening with ReadWrite keeps the file's content. Noon keeps the date clear of midnight, so a
// shift of a few hours does not turn it into another day. The ASSERTs leave only this helper; the
// calling test goes on.
void SetDate(const QString &path, const QDate &date)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime(date, QTime(12, 0)), QFileDevice::FileModificationTime));
}

} // namespace

TEST_F(SetUpFixture, ValidFoldersAreAbsoluteWritableAndNotRoots)
{
    Platform::TScopedScriptedDialogs dialogs;
    const QString locked = Made(QStringLiteral("Locked/"));
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    const QString mountRoot = QStorageInfo(root_).rootPath();
    WriteFile(root_ + QStringLiteral("A file"));
    struct TCase {
        QString Folder;
        bool Valid;
        const char *Warning;
    };
    // Each refused folder shows a different rule: a path that is not absolute, the root, the root
    // of the mounted file system that holds the scratch folder, a folder directly below the root,
    // and one whose parent is a plain file. The last row passes although two levels are missing,
    // since IsValidPath makes them.
    const TCase cases[] = {
        {QStringLiteral("Programs/Valdrune/"), false, "invalid characters"},
        {QStringLiteral("/"), false, "Root Directory"},
        {mountRoot, false, "Root Directory"},
        {QStringLiteral("/abc"), false, "Root Directory"},
        {root_ + QStringLiteral("A file/Inner/"), false, "Unable to make directory"},
        {root_ + QStringLiteral("New/Folder/"), true, nullptr},
    };
    for (const TCase &c : cases) {
        // The dialogs of earlier rows stay in the list, so the count before the call shows that a
        // refusal adds exactly one.
        const qsizetype before = dialogs->Shown().size();
        EXPECT_EQ(Setup2::IsValidPath(c.Folder), c.Valid) << c.Folder.toStdString();
        if (c.Warning) {
            ASSERT_EQ(dialogs->Shown().size(), before + 1) << c.Folder.toStdString();
            EXPECT_TRUE(dialogs->Shown().last().Text.contains(QLatin1String(c.Warning))) << dialogs->Shown().last().Text.toStdString();
        }
    }
    EXPECT_TRUE(QFileInfo(root_ + QStringLiteral("New/Folder")).isDir());
    // Root may write in spite of the mode bits, so this case would prove nothing when the tests
    // run as root.
    if (::geteuid() != 0) {
        // A folder that exists but may not be written.
        EXPECT_FALSE(Setup2::IsValidPath(locked));
        EXPECT_TRUE(dialogs->Shown().last().Text.contains(QLatin1String("Read/Write access")));
    }
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(SetUpFixture, PrerequisiteDateAndMissingProgram)
{
    WriteInstallSet();
    LoadTexts();
    Platform::TScopedScriptedDialogs dialogs;
    const QString folder = Made(QStringLiteral("Old program/"));
    // A folder without a program passes; a disc without one fails.
    EXPECT_TRUE(Setup2::CheckPrerequisites(folder, true));
    EXPECT_FALSE(Setup2::CheckPrerequisites(folder, false));
    WriteFile(folder + SetUp::ProgramFileName);
    // The limit lies between two days: a program dated 1 January 2001 is too old, one dated 2
    // January 2001 is accepted.
    SetDate(folder + SetUp::ProgramFileName, QDate(2001, 1, 1));
    EXPECT_FALSE(Setup2::CheckPrerequisites(folder, true));
    EXPECT_EQ(dialogs->Shown().last().Text, QStringLiteral(" Check CD for missing KYV.Ex_."));
    SetDate(folder + SetUp::ProgramFileName, QDate(2001, 1, 2));
    EXPECT_TRUE(Setup2::CheckPrerequisites(folder, true));
    // For the disc the program is looked for in packed form below "Win32"; the file is written
    // just now, so its date lies well past the limit.
    WriteFile(folder + QStringLiteral("Win32/Kyv.Ex_"));
    EXPECT_TRUE(Setup2::CheckPrerequisites(folder, false));
}

TEST(Setup2, BatchFilesLeadToTheFoldersAndAdminBecomesTheUserName)
{
    const QString program = QStringLiteral("/opt/Valdrune/");
    const QString shared = QStringLiteral("/srv/ValdruneShared/");
    // The expected lines are an empty one and a change to the quoted folder, where the quotes keep
    // a path with blanks in one piece. The folder is given without its closing slash, although
    // BatchFiles receives its folders with one.
    auto lead = [](const QString &folder) { return QStringList{QString(), QStringLiteral("cd \"") + folder + u'"'}; };
    const QList<Setup2::TBatchFile> plain = Setup2::BatchFiles(program, QStringLiteral("/home/ruth/Valdrune/"), shared);
    ASSERT_EQ(plain.size(), 4);
    // The three "Go.Bat" files form a circle: the one in the program folder leads to the user
    // folder, that one to the shared folder, and the shared one back to the program folder.
    EXPECT_EQ(plain[0].Path, program + QStringLiteral("Go.Bat"));
    EXPECT_EQ(plain[0].Lines, lead(QStringLiteral("/home/ruth/Valdrune")));
    EXPECT_EQ(plain[1].Path, QStringLiteral("/home/ruth/Valdrune/Go.Bat"));
    EXPECT_EQ(plain[1].Lines, lead(QStringLiteral("/srv/ValdruneShared")));
    EXPECT_EQ(plain[2].Path, shared + QStringLiteral("GoUser.Bat"));
    EXPECT_EQ(plain[2].Lines, lead(QStringLiteral("/srv/ValdruneShared")));
    EXPECT_EQ(plain[3].Path, shared + QStringLiteral("Go.Bat"));
    EXPECT_EQ(plain[3].Lines, lead(QStringLiteral("/opt/Valdrune")));

    // A user folder with "Admin" in its path gets one file more, placed second. In it "Admin" is
    // replaced by "%UserName%", which the batch file fills in when it runs:
    // "/home/Admin/Documents/Bible" becomes "/home/%UserName%/Documents/Bible".
    const QList<Setup2::TBatchFile> admin = Setup2::BatchFiles(program, QStringLiteral("/home/Admin/Documents/Bible/"), shared);
    ASSERT_EQ(admin.size(), 5);
    EXPECT_EQ(admin[1].Path, program + QStringLiteral("GoUser.Bat"));
    EXPECT_EQ(admin[1].Lines, lead(QStringLiteral("/home/%UserName%/Documents/Bible")));
}

TEST_F(SetUpFixture, RewrittenMasterSharedPathFileIsNewerThanTheUsersCopy)
{
    KyvTypes::SDPath = Made(QStringLiteral("Shared/"));
    KyvTypes::UDPath = Made(QStringLiteral("User/"));
    Setup2::ReconfigureSharedPath();
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::UDPath + Setup2::SharedPathFileName), (KyvTypes::SDPath + QStringLiteral("\r\n")).toUtf8());
    EXPECT_FALSE(Setup2::IsSharePathUpdated(KyvTypes::UDPath));
    Setup2::SaveSharedPathName(KyvTypes::SDPath);
    // The saved path is the same as before, so only the date can make the master newer. Tomorrow's
    // date does that without depending on how finely the file system keeps times or how fast the
    // test runs.
    SetDate(KyvTypes::SDPath + Setup2::SharedPathFileName, QDate::currentDate().addDays(1));
    EXPECT_TRUE(Setup2::IsSharePathUpdated(KyvTypes::UDPath));
    // Shared folder first, user folder second: the master's date is carried over to the user's
    // copy, after which the two no longer differ and no update is reported.
    EXPECT_TRUE(Setup2::CopySharedPathDate(KyvTypes::SDPath, KyvTypes::UDPath));
    EXPECT_FALSE(Setup2::IsSharePathUpdated(KyvTypes::UDPath));
}

TEST_F(SetUpFixture, PreparingTheProgramFolderKeepsTheUsersFiles)
{
    KyvTypes::HDPath = Made(QStringLiteral("Program/"));
    KyvTypes::SDPath = Made(QStringLiteral("Shared/"));
    KyvTypes::UDPath = Made(QStringLiteral("User/"));
    const QString program = KyvTypes::HDPath;
    WriteFile(program + QStringLiteral("Letter to Anna.txt"), "mine");
    WriteFile(program + QStringLiteral("Messages.Eng"), "old");
    // The record names one file of the folder and one outside it. Only "Messages.Eng" may be taken
    // away; "../Outside.txt" leads out of the program folder and must be passed over.
    WriteFile(program + SetUp::InstalledListName, "Messages.Eng\r\n../Outside.txt\r\n");
    WriteFile(root_ + QStringLiteral("Outside.txt"), "outside");
    // Subfolders are told apart: "KJV", with its text and reference files, and "Audio" move to the
    // shared folder, while "Photos" stays where it is.
    WriteFile(program + QStringLiteral("KJV/Text.Dat"), "t");
    WriteFile(program + QStringLiteral("KJV/Xref.Dat"), "x");
    WriteFile(program + QStringLiteral("Audio/Gen01.mp3"), "a");
    WriteFile(program + QStringLiteral("Photos/Holiday.jpg"), "p");
    Setup2::PrepareHDPathForInstallation();
    EXPECT_EQ(KyvTest::ReadAll(program + QStringLiteral("Letter to Anna.txt")), "mine");
    EXPECT_EQ(KyvTest::ReadAll(program + QStringLiteral("Photos/Holiday.jpg")), "p");
    EXPECT_EQ(KyvTest::ReadAll(root_ + QStringLiteral("Outside.txt")), "outside");
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::SDPath + QStringLiteral("KJV/Text.Dat")), "t");
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::SDPath + QStringLiteral("Audio/Gen01.mp3")), "a");
    EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral("KJV")));
    // The installed file went to the trash, never deleted outright: with
    // no usable trash it stays.
    if (QFileInfo::exists(program + QStringLiteral("Messages.Eng")))
        EXPECT_EQ(KyvTest::ReadAll(program + QStringLiteral("Messages.Eng")), "old");
}

// The program the set brings again is copied over the installed one, not
// sent to the trash at every installation; one the set lacks still goes.
TEST_F(SetUpFixture, PreparingTheProgramFolderLeavesTheProgramTheSetReplaces)
{
    KyvTypes::HDPath = Made(QStringLiteral("Program/"));
    KyvTypes::SDPath = Made(QStringLiteral("Shared/"));
    KyvTypes::UDPath = Made(QStringLiteral("User/"));
    const QString set = Made(QStringLiteral("Set/"));
    // Tells set-up where the running program lies, and so which folder is the set. That folder
    // holds "kyv" but not "libkyvmedia.so".
    BibleFilNeighbourStandIns::SetProgramFile(set + QStringLiteral("kyv"));
    WriteFile(set + QStringLiteral("kyv"), "new program");
    const QString program = KyvTypes::HDPath;
    WriteFile(program + QStringLiteral("kyv"), "old program");
    WriteFile(program + QStringLiteral("libkyvmedia.so"), "old module");
    // The uninstaller is a copy of the program, made from the set again.
    WriteFile(program + SetUp::UninstallerFileName, "old program");
    // All three names are recorded, so each could be sent to the trash. What keeps two of them in
    // place is that the set brings "kyv" again and the uninstaller is made from it.
    WriteFile(program + SetUp::InstalledListName, "kyv\r\nlibkyvmedia.so\r\nKyvDel.Exe\r\n");
    Setup2::PrepareHDPathForInstallation();
    EXPECT_EQ(KyvTest::ReadAll(program + QStringLiteral("kyv")), "old program") << "left for the copy to replace";
    EXPECT_EQ(KyvTest::ReadAll(program + SetUp::UninstallerFileName), "old program") << "left for the copy to replace";
    if (QFileInfo::exists(program + QStringLiteral("libkyvmedia.so")))
        EXPECT_EQ(KyvTest::ReadAll(program + QStringLiteral("libkyvmedia.so")), "old module");
}

// A set-up run again finds the user's own compiled module in the user data
// folder: it moves to the shared folder when it can, and otherwise stays
// where it is with everything in it (never to the trash).
TEST_F(SetUpFixture, AUsersModuleMovesToTheSharedFolderOrStaysButIsNeverTrashed)
{
    const struct Case {
        const char *what;
        bool sharedWritable, nameTaken, moved;
    } cases[] = {
        {"a shared folder that may be written", true, false, true},
        {"a shared folder only the system may write", false, false, false},
        {"a module of that name in the shared folder", true, true, false},
    };
    // A shared folder that cannot be written: for a user, one of the
    // system's; for the administrator, who may write every folder, one on a
    // file system mounted read-only.
    const bool administrator = ::geteuid() == 0;
    const QString readOnly = Made(QStringLiteral("ReadOnly/"));
    // Mode bits do not stop root, so the folder goes on a small read-only file system instead.
    // Where that cannot be set up, the test ends here without checking anything.
    if (administrator && !SmallDisk::OnSmallDisk(readOnly, 64 * 1024, true))
        return;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Modules moved in an earlier case must not be found again. The read-only folder lies
        // outside "Run" and is left alone.
        QDir(root_ + QStringLiteral("Run")).removeRecursively();
        KyvTypes::HDPath = Made(QStringLiteral("Run/Program/"));
        KyvTypes::SDPath = !c.sharedWritable && administrator ? readOnly : Made(QStringLiteral("Run/Shared/"));
        KyvTypes::UDPath = Made(QStringLiteral("Run/User/"));
        const QString mine = KyvTypes::UDPath + QStringLiteral("MYMOD/");
        const QMap<QString, QByteArray> files{{QStringLiteral("Text.Dat"), "my text"},
                                              {QStringLiteral("Xref.Dat"), "my references"},
                                              {QStringLiteral("MyNote.txt"), "the user's own note"}};
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            WriteFile(mine + it.key(), it.value());
        if (c.nameTaken)
            WriteFile(KyvTypes::SDPath + QStringLiteral("MYMOD/Text.Dat"), "another module");
        // The write right is taken away only after all files are in place and given back right
        // after the call, so that the next case can clear the folder.
        if (!c.sharedWritable && !administrator)
            QFile::setPermissions(KyvTypes::SDPath, QFile::ReadOwner | QFile::ExeOwner);
        Setup2::PrepareUDPathForInstallation();
        if (!administrator)
            QFile::setPermissions(KyvTypes::SDPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString where = c.moved ? KyvTypes::SDPath + QStringLiteral("MYMOD/") : mine;
        // The note goes with the module's own files: either all three are in the shared folder and
        // the old folder is gone, or all three are still in the user folder.
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            EXPECT_EQ(KyvTest::ReadAll(where + it.key()), it.value()) << (where + it.key()).toStdString();
        EXPECT_EQ(QFileInfo::exists(mine), !c.moved);
        if (c.nameTaken)
            EXPECT_EQ(KyvTest::ReadAll(KyvTypes::SDPath + QStringLiteral("MYMOD/Text.Dat")), "another module");
    }
}
