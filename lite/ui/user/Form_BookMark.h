#pragma once
// Bookmarks: named copies of the user's settings, one "<name>.Usr" file each
// in the catalogue's Bookmarks folder. At start-up the bookmark written last
// is the current one. The dialog loads one, saves the present state as a new
// one, or deletes one that is not current.
#include <QString>
#include <QStringList>

namespace Form_BookMark {

// The name of the bookmark the reader uses at first start.
inline const char *const DefaultBookmarkName = "KYVLite Bookmark";

// The bookmark the dialog knows as current.
extern QString CurrentBookmark;

QString GetBookmarkPath(const QString &name);
// The names of every "*.Usr" file of the folder, sorted case-insensitively.
QStringList GetBookmarks();
// "yyyy:mm:dd-hh:mm:ss" of the name's file; zeros when there is none.
QString GetBookmarkRunNumber(const QString &name);
// The bookmark written last (among equal times the last in name order);
// "KYVLite Bookmark" when there is none.
QString GetCurrentBookmarkPath();
// Loads Name into the user settings. An error is reported with the name; the
// file is kept.
bool LoadUserSettings(const QString &name);
// A typed name that is a plain file name inside the Bookmarks folder: not
// empty, no folder separators, no "..", no leading dot, no control characters.
bool IsValidBookmarkName(const QString &name);

} // namespace Form_BookMark

#include "lite/ui/main/Form_Main.h"
#include "lite/ui/user/Forms_Modal.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabBar;

// The bookmark dialog: load one, save the present state as a new one, or
// delete one that is not current. Every OK first saves the present state to
// the current bookmark when something changed.
class TFormBookMark : public TModalDialog {
public:
    explicit TFormBookMark(QWidget *owner);
    void FormResize() override;

    void CmdOKClick();
    void CmdExitClick();
    void LoadBookmarks(const QString &current);
    void UpdateBookmarkOK();
    int ActiveTab() const;
    void SetActiveTab(int index);

    QWidget *BasePanel = nullptr;
    QWidget *BookmarkTabs = nullptr;
    QTabBar *BookmarkTabBar = nullptr;
    QWidget *Panels[3] = {};
    QLabel *SelectBookmarkLab = nullptr, *CreateBookmarkLab = nullptr, *DeleteBookmarkLab = nullptr;
    QListWidget *SelectBookmark = nullptr;
    QComboBox *CreateBookmark = nullptr;
    QListWidget *CreateBookmarkTitles = nullptr;
    QListWidget *DeleteBookmark = nullptr;
    QWidget *ActionPanel = nullptr;
    QPushButton *CmdOK = nullptr, *CmdExit = nullptr;
    TResizeInfo ResizeInfo;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormInitializeText();
    void BookmarkRescale();
    void ExecLoadSelectedBookmark();
    void ExecCreateBookmark();
    void ExecDeleteBookmark();
};
