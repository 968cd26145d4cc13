/*
 * Runs module definition lines through BMMkVr::MakeVersion and checks the version record, the edit
 * flags and the error messages that come out. Most tests add a few keywords to a minimal
 * definition and call parse(), which gathers all results in one Parsed. Status lines are looked up
 * in the scratch runner's log, errors in the output list. The later tests go the other way as
 * well: UsrTools writes a definition from a note set's settings, and parsing it must give those
 * settings back.
 */
#include "compiler/BMMkVr.h"
#include "compiler/UsrTools.h"
#include "compiler/tests/CompilerTestSupport.h"
#include "engine/BibleDat.h"
#include "engine/BibleFil.h"
#include "engine/BibleFilNoteControl.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// All that one MakeVersion call hands back. ok starts as false, and version and flags are also
// looked at in tests that never check ok.
struct Parsed {
    bool ok = false;
    TDBControl version;
    TNoteEditFlgs flags;
    QStringList output;
};

// Takes the lines by value, so MakeVersion works on a copy and the shared kMinimal stays as it is.
// The defaults stand for a run in auto mode outside a batch; the note index passed as bible is
// dropped on return.
Parsed parse(QStringList lines, bool batch = false, bool autoMode = true)
{
    Parsed p;
    TNotePtr bible = -1;
    p.ok = BMMkVr::MakeVersion(lines, p.version, p.flags, bible, batch, autoMode, &p.output);
    return p;
}

const QStringList kMinimal = {"ModuleTitle \"Test Bible\"", "ModuleShortTitle TST", "ModuleCode Bible",
                              "LanguageCode English"};

QStringList with(const QStringList &extra)
{
    return kMinimal + extra;
}

class MakeVersionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Points the Control folder at the scratch folder, where BookNameOverrides puts its
        // NewBkNms.Lst, so a book name list lying elsewhere cannot change the results. gtest makes
        // a new fixture object for each test, so log and folder are set up anew each time.
        scratch = std::make_unique<ScratchRunner>("mkvr");
        scratch->runner->Control = scratch->folder + "/";
    }
    std::unique_ptr<ScratchRunner> scratch;
};

} // namespace

TEST_F(MakeVersionTest, DefaultsAndSummary)
{
    Parsed p = parse(kMinimal);
    ASSERT_TRUE(p.ok) << p.output.join("\n").toStdString();
    const TDBControl &v = p.version;
    EXPECT_EQ(v.ModuleTitle(), "Test Bible");
    EXPECT_EQ(v.ModuleAbr(), "TST");
    EXPECT_EQ(v.ModuleCode(), mcBible);
    EXPECT_EQ(v.LanguageCode(), lcEnglish);
    EXPECT_EQ(v.VersionNumber(), 8);
    EXPECT_EQ(v.TotalBooks(), 66);
    EXPECT_EQ(v.TotalChapters(), 1189);
    EXPECT_EQ(v.TotalVerses(), 31102);
    EXPECT_EQ(v.FirstNTVerseBase(), 23146);
    EXPECT_EQ(v.HotTokensBase(), 5);
    EXPECT_TRUE(v.LordGodFlg());
    // Without a StrongsBase keyword the base is the largest signed 32-bit number, so no code can
    // lie above it.
    EXPECT_EQ(v.StrongsBase(), 2147483647);
    // The date changes with the day of the run, so only its length is checked.
    EXPECT_EQ(v.ModuleCompileDate().size(), 8);
    EXPECT_EQ(v.CompileToolsVersion(), 695000300);
    EXPECT_TRUE(v.WindowsAnsiCharSet());
    EXPECT_FALSE(v.NotesDataBaseFlg());
    EXPECT_TRUE(v.IsStdBookNameUsed());
    // Books count from 0, so index 66 is one past the last book and holds the verse after the
    // last: 31102 + 1.
    EXPECT_EQ(v.GetBookIndex(66), 31103);
    const QStringList log = scratch->logLines();
    EXPECT_TRUE(log.contains("Module Title  - \"Test Bible\""));
    EXPECT_TRUE(log.contains("Code Page     - English"));
    EXPECT_TRUE(log.contains("Language Code - English"));
    EXPECT_TRUE(log.contains("Module Code   - Bible"));
    EXPECT_TRUE(log.contains("Number of Chapters 1189"));
    EXPECT_EQ(log.last(), "MakeVersion Completed");
    EXPECT_TRUE(p.output.isEmpty()) << "status lines stay out of the output list";
}

TEST_F(MakeVersionTest, CommentsAndSeveralKeywordsOnOneLine)
{
    Parsed p = parse({"ModuleTitle \"A * B\" * the title", "FootnotesFlag AlternateFlag", "ModuleShortTitle TST",
                      "ModuleCode Bible", "LanguageCode English"});
    ASSERT_TRUE(p.ok);
    // The star cuts the line to ModuleTitle "A, and the open quote and the blank at the end do not
    // reach the title.
    EXPECT_EQ(p.version.ModuleTitle(), "A") << "a star inside quotes still starts a comment";
    EXPECT_TRUE(p.version.FootNotesFlg());
    EXPECT_TRUE(p.version.AlternateReadingsFlg());

    Parsed q = parse(QStringList({"ModuleTitle \"Title\" * comment"}) + kMinimal.mid(1));
    EXPECT_EQ(q.version.ModuleTitle(), "Title");
}

TEST_F(MakeVersionTest, KeywordsAreExact)
{
    // One small letter is enough to refuse the keyword. The output holds that message alone,
    // although the definition also lacks a short title and a language.
    Parsed p = parse({"ModuleTitle T", "modulecode Bible"});
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.output, QStringList({"*** Error *** Invalid Keyword modulecode"}));
}

TEST_F(MakeVersionTest, StrongsBaseAndLargeModules)
{
    Parsed p = parse(with({"StrongsBase 0"}));
    EXPECT_TRUE(p.version.StrongsNumbersFlg());
    // 0 asks for the default base. 23900 stays within the small module's highest code: its
    // Strong's codes reach 23900 + 8853 = 32753, and the limit is 32767.
    EXPECT_EQ(p.version.StrongsBase(), 23900);
    EXPECT_FALSE(p.version.LargeDatabaseFlg());
    Parsed q = parse(with({"StrongsBase 40000"}));
    // A base that is itself above 32767 turns the large database on without the LargeDataBase
    // keyword. One below it whose codes run past the limit, such as 30000, is refused instead; see
    // the cases further down.
    EXPECT_EQ(q.version.StrongsBase(), 40000);
    EXPECT_TRUE(q.version.LargeDatabaseFlg());
    Parsed r = parse(with({"StrongsBase x"}));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.output, QStringList({"*** Error *** Invalid Number \"StrongsBase x\""}));
}

TEST_F(MakeVersionTest, LanguageSetsTheCodePageAndCodePageOverrides)
{
    Parsed p = parse({"ModuleTitle T", "ModuleShortTitle TST", "ModuleCode Bible", "LanguageCode Thai"});
    EXPECT_EQ(p.version.LanguageCode(), lcThai);
    EXPECT_EQ(p.version.CodePage(), CDPG_Thai);
    // "thi" names the same language as "Thai". The CodePage line comes after the language, and
    // replaces the code page the language has set without touching the language itself.
    Parsed q = parse({"ModuleTitle T", "ModuleShortTitle TST", "ModuleCode Bible", "LanguageCode thi", "CodePage English"});
    EXPECT_EQ(q.version.LanguageCode(), lcThai);
    EXPECT_EQ(q.version.CodePage(), CDPG_English);
    Parsed c = parse({"ModuleTitle T", "ModuleShortTitle TST", "ModuleCode Bible", "LanguageCode Chinese"});
    // Chinese turns case-sensitive searches on although no CaseSensitive keyword is given.
    EXPECT_TRUE(c.version.CaseSensitiveSearchesFlg());
    EXPECT_FALSE(c.flags.Has(nfOrphanCheck));
    Parsed bad = parse({"LanguageCode Klingon"});
    EXPECT_EQ(bad.output, QStringList({"*** Error *** Undefined Language Klingon"}));
    Parsed badPage = parse({"CodePage Ebcdic"});
    EXPECT_EQ(badPage.output, QStringList({"*** Error *** Undefined Codepage Ebcdic"}));
}

TEST_F(MakeVersionTest, MissingFieldsAreReportedOneAtATime)
{
    // Each definition here has one thing wrong, so the first message must name just that. A
    // missing field is found once the lines are read, and is followed by the "Incompleted" line.
    Parsed p = parse({"ModuleShortTitle TST", "ModuleCode Bible", "LanguageCode English"});
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.output, QStringList({"*** Error *** Missing Module Title. A note set's title is set in Create User "
                                     "Material > Module Description, a definition's in its ModuleTitle line.",
                                     "*** Error *** Incompleted. Process aborted."}));
    Parsed q = parse(with({"NumberOfVerses 31000"}));
    EXPECT_EQ(q.output.first(), "*** Error *** Bible or Notes Module must has 31102 verses");
    Parsed r = parse({"ModuleTitle T", "ModuleShortTitle TST", "ModuleCode Bible"});
    EXPECT_EQ(r.output.first(), "*** Error *** Missing Language Code");
    Parsed s = parse(with({"NoteIndex x"}));
    EXPECT_EQ(s.output.first(), "*** Error *** Invalid Note Index");
    // An unknown module code ends the parse at once: the missing title and language are not
    // reported, and this message has neither the error prefix nor the closing "Incompleted" line.
    Parsed u = parse({"ModuleCode Sermons"});
    EXPECT_EQ(u.output, QStringList({"Undefined ModuleCode Sermons"}));
}

TEST_F(MakeVersionTest, NoteModulesAndOwners)
{
    Parsed p = parse({"ModuleTitle T", "ModuleShortTitle TST", "FootnotesFlag", "ModuleCode Dictionary",
                      "LanguageCode English", "ModuleOwner pd", "ModuleOwner nobody", "ModuleVersion 3.2"});
    ASSERT_TRUE(p.ok);
    EXPECT_TRUE(p.version.NotesDataBaseFlg());
    EXPECT_FALSE(p.version.FootNotesFlg());
    EXPECT_EQ(p.version.FirstNTVerseBase(), 1);
    EXPECT_EQ(p.version.Author(), "Public Domain");
    EXPECT_EQ(p.version.CopyrightHolder(), "Public Domain");
    EXPECT_TRUE(p.flags.Has(nfOrphanCheck) == false) << "auto mode outside a batch adds no orphan check";
    // With auto mode off, the orphan check is switched on without its keyword.
    Parsed q = parse(kMinimal, false, false);
    EXPECT_TRUE(q.flags.Has(nfOrphanCheck));
    // The catalogue and the configuration summary know a module a user
    // compiled by this author name alone.
    Parsed u = parse(with({"ModuleOwner usr"}));
    ASSERT_TRUE(u.ok);
    EXPECT_EQ(u.version.Author(), "User Generated Module");
}

TEST_F(MakeVersionTest, EditFlags)
{
    Parsed p = parse(with({"BlankLines ImbeddedBrackets CheckAns OrphanCheck MixedCaseTokens CheckGrammar CheckStrict"}));
    for (TNoteEditFlg f : {nfShowBlankLinesMessage, nfAllowImbeddedBrackets, nfAnsCheck, nfOrphanCheck,
                           nfMixedCaseTokens, nfGrammarCheck, nfCheckStrict})
        EXPECT_TRUE(p.flags.Has(f)) << int(f);
}

TEST_F(MakeVersionTest, OwnBookTable)
{
    // A book takes a line with name, abbreviation, chapter count and verse count, then its verses
    // per chapter; "%" stands for a blank in the name. The counts must agree: 2 + 3 = 5 verses for
    // the first book and 2 for the second make the 7 verses, and 2 + 1 chapters make the 3.
    QStringList lines = {"ModuleTitle T", "ModuleShortTitle TST", "ModuleCode NonStdBible", "LanguageCode English",
                         "NumberOfBooks 2", "NumberOfChapters 3", "NumberOfVerses 7", "DefineContents",
                         "Genesis%Two Gt 2 5", "2 3", "Song%of%Songs SSong 1 2 * one chapter", "2"};
    Parsed p = parse(lines);
    ASSERT_TRUE(p.ok) << p.output.join("\n").toStdString();
    const TDBControl &v = p.version;
    EXPECT_EQ(v.GetBooks(1), "Song of Songs");
    // Abbreviations are cut to four characters.
    EXPECT_EQ(v.GetBookAbr(1), "SSon");
    EXPECT_EQ(v.GetBookIndex(0), 1);
    // Each entry is the first verse of its book, counted from 1: 1, then 1 + 5 = 6. Index 2 is
    // past the last book and gives the end, 6 + 2 = 8.
    EXPECT_EQ(v.GetBookIndex(1), 6);
    EXPECT_EQ(v.GetBookIndex(2), 8);
    // Chapters run on through the books in the same way: the books start at chapters 1 and 3, and
    // the end is 4. Chapter 3 is therefore the only chapter of the second book, with its 2 verses.
    EXPECT_EQ(v.GetBookChapterIndex(2), 4);
    EXPECT_EQ(v.GetVersesPerChapter(3), 2);
    EXPECT_TRUE(scratch->logLines().contains("Books Loaded From Genesis Two  Song of Songs"));
}

TEST_F(MakeVersionTest, BookTableErrors)
{
    const QStringList head = {"ModuleTitle T", "ModuleShortTitle TST", "ModuleCode NonStdBible", "LanguageCode English",
                              "NumberOfBooks 1", "NumberOfChapters 1", "NumberOfVerses 117", "DefineContents"};
    // The single chapter has 118 verses where both the book line and NumberOfVerses say 117. The
    // "correct" total in the messages is the sum of the chapters, and a wrong book total does not
    // stop the check of the module total.
    Parsed total = parse(head + QStringList({"Psalm Psa 1 117", "118"}));
    EXPECT_FALSE(total.ok);
    EXPECT_EQ(total.output.mid(0, 3),
              QStringList({"*** Error *** Incorrect Verse Total for Book Psa Correct Total: 118 Total Specified: 117",
                           "*** Error *** Incorrect Total Number of Verses.  Correct Total: 118 Total Specified: 117",
                           "*** Error *** Incompleted. Process aborted."}));
    Parsed one = parse(head + QStringList({"Psalm P 1 117", "117"}));
    // The line number in this message counts from the start of the book table, not of the
    // definition.
    EXPECT_EQ(one.output.first(), "*** Error *** One character book abbreviations are invalidpuser: \"P\" Line Number 1");
    // The book line promises a chapter, but the line with its verse count is not there.
    Parsed eof = parse(head + QStringList({"Psalm Psa 1 117"}));
    EXPECT_EQ(eof.output.first(), "*** Error *** Unexpected End-of-File");
    Parsed extra = parse(head + QStringList({"Psalm Psa 1 117", "117", "More Mo 1 1"}));
    EXPECT_EQ(extra.output.first(), "*** Error *** Unprocessed data in file <More Mo 1 1> Number of Books likely too small.");
    Parsed chapters = parse(head + QStringList({"Psalm Psa x 117"}));
    EXPECT_EQ(chapters.output.first(), "*** Error *** Invalid Chapter Number <x> for book Psalm");
}

TEST_F(MakeVersionTest, EmptyBookTableKeepsTheStandardBooks)
{
    Parsed p = parse(with({"DefineContents"}));
    ASSERT_TRUE(p.ok);
    EXPECT_TRUE(p.version.IsStdBookNameUsed());
    EXPECT_EQ(p.version.GetBookAbr(1), "Ex");
}

TEST_F(MakeVersionTest, AbbreviationChecks)
{
    TDBControl v;
    v.SetModuleCode(mcBible);
    v.SetTotalBooks(66);
    v.SetTotalChapters(1189);
    v.VersionInit();
    // "Ge" is the standard abbreviation of book 0 itself and may stay. "Ex" is that of book 1, so
    // book 0 cannot take it.
    EXPECT_TRUE(BMMkVr::CheckAbbreviation(v, "Ge", 0));
    EXPECT_FALSE(BMMkVr::CheckAbbreviation(v, "Ex", 0));
    EXPECT_TRUE(scratch->logLines().contains("*** Error *** Abbreviation conflict \"Ex\" with standard abbreviation \"Ex"));
    v.SetBookAbr(0, "Gen");
    // "Gen" now belongs to book 0, so book 1 is refused the same one.
    EXPECT_FALSE(BMMkVr::CheckAbbreviation(v, "Gen", 1));
}

TEST_F(MakeVersionTest, BookNameOverrides)
{
    QStringList names;
    for (int book = 0; book < 66; ++book)
        names << BookTables::BibleSet().Names[book] + " " + BookTables::BibleSet().Abbreviations[book];
    // Each line is a name with the abbreviation as its last word. Underscores and double blanks
    // come out as single blanks, and a number in front is joined to its name, as in "1Samuel".
    names[0] = "Erstes_Buch  Mose Ge";
    names[8] = "1 Samuel 1Sa";
    // Blank lines are not counted: the file now has 67 lines and still passes as 66 names. The
    // insertion comes last because it shifts the positions used above.
    names.insert(3, "");
    BuildServices::SaveToFile(names, scratch->folder + "/NewBkNms.Lst");
    Parsed p = parse(kMinimal);
    ASSERT_TRUE(p.ok) << p.output.join("\n").toStdString();
    EXPECT_EQ(p.version.GetBooks(0), "Erstes Buch Mose");
    EXPECT_EQ(p.version.GetBooks(8), "1Samuel");
    EXPECT_FALSE(p.version.IsStdBookNameUsed());

    // The first ten lines include the blank one, which leaves the 9 names of the message.
    BuildServices::SaveToFile(names.mid(0, 10), scratch->folder + "/NewBkNms.Lst");
    Parsed q = parse(kMinimal);
    EXPECT_FALSE(q.ok);
    EXPECT_EQ(q.output.first(), "*** Error *** Incorrect Number of booknames: 9. Correct count is: 66");
}

TEST_F(MakeVersionTest, DefinitionRoundTripsThroughBuildDefFile)
{
    const QStringList source = {"ModuleTitle \"Round Trip Notes\"", "ModuleShortTitle RTN", "ModuleCode Notes",
                                "LanguageCode Dutch", "FontName \"Deja Vu\"", "FixedFontName Mono",
                                "Author \"A. Writer\"", "Creator Me", "CreationDatPlace \"2024, Utrecht\"",
                                "CopyrightHolder \"Free\"", "CaseSensitive", "ReverseDisplay", "LargeDataBase",
                                "UseModuleFont", "NoSpacesBetweenWords", "BibleSquareBracketsAsBrackets",
                                "SmartScrolling", "CheckAns", "BlankLines", "CheckGrammar", "CheckStrict",
                                "ImbeddedBrackets", "NoteIndex 4"};
    Parsed first = parse(source, true);
    ASSERT_TRUE(first.ok) << first.output.join("\n").toStdString();
    const TDBControl &v = first.version;

    // The control and the options are filled from the parsed record and not from the source lines,
    // so a setting reaches the written definition only if the first parse kept it.
    UsrTools::TDefNoteControl control;
    control.Title = v.ModuleTitle();
    control.FontName = v.FontName();
    control.FixedFontName = v.FixedFontName();
    control.NoteType = BuildServices::ModuleCodeToNoteType(v.ModuleCode());
    control.ModuleCode = v.ModuleCode();
    control.Language = v.LanguageCode();
    control.CodePage = v.CodePage();
    control.ModuleNoteIndex = v.ModuleNoteIndex();
    control.StrongsNumbers = v.StrongsNumbersFlg();
    control.FootNotes = v.FootNotesFlg();
    control.Variants = v.AlternateReadingsFlg();
    control.LargeDatabase = v.LargeDatabaseFlg();
    control.ReverseDisplay = v.ReverseTextFlg();
    control.CaseSensitive = v.CaseSensitiveSearchesFlg();
    control.BibleSquareBracketsAsBrackets = v.BibleSquareBracketsAsBrackets();
    control.UseModuleFont = v.UseModuleFont();
    control.NoSpacesBetweenWords = v.NoSpacesBetweenWordsFlg();
    UsrTools::TDefFileOptions options;
    options.Author = v.Author();
    options.CopyrightHolder = v.CopyrightHolder();
    options.CreationDatePlace = v.CreationDatePlace();
    options.Creator = v.Creator();
    options.SmartScrolling = v.SmartScrollingFlg();
    options.BlankLines = first.flags.Has(nfShowBlankLinesMessage);
    options.CheckAns = first.flags.Has(nfAnsCheck);
    options.CheckGrammar = first.flags.Has(nfGrammarCheck);
    options.CheckOrphans = first.flags.Has(nfOrphanCheck);
    options.ImbeddedBrackets = first.flags.Has(nfAllowImbeddedBrackets);
    options.CheckStrict = first.flags.Has(nfCheckStrict);
    const auto counts = UsrTools::CountsForNoteSet(control.NoteType, control.ModuleCode, 0);
    const QStringList written = UsrTools::DefFileLines(control, v.ModuleAbr(), options, counts);
    // The language is written twice: English ahead of the module code, and the real one after it.
    // The later line has to win for the second parse to come back to Dutch.
    EXPECT_EQ(written.mid(0, 7), QStringList({"ModuleTitle \"Round Trip Notes\"", "ModuleShortTitle RTN",
                                              "LanguageCode English", "FontName \"Deja Vu\"", "FixedFontName \"Mono\"",
                                              "ModuleCode Notes", "LanguageCode DUT"}));

    Parsed second = parse(written, true);
    ASSERT_TRUE(second.ok) << second.output.join("\n").toStdString();
    const TDBControl &w = second.version;
    EXPECT_EQ(w.ModuleTitle(), v.ModuleTitle());
    EXPECT_EQ(w.ModuleAbr(), v.ModuleAbr());
    EXPECT_EQ(w.ModuleCode(), v.ModuleCode());
    EXPECT_EQ(w.LanguageCode(), v.LanguageCode());
    EXPECT_EQ(w.CodePage(), v.CodePage());
    EXPECT_EQ(w.FontName(), v.FontName());
    EXPECT_EQ(w.FixedFontName(), v.FixedFontName());
    EXPECT_EQ(w.Author(), v.Author());
    EXPECT_EQ(w.CopyrightHolder(), v.CopyrightHolder());
    EXPECT_EQ(w.CreationDatePlace(), v.CreationDatePlace());
    EXPECT_EQ(w.Creator(), v.Creator());
    EXPECT_EQ(w.ModuleNoteIndex(), v.ModuleNoteIndex());
    EXPECT_EQ(w.TotalBooks(), v.TotalBooks());
    EXPECT_EQ(w.TotalChapters(), v.TotalChapters());
    EXPECT_EQ(w.TotalVerses(), v.TotalVerses());
    // Compares the attributes as a whole, which also covers flags that have no line of their own
    // here.
    EXPECT_EQ(w.FVersionStd.Attributes, v.FVersionStd.Attributes);
    EXPECT_EQ(w.CaseSensitiveSearchesFlg(), v.CaseSensitiveSearchesFlg());
    EXPECT_EQ(w.ReverseTextFlg(), v.ReverseTextFlg());
    EXPECT_EQ(w.LargeDatabaseFlg(), v.LargeDatabaseFlg());
    EXPECT_EQ(w.SmartScrollingFlg(), v.SmartScrollingFlg());
    EXPECT_EQ(w.NotesDataBaseFlg(), v.NotesDataBaseFlg());
    EXPECT_EQ(second.flags, first.flags);
    EXPECT_EQ(UsrTools::DefFileLines(control, w.ModuleAbr(), options, counts), written) << "a fixed point";
}

TEST_F(MakeVersionTest, CountsAndCodesPastWhatTheFilesHoldAreRefusedWithTheirLine)
{
    // Each would size the version record's tables from the value, or let the
    // Strong's codes run into other codes, before anything reads a verse.
    struct TCase {
        QStringList extra;
        QString message;
    };
    const QList<TCase> cases{
        {{"NumberOfChapters 2000000000"}, "*** Error *** NumberOfChapters 2000000000 on line 5 is outside 1 to 8388607"},
        {{"NumberOfBooks 0"}, "*** Error *** NumberOfBooks 0 on line 5 is outside 1 to 8388607"},
        {{"* a comment line", "NumberOfVerses -5"}, "*** Error *** NumberOfVerses -5 on line 6 is outside 1 to 8388607"},
        {{"FirstNTVerse 99999999"}, "*** Error *** FirstNTVerse 99999999 on line 5 is outside 1 to 8388607"},
        {{"StrongsBase 100"}, "*** Error *** StrongsBase 100 on line 5 is outside 257 to 8379754"},
        {{"StrongsBase 30000"},
         "*** Error *** StrongsBase 30000 puts Strong's codes up to 38853 past the highest code of this module, 32767: "
         "lower StrongsBase or add LargeDataBase"},
        {{"NumberOfBooks 2000 NumberOfChapters 1189"},
         "*** Error *** NumberOfBooks 2000 is more than NumberOfChapters 1189: every book has a chapter"},
        {{"NumberOfBooks 1 NumberOfChapters 2", "DefineContents", "Genesis Gen 2000000000 31102"},
         "*** Error *** Chapter Number <2000000000> for book Genesis on line 7 is outside 1 to 8388607"},
        {{"NumberOfBooks 1 NumberOfChapters 2", "DefineContents", "Genesis Gen 2 31102", "0 31102"},
         "*** Error *** Verse count <0> of chapter 1 of book Genesis on line 8 is outside 1 to 8388607"},
    };
    for (const TCase &c : cases) {
        Parsed p = parse(with(c.extra));
        EXPECT_FALSE(p.ok) << c.extra.join(" / ").toStdString();
        // Looks for the message anywhere in the output, since other errors may stand beside it.
        EXPECT_TRUE(p.output.contains(c.message)) << p.output.join('\n').toStdString();
    }
    // The base refused above passes once the module is large, because 38853 is well below 8388607.
    Parsed large = parse(with({"StrongsBase 30000 LargeDataBase"}));
    EXPECT_TRUE(large.ok) << large.output.join('\n').toStdString();
}

TEST_F(MakeVersionTest, WrittenTitlesHoldingAStarOrQuotesParseBack)
{
    // A quoted value cannot hold a double quote and a line ends at "*": the
    // writer gives both as their typographic forms, so the rest of the title
    // and the keywords after it survive.
    UsrTools::TDefNoteControl control;
    control.Title = "The \"Good\" News * annotated";
    control.ModuleCode = mcNotes;
    UsrTools::TDefFileOptions options;
    options.Author = "A. Writer * 1901";
    const auto counts = UsrTools::CountsForNoteSet(control.NoteType, control.ModuleCode, 0);
    Parsed p = parse(UsrTools::DefFileLines(control, "GNA", options, counts), true);
    ASSERT_TRUE(p.ok) << p.output.join('\n').toStdString();
    // A plain star would have ended the title at "News", as a star inside quotes does in
    // CommentsAndSeveralKeywordsOnOneLine. The quotes come back as an opening and a closing one,
    // the star as U+2217.
    EXPECT_EQ(p.version.ModuleTitle(), QString("The \u201CGood\u201D News \u2217 annotated"));
    EXPECT_EQ(p.version.Author(), QString("A. Writer \u2217 1901"));
    EXPECT_EQ(p.version.TotalVerses(), 31102);
}

TEST_F(MakeVersionTest, BuildDefFileReadsTheNoteSetsControlFile)
{
    ScratchCatalogue catalogue;
    const QString notes = scratch->folder + "/CMT";
    catalogue.AddTextSet("CMT", mcNotes, notes);
    // The note set's path is a prefix: its control file v03000 lies in the folder named with "00"
    // added, which must exist before SaveNotesCtl writes there.
    ASSERT_TRUE(QDir().mkpath(notes + "00"));
    TNoteControl control;
    BibleFil::InitNotesCtl(control);
    control.ModuleAbr = "CMT";
    control.Title = "A Commentary";
    control.NoteType = NTS;
    control.ModuleCode = mcNotes;
    control.FootNotes = true;
    ASSERT_TRUE(BibleFil::SaveNotesCtl(notes + "00/v03000", control));
    const QString out = scratch->folder + "/def";
    ASSERT_TRUE(QDir().mkpath(out));
    // BuildDefFile gets only the set's name and a target folder, and finds the settings by way of
    // the catalogue entry and the control file saved above. The result is read back from disk, so
    // the check covers the written file and not just the lines.
    ASSERT_TRUE(UsrTools::BuildDefFile("CMT", "CMT", out, {}));
    QStringList lines;
    ASSERT_TRUE(BuildServices::LoadFromFile(lines, out + "/CMT.Def"));
    Parsed p = parse(lines, true);
    ASSERT_TRUE(p.ok) << p.output.join('\n').toStdString();
    EXPECT_EQ(p.version.ModuleTitle(), "A Commentary");
    EXPECT_EQ(p.version.ModuleCode(), mcNotes);
    EXPECT_EQ(p.version.TotalVerses(), 31102);
}
