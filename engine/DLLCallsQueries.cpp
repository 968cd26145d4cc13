// The engine calls for module queries, the Strong's flag table and note
// navigation (unit DLLCalls).
#include "engine/DLLCalls.h"

#include "core/DllMisc.h"
#include "core/NeighbourServices.h"
#include "core/UniCode.h"
#include "core/WinSysNames.h"
#include "engine/BibleDat.h"
#include "engine/BibleFilNoteControl.h"
#include "engine/DLLInit.h"
#include "engine/DLLNotes.h"
#include "engine/DLLVrsn.h"
#include "platform/StringList.h"

#include <QFile>
#include <QtEndian>

#include <cstdlib>

namespace DLLCalls {

namespace {

// Reads through MdsPtr on each call, so a module must be selected with SetMdsPtr first, and a
// reference kept across another selection still names the earlier module's record.
const TDBControl &Version() { return *DLLVrsn::MdsPtr->Version; }

// The Strong's flag table: the last Hebrew and Greek numbers returned, then
// one flag byte per Hebrew number 0..9000 and per Greek number 0..6000.
constexpr int LastHebrewOffset = 0;
constexpr int LastGreekOffset = 4;
constexpr int HebrewFlagsOffset = 8;
constexpr int HighestHebrew = 9000;
// The Greek flags start right behind the Hebrew ones: 8 + 9000 + 1 = 9009. Number 6000 then sits
// at byte 15009, the last of 15010. Changing a highest number moves these offsets, which the
// assertion below ties to the table's declared size.
constexpr int GreekFlagsOffset = HebrewFlagsOffset + HighestHebrew + 1;
constexpr int HighestGreek = 6000;
static_assert(GreekFlagsOffset + HighestGreek + 1 == StrongsFlagTableSize);

// The byte order is fixed, so the stored numbers read the same on every machine; WriteLast must
// keep to it.
qint32 ReadLast(const TStrongsFlags &table, int offset)
{
    return qFromLittleEndian<qint32>(table.constData() + offset);
}

void WriteLast(TStrongsFlags &table, int offset, qint32 value)
{
    qToLittleEndian<qint32>(value, table.data() + offset);
}

// Resumes one past the last number returned and remembers each find. With flags at 5 and 12 and a
// last number of -1, successive calls give 5, then 12, then false. A false result leaves both
// number and the stored position as they were.
bool NextMarked(TStrongsFlags &table, int lastOffset, int flagsOffset, int highest, int &number)
{
    for (int n = qMax(ReadLast(table, lastOffset) + 1, 0); n <= highest; ++n) {
        if (table.at(flagsOffset + n) != 0) {
            number = n;
            WriteLast(table, lastOffset, n);
            return true;
        }
    }
    return false;
}

// The storage code is read while the catalogue stands on the record, and access is ended whether
// or not the module was found.
TDataBaseType StorageOf(TNoteType noteType, TNotePtr notePtr)
{
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    const TDataBaseType storage = catalogue.FindModuleType(noteType, notePtr) ? catalogue.GetModuleDBCode() : dbUndefined;
    catalogue.EndAccess();
    return storage;
}

// Greek lexicon numbers that are no entries.
bool IsSkippedGreek(int n) { return n == 2717 || (n >= 3203 && n <= 3302); }

// The first line of a topic: "" when it cannot be read.
QString FirstLine(TNoteType noteType, TNotePtr notePtr, int n)
{
    TStringList lines;
    if (!DLLNotes::NoteRead(noteType, notePtr, n, lines))
        return QString();
    // Leading blank lines are passed over, and a topic of blank lines alone gives the same empty
    // result as an unreadable one.
    for (int i = 0; i < lines.Count(); ++i)
        if (!lines.Strings(i).trimmed().isEmpty())
            return lines.Strings(i).trimmed();
    return QString();
}

// Finds the neighbouring topic that has text of its own, following first lines of the form "next
// 20" to the topic they name. Each move, whether to a neighbour or along such a line, uses up one
// of count steps, so topics that point at each other cannot loop for ever. With count 3, a
// neighbour saying "next 20" costs two steps and topic 20 is returned if it has text.
int NextTopic(TNoteType noteType, TNotePtr notePtr, int noteNmbr, int count, bool forward)
{
    int limit = 99997;
    if (StorageOf(noteType, notePtr) == dbBinary) {
        SetMdsPtr(noteType, notePtr, {}, 15);
        limit = Version().TotalVerses() - 1;
    }
    int n = noteNmbr;
    for (int steps = 0; steps < count;) {
        n = DLLNotes::NoteIncr(n, forward, limit);
        ++steps;
        for (;;) {
            const QString line = FirstLine(noteType, notePtr, n);
            // An empty topic ends the inner loop only; the outer loop then moves on to the next
            // neighbour while steps remain.
            if (line.isEmpty())
                break;
            if (UniCode::ToLower(DllMisc::Token(line, 1)) != QLatin1String("next"))
                return n;
            bool ok = false;
            const int target = DllMisc::Token(line, 2).toInt(&ok, 10);
            // A target that is no number, or a used-up step count, stops the following of links.
            // In the first case the search goes on from the topic holding the bad line.
            if (!ok || steps >= count)
                break;
            n = target;
            ++steps;
        }
    }
    // Nothing was found within count steps, so the plain neighbour of the starting topic is the
    // answer. With a limit of 0 there is no other topic to go to, and a neighbour of 0 is turned
    // into -1.
    const int next = DLLNotes::NoteIncr(noteNmbr, forward, limit);
    return next == 0 && limit == 0 ? -1 : next;
}

// Walks the verse numbers of the default Bible, not of the commentary, until NoteMTst finds a
// note. Returning the starting number means that no other verse had one.
int NextCommentaryVerse(TNoteType noteType, TNotePtr notePtr, int noteNmbr, bool forward)
{
    SetMdsPtr(VSN, KyvTypes::CurrentBibleVersion, {}, 104);
    const int total = Version().TotalVerses();
    int n = noteNmbr;
    for (int steps = 0; steps < total - 1;) {
        n = DLLNotes::NoteIncr(n, forward, total);
        // Number 0 is no verse: it is stepped over without being counted, so that the step limit
        // covers real verses only.
        if (n == 0)
            continue;
        ++steps;
        if (n == noteNmbr)
            return noteNmbr;
        if (NoteMTst(noteType, notePtr, n))
            return n;
    }
    return noteNmbr;
}

} // namespace

// The module stays selected after the call; later code that relies on the selected module has to
// select its own again.
TCodePage CodePage(TNoteType noteType, TNotePtr notePtr)
{
    SetMdsPtr(noteType, notePtr, {}, 11);
    return Version().CodePage();
}

// Gathers the module's properties into one set of bits. A module that cannot be selected gives 0,
// the same as a module with none of them.
quint8 VrsAttr(TNoteType noteType, TNotePtr notePtr)
{
    if (!SetMdsPtr(noteType, notePtr, {}, -28))
        return 0;
    const TDBControl &v = Version();
    quint8 flags = 0;
    if (v.StrongsNumbersFlg())
        flags |= vaStrongs;
    if (v.ReverseTextFlg())
        flags |= vaReversed;
    if (v.CaseSensitiveSearchesFlg())
        flags |= vaCaseSensitive;
    if (v.FootNotesFlg())
        flags |= vaFootNotes;
    if (v.AlternateReadingsFlg())
        flags |= vaVariants;
    if (Services::SearchQueries.IsLiteral(noteType, notePtr))
        flags |= vaAnalytical;
    return flags;
}

// Only modules in binary storage have a handle to give; a module that is missing or stored
// otherwise yields -1.
int GetDataBaseHandle(TNoteType noteType, TNotePtr notePtr)
{
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    int handle = -1;
    if (catalogue.FindModuleType(noteType, notePtr) && catalogue.GetModuleDBCode() == dbBinary)
        handle = catalogue.GetModuleHandle();
    catalogue.EndAccess();
    return handle;
}

bool IsValidVersion(const QString &folder)
{
    QString path = folder;
    if (!path.endsWith(u'/'))
        path += u'/';
    QFile file(WinSys::ResolveFileName(path + QStringLiteral("Version.Dat")));
    char first = 0;
    // The first byte alone decides. It is compared as unsigned because char may be signed, and a
    // value such as 200 would otherwise count as negative. A missing or empty file fails before
    // the comparison.
    return file.open(QIODevice::ReadOnly) && file.getChar(&first) && quint8(first) > 7;
}

// Decides in a fixed order: a module not in the catalogue and the one abbreviated "Notes" count as
// user notes, other storage than text depends on the user level, and a text module needs its
// control file on disk.
bool IsUserNoteSet(TNoteType noteType, TNotePtr notePtr)
{
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    if (!catalogue.FindModuleType(noteType, notePtr)) {
        catalogue.EndAccess();
        return true;
    }
    // Everything needed from the record is copied before EndAccess, since the decisions below come
    // after the access has ended.
    const bool personal = BibleFil::CompareModuleAbr(catalogue.GetModuleAbr(), QStringLiteral("Notes")) == 0;
    const TDataBaseType storage = catalogue.GetModuleDBCode();
    const QString controlFile = storage == dbText ? catalogue.GetModuleNoteControlFile(noteType) : QString();
    catalogue.EndAccess();
    if (personal)
        return true;
    if (storage != dbText)
        return !KyvTypes::Userlevel(ulDeveloper);
    return QFile::exists(WinSys::ResolveFileName(controlFile));
}

bool DoElm(TNoteType noteType, TNotePtr notePtr, int wordCount)
{
    SetMdsPtr(noteType, notePtr, {}, 12);
    // Selected with empty options: every module with footnotes or variant
    // readings has its hits checked against the text.
    const TDataBaseOptions options = DLLVrsn::MdsPtr->Kyv.Options;
    bool combined = false;
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    if (catalogue.FindModuleType(noteType, notePtr))
        combined = catalogue.GetModuleCombined();
    catalogue.EndAccess();
    const TDBControl &v = Version();
    // A phrase of two words does not ask for the check by itself, one of three does. Footnotes and
    // variant readings matter only while the option that includes them is off.
    return (DLLInit::Search.SearchForPhrase && wordCount > 2) || combined ||
           (v.FootNotesFlg() && !options.Contains(dbFootNotes)) || (v.AlternateReadingsFlg() && !options.Contains(dbVariants));
}

// The code page is the index into the font table; one past its end gives an empty name.
QString GetDefaultFontName(TCodePage codePage)
{
    return codePage < KyvTypes::DefaultFontNames.size() ? KyvTypes::DefaultFontNames[codePage] : QString();
}

bool ReadTokenFile(TNoteType noteType, TNotePtr notePtr, int wordIndex, QString &text)
{
    SetMdsPtr(noteType, notePtr, {}, 16);
    text.clear();
    // Word indexes run from 0 to indexsize - 1; outside that range the text stays empty and
    // nothing is read.
    if (wordIndex < 0 || wordIndex >= DLLVrsn::MdsPtr->Kyv.indexsize)
        return false;
    DLLVrsn::ReadFil(wordIndex);
    text = DLLVrsn::MdsPtr->Kyv.TokenString;
    const TDBControl &v = Version();
    // ReadFil has just filled both TokenString and CurrentWord. A word with a negative TokenLength
    // loses its initial capital unless the module's searches are case sensitive; LORD and GOD keep
    // theirs as long as LordGodFlg is off.
    const bool lordOrGod = text == QLatin1String("LORD") || text == QLatin1String("GOD");
    if (!text.isEmpty() && !v.CaseSensitiveSearchesFlg() && DLLVrsn::CurrentWord.TokenLength < 0 &&
        !(lordOrGod && !v.LordGodFlg()))
        text[0] = UniCode::ToLower(text[0]);
    return !text.isEmpty();
}

// Marks numbers and later hands them back in rising order, Hebrew and Greek apart. Only the two
// "next" operations can return true; clearing and marking return false even when they succeed.
bool Exegesis(int &number, TExegesisOpt operation)
{
    TStrongsFlags &table = DLLInit::StrongsFlags;
    if (table.size() < StrongsFlagTableSize)
        return false;
    switch (operation) {
    case eoNextHebrew: return NextMarked(table, LastHebrewOffset, HebrewFlagsOffset, HighestHebrew, number);
    case eoNextGreek: return NextMarked(table, LastGreekOffset, GreekFlagsOffset, HighestGreek, number);
    case eoClear:
        // The fill also zeroes the two stored positions, so they are set to -1 afterwards; left at
        // 0, the next search would begin at 1 and miss number 0.
        table.fill('\0');
        WriteLast(table, LastHebrewOffset, -1);
        WriteLast(table, LastGreekOffset, -1);
        return false;
    // Numbers come from module text: one outside the table is ignored.
    case eoMarkHebrew:
        // Marking does not move the stored position: a number at or below the last one returned is
        // not reached until the table is cleared.
        if (number >= 0 && number <= HighestHebrew)
            table[HebrewFlagsOffset + number] = 1;
        return false;
    case eoMarkGreek:
        if (number >= 0 && number <= HighestGreek)
            table[GreekFlagsOffset + number] = 1;
        return false;
    }
    return false;
}

bool NoteOpen(TNoteType noteType, TNotePtr notePtr, int noteNmbr, QString &key)
{
    return DLLNotes::NoteOpen(noteType, notePtr, noteNmbr, key);
}

void NoteCls() { DLLNotes::NoteCls(); }

// Checks the number as given and maps it afterwards, for commentaries only. The name is taken from
// the shared Notes record once NotePth has run.
QString NoteFl(TNoteType noteType, TNotePtr notePtr, int noteNmbr)
{
    if (!DLLNotes::NoteChk(noteType, notePtr, noteNmbr))
        return QString();
    const int n = noteType == NTS ? DLLNotes::NoteMap(noteType, notePtr, noteNmbr) : noteNmbr;
    DLLNotes::NotePth(noteType, notePtr, n);
    return DLLInit::Notes.notefile;
}

bool NotePath(TNoteType noteType, TNotePtr notePtr, int noteNmbr, QString &path)
{
    // The number is mapped before the check here, so NoteChk and NotePth both see the mapped one.
    const int n = noteType == NTS ? DLLNotes::NoteMap(noteType, notePtr, noteNmbr) : noteNmbr;
    path.clear();
    if (DLLNotes::NoteChk(noteType, notePtr, n))
        path = DLLNotes::NotePth(noteType, notePtr, n);
    return !path.isEmpty();
}

bool NoteMTst(TNoteType noteType, TNotePtr notePtr, int noteNmbr)
{
    // The sign is dropped first. Mapping applies only to commentaries stored as text; other
    // modules are tested with the number itself.
    int n = std::abs(noteNmbr);
    if (noteType == NTS && StorageOf(noteType, notePtr) == dbText)
        n = DLLNotes::NoteMap(noteType, notePtr, n);
    return DLLNotes::NoteMTst(noteType, notePtr, n);
}

int NoteNext(TNoteType noteType, TNotePtr notePtr, int noteNmbr, int count, bool forward)
{
    // Bible verses skip this check. For the other types a number that fails it gives -1, as does a
    // type not handled below.
    if (noteType != VSN && !DLLNotes::NoteChk(noteType, notePtr, noteNmbr))
        return -1;
    switch (noteType) {
    case GRK: {
        int n = noteNmbr;
        // A result of 2717 or in 3203 to 3302 is no entry, so the step is repeated in the same
        // direction until it lands on one.
        do
            n = DLLNotes::NoteIncr(n, forward, 5999);
        while (IsSkippedGreek(n));
        return n;
    }
    case HEB: return DLLNotes::NoteIncr(noteNmbr, forward, 8853);
    case TPC: return NextTopic(noteType, notePtr, noteNmbr, count, forward);
    case NTS: return NextCommentaryVerse(noteType, notePtr, noteNmbr, forward);
    case VSN: {
        SetMdsPtr(VSN, notePtr, {}, 15);
        const int total = Version().TotalVerses();
        int n = DLLNotes::NoteIncr(noteNmbr, forward, total);
        // Verse 0 does not exist, so a step that lands there is followed by one more in the same
        // direction.
        if (n == 0)
            n = DLLNotes::NoteIncr(n, forward, total);
        return n;
    }
    default: return -1;
    }
}

} // namespace DLLCalls
