#pragma once
// The notes editor's Find and Replace panels: docked at the bottom right of
// the edit control, at their designed size, at most one shown at a time.
// Find searches the text forwards and backwards and counts hits; Replace
// replaces in the caret's line, and goes on, or everywhere in the text. The
// boxes keep their input histories. The note-set group (searching and
// replacing across the whole note set) stays disabled here.
#include <QObject>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

namespace BasicEd {

class TBasicEditor;

class TFindPanels : public QObject {
    Q_OBJECT

public:
    explicit TFindPanels(TBasicEditor *Editor);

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
    bool BoxKey(QComboBox *Box, int Key, Qt::KeyboardModifiers Modifiers);

    QPointer<TBasicEditor> editor_;
    QPointer<QWidget> memo_;
    QPointer<QWidget> viewport_;
};

// Sets the editor hooks of the panels.
void InstallFindPanels();

} // namespace BasicEd
