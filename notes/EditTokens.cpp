/*
 * Splits text into tokens with their places in one pass; without quote grouping no token is empty,
 * so CheckTokens may read the first character of each.
 */
#include "notes/EditTokens.h"

#include "core/DllMisc.h"

namespace EditTokens {

QList<TToken> Split(const QString &Text, bool QuoteGroups)
{
    QList<TToken> tokens;
    const qsizetype len = Text.size();
    qsizetype i = 0;
    while (i < len) {
        while (i < len && DllMisc::IsTokenSeparator(Text[i]))
            ++i;
        if (i >= len)
            break;
        if (QuoteGroups && Text[i] == u'"') {
            const qsizetype start = i + 1;
            // An unclosed quote takes the rest of the text. Two quotes side by side give an empty
            // token, which still counts in the numbering.
            const qsizetype close = Text.indexOf(u'"', start);
            const qsizetype end = close < 0 ? len : close;
            tokens.append({int(start), Text.mid(start, end - start)});
            i = close < 0 ? len : close + 1;
            continue;
        }
        const qsizetype start = i;
        while (i < len && !DllMisc::IsTokenSeparator(Text[i]))
            ++i;
        tokens.append({int(start), Text.mid(start, i - start)});
    }
    return tokens;
}

void ReplaceIfPresent(QString &S, const QString &Before, const QString &After)
{
    if (S.contains(Before))
        S.replace(Before, After);
}

int TokenPosition(const QString &Text, int N)
{
    const QList<TToken> tokens = Split(Text, true);
    // For a quoted token this is the place behind its opening quote.
    return N >= 0 && N < tokens.size() ? tokens[N].Start + 1 : -1;
}

} // namespace EditTokens
