// Dictionary indexes read from real note sets: loading into the main
// window's cache, the key and its marks, the stored and edited forms and
// sorting, on word indexes of the compiled KJV.
#include "search/tests/DictionaryFixture.h"

#include "core/Common.h"
#include "core/NeighbourServices.h"

namespace {

// Gives the tests short access to the index cache of the main window that the fixture builds
// afresh for each of them. The position LoadDictionary returns serves both CachedKey, which reads
// the key string there, and DictCtl::CachedEntries, which returns the entries; a failed or missed
// load returns -1, so it has to be checked before either is used.
class DictCtlTest : public DictionaryWorldTest {
protected:
    QString CachedKey(int index) const { return MdiForm->DictionaryIndices->Strings(index); }

    static TStringList *List(const QStringList &lines)
    {
        static TStringList list;
        list.SetLines(lines);
        return &list;
    }

    static QStringList Lines(const TStringList &list) { return list.ToQStringList(); }
};

} // namespace

TEST_F(DictCtlTest, TheWordIndexLoadsSortedWithItsSlotModule)
{
    const TNotePtr otw = CreateWordSet("OTW", false);
    // The last two arguments are look-up only and only installed: this call may read the note, and
    // it wants entries of installed modules alone.
    const int index = DictCtl::LoadDictionary("OTW", 0, false, true);
    ASSERT_GE(index, 0) << Reported().join("|").toStdString();
    // The key is built from note number and abbreviation ("0 OTW "), then the module of each slot
    // (" KJV"), then a mark; "\\$" marks a sorted index.
    EXPECT_EQ(CachedKey(index), "0 OTW  KJV \\$");
    TStringList *entries = DictCtl::CachedEntries(index);
    ASSERT_NE(entries, nullptr);
    // The word "love" is written as three headwords instead of one, hence two more entries than
    // words. The "$Index" header lines are not entries.
    EXPECT_EQ(entries->Count(), DictionaryFixtureWords(false).size() + 2);
    const int love = Common::LocateString(TPC, otw, *entries, "love");
    ASSERT_GE(love, 0);
    EXPECT_EQ(entries->Strings(love), "love");
    EXPECT_EQ(entries->Objects(love), 1);
    EXPECT_EQ(entries->Strings(love + 1), "love, of God");
    const int beginning = Common::LocateString(TPC, otw, *entries, "beginning");
    EXPECT_EQ(entries->Objects(beginning), 100001); // Genesis 1:1 in slot 1

    // A second load finds the cached index; look-up only does too.
    EXPECT_EQ(DictCtl::LoadDictionary("OTW", 0, false, true), index);
    EXPECT_EQ(DictCtl::LoadDictionary("OTW", 0, true, false), index);

    // A stored number is slot times 100000 plus note: 126137 splits into slot 1, which the index
    // header gives to KJV, and verse 26137.
    THT ht;
    ht.NoteNmbr = 126137;
    EXPECT_TRUE(DictCtl::GetDictionaryItem(CachedKey(index), ht));
    EXPECT_EQ(ht.NoteNmbr, 26137);
    EXPECT_EQ(ht.NoteType, VSN);
    EXPECT_EQ(ht.NotePtr, 0);
    // Starting from a fresh record matters, since the VSN left by the first look-up would hide
    // that slot 0 leaves the type alone.
    ht = THT();
    ht.NoteNmbr = 2;
    EXPECT_TRUE(DictCtl::GetDictionaryItem(CachedKey(index), ht));
    EXPECT_EQ(ht.NoteNmbr, 2);
    EXPECT_EQ(ht.NoteType, ntUndefined); // slot 0: the index's own module, left to the caller

    DictCtl::UnLoadDictionary("OTW", 0);
    // Look-up only never reads the note again: once unloaded, the index is simply not found, and
    // that miss reports no error.
    EXPECT_EQ(DictCtl::LoadDictionary("OTW", 0, true, false), -1);
    EXPECT_TRUE(Reported().isEmpty()) << Reported().join("|").toStdString();
}

TEST_F(DictCtlTest, TheKeyOfAModuleNeverMatchesALongerAbbreviation)
{
    // The longer name is loaded first, so its key is already cached when "ABC" is looked for. The
    // blank that ends the name part keeps "0 ABC " from matching "0 ABCD ".
    const TNotePtr abcd = CreateTextSet("ABCD");
    WriteNote(abcd, 0, {"$Index", "00001 Aaron"});
    const TNotePtr abc = CreateTextSet("ABC");
    WriteNote(abc, 0, {"$Index", "00001 Abel"});
    const int longer = DictCtl::LoadDictionary("ABCD", 0, false, true);
    ASSERT_GE(longer, 0);
    EXPECT_EQ(DictCtl::LoadDictionary("ABC", 0, true, false), -1);
    const int shorter = DictCtl::LoadDictionary("ABC", 0, false, true);
    ASSERT_GE(shorter, 0);
    EXPECT_NE(shorter, longer);
    EXPECT_EQ(DictCtl::CachedEntries(shorter)->Strings(0), "Abel");
    EXPECT_EQ(DictCtl::LoadDictionary("NONE", 0, false, true), -1);
}

TEST_F(DictCtlTest, LoadFailuresAndMarks)
{
    // Each case is a whole index note for set "T" with its outcome. The same note can go both
    // ways: "100001 Aaron" without a header for slot 1 is an error when only installed modules are
    // wanted, and loads when everything is.
    struct {
        const char *Name;
        QStringList Note;
        bool OnlyInstalled;
        const char *Report; // empty: loads
        const char *KeyEnd;
        // Counts entries with a nonzero number. In the GONE case two of three remain, because Abel
        // belongs to the uninstalled slot 1.
        int Entries;
    } cases[] = {
        {"missing header", {"Aaron", "00001 Aaron"}, true,
         "Missing Dictionary/Library Header -  Dictionary Assumed for T", "", 0},
        {"code before the header", {"\\. $Index", "00001 Aaron"}, true, "", "T  \\$", 1},
        {"slot without header", {"$Index", "100001 Aaron"}, true, "Invalid entry ignored  100001 Aaron", "", 0},
        {"slot without header, everything wanted", {"$Index", "100001 Aaron"}, false, "", "T  \\$", 1},
        {"uninstalled slot module skipped", {"$Index", "$Index 1 GONE", "00001 Aaron", "100002 Abel", "00003 Cain"},
         true, "", "GONE \\$", 2},
        {"no entries", {"$Index", "Heading only"}, true, "No index entries in dictionary index!", "", 0},
        {"Greek", {"$Index", "00001 \\~agaph\\~", "00002 \\~agaphtos\\~"}, true, "", "\\$ \\G", 2},
        {"Hebrew", {"$Index", "00001 \\^bra\\^", "00002 \\^hyh\\^"}, true, "", "\\$ \\H", 2},
        {"both marks: Hebrew", {"$Index", "00001 \\~agaph\\~ \\^bra\\^", "00002 z"}, true, "", "\\H", 2},
        {"one-letter headwords only", {"$Index", "00001 b", "00002 a"}, true, "", "\\U", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Reports pile up over the cases, so a failing case is measured against the count before
        // it.
        const int before = int(Reported().size());
        // Every case reuses the name "T"; without this the index cached by the case before would
        // be returned instead of the new note being read.
        DictCtl::UnloadDictionaries();
        const TNotePtr set = CreateTextSet("T");
        WriteNote(set, 0, c.Note);
        const int index = DictCtl::LoadDictionary("T", 0, false, c.OnlyInstalled);
        if (*c.Report) {
            EXPECT_EQ(index, -1);
            ASSERT_EQ(Reported().size(), before + 1);
            const QString report = Reported().last();
            EXPECT_TRUE(report.startsWith("DictCtl:LoadDictionary - Dictionary=T NoteNmbr=0 ")) << report.toStdString();
            EXPECT_TRUE(report.contains(c.Report)) << report.toStdString();
            // A failed load must leave no half-filled index behind in the cache.
            EXPECT_EQ(MdiForm->DictionaryIndices->Count(), 0);
            continue;
        }
        ASSERT_GE(index, 0) << Reported().join("|").toStdString();
        EXPECT_TRUE(CachedKey(index).endsWith(c.KeyEnd))
            << CachedKey(index).toStdString() << " " << DictCtl::CachedEntries(index)->Text().toStdString();
        int counted = 0;
        for (int i = 0; i < DictCtl::CachedEntries(index)->Count(); ++i)
            counted += DictCtl::CachedEntries(index)->Objects(i) != 0;
        EXPECT_EQ(counted, c.Entries);
        const QString all = DictCtl::CachedEntries(index)->Text();
        // The Greek and Hebrew markers are taken out of the headwords; the script is recorded by
        // the mark at the end of the key instead.
        EXPECT_FALSE(all.contains("\\~") || all.contains("\\^")) << all.toStdString();
    }
}

// The headwords word00 to word29 rise without a break and only the thirty-first falls back, so a
// check that sampled just the start of the list would wrongly mark the index as sorted.
TEST_F(DictCtlTest, AnIndexUnsortedAfterTheTwentiethHeadwordCountsAsUnsorted)
{
    QStringList note{"$Index"};
    for (int i = 0; i < 30; ++i)
        note << QStringLiteral("%1 word%2").arg(i + 1, 5, 10, QLatin1Char('0')).arg(i, 2, 10, QLatin1Char('0'));
    note << "00031 aardvark"; // out of order far down the list
    const TNotePtr set = CreateTextSet("LATE");
    WriteNote(set, 0, note);
    const int index = DictCtl::LoadDictionary("LATE", 0, false, true);
    ASSERT_GE(index, 0);
    EXPECT_TRUE(CachedKey(index).endsWith(" \\U")) << CachedKey(index).toStdString();
}

TEST_F(DictCtlTest, EntryLinesOfEveryWidthParse)
{
    // The number may have five to nine digits, and the slot is that number divided by 100000
    // without remainder: 1234567 gives 12. One blank separates number and headword; a second one
    // is kept, as it marks a sub-entry, while trailing blanks go.
    struct {
        const char *Line;
        const char *Headword;
        int Number, Slot;
    } cases[] = {
        {" 00012 love", "love", 12, 0},
        {" 126137 Joh", "Joh", 126137, 1},
        {" 1234567 wide  ", "wide", 1234567, 12},
        {" 12345678 wider", "wider", 12345678, 123},
        {" 123456789 widest", "widest", 123456789, 1234},
        {" 00013  sub-entry", " sub-entry", 13, 0},
        {" 00014", "", 14, 0},
    };
    for (const auto &c : cases) {
        QString headword;
        // Zero is a valid slot, so both start at -1 to show that the parser really set them.
        int number = -1, slot = -1;
        DictCtl::ParseDictionaryLine(c.Line, headword, number, slot);
        EXPECT_EQ(headword, c.Headword) << c.Line;
        EXPECT_EQ(number, c.Number) << c.Line;
        EXPECT_EQ(slot, c.Slot) << c.Line;
    }
    // Leading blanks, a formatting code and letter case do not hinder recognition of the header.
    // IsIndex also accepts a library header, IsDictionary does not.
    EXPECT_TRUE(DictCtl::IsDictionary(" \\. $INDEX 1 KJV"));
    EXPECT_TRUE(DictCtl::IsIndex("$library"));
    EXPECT_FALSE(DictCtl::IsDictionary("$Library"));
    EXPECT_EQ(DictCtl::BuildKey("ABC", 7), "7 ABC ");
}

TEST_F(DictCtlTest, ExternalInternalExternalRoundTrip)
{
    CreateTextSet("LEX", mcGreek);
    BibleFil::BibleCtl->FindModule("LEX");
    const TNotePtr lex = BibleFil::BibleCtl->GetModuleNotePtr();
    BibleFil::BibleCtl->EndAccess();
    // The lines below say GREEK and not LEX, so a default Greek set has to be in place before they
    // are converted.
    BibleFil::BibleCtl->ReplaceDefaultNote(GRK, lex, 0);
    BibleFil::BibleCtl->EndAccess();
    BibleFil::BibleCtl->SetModuleDefault(GRK, lex);

    TStringList lines;
    lines.SetLines({"$Index", "\"KJV-Joh 3:16\" so loved", "\"D-12\" own entry", "\"GREEK-25\" agape",
                    "-7 minus form", "8 bare number", "KJV-1 unquoted", "* starred", "\"KJV-Nowhere 99:99\" lost"});
    ASSERT_TRUE(DictCtl::ConvertToInternalDictionary(lines, "D"));
    // Foreign modules get slots in order of first use, with a header line for each: GREEK is
    // second, so note 25 becomes 200025. Entries of "D" itself stay in slot 0. Lines that cannot
    // be converted are kept and flagged with ERR==>, and the call still succeeds.
    EXPECT_EQ(Lines(lines), (QStringList{"$Index", "$Index 1 KJV", "$Index 2 GREEK", "126137 so loved",
                                         "00012 own entry", "200025 agape", "00007 minus form", "00008 bare number",
                                         "100001 unquoted", "* starredERR==>7",
                                         "00000      ERR==>\"KJV-Nowhere 99:99\" lost"}));

    ASSERT_TRUE(DictCtl::ConvertToExternalDictionary(lines, "D"));
    // The slot headers vanish again because each entry now names its module. Short forms come back
    // in full, "-7" as "D-7" and KJV note 1 as a verse reference, and flagged lines are not
    // restored.
    EXPECT_EQ(Lines(lines), (QStringList{"$Index", "\"KJV-Joh 3:16\" so loved", "\"D-12\" own entry",
                                         "\"GREEK-25\" agape", "\"D-7\" minus form", "\"D-8\" bare number",
                                         "\"KJV-Ge 1:1\" unquoted", "* starredERR==>7",
                                         "\"D-0\"      ERR==>\"KJV-Nowhere 99:99\" lost"}));
    TStringList empty;
    ASSERT_TRUE(DictCtl::ConvertToExternalDictionary(empty, "D"));
    EXPECT_EQ(empty.Count(), 0);
}

TEST_F(DictCtlTest, SortingKeepsSubEntriesUnderTheirHeadword)
{
    // The second blank makes "love, of God" and "love feast" sub-entries. They keep their written
    // order, though a plain sort would put "love feast" first. Quotes, letter case and a leading
    // "!!" do not affect the place, and the "!!" is dropped; the line without a number goes last,
    // flagged.
    TStringList lines;
    lines.SetLines({"$Index", "\"D-3\" love", "\"D-4\"  love, of God", "\"D-5\"  love feast", "\"D-1\" Aaron",
                    "\"KJV-Joh 3:16\" world", "just a heading", "\"D-6\" \"abide\"", "\"D-2\" !!Babel"});
    ASSERT_TRUE(DictCtl::SortDictionary(lines, "D", 0, true));
    EXPECT_EQ(Lines(lines), (QStringList{"$Index", "\"D-1\" Aaron", "\"D-6\" \"abide\"", "\"D-2\" Babel",
                                         "\"D-3\" love", "\"D-4\"  love, of God", "\"D-5\"  love feast",
                                         "\"KJV-Joh 3:16\" world", "\"D-0\"      ERR==>just a heading"}));
}

TEST_F(DictCtlTest, AHebrewParsingCodeIsLookedUpInTheParsingModulesIndex)
{
    // The hook carries a third string that LoadDictionary has no parameter for, so a lambda drops
    // it.
    Services::SearchQueries.LoadDictionary.Set([](const QString &module, int note, const QString &, bool lookupOnly,
                                                  bool onlyInstalled) {
        return DictCtl::LoadDictionary(module, note, lookupOnly, onlyInstalled);
    });
    Services::SearchQueries.GetDictionaryItem.Set(&DictCtl::GetDictionaryItem);
    const TNotePtr before = BibleFil::BibleCtl->DefaultDictionary();
    const TNotePtr parsings = CreateTextSet("_AnalyticalParsings");
    WriteNote(parsings, 0, {"$Index", "00850 qal-impf-3ms", "00851 qal-pf-3ms"});
    EXPECT_EQ(DictCtl::LookUpParsingNote("{qal-impf-3ms}"), 850);
    EXPECT_EQ(DictCtl::LookUpParsingNote("{qal-pf-3ms}"), 851);
    EXPECT_EQ(DictCtl::LookUpParsingNote("{niph-inf}"), -1);
    // The look-up must not leave the parsing module behind as the default dictionary.
    EXPECT_EQ(BibleFil::BibleCtl->DefaultDictionary(), before);
    // The hooks are global and would otherwise stay set for the tests that follow.
    Services::SearchQueries.LoadDictionary.Reset();
    Services::SearchQueries.GetDictionaryItem.Reset();
}
