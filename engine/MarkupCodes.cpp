#include "engine/MarkupCodes.h"

namespace MarkupCodes {

namespace {

// Backslash codes of one character other than the paired ones.
bool IsSingleModeCode(QChar c)
{
    return c == u'-' || c == u'=' || c == u'+' || c == u'&' || c == u'.';
}

// The length of the code at Index, 0 when none starts there.
qsizetype CodeLengthAt(const QString &text, qsizetype i)
{
    if (text[i] != u'\\')
        return 0;
    if (QStringView(text).mid(i).startsWith(PageBreak))
        return PageBreak.size();
    if (QStringView(text).mid(i).startsWith(ForcedBreak))
        return ForcedBreak.size();
    if (PairedCodeAt(text, i) >= 0)
        return 2;
    if (i + 1 < text.size() && IsSingleModeCode(text[i + 1]))
        return 2;
    if (i + 1 < text.size() && text[i + 1] == u':') {
        const qsizetype blank = text.indexOf(u' ', i + 2);
        return (blank < 0 ? text.size() : blank + 1) - i;
    }
    return 0;
}

} // namespace

const std::array<QString, PairedCodeCount> &PairedCodes()
{
    static const std::array<QString, PairedCodeCount> codes{
        QStringLiteral("\\\\"), QStringLiteral("\\@"), QStringLiteral("\\%"), QStringLiteral("\\_"), QStringLiteral("\\~"),
        QStringLiteral("\\^"),  QStringLiteral("\\;"), QStringLiteral("\\!"), QStringLiteral("\\$")};
    return codes;
}

int PairedCodeAt(const QString &text, qsizetype index)
{
    if (index < 0 || index + 1 >= text.size() || text[index] != u'\\')
        return -1;
    const QChar second = text[index + 1];
    const auto &codes = PairedCodes();
    for (int i = 0; i < PairedCodeCount; ++i)
        if (codes[size_t(i)][1] == second)
            return i;
    return -1;
}

QString PlainText(const QString &markup)
{
    QString text;
    text.reserve(markup.size());
    for (qsizetype i = 0; i < markup.size();) {
        if (const qsizetype code = CodeLengthAt(markup, i); code > 0) {
            i += code;
            continue;
        }
        const QStringView rest = QStringView(markup).mid(i);
        if (rest.startsWith(VerseEnd) || rest.startsWith(HangingParagraph)) {
            text += u' ';
            i += 2;
            continue;
        }
        if (rest.startsWith(LiteralOpenBracket) || rest.startsWith(LiteralCloseBracket)) {
            text += markup[i];
            i += 2;
            continue;
        }
        if (rest.startsWith(GuillemetOpen) || rest.startsWith(GuillemetClose)) {
            text += markup[i] == u'<' ? QChar(0xAB) : QChar(0xBB);
            i += 2;
            continue;
        }
        const QChar c = markup[i++];
        if (c == ReferenceMark || c == StrongsMark || c == WordJoiner)
            continue;
        text += c == RecordEnd ? QChar(u' ') : c;
    }
    return text.simplified();
}

} // namespace MarkupCodes
