// The form helpers: colours, fitted font sizes, tab widths, rescaling, the
// hover hint and the form defaults.
#include "lite/tests/TextTestSupport.h"
#include "lite/ui/main/FM.h"
#include "lite/ui/text/Canvas.h"

#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

using LiteTest::TextTest;

// Gives each test an 800 x 700 main window that stays hidden unless the test shows it. The form
// helpers reach it through the global hook set here, so tab widths, dialog shrinking and hint
// positions below are worked out from those two numbers. The hook is shared state: it is set after
// the base fixture is up and taken back before the window goes.
class FMTest : public TextTest {
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before building on a half-made fixture.
        if (HasFatalFailure())
            return;
        main_ = std::make_unique<QWidget>();
        main_->resize(800, 700);
        FM::Hooks().MainWindow = [this] { return main_.get(); };
    }
    void TearDown() override
    {
        // The hook's lambda holds this fixture's pointer. Clearing it before the window is deleted
        // keeps a later caller from being handed a dead window or fixture.
        FM::Hooks() = FM::THooks{};
        main_.reset();
        TextTest::TearDown();
    }
    std::unique_ptr<QWidget> main_;
};

TEST_F(FMTest, NamedColoursAreTheColourKeywordsThenNull)
{
    const auto &colours = FM::NamedColours();
    // 147 colour keywords and the closing Null entry, which the loop below leaves out because Qt
    // has no such keyword.
    ASSERT_EQ(colours.size(), 148);
    EXPECT_EQ(colours.last(), qMakePair(QRgb(0), QStringLiteral("Null")));
    // The same names and values as the SVG colour keywords Qt knows.
    QStringList ours;
    for (int i = 0; i < 147; ++i) {
        const QString &name = colours[i].second;
        ours << name.toLower();
        EXPECT_EQ(name, name.left(1).toUpper() + name.mid(1).toLower());
        EXPECT_EQ(colours[i].first, QColor(name.toLower()).rgba()) << name.toStdString();
        // Strictly ascending names also rule out duplicates, and the ordered list comparison below
        // relies on them.
        if (i > 0) {
            EXPECT_LT(colours[i - 1].second, name);
        }
    }
    QStringList svg = QColor::colorNames();
    // Qt lists "transparent" among its colour names, but the table has no entry for it.
    svg.removeAll(QStringLiteral("transparent"));
    EXPECT_EQ(ours, svg);

    // The lookup by name is case-sensitive: "Lightyellow" is found, while "lightyellow", an
    // unknown name and an empty one all give opaque blue, 0xFF0000FF.
    struct {
        const char *name;
        QRgb value;
    } values[] = {{"Lightyellow", 0xFFFFFFE0}, {"Green", 0xFF008000}, {"Null", 0}, {"Unknown", 0xFF0000FF},
                  {"lightyellow", 0xFF0000FF}, {"", 0xFF0000FF}};
    for (const auto &v : values)
        EXPECT_EQ(FM::GetColourValue(QLatin1String(v.name)), v.value) << v.name;
    // Some values have two keywords, and the alphabetically first is returned: 0xFF00FFFF is Aqua
    // rather than Cyan, 0xFF808080 is Gray rather than Grey. A value outside the table gives
    // "Blue", matching the fallback of the lookup by name.
    struct {
        QRgb value;
        const char *name;
    } names[] = {{0xFF00FFFF, "Aqua"}, {0xFF808080, "Gray"}, {0xFFD3D3D3, "Lightgray"}, {0, "Null"},
                 {0xFF123456, "Blue"}};
    for (const auto &n : names)
        EXPECT_EQ(FM::GetColourName(n.value), QLatin1String(n.name)) << n.name;
    EXPECT_EQ(FM::StyleColourName("ActionPanel"), "Lightgreen");
    EXPECT_EQ(FM::StyleColourName("PanelBookmarkLoad"), "Lightgrey");
    EXPECT_EQ(FM::StyleColourName("Other"), "");
}

// With a window 900 wide the limits are 900 / 9 = 100 and 900 / 2 = 450. "AV" is raised to 100,
// the long title is cut to 450 and becomes left-aligned, and "Commentary" keeps a width strictly
// between the two.
TEST_F(FMTest, TabsTakeTheirTextBetweenANinthAndHalfTheWidth)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(20);
    struct {
        const char *text;
        float width; // 0: the text's own width
        bool left;
    } cases[] = {{"AV", 100, false}, {"A rather long module title for a tab in the window of commentaries", 450, true}, {"Commentary", 0, false}};
    for (const auto &c : cases) {
        const FM::TTabWidth width = FM::FMTabWidthFor(font, QLatin1String(c.text), 900);
        if (c.width > 0) {
            EXPECT_EQ(width.Width, c.width) << c.text;
        } else {
            EXPECT_GT(width.Width, 100) << c.text;
        }
        EXPECT_LT(width.Width, c.width > 0 ? c.width + 1 : 450) << c.text;
        EXPECT_EQ(width.LeftAligned, c.left) << c.text;
    }
    QPushButton tab(QStringLiteral("AV"), main_.get());
    tab.setFont(font);
    FM::FMTabWidth(&tab);
    // The main window is 800 wide, so the narrowest tab is 800 / 9 = 88.9, rounded to 89.
    EXPECT_EQ(tab.width(), qRound(800.0 / 9));
}

TEST_F(FMTest, FittedFontSizesStopAtOne)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    const float size = FM::FMAutoFontSize(font, QStringLiteral("Search"), true, 27.6f, 200, 40);
    EXPECT_EQ(size, 25); // 40 / 1.33 rounded is 30, lowered until the line is no higher than 30
    // Same text and height as before, but only 40 wide instead of 200: now the width decides, and
    // the size falls from 25 to 8.
    EXPECT_EQ(FM::FMAutoFontSize(font, QStringLiteral("Search"), true, 27.6f, 40, 40), 8);
    // A box nothing fits in: the loop ends at the smallest size.
    EXPECT_EQ(FM::FMAutoFontSize(font, QStringLiteral("Impossible"), true, 27.6f, 1, 40), 1);
    EXPECT_EQ(FM::FMAutoFontSize(font, QStringLiteral("Impossible"), false, 27.6f, 0, 0), 1);
    // An empty text takes up no width, so even a box 0 wide keeps the size that comes from the
    // height: 40 / 1.33 is 30.
    EXPECT_EQ(FM::FMAutoFontSize(font, QString(), false, 27.6f, 0, 40), 30);
}

TEST_F(FMTest, ADialogIsShrunkToTheMainWindowOrGrownToItsDesignSizeThenScaled)
{
    // Each row is a name, left, top, width and height at design size. The first row is the dialog
    // itself, and Ghost has no control in any dialog below.
    const FM::TRescaleTable table = {{"Dialog", 0, 0, 420, 645},
                                     {"OKButton", 10, 600, 100, 30},
                                     {"Caption", 10, 10, 400, 40},
                                     {"Ghost", 0, 0, 10, 10}};
    // Width and height are settled separately: 1000 x 900 shrinks to the main window, 300 x 400
    // grows to the design size, and 500 x 500 keeps its width while only its height grows to 645.
    struct {
        QSize before, after;
    } cases[] = {{{1000, 900}, {800, 700}}, {{300, 400}, {420, 645}}, {{500, 500}, {500, 645}}};
    for (const auto &c : cases) {
        // The recorded messages pile up over the cases, so the count taken here lets the check
        // below look only at those this case added.
        const int shownBefore = int((**dialogs_).Shown().size());
        QWidget dialog;
        dialog.setObjectName("Dialog");
        auto *ok = new QPushButton("OK", &dialog);
        ok->setObjectName("OKButton");
        auto *caption = new QLabel("Caption", &dialog);
        caption->setObjectName("Caption");
        dialog.resize(c.before);
        const bool changed = FM::FMFormRescale(&dialog, table, 10);
        EXPECT_EQ(dialog.size(), c.after);
        const float x = float(c.after.width()) / 420, y = float(c.after.height()) / 645;
        // Grown to the design size, nothing needs scaling.
        EXPECT_EQ(changed, c.after != QSize(420, 645));
        if (changed) {
            // For the 800 x 700 case x is 1.905 and y is 1.085, so the button's 10, 600, 100, 30
            // becomes 19, 651, 190, 33.
            EXPECT_EQ(ok->geometry(), QRect(qRound(10 * x), qRound(600 * y), qRound(100 * x), qRound(30 * y)));
            EXPECT_EQ(LiteTest::ShownTexts(**dialogs_).mid(shownBefore),
                      QStringList{"FMFormRescale: Unused Controls Ghost"});
        }
    }
    // A dialog at its design size is left alone; the height scale has a limit.
    QWidget dialog;
    auto *ok = new QPushButton("OK", &dialog);
    ok->setObjectName("OKButton");
    ok->setGeometry(1, 2, 3, 4);
    dialog.resize(420, 645);
    EXPECT_FALSE(FM::FMFormRescale(&dialog, table, 10));
    // The button's geometry differs from its table row on purpose: had the table been applied at
    // scale 1, it would now be 10, 600, 100, 30.
    EXPECT_EQ(ok->geometry(), QRect(1, 2, 3, 4));
    dialog.resize(630, 700);
    EXPECT_TRUE(FM::FMFormRescale(&dialog, table, 1.0f));
    // The width scale is 630 / 420 = 1.5, giving 15 and 150. The height scale would be 700 / 645 =
    // 1.085 but is held at the limit of 1.0, so 600 and 30 stay.
    EXPECT_EQ(ok->geometry(), QRect(15, 600, 150, 30));
    EXPECT_EQ(FM::FMFormRescaleFindComponent(table, "Caption"), 2);
    // The search passes over the dialog's own row, though that row still counts in the index:
    // Caption is 2, not 1.
    EXPECT_EQ(FM::FMFormRescaleFindComponent(table, "Dialog"), -1);
}

TEST_F(FMTest, ASecondHoverClosesTheFirstHint)
{
    QPushButton first("Versions", main_.get()), second("Search", main_.get());
    first.setGeometry(0, 0, 100, 30);
    second.setGeometry(700, 0, 100, 30);
    main_->show();
    // The hint is the part between the double quotes. Its text is set at once, but the panel only
    // appears after a delay, so the test has to run the event loop until then.
    FM::FMTabItemMouseEnter(&first, QStringLiteral("0 \"Bible versions\" x"));
    ASSERT_TRUE(FM::HintPanel());
    EXPECT_EQ(FM::HintPanel()->text(), "Bible versions");
    EXPECT_FALSE(FM::HintPanel()->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([] { return FM::HintPanel()->isVisible(); }, 2000));
    EXPECT_EQ(FM::HintPanel()->x(), 15);
    EXPECT_EQ(FM::HintPanel()->y(), 25);

    FM::FMTabItemMouseEnter(&second, QStringLiteral("1 \"Search the text of every module\""));
    EXPECT_FALSE(FM::HintPanel()->isVisible()); // the first hint closed at once
    EXPECT_EQ(FM::HoverTabItem(), &second);
    EXPECT_EQ(FM::HintPanel()->text(), "Search the text of every module");
    // Near the right edge the hint is pulled back inside the window.
    EXPECT_EQ(FM::HintPanel()->x() + FM::HintPanel()->width(), 800 - 15);
    EXPECT_TRUE(QTest::qWaitFor([] { return FM::HintPanel()->isVisible(); }, 2000));
    FM::FMTabItemMouseLeave(&second);
    EXPECT_FALSE(FM::HintPanel()->isVisible());
    EXPECT_EQ(FM::HoverTabItem(), nullptr);
}

TEST_F(FMTest, FormDefaultsFitTheControlsAndReportAnUnknownComponent)
{
    QWidget form;
    form.setObjectName("FormTest");
    form.resize(420, 645);
    auto *label = new QLabel("A caption", &form);
    label->setObjectName("Label1");
    label->setGeometry(0, 0, 300, 40);
    auto *button = new QPushButton("OK*", &form);
    button->setObjectName("OKButton");
    button->setGeometry(0, 50, 100, 40);
    auto *bar = new QProgressBar(&form);
    bar->setObjectName("Bar1");
    auto *combo = new QComboBox(&form);
    combo->setObjectName("ComboBox1");
    combo->addItems({"KJV", "ASV", "WEB"});
    TResizeInfo info;
    FM::SetFormDefaults(&form, info);
    EXPECT_EQ(info.Width, 420);
    EXPECT_EQ(info.Height, 645);
    EXPECT_EQ(label->font().family(), "DejaVu Sans");
    EXPECT_EQ(label->font().pixelSize(), 25);
    EXPECT_FALSE(label->wordWrap());
    EXPECT_NE(button->text(), "OK*"); // the message file's caption
    const QStringList shown = LiteTest::ShownTexts(**dialogs_);
    ASSERT_FALSE(shown.isEmpty());
    // A progress bar is not a kind of control the defaults handle. The message also names the
    // control before it, so the order in which the children are created above matters.
    EXPECT_TRUE(shown[0].contains("FM.SetFormDefaults: Undefined Compenent: <FormTest:Bar1> Previous Component "
                                  "<OKButton*>"))
        << shown[0].toStdString();

    FM::SetTextForComboBox(combo, "asv");
    EXPECT_EQ(FM::GetTextForComboBox(combo), "ASV");
    // Matching ignores case, as "asv" showed. A text that is not in the list clears the selection
    // instead of leaving ASV chosen.
    FM::SetTextForComboBox(combo, "NIV");
    EXPECT_EQ(FM::GetSelectedItemForComboBox(combo), "");
    // Declared after the form, so it is destroyed first and leaves its parent's child list;
    // otherwise the form would try to delete an object on the stack.
    QListWidget list(&form);
    list.resize(200, 100);
    for (int i = 0; i < 10; ++i) {
        auto *item = new QListWidgetItem(QStringLiteral("Item %1").arg(i), &list);
        QFont font = item->font();
        font.setPixelSize(24);
        item->setFont(font);
        item->setSizeHint(QSize(200, 32));
    }
    FM::FMListBoxFitItems(&list, 5); // 5 x 32 > 100: items 20 high, their font 15
    EXPECT_EQ(list.item(9)->sizeHint().height(), 20);
    EXPECT_EQ(list.item(0)->font().pixelSize(), 15);
    // The call measures the heights the previous one set, 4 x 20 = 80 against 100, and does not
    // grow items back into the free space.
    FM::FMListBoxFitItems(&list, 4); // 4 x 20 fits: left alone
    EXPECT_EQ(list.item(0)->font().pixelSize(), 15);
    list.setCurrentRow(3);
    // Reading the index also clears the selection, so a second read without a new choice would
    // find no row.
    EXPECT_EQ(FM::FMReadAndResetItemIndex(&list), 3);
    EXPECT_EQ(list.currentRow(), -1);

    TResizeInfo resize{420, 645};
    EXPECT_FALSE(FM::FMFormResize(&form, resize));
    form.resize(500, 645);
    // The stored size is what the form is compared with. It is updated on a change, so the same
    // size is reported only once.
    EXPECT_TRUE(FM::FMFormResize(&form, resize));
    EXPECT_EQ(resize.Width, 500);
}

TEST_F(FMTest, StyleColoursScenesAndThePanelsPaint)
{
    QWidget panel(main_.get());
    panel.setObjectName("ActionPanel");
    FM::FMApplyStyleLookup(&panel);
    EXPECT_EQ(panel.palette().color(QPalette::Window).rgba(), FM::GetColourValue("Lightgreen"));
    QWidget other(main_.get());
    other.setObjectName("Other");
    const QRgb before = other.palette().color(QPalette::Window).rgba();
    FM::FMApplyStyleLookup(&other);
    // This name has no style colour, so the palette must stay as it was; looking up the empty name
    // as a colour would have given blue.
    EXPECT_EQ(other.palette().color(QPalette::Window).rgba(), before);
    FM::FMControlBackColour(&other);
    EXPECT_EQ(other.palette().color(QPalette::Window).rgba(), FM::GetColourValue("Orange"));

    // Nested scenes on a canvas panel: the panel is asked to repaint once, at the outermost end.
    TCanvasPanel canvas;
    canvas.resize(50, 40);
    int ends = 0;
    canvas.Canvas().OnSceneEnd = [&] { ++ends; };
    FM::FMControlBeginUpdate(&canvas);
    FM::FMControlBeginUpdate(&canvas);
    EXPECT_TRUE(canvas.Canvas().InScene());
    FM::FMControlEndUpdate(&canvas);
    EXPECT_EQ(ends, 0);
    FM::FMControlEndUpdate(&canvas);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(canvas.Canvas().InScene());
    FM::FMControlBackColour(&canvas, 0xFFFF0000);
    // On a canvas panel the back colour is painted into the canvas image, whereas for the plain
    // widget above it went into the palette.
    EXPECT_EQ(canvas.Canvas().Image().pixel(0, 0), 0xFFFF0000);

    // A paint of the panel runs its painter once and shows the canvas.
    TCanvasPanel shown;
    shown.resize(60, 30);
    int paints = 0;
    shown.OnPaint = [&] {
        ++paints;
        shown.Canvas().BeginScene();
        shown.Canvas().Clear(0xFF0000FF);
        shown.Canvas().EndScene();
    };
    // Grabbing renders the widget at once, without showing it or running the event loop, so
    // exactly one paint is expected.
    const QImage grabbed = shown.grab().toImage();
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(grabbed.pixel(30, 15), 0xFF0000FF);
}

} // namespace
