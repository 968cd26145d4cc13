#pragma once
// "Prepare Material For New Language": the list of conversion steps, the
// target Bible, the language prefix and the segment size; OK runs the
// chosen step (translation/LanguageConversion.h) and keeps its log in
// "LogFile.Txt" of the conversion folder.
#include "core/ui/VBUi.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

class TLanguageConversionForm : public VB::TVBDialog {
    Q_OBJECT

public:
    explicit TLanguageConversionForm(QWidget *parent = nullptr);
    ~TLanguageConversionForm() override;
    // The open form; null when none.
    static TLanguageConversionForm *Instance();

    void TranslationFunctionClick();
    void TargetBibleClick();
    void CmdChangeBibleClick();
    // False when the step did not run (no conversion folder, nothing chosen).
    bool CmdOKClick();
    void CmdExitClick();
    void CmdHelpClick();
    void UpdateOK();

    QLabel *Title = nullptr, *TranslationFunctionLab = nullptr, *TargetBibleLab = nullptr,
           *TargetNoteSetLab = nullptr, *ProgressStatus = nullptr, *LogFileLab = nullptr;
    QListWidget *TranslationFunction = nullptr, *TargetBible = nullptr, *TargetNoteSet = nullptr, *LogFile = nullptr;
    QLineEdit *LanguagePrefix = nullptr;
    QSpinBox *SegmentSize = nullptr;
    QPushButton *CmdChangeBible = nullptr, *CmdOK = nullptr, *CmdExit = nullptr, *CmdHelp = nullptr;

private:
    void BuildControls();
    void FormCreate();
    void AddLogLine(const QString &Text);
};
