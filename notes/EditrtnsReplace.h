#pragma once
// Find and replace through every note file of a note set, with one
// generation of undo: a replace renames each changed file to its name +
// ".UnDo" before writing the new text; Undo Change renames the copies back,
// a commit deletes them.
#include "core/KyvTypes.h"
#include "platform/StringList.h"

#include <QString>
#include <functional>

namespace Editrtns {

enum TNoteSetReplace { nsrCommit = 0, nsrRestore = 1 };

// Progress of a long scan: Show gets texts like "10/245"; Cancelled is asked
// before every file and once more before a replace puts its files in. A
// cancel leaves every file as it was and counts nothing (a preview's too).
struct TNoteSetStatus {
    std::function<void(const QString &Text)> Show;
    std::function<bool()> Cancelled;
};

// The replace text that means "find only".
inline const QString FindOnlyMark = QString(QChar(0xFFFF));

// The number of lines changed (or that a preview would change). FileNames:
// empty means every note file of the set; a preview fills it with the files
// that have hits, for the replace that follows.
int Edit_ReplaceInNoteSet(bool FindOnly, TWorkSpace &WS, TNoteSetStatus *Status, bool Preview,
                          const QString &FindText, const QString &ReplaceText, TStringList &Log,
                          TNoteFindResults &Results, TFileNames &FileNames, bool UserVerseList, bool SearchOT,
                          bool SearchNT);
// The verse is in the user verse list (element 0 holds the count).
bool SearchUserVerseList(int Verse);
// Keeps, of a commentary set's note files (entry 0 kept as it is), those
// whose block of notes holds a note of the user verse list; true when any
// file is left.
bool SearchUserVerseListSkipFiles(TFileNames &FileNames, TNoteType NoteType, TNotePtr NotePtr);
// Commit: true when ".UnDo" copies were found (and deleted, unless a failed
// restore holds them). Restore: true when the copies were put back; false
// when there were none, or when they could not go back (said in a message):
// the changed files and every copy then stay, held for the next restore
// (a commit leaves them) until a restore or a new Replace goes in.
bool Edit_ReplaceInNoteSetUndo(TWorkSpace &WS, TNoteSetStatus *Status, TNoteSetReplace Mode);
// A failed restore holds the set's copies (see above).
bool NoteSetUndoHeld(const TWorkSpace &WS);

} // namespace Editrtns
