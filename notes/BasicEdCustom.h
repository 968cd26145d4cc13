#pragma once
// The developer's Custom command of the editor, on analytical verse notes:
// the grammar symbols of the edited verse against those of the same verse in
// the comparison module, and the comparison verse with its punctuation marked.
#include <QString>
#include <QStringList>

namespace BasicEd {

// The comparison module's abbreviation.
inline constexpr char AnalyticalCompareModule[] = "_AnalyticalCompare";

// The grammar symbols of the literal part, in order (empty without one).
QString GetSpecialSymbols(const QStringList &Lines);
// Each grammar symbol of the literal part with the token characters that
// follow it, joined by blanks.
QString GetSymbolText(const QStringList &Lines);
// The comparison verse as shown: a "»» New: ... Old: ... New Text: ..." line
// first when the symbols differ, every "■" dropped and one put after each
// ",", ";" and "—".
QStringList CustomCompareLines(const QStringList &Edited, const QStringList &Comparison);

} // namespace BasicEd
