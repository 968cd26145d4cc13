#pragma once
// Bookmarks: a place in a module (module, item or verse number, caret
// position, language) under a name. The lines live in the main window's
// list (saved as "BookMark=" keys of the desktop):
//   "name" module number SelStart=position language
// The dialog adds, replaces, deletes and opens them; digit keys 0 to 9 open
// the first ten, except in the name box, where they are text.
#include "core/KyvTypes.h"
#include "core/ui/VBUi.h"

#include <QList>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace BookMark {

QString BookMarkCreate(const QString &Description, const QString &Language, TNoteType NoteType, TNotePtr NotePtr,
                       int NoteNmbr, const QString &Locator);
// The parts of a line; false (NoteType ntUndefined, NotePtr -1) when its
// module is not active.
bool BookMarkExtract(const QString &Line, QString &Description, QString &Language, QString &Locator, int &NoteNmbr,
                     TNotePtr &NotePtr, TNoteType &NoteType);
// Opens a window on the bookmark's place; Marker becomes the place's line
// (name "*"). False when its module is not active or not of a kind a
// window shows.
bool BookMarkExec(const QString &Line, QString &Marker);
QString ShortCutAdd(const QString &Text, int Index);
// Text without a one-digit "d-" prefix.
QString ShortCutRemove(const QString &Text);
// A name a line can hold: not empty, no double quote.
bool IsValidName(const QString &Name);

class TBookMarks : public VB::TVBDialog {
    Q_OBJECT

public:
    // Opened from a text window on its place, or (NoteType ntUndefined)
    // from the main window without one.
    TBookMarks(const QString &NoteLang, TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr, int NotePosition,
               QWidget *parent = nullptr);
    ~TBookMarks() override;

    void CmdAddClick();
    void CmdDeleteClick();
    void CmdGoToClick();
    void CmdExitClick();
    void CmdHelpClick();
    void BookMarkDescriptionsClick();

    // The bookmarks as the dialog holds them, sorted by name.
    QStringList Lines() const;

    QLabel *BookMarkDescriptionsLab = nullptr, *NewBookMarkNameLab = nullptr;
    QListWidget *BookMarkDescriptions = nullptr;
    QLineEdit *NewBookMarkName = nullptr;
    QPushButton *CmdAdd = nullptr, *CmdDelete = nullptr, *CmdGoTo = nullptr, *CmdExit = nullptr,
                *CmdHelp = nullptr;
    QString BookMarker;
    // Opens a window on a bookmark (BookMarkExec); tests watch it.
    std::function<bool(const QString &Line, QString &Marker)> Exec = &BookMarkExec;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TRecord {
        QString Name;
        QString Line;
    };
    // One list of records, sorted by name, that the descriptions show in
    // the same order: a position means the same bookmark in both.
    QList<TRecord> records_;
    // Lines of modules that are not active now: kept, and written back.
    QStringList inactive_;
    void ShowRecords(int Select);
    void SaveToMainWindow();
    void GoTo(int Row);
};

} // namespace BookMark
