#pragma once
// The book abbreviations inside a note's hypertext links written out as book
// names, for printed notes and HTML export ("Ge 1:1" shows as "Genesis 1:1").
#include <QString>

class TStringList;

namespace BMCompare {

// Every "#" link of the note (the two characters before "#" open it and close
// it again); the whole note is handled as one text and put back.
void ExpandBookAbbreviations(TStringList &lines);
QString ExpandBookAbbreviationsInText(const QString &text);
// One link's text: book tokens in the current module's book names, a
// "/module" token as "(module)" that switches the names to that module's.
QString ExpandBookAbbreviations(const QString &linkText);

} // namespace BMCompare
