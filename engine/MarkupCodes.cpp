#include "engine/MarkupCodes.h"

#include <bit>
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

// The characters of a text go into plain text as they stand in blocks of
// this many.
constexpr qsizetype BlockWidth = 16;

// How many of the next BlockWidth characters from At on go into plain text as
// they stand: plain characters, and single blanks with a plain character on
// either side (a blank at At is not counted: the character before it is not
// looked at). The character after the block must be there (it is looked at
// for a blank at the block's end).
inline qsizetype PlainPrefixAt(const char16_t *in, qsizetype at)
{
#if defined(__SSE2__)
    // The characters as bytes: those from U+0100 on become 0xFF, and those
    // from U+8000 on (negative as signed 16-bit values) 0: neither is plain.
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + at));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + at + 8));
    const __m128i bytes = _mm_packus_epi16(low, high);
    // Signed bytes: 0x80 and above are below the blank.
    __m128i plain = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(0x20)),
                                  _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x7F)));
    // "<" and ">" differ in one bit; "[", the backslash and "]" are neighbours.
    const __m128i angle = _mm_cmpeq_epi8(_mm_or_si128(bytes, _mm_set1_epi8(0x02)), _mm_set1_epi8(0x3E));
    const __m128i bar = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x7C));
    const __m128i square = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(0x5A)),
                                         _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x5E)));
    plain = _mm_andnot_si128(_mm_or_si128(_mm_or_si128(angle, bar), square), plain);
    const unsigned blankBits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x20))));
    const unsigned plainBits =
        unsigned(_mm_movemask_epi8(plain)) | (IsPlainAscii(in[at + BlockWidth]) ? 1u << BlockWidth : 0u);
    // Bit K: plain characters before and after place K.
    const unsigned flanked = (plainBits << 1) & (plainBits >> 1);
    const unsigned taken = (plainBits | (blankBits & flanked)) & 0xFFFFu;
    return qsizetype(std::countr_one(taken));
#else
    Q_UNUSED(in);
    Q_UNUSED(at);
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
    QString text;
    PlainTextInto(markup, text);
    return text;
}

void PlainTextInto(const QString &markup, QString &text)
{
    // One pass over the characters, straight into the result: a whole Bible
    // goes through here when it is written out, so no substring is made per
    // character. Blanks are collapsed as they come, as QString::simplified
    // would collapse them afterwards (its own idea of a blank included).
    const char16_t *const in = reinterpret_cast<const char16_t *>(markup.constData());
    const qsizetype size = markup.size();
    text.resize(size);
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
        // Runs of letters, digits, the punctuation that no code begins with
        // and single blanks between them are most of a text: they are copied
        // a block at a time. The output never runs ahead of the input (a
        // pending blank stands for a character taken), so a whole block may
        // be stored and only the characters that belong counted.
        if (i + BlockWidth < size) {
            if (const qsizetype taken = PlainPrefixAt(in, i); taken > 0) {
                if (blankPending) {
                    out[written++] = u' ';
                    blankPending = false;
                }
                std::memcpy(out + written, in + i, size_t(BlockWidth) * sizeof(char16_t));
                written += taken;
                i += taken;
                continue;
            }
        }
        const char16_t c = in[i];
        if (IsPlainAscii(c)) {
            put(c);
            ++i;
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
}

} // namespace MarkupCodes
