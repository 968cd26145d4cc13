// The parsing checks between the Greek texts: the article rule, the skip
// lists, the module comparison and the TR1995 word check.
#include "langtools/GreekParsingChecks.h"

#include "engine/tests/NoteSetFixture.h"

#include "core/debug.h"
#include "engine/DLLNotes.h"
#include "langtools/AnalyticalTools.h"
#include "platform/Dialogs.h"
#include "platform/StringList.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace GreekParsingChecks;

TEST(GreekParsingRules, StrongsAndVerbParsings)
{
    // The cases fit one rule: the token after a Strong's number gives its digits, or "0" if it has
    // none, so "976 {n-nsf}" gives "0" and "976 x9x" gives "9". Nothing is added when the number
    // ends the text or when "{v-" stands two tokens on.
    const struct {
        const char *text;
        const char *strongs;
        const char *parsings;
    } cases[] = {
        {"\\~bi/blov\\~ book \\!<976>\\! {n-nsf}", "976", "0"},
        {"came \\!<2064>\\! \\!(5627)\\! {v-2aai-3s}", "2064", ""},
        // a "{v-" two tokens on: no parsing number is taken
        {"came 2064 5627 {v-2aai-3s} and 2532 {conj}", "2064 2532", "0"},
        {"the 3588 5628", "3588", "5628"},
        {"the 3588", "3588", ""},
        {"no numbers here", "", ""},
        {"Mt 1:1 book 976 x9x", "976", "9"},
    };
    for (const auto &c : cases) {
        QStringList strongs, parsings;
        GetStrongsAndVerbParsing({QString::fromUtf8(c.text)}, strongs, parsings);
        EXPECT_EQ(strongs.join(u' '), QString::fromUtf8(c.strongs)) << c.text;
        EXPECT_EQ(parsings.join(u' '), QString::fromUtf8(c.parsings)) << c.text;
    }
}

TEST(GreekParsingRules, NounParsingsExemptFromTheArticle)
{
    // The ending counts as well as the start: "{n-nsm-p}" is exempt while "{n-nsm}" below is not.
    for (const char *p : {"{n-oi}", "{aram}", "{n-pri}", "{n-nsm-p}", "{n-xf}", "{n-qsm}", "{heb}"})
        EXPECT_TRUE(IsSkipParsingCheck(p)) << p;
    for (const char *p : {"{n-nsm}", "{n-gsf}", "{t-nsm}"})
        EXPECT_FALSE(IsSkipParsingCheck(p)) << p;
    // The result is in lower case and starts at the hyphen, so the word class is gone but the
    // closing brace stays. Without a hyphen only the opening brace goes, as in "heb}".
    EXPECT_EQ(GetParsing("{N-NSM}"), "-nsm}");
    EXPECT_EQ(GetParsing("{heb}"), "heb}");
}

TEST(GreekParsingRules, ArticleRule)
{
    // Both lists are passed to every call below and are added to, so the order of the calls
    // matters for what they hold.
    QStringList errors, verses;
    // the article agrees with its noun
    EXPECT_FALSE(CheckForParsingErrors({"<3588>", "<976>"}, {"{t-nsf}", "{n-nsf}"}, "Mt 1:1", "the book", errors, verses));
    // an exempt noun parsing
    EXPECT_FALSE(CheckForParsingErrors({"<3588>", "<976>"}, {"{t-nsm}", "{n-oi}"}, "Mt 1:1", "the book", errors, verses));
    EXPECT_TRUE(errors.isEmpty());
    // different counts are listed with both counts
    EXPECT_TRUE(CheckForParsingErrors({"<3588>", "<976>"}, {"{t-nsf}"}, "Mt 1:2", "the book", errors, verses));
    // Two numbers against one parsing cannot be paired, so the report gives the numbered reference
    // and then each list with its length in front.
    EXPECT_EQ(errors, (QStringList{"1 Mt 1:2", "2 <3588> <976>", "1 {t-nsf}"}));
    // a disagreeing noun, and an article after an article
    errors.clear();
    // Only errors was cleared. The report still begins with "2", so its numbering does not depend
    // on the length of errors; verses keeps the entry of the call before.
    EXPECT_TRUE(CheckForParsingErrors({"<3588>", "<976>", "<3588>", "<3588>", "<2316>"},
                                      {"{t-nsm}", "{n-nsf}", "{t-gsm}", "{t-gsm}", "{n-gsm}"}, "Mt 1:3",
                                      "the 3588 book the 3588 3588 God", errors, verses));
    // The first article is nominative masculine before a feminine noun, so both parsings are
    // marked; the second is marked because another article follows it. The last agrees with <2316>
    // and stays unmarked in the list of pairs, but in the verse text each 3588 gets a mark.
    EXPECT_EQ(errors, (QStringList{"2 Mt 1:3", "the 3588■ book the 3588■ 3588■ God",
                                   " <3588> {t-nsm}■ <976> {n-nsf}■ <3588>■ <3588> <2316>"}));
    EXPECT_EQ(verses, (QStringList{"#Mt 1:2", "#Mt 1:3"}));
}

namespace GreekParsingChecksTestData {

// The skip lists are kept between calls and outlive a test, so they are reset on both sides of
// each one. A test must write its list file before its first question, since that is when the list
// is read.
class GreekParsingChecksTest : public NoteSetCatalogueTest {
protected:
    void SetUp() override
    {
        NoteSetCatalogueTest::SetUp();
        debug::InitializationDebug();
        ResetSkipLists();
    }
    void TearDown() override
    {
        ResetSkipLists();
        debug::FinalizationDebug();
        NoteSetCatalogueTest::TearDown();
    }
    void Write(const QString &abbr, int verse, const QStringList &text)
    {
        // The set is made at the first write to a module, so further verses go into the same set
        // instead of a second one under the same name.
        if (!sets_.contains(abbr))
            sets_[abbr] = CreateSet(abbr, 4);
        TStringList lines;
        lines.SetLines(text);
        ASSERT_TRUE(DLLNotes::NoteTextWrite(NTS, sets_[abbr], verse, lines, "2026/12/16 05:00", false, true));
    }
    static QByteArray Raw(const QString &name)
    {
        // A file that cannot be opened gives an empty array, so a missing report shows up as a
        // failed comparison.
        QFile file(AnalyticalTools::WorkFile(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void WriteWork(const QString &name, const QByteArray &text)
    {
        QFile file(debug::DebugFolder() + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QHash<QString, TNotePtr> sets_;
};

} // namespace GreekParsingChecksTestData

using namespace GreekParsingChecksTestData;

TEST_F(GreekParsingChecksTest, SkipListReportsABadLineOnceAndWritesTheNewFile)
{
    // The bad line stands in the middle to show that reading goes on after it, and the references
    // are out of order on purpose.
    WriteWork("SkipCheckForModule.Lst", "Mt 1:5\r\nnot a reference\r\nMt 1:1\r\n");
    Platform::TScopedScriptedDialogs dialogs;
    EXPECT_TRUE(IsModuleSkipVerse("Mt 1:5"));
    // Mt 1:2 is not in the file; it belongs to the references the list holds by itself.
    EXPECT_TRUE(IsModuleSkipVerse("Mt 1:2"));
    EXPECT_FALSE(IsModuleSkipVerse("Mt 1:3"));
    // Three questions give one box, so the file is parsed once and not at each call.
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_EQ(dialogs->Shown()[0].Text, "Invalid Verse Reference <not a reference>");
    // The new file joins the built-in references with those of the list file, in verse order and
    // with Mt 1:1 once, each quoted and followed by a comma. The bad line is left out.
    EXPECT_EQ(Raw("SkipCheckForModule.Lst.New"), QByteArray("       'Mt 1:1',\r\n       'Mt 1:2',\r\n       'Mt 1:5',\r\n"));
    // the article list holds its fixed references and its file's
    WriteWork("SkipList.Txt", "Re 22:21\r\n");
    EXPECT_TRUE(IsArticleSkipVerse("Mr 2:18"));
    EXPECT_TRUE(IsArticleSkipVerse("Ac 19:12"));
    EXPECT_TRUE(IsArticleSkipVerse("Re 22:21"));
    EXPECT_FALSE(IsArticleSkipVerse("Mt 1:1"));
}

TEST_F(GreekParsingChecksTest, ArticleCheckWritesItsFiles)
{
    // Only the part from "\\+" on is checked: the word line above it has a 976 of its own, yet the
    // report below lists <976> once. Mt 1:2 differs from this note just in {t-nsf}, which agrees,
    // and so appears in neither file.
    Write("_Analytical", 23146, {"\\~bi/blov\\~ book \\!<976>\\! {n-nsf}", "\\+",
                                 "the \\!<3588>\\! {t-nsm} book \\!<976>\\! {n-nsf}"});
    Write("_Analytical", 23147, {"\\~bi/blov\\~ book \\!<976>\\! {n-nsf}", "\\+",
                                 "the \\!<3588>\\! {t-nsf} book \\!<976>\\! {n-nsf}"});
    Platform::TScopedScriptedDialogs dialogs;
    CheckForDefiniteArticleErrors();
    EXPECT_EQ(Raw("Parse3588.Lst"), QByteArray("#Mt 1:1\r\n"));
    // The mark goes directly behind the digits, which puts it inside the angle brackets in the
    // text.
    EXPECT_EQ(QString::fromUtf8(Raw("ParseErrors3588.Txt")),
              "1 Mt 1:1\r\n\\+ the \\!<3588■>\\! {t-nsm} book \\!<976>\\! {n-nsf}\r\n"
              " <3588> {t-nsm}■ <976> {n-nsf}■\r\n");
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_TRUE(dialogs->Shown()[0].Text.startsWith("Article verses errors in "));
}

TEST_F(GreekParsingChecksTest, ModuleCheckStrikesWhatBothHold)
{
    {
        // The block ends this dialog record, so the second run below starts counting its boxes
        // from zero.
        Platform::TScopedScriptedDialogs dialogs;
        CheckBaseModuleAnotherVersion();
        ASSERT_EQ(dialogs->Shown().size(), 1);
        EXPECT_EQ(dialogs->Shown()[0].Text, "BMCNVT.CheckBaseParsingsWithBase1995: Missing module <_LVBGNT>");
    }
    // Mt 1:1 and 1:2 are skipped whatever they hold
    Write("_TGBVNT", 23146, {"book 976 {n-nsf}"});
    Write("_LVBGNT", 23146, {"word 3056 {n-nsm}"});
    // In Mt 1:3 both modules hold 976, which is struck, leaving 2064 against 565. The noun gives
    // parsing "0" on both sides and the verb gives none, so the two parsing lines are written with
    // nothing after the module name.
    Write("_TGBVNT", 23148, {"book 976 {n-nsf} came 2064 5627 {v-2aai-3s}"});
    Write("_LVBGNT", 23148, {"book 976 {n-nsf} went 565 5627 {v-2aai-3s}"});
    // Equal notes leave nothing over, so Mt 1:4 is not reported.
    Write("_TGBVNT", 23149, {"book 976 {n-nsf}"});
    Write("_LVBGNT", 23149, {"book 976 {n-nsf}"});
    Platform::TScopedScriptedDialogs dialogs;
    CheckBaseModuleAnotherVersion();
    EXPECT_EQ(QString::fromUtf8(Raw("ParseErrors.Txt")),
              "1 Mt 1:3 Unresolved Strongs: _TGBVNT 2064\r\n"
              "2 Mt 1:3 Unresolved Strongs: _LVBGNT 565\r\n"
              "3 Mt 1:3 Unresolved Parsings: _TGBVNT \r\n"
              "4 Mt 1:3 Unresolved Parsings: _LVBGNT \r\n");
    EXPECT_EQ(Raw("ParseErrors.Lst"), QByteArray("#Mt 1:3\r\n"));
    ASSERT_EQ(dialogs->Shown().size(), 1);
    // The total counts verses, not the four lines written for Mt 1:3.
    EXPECT_TRUE(dialogs->Shown()[0].Text.endsWith(". Verse Errors: 1"));
}

TEST_F(GreekParsingChecksTest, TR1995WordsAgainstTheTR)
{
    Write("_TR", 23146, {"biblov genesewv ihsou xristou", "Kai"});
    // The first three Greek lines test what passes or fails by spelling: accents and the "*" in
    // "ge/nesewv*" do not hinder a match with the plain _TR words. The "_" word and the last one,
    // which has no parsing, are absent from _TR too but are not reported.
    Write("_TR1995", 23146,
          {"Mt 1:1", "\\~bi/blov\\~ 976 {n-nsf}", "\\~ge/nesewv*\\~ 1078 {n-gsf}",
           "\\~lo/gov\\~ 3056 {n-nsm} [\\~r(h=ma\\~ 4487 {n-nsn}]", "\\~ui(ou=_dauid\\~ 5207 {n-gsm}",
           "\\~a)braa/m\\~ 11"});
    CheckTR1995AndTR();
    EXPECT_EQ(QString::fromUtf8(Raw("TR.Txt")), "biblov\r\ngenesewv\r\nihsou\r\nxristou\r\n");
    EXPECT_EQ(QString::fromUtf8(Raw("Errors.Txt")),
              "*4487At Mt 1:1 Line: 3 Parsing: 1 <<\\~r(h=ma\\~ 4487 {n-nsn}>>\r\n"
              "3056 At Mt 1:1 Line: 3 Parsing: 1 <<\\~lo/gov\\~ 3056 {n-nsm}>>\r\n");
}
