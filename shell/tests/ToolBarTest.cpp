// The main tool bar: button records and their hidden shortcut items, the
// layout in icon and caption mode, the fixed buttons, the texts SetButtons
// gives, the icon names and sizes; and the same on the real main window
// (offscreen) with the shipped message file.
#include "shell/Icons.h"
#include "shell/MdiFormState.h"
#include "shell/Startup.h"
#include "shell/ToolBarLayout.h"
#include "shell/ui/CommandPictures.h"
#include "shell/ui/IconsUi.h"
#include "shell/ui/Quorvel.h"
#include "shell/tests/MainWindowFixture.h"

#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/WinSysMessages.h"
#include "core/tests/MessageFileFixture.h"
#include "core/ui/CommonToolBar.h"
#include "shell/Configur.h"
#include "testing/TestSupport.h"
#include "textwin/ui/MdiCTL.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>

#include <cstdio>
#include <gtest/gtest.h>

#include <memory>

namespace {

using ToolBarLayout::TButtonPlace;

// Tests the tool bar first as plain data, with ToolBarLayout working on a bare TMdiFormState, then
// the icon names, then the real window, where the QToolButtons have to follow the records. Records
// 0 to 11 are the function keys; those from 12 up are extras, each with a hidden shortcut item
// whose Tag is the record's index. MaxButtonsRows selects the mode: 1 is the icon bar, 2 the
// caption bar, which hides the extras. The picture tests point KyvTypes::HDPath at a scratch
// folder or at the shipped data, and the fixture restores it.
TMdiFormState StateWithButtons(int count)
{
    TMdiFormState state;
    state.CreateFunctionKeyButtons();
    for (int i = 12; i < count; ++i) {
        ToolBarLayout::FormButtonAdd(state, i);
        state.Buttons[i].ButtonMap = TMenuItems(miViewTopic + i - 12);
        // 0x4000 is the Ctrl bit over a letter code: button 12 gets 'A' + 12 = 'M', so 0x404D or
        // Ctrl+M, and 13 to 15 get Ctrl+N to Ctrl+P.
        state.Buttons[i].ButtonShortCut = uint16_t(0x4000 | ('A' + i));
        ToolBarLayout::FormButtonShortCutAdd(state, i);
    }
    return state;
}

TEST(ToolBarLayoutTest, FormResizeValue)
{
    // A value from 0 up to the limit stays. A negative one becomes the whole limit, not 0, and a
    // larger one is cut to it: -1 and 801 both give 800. With a limit of 0 the result is 0.
    struct {
        int value, limit, expected;
    } cases[] = {{-1, 800, 800}, {0, 800, 0}, {300, 800, 300}, {800, 800, 800}, {801, 800, 800}, {-5, 0, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(ToolBarLayout::FormResizeValue(c.value, c.limit), c.expected) << c.value << " " << c.limit;
}

TEST(ToolBarLayoutTest, CaptionModePlacesTheTwelveButtonsAndHidesExtras)
{
    // Fourteen buttons for 2 rows of 6 cells on a bar 600 wide, each 36 high. Button 7 is in row
    // 1, column 1, so its left is 100 and its top 36 + 1 = 37. Buttons 12 and 13 find no cell;
    // they keep their entries in the result, marked not visible, so the list can still be indexed
    // by button number.
    const QList<TButtonPlace> places = ToolBarLayout::PlaceButtons(14, 2, 6, 600, 36, 42);
    ASSERT_EQ(places.size(), 14);
    for (int i = 0; i < 12; ++i) {
        const int row = i / 6, column = i % 6;
        EXPECT_TRUE(places[i].Visible) << i;
        EXPECT_EQ(places[i].Left, column * 100) << i;
        EXPECT_EQ(places[i].Width, 100) << i;
        EXPECT_EQ(places[i].Top, row * 36 + 1) << i;
        EXPECT_EQ(places[i].Height, 36) << i;
    }
    EXPECT_FALSE(places[12].Visible);
    EXPECT_FALSE(places[13].Visible);
    // A width that does not divide evenly still covers it without gaps.
    const QList<TButtonPlace> odd = ToolBarLayout::PlaceButtons(12, 2, 6, 605, 36, 42);
    // Six widths of 100 leave 5 of the 605 pixels over, so the widths cannot all be equal. What
    // must hold is that each right edge is the next left edge and that the sixth button ends at
    // 605.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(odd[i].Left + odd[i].Width, odd[i + 1].Left) << i;
    EXPECT_EQ(odd[5].Left + odd[5].Width, 605);
    // More cells than buttons: only the buttons there are.
    EXPECT_EQ(ToolBarLayout::PlaceButtons(12, 3, 6, 600, 36, 42).size(), 12);
    // No columns means no cells: the buttons come back hidden, and the zero must not be used as a
    // divisor.
    EXPECT_TRUE(ToolBarLayout::PlaceButtons(12, 3, 0, 600, 36, 42).constFirst().Visible == false);
}

TEST(ToolBarLayoutTest, IconModeShowsEveryButtonInOneRow)
{
    // One row selects icon mode. The column count and the bar width no longer limit anything: all
    // 14 buttons show, in steps of 42, and the last starts at 13 * 42 = 546.
    const QList<TButtonPlace> places = ToolBarLayout::PlaceButtons(14, 1, 6, 600, 36, 42);
    for (int i = 0; i < 14; ++i) {
        EXPECT_TRUE(places[i].Visible) << i;
        EXPECT_EQ(places[i].Left, 42 * i) << i;
        EXPECT_EQ(places[i].Width, 36) << i;
        EXPECT_EQ(places[i].Top, 1) << i;
    }
    // The two pixels of edge are added once and not for each row: 36 + 2 = 38 and 2 * 36 + 2 = 74.
    EXPECT_EQ(ToolBarLayout::BarHeight(1, 36, 1), 38);
    EXPECT_EQ(ToolBarLayout::BarHeight(2, 36, 1), 74);
}

TEST(ToolBarLayoutTest, FixedButtonsFromTheRightEnd)
{
    // Positions run from the right end in steps of 42: 1000 - 42 = 958, and so on down to 790. The
    // sixth step is wider by the third argument, 790 - 42 - 74 = 674, and the last is 42 again,
    // which gives 632.
    const auto lefts = ToolBarLayout::FixedButtonLefts(1000, 42, 74);
    const std::array<int, 7> expected = {958, 916, 874, 832, 790, 674, 632};
    EXPECT_EQ(lefts, expected);
    // The leftmost fixed button's position is the limit, and it is inclusive: 632 still counts as
    // the reconfigurable part, 633 does not, nor does a negative position.
    EXPECT_TRUE(ToolBarLayout::IsButtonReconfigurable(0, 632));
    EXPECT_TRUE(ToolBarLayout::IsButtonReconfigurable(632, 632));
    EXPECT_FALSE(ToolBarLayout::IsButtonReconfigurable(633, 632));
    EXPECT_FALSE(ToolBarLayout::IsButtonReconfigurable(-1, 632));
}

TEST(ToolBarLayoutTest, DeletingAnExtraButtonRenumbersTheLaterOnes)
{
    TMdiFormState state = StateWithButtons(16);
    // Commands and keys are read before the deletion, because afterwards the same indices stand
    // for other buttons.
    const TMenuItems map14 = state.Buttons[14].ButtonMap, map15 = state.Buttons[15].ButtonMap;
    const uint16_t key14 = state.Buttons[14].ButtonShortCut, key15 = state.Buttons[15].ButtonShortCut;
    const QList<TButtonPlace> before = ToolBarLayout::PlaceButtons(16, 1, 6, 900, 36, 42);

    EXPECT_EQ(ToolBarLayout::FormButtonDelete(state, 13), nullptr);
    ASSERT_EQ(state.Buttons.size(), 15);
    EXPECT_EQ(state.Buttons[13].ButtonMap, map14);
    EXPECT_EQ(state.Buttons[14].ButtonMap, map15);
    // A place depends on the index and not on how many buttons there are, so the later buttons
    // move up and close the gap: the old 14 now stands where 13 stood.
    const QList<TButtonPlace> after = ToolBarLayout::PlaceButtons(15, 1, 6, 900, 36, 42);
    EXPECT_EQ(after[13].Left, before[13].Left);
    EXPECT_EQ(after[14].Left, before[14].Left);
    // The hidden items: 12 stays, 13 went, 14 and 15 are now 13 and 14.
    ASSERT_EQ(state.ButtonShortCutItems.size(), 3);
    EXPECT_EQ(state.ButtonShortCutItems[0].Tag, 12);
    // Tag and key move differently: the item that was 14 is renumbered to 13 but keeps its own
    // key, Ctrl+O, and the one that was 15 becomes 14 with Ctrl+P. Ctrl+N went with button 13.
    EXPECT_EQ(state.ButtonShortCutItems[1].Tag, 13);
    EXPECT_EQ(state.ButtonShortCutItems[1].ShortCut, key14);
    EXPECT_EQ(state.ButtonShortCutItems[2].Tag, 14);
    EXPECT_EQ(state.ButtonShortCutItems[2].ShortCut, key15);

    // Function-key buttons and ids out of range are never deleted.
    for (const int id : {0, 5, 11, 15, 40, -1}) {
        // 11 is the last function key and 15 is one past the end, since 15 buttons are left,
        // numbered 0 to 14. Each refused call must leave both lists as they were.
        ToolBarLayout::FormButtonDelete(state, id);
        EXPECT_EQ(state.Buttons.size(), 15) << id;
        EXPECT_EQ(state.ButtonShortCutItems.size(), 3) << id;
    }
}

TEST(ToolBarLayoutTest, AddingButtonsAndShortCutItems)
{
    TMdiFormState state;
    // Adding at index 3 to an empty list creates the records before it as well, with miUndefined
    // as their command.
    ToolBarLayout::FormButtonAdd(state, 3);
    ASSERT_EQ(state.Buttons.size(), 4);
    EXPECT_EQ(state.Buttons[3].ButtonShortCut, CommandRouting::FunctionKeyShortCut(3));
    EXPECT_EQ(state.Buttons[0].ButtonMap, miUndefined);
    state.Buttons[0].ButtonHypertext = "old";
    // Adding at an index that is in use starts that record afresh: the old hypertext is gone and
    // the key is the function key's default again.
    ToolBarLayout::FormButtonAdd(state, 0);
    EXPECT_EQ(state.Buttons[0].ButtonShortCut, CommandRouting::FunctionKeyShortCut(0));
    EXPECT_TRUE(state.Buttons[0].ButtonHypertext.isEmpty());

    ToolBarLayout::FormButtonAdd(state, 12);
    // 0x404B is Ctrl+K and 0x204B Shift+K. The item is looked up by its Tag, so the second call
    // changes the key of item 12; a second item would leave the old key working too.
    state.Buttons[12].ButtonShortCut = 0x404B;
    ToolBarLayout::FormButtonShortCutAdd(state, 12);
    state.Buttons[12].ButtonShortCut = 0x204B;
    ToolBarLayout::FormButtonShortCutAdd(state, 12);
    ASSERT_EQ(state.ButtonShortCutItems.size(), 1) << "an existing item takes the new key";
    EXPECT_EQ(state.ButtonShortCutItems[0].ShortCut, 0x204B);
    ToolBarLayout::FormButtonShortCutAdd(state, 5);
    EXPECT_EQ(state.ButtonShortCutItems.size(), 1) << "function keys have no hidden item";
}

// ButtonTexts takes the key-to-text conversion as an argument, so this passes it the main form's
// own one.
QString KeyText(uint16_t key) { return TMdiForm::ShortCutToText(key); }

TEST(ToolBarLayoutTest, ButtonTextsInBothModes)
{
    TMdiFormState state;
    state.CreateFunctionKeyButtons();
    // One title for each command id, in order from 1. Only the library's carries the '&' and '$'
    // marks, and the texts expected below contain neither.
    QStringList lines;
    for (int id = 1; id <= MenuCommands::CommandCount; ++id)
        lines << (id == miViewLibrary ? QStringLiteral("&Library$Library") : QStringLiteral("Item%1").arg(id));
    ASSERT_TRUE(state.LoadMenuTitles(lines));
    state.Buttons[2].ButtonShortCut = CommandRouting::FunctionKeyShortCut(2);
    state.Buttons[0].ButtonShortCut = CommandRouting::FunctionKeyShortCut(0);
    ToolBarLayout::FormButtonAdd(state, 12);
    // A hypertext button is described by its own ButtonHint, not by a menu title, and the hint
    // appears in angle brackets after the key.
    state.Buttons[12].ButtonMap = miHypertext;
    state.Buttons[12].ButtonHint = "My link";
    state.Buttons[12].ButtonShortCut = 0x204B;

    // In caption mode the button itself shows key and command, so the hint holds just the key.
    // Extra button 12 has no caption, being hidden in this mode, but its hint is still made.
    state.MaxButtonsRows = 2;
    ToolBarLayout::TButtonTexts texts = ToolBarLayout::ButtonTexts(state, 2, "generic", KeyText);
    EXPECT_EQ(texts.Caption, "F3 - Library");
    EXPECT_EQ(texts.Hint, "F3");
    texts = ToolBarLayout::ButtonTexts(state, 12, "generic", KeyText);
    EXPECT_EQ(texts.Caption, "");
    EXPECT_EQ(texts.Hint, "Shift+K <My link>");

    // With icons alone there is no room for a caption, and the hint takes over the command's name:
    // "F3" becomes "F3 Library".
    state.MaxButtonsRows = 1;
    texts = ToolBarLayout::ButtonTexts(state, 2, "generic", KeyText);
    EXPECT_EQ(texts.Caption, "");
    EXPECT_EQ(texts.Hint, "F3 Library");

    // Unconfigured: "f" and its number with the generic hint.
    state.Buttons[2].ButtonMap = miUndefined;
    // The rows are still 1 here: an unconfigured button shows its number even in icon mode, where
    // a configured one has no caption. Index 2 gives "f3".
    texts = ToolBarLayout::ButtonTexts(state, 2, "generic", KeyText);
    EXPECT_EQ(texts.Caption, "f3");
    EXPECT_EQ(texts.Hint, "generic");
    EXPECT_FALSE(texts.Configured);
    // The first function-key button answers to Ctrl+F1 and not to plain F1, unlike index 2, which
    // is plain F3. Text and code must convert both ways without loss; an empty text is 0, no key.
    EXPECT_EQ(KeyText(CommandRouting::FunctionKeyShortCut(0)), "Ctrl+F1");
    EXPECT_EQ(TMdiForm::TextToShortCut("Ctrl+F1"), CommandRouting::FunctionKeyShortCut(0));
    EXPECT_EQ(TMdiForm::TextToShortCut("Shift+K"), 0x204B);
    EXPECT_EQ(TMdiForm::TextToShortCut(""), 0);
}

// ---------------------------------------------------------------- icons

TEST(IconsTest, SizesAndNames)
{
    // The spacing is the icon size and a third of it, rounded down: 24 + 8 = 32, 16 + 5 = 21, 32 +
    // 10 = 42.
    EXPECT_EQ(Icons::ToolBarIconSpacingWidth(24), 32);
    EXPECT_EQ(Icons::ToolBarIconSpacingWidth(16), 21);
    EXPECT_EQ(Icons::ToolBarIconSpacingWidth(32), 42);
    EXPECT_EQ(Icons::SubToolBarFontHeight(13, 16), 12);
    EXPECT_EQ(Icons::SubToolBarFontHeight(13, 32), 13);
    EXPECT_EQ(Icons::SubToolBarCmdButtonHeight(24), 20);
    EXPECT_EQ(Icons::ScaleForToolBar(13, 32), 26);
    EXPECT_EQ(Icons::ScaleForToolBar(13, 16), 12);
    // With 100 as the second argument the width decides, and 2024 is the last that is not large.
    // With 125 even a width of 1024 counts as large.
    EXPECT_TRUE(Icons::IsLargeMonitor(2048, 100));
    EXPECT_TRUE(Icons::IsLargeMonitor(1024, 125));
    EXPECT_FALSE(Icons::IsLargeMonitor(2024, 100));
    EXPECT_TRUE(Icons::IsLargeMonitor(2025, 100));

    // The trailing "_" is dropped for F1, F12 and F14Off but kept for "F13_". Some W and B names
    // share a picture: W01 and W14 both lead to ArrowLt. Case matters, so "w01" passes unchanged,
    // as does a name without a mapping.
    struct {
        const char *name, *file;
    } renames[] = {{"F1_", "F1"},   {"F12_", "F12"},     {"F13_", "F13_"}, {"F14Off_", "F14Off"}, {"W01", "ArrowLt"},
                   {"W14", "ArrowLt"}, {"B07", "F7"},   {"W11", "F12"},  {"W15", "ArrowRt"},  {"w01", "w01"},
                   {"B01", "B01"}};
    for (const auto &r : renames)
        EXPECT_EQ(Icons::MapToolBarName(r.name), r.file) << r.name;
    // The second argument asks for the large picture, and "_" marks the small one. The mark is not
    // added everywhere: editor button 7 maps to F7 and text-window button 2 stays W02, even when
    // small.
    EXPECT_EQ(Icons::EditorToolBarIconName(1, false), "B01_");
    EXPECT_EQ(Icons::EditorToolBarIconName(1, true), "B01");
    EXPECT_EQ(Icons::EditorToolBarIconName(7, false), "F7");
    EXPECT_EQ(Icons::ChildFormToolbarIconName(1, false), "ArrowLt_");
    EXPECT_EQ(Icons::ChildFormToolbarIconName(1, true), "ArrowLt");
    EXPECT_EQ(Icons::ChildFormToolbarIconName(2, false), "W02");
    EXPECT_EQ(Icons::ToolbarIconName("Help_", true), "Help");
    EXPECT_EQ(Icons::ToolbarIconName("Help_", false), "Help_");
    // For ctNTS the second argument selects the picture, and VSN has none there: the empty name
    // means that no icon exists.
    EXPECT_EQ(Icons::ChildFormIconName(ctNTS, GRK), "X6");
    EXPECT_EQ(Icons::ChildFormIconName(ctNTS, TPC), "X5");
    EXPECT_EQ(Icons::ChildFormIconName(ctNTS, VSN), "");
    EXPECT_EQ(Icons::ChildFormIconName(ctIMG, IMG), "X7");
}

// ------------------------------------------------------------- the window

class ToolBarWindowTest : public TMainWindowTest {};

TEST_F(ToolBarWindowTest, SetButtonsGivesCaptionsHintsAndMenuKeys)
{
    // SetButtons writes to two places: the tool buttons and the menu items of the commands they
    // run, so F3 is shown beside the library command too. Alt+F4 for the exit command must survive
    // this.
    form->SetButtons();
    EXPECT_TRUE(form->ToolBarButton(0)->text().startsWith("Ctrl+F1 - ")) << form->ToolBarButton(0)->text().toStdString();
    EXPECT_TRUE(form->ToolBarButton(2)->text().startsWith("F3 - "));
    EXPECT_EQ(form->MenuItem(miViewLibrary)->shortcut(), QKeySequence("F3"));
    EXPECT_EQ(form->MenuItem(miViewPassage)->shortcut(), QKeySequence("Ctrl+F1"));
    EXPECT_EQ(form->MenuItem(miFileExit)->shortcut(), QKeySequence("Alt+F4"));

    // Through the core routine other subsystems call.
    form->MaxButtonsRows = 1;
    // In icon mode the text is emptied, and tooltip and accessible name have to carry key and
    // command instead.
    Common::SetButtons();
    EXPECT_EQ(form->ToolBarButton(2)->text(), "");
    EXPECT_TRUE(form->ToolBarButton(2)->toolTip().startsWith("F3 ")) << form->ToolBarButton(2)->toolTip().toStdString();
    // Picture buttons, the bar's and its fixed ones, carry a name a screen
    // reader speaks.
    EXPECT_TRUE(form->ToolBarButton(2)->accessibleName().startsWith("F3 "))
        << form->ToolBarButton(2)->accessibleName().toStdString();
    // isVisibleTo asks whether a button would show together with the form, so the check works
    // without showing the form and leaves out buttons hidden on their own account.
    for (const QToolButton *button : form->findChildren<QToolButton *>())
        if (button->text().isEmpty() && button->isVisibleTo(form.get()))
            EXPECT_FALSE(button->accessibleName().isEmpty()) << button->objectName().toStdString();
}

TEST_F(ToolBarWindowTest, ExtraButtonsShowInIconModeOnly)
{
    for (const int id : {12, 13, 14, 15}) {
        form->FormButtonAdd(id);
        form->Buttons[id].ButtonMap = TMenuItems(miViewTopic + id - 12);
        form->Buttons[id].ButtonShortCut = uint16_t(0x4000 | ('A' + id));
        form->FormButtonShortCutAdd(id);
    }
    // isVisible() is true only below a shown window, so without show() the visibility checks would
    // fail in both modes.
    form->show();
    form->MaxButtonsRows = 1;
    form->SetButtons();
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(form->ToolBarButton(i)->isVisible()) << i;
    const QPoint place13 = form->ToolBarButton(13)->pos(), place14 = form->ToolBarButton(14)->pos();
    // The widget is remembered to show that deletion keeps it: button 14 becomes button 13, with
    // its tag rewritten and its position moved to where 13 was.
    QToolButton *old14 = form->ToolBarButton(14);

    form->FormButtonDelete(13);
    ASSERT_EQ(form->Buttons.size(), 15);
    EXPECT_EQ(form->ToolBarButton(13), old14);
    EXPECT_EQ(old14->property("tag").toInt(), 13);
    EXPECT_EQ(old14->pos(), place13);
    EXPECT_EQ(form->ToolBarButton(14)->pos(), place14);
    // The hidden menu can be told from the others only by the object name of its menu action.
    QMenu *hidden = nullptr;
    for (QMenu *menu : form->menuBar()->findChildren<QMenu *>())
        if (menu->menuAction()->objectName() == "FormButtonShortCuts")
            hidden = menu;
    ASSERT_NE(hidden, nullptr);
    QStringList tags;
    for (QAction *item : hidden->actions())
        tags << item->text() + "=" + item->shortcut().toString();
    // The item texts are the button numbers. Ctrl+N, the key of the deleted 13, is gone, and the
    // later items keep their keys under new numbers.
    EXPECT_EQ(tags, QStringList({"12=Ctrl+M", "13=Ctrl+O", "14=Ctrl+P"}));

    // FormResize alone has to apply the new mode. The extras stay in the list and are merely
    // hidden; the reset afterwards removes them together with their shortcut items.
    form->MaxButtonsRows = 2;
    form->FormResize();
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(form->ToolBarButton(i)->isVisible(), i < 12) << i;
    form->FormButtonResetToolBar();
    EXPECT_EQ(form->Buttons.size(), 12);
    EXPECT_TRUE(hidden->actions().isEmpty());
    form->hide();
}

TEST_F(ToolBarWindowTest, FormResizeLimitsTheFourPaneSizes)
{
    form->EnvLoaded = true;
    form->PreviousWindow = {0, 0, 800, 600};
    form->KyvStyleWidth = -1;
    form->KyvStyleHeight = 900;
    form->KyvStyleNoteWidth = 300;
    // The size differs from PreviousWindow on purpose: the limits come from there, 800 and 600,
    // not from the 1000 by 400 of the window. So -1 becomes 800 and 900 becomes 600, while 300
    // fits and stays.
    form->resize(1000, 400);
    form->FormResize();
    EXPECT_EQ(form->KyvStyleWidth, 800);
    EXPECT_EQ(form->KyvStyleHeight, 600);
    EXPECT_EQ(form->KyvStyleNoteWidth, 300);
}

TEST_F(ToolBarWindowTest, DoClickPostsTheDictionaryCommandWhenEnabled)
{
    // Calls recorded during the fixture's start must not count as results of this test.
    Services::ClearCalls();
    QAction item;
    item.setEnabled(false);
    Common::DoClick(&item);
    // A posted command arrives only when events are processed. The disabled case needs this as
    // well, or the check would pass before a wrongly posted command could show.
    QCoreApplication::processEvents();
    EXPECT_FALSE(Services::Calls().contains("TMdiForm.ViewDictionaryClick"));
    item.setEnabled(true);
    Common::DoClick(&item);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Services::Calls().contains("TMdiForm.ViewDictionaryClick")) << Services::Calls().join(",").toStdString();
    // A null item must be accepted without a crash.
    Common::DoClick(nullptr);
}

} // namespace

namespace {

// ------------------------------------------------------ pictures from files

class IconFilesTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        savedHD = KyvTypes::HDPath;
        // HDPath is shared by the whole process and the icon folder lies below it. The base SetUp
        // has to run first, since it provides root; the folder is made here because saving an
        // image does not create one.
        KyvTypes::HDPath = root + "/icons-program/";
        QDir().mkpath(KyvTypes::HDPath + "Icons");
    }
    void TearDown() override
    {
        KyvTypes::HDPath = savedHD;
        TMainWindowTest::TearDown();
    }
    // A picture of Size in Colour saved as Name in the icon folder.
    void Write(const QString &name, QSize size, QColor colour, const char *format)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(colour);
        // A failed ASSERT leaves only this helper, so the calling test runs on and its later
        // checks may fail as well.
        ASSERT_TRUE(image.save(Icons::GetIconPath() + name, format)) << name.toStdString();
    }
    QString savedHD;
};

TEST_F(IconFilesTest, PngThenIcoThenBmpUnderTheMappedNames)
{
    Write("F3.Png", {20, 10}, Qt::red, "png");       // its own size
    Write("B01_.Ico", {16, 16}, Qt::green, "ico");   // the editor's small button 1
    Write("ArrowLt_.Bmp", {40, 40}, Qt::blue, "bmp"); // "W01" small: ArrowLt + "_"
    Write("X3.Bmp", {8, 8}, Qt::yellow, "bmp");

    QPixmap picture;
    // "F3_" is mapped to "F3" before the file is sought. A PNG comes in its own size, 20 by 10,
    // although 16 was asked for, so callers cannot count on the requested size.
    ASSERT_TRUE(IconsUi::LoadGraphicIntoGlyph(picture, "F3_", 16));
    EXPECT_EQ(picture.size(), QSize(20, 10));
    EXPECT_EQ(picture.toImage().pixelColor(0, 0), QColor(Qt::red));
    ASSERT_TRUE(IconsUi::LoadEditorToolBarIcon(picture, 1, 16));
    EXPECT_EQ(picture.size(), QSize(16, 16));
    EXPECT_EQ(picture.toImage().pixelColor(5, 5), QColor(Qt::green));
    ASSERT_TRUE(IconsUi::LoadChildFormToolbarIcon(picture, 1, 16));
    EXPECT_EQ(picture.size(), QSize(16, 16)) << "a BMP at the size asked for";
    EXPECT_EQ(picture.toImage().pixelColor(5, 5), QColor(Qt::blue));
    // Large: "ArrowLt", which is missing, so the file with "_" added serves.
    EXPECT_TRUE(IconsUi::LoadChildFormToolbarIcon(picture, 1, 32));
    EXPECT_EQ(picture.size(), QSize(32, 32));
    // X3 is the only X picture written, so one window kind finds its icon and the other gets a
    // null one, without a message.
    EXPECT_FALSE(IconsUi::LoadChildFormIcon(ctVSN, VSN).isNull());
    EXPECT_TRUE(IconsUi::LoadChildFormIcon(ctXRF, VSN).isNull());
    EXPECT_TRUE(env->Shown().isEmpty()) << "missing pictures are not reported outside developer mode";

    // A damaged file loads nothing and stops nothing.
    KyvTest::WriteAll(Icons::GetIconPath() + "F4.Png", "not a picture");
    EXPECT_FALSE(IconsUi::LoadGraphicIntoGlyph(picture, "F4", 32));
}

TEST_F(IconFilesTest, ButtonPicturesInTheIconToolBarOnly)
{
    Write("F3.Png", {32, 32}, Qt::red, "png");
    TButtons &f3 = form->Buttons[2];
    f3.ButtonIcon = "F3";
    f3.ButtonIconSize = 16;
    form->MaxButtonsRows = 2;
    // With 2 rows the call leaves both the icon and the recorded size alone, so the size stays 16.
    // With 1 row it loads the picture and records 32.
    IconsUi::LoadButtonIcon(f3, 32, 2);
    EXPECT_TRUE(form->ToolBarButton(2)->icon().isNull()) << "caption mode loads nothing";
    EXPECT_EQ(f3.ButtonIconSize, 16);
    // The form is still in caption mode here: the rows passed to the call decide, not the form's
    // MaxButtonsRows.
    IconsUi::LoadButtonIcon(f3, 32, 1);
    EXPECT_FALSE(form->ToolBarButton(2)->icon().isNull());
    EXPECT_EQ(f3.ButtonIconSize, 32);
    // Through the hook other subsystems call.
    form->ToolBarButton(2)->setIcon(QIcon());
    // The hook is given the button alone, so the form is put in icon mode first. The icon was
    // cleared above, so a picture found now can only come from this call.
    form->MaxButtonsRows = 1;
    Services::ShellQueries.LoadButtonIcon(f3);
    EXPECT_FALSE(form->ToolBarButton(2)->icon().isNull());
}

// A function key's tile reads as a number: a button that keeps its own
// picture shows its command's (the desktop's or one drawn for it), each
// command its own; a picture the user picked is shown as picked.
TEST_F(IconFilesTest, AButtonsOwnTileGivesWayToThePictureOfItsCommand)
{
    KyvTypes::HDPath = QString::fromLocal8Bit(qgetenv("KYV_SOURCE_DIR")) + "/data/";
    form->MaxButtonsRows = 1;
    // Both helpers bring their picture to 32 by 32 in one pixel format, because images of
    // different size are unequal whatever they show. Only then does comparing them compare the
    // pictures.
    const auto shown = [this](int n) {
        return form->ToolBarButton(n)->icon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    const auto file = [](const QString &name) {
        QPixmap picture;
        EXPECT_TRUE(IconsUi::LoadGraphicIntoGlyph(picture, name, 32)) << name.toStdString();
        return picture.toImage().scaled(32, 32).convertToFormat(QImage::Format_ARGB32);
    };
    QList<QImage> pictures;
    for (int n = 0; n < 12; ++n) {
        SCOPED_TRACE(n);
        TButtons &button = form->Buttons[n];
        button.ButtonMap = KyvTypes::DefaultButtonMap(n);
        button.ButtonIcon = QString("F%1").arg(n + 1);
        // Emptied so that a load that does nothing is noticed and does not leave an earlier
        // picture to be tested.
        form->ToolBarButton(n)->setIcon(QIcon());
        IconsUi::LoadButtonIcon(button, 32, 1);
        const QImage picture = shown(n);
        ASSERT_FALSE(picture.isNull());
        EXPECT_NE(picture, file(button.ButtonIcon)) << "not the number tile";
        // Comparing with the earlier pictures is enough: by the twelfth button every pair has been
        // compared once.
        for (const QImage &other : pictures)
            EXPECT_NE(picture, other) << "every command a picture of its own";
        pictures << picture;
    }
    // A picture the user picked.
    form->Buttons[2].ButtonIcon = "X2";
    // "X2" is not the number tile of button 2, which would be "F3", so it counts as the user's
    // choice and must not be replaced by the command's picture.
    IconsUi::LoadButtonIcon(form->Buttons[2], 32, 1);
    EXPECT_EQ(shown(2), file("X2"));
    // A command with no picture of its own keeps its tile.
    form->Buttons[3].ButtonMap = miToolsCalendar;
    form->Buttons[3].ButtonIcon = "F4";
    IconsUi::LoadButtonIcon(form->Buttons[3], 32, 1);
    EXPECT_EQ(shown(3), file("F4"));
}

// The text windows' tiles are letter codes and function-key numbers: each
// picture button shows a picture of what it does instead, its own one.
TEST_F(IconFilesTest, TextWindowButtonsShowPicturesOfWhatTheyDo)
{
    KyvTypes::HDPath = QString::fromLocal8Bit(qgetenv("KYV_SOURCE_DIR")) + "/data/";
    for (const int size : {16, 32}) {
        SCOPED_TRACE(size);
        QList<QImage> pictures;
        for (int n = 7; n <= 15; ++n) {
            SCOPED_TRACE(n);
            QPixmap picture;
            ASSERT_TRUE(IconsUi::LoadChildFormToolbarIcon(picture, n, size));
            EXPECT_EQ(picture.size(), QSize(size, size));
            QPixmap tile;
            // The tile is loaded by its file name, which goes round the substitution made by
            // LoadChildFormToolbarIcon. It may come in its own size and is therefore scaled before
            // the comparison.
            ASSERT_TRUE(IconsUi::LoadGraphicIntoGlyph(
                tile, Icons::ChildFormToolbarIconName(n, Icons::IsLargeToolBarIcons(size)), size));
            const QImage shown = picture.toImage().convertToFormat(QImage::Format_ARGB32);
            EXPECT_NE(shown, tile.toImage().scaled(size, size).convertToFormat(QImage::Format_ARGB32))
                << "not the code tile";
            for (const QImage &other : pictures)
                EXPECT_NE(shown, other) << "every button a picture of its own";
            pictures << shown;
        }
        // The history keeps its arrow file; the caption buttons ask for none.
        QPixmap history;
        ASSERT_TRUE(IconsUi::LoadChildFormToolbarIcon(history, 1, size));
        // A null picture from WindowButton means that none is drawn for this button, so button 1
        // falls back to its arrow file.
        EXPECT_TRUE(CommandPictures::WindowButton(1, size).isNull());
        for (int n = 2; n <= 6; ++n)
            EXPECT_TRUE(CommandPictures::WindowButton(n, size).isNull()) << n;
    }
    const QString folder = KyvTest::BinaryDir() + "/shell/pictures/";
    QDir().mkpath(folder);
    // Cells of 36 hold pictures of 32 with a margin of 2: button 7 is drawn at x = 2 and button 15
    // at 8 * 36 + 2 = 290.
    QImage strip(10 * 36, 36, QImage::Format_ARGB32);
    strip.fill(Qt::white);
    {
        // The inner block ends the painter before the strip is saved; an image should not be
        // written out while a painter is still active on it.
        QPainter painter(&strip);
        for (int n = 7; n <= 15; ++n) {
            QPixmap picture;
            IconsUi::LoadChildFormToolbarIcon(picture, n, 32);
            painter.drawPixmap((n - 7) * 36 + 2, 2, picture);
        }
    }
    EXPECT_TRUE(strip.save(folder + "TextWindowButtons.png"));
}

TEST_F(IconFilesTest, DeleteToolBarIconsRemovesTheSetOnly)
{
    for (const char *name : {"F3.Png", "B01_.Ico", "W02.Png", "X1.Bmp", "Custom.Png", "Help_.Png", "Mine.Png"})
        KyvTest::WriteAll(Icons::GetIconPath() + name, "x");
    // The link's target lies outside the icon folder, so a deletion that followed the link would
    // be seen there.
    QFile::link(root + "/elsewhere.Png", Icons::GetIconPath() + "F9.Png");
    KyvTest::WriteAll(root + "/elsewhere.Png", "keep");
    IconsUi::DeleteToolBarIcons();
    // The set's patterns are three-letter "B??" and "W??" names: a small
    // editor picture such as "B01_" is left for the new set to replace.
    EXPECT_EQ(QDir(Icons::GetIconPath()).entryList(QDir::Files | QDir::System), QStringList({"B01_.Ico", "Mine.Png"}));
    EXPECT_TRUE(QFile::exists(root + "/elsewhere.Png")) << "a link goes, never its target";
}

TEST_F(IconFilesTest, ShippedSetHasEveryNameTheProgramAsksFor)
{
    KyvTypes::HDPath = QString::fromLocal8Bit(qgetenv("KYV_SOURCE_DIR")) + "/data/";
    QPixmap picture;
    for (int n = 1; n <= 15; ++n)
        EXPECT_TRUE(IconsUi::LoadGraphicIntoGlyph(picture, QString("F%1").arg(n), 32)) << n;
    for (const bool large : {false, true})
        for (int n = 0; n <= 15; ++n) {
            // Both sizes are asked for since they use different names, as "B01" and "B01_".
            // Numbering starts at 0 for the editor but at 1 for the text windows.
            EXPECT_TRUE(IconsUi::LoadEditorToolBarIcon(picture, n, large ? 32 : 16)) << "B" << n << " " << large;
            if (n >= 1)
                EXPECT_TRUE(IconsUi::LoadChildFormToolbarIcon(picture, n, large ? 32 : 16)) << "W" << n << " " << large;
        }
    for (int kind : {IconsUi::liCustomise, IconsUi::liMinus, IconsUi::liPlus, IconsUi::liResetProgram,
                     IconsUi::liRestoreDefaultDeskTop, IconsUi::liTabWindow})
        EXPECT_TRUE(IconsUi::LoadLargeIcon(picture, IconsUi::TLargeIcon(kind))) << kind;
    for (const char *name : {"F13", "F13_", "F13Off", "F14Off", "Help_", "CloseFrm_", "Locked_", "Unlocked_", "Quorvel"})
        EXPECT_TRUE(IconsUi::LoadGraphicIntoGlyph(picture, name, 16)) << name;
    // ctNTS needs NTS as its second argument, because with VSN it has no icon name and the check
    // would fail for a complete set.
    for (int kind = ctXRF; kind <= ctIMG; ++kind)
        EXPECT_FALSE(IconsUi::LoadChildFormIcon(kind, kind == ctNTS ? NTS : VSN).isNull()) << kind;
}

} // namespace

namespace {

TEST_F(IconFilesTest, PicturesOfBothToolBarModes)
{
    // Pictures to check by eye: the frame with its tool bar in caption and
    // icon mode and the status line, with the shipped picture set.
    KyvTypes::HDPath = QString::fromLocal8Bit(qgetenv("KYV_SOURCE_DIR")) + "/data/";
    for (const int id : {12, 13}) {
        form->FormButtonAdd(id);
        form->Buttons[id].ButtonMap = id == 12 ? miViewTopic : miViewDictionary;
        form->Buttons[id].ButtonIcon = QString("F%1").arg(id + 1);
    }
    for (int i = 0; i < 12; ++i)
        form->Buttons[i].ButtonIcon = QString("F%1").arg(i + 1);
    form->DeskTopTitle = "Study";
    form->statusBar()->setVisible(true);
    form->resize(1100, 360);
    form->show();
    const QString folder = KyvTest::BinaryDir() + "/shell/pictures/";
    QDir().mkpath(folder);
    // One window is switched from captions to icons, so SetButtons has to change text, pictures
    // and visibility on buttons that already exist. Extra button 12 and the picture of button 2
    // must appear only in the second pass.
    for (const int rows : {2, 1}) {
        form->MaxButtonsRows = rows;
        form->SetButtons();
        form->StatusUpDt();
        QCoreApplication::processEvents();
        EXPECT_EQ(form->ToolBarButton(12)->isVisible(), rows == 1);
        EXPECT_EQ(form->ToolBarButton(2)->icon().isNull(), rows != 1);
        EXPECT_TRUE(form->StatusLine->text().endsWith("[Study]"));
        // The fixed buttons lie whole inside the bar, side by side, and the
        // font size fits its button.
        QList<QRect> fixed;
        for (const char *name : {"CmdSystemFontSize", "CmdFontMinus", "CmdFontPlus", "CmdCustomise", "CmdTabWindow",
                                 "CmdDefault", "CmdResetProgram"}) {
            SCOPED_TRACE(name);
            const QToolButton *button = form->FixedButton(name);
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(form->ToolBarArea->rect().contains(button->geometry()))
                << rows << " rows: " << button->x() << "+" << button->width() << " in " << form->ToolBarArea->width();
            // Rectangles that merely touch do not intersect, so neighbours may stand edge to edge.
            // Each button is compared with those before it, which covers every pair.
            for (const QRect &other : fixed)
                EXPECT_FALSE(other.intersects(button->geometry())) << rows << " rows";
            fixed << button->geometry();
        }
        const QToolButton *size = form->FixedButton("CmdSystemFontSize");
        // Four pixels are kept free for the button's frame. An empty text has nothing to fit and
        // is skipped.
        if (!size->text().isEmpty())
            EXPECT_LE(QFontMetrics(size->font()).horizontalAdvance(size->text()), size->width() - 4)
                << size->text().toStdString();
        const QString file = folder + (rows == 1 ? "main-window-icons.png" : "main-window-captions.png");
        EXPECT_TRUE(form->grab().save(file));
        std::printf("picture: %s\n", qPrintable(file));
    }
    form->hide();
}

} // namespace

namespace {

TEST_F(ToolBarWindowTest, RightPressOnTheBarAndMovesOverIt)
{
    form->show();
    form->SetButtons();
    QCoreApplication::processEvents();
    // Basic mode: message 135 with the next button's name.
    form->PowerUser = false;
    // Thirty pixels beyond the twelfth button lies the bar itself, so the press is not on a
    // configurable button.
    const QPoint empty(form->ToolBarButton(11)->geometry().right() + 30, 5);
    QMouseEvent press(QEvent::MouseButtonPress, empty, form->ToolBarArea->mapToGlobal(empty), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form->ToolBarArea, &press);
    EXPECT_TRUE(Shown("F13")) << env->Shown().join('\n').toStdString();
    // Outside power-user mode the press only informs: F13 is named in the message, but no
    // thirteenth record is added.
    EXPECT_EQ(form->Buttons.size(), 12);

    Services::ClearCalls();
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), form->ToolBarArea->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // The move goes to a button and not to the bar, with no mouse button held: passing over a
    // child must hide the floating windows too.
    QCoreApplication::sendEvent(form->ToolBarButton(3), &move);
    EXPECT_TRUE(Services::Calls().contains("Float.HideAllFloatingWindows"));
    form->hide();
}

} // namespace

namespace {

TEST_F(ToolBarWindowTest, StatusLineAndTheViewMenuChecks)
{
    const TDataBaseOptions saved = KyvTypes::DataBaseOptions;
    // The two option sets are complements, Strong's and variants first and footnotes afterwards,
    // so each of the three checks is seen both set and cleared by StatusUpDt.
    KyvTypes::DataBaseOptions = TDataBaseOptions{dbStrongs, dbVariants};
    form->DeskTopTitle = "Evening";
    form->SetSyncScrolling(true);
    form->StatusUpDt();
    EXPECT_TRUE(form->StatusLine->text().contains("* / ")) << form->StatusLine->text().toStdString();
    EXPECT_TRUE(form->StatusLine->text().endsWith("    [Evening]"));
    EXPECT_TRUE(form->MenuItem(miOptionsStrongs)->isChecked());
    EXPECT_FALSE(form->MenuItem(miOptionsFootnotes)->isChecked());
    EXPECT_TRUE(form->MenuItem(miOptionsVariants)->isChecked());
    form->SetSyncScrolling(false);
    KyvTypes::DataBaseOptions = TDataBaseOptions{dbFootNotes};
    form->StatusUpDt();
    // The '*' stands for synchronised scrolling and has to go when that is switched off and the
    // line is built again.
    EXPECT_FALSE(form->StatusLine->text().contains("*"));
    EXPECT_FALSE(form->MenuItem(miOptionsStrongs)->isChecked());
    EXPECT_TRUE(form->MenuItem(miOptionsFootnotes)->isChecked());
    KyvTypes::DataBaseOptions = saved;
}

} // namespace
