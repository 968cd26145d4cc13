/*
 * Finds and replaces text in a list of lines. GetSearchTextAndKey splits what the user typed into
 * a search text and an optional condition. Finding ignores the condition and searches one joined
 * string, so a hit may span a line break; replacing goes line by line and applies it.
 */
#include "notes/BasicEdFind.h"

#include "core/Common.h"

#include <algorithm>

namespace BasicEd {

void GetSearchTextAndKey(const QString &Text, QString &Key, TKeyOperator &Operator, QString &SearchText)
{
    const qsizetype andAt = Text.indexOf(QLatin1String(" & "));
    const qsizetype notAt = Text.indexOf(QLatin1String(" ~ "));
    qsizetype at = -1;
    Operator = koNone;
    // The earlier operator wins and a later one stays in the key as plain text: "Lord & God ~ man"
    // gives "Lord" and the key "God ~ man" with koAnd.
    if (andAt >= 0 && (notAt < 0 || andAt < notAt)) {
        at = andAt;
        Operator = koAnd;
    } else if (notAt >= 0) {
        at = notAt;
        Operator = koNot;
    }
    if (at < 0) {
        Key.clear();
        SearchText = Text;
        return;
    }
    SearchText = Text.left(at);
    Key = Text.mid(at + 3);
}

// Case counts. An empty key is contained in every line, so koAnd then accepts all lines and koNot
// none.
bool IsDoFindReplace(const QString &Line, const QString &Key, TKeyOperator Operator)
{
    switch (Operator) {
    case koAnd:
        return Line.contains(Key);
    case koNot:
        return !Line.contains(Key);
    case koNone:
        break;
    }
    return true;
}

QString FindText(const QStringList &Lines)
{
    return Lines.join(QLatin1String("  "));
}

namespace {

bool IsCapitals(const QString &Text)
{
    // Without a letter, digits or punctuation would pass as capitals, being equal to their own
    // upper case.
    bool letter = false;
    for (QChar c : Text)
        letter = letter || c.isLetter();
    return letter && Text == Text.toUpper();
}

} // namespace

QString SearchPart(const QString &Text)
{
    QString key, search;
    TKeyOperator op = koNone;
    GetSearchTextAndKey(Text, key, op, search);
    return search;
}

bool FindNext(const QStringList &Lines, const QString &FindWhat, int &Pos, bool Backward)
{
    const QString Text = SearchPart(FindWhat);
    if (Text.isEmpty())
        return false;
    QString text = FindText(Lines);
    if (IsCapitals(Text))
        text = text.toUpper();
    const int start = std::max(Pos, 0);
    qsizetype hit = -1;
    if (Backward) {
        // The cut lets a hit start at Pos at the latest: with Pos 10 and four letters, the first
        // 14 characters are searched. To step back past a hit, the caller must lower Pos.
        const qsizetype end = std::min<qsizetype>(qsizetype(start) + Text.size(), text.size());
        hit = QStringView(text).left(end).lastIndexOf(Text);
    } else if (start < text.size()) {
        hit = text.indexOf(Text, start);
    }
    if (hit < 0)
        return false;
    Pos = int(hit);
    return true;
}

int FindCountRtn(const QStringList &Lines, const QString &Text)
{
    int count = 0;
    int pos = 0;
    while (FindNext(Lines, Text, pos, false)) {
        ++count;
        // Moves one character on, or the same hit would be found forever; "aa" in "aaaa" counts 3.
        ++pos;
    }
    return count;
}

QString ReplaceInLine(const QString &Line, const QString &SearchText, const QString &Replacement)
{
    // The added blanks let a search text such as " the " match at either edge of the line. The
    // trailing one remains in the result.
    QString result = Common::ReplaceStringWithCase(QLatin1Char(' ') + Line + QLatin1Char(' '), SearchText, Replacement);
    if (result.startsWith(QLatin1Char(' ')))
        result.remove(0, 1);
    return result;
}

bool ReplaceAllLines(QStringList &Lines, const QString &FindWhat, const QString &Replacement)
{
    QString key, search;
    TKeyOperator op = koNone;
    GetSearchTextAndKey(FindWhat, key, op, search);
    if (search.isEmpty())
        return false;
    bool changed = false;
    for (QString &line : Lines) {
        const QString padded = QLatin1Char(' ') + line + QLatin1Char(' ');
        if (!IsDoFindReplace(padded, key, op))
            continue;
        const QString replaced = ReplaceInLine(line, search, Replacement);
        // ReplaceInLine leaves a trailing blank, so the comparison is with the line plus that
        // blank; against the bare line, untouched lines would look changed.
        if (replaced != padded.mid(1)) {
            line = replaced;
            changed = true;
        }
    }
    return changed;
}

} // namespace BasicEd
