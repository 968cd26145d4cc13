// The initial Hebrew parsing table, built from an analytical export and a
// lexicon export in the developer work folder, the interlinear parsing check,
// and the stem parsing helper they share with the lexicon builder.
#include "langtools/CCAT.h"
#include "langtools/AnalyticalTools.h"
#include "langtools/CnvtInt.h"
#include "langtools/HebrewLexicon.h"

#include "engine/tests/NoteSetFixture.h"

#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/StrngLstFiles.h"
#include "platform/Dialogs.h"
#include "platform/FileFaults.h"
#include "platform/StringList.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An unreadable file and an empty one both give an empty list; where the difference matters the
// tests ask QFile::exists.
QStringList InitReadLines(const QString &name)
{
    TStringList lines;
    if (!StrngLst::LoadFromFile(lines, name))
        return {};
    return lines.ToQStringList();
}

void InitWriteLines(const QString &name, const QStringList &lines)
{
    TStringList list;
    list.SetLines(lines);
    ASSERT_TRUE(StrngLst::SaveToFile(list, name, false));
}

// Gives the first line with this start, or a null string, which then fails the comparison. The
// start should reach past the word and its closing blank, or a longer word could be taken for it.
QString InitLineOf(const QStringList &lines, const QString &start)
{
    for (const QString &line : lines)
        if (line.startsWith(start))
            return line;
    return QString();
}

// A lexicon export as the lexicon module exports it: the head, "\+", then the
// gloss with the word type after ";" (or after ";;").
const QStringList InitHebEngLexicon = {
    "$$$ 01697", "\\^rAbAD\\^", "\\+", "speech, word, thing; n m", "",
    "$$$ 00776", "\\^CrEaE\\^", "\\+", "land, earth; n f {x}", "",
    "$$$ 00430", "\\^MyIhlOa\\^", "\\+", "God, gods;; n-pr-m-dei {pl}", "",
    "$$$ 01004", "\\^tyaAB\\^", "\\+", "house; n m [place]", "",
};

// The exports the builder reads lie in a temporary work folder, while the parsing tables it keeps
// lie in the notes folder. A test writes _Analytical.Exp and, where needed, _HebEng.Exp, runs the
// builder or the check, and reads the resulting files back. Messages and questions go to the
// scripted dialogs, where a test can queue answers and count what was shown.
class InitialParsingTest : public NoteSetCatalogueTest {
protected:
    void SetUp() override
    {
        NoteSetCatalogueTest::SetUp();
        CCAT::InitializationCCat();
        CreateSet("_Analytical", 4);
        ASSERT_TRUE(work_.isValid());
        workPath_ = work_.path() + u'/';
        // The hook holds a pointer to this fixture, so TearDown has to reset it before the fixture
        // goes. Any key other than the work folder's reads as empty.
        Services::ShellQueries.IniRegistryRead.Set(
            [this](const QString &key) { return key == "DeveloperWorkFolder" ? work_.path() : QString(); });
        notes_ = QFileInfo(CCAT::InterlinerarFilepath("Parsing.New")).absolutePath() + u'/';
        // Several tests compare or list the files of the notes folder; they rely on the exports
        // not lying in the same place.
        ASSERT_NE(notes_, workPath_);
    }
    void TearDown() override
    {
        Services::ShellQueries.IniRegistryRead.Reset();
        CCAT::FinalizationCCat();
        NoteSetCatalogueTest::TearDown();
    }

    void WriteExport(const QStringList &lines) { InitWriteLines(workPath_ + "_Analytical.Exp", lines); }
    void WriteLexicon() { InitWriteLines(workPath_ + "_HebEng.Exp", InitHebEngLexicon); }

    QTemporaryDir work_;
    QString workPath_, notes_;
    Platform::TScopedScriptedDialogs dialogs_;
};

// Makes the expected verb text from the number itself, in lower case with hyphens for blanks, so
// the test does not repeat the wording that CnvtInt holds.
QString InitVerbText(int verb)
{
    QString text;
    CnvtInt::HebrewStrongsType(verb, text);
    return text.toLower().replace(u' ', u'-');
}

} // namespace

// The helper takes the word by reference and leaves the stem in it, while the stem's parsing is
// the return value. The parts between colons are matched with the parsings from the right, since
// the Hebrew stands last letter first: in "rbd:m" the "m" takes {prep}, and "rbd" is left with
// {nms-cnst}.
TEST(StemParsing, PrefixesAndSuffixesTakenOff)
{
    Platform::TScopedScriptedDialogs dialogs;
    const struct {
        const char *word;
        QStringList parsings;
        const char *reference;
        // False reduces the stem's parsing to a common form: {nms-cnst} becomes {nms}, and
        // {qal-impf-3fs} becomes {qal-impf-2ms/3fs}, which covers both persons with that spelling.
        // True keeps the exact form. The extra word "pausal" goes either way.
        bool keepAll;
        // What the word must hold after the call. When the counts of parts and parsings differ it
        // comes back with its codes on; in case (A) it is already cut down to the stem.
        const char *stem;
        const char *result;
    } cases[] = {
        {"\\^rbd:m\\^", {"{prep}", "{nms-cnst}"}, "Ge 1:1", false, "rbd", "{nms}"},
        {"\\^rbd:m\\^", {"{prep}", "{nms-cnst}"}, "Ge 1:1", true, "rbd", "{nms-cnst}"},
        // a suffix and a prefix around the stem; the stem's last letter takes its final form
        {"\\^w:k:h\\^", {"{def-art}", "{nfs}", "{3ms-sf}"}, "Ge 1:1", false, "K", "{nfs}"},
        {"+\\^tyb\\^", {"{nms-cnst GK-1074}"}, "Ge 1:1", false, "tyb", "{nms}"},
        {"\\^rmay\\^", {"{qal-impf-3fs pausal}"}, "Ge 1:1", false, "rmay", "{qal-impf-2ms/3fs}"},
        {"\\^rmay\\^", {"{qal-impf-3fs pausal}"}, "Ge 1:1", true, "rmay", "{qal-impf-3fs}"},
        {"\\^hnrmat\\^", {"{qal-impf-2fp}"}, "Ge 1:1", false, "hnrmat", "{qal-impf-2fp/3fp}"},
        {"\\^rbd_ryq\\^", {"{nms}"}, "Ge 1:1", false, "rbd ryq", "{nms}"},
        // (A): two parsings stay that are neither prefix nor suffix
        {"\\^tyb:rbd\\^", {"{nms}", "{nfs}"}, "Ge 2:4", false, "rbd",
         "CCAT.GetHebrewParsingWithoutPrefixesAndSuffixes (A): Undefined Prefix/Suffix {nms} {nfs} ??? for <\\^tyb:rbd\\^>Ge 2:4"},
        // counts that differ: one "-pr-" parsing over two parts is the stem's
        {"\\^tyb:lae\\^", {"{n-pr-loc}"}, "Ge 12:8", false, "\\^tyb:lae\\^", "{n-pr-loc}"},
        {"\\^tyb:lae\\^", {"{nms}"}, "Ge 12:8", false, "\\^tyb:lae\\^", ""},
    };
    // The call changes its word, so every case works on its own copy.
    for (const auto &c : cases) {
        QString word = QString::fromUtf8(c.word);
        EXPECT_EQ(CCAT::GetHebrewParsingWithoutPrefixesAndSuffixes(word, c.parsings, c.reference, c.keepAll),
                  QString::fromUtf8(c.result))
            << c.word;
        EXPECT_EQ(word, QString::fromUtf8(c.stem)) << c.word;
    }
    EXPECT_TRUE(dialogs->Shown().isEmpty());
}

TEST(StemParsing, NoPartsLeftIsBUnlessTheVerseIsListed)
{
    // A word without parts and without parsings: (B), or nothing in a listed verse.
    QString word = "\\^\\^";
    EXPECT_EQ(CCAT::GetHebrewParsingWithoutPrefixesAndSuffixes(word, {}, "Ge 1:1", false),
              "CCAT.GetHebrewParsingWithoutPrefixesAndSuffixes (B) Incorrectly Coded word ??? for <\\^\\^> Ge 1:1");
    // The word is set again because the call before may have rewritten it; line by line the two
    // calls then differ in the reference alone.
    word = "\\^\\^";
    EXPECT_EQ(CCAT::GetHebrewParsingWithoutPrefixesAndSuffixes(word, {}, "Ru 3:5", false), "");
    EXPECT_EQ(word, "");
    EXPECT_TRUE(CCAT::IsNoParsingForWordInVerse("Jer 50:29"));
    EXPECT_FALSE(CCAT::IsNoParsingForWordInVerse("Jer 50:30"));
    // The list is matched exactly, capitals included: "Ru 3:5" is in it, "ru 3:5" is not.
    EXPECT_FALSE(CCAT::IsNoParsingForWordInVerse("ru 3:5"));
    EXPECT_EQ(CCAT::VerseNumberOf("Ge 1:1"), 1);
    // Genesis 1 has 31 verses, so Ge 2:1 is number 32. A verse past the end of its chapter, such
    // as Ge 1:32, is not carried over into the next one but gives 0, as an unknown book does.
    EXPECT_EQ(CCAT::VerseNumberOf("Ge 2:1"), 32);
    EXPECT_EQ(CCAT::VerseNumberOf("Mal 4:6"), 23145);
    EXPECT_EQ(CCAT::VerseNumberOf("Re 22:21"), 31102);
    EXPECT_EQ(CCAT::VerseNumberOf("Ge 1:32"), 0);
    EXPECT_EQ(CCAT::VerseNumberOf("Xy 1:1"), 0);
    EXPECT_EQ(CCAT::ReferenceOfVerse(23146), "Mt 1:1");
    EXPECT_EQ(CCAT::ReferenceOfVerse(32), "Ge 2:1");
}

TEST(StemParsing, LineHelpers)
{
    // The number in angle brackets loses its codes and its leading zero. The one in parentheses
    // loses the codes but keeps the zero, and a verse reference such as (3:1) is left alone.
    EXPECT_EQ(CCAT::RemoveMarkups("\\^arAB\\^ created \\!<01254>\\! \\!(08804)\\! \\!(3:1)\\!"),
              "\\^arAB\\^ created 1254 08804 \\!(3:1)\\!");
    // With the flag set, just 8764 loses its parentheses; 8000 and 1234 keep theirs. Without the
    // flag the text comes back as it was.
    EXPECT_EQ(CCAT::RemoveMarkupsForPsalmTitles("«to the chief (8764) of (8000) (1234)»", true),
              "«to the chief 8764 of (8000) (1234)»");
    EXPECT_EQ(CCAT::RemoveMarkupsForPsalmTitles("(8764)", false), "(8764)");
    // Only the English stays: the Hebrew, the words between "\@" codes, the number and the parsing
    // all go.
    EXPECT_EQ(CCAT::ExtractTranslation("\\^arAB\\^ he \\@did\\@ create 1254 {qal}"), "he create");
    EXPECT_EQ(CCAT::GetData("a $$ b", " $$ "), "b");
    EXPECT_EQ(CCAT::GetSortKey("a $$ b", " $$ "), "a");
    // Without the separator the whole text counts as data.
    EXPECT_EQ(CCAT::GetData("ab", "$$"), "ab");
    EXPECT_TRUE(CCAT::IsVerseIdInLastChapter("x #00031 y", "00031"));
    EXPECT_FALSE(CCAT::IsVerseIdInLastChapter("x #00030 y", "00031"));
    // A line without a "#" number is taken as belonging to the last chapter.
    EXPECT_TRUE(CCAT::IsVerseIdInLastChapter("no verse", "00031"));
    // {conj-consec} stays only where both the pointing and the flag allow it: "Aw" keeps it with
    // the flag and loses it without, "Cw" loses it even with the flag. Any other parsing, such as
    // {prep}, passes through.
    EXPECT_EQ(CCAT::VawConsec("\\^rma:Aw\\^", "{conj-consec}", true), "{conj-consec}");
    EXPECT_EQ(CCAT::VawConsec("\\^rmaOy:Aw\\^", "{conj-consec}", false), "{conj}");
    EXPECT_EQ(CCAT::VawConsec("\\^rmaOy:Bw\\^", "{conj-consec}", true), "{conj-consec}");
    EXPECT_EQ(CCAT::VawConsec("\\^rbd:Cw\\^", "{conj-consec}", true), "{conj}");
    EXPECT_EQ(CCAT::VawConsec("\\^rbd:m\\^", "{prep}", false), "{prep}");
    // The gender moves up to the noun and the rest follows after a hyphen: "n pr m" becomes
    // "nm-pr". For "adj c" nothing moves, and the blank just becomes a hyphen.
    EXPECT_EQ(CCAT::FixParsingAbbreviation("n pr m"), "nm-pr");
    EXPECT_EQ(CCAT::FixParsingAbbreviation("n loc f"), "nf-loc");
    EXPECT_EQ(CCAT::FixParsingAbbreviation("adj c"), "adj-c");
}

TEST_F(InitialParsingTest, ProvisionalParsingsOfFixtureWords)
{
    WriteLexicon();
    // An export verse is its "$$$" line, the word lines and, last, the verse text. The parsed
    // words have to come before the unparsed ones here, as the correction from the text ends at
    // the first unparsed line.
    QStringList exp{"$$$ Ge 1:1 <2026/12/01 10:00>"};
    exp << "\\^rmaOy:Aw\\^ and he said \\!<0559>\\! \\!(8799)\\! {conj-consec} {qal-impf-3ms}"
        << "\\^CrEaAh:h\\^ the earth \\!<0776>\\! {def-art} {nfs}"
        << "+\\^tyB\\^ house of \\!<01004>\\! {nms-cnst}"
        << "\\^oDy:b:w\\^ and in knowledge \\!<03045>\\! {conj} {prep} {nms}"
        << "\\^MyIhlOa\\^ God \\!<0430>\\! {nmp-pr-dei}"
        << "\\^lEB:b:w:h\\^ and in the Bel \\!<09001>\\! {conj} {prep} {def-art} {nms}";
    // Not parsed yet (the table's correction stops at the first of them): one
    // word for every prefix row but "h?" and for every suffix row.
    for (const CCAT::TAffixParsing &row : CCAT::PrefixParsings())
        if (row.Part != "h?")
            exp << "\\^rAbAD:" + row.Part + "\\^ word \\!<01697>\\!";
    // A suffix stands to the left of the stem and a prefix to the right, so the two loops build
    // their words the other way round.
    for (const CCAT::TAffixParsing &row : CCAT::SuffixParsings())
        exp << "\\^" + row.Part + ":rAbAD\\^ word \\!<01697>\\!";
    exp << "In the beginning God";
    WriteExport(exp);
    ASSERT_TRUE(CCAT::CreateInitialHebrewParsings());
    // the invalid number is shown by the builder, then by the table's look-up
    ASSERT_EQ(dialogs_->Shown().size(), 2);
    EXPECT_TRUE(dialogs_->Shown()[0].Text.startsWith("CCAT.CreateInitialHebrewParsings Invalid Strongs Number: 9001 <09001 00000"))
        << dialogs_->Shown()[0].Text.toStdString();

    const QStringList table = InitReadLines(notes_ + "Parsing.New");
    // parsed words took the text's parsing
    EXPECT_EQ(InitLineOf(table, "03045 00000 "), "03045 00000 \\^oDy:b:w\\^ \"{conj} {prep} {nms}\"");
    for (const CCAT::TAffixParsing &row : CCAT::PrefixParsings()) {
        if (row.Part == "h?")
            continue;
        // The expected text is made from the affix row itself, so rows added to the table are
        // tested without a change here. The star in {*nm} marks a provisional parsing, and "nm"
        // comes from the "n m" of entry 1697.
        const QString word = "\\^rAbAD:" + row.Part + "\\^";
        const QString parsing = CCAT::VawConsec(word, row.Parsing, false);
        EXPECT_EQ(InitLineOf(table, "01697 00000 " + word + u' '), "01697 00000 " + word + " \"" + parsing + " {*nm}\"")
            << row.Part.toStdString();
    }
    for (const CCAT::TAffixParsing &row : CCAT::SuffixParsings()) {
        // "!" and "@" stand before the Hebrew code in the stored form
        QString word = "\\^" + row.Part + ":rAbAD\\^";
        word.replace("\\^!", "!\\^").replace("\\^@", "@\\^");
        EXPECT_EQ(InitLineOf(table, "01697 00000 " + word + u' '), "01697 00000 " + word + " \"{*nm} " + row.Parsing + "\"")
            << row.Part.toStdString();
    }
    // the count lines: every row once, in the search order, used rows counted
    int at = int(table.indexOf(InitLineOf(table, "m          {")));
    // A missing line gives a null string and no index above 0, so the walk below does not start
    // from a wrong place. It starts at "m", the first prefix row, and must end exactly at the end
    // of the file: nothing follows the count lines.
    ASSERT_GT(at, 0);
    for (const CCAT::TAffixParsing &row : CCAT::PrefixParsings() + CCAT::SuffixParsings())
        EXPECT_TRUE(table.value(at++).startsWith(row.Part.leftJustified(10) + " {")) << row.Part.toStdString();
    EXPECT_EQ(at, table.size());
    EXPECT_EQ(InitLineOf(table, "m          {"), "m          {1}");
    EXPECT_EQ(InitLineOf(table, "w          {"), "w          {4}");
    // The part "b" is found in three words: "in knowledge", "in the Bel" and the one made for its
    // own row. No word was made for "h?", so that row stays at 0 and is listed all the same.
    EXPECT_EQ(InitLineOf(table, "b          {"), "b          {3}");
    EXPECT_EQ(InitLineOf(table, "h?         {"), "h?         {0}");
    EXPECT_EQ(InitLineOf(table, "Mwh        {"), "Mwh        {1}");
}

TEST_F(InitialParsingTest, ProvisionalParsingTexts)
{
    WriteLexicon();
    WriteExport({"$$$ Ge 1:1 <2026/12/01 10:00>",
                 // not parsed yet: the provisional parsing stays in the table
                 "\\^rmaOy:Bw\\^ and he said \\!<0559>\\! \\!(8799)\\!",
                 "In the beginning"});
    ASSERT_TRUE(CCAT::CreateInitialHebrewParsings());
    QStringList table = InitReadLines(notes_ + "Parsing.New");
    // The lexicon here has no entry 559; the stem's text comes from the second number, 8799. For a
    // verb no blank stands between the prefix's parsing and the stem's.
    EXPECT_EQ(table.value(0), "00559 08799 \\^rmaOy:Bw\\^ \"{conj-consec}{*" + InitVerbText(8799) + "}\"");

    const struct {
        const char *line;
        // Only the beginning has to match, so a verb's line can stop before the text that its
        // number brings.
        const char *expected;
    } cases[] = {
        {"\\^rAbAD:m\\^ from word \\!<01697>\\!", "01697 00000 \\^rAbAD:m\\^ \"{prep} {*nm}\""},
        {"\\^w:rAbAD\\^ his word \\!<01697>\\!", "01697 00000 \\^w:rAbAD\\^ \"{*nm} {3ms-sf}\""},
        {"+\\^CrEa\\^ land of \\!<0776>\\!", "00776 00000 +\\^CrEa\\^ \"{*nf}\""},
        {"\\^MyIhlOa\\^ God \\!<0430>\\!", "00430 00000 \\^MyIhlOa\\^ \"{*n-pr-m-dei}\""},
        {"\\^tyaAB:h\\^ the house \\!<01004>\\!", "01004 00000 \\^tyaAB:h\\^ \"{def-art} {*nm}\""},
        {"\\^rmaOy:w\\^ and said \\!<0559>\\! \\!(8799)\\!", "00559 08799 \\^rmaOy:w\\^ \"{conj}{*" },
        // a part nothing explains
        {"\\^x:rAbAD\\^ word \\!<01697>\\!", "01697 00000 \\^x:rAbAD\\^ \"{*nm} ???\""},
        {"\\^zz:rAbAD:x\\^ word \\!<01697>\\!", "01697 00000 \\^zz:rAbAD:x\\^ \"{*nm} ???\""},
        // a number the lexicon does not know
        {"\\^lqAq\\^ light \\!<07043>\\!", "07043 00000 \\^lqAq\\^ \"{*???}\""},
    };
    QStringList exp{"$$$ Ge 1:1 <2026/12/01 10:00>"};
    for (const auto &c : cases)
        exp << QString::fromUtf8(c.line);
    exp << "In the beginning";
    WriteExport(exp);
    dialogs_->Queue(Platform::dbYes);
    ASSERT_TRUE(CCAT::CreateInitialHebrewParsings());
    table = InitReadLines(notes_ + "Parsing.New");
    for (const auto &c : cases) {
        const QString expected = QString::fromUtf8(c.expected);
        // The first three fields, for example "01697 00000 \^rAbAD:m\^" and a blank, pick out the
        // table line; its parsing is then compared as a whole.
        const QString key = expected.section(u' ', 0, 2) + u' ';
        EXPECT_TRUE(InitLineOf(table, key).startsWith(expected)) << InitLineOf(table, key).toStdString() << " / " << c.expected;
    }
    // the word types of the lexicon
    const QStringList unique = InitReadLines(workPath_ + "Unique.txt");
    // Two of the four lexicon entries, 1697 and 1004, are "n m"; the "[place]" of the second is
    // not counted as part of the type.
    EXPECT_EQ(InitLineOf(unique, "nm "), QString("nm").leftJustified(30) + " (2)");
    // One line is written for each of the 8675 Hebrew numbers, whether the lexicon has it or not.
    // Four are known, so 8675 - 4 = 8671 have no type.
    EXPECT_EQ(InitLineOf(unique, "??? "), QString("???").leftJustified(30) + " (8671)");
    EXPECT_EQ(InitReadLines(workPath_ + "Parse.Txt").size(), 8675);
}

TEST_F(InitialParsingTest, RebuiltTableLoadsWithItsCountLinesAndIsCorrected)
{
    WriteLexicon();
    WriteExport({"$$$ Ge 1:1 <2026/12/01 10:00>", "\\^rAbAD:m\\^ from word \\!<01697>\\! {prep} {nms}",
                 "\\^w:rAbAD\\^ his word \\!<01697>\\!", "from word"});
    ASSERT_TRUE(CCAT::CreateInitialHebrewParsings());
    const QString file = notes_ + "Parsing.New";
    const QStringList table = InitReadLines(file);
    // the parsed word took the text's parsing; the word after the first
    // unparsed line keeps its provisional one
    EXPECT_EQ(table.value(0), "01697 00000 \\^rAbAD:m\\^ \"{prep} {nms}\"");
    EXPECT_EQ(table.value(1), "01697 00000 \\^w:rAbAD\\^ \"{*nm} {3ms-sf}\"");
    // Two words, then the 50 count lines of the affix rows.
    EXPECT_EQ(table.size(), 2 + 9 + 41);
    ASSERT_TRUE(CCAT::LoadParsingTable(file));
    // The count lines survive loading: each takes an entry of its own, with its text in KeptLine,
    // so all 52 lines are there again.
    EXPECT_EQ(CCAT::ParsingTable().size(), 52);
    EXPECT_EQ(CCAT::ParsingTable().last().KeptLine, "N          {0}");
    EXPECT_FALSE(QFile::exists(workPath_ + "_Analytical.Err"));
    // The word list beside the table holds the two words alone, without count lines.
    EXPECT_EQ(InitReadLines(notes_ + "Parsing.txt").size(), 2);
    EXPECT_TRUE(QFile::exists(notes_ + "TextErr.Lst"));
}

// The question and the rebuild are two calls. ConfirmInitialParsingRebuild asks, and
// CreateInitialHebrewParsings then replaces the table without asking again, so a caller has to
// make the first call and heed its answer.
TEST_F(InitialParsingTest, OldTableKeptAsBakOrEverythingLeftOnNo)
{
    WriteLexicon();
    WriteExport({"$$$ Ge 1:1 <2026/12/01 10:00>", "\\^rAbAD:m\\^ from word \\!<01697>\\! {prep} {nms}", "from word"});
    const QString table = notes_ + "Parsing.New";
    const QString backup = notes_ + "Parsing.Bak";
    // The second line stands for work done by hand, which no rebuild could bring back. It also
    // makes sure that the rebuilt table differs from the old one.
    InitWriteLines(table, {"01697 00000 \\^rAbAD:m\\^ \"{prep} {nms}\"", "taught by the editors"});
    InitWriteLines(backup, {"an older table"});
    const QByteArray before = KyvTest::ReadAll(table);
    const QStringList files = QDir(notes_).entryList(QDir::Files);

    dialogs_->Queue(Platform::dbNo);
    EXPECT_FALSE(CCAT::ConfirmInitialParsingRebuild());
    EXPECT_EQ(KyvTest::ReadAll(table), before);
    EXPECT_EQ(InitReadLines(backup), QStringList{"an older table"});
    // No must neither add nor remove a file, so the folder listing is compared as well as the
    // contents.
    EXPECT_EQ(QDir(notes_).entryList(QDir::Files), files);

    dialogs_->Queue(Platform::dbYes);
    ASSERT_TRUE(CCAT::ConfirmInitialParsingRebuild());
    ASSERT_TRUE(CCAT::CreateInitialHebrewParsings());
    // The table in use becomes the backup byte for byte, and the older backup is gone: just one
    // generation is kept.
    EXPECT_EQ(KyvTest::ReadAll(backup), before);
    EXPECT_NE(KyvTest::ReadAll(table), before);
    // the question names the table
    ASSERT_EQ(dialogs_->Shown().size(), 2);
    EXPECT_TRUE(dialogs_->Shown()[1].Text.contains(table));
}

// Cancel partway through the rebuild keeps the table in use as it was.
TEST_F(InitialParsingTest, CancelPartwayKeepsTheTableInUse)
{
    WriteLexicon();
    WriteExport({"$$$ Ge 1:1 <2026/12/01 10:00>", "\\^rAbAD:m\\^ from word \\!<01697>\\! {prep} {nms}", "from word"});
    const QString table = notes_ + "Parsing.New";
    InitWriteLines(table, {"01697 00000 \\^rAbAD:m\\^ \"{prep} {nms}\"", "taught by the editors"});
    const QByteArray before = KyvTest::ReadAll(table);
    dialogs_->Queue(Platform::dbYes);
    ASSERT_TRUE(CCAT::ConfirmInitialParsingRebuild());
    // The query is a static setting, set after the question was answered, so it acts on the
    // rebuild alone. It is cleared right after the run, or it would cancel the second run below.
    AnalyticalTools::SetCancelQuery([] { return true; });
    EXPECT_FALSE(CCAT::CreateInitialHebrewParsings());
    AnalyticalTools::SetCancelQuery({});
    EXPECT_EQ(KyvTest::ReadAll(table), before);
    // No backup either: the old table is moved aside only once the run has got past the point of
    // cancelling.
    EXPECT_FALSE(QFile::exists(notes_ + "Parsing.Bak"));
    // without Cancel the rebuild goes through
    EXPECT_TRUE(CCAT::CreateInitialHebrewParsings());
    EXPECT_NE(KyvTest::ReadAll(table), before);
    EXPECT_EQ(KyvTest::ReadAll(notes_ + "Parsing.Bak"), before);
}

TEST_F(InitialParsingTest, MissingLexiconOrWorkFolderChangesNothing)
{
    WriteExport({"$$$ Ge 1:1 <2026/12/01 10:00>", "from word"});
    const QString table = notes_ + "Parsing.New";
    InitWriteLines(table, {"01697 00000 \\^rAbAD:m\\^ \"{prep} {nms}\""});
    EXPECT_FALSE(CCAT::CreateInitialHebrewParsings());
    ASSERT_EQ(dialogs_->Shown().size(), 1);
    EXPECT_EQ(dialogs_->Shown()[0].Text, "CCAT.CreateInitialHebrewParsings: Lexicon not found: <" + workPath_ + "_HebEng.Exp>");
    EXPECT_EQ(InitReadLines(table).size(), 1);
    EXPECT_FALSE(QFile::exists(notes_ + "Parsing.Bak"));
    // Every key now reads as empty, so no work folder is set. The run must stop again and leave
    // the one line of the table.
    Services::ShellQueries.IniRegistryRead.Set([](const QString &) { return QString(); });
    EXPECT_FALSE(CCAT::CreateInitialHebrewParsings());
    EXPECT_EQ(InitReadLines(table).size(), 1);
}

// An input that cannot be read, or a table that cannot be saved: the run
// answers false, says which file, and the table in use stays as it was.
TEST_F(InitialParsingTest, MissingInputsOrAFailedSaveLeaveTheTable)
{
    const QString table = notes_ + "Parsing.New";
    // The trailing underscore is there because export is a C++ keyword.
    const QStringList export_{"$$$ Ge 1:1 <2026/12/01 10:00>", "\\^rAbAD:m\\^ from word \\!<01697>\\! {prep} {nms}",
                              "from word"};
    // One round of the loop. The flags say which inputs exist and what stands in the place of the
    // word list; the report is a part of the last message expected. In the first case both inputs
    // are missing and the lexicon is named, so it is looked for before the export.
    struct Case {
        const char *name;
        bool lexicon, exportFile;
        QStringList exportLines;
        bool wordListWritable, staleWordList;
        const char *saveFails;   // a file whose save fails
        QString reported;
    };
    const Case cases[] = {
        {"the lexicon and the export missing", false, false, export_, true, false, nullptr,
         "Lexicon not found: <" + workPath_ + "_HebEng.Exp>"},
        {"the export missing", true, false, export_, true, false, nullptr,
         "Unable to read <" + workPath_ + "_Analytical.Exp>"},
        {"an empty export", true, true, {}, true, false, nullptr,
         "<" + workPath_ + "_Analytical.Exp> holds no verse; the parsing table was left as it was."},
        {"the word list can be neither written nor read", true, true, export_, false, false, nullptr,
         "<" + notes_ + "Parsing.txt> was not saved"},
        {"the word list's save fails beside an older list", true, true, export_, true, true, "Parsing.txt",
         "<" + notes_ + "Parsing.txt> was not saved"},
        {"the save fails", true, true, export_, true, false, "Parsing.New", "Parsing.New> was not saved"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The rounds share both folders, so what the last one left has to go first. QFile::remove
        // does not delete a folder, which is why the word list's path is cleared a second time
        // with removeRecursively.
        QFile::remove(workPath_ + "_HebEng.Exp");
        QFile::remove(workPath_ + "_Analytical.Exp");
        QFile::remove(notes_ + "Parsing.Bak");
        QFile::remove(notes_ + "Parsing.txt");
        QDir(notes_ + "Parsing.txt").removeRecursively();
        if (c.lexicon)
            WriteLexicon();
        // Written as raw bytes, so that the empty export is a file of no bytes at all.
        if (c.exportFile)
            ASSERT_TRUE(KyvTest::WriteAll(workPath_ + "_Analytical.Exp",
                                          c.exportLines.isEmpty() ? QByteArray() : (c.exportLines.join("\r\n") + "\r\n").toUtf8()));
        // A folder where the word list goes: it can be neither written nor read.
        if (!c.wordListWritable)
            ASSERT_TRUE(QDir().mkpath(notes_ + "Parsing.txt"));
        // The word list of an earlier run, of other words.
        if (c.staleWordList)
            InitWriteLines(notes_ + "Parsing.txt", {"07225 00000 \\^tyviar"});
        InitWriteLines(table, {"01697 00000 \\^rAbAD:m\\^ \"{prep} {nms}\"", "taught by the editors"});
        const QByteArray before = KyvTest::ReadAll(table);
        // The messages of all rounds pile up in one list, so each round looks only at those past
        // this mark.
        const qsizetype shown = dialogs_->Shown().size();
        Platform::FileFaults::Scope faults;
        if (c.saveFails) {
            const QString failing = QString::fromLatin1(c.saveFails);
            // A save opens a temporary file ending in ".$$$", so only that open fails, with a
            // non-zero answer, while reading the real file still works. The name is captured by
            // value because the hook is called after this block has ended.
            Platform::FileFaults::SetHook([failing](Platform::FileFaults::Op op, const QString &path) {
                return op == Platform::FileFaults::Op::Open && path.contains(failing) && path.endsWith(".$$$") ? 28 : 0;
            });
        }
        EXPECT_FALSE(CCAT::CreateInitialHebrewParsings());
        Platform::FileFaults::SetHook({});
        EXPECT_EQ(KyvTest::ReadAll(table), before);
        EXPECT_FALSE(QFile::exists(notes_ + "Parsing.Bak"));
        // Also makes sure that last() below has a message to give.
        ASSERT_GT(dialogs_->Shown().size(), shown);
        QString reports;
        for (qsizetype k = shown; k < dialogs_->Shown().size(); ++k)
            reports += dialogs_->Shown()[k].Text + u'\n';
        EXPECT_TRUE(dialogs_->Shown().last().Text.contains(c.reported)) << reports.toStdString();
        // One message says why (a folder in the word list's way also has the
        // file layer's own).
        if (c.wordListWritable)
            EXPECT_EQ(dialogs_->Shown().size(), shown + 1) << reports.toStdString();
    }
    QDir(notes_ + "Parsing.txt").removeRecursively();
}

TEST_F(InitialParsingTest, BuildParsingTableGroupsWordsAndListsNumberErrors)
{
    // The lines are passed in directly, without an export file. They hold a word that comes twice,
    // a number without its codes, and a word whose number stands only in the bracketed reading.
    CCAT::BuildParsingTable({"$$$ Ge 1:1 <2026/12/01 10:00>", "\\^rAbAD\\^ word \\!<01697>\\! {nms}",
                             "\\^tyB\\^ house 1004 x {nms}", "$$$ Ge 1:2 <2026/12/01 10:00>",
                             "\\^rAbAD\\^ word \\!<01697>\\! {nms}", "\\^lqAq\\^ [\\^loq\\^ voice \\!<06963>\\!] {nms}",
                             "The word"});
    const QStringList table = InitReadLines(notes_ + "Parsing.txt");
    ASSERT_EQ(table.size(), 4) << table.join(u'|').toStdString();
    // The lines are sorted as text, so words without a number come first under 00000. The word
    // before the bracket is one of them, while the bracketed reading gets its own line under 6963.
    // The "$$" pair encloses the running verse number, and the reference follows it.
    EXPECT_EQ(table[0], "00000 00000 " + QString("\\^lqAq\\^").leftJustified(30) + " $$00002$$ \"Ge 1:2\"");
    EXPECT_EQ(table[1], "00000 00000 " + QString("\\^tyB\\^").leftJustified(30) + " $$00001$$ \"Ge 1:1\"");
    // The same word under the same number is one line: it keeps its first verse and adds the
    // count, here 2.
    EXPECT_EQ(table[2], "01697 00000 " + QString("\\^rAbAD\\^").leftJustified(30) + " $$00001$$ \"Ge 1:1\" (2)");
    EXPECT_EQ(table[3], "06963 00000 " + QString("\\^loq\\^").leftJustified(30) + " $$00002$$ \"Ge 1:2\"");
    // Only the house line is an error, since its number stands there without codes. The word
    // before the bracketed reading has no number of its own and is not listed.
    EXPECT_EQ(InitReadLines(notes_ + "TextErr.Lst"), QStringList{"#Ge 1:1 * \\^tyB\\^"});
}

TEST_F(InitialParsingTest, InterlinearCheckFlagsNewAndDuplicateParsings)
{
    WriteExport({"$$$ Ge 1:1 <2026/12/01 10:00>",
                 "\\^rAbAD\\^ word \\!<01697>\\! {nms}",
                 "+\\^rAbAD\\^ word of \\!<01697>\\! {nms-cnst}",
                 "\\^rAbAD:m\\^ from word \\!<01697>\\! {prep} {nms}",
                 "In the beginning word",
                 "$$$ Ge 1:2 <2026/12/01 10:00>",
                 "+\\^rAbAD\\^ word of \\!<01697>\\! {nms}",
                 "\\^rAbAD\\^ word \\!<01697>\\! {nms}",
                 "word of word",
                 "$$$ Ge 2:1 <2026/12/02 10:00>",
                 "\\^rAbAD\\^ words \\!<01697>\\! {nmp}",
                 "\\^arAB\\^ \\@he\\@ created \\!<01254>\\! \\!(8804)\\! {qal-pf-3ms}",
                 "words created"});
    EXPECT_EQ(CCAT::CheckParsingsForInterlinear(), "");
    // Words are padded to 30 characters, so the expected lines keep the columns of the files.
    const auto w = [](const char *word) { return QString::fromUtf8(word).leftJustified(30); };
    const QStringList parsings = InitReadLines(workPath_ + "Parsings.Txt");
    // One line for each of the seven word lines, sorted by number and word. The verb stands in the
    // last chapter alone too, yet it carries no mark; no other line gives that word a different
    // parsing.
    EXPECT_EQ(parsings, (QStringList{
                            "1254 8804 " + w("\\^arAB\\^") + " {qal-pf-3ms} <created> Ge 2:1",
                            "1697    0 " + w("+\\^rAbAD\\^") + " {nms-cnst} <word of> Ge 1:1",
                            // a construct word without "cnst": new, whatever its chapter
                            "1697    0 " + w("+\\^rAbAD\\^") + " {nms} <word of> Ge 1:2 *New Parsing* ???Cnst",
                            "1697    0 " + w("\\^rAbAD:m\\^") + " {prep} {nms} <from word> Ge 1:1",
                            // the last chapter's parsing that no other line has
                            "1697    0 " + w("\\^rAbAD\\^") + " {nmp} <words> Ge 2:1 *New Parsing* ???",
                            "1697    0 " + w("\\^rAbAD\\^") + " {nms} <word> Ge 1:1",
                            "1697    0 " + w("\\^rAbAD\\^") + " {nms} <word> Ge 1:2",
                        }))
        << parsings.join("\n").toStdString();
    // The same seven lines with a "*" in place of the gloss.
    const QStringList hebrew = InitReadLines(workPath_ + "HebrewParsings.Txt");
    ASSERT_EQ(hebrew.size(), 7);
    EXPECT_EQ(hebrew[0], "1254 8804 " + w("\\^arAB\\^") + " {qal-pf-3ms} *  Ge 2:1");
    const QStringList words = InitReadLines(workPath_ + "HebrewWordParsings.Txt");
    // Here prefixes, suffixes and construct forms are reduced to the stem, and equal lines are
    // added up. {nms} counts 5: three words of Ge 1:1 and two of Ge 1:2, the last verse being the
    // one shown. The stem then has two parsings, {nmp} and {nms}, and the first of them gets the
    // duplicate mark. The counts add up to the seven words: 1 + 1 + 5.
    EXPECT_EQ(words, (QStringList{
                         "1254 8804 " + w("arAB") + " {qal-pf-3ms} *  Ge 2:1 (1)",
                         "1697    0 " + w("rAbAD") + " {nmp} *  Ge 2:1 (1) Duplicate Parsing ???",
                         "1697    0 " + w("rAbAD") + " {nms} *  Ge 1:2 (5)",
                     }))
        << words.join("\n").toStdString();
}

TEST_F(InitialParsingTest, InterlinearCheckStopsAtAnUnparsedLine)
{
    WriteExport({"$$$ Ge 1:1 <2026/12/01 10:00>", "\\^rAbAD\\^ word \\!<01697>\\! {nms}", "word",
                 "$$$ Ge 1:2 <2026/12/01 10:00>", "\\^rAbAD\\^ word \\!<01697>\\! {nms}",
                 "\\^arAB\\^ created \\!<01254>\\!", "word created"});
    // The line number counts the word lines within the verse: the verb is the second of Ge 1:2.
    // The first verse was in order, but no file is written for it either.
    EXPECT_EQ(CCAT::CheckParsingsForInterlinear(),
              "CCAT.CheckParsingsForInterlinear: Last Verse processed: Ge 1:2 <\\^arAB\\^ created \\!<01254>\\!> Line No. 2");
    EXPECT_FALSE(QFile::exists(workPath_ + "Parsings.Txt"));
}

TEST_F(InitialParsingTest, MenuEntriesAskFirstAndNeedTheWorkFolder)
{
    WriteLexicon();
    WriteExport({"$$$ Ge 1:1 <2026/12/01 10:00>", "\\^rAbAD:m\\^ from word \\!<01697>\\! {prep} {nms}", "\\+",
                 "from word \\!<01697>\\!"});
    const QString table = notes_ + "Parsing.New";
    InitWriteLines(table, {"01697 00000 \\^rAbAD:m\\^ \"{prep} {nms}\"", "taught by the editors"});
    const QByteArray before = KyvTest::ReadAll(table);

    // Both entries ask before they do anything. After No the table is untouched, and the
    // conversion has not left its Int.Txt.
    dialogs_->Queue(Platform::dbNo);
    EXPECT_FALSE(HebrewLexicon::RunCreateInitialHebrewParsingTable());
    dialogs_->Queue(Platform::dbNo);
    EXPECT_FALSE(HebrewLexicon::RunHebrewInterlinearConversionAndInitialParsingTable());
    EXPECT_EQ(KyvTest::ReadAll(table), before);
    EXPECT_FALSE(QFile::exists(workPath_ + "Int.Txt"));

    dialogs_->Queue(Platform::dbYes);
    // This entry does both jobs under a single question: the conversion writes Int.Txt, then the
    // table is rebuilt and the old one kept as backup.
    EXPECT_TRUE(HebrewLexicon::RunHebrewInterlinearConversionAndInitialParsingTable());
    EXPECT_TRUE(QFile::exists(workPath_ + "Int.Txt"));
    EXPECT_EQ(KyvTest::ReadAll(notes_ + "Parsing.Bak"), before);
    EXPECT_EQ(InitReadLines(table).value(0), "01697 00000 \\^rAbAD:m\\^ \"{prep} {nms}\"");

    dialogs_->Queue(Platform::dbYes);
    EXPECT_TRUE(HebrewLexicon::RunCreateInitialHebrewParsingTable());

    // Without a work folder the entry gives its message and asks nothing: one more dialog is
    // shown, and no answer had to be queued.
    Services::ShellQueries.IniRegistryRead.Set([](const QString &) { return QString(); });
    const int shown = int(dialogs_->Shown().size());
    EXPECT_FALSE(HebrewLexicon::RunCreateInitialHebrewParsingTable());
    ASSERT_EQ(dialogs_->Shown().size(), shown + 1);
    EXPECT_TRUE(dialogs_->Shown().last().Text.contains("No developer work folder is set"));
}

// Without the analytical module both menu entries stop before they write
// into the work folder, naming the module.
TEST_F(NoteSetCatalogueTest, InitialParsingEntriesNeedTheAnalyticalModule)
{
    // The plain catalogue fixture is used because InitialParsingTest creates the "_Analytical" set
    // in its SetUp. Here both exports are written, so the module is all that is missing.
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    // The hook refers to the local folder, so it is reset before the test ends.
    Services::ShellQueries.IniRegistryRead.Set(
        [&](const QString &key) { return key == "DeveloperWorkFolder" ? work.path() : QString(); });
    InitWriteLines(work.path() + "/_HebEng.Exp", InitHebEngLexicon);
    InitWriteLines(work.path() + "/_Analytical.Exp", {"$$$ Ge 1:1 <2026/12/01 10:00>", "from word"});
    Platform::TScopedScriptedDialogs dialogs;
    EXPECT_FALSE(HebrewLexicon::RunHebrewInterlinearConversionAndInitialParsingTable());
    EXPECT_FALSE(HebrewLexicon::RunCreateInitialHebrewParsingTable());
    Services::ShellQueries.IniRegistryRead.Reset();
    // One message for each entry and no question, so the module is looked for before the user is
    // asked.
    ASSERT_EQ(dialogs->Shown().size(), 2);
    EXPECT_EQ(dialogs->Shown()[0].Text, "Hebrew Interlinear Conversion and Initial Parsing Table: Module not found: _Analytical");
    EXPECT_EQ(dialogs->Shown()[1].Text, "Create Initial Hebrew Parsing Table: Module not found: _Analytical");
    // The two inputs are all the folder holds, in name order; neither Int.Txt nor any other output
    // was begun.
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files, QDir::Name), QStringList({"_Analytical.Exp", "_HebEng.Exp"}));
}
