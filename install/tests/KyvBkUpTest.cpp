// The directory backup's listing and comparison: listing lines, cluster
// rounding, the names a listing passes over, and the batch that comparing two
// small trees writes, case by case and as one sorted batch.
#include "DirBackupFixture.h"

#include "core/IOLibSignal.h"
#include "install/KyvBkUp.h"
#include "platform/SpecialFolders.h"
#include "platform/StringList.h"

using namespace KyvBkUp;

TEST(KyvBkUpListing, LineHasTheQuotedPathAStampToTheSecondAndANineDigitSize)
{
    // The 250 milliseconds are dropped, not rounded, and the size 12345 is padded to 000012345.
    const QDateTime when(QDate(2024, 5, 17), QTime(13, 47, 5, 250));
    EXPECT_EQ(ListingLine("/home/ann/Valdrune/Notes/John.Txt", when, 12345),
              "\"/home/ann/Valdrune/Notes/John.Txt\" 2024/05/17-13:47:05 000012345");
    // Stamps have a fixed width of 19 characters, which lets them be compared as text. Years
    // outside 1000 to 9999 would change that width, so such dates become the nearest end of the
    // range, as the next two checks show.
    EXPECT_EQ(ListingStamp(when).size(), 19);
    EXPECT_EQ(ListingStamp(QDateTime(QDate(12024, 1, 1), QTime(0, 0))), "9999/12/31-23:59:59");
    EXPECT_EQ(ListingStamp(QDateTime(QDate(-5, 1, 1), QTime(0, 0))), "1000/01/01-00:00:00");
    // Sizes above nine digits keep all of theirs.
    EXPECT_TRUE(ListingLine("/a b/c.mp4", when, 12345678901LL).endsWith(" 12345678901"));
}

TEST(KyvBkUpListing, FileSizeRoundUpToWholeClusters)
{
    // A size goes up to the next multiple of the cluster: 4096 stays as it is, 4097 needs two
    // clusters and becomes 8192, and an empty file takes none.
    const struct {
        qint64 Size, Cluster, Rounded;
    } cases[] = {{0, 4096, 0}, {1, 4096, 4096}, {4096, 4096, 4096}, {4097, 4096, 8192}, {10000, 32768, 32768}};
    for (const auto &c : cases)
        EXPECT_EQ(FileSizeRoundUp(c.Size, c.Cluster), c.Rounded) << c.Size << " in " << c.Cluster;
    EXPECT_GE(ClusterSize(QDir::tempPath()), 4096);
}

TEST(KyvBkUpListing, OnlyTheProgramsScratchNamesAndRecycleFoldersArePassedOver)
{
    // A tilde marks a scratch file when it opens the extension, as in "notes.~1"; at the start of
    // the name, as in "~Draft.txt" below, it doesn't.
    for (const char *name : {"Sermon.$$$", "Sermon.UnDo", "Sermon.~tx", "notes.~1"})
        EXPECT_TRUE(IsScratchFileName(name)) << name;
    // A user's own archives and copies are backed up.
    for (const char *name : {"Photos.zip", "Letter.Bak", "Data.xxx", "Thumbs.DB", "Ignore.Lst", "~Draft.txt"})
        EXPECT_FALSE(IsScratchFileName(name)) << name;
    // A whole folder name must match, in any letter case, with either kind of slash, and also when
    // it stands higher up the path, as in "_Del/Old".
    for (const char *path : {"/home/ann/Recycled", "/home/ann/RECYCLER/", "/home/ann/_Del/Old", "D:\\Data\\_del\\x"})
        EXPECT_TRUE(IsPassedOverFolder(path)) << path;
    EXPECT_TRUE(IsPassedOverFolder(Platform::SpecialFolders::DataHomeFolder() + "/Trash"));
    // These share just their beginning or a few letters with the names passed over, so they are
    // listed.
    for (const char *path : {"/home/ann/Recycling", "/home/ann/Delivery", "/home/ann/Notes"})
        EXPECT_FALSE(IsPassedOverFolder(path)) << path;
}

TEST(KyvBkUpListing, ReadValuesGivesKeyNameStampAndSizeThenTheSentinel)
{
    const QString base = "/data/src/";
    const QStringList listing = {"\"/data/src/Video/clip$1.mp4\" 2024/05/17-13:47:05 000012345",
                                 "\"/data/src/John's \"Notes\".Txt\" 2024/05/17-13:47:05 000000007"};
    // ReadValues moves the index on by reference; the three calls below depend on that and on
    // their order.
    int index = 0;
    const TListingValues first = ReadValues(listing, index, base);
    // The key is for matching, not for opening files: here it loses the "$", while FullName keeps
    // the name as it is on disk.
    EXPECT_EQ(first.Key, "Video/clip1.mp4");
    EXPECT_EQ(first.FullName, "/data/src/Video/clip$1.mp4");
    // Rest starts at the slash that ends the base folder and runs to the end of the line, so
    // another base can be put in front of it.
    EXPECT_EQ(first.Rest, "/Video/clip$1.mp4\" 2024/05/17-13:47:05 000012345");
    EXPECT_EQ(first.Stamp, "2024/05/17-13:47:05");
    EXPECT_EQ(first.Size, 12345);
    const TListingValues second = ReadValues(listing, index, base);
    // The name itself holds quotes, so the path can't be taken to end at the first quote after the
    // opening one.
    EXPECT_EQ(second.FullName, "/data/src/John's \"Notes\".Txt");
    // The straight apostrophe becomes U+2019 in the key, so names that differ just in that
    // character match.
    EXPECT_EQ(second.Key, QString("John") + QChar(0x2019) + "s \"Notes\".Txt");
    const TListingValues end = ReadValues(listing, index, base);
    EXPECT_TRUE(end.AtEnd);
    // Past the end the key is sixteen U+FFFF characters, which sort after ordinary names: a merge
    // then goes on with the side that still has lines.
    EXPECT_EQ(end.Key, QString(16, QChar(0xFFFF)));
    // A fresh index is needed, since the other one already stands past its listing. A size with a
    // letter in it is refused with an exception, not read as 12.
    int bad = 0;
    EXPECT_THROW(ReadValues({"\"/data/src/a.txt\" 2024/05/17-13:47:05 12x"}, bad, base), SystemError);
}

TEST(KyvBkUpListing, ListingsSortByTheMergesKey)
{
    // By whole lines "file 2\"" sorts before "file\""; the merge needs "file" first.
    QStringList listing = {"\"/s/file.txt\" 2024/05/17-13:47:05 000000001",
                           "\"/s/file 2\" 2024/05/17-13:47:05 000000001",
                           "\"/s/File\" 2024/05/17-13:47:05 000000001"};
    // The key leaves out the base and the closing quote and ignores case. "File" is then the
    // beginning of "file 2" and comes first, and "file 2" precedes "file.txt" because a blank
    // (0x20) is below a dot (0x2E).
    SortListing(listing, "/s/");
    EXPECT_EQ(listing, QStringList({"\"/s/File\" 2024/05/17-13:47:05 000000001",
                                    "\"/s/file 2\" 2024/05/17-13:47:05 000000001",
                                    "\"/s/file.txt\" 2024/05/17-13:47:05 000000001"}));
}

TEST(KyvBkUpListing, BatchOrderPutsABlankBeforeEveryOtherCharacter)
{
    TStringList batch;
    batch.SetLines({"Rd \"/t/Old\"", "   Copy \"/s/a\" \"/t/a\" {Damaged}", "Copy \"/s/b\" \"/t/b\"",
                    "Copy   \"/s/aa/c\" \"/t/aa/c\"", "Del \"/t/d\"", "Copy  \"/s/Spell/e\" \"/t/Spell/e\"",
                    "copy \"/s/A\" \"/t/A\""});
    // Blanks work as a priority: three in front of the command come first, then three after it,
    // then two, then one. Letter case doesn't count, so "copy" with "/s/A" lands before "Copy"
    // with "/s/b". Del and Rd follow the copies, files before folders.
    SortBatch(batch);
    EXPECT_EQ(batch.ToQStringList(),
              QStringList({"   Copy \"/s/a\" \"/t/a\" {Damaged}", "Copy   \"/s/aa/c\" \"/t/aa/c\"",
                           "Copy  \"/s/Spell/e\" \"/t/Spell/e\"", "copy \"/s/A\" \"/t/A\"", "Copy \"/s/b\" \"/t/b\"",
                           "Del \"/t/d\"", "Rd \"/t/Old\""}));
}

// ---------------------------------------------------------------- comparison

class KyvBkUpCompare : public DirBackupTest {
public:
    // Runs one backup from source_ to target_ and returns the lines of the batch it wrote. The
    // result and total are handed back just where the caller passes a pointer.
    QStringList Compare(bool quick = true, int *result = nullptr, qint64 *total = nullptr)
    {
        TBackupOptions options;
        options.QuickCompare = quick;
        // With no tolerance a difference of one second already makes one file the newer.
        options.StampToleranceSeconds = 0;
        qint64 size = 0;
        const int lines = KyvBackup({source_}, target_, BatchPath(), options, size);
        if (result)
            *result = lines;
        if (total)
            *total = size;
        return BatchLines(BatchPath());
    }
    QString S(const QString &name) const { return source_ + name; }
    QString T(const QString &name) const { return target_ + name; }
    // The form of an ordinary copy, with one blank after the command. Lines with a priority or a
    // damage mark have to be spelled out in full by the test.
    static QString CopyLine(const QString &from, const QString &to)
    {
        return "Copy \"" + from + "\" \"" + to + "\"";
    }
};

TEST_F(KyvBkUpCompare, OneRowPerCase)
{
    const QByteArray text = "In the beginning";
    // Make adds files to a pair of trees that are otherwise equal, and Expected builds the batch
    // lines. Both get the fixture, because the scratch paths are known only at run time. The first
    // rows show that the comparison goes both ways: a file found just in the target is copied back
    // to the source.
    struct TCase {
        const char *Name;
        std::function<void(KyvBkUpCompare &)> Make;
        bool Quick;
        std::function<QStringList(KyvBkUpCompare &)> Expected;
    };
    const TCase cases[] = {
        {"source only", [&](KyvBkUpCompare &t) { Put(t.source_, "a.txt", text, At(13, 40)); }, true,
         [](KyvBkUpCompare &t) { return QStringList{CopyLine(t.S("a.txt"), t.T("a.txt"))}; }},
        {"target only", [&](KyvBkUpCompare &t) { Put(t.target_, "b.txt", text, At(13, 40)); }, true,
         [](KyvBkUpCompare &t) { return QStringList{CopyLine(t.T("b.txt"), t.S("b.txt"))}; }},
        {"newer source",
         [&](KyvBkUpCompare &t) {
             Put(t.source_, "a.txt", text, At(14, 0));
             Put(t.target_, "a.txt", text, At(9, 0));
         },
         true, [](KyvBkUpCompare &t) { return QStringList{CopyLine(t.S("a.txt"), t.T("a.txt"))}; }},
        {"newer target",
         [&](KyvBkUpCompare &t) {
             // The newer file wins whichever side it is on, so here the source gets overwritten.
             Put(t.source_, "a.txt", text, At(9, 0));
             Put(t.target_, "a.txt", text, At(14, 0));
         },
         true, [](KyvBkUpCompare &t) { return QStringList{CopyLine(t.T("a.txt"), t.S("a.txt"))}; }},
        {"13:39 and 13:40",
         [&](KyvBkUpCompare &t) {
             // One minute apart, but the tens digit changes as well; the next row keeps the tens
             // digit and differs in the last one.
             Put(t.source_, "a.txt", text, At(13, 39));
             Put(t.target_, "a.txt", text, At(13, 40));
         },
         true, [](KyvBkUpCompare &t) { return QStringList{CopyLine(t.T("a.txt"), t.S("a.txt"))}; }},
        {"13:40 and 13:49",
         [&](KyvBkUpCompare &t) {
             Put(t.source_, "a.txt", text, At(13, 49));
             Put(t.target_, "a.txt", text, At(13, 40));
         },
         true, [](KyvBkUpCompare &t) { return QStringList{CopyLine(t.S("a.txt"), t.T("a.txt"))}; }},
        {"one second apart",
         [&](KyvBkUpCompare &t) {
             Put(t.source_, "a.txt", text, At(13, 40, 1));
             Put(t.target_, "a.txt", text, At(13, 40, 0));
         },
         true, [](KyvBkUpCompare &t) { return QStringList{CopyLine(t.S("a.txt"), t.T("a.txt"))}; }},
        {"equal",
         [&](KyvBkUpCompare &t) {
             // Run as a full compare, so that equal stamps and sizes lead on to the contents,
             // which match too.
             Put(t.source_, "a.txt", text, At(13, 40));
             Put(t.target_, "a.txt", text, At(13, 40));
         },
         false, [](KyvBkUpCompare &) { return QStringList{}; }},
        {"different content, quick compare",
         [&](KyvBkUpCompare &t) {
             // Both texts are 16 bytes long and have the same stamp; the quick compare stops there
             // and sees no difference.
             Put(t.source_, "a.txt", "In the beginning", At(13, 40));
             Put(t.target_, "a.txt", "In the BEGINNING", At(13, 40));
         },
         true, [](KyvBkUpCompare &) { return QStringList{}; }},
        {"different content, full compare",
         [&](KyvBkUpCompare &t) {
             Put(t.source_, "a.txt", "In the beginning", At(13, 40));
             Put(t.target_, "a.txt", "In the BEGINNING", At(13, 40));
         },
         false,
         [](KyvBkUpCompare &t) {
             // With equal stamps neither file is newer, so the source is taken as the good copy.
             // The three leading blanks sort the line to the top of the batch.
             return QStringList{"   Copy \"" + t.S("a.txt") + "\" \"" + t.T("a.txt") + "\" {Damaged}"};
         }},
        {"names differing in case",
         [&](KyvBkUpCompare &t) {
             // The names match without regard to case. The copy goes into the folder as the target
             // spells it, "notes", but the file takes the source's spelling, "John.TXT"; otherwise
             // a case-sensitive disk would get a second folder.
             Put(t.source_, "Notes/John.TXT", text, At(14, 0));
             Put(t.target_, "notes/john.txt", text, At(9, 0));
         },
         true,
         [](KyvBkUpCompare &t) { return QStringList{CopyLine(t.S("Notes/John.TXT"), t.T("notes/John.TXT"))}; }},
        {"file, file 2, file.txt",
         [&](KyvBkUpCompare &t) {
             for (const char *name : {"file", "file 2", "file.txt"}) {
                 Put(t.source_, name, text, At(13, 40));
                 Put(t.target_, name, text, At(13, 40));
             }
             // Replaces the source's "file 2" with a later one. If the two listings were out of
             // step, "file" and "file.txt" would show up as extra copies.
             Put(t.source_, "file 2", text, At(15, 0));
         },
         true, [](KyvBkUpCompare &t) { return QStringList{CopyLine(t.S("file 2"), t.T("file 2"))}; }},
        {"a tilde in the name", [&](KyvBkUpCompare &t) { Put(t.source_, "~a.txt", text, At(13, 40)); }, true,
         [](KyvBkUpCompare &t) { return QStringList{CopyLine(t.S("~a.txt"), t.T("~a.txt"))}; }},
        {"an empty file", [&](KyvBkUpCompare &t) { Put(t.source_, "Empty.txt", "", At(13, 40)); }, true,
         [](KyvBkUpCompare &t) { return QStringList{CopyLine(t.S("Empty.txt"), t.T("Empty.txt"))}; }},
        {"video names differing by $",
         [&](KyvBkUpCompare &t) {
             // The "$" is left out of the keys, so both names count as the same file and nothing
             // is copied.
             Put(t.source_, "Video/Psalm$23.mp4", text, At(13, 40));
             Put(t.target_, "Video/Psalm23.mp4", text, At(13, 40));
         },
         true, [](KyvBkUpCompare &) { return QStringList{}; }},
        {"empty folders on either side",
         [&](KyvBkUpCompare &t) {
             QDir().mkpath(t.S("Empty Source"));
             QDir().mkpath(t.T("Empty Target/Inner"));
         },
         true,
         [](KyvBkUpCompare &t) {
             // An empty source folder isn't created in the target. Of the nested empty target
             // folders just the inner one is removed, since the outer one still holds a folder
             // when it is listed.
             return QStringList{"Rd \"" + t.T("Empty Target/Inner") + "\""};
         }},
        {"scratch and hidden names",
         [&](KyvBkUpCompare &t) {
             // Of these four files only the archive is backed up: the others have a scratch
             // extension, a hidden name or a recycle folder in their path.
             Put(t.source_, "Sermon.$$$", text, At(13, 40));
             Put(t.source_, ".hidden", text, At(13, 40));
             Put(t.source_, "Recycled/Old.txt", text, At(13, 40));
             Put(t.source_, "Photos.zip", text, At(13, 40));
         },
         true, [](KyvBkUpCompare &t) { return QStringList{CopyLine(t.S("Photos.zip"), t.T("Photos.zip"))}; }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Both trees start afresh for each row, so that no file of an earlier row adds lines to
        // this one's batch.
        QDir(source_).removeRecursively();
        QDir(target_).removeRecursively();
        QDir().mkpath(source_);
        QDir().mkpath(target_);
        Put(target_, "Keep.txt", "kept", At(8, 0)); // the target is never empty here
        // The same content and stamp as in the target, so this pair adds no line to any row's
        // batch.
        Put(source_, "Keep.txt", "kept", At(8, 0));
        c.Make(*this);
        EXPECT_EQ(Compare(c.Quick), c.Expected(*this));
    }
}

TEST_F(KyvBkUpCompare, TheWholeBatchIsSortedInTheExecutorsOrder)
{
    // The path decides how many blanks follow Copy: four for "Spell/aa", three for "Modules/aa",
    // two for "SpellUsr", "Desktops" and "Spell.txt", one for "Notes". As more blanks sort
    // earlier, these files are copied in that order.
    Put(source_, "Notes/John.Txt", "notes", At(14, 0));
    Put(target_, "Notes/John.Txt", "notes", At(9, 0));
    Put(source_, "SpellUsr/User.Dct", "words", At(14, 0));
    Put(source_, "Desktops/Study.Usr", "desk", At(14, 0));
    Put(source_, "Spell/aa/Both.Dct", "both", At(14, 0));
    Put(source_, "Modules/aa/Greek.Dat", "greek", At(14, 0));
    // The file's name starts with Spell, which earns the second blank even though its folder is an
    // ordinary one.
    Put(source_, "Copy of notes/Spell.txt", "copy", At(14, 0));
    // Same stamp and same length but different text, which takes the full compare asked for below
    // to find.
    Put(source_, "Books2024.Txt", "books", At(13, 40));
    Put(target_, "Books2024.Txt", "BOOKS", At(13, 40));
    Put(target_, "Only/There.txt", "there", At(14, 0));
    QDir().mkpath(target_ + "Gone");
    int result = 0;
    const QStringList batch = Compare(false, &result);
    const QStringList expected = {
        "   Copy \"" + S("Books2024.Txt") + "\" \"" + T("Books2024.Txt") + "\" {Damaged}",
        "Copy    \"" + S("Spell/aa/Both.Dct") + "\" \"" + T("Spell/aa/Both.Dct") + "\"",
        "Copy   \"" + S("Modules/aa/Greek.Dat") + "\" \"" + T("Modules/aa/Greek.Dat") + "\"",
        // Only the command word gets the blanks: the path "Copy of notes" is kept.
        "Copy  \"" + S("Copy of notes/Spell.txt") + "\" \"" + T("Copy of notes/Spell.txt") + "\"",
        "Copy  \"" + S("Desktops/Study.Usr") + "\" \"" + T("Desktops/Study.Usr") + "\"",
        "Copy  \"" + S("SpellUsr/User.Dct") + "\" \"" + T("SpellUsr/User.Dct") + "\"",
        CopyLine(S("Notes/John.Txt"), T("Notes/John.Txt")),
        CopyLine(T("Only/There.txt"), S("Only/There.txt")),
        "Rd \"" + T("Gone") + "\"",
    };
    EXPECT_EQ(batch, expected);
    // The count takes in every line of the batch, the damaged copy and the Rd included: nine here.
    EXPECT_EQ(result, expected.size());
}

TEST_F(KyvBkUpCompare, AnEmptyTargetGivesANegativeCountAndTheSourceSizeInClusters)
{
    Put(source_, "a.txt", QByteArray(10, 'a'), At(13, 40));
    Put(source_, "Sub/b.txt", QByteArray(5000, 'b'), At(13, 40));
    int result = 0;
    qint64 total = 0;
    const QStringList batch = Compare(true, &result, &total);
    EXPECT_EQ(batch.size(), 2);
    // The minus sign tells the caller that the target was empty; the number itself is still the
    // count of lines.
    EXPECT_EQ(result, -2);
    // The larger cluster of the two sides is used for the total. With 4096 bytes, 10 becomes 4096
    // and 5000 becomes 8192, together 12288.
    const qint64 cluster = std::max(ClusterSize(source_), ClusterSize(target_));
    EXPECT_EQ(total, FileSizeRoundUp(10, cluster) + FileSizeRoundUp(5000, cluster));
    // Nothing to list at all: the batch is written, empty.
    QDir(source_).removeRecursively();
    // With the source empty as well the count is plain 0.
    QDir().mkpath(source_);
    EXPECT_TRUE(Compare(true, &result).isEmpty());
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(QFileInfo::exists(BatchPath()));
}

TEST_F(KyvBkUpCompare, WithoutSourcesNothingIsWritten)
{
    // Starts at 1 to show that the call itself sets the total to 0. Unlike an empty source folder,
    // an empty list of sources leaves no batch file at all.
    qint64 total = 1;
    EXPECT_EQ(KyvBackup({}, target_, BatchPath(), {}, total), 0);
    EXPECT_EQ(total, 0);
    EXPECT_FALSE(QFileInfo::exists(BatchPath()));
}

TEST_F(KyvBkUpCompare, TheListingRenamesNothingAndLeavesNoTemporaryFile)
{
    // An apostrophe and an en dash: the keys may replace such characters, but the file on disk and
    // the batch line must keep them.
    const QString odd = QString("John's ") + QChar(0x2013) + " notes.txt";
    Put(source_, odd, "text", At(13, 40));
    // The temporary folder is shared with other programs, so the test compares it before and after
    // instead of expecting no such files.
    const QStringList before = QDir(QDir::tempPath()).entryList({"FileName-*"});
    const QStringList batch = Compare();
    EXPECT_TRUE(QFileInfo::exists(S(odd)));
    EXPECT_EQ(batch, QStringList{CopyLine(S(odd), T(odd))});
    EXPECT_EQ(QDir(QDir::tempPath()).entryList({"FileName-*"}), before);
}

TEST_F(KyvBkUpCompare, CancelStopsTheWalkAndTheComparisonRunsOnWhatWasListed)
{
    for (int i = 0; i < 5; ++i)
        Put(source_, QString("Folder%1/a.txt").arg(i), "text", At(13, 40));
    TBackupOptions options;
    // True from the first time it is asked, so none of the five folders is listed and the result
    // is 0; a full walk into this empty target would give -5.
    options.Cancel = [] { return true; };
    qint64 total = 0;
    EXPECT_EQ(KyvBackup({source_}, target_, BatchPath(), options, total), 0);
    EXPECT_TRUE(BatchLines(BatchPath()).isEmpty());
}

TEST_F(KyvBkUpCompare, GenerationModeListsTheParentsOwnFilesAndEachSource)
{
    const QString notes = Made("/Data/Notes/");
    const QString books = Made("/Data/Books/");
    // Lies directly in the folder that holds both sources, so it is listed although that folder
    // isn't a source. "Other", a folder beside them that wasn't named, stays out.
    Put(root_, "/Data/Readme.txt", "top", At(13, 40));
    Put(notes, "John.Txt", "john", At(13, 40));
    Put(books, "Jan.Txt", "jan", At(13, 40));
    Put(root_, "/Data/Other/Skipped.txt", "no", At(13, 40));
    TBackupOptions options;
    options.Generation = true;
    qint64 total = 0;
    KyvBackup({notes, books}, target_, BatchPath(), options, total);
    // Each source keeps its own folder name under the target, so files of the same name in two
    // sources don't collide. The lines come out sorted by path, not in the order the sources were
    // given.
    EXPECT_EQ(BatchLines(BatchPath()), QStringList({CopyLine(books + "Jan.Txt", T("Books/Jan.Txt")),
                                                    CopyLine(notes + "John.Txt", T("Notes/John.Txt")),
                                                    CopyLine(root_ + "/Data/Readme.txt", T("Readme.txt"))}));
}

TEST_F(KyvBkUpCompare, OnVolumesThatKeepEvenSecondsTwoSecondsApartAreEqual)
{
    // An odd second can't be kept on such a volume: 13:40:01 may come back as 13:40:02. The two
    // are one second apart, within the tolerance, and give no line.
    Put(source_, "a.txt", "text", At(13, 40, 1));
    Put(target_, "a.txt", "text", At(13, 40, 2));
    // Three seconds apart is more than the tolerance of two, so the later target file is copied
    // back.
    Put(source_, "b.txt", "text", At(13, 40, 0));
    Put(target_, "b.txt", "text", At(13, 40, 3));
    TBackupOptions options;
    options.StampToleranceSeconds = 2;
    qint64 total = 0;
    KyvBackup({source_}, target_, BatchPath(), options, total);
    EXPECT_EQ(BatchLines(BatchPath()), QStringList{CopyLine(T("b.txt"), S("b.txt"))});
}
