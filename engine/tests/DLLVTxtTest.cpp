// Building verse text from word codes: prefixes, words and their pieces,
// case, footnotes, variants, Strong's numbers and combined records.
#include "VerseTextFixture.h"

#include "core/IOLibSignal.h"
#include "core/NeighbourServices.h"
#include "engine/BookTables.h"

namespace DLLVTxtTestUnit {

namespace {

// C encloses the reference in a verse prefix; D stands before the digits of a Strong's number.
const QChar C(0xFF43);
const QChar D(0xFF44);
// A piece that puts no blank between its neighbours, so the words on both sides of it run
// together.
const QString Join = QStringLiteral(" +") + QChar(0x1E);
// Without a paragraph map no verse shows a paragraph mark.
const QString P = QStringLiteral(" ");

// Builds verse n of the first VSN module. The status is checked with EXPECT because ASSERT macros
// need a void function; on failure the test goes on with whatever text came back.
QString Text(int n, TFormatType format, TDataBaseOptions options = {})
{
    QString text;
    EXPECT_EQ(DLLVTxt::VerseTxt(VSN, 0, n, options, text, format), DLLVTxt::vtBuilt);
    return text;
}

// Runs the work and returns the message of a SystemError. An empty string means nothing was
// raised, so a check for part of a message then fails; exceptions of other types pass through.
QString RaisedBy(const std::function<void()> &work)
{
    try {
        work();
    } catch (const SystemError &error) {
        return error.Message();
    }
    return QString();
}

} // namespace

TEST_F(VerseTextTest, ReferencePrefixesByFormat)
{
    AddModule(Source("KJV", SampleVerses()));
    SelectBible();
    struct TCase {
        TFormatType format;
        QString prefix;
    };
    // The leading blank separates the text from its prefix. The formats without a prefix,
    // fmNothing and fmRawNothing, have no such blank.
    const QString body = " In the beginning God created the heaven and the earth.\\&||";
    const QList<TCase> cases{
        {fmXref, "Ge 1:1"},
        {fmXrefLong, "Genesis 1:1"},
        {fmChapterVerse, "1:1"},
        {fmChapterVerseClipboard, "1:1"},
        {fmText, "1"},
        {fmTextClipboard, "1"},
        {fmXrefStandard, "Ge 1:1"},
        {fmXrefStandardAbbr, "Ge 1:1"},
    };
    for (const TCase &t : cases)
        EXPECT_EQ(Text(1, t.format), "||\\!" + QString(C) + t.prefix + C + P + "\\!" + body) << int(t.format);
    const QString suffix = " \\!(KJV)\\!";
    EXPECT_EQ(Text(1, fmXrefAbbr), "||\\!" + QString(C) + "Ge 1:1" + C + P + "\\!" + suffix + body);
    EXPECT_EQ(Text(1, fmXrefLongAbbr), "||\\!" + QString(C) + "Genesis 1:1" + C + P + "\\!" + suffix + body);
    EXPECT_EQ(Text(1, fmTextAbbr), "||\\!" + QString(C) + "1" + C + P + "\\!" + suffix + body);
    // fmNothing keeps the "||" at both ends; fmRawNothing drops these too and leaves only the
    // closing "\&".
    EXPECT_EQ(Text(1, fmNothing), "||In the beginning God created the heaven and the earth.\\&||");
    EXPECT_EQ(Text(5, fmRawNothing), "And God saw the light, that it was good: and God divided the light from the darkness.\\&");
    // Building a verse also moves the shared current reference, so it now stands at verse 5, the
    // last one built.
    EXPECT_EQ(DLLInit::CurrentRef.verse_no, 5);
}

TEST_F(VerseTextTest, InvalidNumbersFailWithoutText)
{
    AddModule(Source("KJV", SampleVerses()));
    for (int n : {0, -1, 6, 7, 31101, 31102, 40000}) {
        // The old content shows that a failed call empties the caller's string instead of leaving
        // it alone.
        QString text = "old";
        EXPECT_EQ(DLLVTxt::VerseTxt(VSN, 0, n, {}, text, fmText), DLLVTxt::vtInvalidNumber) << n;
        EXPECT_TRUE(text.isEmpty()) << n;
    }
    // VerseChk takes only a number and checks it against the current module, so one must be
    // selected first.
    ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, 0, {}, 0));
    EXPECT_TRUE(DLLVTxt::VerseChk(5));
    EXPECT_FALSE(DLLVTxt::VerseChk(6)) << "a Bible has no entry after its last verse";
}

TEST_F(VerseTextTest, EntryAfterTheLastIsValidInBookModules)
{
    auto source = Coded({{"one"}, {"two"}});
    source.ModuleCode = mcBook;
    AddCoded(source);
    ASSERT_TRUE(DLLCalls::SetMdsPtr(TPC, 0, {}, 0));
    // With two entries, 3 is the one place after the last that is accepted; 4 is already outside.
    EXPECT_TRUE(DLLVTxt::VerseChk(3));
    EXPECT_FALSE(DLLVTxt::VerseChk(4));
    EXPECT_EQ(DLLVTxt::Vrs2Ref(2, 1), "2") << "topics are named by their number";
}

TEST_F(VerseTextTest, CaseCodesAndPunctuationPieces)
{
    // "@1" capitalises the next word and "@2" puts it wholly in capitals, each for one word only.
    // Pieces with two blanks close up to the word before, " -" to the word after; " +;" here joins
    // the word before and leaves a blank after it.
    AddCoded(Coded({{"@1", "in", "the", "beginning", "  ,", "@2", "god", " +;", " -(", "said", "  )", "@1", "lord",
                     "  ."}}));
    EXPECT_EQ(Raw(1), "In the beginning, GOD; (said) Lord.");
}

TEST_F(VerseTextTest, JoinMarksRejoinTheParts)
{
    // The hyphen needs a join mark on each side to lose both blanks. A case code between a join
    // mark and its word still works, hence the capital K inside "MeribahKadesh".
    AddCoded(Coded({{"well", Join, " +-", Join, "known", "and", "@1", "meribah", Join, "@1", "kadesh"}}));
    EXPECT_EQ(Raw(1), "well-known and MeribahKadesh");
}

TEST_F(VerseTextTest, StandingPunctuationMarkedInvalidStaysAlone)
{
    // The "!!" is not shown; it only keeps the semicolon from closing up to "a", as a plain " +;"
    // would.
    AddCoded(Coded({{"a", " +!!;", "b"}}));
    EXPECT_EQ(Raw(1), "a ; b");
}

TEST_F(VerseTextTest, FootnotesFollowTheOption)
{
    // The two "@0" codes enclose the footnote. Without the option everything between them is
    // dropped, braces included; with it, the pieces and case codes inside work as in ordinary
    // text.
    AddCoded(Coded({{"loved", "@0", " -{", "@1", "or", "  ,", "cared", "for", "  }", "@0", "the", "world"}}));
    EXPECT_EQ(Raw(1), "loved the world");
    EXPECT_EQ(Raw(1, {dbFootNotes}), "loved {Or, cared for} the world");
}

TEST_F(VerseTextTest, VariantsShowTheChosenReading)
{
    // Three "@4" codes delimit two readings: the first lies between codes one and two, the second
    // between two and three. The text shows one of them, never both.
    AddCoded(Coded({{"he", "@4", "first", "@4", "second", "@4", "said"}}));
    EXPECT_EQ(Raw(1), "he first said");
    EXPECT_EQ(Raw(1, {dbVariants}), "he second said");
    EXPECT_EQ(Raw(1, {dbVariants, dbFootNotes}), "he second said");
}

TEST_F(VerseTextTest, StrongsNumbersByTestament)
{
    auto source = Coded({{"god", "@S430", "created", "@S8675"}, {"love", "@S25", "x", "@S5625"}});
    source.Strongs = true;
    // Makes verse 1 Old Testament and verse 2 New. The testament decides the form: 430 is written
    // "0430" in verse 1, while 25 in verse 2 gets no leading zero. The numbers 8675 and 5625 come
    // out in round brackets instead of angle ones.
    source.FirstNTVerse = 2;
    AddCoded(source);
    const QString s = "\\!", d(D);
    EXPECT_EQ(Raw(1), "god created");
    EXPECT_EQ(Raw(1, {dbStrongs}), "god " + s + "<" + d + "0430>" + s + " created " + s + "(" + d + "8675)" + s);
    EXPECT_EQ(Raw(2, {dbStrongs}), "love " + s + "<" + d + "25>" + s + " x " + s + "(" + d + "5625)" + s);
}

TEST_F(VerseTextTest, OversizedStrongsNumbersAreReportedAndClamped)
{
    // 9000 lies above the limit of 8853, so the verse is still built, with 8853 in its place, and
    // the problem is reported rather than raised.
    auto source = Coded({{"god", "@S9000"}});
    source.Strongs = true;
    AddCoded(source);
    EXPECT_EQ(Raw(1, {dbStrongs}), "god \\!(" + QString(D) + "8853)\\!");
    ASSERT_FALSE(Reported().isEmpty());
    EXPECT_TRUE(Reported().last().startsWith("DLLVrsn:Getext4 - Strongs number > 8853 at ")) << Reported().last().toStdString();
}

TEST_F(VerseTextTest, DamagedCodesRaiseWithTheirLocation)
{
    // 200 falls in the gap between 127 and 256 that the message names. The location is the
    // reference followed directly by the module's abbreviation, COD.
    AddCoded(Coded({{"a", "@H200"}}));
    QString text;
    const QString raised = RaisedBy([&] { DLLVTxt::VerseTxt(VSN, 0, 1, {}, text, fmText); });
    EXPECT_TRUE(raised.contains("DLLVrsn:Getext2 - Word Number > 127 & < 256 at Ge 1:1COD")) << raised.toStdString();
}

TEST_F(VerseTextTest, CombinedRecordShowsTheChosenPart)
{
    // Two "@3" marks divide the record into three parts, and the 2 given to AddCoded selects the
    // middle one.
    AddCoded(Coded({{"first", "@3", "second", "part", "@3", "third"}}), 2);
    EXPECT_EQ(Raw(1), "second part");
}

TEST_F(VerseTextTest, CombinedRecordWithThreeMarksStops)
{
    // Three marks would make four parts, which is an error even though the part asked for is the
    // first.
    AddCoded(Coded({{"a", "@3", "b", "@3", "c", "@3", "d"}}), 1);
    QString text;
    const QString raised = RaisedBy([&] { DLLVTxt::VerseTxt(VSN, 0, 1, {}, text, fmText); });
    EXPECT_TRUE(raised.contains("parts in a combined record at Ge 1:1COD")) << raised.toStdString();
}

TEST_F(VerseTextTest, ChineseWordsAreJoinedByZeroWidthSpaces)
{
    auto source = Coded({{"甲", "乙", "丙"}});
    source.CaseSensitive = true;
    AddCoded(source);
    // The version record reads a Chinese module as English; the text of one
    // that says Chinese is built with zero-width spaces.
    ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, 0, {}, 0));
    // Set on the open version record, after selection and before the verse is built, because the
    // builder looks at the code page there.
    DLLVrsn::MdsPtr->Version->SetCodePage(CDPG_Chinese);
    const QString z(QChar(0x200B));
    EXPECT_EQ(Raw(1), z + "甲" + z + "乙" + z + "丙") << "the verse's own start counts as text";
}

TEST_F(VerseTextTest, HotTokensKeepTheirCase)
{
    auto source = Coded({{"@H5", "@H6", "@1", "@H5", "x"}});
    // Hot tokens are numbered from 5, so "@H5" is "the" and "@H6" is "Lord". "Lord" has its
    // capital from the list, without a case code; "@1" still raises a "the" after it.
    source.HotTokens = {"the", "Lord"};
    AddCoded(source);
    EXPECT_TRUE(DLLCalls::SetMdsPtr(VSN, 0, {}, 0)) << Reported().join("\n").toStdString();
    EXPECT_EQ(Raw(1), "the Lord The x");
}

TEST_F(VerseTextTest, MarkedWordsAreUnderlinedBold)
{
    AddCoded(Coded({{"in", "the", "beginning"}}));
    ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, 0, {}, 0));
    // Decodes the verse first, so that the mark has words to refer to; BldVerseBinary then builds
    // from them. Marks count words from 1, so 3 is "beginning".
    DLLVTxt::Getext(VSN, 0, 1);
    DLLInit::MarkSet(3);
    QString text;
    ASSERT_EQ(DLLVTxt::BldVerseBinary(text, QString(), false, {}), DLLVTxt::vtBuilt);
    EXPECT_EQ(text, "in the \\_beginning\\_\\&||");
    // Marks are kept in DLLInit, outside the fixture, so they are cleared before another verse is
    // built.
    DLLInit::MarkRst();
}

// A word read before is taken from the module's memo, and a group of one
// such word goes into the verse as it stands; whatever follows it (a piece
// that joins, a closing bracket, a mark, a "#", the end) reads as it did when
// the word was read the first time.
TEST_F(VerseTextTest, WordsReadAgainReadAsTheFirstTime)
{
    struct TCase {
        QStringList codes;
        QString raw;
    };
    const QList<TCase> cases{
        {{"the", "lord", "  ,", "the", "lord", "  .", "the", "lord"}, "the lord, the lord. the lord"},
        {{"said", "  )", "said", "  )", "said"}, "said) said) said"},
        {{"a", ")b", ")b", "c", ")b"}, "a)b)b c)b"},
        {{"see", "#12", "and", "#12", "#12"}, "see 12 and 12 12"},
        // "#-#" reads as a hyphen only in the group that runs to the entry's end.
        {{"x", "a#-#b", "y", "a#-#b"}, "x a#-#b y a-b"},
        {{"@1", "god", "god", "@2", "god", "god"}, "God god GOD god"},
        {{"well", Join, " +-", Join, "known", "well", "known", "well", Join, " +-", Join, "known"},
         "well-known well known well-known"},
        // A piece after a piece of two blanks joins the group.
        {{"and", "  ,", "  ;", "and", "  ,", "and", "  ,", "  ;"}, "and,; and, and,;"},
        {{"x", QStringLiteral("  a") + QChar(0x1B) + "b", "x", QStringLiteral("  a") + QChar(0x1B) + "b"},
         "xa b xa b"},
        {{"the", "end", "  .", "the", "end", "  ."}, "the end. the end."},
    };
    // All cases become verses of one module and so share its memo: "the", "x" and "and" come back
    // in later verses as well as within their own.
    QList<QStringList> verses;
    for (const TCase &t : cases)
        verses.append(t.codes);
    AddCoded(Coded(verses));
    // In the second pass every verse has been read once already, so words that were new in the
    // first pass are now read again too.
    for (int pass = 0; pass < 2; ++pass)
        for (int n = 1; n <= cases.size(); ++n)
            EXPECT_EQ(Raw(n), cases[n - 1].raw) << "verse " << n << " pass " << pass;
}

// An opening quotation mark that stands alone takes no blank after it, near
// the start of a verse and further on.
TEST_F(VerseTextTest, OpeningQuotesJoinTheWordAfterThem)
{
    const QString single(QChar(0x2018)), doubled(QChar(0x201C));
    AddCoded(Coded({{"go", single, "now"},
                    {"and", "he", "said", "unto", "them", "all", doubled, "go", "ye", single, "into", "the", "city"},
                    {"and", "he", "said", "unto", "them", "all", "go", "ye", "into", "the", "city"}}));
    EXPECT_EQ(Raw(1), "go " + single + "now");
    EXPECT_EQ(Raw(2), "and he said unto them all " + doubled + "go ye " + single + "into the city");
    EXPECT_EQ(Raw(3), "and he said unto them all go ye into the city");
}

// Marks on words read before: on the first, a middle and the last word.
TEST_F(VerseTextTest, MarksOnWordsReadBefore)
{
    AddCoded(Coded({{"in", "the", "beginning", "in", "the", "beginning"}}));
    ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, 0, {}, 0));
    // Reads the verse once so that its words are known before any are marked.
    EXPECT_EQ(Raw(1), "in the beginning in the beginning");
    DLLVTxt::Getext(VSN, 0, 1);
    // Words 1, 4 and 6 are the first "in", the second "in" and the last "beginning". Each gets its
    // own pair of codes, and the same words unmarked at 2, 3 and 5 stay plain.
    for (const int at : {1, 4, 6})
        DLLInit::MarkSet(at);
    QString text;
    ASSERT_EQ(DLLVTxt::BldVerseBinary(text, QString(), false, {}), DLLVTxt::vtBuilt);
    EXPECT_EQ(text, "\\_in\\_ the beginning \\_in\\_ the \\_beginning\\_\\&||");
    DLLInit::MarkRst();
}

TEST_F(VerseTextTest, ClipboardOutputStartsWithALineBreak)
{
    AddCoded(Coded({{"a", "b"}}));
    DLLCalls::HTSelect(DLLCalls::Kinds({DLLCalls::stClipboard}));
    QString text;
    ASSERT_EQ(DLLVTxt::VerseTxt(VSN, 0, 1, {}, text, fmRawNothing), DLLVTxt::vtBuilt);
    EXPECT_EQ(text, "\\& a b\\&");
    // The last argument says that the text continues a line; it removes the break at both ends and
    // the blank after the first.
    ASSERT_EQ(DLLVTxt::VerseTxt(VSN, 0, 1, {}, text, fmRawNothing, true), DLLVTxt::vtBuilt);
    EXPECT_EQ(text, "a b") << "a continued version has no breaks";
}

TEST_F(VerseTextTest, TextPassesThroughTheTableAndTheHooks)
{
    AddCoded(Coded({{"a", "b"}}));
    // The opening "||" becomes "<p>" and the closing one "</p>", while "\&" is replaced by
    // nothing. The entries take effect once the kind is selected below.
    DLLCalls::HTRep(DLLCalls::Kinds({DLLCalls::stVerseText}), "||", "<p>", "</p>", DLLCalls::fhNoChange);
    DLLCalls::HTRep(DLLCalls::Kinds({DLLCalls::stVerseText}), "\\&", "", "", DLLCalls::fhNoChange);
    DLLCalls::HTSelect(DLLCalls::Kinds({DLLCalls::stVerseText}));
    EXPECT_EQ(Text(1, fmNothing), "<p>a b</p>");
    EXPECT_EQ(Text(1, fmChapterVerseClipboard), "<p>\\!" + QString(C) + "1:1" + C + P + "\\! a b</p>");
    // The hook receives the finished text, after the table has been applied, so its "#1" lands
    // behind the "</p>".
    Services::LanguageDataQueries.FlagUniqueWords.Set(
        [](TNoteType, TNotePtr, int verse, const QString &text) { return text + "#" + QString::number(verse); });
    EXPECT_EQ(Text(1, fmNothing), "<p>a b</p>#1");
    // The hook is a global service and would otherwise go on changing the text of later tests.
    Services::LanguageDataQueries.FlagUniqueWords.Reset();
}

TEST_F(VerseTextTest, ReplacementListMarksReplacedWords)
{
    TReplaceList list;
    list.Defined = true;
    // Fromword and ToWord are parallel lists. Entry 0 holds the mark "*" instead of a word pair,
    // and the words after it are in sorted order.
    list.Fromword = {"*", "colour", "honour", "labour"};
    list.ToWord = {"", "color", "", "labor"};
    EXPECT_EQ(DLLVTxt::ReplaceWord("colour", true, list), "color*");
    EXPECT_EQ(DLLVTxt::ReplaceWord("colour", false, list), "color");
    EXPECT_EQ(DLLVTxt::ReplaceWord("labour", true, list), "labor*");
    EXPECT_EQ(DLLVTxt::ReplaceWord("honour", true, list), "honour") << "an empty replacement keeps the word";
    EXPECT_EQ(DLLVTxt::ReplaceWord("grey", true, list), "grey");
    // With Defined false the entries are ignored, though they are still there.
    list.Defined = false;
    EXPECT_EQ(DLLVTxt::ReplaceWord("colour", true, list), "colour");
}

TEST_F(VerseTextTest, ReferencesWalkBooksAndChapters)
{
    AddCoded(Coded({{"x"}}));
    auto source = Coded({{"x"}});
    source.Abbreviation = "BIG";
    // Gives the second module the verse count of a whole Bible, so that references far beyond its
    // single coded verse can be asked for. It is selected as module 1.
    source.TotalVerses = 31102;
    AddCoded(source);
    ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, 1, {}, 0));
    // The second argument picks the form: 3 gives the long book name, 1 the short one, and 10
    // chapter and verse alone.
    EXPECT_EQ(DLLVTxt::Vrs2Ref(1, 3), "Genesis 1:1");
    EXPECT_EQ(DLLVTxt::Vrs2Ref(32, 1), "Ge 2:1");
    // 26046 is John 1:1. Adding the 51 and 25 verses of chapters 1 and 2 gives 26122, which is
    // John 3:1, and 15 more give 3:16.
    EXPECT_EQ(DLLVTxt::Vrs2Ref(26046 + 51 + 25 + 15, 3), "John 3:16");
    // Books count from 0, so John, the 43rd, is 42; chapter and verse count from 1.
    EXPECT_EQ(DLLInit::CurrentRef.book, 42);
    EXPECT_EQ(DLLInit::CurrentRef.chapter, 3);
    EXPECT_EQ(DLLInit::CurrentRef.verse, 16);
    EXPECT_EQ(DLLVTxt::Vrs2Ref(BookTables::BibleSet().BookIndex[61], 3), "1 John 1:1");
    EXPECT_EQ(DLLVTxt::Vrs2Ref(31102, 10), "22:21");
    // One past the last verse gives no reference and also empties the title in the shared current
    // reference.
    EXPECT_EQ(DLLVTxt::Vrs2Ref(31103, 1), "");
    EXPECT_EQ(DLLInit::CurrentRef.title, "");
}

TEST_F(VerseTextTest, GreekWordsRunInTheGreekCode)
{
    auto source = Coded({{"en", "arch", "  ,", "Kurios", "logos"}});
    source.CaseSensitive = true;
    source.Adjust = [](TDBControl &v) { v.SetCodePage(CDPG_Greek); };
    AddCoded(source);
    // Each "\~" switches the Greek code on or off. It closes before the capitalised "Kurios",
    // which stands outside it, opens again for "logos" and is closed at the verse's end.
    EXPECT_EQ(Raw(1), "\\~en arch, \\~Kurios \\~logos\\~");
}

TEST_F(VerseTextTest, NotePiecesStandAloneOrJoin)
{
    auto source = Coded({{"a", " +,", "b", " +-", "c", " +" + QString(QChar(0x14)), "d"}});
    source.CaseSensitive = true;
    source.ModuleCode = mcNotes;
    source.Adjust = [](TDBControl &v) { v.SetNotesDataBaseFlg(true); };
    AddCoded(source);
    ASSERT_TRUE(DLLCalls::SetMdsPtr(NTS, 0, {}, 0)) << Reported().join("\n").toStdString();
    QString text;
    ASSERT_EQ(DLLVTxt::VerseTxt(NTS, 0, 1, {}, text, fmRawNothing), DLLVTxt::vtBuilt);
    // In notes " +," keeps a blank on both sides, where a Bible text closes " +;" up to the word
    // before. The " +-" still joins both neighbours, and the piece with character 0x14 leaves just
    // one blank.
    EXPECT_EQ(text.remove("\\&"), "a , b-c d") << "a standing piece is a group of its own in notes";
}

TEST_F(VerseTextTest, ErrorsInOtherModulesAreLocatedByNumber)
{
    auto source = Coded({{"x"}});
    source.ModuleCode = mcBook;
    AddCoded(source);
    ASSERT_TRUE(DLLCalls::SetMdsPtr(TPC, 0, {}, 0));
    // In a book module the location is the entry number followed by the abbreviation, with no book
    // or chapter as in "Ge 1:1COD".
    EXPECT_EQ(DLLVTxt::ErrorLocation(TPC, 0, 1), "1COD");
}

} // namespace DLLVTxtTestUnit
