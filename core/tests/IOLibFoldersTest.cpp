/*
 * Checks making, copying, renaming and deleting folders, and the listings built on them, against
 * real files in scratch folders. Failures are brought about with read-only attributes or with a
 * hook that makes one kind of file operation fail, and the messages are then looked up among those
 * shown. FilesUnder lists a tree after a copy, so the tests can compare whole results. ReadDir
 * keeps a queue between calls, so the order of its calls matters in the last tests.
 */
#include "core/IOLibFolders.h"
#include "core/IOLibListings.h"
#include "core/IOLibRecordFiles.h"
#include "core/tests/FileTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace IOLib;

namespace {

QStringList FilesUnder(const QString &dir)
{
    TStringList list;
    DirectoryFiles(dir, list, true);
    QStringList names;
    // Cuts the folder and its slash from each path, so "<dir>/sub/b.dat" becomes "sub/b.dat". The
    // folder must therefore be passed without a slash at its end.
    for (int i = 0; i < list.Count(); ++i)
        names.append(list[i].mid(dir.size() + 1));
    return names;
}

TEST(IOLibFolders, MakeDirCases)
{
    FileTest::FastRetries reports;
    const QString dir = KyvTest::ScratchDir("make");
    EXPECT_TRUE(MakeDir(dir + "/a/b/c"));
    EXPECT_TRUE(QFileInfo(dir + "/a/b/c").isDir());
    // The blanks are trimmed first, which is why the message shows an empty name.
    EXPECT_FALSE(MakeDir("   "));
    EXPECT_TRUE(FileTest::ShownContains(" IOLib.MakeDir: Invalid Directory name <>"));

    // An existing read-only folder needs no write test.
    QDir().mkpath(dir + "/ro");
    Platform::SetFileAttributes(dir + "/ro", Platform::FileAttribute::ReadOnly);
    EXPECT_TRUE(MakeDir(dir + "/ro"));
    // The attribute is taken off again so that the scratch folder can be cleared.
    Platform::SetFileAttributes(dir + "/ro", 0);

    // A file in the way is replaced by the folder.
    FileTest::Make(dir, "plain", "x");
    // The file and its content are lost in favour of the folder, so callers must be sure of the
    // name they pass.
    EXPECT_TRUE(MakeDir(dir + "/plain"));
    EXPECT_TRUE(QFileInfo(dir + "/plain").isDir());

    // A file whose name differs only in letter case is not in the way.
    FileTest::Make(dir, "notes", "the user's notes");
    EXPECT_TRUE(MakeDir(dir + "/Notes"));
    EXPECT_TRUE(QFileInfo(dir + "/Notes").isDir());
    EXPECT_EQ(KyvTest::ReadAll(dir + "/notes"), QByteArray("the user's notes"));
}

TEST(IOLibFolders, MakeDirOnAReadOnlyMediumReportsTheFolderInStars)
{
    FileTest::FastRetries reports;
    const QString dir = KyvTest::ScratchDir("readonlymedium");
    // Only the making of folders fails, with "access denied"; 0 lets the other operations through.
    Platform::FileFaults::SetHook([](Platform::FileFaults::Op op, const QString &) {
        return op == Platform::FileFaults::Op::MakeFolder ? Platform::WinError::AccessDenied : 0;
    });
    EXPECT_FALSE(MakeDir(dir + "/new"));
    EXPECT_TRUE(FileTest::ShownContains(
        "IOLib.MakeDir: Unable to build directory.  Verify Network access rights for  <*" + dir + "/new*>"));
    // A bare file name has no folder part to make, so it is refused and reported.
    EXPECT_FALSE(MakeDir4File("bare.txt"));
    EXPECT_TRUE(FileTest::ShownContains(" MakeDir4File: Invalid Directory name <bare.txt>"));
}

TEST(IOLibFolders, DrivesAreAbsent)
{
    // Drive letters do not exist on this platform, so such a path is never found, and a search
    // over several letters gives an empty text.
    EXPECT_FALSE(Directory_Exists("C:/Windows"));
    EXPECT_FALSE(Directory_Exists(""));
    EXPECT_TRUE(Directory_Exists(KyvTest::ScratchDir("exists")));
    EXPECT_EQ(FindDirectory("/kyv/win32/", "CDEFG", false, "detail"), QString());
}

TEST(IOLibFolders, DirectoryEmptyIgnoresDotNames)
{
    const QString dir = KyvTest::ScratchDir("empty");
    EXPECT_TRUE(DirectoryEmpty(dir));
    FileTest::Make(dir, ".hidden", "x");
    // A folder holding just a dot name counts as empty, so a true answer does not promise that a
    // plain removal of the folder would succeed.
    EXPECT_TRUE(DirectoryEmpty(dir));
    FileTest::Make(dir, "seen", "x");
    EXPECT_FALSE(DirectoryEmpty(dir + "/"));
    QString name = "  " + dir;
    // Changes its argument in place: leading blanks go and a closing slash is added.
    DirectoryName(name);
    EXPECT_EQ(name, dir + "/");
}

TEST(IOLibFolders, DeleteTreeWithoutTheFolderEmptiesItAndGivesFalse)
{
    FileTest::FastRetries reports;
    const QString dir = KyvTest::ScratchDir("tree");
    QDir().mkpath(dir + "/sub/deeper");
    FileTest::Make(dir, "a.txt", "a");
    FileTest::Make(dir + "/sub", "b.txt", "b");
    FileTest::Make(dir + "/sub/deeper", "c.txt", "c");
    // A read-only subfolder must not stop its contents from being deleted.
    Platform::SetFileAttributes(dir + "/sub/deeper", Platform::FileAttribute::ReadOnly);
    // False is the answer although all went well: the folder itself is still there, as asked. With
    // false as the second argument the result cannot be used as a sign of failure.
    EXPECT_FALSE(DirectoryDeleteTree(dir, false));
    EXPECT_TRUE(QFileInfo(dir).isDir());
    EXPECT_TRUE(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    FileTest::Make(dir, "again.txt", "x");
    EXPECT_TRUE(DirectoryDeleteTree(dir + "/", true));
    EXPECT_FALSE(QFileInfo::exists(dir));
}

TEST(IOLibFolders, DeleteTreeNeverFollowsALinkOutOfTheTree)
{
    FileTest::FastRetries reports;
    const QString base = KyvTest::ScratchDir("links");
    const QString outside = base + "/outside";
    const QString tree = base + "/tree";
    QDir().mkpath(outside + "/inner");
    QDir().mkpath(tree);
    FileTest::Make(outside, "precious.txt", "keep me");
    FileTest::Make(outside + "/inner", "deep.txt", "keep me too");
    FileTest::Make(tree, "own.txt", "x");
    // The three links cover a folder, a file and a target that does not exist. Each must be
    // removed as a link; entering the first would delete the files outside.
    ASSERT_TRUE(QFile::link(outside, tree + "/folder-link"));
    ASSERT_TRUE(QFile::link(outside + "/precious.txt", tree + "/file-link"));
    ASSERT_TRUE(QFile::link(base + "/nowhere", tree + "/dangling"));
    EXPECT_TRUE(DirectoryDeleteTree(tree, true));
    EXPECT_FALSE(QFileInfo::exists(tree));
    EXPECT_EQ(KyvTest::ReadAll(outside + "/precious.txt"), QByteArray("keep me"));
    EXPECT_EQ(KyvTest::ReadAll(outside + "/inner/deep.txt"), QByteArray("keep me too"));

    // A tree that is itself a link: only the link goes.
    ASSERT_TRUE(QFile::link(outside, base + "/tree-link"));
    EXPECT_TRUE(DirectoryDeleteTree(base + "/tree-link", true));
    // isSymLink asks about the link itself, where exists() would follow it to its target.
    EXPECT_FALSE(QFileInfo(base + "/tree-link").isSymLink());
    EXPECT_EQ(KyvTest::ReadAll(outside + "/precious.txt"), QByteArray("keep me"));
}

TEST(IOLibFolders, CopyTreeSkipsUnderscoreNamesAndKeepsGoing)
{
    FileTest::FastRetries reports;
    const QString base = KyvTest::ScratchDir("copytree");
    const QString source = base + "/source";
    QDir().mkpath(source + "/sub/deeper");
    FileTest::Make(source, "a.txt", "a");
    FileTest::Make(source, "_private.txt", "p");
    FileTest::Make(source, ".hidden", "h");
    FileTest::Make(source + "/sub", "b.dat", "b");
    FileTest::Make(source + "/sub/deeper", "c.txt", "c");
    QStringList statuses;
    // The callback receives status texts during the copy. It may be left out, as the second call
    // does with nullptr.
    EXPECT_TRUE(DirectoryCopyTree(source, base + "/target", [&](const QString &s) { statuses.append(s); }, "*.*"));
    // Subfolders are copied at any depth, and neither _private.txt nor .hidden turns up in the
    // result.
    EXPECT_EQ(FilesUnder(base + "/target"), QStringList({"a.txt", "sub/b.dat", "sub/deeper/c.txt"}));
    EXPECT_FALSE(statuses.isEmpty());
    // A read-only target is replaced.
    Platform::SetFileAttributes(base + "/target/a.txt", Platform::FileAttribute::ReadOnly);
    FileTest::Make(source, "a.txt", "changed");
    // Copying over an existing tree replaces its files, even one marked read-only.
    EXPECT_TRUE(DirectoryCopyTree(source, base + "/target", nullptr, "*.*"));
    EXPECT_EQ(KyvTest::ReadAll(base + "/target/a.txt"), QByteArray("changed"));
}

TEST(IOLibFolders, CopyFailureCopiesTheRestOfTheFolderButNoSubfolders)
{
    FileTest::FastRetries reports;
    const QString base = KyvTest::ScratchDir("copyfail");
    const QString source = base + "/source";
    QDir().mkpath(source + "/sub");
    FileTest::Make(source, "1.txt", "1");
    FileTest::Make(source, "2.txt", "2");
    FileTest::Make(source, "3.txt", "3");
    FileTest::Make(source + "/sub", "4.txt", "4");
    // The full path is compared, so just the opening of this one source file fails and the copy of
    // its neighbours is not disturbed.
    Platform::FileFaults::SetHook([&](Platform::FileFaults::Op op, const QString &p) {
        return op == Platform::FileFaults::Op::Open && p == source + "/2.txt" ? Platform::WinError::AccessDenied : 0;
    });
    EXPECT_FALSE(DirectoryCopyTree(source, base + "/target", nullptr, "*.*"));
    EXPECT_EQ(FilesUnder(base + "/target"), QStringList({"1.txt", "3.txt"}));
    EXPECT_TRUE(FileTest::ShownContains("IOLib.DirectoryCopyTree: Unable to copy file from <" + source + "/2.txt> to <" +
                                        base + "/target/2.txt>"));
}

TEST(IOLibFolders, CopyTreeWithAPatternCopiesMatchingFilesOnly)
{
    FileTest::FastRetries reports;
    const QString base = KyvTest::ScratchDir("pattern");
    const QString source = base + "/source";
    QDir().mkpath(source);
    FileTest::Make(source, "Gen.txt", "g");
    FileTest::Make(source, "Exo.dat", "e");
    // The pattern ignores letter case: "*.TXT" takes Gen.txt.
    EXPECT_TRUE(DirectoryCopyTree(source, base + "/target", nullptr, "*.TXT"));
    EXPECT_EQ(FilesUnder(base + "/target"), QStringList({"Gen.txt"}));
}

TEST(IOLibFolders, RenameAndSetPath)
{
    const QString base = KyvTest::ScratchDir("rename");
    QDir().mkpath(base + "/old");
    // Renaming a folder to its own name counts as done.
    EXPECT_TRUE(DirectoryRename(base + "/old", base + "/old"));
    EXPECT_TRUE(DirectoryRename(base + "/old", base + "/new"));
    EXPECT_TRUE(QFileInfo(base + "/new").isDir());
    // The current folder belongs to the whole process, so it is put back before the folder is
    // deleted and before other tests run.
    const QString before = QDir::currentPath();
    EXPECT_TRUE(SetPath(base + "/new/"));
    EXPECT_EQ(QDir::currentPath(), base + "/new");
    QDir::setCurrent(before);
    EXPECT_FALSE(SetPath(base + "/none"));
    // Deleting a folder that is not there is a success, since the wanted state already holds.
    EXPECT_TRUE(DirectoryDelete(base + "/none", false));
    EXPECT_TRUE(DirectoryDelete(base + "/new", true));
}

TEST(IOLibListings, TreeListsFilesWithTheirSizes)
{
    const QString dir = KyvTest::ScratchDir("listing");
    QDir().mkpath(dir + "/Sub");
    FileTest::Make(dir, "b.txt", "12");
    FileTest::Make(dir, "A.txt", "1");
    FileTest::Make(dir + "/Sub", "c.txt", "123");
    TStringList list;
    // The size of each file is stored as the number beside its name: "1" gives 1 and "123" gives
    // 3. A.txt comes first although b.txt was made earlier.
    DirectoryTree(dir, "*.*", nullptr, true, list);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list[0], dir + "/A.txt");
    EXPECT_EQ(list.Objects(0), 1);
    EXPECT_EQ(list[2], dir + "/Sub/c.txt");
    EXPECT_EQ(list.Objects(2), 3);
    TStringList flat;
    DirectoryFiles(dir, flat, false);
    EXPECT_EQ(flat.Count(), 2);
    TStringList folders;
    // DirectoryList empties the list it is given, so the old entry must be gone. GetDirectoryNames
    // in the next test appends instead and keeps "first".
    folders.Add("stale");
    DirectoryList(dir, "*.*", folders);
    EXPECT_EQ(folders.ToQStringList(), QStringList({"Sub"}));
}

TEST(IOLibListings, NameArraysAreSorted)
{
    const QString dir = KyvTest::ScratchDir("names");
    QDir().mkpath(dir + "/zeta");
    QDir().mkpath(dir + "/Alpha");
    // A folder whose name begins with a dot is left out of the names.
    QDir().mkpath(dir + "/.git");
    FileTest::Make(dir, "b.Lst", "");
    FileTest::Make(dir, "a.lst", "");
    QStringList folders{"first"};
    GetDirectoryNames(dir + "/*", folders);
    EXPECT_EQ(folders, QStringList({"first", "Alpha", "zeta"}));
    QStringList files;
    EXPECT_TRUE(GetFileNames(dir + "/*.LST", files));
    EXPECT_EQ(files, QStringList({"a.lst", "b.Lst"}));
    // False means that no file matched.
    EXPECT_FALSE(GetFileNames(dir + "/*.none", files));
}

TEST(IOLibListings, ReadDirQueue)
{
    const QString dir = KyvTest::ScratchDir("readdir");
    QDir().mkpath(dir + "/folder");
    FileTest::Make(dir, "b.txt", "");
    FileTest::Make(dir, "a.txt", "");
    // True starts a new search and gives its first name; false takes the next one from the queue.
    // At the end the answer is empty and stays so on further calls.
    EXPECT_EQ(ReadDir(dir + "/*.*", faArchive, true), QString("a.txt"));
    EXPECT_EQ(ReadDir(dir + "/*.*", faArchive, false), QString("b.txt"));
    EXPECT_EQ(ReadDir(dir + "/*.*", faArchive, false), QString());
    EXPECT_EQ(ReadDir(dir + "/*.*", faArchive, false), QString());
    // Folders only when asked for; a new enumeration replaces the queue.
    EXPECT_EQ(ReadDir(dir + "/*.*", faAnyFile, true), QString("a.txt"));
    // This search replaces the queue that a.txt came from. The next call finds it used up and
    // gives an empty text, although its own pattern would match more files: with false the pattern
    // does not start a search.
    EXPECT_EQ(ReadDir(dir + "/f*", faAnyFile, true), QString("folder"));
    EXPECT_EQ(ReadDir(dir + "/*.*", faAnyFile, false), QString());
}

TEST(IOLibListings, FilesDeleteKeepsTheCallersQueue)
{
    FileTest::FastRetries reports;
    const QString dir = KyvTest::ScratchDir("filesdelete");
    FileTest::Make(dir, "x1.$$$", "");
    FileTest::Make(dir, "x2.$$$", "");
    FileTest::Make(dir, "keep.txt", "");
    FileTest::Make(dir, "other.txt", "");
    // Starts the caller's queue: keep.txt is taken and other.txt is still waiting.
    EXPECT_EQ(ReadDir(dir + "/*.txt", faArchive, true), QString("keep.txt"));
    EXPECT_TRUE(FilesDelete(dir + "/*.$$$"));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList({"keep.txt", "other.txt"}));
    // Deleting files in between must not use up or replace that queue, or a caller that deletes
    // while walking a folder would lose its place.
    EXPECT_EQ(ReadDir(dir + "/*.txt", faArchive, false), QString("other.txt"));
}

TEST(IOLibListings, FilesDeleteStopsAtTheFirstFailure)
{
    FileTest::FastRetries reports;
    const QString dir = KyvTest::ScratchDir("filesdeletefail");
    const QString a = FileTest::Make(dir, "a.tmp", "");
    FileTest::Make(dir, "b.tmp", "");
    // a.tmp comes first and cannot be deleted while read-only. That b.tmp survives shows that the
    // work stops there.
    Platform::SetFileAttributes(a, Platform::FileAttribute::ReadOnly);
    EXPECT_FALSE(FilesDelete(dir + "/*.tmp"));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList({"a.tmp", "b.tmp"}));
    Platform::SetFileAttributes(a, 0);
}

} // namespace
