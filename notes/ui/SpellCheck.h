#pragma once
// The spelling checker dialog TSpellCheck: the note's lines in a memo, the
// word loop of notes/SpellLoop run from Start, and the commands at each stop
// (skip, add, ignore, edit, a suggestion picked by its letter, a word-pattern
// look-up, special characters, undo). On Exit the corrected lines go back to
// the editor and a grown user dictionary is saved.
#include "core/KyvTypes.h"
#include "notes/SpellLoop.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QTableWidget;
class QToolButton;

enum TCommandState { csCommand, csEdit, csLookup, csShowPossibles, csDupicateWord };

class TSpellCheck : public QDialog {
    Q_OBJECT

public:
    explicit TSpellCheck(QWidget *parent = nullptr);
    ~TSpellCheck() override;

    // The lines to check (kept, and given the corrected text on Exit).
    void FormInit(QStringList *Lines, TNoteType NoteType, TNotePtr NotePtr);
    // Shows the dialog modally and frees it (VB::ShowForm); tests answer it.
    static std::function<void(TSpellCheck *Dialog)> &ShowModal();
    // The first posted start of a program run is ignored (tests reset it).
    static void ResetFirstStartMessage(bool Ignore);

    void CmdStartClick();
    void CmdSkipOnceClick();
    void CmdSkipClick();
    void CmdAddClick();
    void CmdIgnoreClick();
    void CmdEditClick();
    void CmdExitClick(bool FromButton = true);
    void CmdHelpClick();
    void PossiblesPick(int Row);
    void PossiblesClick(int Row);
    void LookUpEnter();
    void TBUndoClick();
    void TBUnicodeClick();
    void UnicodeCharactersSelectCell(int Column, int Row);
    void TextDataMouseDown();
    void ShowPossibles(int Start);

    TCommandState CommandState = csCommand;
    int MaxDisplayCount = 24;
    int PossiblesStart = 0;
    QStringList PossiblesList;
    bool Finished = false;
    SpellLoop::TSpellLoop &Loop() { return *loop_; }

    QPlainTextEdit *TextData = nullptr;
    QLabel *TextDataLab = nullptr, *PossiblesLab = nullptr, *LookupLab = nullptr, *StatusCount = nullptr,
           *PositionCounter = nullptr;
    QPushButton *CmdSkipOnce = nullptr, *CmdSkip = nullptr, *CmdAdd = nullptr, *CmdEdit = nullptr,
                *CmdIgnore = nullptr, *CmdStart = nullptr, *CmdHelp = nullptr, *CmdExit = nullptr;
    QListWidget *Possibles = nullptr;
    QScrollBar *PossiblesScrollBar = nullptr;
    QLineEdit *LookUp = nullptr, *CorrectedWord = nullptr;
    QCheckBox *CmdIgnoreNumbersFilenamesInternetAddresses = nullptr;
    QToolButton *TBUnicode = nullptr, *TBUndo = nullptr;
    QWidget *UnicodePanel = nullptr;
    QTableWidget *UnicodeCharacters = nullptr;
    QProgressBar *ProgressBar = nullptr;

protected:
    bool event(QEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;

private:
    void FormCreate();
    void FormShowRtn();
    bool FormKeyDown(int Key, Qt::KeyboardModifiers Modifiers);
    void ShowText();
    void SelectInMemo(int Line, int Start, int Length);
    void StopAtWord(SpellLoop::TStop Stop);
    void SetCommandButtons(bool Enabled);
    void ClearPossibles();
    void UpdateAddColour(Qt::KeyboardModifiers Modifiers);
    bool ConfirmDelete(const QString &Caption);

    std::unique_ptr<SpellLoop::TSpellLoop> loop_;
    QStringList *lines_ = nullptr;
    TNoteType noteType_ = ntUndefined;
    TNotePtr notePtr_ = -1;
    QString caption_;
    QString skipCaption_, addCaption_, deleteFirstCaption_, deleteSecondCaption_, possiblesCaption_;
    bool shiftDown_ = false;
    bool running_ = false;
    QWidget *specialTarget_ = nullptr;
};

namespace SpellCheck {

// The editor's Spell Check: the dialog on Lines, shown modally.
void ShowSpellCheck(QStringList &Lines, TNoteType NoteType, TNotePtr NotePtr);

} // namespace SpellCheck
