// Decoding an entry's word codes, with the footnote, variant and part filters.
#include "engine/DLLVTxt.h"
#include "engine/DLLVTxtCodes.h"

#include "core/IOLibSignal.h"
#include "core/NeighbourServices.h"
#include "engine/BibleFil.h"
#include "engine/DLLInit.h"
#include "engine/DLLVrsn.h"

#include <algorithm>
#include <array>

using namespace ModuleLayout;

namespace DLLVTxt {

namespace {

constexpr qint32 MaxStrongs = 8853;
constexpr qint32 FootnoteCode = 0;
constexpr int MaxParts = 3;

TKyv &Kyv() { return DLLVrsn::MdsPtr->Kyv; }
const TDBControl &Version() { return *DLLVrsn::MdsPtr->Version; }

// The variant reading the options show: 1 the first, 2 the second.
quint8 ChosenVariant(TDataBaseOptions options) { return options.Contains(dbVariants) ? 2 : 1; }

// The variant filter: a variant code moves the state on (no variant, first
// reading, second reading) and is not shown; other codes are shown outside a
// variant or inside the chosen reading.
bool VariantShown(qint32 c, TKyv &kyv, quint8 chosenVariant)
{
    if (c == VariantCode) {
        kyv.varcnt = quint8((kyv.varcnt + 1) % 3);
        return false;
    }
    return kyv.varcnt == 0 || kyv.varcnt == chosenVariant;
}

// The footnote filter in front of the variant filter: a footnote code opens
// or closes a footnote and is not shown.
bool FootNoteShown(qint32 c, TKyv &kyv, bool footNotesShown, quint8 chosenVariant)
{
    if (c == FootnoteCode) {
        kyv.ftcnt = quint8(kyv.ftcnt ^ 1u);
        return false;
    }
    return VariantShown(c, kyv, chosenVariant) && (kyv.ftcnt == 0 || footNotesShown);
}

// A window of Text.Dat: verses are mostly read in order, so one read serves
// the verses that follow. It belongs to one open module and its file.
struct TTextWindow {
    const TMds *Owner = nullptr;
    qint32 Selections = 0;
    QString Folder;
    qint64 FileSize = -1;
    qint64 Start = 0;
    QByteArray Bytes;
};
constexpr qint64 TextWindowSize = 64 * 1024;

// The window of the current module; versions shown side by side keep one each.
TTextWindow &WindowOf(const TMds *mds)
{
    static std::array<TTextWindow, 4> windows;
    static size_t next = 0;
    for (TTextWindow &w : windows)
        if (w.Owner == mds)
            return w;
    TTextWindow &w = windows[next];
    next = (next + 1) % windows.size();
    w = TTextWindow();
    return w;
}

QByteArrayView ReadEntryBytes(quint32 n)
{
    TTextWindow &window = WindowOf(DLLVrsn::MdsPtr);
    const TKyv &kyv = Kyv();
    qint32 offset = 0;
    qint64 length = DLLVrsn::ReadNdx(n, ftTextNdx, offset);
    qint64 start = quint32(offset);
    if (kyv.LargeTextFileIndex) {
        start *= 2;
        length *= 2;
    }
    const qint64 fileSize = kyv.FileSize[ftText];
    const TMds *mds = DLLVrsn::MdsPtr;
    // A record opened again at the same address counts its selections afresh.
    const bool sameFile = window.Owner == mds && mds->Mdsct >= window.Selections && window.FileSize == fileSize &&
                          window.Folder == kyv.Folder;
    window.Selections = mds->Mdsct;
    if (!sameFile || start < window.Start || start + length > window.Start + window.Bytes.size()) {
        // ReadNdx has checked that the entry lies inside the file.
        const qint64 count = qMin(qMax(TextWindowSize, length), fileSize - start);
        window.Owner = DLLVrsn::MdsPtr;
        window.Folder = kyv.Folder;
        window.FileSize = fileSize;
        window.Start = start;
        window.Bytes.resize(count);
        DLLVrsn::DRead(ftText, count, window.Bytes.data(), start);
    }
    return QByteArrayView(window.Bytes.constData() + (start - window.Start), length);
}

// The marks grow with zeros: the room they grow into may still hold another
// entry's marks (a shrunk array keeps its room) or memory never written, and
// the marks are cleared only after one has been set.
void SizeMarks(qsizetype size) { DLLInit::TextArea.Markers.resize(size); }

// The code arrays hold at least twice the entry's bytes, and go back to their
// first size after a very long entry.
void SizeCodeArrays(qint64 length)
{
    TTextArea &area = DLLInit::TextArea;
    const qint64 wanted = 2 * length;
    if (area.verse_data.size() - 1 < wanted) {
        area.verse_data.resize(wanted);
        SizeMarks(wanted);
    } else if (wanted < VerseArraySize && area.verse_data.size() > VerseArraySize + 1) {
        area.verse_data.resize(VerseArraySize);
        SizeMarks(VerseArraySize);
    }
    if (area.verse_data.size() < 2) {
        area.verse_data.resize(VerseArraySize);
        SizeMarks(VerseArraySize);
    }
}

// Keeps the codes of one entry, part by part.
class TCodeFilter {
public:
    TCodeFilter(TNoteType noteType, TNotePtr notePtr, int n)
        : noteType_(noteType), notePtr_(notePtr), n_(n), codes_(DLLInit::TextArea.verse_data), kyv_(Kyv())
    {
        const TDBControl &v = Version();
        options_ = kyv_.Options;
        literal_ = options_.Contains(dbGrammarSymbols) && Services::SearchQueries.IsLiteral(noteType, notePtr);
        mark_ = kyv_.version_mark < v.HotTokensBase() ? kyv_.version_mark : -1;
        strongsFrom_ = FirstStrongsCode();
        highestWord_ = qint64(kyv_.indexsize) + 256;
        legacy_ = DLLVrsn::MdsPtr->Version->LegacyVersion;
        footNotesShown_ = options_.Contains(dbFootNotes);
        variantChosen_ = ChosenVariant(options_);
        data_ = codes_.data();
        room_ = codes_.size();
    }

    // The codes of one run of Text.Dat, decoded and kept in turn. Most codes
    // are words or punctuation well inside the module's range, outside any
    // footnote or variant, with room to keep them: they are kept at once,
    // with what that needs held in locals (the kept codes are written through
    // a pointer the compiler cannot tell apart from the filter's own fields).
    // The rest go through every rule.
    bool TakeRun(QByteArrayView run, TCodeWidth width, QString &why)
    {
        int kept = kept_;
        qint32 *data = nullptr;
        // The codes kept at once, outside footnotes and variants: 1..127 (no
        // footnote or variant code, no part mark) and the words from 256 on
        // below the Strong's codes, both up to the highest word; each range
        // tested with one unsigned comparison. Inside a footnote or a variant
        // both ranges are empty. The last place of the array is left for the
        // slow way, which grows it.
        const qint64 highest = highestWord_;
        const qint64 wordsTo = std::min(highest, strongsFrom_ - 1);
        const qint32 mark = mark_;
        const quint32 allWords = wordsTo >= 256 && mark < 256 ? quint32(wordsTo - 255) : 0u;
        const quint32 allSmall = quint32(std::clamp<qint64>(highest, 0, 127));
        quint32 wordSpan = 0, smallSpan = 0;
        qsizetype room = 0;
        auto refresh = [&] {
            const bool outsideNotes = (kyv_.ftcnt | kyv_.varcnt) == 0;
            wordSpan = outsideNotes ? allWords : 0u;
            smallSpan = outsideNotes ? allSmall : 0u;
            data = data_;
            room = room_;
        };
        refresh();
        const bool taken = ForEachTextCode(run, width, [&](qint32 c) {
            const bool inRange = quint32(c) - 256u < wordSpan ||
                                 (quint32(c) - 1u < smallSpan && c != VariantCode && c != mark);
            if (inRange && kept + 1 < room) [[likely]] {
                data[++kept] = c;
                return;
            }
            kept_ = kept;
            TakeAny(c);
            kept = kept_;
            refresh();
        }, why);
        kept_ = kept;
        return taken;
    }

    void Finish()
    {
        if (!PartSelected(part_))
            kept_ = partStart_;
        // Through the array's own pointer: the list's writing subscript checks for sharing every time.
        qint32 *const codes = codes_.data();
        if (kept_ > 0 && codes[kept_] == mark_)
            --kept_;
        const TKyv &kyv = Kyv();
        if (!Version().NotesDataBaseFlg() && kyv.EndOfRecordMark >= 0) {
            const qint32 endMark = kyv.EndOfRecordMark;
            int out = 0;
            for (int i = 1; i <= kept_; ++i)
                if (codes[i] != endMark)
                    codes[++out] = codes[i];
            kept_ = out;
        }
        codes[0] = kept_;
    }

private:
    Q_DECL_COLD_FUNCTION void TakeAny(qint32 c)
    {
        if (c < 0 || c > highestWord_ || (c >= 128 && c <= 255) || c >= strongsFrom_) [[unlikely]] {
            c = Checked(c);
            if (c < 0)
                return;
        }
        if (!Shown(c))
            return;
        if (kept_ + 1 >= room_) [[unlikely]] {
            codes_.resize(codes_.size() * 2);
            SizeMarks(codes_.size());
            data_ = codes_.data();
            room_ = codes_.size();
        }
        data_[++kept_] = c;
        if (c == mark_)
            ClosePart();
    }

    QString Location() const { return ErrorLocation(noteType_, notePtr_, n_); }

    // The code, or -1 when it is a Strong's code the options hide.
    qint32 Checked(qint32 c) const
    {
        const TDBControl &v = Version();
        if (!IsStrongsCode(c)) {
            if (c > Kyv().indexsize + 256)
                IOLib::Signal(QStringLiteral("DLLVrsn:Getext1 - Word Number too large at ") + Location());
            if (c >= 128 && c <= 255)
                IOLib::Signal(QStringLiteral("DLLVrsn:Getext2 - Word Number > 127 & < 256 at ") + Location());
            if (c < 0)
                IOLib::Signal(QStringLiteral("DLLVrsn:Getext3 - Word Number < 0"));
            return c;
        }
        if (c > v.StrongsBase() + MaxStrongs) {
            IOLib::SignalContinue(QStringLiteral("DLLVrsn:Getext4 - Strongs number > ") + QString::number(MaxStrongs) +
                                  QStringLiteral(" at ") + Location());
            c = v.StrongsBase() + MaxStrongs;
        }
        return options_.Contains(dbStrongs) ? c : -1;
    }

    bool Shown(qint32 c) const
    {
        if (legacy_ && c == VariantCode)
            return true;
        // FootNote, with the options looked up once.
        const bool passes = FootNoteShown(c, kyv_, footNotesShown_, variantChosen_);
        return passes || literal_;
    }

    bool PartSelected(int part) const { return (Kyv().selver >> part) & 1u; }

    void ClosePart()
    {
        if (!PartSelected(part_))
            kept_ = partStart_;
        partStart_ = kept_;
        if (++part_ >= MaxParts)
            IOLib::Signal(QStringLiteral("DLLVrsn:Getext5 - More than ") + QString::number(MaxParts) +
                          QStringLiteral(" parts in a combined record at ") + Location());
    }

    TNoteType noteType_;
    TNotePtr notePtr_;
    int n_;
    TVerseCodes &codes_;
    TKyv &kyv_;
    qint32 *data_ = nullptr;   // codes_'s own, detached when taken
    qsizetype room_ = 0;
    qint64 strongsFrom_ = 0;
    qint64 highestWord_ = 0;
    bool legacy_ = false;
    bool footNotesShown_ = false;
    quint8 variantChosen_ = 1;
    TDataBaseOptions options_;
    bool literal_ = false;
    qint32 mark_ = -1;
    int kept_ = 0;
    int partStart_ = 0;
    int part_ = 0;
};

void DecodeInto(QByteArrayView run, TCodeFilter &filter)
{
    const TDBControl &v = Version();
    QString why;
    if (!filter.TakeRun(run, CodeWidthOf(v.LargeDatabaseFlg(), v.MediumDataBaseFlg()), why))
        DLLVrsn::SignalDamaged(ftText, QStringLiteral("DLLVrsn:Getext"), why);
}

} // namespace

bool Variants(qint32 wordCode)
{
    TKyv &kyv = Kyv();
    return VariantShown(wordCode, kyv, ChosenVariant(kyv.Options));
}

bool FootNote(qint32 wordCode)
{
    TKyv &kyv = Kyv();
    return FootNoteShown(wordCode, kyv, kyv.Options.Contains(dbFootNotes), ChosenVariant(kyv.Options));
}

void Getext(TNoteType noteType, TNotePtr notePtr, int n)
{
    DLLInit::CurrentRef.verse_no = n;
    const QByteArrayView run = ReadEntryBytes(quint32(n));
    SizeCodeArrays(run.size());
    TKyv &kyv = Kyv();
    kyv.ftcnt = 0;
    kyv.varcnt = 0;
    TCodeFilter filter(noteType, notePtr, n);
    DecodeInto(run, filter);
    filter.Finish();
}

} // namespace DLLVTxt
