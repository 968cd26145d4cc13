/*
 * Turns verse numbers read in Hebrew numbering into English ones by table lookup, and rewrites the
 * verse list of a parsed passage as a reference text. A short list of shifted runs is spread once
 * into a table indexed by verse number, and the first lookup builds it if nothing has done so
 * earlier. The conversion then takes two passes: the first maps each number and notes whether one
 * changed, the second decodes the mapped numbers and writes the text. Book, chapter and verse are
 * worked out by DLLCalls against the current default Bible.
 */
#include "engine/HebrewVerseMapping.h"

#include "core/Common.h"
#include "core/IOLibSignal.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "platform/StringList.h"

#include <QList>

namespace HebrewVerseMapping {

namespace {

// Where the Hebrew numbering differs: runs of Hebrew verse numbers shifted
// by a constant. Every number outside them maps to itself.
struct TShiftedRun {
    // Both ends belong to the run; the shift is added to the Hebrew number.
    int first, last, shift;
};

// The mapping is not one to one and cannot be run backwards: 930 maps to 929, while 929 lies in no
// run and maps to itself.
constexpr TShiftedRun ShiftedRuns[] = {
    {930, 961, -1},       {1712, 1739, 4},      {2115, 2144, 1},      {2851, 2873, 7},      {4246, 4258, -15},
    {4650, 4665, -1},     {5274, 5291, -1},     {5502, 5526, -1},     {5681, 5708, 1},      {7708, 7708, 1},
    {7774, 7788, -1},     {7841, 7862, -1},     {8513, 8555, -1},     {8880, 8897, -14},    {9376, 9376, -1},
    {9412, 9412, -1},     {9502, 9502, 1},      {9525, 9534, -1},     {9852, 9872, -1},     {10456, 10521, 15},
    {10726, 10755, -1},   {10758, 10761, -1},   {11213, 11229, 1},    {11477, 11490, 1},    {12361, 12377, 6},
    {12489, 12493, 1},    {12551, 12589, -1},   {13890, 13915, 8},    {13960, 13966, -1},   {13968, 13974, -1},
    {13976, 13986, -1},   {13988, 13996, -1},   {13998, 14013, -1},   {14015, 14022, -1},   {14024, 14042, -1},
    {14069, 14075, -1},   {14077, 14081, -1},   {14121, 14169, -1},   {14171, 14183, -1},   {14185, 14192, -1},
    {14194, 14205, -1},   {14207, 14236, -1},   {14322, 14332, -1},   {14334, 14356, -1},   {14391, 14411, -1},
    {14441, 14451, -1},   {14493, 14513, -1},   {14515, 14526, -1},   {14528, 14543, -1},   {14545, 14556, -1},
    {14558, 14567, -1},   {14574, 14598, -1},   {14600, 14615, -1},   {14617, 14626, -1},   {14628, 14635, -1},
    {14637, 14649, -1},   {14651, 14669, -1},   {14694, 14694, -1},   {14695, 14711, -2},   {14713, 14713, -1},
    {14714, 14720, -2},   {14722, 14726, -1},   {14728, 14728, -1},   {14729, 14733, -2},   {14735, 14756, -1},
    {14758, 14769, -1},   {14771, 14780, -1},   {14782, 14791, -1},   {14793, 14808, -1},   {14810, 14810, -1},
    {14811, 14820, -2},   {14822, 14828, -1},   {14830, 14840, -1},   {14842, 14851, -1},   {14853, 14861, -1},
    {14863, 14874, -1},   {14896, 14901, -1},   {14903, 14936, -1},   {14938, 14972, -1},   {14974, 14977, -1},
    {15074, 15082, -1},   {15084, 15094, -1},   {15096, 15114, -1},   {15201, 15218, -1},   {15220, 15234, -1},
    {15244, 15260, -1},   {15262, 15272, -1},   {15274, 15285, -1},   {15311, 15327, -1},   {15329, 15379, -1},
    {15414, 15427, -1},   {15524, 15550, -1},   {15745, 15756, -1},   {16266, 16277, -1},   {16289, 16294, -1},
    {17399, 17417, 1},    {17629, 17641, -1},   {17831, 17850, 1},    {18886, 18897, 1},    {19177, 19201, 1},
    {20946, 20977, -5},   {21839, 21872, 3},    {21907, 21934, -1},   {22107, 22129, -2},   {22254, 22267, -1},
    {22284, 22292, -1},   {22345, 22349, -5},   {22550, 22559, -1},   {22635, 22648, 1},    {22701, 22713, -1},
    {22901, 22913, -4},
};

QList<qint16> &Table()
{
    // An empty list means the table has not been built yet, which the lookup tests for.
    static QList<qint16> table;
    return table;
}

// One verse of the default Bible written for the rebuilt reference.
struct TWrittenVerse {
    int book = 0, chapter = 0, verse = 0;
};

TWrittenVerse Decoded(int n)
{
    const TNotePtr bible = KyvTypes::CurrentBibleVersion;
    return {DLLCalls::ReferenceToBookNumber(VSN, bible, n), DLLCalls::ReferenceToChapterNumber(VSN, bible, n),
            DLLCalls::ReferenceToVerseNumber(VSN, bible, n)};
}

QString FullReference(int n) { return DLLCalls::VrsToRef(VSN, KyvTypes::CurrentBibleVersion, n, fmXref); }

} // namespace

void InitializationHebrewVerseMapping()
{
    QList<qint16> &table = Table();
    // One entry more than there are verses, so that a verse number is its own index; entry 0 is
    // not used for a verse.
    table.resize(MappedVerses + 1);
    for (int n = 0; n <= MappedVerses; ++n)
        table[n] = qint16(n);
    // The runs overwrite the identity values, so they must come second: {1712, 1739, 4} turns
    // entry 1712 into 1716 and entry 1739 into 1743.
    for (const TShiftedRun &run : ShiftedRuns)
        for (int n = run.first; n <= run.last; ++n)
            table[n] = qint16(n + run.shift);
}

int MapHebrewVerseNumberToEnglishVerseNumber(int n)
{
    // A range dash (0) is refused here too, so callers must keep dashes away from this function.
    if (n < 1 || n > MappedVerses)
        throw ERangeError(QStringLiteral("HebrewVerseMapping: verse %1 outside 1..%2").arg(n).arg(MappedVerses));
    if (Table().isEmpty())
        InitializationHebrewVerseMapping();
    return Table()[n];
}

bool IsHebrewVerseMapping(TStringList &lines)
{
    bool removed = false;
    // Going from the end keeps the indexes of the lines still to be visited valid after a
    // deletion.
    for (int i = lines.Count() - 1; i >= 0; --i) {
        if (Common::PosText(QStringLiteral("/mapheb"), lines.Strings(i)) > 0) {
            lines.Delete(i);
            removed = true;
        }
    }
    return removed;
}

void ConvertHebrewVerseNumberToEnglishVerseNumbering(const THT &passage, const QString &reference, QString &result)
{
    // Result is emptied before Reference is read, so the two must not be the same string. An empty
    // list leaves Result empty.
    result.clear();
    const TVerseListArray &list = passage.xrefs;
    if (list.isEmpty() || list[0] <= 0)
        return;
    // The count is not taken beyond what the list really holds: a count of 5 in a list of four
    // elements gives 3.
    const int count = qMin<int>(list[0], int(list.size()) - 1);
    TVerseListArray english{count};
    bool changed = false;
    for (int i = 1; i <= count; ++i) {
        const int n = list[i];
        if (n == 0) {
            english.append(0);
            continue;
        }
        // Tested before the lookup, which would throw. One bad number gives up the whole passage
        // instead of leaving a partly converted reference.
        if (n < 1 || n > MappedVerses) {
            IOLib::SignalContinue(
                QStringLiteral("HebrewVerseMapping.ConvertHebrewVerseNumberToEnglishVerseNumbering Range Check for passage <") +
                reference + QStringLiteral("> Process manually. "));
            result = reference + QStringLiteral(" ???");
            return;
        }
        const int mapped = MapHebrewVerseNumberToEnglishVerseNumber(n);
        changed = changed || mapped != n;
        english.append(mapped);
    }
    // With no number changed, the reference keeps its own spelling and is not written anew.
    if (!changed) {
        result = reference;
        return;
    }
    // The verse before a dash stays in "previous", so the end of a range is compared with its
    // start and repeats only what differs.
    TWrittenVerse previous;
    bool afterDash = false;
    for (int i = 1; i <= count; ++i) {
        const int n = english[i];
        if (n == 0) {
            result += u'-';
            afterDash = true;
            continue;
        }
        const TWrittenVerse verse = Decoded(n);
        // The first verse and each change of book are written in full.
        if (i == 1 || verse.book != previous.book)
            result += (i == 1 ? QString() : QStringLiteral(" ")) + FullReference(n);
        else if (verse.chapter == previous.chapter)
            // After a dash the verse alone closes the range ("Ps 3:1-8"),
            // where a comma would read as a list.
            result += (afterDash ? QString() : QStringLiteral(",")) + QString::number(verse.verse);
        else
            result += u' ' + QString::number(verse.chapter) + u':' + QString::number(verse.verse);
        previous = verse;
        afterDash = false;
    }
    // A range ending in another chapter or book was written with a blank after its dash: "-" and "
    // 4:2" become "-4:2".
    result.replace(QStringLiteral("- "), QStringLiteral("-"));
}

} // namespace HebrewVerseMapping
