#pragma once
// TSelectTool: a developer picks one of the tool runner's tools by number and
// starts it. Outside the developer level the list stays empty, and OK with no
// entry chosen only closes the dialog.
#include "core/Services.h"
#include "core/ui/VBUi.h"
#include "shell/ui/ShellUiHooks.h"

class QListWidget;
class QPushButton;

class TSelectTool : public VB::TVBDialog {
    Q_OBJECT

public:
    explicit TSelectTool(QWidget *parent = nullptr);

    QListWidget *ToolList = nullptr;
    QPushButton *CmdOK = nullptr, *CmdExit = nullptr, *CmdHelp = nullptr;

    // The tool number in front of the chosen entry; 0 when none is chosen.
    int SelectedTool() const;
    void CmdOKClick();
};

namespace SelectTool {

void ResetHooks();
// The tool runner's window prepared for Tool (a TProgram number) with the
// default Bible version, without starting on its own, shown modally.
void RunToolWindow(int Tool);

// Tools > System Tools: the dialog, modally.
void ShowSelectTool();

} // namespace SelectTool
