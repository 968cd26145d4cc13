// The text box's caret and selection, keys, mouse and wheel, and the word and
// hypertext queries, on John 3 of the compiled King James module and on small
// documents that show one rule each.
#include "textwin/tests/KjvBoxFixture.h"

#include "core/VirtualKeys.h"
#include "testing/TestSupport.h"
#include "textwin/WindowTimer.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <iostream>

using namespace VirtualKeys;

namespace {

// Drives a laid-out text box through its key hooks, synthetic Qt events and direct queries, then
// checks caret, selection, scroll position and the words found. Three coordinate systems meet
// here: token numbers, selection positions, which leave out the marker characters in the text, and
// pixels, which count from the document's top in a token's Location but from the screen's top in
// mouse events. The larger fixtures load John 3 or slices of a longer range; in the slice tests
// the box asks its owner for more text, and the owner loads it from within the message.
constexpr int John3v1 = 26122;   // absolute verse numbers
// 26157 - 26122 + 1 gives the chapter's 36 verses.
constexpr int John3v36 = 26157;

constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers ShiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;

// Button is the one that caused the event, held the state after it: a press passes left and left,
// a release left and none, a move none and left. sendEvent delivers at once, so the effects can be
// checked on return.
void SendMouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, mods);
    QCoreApplication::sendEvent(w, &event);
}

void SendKey(QWidget *w, QEvent::Type type, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QKeyEvent event(type, key, mods);
    QCoreApplication::sendEvent(w, &event);
}

// One wheel notch is 120 in angle. The helper takes angle before pixels, while QWheelEvent wants
// them the other way round.
void SendWheel(QWidget *w, QPoint at, QPoint angle, QPoint pixels = QPoint(), Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWheelEvent event(QPointF(at), QPointF(w->mapToGlobal(at)), pixels, angle, Qt::NoButton, mods, Qt::NoScrollPhase,
                      false);
    QCoreApplication::sendEvent(w, &event);
}

} // namespace

class RichBoxInteractionTest : public KjvBoxTest
{
protected:
    void SetUp() override
    {
        KjvBoxTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be looked up here before the box is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The size is set before the text, so that rows and screens are laid out for 400 by 300.
        // The chapter is given as both the loaded range and the whole range.
        box->resize(400, 300);
        ShowVerses(John3v1, John3v36, John3v1, John3v36);
        ASSERT_TRUE(box->IsTextBoxLoaded());
        ASSERT_TRUE(box->IsScrollBarActive());
    }

    // The key through the box's hook; the key as it comes back (0 = used).
    int Key(int key, Qt::KeyboardModifiers shift = Qt::NoModifier)
    {
        // The hook takes the key by reference and sets it to 0 when it has used it, which is why
        // the parameter is returned afterwards.
        box->HookKeyDown(QStringLiteral("test"), key, shift);
        return key;
    }
    void KeyUp(int key)
    {
        box->HookKeyUp(QStringLiteral("test"), key, Qt::NoModifier);
    }

    // The centre of a token on screen, in client pixels.
    QPoint Centre(int token) const
    {
        const TTokenControl &t = Token(token);
        // Locations count from the top of the document, so the top of the first token on screen is
        // taken off. A token at y 340, 16 high, on a screen that starts at 300 has its centre at
        // 48. The result goes stale when the box scrolls.
        const int top = Token(box->GetTokenControlDisplayPtr()).Location.y();
        return QPoint(t.Location.x() + t.TextSize.x() / 2, t.Location.y() - top + t.TextSize.y() / 2);
    }

    int TokenOnRow(int row, int nth) const
    {
        // Rows count from the first visible line, and a negative row reaches lines scrolled off
        // above. nth counts blanks as tokens too.
        const int line = box->GetFirstVisibleLineNumber() + row;
        return box->LineControl()[line].TokenControlPtr + nth;
    }

    int LastLine() const { return box->LinesInRichBox() - 1; }
};

// ---- Conversions ----------------------------------------------------------------

TEST_F(RichBoxInteractionTest, EveryTokenRoundTripsThroughPointAndCaret)
{
    int checked = 0;
    for (int i = 0; i <= box->HighTokenControl(); ++i) {
        const TTokenControl &t = Token(i);
        // A token without selection length or width has no position or pixel of its own, so there
        // is no unique way back to it.
        if (t.SelLength == 0 || t.TextSize.x() == 0)
            continue;
        ASSERT_EQ(box->SelStartToTokenControlPtr(t.SelStart), i) << i;
        ASSERT_EQ(box->SelStartToPoint(t.SelStart), t.Location) << i;
        ASSERT_EQ(box->PointToTokenControlPtr(t.Location), i) << i;
        const TCaret caret = box->PointToCaret(t.Location);
        ASSERT_EQ(caret.TokenControlPtr, i);
        ASSERT_EQ(box->CaretToSelStart(caret), t.SelStart) << i;
        ASSERT_EQ(box->PointToSelStart(box->CaretToPoint(caret)), t.SelStart) << i;
        // The text index of a token's start holds its first character.
        ASSERT_EQ(box->Text()[box->AdjustSelStartForControlCharacters(t.SelStart)], box->TokenText(i)[0]) << i;
        ASSERT_EQ(box->AdjustSelStartWithoutControlCharacters(box->AdjustSelStartForControlCharacters(t.SelStart)),
                  t.SelStart);
        ++checked;
    }
    EXPECT_GT(checked, 1000);
}

TEST_F(RichBoxTest, MarkersAreSkippedBetweenSelectionPositionsAndTextIndexes)
{
    Show({"a\\par ", "b\\par "});
    // Four characters, two selection positions: the markers sit at indexes 0 and 2, a at 1 and b
    // at 3. Position 0 therefore maps to index 1 and position 1 to index 3.
    ASSERT_EQ(box->Text(), QString(QChar(0xFF42)) + "a" + QChar(0xFF41) + "b");
    EXPECT_EQ(box->AdjustSelStartForControlCharacters(0), 1);
    EXPECT_EQ(box->AdjustSelStartForControlCharacters(1), 3);
    EXPECT_EQ(box->AdjustSelStartWithoutControlCharacters(1), 0);
    EXPECT_EQ(box->AdjustSelStartWithoutControlCharacters(3), 1);
    EXPECT_EQ(box->AdjustSelStartWithoutControlCharacters(0), -1) << "the leading marker has no position";
    EXPECT_EQ(box->LineNumberToSelStart(-1), 0);
    EXPECT_EQ(box->LineNumberToSelStart(1), 1);
    EXPECT_EQ(box->LineNumberToSelStart(40), 2) << "past the last line: the end of the text";
}

TEST_F(RichBoxTest, RightToLeftRightEdgeFindsTheLinesFirstToken)
{
    // The mode is set before the text so that the layout already runs from the right; a line then
    // begins at the canvas's right edge, where its first token is looked for.
    box->SetBiDiMode(true);
    Show({"first line words\\par ", "second\\par "});
    const TTokenControl &second = Token(Find("second"));
    EXPECT_EQ(box->PointToTokenControlPtr(QPoint(box->CanvasWidth(), second.Location.y())), Find("second"));
    EXPECT_EQ(box->PointToTokenControlPtr(QPoint(box->CanvasWidth(), 0)), 0);
}

TEST_F(RichBoxTest, ABoxWithoutTextHasFixedAnswers)
{
    // Show has not run, so there are no tokens. Queries must answer without looking at the token
    // or line tables, and a key must come back unused.
    EXPECT_FALSE(box->IsTextBoxLoaded());
    EXPECT_EQ(box->CaretHeight(TCaret{5, 5, -1}), 17);
    EXPECT_EQ(box->CaretToSelStart(TCaret{5, 5, -1}), 0);
    EXPECT_EQ(box->CaretToTokenControlPtr(TCaret{5, 5, -1}), 0);
    box->PositionCaret(TCaret{5, 5, -1});
    EXPECT_EQ(box->GetRichBoxCaret().TokenControlPtr, -1) << "the empty caret";
    EXPECT_EQ(box->GetSelLength(), 0);
    EXPECT_TRUE(box->GetSelText().isEmpty());
    int key = VK_DOWN;
    box->HookKeyDown("test", key, Qt::NoModifier);
    EXPECT_EQ(key, VK_DOWN);
}

TEST_F(RichBoxInteractionTest, SelectionAcrossVersesCountsNoParagraphBreak)
{
    // On the first screen: "... by night ..." (verse 2) to "3 Jesus".
    ASSERT_GE(Find("night,"), 0);
    box->SimulateTextSelectionFromTokenToToken(Find("night,"), Find("3") + 3);
    const QString text = box->GetSelText();
    const qsizetype breaks = text.count("\r\n");
    ASSERT_GE(breaks, 1) << text.toStdString();
    // A paragraph break is two characters in the copied text but has no selection position: 40
    // characters with one break make a length of 38.
    EXPECT_EQ(box->GetSelLength(), text.size() - 2 * breaks);
    EXPECT_TRUE(text.startsWith("night")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("\r\n3  Jesus")) << text.toStdString();
}

TEST_F(RichBoxInteractionTest, PlacingTheSameCaretTwiceDrawsItOnce)
{
    const TCaret caret = box->PointToCaret(Token(Find("God")).Location);
    box->PositionCaret(caret);
    ASSERT_TRUE(box->IsCaretValid());
    const QRect drawn = box->CaretRectangle();
    EXPECT_EQ(drawn.height(), box->LineControl()[Token(Find("God")).TextBoxLineControlPtr].LineHeight);
    EXPECT_EQ(drawn.width(), box->CaretWidth());
    EXPECT_EQ(box->GetSelStart(), Token(Find("God")).SelStart);
    // The selection start is changed behind the caret's back as a tell-tale: placing the caret
    // again would set it to the start of "God", while an early return leaves it at 0.
    box->SetSelStartVariable(0);
    box->PositionCaret(caret);
    EXPECT_EQ(box->GetSelStart(), 0) << "an unchanged caret is not placed again";
}

// ---- Keys ---------------------------------------------------------------------------

struct TKeyCase {
    const char *Name;
    // Run before the key; each start goes to a known end of the text first, so the cases do not
    // depend on their order.
    std::function<void()> Start;
    int Key;
    Qt::KeyboardModifiers Shift;
    // Expected: text row, column, selection start and length (as the box holds
    // them), the key as it came back; -1 = not checked, -2 = unchanged.
    int Row, Column, SelStart, SelLength, KeyBack;
};

TEST_F(RichBoxInteractionTest, KeyTable)
{
    auto home = [this] { Key(VK_HOME, Ctrl); };
    auto lastLineEnd = [this] {
        Key(VK_END, Ctrl);
        Key(VK_END);
    };
    auto rowOneColumnFive = [this] {
        Key(VK_HOME, Ctrl);
        box->PositionCaretAtText(1, 5);
    };
    auto rowZeroColumnFive = [this] {
        Key(VK_HOME, Ctrl);
        box->PositionCaretAtText(0, 5);
    };
    // KeyBack 0 means the box used the key. Ctrl+W and Alt+Down differ in just that: both leave
    // caret and selection as they were, but Ctrl+W comes back as 0 and Alt+Down unchanged.
    const std::vector<TKeyCase> cases = {
        {"Left at token 0", home, VK_LEFT, None, 0, 0, 0, 0, 0},
        {"Right at the last line's end", lastLineEnd, VK_RIGHT, None, -2, -2, -2, 0, 0},
        {"Right moves one column", rowOneColumnFive, VK_RIGHT, None, 1, 6, -1, 0, 0},
        {"Left moves one column", rowOneColumnFive, VK_LEFT, None, 1, 4, -1, 0, 0},
        {"Home goes to column 0", rowOneColumnFive, VK_HOME, None, 1, 0, -1, 0, 0},
        {"Down keeps the column", rowZeroColumnFive, VK_DOWN, None, 1, 5, -1, 0, 0},
        {"Up keeps the column", rowOneColumnFive, VK_UP, None, 0, 5, -1, 0, 0},
        {"Return goes to column 0 of the next row", rowZeroColumnFive, VK_RETURN, None, 1, 0, -1, 0, 0},
        {"Ctrl+Left outside screen-reader mode", rowOneColumnFive, VK_LEFT, Ctrl, 1, 5, -2, 0, VK_LEFT},
        {"Alt+Down does nothing", rowOneColumnFive, VK_DOWN, Qt::AltModifier, 1, 5, -2, 0, VK_DOWN},
        {"Ctrl+W is swallowed", rowOneColumnFive, 'W', Ctrl, 1, 5, -2, 0, 0},
    };
    for (const TKeyCase &c : cases) {
        SCOPED_TRACE(c.Name);
        c.Start();
        const int row = box->GetTextRow(), column = box->GetTextColumn(), selStart = box->GetSelStart();
        const int back = Key(c.Key, c.Shift);
        // -1 passes unchecked, and -2 compares with the value read before the key. For "Right at
        // the last line's end" row, column and selection start must equal their earlier readings.
        const auto expect = [](int want, int before, int got, const char *what) {
            if (want == -1)
                return;
            EXPECT_EQ(got, want == -2 ? before : want) << what;
        };
        expect(c.Row, row, box->GetTextRow(), "row");
        expect(c.Column, column, box->GetTextColumn(), "column");
        expect(c.SelStart, selStart, box->GetSelStart(), "SelStart");
        expect(c.SelLength, 0, box->GetSelLength(), "SelLength");
        expect(c.KeyBack, c.Key, back, "key");
    }
}

TEST_F(RichBoxInteractionTest, RightAtALineEndGoesToTheNextLine)
{
    Key(VK_HOME, Ctrl);
    Key(VK_END);
    const int endColumn = box->GetTextColumn();
    const int line0 = box->LineControl()[0].TokenControlPtr;
    const int line1 = box->LineControl()[1].TokenControlPtr;
    // Columns are selection positions counted from the row's start. With row 0 starting at 0 and
    // row 1 at 45, the end column is 45, which as a position is also the start of row 1; hence the
    // checks of row and column besides SelStart.
    EXPECT_EQ(endColumn, Token(line1).SelStart - Token(line0).SelStart) << "the end of row 0";
    Key(VK_RIGHT);
    EXPECT_EQ(box->GetTextRow(), 1);
    EXPECT_EQ(box->GetTextColumn(), 0);
    EXPECT_EQ(box->GetSelStart(), Token(line1).SelStart);
    Key(VK_LEFT);
    EXPECT_EQ(box->GetTextRow(), 0) << "Left at column 0 goes back to the end of the line above";
    EXPECT_EQ(box->GetTextColumn(), endColumn);
}

TEST_F(RichBoxInteractionTest, ShiftHomeSelectsFromTheLineStartToTheCaret)
{
    Key(VK_HOME, Ctrl);
    box->PositionCaretAtText(1, 12);
    const int caretToken = box->GetRichBoxCaret().TokenControlPtr;
    const int lineStart = box->LineNumberToSelStart(box->GetFirstVisibleLineNumber() + 1);
    EXPECT_EQ(Key(VK_SHIFT, Shift), 0);
    EXPECT_EQ(Key(VK_HOME, Shift), 0);
    KeyUp(VK_SHIFT);
    EXPECT_EQ(box->GetSelStart(), lineStart);
    // The selection takes the caret's token whole: it runs from the line start to that token's
    // end, even when column 12 lies in the middle of a word.
    EXPECT_EQ(box->SelLengthVariable(), Token(caretToken).SelStart + Token(caretToken).SelLength - lineStart);
    EXPECT_EQ(box->GetSimulationSelStart(), -1) << "releasing Shift ends the keyboard selection";
}

TEST_F(RichBoxInteractionTest, ShiftArrowsSelectWholeTokensDownAndUp)
{
    Key(VK_HOME, Ctrl);
    box->PositionCaretAtText(3, 2);
    const int anchor = box->GetRichBoxCaret().TokenControlPtr;
    Key(VK_SHIFT, Shift);
    Key(VK_DOWN, Shift);
    Key(VK_DOWN, Shift);
    KeyUp(VK_SHIFT);
    EXPECT_EQ(box->GetSelStart(), Token(anchor).SelStart);
    const QString down = box->GetSelText();
    EXPECT_FALSE(down.isEmpty());

    Key(VK_RIGHT);   // clears the selection
    EXPECT_EQ(box->GetSelLength(), 0);
    box->PositionCaretAtText(3, 2);
    Key(VK_SHIFT, Shift);
    Key(VK_UP, Shift);
    KeyUp(VK_SHIFT);
    const QString up = box->GetSelText();
    EXPECT_LT(box->GetSelStart(), Token(anchor).SelStart) << "an upward selection starts above its anchor";
    // The token the selection began in belongs to it in both directions, so an upward selection
    // ends with it.
    EXPECT_TRUE(up.endsWith(box->TokenText(anchor).trimmed())) << up.toStdString();
}

TEST_F(RichBoxInteractionTest, CtrlAAndShiftCtrlEndSelectOnScreen)
{
    Key(VK_HOME, Ctrl);
    // Painted at once so that the first and last token on screen, read next, belong to the view at
    // the top.
    box->PaintRichBoxNow();
    const int first = box->GetTokenControlDisplayPtr();
    const int last = box->GetTokenControlLastDisplayPtr();
    ASSERT_GT(last, first);
    EXPECT_EQ(Key('A', Ctrl), 0);
    EXPECT_EQ(box->GetSelStart(), Token(first).SelStart);
    // Ctrl+A stops at the last token on screen, not at the end of the chapter. The length is that
    // token's end less the first token's start.
    EXPECT_EQ(box->SelLengthVariable(), Token(last).SelStart + Token(last).SelLength - Token(first).SelStart);

    box->PositionCaretAtText(1, 0);
    const int caretToken = box->GetRichBoxCaret().TokenControlPtr;
    EXPECT_EQ(Key(VK_END, ShiftCtrl), 0);
    EXPECT_EQ(box->GetSelStart(), Token(caretToken).SelStart);
    EXPECT_EQ(box->SelLengthVariable(), Token(last).SelStart + Token(last).SelLength - Token(caretToken).SelStart);
    // Copy keys leave the selection alone.
    int copies = 0;
    // Ctrl+C goes to the EditCopy service, here replaced by a counter that refers to a local
    // variable of this test.
    TextWin::Services().EditCopy.Set([&copies] { ++copies; });
    EXPECT_EQ(Key('C', Ctrl), 0);
    EXPECT_EQ(copies, 1);
    EXPECT_GT(box->SelLengthVariable(), 0);
}

TEST_F(RichBoxInteractionTest, HomeAndEndSwapRightToLeft)
{
    Key(VK_HOME, Ctrl);
    box->PositionCaretAtText(1, 5);
    box->SetBiDiMode(true);
    Key(VK_HOME);
    EXPECT_GT(box->GetTextColumn(), 5) << "Home went to the line end";
    Key(VK_END);
    EXPECT_EQ(box->GetTextColumn(), 0) << "End went to the line start";
    box->SetBiDiMode(false);
}

TEST_F(RichBoxInteractionTest, PgDnNearTheEndShowsTheLastScreen)
{
    const int lastScreenTop = box->LinesInRichBox() - box->LinesOnLastScreen();
    int pages = 0;
    while (box->GetFirstVisibleLineNumber() < lastScreenTop && pages < 100) {
        ASSERT_EQ(Key(VK_NEXT), 0);
        ++pages;
    }
    EXPECT_EQ(box->GetFirstVisibleLineNumber(), lastScreenTop);
    // The caret stands on the first line of a screen or the line that would
    // have been first on the next page.
    EXPECT_EQ(box->GetSelStart() , box->LineNumberToSelStart(box->SelStartToLineControlPtr(box->GetSelStart())));
    const int before = box->GetFirstVisibleLineNumber();
    EXPECT_EQ(Key(VK_NEXT), 0);
    EXPECT_EQ(box->GetFirstVisibleLineNumber(), before) << "the last screen stays";
    // The count runs down through zero, so after 12 pages down up to 112 presses are allowed for
    // the way back.
    while (box->GetFirstVisibleLineNumber() > 0 && pages-- > -100)
        Key(VK_PRIOR);
    EXPECT_EQ(box->GetFirstVisibleLineNumber(), 0);
    EXPECT_EQ(box->GetSelStart(), 0);
}

TEST_F(RichBoxInteractionTest, CtrlHomeAndEndAreInertInASlice)
{
    // The threshold turns the box into a slice even though the whole chapter is loaded. Top and
    // end of a slice need not be those of the document, so Ctrl+Home and Ctrl+End come back unused
    // and the view stays.
    box->SetThreshHold(owner.get(), John3v1, John3v36, 1);
    ASSERT_FALSE(box->IsRichBoxFullyLoaded());
    Key(VK_DOWN);
    Key(VK_DOWN);
    const int first = box->GetFirstVisibleLineNumber();
    EXPECT_EQ(Key(VK_END, Ctrl), VK_END);
    EXPECT_EQ(Key(VK_HOME, Ctrl), VK_HOME);
    EXPECT_EQ(box->GetFirstVisibleLineNumber(), first);
}

TEST_F(RichBoxInteractionTest, ScreenReaderModeStepsByWordsAndKeepsSelectionsOnScreen)
{
    Services::Shell.ScreenReaderMode.Set([] { return true; });
    Key(VK_HOME, Ctrl);
    box->PositionCaretAtText(0, 0);
    const int start = box->GetRichBoxCaret().TokenControlPtr;
    EXPECT_EQ(Key(VK_RIGHT, Ctrl), 0);
    // Finds the next word independently of the box: first past the written tokens that go with the
    // starting one, then past the unwritten ones between. For word, blank, word this ends at start
    // + 2.
    int next = start + 1;
    while (Token(next).WriteToken)
        ++next;
    while (!Token(next).WriteToken)
        ++next;
    EXPECT_EQ(box->GetSelStart(), Token(next).SelStart) << "the next word";
    EXPECT_EQ(Key(VK_LEFT, Ctrl), 0);
    EXPECT_EQ(box->GetSelStart(), Token(start).SelStart);

    const int lastRow = box->LinesOnCurrentScreen(box->GetFirstVisibleLineNumber()) - 1;
    box->PositionCaretAtText(lastRow, 0);
    Key(VK_SHIFT, Shift);
    Key(VK_RIGHT, Shift);
    ASSERT_GT(box->GetSelLength(), 0);
    const int firstLine = box->GetFirstVisibleLineNumber();
    const int row = box->GetTextRow();
    // From the last row Down could go on only by scrolling. With a selection in this mode the box
    // does not scroll, so view and row must stay as they were.
    Key(VK_DOWN, Shift);
    EXPECT_EQ(box->GetFirstVisibleLineNumber(), firstLine);
    EXPECT_EQ(box->GetTextRow(), row);
    KeyUp(VK_SHIFT);
}

TEST_F(RichBoxInteractionTest, QtKeyEventsReachTheHooksAndUnusedKeysGoOn)
{
    Key(VK_HOME, Ctrl);
    box->PositionCaretAtText(1, 0);
    SendKey(box, QEvent::KeyPress, Qt::Key_Right);
    SendKey(box, QEvent::KeyRelease, Qt::Key_Right);
    EXPECT_EQ(box->GetTextColumn(), 1);
    SendKey(box, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    SendKey(box, QEvent::KeyPress, Qt::Key_Down, Qt::ShiftModifier);
    SendKey(box, QEvent::KeyRelease, Qt::Key_Down, Qt::ShiftModifier);
    SendKey(box, QEvent::KeyRelease, Qt::Key_Shift);
    EXPECT_GT(box->GetSelLength(), 0);
    // Built by hand because the accepted flag is read after delivery, which SendKey does not give
    // back.
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &f5);
    EXPECT_FALSE(f5.isAccepted()) << "a key the box does not use goes to its owner";
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &down);
    EXPECT_TRUE(down.isAccepted());
}

// ---- Mouse and wheel -------------------------------------------------------------------

TEST_F(RichBoxInteractionTest, MouseTable)
{
    Key(VK_HOME, Ctrl);
    const int god = Find("God");
    const int lineOfGod = Token(god).TextBoxLineControlPtr;
    // The drag below ends three lines down and must stay clear of the last line, where dragging
    // starts to scroll.
    ASSERT_LT(lineOfGod + 3, box->GetLastVisibleLineNumber());

    // A click: the caret at the token's start, nothing selected.
    SendMouse(box, QEvent::MouseButtonPress, Centre(god), Qt::LeftButton, Qt::LeftButton);
    SendMouse(box, QEvent::MouseButtonRelease, Centre(god), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(box->GetSelStart(), Token(god).SelStart);
    EXPECT_EQ(box->GetSelLength(), 0);
    EXPECT_EQ(box->GetRichBoxCaret().TokenControlPtr, god);
    EXPECT_FALSE(box->IsMouseDown());

    // A three-line drag down and the same drag up select the same tokens.
    const int below = box->LineControl()[lineOfGod + 3].TokenControlPtr + 2;
    auto drag = [this](QPoint from, QPoint to) {
        SendMouse(box, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // Four moves instead of one jump; step 4 lands exactly on the target. From x 10 to 50 they
        // go to 20, 30, 40 and 50.
        for (int step = 1; step <= 4; ++step)
            SendMouse(box, QEvent::MouseMove, from + (to - from) * step / 4, Qt::NoButton, Qt::LeftButton);
        SendMouse(box, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    };
    drag(Centre(god), Centre(below));
    const int downStart = box->GetSelStart();
    const QString downText = box->GetSelText();
    EXPECT_EQ(downStart, Token(god).SelStart);
    // Both end tokens count whole, although the drag starts and ends at their centres.
    EXPECT_EQ(box->SelLengthVariable(), Token(below).SelStart + Token(below).SelLength - Token(god).SelStart);
    EXPECT_TRUE(downText.startsWith("God")) << downText.toStdString();
    drag(Centre(below), Centre(god));
    EXPECT_EQ(box->GetSelStart(), downStart);
    EXPECT_EQ(box->GetSelText(), downText) << "an upward drag reads in reading order";

    // Dragging back to the start point selects nothing.
    SendMouse(box, QEvent::MouseButtonPress, Centre(god), Qt::LeftButton, Qt::LeftButton);
    SendMouse(box, QEvent::MouseMove, Centre(below), Qt::NoButton, Qt::LeftButton);
    SendMouse(box, QEvent::MouseMove, Centre(god), Qt::NoButton, Qt::LeftButton);
    SendMouse(box, QEvent::MouseButtonRelease, Centre(god), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(box->GetSelLength(), 0);

    // The right button changes nothing.
    const int selStart = box->GetSelStart();
    SendMouse(box, QEvent::MouseButtonPress, Centre(below), Qt::RightButton, Qt::RightButton);
    SendMouse(box, QEvent::MouseButtonRelease, Centre(below), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(box->GetSelStart(), selStart);
    EXPECT_EQ(box->GetRichBoxCaret().TokenControlPtr, god);

    // A double click goes to the owner as ssDouble.
    TShiftState got;
    box->OnDoubleClick = [&got](TShiftState shift, QPoint) { got = shift; };
    SendMouse(box, QEvent::MouseButtonDblClick, Centre(god), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(got.Contains(ssDouble));
    EXPECT_EQ(box->GetWordAtMousePointer(false), QStringLiteral("God"));
}

TEST_F(RichBoxInteractionTest, DragOntoTheBottomLineScrollsAndGrowsTheSelection)
{
    WindowClock::UseManualClock(true);
    ShowVerses(John3v1, John3v36, John3v1, John3v36);   // the timers start on the manual clock
    Key(VK_HOME, Ctrl);
    const int lastRow = box->LinesOnCurrentScreen(0) - 1;
    const QPoint from = Centre(TokenOnRow(1, 0));
    const QPoint bottom = Centre(TokenOnRow(lastRow, 0));
    SendMouse(box, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    SendMouse(box, QEvent::MouseMove, bottom, Qt::NoButton, Qt::LeftButton);
    ASSERT_EQ(box->GetMouseMoveAutoSelectScroll(), 2);
    ASSERT_TRUE(box->IsTextBoxScrollTimerRunning());
    const int length = box->SelLengthVariable();
    // No further mouse event is sent: the timer alone scrolls the view and extends the selection
    // under the resting pointer.
    WindowClock::Advance(350);
    EXPECT_EQ(box->GetFirstVisibleLineNumber(), 3) << "one line per tick";
    EXPECT_GT(box->SelLengthVariable(), length);
    SendMouse(box, QEvent::MouseButtonRelease, bottom, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(box->IsTextBoxScrollTimerRunning());
    const QString text = box->GetSelText();
    // The button went down on row 1 and the view has moved 3 lines since, so that line is now row
    // 1 - 3 = -2.
    EXPECT_EQ(box->GetSelStart(), Token(TokenOnRow(-2, 0)).SelStart) << text.toStdString();
    WindowClock::UseManualClock(false);
}

TEST_F(RichBoxInteractionTest, WheelScrollsOneLinePerEvent)
{
    Key(VK_HOME, Ctrl);
    const QPoint at(50, 50);
    struct TWheel {
        QPoint Angle, Pixels;
        Qt::KeyboardModifiers Mods;
        int Lines;
    };
    // The order matters, as the view is carried from case to case: two lines down make room for
    // the line up. The amount of angle does not count, -960 being eight notches and still one
    // line. Pixel amounts add up instead: -60 moves nothing, a second -60 completes 120 and moves
    // one line.
    const std::vector<TWheel> wheels = {
        {{0, -120}, {}, None, 1},   {{0, -960}, {}, None, 1},   {{0, 120}, {}, None, -1},
        {{0, -120}, {}, Shift, 0},  {{0, -120}, {}, Qt::AltModifier, 0}, {{0, -120}, {}, Ctrl, 1},
        {{0, 0}, {0, -60}, None, 0}, {{0, 0}, {0, -60}, None, 1},  // a touchpad: two halves make a notch
    };
    for (const TWheel &w : wheels) {
        const int before = box->GetFirstVisibleLineNumber();
        SendWheel(box, at, w.Angle, w.Pixels, w.Mods);
        EXPECT_EQ(box->GetFirstVisibleLineNumber() - before, w.Lines) << w.Angle.y() << " " << w.Pixels.y();
    }
}

TEST_F(RichBoxInteractionTest, WheelAtTheSliceEndAsksTheOwner)
{
    box->SetThreshHold(owner.get(), John3v1, John3v36, 1);
    int reloads = 0;
    // The owner just counts and loads nothing. No event loop runs in this test, so the request has
    // to arrive while the wheel event is being handled.
    owner->OnReload = [&reloads](const TOwnerWindow::TMessage &m) {
        ++reloads;
        EXPECT_EQ(m.WParam, sdScrollDown);
    };
    for (int i = 0; i < 400 && reloads == 0; ++i)
        SendWheel(box, QPoint(50, 50), QPoint(0, -120));
    EXPECT_EQ(reloads, 1);
}

// ---- Word and hypertext --------------------------------------------------------------------

class RichBoxWordTest : public RichBoxTest
{
protected:
    // The word and the hypertext at the token showing Text, the pointer over it.
    QString WordAt(const QString &text, bool lead = false, const QString &extra = QString())
    {
        // The point chooses the token, while the pointer's x decides whether it is over text at
        // all; here it is one pixel inside. The text must be on show, since Find's -1 would go
        // straight in as an index.
        const TTokenControl &t = Token(Find(text));
        box->SetMousePointerCaret(TCaret{t.Location.x() + 1, 0, -1});
        return box->GetWordAtPoint(t.Location, lead, extra);
    }
    QString HypertextAt(const QString &text, bool lead = false)
    {
        const TTokenControl &t = Token(Find(text));
        box->SetMousePointerCaret(TCaret{t.Location.x() + 1, 0, -1});
        return box->GetHypertextAtPoint(t.Location, lead);
    }
};

TEST_F(RichBoxWordTest, WordAndHypertextTable)
{
    const QChar verse(0xFF43);
    Show({"Strong's <0430> here\\par ",
          "note {a} end\\par ",
          "see #Joh 3:16\\par ",
          QStringLiteral("\\b B\\b0 old word\\par "),
          QStringLiteral("\u05E9\u05B8\u05C1:\u05DC\u05D5\u05B9\u05DD heb\\par "),
          "other:word and-dash (Gen 1:1)\\par ",
          // A link written with single backslashes: each reference stays its own.
          "bad #Joh 10:11\\\\ then \\\\#Ps 23:1\\\\ end\\par "});
    struct TCase {
        const char *Token;
        bool Hypertext;
        const char *Want;
    };
    // "3:16" and "#Joh" give the same link because a reference spans several tokens, and "10:11"
    // must stop before #Ps. "old" gives "Bold" since the bold B before it belongs to the same
    // word. A Latin word ends at a colon but not at a hyphen.
    const std::vector<TCase> cases = {
        {"<0430>", false, "0430"},
        {"<0430>", true, "0430"},
        {"{a}", true, "{a}"},
        {"#Joh", true, "#Joh 3:16"},
        {"3:16", true, "#Joh 3:16"},
        {"old", false, "Bold"},
        {"other:word", false, "other"},
        {"and-dash", false, "and-dash"},
        {"(Gen", true, "Gen 1:1"},
        {"10:11", true, "#Joh 10:11"},
        {"#Ps", true, "#Ps 23:1"},
        {"23:1", true, "#Ps 23:1"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Token);
        ASSERT_GE(Find(c.Token), 0);
        EXPECT_EQ(c.Hypertext ? HypertextAt(c.Token) : WordAt(c.Token), QString::fromUtf8(c.Want));
    }
    // A bold first letter: the word comes back whole, without the marker.
    EXPECT_EQ(WordAt("B"), QStringLiteral("Bold"));
    // Hebrew keeps its extra characters; through the caret query the box adds them itself.
    const QString hebrew = QStringLiteral("\u05E9\u05B8\u05C1:\u05DC\u05D5\u05B9\u05DD");
    const int hebrewToken = Find(hebrew);
    ASSERT_GE(hebrewToken, 0);
    box->SetMousePointerCaret(TCaret{Token(hebrewToken).Location.x() + 1, 0, -1});
    EXPECT_EQ(box->GetWordAtCaret(box->PointToCaret(Token(hebrewToken).Location), false), hebrew);
    Q_UNUSED(verse);
}

TEST_F(RichBoxWordTest, PointerRightOfAShortLineFindsNothing)
{
    Show({"short\\par "});
    const TTokenControl &t = Token(Find("short"));
    // 40 pixels past the word's right edge: the point still names the word, so the empty answers
    // come from the pointer.
    box->SetMousePointerCaret(TCaret{t.Location.x() + t.TextSize.x() + 40, 0, -1});
    EXPECT_TRUE(box->GetWordAtPoint(t.Location, false, QString()).isEmpty());
    EXPECT_TRUE(box->GetHypertextAtPoint(t.Location, false).isEmpty());
    for (int x : {0, 5, 10}) {
        box->SetMousePointerCaret(TCaret{x, 0, -1});
        EXPECT_EQ(box->GetWordAtPoint(t.Location, false, QString()), QStringLiteral("short")) << x;
    }
}

TEST_F(RichBoxWordTest, FindTextOfAnAbsentWord)
{
    Show({"Alpha beta\\par ", "Gamma ALPHA\\par "});
    EXPECT_EQ(box->FindText("zeta", 0), -1);
    // A search without a match gives the start less one, so -1 from 0 but 9 from 10. A caller has
    // to compare with the start, not with -1.
    EXPECT_EQ(box->FindText("zeta", 10), 9);
    EXPECT_EQ(box->FindText("alpha", 0), 0);
    // Positions leave out markers: "Alpha beta" fills 0 to 9, "Gamma" starts at 10 and "ALPHA" at
    // 16. A start of 1 is already past the first match.
    EXPECT_EQ(box->FindText("alpha", 1), 16) << "case does not count";
    EXPECT_EQ(box->FindText("gamma", 0), 10);
}

TEST_F(RichBoxInteractionTest, VerseNumbersAndLeadingCodes)
{
    const int sixteen = Find("16");
    box->SetMousePointerCaret(TCaret{Token(sixteen).Location.x() + 1, 0, -1});
    EXPECT_EQ(box->GetWordAtPoint(Token(sixteen).Location, false, QString()), QStringLiteral("16"));
    // With leading codes asked for, the marker character before the verse number comes along.
    EXPECT_EQ(box->GetWordAtPoint(Token(sixteen).Location, true, QString()), QString(QChar(0xFF43)) + "16");
}

TEST_F(RichBoxInteractionTest, HypertextQueriesLeaveTheBoxTextAlone)
{
    // Text, plain text and a copy are recorded before the queries, so that a query that altered
    // the text or its markers would show up in one of the comparisons below.
    const QString text = box->Text();
    const QString plain = box->GetTextBoxText(0, box->GetTextSize());
    box->SimulateTextSelectionFromTokenToToken(Find("2"), Find("3") + 4);
    const QString copy = box->GetSelText();
    ASSERT_TRUE(text.contains(QChar(0xFF42)));
    for (const char *word : {"God", "16", "Nicodemus", "light"}) {
        const int token = Find(word);
        ASSERT_GE(token, 0) << word;
        box->SetMousePointerCaret(TCaret{Token(token).Location.x() + 1, 0, -1});
        EXPECT_FALSE(box->GetHypertextAtPoint(Token(token).Location, true).isEmpty()) << word;
    }
    EXPECT_EQ(box->Text(), text);
    EXPECT_EQ(box->GetTextBoxText(0, box->GetTextSize()), plain);
    // A copy made after the queries still breaks only at paragraphs.
    box->SimulateTextSelectionFromTokenToToken(Find("2"), Find("3") + 4);
    EXPECT_EQ(box->GetSelText(), copy);
}

// ---- Picture ------------------------------------------------------------------------------

TEST_F(RichBoxInteractionTest, TwoLineSelectionWithTheCaretAsAPicture)
{
    // Shown first: showing lays the text out anew, which ends any selection.
    owner->show();
    QCoreApplication::processEvents();
    WaitFor([&] { return !box->IsPaintPending(); });
    Key(VK_HOME, Ctrl);
    const int god = Find("God");
    const int below = box->LineControl()[Token(god).TextBoxLineControlPtr + 1].TokenControlPtr + 4;
    SendMouse(box, QEvent::MouseButtonPress, Centre(god), Qt::LeftButton, Qt::LeftButton);
    SendMouse(box, QEvent::MouseMove, Centre(below), Qt::NoButton, Qt::LeftButton);
    SendMouse(box, QEvent::MouseButtonRelease, Centre(below), Qt::LeftButton, Qt::NoButton);
    box->PositionCaretToSelStart();
    const QImage picture = box->grab().toImage();
    // Highlight behind the selected words, none behind a word outside it.
    const QColor highlight = box->palette().color(QPalette::Highlight);
    const auto highlighted = [&](int token) {
        const QPoint c = Centre(token);
        int n = 0;
        // Samples 13 pixels across the token's middle, one pixel below its top edge. Wanting more
        // than 5 leaves room for pixels the letters cover or a narrow word does not reach.
        for (int dx = -6; dx <= 6; ++dx)
            n += picture.pixelColor(c.x() + dx, Token(token).Location.y() - Token(box->GetTokenControlDisplayPtr()).Location.y() + 1) == highlight;
        return n;
    };
    EXPECT_GT(highlighted(god), 5);
    EXPECT_GT(highlighted(below), 5);
    EXPECT_EQ(highlighted(god - 2), 0);
    EXPECT_EQ(highlighted(below + 2), 0);
    // The caret at the selection start, drawn over the picture.
    const QRect caret = box->CaretRectangle();
    // Centre adds half the token's height and this takes it off again, which leaves the token's
    // top in client pixels.
    EXPECT_EQ(caret.topLeft(), QPoint(Token(god).Location.x(), Centre(god).y() - Token(god).TextSize.y() / 2));
    // The caret is absent from the canvas and drawn when the widget paints, so a pixel inside it
    // differs between the two.
    EXPECT_NE(picture.pixelColor(caret.topLeft() + QPoint(0, 2)), box->Canvas().pixelColor(caret.topLeft() + QPoint(0, 2)));
    const QString dir = KyvTest::BinaryDir() + "/textwin/pictures";
    QDir().mkpath(dir);
    const QString path = dir + "/John3_two_line_selection.png";
    ASSERT_TRUE(picture.save(path));
    std::cout << "picture: " << path.toStdString() << "\n";
}

// ---- Slices ---------------------------------------------------------------------------------

// The owner serves Genesis to Deuteronomy in slices of 120 verses around the
// verse the box asks for, as a passage window does.
class RichBoxSliceTest : public KjvBoxTest
{
protected:
    static constexpr int FirstVerse = 1;      // Genesis 1:1
    static constexpr int LastVerse = 5853;    // Deuteronomy 34:12
    // Neighbouring slices share 200 - 150 = 50 verses: 1 to 200 is followed by 151 to 350. The
    // screen left behind must lie in that overlap, or Step could not find its verse in the new
    // slice.
    static constexpr int SliceSize = 200;
    static constexpr int SliceStep = 150;

    void SetUp() override
    {
        KjvBoxTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        box->resize(520, 900);
        // A passage window moves its slice on by part of its length.
        owner->OnReload = [this](const TOwnerWindow::TMessage &m) {
            ++reloads;
            Load(m.WParam == sdScrollDown ? sliceBase + SliceStep : sliceBase - SliceStep);
        };
        Load(FirstVerse);
    }

    void Load(int base)
    {
        // Keeps the slice inside the range at full length: a base of -149 becomes 1, and 5701
        // becomes 5654, the last that fits 200 verses.
        base = qBound(FirstVerse, base, LastVerse - SliceSize + 1);
        box->HookRichBoxReload("test");
        ShowVerses(base, base + SliceSize - 1, FirstVerse, LastVerse);
        box->SetThreshHold(owner.get(), base, base + SliceSize - 1, 1);
        sliceBase = base;
    }

    int FirstVerseShown() const { return box->LineControlToExternalParagraphNo(box->GetFirstVisibleLineNumber()); }
    int LastVerseShown() const { return box->LineControlToExternalParagraphNo(box->GetLastVisibleLineNumber()); }

    // One key; after a reload the screen must have gone on Lines lines from the
    // verse and line it left.
    void Step(int key, int lines)
    {
        // Line numbers start anew with a new slice, so the place is kept as a verse and a line
        // within it, which can be looked up again after a reload.
        int external = 0, offset = 0;
        box->LineControlToExternalParagraphAndLineNumberOffset(box->GetFirstVisibleLineNumber(), external, offset);
        const int before = reloads;
        const int firstBefore = FirstVerseShown(), lastBefore = LastVerseShown();
        // The hook overwrites its argument, and the direction check below still needs the key.
        int k = key;
        box->HookKeyDown("test", k, Qt::NoModifier);
        ASSERT_EQ(k, 0);
        const int first = FirstVerseShown();
        // A line count of 0 leaves out the exact check; the check on verses below still applies.
        if (reloads != before && lines != 0) {
            const int from = box->ExternalParagraphAndLineNumberOffsetToLineControlPtr(external, offset);
            ASSERT_EQ(box->GetFirstVisibleLineNumber(), from + lines) << "verse " << external << " line " << offset;
        }
        // Downward, the new first verse may be at most one past the old last, so no verse is
        // passed unseen. With 10 to 14 on screen, 15 is allowed and 16 is not. Upward, the new
        // last verse must reach at least the one before the old first.
        if (key == VK_NEXT || key == VK_DOWN)
            ASSERT_TRUE(first >= firstBefore && first <= lastBefore + 1) << firstBefore << ".." << lastBefore << " -> " << first;
        else
            ASSERT_TRUE(first <= firstBefore && LastVerseShown() + 1 >= firstBefore) << firstBefore << " -> " << first;
    }

    int reloads = 0;
    int sliceBase = FirstVerse;
};

TEST_F(RichBoxSliceTest, PagingThroughTheFiveBooksOfMosesAndBack)
{
    int keys = 0;
    while (LastVerseShown() < LastVerse && keys < 4000) {
        const int lines = box->LinesOnCurrentScreen(box->GetFirstVisibleLineNumber());
        // A failed assertion in Step ends Step alone; the wrapper makes it end the test too.
        ASSERT_NO_FATAL_FAILURE(Step(VK_NEXT, lines));
        ++keys;
    }
    EXPECT_EQ(LastVerseShown(), LastVerse);
    // From base 1 to 5654 at 150 a step takes 38 loads, so 30 leaves some room.
    EXPECT_GT(reloads, 30);
    const int down = reloads;
    while (FirstVerseShown() > FirstVerse && keys < 8000) {
        // Up a page: its line count is not known before a reload.
        ASSERT_NO_FATAL_FAILURE(Step(VK_PRIOR, 0));
        ++keys;
    }
    EXPECT_EQ(FirstVerseShown(), FirstVerse);
    EXPECT_GT(reloads - down, 30);
    std::cout << keys << " pages, " << reloads << " slices\n";
}

TEST_F(RichBoxSliceTest, LineByLineAcrossSlices)
{
    // Pages bring the end of the slice near; lines cross it.
    const auto screen = [this] { return box->LinesOnCurrentScreen(box->GetFirstVisibleLineNumber()); };
    // Paging stops with at most three screens left in the slice, before the box asks for more.
    while (box->LinesInRichBox() - box->GetFirstVisibleLineNumber() > 3 * screen())
        ASSERT_NO_FATAL_FAILURE(Step(VK_NEXT, screen()));
    ASSERT_EQ(reloads, 0);
    while (reloads < 1)
        ASSERT_NO_FATAL_FAILURE(Step(VK_DOWN, 1));
    const int at = FirstVerseShown();
    EXPECT_GT(at, SliceStep);
    // Pages up to the top of the new slice, then lines across its start.
    while (box->GetFirstVisibleLineNumber() > 2 * screen() && reloads < 2)
        ASSERT_NO_FATAL_FAILURE(Step(VK_PRIOR, 0));
    ASSERT_EQ(reloads, 1);
    // The view must move exactly one line up across the start of the slice, which Step checks
    // after the reload.
    while (reloads < 2)
        ASSERT_NO_FATAL_FAILURE(Step(VK_UP, -1));
    EXPECT_LT(FirstVerseShown(), at);
}
