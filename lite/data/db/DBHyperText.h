#pragma once
// Hypertext links and reference texts. A link (the text between a link's
// braces in a module) resolves to a verse list, possibly over several
// modules, or to one item of a module: a Strong's entry, a topic, a picture,
// a note or a multimedia file, given by note type and note number. Plain
// reference texts («Gen 1:1-3; 5:2») resolve to verse lists for the
// cross-reference window.
//
// Verse lists: element 0 holds the count, entries 1..count follow in the
// order parsed. An entry -h switches the verses after it to the module whose
// catalogue handle is h.
//
// The parser never raises and never runs or opens anything: a web or
// document link resolves with nothing to show.
#include <QList>
#include <QString>

class TDataBase;

namespace DBHyperText {

using TVerseList = QList<qint32>;

// The kinds of a link's first token.
enum TCommandKind { ckNone = 0, ckCommand = 1, ckVerseList = 2, ckNumeric = 3, ckNoLink = 4 };
TCommandKind NoteCommand(const QString &token);
// The note type a modifier word ("topic", "figure", ...) asks for; 15 when it is none.
int NoteVerbModifierType(const QString &word);
// The note type of a short name ("ntGRK" ...); 15 when it is none.
int StrToNoteType(const QString &name);
// The note type of a module's database, from its module code.
int DatabaseNoteType(const TDataBase &database);
// 0 none, 1 picture, 2 sound, 3 film; and the note type a kind gives.
int MultiMediaType(const QString &text);
int MultiMediaNoteType(const QString &text);

// Makes room for N more entries (see the file's opening comment for the sizes).
void ExpandVerseListArray(TVerseList &list, int n);
// Appends Start..End: Start unless it already is the last entry, then the rest.
void AddVersesToVerseList(TVerseList &list, int start, int end);
inline int VerseCount(const TVerseList &list) { return list.isEmpty() ? 0 : list.at(0); }

// The working text of a reference before it is split into tokens.
QString ConvertReferenceSemicolons(const QString &text);
QString PrepareHypertextString(const QString &text);
QString CombineBookNumberWithBookName(const QString &text, const TDataBase &database);

// Parses a reference text into List against Database. Context is the verse
// in view (its book and chapter fill what the text leaves out) and comes back
// as the last verse parsed; a "/Abbr" token switches Database. True when at
// least one verse was parsed and the text ended properly; the list keeps what
// was added before a failure.
bool VerseList(const QString &text, int &context, TDataBase *&database, TVerseList &list);

// Resolves a link found in Database. NoteNumber comes in as the verse or note
// in view and goes out as the target's number; NoteType is 15 (undefined)
// until decided; Target is the module that shows it.
bool ProcessHyperLink(const QString &link, TDataBase *database, int &noteNumber, TVerseList &list, int &noteType,
                      TDataBase *&target);

} // namespace DBHyperText
