#pragma once
// TReconfigure ("Reconfigure"): the list of extra module folders. OK saves
// the list into User.Ini and resets the program without asking, so module
// discovery runs again at the next start; Exit leaves everything as it was.
// The list itself is read and written by shell/Reconfigure.h.
#include "core/ui/VBUi.h"

#include <QStringList>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

class TReconfigure : public VB::TVBDialog {
    Q_OBJECT

public:
    explicit TReconfigure(QWidget *parent = nullptr);

    QListWidget *DirectoryList = nullptr;
    QComboBox *Directory = nullptr;
    QGroupBox *Advanced = nullptr;
    QLabel *DirectoryListLab = nullptr, *DirectoryLab = nullptr, *ResetMessage = nullptr;
    QPushButton *CmdAdd = nullptr, *CmdDelete = nullptr, *CmdBrowse = nullptr, *CmdAdvanced = nullptr;
    QPushButton *CmdOK = nullptr, *CmdExit = nullptr, *CmdHelp = nullptr;

    // The folders listed, in order.
    QStringList Folders() const;

    void SetAdvanced(bool On);
    void CmdAdvancedClick();
    void CmdAddClick();
    void CmdDeleteClick();
    void CmdBrowseClick();
    void DirectoryListClick();
    void CmdOKClick();
    void CmdHelpClick();

protected:
    // Enter adds the folder being typed; with an empty folder box it is OK.
    bool eventFilter(QObject *watched, QEvent *event) override;
};

namespace ReconfigureUi {

// Tools > Reconfigure: the dialog, modally.
void ShowReconfigure();
// Puts the dialog behind Tools > Diagnostics > Reconfigure.
void Install();

} // namespace ReconfigureUi
