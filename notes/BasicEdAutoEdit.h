#pragma once
// The auto-edit list of the notes editor (unit BasicEd): "AutoEdit.Lst" in
// the user data folder, one entry a line: note number, line number and a
// quoted text. A tool run writes one entry per error (the text is the error
// message); a search writes the searched text marked with U+FFFF. Save Exit
// takes the next entry instead of closing the editor, until the list is
// empty or an entry reads "End of Auto Edit".
#include <QString>

namespace BasicEd {

// Line number of an entry (and of the editor) that a verse list drives.
inline constexpr int VerseListNoteLine = 99999;
inline const QString EndOfAutoEdit = QStringLiteral("End of Auto Edit");

QString AutoEditListPath();

struct TAutoEditEntry {
    int NoteNmbr = -1;
    int NoteLine = -1;
    int NoteChar = 1;
    // The text to select in the note (a search's text); empty for errors.
    QString Message;
    // An entry with line 0: the editor runs its Check command.
    bool RunCheck = false;
    // An entry a search wrote (its text to select), not an error.
    bool Search = false;
};

// Reads the next good entry and removes it from the list: corrupted lines
// are reported and dropped on the way; an error's message is shown. Unless
// EditorNoteLine is the verse-list line, repeated entries are dropped
// first. False when the list is missing, unreadable (reported), used up or
// ended by "End of Auto Edit" (the list is then emptied). A list left empty
// is deleted.
bool AutoErrorEdit(int EditorNoteLine, TAutoEditEntry &Entry);
// The list holds entries; an empty list file is deleted.
bool IsAutoErrorEdit();
// Entries left in the list (0 without a list).
int AutoEditRemaining();

} // namespace BasicEd
