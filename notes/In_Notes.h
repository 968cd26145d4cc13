#pragma once
// Note export and import: the date rules of the export dialog, shared with
// the directory backup and the translation tools.
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "notes/NotesHooks.h"

#include <QList>
#include <QString>
#include <functional>

class TStringList;

namespace In_Notes {

// The state of one transfer, as the import and export dialog holds it.
struct TNoteTransfer {
    QString ModuleAbr;
    TNoteType NoteType = ntUndefined;
    TNotePtr NotePtr = -1;
    QString DefaultDirectory;   // the chosen folder, ending in "/"
    QString Caption;            // the dialog's caption, for progress lines
    bool Append = false;        // add to the export file / to the stored notes
    bool UnicodeConversion = false; // Unicode->Ansi on export, Ansi->Unicode on import
    bool SequenceCheck = false; // import: "$$$" alone must follow a numbered note
    bool BibleText = false;     // the set holds a Bible text
    QString Range;              // export: the notes to write
    QString FromDate = QStringLiteral("2000/01/01"); // export: oldest stamp written
    QList<int> VerseList;       // export: these notes instead of the range
    bool UseVerseList = false;
    bool ErrorFlg = false;
    // The progress line (the dialog's range box); may be empty.
    std::function<void(const QString &)> Status;

    QString BatchFile() const { return ModuleAbr + QStringLiteral(".Exp"); }
};

// Writes the selected notes of the set to "<ABR>.Exp" in the folder (see the
// export file format in In_NotesExport.cpp). The old export file is replaced
// only by a complete new one. False (ErrorFlg set) on a failure.
bool IN_BatchOUT(TNoteTransfer &Transfer);
// Checks "<ABR>.Exp" in the folder, then writes its notes into the set and
// renames the file with ".$$$" added. False (ErrorFlg set) when nothing was
// written.
bool IN_BatchIN(TNoteTransfer &Transfer);
// Per-note mode: every note of the range travels as a file of its own in
// the folder, named as the engine names that note's file. Import writes each
// file found (appending with Append) and renames it with ".$$$" added. False
// (ErrorFlg set) when the range is invalid or nothing was transferred.
bool IN_Module(TNoteTransfer &Transfer, bool Import);
// True when an imported note may replace the stored one: asks when the
// imported note is older and differs.
bool IsNoteUpdate(TNoteType NoteType, TNotePtr NotePtr, int Number, int &Changed, const QString &NewStamp,
                  const QStringList &NewLines);

// The pieces of the import, for the tools that read export files.
// Trimmed, every run of three or more blanks made two.
QString StripSpaces(const QString &s);
// "Gen1:1" -> "Gen 1:1", "1Jn1:1" -> "1Jn 1:1".
QString InsertSpaceInHeader(const QString &header);
// "$$$ Jude 5" -> "$$$ Jude 1:5" for a verse note set.
QString FormatSingleChapterReferenceHeaders(TNoteType noteType, const QString &line);
// Reads the remap file ("old new" per line; "." read as ":", "," as a blank),
// sorts it and writes it back normalised; true when it holds lines.
bool LoadRemapFile(const QString &fileName, TStringList &remap);
// The new reference of Header, or Header.
QString RemapVerses(const TStringList &remap, const QString &header);
QStringList DeleteLeadingSpacesFromNote(const QStringList &lines);
// Drops trailing "???" lines of Imported that Existing already ends with.
QStringList DeleteDuplicateErrorIndicators(const QStringList &imported, const QStringList &existing);

// An export written on a Macintosh: no byte-order mark and a form feed in
// its first 512 bytes.
bool IsMacNoteSetExp(const QString &FileName);
// Converts such a file in place (the Mac file kept with ".$$$" added).
bool CreateWindowEXPFileFromMacExport(const QString &FileName, TNoteTransfer &Transfer);
// One line of a Mac export: a form-feed header becomes "$$$ " + reference
// (NoteNmbr its verse), any other line is auto-formatted.
QString ConvertFromMacFormat(const QString &Line, TNoteTransfer &Transfer, int &NoteNmbr);

// The file can be read and every line but "$$$" headers holds "???".
bool IsErrorIndicatorFile(const QString &FileName);

// False when Date is exactly "2000/01/01" (no date chosen); otherwise shows
// Text in a message box titled Caption and returns True. A "(...)" part of
// Text is removed first and runs of blanks become one.
bool CheckSelectionDate(const QString &Date, const QString &Text, const QString &Caption);
// True when Text has the form yyyy/mm/dd, compared as text the year not
// below "1990", the month not above "12" and the day not above "31" (a month
// or day of 00 passes).
bool IsValidDate(const QString &Text);

} // namespace In_Notes
