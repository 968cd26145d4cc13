#include "engine/MarkupCodes.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// How many of the characters from At on go into plain text as they stand, 8
// at a time: 8 when the next 8 are plain characters, or single blanks with a
// plain character on either side (the one at At must be plain, and one
// character after the 8 must be there to look at); else 0.
inline qsizetype PlainBlockAt(const char16_t *in, qsizetype at, qsizetype size)
{
#if defined(__SSE2__)
    if (at + 8 >= size)
        return 0;
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + at));
    // Signed 16-bit comparisons: a character from U+8000 on is below the blank.
    __m128i plain = _mm_and_si128(_mm_cmpgt_epi16(chars, _mm_set1_epi16(0x20)),
                                  _mm_cmplt_epi16(chars, _mm_set1_epi16(0x7F)));
    for (const char c : {'\\', '|', '[', ']', '<', '>'})
        plain = _mm_andnot_si128(_mm_cmpeq_epi16(chars, _mm_set1_epi16(c)), plain);
    const __m128i blank = _mm_cmpeq_epi16(chars, _mm_set1_epi16(0x20));
    const __m128i zero = _mm_setzero_si128();
    const unsigned plainBits = unsigned(_mm_movemask_epi8(_mm_packs_epi16(plain, zero))) |
                               (IsPlainAscii(in[at + 8]) ? 0x100u : 0u);
    const unsigned blankBits = unsigned(_mm_movemask_epi8(_mm_packs_epi16(blank, zero)));
    if (((plainBits | blankBits) & 0xFFu) != 0xFFu)
        return 0;
    // Bit K: plain characters before and after place K.
    const unsigned flanked = (plainBits << 1) & (plainBits >> 1);
    return (blankBits & ~flanked) == 0 ? 8 : 0;
#else
    Q_UNUSED(in);
    Q_UNUSED(at);
    Q_UNUSED(size);
    return 0;
#endif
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
        // Runs of letters, digits and the punctuation that no code begins
        // with are most of a text: they are copied without further tests.
        if (IsPlainAscii(c)) {
            if (blankPending) {
                out[written++] = u' ';
                blankPending = false;
            }
            // A single blank between two such runs goes with them.
            for (;;) {
                // In[I] is plain here.
                if (const qsizetype block = PlainBlockAt(in, i, size); block > 0) {
                    std::memcpy(out + written, in + i, size_t(block) * sizeof(char16_t));
                    written += block;
                    i += block;
                } else {
                    out[written++] = in[i++];
                }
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
