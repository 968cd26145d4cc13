#pragma once
// The quiet-time diary dialog (TQTForm): a name box, Build Desktop, OK, Exit
// and Help. Its texts come from the diary's language file; what OK does is
// QuietTimeDiary::CmdOK.
#include "core/ui/VBUi.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class TQTForm : public VB::TVBDialog {
    Q_OBJECT
public:
    explicit TQTForm(QWidget *parent = nullptr);

    void CmdOKClick();
    void CmdExitClick();
    void CmdHelpClick();

    QLabel *QuietTimeDiaryNameLab = nullptr;
    QComboBox *QuietTimeDiaryName = nullptr;
    QCheckBox *BuildDesktop = nullptr;
    QPushButton *CmdOK = nullptr, *CmdExit = nullptr, *CmdHelp = nullptr;

private:
    void FormCreate();
};

namespace QTForm {
// Tools > Quiet Time Diary.
void ShowForm();
} // namespace QTForm
