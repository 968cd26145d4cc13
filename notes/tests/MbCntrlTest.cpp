// Memo positions: the system's offsets (a break counts two) against rows and
// columns and against Qt positions, a control's view kept across a change,
// and the checkpoint stack.
#include "notes/MbCntrl.h"
#include "notes/MemoChkPt.h"
#include "notes/ui/MbCntrlMemo.h"

#include <QPlainTextEdit>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

const QStringList Three{QStringLiteral("In the beginning"), QStringLiteral("God"), QStringLiteral("created.")};

struct TColumnRowCase {
    const char *Name;
    QStringList Lines;
    int Column;
    int Row;
    int Offset;
};

TEST(MbCntrl, MapColumnRow2SelStartCountsBreaksAsTwo)
{
    const TColumnRowCase cases[] = {
        {"empty list", {}, 3, 1, 0},
        {"negative row", Three, 3, -1, 0},
        {"first row start", Three, 1, 0, 0},
        {"first row column", Three, 4, 0, 3},
        {"second row after CR LF", Three, 1, 1, 18},
        {"second row column", Three, 3, 1, 20},
        // The last row takes its column like every other row.
        {"last row column", Three, 5, 2, 23 + 4},
        {"beyond the list", Three, 5, 7, 18 + 5 + 10},
    };
    for (const TColumnRowCase &c : cases)
        EXPECT_EQ(MbCntrl::MapColumnRow2SelStart(c.Lines, c.Column, c.Row), c.Offset) << c.Name;
}

struct TSelStartCase {
    const char *Name;
    QStringList Lines;
    int SelStart;
    int Column;
    int Row;
    bool Result;
};

TEST(MbCntrl, MapSelStart2ColumnRowWalksRows)
{
    const TSelStartCase cases[] = {
        {"offset 0 of one line", {QStringLiteral("Word")}, 0, 1, 0, true},
        {"negative", Three, -1, 1, 0, false},
        {"empty list", {}, 4, 1, 0, false},
        {"the CR of a break stays on its row", Three, 16, 17, 0, true},
        {"a row's length + 1", Three, 17, 18, 0, true},
        {"next row", Three, 18, 1, 1, true},
        {"last row", Three, 25, 3, 2, true},
        {"beyond the end", Three, 400, 8, 2, false},
    };
    for (const TSelStartCase &c : cases) {
        int column = -9, row = -9;
        EXPECT_EQ(MbCntrl::MapSelStart2ColumnRow(c.Lines, c.SelStart, column, row), c.Result) << c.Name;
        EXPECT_EQ(column, c.Column) << c.Name;
        EXPECT_EQ(row, c.Row) << c.Name;
    }
}

TEST(MbCntrl, SystemAndQtPositionsRoundTrip)
{
    const QString text = Three.join(u'\n');
    for (int row = 0; row < Three.size(); ++row)
        for (int column = 1; column <= Three[row].size() + 1; ++column) {
            const int offset = MbCntrl::MapColumnRow2SelStart(Three, column, row);
            const int position = MbCntrl::SystemToQtPosition(text, offset);
            EXPECT_EQ(MbCntrl::QtToSystemPosition(text, position), offset) << row << "/" << column;
        }
    // Between the CR and the LF is the end of the row; beyond the text its end.
    EXPECT_EQ(MbCntrl::SystemToQtPosition(text, 17), 16);
    EXPECT_EQ(MbCntrl::SystemToQtPosition(text, 9999), text.size());
    EXPECT_EQ(MbCntrl::SystemToQtPosition(text, 0), 0);
}

class MemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        memo.setLineWrapMode(QPlainTextEdit::NoWrap);
        memo.resize(300, 120);
        QStringList lines;
        for (int i = 1; i <= 80; ++i)
            lines << QStringLiteral("Verse line %1 of the note").arg(i);
        memo.setPlainText(lines.join(u'\n'));
        memo.show();
    }
    QPlainTextEdit memo;
};

TEST_F(MemoTest, SelectionIsInSystemOffsets)
{
    const int offset = MbCntrl::MapColumnRow2SelStart(MbCntrl::MemoLines(&memo), 7, 3);
    MbCntrl::SetSelection(&memo, offset, 4);
    EXPECT_EQ(memo.textCursor().selectedText(), QStringLiteral("line"));
    EXPECT_EQ(MbCntrl::GetSelStart(&memo), offset);
    EXPECT_EQ(MbCntrl::GetSelLength(&memo), 4);
}

TEST_F(MemoTest, PositionBoxBringsTheRowToTheTop)
{
    const int offset = MbCntrl::MapColumnRow2SelStart(MbCntrl::MemoLines(&memo), 1, 40);
    MbCntrl::MemoPositionBox(&memo, offset);
    EXPECT_EQ(MbCntrl::FirstVisibleRow(&memo), 40);
    EXPECT_EQ(MbCntrl::GetSelStart(&memo), offset);
}

TEST_F(MemoTest, SaveAndRestoreKeepTopRowAndSelectionWhenTextGrowsAbove)
{
    MbCntrl::ScrollRowToTop(&memo, 30);
    const int offset = MbCntrl::MapColumnRow2SelStart(MbCntrl::MemoLines(&memo), 7, 33);
    MbCntrl::SetSelection(&memo, offset, 4);
    MbCntrl::ScrollRowToTop(&memo, 30);
    MbCntrl::TMemoTextPosition position;
    MbCntrl::MemoSavePosition(QStringLiteral("test"), &memo, position);
    EXPECT_EQ(position.FirstVisibleOffset, MbCntrl::MapColumnRow2SelStart(MbCntrl::MemoLines(&memo), 1, 30));

    QTextCursor cursor(memo.document());
    cursor.insertText(QStringLiteral("Inserted above\n"));
    MbCntrl::MemoRestorePosition(QStringLiteral("test"), &memo, position, false);
    EXPECT_EQ(MbCntrl::GetSelStart(&memo), position.SelStart);
    EXPECT_EQ(MbCntrl::GetSelLength(&memo), 4);
    int column = 0, row = 0;
    MbCntrl::MapSelStart2ColumnRow(MbCntrl::MemoLines(&memo), position.FirstVisibleOffset, column, row);
    EXPECT_EQ(MbCntrl::FirstVisibleRow(&memo), row);
}

TEST_F(MemoTest, MouseOffsetStopsBeforeTheEnd)
{
    memo.setPlainText(QStringLiteral("ab\ncd"));
    const int offset = MbCntrl::MemoMouseCaretToSelStart(&memo, QPoint(2000, 2000));
    EXPECT_EQ(offset, 5); // "ab" CR LF "cd" is 6 long
}

TEST(MemoChkPt, UnchangedPushKeepsOneEntryAndRefreshesIt)
{
    QPlainTextEdit memo;
    memo.setPlainText(QStringLiteral("Grace"));
    TCheckPointMemo stack;
    MbCntrl::CheckPointMemoPush(stack, &memo, QStringLiteral("1 1 1"));
    MbCntrl::SetSelection(&memo, 1, 2);
    MbCntrl::CheckPointMemoPush(stack, &memo, QStringLiteral("0 1 0"));
    ASSERT_EQ(stack.CheckPointNumber(), 1);
    EXPECT_EQ(stack.Entries().last().UserData, QStringLiteral("0 1 0"));
    EXPECT_EQ(stack.GetSelStart(), 1);
    EXPECT_EQ(stack.GetSelLength(), 2);
    stack.CheckPointsZeroAllSelLengths();
    EXPECT_EQ(stack.GetSelLength(), 0);
}

TEST(MemoChkPt, SixtyChangesKeepFiftyOneAndUndoStopsAtTheOldest)
{
    QPlainTextEdit memo;
    TCheckPointMemo stack;
    for (int i = 1; i <= 60; ++i) {
        memo.setPlainText(QStringLiteral("Text %1").arg(i));
        MbCntrl::CheckPointMemoPush(stack, &memo, QString());
    }
    EXPECT_EQ(stack.CheckPointNumber(), TCheckPointMemo::MaxCheckPoints);
    EXPECT_EQ(stack.Entries().first().Text, QStringLiteral("Text 10"));
    QString userData;
    for (int i = 0; i < 60; ++i)
        EXPECT_TRUE(MbCntrl::CheckPointMemoPop(stack, &memo, userData));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("Text 10"));
    EXPECT_EQ(stack.CheckPointNumber(), 1) << "the oldest is restored and kept";
}

TEST(MemoChkPt, PopOfAnEmptyStackFails)
{
    QPlainTextEdit memo;
    memo.setPlainText(QStringLiteral("kept"));
    TCheckPointMemo stack;
    QString userData;
    EXPECT_FALSE(MbCntrl::CheckPointMemoPop(stack, &memo, userData));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("kept"));
    EXPECT_EQ(stack.GetSelStart(), 0);
}

} // namespace
