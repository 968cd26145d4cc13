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

// A printable ASCII character that stands for itself in plain text: no code,
// mark or doubled bracket starts with it.
constexpr std::array<bool, 128> PlainAsciiTable = [] {
    std::array<bool, 128> table{};
    for (int c = 0x21; c < 0x7F; ++c)
        table[size_t(c)] = true;
    for (const char c : {'\\', '|', '[', ']', '<', '>'})
        table[size_t(c)] = false;
    return table;
}();

inline bool IsPlainAscii(char16_t c) { return c < 128 && PlainAsciiTable[c]; }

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
        // Runs of letters, digits and the punctuation that no code begins
        // with are most of a text: they are copied without further tests.
        if (IsPlainAscii(c)) {
            if (blankPending) {
                out[written++] = u' ';
                blankPending = false;
            }
            // A single blank between two such runs goes with them.
            for (;;) {
                out[written++] = in[i++];
                if (i >= size)
                    break;
                if (IsPlainAscii(in[i]))
                    continue;
                if (in[i] == u' ' && i + 1 < size && IsPlainAscii(in[i + 1])) {
                    out[written++] = u' ';
                    ++i;
                    continue;
                }
                break;
            }
            continue;
        }
        if (c == u' ') {
            blankPending = written > 0;
            ++i;
            continue;
        }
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
