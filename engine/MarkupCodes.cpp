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
    // One pass over the characters, straight into the result: a whole Bible
    // goes through here when it is written out, so no substring is made per
    // character. Blanks are collapsed as they come, as QString::simplified
    // would collapse them afterwards (its own idea of a blank included).
    const char16_t *const in = reinterpret_cast<const char16_t *>(markup.constData());
    const qsizetype size = markup.size();
    QString text(size, Qt::Uninitialized);
    char16_t *const out = reinterpret_cast<char16_t *>(text.data());
    qsizetype written = 0;
    bool blankPending = false;
    auto put = [&](char16_t c) {
        if (c == u' ' || QChar::isSpace(c)) {
            blankPending = written > 0;
            return;
        }
        if (blankPending) {
            out[written++] = u' ';
            blankPending = false;
        }
        out[written++] = c;
    };
    for (qsizetype i = 0; i < size;) {
        const char16_t c = in[i];
        const char16_t next = i + 1 < size ? in[i + 1] : 0;
        if (c == u'\\') {
            if (const qsizetype code = CodeLengthAt(markup, i); code > 0) {
                i += code;
                continue;
            }
        } else if ((c == u'|' && (next == u'|' || next == u'*'))) {
            put(u' ');
            i += 2;
            continue;
        } else if ((c == u'[' || c == u']') && next == c) {
            put(c);
            i += 2;
            continue;
        } else if ((c == u'<' || c == u'>') && next == c) {
            put(c == u'<' ? char16_t(0xAB) : char16_t(0xBB));
            i += 2;
            continue;
        }
        ++i;
        if (c == ReferenceMark || c == StrongsMark || c == WordJoiner)
            continue;
        put(c == RecordEnd ? u' ' : c);
    }
    text.truncate(written);
    return text;
}

} // namespace MarkupCodes
