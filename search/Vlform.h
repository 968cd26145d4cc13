#pragma once
// Verse-list files (".Lst") and compact reference lists (unit Vlform).
//
// A verse list is written as an optional title line, an empty line, and
// reference lines of the form "# Ge 1:1-3,5  2:4": a number sign, the book
// abbreviation of the module's reference format, then the chapter groups of
// that book (two blanks between groups, "," between verse items, "-" for a
// run of consecutive verses). The same compact form serves the clipboard of
// the verse-list editor and the reference cleaning of note paragraphs.
//
// The program-wide lists are KyvTypes::SearchVerseList (the working list,
// the last search's hits) and KyvTypes::UserVerseList; element 0 of a list
// is its count.
#include "core/KyvTypes.h"

#include <QString>
#include <QStringList>

namespace Vlform {

// The lines of VerseList in compact form: Title first when not empty, then
// an empty line, then the reference lines in the reference texts of module
// (NoteType, NotePtr). A new line begins when the line grows past Width or
// the book changes. A run of consecutive verses never crosses verse 1 of a
// chapter, nor (without IgnoreBooks) a book of the module. The engine's
// current module is the same afterwards.
QStringList BuildVerseList(const QString &Title, const TVerseListArray &VerseList, int Width, TNoteType NoteType,
                           TNotePtr NotePtr, bool IgnoreBooks);

// Reads a verse-list file into the user verse list: appended to it when
// Append, else in its place; the working list ends as a copy of the user
// list. A file that cannot be opened is reported and changes neither list
// (false). A "#" line that is no reference is reported once, with the line,
// and the rest of the file is read; other lines that are no reference (a
// title) are passed over. The caller keeps the file's name as the list's
// title (the main window's VerseListTitle).
bool VLGet(const QString &FileName, bool Append);

// Writes VerseList (with Title) to FileName in the default Bible's reference
// texts, the options' line size as width; Append adds the lines after the
// file's own. False, with the old file whole, when it cannot be written.
bool VLPut(const QString &FileName, bool Append, const TVerseListArray &VerseList, const QString &Title);

// The title line of an exported user verse list.
QString UserVerseListTitle(int Count);

// A reference text rewritten in compact form in Bible NotePtr ("Gen 1:1-3;
// 2:4" becomes "Ge 1:1-3 2:4"); a text holding "/" is only cleaned. An
// invalid reference is added to Errors (message, " <<", Text, ">>") or,
// without Errors, reported; the text is then only cleaned of "#", line
// breaks and extra blanks.
QString FormatHyperTextVerseReference(const QString &Text, TNotePtr NotePtr, QStringList *Errors);

// Every verse-reference link ("\\#" ... "\\") of a paragraph rewritten by
// FormatHyperTextVerseReference, links with cross-reference comments kept
// as they are; "(" link ")" becomes "{" link "}" outside debug mode.
QString FormatParagraphHyperTextVerseReference(const QString &Paragraph, TNotePtr NotePtr, QStringList *Errors);

} // namespace Vlform
