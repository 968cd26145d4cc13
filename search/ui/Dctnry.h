#pragma once
// The dictionary window (unit Dctnry): looks a word up in a dictionary
// module's index, a page of headwords at a time beside a scroll bar that
// spans the whole index, and opens the chosen entry; in library mode the
// same window shows a library's contents tree. A history lets the user step
// into sub-indexes and back. The main window keeps the one instance and the
// last look-up in its fields (reached through the hooks of
// search/ui/SearchUiHooks.h, since the main window belongs to the shell).
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "search/DictCtl.h"
#include "search/ui/SearchUiHooks.h"

#include <QDialog>
#include <QList>
#include <memory>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollBar;
class QTimer;
class QTreeWidget;
class TStringList;

// One shown index (the record of the list logic).
struct TDictionary {
    TStringList *DictionaryEntries = nullptr; // the cache's list, not owned
    int32_t DictionaryItemIndex = 0;
    QString DictionaryLoadedKey;
    bool DictionarySorted = false;
    DictCtl::TDictionaryType DictionaryType = DictCtl::dtNormal;
    int32_t DictionaryTopIndex = 0;
    int32_t DictionaryItemsWindowSize = 1;
    bool DictionaryScrollBarIgnoreInterrupt = false;
    bool DictionaryScrollBarLock = false;
    int32_t ScrollBarPosition = 0;
    std::unique_ptr<TStringList> Items; // display copy, link suffixes cut
};

class TViewDictionary : public QDialog {
public:
    // One step of the history.
    struct TState {
        TNoteType NoteTypes = ntUndefined;
        TNotePtr NotePtrs = TNotePtrNone;
        TNotePtr NoteNmbrs = -1;
        int32_t DictionaryItemIndex = 0;
        int32_t DictionaryTopIndex = 0;
        TDictionaryFormType DictionaryFormType = ftDictionary;
        int32_t LibraryNodeId = 0;
    };

    explicit TViewDictionary(QWidget *Parent = nullptr);
    ~TViewDictionary() override;

    void FormInit(TNoteType NoteKind, TNotePtr ModuleIndex, int NoteNmbr, TDictionaryFormType FormType,
                  int LibraryNodeId, int TopIndex, int ItemIndex);
    // Steps back (Restore false) or re-reads the current step; false when
    // the history is exhausted.
    bool FormUnStack(bool Restore);
    void FormStack();
    void FormStackRefresh();

    // ---- what the commands do (the widgets call these)
    void EntryChanged(const QString &Text);
    void CmdOKClick();
    void CmdExitClick();
    void CmdEditClick();
    void DictionariesClick(bool ByUser);
    // Page Up, Page Down, Up, Down on the headword list; false for other keys.
    bool ItemsKey(int VirtualKey);
    void Wheel(int Delta);
    void ScrollBarChanged();
    // The scroll bar's own codes (QAbstractSlider::SliderAction): a page up
    // or down pages the list as its keys do, so that the chosen line keeps
    // its row; other codes act through the change of position.
    void ScrollBarScroll(int Action);
    // The help topic of the Help button: the library's, the maps' for the
    // main window's maps index, else the dictionary's.
    int HelpTopic() const;

    // ---- state for tests and the main window
    TDictionaryFormType FormType() const { return DictionaryFormType; }
    const TDictionary &Dictionary() const { return D; }
    int HistoryDepth() const { return StackPtr + 1; }
    QComboBox *EntryBox() const { return DictionaryEntry; }
    QListWidget *HeadwordList() const { return DictionaryItems; }
    QListWidget *DictionaryList() const { return Dictionaries; }
    QScrollBar *ScrollBar() const { return DictionaryScrollBar; }
    QPushButton *EditButton() const { return CmdEdit; }
    QPushButton *OKButton() const { return CmdOK; }
    QTreeWidget *LibraryTree() const { return LibraryItems; }
    TNotePtr ShownNotePtr() const { return NotePtr; }
    int ShownNoteNmbr() const { return NoteNmbr; }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void wheelEvent(QWheelEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;

private:
    void BuildControls();
    void FormShowRtn();
    void FormSetType();
    void FormAdjustDisplay();
    void ShowDictionary();
    int ShowDictionaryForModule(const QString &Module);
    void DictionaryLoad(int Top, int Selected);
    void SetDictionaryFont();
    int MeasureWindowSize() const;
    void DictionaryExec();
    void OpenEntry(const QString &Line, qintptr Number);
    QString ChosenModule() const;

    QPushButton *CmdOK = nullptr, *CmdExit = nullptr, *CmdHelp = nullptr, *CmdEdit = nullptr;
    QComboBox *DictionaryEntry = nullptr;
    QListWidget *DictionaryItems = nullptr;
    QListWidget *Dictionaries = nullptr;
    QLabel *DictionaryEntryLab = nullptr, *DictionaryItemsLab = nullptr, *DictionariesLab = nullptr,
           *LibraryItemsLab = nullptr;
    QTreeWidget *LibraryItems = nullptr;
    QScrollBar *DictionaryScrollBar = nullptr;
    QTimer *KeepFormOnTop = nullptr;

    TLibrary L;
    QString DictionaryCaption, DictionariesCaption, LibraryCaption, LibrariesCaption;
    TDictionaryFormType DictionaryFormType = ftDictionary;
    bool InitialisedFlg = false;
    QList<TState> State;
    TNoteType NoteType = ntUndefined;
    TNotePtr NotePtr = TNotePtrNone;
    int NoteNmbr = -1;
    int StackPtr = -1;
    TDictionary D;
    bool Closing = false;
};

namespace Dctnry {
// The main window's one dictionary window (made on first use).
TViewDictionary *DictionaryForm(bool Create);
// True when the dictionary window exists and is in dictionary mode.
bool IsDictionaryActive();
// Shut-down: frees the display list of a dictionary-mode window.
void FinalizationDctnry();
} // namespace Dctnry
