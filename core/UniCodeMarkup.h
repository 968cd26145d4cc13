#pragma once
// The text conversions of the unit UniCode for the program's outputs and
// inputs: RTF and HTML escapes, ASCII tables drawn with box characters,
// quotation marks and the spacing of dashes and ellipses.
#include <QString>
#include <QStringList>

namespace UniCode {

// The interface language of the user configuration ("Eng", "GER", ...).
// The application shell installs its source; until then it is "Eng".
using InterfaceLanguageSource = QString (*)();
void SetInterfaceLanguageSource(InterfaceLanguageSource source);
QString InterfaceLanguage();

// Blanks go around a long dash except in English and German texts.
bool IsSpaceAroundLongDash();
QString UnicodeInsertPunctuationSpaces(const QString &s);
void UnicodeInsertPunctuationSpaces(QStringList &lines);

} // namespace UniCode
