// The word elimination of Hebrew word lines: the English words that render a
// word's prefixes, suffixes, a verb's subject or a construct relation go,
// the stem's gloss is left, and the affix renderings used are counted.
#include "langtools/CnvtInt.h"

#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "platform/Dialogs.h"
#include "testing/TestSupport.h"

#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString ElimFixture(const QString &name) { return KyvTest::SourceDir() + "/langtools/tests/data/" + name; }

class EliminateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CnvtInt::SetAffixTableFile(ElimFixture("Affixes.Tbl"));
        CnvtInt::Setup();
    }
    void TearDown() override { CnvtInt::SetAffixTableFile(QString()); }

    // The affix table is one flat list, a key followed by its renderings, and the counts are
    // stored under the same index. The search for a rendering starts just after the key, so the
    // same English word under an earlier key is passed over. It does not stop at the next key, so
    // ask just for a rendering that the key has.
    int Count(const QString &key, const QString &rendering = QString())
    {
        const QStringList &table = CnvtInt::AffixTable();
        const int at = int(table.indexOf(key));
        return CnvtInt::AffixCounts().value(rendering.isEmpty() ? at : int(table.indexOf(rendering, at + 1)));
    }
    int Construct(const QString &word) { return CnvtInt::ConstructCounts().value(CnvtInt::ConstructWords().indexOf(word)); }
};

// One word line with what the elimination should leave of it. The texts are UTF-8 bytes with marks
// such as "⁴" and "²" in them, so they go through QString::fromUtf8.
struct TElimCase {
    const char *name;
    const char *line;
    const char *parsing;
    // The number comes first, filled to four digits, then the English words left: "⁴the earth ⁴the
    // 776" gives "0776 earth". A parsing at the end of the line itself is kept, as in "1697 word
    // of {nms}", and there the "of" stays as well.
    const char *gloss;
    // The gloss, then the Hebrew after the affixes are taken off, then the Hebrew as the line had
    // it: "\^rbd:m\^ from word 1697" gives "1697 word", "\^rbd\^" and "\^rbd:m\^". With nothing to
    // take off, the same word stands twice; the joined words of 7153 end with just the first of
    // the two.
    const char *result;
    int errors;
};

// Each line as the interlinear tools hand it over: footnotes and Strong's
// markup already taken off.
const TElimCase ElimCases[] = {
    {"prefix from", "\\^rbd:m\\^ from word 1697", "{prep} {nms}", "1697 word", "1697 word \\^rbd\\^ \\^rbd:m\\^", 0},
    {"verb subject implied", "\\^rmaOy:w\\^ and he said 559 8799", "{conj-consec} {qal-impf-3ms}", "0559 8799 said",
     "0559 8799 said \\^rmaOy\\^ \\^rmaOy:w\\^", 0},
    {"verb subject contradicts", "\\^rmaOy:w\\^ and she said 559 8799", "{conj-consec} {qal-impf-3ms}",
     "0559 8799 she said", "0559 8799 she said \\^rmaOy\\^ \\^rmaOy:w\\^", 1},
    {"construct of", "+\\^rbd\\^ word of 1697", "", "1697 word", "1697 word \\^rbd\\^ +\\^rbd\\^", 0},
    {"construct kept with a parsing", "+\\^rbd\\^ word of 1697 {nms}", "", "1697 word of {nms}",
     "1697 word of {nms} \\^rbd\\^ +\\^rbd\\^", 0},
    {"construct with 1768 stays", "+\\^tyb\\^ house of 1768 1004", "", "1768 1004 house of",
     "1768 1004 house of \\^tyb\\^ +\\^tyb\\^", 0},
    {"marked article everywhere", "\\^Cra:h\\^ ⁴the earth ⁴the 776", "", "0776 earth",
     "0776 earth \\^Cra:h\\^ \\^Cra:h\\^", 0},
    {"construct two before 8147", "+\\^ynv\\^ both of 8147", "", "8147 both", "8147 both \\^ynv\\^ +\\^ynv\\^", 0},
    {"negation implies the subject", "\\^Klt:!la\\^ you not 408 1980", "{neg} {qal-juss-2mp}", "0408 1980 not",
     "0408 1980 not \\^Klt:!la\\^ \\^Klt:!la\\^", 0},
    {"no negation keeps the pronoun", "\\^Klt\\^ you not 408 1980", "{neg} {qal-juss-2mp}", "0408 1980 you not",
     "0408 1980 you not \\^Klt\\^ \\^Klt\\^", 0},
    {"directional he moved", "\\^Mrx_@h:tyb\\^ to house 1004", "{nms} {dir-he}", "1004 house",
     "1004 house \\^Mrx_tyb\\^ \\^Mrx_@h:tyb\\^", 0},
    {"7153 joins its words", "\\^obra:h_ tyrq\\^ Kirjath-arba 7153", "", "7153 Kirjath-arba",
     "7153 Kirjath-arba \\^obratyrq\\^ \\^obra:h_", 0},
    {"two suffixes with a final form", "\\^w:k:rbd\\^ ²your word his 1697", "{nms} {2ms-sf}", "1697 word",
     "1697 word \\^rbd\\^ \\^w:k:rbd\\^", 0},
    {"in_order_to kept", "+\\^Nemlv\\^ in_order_to 4616", "", "4616 in_order_to",
     "4616 in_order_to \\^Nemlv\\^ +\\^Nemlv\\^", 0},
    {"second English word for the prefix", "\\^Myh-la:b\\^ hear in God 430", "{prep} {nmp}", "0430 hear God",
     "0430 hear God \\^Myh-la\\^ \\^Myh-la:b\\^", 0},
    {"joined preposition split in a construct", "+\\^Pk\\^ in_the_palm of 3709", "", "3709 in the_palm",
     "3709 in the_palm \\^Pk\\^ +\\^Pk\\^", 0},
};

} // namespace

TEST_F(EliminateTest, WordLines)
{
    Platform::TScopedScriptedDialogs dialogs;
    for (const TElimCase &c : ElimCases) {
        QString gloss;
        // Fresh for each case: the reports gather in the list, so a shared one would carry the
        // report on "she said" into the numbers of the later cases.
        QStringList errors;
        const QString result = CnvtInt::EliminateExtraneousWords(QString::fromUtf8(c.line), gloss, QString::fromUtf8(c.parsing),
                                                                 QStringLiteral("Ge 1:3"), errors);
        EXPECT_EQ(gloss, QString::fromUtf8(c.gloss)) << c.name;
        EXPECT_EQ(result, QString::fromUtf8(c.result)) << c.name;
        EXPECT_EQ(errors.size(), c.errors) << c.name << ": " << errors.join(u'|').toStdString();
    }
    EXPECT_TRUE(dialogs->Shown().isEmpty());
}

TEST_F(EliminateTest, CountsOfThePrefixAndTheConstruct)
{
    QString gloss;
    QStringList errors;
    CnvtInt::EliminateExtraneousWords("\\^rbd:m\\^ from word 1697", gloss, "", "Ge 1:3", errors);
    EXPECT_EQ(Count(":m"), 1);
    EXPECT_EQ(Count(":m", "from"), 1);
    CnvtInt::EliminateExtraneousWords("+\\^rbd\\^ word of 1697", gloss, "", "Ge 1:3", errors);
    EXPECT_EQ(Construct("of"), 1);
    // The suffix is written "k" in the line but counted under "K:", the form it has at the end of
    // a word. The counts add up over the three calls, though each affix checked here occurs in one
    // of them.
    CnvtInt::EliminateExtraneousWords("\\^w:k:rbd\\^ ²your word his 1697", gloss, "", "Ge 1:3", errors);
    EXPECT_EQ(Count("w:", "his"), 1);
    EXPECT_EQ(Count("K:", "²your"), 1);
}

TEST_F(EliminateTest, AgreementErrorNamesTheLineAndItsParsing)
{
    QString gloss;
    QStringList errors;
    const QString line = "\\^rmaOy:w\\^ and she said 559 8799";
    CnvtInt::EliminateExtraneousWords(line, gloss, "{conj-consec} {qal-impf-3ms}", "Ge 3:2", errors);
    ASSERT_EQ(errors.size(), 1);
    // The six characters of the reference and the nine blanks put 15 characters before the text.
    // The parsing follows the line inside the brackets although it was passed in on its own.
    EXPECT_EQ(errors[0], "Ge 3:2" + QString(9, u' ') + "Subject/Verb Agreement <" + line + " {conj-consec} {qal-impf-3ms}>");
    // "³" in the line marks a deliberate rendering: no report
    errors.clear();
    CnvtInt::EliminateExtraneousWords("\\^rmaOy:w\\^ and she³ said 559 8799", gloss, "{qal-impf-3ms}", "Ge 3:2", errors);
    EXPECT_TRUE(errors.isEmpty());
}

// A message and a count go together here: "with" is counted as a construct word but stays in the
// gloss, unlike the "of" in "word of 1697". The line in the message has lost its leading "+".
TEST_F(EliminateTest, InvalidConstructLineWith8147IsShown)
{
    Platform::TScopedScriptedDialogs dialogs;
    QString gloss;
    QStringList errors;
    CnvtInt::EliminateExtraneousWords("+\\^ynv\\^ with both 8147", gloss, "", "Ge 1:3", errors);
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_TRUE(dialogs->Shown()[0].Text.contains("Invalid Hebrew Construct Line: \\^ynv\\^ with both 8147"))
        << dialogs->Shown()[0].Text.toStdString();
    EXPECT_EQ(gloss, "8147 with both");
    EXPECT_EQ(Construct("with"), 1);
}

TEST_F(EliminateTest, IgnoreWordInVerb)
{
    const auto pronoun = [](const char *word) {
        for (const CnvtInt::TVerbPronoun &p : CnvtInt::VerbPronouns())
            if (p.Word == QString::fromUtf8(word))
                return p;
        return CnvtInt::TVerbPronoun{};
    };
    ASSERT_EQ(CnvtInt::VerbPronouns().size(), 50);
    QStringList errors;
    const struct {
        const char *word, *pronoun, *parsing;
        // 0 means that the word is not the pronoun asked about, 2 that it is and agrees, 1 that it
        // contradicts the parsing: "he" with 3ms gives 2, with 3fs 1. A parsing that is empty or
        // names no person, such as "{qal}", contradicts nothing and gives 2.
        int result;
    } cases[] = {
        {"said", "he", "{qal-pf-3ms}", 0}, {"he", "he", "{qal-pf-3ms}", 2},   {"he", "he", "{qal-pf-3fs}", 1},
        {"he", "he", "", 2},                {"myself", "myself", "{qal}", 2},  {"them", "them", "{qal-pf-3cp}", 2},
        {"them", "them", "{qal-pf-1cs}", 1}, {"ⱽmay", "ⱽmay", "{qal-impf-3ms}", 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CnvtInt::IsIgnoreWordInVerb(QString::fromUtf8(c.word), pronoun(c.pronoun), errors, "Ge 1:1",
                                              QString::fromUtf8(c.parsing), ""),
                  c.result)
            << c.word << " " << c.parsing;
    EXPECT_TRUE(CnvtInt::IsHebrewCnstWord("towards"));
    EXPECT_TRUE(CnvtInt::IsHebrewCnstWord("-"));
    EXPECT_FALSE(CnvtInt::IsHebrewCnstWord("Of"));
}

// The counts in the golden come from running ElimCases once, so adding or changing a case there
// can change this report too.
TEST_F(EliminateTest, AffixReportAfterTheTableGolden)
{
    Platform::TScopedScriptedDialogs dialogs;
    for (const TElimCase &c : ElimCases) {
        QString gloss;
        QStringList errors;
        CnvtInt::EliminateExtraneousWords(QString::fromUtf8(c.line), gloss, QString::fromUtf8(c.parsing), "Ge 1:3", errors);
    }
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    Services::ShellQueries.IniRegistryRead.Set(
        [&](const QString &key) { return key == "DeveloperWorkFolder" ? work.path() : QString(); });
    const bool written = CnvtInt::FormatAffixesCounts();
    // Taken out before the ASSERT below, which would leave the test at once and keep a hook that
    // refers to the local folder object.
    Services::ShellQueries.IniRegistryRead.Reset();
    ASSERT_TRUE(written);
    const QByteArray bytes = KyvTest::ReadAll(work.path() + "/Affixes.Txt");
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    EXPECT_EQ(text, QString::fromUtf8(KyvTest::ReadAll(ElimFixture("Eliminate.Affixes.Golden.Txt"))));
    if (qEnvironmentVariableIsSet("KYV_WRITE_GOLDEN"))
        QFile::copy(work.path() + "/Affixes.Txt", ElimFixture("Eliminate.Affixes.Golden.Txt"));
}
