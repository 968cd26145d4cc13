#pragma once
// The note-set creation dialog (TCreateNotes): a new text note set of one of
// sixteen kinds, or an existing one shown and changed: its control record,
// name, radix and note map. The creation itself is BldNotes::CreateNoteSet.
#include "core/KyvTypes.h"
#include "core/ui/VBUi.h"
#include "engine/BibleFilNoteControl.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

class TCreateNotes : public VB::TVBDialog {
    Q_OBJECT
public:
    explicit TCreateNotes(QWidget *parent = nullptr);

    TNoteControl NoteControl;

    // ---- commands (the controls call these)
    void NoteTypesClick();
    void NoteNameClick();
    void CmdOKClick();
    void CmdRebuildClick();
    void CmdRenameClick();
    void CmdExitClick();
    void CmdHelpClick();
    void CmdFontClick(bool Fixed);
    void SetItemIndex(TModuleCode Code);
    int GetUserRadix() const;
    void SetUserRadix(int Radix);
    TModuleCode ChosenCode() const;

    QTabWidget *Pages = nullptr;
    QComboBox *FontCharSet = nullptr; // hidden
    QComboBox *NoteName = nullptr, *Author = nullptr, *CopyrightHolder = nullptr, *Creator = nullptr;
    QListWidget *NoteTypes = nullptr, *Language = nullptr, *AssociatedBible = nullptr, *Categories = nullptr;
    QGroupBox *RadixGroup = nullptr;
    QList<QRadioButton *> RadixButtons; // 250, 50, 25, 12, 5, 4
    QLineEdit *Path = nullptr, *Title = nullptr, *CreationDatePlace = nullptr, *RenameName = nullptr, *NoteIndex = nullptr;
    QCheckBox *StrongsNumbers = nullptr, *FootNotes = nullptr, *Variants = nullptr, *HugeDatabase = nullptr,
              *ReverseDisplay = nullptr, *CaseSensitive = nullptr, *SmartScrolling = nullptr,
              *SquareBrackets = nullptr, *NoSpaces = nullptr, *UseModuleFont = nullptr, *NoteDosAsciiType = nullptr;
    QLabel *StatusLine = nullptr, *PathLab = nullptr, *FontNameLab = nullptr, *FixedFontNameLab = nullptr;
    QPushButton *CmdFont = nullptr, *CmdFixedFont = nullptr;
    QPushButton *CmdRebuild = nullptr, *CmdRename = nullptr, *CmdOK = nullptr, *CmdExit = nullptr, *CmdHelp = nullptr;

private:
    void FormCreate();
    void LoadAssociatedModuleVersions(TModuleCode Code);
    bool IsExistingModule(const QString &Name, TModuleCode *Code = nullptr, QString *ModulePath = nullptr) const;
    void FillFromRecord();
    void SetBibleTextOptions(bool Enabled);
    // A new set's path: the configured work folder of the chosen kind.
    void SetDefaultNotePaths();

    int associatedRow_ = -1;
};

namespace CreateNotes {
// Tools > User Material Tools > Create User Material.
void ShowForm();
} // namespace CreateNotes
