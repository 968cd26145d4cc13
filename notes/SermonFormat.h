#pragma once
// The editor's toolkit for the sermon collection "_Spurgeon_Sermons": scanned
// sermons brought into the collection's layout, scanning errors repaired and
// old English wording modernised with review marks ("*"). Every routine works
// on the note's lines in place.
#include "core/KyvTypes.h"

#include <QString>
#include <QStringList>
#include <functional>

class TStringList;

namespace SermonFormat {

// One row of the old-English table: the old word (lower case, with its "*"
// boundary rules) and the replacement inserted as written.
struct TOldEnglishRow {
    QString Old;
    QString New;
    bool Marked = false; // used only when the caller asks for the marked rows
};

// The table shipped as "OldEnglish.Tbl" in the program folder: one row a
// line, the old word and its replacement separated by a tab; a row starting
// with "!" is a marked row; "#" starts a comment line. Bad rows are reported
// with the file's name and line number in Errors.
QList<TOldEnglishRow> LoadOldEnglishTable(const QString &FileName, QStringList *Errors = nullptr);
// The table in use (loaded on first use from the program folder).
const QList<TOldEnglishRow> &OldEnglishTable();
void SetOldEnglishTable(const QList<TOldEnglishRow> &Rows);

// The repair tables built in.
const QList<QPair<QString, QString>> &PunctuationRepairs();
const QList<QPair<QString, QString>> &RepairTable();

bool IsSpurgeonSermon(const QString &Abbreviation);
bool IsSpurgeonSermon(TNoteType NoteType, TNotePtr NotePtr);
// The note type and set of the catalogued module ABBR; false when it is not catalogued.
bool FindModule(const QString &abbr, TNoteType &noteType, TNotePtr &notePtr);
// The control folder of "_Spurgeon_Sermons" (empty when the set is missing).
QString SermonsControlPath();
// "SP" + the sermon number of the sermon held as note TopicNumber (from the
// sermon index "SpIndex.Txt"); empty when the index has no such line.
QString GetSermonFileNameForTopicNumber(int TopicNumber);
bool IsSpurgeonSermonFormatted(const QStringList &Lines);
int StartOfExposition(const QStringList &Lines);
bool IsExposition(const QStringList &Lines);
bool IsWhiteSpace(const QString &Text, int Position);

// The skip list of the note set being modernised ("SkipList.Txt" in ControlPath).
void SkipListInitialize(const QString &ControlPath);
void SkipListFinalize();
bool IsWordToSkip(const QString &Word);

void FormatSpurgeonHyphens(QStringList &Lines, bool Force);
void FormatSpurgeonQuotes(QStringList &Lines);
void FormatSpurgeonSermonsOCR(QStringList &Lines);
void FormatSpurgeonSermonsVerseNumbers(QStringList &Lines);
// The full layout of a raw, scanned sermon; nothing when already formatted.
void FormatSpurgeonSermon(QStringList &Lines);
// Moves the date of the details line in front of the place.
QString FormatSpurgeonSermonHeaderDate(const QString &Details);
void FormatSpurgeonSermonExposition(QStringList &Lines);
void FormatSpurgeonSermonPoints(QStringList &Lines);
// Modernises wording; true when the text changed. ControlPath holds the skip list.
bool UpdateOldEnglish(QStringList &Lines, bool UseMarked, const QString &ControlPath = QString());
// The editor's Update Old English on a note of (NoteType, NotePtr): the skip
// list is the one of the note's own set; a set that is not catalogued (or no
// catalogue) has none.
bool UpdateOldEnglish(TNoteType NoteType, TNotePtr NotePtr, QStringList &Lines, bool UseMarked);

// The sermon number of a sermon: the second token of the first of lines 1 to
// 15 that holds "No." ("No.-1234" reads as "No. 1234"); empty when none does.
QString ExtractSermonNo(const QStringList &Lines);
// The number at the caret (SelStart: an offset into Lines joined with CR LF)
// of sermon note NoteNmbr: a sermon number of the index "SpIndex.Txt" becomes
// a link to that sermon; 99999 becomes the theme cross-references of the
// sermon's text (CreateSermonXrefs); any other number outside the index is a
// theme code (10000 + the theme's line in "ThompsonChainIndex.txt") whose
// cross-reference line replaces the caret's line. Failures go to the
// start-up log and leave the lines as they were.
void CreateSermonLink(QStringList &Lines, int SelStart, int NoteNmbr);
// The cross-reference line of theme code ThemeCode for sermon note NoteNmbr,
// or line Row as it is when the theme cannot be had.
QString CreateSermonXref(const QStringList &Lines, int ThemeCode, int NoteNmbr, int Row);
// Line Row replaced by the theme cross-references of every verse of the
// sermon's text (from the theme module "_ThemeIndex", or "ThemeIndex"), each
// verse's lines under a "*" reference line when the text has three verses
// or more.
void CreateSermonXrefs(QStringList &Lines, int NoteNmbr, int Row);

// Printing a sermon: the texts of the hymns it cites in "Spurgeon_Hymnal"
// appended, then the copyright block ("\\+" and the copyright line).
void AppendHymnsToSermon(TStringList &Lines);
// Printing a sermon: the line after each "For other sermons on this text:"
// mark names the text; it is replaced by that verse's note of
// "_Spurgeon_SermonTexts" (without its first line), indented by three blanks.
void InsertOtherSermonInformationIntoSermon(TStringList &Lines);
// The copyright line of printed sermons ([Registry] of User.Ini, "$$$" the
// current year), with the year filled in.
inline constexpr const char *SermonCopyrightKey = "SermonCopyrightLine";
QString SermonCopyrightLine();

} // namespace SermonFormat
