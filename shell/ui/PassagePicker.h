#pragma once
// The passage and note picker (TShowPass): behind View Passage, View Note
// and Edit Note. The user picks a Bible version or a note set, then a book,
// chapter and verse from three lists, or types a reference; OK opens or
// reuses a passage window, opens or reuses a notes window, or opens the
// notes editor at that verse.
#include "core/KyvTypes.h"
#include "core/MsgIds.h"
#include "core/ui/VBUi.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class TMdiChild;

class TShowPass : public VB::TVBDialog {
    Q_OBJECT

public:
    explicit TShowPass(QWidget *parent = nullptr);
    ~TShowPass() override;

    // FormId: FormViewPassage, FormViewNotes or FormEditNotes.
    void FormInit(QObject *Sender, Msgs::TMessageId FormId, const QStringList &EditFile = {});

    void BookListClick();
    void ChapterListClick();
    // Also presses OK.
    void VerseListClick();
    void DLTextChange();
    void ModuleListClick();
    void ModuleListDblClick();
    void CmdOKClick();
    void CmdExitClick();
    void CmdHelpClick();
    void CmdReadMeClick();

    // A window of kind Kind and note type NoteType to show Verse of module
    // Module in place of opening a new one: the active window, else the first
    // other that fits; none when "Open New Window" is ticked, or a fitting
    // window is minimised, locked or (passages) of another module code. The
    // window taken is moved to Verse; null when none was.
    static TMdiChild *RefreshBox(bool NewWindow, TChildType Kind, TNoteType NoteType, int Verse, TNotePtr Module);

    QListWidget *BookList = nullptr, *ChapterList = nullptr, *VerseList = nullptr, *ModuleList = nullptr;
    QComboBox *DLText = nullptr;
    QCheckBox *DLWindow = nullptr, *OpenAssociatedResources = nullptr;
    QPushButton *CmdOK = nullptr, *CmdExit = nullptr, *CmdHelp = nullptr, *CmdReadMe = nullptr;
    QLabel *BookLab = nullptr, *ChapterLab = nullptr, *VerseLab = nullptr, *ModuleLab = nullptr, *DLPrompt = nullptr;

    Msgs::TMessageId FormNo = Msgs::FormViewPassage;
    int HelpNo = 0;
    TNotePtr DefaultVersion = -1;
    TNotePtr DefaultNotes = -1;
    TNotePtr LoadVersion = -1;
    TModuleCode ModuleCode = mcUndefined;
    QString DialogText;
    bool FailFlg = false;
    QString Title, AdvancedCaption, BasicCaption;
    QObject *SenderType = nullptr;
    QStringList EditFile;
    // True once OK succeeded (the dialog then closes).
    bool Done = false;

    // The position the dialog had when it closed last; (-1, -1) before.
    static QPoint &RememberedPosition();

private:
    void LoadBooks();
    void LoadChapters();
    void LoadVerses();
    void ShowReference();
    void SelectModuleInit();
    void SelectModule();
    void SelectVerse(int Verse);
    bool CmdViewPassage(bool FollowOther);
    bool CmdViewNote(bool FollowOther);
    bool CmdEditNote();
    bool IsNoteUse() const { return FormNo != Msgs::FormViewPassage; }

    bool fromChild_ = false;
    bool typing_ = false;
};
