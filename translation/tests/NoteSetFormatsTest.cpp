// The single routines of the note-set conversion, case by case.
#include "NoteSetConversionFixture.h"

#include "engine/BookTables.h"

using namespace GoogleToolKit;

namespace {

// Returns the list it was given, so filling and passing it on fit in one expression. The caller
// owns the list.
TStringList &FillList(TStringList &list, const QStringList &lines)
{
    list.SetLines(lines);
    return list;
}

// The routine changes the local list in place, and its final state is the result. Routines that
// need more than the one list argument do not fit this pointer type and are called directly in
// their tests.
QStringList RunOn(const QStringList &lines, void (*routine)(TStringList &))
{
    TStringList list;
    routine(FillList(list, lines));
    return list.ToQStringList();
}

// A Spanish target Bible: "Gn" for Genesis, "Juan" for John.
void SpanishBooks()
{
    // This is a reference, so the assignments below change the shared settings that the conversion
    // routines read.
    LanguageConversion::TConversionSettings &settings = LanguageConversion::Settings();
    // mid() gives a new list, so replacing entries here leaves the engine's own tables as they
    // are. Books not replaced below keep their English names.
    settings.BookNames = BookTables::BibleSet().Names.mid(0, LanguageConversion::BookCount);
    settings.BookAbbreviations = BookTables::BibleSet().Abbreviations.mid(0, LanguageConversion::BookCount);
    settings.BookNames[0] = QStringLiteral("Génesis");
    settings.BookAbbreviations[0] = QStringLiteral("Gn");
    // Indexes count from zero: 39 Old Testament books take 0 to 38, then Matthew 39, Mark 40, Luke
    // 41 and John 42.
    settings.BookNames[42] = QStringLiteral("Juan");
    settings.BookAbbreviations[42] = QStringLiteral("Jn");
}

} // namespace

using NoteSetFormats = NoteSetConversionTest;

TEST_F(NoteSetFormats, SeparatorsHeadersAndPlaceholders)
{
    EXPECT_EQ(BuildNoteSeparator(7), QStringLiteral("\u1D0100007\u1D02"));
    EXPECT_EQ(BuildNoteSeparator(31102), QStringLiteral("\u1D0131102\u1D02"));
    EXPECT_EQ(BuildEXPSeparator(BuildNoteSeparator(7)), QStringLiteral("$$$ 00007"));
    // A separator is still recognised inside paragraph tags, while the "$$$" form of the same
    // number does not count as one.
    EXPECT_TRUE(IsNoteSeparator(QStringLiteral("<p>\u1D0100007\u1D02</p>")));
    EXPECT_FALSE(IsNoteSeparator(QStringLiteral("$$$ 00007")));
    // Unlike note numbers (five digits) and part numbers (three digits), the number in a
    // placeholder is not padded.
    EXPECT_EQ(BuildHyperTextMarker(12), QStringLiteral("VICI[999-12-998]"));
    EXPECT_EQ(FileNameForTranslation("RADU", 1), conversion_ + "RADU001.Eng.html");
    EXPECT_EQ(FileNameAfterTranslation("RADU", 0), conversion_ + "RADU000.Esp.html");
    EXPECT_EQ(HyperTextFileName("RADU"), conversion_ + "RADU.HyperTxt.Txt");
}

TEST_F(NoteSetFormats, BookNamesInsideReferences)
{
    SpanishBooks();
    struct {
        const char16_t *Text, *Expected;
    } cases[] = {
        {u"\\\\#Ge 1:1\\\\", u"\\\\#Gn 1:1\\\\"},
        {u"{see \\\\#Ge 1:1; Joh 3:16\\\\}", u"{see \\\\#Gn 1:1; Jn 3:16\\\\}"},
        {u"\\\\#Genesis 1:1\\\\", u"\\\\#Génesis 1:1\\\\"},
        {u"\\\\#Génesis 1:1\\\\", u"\\\\#Gn 1:1\\\\"},
        {u"\\\\#Gen 1:1\\\\", u"\\\\#Gen??? 1:1\\\\"},
        // No link: a footnote keeps its words.
        {u"{see Ge 1:1}", u"{see Ge 1:1}"},
        // A quoted reference converts as after "\\".
        {u"\\~logos\\~ \"Ge 1:1\"", u"\\~logos\\~ \"Gn 1:1\""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ConvertEnglishBibleNamesToTargetLanguageInHypertext(QString::fromUtf16(c.Text)),
                  QString::fromUtf16(c.Expected));
}

TEST_F(NoteSetFormats, ItalicsRunAcrossLines)
{
    // The same code opens and closes italics, so whether it becomes ^( or )^ depends on the codes
    // before it. That state must survive the line end, as the next case shows. The way back needs
    // no state, since both marks become the same code.
    EXPECT_EQ(RunOn({"Some \\@word\\@ here"}, FormatItalicsForTranslation), QStringList{"Some ^(word)^ here"});
    EXPECT_EQ(RunOn({"begins \\@here and", "ends\\@ there"}, FormatItalicsForTranslation),
              (QStringList{"begins ^(here and", "ends)^ there"}));
    EXPECT_EQ(RunOn({"^(one)^ and ^(two", "lines)^"}, FormatItalicsAfterTranslation),
              (QStringList{"\\@one\\@ and \\@two", "lines\\@"}));
}

TEST_F(NoteSetFormats, ProseParagraphBecomesOneLine)
{
    TStringList note, out;
    FillList(note, {"Abc", "def"});
    // The paragraph goes to the second list. Its leading space is expected: the result reads as if
    // each source line were added with a space before it.
    ExtractTextFromNote(note, out, "Test 1", 0);
    EXPECT_EQ(out.ToQStringList(), QStringList{" Abc def"});
}

TEST_F(NoteSetFormats, PlaceholdersForCodePairsAndLines)
{
    TStringList lines, hyper;
    FillList(lines, {"A note{see Ge 1:1} and {an open brace", BuildNoteSeparator(3), "\\=", "(12b) label"});
    ExtractHyperTextFromNote(lines, hyper);
    // Codes are numbered in the order met: the braces get 0, the separator 1 and the poetry code
    // 2. A code that fills its line also gets paragraph tags, and a brace that is never closed
    // stays as text.
    EXPECT_EQ(lines.ToQStringList(),
              (QStringList{"A noteVICI[999-0-998] and {an open brace", "<p>VICI[999-1-998]</p>", "<p>VICI[999-2-998]</p>",
                           "(12b) label"}));
    // The position in this list is the number in the placeholder, so restoring depends on the
    // order staying unchanged.
    EXPECT_EQ(hyper.ToQStringList(), (QStringList{"{see Ge 1:1}", BuildNoteSeparator(3), "\\="}));
}

TEST_F(NoteSetFormats, IndexBlocksAndPoetryAreParagraphs)
{
    EXPECT_EQ(RunOn({"No heading", "Line"}, FormatIndexForTranslation), (QStringList{"No heading", "Line"}));
    // The block runs from the "$Index" heading to the next "$$$" line, and neither of these is
    // tagged. Trailing spaces go here, whereas the poetry below keeps its leading space, which
    // carries the indent.
    EXPECT_EQ(RunOn({"$Index Shepherds", "Shepherd  ", "$$$ 2", "After"}, FormatIndexForTranslation),
              (QStringList{"$Index Shepherds", "<p>Shepherd</p>", "$$$ 2", "After"}));
    EXPECT_EQ(RunOn({"Prose", "\\=", " line one", "\\+", "Prose"}, FormatPoetryForTranslation),
              (QStringList{"Prose", "\\=", "<p> line one</p>", "\\+", "Prose"}));
}

TEST_F(NoteSetFormats, CurlyQuotesAlternateOutsideSeeLinks)
{
    EXPECT_EQ(ConvertAsciiQuotesToUnicode("a \"b\" c \"d\""), QStringLiteral("a \u201Cb\u201D c \u201Cd\u201D"));
    EXPECT_EQ(ConvertAsciiQuotesToUnicode("\\\\See \"Faith\"\\\\ and \"x\""),
              QStringLiteral("\\\\See \"Faith\"\\\\ and \u201Cx\u201D"));
    EXPECT_EQ(ConvertAsciiQuotesToUnicode("\\\\==>\"Hope\"\\\\"), QStringLiteral("\\\\==>\"Hope\"\\\\"));
}

TEST_F(NoteSetFormats, SpanishAbbreviationsOnlyAtWordStarts)
{
    // "exact." ends in "act." yet must stay whole, so a match inside a word does not count.
    // Whether the point survives depends on the abbreviation: "act." loses it, "cf." becomes
    // "cfr.".
    struct {
        const char16_t *Text, *Expected;
    } cases[] = {
        {u"act. voice", u"activo voice"},
        {u"exact. measure", u"exact. measure"},
        {u"compass. north", u"compass. north"},
        {u"cf. Mt. Zion", u"cfr. Monte Zion"},
        {u"12 km. away", u"12 kilómetros away"},
        {u"Q. Who? A. God.", u"¿P.? Who? R. God."},
        {u"Plan B.", u"Plan B."},
        {u"v.: text", u"v: text"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ConvertEnglishAbbreviationsInLine(QString::fromUtf16(c.Text)), QString::fromUtf16(c.Expected));
    // Another target language has no table.
    LanguageConversion::Settings().LanguagePrefix = QStringLiteral("Fra");
    // The same text gave "activo voice" above, so the prefix is looked up at the time of the call.
    EXPECT_EQ(ConvertEnglishAbbreviationsInLine("act. voice"), QStringLiteral("act. voice"));
}

TEST_F(NoteSetFormats, ServiceSpacingIsUndone)
{
    // Spaces inside a placeholder have to go, or its number no longer matches the plain form. The
    // address cases guard against the other rules: ".Html" has a point before a capital, just what
    // gets a space in "end.Next".
    struct {
        const char16_t *Text, *Expected;
    } cases[] = {
        {u"VICI [999- 12 -998]", u"VICI[999-12-998]"},
        {u"a VICI[999- 1 -998] b VICI [999-2-998]", u"a VICI[999-1-998] b VICI[999-2-998]"},
        {u"end.Next", u"end. Next"},
        {u"word{note}", u"word {note}"},
        {u"one , two ; three .", u"one, two; three."},
        {u"a - b", u"a-b"},
        {u"wait … then", u"wait…then"},
        {u"so — thus", u"so—thus"},
        {u"“said ”", u"“said”"},
        {u"a\u00A0b", u"a b"},
        {u"^ (word) ^", u"^(word)^"},
        // Web addresses keep their points and hyphens.
        {u"see www.example.org/a-b .", u"see www.example.org/a-b."},
        {u"at https://example.org/x.Html now", u"at https://example.org/x.Html now"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FixGoogleTranslateChanges(QString::fromUtf16(c.Text)), QString::fromUtf16(c.Expected))
            << QString::fromUtf16(c.Text).toStdString();
}

TEST_F(NoteSetFormats, PlaceholdersComeBackOrAreLogged)
{
    TStringList hyper;
    // Ids run from 0 to 1234, so "1,234" is the last one that resolves and 1235 the first out of
    // range. Each entry names its own index, which shows which one was fetched.
    for (int i = 0; i < 1235; ++i)
        hyper.Add(QStringLiteral("entry %1").arg(i));
    struct {
        const char *Line, *Expected, *Log;
    } cases[] = {
        {"a VICI[999-12-998] b", "a entry 12 b", ""},
        {"a VICI[999- 12 -998] b", "a entry 12 b", ""},
        {"VICI[999-1,234-998]", "entry 1234", ""},
        {"VICI[999-1235-998] rest VICI[999-1-998]", "VICI[999-1235-998] rest VICI[999-1-998]",
         "RestoreHyperTextForLine: Id out of range: <VICI[999-1235-998]> for <VICI[999-1235-998] rest "
         "VICI[999-1-998]> Note: $$$ 00004"},
        {"VICI[999-x-998]", "VICI[999-x-998]",
         "RestoreHyperTextForLine: Invalid Number: <x> for <VICI[999-x-998]> Note: $$$ 00004"},
        {"-998] VICI[999-3", "-998] VICI[999-3",
         "RestoreHyperTextForLine: Corrupted hypertext for <-998] VICI[999-3> Note: $$$ 00004"},
    };
    for (const auto &c : cases) {
        // The log channel appends, so messages of the previous case must go first. After a bad
        // placeholder the whole line comes back unchanged, even the valid number 1 later in it.
        log_.clear();
        EXPECT_EQ(RestoreHyperTextForLine(c.Line, hyper, "$$$ 00004"), QString::fromUtf8(c.Expected));
        EXPECT_EQ(log_.join('\n'), QString::fromUtf8(c.Log));
    }
    // A link whose own text holds a placeholder is put back once, not for ever.
    log_.clear();
    hyper.Put(5, QStringLiteral("{see VICI[999-5-998]}"));
    hyper.Put(6, QStringLiteral("VICI[999-7-998]"));
    // The search goes on behind the inserted text. Entry 5 contains its own placeholder and entry
    // 6 that of 7, and both stay as inserted, while 8 further on is still resolved.
    EXPECT_EQ(RestoreHyperTextForLine("a VICI[999-5-998] b VICI[999-6-998] c VICI[999-8-998]", hyper, "$$$ 00004"),
              "a {see VICI[999-5-998]} b VICI[999-7-998] c entry 8");
    EXPECT_EQ(log_.join('\n'), "");
}

TEST_F(NoteSetFormats, NotesAreRewrappedAtSeventyTwo)
{
    const QString words = QStringLiteral("word ").repeated(30).trimmed();   // 149 characters
    const QStringList wrapped = RunOn({words}, FormatTextAfterTranslation);
    // Fourteen words take 14 * 5 - 1 = 69 characters and a fifteenth would make 74, so the 30
    // words split into 14, 14 and 2.
    ASSERT_EQ(wrapped.size(), 3);
    for (const QString &line : wrapped)
        EXPECT_LE(line.size(), 72);
    // Joining with one space gives the source back, so each break replaces exactly one space and
    // adds no indent.
    EXPECT_EQ(wrapped.join(' '), words);
    // Poetry is never broken; a word longer than the width stays whole.
    EXPECT_EQ(RunOn({"\\=", words, "\\+"}, FormatTextAfterTranslation), (QStringList{"\\=", words, "\\+"}));
    const QString longWord(100, QLatin1Char('x'));
    EXPECT_EQ(RunOn({longWord}, FormatTextAfterTranslation), QStringList{longWord});
    // The log is compared as a whole: the long word is reported though it is kept, and the two
    // earlier runs left no message.
    EXPECT_EQ(log_, QStringList{"FormatLine: Invalid Line format <" + longWord + ">"});
}

TEST_F(NoteSetFormats, LabelsSetTheIndents)
{
    struct {
        const char *Label;
        int First, Rest;
    } cases[] = {{"(a)", 3, 6}, {"12)", 0, 3}, {"a)", 0, 3}};
    // 20 * 5 = 100 characters, more than the width of 72, so a second line is certain to exist.
    const QString text = QStringLiteral(" text").repeated(20);
    for (const auto &c : cases) {
        const QStringList lines = RunOn({QString::fromLatin1(c.Label) + text}, FormatTextAfterTranslation);
        // An assertion that stops the test, because lines[1] is read below.
        ASSERT_GE(lines.size(), 2) << c.Label;
        EXPECT_EQ(lines[0].indexOf(QLatin1Char(c.Label[0])), c.First) << c.Label;
        // The continuation starts with "text", so the position of its first "t" is the indent.
        EXPECT_EQ(lines[1].indexOf(QLatin1Char('t')), c.Rest) << c.Label;
    }
}

TEST_F(NoteSetFormats, PoetryIndentsInStepsOfThree)
{
    // Indents are rounded up to a multiple of three: 4 becomes 6, 3 stays and 1 becomes 3. After
    // the closing code the four spaces of the prose remain.
    EXPECT_EQ(RunOn({"\\=", "    four", "   three", " one", "\\+", "    prose"}, FormatPoetryAfterTranslation),
              (QStringList{"\\=", "      four", "   three", "   one", "\\+", "    prose"}));
    // Lines that are empty or hold just spaces are dropped inside the index block, but the empty
    // one after "$$$ 2" is kept.
    EXPECT_EQ(RunOn({"$Index Heading", "", "Line", "  ", "Line", "$$$ 2", "", "x"}, FormatIndexAfterTranslation),
              (QStringList{"$Index Heading", "Line", "Line", "$$$ 2", "", "x"}));
}

TEST_F(NoteSetFormats, OutputNamesAndQuoteRepair)
{
    // The leading underscore and the language suffix are added where they are lacking, so
    // "ThemesEsp" and "Themes" lead to the same file.
    EXPECT_EQ(RestoredNoteSetFileName("RADU"), conversion_ + "_RADUEsp.Exp");
    EXPECT_EQ(RestoredNoteSetFileName("ThemesEsp"), conversion_ + "_ThemesEsp.Exp");
    EXPECT_EQ(RestoredNoteSetFileName("Themes"), conversion_ + "_ThemesEsp.Exp");
    EXPECT_EQ(RestoredNoteSetFileName("_Confession"), conversion_ + "_ConfessionEsp.Exp");
    // When one quote is curly and the other straight, the curly one wins from either side. With a
    // letter first, the second character is returned.
    EXPECT_EQ(FormatQuoteMismatch(QChar(0x201C), u'"'), QChar(0x201C));
    EXPECT_EQ(FormatQuoteMismatch(u'"', QChar(0x201D)), QChar(0x201D));
    EXPECT_EQ(FormatQuoteMismatch(u'a', u'"'), QChar(u'"'));
}

TEST_F(NoteSetFormats, ItemKeepsOnlyItsTranslation)
{
    TStringList lines;
    FillList(lines, {"English", "\\+", ItemSeparatorLine(), "", "Traducido"});
    // Everything up to and including the empty line after the separator is removed. Without a
    // separator the result is false and the list is left untouched.
    EXPECT_TRUE(ExtractTranslationFromNote(lines));
    EXPECT_EQ(lines.ToQStringList(), QStringList{"Traducido"});
    FillList(lines, {"No separator"});
    EXPECT_FALSE(ExtractTranslationFromNote(lines));
    EXPECT_EQ(lines.ToQStringList(), QStringList{"No separator"});
}
