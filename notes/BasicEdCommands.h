#pragma once
// The text work behind the notes editor's pop-up commands (unit BasicEd, the
// part without widgets): preparing lines for a format, the paragraph markers,
// the verb fixer, the hex display, the user verse list and the two lists of
// the auto formatter a word can be added to. The window side is in
// notes/ui/BasicEdPopupMenu.cpp.
#include "core/KyvTypes.h"

#include <QString>
#include <QStringList>

namespace BasicEd {

// HTML codes to markup, then Unicode Greek and Hebrew to the program's
// coding (Sender names the caller in reports).
void Preformat(const QString &Sender, QStringList &Lines);
// The ignore lines (starting "//*") deleted; Row, a row of Lines, moves up
// with the rows deleted above it. True when a line went.
bool RemoveIgnoreLines(QStringList &Lines, int &Row);
// "$$" paragraph markers numbered and "~!~" turned into "-"; true when a line changed.
bool RemoveHypenAndParagraphMarkers(QStringList &Lines);

// The verb before "not" (or before "Jesus’") in modern form. Rows, columns
// (1-based) of the selection's start and end; the start's word moves to the
// next row when the selection spans two rows. True when the end row changed;
// EndRow then holds the changed row.
bool FixNotVerbs(QStringList &Lines, int StartRow, int StartColumn, int EndRow, int EndColumn);
// One verb: its modern form and its auxiliary ("do", "does" or "did").
QString ModernVerb(const QString &Verb, QString &Auxiliary);

// "<" + the first 31 characters + "> = " + each as a blank and four hex digits.
QString ShowHexText(const QString &Selected);

// The verses cited in Text appended to the user verse list (emptied first
// with Replace); the number of verses added.
int AddToUserVerseList(const QString &Text, bool Replace);

// "Word Word" appended to the list ListName ("Replace.Lst" or
// "BookName.Lst") of the note set in WorkSpace and saved; the list's file
// name, empty when it could not be written (reported).
QString AddItemToList(const TWorkSpace &WorkSpace, const QString &ListName, const QString &Word);

} // namespace BasicEd
