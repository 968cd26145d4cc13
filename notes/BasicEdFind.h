#pragma once
// The editor's find and replace over its lines, without the panels: a search
// text may carry a key condition (" & key": the line must hold the key,
// " ~ key": it must not); finding works on the lines joined as the edit
// control counts positions (each line break two characters, seen as blanks).
#include <QString>
#include <QStringList>

namespace BasicEd {

// The position Find Next reports when nothing follows the caret.
inline constexpr int FindNotFound = 1048576;

enum TKeyOperator { koNone = 0, koAnd = 1, koNot = 2 };

// Splits Text at the first " & " or " ~ ": SearchText before it, Key after.
void GetSearchTextAndKey(const QString &Text, QString &Key, TKeyOperator &Operator, QString &SearchText);
// The line satisfies the key condition.
bool IsDoFindReplace(const QString &Line, const QString &Key, TKeyOperator Operator);

// The search text of a find-what text (its key split off).
QString SearchPart(const QString &Text);
// The lines as one text with line breaks as two blanks.
QString FindText(const QStringList &Lines);
// The search text of FindWhat (any key ignored) searched forwards from Pos, or backwards through Pos + its length; a
// search text in capitals (holding a letter) matches any case. On a hit Pos
// is its offset in the whole text.
bool FindNext(const QStringList &Lines, const QString &FindWhat, int &Pos, bool Backward);
// Hits of Text, overlapping ones included.
int FindCountRtn(const QStringList &Lines, const QString &Text);

// Line with every SearchText replaced (a lower-case first letter also
// replaces the capitalised form with a capitalised Replacement), as the
// replace commands do it: a blank added at each end, the leading one removed
// again.
QString ReplaceInLine(const QString &Line, const QString &SearchText, const QString &Replacement);
// Replace All: every line satisfying the key of FindWhat (tested with a blank
// at each end) that changes is replaced. True when any changed.
bool ReplaceAllLines(QStringList &Lines, const QString &FindWhat, const QString &Replacement);

} // namespace BasicEd
