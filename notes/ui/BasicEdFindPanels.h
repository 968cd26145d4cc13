#pragma once
// The notes editor's Find and Replace panels: docked at the bottom right of
// the edit control, at their designed size, at most one shown at a time.
// Find searches the text forwards and backwards and counts hits; Replace
// replaces in the caret's line, and goes on, or everywhere in the text. The
// boxes keep their input histories. The note-set group searches and
// replaces across every note file of the set the editor edits: a preview
// lists the hits and the files, a replace visits those files, keeping each
// one's old version for Undo Change.
#include "core/KyvTypes.h"

#include <QObject>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;
class TShowText;

namespace BasicEd {

class TBasicEditor;

class TFindPanels : public QObject {
    Q_OBJECT

public:
    explicit TFindPanels(TBasicEditor *Editor);
    ~TFindPanels() override;

    // The editor's panels, created on first use.
    static TFindPanels *For(TBasicEditor *Editor);
    // The editor's panels when created, else null.
    static TFindPanels *Existing(const QObject *Editor);

    QWidget *FindMenu = nullptr;
    QComboBox *FindWhat = nullptr;
    QPushButton *FindFindNext = nullptr;
    QPushButton *FindFindPrevious = nullptr;
    QPushButton *FindCount = nullptr;
    QLabel *FindCountResult = nullptr;
    QCheckBox *FindSearchUserVerseList = nullptr;
    QCheckBox *FindSearchOT = nullptr;
    QCheckBox *FindSearchNt = nullptr;
    QPushButton *FindPreviewInNoteSet = nullptr;
    QPushButton *FindEditInNoteSet = nullptr;
    QPushButton *FindClose = nullptr;

    QWidget *ReplaceMenu = nullptr;
    QComboBox *ReplaceFindWhat = nullptr;
    QComboBox *ReplaceReplaceWith = nullptr;
    QPushButton *ReplaceFindNext = nullptr;
    QPushButton *ReplaceReplace = nullptr;
    QPushButton *ReplaceReplaceNext = nullptr;
    QPushButton *ReplaceReplaceAll = nullptr;
    QLabel *ReplaceCountResult = nullptr;
    QCheckBox *ReplaceSearchUserVerseList = nullptr;
    QCheckBox *ReplaceSearchOT = nullptr;
    QCheckBox *ReplaceSearchNT = nullptr;
    QPushButton *ReplacePreviewInNoteSet = nullptr;
    QPushButton *ReplaceReplaceInNoteSet = nullptr;
    QPushButton *ReplaceUndoInNoteSet = nullptr;
    QPushButton *ReplaceClose = nullptr;

    // Sender null: opened from a key (the focus follows at key release).
    void TBFindClick(QObject *Sender);
    void TBReplaceClick(QObject *Sender);
    // A find or replace key of the editor's key table.
    void FindReplaceKey(int VirtualKey);

    // ---- the note-set group
    // Hits of the last preview, and the files a replace visits (empty: all).
    TNoteFindResults NoteFindResults;
    TFileNames ReplaceFilenames;
    // The find panel's Preview: the note set searched for the find text only.
    void FindPreviewInNoteSetClick();
    // The find panel's Edit: an editor on the first hit, the rest queued in
    // the auto-edit list for Save Exit.
    void FindEditInNoteSetClick();
    // Sender null: the find panel's preview (find only, its count display).
    void ReplacePreviewInNoteSetClick(QObject *Sender);
    void ReplaceReplaceInNoteSetClick();
    void ReplaceUndoInNoteSetClick();
    // Preview is offered for note sets only.
    void EnableNoteSetButtons();

    void FindFindNextClick();
    void FindFindPreviousClick();
    void FindCountClick();
    // Caret to Pos with Length selected; unless Pos is FindNotFound the hit's
    // row less the rows the taller panel covers is scrolled to the top.
    void PositionFindTextInTextBox(int Pos, int Length);
    void FindCloseClick();
    void ReplaceCloseClick();
    void ReplaceFindNextClick();
    // Sender non-null: from the button (a checkpoint first).
    void ReplaceReplaceClick(QObject *Sender);
    void ReplaceReplaceNextClick();
    void ReplaceReplaceAllClick();
    void ReplaceCountUpdate();
    // Both panels hidden, the boxes not pushed to their histories.
    void HidePanels();

    bool IsFindActive() const;
    bool IsReplaceActive() const;
    bool IsShown() const { return IsFindActive() || IsReplaceActive(); }
    // The point (edit-control viewport coordinates) lies on a shown panel.
    bool IsMousePointerInSubmenu(int X, int Y) const;

    // The OT and NT boxes: captions and state from the main window.
    void SetSearchRangeCaption();
    // Note sets other than NTS: the boxes disabled; else both off turns both
    // on, and the four boxes follow the main window's switches.
    void SetSearchRangeForNotes(bool &OT, bool &NT);
    void SearchRangeClick(QCheckBox *Box);
    void SetSearchUserVerseList(QCheckBox *Box);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void CreateFindMenu();
    void CreateReplaceMenu();
    void Dock();
    // The box text through the extended-character conversion, pushed.
    QString ConvertAndPush(QComboBox *Box, int Kind);
    bool TakeSelection(QString &Text);
    void ShowCount(QLabel *Label, int Count);
    // Caption at 16 points, shrunk to fit the label.
    void ShowFitted(QLabel *Label, const QString &Caption);
    bool BoxKey(QComboBox *Box, int Key, Qt::KeyboardModifiers Modifiers);
    bool IsNoteSet() const;
    // The undo copies of the last replace deleted, Undo Change disabled.
    void CommitNoteSetChanges();
    // Undo Change offered while a failed one holds the set's copies.
    void OfferHeldUndo();
    // Runs the note-set routine with its progress in Label, and in a window
    // with Cancel once it has run a while; the hit count (0 when Cancelled).
    int RunInNoteSet(bool FindOnly, bool Preview, const QString &FindText, const QString &ReplaceText, QLabel *Label,
                     QCheckBox *UserVerseListBox, QStringList &Log, bool &Cancelled);
    // The list of a preview or replace in a viewer beside the editor. It is
    // modeless: Replace and Undo Change stay at hand while it is read. A
    // newer list takes the place of the one still open.
    void ShowNoteSetLog(QPushButton *Button, int Count, const QStringList &Log);
    QPointer<TShowText> noteSetLog_;

    QPointer<TBasicEditor> editor_;
    QPointer<QWidget> memo_;
    QPointer<QWidget> viewport_;
    // The note set of a replace whose undo copies are still there.
    bool undoPending_ = false;
    // The text of the last preview, which Edit looks for in each hit.
    QString previewFindText_;
    TWorkSpace undoWorkSpace_;
};

// The panels of an editor, for its keys, tool bar, mouse and pop-up menu:
// whether either panel is shown; both closed; the tool bar's Find and
// Replace buttons (Replace without Shift).
bool IsFindOrReplaceShown(const QObject *Editor);
void ClosePanels(const QObject *Editor);
void TBFindClick(TBasicEditor *Editor);
void TBReplaceClick(TBasicEditor *Editor);

// Sets the editor's find and replace key to the panels.
void InstallFindPanels();

} // namespace BasicEd
