#pragma once
// The verse-list file dialog: imports a ".Lst" file into the user verse
// list (replacing or appending) or exports the user verse list (or, when it
// is empty, the last search's hits) to one.
#include "core/ui/VBUi.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TVL : public VB::TVBDialog {
    Q_OBJECT

public:
    enum TAction { vlImport, vlExport };

    // Caller: the object that opened the dialog; after an import with a
    // caller the main window's View Verse List shows the imported list.
    TVL(QObject *Caller, TAction Action, QWidget *parent = nullptr);
    ~TVL() override;

    void VLFileNameChange();
    void CmdBrowseClick();
    void CmdOkClick();
    void CmdExitClick();
    void CmdHelpClick();

    QLabel *VLFileNameLab = nullptr;
    QComboBox *VLFileName = nullptr;
    QPushButton *CmdBrowse = nullptr;
    QGroupBox *VL_Action = nullptr;
    QRadioButton *VL_Replace = nullptr, *VL_Append = nullptr;
    QPushButton *CmdOk = nullptr, *CmdExit = nullptr, *CmdHelp = nullptr;

    TAction Action = vlImport;
    QObject *Caller = nullptr;
    int helpno = 0;

private:
    void VLInit(int MessageId);
};
