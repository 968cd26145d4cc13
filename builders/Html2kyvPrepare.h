#pragma once
// The first steps of the HTML/XML converter: recognising an HTML note, and
// putting every tag of a document on a line of its own.
#include "platform/StringList.h"

namespace Html2kyv {

// One line per tag and one line per run of text: NUL becomes a blank, the
// soft hyphen goes, the no-break space becomes a blank, a line break of the
// source becomes a line break before a blank outside a tag and a blank inside
// one, lines left empty go, and the conditional-comment blocks a word
// processor writes ("<![if ...>" ... "<![endif]>", also the comment form and
// nested) are removed with their contents.
void FormatCommands(TStringList &lines);

// One of the first 11 lines begins with a tag the interpreter knows.
bool IsHTML(const TStringList &lines);

// A chapter in footnote braces followed by its verses raised (" {Mt 5}
// {+3.4+}") becomes a plain reference (" Mt 5:3,4"); "f." and "ff." keep
// their point and join the verse before them. Empty Greek and Hebrew code
// pairs go first.
QString FormatForeignVerseReferences(const QString &text);

// A line index outside the list, or a line empty after trimming.
bool IsLineBlank(const TStringList &lines, int index);

} // namespace Html2kyv
