#pragma once
// The tokens of a paragraph in one pass, with their places, for the checks
// that walk every token (the core's Token finds one token per call).
#include <QList>
#include <QString>

namespace EditTokens {

struct TToken {
    int Start = 0; // 0-based
    QString Text;
};

// Tokens separated as the core's Token separates them; with QuoteGroups a
// token that opens with a straight double quote runs to the next one and is
// given without the quotes, else a quote is an ordinary character.
QList<TToken> Split(const QString &Text, bool QuoteGroups);
// Every Before in S becomes After. Most texts hold none of what the checks
// replace: a search alone is much cheaper than a replace that finds nothing.
void ReplaceIfPresent(QString &S, const QString &Before, const QString &After);
// The 1-based place of token N (0-based, quotes grouping) in Text; -1 when
// Text has fewer tokens.
int TokenPosition(const QString &Text, int N);

} // namespace EditTokens
