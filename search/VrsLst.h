#pragma once
// The sort routines of verse lists (unit VrsLst): the verse-list editor sorts
// and dedupes the user verse list with them, and other tools their lists.
// Element 0 of a list is its count; only the counted elements are sorted.
#include "core/KyvTypes.h"

#include <QString>
#include <QStringList>

namespace VrsLst {

// Elements 1..count in ascending order (a Shell sort, gaps halved from
// count / 2).
void SSort(TVerseListArray &List);
// Of each run of equal elements the first is kept (a sorted list ends with
// every verse once); the count and the list's length follow.
void SSortDelete(TVerseListArray &List);

// Automatic editing walks the notes editor over every verse of a list. The
// editor is started on the first verse; "AutoEdit.Lst" in the user data
// folder lists the rest, one line each: the verse in five digits, " 00000",
// then the find pattern in double quotes and a closing U+FFFF.
QStringList AutoEditLines(const TVerseListArray &List, const QString &FindPattern);
// Writes the lines of List after its first to FileName (nothing when no line
// remains); false when the file could not be written.
bool SaveAutoEdit(const QString &FileName, const TVerseListArray &List, const QString &FindPattern);
// The line that ends an automatic-editing list, and the note-line number that
// marks an automatic-editing call of the editor.
bool IsEndOfAutoEdit(const QString &Line);
bool IsVerseListEdit(int LineNumber);

} // namespace VrsLst
