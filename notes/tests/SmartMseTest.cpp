// Smart mouse move on plain texts: select, release, click elsewhere.
#include "notes/SmartMse.h"

#include <gtest/gtest.h>

namespace {

class TTextMemo : public SmartMse::TSmartText {
public:
    explicit TTextMemo(const QString &text) : text_(text) {}
    QString Text() const override { return text_; }
    int SelStart() const override { return start_; }
    int SelLength() const override { return length_; }
    void SetSelection(int Start, int Length) override
    {
        start_ = Start;
        length_ = Length;
    }
    void SetText(const QString &Text) override { text_ = Text; }

private:
    QString text_;
    int start_ = 0;
    int length_ = 0;
};

struct TMoveCase {
    const char *Text;
    int SelStart, SelLength; // the stretch selected with the mouse
    int Click;               // where the next click lands
    const char *Expected;
};

// Selects by dragging from SelStart (or, for a drag to the left, from its
// end), releases, then clicks at Click.
QString Move(const TMoveCase &c, bool dragLeft = false, bool analytical = false)
{
    TTextMemo memo(QString::fromUtf8(c.Text));
    SmartMse::SmartMouseClear();
    SmartMse::SetMousePosition(dragLeft ? c.SelStart + c.SelLength : c.SelStart);
    SmartMse::SmartMouseDown(memo, SmartMse::LeftButton, analytical, 0);
    memo.SetSelection(c.SelStart, c.SelLength);
    EXPECT_TRUE(SmartMse::SmartMouseUp(memo, SmartMse::LeftButton, QString(), analytical, 0));
    SmartMse::SetMousePosition(c.Click);
    SmartMse::SmartMouseDown(memo, SmartMse::LeftButton, analytical, 0);
    EXPECT_EQ(SmartMse::MoveStart(), -1);
    return memo.Text();
}

TEST(SmartMseTest, MovesWholeElementsAndMendsTheBlanks)
{
    const TMoveCase cases[] = {
        // a word to the start of the line: no double blank left, a blank after it
        {"alpha beta gamma", 11, 5, 0, "gamma alpha beta"},
        // part of a word moves the whole word, with its italics codes
        {"the \\@grace\\@ of God", 6, 2, 20, "the of God \\@grace\\@"},
        // a word moved to the end
        {"one two three", 0, 3, 13, "two three one"},
        // a footnote travels whole
        {"He went {a note} home.", 10, 2, 0, "{a note} He went home."},
        // clicking inside the stretch moves nothing
        {"alpha beta gamma", 6, 4, 8, "alpha beta gamma"},
    };
    for (const TMoveCase &c : cases)
        EXPECT_EQ(Move(c), QString::fromUtf8(c.Expected)) << c.Text;
}

// In the analytical module "%" and "■" inside a word belong to it; elsewhere
// they start a stretch of their own.
TEST(SmartMseTest, AnalyticalWordsKeepTheirMarks)
{
    const struct {
        TMoveCase Move;
        const char *Plain;
    } cases[] = {
        {{"the hol%y place now", 8, 1, 19, "the place now hol%y"}, "the holplace now %y"},
        {{"ab■cd ef gh", 3, 2, 11, "ef gh ab■cd"}, "abef gh ■cd"},
        // a paste into a word with a mark goes to the word's end, not to the mark
        {{"one two%three four", 0, 3, 9, "two%three one four"}, "two one%three four"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Move(c.Move, false, true), QString::fromUtf8(c.Move.Expected)) << c.Move.Text;
        EXPECT_EQ(Move(c.Move), QString::fromUtf8(c.Plain)) << c.Move.Text;
    }
}

// The analytical module hands the moved text to the language tools twice: the
// copy to insert (without its parsing marker) and, after the move, the whole
// text with the moved footnote's marker to be taken off. A click on the
// stretch itself leaves it trimmed by the first.
TEST(SmartMseTest, AnalyticalMovesPassTheParsingMarkersToTheLanguageTools)
{
    QStringList copies, wholes;
    SmartMse::Hooks().MoveParsingDeleteMarkerFromCopyText.Set([&copies](const QString &moved) {
        copies << moved;
        QString t = moved;
        return t.remove(QStringLiteral("*■7"));
    });
    SmartMse::Hooks().MoveParsingDeleteFootNoteMarkers.Set([&wholes](const QString &moved, const QString &whole) {
        wholes << moved + u'|' + whole;
        return whole;
    });
    EXPECT_EQ(Move({"God created {qal pf}*■7 the heavens", 12, 11, 0, ""}, false, true),
              QStringLiteral("{qal pf} God created the heavens"));
    EXPECT_EQ(copies, QStringList{QStringLiteral("{qal pf}*■7")});
    EXPECT_EQ(wholes, QStringList{QStringLiteral("{qal pf}*■7|{qal pf} God created the heavens")});
    // the plain editor does not call them
    copies.clear();
    wholes.clear();
    EXPECT_EQ(Move({"God created {qal pf}*■7 the heavens", 12, 11, 0, ""}),
              QStringLiteral("{qal pf}*■7 God created the heavens"));
    EXPECT_TRUE(copies.isEmpty());
    EXPECT_TRUE(wholes.isEmpty());
    // a click inside the stretch: nothing moves, the marker goes
    EXPECT_EQ(Move({"God created {qal pf}*■7 the heavens", 12, 11, 15, ""}, false, true),
              QStringLiteral("God created {qal pf} the heavens"));
    EXPECT_TRUE(wholes.isEmpty());
    SmartMse::Hooks().MoveParsingDeleteMarkerFromCopyText.Reset();
    SmartMse::Hooks().MoveParsingDeleteFootNoteMarkers.Reset();
}

TEST(SmartMseTest, ADragToTheLeftRecordsTheSameStretch)
{
    EXPECT_EQ(Move({"alpha beta gamma", 11, 5, 0, ""}, true), QStringLiteral("gamma alpha beta"));
}

TEST(SmartMseTest, ShiftAndKeysCancelButCtrlKeeps)
{
    TTextMemo memo(QStringLiteral("alpha beta gamma"));
    auto select = [&] {
        SmartMse::SmartMouseClear();
        SmartMse::SetMousePosition(6);
        SmartMse::SmartMouseDown(memo, SmartMse::LeftButton, false, 0);
        memo.SetSelection(6, 4);
        SmartMse::SmartMouseUp(memo, SmartMse::LeftButton, QString(), false, 0);
    };
    select();
    EXPECT_FALSE(SmartMse::SmartKeyDown(SmartMse::CtrlKey));
    EXPECT_EQ(SmartMse::MoveEnd(), 10);
    EXPECT_TRUE(SmartMse::SmartKeyDown(0));
    EXPECT_EQ(SmartMse::MoveStart(), -1);

    select();
    SmartMse::SetMousePosition(0);
    EXPECT_FALSE(SmartMse::SmartMouseDown(memo, SmartMse::LeftButton, false, SmartMse::ShiftKey));
    EXPECT_EQ(memo.Text(), QStringLiteral("alpha beta gamma"));
    EXPECT_EQ(SmartMse::MoveStart(), -1);

    select();
    SmartMse::SmartMouseClear(SmartMse::CtrlKey);
    EXPECT_EQ(SmartMse::MoveEnd(), 10);
    EXPECT_FALSE(SmartMse::SmartMouseUp(memo, SmartMse::RightButton, QString(), false, 0));
    EXPECT_EQ(SmartMse::MoveStart(), -1);
}

// One click on a number of the Strong's note set: the number with its
// parsing code, the number alone, or nothing. The parsing test is the
// language tools' (Greek codes above 5624, but not 5625 or 5626).
TEST(SmartMseTest, OneClickSelectsAStrongsNumberWithItsParsingCode)
{
    SmartMse::Hooks().IsVerbParsing.Set([](int number, bool) { return number > 5624 && number != 5625 && number != 5626; });
    struct Case {
        const char *text;
        int caret;
        int pos, length;
    } const cases[] = {
        {"2316 5656 God", 0, 0, 9},  // a word and its parsing code
        {"2316 5656 God", 4, 3, 6},  // just after the number: back one, from there
        {"2316 3588 God", 0, 0, 1},  // the next number is a word's, not a code
        {"2316 0 God", 0, 0, 0},     // "0" after it
        {"2316\n5657", 0, 0, 9},    // the code on the next line
        {"2316God", 0, 0, 1},        // no blank after the digits
        {"God 2316", 1, 1, 0},       // no number at the caret
        {"2316 5625", 0, 0, 1},      // 5625 is no parsing code
    };
    for (const Case &c : cases) {
        int pos = c.caret;
        EXPECT_EQ(SmartMse::StrongsNumbersSelLength(QString::fromUtf8(c.text), pos, true), c.length) << c.text;
        EXPECT_EQ(pos, c.pos) << c.text;
    }

    // In the Strong's note set a click without a selection records the number and its code.
    SmartMse::Hooks().IsStrongsNoteSet.Set([](const QString &abbr) { return abbr == QLatin1String("_AddStrongsToBible"); });
    TTextMemo memo(QStringLiteral("In 2316 5656 beginning"));
    SmartMse::SmartMouseClear();
    SmartMse::SetMousePosition(5);
    SmartMse::SmartMouseDown(memo, SmartMse::LeftButton, false, 0);
    memo.SetSelection(5, 0);
    EXPECT_FALSE(SmartMse::SmartMouseUp(memo, SmartMse::LeftButton, QStringLiteral("MyNotes"), false, 0));
    SmartMse::SetMousePosition(5);
    SmartMse::SmartMouseDown(memo, SmartMse::LeftButton, false, 0);
    memo.SetSelection(5, 0);
    EXPECT_TRUE(SmartMse::SmartMouseUp(memo, SmartMse::LeftButton, QStringLiteral("_AddStrongsToBible"), false, 0));
    EXPECT_EQ(memo.SelStart(), 5);
    EXPECT_EQ(memo.SelLength(), 7);
    SmartMse::SmartMouseClear();
    SmartMse::Hooks().IsStrongsNoteSet.Reset();
    SmartMse::Hooks().IsVerbParsing.Reset();
}

} // namespace
