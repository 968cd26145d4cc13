/*
 * Loads a table of words and their numbers from disk, answers lookups in it either way, and turns
 * raw punctuation and format marks into display characters. LoadCache fills three parallel lists,
 * indexed by slot number less 128, and sets Count last; the lookups take a Count below 128 as an
 * empty table. Both bisect the same slots, so words and keys must ascend together. The free
 * functions use none of this state; ConvertToWindowsToken runs BTFormatCodes between its own
 * replacements.
 */
#include "lite/data/db/DBTextOpt.h"

#include "lite/data/core/Common.h"
#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/Debug.h"
#include "lite/data/core/Global.h"
#include "lite/data/core/IOLib.h"
#include "lite/data/db/Unicode.h"

bool TDBTextOpt::LoadCache(const QString &path)
{
    Global::TRoutine trace("DBTextOpt.LoadCache");
    Count = 0;
    Key.clear();
    CaseType.clear();
    Words.clear();
    QByteArray bytes;
    if (!IOLib::ReadFileIntoMemory(path, bytes) || bytes.isEmpty()) {
        Debug::ShowSystemError(QStringLiteral("DBTextOpt.LoadCache: Unable to Open File ") + path);
        return false;
    }
    // Only the two sizes the cache is written in hold a whole table.
    if (bytes.size() != kAnsiSize && bytes.size() != kUnicodeSize) {
        Debug::AppendLogLine(QStringLiteral("DBTextOpt.LoadCache: ") + path + QStringLiteral(" is ") +
                                 QString::number(bytes.size()) + QStringLiteral(" bytes long; the cache stays empty"),
                             true);
        return false;
    }
    // The number of the last slot, not of the words: 128 means one word, 1023 fills all 896 slots.
    const int count = Common::ToInt32(bytes, 0);
    if (count < 128 || count > 1023)
        return false;
    const bool ansi = bytes.size() == kAnsiSize;
    const int entry = ansi ? 10 : 19;
    // Keys start at 4, case bytes at 4 + 896 * 4 = 3588 and words at 3588 + 896 = 4484. Unused
    // slots keep their room, so these offsets hold for every count.
    for (int i = 128; i <= count; ++i) {
        const int s = i - 128;
        Key << Common::ToInt32(bytes, 4 + 4 * s);
        CaseType << quint8(bytes.at(3588 + s));
        const QByteArray raw = bytes.mid(4484 + s * entry, entry);
        Words << (ansi ? Unicode::ShortStringToUnicode(raw) : Unicode::RawStringToUnicode(raw));
    }
    Count = count;
    return true;
}

int TDBTextOpt::LookupTokenInTextOptCache(const QString &word) const
{
    if (Count < 128)
        return -1;
    int low = 128, high = Count;
    while (high - low >= 2) {
        const int middle = (low + high) / 2;
        if (QString::compare(word, Words.at(middle - 128)) < 0)
            high = middle;
        else
            low = middle;
    }
    // The loop stops with low and high at most one apart and never compares slot Count itself, so
    // both ends are tested.
    if (Words.at(low - 128) == word)
        return Key.at(low - 128);
    if (Words.at(high - 128) == word)
        return Key.at(high - 128);
    return -1;
}

// Bisects on Key instead of Words; a case byte of 0 sets lowerFirst. On a miss the outputs are
// false and an empty word.
bool TDBTextOpt::LookupTokenIdInTextOptCache(int number, bool &lowerFirst, QString &word) const
{
    lowerFirst = false;
    word.clear();
    if (Count < 128)
        return false;
    int low = 128, high = Count;
    while (high - low >= 2) {
        const int middle = (low + high) / 2;
        if (Key.at(middle - 128) > number)
            high = middle;
        else
            low = middle;
    }
    const int found = Key.at(low - 128) == number ? low : Key.at(high - 128) == number ? high : -1;
    if (found < 0)
        return false;
    lowerFirst = CaseType.at(found - 128) == 0;
    word = Words.at(found - 128);
    return true;
}

namespace DBTextOpt {

QString BTFormatCodes(const QString &text)
{
    const qsizetype first = text.indexOf(QLatin1Char('\\'));
    if (first < 0)
        return text;
    const QString codes = DBGlobal::MarkupCodes();
    QString out = text.left(first);
    for (qsizetype i = first; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const qsizetype p = codes.indexOf(text.at(i + 1));
            if (p >= 0) {
                // The position in the code list picks the character: position 0 gives
                // FixedFormatParagraph + 1. A backslash before an unlisted character, or at the
                // end, stays as text.
                out += QChar(char16_t(Global::FC::FixedFormatParagraph + p + 1));
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QChar MapAnsiToAsciiForSwitchStatement(QChar c)
{
    switch (c.unicode()) {
    case 0x2018: case 0x2019: case 0x201C: case 0x201D: return QLatin1Char('\'');
    case 0x2013: case 0x2014: return QLatin1Char('-');
    default: return c;
    }
}

QString ConvertToWindowsToken(const QString &token, bool noteTypeIsVersion)
{
    QString t = token;
    QChar tokenClass;
    const bool hasClass = t.size() > 1;
    // The second character is kept aside, with '*' in its place, so that the quote, dash and
    // bracket replacements below do not change it.
    if (hasClass) {
        tokenClass = t.at(1);
        t[1] = QLatin1Char('*');
    }
    t.replace(QChar(0x96), QLatin1Char('-'));
    // Must come before the single '-' becomes an en dash further down, or no pair would be left to
    // form an em dash.
    t.replace(QStringLiteral("--"), QStringLiteral("\u2014"));
    t = BTFormatCodes(t);
    // The word-processor quotes become their closing and opening marks; the
    // text's own "'" is an apostrophe (a possessive "sons'") and stays one, as
    // the compiled-token conversion keeps it: a closing double quote there
    // would also be moved past the full stop that follows it.
    t.replace(QChar(0x94), QChar(0x201D));
    t.replace(QChar(0x93), QStringLiteral("``"));
    t.replace(QChar(0x91), QChar(0x201D));
    t.replace(QChar(0x92), QLatin1Char('`'));
    // Pairs go before single marks, here and for the apostrophes; otherwise a double quote would
    // end up as two single ones.
    t.replace(QStringLiteral("``"), QStringLiteral("\u201C"));
    t.replace(QLatin1Char('`'), QChar(0x2018));
    t.replace(QStringLiteral("''"), QStringLiteral("\u201D"));
    t.replace(QLatin1Char('\''), QChar(0x2019));
    if (noteTypeIsVersion) {
        // Opening and closing marks become the same character, which works as a switch.
        t.replace(QLatin1Char('['), QChar(Global::FC::Italic));
        t.replace(QLatin1Char(']'), QChar(Global::FC::Italic));
        t.replace(QStringLiteral("<<"), QString(QChar(Global::FC::SmallFont)));
        t.replace(QStringLiteral(">>"), QString(QChar(Global::FC::SmallFont)));
    }
    t.replace(QStringLiteral("..."), QStringLiteral("\u2026"));
    t.replace(QLatin1Char('-'), QChar(0x2013));
    const QString indicator{QChar(Global::FC::FootnoteIndicator)};
    t.replace(QLatin1String("{"), indicator + QLatin1Char('{'));
    t.replace(QLatin1String("}"), QLatin1Char('}') + indicator);
    t.replace(QChar(0x1F), QChar(Global::FC::NewLine));
    const QString bold{QChar(Global::FC::KyvBold)};
    // Moves bold outside the braces: indicator { bold x bold } indicator becomes indicator bold {
    // x } bold indicator.
    t.replace(QLatin1Char('{') + bold, bold + QLatin1Char('{'));
    t.replace(bold + QLatin1Char('}'), QLatin1Char('}') + bold);
    if (hasClass)
        t[1] = tokenClass;
    return t;
}

} // namespace DBTextOpt
