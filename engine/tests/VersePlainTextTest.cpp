// A verse as plain text: written from the decoded words, it is the same text
// as the marked-up verse with its codes taken out, for every kind of word,
// piece and option, and for the modules and hooks it leaves to the marked-up
// text.
#include "VerseTextFixture.h"

#include "core/NeighbourServices.h"
#include "engine/MarkupCodes.h"
#include "engine/VersionStd.h"

namespace VersePlainTextTestUnit {

namespace {

const QString Join = QStringLiteral(" +") + QChar(0x1E);

// The plain text of verse N as the marked-up text gives it.
QString FromMarkup(int n, TDataBaseOptions options, TNotePtr notePtr = 0)
{
    QString markup;
    EXPECT_EQ(DLLVTxt::VerseTxt(VSN, notePtr, n, options, markup, fmRawNothing), DLLVTxt::vtBuilt) << "verse " << n;
    return MarkupCodes::PlainText(markup);
}

QString Plain(int n, TDataBaseOptions options, TNotePtr notePtr = 0)
{
    QString text = QStringLiteral("left over from before");
    EXPECT_EQ(DLLVTxt::VersePlainText(VSN, notePtr, n, options, text), DLLVTxt::vtBuilt) << "verse " << n;
    return text;
}

// Verses whose words, pieces and marks each make the plain text differ from
// the words side by side.
QList<QStringList> HardVerses()
{
    const QString tab = QStringLiteral("a\tb"), noBreak = QStringLiteral("a") + QChar(0xA0) + "b";
    const QString escape = QStringLiteral("  a") + QChar(0x1B) + "b";
    const QString standIn = QStringLiteral("x") + QChar(0x1C) + "y";
    return {
        {"@1", "in", "the", "beginning", "  ,", "@2", "god", " +;", " -(", "said", "  )", "@1", "lord", "  ."},
        {"well", Join, " +-", Join, "known", "and", "@1", "meribah", Join, "@1", "kadesh"},
        // A hyphen after one blank joins the word before it; after two, one
        // blank stays.
        {"x", "-lead", "stone", "  :", "-", "father", "a", " + ", "-b", "-", "-"},
        {"-first", "word"},
        {"loved", "@0", " -{", "@1", "or", "  ,", "cared", "for", "  }", "@0", "the", "world"},
        {"he", "@4", "first", "@4", "second", "@4", "said"},
        {"see", "#12", "and", "a#-#b", "##", "#1a"},
        {"x", escape, "y", standIn, tab, noBreak, "  .  ", "end"},
        {"caf\u00e9", "\u1f10\u03bd", "\u05d0", "\u00ab", "word"},
        // Characters that start codes, marks and doubled brackets.
        {"[and]", "[[lit]]", "<<x>>", "a|b", "||", "|*", "back\\@slash", "\\page", "a<b"},
        {"go", QString(QChar(0x2018)), "now", QString(QChar(0x201C)), "ye"},
        {"  ,", "starts", "with", "a", "piece"},
        {"@S430", "god", "@S8675", "created", "@S9000"},
        {"the", "end", "  .", "the", "end", "  .", "  ;"},
    };
}

} // namespace

TEST_F(VerseTextTest, PlainTextIsTheMarkedUpTextWithoutItsCodes)
{
    TNotePtr notePtr = 0;
    for (const bool unicode : {false, true}) {
        auto source = Coded(HardVerses());
        source.Abbreviation = unicode ? QStringLiteral("UNI") : QStringLiteral("OLD");
        source.Strongs = true;
        source.TotalVerses = int(source.Verses.size()) + 2;   // the last two are empty
        AddCoded(source);
        SelectBible(notePtr);
        // The record stays loaded: the builder reads the attribute from it.
        DLLVrsn::MdsPtr->Version->FVersionStd.SetAttribute(UnicodeCompiled, unicode);
        ASSERT_EQ(DLLVrsn::MdsPtr->Version->IsUnicodeCompiledModule(), unicode);
        const QList<TDataBaseOptions> optionSets{
            {}, {dbFootNotes}, {dbStrongs}, {dbVariants, dbFootNotes}, {dbStrongs, dbFootNotes}};
        // The first reading of a word and a reading from the module's memo.
        for (int pass = 0; pass < 2; ++pass)
            for (const TDataBaseOptions &options : optionSets)
                for (int n = 1; n <= source.TotalVerses; ++n)
                    EXPECT_EQ(Plain(n, options, notePtr), FromMarkup(n, options, notePtr))
                        << "verse " << n << " pass " << pass << (unicode ? " unicode" : "");
        ++notePtr;
    }
}

TEST_F(VerseTextTest, PlainTextOfOrdinaryWordsIsWrittenWithoutTheMarkedUpText)
{
    AddCoded(Coded({{"@1", "in", "the", "beginning", "god", "created", "  ,", "x", "-lead"}}));
    ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, 0, {}, 0));
    DLLVrsn::MdsPtr->Version->FVersionStd.SetAttribute(UnicodeCompiled, false);
    DLLVTxt::Getext(VSN, 0, 1);
    QString text;
    ASSERT_TRUE(DLLVTxt::BldVersePlainText(text));
    EXPECT_EQ(text, "In the beginning god created, x-lead");
    text.clear();
    auto quoted = Coded({{"a", QString(QChar(0x201C)), "b"}});
    quoted.Abbreviation = QStringLiteral("QUO");
    AddCoded(quoted);
    ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, 1, {}, 0));
    DLLVTxt::Getext(VSN, 1, 1);
    EXPECT_FALSE(DLLVTxt::BldVersePlainText(text)) << "an opening quote joins the next word in the marked-up text";
}

// Modules and hooks whose text the plain writer does not follow: the verse
// goes through the marked-up text and reads the same.
TEST_F(VerseTextTest, PlainTextOfOtherModulesComesFromTheMarkedUpText)
{
    struct TCase {
        const char *name;
        std::function<void(TDBControl &)> adjust;
    };
    const QList<TCase> cases{
        {"greek", [](TDBControl &v) { v.SetCodePage(CDPG_Greek); }},
        {"chinese", [](TDBControl &v) { v.SetCodePage(CDPG_Chinese); }},
        {"hebrew", [](TDBControl &v) { v.SetCodePage(CDPG_Hebrew); }},
        {"reversed", [](TDBControl &v) { v.SetReverseTextFlg(true); }},
        {"no spaces", [](TDBControl &v) { v.SetNoSpacesBetweenWordsFlg(true); }},
    };
    TNotePtr notePtr = 0;
    for (const TCase &t : cases) {
        auto source = Coded({{"en", "arch", "  ,", "Kurios", "well-known", "a", "-b"}, {"甲", "乙"}});
        source.Abbreviation = QStringLiteral("M") + QString::number(notePtr);
        source.CaseSensitive = true;
        AddCoded(source);
        ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, notePtr, {}, 0)) << t.name;
        t.adjust(*DLLVrsn::MdsPtr->Version);
        for (int n = 1; n <= 2; ++n)
            EXPECT_EQ(Plain(n, {}, notePtr), FromMarkup(n, {}, notePtr)) << t.name << " verse " << n;
        ++notePtr;
    }

    auto plainWords = Coded({{"a", "b"}});
    plainWords.Abbreviation = QStringLiteral("AB");
    AddCoded(plainWords);
    DLLCalls::HTSelect(DLLCalls::Kinds({DLLCalls::stClipboard}));
    EXPECT_EQ(Plain(1, {}, notePtr), "a b") << "the clipboard's break before the verse";
    DLLCalls::ResetReps();
    Services::LanguageDataQueries.FlagUniqueWords.Set(
        [](TNoteType, TNotePtr, int verse, const QString &text) { return text + "\\@#" + QString::number(verse); });
    EXPECT_EQ(Plain(1, {}, notePtr), "a b#1") << "a hook that changes the text";
    Services::LanguageDataQueries.FlagUniqueWords.Reset();

    QString text = "old";
    EXPECT_EQ(DLLVTxt::VersePlainText(VSN, notePtr, 7, {}, text), DLLVTxt::vtInvalidNumber);
    EXPECT_TRUE(text.isEmpty());
}

} // namespace VersePlainTextTestUnit
