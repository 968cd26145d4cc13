// The text viewer: paragraphs at blank lines wrapped again to the window,
// a short text shrinks the window, a click or Enter or Escape closes it.
#include "textwin/ui/Showtxt.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

void Press(QWidget *w, QPoint at)
{
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

void Key(QWidget *w, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

} // namespace

TEST(ShowtxtTest, ParagraphsAreJoinedAtBlankLinesAndWrappedAtBlanks)
{
    const QFontMetrics metrics(QFont(QStringLiteral("DejaVu Sans"), 10));
    const int width = metrics.horizontalAdvance(QStringLiteral("aaaa bbbb cccc"));
    const struct {
        QStringList in;
        QStringList out;
    } cases[] = {
        {{"aaaa", "bbbb   ", "cccc"}, {"aaaa bbbb cccc"}},                     // lines of one paragraph join
        {{"aaaa", "", "bbbb cccc"}, {"aaaa", "bbbb cccc"}},                     // a blank line starts the next
        {{"aaaa", "", "", "bbbb"}, {"aaaa", "", "bbbb"}},                      // two leave an empty line
        {{"aaaa bbbb cccc dddd eeee"}, {"aaaa bbbb cccc", "dddd eeee"}},       // wrapped at the last blank that fits
        {{"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}, {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}},   // no blank: kept whole
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Showtxt::WrapParagraphs(c.in, metrics, width, 15), c.out) << c.in.join('|').toStdString();
    }
}

// A long log (a note-set preview of a thousand hits) is one paragraph to the
// viewer: it is cut into lines of at most the wrap length, and nothing is lost or moved.
TEST(ShowtxtTest, AThousandLineParagraphIsCutIntoLinesThatFit)
{
    const QFontMetrics metrics(QFont(QStringLiteral("DejaVu Sans"), 10));
    const int width = metrics.horizontalAdvance(QStringLiteral("Ge 12:7 the shepherd\u2019s remark; compare Ps 23:1."));
    QStringList log;
    for (int i = 0; i < 3000; ++i)
        log << QStringLiteral("Ge %1:%2 the shepherd\u2019s remark; compare Ps 23:1.").arg(i / 20 + 1).arg(i % 20 + 1);
    const QStringList out = Showtxt::WrapParagraphs(log, metrics, width, 40);
    EXPECT_GT(out.size(), 3000);
    EXPECT_EQ(out.join(u' '), log.join(u' '));
    for (const QString &line : out)
        EXPECT_LE(line.size(), 40) << line.toStdString();
}

TEST(ShowtxtTest, AShortTextShrinksTheViewerAndALongOneWraps)
{
    std::unique_ptr<TShowText> small(Showtxt::MakeTextViewer("Small", {"One short line."}));
    EXPECT_LT(small->height(), 414) << "a short text makes the viewer shorter";
    EXPECT_EQ(small->windowTitle(), "Small");

    QStringList lines;
    for (int i = 0; i < 30; ++i)
        lines << QStringLiteral("word%1 of a long paragraph that goes on").arg(i);
    lines << "" << "Second paragraph.";
    std::unique_ptr<TShowText> big(Showtxt::MakeTextViewer("Big", lines));
    const QStringList shown = big->TxtBox->toPlainText().split('\n');

    ASSERT_GT(shown.size(), 3);
    EXPECT_EQ(shown.last(), "Second paragraph.") << "a paragraph of its own";
    for (const QString &line : shown)
        EXPECT_LE(line.size(), 61 * big->TxtBox->maximumViewportSize().width() /
                                   QFontMetrics(big->font()).horizontalAdvance(Showtxt::WrapSample) + 1)
            << line.toStdString();
    EXPECT_GE(big->height(), small->height());
}

TEST(ShowtxtTest, AClickEnterOrEscapeCloses)
{
    const auto clickIn = [](TShowText &v) { Press(v.TxtBox->viewport(), QPoint(20, 10)); };
    const auto enter = [](TShowText &v) { Key(v.TxtBox, Qt::Key_Return); };
    const auto escape = [](TShowText &v) { Key(v.TxtBox, Qt::Key_Escape); };
    for (const auto &close : {std::function<void(TShowText &)>(clickIn), std::function<void(TShowText &)>(enter),
                              std::function<void(TShowText &)>(escape)}) {
        std::unique_ptr<TShowText> viewer(Showtxt::MakeTextViewer("Viewer", {"Some text", "", "More text"}));
        viewer->show();
        close(*viewer);
        EXPECT_FALSE(viewer->isVisible());
    }
    std::unique_ptr<TShowText> viewer(Showtxt::MakeTextViewer("Viewer", {"Some text"}));
    viewer->show();
    Key(viewer->TxtBox, Qt::Key_Down);
    EXPECT_TRUE(viewer->isVisible()) << "other keys leave it open";
}
