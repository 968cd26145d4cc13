#pragma once
// The "Compile Module" / "Check Module" dialog: the eligible text-form
// modules, the check options (loaded per module from its note control file)
// and OK, which runs the series (compiler/CompileModule) with a runner
// window per module.
#include "compiler/CompileModule.h"
#include "core/ui/VBUi.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class TSystemToolsForm;

class TCompileModule : public VB::TVBDialog {
    Q_OBJECT

public:
    explicit TCompileModule(QWidget *parent = nullptr);
    ~TCompileModule() override;

    // Prepares the dialog for the action; the caller shows it modally.
    void FormInit(CompileModule::TAction action);

    void ModuleNameClick();
    void SelectAllClick();
    void CreateDemoModuleClick();
    void CmdOKClick();
    void CmdExitClick();
    void CmdHelpClick();

    QListWidget *ModuleName = nullptr;
    QLabel *ModuleNameLab = nullptr;
    QCheckBox *CheckBlanks = nullptr, *CheckAns = nullptr, *CheckOrphans = nullptr, *AllowImbeddedBrackets = nullptr,
              *CreateControlFile = nullptr, *CheckGrammarErrors = nullptr, *SelectAll = nullptr,
              *CheckStrict = nullptr, *ForceCompile = nullptr, *CreateDemoModule = nullptr;
    QPushButton *CmdOK = nullptr, *CmdExit = nullptr, *CmdHelp = nullptr;

    CompileModule::TAction Action = CompileModule::acCompile;
    int FontCharSet = 0;
    QString ModuleAbr;
    QStringList SelectedModules;

protected:
    bool event(QEvent *event) override;

private:
    void BuildControls();
    void ApplyFormDefaults();
    void SetCaptions();
    void RememberSettings();
    CompileModule::TModuleOptions BoxOptions() const;
};

// Shows each module's runner as the "System Tools" window, modally.
class TRunnerWindowHost : public CompileModule::TRunnerHost {
public:
    explicit TRunnerWindowHost(QWidget *parent) : m_parent(parent) {}
    ~TRunnerWindowHost() override;
    TSystemTools &NewRunner() override;
    void FormInit(TProgram action, TNotePtr associatedBible) override;
    void ShowRunner() override;
    void FreeRunner() override;

private:
    QWidget *m_parent;
    TSystemToolsForm *m_form = nullptr;
};
