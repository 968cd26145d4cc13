#pragma once
// WordCnt: how often a word occurs in the verses of a verse list of one
// module. The text window opens it from its pop-up menu with the selection as
// the suggested word. Substrings count ("the" is found in "them"); numbers
// are found among a Bible's Strong's numbers.
#include "core/KyvTypes.h"
#include "core/ui/VBUi.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace WordCnt {

// The occurrences of Pattern in Text, overlapping ones included.
int CountOccurrences(const QString &Text, const QString &Pattern);

} // namespace WordCnt

class TWordCount : public VB::TVBDialog {
    Q_OBJECT

public:
    explicit TWordCount(QWidget *parent = nullptr);
    ~TWordCount() override;

    void FormCreate();
    void FormInit(TNoteType WNoteType, TNotePtr WNotePtr, TDataBaseOptions WOptions, const TVerseListArray &WVerseList,
                  const QString &SelText);
    void CmdOKClick();
    void CmdExitClick();
    void CmdHelpClick();

    QComboBox *SearchWord = nullptr;
    QLabel *SearchWordLab = nullptr;
    QLineEdit *Counts = nullptr;
    QLabel *CountsLab = nullptr;
    QCheckBox *CaseSensitiveSearch = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdExit = nullptr;
    QPushButton *CmdHelp = nullptr;

    TNoteType NoteType = VSN;
    TNotePtr NotePtr = -1;
    TDataBaseOptions Options;
    TVerseListArray VerseList;   // element 0 is the count
};
