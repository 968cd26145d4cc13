#pragma once
// The verse-list editor: the user verse list built by typed references,
// inserted, changed, deleted, sorted, merged with the last search's hits,
// loaded from and saved to ".Lst" files, copied to the clipboard in compact
// form, shown with context, turned into quiz material, and walked by the notes
// editor one verse after the other (automatic editing). The dialog edits a
// copy: OK (or automatic editing) makes it the user verse list, Cancel drops
// the changes since the last copy.
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "core/ui/VBUi.h"
#include "search/ui/SearchUiHooks.h"

#include <functional>

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
struct THT;

class TVerseLst : public VB::TVBDialog {
    Q_OBJECT

public:
    explicit TVerseLst(QWidget *parent = nullptr);
    ~TVerseLst() override;

    // The verse's reference proposed as the new entry.
    void FormInit(int VerseNo);

    void CmdAddClick();
    void CmdInsertClick();
    void CmdChangeClick();
    void CmdDeleteClick();
    void CmdClearClick();
    void CmdSortClick();
    void CmdAddListClick();
    void CmdContextClick();
    void CmdLoadClick();
    void CmdSaveClick();
    void CmdSaveClipboardClick();
    void CmdQuizzingClick();
    void CmdEditClick();
    void CmdOKClick();
    void CmdExitClick();
    void CmdHelpClick();
    void VrsLstClick();
    void VrsLstDblClick();
    void TxtBoxChange();

    // The item number of the first open text window of a notes module; -1
    // when there is none.
    static int GetVerseToSyncTo();

    QLabel *VLab = nullptr, *NewEntry = nullptr;
    QListWidget *VrsLst = nullptr;
    QComboBox *TxtBox = nullptr;
    QPlainTextEdit *VrsTxt = nullptr;
    QPushButton *CmdAdd = nullptr, *CmdInsert = nullptr, *CmdChange = nullptr, *CmdDelete = nullptr;
    QPushButton *CmdSort = nullptr, *CmdAddList = nullptr, *CmdClear = nullptr, *CmdContext = nullptr;
    QPushButton *CmdLoad = nullptr, *CmdSave = nullptr, *CmdSaveClipboard = nullptr, *CmdEdit = nullptr;
    QPushButton *CmdQuizzing = nullptr, *CmdOK = nullptr, *CmdExit = nullptr, *CmdHelp = nullptr;

    QString Passage;
    TVerseListArray VerseList{0};
    QString VerseListCaption;
    QString VerseListFileName;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    bool AddVrs(int Position);
    void ShowList();
    void ShowListNumber();
    void ShowVrs(int First, int Last, int Caret);
    void SetOpts();
    void SetEditFocus();
    void RemoveSelected();
    int SelectedVerse() const;
};

namespace VrsLstUi {
// The entry as the editor reads it: a reference ("#" + entry as a link) or
// a book range ("Ge - Ex"); true with the verses in HT.
bool ParseEntry(const QString &Entry, THT &HT);
// Program-lifetime state of the editor (tests put it back).
void ResetRemembered();

} // namespace VrsLstUi
