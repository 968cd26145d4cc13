#pragma once
// The text conversions of the unit UniCode for the program's outputs and
// inputs: RTF and HTML escapes, ASCII tables drawn with box characters,
// quotation marks and the spacing of dashes and ellipses.
#include <QString>
#include <QStringList>

namespace UniCode {

// Blanks go around a long dash except when the interface language of the
// user configuration is English or German.
bool IsSpaceAroundLongDash();
QString UnicodeInsertPunctuationSpaces(const QString &s);
void UnicodeInsertPunctuationSpaces(QStringList &lines);

} // namespace UniCode
