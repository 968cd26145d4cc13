// Reading a query into its words and operators, in one pass over the text.
//
// An operator means the same glued to a word as standing alone ("God|Lord"
// is "God | Lord", "~God" is "~ God", "faith @3works" is "faith @3 works"),
// and "..." or "…" is a gap of its own between two words ("god...earth").
// An apostrophe between two letters belongs to the word ("Lord's"), since
// the compiler keeps such words whole. A query whose operators cannot be
// read as a user plainly means them is refused with a message that names
// what is wrong, rather than answered as some other question.
#include "engine/DLLSrchArea.h"

#include "core/UniCode.h"

#include <limits>

namespace DLLSrch::Area {

namespace {

const QChar Ellipsis(0x2026);

bool IsApostrophe(QChar c) { return c == QLatin1Char('\'') || c == QChar(0x2019); }
bool IsWordCharacter(QChar c)
{
    return UniCode::IsTokenCharacter(c) || c == QLatin1Char('*') || c == QLatin1Char('?');
}
bool IsOperator(const QString &token) { return !token.isEmpty() && OperatorCharacters().contains(token[0]); }

// "@" and the digits after it; a span too large for a number is every verse.
QString ProximityToken(const QString &text, qsizetype &i)
{
    const qsizetype start = i++;
    while (i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'))
        ++i;
    const QString digits = text.mid(start + 1, i - start - 1);
    if (digits.isEmpty())
        return QStringLiteral("@");
    bool ok = false;
    const qint64 span = digits.toLongLong(&ok);
    if (!ok || span > std::numeric_limits<qint32>::max())
        return QStringLiteral("@") + QString::number(std::numeric_limits<qint32>::max());
    return QStringLiteral("@") + QString::number(span);
}

QString Quoted(const QString &token) { return QLatin1Char('"') + token + QLatin1Char('"'); }

} // namespace

const QString &OperatorCharacters()
{
    static const QString chars = QStringLiteral("&|~@");
    return chars;
}

QStringList SplitQuery(const QString &text, QString &error)
{
    error.clear();
    QStringList tokens;
    QString word;
    const auto flush = [&] {
        if (!word.isEmpty())
            tokens.append(word);
        word.clear();
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = text[i];
        // Operators first: the character tables may count "&" as a letter.
        if (c == QLatin1Char('@')) {
            flush();
            tokens.append(ProximityToken(text, i));
        } else if (OperatorCharacters().contains(c)) {
            flush();
            tokens.append(QString(c));
            ++i;
        } else if (c == Ellipsis || text.mid(i, 3) == QStringLiteral("...")) {
            flush();
            tokens.append(QString(Ellipsis));
            i += c == Ellipsis ? 1 : 3;
        } else if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
            error = QStringLiteral("Parentheses cannot group the words of a search; the query is read from left to "
                                   "right");
            return {};
        } else if (IsWordCharacter(c)) {
            word.append(c);
            ++i;
        } else if (IsApostrophe(c) && !word.isEmpty() && UniCode::IsTokenCharacter(word.back()) && i + 1 < n &&
                   UniCode::IsTokenCharacter(text[i + 1])) {
            word.append(c);
            ++i;
        } else {
            flush();
            ++i;
        }
    }
    flush();

    // A leading "~" is the NOT search; every other operator stands between two terms.
    qsizetype first = 0;
    while (first < tokens.size() && tokens[first] == QStringLiteral("~"))
        ++first;
    if (first > 0 && first == tokens.size()) {
        error = QStringLiteral("The operator \"~\" needs a word after it");
        return {};
    }
    for (qsizetype i = first; i < tokens.size(); ++i) {
        if (!IsOperator(tokens[i]))
            continue;
        if (i == first)
            error = QStringLiteral("The query begins with the operator %1; a word must stand before it").arg(Quoted(tokens[i]));
        else if (i + 1 == tokens.size())
            error = QStringLiteral("The query ends with the operator %1; a word must follow it").arg(Quoted(tokens[i]));
        else if (IsOperator(tokens[i + 1]))
            error = QStringLiteral("The operators %1 and %2 stand together; a word must stand between them")
                        .arg(Quoted(tokens[i]), Quoted(tokens[i + 1]));
        if (!error.isEmpty())
            return {};
    }
    return tokens;
}

} // namespace DLLSrch::Area
