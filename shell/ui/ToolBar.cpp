/*
 * Edits one button of the main window's function-key bar: its picture, its command or hypertext
 * link, its hint and its shortcut. FormInit selects the button and FormShowRtn fills the lists;
 * clicks in them decide through CmdOKEnable whether OK is available; UpdateButton then writes the
 * result into the main window's Buttons, the tool button and the menu shortcuts. Restoring,
 * clearing and deleting also go through UpdateButton, except that an extra button is deleted
 * outright. Buttons below FirstExtraButton are fixed and have defaults, while those from it
 * upwards can be removed and carry a shortcut of their own. The same code runs without being shown
 * to set all fixed buttons to their defaults.
 */
#include "shell/ui/ToolBar.h"

#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/HelpIds.h"
#include "core/MDialog.h"
#include "core/WinSysLog.h"
#include "core/ui/CommonForms.h"
#include "core/ui/VBUi.h"
#include "platform/FindFiles.h"
#include "shell/Icons.h"
#include "shell/ToolBarLayout.h"
#include "shell/ui/IconsUi.h"
#include "shell/ui/Quorvel.h"

#include <QAction>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Buttons count from 0 and their names from 1, so button 0 is "F1" and button 12 is "F13".
QString ButtonName(int Button) { return QStringLiteral("F") + QString::number(Button + 1); }

bool IsModifierKey(int QtKey)
{
    return QtKey == Qt::Key_Shift || QtKey == Qt::Key_Control || QtKey == Qt::Key_Alt || QtKey == Qt::Key_Meta ||
           QtKey == Qt::Key_AltGr;
}

} // namespace

TToolBar::TToolBar(TMdiForm &Form, QWidget *parent) : QDialog(parent), form_(Form)
{
    setObjectName(QStringLiteral("ToolBar"));
    // Only whether the text parses matters here; the parsed link is dropped. Being a function
    // member, the check can be replaced.
    ParseHyperText = [this](const QString &text) {
        THT link;
        return form_.ParseHypertext(text, link);
    };
    ButtonIcon = new QToolButton(this);
    ButtonIcon->setObjectName(QStringLiteral("ButtonIcon"));
    ButtonIcon->setIconSize(QSize(32, 32));
    ButtonIcon->setFixedSize(40, 40);
    ButtonIcons = new QListWidget(this);
    ButtonIcons->setObjectName(QStringLiteral("ButtonIcons"));
    MenuList = new QListWidget(this);
    MenuList->setObjectName(QStringLiteral("MenuList"));
    ShortCutKey = new QLineEdit(this);
    ShortCutKey->setObjectName(QStringLiteral("ShortCutKey"));
    ShortCutKey->setReadOnly(true);
    // The field is read-only, so key presses are caught by eventFilter and turned into a shortcut
    // name instead of being typed.
    ShortCutKey->installEventFilter(this);
    HyperText = new QLineEdit(this);
    HyperText->setObjectName(QStringLiteral("HyperText"));
    ButtonHintText = new QLineEdit(this);
    ButtonHintText->setObjectName(QStringLiteral("ButtonHintText"));
    auto makeButton = [this](const char *name, const QString &text) {
        auto *button = new QPushButton(text, this);
        button->setObjectName(QString::fromLatin1(name));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in an edit
        // field would then press one of them.
        button->setAutoDefault(false);
        return button;
    };
    CmdOK = makeButton("CmdOk", QStringLiteral("OK"));
    CmdExit = makeButton("CmdExit", QStringLiteral("Cancel"));
    CmdHelp = makeButton("CmdHelp", QStringLiteral("Help"));
    CmdDefault = makeButton("CmdDefault", QStringLiteral("Restore Default"));
    CmdDelete = makeButton("CmdDelete", QStringLiteral("Delete Button"));
    CmdClear = makeButton("CmdClear", QStringLiteral("Clear"));
    auto makeLabel = [this](QWidget *buddy) {
        auto *label = new QLabel(this);
        label->setBuddy(buddy);
        return label;
    };
    ButtonIconLab = makeLabel(ButtonIcons);
    MenuListLab = makeLabel(MenuList);
    ShortCutKeyLab = makeLabel(ShortCutKey);
    HyperTextLab = makeLabel(HyperText);
    ButtonHintTextLab = makeLabel(ButtonHintText);

    auto *grid = new QGridLayout;
    grid->addWidget(ButtonIconLab, 0, 0);
    grid->addWidget(MenuListLab, 0, 1);
    grid->addWidget(ButtonIcons, 1, 0);
    grid->addWidget(MenuList, 1, 1);
    grid->addWidget(ButtonIcon, 2, 0);
    grid->addWidget(ShortCutKeyLab, 3, 0);
    grid->addWidget(ShortCutKey, 3, 1);
    grid->addWidget(HyperTextLab, 4, 0);
    grid->addWidget(HyperText, 4, 1);
    grid->addWidget(ButtonHintTextLab, 5, 0);
    grid->addWidget(ButtonHintText, 5, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {CmdOK, CmdExit, CmdHelp, CmdDefault, CmdDelete, CmdClear})
        buttons->addWidget(button);
    auto *page = new QVBoxLayout(this);
    page->addLayout(grid);
    page->addLayout(buttons);

    connect(CmdOK, &QPushButton::clicked, this, &TToolBar::CmdOKClick);
    connect(CmdExit, &QPushButton::clicked, this, &TToolBar::CmdExitClick);
    connect(CmdHelp, &QPushButton::clicked, this, &TToolBar::CmdHelpClick);
    connect(CmdDefault, &QPushButton::clicked, this, [this] { CmdDefaultClick(true); });
    connect(CmdDelete, &QPushButton::clicked, this, [this] { CmdDeleteClick(true); });
    connect(CmdClear, &QPushButton::clicked, this, &TToolBar::CmdClearClick);
    connect(ButtonIcons, &QListWidget::itemClicked, this, [this] { ButtonIconsClick(); });
    connect(ButtonIcons, &QListWidget::itemDoubleClicked, this, [this] { ButtonIconsClick(); });
    connect(MenuList, &QListWidget::itemClicked, this, [this] { MenuListClick(); });
    // While no command is chosen, typing a link withdraws OK until the field is left and
    // HyperTextExit has checked the new text. The signal is textEdited, so setText calls from the
    // code do not set this off.
    connect(HyperText, &QLineEdit::textEdited, this, [this] {
        if (SelectedCommand() == miUndefined)
            CmdOK->setEnabled(false);
    });
    connect(HyperText, &QLineEdit::editingFinished, this, &TToolBar::HyperTextExit);
}

TMenuItems TToolBar::SelectedCommand() const
{
    // An item can be current without being selected, and that counts as no command. The command
    // number is stored in the item itself, so sorting the list does not disturb it.
    const QListWidgetItem *item = MenuList->currentItem();
    return item && item->isSelected() ? TMenuItems(item->data(Qt::UserRole).toInt()) : miUndefined;
}

void TToolBar::SetHintFieldsEnabled(bool Enabled)
{
    for (QWidget *widget : {static_cast<QWidget *>(HyperText), static_cast<QWidget *>(HyperTextLab),
                            static_cast<QWidget *>(ButtonHintText), static_cast<QWidget *>(ButtonHintTextLab)})
        widget->setEnabled(Enabled);
}

void TToolBar::Preview(const QString &Name)
{
    QPixmap picture;
    // A picture that cannot be loaded clears the preview, so the previous one does not stay on
    // view.
    if (IconsUi::LoadGraphicIntoGlyph(picture, Name, 32))
        ButtonIcon->setIcon(QIcon(picture));
    else
        ButtonIcon->setIcon(QIcon());
}

void TToolBar::FormInit(int ButtonNumber, bool Reset)
{
    // ButtonId must be set before the other routines run, as they take the button from it.
    // FormButtonAdd comes before the entry in Buttons is read below.
    ButtonId = ButtonNumber;
    form_.FormButtonAdd(ButtonId);
    // Only an extra button may have its shortcut, link and hint edited, and only a fixed one has a
    // default to restore.
    const bool extra = ButtonId >= ToolBarLayout::FirstExtraButton;
    CmdDefault->setEnabled(!extra);
    for (QWidget *widget : {static_cast<QWidget *>(ShortCutKey), static_cast<QWidget *>(ShortCutKeyLab)})
        widget->setEnabled(extra);
    SetHintFieldsEnabled(extra);
    const TButtons &button = form_.Buttons[ButtonId];
    ShortCutKey->setText(TMdiForm::ShortCutToText(button.ButtonShortCut));
    HyperText->setText(button.ButtonHypertext);
    ButtonHintText->setText(button.ButtonHint);
    // With Reset the default is applied at once and the lists are not filled again, so they must
    // have been filled before.
    if (Reset)
        CmdDefaultClick(false);
    else
        FormShowRtn(true);
}

void TToolBar::FormShowRtn(bool Interactive)
{
    const int n = ButtonId;
    const QString title = Msgs::GetMessage(Msgs::FormConfigureFunctionKey);
    setWindowTitle(title + QLatin1Char(' ') + ButtonName(n));
    // Each mgNextMessage call takes the next line after the title's, so the order of the widgets
    // here must match the order of the message's lines.
    for (QWidget *widget : {static_cast<QWidget *>(CmdDelete), static_cast<QWidget *>(CmdDefault),
                            static_cast<QWidget *>(ButtonIconLab), static_cast<QWidget *>(MenuListLab),
                            static_cast<QWidget *>(ShortCutKeyLab), static_cast<QWidget *>(HyperTextLab),
                            static_cast<QWidget *>(ButtonHintTextLab), static_cast<QWidget *>(CmdClear)}) {
        const QString text = Msgs::GetMessage(Msgs::mgNextMessage);
        if (auto *label = qobject_cast<QLabel *>(widget))
            label->setText(text);
        else if (auto *button = qobject_cast<QPushButton *>(widget))
            button->setText(text);
    }
    Msgs::ClearExcessMessageLines();

    // Every picture of the icon folder, once per format.
    ButtonIcons->clear();
    // A button number past the end of the list is met with a blank entry, so the lists can be
    // filled before the button exists.
    const TButtons &button = n < form_.Buttons.size() ? form_.Buttons[n] : TButtons{};
    for (const Platform::FoundEntry &entry : Platform::FindFiles(Icons::GetIconPath() + QStringLiteral("*.*"))) {
        const QString name = QFileInfo(entry.name).completeBaseName();
        ButtonIcons->addItem(name);
        // The first file whose name matches becomes the current picture. Later files of the same
        // base name are still listed but do not move the choice.
        if (name.compare(button.ButtonIcon, Qt::CaseInsensitive) == 0 && !ButtonIcons->currentItem()) {
            ButtonIcons->setCurrentRow(ButtonIcons->count() - 1);
            ButtonIcons->scrollToItem(ButtonIcons->currentItem(), QAbstractItemView::PositionAtTop);
        }
    }
    ButtonIcons->setEnabled(ButtonIcons->count() > 0);
    ButtonIconLab->setEnabled(ButtonIcons->count() > 0);
    if (n < ToolBarLayout::FirstExtraButton)
        CmdDelete->setEnabled(false);

    MenuList->clear();
    for (int i = 0; i < form_.DisplayTitles.size(); ++i) {
        auto *item = new QListWidgetItem(form_.DisplayTitles[i], MenuList);
        // The command number goes with the title, so a row can be traced back to its command after
        // sorting.
        item->setData(Qt::UserRole, int(form_.MapDisplayTitlesToMenu.value(i)));
    }
    MenuList->setCurrentRow(-1);
    MenuList->clearSelection();
    // The range test comes first because the command number is used as an index. A negative title
    // index means that the command is not in the list, and no row is then selected.
    const TMenuItems map = button.ButtonMap;
    if (map >= 1 && map <= MenuCommands::CommandCount && form_.MapMenuToDisplayTitles[map] >= 0) {
        // The title index equals the row only while the list is unsorted, so this must stay ahead
        // of the sorting below.
        MenuList->setCurrentRow(form_.MapMenuToDisplayTitles[map]);
        MenuList->scrollToItem(MenuList->currentItem());
        // A command brings its own title as the hint, so the link and hint fields are closed.
        SetHintFieldsEnabled(false);
    }
    // OK stays off until the user changes something that CmdOKEnable accepts.
    CmdOK->setEnabled(false);
    // The unseen dialog of SetButtonDefaults needs only the filled lists, not the preview, the
    // sorting or the form layout.
    if (!Interactive)
        return;
    if (QListWidgetItem *picture = ButtonIcons->currentItem())
        Preview(picture->text());
    ButtonIcons->sortItems();
    MenuList->sortItems();
    if (ButtonIcons->currentItem())
        ButtonIcons->scrollToItem(ButtonIcons->currentItem(), QAbstractItemView::PositionAtTop);
    Common::SetFormDefaults(this);
}

void TToolBar::CmdOKEnable()
{
    // Once OK is on it is not judged again here; code that makes the entries doubtful has to
    // switch it off first, as editing the link does.
    if (CmdOK->isEnabled())
        return;
    HyperText->setText(HyperText->text().trimmed());
    // OK needs a selected picture together with either a command or a non-empty link. A command
    // without a picture is not enough.
    const bool picture = ButtonIcons->currentItem() && ButtonIcons->currentItem()->isSelected();
    CmdOK->setEnabled((SelectedCommand() != miUndefined || !HyperText->text().isEmpty()) && picture);
}

void TToolBar::ButtonIconsClick()
{
    CmdOKEnable();
    if (QListWidgetItem *picture = ButtonIcons->currentItem())
        Preview(picture->text());
}

void TToolBar::MenuListClick()
{
    // A command needs a picture before OK can be enabled, so the first one is taken if none has
    // been chosen.
    if (!ButtonIcons->currentItem() && ButtonIcons->isEnabled() && ButtonIcons->count() > 0) {
        ButtonIcons->setCurrentRow(0);
        Preview(ButtonIcons->item(0)->text());
    }
    // A button runs either a command or a link, so choosing a command empties the link and its
    // hint.
    SetHintFieldsEnabled(false);
    HyperText->clear();
    ButtonHintText->clear();
    CmdOKEnable();
    if (const QListWidgetItem *item = MenuList->currentItem())
        SetIconForButton(item->text(), QStringLiteral("F13"));
}

void TToolBar::SetIconForButton(const QString &Title, const QString &Mark)
{
    // Titles without the mark leave the chosen picture alone. With it, the first picture whose
    // name contains the mark is selected: a title containing "F13" picks the first picture with
    // "F13" in its name.
    if (!Title.contains(Mark))
        return;
    for (int i = 0; i < ButtonIcons->count(); ++i) {
        if (ButtonIcons->item(i)->text().contains(Mark)) {
            ButtonIcons->setCurrentRow(i);
            Preview(ButtonIcons->item(i)->text());
            return;
        }
    }
}

void TToolBar::HyperTextExit()
{
    // A link that does not parse leaves OK as it is, so after an edit without a command it stays
    // disabled.
    if (ParseHyperText && ParseHyperText(HyperText->text()))
        CmdOKEnable();
}

bool TToolBar::ShortCutKeyKeyDown(int QtKey, Qt::KeyboardModifiers Modifiers)
{
    // Alt alone does not make a shortcut; Shift or Ctrl must be held.
    if (ShortCutKey->isEnabled() && (Modifiers & (Qt::ShiftModifier | Qt::ControlModifier)) && !IsModifierKey(QtKey)) {
        // Modifiers other than Shift, Ctrl and Alt are masked out. Ctrl+Alt+K is stored as
        // "Ctrl+Alt+K", in the portable spelling that does not change with the language.
        const QString text = QKeySequence(QKeyCombination(Modifiers & (Qt::ShiftModifier | Qt::ControlModifier |
                                                                        Qt::AltModifier),
                                                          Qt::Key(QtKey)))
                                 .toString(QKeySequence::PortableText);
        ShortCutKey->setText(text.size() == 1 ? QString() : text);
    }
    CmdOKEnable();
    // Returning true consumes the key press, so the line edit never sees it.
    return true;
}

bool TToolBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ShortCutKey && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        return ShortCutKeyKeyDown(key->key(), key->modifiers());
    }
    return QDialog::eventFilter(watched, event);
}

void TToolBar::DeleteFunctionKeyShortCut(int Button)
{
    // A button that does not exist or has no shortcut has nothing to release.
    if (Button < 0 || Button >= form_.Buttons.size() || form_.Buttons[Button].ButtonShortCut == 0)
        return;
    const QKeySequence key(TMdiForm::ShortCutToText(form_.Buttons[Button].ButtonShortCut));
    // Any menu command holding the same key loses it. The button's own ButtonShortCut is not
    // changed here.
    for (int id = 1; id <= MenuCommands::CommandCount; ++id)
        if (QAction *item = form_.MenuItem(id); item && item->shortcut() == key)
            item->setShortcut(QKeySequence());
}

bool TToolBar::UpdateButton(int Button, TMenuItems Command, bool Interactive)
{
    const int n = Button;
    // Clearing a button and giving it a link skip this search, since several buttons may be empty
    // or hold links.
    if (Command != miUndefined && Command != miHypertext) {
        // A command lives on one button only.
        for (int other = 0; other < form_.Buttons.size(); ++other) {
            if (other == n || form_.Buttons[other].ButtonMap != Command)
                continue;
            // With a user present the clash is reported, and false keeps the dialog open for
            // another choice.
            if (Interactive) {
                Msgs::MessageBox(QStringLiteral("Button ") + ButtonName(other) +
                                     QStringLiteral(" already runs this command. Choose another command, or change "
                                                    "that button first."),
                                 MDialog::mtInformation, {MDialog::mbOK}, windowTitle());
                return false;
            }
            // Without a user the other button keeps the command and the edited one is emptied.
            // That calls UpdateButton again with miUndefined, which skips this search, so the
            // recursion ends there.
            CmdDeleteClick(false);
            return false;
        }
    }
    // The old key is released while the entry still holds it; further down it is overwritten.
    DeleteFunctionKeyShortCut(n);
    form_.FormButtonAdd(n);
    // The reference is taken after the add, because a list that grows can move its entries.
    TButtons &button = form_.Buttons[n];
    QToolButton *control = form_.ToolBarButton(n);
    const QString name = ButtonName(n);
    // Button 0 answers to Ctrl+F1, button 4 to F5, and an extra button to whatever was entered in
    // the shortcut field.
    const QString keyText = n == 0                                 ? QStringLiteral("Ctrl+F1")
                            : n < ToolBarLayout::FirstExtraButton ? name
                            : Command != miUndefined              ? ShortCutKey->text()
                                                                   : QString();
    // An emptied button keeps its place and its name as the icon name, but loses its picture,
    // command, hint and shortcut.
    if (Command == miUndefined) {
        const QString hint = Common::FmtHint(Msgs::GetMessage(Msgs::HintFunctionButton));
        Msgs::ClearExcessMessageLines();
        if (control) {
            control->setText(QString());
            control->setToolTip(hint);
            control->setIcon(QIcon());
        }
        button.ButtonHint.clear();
        button.ButtonIcon = name;
        button.ButtonMap = miUndefined;
        button.ButtonIconPath.clear();
        button.ButtonShortCut = 0;
        form_.StandardShortCuts();
        return true;
    }
    const QListWidgetItem *picture = ButtonIcons->currentItem();
    // Without a selected picture the button's own name is used, which is how CmdDefaultClick gets
    // the default picture name.
    button.ButtonIcon = picture && picture->isSelected() ? picture->text() : name;
    QString hint;
    if (Command == miHypertext) {
        hint = ButtonHintText->text().trimmed();
    } else {
        // The listed title is preferred as the hint; a command that has no title in the list uses
        // its menu caption.
        const int title = form_.MapMenuToDisplayTitles[Command];
        hint = title >= 0 ? form_.DisplayTitles.value(title) : form_.MenuCaptionTexts[Command];
    }
    if (control) {
        // With a single row the button shows no text, and its tool tip gives both key and hint, as
        // in "F5 <hint>". With more rows the button itself reads "F5 hint" and the tool tip gives
        // only the key.
        if (form_.MaxButtonsRows == 1) {
            control->setText(QString());
            control->setToolTip(Common::FmtHint(keyText + QStringLiteral(" <") + hint + QLatin1Char('>')));
        } else {
            control->setText(name + QLatin1Char(' ') + hint);
            control->setToolTip(Common::FmtHint(keyText));
        }
        control->setToolTipDuration(form_.ShowHintsFlg ? -1 : 0);
    }
    // Putting this command on a button also turns the option on, if it is not on already.
    if (Command == miOptionsFloatingWindowLookup)
        if (QAction *item = form_.MenuItem(Command); item && !item->isChecked())
            item->trigger();
    button.ButtonShortCut = TMdiForm::TextToShortCut(keyText);
    button.ButtonHypertext = HyperText->text();
    button.ButtonMap = Command;
    button.ButtonHint = hint;
    // This second call works on the new key, just stored, and takes it from any menu command that
    // had it. It must come before the key is given to this button's command, or it would remove it
    // again.
    DeleteFunctionKeyShortCut(n);
    if (HyperText->text().isEmpty())
        if (QAction *item = form_.MenuItem(Command))
            item->setShortcut(QKeySequence(keyText));
    if (n >= ToolBarLayout::FirstExtraButton)
        form_.FormButtonShortCutAdd(n);
    IconsUi::LoadButtonIcon(button, form_.IconSize, form_.MaxButtonsRows);
    form_.StandardShortCuts();
    return true;
}

void TToolBar::CmdOKClick()
{
    const int n = ButtonId;
    // Declining the question closes the dialog without changing the button.
    if (!Msgs::QueryMessage(Msgs::QueryRedefineFunctionKey, ButtonName(n))) {
        reject();
        return;
    }
    // A selected command takes precedence over a link. When UpdateButton returns false, the dialog
    // stays open with its entries kept.
    const TMenuItems command = SelectedCommand();
    if (command != miUndefined) {
        if (UpdateButton(n, command, true))
            accept();
        return;
    }
    HyperText->setText(HyperText->text().trimmed());
    if (!HyperText->text().isEmpty()) {
        if (UpdateButton(n, miHypertext, true))
            accept();
        return;
    }
    CmdOK->setEnabled(false);
}

void TToolBar::CmdExitClick()
{
    hide();
    reject();
}

void TToolBar::CmdHelpClick() { Msgs::TB_Help(Msgs::HelpButton); }

void TToolBar::CmdDefaultClick(bool Interactive)
{
    // The picture choice is dropped first, so UpdateButton falls back to the button's own name for
    // the icon.
    ButtonIcons->clearSelection();
    ButtonIcons->setCurrentItem(nullptr);
    if (UpdateButton(ButtonId, KyvTypes::DefaultButtonMap(ButtonId), Interactive) && Interactive)
        accept();
}

void TToolBar::CmdDeleteClick(bool Interactive)
{
    const int n = ButtonId;
    if (Interactive && !Msgs::QueryMessage(Msgs::QueryRedefineFunctionKey, ButtonName(n)))
        return;
    // An extra button is removed altogether. Its key is released first, because the key is read
    // from the entry that is about to go. A fixed button is only emptied.
    if (n >= ToolBarLayout::FirstExtraButton) {
        DeleteFunctionKeyShortCut(n);
        form_.FormButtonDelete(n);
        form_.FormResize();
    } else {
        UpdateButton(n, miUndefined, Interactive);
    }
    if (Interactive)
        accept();
}

void TToolBar::CmdClearClick()
{
    if (ButtonId >= ToolBarLayout::FirstExtraButton)
        DeleteFunctionKeyShortCut(ButtonId);
    // Unlike deletion, clearing keeps an extra button in place without a command, and it does not
    // ask first.
    UpdateButton(ButtonId, miUndefined, true);
    accept();
}

std::function<void(TToolBar *Editor)> &TToolBar::ShowModal()
{
    // A reference to the stored function is returned, so a caller can replace how the editor is
    // shown; the default is VB::ShowForm.
    static std::function<void(TToolBar *)> show = [](TToolBar *editor) { VB::ShowForm(editor); };
    return show;
}

void TToolBar::SetButtonDefaults(TMdiForm &Form)
{
    TToolBar dialog(Form);
    // The lists are filled once for all the buttons, since FormInit with Reset does not fill them.
    // The dialog is never shown, and extra buttons are not visited.
    dialog.FormShowRtn(false);
    dialog.ButtonId = 0;
    for (int n = 0; n < ToolBarLayout::FirstExtraButton; ++n) {
        Form.FormButtonAdd(n);
        Form.Buttons[n].ButtonMap = KyvTypes::DefaultButtonMap(n);
        dialog.FormInit(n, true);
    }
}
