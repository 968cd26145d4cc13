#pragma once
// Bracket repair of the Greek lexicon "_Thayer" (converter Pendrix): every
// entry's parentheses are checked, and nested ones are rewritten so that each
// nesting depth has its own bracket pair: "(" ")", "[" "]", "<" ">", "«" "»",
// deeper "$". Brackets inside Greek or Hebrew runs keep their shape.
#include <QString>
#include <QStringList>

namespace Pendrix {

// Checks and repairs every entry 1..5624 of "_Thayer"; false when the module
// is missing or an entry cannot be read or written.
bool FixThayers();
// The routine of the Textus Receptus parsing comparison: nothing to do.
bool CheckTRParsingsWithTR1995();

bool CheckForBalancedBrackets(const QStringList &lines, int number, QStringList &errors);
// True when the text changed.
bool RepairNoteBrackets(QStringList &lines, int number, QStringList &errors);
// Line and paragraph counters up to Position (0-based) of Text.
void IncrementLineAndParagraphNumbers(const QString &text, int position, int &line, int &paragraph);
// A blank line (two line breaks in a row) starts at Position (0-based).
bool IsEndOfParagraph(const QString &text, int position);

} // namespace Pendrix
