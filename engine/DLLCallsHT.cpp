// The markup replacement table and the conversion through it.
#include "engine/DLLCallsHT.h"

#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "engine/DLLVTxt.h"

#include <QVarLengthArray>

#include <algorithm>

namespace DLLCalls {

namespace {

bool KeyApplies(TStringTypes entryKey, TStringTypes chosen)
{
    return entryKey != 0 && (entryKey & chosen) == entryKey;
}

// A character the text does not hold, above every slot character, that marks
// where an entry's search text stood. When the text holds them all, the one
// just above the slots is taken and its own occurrences become "%".
QChar ChooseLead(QString &text, int lastEntry)
{
    int lead = 0xFF;
    while (lead > 0 && text.contains(QChar(lead)))
        --lead;
    if (lead > lastEntry + 32)
        return QChar(lead);
    Msgs::MessageBox(QStringLiteral("Out of String Space for line: ") + text, MDialog::mtError, {MDialog::mbOK},
                     QStringLiteral("DLLVTxt.HTStr"));
    const QChar chosen(lastEntry + 32 + 1);
    text.replace(chosen, QChar(u'%'));
    return chosen;
}

// The characters of a text and its pairs of neighbouring characters, as bits
// hashed from them. A clear bit proves its character or pair absent from the
// text (a set one may stand for another): most entries of the table are then
// passed over without a search of the text. It stays true of the text while
// marks are put in, as a mark only adds its own two characters and pairs.
class TTextFilter {
public:
    explicit TTextFilter(QStringView text)
    {
        char16_t previous = 0;
        for (qsizetype at = 0; at < text.size(); ++at) {
            const char16_t c = text[at].unicode();
            Set(Chars, CharBit(c));
            if (at > 0)
                Set(Pairs, PairBit(previous, c));
            previous = c;
        }
    }

    bool MayHold(const QString &search) const
    {
        const char16_t first = search[0].unicode();
        if (!IsSet(Chars, CharBit(first)))
            return false;
        return search.size() < 2 || IsSet(Pairs, PairBit(first, search[1].unicode()));
    }

    // The two characters at At in Text were just put there.
    void AddMark(const QString &text, qsizetype at)
    {
        const char16_t lead = text[at].unicode(), slot = text[at + 1].unicode();
        Set(Chars, CharBit(lead));
        Set(Chars, CharBit(slot));
        Set(Pairs, PairBit(lead, slot));
        if (at > 0)
            Set(Pairs, PairBit(text[at - 1].unicode(), lead));
        if (at + 2 < text.size())
            Set(Pairs, PairBit(slot, text[at + 2].unicode()));
    }

private:
    static constexpr size_t CharBits = 1024, PairBits = 8192;
    static size_t CharBit(char16_t c) { return c & (CharBits - 1); }
    static size_t PairBit(char16_t a, char16_t b) { return (size_t(a) * 97 + b) & (PairBits - 1); }
    template <size_t N>
    static void Set(quint64 (&bits)[N], size_t bit) { bits[bit / 64] |= quint64(1) << (bit % 64); }
    template <size_t N>
    static bool IsSet(const quint64 (&bits)[N], size_t bit) { return (bits[bit / 64] >> (bit % 64)) & 1; }

    quint64 Chars[CharBits / 64] = {};
    quint64 Pairs[PairBits / 64] = {};
};

} // namespace

bool MarkSearchTexts(QString &text, QChar lead, const TReps &reps)
{
    TTextFilter filter(text);
    bool marked = false;
    for (int i = 0; i <= reps.LastEntry; ++i) {
        const TReplacements &entry = reps.Entry[size_t(i)];
        if (!KeyApplies(entry.Key, reps.Key) || entry.SearchString.isEmpty() || !filter.MayHold(entry.SearchString))
            continue;
        const QChar pair[2] = {lead, QChar(i + 32)};
        qsizetype at = 0;
        while ((at = text.indexOf(entry.SearchString, at)) >= 0) {
            text.replace(at, entry.SearchString.size(), pair, 2);
            filter.AddMark(text, at);
            at += 2;
            marked = true;
        }
    }
    return marked;
}

namespace {

void ReplaceMarks(QString &text, QChar lead, TReps &reps)
{
    QVarLengthArray<bool, RepsEntries> opening(reps.LastEntry + 1);
    std::fill(opening.begin(), opening.end(), true);
    bool smallRun = false;
    qsizetype at = 0;
    while ((at = text.indexOf(lead, at)) >= 0 && at + 1 < text.size()) {
        const int slot = text[at + 1].unicode() - 32;
        text.remove(at, 2);
        if (slot < 0 || slot > reps.LastEntry)
            continue;
        const TReplacements &entry = reps.Entry[size_t(slot)];
        if (entry.FontKind == fhSmallFontBegin) {
            opening[slot] = true;
            smallRun = true;
        } else if (entry.FontKind == fhSmallFontEnd) {
            opening[slot] = true;
            smallRun = false;
        }
        QString inserted;
        if (opening[slot]) {
            if (entry.FontKind == fhNormal || entry.FontKind == fhSmall || entry.FontKind == fhLarge)
                reps.FontKind = entry.FontKind;
            inserted = entry.FirstTime;
            if (entry.FontKind == fhSmallFontEnd)
                inserted += HtStgFont(reps.FontKind, smallRun);
        } else {
            if (entry.FontKind == fhSmall || entry.FontKind == fhLarge)
                reps.FontKind = fhNormal;
            inserted = entry.SecondTime;
            if (entry.FontKind == fhSmallFontEnd || smallRun)
                inserted += HtStgFont(reps.FontKind, smallRun);
        }
        opening[slot] = !opening[slot];
        text.insert(at, inserted);
        at += inserted.size();
    }
}

} // namespace

TReps &Reps()
{
    static TReps reps;
    return reps;
}

bool IsReservedSlot(int slot)
{
    const int c = slot + 32;
    return c == '[' || c == '\\' || c == ']' || c == '{' || c == '}' || c == 0xAB || c == 0xBB;
}

void HTClr()
{
    TReps &reps = Reps();
    reps.LastEntry = -1;
    reps.FontKind = fhNormal;
    for (TReplacements &entry : reps.Entry)
        entry = TReplacements();
}

void ResetReps() { Reps() = TReps(); }

void HTRep(TStringTypes key, const QString &search, const QString &first, const QString &second, TFontHandler fontKind)
{
    TReps &reps = Reps();
    if (search.isEmpty())
        IOLib::Signal(QStringLiteral("DllCalls:HTRep1 - Null input key"));
    ++reps.LastEntry;
    while (reps.LastEntry < RepsEntries && IsReservedSlot(reps.LastEntry)) {
        reps.Entry[size_t(reps.LastEntry)] = TReplacements();
        ++reps.LastEntry;
    }
    if (reps.LastEntry > RepsEntries - 1) {
        reps.LastEntry = RepsEntries - 1;
        IOLib::Signal(QStringLiteral("DllCalls:HTRep3 - Out of String Space"));
    }
    reps.Entry[size_t(reps.LastEntry)] = TReplacements{key, fontKind, search, first, second};
}

TStringTypes HTSelect(TStringTypes key)
{
    const TStringTypes previous = Reps().Key;
    Reps().Key = key;
    return previous;
}

QString HtStgFont(TFontHandler fontKind, bool smallRun)
{
    const TReps &reps = Reps();
    if (smallRun)
        return reps.SmallFont;
    switch (fontKind) {
    case fhNormal: return reps.NormalFont;
    case fhSmall: return reps.SmallFont;
    case fhLarge: return reps.LargeFont;
    default: return QString();
    }
}

namespace {

// What a text holds that the conversion has to look after; one pass over its
// backslashes, as most verses hold only a few codes.
struct TTextCodes {
    bool Italics = false;    // "\@"
    bool Break = false;      // "\break", or "*break" (which reads as one)
    bool Footnote = false;   // "\i1 "
};

// True when the text at Rest (Left characters) starts with Word.
template <size_t N>
bool StartsWith(const char16_t *rest, qsizetype left, const char16_t (&word)[N])
{
    constexpr qsizetype length = qsizetype(N) - 1;
    return left >= length && std::equal(word, word + length, rest);
}

TTextCodes CodesIn(const QString &text)
{
    TTextCodes codes;
    const QStringView view(text);
    const char16_t *chars = view.utf16();
    for (qsizetype at = view.indexOf(u'\\'); at >= 0 && at + 1 < view.size(); at = view.indexOf(u'\\', at + 1)) {
        const char16_t *rest = chars + at + 1;
        const qsizetype left = view.size() - at - 1;
        codes.Italics = codes.Italics || rest[0] == u'@';
        codes.Break = codes.Break || StartsWith(rest, left, u"break");
        codes.Footnote = codes.Footnote || StartsWith(rest, left, u"i1 ");
    }
    codes.Break = codes.Break || (view.contains(u'*') && view.contains(QLatin1String("*break")));
    return codes;
}

} // namespace

QString HTStr(const QString &source)
{
    TReps &reps = Reps();
    QString text = source;
    const TTextCodes codes = CodesIn(text);
    // A "\break" is no entry's business: it is hidden while the table works,
    // but the bold code followed by "break" is not a break.
    if (codes.Break) {
        text.replace(QStringLiteral("\\\\break"), QStringLiteral("~~break"));
        text.replace(QStringLiteral("\\break"), QStringLiteral("*break"));
        text.replace(QStringLiteral("~~break"), QStringLiteral("\\\\break"));
    }
    text = DLLVTxt::FormatStrongsNumbersInPsalmTitles(text);
    if (codes.Italics)
        text = DLLVTxt::FormatItalics(text);

    const QChar lead = ChooseLead(text, reps.LastEntry);
    // The lead is in the text only where a search text was marked.
    if (MarkSearchTexts(text, lead, reps))
        ReplaceMarks(text, lead, reps);

    if (codes.Break)
        text.replace(QStringLiteral("*break"), QStringLiteral("\\break"));
    // The footnote codes come from the table's own texts. A text that still
    // shares the source's characters was never changed: its codes are known.
    const bool unchanged = text.constData() == source.constData() && text.size() == source.size();
    if (!(unchanged ? codes.Footnote : CodesIn(text).Footnote))
        return text;
    const QString footnoteSize = Services::TextWindowQueries.GetFootNoteFontSize(KyvTypes::Opt.GetFontSize());
    text.replace(QStringLiteral("\\i1 \\{ \\i1 \\i0 ") + footnoteSize, QStringLiteral(" \\{"));
    text.replace(QStringLiteral("\\i1 \\i0 ") + footnoteSize + QChar(0xA0) + QStringLiteral("\\}\\i0 "),
                 QStringLiteral("\\}"));
    return text;
}

} // namespace DLLCalls
