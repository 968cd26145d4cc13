#pragma once
// The word wheel: shown when a search word is not in the module's word list.
// It offers the module's words that sound like it (same first letter and
// Soundex code) and puts the chosen or typed word in place of the failed one
// in the main window's search text, so that the search can run again.
#include "core/KyvTypes.h"
#include "core/ui/VBUi.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace WordWheel {

// SearchText with the first whole-word occurrence of Failed (in any case)
// replaced by Chosen, two blanks before it as the wheel has always written,
// trimmed;
// empty when Failed does not occur as a whole word.
QString ReplaceFailedWord(const QString &SearchText, const QString &Failed, const QString &Chosen);

// The dialog; in this namespace, since the engine's TWordWheel is the
// wheel's position in the word list.
class TWordWheel : public VB::TVBDialog {
    Q_OBJECT

public:
    explicit TWordWheel(QWidget *parent = nullptr);
    ~TWordWheel() override;

    // Prepares the wheel on the word the last search of module (NoteType,
    // NotePtr) could not resolve. RetFlg (which must outlive the dialog)
    // becomes true when a word was put into the main window's search text.
    void FormInit(TNoteType NoteType, TNotePtr NotePtr, bool &RetFlg);

    void WWListClick();
    void WWListDblClick();
    void CmdOKClick();
    void CmdExitClick();
    void CmdHelpClick();

    QLabel *WWPrompt = nullptr;
    QLineEdit *WWText = nullptr;
    QListWidget *WWList = nullptr;
    QPushButton *CmdOK = nullptr, *CmdExit = nullptr, *CmdHelp = nullptr;

    TNoteType NoteType = VSN;
    TNotePtr NotePtr = 0;
    bool *retptr = nullptr;

private:
    void FormShowRtn();
};

} // namespace WordWheel
