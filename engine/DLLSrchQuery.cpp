// Reading a query into its words and operators, in one pass over the text.
//
// An operator means the same glued to a word as standing alone ("God|Lord"
// is "God | Lord", "~God" is "~ God", "faith @3works" is "faith @3 works"),
// and "..." or "…" is a gap of its own between two words ("god...earth").
// An apostrophe between two letters belongs to the word ("Lord's"), since
// the compiler keeps such words whole; so does one after a leading "*"
// ("*'s"). A hyphen between two words joins them: the module holds the
// parts as words of their own, and "Beth-el" asks for them side by side, not
// for any verse that has both. A query whose operators cannot be read as a
// user plainly means them, or that holds no word at all, is refused with a
// message that names what is wrong, rather than answered as some other
// question.
#include "engine/DLLSrchArea.h"

#include "core/UniCode.h"

#include <algorithm>
#include <limits>

namespace DLLSrch::Area {

namespace {

const QChar Ellipsis(0x2026);

bool IsApostrophe(QChar c) { return c == QLatin1Char('\'') || c == QChar(0x2019); }
bool IsHyphen(QChar c) { return c == QLatin1Char('-') || c == QChar(0x2010) || c == QChar(0x2011); }
bool IsWordCharacter(QChar c)
{
    return UniCode::IsTokenCharacter(c) || c == QLatin1Char('*') || c == QLatin1Char('?');
}
bool IsOperator(const QString &token) { return !token.isEmpty() && OperatorCharacters().contains(token[0]); }

// "@" and the digits after it; a span too large for a number is every verse.
// A minus sign makes no span: Error names what was typed.
QString ProximityToken(const QString &text, qsizetype &i, QString &error)
{
    const qsizetype start = i++;
    if (i < text.size() && IsHyphen(text[i])) {
        qsizetype end = i + 1;
        while (end < text.size() && UniCode::IsTokenCharacter(text[end]))
            ++end;
        error = QStringLiteral("\"%1\" is not a span: after \"@\" write the number of verses, as in \"@3\"")
                    .arg(text.mid(start, end - start));
        i = end;
        return {};
    }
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

const QString &JoinToken()
{
    static const QString join = QStringLiteral("-");
    return join;
}

bool HoldsWord(const QString &token)
{
    for (QChar c : token)
        if (UniCode::IsTokenCharacter(c) || c == QLatin1Char('?'))
            return true;
    return false;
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
            tokens.append(ProximityToken(text, i, error));
            if (!error.isEmpty())
                return {};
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
        } else if (IsApostrophe(c) && !word.isEmpty() &&
                   (UniCode::IsTokenCharacter(word.back()) || word == QStringLiteral("*")) && i + 1 < n &&
                   UniCode::IsTokenCharacter(text[i + 1])) {
            word.append(c);
            ++i;
        } else if (IsHyphen(c) && !word.isEmpty() && UniCode::IsTokenCharacter(word.back()) && i + 1 < n &&
                   IsWordCharacter(text[i + 1]) && !OperatorCharacters().contains(text[i + 1])) {
            flush();
            tokens.append(JoinToken());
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
    if (!tokens.isEmpty() && std::none_of(tokens.cbegin(), tokens.cend(), HoldsWord)) {
        error = QStringLiteral("The query holds no word to search for: a wildcard or a gap stands for words beside "
                               "a word of the query");
        return {};
    }
    return tokens;
}

} // namespace DLLSrch::Area
