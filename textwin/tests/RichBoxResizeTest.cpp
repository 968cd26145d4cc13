// A text box resized: a height-only change keeps the laid-out lines and
// paints what a fresh layout at the new size paints; a change that moves the
// lines lays them out again. Hebrew in a left-to-right line is reversed by
// the box unless the module stores it reversed.
#include "textwin/tests/RichBoxFixture.h"

#include <QResizeEvent>
#include <QScrollBar>

namespace {

const QString Sentence = "In the beginning God created the heaven and the earth. And the earth was without form, "
                         "and void; and darkness was upon the face of the deep.";

QStringList Verses(int count)
{
    QStringList verses;
    for (int i = 1; i <= count; ++i)
        verses << QString::number(i) + " " + Sentence + "\\par ";
    return verses;
}

// The box sized as a shown box is (a hidden one hears of it when shown).
void Resize(TRichBox *box, QSize size)
{
    const QSize old = box->size();
    box->resize(size);
    QResizeEvent sized(size, old);
    QCoreApplication::sendEvent(box, &sized);
}

} // namespace

class RichBoxResizeTest : public RichBoxTest
{
protected:
    // A second box laid out from the start at Size, with the same document.
    std::unique_ptr<TRichBox> Fresh(const QStringList &paragraphs, QSize size)
    {
        auto fresh = std::make_unique<TRichBox>(owner.get());
        fresh->setGeometry(QRect(QPoint(0, 0), size));
        fresh->HookRichBoxCreate("test", wcPassageWindow);
        QStringList lines{TestHeader()};
        lines += paragraphs;
        lines << "}";
        fresh->SetLines(lines);
        fresh->SetScrollBarSmallChange(1);
        fresh->HookRichBoxShow("test");
        return fresh;
    }

    static std::string Tables(TRichBox *b)
    {
        QStringList tables = b->LineControlToTStrings();
        tables << "bar=" + QString::number(b->IsScrollBarActive()) + " canvas=" + QString::number(b->CanvasWidth()) +
                      " page=" + QString::number(b->GetScrollBarPageSize()) +
                      " extent=" + QString::number(b->TextBoxDataExtent().x()) + "," +
                      QString::number(b->TextBoxDataExtent().y());
        if (b->IsScrollBarActive())
            tables << "range=" + QString::number(b->LineScrollBar()->maximum()) +
                          " step=" + QString::number(b->LineScrollBar()->pageStep());
        return tables.join('\n').toStdString();
    }
};

// Each row: a document, the size it is laid out at, the size it is then
// given, and whether that lays the lines out again.
TEST_F(RichBoxResizeTest, AHeightOnlyResizeKeepsTheLinesAndPaintsAsAFreshLayout)
{
    struct Case {
        const char *what;
        int verses;
        QSize from, to;
        bool laidOutAgain;
    };
    const Case cases[] = {
        {"a long text, lower", 40, {400, 300}, {400, 200}, false},
        {"a long text, taller but still longer than the box", 40, {400, 300}, {400, 500}, false},
        {"a short text without a bar, taller (the bar is measured with again)", 2, {400, 300}, {400, 600}, true},
        {"a short text, lower than the text: the bar comes", 2, {400, 300}, {400, 40}, true},
        {"a long text, taller than the text: the bar goes", 6, {400, 300}, {400, 2000}, true},
        {"a long text, narrower", 40, {400, 300}, {300, 300}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList document = Verses(c.verses);
        box->setGeometry(QRect(QPoint(0, 0), c.from));
        Show(document);
        box->PaintRichBoxNow();
        const int layouts = box->LayoutCount();
        Resize(box, c.to);
        EXPECT_EQ(box->LayoutCount() > layouts, c.laidOutAgain);
        EXPECT_TRUE(box->IsPaintPending());
        box->PaintRichBoxNow();

        const std::unique_ptr<TRichBox> fresh = Fresh(document, c.to);
        fresh->PaintRichBoxNow();
        EXPECT_EQ(Tables(box), Tables(fresh.get()));
        ASSERT_EQ(box->Canvas().size(), c.to);
        EXPECT_TRUE(box->Canvas() == fresh->Canvas());
    }
}

// Shown, then sized again and again in height as a window settles: the
// lines are laid out once.
TEST_F(RichBoxResizeTest, AWindowSettlingInHeightLaysItsLinesOutOnce)
{
    box->setGeometry(0, 0, 400, 300);
    Show(Verses(40));
    const int layouts = box->LayoutCount();
    for (int height : {280, 320, 150, 478, 300})
        Resize(box, QSize(400, height));
    EXPECT_EQ(box->LayoutCount(), layouts);
}

// A Hebrew word with punctuation in an English line: the box makes the word
// a token of its own and reverses it, unless the module stores its Hebrew
// reversed (the flag), when the word is laid out as it stands. The flag is
// asked once for a layout, not for each word.
TEST_F(RichBoxResizeTest, HebrewIsReversedWhereTheFlagSaysTheTextIsNotStoredReversed)
{
    const QString hebrew = QString::fromUtf8("\u05D1\u05E8\u05D0\u05E9\u05D9\u05EA");   // bereshit
    const QString sentence = "In the beginning \\f2 (" + hebrew + "),\\f1  God created " + Sentence;
    for (const bool storedReversed : {false, true}) {
        SCOPED_TRACE(storedReversed ? "stored reversed" : "stored in reading order");
        int asked = 0;
        TextWin::Services().ReverseHebrewTextFlg.Set([&asked, storedReversed] {
            ++asked;
            return storedReversed;
        });
        QStringList document;
        for (int i = 0; i < 20; ++i)
            document << sentence + "\\par ";
        Show(document);
        ASSERT_GT(box->HighTokenControl(), 400);
        EXPECT_LE(asked, 4) << "asked for " << box->HighTokenControl() + 1 << " tokens";
        EXPECT_EQ(Find(hebrew) >= 0, !storedReversed);
        EXPECT_EQ(Find("(" + hebrew + "),") >= 0, storedReversed);
        if (!storedReversed) {
            const int at = Find(hebrew);
            EXPECT_EQ(box->TokenText(at - 1), "(");
            EXPECT_EQ(box->TokenText(at + 1), "),");
        }
    }
}

// Layouts that wait for the show, as they do for the windows a start makes
// behind its hidden main window; turned off again however a test ends.
struct TLayoutsWaitForShow {
    TLayoutsWaitForShow() { TRichBox::SetLayoutWaitsForShow(true); }
    ~TLayoutsWaitForShow() { TRichBox::SetLayoutWaitsForShow(false); }
};

// Made behind a hidden window: a first document at a first size, a second
// document and a new size lay nothing out and paint nothing; shown, the box
// lays its lines out once, at the size it is shown at, and paints what a box
// laid out there from the start paints.
TEST_F(RichBoxResizeTest, ABoxMadeBehindAHiddenWindowLaysOutOnceWhenShown)
{
    {
        TLayoutsWaitForShow waiting;
        box->setGeometry(0, 0, 200, 100);
        Show(Verses(3));
        Show(Verses(40));
        Resize(box, QSize(400, 300));
        EXPECT_EQ(box->LayoutCount(), 0);
        EXPECT_TRUE(box->IsLayoutWaiting());
        EXPECT_FALSE(box->IsTextBoxLoaded());
        box->PaintRichBoxNow();
        EXPECT_EQ(box->PaintCount(), 0);

        owner->resize(400, 300);
        owner->show();
        EXPECT_EQ(box->LayoutCount(), 1);
    }
    EXPECT_EQ(box->LayoutCount(), 1);
    EXPECT_FALSE(box->IsLayoutWaiting());
    ASSERT_TRUE(box->IsPaintPending());
    box->PaintRichBoxNow();
    EXPECT_EQ(box->PaintCount(), 1);

    const std::unique_ptr<TRichBox> fresh = Fresh(Verses(40), QSize(400, 300));
    fresh->PaintRichBoxNow();
    EXPECT_EQ(Tables(box), Tables(fresh.get()));
    EXPECT_TRUE(box->Canvas() == fresh->Canvas());
}

// A box whose window stayed hidden lays its lines out when the wait ends.
TEST_F(RichBoxResizeTest, ABoxStillHiddenWhenTheWaitEndsLaysOutThen)
{
    {
        TLayoutsWaitForShow waiting;
        Show(Verses(40));
        EXPECT_EQ(box->LayoutCount(), 0);
    }
    EXPECT_EQ(box->LayoutCount(), 1);
    EXPECT_FALSE(box->IsLayoutWaiting());
    EXPECT_TRUE(box->IsTextBoxLoaded());
    const std::unique_ptr<TRichBox> fresh = Fresh(Verses(40), QSize(400, 300));
    EXPECT_EQ(Tables(box), Tables(fresh.get()));
}
