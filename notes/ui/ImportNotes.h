#pragma once
// The note export and import dialog (TImportNotes): one note set, a folder,
// a range, and the transfer options. Its direction is fixed when it is made.
// Batch mode moves the whole selection in "<ABR>.Exp"; without it every note
// travels as a file of its own (In_Notes::IN_Module).
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "core/ui/VBUi.h"
#include "notes/ui/NotesUiHooks.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

class TImportNotes : public VB::TVBDialog {
    Q_OBJECT
public:
    TImportNotes(bool Import, QWidget *parent = nullptr);
    ~TImportNotes() override;

    // ---- state
    const bool Nts_Import;
    QString ModuleAbr;
    TNoteType NoteType = ntUndefined;
    TNotePtr NotePtr = -1;
    bool ErrorFlg = false;
    bool NoteHighLightFlg = false;
    QString BatchFile() const { return ModuleAbr + QStringLiteral(".Exp"); }
    QString Folder() const;

    // ---- commands (the controls call these)
    void IN_NameClick();
    void In_DirectoryChange();
    void IN_AppendClick();
    void IN_BatchModeClick();
    void In_VerseListClick();
    void UnicodeConversionClick();
    void CmdSetRangeClick();
    void CmdBrowseClick();
    void CmdOKClick();
    void CmdOKExitClick();
    void CmdExitClick();
    void CmdHelpClick();
    // Keeps on import the sets that have a non-empty export file in the
    // folder; true when any is left.
    bool DeleteExcessNotesOnImport();

    QListWidget *IN_Name = nullptr;
    QComboBox *In_Directory = nullptr, *IN_Range = nullptr, *In_FromDate = nullptr;
    QCheckBox *IN_Append = nullptr, *IN_BatchMode = nullptr, *IN_Sequence = nullptr, *In_VerseList = nullptr,
              *UnicodeConversion = nullptr;
    QLabel *IN_NameLab = nullptr, *In_DirectoryLab = nullptr, *IN_RangeLab = nullptr, *In_FromDateLab = nullptr;
    QGroupBox *IN_Action = nullptr;
    QPushButton *CmdBrowse = nullptr, *CmdSetRange = nullptr, *CmdOKExit = nullptr, *CmdOK = nullptr,
                *CmdExit = nullptr, *CmdHelp = nullptr;

    // What the dialog needs of the installation tools and the main window.
    using THooks = TImportNotesHooks;
    static THooks &Hooks();
    // The remembered settings of this program run (for tests).
    static void ResetRemembered();

private:
    void FormShowRtn();
    void FillList();
    void SetVerseListOption();
    bool CmdOKEnabledFlg() const;
    void EnableOK(bool Enabled);
    bool ExportFileExists() const;
    void AutoSelectFolder();
    void SelectFirst();

    QString currentDirectory_;
    bool inSelection_ = false;
    // The import list as this opening filled it, before any filtering.
    QStringList candidates_;
    bool haveCandidates_ = false;
};

namespace ImportNotes {
// File > Import > Module and File > Export > Module.
void ShowForm(bool Import);
} // namespace ImportNotes
