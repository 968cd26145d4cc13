// The tool-bar button editor on the real main window, offscreen: restoring
// defaults, the shortcut field, the one-button-per-command rule, hypertext
// buttons, deleting and clearing buttons.
#include "shell/tests/MainWindowFixture.h"
#include "shell/ui/ToolBar.h"

#include "core/ui/CommonForms.h"

#include <QAction>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace {

// Drives the button editor by calling its handlers directly and reads the outcome from the main
// window. The path is the same in most cases: fill the window's Buttons list, point an editor at
// one index with FormInit, feed it keys, a command or hypertext, and let UpdateButton or
// CmdDeleteClick write back. The effects then show in Buttons, the tool-bar widgets and the menu
// items' shortcuts. Indexes 0 to 11 are the function keys F1 to F12, and extra buttons start at
// 12. The last test enters through a mouse press instead and replaces the modal step.
class ButtonEditorTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        // One row is the mode in which the hint names the command; tests that want captions switch
        // to 2 themselves.
        form->MaxButtonsRows = 1;
    }
    QString Title(TMenuItems command) const { return form->DisplayTitles.value(form->MapMenuToDisplayTitles[command]); }
    // Selects the command's title in the editor's list, as a click would.
    static void Pick(TToolBar &editor, const QString &title)
    {
        const QList<QListWidgetItem *> items = editor.MenuList->findItems(title, Qt::MatchExactly);
        // A fatal assertion in a helper leaves only the helper, so a test goes on after a title
        // that was not found.
        ASSERT_FALSE(items.isEmpty()) << title.toStdString();
        editor.MenuList->setCurrentItem(items.first());
        // Selecting an item in code sends no click, so the handler is called by hand.
        editor.MenuListClick();
    }
};

TEST_F(ButtonEditorTest, RestoringF3GivesTheLibraryWithItsPictureAndHint)
{
    // Emptied first, so that only the restoring can bring the command back.
    form->Buttons[2].ButtonMap = miUndefined;
    TToolBar editor(*form);
    // The second argument asks for the defaults; with false, as in later tests, an empty extra
    // button stays empty.
    editor.FormInit(2, true);
    const TButtons &f3 = form->Buttons[2];
    EXPECT_EQ(f3.ButtonMap, miViewLibrary);
    EXPECT_EQ(f3.ButtonIcon, "F3");
    EXPECT_EQ(f3.ButtonHint, Title(miViewLibrary));
    EXPECT_EQ(form->ToolBarButton(2)->toolTip(), Common::FmtHint("F3 <" + Title(miViewLibrary) + ">"));
    EXPECT_EQ(form->MenuItem(miViewLibrary)->shortcut(), QKeySequence("F3"));

    // Caption tool bar: the caption is the name and the hint.
    form->MaxButtonsRows = 2;
    // The row count is read afresh here: the title moves from the tool tip to the caption, and the
    // tip keeps only the key.
    editor.FormInit(2, true);
    EXPECT_EQ(form->ToolBarButton(2)->text(), "F3 " + Title(miViewLibrary));
    EXPECT_EQ(form->ToolBarButton(2)->toolTip(), Common::FmtHint("F3"));
}

TEST_F(ButtonEditorTest, F1AlwaysCarriesCtrlF1)
{
    TToolBar editor(*form);
    editor.FormInit(0, true);
    EXPECT_EQ(form->Buttons[0].ButtonShortCut, TMdiForm::TextToShortCut("Ctrl+F1"));
    EXPECT_TRUE(form->ToolBarButton(0)->toolTip().startsWith("Ctrl+F1 <"));
}

TEST_F(ButtonEditorTest, ShortCutFieldTakesShiftOrCtrlOnly)
{
    form->FormButtonAdd(12);
    TToolBar editor(*form);
    editor.FormInit(12, false);
    // Shift or Ctrl must be held, and Alt is accepted only beside one of them: Alt+K leaves the
    // field empty while Ctrl+Alt+K is shown. A modifier key pressed alone gives nothing, since no
    // real key goes with it.
    struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char *shown;
    } cases[] = {{Qt::Key_K, Qt::NoModifier, ""},
                 {Qt::Key_K, Qt::AltModifier, ""},
                 {Qt::Key_K, Qt::ShiftModifier, "Shift+K"},
                 {Qt::Key_K, Qt::ControlModifier, "Ctrl+K"},
                 {Qt::Key_K, Qt::ControlModifier | Qt::AltModifier, "Ctrl+Alt+K"},
                 {Qt::Key_Shift, Qt::ShiftModifier, ""}};
    for (const auto &c : cases) {
        // Without clearing, a refused key could pass or fail on the text left by the row before.
        editor.ShortCutKey->clear();
        // The handler returns true for refused keys too, so only the field's text tells the two
        // apart.
        EXPECT_TRUE(editor.ShortCutKeyKeyDown(c.key, c.modifiers));
        EXPECT_EQ(editor.ShortCutKey->text(), c.shown) << c.shown;
    }
    // A function-key button has no shortcut of its own to set.
    editor.FormInit(4, false);
    editor.ShortCutKey->clear();
    // Shift+K was accepted for button 12 above, so an empty field now comes from index 4 being F5.
    editor.ShortCutKeyKeyDown(Qt::Key_K, Qt::ShiftModifier);
    EXPECT_EQ(editor.ShortCutKey->text(), "");
}

TEST_F(ButtonEditorTest, CommandOfAnotherButtonIsRefusedAndNothingChanges)
{
    form->FormButtonAdd(12);
    TToolBar editor(*form);
    editor.FormInit(12, false);
    // Typed once for both attempts: the refused update must leave Ctrl+K in the field, because the
    // second command is expected to receive it.
    editor.ShortCutKeyKeyDown(Qt::Key_K, Qt::ControlModifier);
    Pick(editor, Title(miPrint));
    EXPECT_FALSE(editor.UpdateButton(12, miPrint, true));
    EXPECT_TRUE(Shown("Button F12 already runs this command")) << env->Shown().join('\n').toStdString();
    ASSERT_EQ(form->Buttons.size(), 13) << "the edited button stays";
    EXPECT_EQ(form->Buttons[12].ButtonMap, miUndefined);
    EXPECT_EQ(form->Buttons[11].ButtonMap, miPrint);

    // Another command goes on the extra button with its key; the command's
    // item shows the key and the hidden shortcut item carries it.
    Pick(editor, Title(miViewTopic));
    ASSERT_TRUE(editor.UpdateButton(12, miViewTopic, true));
    EXPECT_EQ(form->Buttons[12].ButtonShortCut, TMdiForm::TextToShortCut("Ctrl+K"));
    EXPECT_EQ(form->MenuItem(miViewTopic)->shortcut(), QKeySequence("Ctrl+K"));
    // Must stop here on a wrong count, as the next line indexes the list. Tag holds the button's
    // index.
    ASSERT_EQ(form->ButtonShortCutItems.size(), 1);
    EXPECT_EQ(form->ButtonShortCutItems[0].Tag, 12);
}

TEST_F(ButtonEditorTest, RestoringDefaultsClearsAFunctionKeyWhoseCommandMoved)
{
    form->FormButtonAdd(12);
    form->Buttons[12].ButtonMap = miPrint;
    form->Buttons[11].ButtonMap = miUndefined;
    // F12's default is Print, but button 12 already has it, so index 11 stays empty while the
    // other function keys get their own commands.
    TToolBar::SetButtonDefaults(*form);
    EXPECT_EQ(form->Buttons[11].ButtonMap, miUndefined) << "the command lives on one button only";
    EXPECT_EQ(form->Buttons[12].ButtonMap, miPrint);
    EXPECT_EQ(form->Buttons[2].ButtonMap, miViewLibrary);
    EXPECT_EQ(form->Buttons[0].ButtonMap, miViewPassage);
}

TEST_F(ButtonEditorTest, BadHypertextKeepsOkDisabled)
{
    form->FormButtonAdd(12);
    TToolBar editor(*form);
    // Stands in for the real parser and accepts exactly one text, so the OK button depends on
    // nothing but the two strings below.
    editor.ParseHyperText = [](const QString &text) { return text == "Joh 3:16"; };
    editor.FormInit(12, false);
    // The list is reduced to one selected picture, whose name also begins the caption expected at
    // the end.
    editor.ButtonIcons->clear();
    editor.ButtonIcons->addItem("F13");
    editor.ButtonIcons->setEnabled(true);
    editor.ButtonIcons->setCurrentRow(0);
    editor.HyperText->setText("no such link {");
    editor.HyperTextExit();
    EXPECT_FALSE(editor.CmdOK->isEnabled());
    editor.HyperText->setText("Joh 3:16");
    editor.HyperTextExit();
    EXPECT_TRUE(editor.CmdOK->isEnabled());

    // The hypertext button keeps its hint in both tool-bar modes.
    editor.ButtonHintText->setText(" My verse ");
    editor.ShortCutKeyKeyDown(Qt::Key_J, Qt::ShiftModifier);
    ASSERT_TRUE(editor.UpdateButton(12, miHypertext, true));
    EXPECT_EQ(form->Buttons[12].ButtonHint, "My verse");
    EXPECT_EQ(form->Buttons[12].ButtonHypertext, "Joh 3:16");
    EXPECT_EQ(form->ToolBarButton(12)->toolTip(), Common::FmtHint("Shift+J <My verse>"));
    form->MaxButtonsRows = 2;
    // Updating the same button with the command it already has is not refused; the rule concerns
    // other buttons only.
    ASSERT_TRUE(editor.UpdateButton(12, miHypertext, true));
    EXPECT_EQ(form->ToolBarButton(12)->text(), "F13 My verse");
}

TEST_F(ButtonEditorTest, DeleteAndClear)
{
    form->FormButtonAdd(12);
    form->FormButtonAdd(13);
    // Marks the second extra button, so that its move from index 13 to 12 can be seen after the
    // deletion.
    form->Buttons[13].ButtonMap = miViewTopic;
    TToolBar editor(*form);
    editor.FormInit(12, false);
    editor.CmdDeleteClick(false);
    ASSERT_EQ(form->Buttons.size(), 13);
    EXPECT_EQ(form->Buttons[12].ButtonMap, miViewTopic);

    // A function-key button is cleared, never removed.
    editor.FormInit(5, false);
    editor.CmdDeleteClick(false);
    // Removing the entry would shift F7 to F12 down by one and break the tie between index and
    // key. So the picture F6 stays, while command and shortcut go, also from the menu item.
    EXPECT_EQ(form->Buttons.size(), 13);
    EXPECT_EQ(form->Buttons[5].ButtonMap, miUndefined);
    EXPECT_EQ(form->Buttons[5].ButtonIcon, "F6");
    EXPECT_EQ(form->Buttons[5].ButtonShortCut, 0);
    EXPECT_TRUE(form->MenuItem(miDeskTopLoad)->shortcut().isEmpty());
}

} // namespace

namespace {

TEST_F(ButtonEditorTest, RightPressOnTheBarAddsAButtonThroughTheEditor)
{
    form->PowerUser = true;
    form->show();
    form->SetButtons();
    // The positions read below are meaningful only once the shown bar has been laid out.
    QCoreApplication::processEvents();
    auto pressAt = [this](int x) {
        const QPoint at(x, 5);
        QMouseEvent press(QEvent::MouseButtonPress, at, form->ToolBarArea->mapToGlobal(at), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        // sendEvent delivers at once, so the replaced ShowModal has already run when pressAt
        // returns.
        QCoreApplication::sendEvent(form->ToolBarArea, &press);
    };
    const int empty = form->ToolBarButton(11)->geometry().right() + 30;
    int shownFor = -1;
    // ShowModal gives a reference to a handler shared by the whole program. The replacements
    // capture locals of this test, so the saved one has to be back before the test ends.
    const auto saved = TToolBar::ShowModal();
    // The user leaves the editor without choosing: the new button goes again.
    TToolBar::ShowModal() = [&](TToolBar *editor) {
        shownFor = editor->ButtonId;
        delete editor;
    };
    pressAt(empty);
    EXPECT_EQ(shownFor, 12);
    EXPECT_EQ(form->Buttons.size(), 12);
    // The user picks a command: the button stays and shows.
    TToolBar::ShowModal() = [&](TToolBar *editor) {
        const QList<QListWidgetItem *> items = editor->MenuList->findItems(Title(miViewTopic), Qt::MatchExactly);
        // A missing title is not reported here; it shows as a wrong button count after the press.
        if (!items.isEmpty()) {
            editor->MenuList->setCurrentItem(items.first());
            editor->UpdateButton(editor->ButtonId, miViewTopic, true);
        }
        delete editor;
    };
    pressAt(empty);
    // Restored before the assertion, which would otherwise leave the test with the replacement
    // still set.
    TToolBar::ShowModal() = saved;
    ASSERT_EQ(form->Buttons.size(), 13);
    EXPECT_EQ(form->Buttons[12].ButtonMap, miViewTopic);
    EXPECT_TRUE(form->ToolBarButton(12)->isVisible());
    // A press right of the fixed Reset button is not on the configurable part.
    pressAt(form->FixedButton("CmdResetProgram")->x() + 5);
    EXPECT_EQ(form->Buttons.size(), 13);
    form->hide();
}

} // namespace
