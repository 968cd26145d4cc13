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
