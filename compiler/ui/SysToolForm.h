#pragma once
// The "System Tools" window: shows a tool runner's folders, parameters, log
// and status line and forwards its buttons. All logic is in TSystemTools.
#include "compiler/SysTool.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TSystemToolsForm : public QDialog, public TSystemToolsView {
    Q_OBJECT

public:
    explicit TSystemToolsForm(QWidget *parent = nullptr);
    ~TSystemToolsForm() override;

    TSystemTools &Tools() { return m_tools; }
    // Prepares the window for one action; the caller then shows it modally.
    void FormInit(TProgram action, TNotePtr associatedBibleVersion, bool autoRun);

    // The controls, named as the window's fields.
    QComboBox *SourcePath = nullptr, *DestinationPath = nullptr, *ControlParms = nullptr, *ControlPath = nullptr;
    QLineEdit *WorkingPath = nullptr;
    QLabel *SourcePathLabel = nullptr, *DestinationPathLabel = nullptr, *ControlParmLabel = nullptr,
           *ControlPathLab = nullptr, *WorkingPathLabel = nullptr;
    QLabel *RunStatus = nullptr;
    QPlainTextEdit *SystemLog = nullptr;
    QPushButton *CmdOK = nullptr, *CmdCancel = nullptr, *CmdExit = nullptr, *CmdHelp = nullptr;

    // TSystemToolsView
    void LogViewChanged() override;
    void StatusChanged() override;
    void BoxesChanged() override;
    void LayoutChanged() override;
    void PostEnterKey() override;
    void CloseWindow() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildControls();
    void ReadBoxes();
    void Press(void (TSystemTools::*action)());

    TSystemTools m_tools;
};
