#pragma once
// The tool-bar button editor TToolBar ("Configure Button"): which command a
// main tool-bar button runs (a main-window command or a hypertext link),
// which picture it shows, its hint and, for extra buttons, its shortcut
// (Shift or Ctrl with a key). Created hidden it restores the default
// function-key buttons (SetButtonDefaults).
#include "core/KyvTypes.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class TMdiForm;

class TToolBar : public QDialog {
    Q_OBJECT

public:
    explicit TToolBar(TMdiForm &Form, QWidget *parent = nullptr);

    // Prepares the dialog for button ButtonNumber; with Reset the button's
    // default is restored at once. The caller shows it modally.
    void FormInit(int ButtonNumber, bool Reset);
    // Captions and lists; Interactive false (hidden use) skips the preview,
    // sorting and form conventions.
    void FormShowRtn(bool Interactive);
    // Applies command Command (0 clears) to button Button. Interactive: a
    // command another button runs is refused with a message naming that
    // button (false, nothing changes); hidden use keeps the rule that the
    // edited button goes instead.
    bool UpdateButton(int Button, TMenuItems Command, bool Interactive);
    // Every command item whose shortcut is the button's loses it.
    void DeleteFunctionKeyShortCut(int Button);
    void SetIconForButton(const QString &Title, const QString &Mark);
    void CmdOKEnable();

    void CmdOKClick();
    void CmdExitClick();
    void CmdHelpClick();
    void CmdDefaultClick(bool Interactive);
    void CmdDeleteClick(bool Interactive);
    void CmdClearClick();
    void ButtonIconsClick();
    void MenuListClick();
    void HyperTextExit();
    // The shortcut field: Shift or Ctrl with a key shows its text; true
    // (the key is always taken).
    bool ShortCutKeyKeyDown(int QtKey, Qt::KeyboardModifiers Modifiers);

    // Restores the twelve function-key buttons to their commands and pictures.
    static void SetButtonDefaults(TMdiForm &Form);

    // How hypertext is checked (the window's parser unless a test says).
    std::function<bool(const QString &)> ParseHyperText;
    // Shows the prepared editor modally and frees it (VB::ShowForm); tests
    // answer it themselves.
    static std::function<void(TToolBar *Editor)> &ShowModal();

    int ButtonId = 0;
    QToolButton *ButtonIcon = nullptr;
    QListWidget *ButtonIcons = nullptr;
    QListWidget *MenuList = nullptr;
    QLineEdit *ShortCutKey = nullptr;
    QLineEdit *HyperText = nullptr;
    QLineEdit *ButtonHintText = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdExit = nullptr;
    QPushButton *CmdHelp = nullptr;
    QPushButton *CmdDefault = nullptr;
    QPushButton *CmdDelete = nullptr;
    QPushButton *CmdClear = nullptr;
    QLabel *ButtonIconLab = nullptr;
    QLabel *MenuListLab = nullptr;
    QLabel *ShortCutKeyLab = nullptr;
    QLabel *HyperTextLab = nullptr;
    QLabel *ButtonHintTextLab = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TMenuItems SelectedCommand() const;
    void SetHintFieldsEnabled(bool Enabled);
    void Preview(const QString &Name);

    TMdiForm &form_;
};
