// What the display asks of the notes: bold references of verses that have a
// note in the user's commentary, refreshing the windows after the user's
// note set changed, and the extract of a long note around search hits.
#include "engine/DLLNotes.h"

#include "core/NeighbourServices.h"
#include "engine/BibleFil.h"
#include "engine/DLLVrsn.h"

#include <limits>

namespace DLLNotes {

namespace {

constexpr int ExtractParagraphs = 4;
constexpr int ExtractMaxCodes = 300;
constexpr qint32 Deleted = std::numeric_limits<qint32>::min();

TNotePtr DefaultCommentary()
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    return catalogue ? catalogue->GetModuleDefault(NTS) : -1;
}

// Marks the kept paragraphs' surroundings as deleted; the count of
// paragraphs kept.
int MarkExtract(QList<qint32> &codes, const QList<qint32> &hits, qint32 separator)
{
    const int count = codes.value(0);
    int keptEnd = 0; // last slot of the last kept paragraph
    int kept = 0;
    for (int i = 1; i <= count && kept < ExtractParagraphs; ++i) {
        if (hits.value(i) != 1 || i <= keptEnd)
            continue;
        int start = i;
        while (start - 1 > keptEnd && codes[start - 1] != separator)
            --start;
        int end = i;
        while (end < count && codes[end] != separator)
            ++end;
        for (int j = keptEnd + 1; j < start; ++j)
            codes[j] = Deleted;
        if (kept > 0 && start == keptEnd + 1 && codes[keptEnd] == separator)
            codes[keptEnd] = Deleted; // touching paragraphs run on
        keptEnd = end;
        ++kept;
    }
    if (kept > 0)
        for (int j = keptEnd + 1; j <= count; ++j)
            codes[j] = Deleted;
    return kept;
}

} // namespace

QString NoteHighLight(const QString &text, int verse, bool force)
{
    const TNotePtr commentary = DefaultCommentary();
    const bool hasNote = commentary >= 0 && NoteMTst(NTS, commentary, NoteMap(NTS, commentary, verse));
    if (!hasNote && !force)
        return text;
    return QStringLiteral("\\\\") + text + QStringLiteral("\\\\");
}

void NoteHighLightForms(TNoteType noteType, TNotePtr notePtr)
{
    if (IsNoteHightlightModule(noteType, notePtr))
        Services::TextWindowQueries.MdiRefresh(7);
}

void NoteSearchExtract(QList<qint32> &codes, QList<qint32> &hits, qint32 separator)
{
    if (codes.isEmpty() || MarkExtract(codes, hits, separator) == 0)
        return;
    QList<qint32> keptCodes{0};
    QList<qint32> keptHits{0};
    for (int i = 1; i <= codes.value(0); ++i) {
        if (codes[i] == Deleted)
            continue;
        keptCodes << codes[i];
        keptHits << hits.value(i);
    }
    if (keptCodes.size() < 2 || keptCodes[1] != separator) {
        keptCodes.insert(1, separator);
        keptHits.insert(1, 0);
    }
    if (keptCodes.size() - 1 > ExtractMaxCodes) {
        keptCodes.resize(ExtractMaxCodes + 1);
        keptHits.resize(ExtractMaxCodes + 1);
    }
    if (keptCodes.last() != separator) {
        keptCodes.last() = separator;
        keptHits.last() = 0;
    }
    keptCodes[0] = qint32(keptCodes.size() - 1);
    keptHits[0] = keptCodes[0];
    codes = keptCodes;
    hits = keptHits;
}

void NoteSearchExtract(TNoteType, QList<qint32> &codes, QList<qint32> &hits)
{
    const qint32 separator = DLLVrsn::MdsPtr ? DLLVrsn::MdsPtr->Kyv.EndOfRecordMark : -1;
    NoteSearchExtract(codes, hits, separator);
}

} // namespace DLLNotes
