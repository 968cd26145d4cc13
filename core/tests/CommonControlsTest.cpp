// The shared control helpers: owner-drawn tabs, page keys, edit and speed
// button defaults, and finding a text again in a text box.
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "core/ui/CommonControls.h"
#include "core/tests/FileTestSupport.h"
#include "platform/Dialogs.h"
#include "testing/TestSupport.h"

#include <QImage>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Saves the global options and routes message boxes to a scripted service. The tests write to
// KyvTypes::Opt directly, so without the restore their colours would leak into later tests.
class CommonControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = KyvTypes::Opt;
        Platform::SetDialogService(&dialogs);
    }
    void TearDown() override
    {
        KyvTypes::Opt = saved;
        // The service is a member of this fixture and is about to be destroyed, so the global
        // pointer to it must go first.
        Platform::SetDialogService(nullptr);
        Services::ResetAll();
    }
    TOpt saved;
    Platform::TScriptedDialogs dialogs;
};

TEST_F(CommonControls, TabsAreDrawnInTheirOwnPlacesWithTheActiveOneHighlighted)
{
    // TColor keeps red in the low byte and blue in the third, the reverse of the usual RRGGBB
    // reading.
    KyvTypes::Opt.HighlightColor[wcTab] = 0x0000FF; // red
    KyvTypes::Opt.BackColor[wcTab] = 0xFF0000;      // blue
    KyvTypes::Opt.TextColor[wcTab] = 0xFFFFFF;      // white
    QTabBar bar;
    for (const char *name : {"KJV", "ASV", "WEB"})
        bar.addTab(name);
    bar.setCurrentIndex(1);
    bar.resize(bar.sizeHint());
    Common::TabControlRefresh(&bar);
    const QImage picture = bar.grab().toImage();
    for (int i = 0; i < bar.count(); ++i) {
        const QRect tab = bar.tabRect(i);
        // The bottom right corner lies clear of the caption, so it shows the tab's fill colour.
        const QColor corner = picture.pixelColor(tab.right() - 1, tab.bottom() - 1);
        EXPECT_EQ(corner, i == 1 ? QColor(Qt::red) : QColor(Qt::blue)) << "tab " << i;
        // Each caption is drawn inside its own tab.
        bool ink = false;
        // Looks for one pure white pixel inside the tab's own rectangle and stops at the first. A
        // caption painted over a neighbouring tab would leave this tab without ink.
        for (int x = tab.left() + 2; x < tab.right() && !ink; ++x)
            for (int y = tab.top() + 5; y < tab.bottom() && !ink; ++y)
                ink = picture.pixelColor(x, y) == QColor(Qt::white);
        EXPECT_TRUE(ink) << "tab " << i;
    }
}

TEST_F(CommonControls, CtrlTabPagesRoundAndOtherKeysAreLeft)
{
    QTabWidget pages;
    for (int i = 0; i < 3; ++i)
        pages.addTab(new QWidget, QString::number(i));
    // Starts on the last of three pages, so the first step must wrap from 2 to 0 and the step back
    // from 0 to 2.
    pages.setCurrentIndex(2);
    EXPECT_TRUE(Common::NextTabPage(&pages, Qt::Key_Tab, Qt::ControlModifier));
    EXPECT_EQ(pages.currentIndex(), 0);
    EXPECT_TRUE(Common::NextTabPage(&pages, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(pages.currentIndex(), 2);
    // Shift+Tab may arrive as Backtab or as Tab with the Shift modifier; both must page backwards.
    EXPECT_TRUE(Common::NextTabPage(&pages, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(pages.currentIndex(), 1);
    struct Case {
        int key;
        Qt::KeyboardModifiers shift;
    };
    // Ctrl alone or Ctrl+Shift is needed with a tab key. An added Alt, a missing Ctrl or another
    // key returns false, so the caller can pass the key on.
    for (const Case &c : {Case{Qt::Key_Tab, Qt::NoModifier}, Case{Qt::Key_Tab, Qt::AltModifier | Qt::ControlModifier},
                          Case{Qt::Key_Right, Qt::ControlModifier}, Case{Qt::Key_Backtab, Qt::ShiftModifier}}) {
        EXPECT_FALSE(Common::NextTabPage(&pages, c.key, c.shift)) << c.key;
        EXPECT_EQ(pages.currentIndex(), 1);
    }
}

TEST_F(CommonControls, APageControlWithoutChangeHandlerIsReportedButStillChanges)
{
    QTabWidget pages;
    pages.setObjectName("PrintPages");
    QWidget *second = new QWidget;
    pages.addTab(new QWidget, "a");
    pages.addTab(second, "b");
    // Nothing is connected to currentChanged yet, so the call reports the page control by its
    // object name and still switches the page.
    Common::SetActivePageForPageControl(&pages, second);
    EXPECT_EQ(pages.currentWidget(), second);
    ASSERT_EQ(dialogs.Shown().size(), 1);
    EXPECT_TRUE(dialogs.Shown().first().Text.contains(
        "Common.SetActivePageOnPageControl Unassigned OnChange event for PrintPages"));

    int changes = 0;
    // With a receiver connected the report stops: the dialog count stays at 1. The second call
    // names the page already shown and raises no further change.
    QObject::connect(&pages, &QTabWidget::currentChanged, [&](int) { ++changes; });
    Common::SetActivePageForPageControl(&pages, pages.widget(0));
    Common::SetActivePageForPageControl(&pages, pages.widget(0)); // already active: nothing
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(dialogs.Shown().size(), 1);
}

TEST_F(CommonControls, EditBoxesAndSpeedButtonsTakeTheirDefaults)
{
    KyvTypes::Opt.BackColor[wcEditorWindow] = 0x00FFFF; // yellow
    QLineEdit edit;
    // Four pixels is too low for a line of text, so the box grows to the font height plus 7. The
    // box of 200 below keeps its height.
    edit.setFixedHeight(4);
    Common::SetEditBoxDefaults(&edit);
    EXPECT_EQ(edit.palette().color(QPalette::Base), QColor(Qt::yellow));
    EXPECT_EQ(edit.height(), QFontMetrics(edit.font()).height() + 7);
    QLineEdit tall;
    tall.setFixedHeight(200);
    Common::SetEditBoxDefaults(&tall);
    EXPECT_EQ(tall.height(), 200);

    QToolButton button;
    // The font size follows the button's width, not the number: 20 pixels give 10 points and 60
    // give 16, while the text stays "12".
    for (auto [width, size] : {std::pair{20, 10}, std::pair{60, 16}}) {
        button.setFixedWidth(width);
        Common::SetFontSizeNumber(&button, 12);
        EXPECT_EQ(button.font().pointSize(), size);
        EXPECT_EQ(button.text(), "12");
    }
    EXPECT_GT(Common::TextHeightForControl(), QFontMetrics(QFont()).height() / 2);
}

// A text box stand-in: case-insensitive search of its plain text.
struct PlainBox {
    QString text;
    // The start position is included in the search, and -1 means not found, as QString::indexOf
    // has it.
    int FindText(const QString &s, int start) const { return int(text.indexOf(s, start, Qt::CaseInsensitive)); }
};

// The third argument is the place to search from. "the" stands at 3 and 29, "beginning" at 7 and
// "God" at 17. From 30 the search for "god" wraps round to 17. From 8 the search for "beginning"
// wraps to 7, the place just before the start, which counts as the occurrence already selected and
// gives -1.
TEST_F(CommonControls, FindTextLocationSkipsTheOccurrenceAlreadySelected)
{
    PlainBox box{"In the beginning God created the heaven"};
    EXPECT_EQ(Common::FindTextLocation("the", box, 0), 3);
    EXPECT_EQ(Common::FindTextLocation("THE", box, 4), 29);
    EXPECT_EQ(Common::FindTextLocation("god", box, 30), 17) << "wraps to the start";
    EXPECT_EQ(Common::FindTextLocation("beginning", box, 8), -1) << "the selected word itself";
    EXPECT_EQ(Common::FindTextLocation("earth", box, 0), -1);
}

} // namespace
