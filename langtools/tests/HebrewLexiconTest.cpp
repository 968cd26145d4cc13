// The analytical lexicon builder: lexicon entries from the word lines of a
// small "_Analytical" range written through the engine, the three lexicons,
// the names list and the error file in the debug folder.
#include "langtools/HebrewLexicon.h"
#include "langtools/CnvtInt.h"

#include "engine/tests/NoteSetFixture.h"

#include "core/StrngLstFiles.h"
#include "core/debug.h"
#include "engine/DLLNotes.h"
#include "platform/Dialogs.h"
#include "platform/StringList.h"
#include "search/Analytical.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// An empty name gives the folder itself with its closing slash, which is what Golden passes to
// mkpath.
QString LexFixture(const QString &name) { return KyvTest::SourceDir() + "/langtools/tests/data/lexicon/" + name; }

// Answers an empty list both for a file that cannot be read and for one without lines, so a test
// that expects content fails on its own check instead of stopping here.
QStringList LexRead(const QString &name)
{
    TStringList lines;
    if (!StrngLst::LoadFromFile(lines, name))
        return {};
    return lines.ToQStringList();
}

// The position of a key serves as its note number in SetUp. QMap keeps its keys sorted, so that
// position does not follow the order below: "{adj-pr-gent}" is note 1 and "{nfs}" note 2. A new
// entry moves the numbers of the keys that sort after it.
const QMap<QString, QString> &ParsingDescriptions()
{
    static const QMap<QString, QString> map = {
        {"{nfs}", "noun feminine singular"},          {"{nms}", "noun masculine singular"},
        {"{nmp}", "noun masculine plural"},           {"{nmp-pr-dei}", "noun masculine plural proper deity"},
        {"{qal-pf-3ms}", "qal perfect third masculine singular"},
        {"{qal-impf-3ms}", "qal imperfect third masculine singular"},
        {"{obj}", "object marker"},                   {"{adj-pr-gent}", "adjective proper gentilic"},
        {"{rel-pr}", "relative pronoun"},
    };
    return map;
}

// Each test writes word lines as notes of the "_Analytical" set, runs the builder over a verse
// range and reads the exports back from the debug folder. The affix table, the parsing sources and
// the lexicon's state are set through static calls that outlive a test, so TearDown has to undo
// what SetUp installs.
class HebrewLexiconTest : public NoteSetCatalogueTest {
protected:
    void SetUp() override
    {
        NoteSetCatalogueTest::SetUp();
        debug::InitializationDebug();
        CnvtInt::SetAffixTableFile(KyvTest::SourceDir() + "/langtools/tests/data/Affixes.Tbl");
        analytical_ = CreateSet("_Analytical", 4);
        Analytical::ResetParsingCaches();
        // The two callbacks are each other's inverse: the first goes from note number to fields,
        // the second from parsing to note number. A parsing that is not in the map, such as
        // "{prep}", gives indexOf -1 and so note 0, for which the first callback answers an empty
        // list.
        Analytical::SetParsingSources(
            [](int note) {
                const QStringList keys = ParsingDescriptions().keys();
                // Notes count from 1, so both bounds are checked before keys[note - 1] is read.
                // The key is the first of the four fields and the description the last; the two
                // between stay empty.
                return note >= 1 && note <= keys.size()
                           ? QStringList{keys[note - 1], "", "", ParsingDescriptions().value(keys[note - 1])}
                           : QStringList{};
            },
            [](const QString &parsing) { return int(ParsingDescriptions().keys().indexOf(parsing)) + 1; });
    }
    void TearDown() override
    {
        Analytical::SetParsingSources(nullptr, nullptr);
        Analytical::ResetParsingCaches();
        CnvtInt::SetAffixTableFile(QString());
        HebrewLexicon::HebrewLexiconFinal();
        NoteSetCatalogueTest::TearDown();
    }
    // The verse is the running verse number, so 1 is Ge 1:1 and 32 is Ge 2:1. ASSERT_TRUE needs a
    // void function, and on failure it leaves this helper, not the calling test.
    void Note(int verse, const QStringList &text)
    {
        TStringList lines;
        lines.SetLines(text);
        ASSERT_TRUE(DLLNotes::NoteTextWrite(NTS, analytical_, verse, lines, "2026/12/16 05:00", false, true));
    }
    QStringList Out(const QString &name) { return LexRead(debug::DebugPathAndFileName(name)); }
    // Compares an output file byte for byte with its fixture. With KYV_WRITE_GOLDEN set, the
    // fixture is first replaced by the new output, so the comparison then says nothing about
    // correctness and the changed fixture has to be read by eye.
    void Golden(const QString &name)
    {
        const QString written = debug::DebugPathAndFileName(name);
        if (qEnvironmentVariableIsSet("KYV_WRITE_GOLDEN")) {
            QDir().mkpath(LexFixture(""));
            // QFile::copy does not overwrite an existing file, so the old fixture has to go first.
            QFile::remove(LexFixture(name));
            QFile::copy(written, LexFixture(name));
        }
        EXPECT_EQ(KyvTest::ReadAll(written), KyvTest::ReadAll(LexFixture(name))) << name.toStdString();
    }

    TNotePtr analytical_ = 0;
    Platform::TScopedScriptedDialogs dialogs_;
};

// Genesis 1:1-5 in a small form: the word "God" five times with one gloss
// and once with another, a verb with its subject, a prefixed and a
// construct word, the object marker and a bracketed reading.
void WriteGenesis(HebrewLexiconTest &t, const std::function<void(int, const QStringList &)> &note)
{
    (void)t;
    // A word line holds the Hebrew between "\^" codes, the gloss, the number in angle brackets,
    // for verbs a second number in parentheses, and the parsings in braces. The Hebrew stands with
    // its last letter first, so prefixes come at the right of the colon. "\+" parts the word lines
    // from the verse text.
    note(1, {"\\^tyivar:Eb\\^ in beginning \\!<07225>\\! {prep} {nfs}",
             "\\^arAB\\^ he created \\!<01254>\\! \\!(8804)\\! {qal-pf-3ms}",
             "\\^MyIhlOa\\^ God \\!<0430>\\! {nmp-pr-dei}",
             "\\^tEa\\^ \\!<0853>\\! {obj}",
             "\\+",
             "In the beginning God created"});
    note(2, {"\\^MyIhlOa\\^ God \\!<0430>\\! {nmp-pr-dei}", "\\^xaWr:w\\^ and spirit of \\!<07307>\\! {conj} {nfs-cnst}", "\\+",
             "And the spirit of God"});
    note(3, {"\\^rmaOy:Bw\\^ and he said \\!<0559>\\! \\!(8799)\\! {conj-consec} {qal-impf-3ms}",
             "\\^MyIhlOa\\^ God \\!<0430>\\! {nmp-pr-dei}", "\\+", "And God said"});
    note(4, {"\\^arAy:Bw\\^ and he saw \\!<07200>\\! \\!(8799)\\! {conj-consec} {qal-impf-3ms}",
             "\\^MyIhlOa\\^ God \\!<0430>\\! {nmp-pr-dei}", "\\+", "And God saw"});
    // This verse brings the second gloss "gods" and the one bracketed reading of the range, which
    // the test looks for under "Qere Readings".
    note(5, {"\\^arAq:Bw\\^ and he called \\!<07121>\\! \\!(8799)\\! {conj-consec} {qal-impf-3ms}",
             "\\^MyIhlOa\\^ God \\!<0430>\\! {nmp-pr-dei}", "\\^MyIhlOa\\^ gods \\!<0430>\\! {nmp-pr-dei}",
             "\\^rwOa:l\\^ to light \\!<0216>\\! {prep} {nms} [\\^rwa:l\\^ to light \\!<0216>\\! {prep} {nms}]",
             "\\+", "And God called the gods to light"});
    // a place name, a parsing without description, English still to correct
    note(6, {"\\^lae-tyB\\^ Beth-el \\!<01008>\\! {n-pr-loc}", "\\^Mwy\\^ day $ \\!<03117>\\! {nms}", "\\+",
             "Beth-el day"});
}

} // namespace

TEST_F(HebrewLexiconTest, HebrewLexiconsGolden)
{
    // Note is a protected member of the fixture, so the free function gets it wrapped in a lambda
    // made inside the test.
    WriteGenesis(*this, [this](int verse, const QStringList &text) { Note(verse, text); });
    ASSERT_TRUE(HebrewLexicon::BuildGreekOrHebrewLexicon("Ge 1:1", "Ge 1:6"));
    // A successful run still shows one message, the one that names the error file.
    ASSERT_EQ(dialogs_->Shown().size(), 1);
    EXPECT_EQ(dialogs_->Shown()[0].Text, "Errors <" + debug::DebugPathAndFileName("Errors.Txt") + ">");
    for (const char *name : {"_AnaHebEng.Exp", "_AnaEngHeb.Exp", "_AnaHebConcise.Exp", "Names.Txt", "Errors.Txt"})
        Golden(name);
    const QStringList hebEng = Out("_AnaHebEng.Exp");
    // one parsing group of "God" with two English headings: 5, then 1 (no count)
    const int god = int(hebEng.indexOf(QRegularExpression("^ *\\\\\\\\\\\\!God\\\\!\\\\\\\\.*")));
    // indexOf answers -1 when the heading is missing; stopping here keeps hebEng[god] below from
    // being read at that index.
    ASSERT_GE(god, 0) << hebEng.join("\n").toStdString();
    EXPECT_TRUE(hebEng[god].endsWith(" \\!(5)\\!")) << hebEng[god].toStdString();
    // A heading used once carries no count, so the line ends with its closing codes. value(0)
    // gives an empty string when nothing matches, which fails the check without reading past the
    // list.
    EXPECT_TRUE(hebEng.filter("\\\\\\!gods\\!\\\\").value(0).endsWith("\\!\\\\")) << hebEng.join("\n").toStdString();
    EXPECT_FALSE(hebEng.filter("Qere Readings").isEmpty());
    // the closing group never shows
    EXPECT_TRUE(hebEng.filter("8853").isEmpty());
    // 216 is the lowest number in the range, and it is written without the leading zero of <0216>.
    EXPECT_TRUE(hebEng.filter("$$$ ").first() == "$$$ 216");
}

TEST_F(HebrewLexiconTest, FrequencyBlockFromFourRenderings)
{
    QStringList verse{"\\^MyIhlOa\\^ God \\!<0430>\\! {nmp-pr-dei}", "\\+", "God"};
    const char *glosses[] = {"God", "gods", "judges", "rulers"};
    int n = 1;
    // Each gloss is used once more than the one before: "God" in verse 10, "gods" in 20 and 21,
    // "judges" in 30 to 32, "rulers" in 40 to 43. The order of use is therefore the reverse of the
    // order in the array.
    for (const char *gloss : glosses) {
        verse[0] = QString("\\^MyIhlOa\\^ %1 \\!<0430>\\! {nmp-pr-dei}").arg(gloss);
        for (int k = 0; k < n; ++k)
            Note(n * 10 + k, verse);
        ++n;
    }
    ASSERT_TRUE(HebrewLexicon::BuildGreekOrHebrewLexicon("Ge 1:1", "Ge 2:20"));
    const QStringList concise = Out("_AnaHebConcise.Exp");
    const int block = int(concise.indexOf("«Order by Frequency of Use»"));
    ASSERT_GE(block, 0) << concise.join("\n").toStdString();
    // most used first
    EXPECT_TRUE(concise.value(block + 1).startsWith("rulers")) << concise.join("\n").toStdString();
    EXPECT_TRUE(concise.value(block + 4).startsWith("God")) << concise.join("\n").toStdString();

    // three renderings: no block
    HebrewLexicon::HebrewLexiconFinal();
    for (int k = 40; k < 44; ++k)
        Note(k, {"\\^rwa\\^ shine \\!<0216>\\! {nms}", "\\+", "shine"});
    // Verses 40 to 43 no longer say "rulers", and the range ends at verse 31 anyway. It leaves
    // "God" once, "gods" twice and "judges" twice, one rendering short of the four that brought
    // the block above.
    ASSERT_TRUE(HebrewLexicon::BuildGreekOrHebrewLexicon("Ge 1:1", "Ge 1:31"));
    EXPECT_FALSE(Out("_AnaHebConcise.Exp").contains("«Order by Frequency of Use»"));
}

TEST_F(HebrewLexiconTest, SpecialWordsConstructGlossAndMissingAnalytical)
{
    Note(1, {"\\^MBFg:Bv:WFb\\^ in that also \\!<01571>\\! {rel-pr}", "\\^yCmWxBFl:Bh-tyDFb\\^ the Bethlehemite \\!<01022>\\! {x}",
             "\\^tyaB\\^ house of \\!<01004>\\! {nms-cnst}", "\\+", "also Bethlehemite house of"});
    ASSERT_TRUE(HebrewLexicon::BuildGreekOrHebrewLexicon("Ge 1:1", "Ge 1:1"));
    const QStringList engHeb = Out("_AnaEngHeb.Exp");
    EXPECT_FALSE(engHeb.filter("\\\\also\\\\").isEmpty()) << engHeb.join("\n").toStdString();
    EXPECT_FALSE(engHeb.filter("\\\\Bethlehemite\\\\").isEmpty());
    // the construct word goes from the gloss
    EXPECT_FALSE(engHeb.filter("\\\\house\\\\").isEmpty()) << engHeb.join("\n").toStdString();
    // Puts a new, empty control in place of the one SetUp created the "_Analytical" set in. The
    // same range that was built a moment ago must now answer false.
    BibleFil::FreeBibleCtl();
    BibleFil::BibleCtl = new TBibleCtl;
    EXPECT_FALSE(HebrewLexicon::BuildGreekOrHebrewLexicon("Ge 1:1", "Ge 1:1"));
}

// A New Testament range: the Greek lexicons, each word under the Textus
// Receptus and, where a line carries the 1611 reading in brackets, under
// Scrivener's 1611 readings as well.
TEST_F(HebrewLexiconTest, AGreekRangeListsTextusReceptusAndScrivenerReadings)
{
    // Verse numbers run on through the whole Bible: Mal 4:6 is 23145, so the New Testament begins
    // at 23146.
    const int matthew1v1 = 23146;
    Note(matthew1v1, {"\\~bi/blov\\~ book \\!<976>\\! {n-nsf}",
                      "\\~gene/sewv\\~ of generation \\!<1078>\\! {n-gsf} [\\~gene/sewv\\~ of generation \\!<1078>\\! {n-gsf}]",
                      "\\+", "The book of the generation"});
    Note(matthew1v1 + 1, {"\\~bi/blov\\~ book \\!<976>\\! {n-nsf}", "\\+", "A book"});
    // The call is the same as for Hebrew; the range alone makes it Greek, which shows in the names
    // of the files written.
    ASSERT_TRUE(HebrewLexicon::BuildGreekOrHebrewLexicon("Mt 1:1", "Mt 1:2"));
    const QStringList grkEng = Out("_AnaGrkEng.Exp");
    ASSERT_FALSE(grkEng.isEmpty());
    EXPECT_FALSE(QFile::exists(debug::DebugPathAndFileName("_AnaHebEng.Exp")));
    const QString text = grkEng.join("\n");
    const qsizetype book = text.indexOf("$$$ 976");
    const qsizetype generation = text.indexOf("$$$ 1078");
    ASSERT_GE(book, 0) << text.toStdString();
    ASSERT_GE(generation, 0) << text.toStdString();
    // The two entries may come in either order. Each slice runs to the other heading if that one
    // comes later, otherwise -1 takes the rest of the text, so a match in one entry cannot be
    // credited to the other.
    const QString bookEntry = text.mid(book, generation > book ? generation - book : -1);
    const QString generationEntry = text.mid(generation, book > generation ? book - generation : -1);
    EXPECT_TRUE(bookEntry.contains("\\_\\!Textus Receptus\\!\\_")) << bookEntry.toStdString();
    EXPECT_FALSE(bookEntry.contains("Scrivener")) << bookEntry.toStdString();
    EXPECT_TRUE(generationEntry.contains("\\_\\!Textus Receptus\\!\\_")) << generationEntry.toStdString();
    EXPECT_TRUE(generationEntry.contains("\\_\\!Scrivener 1611 AV Readings\\!\\_")) << generationEntry.toStdString();
    EXPECT_TRUE(text.contains("Qere") == false);
    EXPECT_FALSE(Out("_AnaEngGrk.Exp").isEmpty());
    EXPECT_FALSE(Out("_AnaGrkConcise.Exp").isEmpty());
}

TEST_F(HebrewLexiconTest, CancelledRunWritesNothing)
{
    WriteGenesis(*this, [this](int verse, const QStringList &text) { Note(verse, text); });
    int asked = 0;
    // Answers true at the third question and at no other. The count of exactly 3 afterwards shows
    // that the builder did not ask again once it was cancelled. The lambda refers to a local
    // variable, so the query is cleared before the test ends.
    HebrewLexicon::SetCancelQuery([&] { return ++asked == 3; });
    EXPECT_FALSE(HebrewLexicon::BuildGreekOrHebrewLexicon("Ge 1:1", "Ge 1:6"));
    HebrewLexicon::SetCancelQuery(nullptr);
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(QFile::exists(debug::DebugPathAndFileName("_AnaHebEng.Exp")));
}

TEST(HebrewLexiconHelpers, CountsSortFormsAndConcise)
{
    EXPECT_EQ(HebrewLexicon::FormatCount(12), " \\!(12)\\!");
    EXPECT_EQ(HebrewLexicon::GetCount("\\\\God\\\\ \\!(12)\\!"), 12);
    EXPECT_EQ(HebrewLexicon::GetCount("\\\\God\\\\"), 0);
    EXPECT_EQ(HebrewLexicon::IndentPad(2), "      ");
    EXPECT_EQ(HebrewLexicon::Encode(true), "\\~");
    EXPECT_EQ(HebrewLexicon::LexiconSymbols().size(), 52);
    // consonants read from the word's end, then its other characters
    EXPECT_EQ(HebrewLexicon::HebrewSortForm("MyhlOa"), "0RC49E ");
    // Each character gives one character, the accent a blank, so the sort form keeps the length of
    // the word.
    EXPECT_EQ(HebrewLexicon::GreekSortForm("lo/gos"), "ko cor");
    // The four renderings add up to the head count: 5 + 3 + 2 + 7 = 17.
    const QStringList entry{"$$$ 430", "\\=", "430 \\!(17)\\!", "God \\!(5)\\!", "gods \\!(3)\\!", "judges \\!(2)\\!", "rulers \\!(7)\\!"};
    // The entry has seven lines, so mid(7) is just the part that was added. The lines above it
    // keep their own order.
    const QStringList ordered = HebrewLexicon::AddOrderOfUse(entry);
    EXPECT_EQ(ordered.mid(7), (QStringList{"«Order by Frequency of Use»", "rulers \\!(7)\\!", "God \\!(5)\\!", "gods \\!(3)\\!",
                                           "judges \\!(2)\\!"}));
    // Without "rulers" three renderings are left, and the entry comes back unchanged.
    EXPECT_EQ(HebrewLexicon::AddOrderOfUse(entry.mid(0, 6)), entry.mid(0, 6));
    // The two untranslated lines become one with their sum, 4 + 2 = 6.
    EXPECT_EQ(HebrewLexicon::AddTotalWords({"$$$ 853", "\\=", "Not Translated \\!(4)\\!", "Not Translated \\!(2)\\!"}),
              (QStringList{"$$$ 853", "\\=", "\\\\\\!Not Translated (6)\\\\\\!"}));
}
