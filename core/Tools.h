#pragma once
// Token, search and character-translation primitives of the tool runner,
// batch processing and the compile and backup forms.
#include <QString>

namespace Tools {

// The character at Index (1-based), a blank outside S.
QChar Character(const QString &s, int index);
// Position of Sub in S, both lower-cased by the program's tables; 0 when absent.
int PosText(const QString &sub, const QString &s);
// The N-th token: tokens are separated by blanks, CR and LF; one that begins
// with a double quote runs to the next one and is returned without them, and
// scanning goes on right after the closing quote. Empty for N <= 0 or when S
// has fewer tokens.
QString Token(const QString &s, int n);
// Every character of S found at position k of FromTable becomes character k
// of ToTable; characters beyond ToTable's end are left as they are.
QString Translate(const QString &s, const QString &toTable, const QString &fromTable);

// Start-up and shut-down of the unit's registered list "Tools.SystemLog".
void InitializationTools();
void FinalizationTools();

} // namespace Tools
