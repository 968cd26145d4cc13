// Monitor scaling of forms, offscreen: the two conversions, the factor from
// the monitor, fitting list dialogs to the window, and F back as it was
// after every call.
#include "core/FormScaling.h"
#include "core/KyvTypes.h"
#include "core/Language.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/WinSysCalls.h"
#include "core/WinSysLog.h"
#include "core/debug.h"
#include "testing/TestSupport.h"
#include "core/tests/MessageFileFixture.h"
#include "core/ui/CommonForms.h"
#include "core/ui/FormControls.h"
#include "core/ui/FormScalingUi.h"
#include "core/ui/GuiServices.h"
#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QLineEdit>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

using FormScaling::ScaleForMonitor;
using FormScaling::UnscaleForMonitor;

// Each test starts at the factor it names and leaves the program's as it was.
class FormScalingTest : public ::testing::Test {
protected:
    // The factor is global to the program, so it is kept here and a test may set whatever it likes
    // through SetF.
    void SetUp() override { saved_ = KyvTypes::Opt.FScalingFactor; }
    void TearDown() override
    {
        // It goes back through the setter, the same way the tests changed it. ResetAll follows
        // because tests also replace service entries, such as the window sizes and the logical
        // pixels, and no test puts those back itself.
        KyvTypes::Opt.SetScalingFactor(saved_);
        Services::ResetAll();
    }
    static void SetF(int f) { KyvTypes::Opt.SetScalingFactor(f); }
    static int F() { return KyvTypes::Opt.FScalingFactor; }

    // The main window's usable client area, as the window set-up reports it.
    static void SetWindowArea(int width, int height)
    {
        // The name passed in is ignored, so whichever window is asked for reports this area. The
        // sizes are captured by value because the function outlives this call.
        Services::TextWindowQueries.GetWindowSize.Set(
            [=](const QString &) { return WinSys::TWindow{0, 0, width, height}; });
    }

    int saved_ = 100;
};

// A dialog of Width x Height; with a list box when Fitted.
std::unique_ptr<QDialog> Dialog(int width, int height, bool fitted, const QString &name = "SampleForm")
{
    // The caller owns the form through the pointer. The button and the list are children of the
    // form, and Qt deletes them with it, so they need no owner of their own.
    auto form = std::make_unique<QDialog>();
    form->setObjectName(name);
    form->resize(width, height);
    auto *ok = new QPushButton("OK", form.get());
    ok->setObjectName("CmdOk");
    ok->setGeometry(10, 10, 75, 25);
    // The list box is what turns the form into one that is fitted to the window. Without it the
    // scaler uses the plain factor, as the first row of FactorForFormTable shows.
    if (fitted) {
        auto *list = new QListWidget(form.get());
        list->setObjectName("ListBox");
        list->setGeometry(10, 40, 100, 200);
    }
    return form;
}

TEST_F(FormScalingTest, ConversionsAtOneHundredTwentyFiveAndOneHundredFifty)
{
    // At 100 both conversions must give back the number itself, negative numbers and the 16-bit
    // maximum included, so an unscaled form never drifts by a pixel.
    SetF(100);
    for (int n : {-1000, -7, -1, 0, 1, 13, 96, 32767})
        EXPECT_EQ(ScaleForMonitor(n), n) << n;
    for (int n : {-1000, -7, -1, 0, 1, 13, 96, 32767})
        EXPECT_EQ(UnscaleForMonitor(n), n) << n;

    struct Case {
        int f, n, scaled;
    };
    // RoundUp() is added before the division by 100. At 125 that is 62: 10 gives 1250 + 62 = 1312,
    // so 13, and 25 gives 3125 + 62 = 3187, so 31. At 150 it is 74: 1 gives 224, so 2. Negative
    // numbers are no mirror image of the positive ones: 10 becomes 13 but -10 becomes -12.
    for (const Case &c : {Case{125, 10, 13}, Case{125, -10, -12}, Case{150, 1, 2}, Case{150, 0, 0}, Case{125, 25, 31},
                          Case{125, 75, 94}}) {
        SetF(c.f);
        EXPECT_EQ(ScaleForMonitor(c.n), c.scaled) << c.f << " " << c.n;
    }
    SetF(125);
    // Going back divides by the factor: 13 x 100 + 62 = 1362, div 125 = 10, the number that was
    // scaled to 13 above.
    EXPECT_EQ(UnscaleForMonitor(13), 10);
    EXPECT_EQ(FormScaling::RoundUp(), 62);
}

TEST_F(FormScalingTest, MonitorFactorComesFromLogicalDensityOnly)
{
    struct Case {
        int dpi, factor;
    };
    // The factor is the density as a percentage of 96, so 120 gives 120 x 100 / 96 = 125. A
    // density of 0 gives 100, so a monitor that reports nothing leaves the forms at their own size
    // instead of shrinking them to nothing.
    for (const Case &c : {Case{96, 100}, Case{120, 125}, Case{144, 150}, Case{192, 200}, Case{0, 100}})
        EXPECT_EQ(FormScaling::MonitorScaleFactor(c.dpi), c.factor) << c.dpi;

    // The screen's device-pixel ratio is Qt's own business: the program's
    // factor follows the logical density, so a 200 % screen at 96 logical
    // dpi is scaled once (by Qt), not again by the program.
    GuiServices::InstallGuiServices();
    // The services installed above read the real screen, so one must exist. The assertion stops
    // the test before the pointer is used.
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // Qt gives the density as a floating point number and the conversion takes whole dots, hence
    // the rounding.
    EXPECT_EQ(WinSys::SysGetScaleFactorForMonitor(),
              FormScaling::MonitorScaleFactor(qRound(screen->logicalDotsPerInchX())));
    EXPECT_EQ(WinSys::SysGetScaleFactorForMonitor(), 100) << "offscreen runs at 96 logical dpi";
}

TEST_F(FormScalingTest, TheUserIsToldOnceWhenTheMonitorIsScaled)
{
    // The test supplies its own text for message 39, with $1 standing where the factor goes, so
    // the result does not depend on the wording of a message file. The reset at the end takes it
    // back.
    Language::InstallMessages()[39] = "Forms are scaled to $1 percent.";
    for (int dpi : {96, 120}) {
        // Made anew on each pass, so Shown() counts the dialogs of one density and not those of
        // the pass before.
        Platform::TScopedScriptedDialogs dialogs;
        // The density and the factor are set to agree, as they would on a real monitor: 96 with
        // 100, then 120 with 125.
        Services::WinSysOs.LogPixelsX.Set([=] { return dpi; });
        SetF(FormScaling::MonitorScaleFactor(dpi));
        FormScaling::SetDefaultSystemScaleFactor();
        // At 96 the factor is 100, nothing is scaled, and so the user must not be bothered with a
        // message.
        if (dpi == 96) {
            EXPECT_TRUE(dialogs->Shown().isEmpty());
            continue;
        }
        // An assertion, because the lines below read the first entry. Exactly one entry is the
        // "once" of the test's name.
        ASSERT_EQ(dialogs->Shown().size(), 1);
        EXPECT_TRUE(dialogs->Shown()[0].Caption.startsWith("Form Scaling"));
        EXPECT_EQ(dialogs->Shown()[0].Text, "Forms are scaled to 125 percent.");
    }
    Language::ResetInstallMessages();
}

TEST_F(FormScalingTest, FactorForFormTable)
{
    MsgsTest::TTestMainForm mainForm;
    // The list form tests set this flag together with the window area they fit to. The test of the
    // child area sets FormShowExitCompleted instead.
    mainForm.MdiLoaded = true;
    SetWindowArea(1000, 1000);
    SetF(100);

    struct Case {
        const char *what;
        int width, height;
        bool fitted;
        QString name;
        Qt::WindowState state;
        int factor;
    };
    // With an area of 1000 x 1000 the tighter side decides, and the result is cut off, not
    // rounded. 800 wide allows 1000 x 100 / 800 = 125. 700 high allows 100000 / 700 = 142.8, so
    // 142. The 200 x 400 form could grow to 250 by its height and 500 by its width, but is held at
    // 150. The remaining rows are forms that must keep F although they have a list, apart from the
    // first, which has none.
    const Case cases[] = {
        {"no list keeps the plain factor", 200, 400, false, "SampleForm", Qt::WindowNoState, 100},
        {"list dialog grows toward the height, up to the largest factor", 200, 400, true, "SampleForm",
         Qt::WindowNoState, 150},
        {"list dialog fills the width", 800, 200, true, "SampleForm", Qt::WindowNoState, 125},
        {"list dialog fills the height", 200, 700, true, "SampleForm", Qt::WindowNoState, 142},
        {"the translation workbench is never fitted", 200, 400, true, "LanguageTranslationToolForm",
         Qt::WindowNoState, 100},
        {"a maximised form keeps F", 200, 400, true, "SampleForm", Qt::WindowMaximized, 100},
        {"a minimised form keeps F", 200, 400, true, "SampleForm", Qt::WindowMinimized, 100},
        {"a form of no size keeps F", 0, 0, true, "SampleForm", Qt::WindowNoState, 100},
    };
    for (const Case &c : cases) {
        auto form = Dialog(c.width, c.height, c.fitted, c.name);
        form->setWindowState(c.state);
        // The height comes before the width here, the other way round from Dialog() and the table.
        // Swapped, the 800 x 200 row would still give 125, but other callers should not rely on
        // that symmetry.
        EXPECT_EQ(FormScaling::ScaleFactorForForm(form.get(), c.height, c.width), c.factor) << c.what;
        // Asking for a form's factor must not change the program's own factor, even when the
        // answer differs from it.
        EXPECT_EQ(F(), 100) << c.what;
    }

    // A list on a tab sheet, a memo or a check list makes a fitted form too.
    QDialog tabs;
    // The sheet is an empty widget, so this shows that the tab control by itself is enough for
    // IsScaleForm.
    auto *pages = new QTabWidget(&tabs);
    pages->addTab(new QWidget, "One");
    EXPECT_TRUE(FormScaling::IsScaleForm(&tabs));
}

// A button its layout sizes has no size of its own when the form is scaled:
// its font is scaled, not fitted to nothing.
TEST_F(FormScalingTest, ALaidOutButtonKeepsAReadableFont)
{
    SetF(125);
    auto form = Dialog(400, 300, false);
    auto *laidOut = new QPushButton("&Advanced", form.get());
    laidOut->setObjectName("CmdAdvanced");
    // An empty rectangle gives the button width and height 0. Fitting the caption to that would
    // shrink the font as far as it goes.
    laidOut->setGeometry(QRect());
    QFont font = laidOut->font();
    // Set outright, so that the result does not depend on the default font of the machine: 8 x 125
    // + 62 = 1062, so 10.
    font.setPointSize(8);
    laidOut->setFont(font);
    FormScaling::SetFormScaling(form.get());
    EXPECT_EQ(laidOut->font().pointSize(), 10);
}

TEST_F(FormScalingTest, PlainDialogScaledOnceAndFactorRestored)
{
    SetF(125);
    auto form = Dialog(400, 300, false);
    auto *panel = new QFrame(form.get());
    panel->setObjectName("Panel1");
    panel->setGeometry(100, 50, 200, 100);
    QFont panelFont = panel->font();
    panelFont.setPointSize(10);
    panel->setFont(panelFont);
    // The check box never gets a font of its own. When the panel's font changes from 10 to 13, Qt
    // passes 13 down to it, and a scaler that read its size afterwards would scale it a second
    // time.
    auto *check = new QCheckBox("Yes", panel); // inherits the panel's font
    check->setObjectName("CheckBox1");
    check->setGeometry(8, 8, 120, 24);
    QFont buttonFont = form->findChild<QPushButton *>("CmdOk")->font();
    buttonFont.setPointSize(8);
    form->findChild<QPushButton *>("CmdOk")->setFont(buttonFont);

    // Empties the record of service calls, so that the check for CentreForm at the end can be met
    // by this scaling alone.
    Services::ClearCalls();
    FormScaling::SetFormScaling(form.get());

    EXPECT_EQ(F(), 125);
    EXPECT_EQ(form->size(), QSize(500, 375));
    auto *ok = form->findChild<QPushButton *>("CmdOk");
    // Position and size are each scaled on their own: 10 becomes 13, 75 becomes 94 (9375 + 62 =
    // 9437) and 25 becomes 31. The right edge is therefore not itself a scaled number.
    EXPECT_EQ(ok->geometry(), QRect(13, 13, 94, 31));
    EXPECT_EQ(ok->font().pointSize(), 10);
    EXPECT_EQ(panel->geometry(), QRect(125, 63, 250, 125));
    EXPECT_EQ(panel->font().pointSize(), 13);
    // Read before the panel changed: 10 scaled once, not 13 scaled again.
    EXPECT_EQ(check->font().pointSize(), 13);
    // Coordinates are relative to the parent, so the check box scales within the panel: 8 to 10,
    // 120 to 150, 24 to 30. Moving the panel must not be added to it.
    EXPECT_EQ(check->geometry(), QRect(10, 10, 150, 30));
    // A form scaled at a factor other than 100 is centred again, because it has grown from its old
    // corner. The list dialog test checks the opposite case.
    EXPECT_TRUE(Services::Calls().contains("TextBox.CentreForm"));
}

// A list dialog that would fill the area at 250 % grows only to the largest
// fitted factor: its list gets more room, its buttons stay readable, not
// blown up.
TEST_F(FormScalingTest, ListDialogGrowsToTheLargestFittedFactor)
{
    MsgsTest::TTestMainForm mainForm;
    mainForm.MdiLoaded = true;
    SetWindowArea(1000, 1000);
    SetF(100);
    auto form = Dialog(200, 400, true);
    Services::ClearCalls();
    FormScaling::SetFormScaling(form.get());
    // Both conversions round with (F - 1) div 2 = 74 at 150 %.
    EXPECT_EQ(form->size(), QSize(300, 600));
    // The list itself grows by the fitted factor of 150: 10 to 15, 40 to 60, 100 to 150 and 200 to
    // 300.
    EXPECT_EQ(form->findChild<QListWidget *>("ListBox")->geometry(), QRect(15, 60, 150, 300));
    // The fitted 150 holds for this one form. If it stayed in F, the next form would be scaled by
    // it too.
    EXPECT_EQ(F(), 100);
    EXPECT_FALSE(Services::Calls().contains("TextBox.CentreForm")) << "F was 100: not centred";
}

TEST_F(FormScalingTest, FactorLoweredToTheChildAreaOnlyForOneCall)
{
    MsgsTest::TTestMainForm mainForm;
    mainForm.FormShowExitCompleted = true;
    // The width would allow 600 x 100 / 400 = 150, so the height is what limits this form: at 150
    // it would be 450 high in an area of 400.
    Services::TextWindowQueries.GetWindowChildSize.Set(
        [](const QString &) { return WinSys::TWindow{0, 0, 600, 400}; });
    SetF(150);
    auto form = Dialog(400, 300, false);
    FormScaling::SetFormScaling(form.get());
    // 400 x 100 div 300 = 133 fits the child area; 150 would not.
    EXPECT_EQ(form->size(), QSize(532, 399));
    // The form was scaled by 133, yet the program's factor is still 150 for the next form.
    EXPECT_EQ(F(), 150);
}

TEST_F(FormScalingTest, FormOfNoSizeKeepsFactorAndDoesNotDivideByZero)
{
    // Both limits are switched on at once, the child area and the fitting to the window, so that
    // each place that divides by the form's size meets a size of 0.
    MsgsTest::TTestMainForm mainForm;
    mainForm.FormShowExitCompleted = true;
    mainForm.MdiLoaded = true;
    Services::TextWindowQueries.GetWindowChildSize.Set(
        [](const QString &) { return WinSys::TWindow{0, 0, 600, 400}; });
    SetWindowArea(600, 400);
    SetF(125);
    QDialog form;
    form.setObjectName("Empty");
    // A fixed size holds the form at 0 x 0, where a plain resize could be overruled by a minimum
    // size.
    form.setFixedSize(0, 0);
    // The list makes this a form to be fitted; without it the division for fitting would not be
    // reached. The form owns it.
    new QListWidget(&form);
    FormScaling::SetFormScaling(&form);
    EXPECT_EQ(F(), 125);
    EXPECT_EQ(FormScaling::ScaleFactorForForm(&form, 0, 0), 125);
}

TEST_F(FormScalingTest, UnknownNamedControlIsReportedAndLeftAlone)
{
    // Takes the place of real message boxes, which would wait for an answer, and keeps what was
    // shown for the checks below.
    Platform::TScopedScriptedDialogs dialogs;
    SetF(150);
    auto form = Dialog(300, 200, false);
    auto *date = new QDateEdit(form.get());
    date->setObjectName("StartDate");
    date->setGeometry(10, 60, 100, 24);
    FormScaling::SetFormScaling(form.get());
    // A kind of control the scaler does not know keeps its place and size even at 150, while the
    // rest of the form is scaled around it.
    EXPECT_EQ(date->geometry(), QRect(10, 60, 100, 24));
    ASSERT_FALSE(dialogs->Shown().isEmpty());
    EXPECT_TRUE(dialogs->Shown()[0].Text.startsWith("Unscaled Componet: StartDate"));
    EXPECT_EQ(F(), 150);
}

// The colour grids of the forms (a table of cells) scale with the form, and
// nobody is told about an unscaled component.
TEST_F(FormScalingTest, AColourGridScalesWithItsForm)
{
    Platform::TScopedScriptedDialogs dialogs;
    SetF(150);
    auto form = Dialog(300, 200, false);
    auto *grid = new QTableWidget(4, 4, form.get());
    grid->setObjectName("TextColours");
    grid->setGeometry(10, 60, 100, 40);
    FormScaling::SetFormScaling(form.get());
    // At 150 the grid is treated like any known control: 10 to 15, 60 to 90, 100 to 150 and 40 to
    // 60.
    EXPECT_EQ(grid->geometry(), QRect(15, 90, 150, 60));
    // Other messages would be allowed; what must not appear is one that calls a component
    // unscaled.
    for (const Platform::TDialogRequest &shown : dialogs->Shown())
        EXPECT_FALSE(shown.Text.contains("Unscaled")) << shown.Text.toStdString();
}

TEST(FormControls, ClassTableNamesTheQtWidgets)
{
    QDialog form;
    auto *pages = new QTabWidget(&form);
    auto *sheet = new QWidget;
    pages->addTab(sheet, "Page");
    // Both lists are the same Qt class. Their contents tell them apart: the one holding an item
    // the user can check is reported as TCheckListBox, the empty one as TListBox.
    auto *list = new QListWidget(sheet);
    auto *checks = new QListWidget(sheet);
    auto *item = new QListWidgetItem("x", checks);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    auto *panel = new QFrame(&form);

    // A parent comes before its children and a whole branch before the next sibling: the tab
    // control, its sheet and the two lists, then the panel. The names are compared in that order.
    const QList<QWidget *> parts = FormControls::Components(&form);
    QStringList names;
    for (QWidget *w : parts)
        names << FormControls::ClassName(FormControls::ClassOf(w));
    // The page control's own tab bar and stack are not components; the
    // list's scroll bars and viewport are not either.
    EXPECT_EQ(names, QStringList({"TPageControl", "TTabSheet", "TListBox", "TCheckListBox", "TPanel"}));
    // A plain widget has no caption of its own, so the text is taken from the tab that the sheet
    // belongs to.
    EXPECT_EQ(FormControls::Caption(sheet), "Page");
    Q_UNUSED(list);
    Q_UNUSED(panel);
}

} // namespace

namespace {

// The shrinking of captions the scaler and the form set-up share.
TEST(AutoFontSize, ShrinksToTheLargestFittingSizeNeverBelowThree)
{
    // This test does not use the fixture, so it keeps the factor and puts it back itself.
    const int saved = KyvTypes::Opt.FScalingFactor;
    KyvTypes::Opt.SetScalingFactor(100);
    QFont base;
    base.setPointSize(10);
    const QString caption = "Apply changes";
    // Measured at run time, because the width of the same text differs with the fonts installed.
    // The widths below are derived from it for the same reason.
    const int natural = QFontMetrics(base).horizontalAdvance(caption);

    struct Case {
        const char *what;
        int width;
    };
    // natural x 10 / 13 makes the caption 1.3 times as wide as its box, which calls for a smaller
    // font. Ten pixels to spare must leave the size at 10, and 4 pixels cannot hold the caption at
    // any size.
    for (const Case &c : {Case{"30 % too wide", natural * 10 / 13}, Case{"fits", natural + 10},
                          Case{"far too narrow", 4}}) {
        QFont font = base;
        Common::AutoFontSize(nullptr, font, c.width, 22, caption);
        QFont larger = font;
        larger.setPointSize(font.pointSize() + 1);
        if (font.pointSize() > 3) {
            EXPECT_LE(QFontMetrics(font).horizontalAdvance(caption), std::max(c.width - 2, natural)) << c.what;
        }
        // If the font was reduced, one point more must overrun the width less a margin of 2
        // pixels. That proves the shrinking stopped at the largest size that fits.
        if (font.pointSize() < 10) {
            EXPECT_GT(QFontMetrics(larger).horizontalAdvance(caption), c.width - 2) << c.what;
        }
        EXPECT_GE(font.pointSize(), 3) << c.what;
    }
    QFont tooNarrow = base;
    Common::AutoFontSize(nullptr, tooNarrow, 4, 22, caption);
    EXPECT_EQ(tooNarrow.pointSize(), 3);
    // "&" marks the hot key and takes no room.
    QFont marked = base;
    // Less the margin of 2, the box has one pixel more than the plain caption needs. A measured
    // "&" would not fit into that, so the size stays 10 only when the mark is left out.
    Common::AutoFontSize(nullptr, marked, natural + 3, 22, "&" + caption);
    EXPECT_EQ(marked.pointSize(), 10);
    KyvTypes::Opt.SetScalingFactor(saved);
}

} // namespace

namespace {

// A scratch user folder with the start-up log and the debug folder in it.
class FormDumps : public FormScalingTest {
protected:
    void SetUp() override
    {
        // The base goes first, so that the factor is saved before anything here can touch it.
        FormScalingTest::SetUp();
        // File names are joined to the folder by plain concatenation, so the slash has to be part
        // of it.
        dir_ = KyvTest::ScratchDir("dumps") + "/";
        env_ = std::make_unique<MsgsTest::TMsgsEnvironment>(dir_);
        // The log path is set before the debug part starts. TearDown undoes these steps in
        // reverse, with the base class last.
        WinSys::SetStartupLogPath(dir_);
        debug::InitializationDebug();
    }
    void TearDown() override
    {
        debug::FinalizationDebug();
        WinSys::SetStartupLogPath(QString());
        env_.reset();
        FormScalingTest::TearDown();
    }
    QStringList Log() const
    {
        // An optional elapsed time and the date and time differ on each run, so they are cut off
        // the front of each line. A line without a stamp stays as it is.
        QStringList lines = QString::fromLatin1(KyvTest::ReadAll(dir_ + "Startup.Log")).split("\r\n");
        // Without the elapsed time, the time stamp and its two blanks.
        static const QRegularExpression stamp("^(\\d\\d:\\d\\d:\\d{3} )?\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d  ");
        for (QString &line : lines)
            line.remove(stamp);
        return lines;
    }
    QString dir_;
    // Held by pointer, because it can be made only when the folder is known and must go before the
    // base class tidies up.
    std::unique_ptr<MsgsTest::TMsgsEnvironment> env_;
};

} // namespace

TEST_F(FormDumps, DumpFormListsEveryControlAndWhatDoesNotFit)
{
    SetF(100);
    KyvTypes::Opt.SetStandardMenuFontSize(9);
    QDialog form;
    form.setObjectName("SampleForm");
    form.setWindowTitle("Sample");
    form.setGeometry(40, 30, 300, 200);
    QFont f = form.font();
    f.setPointSize(9);
    form.setFont(f);
    auto *ok = new QPushButton("OK", &form);
    ok->setObjectName("CmdOk");
    ok->setGeometry(10, 10, 75, 25);
    auto *list = new QListWidget(&form);
    list->setObjectName("Books");
    // Overlaps the form of 300 x 200 on both sides: 250 + 100 = 350 and 150 + 100 = 250. The dump
    // marks each overrun with a star.
    list->setGeometry(250, 150, 100, 100);
    auto *panel = new QFrame(&form);
    panel->setObjectName("Panel1");
    // 260 is more than the form's height by itself, so the panel gets the *Height mark as well as
    // *Top + Height.
    panel->setGeometry(0, 0, 20, 260);
    new QDateEdit(&form);
    FormScaling::DumpForm(&form);
    const QStringList log = Log();
    // Asked for at run time, since the first line of the dump holds the size of whatever screen
    // the test runs on.
    const WinSys::TWindow area = FormScaling::ScreenWorkArea();
    const QStringList expected = {
        "",
        QString("Screen Width %1 Height %2 Scaling Factor: 100").arg(area.W).arg(area.H),
        "TForm SampleForm Height 200 Left 40 Top 30 Width 300 Font Size 9 Standard Menu Size 9",
        "Form Caption <Sample>",
        "Height -1 Left -1 Top -1 Width -1 Font Size -1",
        "TButton CmdOk Height 25 Left 10 Top 10 Width 75 Font Size 9",
        "TListBox Books Height 100 Left 250 Top 150 Width 100 Font Size 9 *Left + Width *Top + Height",
        "TPanel Panel1 Height 260 Left 0 Top 0 Width 20 Font Size -1 *Height *Top + Height",
        "",
    };
    // Compares the start of the log; what follows these lines is not looked at.
    EXPECT_EQ(log.mid(0, expected.size()), expected);
}

TEST_F(FormDumps, OnlyTheNamedControlsAreScaledAndInheritedSizesPutBack)
{
    // The pass at 100 is the control: the same form and the same call must leave everything as it
    // was.
    for (const int factor : {100, 150}) {
        SetF(factor);
        QDialog form;
        form.setObjectName("BasicEditor");
        form.resize(400, 300);
        auto *panel = new QFrame(&form);
        panel->setObjectName("edPanel");
        panel->setGeometry(10, 10, 200, 100);
        QFont ten = form.font();
        ten.setPointSize(10);
        panel->setFont(ten);
        auto *inner = new QPushButton("OK", panel); // takes the panel's font
        inner->setObjectName("CmdOk");
        inner->setGeometry(5, 5, 75, 25);
        auto *innerNamed = new QLineEdit(panel); // named, and takes the panel's font
        innerNamed->setObjectName("edInner");
        innerNamed->setGeometry(5, 40, 60, 20);
        auto *text = new QLineEdit(&form);
        text->setObjectName("edText");
        text->setGeometry(10, 120, 100, 24);
        text->setFont(ten);
        // The second argument is the start of the names to scale. edPanel, edInner and edText
        // match; CmdOk does not.
        FormScaling::ScaleComponentsForForm(&form, "ed");
        const bool scaled = factor != 100;
        EXPECT_EQ(form.size(), QSize(400, 300)) << "the note editor keeps its size";
        EXPECT_EQ(panel->width(), scaled ? 300 : 200);
        EXPECT_EQ(text->font().pointSize(), scaled ? 15 : 10);
        EXPECT_EQ(inner->font().pointSize(), 10) << "a size that came through the panel is put back";
        EXPECT_EQ(inner->geometry(), QRect(5, 5, 75, 25));
        EXPECT_EQ(innerNamed->font().pointSize(), scaled ? 15 : 10) << "scaled once, not again through the panel";
        // 5 x 150 + 74 = 824, so 8, and 40, 60 and 20 become 60, 90 and 30.
        EXPECT_EQ(innerNamed->geometry(), scaled ? QRect(8, 60, 90, 30) : QRect(5, 40, 60, 20));
        const QString dump = QString::fromLatin1(KyvTest::ReadAll(debug::DebugFolder() + "Component.Txt"));
        // The button did go to 15 for a moment, when the panel's font reached it, and the dump
        // records that. The check above shows it back at 10.
        EXPECT_EQ(dump.contains("*** Size Changed (2) Name CmdOk10 to 15"), scaled) << factor;
    }
}

TEST_F(FormDumps, PageControlScalingWidensItsParentAndScalesItsPages)
{
    SetF(150);
    QWidget holder;
    holder.resize(200, 100);
    auto *pages = new QTabWidget(&holder);
    pages->setGeometry(0, 0, 200, 100);
    auto *sheet = new QWidget;
    pages->addTab(sheet, "One");
    auto *check = new QCheckBox("Show", sheet);
    check->setGeometry(4, 6, 80, 20);
    FormScaling::SetPageControlScaling(pages);
    // 200 becomes 300, while the height of 100 is left to the caller.
    EXPECT_EQ(holder.size(), QSize(300, 100)) << "only the width";
    // The check box is reached through the sheet although the call names only the tab control: 4
    // to 6, 6 to 9, 80 to 120 and 20 to 30.
    EXPECT_EQ(check->geometry(), QRect(6, 9, 120, 30));
}
