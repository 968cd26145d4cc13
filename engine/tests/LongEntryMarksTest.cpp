// Search marks of an entry longer than the code area the engine starts with:
// the room such an entry grows into must start unmarked, whatever the area
// held before (another search's hits, or memory never written).
#include "VerseTextFixture.h"

#include "engine/DLLCallsSearch.h"
#include "engine/DLLSrch.h"

#include <QRegularExpression>

namespace LongEntryMarksTestUnit {

namespace {

// Past the 32,768 codes the area is first made with, so that both hits lie
// in the room the entry grows into.
constexpr int LongEntryWords = 40000;
constexpr int LightAt = 36001;      // code positions count from 1
constexpr int DarknessAt = 38001;

// The filler words are hot tokens, a byte each, so that the entry stays
// within what one index record can span.
const QStringList Filler =
    QStringLiteral("and god divided the waters which were under the firmament from the waters which were above")
        .split(u' ');

QStringList HotTokens()
{
    QStringList tokens = Filler;
    tokens.removeDuplicates();
    return tokens;
}

QStringList LongEntry()
{
    const QStringList tokens = HotTokens();
    QStringList codes;
    codes.reserve(LongEntryWords);
    for (int i = 0; i < LongEntryWords; ++i)
        codes << QStringLiteral("@H%1").arg(5 + tokens.indexOf(Filler[i % Filler.size()]));
    codes[LightAt - 1] = QStringLiteral("light");
    codes[DarknessAt - 1] = QStringLiteral("darkness");
    return codes;
}

// The words the built text marks as hits.
QStringList MarkedWords(const QString &text)
{
    QStringList words;
    static const QRegularExpression marked(QStringLiteral("\\\\_([^\\\\]*)\\\\_"));
    for (auto it = marked.globalMatch(text); it.hasNext();)
        words << it.next().captured(1);
    return words;
}

// The code positions of the decoded entry that carry a mark.
QList<int> MarkedPositions()
{
    QList<int> marked;
    const int count = DLLInit::TextArea.verse_data.value(0);
    for (int p = 1; p <= count; ++p)
        if (DLLInit::MarkTst(p))
            marked << p;
    return marked;
}

class LongEntryMarksTest : public VerseTextTest {
protected:
    void AddGenesis()
    {
        CodedModuleFixture::TSource source = Coded({LongEntry(), QStringLiteral("and god saw the light").split(u' ')});
        source.HotTokens = HotTokens();
        AddCoded(source);
        ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, 0, {}, 0));
    }

    static TVerseListArray Query(const QString &word)
    {
        TVerseListArray list;
        EXPECT_EQ(DLLSrch::SearchWd(VSN, 0, {}, word, list), DLLSrch::srFound) << word.toStdString();
        return list;
    }

    static QString Hit(int n, const TVerseListArray &list)
    {
        QString text;
        EXPECT_EQ(DLLCallsSearch::VerseSch(VSN, 0, n, {}, text, list, fmRawNothing, true, true, {}),
                  DLLCallsSearch::vsMatch)
            << "entry " << n;
        return text;
    }
};

TEST_F(LongEntryMarksTest, OnlyTheHitsOfTheSearchInHandAreMarked)
{
    AddGenesis();
    ASSERT_EQ(TextCodes(1).size(), LongEntryWords);

    const TVerseListArray light = Query(QStringLiteral("light"));
    EXPECT_EQ(MarkedWords(Hit(1, light)), QStringList{QStringLiteral("light")});
    EXPECT_EQ(MarkedPositions(), QList<int>{LightAt});
    // The next hit is a short entry: the long entry's room is given back with
    // its mark still in it, and taken again when the long entry is read.
    EXPECT_EQ(MarkedWords(Hit(2, light)), QStringList{QStringLiteral("light")});
    EXPECT_EQ(MarkedPositions(), QList<int>{5});

    // Read as plain text, outside any search, the entry has no marks at all.
    QString text;
    ASSERT_EQ(DLLVTxt::VerseTxt(VSN, 0, 1, {}, text, fmRawNothing), DLLVTxt::vtBuilt);
    EXPECT_EQ(MarkedWords(text), QStringList{});
    EXPECT_EQ(MarkedPositions(), QList<int>{});

    const TVerseListArray darkness = Query(QStringLiteral("darkness"));
    EXPECT_EQ(MarkedWords(Hit(2, light)), QStringList{QStringLiteral("light")});
    EXPECT_EQ(MarkedWords(Hit(1, darkness)), QStringList{QStringLiteral("darkness")});
    EXPECT_EQ(MarkedPositions(), QList<int>{DarknessAt});
}

} // namespace

} // namespace LongEntryMarksTestUnit
