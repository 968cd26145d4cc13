#pragma once
// The HTML/XML tag interpreter: the prepared document (one tag or one run of
// text per line) becomes paragraphs of note text with the note markup, note
// headers for numbered headings, footnotes after their paragraph and an
// index of the headings.
#include "core/KyvTypes.h"
#include "platform/StringList.h"

#include <QStringList>

namespace Html2kyv {

// The lists one conversion shares with the interpreter.
struct TConversionLists {
    QStringList undefinedCommands; // each unknown tag once
    QStringList bookIndex;         // "00001 " + heading, one per heading
    QStringList footNotes;         // pending, written before the next heading
    int loebCounter = 0;
    TNotePtr associatedBible = TNotePtrNone; // for references and wrapping
};

// Converts Lines in place; problems go to Errors.
void ProcessHtml(TStringList &lines, QStringList &errors, TConversionLists &lists);

// The whole conversion of a document held in Lines, in place: preparation,
// interpretation, then "Undefined MetaCode - " and "Undefined Command - "
// lines (sorted) in Errors, and the heading index in front as note 0. True
// when no unknown entity or tag was met; other messages leave it true. The
// substitution lists are read from ListFolder (none when it is empty). The
// note line width is 90 during the conversion and as before afterwards.
bool ConvertHtml2KyvRoutine(TStringList &lines, QStringList &errors, TNotePtr associatedBible = TNotePtrNone,
                            const QString &listFolder = QString());

} // namespace Html2kyv
