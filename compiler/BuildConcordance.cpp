/*
 * Collects the words of a merge and writes them out as three sorted lists. Initialization must
 * come first: it clears the shared lists and splits the reference of every verse of the build
 * record once, so that later work only looks places up by verse number. Each entry is then sorted
 * into pending, excluded and summary lists, and the costly reference texts are left to the final
 * step, which makes them in parallel, sorts, saves and clears. Discard is the other way to end,
 * and without an active build entries are ignored.
 */
#include "compiler/BuildConcordance.h"

#include "compiler/BuildServices.h"
#include "compiler/ParallelWork.h"
#include "core/UniCode.h"
#include "engine/BibleDat.h"

#include <algorithm>
#include <vector>

using namespace BuildServices;

namespace BuildConcordance {

namespace {

struct TPlace {
    QString Book;
    QString Chapter;
    QString Verse;
};

// A listed word whose references are still to be written.
struct TPending {
    QString Word;
    QList<qint32> Verses;
};

// The state between initialization and the final or discarding step. It has no lock: entries must
// be added from one thread at a time, and the final step's workers only read Places and Pending.
struct TLists {
    bool Active = false;
    QList<TPlace> Places;
    std::vector<TPending> Pending;
    QStringList Entries, Excluded, Summary;
};

TLists &lists()
{
    static TLists l;
    return l;
}

// A verse's place, split from its reference text ("1 Jn 3:16").
TPlace placeOf(const TDBControl &module, qint32 verse)
{
    const QString reference = VrsToRef(module, verse, 1);
    // The last blank is the separator, since a book name may itself contain one. Without a blank
    // the book stays empty, and without a colon the chapter does.
    const int blank = int(reference.lastIndexOf(u' '));
    TPlace place;
    place.Book = blank < 0 ? QString() : reference.left(blank);
    const QString rest = reference.mid(blank + 1);
    const int colon = int(rest.indexOf(u':'));
    place.Chapter = colon < 0 ? QString() : rest.left(colon);
    place.Verse = colon < 0 ? rest : rest.mid(colon + 1);
    return place;
}

// The places of every verse of a module, split once per build.
using TPlaces = QList<TPlace>;

TPlaces placesOf(const TDBControl &module)
{
    const qint32 total = qMax(module.TotalVerses(), 0);
    // One element more than there are verses, so that a verse number is its own index; element 0
    // stays empty. A negative total counts as none.
    TPlaces places(total + 1);
    for (qint32 v = 1; v <= total; ++v)
        places[v] = placeOf(module, v);
    return places;
}

// Writes runs as they close. For Ge 1:1, 1:2, 1:3 and 1:5, verse 1 writes "Ge 1:1", verses 2 and 3
// only move the end of the run, and verse 5 first closes it with "-3" and then adds ",5". The
// numbers must ascend for runs to be found.
QString references(const TPlaces &places, const QList<qint32> &verses)
{
    QString out, book, chapter;
    qint32 runStart = -1, previous = -1;
    auto closeRun = [&]() {
        // A run of one verse has the same start and end and gets no dash.
        if (runStart >= 0 && previous != runStart)
            out += u'-' + places[previous].Verse;
    };
    for (qint32 verse : verses) {
        // Numbers outside the module are skipped without ending the open run.
        if (verse < 1 || verse >= places.size())
            continue;
        const TPlace &place = places[verse];
        // Consecutive numbers are not enough: the last verse of one chapter and the first of the
        // next follow each other, but must not form one range.
        if (verse == previous + 1 && place.Book == book && place.Chapter == chapter) {
            previous = verse;
            continue;
        }
        closeRun();
        if (out.isEmpty() || place.Book != book)
            out += (out.isEmpty() ? QString() : QStringLiteral(" ")) + place.Book + u' ' + place.Chapter + u':';
        else if (place.Chapter != chapter)
            out += u' ' + place.Chapter + u':';
        else
            out += u',';
        out += place.Verse;
        book = place.Book;
        chapter = place.Chapter;
        runStart = previous = verse;
    }
    closeRun();
    return out;
}

void sortByText(QStringList &list)
{
    // A stable sort keeps the order of arrival for words that compare equal, so the output is the
    // same from run to run.
    std::stable_sort(list.begin(), list.end(),
                     [](const QString &a, const QString &b) { return UniCode::SysCompareText(a, b) < 0; });
}

} // namespace

QString VerseReferences(const TDBControl &module, const QList<qint32> &verses)
{
    return references(placesOf(module), verses);
}

void BuildConcordanceInitialization()
{
    lists() = TLists();
    lists().Active = true;
    lists().Places = placesOf(BuildRecord());
}

void BuildCondanceEntry(const QString &word, const QList<qint32> &verses)
{
    TLists &l = lists();
    if (!l.Active || word.isEmpty() || !UniCode::IsAlpha(word))
        return;
    const int count = int(verses.size());
    const QString counted = FmtDec(count) + u' ' + word;
    // With the limit of 2000, a word in 2000 verses is still listed, while one in 2001 or in none
    // goes to the excluded list. Either way it appears in the summary.
    if (count < 1 || count > kMostVerses) {
        l.Excluded << counted;
    } else {
        // A copy of its own size: the merge reuses its list for the next word.
        l.Pending.push_back({word, QList<qint32>(verses.cbegin(), verses.cend())});
    }
    l.Summary << counted;
}

bool BuildConcordanceFinal()
{
    TLists &l = lists();
    if (!l.Active)
        return true;
    // Every word's references are written on their own and kept in the
    // merge's order, which the stable sorts below keep for words equal but for case.
    QList<QString> entries(qsizetype(l.Pending.size()));
    // The pointer is taken before the threads start, so the list's copy-on-write check happens
    // once and each worker then writes only its own element.
    QString *entry = entries.data();
    ParallelWork::ForEach(int(l.Pending.size()), [&l, entry](int i) {
        const TPending &pending = l.Pending[size_t(i)];
        const QString text = references(l.Places, pending.Verses);
        entry[i] = text.isEmpty() ? pending.Word : pending.Word + u' ' + text;
    });
    l.Pending = {};
    l.Entries = std::move(entries);
    QStringList *sorted[] = {&l.Entries, &l.Excluded, &l.Summary};
    ParallelWork::ForEach(3, [&sorted](int i) { sortByText(*sorted[i]); });
    const QString folder = UserDataFolder();
    const bool saved = SaveToFile(l.Entries, folder + "ConcordanceEntries.Txt")
        && SaveToFile(l.Excluded, folder + "ConcordanceExcludedItemsWithCounts.Txt")
        && SaveToFile(l.Summary, folder + "ConcordanceSummaryWithCounts.Txt");
    // The lists are freed and made inactive even when saving failed, so a second call finds
    // nothing to do and returns true.
    l = TLists();
    return saved;
}

void BuildConcordanceDiscard()
{
    lists() = TLists();
}

} // namespace BuildConcordance
