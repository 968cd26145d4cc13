#pragma once
// A text note set typed with straight double quotes and spaced full stops
// rewritten with typographic quotation marks and the ellipsis character,
// note by note; a note whose quotes cannot be paired is reported and kept
// as it was, and a file whose lines would change in number is not written.
#include <QString>
#include <QStringList>

namespace bmascii {

// The tool action on the runner's Source module.
bool ConvertToUniocde();
// Moves the first note of Lines (a header and the lines up to the next
// header; lines before the first header form a note of their own) into
// Note; false when Lines is empty.
bool ExtractNote(QStringList &lines, QStringList &note);
// Converts the lines of one note file; Total gets the pairs converted,
// Failed the header tokens of the notes left unconverted.
QStringList ConvertNoteFile(const QStringList &lines, bool annotationSet, int &total, QStringList &failed);

void RegisterBuilder();

} // namespace bmascii
