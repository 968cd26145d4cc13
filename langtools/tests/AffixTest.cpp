// The affix table: English glosses of Hebrew prefixes and suffixes, the
// groups and counters of the word elimination and their report, and the
// lexicon entries appended under literal-translation notes.
#include "langtools/CnvtInt.h"

#include "engine/tests/NoteSetFixture.h"

#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "engine/DLLNotes.h"
#include "platform/Dialogs.h"
#include "platform/StringList.h"
#include "search/GrkHeb.h"
#include "testing/TestSupport.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString FixturePath(const QString &name) { return KyvTest::SourceDir() + "/langtools/tests/data/" + name; }

class AffixTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The table path is set before Setup, which also zeroes the counters, so each test starts
        // from the fixture table with no counts left by an earlier one.
        CnvtInt::SetAffixTableFile(FixturePath("Affixes.Tbl"));
        CnvtInt::Setup();
    }
    void TearDown() override { CnvtInt::SetAffixTableFile(QString()); }
};

// The full line expected for ":m". Underscores join the words of one gloss, as in "as_far_as",
// while blanks separate glosses, so the blank that ends each literal piece must stay.
const QString MLine = QStringLiteral(
    "\\^:m\\^=_ about above according_to across after against along alongside amid among around as_far_as at_the "
    "because_of before behind below beneath beside besides between beyond by by_means_of concerning despite down "
    "during except for_the_sake_of from from_among in_front_of in_place_of including inside instead_of near next_to "
    "of off onto opposite out out_of outside");

} // namespace

TEST_F(AffixTest, TheFixtureHasTheTableCounts)
{
    // The table holds keys and renderings in one list: 9 prefix keys, 44 suffix keys and the 543
    // renderings summed up in GroupsAndCounters make 596.
    EXPECT_EQ(CnvtInt::AffixTable().size(), 596);
    EXPECT_EQ(CnvtInt::PrefixOffsets().size(), 9);
    EXPECT_EQ(CnvtInt::SuffixOffsets().size(), 44);
}

TEST_F(AffixTest, OneAffixLine)
{
    // The colon tells the two kinds of key apart: in front for a prefix (":e"), behind for a
    // suffix ("K:").
    EXPECT_EQ(CnvtInt::GetEnglishForAffix(":e"), "\\^:e\\^=the");
    EXPECT_EQ(CnvtInt::GetEnglishForAffix(":h?"), "\\^:h?\\^=_ can if or whether would");
    // "²" sorts after the letters, capitals among the small letters
    EXPECT_EQ(CnvtInt::GetEnglishForAffix("K:"), "\\^K:\\^=_ yourself ²you ²your ²yours ²yourselves");
    EXPECT_TRUE(CnvtInt::GetEnglishForAffix(":l").endsWith(" to TO")) << CnvtInt::GetEnglishForAffix(":l").toStdString();
    EXPECT_EQ(CnvtInt::GetEnglishForAffix(":x"), "");
    // a rendering is no key
    EXPECT_EQ(CnvtInt::GetEnglishForAffix("the"), "");
}

TEST_F(AffixTest, AffixLinesOfAWord)
{
    // Each affix line comes with this gap in front of it, the first one included, so the expected
    // text starts with the gap too.
    const QString gap = QStringLiteral("\r\n\r\n");
    // The coded Hebrew runs backwards, so prefixes stand at the end of a word. "w:rbd:h:e" is
    // looked up as ":e", then ":h", and then "w:" as a suffix; "rbd" matches nothing.
    const struct {
        const char *word;
        QString lines;
    } cases[] = {
        // the last piece is ":m", the others no affixes
        {"rbd:m", gap + MLine},
        {"xq:rbd:m", gap + MLine},
        // prefixes from the last, then suffixes from the first
        {"w:rbd:h:e", gap + "\\^:e\\^=the" + gap + CnvtInt::GetEnglishForAffix(":h") + gap + CnvtInt::GetEnglishForAffix("w:")},
        // "\^" codes and vowels do not count
        {"\\^hnAh:rAbAd:h?\\^", gap + "\\^:h?\\^=_ can if or whether would" + gap + "\\^hnh:\\^=them"},
        // no ":" at all, or no affix
        {"rbd", ""},
        {"rbd:xq", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CnvtInt::GetEnglishForAffixes(QString::fromUtf8(c.word)), c.lines) << c.word;
}

TEST_F(AffixTest, UnicodeHebrewWithVowelPoints)
{
    const QString coded = QStringLiteral("\\^hnAh:rAbAd:h?\\^");
    const QString unicode = GrkHeb::ConvertKYVHebrewToUnicode(coded, false);
    // Without a real change to Unicode the last comparison would hold trivially, so the test stops
    // here if the conversion returned its input.
    ASSERT_NE(unicode, coded);
    EXPECT_TRUE(unicode.contains(QChar(0x05B8))) << "vowel points expected in the input";
    EXPECT_EQ(CnvtInt::GetEnglishForAffixes(unicode), CnvtInt::GetEnglishForAffixes(coded));
}

TEST_F(AffixTest, GroupsAndCounters)
{
    const QStringList &table = CnvtInt::AffixTable();
    const QList<CnvtInt::TOffsets> &prefixes = CnvtInt::PrefixOffsets();
    const QList<CnvtInt::TOffsets> &suffixes = CnvtInt::SuffixOffsets();
    // Affix is the table index of the key; AffixStart and AffixEnd enclose its renderings, both
    // ends included. Group 0 has its key at 0 and 46 renderings at 1 to 46, so the next key stands
    // at 47 and its renderings start at 48.
    EXPECT_EQ(prefixes[0].Affix, 0);
    EXPECT_EQ(prefixes[0].AffixStart, 1);
    EXPECT_EQ(prefixes[0].AffixEnd, 46);
    EXPECT_EQ(table[prefixes[1].Affix], ":h");
    EXPECT_EQ(prefixes[1].AffixStart, 48);
    EXPECT_EQ(prefixes[1].AffixEnd, 69);
    EXPECT_EQ(table[prefixes.last().Affix], ":v");
    // The suffix groups follow the prefix groups without a gap.
    EXPECT_EQ(prefixes.last().AffixEnd, suffixes.first().Affix - 1);
    EXPECT_EQ(table[suffixes.first().Affix], "a:");
    EXPECT_EQ(table[suffixes.last().Affix], "hnh:");
    EXPECT_EQ(suffixes.last().AffixStart, 595);
    EXPECT_EQ(suffixes.last().AffixEnd, 595);
    int renderings = 0;
    // Both ends of a group count, hence the + 1: the last group, 595 to 595, adds one rendering.
    for (const auto &group : prefixes + suffixes)
        renderings += group.AffixEnd - group.AffixStart + 1;
    EXPECT_EQ(renderings, 543);

    // Two counters are made non-zero first, so the zeros expected after Setup show that it clears
    // them.
    CnvtInt::AffixCounts()[5] = 4;
    CnvtInt::ConstructCounts()[0] = 1;
    CnvtInt::Setup();
    EXPECT_EQ(CnvtInt::AffixCounts(), QList<int>(596, 0));
    EXPECT_EQ(CnvtInt::ConstructCounts(), QList<int>(18, 0));
}

TEST_F(AffixTest, PrefixAndSuffixGroups)
{
    // The pieces are given without their colon; the function asked decides on which side it
    // belongs. So "w" is found both as a prefix and as a suffix, but "hnh" only as a suffix.
    const QStringList parts{"h?", "b", "e", "bh", "x", "w", "hnh", "zz", ""};
    const int prefixes[] = {7, 0, 6, -1, -1, 5, -1, -1, -1};
    for (int k = 0; k < parts.size(); ++k)
        EXPECT_EQ(CnvtInt::IsPrefix(parts, k), prefixes[k]) << parts[k].toStdString();
    // Suffix groups are numbered from 0 on their own, not after the prefixes, so "hnh:" as the
    // last of 44 is 43.
    EXPECT_EQ(CnvtInt::IsSuffix(parts, 5), 34); // "w:"
    EXPECT_EQ(CnvtInt::IsSuffix(parts, 6), 43); // "hnh:"
    EXPECT_EQ(CnvtInt::IsSuffix(parts, 7), -1);
    EXPECT_EQ(CnvtInt::IsSuffix(parts, 1), -1);
    // An index outside the list, past the end or negative, gives -1 like an unknown piece.
    EXPECT_EQ(CnvtInt::IsPrefix(parts, 20), -1);
    EXPECT_EQ(CnvtInt::IsSuffix(parts, -1), -1);
}

TEST_F(AffixTest, CountReportGolden)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    // The report goes to the folder this setting names; the temporary one keeps it apart from a
    // real work folder.
    Services::ShellQueries.IniRegistryRead.Set(
        [&](const QString &key) { return key == "DeveloperWorkFolder" ? work.path() : QString(); });
    const QStringList &table = CnvtInt::AffixTable();
    // A reference to the live counters, so bump changes what the report will read.
    QList<int> &counts = CnvtInt::AffixCounts();
    // An empty rendering counts the key itself. Otherwise the search starts just after the key,
    // because the same rendering can also stand under an earlier key; one missing from this group
    // would be looked for in later groups.
    const auto bump = [&](const QString &key, const QString &rendering, int n) {
        const int at = int(table.indexOf(key));
        counts[rendering.isEmpty() ? at : int(table.indexOf(rendering, at + 1))] += n;
    };
    bump(":b", "", 2);
    bump(":b", "in", 2);
    bump(":h?", "", 1);
    bump(":h?", "whether", 1);
    bump("w:", "", 1);
    bump("w:", "him", 3);
    bump("hnh:", "", 1);
    bump("hnh:", "them", 1);
    CnvtInt::ConstructCounts()[CnvtInt::ConstructWords().indexOf("of")] = 3;
    CnvtInt::ConstructCounts()[CnvtInt::ConstructWords().indexOf("-")] = 1;
    ASSERT_TRUE(CnvtInt::FormatAffixesCounts());
    Services::ShellQueries.IniRegistryRead.Reset();

    const QByteArray written = KyvTest::ReadAll(work.path() + "/Affixes.Txt");
    // The report is tried as UTF-8 first. A lone Latin-1 byte such as the one for "²" is invalid
    // there, and the text is then read again as Latin-1.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(written);
    // The decoder converts only when its result is assigned to the QString, so the error state can
    // be asked for only after that.
    if (utf8.hasError())
        text = QString::fromLatin1(written);
    EXPECT_EQ(text, QString::fromUtf8(KyvTest::ReadAll(FixturePath("Affixes.Golden.Txt"))));
}

TEST_F(AffixTest, NoReportWithoutAWorkFolder)
{
    Services::ShellQueries.IniRegistryRead.Set([](const QString &) { return QString(); });
    EXPECT_FALSE(CnvtInt::FormatAffixesCounts());
    Services::ShellQueries.IniRegistryRead.Reset();
}

namespace {

class LexiconAppendTest : public NoteSetCatalogueTest {
protected:
    // With the default number 0 the module is created without any note. The write is checked with
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    TNotePtr Set(const QString &abbr, int number = 0, const QStringList &text = {})
    {
        const TNotePtr notePtr = CreateSet(abbr, 4);
        if (number > 0) {
            TStringList lines;
            lines.SetLines(text);
            EXPECT_TRUE(DLLNotes::NoteTextWrite(NTS, notePtr, number, lines, QStringLiteral("2026/12/16 05:00"), false,
                                                true));
        }
        return notePtr;
    }
    QStringList Appended(TNotePtr notePtr, int number)
    {
        // The first line stands for the note's own text; mid(1) drops it, so the tests compare
        // just what was appended.
        QStringList lines{"In the beginning God"};
        CnvtInt::AppendEnglishLexicons(NTS, notePtr, number, lines);
        return lines.mid(1);
    }
};

const QStringList HebEng{"God, gods, judges", "plural of majesty"};
const QStringList Bdb{"elohiym n.m.pl.", "1. rulers, judges"};

} // namespace

TEST_F(LexiconAppendTest, HebrewNoteGetsBothLexicons)
{
    const TNotePtr literal = Set("_LitHeb");
    Set("_HebEng", 430, HebEng);
    Set("_BDB", 430, Bdb);
    const QStringList appended = Appended(literal, 430);
    // A "\+" line goes before the text of each lexicon, and "_HebEng" comes ahead of "_BDB".
    EXPECT_EQ(appended, QStringList{"\\+"} + HebEng + QStringList{"\\+"} + Bdb);
    // a number neither lexicon holds appends nothing
    EXPECT_TRUE(Appended(literal, 431).isEmpty());
}

TEST_F(LexiconAppendTest, GreekNoteAndCaseOfTheAbbreviation)
{
    // The odd capitals are deliberate input: the module must be recognised whatever the case of
    // its abbreviation.
    const TNotePtr literal = Set("_litGRK");
    Set("_GrkEng", 2316, {"God, a god"});
    const QStringList appended = Appended(literal, 2316);
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ(appended, (QStringList{"\\+", "God, a god"}));
}

TEST_F(LexiconAppendTest, MissingFirstLexiconOrOtherModuleAppendsNothing)
{
    // "_HebEng" must not exist yet: the first check shows that "_BDB" alone appends nothing when
    // the first lexicon is missing.
    const TNotePtr literal = Set("_LitHeb");
    Set("_BDB", 430, Bdb);
    EXPECT_TRUE(Appended(literal, 430).isEmpty());
    const TNotePtr other = Set("MHC", 430, {"a commentary"});
    Set("_HebEng", 430, HebEng);
    EXPECT_TRUE(Appended(other, 430).isEmpty());
    // The same note as in the first check now gets text, so the missing "_HebEng" was what kept it
    // empty.
    EXPECT_FALSE(Appended(literal, 430).isEmpty());
}

namespace {

class LoadParsingsTest : public NoteSetCatalogueTest {
protected:
    // Records the messages instead of showing them. Each test has a new fixture object, so the
    // list starts empty.
    Platform::TScopedScriptedDialogs dialogs_;
};

} // namespace

// The verb parsing descriptions read from a "_HebEng" written through the
// note writer: numbers, "\" and "_" become blanks and the count is cut; an
// empty entry is reported and left empty; the sixth empty entry ends the
// reading, so a later entry is never read.
TEST_F(LoadParsingsTest, ReadsEntriesAndStopsAtTheSixthEmptyNote)
{
    const TNotePtr hebEng = CreateSet("_HebEng", 4);
    // A failed ASSERT in here leaves only the lambda; the test itself would go on.
    const auto write = [&](int number, const QString &text) {
        TStringList lines;
        lines.SetLines({text});
        ASSERT_TRUE(DLLNotes::NoteTextWrite(NTS, hebEng, number, lines, QStringLiteral("2026/12/16 05:00"), false, true));
    };
    // The number goes, the backslash and underscore become one gap, and the text is cut at
    // "Count", leaving "Qal Perfect". In the next entry the trailing comma goes too.
    write(8680, "8680 Qal\\_Perfect Count 13");
    write(8681, "8681 Qal Imperfect ,");
    // 8682 to 8687 empty (never written), then an entry that is not read
    write(8688, "8688 Niphal Perfect");
    QStringList list;
    ASSERT_TRUE(CnvtInt::LoadParsings("_HebEng", 8680, 8690, list));
    // Both ends of the range count, so 8680 to 8690 gives 11 places, and number n stands at index
    // n - 8680.
    ASSERT_EQ(list.size(), 11);
    EXPECT_EQ(list[0], "Qal Perfect");
    EXPECT_EQ(list[1], "Qal Imperfect");
    for (int k = 2; k < list.size(); ++k)
        EXPECT_TRUE(list[k].isEmpty()) << k;
    // One message for each of 8682 to 8687. The sixth ends the reading, so 8688 stays empty at
    // index 8 although it was written.
    ASSERT_EQ(dialogs_->Shown().size(), 6);
    EXPECT_TRUE(dialogs_->Shown()[0].Text.contains("Empty Lexicon Entry 8682 for Module: _HebEng"))
        << dialogs_->Shown()[0].Text.toStdString();
    EXPECT_TRUE(dialogs_->Shown()[5].Text.contains("Empty Lexicon Entry 8687 for Module: _HebEng"));
    // five empty entries do not stop it
    write(8687, "8687 Piel Perfect");
    QStringList again;
    ASSERT_TRUE(CnvtInt::LoadParsings("_HebEng", 8680, 8690, again));
    // With 8687 filled only 8682 to 8686 are empty before 8688, which is therefore reached; 8689
    // is then the sixth empty entry.
    EXPECT_EQ(again[7], "Piel Perfect");
    EXPECT_EQ(again[8], "Niphal Perfect");
    // no module: reported, nothing read
    EXPECT_FALSE(CnvtInt::LoadParsings("_GrkEng", 1, 2, list));
}

// The descriptions auto-format appends: a "_HebEng" with an entry for every
// Hebrew verb parsing number, written through the note writer; a Greek
// number past the Greek list gets none; without "_HebEng" no line gets one.
TEST_F(LoadParsingsTest, AutoFormatAppendsTheDescriptionOfTheVerbParsing)
{
    const TNotePtr hebEng = CreateSet("_HebEng", 4);
    for (int number = 8679; number <= 8809; ++number) {
        QString pair;
        CnvtInt::HebrewStrongsType(number, pair);
        TStringList lines;
        lines.SetLines({QString::number(number) + u' ' + pair + QStringLiteral(" Count 3")});
        ASSERT_TRUE(DLLNotes::NoteTextWrite(NTS, hebEng, number, lines, QStringLiteral("2026/12/16 05:00"), false, false));
    }
    // The loop passes false as the last argument, unlike the other writes here, and flushes once
    // at the end, before the entries are loaded.
    ASSERT_TRUE(DLLNotes::NoteTextFlushNoteBuffer());
    // The descriptions are kept between calls, so old ones are dropped before those of this test's
    // module are loaded.
    CnvtInt::ResetParsings();
    CnvtInt::AutoLoadParsings();
    // Of the two numbers, 8684 picks the description, which is added after "//" without its number
    // and count. The line for 430 below has no parsing number and stays unchanged.
    EXPECT_EQ(CnvtInt::AutoAddVerbParsings("\\^dylwh\\^ begat 3205 8684 {aphel-pf-3ms}", true),
              "\\^dylwh\\^ begat 3205 8684 {aphel-pf-3ms} //Aphel Pf");
    EXPECT_EQ(CnvtInt::AutoAddVerbParsings("\\^arAB\\^ created 1254 8804 {qal-pf-3ms}", true),
              "\\^arAB\\^ created 1254 8804 {qal-pf-3ms} //Qal Pf");
    EXPECT_EQ(CnvtInt::AutoAddVerbParsings("\\^MyIhlOa\\^ God 430 {nmp}", true), "\\^MyIhlOa\\^ God 430 {nmp}");
    // no "_GrkEng": a Greek line stays as it is
    EXPECT_EQ(CnvtInt::AutoAddVerbParsings("\\~e)poi/hsen\\~ made 4160 5656", false), "\\~e)poi/hsen\\~ made 4160 5656");
    EXPECT_TRUE(dialogs_->Shown().size() == 1 && dialogs_->Shown()[0].Text.contains("_GrkEng"))
        << dialogs_->Shown().value(0).Text.toStdString();
    // Keeps this test's descriptions from reaching later tests.
    CnvtInt::ResetParsings();
}
