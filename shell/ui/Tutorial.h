#pragma once
// The getting-started tutorial menu TKyvTutorial and the opening-screen help
// TOpeningScreenMenu (unit Tutorial). Every button and menu item of the
// tutorial opens its page of the tutorial's help at a context number; the
// check box of each form is kept in the user configuration when it closes.
#include "core/Services.h"
#include "core/ui/VBUi.h"
#include "shell/ui/ShellUiHooks.h"

#include <QList>

class QCheckBox;
class QLabel;
class QMenuBar;
class QPushButton;
class QToolButton;
class TMdiForm;

namespace Tutorial {

// Reloads the user configuration: true unless the user switched it off.
bool ShowTutorialMenu();

// The opening-screen help is offered at the end of start-up in English while
// the user has not ticked it off (a reset of the program offers it again).
bool OpeningScreenDue();
// Shows it modally when due.
void ShowOpeningScreenAtStartUp(TMdiForm &Frame);
// Runs the Getting Started Tutorial command when the user configuration
// read at start-up has the tutorial menu switched on.
void ShowTutorialAtStartUp();

} // namespace Tutorial

class TKyvTutorial : public VB::TVBDialog {
    Q_OBJECT

public:
    // Frame gives the captions of its menus (may be null).
    explicit TKyvTutorial(TMdiForm *Frame, QWidget *parent = nullptr);

    // Opens the tutorial at Context (1..25).
    void OpenContext(int Context);
    void CmdExitClick();

    QLabel *HelpLine = nullptr;
    QList<QToolButton *> FunctionKeys; // F1..F12: contexts 1..12
    QMenuBar *Menu = nullptr;          // File..Window: contexts 13..19
    QList<QPushButton *> Topics;       // Setup..Toolbar: contexts 20..25
    QCheckBox *DoNotShow = nullptr;
    QPushButton *CmdExit = nullptr;
};

class TOpeningScreenMenu : public VB::TVBDialog {
    Q_OBJECT

public:
    explicit TOpeningScreenMenu(TMdiForm *Frame, QWidget *parent = nullptr);

    void CmdVideosClick();
    void CmdQuestionsClick();
    void CmdExitClick();

    QPushButton *CmdVideos = nullptr;
    QPushButton *CmdQuestions = nullptr;
    QCheckBox *DoNotShowAgain = nullptr;
    QLabel *Note = nullptr;
    QPushButton *CmdExit = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Store();
    bool stored_ = false;
};
