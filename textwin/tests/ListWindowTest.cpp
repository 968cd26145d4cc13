// Search-hit and cross-reference windows on the compiled King James module:
// their lists, version markers, captions, hits that fail their check, and
// the text their paragraphs hold (RTF with the hits marked, never the
// module's codes); a search window over a commentary.
#include "textwin/tests/KjvNoteSetFixture.h"

#include "engine/DLLCallsHT.h"
#include "engine/DLLSrch.h"
#include "search/SrchXref.h"
#include "textwin/ui/DispNote.h"
#include "textwin/ui/DispSrch.h"
#include "textwin/ui/DispTxt.h"
#include "textwin/ui/DispXref.h"
#include "textwin/ui/RichBox.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QDir>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace ListWindowTestUnit {

namespace {

constexpr int Genesis1v1 = 1;
constexpr int John1v1 = 26046;
constexpr int John3v16 = 26137;
constexpr int Psalm23v1 = 14237;

// How the output chosen in the markup table marks a search hit ("\_"):
// the first applying entry's opening and closing texts.
QPair<QString, QString> HitMarks()
{
    const DLLCalls::TReps &reps = DLLCalls::Reps();
    for (int i = 0; i <= reps.LastEntry; ++i) {
        const DLLCalls::TReplacements &entry = reps.Entry[size_t(i)];
        if (entry.Key != 0 && (entry.Key & reps.Key) == entry.Key && entry.SearchString == QLatin1String("\\_"))
            return {entry.FirstTime, entry.SecondTime};
    }
    return {};
}

// Every paragraph of the window is one line of RTF, with none of the
// module's own codes left in it.
void ExpectRtfParagraphs(const TMdiChild *child, const char *window)
{
    const TMwpCntrl &memo = child->MwpCntrl;
    ASSERT_GT(memo.MemoMaxParaNo, 1) << window;
    for (int i = 1; i < memo.MemoMaxParaNo; ++i) {
        const QString &line = memo.MemoLines[i];
        for (const char *code : {"||", "\\_", "\\!", "\\@", "\\%", "\\$"})
            EXPECT_FALSE(line.contains(QLatin1String(code)))
                << window << " paragraph " << i << " keeps " << code << ": " << line.toStdString();
        EXPECT_TRUE(line.endsWith(QLatin1String("\\par "))) << window << " paragraph " << i << ": " << line.toStdString();
    }
}

} // namespace

TEST(DispSrchListTest, TakingAHitOffKeepsTheTrailerBehindTheRest)
{
    using DispSrch::DispSrch_VLstClr;
    struct {
        TVerseListArray list;
        int index;
        TVerseListArray after;
    } const cases[] = {
        {{3, 10, 20, 30, 2, 7, 8}, 3, {2, 10, 20, 2, 7, 8}}, // the last hit: the trailer moves down whole
        {{3, 10, 20, 30, 2, 7, 8}, 1, {2, 20, 30, 2, 7, 8}},
        {{3, 10, 20, 30}, 2, {2, 10, 30}},                    // no trailer
        {{1, 10}, 1, {0}},
        {{3, 10, 20, 30, 2, 7, 8}, 0, {3, 10, 20, 30, 2, 7, 8}}, // outside 1..count: unchanged
        {{3, 10, 20, 30, 2, 7, 8}, 4, {3, 10, 20, 30, 2, 7, 8}},
        {{0}, 1, {0}},
    };
    for (const auto &c : cases) {
        TVerseListArray list = c.list;
        DispSrch_VLstClr(list, c.index);
        EXPECT_EQ(list, c.after) << "index " << c.index << " of a list of " << c.list.size();
    }
}

class ListWindowTest : public KjvWindowFixture {
protected:
    void TearDown() override
    {
        DLLSrch::ClearRange();
        KjvWindowFixture::TearDown();
    }

    TMdiChild *Xref(const TVerseListArray &list, int verse, const QString &title = QString())
    {
        MdiCTL::TB_Xref(nullptr, list, 0, verse, {}, {}, false, false, title);
        auto *child = qobject_cast<TMdiChild *>(host->Child);
        if (child && !made.contains(child))
            made.append(child);
        return child;
    }

    TMdiChild *Search(const QString &words)
    {
        DLLSrch::ClearRange();
        TVerseListArray list;
        EXPECT_EQ(DLLSrch::SearchWd(VSN, 0, {}, words, list), 0);
        hits = list;
        return SearchList(words, list);
    }

    // A search window over List, a search for Words.
    TMdiChild *SearchList(const QString &words, const TVerseListArray &list)
    {
        KyvTypes::SearchVerseList = list;
        host->search_text = words;
        MdiCTL::TB_Srch(nullptr, VSN, 0, {}, false);
        TMdiChild *child = MdiCTL::GetActiveChild();
        if (child && !made.contains(child))
            made.append(child);
        return child;
    }

    // The engine's list Found with Hits in place of its own hits (sorted),
    // its trailer behind them.
    static TVerseListArray WithHits(const TVerseListArray &found, TVerseListArray hits)
    {
        std::sort(hits.begin(), hits.end());
        TVerseListArray list{int(hits.size())};
        list += hits;
        list += found.mid(found.value(0) + 1);
        return list;
    }

    TVerseListArray hits;
};

TEST_P(ListWindowTest, ACrossReferenceListShowsItsVersesWithPositionAndCount)
{
    TMdiChild *child = Xref({3, Genesis1v1, John1v1, John3v16}, John1v1);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->FormId, ctXRF);
    EXPECT_EQ(child->MwpCntrl.MemoMaxParaNo - 1, 3) << "a short list loads whole";
    EXPECT_TRUE(child->MwpCntrl.MemoLines[2].contains("In the beginning was the Word"));
    EXPECT_TRUE(child->FormCaption.contains("<Joh 1:1>")) << child->FormCaption.toStdString();
    EXPECT_TRUE(child->FormCaption.contains("(2/3)")) << child->FormCaption.toStdString();

    DispXref::DispXref_FormTitle(child, Psalm23v1);
    EXPECT_TRUE(child->FormCaption.contains("(3/3)")) << "a verse not listed: the last index; "
                                                      << child->FormCaption.toStdString();
    Xref({1, John3v16}, John3v16, QStringLiteral("Love"));
    EXPECT_TRUE(child->FormCaption.contains("<Love> (1/1)")) << "the caller's title; "
                                                            << child->FormCaption.toStdString();
}

TEST_P(ListWindowTest, VersionMarkersChooseTheVersionAndAListOfMarkersOnlyCloses)
{
    engine.AddBible(QStringLiteral("ASV"), mcBible);
    engine.AddBible(QStringLiteral("WEB"), mcBible);
    const TNotePtr third = engine.AddBible(QStringLiteral("YLT"), mcBible);
    ASSERT_EQ(third, 3);
    TMdiChild *child = Xref({3, DispXref::FirstVersionMarker + 3, John3v16, Psalm23v1}, John3v16);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->NotePtr, 3);
    EXPECT_EQ(child->GetVersionId(), 3);
    EXPECT_EQ(child->VerseList, TVerseListArray({2, John3v16, Psalm23v1})) << "the marker leaves the list";
    EXPECT_TRUE(child->FormCaption.startsWith("(YLT")) << child->FormCaption.toStdString();
    EXPECT_TRUE(child->FormCaption.contains("(1/2)")) << child->FormCaption.toStdString();

    child->VerseList = {2, DispXref::FirstVersionMarker + 1, DispXref::FirstVersionMarker};
    EXPECT_FALSE(DispXref::DispXref_FormInit(child)) << "nothing left to show";
    EXPECT_EQ(child->VerseList, TVerseListArray({0}));
    EXPECT_FALSE(DispXref::DispXref_FormLoadVerse(child, 1, 1, 0, false)) << "no entry to read";
}

TEST_P(ListWindowTest, ASearchWindowShowsTheEnginesHitsAndKeepsItsTrailer)
{
    TMdiChild *child = Search(QStringLiteral("beginning"));
    ASSERT_NE(child, nullptr);
    ASSERT_GT(hits.value(0), 1);
    const int count = hits[0];
    EXPECT_EQ(child->FormId, ctSCH);
    EXPECT_EQ(child->VerseList[0], count) << "every hit passes the check";
    EXPECT_EQ(child->SearchPtr, count + 1) << "a module without footnotes or variants: all verified at once";
    EXPECT_TRUE(child->FormCaption.contains(QStringLiteral("(1/%1) <beginning>").arg(count)))
        << child->FormCaption.toStdString();
    EXPECT_TRUE(child->MwpCntrl.MemoLines[1].contains("beginning")) << child->MwpCntrl.MemoLines[1].toStdString();

    int key = VK::End;
    SrchXref::SrchXref_FormKeyDown(*child, key, true, false, false);
    EXPECT_EQ(child->IndexPtr, count) << "Ctrl+End reaches the last hit";
    EXPECT_EQ(child->GetNoteNmbr(), hits[count]);

    const TVerseListArray trailer = hits.mid(count + 1);
    ASSERT_FALSE(trailer.isEmpty()) << "the engine's list carries its trailer";
    key = 46; // Delete
    SrchXref::SrchXref_FormKeyDown(*child, key, false, false, false);
    EXPECT_EQ(child->VerseList[0], count - 1);
    EXPECT_EQ(child->VerseList.mid(count), trailer) << "the trailer follows the remaining hits";
    EXPECT_EQ(child->GetNoteNmbr(), hits[count - 1]);
}

// A phrase's hits are checked against the verses' text as the window reaches
// them: a verse put among the hits without the phrase leaves the list.
TEST_P(ListWindowTest, HitsThatFailTheirCheckLeaveTheListAndAllFailedGoesBack)
{
    TVerseListArray found;
    DLLSrch::ClearRange();
    ASSERT_EQ(DLLSrch::SearchPh(VSN, 0, {}, QStringLiteral("the beginning"), found), 0);
    const int count = found.value(0);
    ASSERT_GT(count, 1);
    const QList<int> strays{Genesis1v1 + 1, Psalm23v1, John3v16};
    for (int verse : strays)
        ASSERT_FALSE(found.mid(1, count).contains(verse)) << verse;
    TMdiChild *child = SearchList(QStringLiteral("the beginning"), WithHits(found, found.mid(1, count) + strays));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->VerseList[0], count) << "the verses without the phrase left the list";
    EXPECT_EQ(child->VerseList.mid(1, count), found.mid(1, count));
    EXPECT_EQ(child->VerseList.mid(count + 1), found.mid(count + 1)) << "the trailer stays behind the hits";

    // A second search whose hits all fail: the window takes its previous
    // list back from its history.
    TVerseListArray other;
    ASSERT_EQ(DLLSrch::SearchPh(VSN, 0, {}, QStringLiteral("the firmament"), other), 0);
    const TVerseListArray failing = WithHits(other, {Psalm23v1, John3v16});
    ASSERT_EQ(DispNote::HistoryCount(child), 0);
    EXPECT_EQ(SearchList(QStringLiteral("the firmament"), failing), child) << "the search window is reused";
    EXPECT_EQ(child->VerseList[0], count) << "no hit survived: the previous list came back";
    EXPECT_TRUE(child->FormCaption.contains(QStringLiteral("(1/%1) <the beginning>").arg(count)))
        << child->FormCaption.toStdString();
    EXPECT_EQ(DispNote::HistoryCount(child), 0) << "the entry went back into the window";

    // Without history the window closes instead.
    QPointer<TMdiChild> window(child);
    PassCloseDelay();
    child->VerseList = failing;
    child->SearchPtr = 1;
    EXPECT_FALSE(DispSrch::DispSrch_FormInit(child));
    QCoreApplication::sendPostedEvents(child);
    FlushDeletes();
    EXPECT_TRUE(window.isNull());
}

// The keys a user presses in a search window, sent to its text box as the
// keyboard sends them: Ctrl+End ends on the last hit even when the last hits
// share the last screen (the box cannot put the last one at the top), and
// Enter opens the hit the window names in its caption in a passage window.
TEST_P(ListWindowTest, CtrlEndEndsOnTheLastHitAndEnterOpensTheCurrentHit)
{
    TMdiChild *child = Search(QStringLiteral("firmament"));
    ASSERT_NE(child, nullptr);
    const int count = hits.value(0);
    ASSERT_GT(count, 6);
    child->Frame()->resize(640, 480);
    QCoreApplication::processEvents();
    TRichBox *box = child->MWPBox;
    ASSERT_TRUE(box->IsScrollBarActive()) << "the hits fill more than one screen";
    const auto keys = [&](int qtKey, Qt::KeyboardModifiers modifiers) {
        QKeyEvent press(QEvent::KeyPress, qtKey, modifiers);
        QCoreApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers);
        QCoreApplication::sendEvent(box, &release);
        QCoreApplication::processEvents();
        WindowClock::Advance(1000);
        QCoreApplication::processEvents();
    };
    const QString last = QStringLiteral("(%1/%1)").arg(count);

    keys(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(child->IndexPtr, count);
    EXPECT_TRUE(child->FormCaption.contains(last)) << child->FormCaption.toStdString();
    EXPECT_EQ(child->CurrentVerse(), hits[count]) << "the caret stands on the last hit";

    keys(Qt::Key_Return, Qt::NoModifier);
    TMdiChild *passage = MdiCTL::GetActiveChild();
    ASSERT_NE(passage, nullptr);
    if (!made.contains(passage))
        made.append(passage);
    EXPECT_EQ(passage->FormId, ctVSN) << "Enter opens the hit, it looks no word up";
    EXPECT_EQ(passage->GetNoteNmbr(), hits[count]);
    for (const Platform::TDialogRequest &request : dialogs->Shown())
        ADD_FAILURE() << "a message: " << request.Text.toStdString();

    keys(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(child->IndexPtr, 1) << "Ctrl+Home goes back to the first hit";
    EXPECT_TRUE(child->FormCaption.contains(QStringLiteral("(1/%1)").arg(count))) << child->FormCaption.toStdString();
}

TEST_P(ListWindowTest, SearchAndCrossReferenceParagraphsAreRtfWithTheHitsMarked)
{
    TMdiChild *child = Search(QStringLiteral("love"));
    ASSERT_NE(child, nullptr);
    ASSERT_GT(hits.value(0), 1);
    ExpectRtfParagraphs(child, "search window");
    const QPair<QString, QString> marks = HitMarks();
    ASSERT_FALSE(marks.first.isEmpty()) << "search hits are marked in verse text";
    const QRegularExpression hit(QRegularExpression::escape(marks.first) + QStringLiteral("love") +
                                     QRegularExpression::escape(marks.second),
                                 QRegularExpression::CaseInsensitiveOption);
    // The reference stands in the small font between its two markers, then
    // the text goes on in the normal size.
    const DLLCalls::TReps &reps = DLLCalls::Reps();
    const QRegularExpression reference(QStringLiteral("^\\\\li360\\\\fi-360 .*") +
                                       QRegularExpression::escape(reps.SmallFont) +
                                       QStringLiteral("\uFF43(\\w+ \\d+:\\d+)\uFF43") +
                                       QRegularExpression::escape(reps.NormalFont));
    const TMwpCntrl &memo = child->MwpCntrl;
    for (int i = 1; i < memo.MemoMaxParaNo; ++i) {
        const QString &line = memo.MemoLines[i];
        EXPECT_TRUE(line.contains(hit)) << i << ": " << line.toStdString();
        const QRegularExpressionMatch match = reference.match(line);
        ASSERT_TRUE(match.hasMatch()) << i << ": " << line.toStdString();
        EXPECT_EQ(match.captured(1), DispTxt::VrsToRef(VSN, 0, child->VerseList[i])) << i;
    }
    EXPECT_TRUE(memo.MemoLines[1].contains(QStringLiteral("\uFF43Ge 27:4\uFF43")))
        << "the first hit of the module: " << memo.MemoLines[1].toStdString();

    // On screen: the references and the words, none of the codes.
    child->Frame()->resize(640, 400);
    QCoreApplication::processEvents();
    child->MWPBox->PaintRichBoxNow();
    const QString shown = child->MWPBox->GetPlainTextForClipBoard();
    EXPECT_TRUE(shown.contains(QStringLiteral("Ge 27:4"))) << shown.left(200).toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("such as I love, and bring it to me"))) << shown.left(200).toStdString();
    for (const char *code : {"||", "\\_", "\\!", "\\par"})
        EXPECT_FALSE(shown.contains(QLatin1String(code))) << code << " shown: " << shown.left(200).toStdString();
    const QString folder = KyvTest::BinaryDir() + QStringLiteral("/textwin/pictures");
    QDir().mkpath(folder);
    EXPECT_TRUE(child->Frame()->grab().save(folder + QStringLiteral("/LoveSearchWindow%1.png").arg(GetParam() ? "Mdi" : "")));

    TMdiChild *xref = Xref({3, Genesis1v1, John1v1, John3v16}, John1v1);
    ASSERT_NE(xref, nullptr);
    ExpectRtfParagraphs(xref, "cross-reference window");
    EXPECT_TRUE(xref->MwpCntrl.MemoLines[3].contains(QStringLiteral("\uFF43Joh 3:16\uFF43")))
        << xref->MwpCntrl.MemoLines[3].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Modes, ListWindowTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Mdi" : "Plain"; });

// A search over a commentary: its hits are extracts and take the note-search
// codes (the prefix's small-font codes dropped, the extract between ellipses).
class NoteSearchWindowTest : public KjvNoteSetFixture {
protected:
    void TearDown() override
    {
        DispSrch::SearchHitCalls.VerseSch.Reset();
        DispSrch::SearchHitCalls.NeedsElimination.Reset();
        KjvNoteSetFixture::TearDown();
    }
};

TEST_P(NoteSearchWindowTest, ACommentarysHitsAreNoteSearchRtf)
{
    const TNotePtr set = CreateSet(QStringLiteral("Com"), mcNotes);
    Write(NTS, set, John3v16, {"God so loved the world: a note."});
    DispSrch::SearchHitCalls.NeedsElimination.Set([](TNoteType, TNotePtr) { return false; });
    // The engine's hit as it leaves the search of a compiled commentary,
    // converted through the table the window chose. The text note set only
    // stands in for one: the search dialog offers compiled modules only, and
    // the engine reads a text set's entries from the current Bible, so the
    // engine's own hit for this set would be the Bible verse.
    DispSrch::SearchHitCalls.VerseSch.Set([](TNoteType, TNotePtr, int, TDataBaseOptions, QString &text,
                                             const TVerseListArray &, TFormatType, bool, bool, const TAltVersion &) {
        text = DLLCalls::HTStr(QStringLiteral("||\\!\uFF43Joh 3:16\uFF43\\! \x1FGod so \\_loved\\_ the world\x1F||"));
        return 0;
    });
    KyvTypes::SearchVerseList = {1, John3v16};
    host->search_text = QStringLiteral("loved");
    MdiCTL::TB_Srch(nullptr, NTS, set, {}, false);
    TMdiChild *child = MdiCTL::GetActiveChild();
    ASSERT_NE(child, nullptr);
    made.append(child);
    ASSERT_EQ(child->FormId, ctSCH);
    ExpectRtfParagraphs(child, "commentary search window");
    const QString &line = child->MwpCntrl.MemoLines[1];
    const QPair<QString, QString> marks = HitMarks();
    ASSERT_FALSE(marks.first.isEmpty());
    EXPECT_TRUE(line.contains(marks.first + "loved" + marks.second)) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("\uFF43Joh 3:16\uFF43 ")))
        << "the reference in the text's own size: " << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("\u2026 God so"))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("the world \u2026"))) << line.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Modes, NoteSearchWindowTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Mdi" : "Plain"; });

} // namespace ListWindowTestUnit
