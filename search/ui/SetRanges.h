#pragma once
// The range dialog: a verse range chosen by book, chapter and verse (or the
// whole Bible, the Old or the New Testament) and given back as a range text
// that the engine's range parser reads ("Ge 1:1 - Re 22:21"). Used by the
// search dialog, the note export, printing and the installation tools.
#include "core/KyvTypes.h"
#include "core/ui/VBUi.h"

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class TDBControl;

class TSetRanges : public VB::TVBDialog {
    Q_OBJECT

public:
    explicit TSetRanges(QWidget *parent = nullptr);
    ~TSetRanges() override;

    // Prepares the dialog on RangeValue in Bible VersionID (a non-standard
    // Bible, apocrypha or Koran keeps its own books; any other module shows
    // the default Bible's). On OK RangeValue gets the new text and
    // ResultFlag true; otherwise both stay as the caller left them, with
    // ResultFlag false. Both must outlive the dialog.
    void FormInit(QString &RangeValue, TNotePtr VersionID, bool &ResultFlag);

    void RangeBibleClick();
    void RangeOTClick();
    void RangeNTClick();
    void FromBookClick();
    void ToBookClick();
    void FromChapterClick();
    void ToChapterClick();
    void CmdOKClick();
    void CmdExitClick();
    void CmdHelpClick();

    // The range text of the current selections.
    QString SelectedRangeText() const;

    QListWidget *FromBook = nullptr, *FromChapter = nullptr, *FromVerse = nullptr;
    QListWidget *ToBook = nullptr, *ToChapter = nullptr, *ToVerse = nullptr;
    QLabel *FromBookLab = nullptr, *FromChapterLab = nullptr, *FromVerseLab = nullptr;
    QLabel *ToBookLab = nullptr, *ToChapterLab = nullptr, *ToVerseLab = nullptr;
    QRadioButton *RangeBible = nullptr, *RangeOT = nullptr, *RangeNT = nullptr;
    QPushButton *CmdOK = nullptr, *CmdExit = nullptr, *CmdHelp = nullptr;

    QString RangeText;
    QString *RangePtr = nullptr;
    bool *ResultPtr = nullptr;
    TNotePtr DefaultVersion = 0;

private:
    // The Bible of the lists, selected in the engine; null when it cannot be read.
    const TDBControl *Bible() const;
    void SetListBoxes(QListWidget *Books, QListWidget *Chapters, int Verse, QListWidget *Verses);
    void SetChapters(int Book, QListWidget *Chapters, int Wanted);
    void SetVerses(int Book, int Chapter, int Wanted, QListWidget *Verses);
    void SetRange(int First, int Last);
    void RangeClear();
    TFormatType BookNameFormat() const;
};
