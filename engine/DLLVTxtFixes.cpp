// Small fixes of built text: italic codes at word boundaries, Strong's
// numbers inside small titles, words without blanks, poetry lines.
#include "engine/DLLVTxt.h"

#include "core/UniCode.h"
#include "engine/DLLVrsn.h"
#include "engine/MarkupCodes.h"

#include <QList>

namespace DLLVTxt {

namespace {

const QString ItalicCode = QStringLiteral("\\@");
const QString SmallCode = QStringLiteral("\\!");

// Which characters belong to a backslash code: a code is never a boundary.
QList<bool> CodeCharacters(const QString &text)
{
    QList<bool> inCode(text.size(), false);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size()) {
            inCode[i] = inCode[i + 1] = true;
            ++i;
        }
    }
    return inCode;
}

// Blanks, dashes and the punctuation around a word.
bool IsWordBoundary(const QString &text, const QList<bool> &inCode, qsizetype i)
{
    if (inCode[i])
        return false;
    const QChar c = text[i];
    return c == u' ' || c == QChar(0xA0) || c == u'-' || c == QChar(0x2014) || c == QChar(0xFFFF) ||
           !UniCode::IsTokenCharacter(c);
}

// The first boundary at or after From; the text's length when none.
qsizetype BoundaryAfter(const QString &text, qsizetype from)
{
    const QList<bool> inCode = CodeCharacters(text);
    for (qsizetype i = from; i < text.size(); ++i)
        if (IsWordBoundary(text, inCode, i))
            return i;
    return text.size();
}

// The last boundary before From; -1 when none.
qsizetype BoundaryBefore(const QString &text, qsizetype from)
{
    const QList<bool> inCode = CodeCharacters(text);
    for (qsizetype i = from - 1; i >= 0; --i)
        if (IsWordBoundary(text, inCode, i))
            return i;
    return -1;
}

// Moves the code at At to Target (an index of the text with the code in
// place); returns where the code now starts.
qsizetype MoveCode(QString &text, qsizetype at, qsizetype target)
{
    text.remove(at, ItalicCode.size());
    if (target > at)
        target -= ItalicCode.size();
    text.insert(target, ItalicCode);
    return target;
}

} // namespace

QString FormatItalics(const QString &source)
{
    if (!source.contains(ItalicCode))
        return source;
    QString text = source;
    qsizetype from = text.size();
    while (true) {
        const qsizetype closing = text.lastIndexOf(ItalicCode, from - 1);
        if (closing < 0)
            break;
        const qsizetype opening = closing > 0 ? text.lastIndexOf(ItalicCode, closing - 1) : -1;
        const qsizetype after = closing + ItalicCode.size();
        const qsizetype boundary = BoundaryAfter(text, after);
        const bool backslashFollows = after < text.size() && text[after] == u'\\';
        if (boundary != after && (backslashFollows || boundary == after + 1))
            MoveCode(text, closing, boundary);
        if (opening < 0)
            break;
        const qsizetype target = BoundaryBefore(text, opening) + 1;
        qsizetype openingNow = opening;
        if (target != opening)
            openingNow = MoveCode(text, opening, target);
        from = openingNow;
        if (from <= 0)
            break;
    }
    return text;
}

QString FormatStrongsNumbersInPsalmTitles(const QString &text)
{
    if (!text.contains(MarkupCodes::StrongsMark))
        return text;
    QList<bool> removed(text.size(), false);
    bool run = false;
    qsizetype lastCode = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!removed[i] && QStringView(text).mid(i).startsWith(SmallCode)) {
            run = !run;
            lastCode = i;
            ++i;
            continue;
        }
        if (text[i] != MarkupCodes::StrongsMark || run || lastCode < 0)
            continue;
        run = true;
        removed[lastCode] = removed[lastCode + 1] = true;
        const qsizetype next = text.indexOf(SmallCode, lastCode + SmallCode.size());
        if (next >= 0)
            removed[next] = removed[next + 1] = true;
    }
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!removed[i])
            result += text[i];
    return result;
}

QString FixNoSpacesInBibleText(const QString &text)
{
    if (!DLLVrsn::MdsPtr || !DLLVrsn::MdsPtr->Version->NoSpacesBetweenWordsFlg())
        return text;
    return QString(text).replace(u'-', MarkupCodes::WordJoiner);
}

QString FixPoetryVerseDisplay(const QString &text)
{
    const QString code = SmallCode + QStringLiteral("   ");
    const qsizetype at = text.indexOf(code);
    if (at < 0)
        return text;
    const qsizetype guillemet = text.indexOf(QChar(0xAB));
    if (guillemet >= 0 && at > guillemet)
        return text;
    return QString(text).remove(at + SmallCode.size(), 3);
}

} // namespace DLLVTxt
