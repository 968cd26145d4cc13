// The menu and tab painters, offscreen: colour maths, item measures, the
// check mark, Tab cycling of page-control forms, and pictures of an open
// menu and of a "Favourites" page control for the eye.
#include "core/Colours.h"
#include "core/FormScaling.h"
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "core/ui/CommonForms.h"
#include "core/ui/PageControlForm.h"
#include "core/ui/RyMenus.h"
#include "testing/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using RyMenus::GetLightColor;
using RyMenus::GetShadeColor;

// Scaling, menu font size and colours live in the global KyvTypes::Opt, which the painters read.
// The fixture copies it whole, sets known values and puts the copy back, so the 300 % factor of
// one test cannot change the measures of the next.
class RyMenusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedOpt_ = KyvTypes::Opt;
        KyvTypes::Opt.SetScalingFactor(100);
        KyvTypes::Opt.SetStandardMenuFontSize(9);
        Colours::SetDefaultColours();
    }
    void TearDown() override
    {
        KyvTypes::Opt = savedOpt_;
        Services::ResetAll();
    }

private:
    TOpt savedOpt_;
};

// A failed ASSERT_TRUE leaves just this helper; the calling test runs on to its own pixel checks.
void SavePicture(const QImage &image, const QString &name)
{
    const QString dir = KyvTest::BinaryDir() + "/core/pictures";
    QDir().mkpath(dir);
    const QString path = dir + "/" + name;
    ASSERT_TRUE(image.save(path));
    std::printf("picture: %s\n", qPrintable(path));
}

TEST_F(RyMenusTest, ColourMaths)
{
    // Lightening moves each component towards 255 by the given percentage: 100 by 20 % is 100 +
    // 155 * 0.2 = 131. Exact halves go to the even neighbour, so 127.5 and 128.5 both give 128;
    // the second would be 129 if halves went up. Shading subtracts the amount from each component
    // and stops at 0, so 60 less 50 is 10 and 30 less 50 is 0.
    struct Case {
        const char *Name;
        QColor Got, Expected;
    } cases[] = {
        {"black by 50 %: 127.5 rounds to even", GetLightColor(Qt::black, 50), QColor(128, 128, 128)},
        {"white by 0 %", GetLightColor(Qt::white, 0), QColor(Qt::white)},
        {"white by 65 %", GetLightColor(Qt::white, 65), QColor(Qt::white)},
        {"white by 100 %", GetLightColor(Qt::white, 100), QColor(Qt::white)},
        {"1 by 50 %: 128 exactly", GetLightColor(QColor(1, 1, 1), 50), QColor(128, 128, 128)},
        {"3 by 50 %: 129 exactly", GetLightColor(QColor(3, 3, 3), 50), QColor(129, 129, 129)},
        {"2 by 50 %: 128.5 rounds to even", GetLightColor(QColor(2, 2, 2), 50), QColor(128, 128, 128)},
        {"each component alone", GetLightColor(QColor(0, 100, 255), 20), QColor(51, 131, 255)},
        {"shade of 30 by 50", GetShadeColor(QColor(30, 30, 30), 50), QColor(0, 0, 0)},
        {"shade keeps what is left", GetShadeColor(QColor(200, 60, 50), 50), QColor(150, 10, 0)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.Got.rgb(), c.Expected.rgb()) << c.Name << ": " << c.Got.name().toStdString();
}

TEST_F(RyMenusTest, SeparatorHeightsFollowTheScaledTwenty)
{
    struct Case {
        int Factor;
        int ImageHeight;
        int Separator;
    } cases[] = {
        {100, 0, 5},   // 20 div 4
        {100, 16, 5},  // a small image list: still 20 high
        {100, 32, 10}, // images higher than 20: 20 div 2
        {300, 0, 15},  // 60 div 4
        {300, 64, 30}, // 60 div 2
    };
    for (const Case &c : cases) {
        // The factor is set before the painter is made, so the minimum height is worked out at the
        // new scale. At 300 % that height is 61, not 60, yet whole-number division still gives 15
        // for a quarter and 30 for a half.
        KyvTypes::Opt.SetScalingFactor(c.Factor);
        RyMenus::TRyMenu painter;
        painter.SetFont(QFont("DejaVu Sans", 8));
        RyMenus::TMenuItemInfo separator;
        separator.Separator = true;
        separator.ImageWidth = c.ImageHeight;
        separator.ImageHeight = c.ImageHeight;
        EXPECT_EQ(painter.MeasureItem(separator).height(), c.Separator) << c.Factor << " " << c.ImageHeight;
        EXPECT_EQ(painter.FMinHeight, FormScaling::ScaleForMonitor(20)) << "61 at 300 %: the rounding term";
    }
}

TEST_F(RyMenusTest, ItemsAreAtLeastTheMinimumHighAndHoldTheirTexts)
{
    RyMenus::TRyMenu painter;
    painter.SetFont(QFont("DejaVu Sans", 8));
    const QFontMetrics m(painter.FFont);
    RyMenus::TMenuItemInfo item;
    item.Caption = "Open Passage";
    item.Shortcut = "Ctrl+O";
    const QSize plain = painter.MeasureItem(item);
    EXPECT_EQ(plain.height(), std::max(20, m.height() + 4));
    // Besides its two texts an item is as wide as its own height plus 25 pixels; at a height of 20
    // that adds 45.
    EXPECT_EQ(plain.width(), m.horizontalAdvance("Ctrl+O") + m.horizontalAdvance("Open Passage") + plain.height() + 25);
    // A minimum below the scaled 20 is raised to it, while a larger one such as 40 is taken as it
    // is and sets the item height.
    painter.SetMinHeight(5);
    EXPECT_EQ(painter.FMinHeight, 20) << "never below 20 scaled";
    painter.SetMinHeight(40);
    EXPECT_EQ(painter.MeasureItem(item).height(), 40);
    // An item on the menu bar is just as wide as its caption: the shortcut and the extra space
    // drop out.
    item.BarItem = true;
    EXPECT_EQ(painter.MeasureItem(item).width(), m.horizontalAdvance("Open Passage"));
    // Setting the selected colour must also renew the light colour derived from it: black by 75 %
    // is 191.25, so 191 in each component.
    painter.SetSelectedColor(QColor(0, 0, 0));
    EXPECT_EQ(painter.FSelLightColor.rgb(), GetLightColor(Qt::black, 75).rgb());
}

TEST_F(RyMenusTest, CheckMarkFollowsItsPattern)
{
    const QImage mark = RyMenus::CheckMark();
    ASSERT_EQ(mark.size(), QSize(12, 12));
    int black = 0;
    // Only fully opaque pixels count, so a soft edge would lower the sum. The count alone would
    // also pass for a shifted or mirrored mark, which is why two single pixels are checked as
    // well.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            black += mark.pixelColor(x, y).alpha() == 255 ? 1 : 0;
    EXPECT_EQ(black, 21);
    EXPECT_EQ(mark.pixelColor(8, 3), QColor(Qt::black));
    EXPECT_EQ(mark.pixelColor(4, 9), QColor(Qt::black));
    EXPECT_EQ(mark.pixelColor(0, 0).alpha(), 0) << "the background is transparent";
}

TEST_F(RyMenusTest, OpenMenuPicture)
{
    RyMenus::InitializationRYMenus();
    RyMenus::TRyMenu *painter = RyMenus::Painter();
    ASSERT_NE(painter, nullptr);
    QWidget window;
    auto *bar = new QMenuBar(&window);
    QMenu *view = bar->addMenu("&View");
    QAction *passage = view->addAction("&Passage Window");
    passage->setShortcut(QKeySequence("Ctrl+P"));
    view->setDefaultAction(passage);
    QAction *strongs = view->addAction("&Strong's Numbers");
    strongs->setCheckable(true);
    strongs->setChecked(true);
    view->addSeparator();
    QAction *projector = view->addAction("P&rojector Mode");
    projector->setEnabled(false);
    QMenu *tabs = view->addMenu("Window &Tabs");
    tabs->addAction("Show Tabs");
    // The bar is added once its whole tree is built, so this one call has to reach the menu and
    // its sub-menu. The bar must also stop being native, as the platform draws a native one
    // without asking the widget style.
    painter->Add(bar);
    EXPECT_FALSE(bar->isNativeMenuBar());
    EXPECT_EQ(view->style(), painter);
    EXPECT_EQ(tabs->style(), painter) << "sub-menus too";

    // Popping the menu up and letting the events run settles its size and layout before the
    // picture and the item rectangles are taken.
    view->popup(QPoint(0, 0));
    QApplication::processEvents();
    const QImage picture = view->grab().toImage();
    SavePicture(picture, "OpenMenu.png");
    // The gutter at the left is button face, the rest the lightened menu colour.
    const QRect separatorRect = view->actionGeometry(view->actions().at(2));
    // With no images and a scale of 100 %, this is the 20 div 4 case of the separator table, now
    // seen in a real menu.
    EXPECT_EQ(separatorRect.height(), 5);
    const QRect checked = view->actionGeometry(strongs);
    // The sample lies two pixels in from the left edge, where the ticked item shows the light
    // selection colour.
    EXPECT_EQ(picture.pixelColor(checked.left() + 2, checked.center().y()).rgb(), painter->FSelLightColor.rgb());
    const QRect disabled = view->actionGeometry(projector);
    // The sample at the right end lies clear of the caption, and this item has no shortcut there,
    // so plain menu background is expected.
    EXPECT_EQ(picture.pixelColor(disabled.right() - 2, disabled.center().y()).rgb(), painter->FMenuColor.rgb());
    view->hide();
}

// Each menu keeps the font the painter had when the menu was added, also
// after another form gave the painter its own; a sub-menu added to a menu
// later is drawn by the painter in its parent's font, and its items are
// measured in it.
TEST_F(RyMenusTest, MenusKeepTheirOwnFontAndLaterSubMenusTakeIt)
{
    // The painter is declared before the menus and so destroyed after them; a widget does not own
    // its style, and the style must outlive it.
    RyMenus::TRyMenu painter;
    const QFont small("DejaVu Sans", 8), large("DejaVu Serif", 14);
    QMenu first("First"), second("Second");
    first.addAction("Open");
    second.addAction("Open");
    painter.SetFont(small);
    painter.Add(&first);
    // From here the painter's current font is the large one, so a small font found on the first
    // menu or its sub-menu can only have been kept from when that menu was added.
    painter.SetFont(large);
    painter.Add(&second);
    EXPECT_EQ(first.font(), small);
    EXPECT_EQ(second.font(), large);

    // Two ways for a sub-menu to arrive after Add() are tried: addMenu(), which makes menu and
    // item together, and setMenu() on an item that already exists.
    QMenu *later = first.addMenu("Later");
    QAction *item = later->addAction("Open Passage Window");
    auto *plain = new QMenu("Set afterwards", &second);
    second.addAction("Holder")->setMenu(plain);
    EXPECT_EQ(later->style(), &painter);
    EXPECT_EQ(later->font(), small);
    EXPECT_EQ(plain->style(), &painter) << "a menu given to an item later";
    EXPECT_EQ(plain->font(), large);

    later->popup(QPoint(0, 0));
    QApplication::processEvents();
    RyMenus::TMenuItemInfo info;
    info.Caption = item->text();
    // The small font is passed in because the painter itself now holds the large one.
    EXPECT_EQ(later->actionGeometry(item).height(), painter.MeasureItem(info, small).height());
    // Guards the test itself: if both fonts measured alike, the checks on sizes would prove
    // nothing.
    EXPECT_LT(painter.MeasureItem(info, small).width(), painter.MeasureItem(info, large).width());
    later->hide();
}

TEST_F(RyMenusTest, FavouritesTabsPicture)
{
    // The object name picks the case: "Favourites" has its tabs down the left side, any other name
    // along the top.
    for (const QString name : {"Favourites", "Pages"}) {
        QTabWidget pages;
        pages.setObjectName(name);
        pages.setTabPosition(name == "Favourites" ? QTabWidget::West : QTabWidget::North);
        for (const char *title : {"Genesis", "Psalms", "John"})
            pages.addTab(new QWidget, title);
        pages.resize(300, 240);
        Common::SetFormDefaults(&pages); // page controls get the tab painter there too
        RyMenus::OnPageControlDrawTabAssign(&pages);
        pages.show();
        QApplication::processEvents();
        const QImage picture = pages.grab().toImage();
        SavePicture(picture, name + "Tabs.png");
        const QRect active = pages.tabBar()->tabRect(0);
        const QRect other = pages.tabBar()->tabRect(1);
        const TColor high = KyvTypes::Opt.HighlightColor[wcTab];
        const TColor back = KyvTypes::Opt.BackColor[wcTab];
        // A TColor holds red in its lowest byte, then green, then blue, so 0x0000FF is pure red.
        // QColor takes red first, hence the unpacking by hand.
        const auto colour = [](TColor c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); };
        // Tab rectangles are relative to the tab bar, but the picture is of the whole page
        // control; without this offset the wrong pixels would be read.
        const QPoint offset = pages.tabBar()->mapTo(&pages, QPoint(0, 0));
        // The first page added is the current one, so tab 0 must show the highlight colour and tab
        // 1 the back colour. One pixel in from the corner keeps clear of the title.
        EXPECT_EQ(picture.pixelColor(offset + active.topLeft() + QPoint(1, 1)).rgb(), colour(high).rgb()) << name.toStdString();
        EXPECT_EQ(picture.pixelColor(offset + other.topLeft() + QPoint(1, 1)).rgb(), colour(back).rgb()) << name.toStdString();
    }
}

TEST_F(RyMenusTest, TabCyclesThePagesOfAPageControlForm)
{
    TPageControlForm form;
    auto *pages = new QTabWidget(&form);
    QList<QLineEdit *> edits;
    for (int i = 0; i < 3; ++i) {
        auto *edit = new QLineEdit;
        pages->addTab(edit, QString("Page %1").arg(i + 1));
        edits << edit;
        // Only controls in this list have their Tab key turned into a page change; the edit made
        // outside the pages is left out on purpose for the last check.
        form.ProcessTabByUser << edit;
    }
    auto *outside = new QLineEdit(&form);
    form.PageControlFormInitial(pages);
    int changes = 0;
    QObject::connect(pages, &QTabWidget::currentChanged, [&] { ++changes; });
    form.show();
    // The key goes straight to the given widget through sendEvent(), so the test does not depend
    // on which control has the focus.
    const auto tab = [](QWidget *w, int key = Qt::Key_Tab, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, m);
        QApplication::sendEvent(w, &press);
        return press.isAccepted();
    };
    struct Step {
        int From, To;
    } steps[] = {{0, 1}, {1, 2}, {2, 0}};
    for (const Step &s : steps) {
        pages->setCurrentIndex(s.From);
        // The count still holds the change of the step before, and setting the index could add
        // another, so it is cleared just before the key is sent.
        changes = 0;
        tab(edits[s.From]);
        EXPECT_EQ(pages->currentIndex(), s.To) << s.From;
        EXPECT_EQ(changes, 1);
    }
    // The last step ended on page 0. Going backwards would lead to page 2, so landing on page 1
    // shows that Shift+Tab moves forward as well.
    tab(edits[0], Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(pages->currentIndex(), 1) << "Shift is not looked at";
    // A control not in the list keeps Qt's own Tab.
    changes = 0;
    tab(outside);
    EXPECT_EQ(changes, 0);
}

} // namespace
