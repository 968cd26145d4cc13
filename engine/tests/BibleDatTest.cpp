/*
 * Exercises how a module's version record travels between a TDBControl and the pair of files
 * "Version.Dat" and "Version.Ext", using real files in scratch folders. Most tests build a record
 * with StandardBible, save it, sometimes change the bytes or lines on disk, and load it into a
 * fresh record to compare. User messages, start-up log lines and unsupported-module notes go
 * through service hooks that the fixture points at its own fields, so a test can count them. The
 * hooks and the memory of reported modules are shared by the whole process and must be put back
 * between tests. The plain tests at the end cover start-up hooks and dash spacing, and reset what
 * they set themselves.
 */
#include "engine/BibleDat.h"
#include "engine/BibleDatServices.h"
#include "core/IOLibSignal.h"
#include "core/NeighbourServices.h"
#include "platform/FileApi.h"
#include "platform/FileFaults.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

// Gives each test a clean set of hooks and collects what the engine reports. A test that expects
// silence checks that messages is empty; one that expects a single report checks its size before
// it reads the first entry.
class BibleDatTest : public ::testing::Test {
protected:
    // The order matters: the reset comes first, because done later it would remove the hooks
    // installed here.
    void SetUp() override
    {
        BibleDatServices::ResetHooks();
        // Damage is reported once per module, and that memory lives outside any one TDBControl.
        // Left over from another test, it could swallow a message the current test waits for.
        BibleDat::ForgetReportedModules();
        auto &hooks = BibleDatServices::Hooks();
        hooks.SignalContinue.Set([this](const QString &text) { messages << text; });
        hooks.StartupLog.Set([this](const QString &text) { log << text; });
        // The text is appended and carries its own leading blank, so one refused folder gives " "
        // plus its path, and a second report would show up as a longer string.
        hooks.AddUnsupportedModule.Set([this](const QString &text) { unsupported += text; });
        // Only 10, 20 and 31 count as known categories here; the tests use 5, 99 and 777 as
        // unknown ones.
        hooks.IsValidCategory.Set([](int n) { return n == 10 || n == 20 || n == 31; });
    }
    // The hooks installed in SetUp capture this, so they must be gone before the fixture object is
    // destroyed. The reset also drops hooks that single tests installed with references to their
    // local variables.
    void TearDown() override
    {
        BibleDatServices::ResetHooks();
        BibleDat::ForgetReportedModules();
    }

    // A module folder path as the engine passes it: ending in a separator.
    QString Folder(const QString &name) { return KyvTest::ScratchDir(name) + "/"; }

    static TDBControl StandardBible()
    {
        TDBControl v;
        v.SetVersionNumber(8);
        v.SetModuleCode(mcBible);
        v.SetModuleAbr("KJV");
        v.SetModuleTitle("King James Version");
        v.SetAuthor("Translators");
        v.SetTotalBooks(66);
        v.SetTotalChapters(1189);
        v.SetTotalVerses(31102);
        v.SetFirstNTVerseBase(23146);
        v.SetModuleCompileDate("20240131");
        // Hot tokens start at index 5, the lowest one GetHotTokens accepts without complaint. Only
        // token 5 gets the case flag, so a test can tell a kept flag from one that was spread to
        // its neighbour.
        v.SetHotTokens(5, "the");
        v.SetHotTokens(6, "and");
        v.SetHotTokensCase(5, true);
        v.VersionInit();
        const TBuiltInBookSet &bible = BookTables::BibleSet();
        // Book ids count from 0: 0 is Genesis, 39 is Matthew and 65 is the last book. Id 66 is
        // used elsewhere as the end position.
        for (int id = 0; id < 66; ++id) {
            v.SetBooks(id, bible.Names[id]);
            v.SetBookAbr(id, bible.Abbreviations[id]);
        }
        return v;
    }

    QStringList messages;
    QStringList log;
    // A single string rather than a list, because the hook receives pieces that are meant to be
    // joined.
    QString unsupported;
};

// Saves to one folder, loads from it and saves to another. Comparing the raw bytes of both files
// also catches a field that is lost on loading but has no getter checked here.
TEST_F(BibleDatTest, SavedRecordIs1424BytesAndLoadSaveIsIdentical)
{
    const QString a = Folder("a");
    const QString b = Folder("b");
    TDBControl v = StandardBible();
    ASSERT_TRUE(v.VersionSave(a));
    const QByteArray first = KyvTest::ReadAll(a + "Version.Dat");
    ASSERT_EQ(first.size(), 1424);
    // In this two-flag mask 0x01 is the ANSI mark and 0x02 the Unicode-compiled mark. The byte is
    // the last but one of the 1424, which is why a truncated record loses both flags.
    EXPECT_EQ(quint8(first[1422]) & 0x03, 0x03);   // ANSI char set and Unicode-compiled always saved

    TDBControl loaded;
    ASSERT_TRUE(loaded.VersionLoad(a, a)) << loaded.LastLoadError().toStdString();
    ASSERT_TRUE(loaded.VersionSave(b));
    EXPECT_EQ(KyvTest::ReadAll(b + "Version.Dat"), first);
    EXPECT_EQ(KyvTest::ReadAll(b + "Version.Ext"), KyvTest::ReadAll(a + "Version.Ext"));
    EXPECT_EQ(loaded.GetHotTokens(5), "the");
    EXPECT_TRUE(loaded.GetHotTokensCase(5));
    EXPECT_FALSE(loaded.GetHotTokensCase(6));
    EXPECT_EQ(loaded.ModuleCompileDate(), "20240131");
    EXPECT_EQ(loaded.SourceVersionDatNumber, 8);
    EXPECT_TRUE(messages.isEmpty());
}

// Checks the two failure levels of a paired save. First the second move fails and the save rolls
// back at once; then the rollback fails too, and recovery is left to the next load.
TEST_F(BibleDatTest, SaveReplacesBothFilesOrNeither)
{
    using Platform::FileFaults::Op;
    Platform::FileFaults::Scope faults;
    // Replaces the wait between attempts with nothing, so that retries after a refused move do not
    // slow the test.
    Platform::FileFaults::SetRetrySleep([](int) {});
    const QString a = Folder("pair");
    TDBControl v = StandardBible();
    ASSERT_TRUE(v.VersionSave(a));
    const QByteArray oldDat = KyvTest::ReadAll(a + "Version.Dat");
    const QByteArray oldExt = KyvTest::ReadAll(a + "Version.Ext");
    // The sorted listing is compared after each failure and recovery to show that no temporary or
    // backup files stay behind.
    const QStringList filesBefore = QDir(a).entryList(QDir::Files, QDir::Name);

    // One change goes to each kind of data, a title and a hot token, so that old and new contents
    // can be told apart after the failure.
    v.SetModuleTitle("Changed");
    v.SetHotTokens(5, "thee");
    // "Version.Dat" goes in; "Version.Ext" cannot follow.
    Platform::FileFaults::SetHook([](Op op, const QString &path) {
        return op == Op::Move && path.contains("Version.Ext-") ? Platform::WinError::AccessDenied : 0;
    });
    EXPECT_FALSE(v.VersionSave(a));
    EXPECT_EQ(KyvTest::ReadAll(a + "Version.Dat"), oldDat);
    EXPECT_EQ(KyvTest::ReadAll(a + "Version.Ext"), oldExt);
    EXPECT_EQ(QDir(a).entryList(QDir::Files, QDir::Name), filesBefore);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("BibleDat.VersionSave: Version.Dat and Version.Ext not saved: <" + a + ">"));

    // Neither can the old record be put back (from the failed move on,
    // nothing moves): the set's journal stays, and the next load does it.
    bool blocked = false;
    // Blocked latches: the first move that touches "Version.Ext-" sets it, and from then on each
    // move is refused. "Version.Dat" has already been replaced by that time, and the moves that
    // would restore it fail as well.
    Platform::FileFaults::SetHook([&blocked](Op op, const QString &path) {
        blocked = blocked || (op == Op::Move && path.contains("Version.Ext-"));
        return op == Op::Move && blocked ? Platform::WinError::AccessDenied : 0;
    });
    EXPECT_FALSE(v.VersionSave(a));
    // The fault has to be lifted before the load below, since putting the old record back needs
    // working moves.
    Platform::FileFaults::SetHook({});
    // The folder is now in a mixed state, with a new "Version.Dat" that has no matching companion.
    // The journal checked next is what makes this recoverable.
    EXPECT_NE(KyvTest::ReadAll(a + "Version.Dat"), oldDat);
    // The Hidden filter is needed because a name that starts with a dot counts as hidden on some
    // systems and would be left out of the listing.
    EXPECT_EQ(QDir(a).entryList({".FileSet-*"}, QDir::Files | QDir::Hidden).size(), 1);
    TDBControl loaded;
    ASSERT_TRUE(loaded.VersionLoad(a, a));
    EXPECT_EQ(loaded.ModuleTitle(), "King James Version");
    EXPECT_EQ(loaded.GetHotTokens(5), "the");
    EXPECT_EQ(KyvTest::ReadAll(a + "Version.Dat"), oldDat);
    EXPECT_EQ(QDir(a).entryList(QDir::Files, QDir::Name), filesBefore);
}

// Greek text does not fit the ANSI slot, so the setter turns on the UnicodeExtension attribute and
// the saved record grows from 1424 to 3761 bytes, 2337 more. After loading, index 7 must give the
// Greek word and not the "old" that is still in the ANSI slot, while index 5 must still give its
// plain token.
TEST_F(BibleDatTest, UnicodeHotTokenMakesA3761ByteRecordThatRoundTrips)
{
    const QString a = Folder("a");
    const QString b = Folder("b");
    TDBControl v = StandardBible();
    v.FVersionStd.AnsiSlot(7).SetValue("old");
    v.SetHotTokens(7, QString::fromUtf8("λόγος"));
    EXPECT_TRUE(v.FVersionStd.HasAttribute(UnicodeExtension));
    EXPECT_EQ(v.FVersionStd.AnsiSlot(7).Value(), "old");   // the ANSI slot keeps what it had
    ASSERT_TRUE(v.VersionSave(a));
    const QByteArray first = KyvTest::ReadAll(a + "Version.Dat");
    ASSERT_EQ(first.size(), 3761);

    TDBControl loaded;
    ASSERT_TRUE(loaded.VersionLoad(a, a));
    EXPECT_EQ(loaded.GetHotTokens(7), QString::fromUtf8("λόγος"));
    EXPECT_EQ(loaded.GetHotTokens(5), "the");
    ASSERT_TRUE(loaded.VersionSave(b));
    EXPECT_EQ(KyvTest::ReadAll(b + "Version.Dat"), first);
}

// Cuts the last 10 of 1424 bytes. The chapter total lies before the cut and survives as 1189; the
// verse total comes back as 0, and the flag byte at 1422 is gone too.
TEST_F(BibleDatTest, ShortVersionDatLoadsWithAZeroTail)
{
    const QString a = Folder("a");
    TDBControl v = StandardBible();
    // With the ANSI flag lost, an English record would be refused as " (ASCII)", whereas a Greek
    // one loads without the flag; the table in CodePagesAreCheckedAtLoad has both cases.
    v.SetCodePage(CDPG_Greek);   // a record cut before its attributes must still pass the code-page check
    ASSERT_TRUE(v.VersionSave(a));
    QByteArray bytes = KyvTest::ReadAll(a + "Version.Dat");
    ASSERT_TRUE(KyvTest::WriteAll(a + "Version.Dat", bytes.left(1414)));
    TDBControl loaded;
    ASSERT_TRUE(loaded.VersionLoad(a, a));
    EXPECT_EQ(loaded.TotalChapters(), 1189);
    EXPECT_EQ(loaded.TotalVerses(), 0);
}

// The saved companion holds zero counts for the book arrays, so the answers after loading come
// from the built-in tables.
TEST_F(BibleDatTest, StandardBibleStoresNoBookDataYetAnswersFromTheBuiltInSet)
{
    const QString a = Folder("a");
    TDBControl v = StandardBible();
    ASSERT_TRUE(v.VersionSave(a));
    const QStringList lines = QString::fromLatin1(KyvTest::ReadAll(a + "Version.Ext")).split("\r\n");
    // abbreviation, associated Bible, title, author, copyright, creator, date, 0 categories,
    // then five zero counts and the font group.
    ASSERT_GE(lines.size(), 16);
    // The date line is empty although StandardBible sets a compile date, so the two must not be
    // taken for the same field.
    EXPECT_EQ(lines.mid(0, 8), QStringList({"KJV", "", "King James Version", "Translators", "", "", "", "0"}));
    EXPECT_EQ(lines.mid(8, 5), QStringList({"0", "0", "0", "0", "0"}));
    EXPECT_EQ(lines[14], "Default");

    TDBControl loaded;
    ASSERT_TRUE(loaded.VersionLoad(a, a));
    EXPECT_TRUE(loaded.IsStdBookNameUsed());
    EXPECT_EQ(loaded.GetBooks(1), "Exodus");
    EXPECT_EQ(loaded.GetBookAbr(39), "Mt");
    // Index 66 is one past the last book, where the end position is kept: 31102 verses plus 1, and
    // below 1189 chapters plus 1. Code that measures the last book can subtract its start from
    // this value.
    EXPECT_EQ(loaded.GetBookIndex(66), 31103);
    EXPECT_EQ(loaded.GetBookChapterIndex(66), 1190);
    EXPECT_EQ(loaded.GetVersesPerChapter(1189), 21);
}

// A single differing name, "Génesis", makes the save keep all 66 names. The abbreviations still
// equal the built-in ones and are dropped, and the index and verse arrays are dropped as well. The
// save clears them in the saved record itself, not just in the file.
TEST_F(BibleDatTest, OwnBookNamesAreKeptButIndexesDropped)
{
    const QString a = Folder("a");
    TDBControl v = StandardBible();
    v.SetModuleAbr("RVA");
    v.SetBooks(0, "Génesis");
    v.SetBookIndex(1, 1534);
    v.SetVersesPerChapter(0, 31);
    ASSERT_TRUE(v.VersionSave(a));
    EXPECT_EQ(v.FVersionExt.Books.size(), 66);
    EXPECT_TRUE(v.FVersionExt.BookAbr.isEmpty());
    EXPECT_TRUE(v.FVersionExt.BookIndex.isEmpty());
    EXPECT_TRUE(v.FVersionExt.VersesPerChapter.isEmpty());

    TDBControl loaded;
    ASSERT_TRUE(loaded.VersionLoad(a, a));
    EXPECT_EQ(loaded.GetBooks(0), "Génesis");
    EXPECT_EQ(loaded.GetBooks(1), "Exodus");
    EXPECT_EQ(loaded.GetBookAbr(0), "Ge");
    // The stored index array is gone, so 1534 comes from the built-in set. It matches the value
    // set above because Genesis has 1533 verses and Exodus starts at the next one.
    EXPECT_EQ(loaded.GetBookIndex(1), 1534);
}

// A commentary has no built-in book set to fall back on. Once its book arrays are dropped, names
// read as empty and indexes and verse counts as -1, without a message.
TEST_F(BibleDatTest, CommentaryLosesBookArraysAndKeepsCategories)
{
    const QString a = Folder("a");
    TDBControl v;
    v.SetModuleCode(mcNotes);
    v.SetModuleAbr("MHC");
    v.SetTotalBooks(2);
    v.SetTotalChapters(3);
    v.SetWindowsAnsiCharSet(true);
    v.VersionInit();
    v.SetBooks(0, "One");
    // Index 0 takes 20 and index 1 takes 10. The later attempt to put 99 at index 0 leaves 20
    // there, which is why the loaded text is "020 010", in the order set and padded to three
    // digits.
    v.SetCategories(0, 20);
    v.SetCategories(1, 10);
    v.SetCategories(5, 10);   // already present: no change
    v.SetCategories(0, 99);   // unknown: refused
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "BibleDat.SetCategories Invalid category: 99 (MHC)");
    ASSERT_TRUE(v.VersionSave(a));
    TDBControl loaded;
    ASSERT_TRUE(loaded.VersionLoad(a, a));
    EXPECT_TRUE(loaded.FVersionExt.Books.isEmpty());
    EXPECT_EQ(loaded.CategoriesStr(), "020 010");
    EXPECT_EQ(loaded.GetCategories(1), 10);
    EXPECT_EQ(loaded.GetCategories(2), -1);
    EXPECT_EQ(loaded.GetBooks(0), "");
    EXPECT_EQ(loaded.GetBookIndex(0), -1);
    EXPECT_EQ(loaded.GetVersesPerChapter(1), -1);
}

// Each conversion replaces the result list instead of adding to it: after {10, 31} the second call
// leaves just {10}.
TEST_F(BibleDatTest, CategoryLineDropsUnknownNumbersWithAMessage)
{
    TCategories categories;
    BibleDat::ConvertToInternalCategories("010 031", "X", categories);
    EXPECT_EQ(categories, TCategories({10, 31}));
    EXPECT_TRUE(messages.isEmpty());
    BibleDat::ConvertToInternalCategories("010 777 abc", "X", categories);
    EXPECT_EQ(categories, TCategories({10}));
    // There is one message per refused item, and each quotes the whole line. Both 777 and abc are
    // refused, so the same text appears twice.
    EXPECT_EQ(messages, QStringList({"Redefine Categories for Module: X <010 777 abc>",
                                     "Redefine Categories for Module: X <010 777 abc>"}));
    messages.clear();
    EXPECT_EQ(BibleDat::ConvertToExternalCategories({31, 5}, "X"), "031");
    EXPECT_EQ(messages, QStringList({"Invalid Module Category: X <5>"}));
}

// Shows where a shortened companion is still accepted. It may stop right before the font group,
// but not inside it.
TEST_F(BibleDatTest, CompanionEndingAfterChapterLengthsKeepsFontNames)
{
    const QString a = Folder("a");
    TDBControl v = StandardBible();
    ASSERT_TRUE(v.VersionSave(a));
    QStringList lines = QString::fromLatin1(KyvTest::ReadAll(a + "Version.Ext")).split("\r\n");
    // Keeps indexes 0 to 12: eight heading lines, with the category count as the last of them, and
    // the five zero counts.
    lines = lines.mid(0, 13);
    ASSERT_TRUE(KyvTest::WriteAll(a + "Version.Ext", lines.join("\r\n").toLatin1()));
    TDBControl loaded;
    // Set before loading, so the check below proves that a missing font group leaves the record's
    // own value alone instead of clearing it.
    loaded.SetFontName("Kept");
    ASSERT_TRUE(loaded.VersionLoad(a, a)) << loaded.LastLoadError().toStdString();
    EXPECT_EQ(loaded.FontName(), "Kept");

    // One or two lines of a font group make the companion damaged.
    ASSERT_TRUE(KyvTest::WriteAll(a + "Version.Ext", (lines.join("\r\n") + "\r\nArial\r\n").toLatin1()));
    TDBControl damaged;
    EXPECT_FALSE(damaged.VersionLoad(a, a));
}

// Both attempts must fail and fill LastLoadError, but the user sees one message. A fresh record is
// used each time, which shows that the once-only rule does not depend on the record.
TEST_F(BibleDatTest, DamagedCompanionLeavesTheModuleInPlaceAndIsReportedOnce)
{
    const QString a = Folder("damaged");
    TDBControl v = StandardBible();
    ASSERT_TRUE(v.VersionSave(a));
    QStringList lines = QString::fromLatin1(KyvTest::ReadAll(a + "Version.Ext")).split("\r\n");
    lines[8] = "many";
    ASSERT_TRUE(KyvTest::WriteAll(a + "Version.Ext", lines.join("\r\n").toLatin1()));

    for (int attempt = 0; attempt < 2; ++attempt) {
        TDBControl loaded;
        EXPECT_FALSE(loaded.VersionLoad(a, a));
        // An empty LoadPath shows that a failed load does not mark the folder as loaded, so a
        // later attempt reads it again.
        EXPECT_TRUE(loaded.LoadPath.isEmpty());
        EXPECT_TRUE(loaded.LastLoadError().contains("line 9"));
    }
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(a + "Version.Ext")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("not a number"));
    EXPECT_TRUE(messages[0].contains("not available"));
    EXPECT_TRUE(QFileInfo::exists(a + "Version.Dat"));
    EXPECT_TRUE(QFileInfo::exists(a + "Version.Ext"));
}

TEST_F(BibleDatTest, CountsBeyondTheFileAreDamageNotAllocation)
{
    const QString a = Folder("a");
    TDBControl v = StandardBible();
    ASSERT_TRUE(v.VersionSave(a));
    QStringList lines = QString::fromLatin1(KyvTest::ReadAll(a + "Version.Ext")).split("\r\n");
    // This value fits a signed 32-bit integer, whose largest value is 2147483647. It therefore
    // parses as a number and has to be refused by comparing it with what the file holds.
    lines[8] = "2000000000";
    ASSERT_TRUE(KyvTest::WriteAll(a + "Version.Ext", lines.join("\r\n").toLatin1()));
    TDBControl loaded;
    EXPECT_FALSE(loaded.VersionLoad(a, a));
    EXPECT_EQ(messages.size(), 1);
}

// A directory takes the place of "Version.Dat", so the name exists but reading it fails. This must
// count as an unreadable file and be reported, not pass quietly as a missing one.
TEST_F(BibleDatTest, UnreadableVersionDatIsReportedAndLeftInPlace)
{
    const QString a = Folder("a");
    TDBControl v = StandardBible();
    ASSERT_TRUE(v.VersionSave(a));
    ASSERT_TRUE(QFile::remove(a + "Version.Dat"));
    ASSERT_TRUE(QDir().mkdir(a + "Version.Dat"));   // present but cannot be read as a file
    TDBControl loaded;
    EXPECT_FALSE(loaded.VersionLoad(a, a));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(a + "Version.Dat"));
    EXPECT_TRUE(QFileInfo::exists(a + "Version.Ext"));
}

// The folder gets no version files here, so the load depends on the hook. When the hook returns
// true the load succeeds, and the folder passed in becomes the LoadPath just as after a normal
// load.
TEST_F(BibleDatTest, MissingCompanionTriesTheLegacyLoader)
{
    const QString a = Folder("legacy");
    QString asked;
    BibleDatServices::Hooks().LoadLegacyVersion.Set([&](TDBControl &record, const QString &path) {
        asked = path;
        record.SetModuleAbr("Old");
        return true;
    });
    TDBControl loaded;
    EXPECT_TRUE(loaded.VersionLoad(a, a));
    EXPECT_EQ(asked, a);
    EXPECT_EQ(loaded.LoadPath, a);
    EXPECT_TRUE(messages.isEmpty());
}

// The version files are valid, so "fonts.map" alone causes the refusal. Both loads return false,
// yet the folder is noted and logged once.
TEST_F(BibleDatTest, FoldersWithFontsMapAreNeverLoadedNorRemoved)
{
    const QString a = Folder("old");
    TDBControl v = StandardBible();
    ASSERT_TRUE(v.VersionSave(a));
    ASSERT_TRUE(KyvTest::WriteAll(a + "fonts.map", "x"));
    TDBControl loaded;
    EXPECT_FALSE(loaded.VersionLoad(a, a));
    EXPECT_FALSE(loaded.VersionLoad(a, a));
    EXPECT_EQ(unsupported, " " + a);
    EXPECT_TRUE(QFileInfo::exists(a + "Version.Dat"));
    EXPECT_EQ(log.size(), 1);
}

// One row of the code-page table: the stored page and ANSI flag, whether the load succeeds, the
// page the record has afterwards, and the text added after the folder path when the module is
// reported as unsupported.
struct CodePageCase {
    TCodePage stored;
    bool ansi;
    bool loads;
    TCodePage loaded;
    const char *suffix;
};

TEST_F(BibleDatTest, CodePagesAreCheckedAtLoad)
{
    // Arabic and Chinese with the ANSI flag load but are turned into English, and Greek keeps its
    // page without the flag. The refused rows, Hebrew with the flag and English without it, leave
    // the stored page in the record.
    const CodePageCase cases[] = {
        {CDPG_English, true, true, CDPG_English, ""},
        {CDPG_Greek, false, true, CDPG_Greek, ""},
        {CDPG_Arabic, true, true, CDPG_English, ""},
        {CDPG_Chinese, true, true, CDPG_English, ""},
        {CDPG_Hebrew, true, false, CDPG_Hebrew, " (CodePage)"},
        {CDPG_English, false, false, CDPG_English, " (ASCII)"},
    };
    int n = 0;
    for (const CodePageCase &c : cases) {
        SCOPED_TRACE(n);
        const QString a = Folder(QString::number(n++));
        TDBControl v = StandardBible();
        v.SetCodePage(c.stored);
        ASSERT_TRUE(v.VersionSave(a));
        // Saving always marks the record; unmark it to stand for an older module.
        QByteArray bytes = KyvTest::ReadAll(a + "Version.Dat");
        // Either value also clears the Unicode-compiled bit 0x02 that the save had set.
        bytes[1422] = char(c.ansi ? 0x01 : 0x00);
        ASSERT_TRUE(KyvTest::WriteAll(a + "Version.Dat", bytes));
        // The hook appends, so without clearing, the text of an earlier refused row would still be
        // in front of this one.
        unsupported.clear();
        TDBControl loaded;
        EXPECT_EQ(loaded.VersionLoad(a, a), c.loads);
        EXPECT_EQ(loaded.CodePage(), c.loaded);
        EXPECT_EQ(unsupported, c.loads ? QString() : " " + a + c.suffix);
        // A successful load turns the ANSI flag on, also for the Greek row whose byte on disk was
        // set to 0x00.
        if (c.loads) {
            EXPECT_TRUE(loaded.WindowsAnsiCharSet());
        }
        EXPECT_TRUE(QFileInfo::exists(a + "Version.Dat"));
    }
}

// The file now says 5 verses, but the record still answers 31102: a second load with the same path
// succeeds without reading again. Fresh contents need a fresh TDBControl, as the other tests use.
TEST_F(BibleDatTest, LoadingTheSameFolderTwiceReadsOnce)
{
    const QString a = Folder("a");
    TDBControl v = StandardBible();
    ASSERT_TRUE(v.VersionSave(a));
    TDBControl loaded;
    ASSERT_TRUE(loaded.VersionLoad(a, a));
    v.SetTotalVerses(5);
    ASSERT_TRUE(v.VersionSave(a));
    ASSERT_TRUE(loaded.VersionLoad(a, a));
    EXPECT_EQ(loaded.TotalVerses(), 31102);
}

// The stored module code is not the final word, since some are replaced while loading. "Themes" is
// matched without regard to case and becomes a dictionary from mcBook as well as from mcNotes.
TEST_F(BibleDatTest, CodeCorrectionsAtLoad)
{
    struct Case {
        const char *abr;
        TModuleCode stored;
        TModuleCode loaded;
    } cases[] = {
        {"Themes", mcBook, mcDictionary},
        {"themes", mcNotes, mcDictionary},
        {"KJV", mcBibleText, mcBible},
        {"Top", mcTopics, mcBook},
        {"MornEve", mcBook, mcDailyDevotionalMorningEvening},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString a = Folder(QString::number(n++));
        TDBControl v = StandardBible();
        v.SetModuleAbr(c.abr);
        v.SetModuleCode(c.stored);
        ASSERT_TRUE(v.VersionSave(a));
        TDBControl loaded;
        ASSERT_TRUE(loaded.VersionLoad(a, a));
        EXPECT_EQ(loaded.ModuleCode(), c.loaded) << c.abr;
    }
}

// An old Themes book becomes a dictionary whenever it is read; when the
// device copy is available the user is told to copy it to the device again.
TEST_F(BibleDatTest, AnOldThemesModuleAsksForANewDeviceCopyOnlyWhenThereIsADevice)
{
    const QString a = Folder("themes");
    TDBControl v = StandardBible();
    v.SetModuleAbr("Themes");
    v.SetModuleCode(mcBook);
    ASSERT_TRUE(v.VersionSave(a));
    // This hook is not among those the fixture resets. The guard also runs when an ASSERT leaves
    // the test early, so the device answer cannot leak into other tests.
    const auto unhook = qScopeGuard([] { Services::InstallQueries.IsPocketPCExist.Reset(); });
    // The run without a device comes first and must be silent; the second load of the same folder
    // must still produce the message.
    for (const bool device : {false, true}) {
        SCOPED_TRACE(device);
        messages.clear();
        Services::InstallQueries.IsPocketPCExist.Set([device] { return device; });
        TDBControl loaded;
        ASSERT_TRUE(loaded.VersionLoad(a, a));
        EXPECT_EQ(loaded.ModuleCode(), mcDictionary);
        EXPECT_EQ(messages, device ? QStringList{"Bibledat.VersionStdLoad:  Obsolete modules found. The module Themes "
                                                 "is now a dictionary; copy it to the Pocket PC again."}
                                   : QStringList());
    }
}

// Readable indexes run from 5 to 127. Reading outside them gives a message and an empty or false
// result, so display code can go on, while writing a token outside them throws SystemError.
TEST_F(BibleDatTest, HotTokenIndexesOutOfRange)
{
    TDBControl v;
    v.SetModuleAbr("X");
    EXPECT_EQ(v.GetHotTokens(4), "");
    EXPECT_FALSE(v.GetHotTokensCase(128));
    EXPECT_EQ(messages, QStringList({"TDBControl.GetHotTokens: Delete or reload corrupted database module: X",
                                     "TDBControl.GetHotTokensCase: Delete or reload corrupted database module: X "
                                     "X=128 High(FVersionStd.HotTokensCase)=127"}));
    EXPECT_THROW(v.SetHotTokens(128, "x"), SystemError);
    v.SetHotTokensCase(0, true);
    // The flag setter accepts index 0, below the first token. True is stored as 255, not 1, so
    // compare such bytes with zero rather than with 1.
    EXPECT_EQ(v.FVersionStd.HotTokensCase[0], 255);
}

// Book id 66 is past the last abbreviation and yields a visible marker plus a message.
// GetBookIndex accepts 66 as the end position and throws only from 67 on. For a module that is not
// a Bible the same id gives an empty string and no further message.
TEST_F(BibleDatTest, BadBookIdGivesMessageAndMarker)
{
    TDBControl v = StandardBible();
    v.FVersionExt.BookAbr.clear();
    EXPECT_EQ(v.GetBookAbr(66), "***BibleDat.GetBookAbr KJV Id: 66");
    EXPECT_EQ(messages, QStringList({"BibleDat.GetBookAbr: Invalid Book Id: 66 for Module KJV"}));
    EXPECT_THROW(v.GetBookIndex(67), SystemError);
    v.SetModuleCode(mcNotes);
    EXPECT_EQ(v.GetBookAbr(66), "");
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(BibleDatTest, LegacyTokensAreTranslatedUnlessUnicodeCompiled)
{
    TDBControl legacy;
    const QString token = QString(QChar(0x00FF)) + QChar(0x009A) + QChar(0x0161) + QChar(0x0178);
    EXPECT_EQ(BibleDat::TranslateLegacyTokens(token, &legacy),
              QString(QChar(0x001B)) + QChar(0x0153) + QChar(0x0153) + QChar(0x001B));
    TDBControl modern;
    modern.FVersionStd.SetAttribute(UnicodeCompiled, true);
    EXPECT_EQ(BibleDat::TranslateLegacyTokens(token, &modern), token);
}

TEST_F(BibleDatTest, BookAbbreviationsOfTheCurrentModule)
{
    TDBControl current = StandardBible();
    current.FVersionExt.Books.clear();
    current.FVersionExt.BookAbr.clear();
    // The hook returns the address of the local record, so the later change of its module code is
    // seen at once. TearDown removes the hook after the local is gone.
    BibleDatServices::Hooks().CurrentVersion.Set([&]() -> const TDBControl * { return &current; });
    EXPECT_EQ(BibleDat::BookAbrToBookName("1Sa"), "1 Samuel");
    EXPECT_EQ(BibleDat::BookAbrToBookName("Ge"), "Genesis");
    // An unknown abbreviation comes back unchanged, so callers get text to show but no sign of
    // failure.
    EXPECT_EQ(BibleDat::BookAbrToBookName("Xyz"), "Xyz");
    EXPECT_EQ(BibleDat::DefaultBookAbbreviation(42), "Joh");
    // One past the last Bible book gives an empty string, whereas for mcKoran, whose only id here
    // is 0, the next id throws.
    EXPECT_EQ(BibleDat::DefaultBookAbbreviation(66), "");
    current.SetModuleCode(mcKoran);
    EXPECT_EQ(BibleDat::DefaultBookAbbreviation(0), "Su");
    EXPECT_THROW(BibleDat::DefaultBookAbbreviation(1), SystemError);
}

TEST_F(BibleDatTest, InitialBibleDatAcceptsTheBuiltInSets)
{
    EXPECT_NO_THROW(BibleDat::InitialBibleDat());
}

// The list has four heading lines and then one line for each index from 5 to 127, which makes 123,
// with unset tokens included. Token n is therefore at line n - 1, so token 8 is at lines[7].
TEST_F(BibleDatTest, HotTokenListing)
{
    TDBControl v = StandardBible();
    v.SetHotTokens(8, QString(QChar(0x1B)) + "x");
    QStringList saved;
    BibleDatServices::Hooks().SaveDebugList.Set([&](const QString &name, const QStringList &lines) {
        EXPECT_EQ(name, "HotWords.txt");
        saved = lines;
    });
    const QStringList lines = v.To_String().split("\r\n");
    EXPECT_EQ(lines, saved);
    EXPECT_EQ(lines.mid(0, 4), QStringList({"King James Version", "", "HotTokens List", ""}));
    // Printable tokens are shown between angle quotes. A token with a control character is listed
    // as hexadecimal code units instead, so 0x1B followed by x becomes "001B 0078".
    EXPECT_EQ(lines[4], QString("5 ") + QChar(0xAB) + "the" + QChar(0xBB));
    EXPECT_EQ(lines[7], "8 001B 0078");
    EXPECT_EQ(lines.size(), 4 + 123);
}

} // namespace

#include "core/Services.h"

namespace {

TEST(BibleDatServiceHooks, StartUpHooksRunTheRealRoutines)
{
    BibleDat::InstallServiceHooks();
    EXPECT_FALSE(Services::BibleDat.InitialBibleDat.IsStandIn());
    EXPECT_FALSE(Services::DLLCrypt.InitialRandom.IsStandIn());
    EXPECT_NO_THROW(Services::BibleDat.InitialBibleDat());
    Services::BibleDat.InitialBibleDat.Reset();
    Services::BibleDat.FinalBibleDat.Reset();
    Services::DLLCrypt.InitialRandom.Reset();
}

// A reader whose language sets long dashes apart (French) sees every dash
// so, also one inside a word; the English reader sees none set apart.
TEST(ShownToken, ADashInAWordIsSetApartWhereTheLanguageSetsDashesApart)
{
    const QString word = QStringLiteral("sin\u2014and");
    // ShownToken works with the spacing taken by TakeDashSpacing, so that call has to follow each
    // change of language, including the final reset.
    Services::Shell.OptLanguage.Set([] { return QStringLiteral("Fre"); });
    BibleDat::TakeDashSpacing();
    EXPECT_EQ(BibleDat::ShownToken(word), QStringLiteral("sin \u2014 and"));
    EXPECT_EQ(BibleDat::ShownToken(QStringLiteral("sin")), QStringLiteral("sin"));
    Services::Shell.OptLanguage.Set([] { return QStringLiteral("Eng"); });
    BibleDat::TakeDashSpacing();
    EXPECT_EQ(BibleDat::ShownToken(word), word);
    Services::Shell.OptLanguage.Reset();
    BibleDat::TakeDashSpacing();
}

// A hot token of a module compiled for Unicode takes its spacing as it is
// loaded: only the marks after a punctuation piece's mode and standing marker
// are spaced, and a standing piece none at its ends (the verse builder sets
// it between blanks of its own). The English reader's dashes stay as stored.
TEST(SpacedPiece, OnlyThePiecesMarksAreSpaced)
{
    const QString dash(QChar(0x2014)), ellipsis(QChar(0x2026)), nbsp(QChar(0x00A0));
    // In the French rows "!!" marks a standing piece: its dash gets no blanks at the ends, but a
    // comma after it is still set apart. Without "!!" the dash gets a blank on both sides, so " +"
    // and a dash become " + ", the dash and a blank.
    const struct {
        const char *language;
        QString stored, spaced;
    } cases[] = {
        {"Fre", " +!!" + dash, " +!!" + dash},
        {"Fre", " +!!" + dash + dash, " +!!" + dash + dash},
        {"Fre", " +!!" + dash + ",", " +!!" + dash + " ,"},
        {"Fre", " +" + dash, " + " + dash + " "},
        {"Fre", "word" + dash + "word", "word " + dash + " word"},
        {"Fre", " +!!" + dash + nbsp, " +!!" + dash + nbsp},
        {"Eng", " +!!" + dash, " +!!" + dash},
        {"Eng", " +!!" + ellipsis, " +!!" + ellipsis},
        {"Eng", "word" + dash + "word", "word" + dash + "word"},
        {"Eng", "  ,", "  ,"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.language) + " \"" + c.stored.toStdString() + "\"");
        const QString language = QString::fromLatin1(c.language);
        // Language is captured by value because the hook from the last pass stays installed until
        // the reset after the loop, when the local is gone. SpacedPiece follows the new language
        // without a call to TakeDashSpacing.
        Services::Shell.OptLanguage.Set([language] { return language; });
        EXPECT_EQ(BibleDat::SpacedPiece(c.stored), c.spaced);
    }
    Services::Shell.OptLanguage.Reset();
}

} // namespace
