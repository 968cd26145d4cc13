// The catalogue's questions about modules, on a catalogue of the test's own
// with module folders written through the layout library.
#include "EngineFixture.h"

#include "core/NeighbourServices.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

// Adds shortcuts over the shared fixture for the tests below. A handle numbers an entry in the
// whole catalogue, while a note pointer numbers it within its note type, so the queries here take
// a type and a pointer together.
class BibleCtlQueriesTest : public EngineTest {
protected:
    // Dereferences the global pointer without a test, so it must be set before a test body runs.
    TBibleCtl &Ctl() { return *BibleFil::BibleCtl; }

    TNotePtr NotePtrOf(TModuleHandle handle) { return Ctl().Local(handle).ModuleNotePtr; }

    // A note set entry of Code and storage, as the catalogue's cursor adds it.
    TNotePtr AddSet(const QString &abbr, TModuleCode code, TDataBaseType storage)
    {
        // The entry's folder is root_ plus the abbreviation, with a closing slash. Catalogue
        // answers a handle, and NotePtrOf turns it into the pointer that the queries expect.
        return NotePtrOf(Catalogue(abbr, code, root_ + QLatin1Char('/') + abbr + QLatin1Char('/'), storage));
    }

    static void Touch(const QString &path, const QDate &date)
    {
        // Append mode creates a missing file and keeps the content of an existing one. The file
        // has to be open for setFileTime to work. A failing ASSERT leaves only this helper, so the
        // calling test would go on.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
        ASSERT_TRUE(file.setFileTime(QDateTime(date, QTime(12, 0)), QFileDevice::FileModificationTime));
    }
};

// Default notes of all types share one list, and a position counts only the entries of its own
// type.
TEST_F(BibleCtlQueriesTest, DefaultNotesByPositionWithinTheirType)
{
    TBibleCtl &c = Ctl();
    c.AddDefaultNote(GRK, 0, QStringLiteral("G1"));
    c.AddDefaultNote(HEB, 0, QStringLiteral("H1"));
    c.AddDefaultNote(GRK, 1, QStringLiteral("G2"));
    EXPECT_EQ(c.FindDefaultNote(GRK, 1), QStringLiteral("G2"));
    // The ID is the place in the shared list. With G1 at 0 and H1 at 1, G2 has ID 2 although it is
    // at position 1 of GRK.
    EXPECT_EQ(c.FindDefaultNoteID(GRK, 1), 2);
    // Adding at a taken position inserts there and moves the later Greek notes up: G0, G1, G2. The
    // Hebrew note keeps its own position 0.
    c.AddDefaultNote(GRK, 0, QStringLiteral("G0"));
    EXPECT_EQ(c.FindDefaultNote(GRK, 0), QStringLiteral("G0"));
    EXPECT_EQ(c.FindDefaultNote(GRK, 1), QStringLiteral("G1"));
    EXPECT_EQ(c.FindDefaultNote(GRK, 2), QStringLiteral("G2"));
    EXPECT_EQ(c.FindDefaultNote(HEB, 0), QStringLiteral("H1"));
    // Position 5 is past the three Greek notes, so X is appended and answers at position 3. H1
    // also takes a place in the shared list, which makes its ID 4.
    c.AddDefaultNote(GRK, 5, QStringLiteral("X"));
    EXPECT_EQ(c.FindDefaultNote(GRK, 3), QStringLiteral("X"));
    EXPECT_EQ(c.FindDefaultNoteID(GRK, 3), 4);
    EXPECT_EQ(c.FindDefaultNoteID(GRK, 4), -1);
    // A negative position is taken as the first one, while a position past the end gives -1.
    EXPECT_EQ(c.FindDefaultNoteID(GRK, -3), 0);
}

// The list stores abbreviations, whereas FindDefaultNotePtr answers a note pointer, so a default
// has to be looked up in the catalogue before it is of use.
TEST_F(BibleCtlQueriesTest, DefaultPointersAndReplacements)
{
    TBibleCtl &c = Ctl();
    const TNotePtr first = AddSet(QStringLiteral("GA"), mcGreek, dbText);
    const TNotePtr second = AddSet(QStringLiteral("GB"), mcGreek, dbText);
    EXPECT_EQ(c.FindDefaultNotePtr(GRK), -1);
    c.AddDefaultNote(GRK, 0, QStringLiteral("Missing"));
    // A default whose abbreviation is not catalogued gives -1, the same answer as having no
    // default at all.
    EXPECT_EQ(c.FindDefaultNotePtr(GRK), -1);
    // The replacement is given as a note pointer and stored as the abbreviation GB. It overwrites
    // "Missing" at position 0 and selects the module on the way.
    c.ReplaceDefaultNote(GRK, second, 0);
    EXPECT_EQ(c.FindDefaultNote(GRK, 0), QStringLiteral("GB"));
    EXPECT_EQ(c.GetModuleAbr(), QStringLiteral("GB")) << "the module stays selected";
    // Only one Greek default exists, so position 3 is past the end and GA is appended at position
    // 1.
    c.ReplaceDefaultNote(GRK, first, 3);
    EXPECT_EQ(c.FindDefaultNote(GRK, 1), QStringLiteral("GA"));
    // No Greek module has pointer 77, so the list stays as it was.
    c.ReplaceDefaultNote(GRK, 77, 0);
    EXPECT_EQ(c.FindDefaultNote(GRK, 0), QStringLiteral("GB"));
    // With the selection cleared, the answer has to come from the default list and not from the
    // cursor.
    c.EndAccess();
    EXPECT_EQ(c.FindDefaultNotePtr(GRK), second);
}

TEST_F(BibleCtlQueriesTest, NamesAndTitlesKeepTheSelection)
{
    TBibleCtl &c = Ctl();
    const TNotePtr set = AddSet(QStringLiteral("Notes"), mcNotes, dbText);
    const TNotePtr other = AddSet(QStringLiteral("Other"), mcNotes, dbText);
    // Setters write to the selected entry, so Other must be selected to get the date. The
    // selection then moves to Notes, so that the queries about Other have a different selection to
    // preserve.
    ASSERT_TRUE(c.FindModuleType(NTS, other));
    c.SetModuleDate(QStringLiteral("2026/01/02"));
    ASSERT_TRUE(c.FindModuleType(NTS, set));
    const TModuleHandle selected = c.GetModuleHandle();
    EXPECT_EQ(c.Name(NTS, other), QStringLiteral("Other"));
    EXPECT_EQ(c.Title(NTS, other), QStringLiteral("Other - Other title"));
    EXPECT_EQ(c.TitleAndDate(NTS, other), QStringLiteral("Other - Other title <2026/01/02>"));
    // Notes has no date, so the part in angle brackets is left out altogether.
    EXPECT_EQ(c.TitleAndDate(NTS, set), QStringLiteral("Notes - Notes title"));
    EXPECT_EQ(c.GetModuleHandle(), selected);
    // The selected entry answers for the undefined address.
    EXPECT_EQ(c.Title(ntUndefined, -1), QStringLiteral("Notes - Notes title"));
    EXPECT_EQ(c.TitleAndDate(ntUndefined, -1), QStringLiteral("Notes - Notes title"));
    // An address without a module gives an empty name and an empty dated title, but Title still
    // builds a text from the type's name, a dash and the number.
    EXPECT_EQ(c.Name(VSN, 7), QString());
    EXPECT_EQ(c.Title(VSN, 7), Services::ShellQueries.NoteTypeToStr(VSN) + QStringLiteral("-7"));
    EXPECT_EQ(c.TitleAndDate(VSN, 7), QString());
    c.EndAccess();
    // With nothing selected, the undefined address falls back to the built text. The doubled dash
    // is the separator followed by the sign of -1.
    EXPECT_EQ(c.Title(ntUndefined, -1), Services::ShellQueries.NoteTypeToStr(ntUndefined) + QStringLiteral("--1"));
}

TEST_F(BibleCtlQueriesTest, ThemesAndCrossReferenceModules)
{
    TBibleCtl &c = Ctl();
    EXPECT_EQ(c.GetModuleThemes(), -1);
    EXPECT_EQ(c.GetModuleTSK(), -1);
    AddSet(QStringLiteral("Plain"), mcNotes, dbText);
    const TNotePtr textThemes1 = AddSet(QStringLiteral("Th1"), mcThemes, dbText);
    const TNotePtr textThemes2 = AddSet(QStringLiteral("Th2"), mcThemes, dbText);
    // Among text modules the last one added wins, here Th2 over Th1.
    EXPECT_EQ(c.GetModuleThemes(), textThemes2);
    const TNotePtr compiledThemes = AddSet(QStringLiteral("Th3"), mcThemes, dbBinary);
    AddSet(QStringLiteral("Th4"), mcThemes, dbBinary);
    // A compiled module goes before every text module, and among compiled ones the first wins:
    // Th3, not the later Th4.
    EXPECT_EQ(c.GetModuleThemes(), compiledThemes);
    (void)textThemes1;

    const TNotePtr xrefs = AddSet(QStringLiteral("Xr1"), mcXrefs, dbText);
    EXPECT_EQ(c.GetModuleTSK(), xrefs);
    const TNotePtr compiledXrefs = AddSet(QStringLiteral("Xr2"), mcXrefs, dbBinary);
    AddSet(QStringLiteral("Xr3"), mcXrefs, dbText);
    // The compiled Xr2 wins over the text modules added before and after it.
    EXPECT_EQ(c.GetModuleTSK(), compiledXrefs);
    const TNotePtr tsk = AddSet(QStringLiteral("tsk"), mcXrefs, dbText);
    // A module with the abbreviation tsk goes before the others, even though it is only text and
    // Xr2 is compiled.
    EXPECT_EQ(c.GetModuleTSK(), tsk);
    EXPECT_EQ(c.GetModuleHandle(), -1);
}

TEST_F(BibleCtlQueriesTest, PropertiesByAddress)
{
    TBibleCtl &c = Ctl();
    const TNotePtr images = AddSet(QStringLiteral("Pics"), mcImages, dbBinary);
    const TNoteType imageType = BibleFil::ModuleCodeToNoteType(mcImages);
    ASSERT_TRUE(c.FindModuleType(imageType, images));
    // The radix goes to the selected entry. EndAccess then drops the selection, so the queries
    // below must find the module by type and pointer.
    c.SetModuleRadix(4);
    c.EndAccess();
    EXPECT_EQ(c.GetModuleTypeSpan(imageType, images), 200);
    EXPECT_EQ(c.GetModuleTypeRadix(imageType, images), 4);
    EXPECT_EQ(c.GetModuleTypeDBCode(imageType, images), dbBinary);
    // An address without a module answers with defaults: span 3000, radix 50 and an undefined
    // storage.
    EXPECT_EQ(c.GetModuleTypeSpan(VSN, 40), 3000);
    EXPECT_EQ(c.GetModuleTypeRadix(VSN, 40), 50);
    EXPECT_EQ(c.GetModuleTypeDBCode(VSN, 40), dbUndefined);
    const TNotePtr set = AddSet(QStringLiteral("Radix4"), mcNotes, dbText);
    ASSERT_TRUE(c.FindModuleType(NTS, set));
    c.SetModuleRadix(4);
    c.EndAccess();
    // The span depends on the kind of module as well as its radix: radix 4 gives 1000 for this
    // note set but 200 for the images above.
    EXPECT_EQ(c.GetModuleTypeSpan(NTS, set), 1000);
}

TEST_F(BibleCtlQueriesTest, FontNumbersAreGivenOnceFromTen)
{
    TBibleCtl &c = Ctl();
    const TNotePtr a = AddSet(QStringLiteral("FA"), mcNotes, dbText);
    const TNotePtr b = AddSet(QStringLiteral("FB"), mcNotes, dbText);
    const TNotePtr d = AddSet(QStringLiteral("FC"), mcNotes, dbText);
    // Numbers are handed out in the order of the first request, starting at 10. Asking again for
    // FA later gives its 10 back and does not use up 13.
    EXPECT_EQ(c.GetModuleFontId(NTS, a), QStringLiteral("10"));
    EXPECT_EQ(c.GetModuleFontId(NTS, b), QStringLiteral("11"));
    EXPECT_EQ(c.GetModuleFontId(NTS, d), QStringLiteral("12"));
    EXPECT_EQ(c.GetModuleFontId(NTS, a), QStringLiteral("10"));
    EXPECT_EQ(c.GetModuleAbr(), QStringLiteral("FA")) << "the module stays selected";
    // No set has pointer 99, and the answer is still a number, not an empty text.
    EXPECT_EQ(c.GetModuleFontId(NTS, 99), QStringLiteral("10"));
}

TEST_F(BibleCtlQueriesTest, FontNamesAfterSubstitution)
{
    TBibleCtl &c = Ctl();
    // The options are global, so the font is saved here and put back at the end. Otherwise later
    // tests would see the changed value.
    const QString savedFont = KyvTypes::Opt.FontName;
    KyvTypes::Opt.FontName = QStringLiteral("DejaVu Serif");
    const TNotePtr set = AddSet(QStringLiteral("Fonts"), mcNotes, dbText);
    ASSERT_TRUE(c.FindModuleType(NTS, set));
    // Without the special flag, an empty name, Times New Roman in any case and Palatino give way
    // to the font of the options, while SIL Ezra is kept. With the flag, the stored name comes
    // back as it is, even when empty.
    struct Case {
        QString stored;
        bool special;
        QString expected;
    } cases[] = {
        {"", false, "DejaVu Serif"},          {"times new roman", false, "DejaVu Serif"},
        {"Palatino", false, "DejaVu Serif"}, {"SIL Ezra", false, "SIL Ezra"},
        {"Tahoma", true, "Tahoma"},          {"", true, ""},
    };
    for (const Case &k : cases) {
        c.SetModuleFontName(k.stored);
        c.SetModuleUseSpecialFont(k.special);
        EXPECT_EQ(c.GetModuleFontName(), k.expected) << k.stored.toStdString();
    }
    // Projector mode puts Tahoma in place of the stored font for an English module, but leaves a
    // German one with SIL Ezra.
    Services::ShellQueries.ProjectorMode.Set([] { return true; });
    c.SetModuleLanguageCode(lcEnglish);
    c.SetModuleFontName(QStringLiteral("SIL Ezra"));
    c.SetModuleUseSpecialFont(false);
    EXPECT_EQ(c.GetModuleFontName(), QStringLiteral("Tahoma"));
    c.SetModuleLanguageCode(lcGerman);
    EXPECT_EQ(c.GetModuleFontName(), QStringLiteral("SIL Ezra"));
    // The hook is shared by the whole program, so it must be taken back or later font queries
    // would still run in projector mode.
    Services::ShellQueries.ProjectorMode.Reset();
    KyvTypes::Opt.FontName = savedFont;
}

TEST_F(BibleCtlQueriesTest, CompiledModuleDatesWithTheirMarkers)
{
    const QString folder = root_ + QStringLiteral("/Dated/");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Two files count for the date, and the newer one decides: 2025/07/09 from Text.Dat, not
    // 2024/03/05.
    Touch(folder + QStringLiteral("Tokens.Dat"), QDate(2024, 3, 5));
    Touch(folder + QStringLiteral("Text.Dat"), QDate(2025, 7, 9));
    // Files rewritten by settings do not date the text.
    Touch(folder + QStringLiteral("Version.Dat"), QDate(2026, 1, 1));
    Touch(folder + QStringLiteral("TextOpt.Dat"), QDate(2026, 1, 1));
    // A file named like the folder, apart from case, is passed over too, although it is dated
    // later than the text.
    Touch(folder + QStringLiteral("dated"), QDate(2026, 1, 1));
    using BibleFil::GetModuleLastAccessDateForBinaryModulePath;
    EXPECT_EQ(GetModuleLastAccessDateForBinaryModulePath(folder, 0, false), QStringLiteral("2025/07/09"));
    // The markers follow the date in a fixed order, errors first and then the user mark.
    EXPECT_EQ(GetModuleLastAccessDateForBinaryModulePath(folder, 12, true), QStringLiteral("2025/07/09,Errors=12,User"));
    // Ten errors are not mentioned, while the eleven in the next check are, so the marker starts
    // above ten.
    EXPECT_EQ(GetModuleLastAccessDateForBinaryModulePath(folder, 10, false), QStringLiteral("2025/07/09"));
    // A folder that does not exist has no date, but the error marker is still added, which leaves
    // the text starting with a comma.
    EXPECT_EQ(GetModuleLastAccessDateForBinaryModulePath(root_ + QStringLiteral("/None/"), 11, false),
              QStringLiteral(",Errors=11"));

    TBibleCtl &c = Ctl();
    const TModuleHandle handle = Catalogue(QStringLiteral("Dated"), mcBible, folder);
    EXPECT_EQ(c.GetModuleLastAccessDate(VSN, NotePtrOf(handle)), QStringLiteral("2025/07/09"));
    EXPECT_EQ(c.GetModuleLastAccessDate(VSN, 55), QString());
}

TEST_F(BibleCtlQueriesTest, NoteFileClasses)
{
    // A type letter in either case with exactly five digits gives classes 1 to 4; other classes
    // come from an extension or a whole file name. Four digits as in v0001, an unknown letter or a
    // letter among the digits gives 0.
    struct Case {
        TNoteType type;
        const char *name;
        int expected;
    } cases[] = {
        {NTS, "v00001", 4},     {NTS, "V03000", 4},       {GRK, "g00123", 1},     {HEB, "h00001", 2},
        {TPC, "t00050", 3},     {NTS, "v00001.Txt", 9},   {NTS, "i00001.jpg", 5}, {GRK, "m00007.mp3", 6},
        {NTS, "Replace.Lst", 7}, {NTS, "copyrite.dat", 11}, {NTS, "NewBkNms.Lst", 13}, {NTS, "read.doc", 9},
        {NTS, "v0001", 0},      {NTS, "x00001", 0},       {NTS, "v0000a", 0},     {NTS, "other.bin", 0},
    };
    for (const Case &k : cases)
        EXPECT_EQ(BibleFil::GetNoteFileType(k.type, QString::fromLatin1(k.name)), k.expected) << k.name;
    EXPECT_TRUE(Reported().isEmpty());
    // A note file of another type's letter is reported and not classed.
    EXPECT_EQ(BibleFil::GetNoteFileType(GRK, QStringLiteral("v00001")), 0);
    // ASSERT is needed here because first() on an empty list is undefined.
    ASSERT_EQ(Reported().size(), 1);
    EXPECT_EQ(Reported().first(), QStringLiteral("Invalid Prefix Code for v00001 Should be g"));
}

TEST_F(BibleCtlQueriesTest, LanguageOfModules)
{
    // Without a module at the address, the language falls back to Eng.
    EXPECT_EQ(BibleFil::GetLanguageAbr(VSN, 9), QStringLiteral("Eng"));
    AddModule(Source(QStringLiteral("Lang"), SampleVerses()));
    EXPECT_EQ(BibleFil::GetLanguageAbr(VSN, 0), QStringLiteral("Eng"));
    EXPECT_EQ(Ctl().GetModuleAbr(), QStringLiteral("Lang")) << "the module stays selected";
    const TNotePtr set = AddSet(QStringLiteral("NoCtl"), mcNotes, dbText);
    EXPECT_EQ(BibleFil::GetLanguageAbr(NTS, set), QStringLiteral("Eng"));
}

TEST_F(BibleCtlQueriesTest, AlternateTitlesServeOnceEach)
{
    TBibleCtl &c = Ctl();
    const QString savedLanguage = KyvTypes::Opt.Language;
    // The language becomes the extension of the title file, so Deu makes the catalogue read
    // AltTitle.Deu.
    KyvTypes::Opt.Language = QStringLiteral("Deu");
    ASSERT_TRUE(QDir().mkpath(KyvTypes::HDPath));
    QFile file(KyvTypes::HDPath + QStringLiteral("AltTitle.Deu"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Two lines name the same module in different case. Names match without case and the first
    // line serves, so Alpha gets "Erster Titel" without its quotes. The beta line has no module
    // here.
    file.write("alpha \"Erster Titel\"\r\nALPHA \"Zweiter Titel\"\r\nbeta Beta\r\n");
    // Closing writes the buffered text to disk, which must happen before SetAlternateTitles reads
    // the file.
    file.close();
    const TNotePtr alpha = AddSet(QStringLiteral("Alpha"), mcNotes, dbText);
    const TNotePtr gamma = AddSet(QStringLiteral("Gamma"), mcNotes, dbText);
    c.SetAlternateTitles();
    EXPECT_EQ(c.Title(NTS, alpha), QStringLiteral("Alpha - Erster Titel"));
    EXPECT_EQ(c.Title(NTS, gamma), QStringLiteral("Gamma - Gamma title"));
    // Walking through the modules to set titles leaves nothing selected.
    EXPECT_EQ(c.GetModuleHandle(), -1);
    KyvTypes::Opt.Language = savedLanguage;
}

} // namespace
