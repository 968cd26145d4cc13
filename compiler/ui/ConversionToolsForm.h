#pragma once
// The "Conversion Tools" dialog: the tool list, the input, output and
// parameter boxes with their browse buttons, and OK, which runs the chosen
// tool (compiler/ConversionTools) with a runner window per run.
#include "compiler/ConversionTools.h"
#include "core/ui/VBUi.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

class TConversionTools : public VB::TVBDialog {
    Q_OBJECT

public:
    explicit TConversionTools(QWidget *parent = nullptr);
    ~TConversionTools() override;

    void ToolsClick();
    void InputFileClick();
    void CmdBrowseInputClick();
    void CmdBrowseOutputClick();
    void CmdOKClick();
    void CmdExitClick();
    void CmdHelpClick();
    // The tool number of the chosen row, -1 when none is chosen.
    int ToolList() const;

    QString FormCaption;
    QListWidget *Tools = nullptr;
    QComboBox *InputFile = nullptr, *OutputFile = nullptr, *Parms = nullptr;
    QLabel *InputFileLab = nullptr, *OutFileLab = nullptr, *ParmsLab = nullptr, *ToolsLab = nullptr;
    QPushButton *CmdOK = nullptr, *CmdExit = nullptr, *CmdHelp = nullptr, *CmdBrowseInput = nullptr,
                *CmdBrowseOutput = nullptr;
    // The folder the browse dialogs start in; the user data folder at first.
    QString CurrentFolder;

private:
    void BuildControls();
    void FormCreate();
    bool PickFolder(QComboBox *box);
};
