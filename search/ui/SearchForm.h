#pragma once
// The search dialog: the query, word or phrase search, the modules to
// search (one, or several at once) and the verse range. OK runs the engine's
// search on each checked module in turn and shows each module's hits in a
// search-results window (never merged); a word the module lacks opens the
// word wheel. The settings that outlive the dialog are the main window's.
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "core/ui/VBUi.h"
#include "search/ui/SearchUiHooks.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class TMdiFormState;

// In this namespace, since the engine's TSearch is its record of one search.
namespace SearchForm {

// The main window's state the dialog reads and writes; where the main
// window is not the shell's (the text windows' test host), one of the
// dialog's own that lives as long as the program.
TMdiFormState &MainWindowState();

class TSearch : public VB::TVBDialog {
    Q_OBJECT

public:
    explicit TSearch(QWidget *parent = nullptr);
    ~TSearch() override;

    // ToolBarSender: the word/phrase choice is written back to the main
    // window; WordSearchFlg: word search proposed.
    void FormInit(bool ToolBarSender, bool WordSearchFlg);
    // A search-results window had nothing to show and closed itself.
    static void FormSearchActivate();
    // Legacy Greek and Hebrew inside Text as Unicode, without their markers.
    static QString ConvertToUnicode(const QString &Text);
    // The query with "words" in capitals only searches footnotes too: the
    // options for this one search.
    static TDataBaseOptions OptionsForQuery(const QString &Query, TDataBaseOptions Options);

    // A screen lower than the dialog makes the dialog and its module list
    // lower by the difference.
    void FitToScreenHeight(int ScreenHeight);
    // The display font of the module's code page on the search text (the
    // Greek font switches with the case typed), with the search window's
    // colours; a box lower than its font grows to it.
    void SetSearchVersion(TNoteType NoteType, TNotePtr NotePtr);
    // A character typed into the search text of a right-to-left module goes
    // in front of the text; true when it was taken.
    bool FormKeyPress(const QString &Typed);

    void CmdOKClick();
    void CmdSelectClick();
    void CmdExitClick();
    void CmdHelpClick();
    void CmdSelectAllClick();
    void CmdClearClick();
    void CmdSetRangeClick();
    void DLSearchdataBaseClickCheck(QListWidgetItem *Item);
    // The module list's keys: Space ticks the current module as a click
    // does, Up and Down move by one within the list. True when taken.
    bool DLSearchdataBaseKeyDown(int Key);
    void DLTextChange();
    void WordSearchClick();
    void MultiDataBaseSearchClick();
    void ShowBiblesOnlyClick();

    // The range dialog run by Set Range; tests answer it.
    std::function<bool(QString &Range, TNotePtr Version)> RunRangeDialog;
    // The word wheel run for a word the module lacks; tests answer it.
    std::function<bool(TNoteType NoteType, TNotePtr NotePtr)> RunWordWheel;
    // The keyboard picker over the module list run by Select; tests answer it.
    std::function<void(bool MultiSelect)> RunModulePicker;

    QLabel *DLPrompt = nullptr;
    QComboBox *DLText = nullptr;
    QRadioButton *WordSearch = nullptr, *PhraseSearch = nullptr;
    QCheckBox *SchWindow = nullptr, *MultiDataBaseSearch = nullptr, *SearchUserVerseList = nullptr;
    QCheckBox *ShowBiblesOnly = nullptr, *ShowAlternateVersions = nullptr;
    QLabel *DLSearchRangeLab = nullptr;
    QComboBox *DLSearchRange = nullptr;
    QPushButton *CmdSetRange = nullptr;
    QLabel *DLSearchDataBaseLab = nullptr;
    QListWidget *DLSearchDataBase = nullptr;
    QPushButton *CmdSelect = nullptr, *CmdSelectAll = nullptr, *CmdClear = nullptr;
    QPushButton *CmdOK = nullptr, *CmdExit = nullptr, *CmdHelp = nullptr;

    bool search_type = false;
    std::array<QString, 2> Titles;
    bool SearchForWords = false;
    bool GreekFontSpecified = false;
    QString ModuleName;
    TNoteType NoteType = VSN;
    TNotePtr NotePtr = 0;
    bool SaveToolBarSearchForWords = false;
    TNoteType SearchNoteType = ntUndefined;
    TNotePtr SearchNotePtr = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TMdiFormState &State();
    void SetComboBoxFont(QComboBox *Box);
    void SrchInit();
    void SelectModuleInit();
    void SelectModule(int Row);
    void UpdateSearchRange();
    void EnableSearchRange();
    bool SetSearchRange(TNotePtr Bible);
    bool SearchExec(bool Several);
    bool DoSearch(bool Phrase, bool Several);
    void ExecuteSearch(TDataBaseOptions Options);
    int CheckedCount() const;
    void SelectAllText();
};

} // namespace SearchForm
