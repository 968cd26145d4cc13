// The catalogue files: round trips, order, damaged input and safe saving.
#include "engine/tests/CatalogueFixture.h"

#include "core/Services.h"
#include "core/SafeSave.h"
#include "core/SafeSaveJournal.h"
#include "core/StrngLstFiles.h"
#include "core/WinSysLog.h"
#include "platform/FileApi.h"
#include "platform/StringList.h"

#include <QDirIterator>
#include <QRandomGenerator>

#include <sys/wait.h>
#include <unistd.h>

using namespace BibleFil;

namespace {

// Gives the tests a small known catalogue, readers for what a save left on disk, and checks for
// leftovers of an interrupted save. Catalogues are saved to and loaded from Ud(); Sd() is the
// shared data folder, whose modules survive a reset of the catalogue.
class BibleCtlFiles : public CatalogueTest {
protected:
    QString Ud() const { return KyvTypes::UDPath; }
    QString Sd() const { return KyvTypes::SDPath; }

    // A small catalogue that a load keeps: its first Bible lies in the
    // shared data folder.
    void MakeCatalogue(TBibleCtl &c)
    {
        // AddModule leaves the new entry current, and the setters that follow act on the current
        // entry. The values differ from one another where they can, so a swapped field shows up in
        // the round trip.
        AddModule(c, "KJV", mcBible, Sd() + "KJV");
        c.SetModuleCodePage(CDPG_Greek);
        c.SetModuleLanguageCode(lcGerman);
        c.SetModuleIndex(2);
        // Two style bits, which the listing line shows as "BU".
        c.SetModuleFontStyle(0x05);
        c.SetModuleReverseText(true);
        c.SetModuleRadix(7);
        c.SetModuleExtension(true);
        // Negative, to show that the sign survives the stored record.
        c.SetModuleNoteIndex(-3);
        c.SetModuleUserCompiled(true);
        c.SetModuleErrorCount(12);
        c.SetModuleDate("2024/01/31");
        c.SetModuleSmartScrolling(true);
        c.SetModuleUnicode(true);
        c.SetModuleUseSpecialFont(true);
        c.SetModuleBibleSquareBracketsAsBrackets(true);
        c.SetModuleTitle(QStringLiteral("King James \u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC"));
        c.SetModuleFontName("Gentium");
        c.SetModuleFixedFontName("Mono");
        c.SetModuleAssociatedBibleVersion("KJV");
        c.SetModuleAuthor("Author");
        c.SetModuleCategories("3 7");
        AddModule(c, "Notes", mcNotes, Ud() + "Notes", dbText);
        AddModule(c, "Webster", mcDictionary, Sd() + "Webster");
        // Acts on Webster, the entry added last; its empty title is what the listing test expects
        // to see as "*".
        c.SetModuleTitle(QString());
        // Adds the entry "&HD", so this catalogue has four entries and not three, as the file size
        // tests count on.
        c.SetHardDiskPath(KyvTypes::HDPath);
    }

    // Reads the abbreviations in file order straight from the text file, without going through a
    // catalogue load.
    static QStringList ExtAbbreviations(const QString &file)
    {
        TStringList lines;
        StrngLst::LoadFromFileRaw(lines, file);
        QStringList abbreviations;
        // An entry takes nine lines and the first is its abbreviation, so the indexes are 0, 9, 18
        // and so on.
        for (int i = 0; i < lines.Count(); i += 9)
            abbreviations << lines[i];
        return abbreviations;
    }

    // Lists the modules in handle order and leaves out installation entries such as "&HD".
    // Starting at -1 makes the first step reach handle 0. The walk moves the current entry, so a
    // test must find its module again afterwards.
    static QStringList ModuleAbbreviations(TBibleCtl &c)
    {
        QStringList abbreviations;
        TModuleHandle handle = -1;
        while (c.GetNextModuleHandle(handle))
            if (!IsInstallationModule(c.GetModuleAbr()))
                abbreviations << c.GetModuleAbr();
        return abbreviations;
    }

    // Hidden files are not listed, so a journal, whose name starts with a dot, does not show up
    // here. Sorting by name makes two listings comparable.
    QStringList FilesInUd() const { return QDir(Ud()).entryList(QDir::Files, QDir::Name); }

    // A saved catalogue, then changed in memory: KJV retitled, ASV added.
    void SaveThenChange(TBibleCtl &c)
    {
        MakeCatalogue(c);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(c.FileSave(Ud()));
        ASSERT_TRUE(c.FindModule("KJV"));
        c.SetModuleTitle("Changed");
        AddModule(c, "ASV", mcBible, Sd() + "ASV");
    }

    // Loads the catalogue afresh: is it the changed one, and are the backups gone?
    void ExpectLoaded(bool changed)
    {
        TBibleCtl loaded;
        loaded.FileLoad(Ud());
        ASSERT_TRUE(loaded.FindModule("KJV"));
        // Compares two truth values, so the old title is demanded as strictly as the new one: with
        // changed false, "Changed" must not appear.
        EXPECT_EQ(loaded.GetModuleTitle() == "Changed", changed);
        EXPECT_EQ(loaded.FindModule("ASV"), changed);
        EXPECT_FALSE(QFile::exists(Ud() + "Bible.Ctl.Bak"));
        EXPECT_FALSE(QFile::exists(Ud() + "Bible.Ext.Bak"));
        EXPECT_EQ(Journals(), QStringList());
        // Files ending in ".$$$" are the working copies of a save, and a finished load must have
        // removed them.
        EXPECT_EQ(QDir(Ud()).entryList({"*.$$$"}, QDir::Files | QDir::Hidden), QStringList());
    }

    // The names begin with a dot, hence the Hidden filter. Qt matches the pattern without regard
    // to letter case, so a journal renamed to lower case is found too, while a folder with such a
    // name is left out by the Files filter.
    QStringList Journals() const { return QDir(Ud()).entryList({".FileSet-*"}, QDir::Files | QDir::Hidden); }
};

TEST_F(BibleCtlFiles, RoundTripKeepsEveryField)
{
    TBibleCtl saved;
    MakeCatalogue(saved);
    ASSERT_TRUE(saved.FileSave(Ud()));
    // A successful save clears the flag, which is what lets a second save skip the work.
    EXPECT_FALSE(saved.ChangeFlg);

    TBibleCtl loaded;
    loaded.FileLoad(Ud());
    EXPECT_EQ(loaded.MaxBibleControlItems(), saved.MaxBibleControlItems());
    for (const char *abbr : {"KJV", "Notes", "Webster", "&HD"}) {
        ASSERT_TRUE(saved.FindModule(abbr)) << abbr;
        // Handles are positions, and a save sorts the entries, so the same module may have a
        // different handle in each catalogue. Each is looked up by abbreviation first.
        const TModuleHandle before = saved.GetModuleHandle();
        ASSERT_TRUE(loaded.FindModule(abbr)) << abbr;
        const TModuleHandle after = loaded.GetModuleHandle();
        EXPECT_EQ(loaded.Record(after), saved.Record(before)) << abbr;
        EXPECT_EQ(loaded.Texts(after), saved.Texts(before)) << abbr;
        EXPECT_EQ(loaded.GetModuleNoteType(), ModuleCodeToNoteType(saved.Record(before).ModuleCode)) << abbr;
    }
    ASSERT_TRUE(loaded.FindModule("KJV"));
    EXPECT_EQ(loaded.GetModulePath(), Sd() + "KJV");
    // The stored path keeps the mark "&sd" for the shared folder, while GetModulePath gives the
    // expanded one.
    EXPECT_EQ(loaded.GetModuleStoredPath(), "&sd/KJV");
    EXPECT_FALSE(loaded.ChangeFlg);
    EXPECT_EQ(loaded.GetModuleHandle(), 1); // "&HD" sorts first
}

// A new catalogue has room for a small library; one as large as that room,
// and larger ones, made in memory and loaded from their files, keep every
// entry findable by abbreviation and by its place among its note type's.
TEST_F(BibleCtlFiles, CataloguesAroundTheFirstBlockKeepEveryEntry)
{
    // One entry less than the first block, exactly full, one more, and 130 entries, so both the
    // edge and later growth are covered.
    for (const int count : {BibleControlFirstBlock - 1, BibleControlFirstBlock, BibleControlFirstBlock + 1, 130}) {
        TBibleCtl saved;
        EXPECT_EQ(saved.Capacity(), BibleControlFirstBlock);
        QStringList bibles;
        QStringList books;
        for (int i = 0; i < count; ++i) {
            // Padded to three digits, as in "Mod007", so that sorting by name gives the order of
            // creation and the two lists need no sorting of their own.
            const QString abbr = QStringLiteral("Mod%1").arg(i, 3, 10, QLatin1Char('0'));
            // Numbers 0, 3, 6 and so on become books and the others Bibles, which mixes the two
            // note types among the handles.
            const TModuleCode code = i % 3 == 0 ? mcBook : mcBible;
            AddModule(saved, abbr, code, Ud() + abbr, dbText);
            (code == mcBook ? books : bibles) << abbr;
        }
        EXPECT_GE(saved.Capacity(), count) << count;
        // The capacity is a multiple of the growth step exactly when the catalogue had to grow.
        // This holds only while the first block's size is not itself such a multiple.
        EXPECT_EQ(saved.Capacity() % BibleControlGrowStep == 0, count > BibleControlFirstBlock) << count;
        ASSERT_TRUE(saved.FileSave(Ud())) << count;

        TBibleCtl loaded;
        loaded.FileLoad(Ud());
        for (TBibleCtl *c : {&saved, &loaded}) {
            // The highest handle in use, so one less than the number of entries.
            EXPECT_EQ(c->MaxBibleControlItems(), count - 1) << count;
            QStringList all = ModuleAbbreviations(*c);
            all.sort();
            // Sorted before the comparison, as the handle order of the saved catalogue and of the
            // loaded one need not agree.
            QStringList expected = bibles + books;
            expected.sort();
            EXPECT_EQ(all, expected) << count;
            for (const QString &abbr : expected)
                EXPECT_TRUE(c->FindModule(abbr)) << abbr.toStdString();
            // Collects the modules of one note type by their position within it, from 0. A
            // position that cannot be found is left out, and the comparison below then fails.
            const auto byType = [c](TNoteType type) {
                QStringList found;
                for (TNotePtr k = 0; k < c->IndexNoteTypesCount(type); ++k)
                    if (c->FindModuleType(type, k))
                        found << c->GetModuleAbr();
                return found;
            };
            QStringList bibleTypes = byType(ModuleCodeToNoteType(mcBible));
            QStringList bookTypes = byType(ModuleCodeToNoteType(mcBook));
            bibleTypes.sort();
            bookTypes.sort();
            EXPECT_EQ(bibleTypes, bibles) << count;
            EXPECT_EQ(bookTypes, books) << count;
        }
    }
}

TEST_F(BibleCtlFiles, CtlHolds43BytesPerEntryAndExtNineLines)
{
    TBibleCtl c;
    MakeCatalogue(c);
    ASSERT_TRUE(c.FileSave(Ud()));
    // Three modules and "&HD" make four entries: 172 bytes here, 36 lines in "Bible.Ext" and four
    // lines in "Bible.Win".
    EXPECT_EQ(QFileInfo(Ud() + "Bible.Ctl").size(), 4 * 43);
    TStringList ext;
    ASSERT_TRUE(StrngLst::LoadFromFileRaw(ext, Ud() + "Bible.Ext"));
    EXPECT_EQ(ext.Count(), 4 * 9);
    TStringList win;
    StrngLst::LoadFromFile(win, Ud() + "Bible.Win");
    EXPECT_EQ(win.Count(), 4);
    // The Greek title makes the texts UTF-8 with their mark, lines end CR LF.
    const QByteArray bytes = KyvTest::ReadAll(Ud() + "Bible.Ext");
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // An empty text is stored as "\r\n" right after the previous line's "\r\n". Two line feeds in
    // a row would mean a line that ended without its carriage return.
    EXPECT_FALSE(bytes.contains("\n\n"));
}

// The counterpart of the Greek title: with nothing but ASCII in the texts, the file must start
// without the UTF-8 mark.
TEST_F(BibleCtlFiles, PlainTextsAreWrittenWithoutMark)
{
    TBibleCtl c;
    AddModule(c, "KJV", mcBible, Sd() + "KJV");
    ASSERT_TRUE(c.FileSave(Ud()));
    EXPECT_FALSE(KyvTest::ReadAll(Ud() + "Bible.Ext").startsWith("\xEF\xBB\xBF"));
}

TEST_F(BibleCtlFiles, ListingLine)
{
    TBibleCtl c;
    MakeCatalogue(c);
    ASSERT_TRUE(c.FindModule("KJV"));
    const TModuleHandle kjv = c.GetModuleHandle();
    // The listing function is static and works from a record and its texts alone, so any entry can
    // be formatted without making it current.
    EXPECT_EQ(TBibleCtl::FileSaveBibleControlEntry(c.Record(kjv), c.Texts(kjv)),
              QStringLiteral("&& Bible KJV Greek German Binary 2 \"&sd/KJV\" \"King James "
                             "\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC\" \"Gentium\" BU \"Mono\" 7 1 \"*\" -3 1 "
                             "12 \"2024/01/31\" \"KJV\" 1 \"Author\" \"3 7\" Unicode=1 ReverseText=1 SpecialFont=1 "
                             "BibleSquareBracketsAsBrackets=1"));
    // An empty title is written as "*" in double quotes.
    ASSERT_TRUE(c.FindModule("Webster"));
    const TModuleHandle webster = c.GetModuleHandle();
    EXPECT_TRUE(TBibleCtl::FileSaveBibleControlEntry(c.Record(webster), c.Texts(webster))
                    .contains("\"&sd/Webster\" \"*\" \"*\""));
}

// The modules are added in a mixed order, so the expected list can only come from the sorting done
// by the save.
TEST_F(BibleCtlFiles, OrderRules)
{
    TBibleCtl c;
    AddModule(c, "Old", mcBible, Sd() + "Old");
    // Applies to "Old", the entry just added. Being inactive puts it behind all active entries,
    // though it is a Bible.
    c.SetModuleHeader(mhInactiveHeader);
    AddModule(c, "Commentary", mcNotes, Sd() + "Commentary", dbText);
    AddModule(c, "KJV", mcBible, Sd() + "KJV");
    AddModule(c, "Zbook", mcBook, Sd() + "Zbook");
    AddModule(c, "Alpha", mcXrefs, Sd() + "Alpha");
    AddModule(c, "_Mine", mcNotes, Sd() + "_Mine", dbText);
    AddModule(c, "Apoc", mcApocrypha, Sd() + "Apoc");
    AddModule(c, "Notes", mcNotes, Sd() + "Notes", dbText);
    AddModule(c, "Pics", mcImages, Sd() + "Pics");
    AddModule(c, "Webster", mcDictionary, Sd() + "Webster");
    AddModule(c, "ASV", mcBible, Sd() + "ASV");
    // Adds the entry "&&PGM", which comes first in the file and shifts the modules by one.
    c.SetPgm("Ready");
    ASSERT_TRUE(c.FileSave(Ud()));
    // ASV stands before KJV although it was added last. Among the mcNotes modules the name
    // matters: "Notes" and "_Mine" come ahead of the cross references in "Alpha", and "Commentary"
    // after them.
    const QStringList expected = {"&&PGM", "Apoc", "ASV", "KJV", "Webster", "Zbook", "Pics",
                                  "Notes", "_Mine", "Alpha", "Commentary", "Old"};
    EXPECT_EQ(ExtAbbreviations(Ud() + "Bible.Ext"), expected);

    TBibleCtl loaded;
    loaded.FileLoad(Ud());
    ASSERT_TRUE(loaded.FindModule("ASV"));
    // Handles follow the file order from 0: "&&PGM" is 0, "Apoc" 1 and "ASV" 2. "Old", the twelfth
    // entry, is therefore 11 below.
    EXPECT_EQ(loaded.GetModuleHandle(), 2);
    EXPECT_EQ(loaded.Record(11).ModuleHeader, mhInactiveHeader);
    EXPECT_EQ(loaded.Texts(11).ModuleAbr, "Old");
}

TEST_F(BibleCtlFiles, DeletedEntriesAreDroppedAndTheRestRenumbered)
{
    TBibleCtl c;
    for (const char *abbr : {"A", "B", "C", "D"})
        AddModule(c, abbr, mcBible, Sd() + abbr);
    // Deleting does not move the other entries: handle 2 is still "C" in the next call. Had the
    // rest moved up, "D" would be lost and "C" would remain.
    c.DeleteEntry(1);
    c.DeleteEntry(2);
    ASSERT_TRUE(c.FileSave(Ud()));
    TBibleCtl loaded;
    loaded.FileLoad(Ud());
    // The gaps are closed on the way through the file, so the two survivors take handles 0 and 1.
    EXPECT_EQ(loaded.NextBibleControlFreeEntry, 2);
    EXPECT_EQ(ModuleAbbreviations(loaded), QStringList({"A", "D"}));
    // "D" is now the second Bible, position 1, so the index by note type has been renumbered as
    // well.
    ASSERT_TRUE(loaded.FindModuleType(VSN, 1));
    EXPECT_EQ(loaded.GetModuleAbr(), "D");
}

TEST_F(BibleCtlFiles, SavingTwiceWithoutAChangeWritesOnce)
{
    TBibleCtl c;
    MakeCatalogue(c);
    ASSERT_TRUE(c.FileSave(Ud()));
    // Serves as a probe: a save that wrote anything would bring this file back. The second call
    // still returns true, since having nothing to save is no failure.
    QFile::remove(Ud() + "Bible.Win");
    EXPECT_TRUE(c.FileSave(Ud()));
    EXPECT_FALSE(QFile::exists(Ud() + "Bible.Win"));
}

TEST_F(BibleCtlFiles, ShortCtlLeavesZeroRecordsThatAreCleanedOut)
{
    // Only one 43-byte record is written, against two entries of nine lines in the text file. The
    // second entry is thus left with a zero record.
    TBibleControl kjv;
    kjv.ModuleHeader = mhActiveHeader;
    kjv.ModuleCode = mcBible;
    kjv.ModuleDBCode = dbBinary;
    ASSERT_TRUE(KyvTest::WriteAll(Ud() + "Bible.Ctl", EncodeBibleControl(kjv)));
    // Two entries of texts, both named KJV: cleaning out the second must not
    // take the first with it.
    QByteArray ext;
    for (int entry = 0; entry < 2; ++entry)
        ext += "KJV\r\n&sd/KJV\r\nKing James\r\n\r\n\r\n*\r\n\r\n\r\n\r\n";
    ASSERT_TRUE(KyvTest::WriteAll(Ud() + "Bible.Ext", ext));

    TBibleCtl c;
    c.FileLoad(Ud());
    // A record file that is short by whole records is repaired without a message, unlike the
    // damage in the tests below.
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
    EXPECT_EQ(c.NextBibleControlFreeEntry, 1);
    // Removing the second "KJV" must leave the name pointing at the first, at handle 0.
    ASSERT_TRUE(c.FindModule("KJV"));
    EXPECT_EQ(c.GetModuleHandle(), 0);
    EXPECT_EQ(c.GetModuleHeader(), mhActiveHeader);
    EXPECT_EQ(c.GetModuleTitle(), "King James");
    ASSERT_TRUE(c.FindModuleType(VSN, 0));
}

TEST_F(BibleCtlFiles, DamagedExtGivesAnEmptyCatalogue)
{
    TBibleCtl good;
    MakeCatalogue(good);
    // Leaves an intact "Bible.Ctl" in the folder, so that the text file is the only thing wrong.
    ASSERT_TRUE(good.FileSave(Ud()));
    QByteArray ext;
    // Ten lines are no multiple of nine, so they cannot be split into entries.
    for (int line = 0; line < 10; ++line)
        ext += "line\r\n";
    ASSERT_TRUE(KyvTest::WriteAll(Ud() + "Bible.Ext", ext));

    TBibleCtl c;
    c.FileLoad(Ud());
    EXPECT_TRUE(WasShown("Bible.Ext Corrupted: <" + Ud() + "Bible.Ext>"));
    EXPECT_TRUE(ModuleAbbreviations(c).isEmpty());
    EXPECT_EQ(c.GetPgm(), "Reconfigure");
    // The intact record file goes as well: without its texts it is of no use, and the catalogue is
    // to be built anew.
    EXPECT_FALSE(QFile::exists(Ud() + "Bible.Ctl"));
    EXPECT_FALSE(QFile::exists(Ud() + "Bible.Ext"));
}

TEST_F(BibleCtlFiles, DamagedOrMissingCtl)
{
    TBibleCtl good;
    MakeCatalogue(good);
    ASSERT_TRUE(good.FileSave(Ud()));
    QByteArray ctl = KyvTest::ReadAll(Ud() + "Bible.Ctl");
    // One byte too many makes 173, which is no whole number of 43-byte records.
    ASSERT_TRUE(KyvTest::WriteAll(Ud() + "Bible.Ctl", ctl + "x"));
    TBibleCtl c;
    c.FileLoad(Ud());
    EXPECT_TRUE(WasShown("Bible.Ctl Corrupted: <" + Ud() + "Bible.Ctl>"));
    EXPECT_TRUE(ModuleAbbreviations(c).isEmpty());

    // The catalogue has not changed since its last save, so this call may return true without
    // writing.
    ASSERT_TRUE(good.FileSave(Ud()) || !good.ChangeFlg);
    // Setting the flag by hand forces a real save, which puts back the files that the failed load
    // had removed.
    good.ChangeFlg = true;
    ASSERT_TRUE(good.FileSave(Ud()));
    // Now the texts are there without their records, which counts as damage and not as a first
    // start.
    QFile::remove(Ud() + "Bible.Ctl");
    TBibleCtl missing;
    missing.FileLoad(Ud());
    // Both loads are counted here: one message for the odd size and one for the missing file.
    EXPECT_EQ(Shown().filter("Bible.Ctl Corrupted").size(), 2);
}

TEST_F(BibleCtlFiles, NoFilesGivesAnEmptyCatalogueMarkedForRebuild)
{
    TBibleCtl c;
    c.FileLoad(Ud());
    // With neither file present there is nothing damaged, so no message is shown.
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_TRUE(ModuleAbbreviations(c).isEmpty());
    EXPECT_EQ(c.GetCdRomPath(), "");
    ASSERT_TRUE(c.FindModule("&CDDATE"));
    // The entry keeps its date in the title field; all zeros is what an empty catalogue starts
    // with.
    EXPECT_EQ(c.GetModuleTitle(), "0000/00/00");
}

// Entries alone are not enough: a dictionary and notes without a Bible make the load discard the
// files and ask for a rebuild.
TEST_F(BibleCtlFiles, ACatalogueWithoutBibleIsResetForRebuild)
{
    TBibleCtl c;
    AddModule(c, "Webster", mcDictionary, Sd() + "Webster");
    AddModule(c, "Mine", mcNotes, Ud() + "Mine", dbText);
    ASSERT_TRUE(c.FileSave(Ud()));
    TBibleCtl loaded;
    loaded.FileLoad(Ud());
    EXPECT_FALSE(QFile::exists(Ud() + "Bible.Ctl"));
    EXPECT_EQ(loaded.GetPgm(), "Reconfigure");
    // Modules of the shared data folder stay; those of the user data folder go.
    EXPECT_EQ(ModuleAbbreviations(loaded), QStringList({"Webster"}));
}

TEST_F(BibleCtlFiles, RandomFilesNeverCrashTheLoad)
{
    // A fixed seed gives the same files on each run, so a failure can be repeated.
    QRandomGenerator random(20240131);
    for (int round = 0; round < 24; ++round) {
        // From 0 to 5 entries; with 0 both files are empty.
        const int entries = int(random.bounded(6));
        QByteArray ctl(entries * 43, '\0');
        for (char &b : ctl)
            b = char(random.bounded(256));
        // In each third round the first byte of every record becomes 1 or 2 instead of a random
        // value, while the rest of the record stays random.
        if (round % 3 == 0)
            for (int e = 0; e < entries; ++e)
                ctl[e * 43] = char(1 + random.bounded(2));
        QByteArray ext;
        for (int line = 0; line < entries * 9; ++line) {
            const int length = int(random.bounded(12));
            for (int i = 0; i < length; ++i) {
                // Bytes from 32 to 231, so a line may hold broken UTF-8 but no line break. The
                // number of lines therefore stays at nine for each entry and the load gets past
                // its count check.
                char c = char(32 + random.bounded(200));
                ext += c;
            }
            ext += (round % 2) ? "\r\n" : "\n";
        }
        ASSERT_TRUE(KyvTest::WriteAll(Ud() + "Bible.Ctl", ctl));
        ASSERT_TRUE(KyvTest::WriteAll(Ud() + "Bible.Ext", ext));
        TBibleCtl c;
        c.FileLoad(Ud());
        // Formats whatever entries survived, so that odd codes and texts pass through the listing
        // code too.
        TModuleHandle handle = -1;
        while (c.GetNextModuleHandle(handle))
            (void)TBibleCtl::FileSaveBibleControlEntry(c.Record(handle), c.Texts(handle));
        // Forces the save to run on the loaded data. Its result is not checked; the test asks only
        // that nothing crashes.
        c.ChangeFlg = true;
        c.FileSave(Ud());
    }
}

// Makes the save fail twice at different stages, then lets it succeed with the same catalogue
// object. The old files must be unchanged after the failures.
TEST_F(BibleCtlFiles, FailedSaveLeavesTheOldCatalogueWhole)
{
    TBibleCtl c;
    MakeCatalogue(c);
    ASSERT_TRUE(c.FileSave(Ud()));
    const QByteArray oldCtl = KyvTest::ReadAll(Ud() + "Bible.Ctl");
    const QByteArray oldExt = KyvTest::ReadAll(Ud() + "Bible.Ext");
    const QByteArray oldWin = KyvTest::ReadAll(Ud() + "Bible.Win");
    const QStringList filesBefore = FilesInUd();

    ASSERT_TRUE(c.FindModule("KJV"));
    c.SetModuleTitle("Changed");
    AddModule(c, "ASV", mcBible, Sd() + "ASV");

    using Platform::FileFaults::Op;
    // Replaces the pause between retries with nothing, so that the refused operations do not slow
    // the test.
    Platform::FileFaults::SetRetrySleep([](int) {});
    // A hook returns 0 to let an operation go ahead or an error code to make it fail. The dash in
    // "Bible.Ext-" picks out the temporary file and spares "Bible.Ext" itself.
    Platform::FileFaults::SetHook([](Op op, const QString &path) {
        return op == Op::Write && path.contains("Bible.Ext-") ? Platform::WinError::DiskFull : 0;
    });
    EXPECT_FALSE(c.FileSave(Ud()));
    EXPECT_TRUE(WasShown("BibleFil.FileSave: Catalogue not saved: <" + Ud() + "Bible.Ctl>"));
    // The flag must stay set, or the next save would take the catalogue as already stored and skip
    // it.
    EXPECT_TRUE(c.ChangeFlg);

    // No half-written temporary file may stay behind.
    EXPECT_EQ(FilesInUd(), filesBefore);
    // This failure comes later: the temporary files are complete, and the move into place is
    // refused. Anything already replaced has to be put back, which the byte comparisons below
    // check.
    Platform::FileFaults::SetHook([](Op op, const QString &path) {
        return op == Op::Move && path.contains("Bible.Ext-") ? Platform::WinError::AccessDenied : 0;
    });
    EXPECT_FALSE(c.FileSave(Ud()));
    EXPECT_EQ(KyvTest::ReadAll(Ud() + "Bible.Ctl"), oldCtl);
    EXPECT_EQ(KyvTest::ReadAll(Ud() + "Bible.Ext"), oldExt);
    EXPECT_EQ(KyvTest::ReadAll(Ud() + "Bible.Win"), oldWin);
    EXPECT_EQ(FilesInUd(), filesBefore);

    Platform::FileFaults::SetHook({});
    // The changes are still pending in memory and reach the disk now that the fault is gone.
    ASSERT_TRUE(c.FileSave(Ud()));
    TBibleCtl loaded;
    loaded.FileLoad(Ud());
    ASSERT_TRUE(loaded.FindModule("KJV"));
    EXPECT_EQ(loaded.GetModuleTitle(), "Changed");
    EXPECT_TRUE(loaded.FindModule("ASV"));
    EXPECT_EQ(FilesInUd(), filesBefore);
}

TEST_F(BibleCtlFiles, LoadPutsBackTheCatalogueOfAnInterruptedSave)
{
    TBibleCtl c;
    MakeCatalogue(c);
    ASSERT_TRUE(c.FileSave(Ud()));
    // The run died after keeping the old pair and moving the new "Bible.Ctl" in.
    ASSERT_TRUE(QFile::copy(Ud() + "Bible.Ctl", Ud() + "Bible.Ctl.Bak"));
    // With both ".Bak" files in place the load takes the current pair as unfinished and goes back
    // to the copies.
    ASSERT_TRUE(QFile::copy(Ud() + "Bible.Ext", Ud() + "Bible.Ext.Bak"));
    // Seven whole records pass a check of the size alone, yet do not match the four entries of
    // texts. Only the backup can give the expected modules.
    ASSERT_TRUE(KyvTest::WriteAll(Ud() + "Bible.Ctl", QByteArray(43 * 7, '\x01')));
    TBibleCtl loaded;
    loaded.FileLoad(Ud());
    EXPECT_EQ(ModuleAbbreviations(loaded), QStringList({"KJV", "Webster", "Notes"}));
    EXPECT_FALSE(QFile::exists(Ud() + "Bible.Ctl.Bak"));
    EXPECT_FALSE(QFile::exists(Ud() + "Bible.Ext.Bak"));
}

// The load finishes every journal of the folder, another operation's too;
// only a catalogue it put back is logged as one.
TEST_F(BibleCtlFiles, OnlyACatalogueThatWasPutBackIsLoggedAsRestored)
{
    TBibleCtl c;
    MakeCatalogue(c);
    ASSERT_TRUE(c.FileSave(Ud()));
    const QString log = KyvTest::ScratchDir("restore-log");
    WinSys::SetStartupLogPath(log);
    // Reads the log anew at each call, so the same check serves before and after the second load.
    const auto logged = [&log] {
        return KyvTest::ReadAll(log + "/Startup.Log").contains("restored the catalogue of an interrupted save");
    };
    // A desktop replaced through its journal, the run killed after the commit.
    const QString desktop = Ud() + "Study.Usr";
    ASSERT_TRUE(KyvTest::WriteAll(desktop, "the old desktop"));
    const QString temp = SafeSave::TempNameBeside(desktop);
    ASSERT_TRUE(KyvTest::WriteAll(temp, "the new desktop"));
    // The commit runs in a child process that leaves through _exit, which skips destructors. The
    // journal therefore stays on disk as after a killed run, while the test process goes on.
    const pid_t child = ::fork();
    if (child == 0) {
        SafeSave::TFileSet set(Ud());
        set.Add(temp, desktop);
        ::_exit(set.Commit() ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Exit code 0 means that the commit succeeded, so the new desktop is the one to keep.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(Journals().size(), 1);
    TBibleCtl loaded;
    loaded.FileLoad(Ud());
    // The set was committed, so finishing its journal keeps the new file and does not bring back
    // the old one.
    EXPECT_EQ(KyvTest::ReadAll(desktop), "the new desktop");
    EXPECT_EQ(Journals(), QStringList());
    EXPECT_FALSE(logged());

    // The catalogue's own interrupted save, put back: logged.
    ASSERT_TRUE(QFile::copy(Ud() + "Bible.Ctl", Ud() + "Bible.Ctl.Bak"));
    ASSERT_TRUE(QFile::copy(Ud() + "Bible.Ext", Ud() + "Bible.Ext.Bak"));
    ASSERT_TRUE(KyvTest::WriteAll(Ud() + "Bible.Ctl", QByteArray(43 * 7, '\x01')));
    TBibleCtl again;
    again.FileLoad(Ud());
    EXPECT_TRUE(logged());
}

TEST_F(BibleCtlFiles, AnOldFileThatCouldNotBePutBackIsPutBackByTheNextLoad)
{
    TBibleCtl c;
    SaveThenChange(c);
    // The new "Bible.Ctl" is in; "Bible.Ext" cannot follow, and from then on
    // nothing moves: the old "Bible.Ctl" cannot be put back either.
    using Platform::FileFaults::Op;
    Platform::FileFaults::SetRetrySleep([](int) {});
    bool blocked = false;
    // The flag latches at the first attempt to move the new "Bible.Ext" in. Moves before that go
    // ahead, and from then on each one is refused, including those that would undo the first.
    Platform::FileFaults::SetHook([&blocked](Op op, const QString &path) {
        blocked = blocked || (op == Op::Move && path.contains("Bible.Ext-"));
        return op == Op::Move && blocked ? Platform::WinError::AccessDenied : 0;
    });
    EXPECT_FALSE(c.FileSave(Ud()));
    // Cleared before the load, which needs working moves to put the old files back.
    Platform::FileFaults::SetHook({});
    EXPECT_EQ(Journals().size(), 1) << "the journal stays for the next load";
    // The save never completed, so the catalogue from before the change must return whole, without
    // the new title and without "ASV".
    ExpectLoaded(false);
}

// The journal of a save that could not finish is read whatever the letter
// case of its name (a folder copied through a file system that ignores case),
// and a folder that only bears a journal's name is passed over and kept.
TEST_F(BibleCtlFiles, TheNextLoadFindsAJournalWhateverTheCaseOfItsName)
{
    TBibleCtl c;
    SaveThenChange(c);
    using Platform::FileFaults::Op;
    Platform::FileFaults::SetRetrySleep([](int) {});
    bool blocked = false;
    Platform::FileFaults::SetHook([&blocked](Op op, const QString &path) {
        blocked = blocked || (op == Op::Move && path.contains("Bible.Ext-"));
        return op == Op::Move && blocked ? Platform::WinError::AccessDenied : 0;
    });
    EXPECT_FALSE(c.FileSave(Ud()));
    Platform::FileFaults::SetHook({});
    const QStringList journals = Journals();
    ASSERT_EQ(journals.size(), 1);
    // Only the letter case changes; the contents of the journal stay as the failed save left them.
    ASSERT_TRUE(QFile::rename(Ud() + journals.first(), Ud() + journals.first().toLower()));
    // The folder fits the name pattern of a journal but is a directory. It lies there during both
    // loads below.
    const QString folderName = ".FileSet-1-1" + SafeSave::kJournalSuffix;
    ASSERT_TRUE(QDir(Ud()).mkdir(folderName));

    ExpectLoaded(false);
    EXPECT_TRUE(QFileInfo(Ud() + folderName).isDir()) << "a folder is no journal";
    // A second load meets the folder again, this time with no real journal beside it, and must
    // give the same result.
    ExpectLoaded(false);
}

TEST_F(BibleCtlFiles, ASaveWhoseOldCopiesCouldNotBeRemovedIsKept)
{
    TBibleCtl c;
    SaveThenChange(c);
    // Both new files are in; the old copies cannot be removed.
    using Platform::FileFaults::Op;
    // Refuses only the removal of the ".$$$" copies, so the writes and moves of the save itself go
    // through.
    Platform::FileFaults::SetHook([](Op op, const QString &path) {
        return op == Op::Delete && path.endsWith(".$$$") ? Platform::WinError::AccessDenied : 0;
    });
    // Left-over copies do not make the save a failure, as both new files are already in place.
    EXPECT_TRUE(c.FileSave(Ud()));
    Platform::FileFaults::SetHook({});
    // The journal stays as the record of what is still to be cleared, and the next load removes
    // the copies and then the journal.
    ASSERT_EQ(Journals().size(), 1);
    ExpectLoaded(true);
}

TEST_F(BibleCtlFiles, LoadFindsBothFilesWhateverTheirCase)
{
    TBibleCtl c;
    MakeCatalogue(c);
    ASSERT_TRUE(c.FileSave(Ud()));
    // Both names change in the same way, so the load has to match each of them without regard to
    // case; finding only one would be reported as damage.
    ASSERT_TRUE(QFile::rename(Ud() + "Bible.Ctl", Ud() + "BIBLE.CTL"));
    ASSERT_TRUE(QFile::rename(Ud() + "Bible.Ext", Ud() + "BIBLE.EXT"));
    TBibleCtl loaded;
    loaded.FileLoad(Ud());
    EXPECT_EQ(ModuleAbbreviations(loaded), QStringList({"KJV", "Webster", "Notes"}));
    EXPECT_FALSE(WasShown("Corrupted"));
}

TEST_F(BibleCtlFiles, AnEntryWithALineBreakIsReportedAndSkipped)
{
    TBibleCtl c;
    MakeCatalogue(c);
    AddModule(c, "Broken", mcBook, Sd() + "Broken");
    // Written as it is, this title would take two lines and give the entry ten, shifting each
    // entry after it.
    c.SetModuleTitle("two\nlines");
    // The save still succeeds: the bad entry is reported and left out, and the others are stored.
    ASSERT_TRUE(c.FileSave(Ud()));
    EXPECT_TRUE(WasShown("Damaged Module: Broken &sd/Broken"));
    EXPECT_FALSE(ExtAbbreviations(Ud() + "Bible.Ext").contains("Broken"));
    TBibleCtl loaded;
    loaded.FileLoad(Ud());
    EXPECT_EQ(ModuleAbbreviations(loaded), QStringList({"KJV", "Webster", "Notes"}));
}

TEST_F(BibleCtlFiles, DeleteControlFileKeepsSharedModulesOnly)
{
    TBibleCtl c;
    MakeCatalogue(c);
    // Lies outside the shared folder, as "Notes" does, so both must disappear from the list below.
    AddModule(c, "Local", mcBook, KyvTypes::HDPath + "Local");
    ASSERT_TRUE(c.FileSave(Ud()));
    // Works on the catalogue in memory as well as on the disk, so the checks need no fresh load.
    c.DeleteControlFile();
    EXPECT_EQ(ModuleAbbreviations(c), QStringList({"KJV", "Webster"}));
    EXPECT_EQ(c.GetPgm(), "Reconfigure");
    EXPECT_FALSE(QFile::exists(Ud() + "Bible.Ctl"));
    EXPECT_FALSE(c.GetControlFileExists());
}

TEST_F(BibleCtlFiles, SavedCopiesComeBackWhenNoRecorderRuns)
{
    TBibleCtl c;
    MakeCatalogue(c);
    ASSERT_TRUE(c.FileSave(Ud()));
    // Sets up the state after a recording: the originals exist only under their ".Sav" names.
    for (const char *name : {"Bible.Ctl", "Bible.Ext", "Bible.Win"})
        ASSERT_TRUE(QFile::rename(Ud() + name, Ud() + name + ".Sav"));
    TBibleCtl::ControlFileSaveRestore(Ud());
    for (const char *name : {"Bible.Ctl", "Bible.Ext", "Bible.Win"}) {
        EXPECT_TRUE(QFile::exists(Ud() + name)) << name;
        EXPECT_FALSE(QFile::exists(Ud() + name + ".Sav")) << name;
    }
}

// Follows one recording from start to end: the originals are copied aside, the catalogue is loaded
// and saved meanwhile, and the copies come back afterwards.
TEST_F(BibleCtlFiles, ARecordingWorksOnACopyAndShowsNoUserCompiledText)
{
    TBibleCtl c;
    MakeCatalogue(c);
    AddModule(c, "_Mine", mcNotes, Sd() + "_Mine", dbText);
    AddModule(c, "_Words", mcLanguageTranslation, Sd() + "_Words", dbText);
    ASSERT_TRUE(c.FileSave(Ud()));
    const QByteArray ctl = KyvTest::ReadAll(Ud() + "Bible.Ctl");

    // Makes the next call of ControlFileSaveRestore take the saving branch; the same function
    // restores once the recorder is off.
    Services::Common.IsScreenRecorderActive.Set([] { return true; });
    TBibleCtl::ControlFileSaveRestore(Ud());
    EXPECT_EQ(KyvTest::ReadAll(Ud() + "Bible.Ctl.Sav"), ctl);
    TBibleCtl recorded;
    recorded.FileLoad(Ud());
    // "_Mine" is hidden during the recording but "_Words" is not, so the leading underscore alone
    // does not decide it; the module code counts too.
    EXPECT_EQ(ModuleAbbreviations(recorded), QStringList({"KJV", "_Words", "Webster", "Notes"}));
    // May overwrite the files with the reduced list. The restore below must still bring back the
    // original bytes.
    recorded.FileSave(Ud());

    Services::Common.IsScreenRecorderActive.Reset();
    TBibleCtl::ControlFileSaveRestore(Ud());
    EXPECT_EQ(KyvTest::ReadAll(Ud() + "Bible.Ctl"), ctl);
    EXPECT_FALSE(QFile::exists(Ud() + "Bible.Ctl.Sav"));
}

TEST_F(BibleCtlFiles, ListingGoesToTheStartupLog)
{
    // Sends the log into the test's own folder, so the text read back can only come from this
    // test.
    WinSys::SetStartupLogPath(Ud());
    TBibleCtl c;
    MakeCatalogue(c);
    c.BibleWinLog("Catalogue at start");
    const QByteArray log = KyvTest::ReadAll(Ud() + "Startup.Log");
    EXPECT_TRUE(log.contains("Catalogue at start"));
    // The entries are logged in the same form as the listing line, after the heading that the
    // caller passed in.
    EXPECT_TRUE(log.contains("&& Bible KJV Greek German Binary"));
}

} // namespace
