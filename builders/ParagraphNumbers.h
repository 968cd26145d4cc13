#pragma once
// Paragraph markers of books and sermon collections: "$$" or a paragraph
// number ("\!\@" + digits + "." + "\@\!") as the first token of a line,
// read and renumbered in a text or through a whole note set.
#include <QString>
#include <QStringList>

namespace ParagraphNumbers {

// "9999" for a "$$" marker, the digits of a paragraph number, else empty.
QString GetParagraphNumber(const QString &text);

// Every line whose first token is a marker becomes the next paragraph
// number (Number counts on) and the rest of the line; with Indent one blank
// goes in front. True when a line was numbered.
bool AddParagraphNumbers(QStringList &lines, int &number, bool indent);

// The tool action: the note files of the runner's source module, in path
// order, numbered from 1 across files; a file is rewritten only when it held
// a marker.
bool CreateParagraphNumbers();

void RegisterBuilder();

} // namespace ParagraphNumbers
