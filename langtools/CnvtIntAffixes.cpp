// The affix table of unit CnvtInt: English glosses of Hebrew prefixes and
// suffixes for the pop-ups, the groups and counters of the word elimination,
// and the lexicon entries appended under literal-translation notes.
#include "langtools/CnvtInt.h"

#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/StrngLstFiles.h"
#include "core/UniCode.h"
#include "core/debug.h"
#include "engine/BibleFil.h"
#include "engine/DLLNotes.h"
#include "platform/StringList.h"
#include "search/GrkHeb.h"
#include "search/GrkHebText.h"
#include "textwin/RichBoxTypes.h"

#include <QFile>

#include <algorithm>

namespace CnvtInt {

namespace {

// Serves the affix table and the use counts from one shared state. The table is read at the first
// request and kept; naming another file only marks it for reading again. Setup turns its keys into
// prefix and suffix groups that hold table positions, so it must run before IsPrefix or IsSuffix
// can find anything, and again after a new file is set. The pop-up lookups search the table itself
// and need no Setup. The counts are raised through the references handed out and are written by
// FormatAffixesCounts.
struct TAffixState {
    QString FileName;
    bool Loaded = false;
    QStringList Table;
    QList<TOffsets> Prefixes;
    QList<TOffsets> Suffixes;
    QList<int> Counts;
    QList<int> Constructs;
};

// A static local is built at the first call, so no other static object can reach the state before
// it exists.
TAffixState &State()
{
    static TAffixState state;
    return state;
}

bool IsKey(const QString &s) { return s.contains(u':'); }

// Loaded is set before the file is opened, so a missing file is reported once and leaves an empty
// table instead of a new message at every lookup. SetAffixTableFile is what allows another try.
void LoadTable()
{
    TAffixState &state = State();
    state.Loaded = true;
    state.Table.clear();
    const QString name = state.FileName.isEmpty() ? KyvTypes::HDPath + QStringLiteral("Affixes.Tbl") : state.FileName;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        IOLib::SignalContinue(QStringLiteral("CnvtInt: Affix table not found ") + name);
        return;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (QString line : lines) {
        line = line.trimmed();
        if (!line.isEmpty())
            state.Table.append(line);
    }
    // Renderings before the first key belong to no affix.
    while (!state.Table.isEmpty() && !IsKey(state.Table.first()))
        state.Table.removeFirst();
}

// Compares the table line at each group's key position with the key, case included. The result is
// an index into the group list, not a table position.
int FindGroup(const QList<TOffsets> &groups, const QString &key)
{
    const QStringList &table = AffixTable();
    for (int k = 0; k < groups.size(); ++k)
        if (table.value(groups[k].Affix) == key)
            return k;
    return -1;
}

struct TLexicon {
    bool Found = false;
    TNoteType NoteType = ntUndefined;
    TNotePtr NotePtr = TNotePtrNone;
};

TLexicon FindLexicon(const QString &abbreviation)
{
    TLexicon lexicon;
    const BibleFil::TModuleLookup entry(abbreviation, BibleFil::TModuleLookup::AnyEntry);
    lexicon.Found = entry.Found();
    if (lexicon.Found) {
        lexicon.NoteType = entry->GetModuleNoteType();
        lexicon.NotePtr = entry->GetModuleNotePtr();
    }
    return lexicon;
}

// The separator goes in only after a note with at least one line was read, so a missing or empty
// note leaves the list unchanged.
void AppendLexicon(const TLexicon &lexicon, int noteNmbr, QStringList &lines)
{
    TStringList note;
    if (!DLLNotes::NoteRead(lexicon.NoteType, lexicon.NotePtr, noteNmbr, note) || note.Count() == 0)
        return;
    lines.append(QStringLiteral("\\+"));
    lines.append(note.ToQStringList());
}

} // namespace

// Groups and counters still describe the previous table until Setup runs again.
void SetAffixTableFile(const QString &fileName)
{
    State().FileName = fileName;
    State().Loaded = false;
}

const QStringList &AffixTable()
{
    if (!State().Loaded)
        LoadTable();
    return State().Table;
}

// With the table lines ":b", "with", "in" the key ":b" gives "\^:b\^=in with". A key without
// renderings gives the same empty result as an unknown one, and GetEnglishForAffixes stops at
// either.
QString GetEnglishForAffix(const QString &key)
{
    if (!IsKey(key))
        return QString();
    const QStringList &table = AffixTable();
    const qsizetype at = table.indexOf(key);
    if (at < 0)
        return QString();
    QStringList renderings;
    for (qsizetype k = at + 1; k < table.size() && !IsKey(table[k]); ++k)
        renderings.append(table[k]);
    if (renderings.isEmpty())
        return QString();
    // Sorts a copy; the table must keep its order because the group offsets are positions in it.
    std::stable_sort(renderings.begin(), renderings.end(),
                     [](const QString &a, const QString &b) { return UniCode::SysCompareText(a, b) < 0; });
    QString line = QStringLiteral("\\^") + key + QStringLiteral("\\^=");
    for (const QString &rendering : renderings)
        line += rendering + u' ';
    return line.trimmed();
}

QString GetEnglishForAffixes(const QString &word)
{
    const QString context = QStringLiteral("CnvtInt.GetEnglishForAffixes");
    QString w = GrkHeb::ConvertUnicodeToKyvHebrew(word, context);
    // The vowels are taken out of Hebrew runs; a bare coded word is one run.
    if (!w.contains(GrkHeb::HebrewMarker))
        w = GrkHeb::HebrewMarker + w + GrkHeb::HebrewMarker;
    bool state = false;
    w = GrkHebText::RemoveHebrewVowels(w, state);
    w.remove(QStringLiteral("\\^"));
    w = RemoveControlCharactersFromText(w).trimmed();
    const QString breakLines = QStringLiteral("\r\n\r\n");
    QString result;
    // Prefixes stand at the end of the coded word, the last one last.
    qsizetype end = w.size();
    // Walks inwards from the end. For "rbd:b:w" it looks up ":w" first and then ":b", each key
    // running from its colon to the previous cut. The first unknown key ends the search, as the
    // stem has been reached.
    for (qsizetype k = w.size() - 1; k >= 0; --k) {
        if (w[k] != u':')
            continue;
        const QString line = GetEnglishForAffix(w.mid(k, end - k));
        if (line.isEmpty())
            break;
        result += breakLines + line;
        end = k;
    }
    // Suffixes stand at its start.
    qsizetype start = 0;
    // The mirror walk from the start: "wn:qdu" looks up "wn:" and then finds no further colon. A
    // word with prefixes only fails at its stem, here "rbd:", and so adds nothing.
    for (qsizetype k = 0; k < w.size(); ++k) {
        if (w[k] != u':')
            continue;
        const QString line = GetEnglishForAffix(w.mid(start, k + 1 - start));
        if (line.isEmpty())
            break;
        result += breakLines + line;
        start = k + 1;
    }
    return result;
}

void AppendEnglishLexicons(TNoteType noteType, TNotePtr notePtr, int noteNmbr, QStringList &lines)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return;
    QString abbreviation;
    if (catalogue->FindModuleType(noteType, notePtr))
        abbreviation = catalogue->GetModuleAbr();
    // The abbreviation is taken before access ends, and access ends whether or not the module was
    // found.
    catalogue->EndAccess();
    QString first, second;
    if (abbreviation.compare(QStringLiteral("_LitHeb"), Qt::CaseInsensitive) == 0) {
        first = QStringLiteral("_HebEng");
        second = QStringLiteral("_BDB");
    } else if (abbreviation.compare(QStringLiteral("_LitGrk"), Qt::CaseInsensitive) == 0) {
        first = QStringLiteral("_GrkEng");
        second = QStringLiteral("_Thayers");
    } else {
        return;
    }
    const TLexicon lexicon = FindLexicon(first);
    // The second lexicon counts only as an addition to the first: when the first is not
    // catalogued, nothing is appended.
    const TLexicon next = lexicon.Found ? FindLexicon(second) : TLexicon();
    if (!lexicon.Found)
        return;
    AppendLexicon(lexicon, noteNmbr, lines);
    if (next.Found)
        AppendLexicon(next, noteNmbr, lines);
}

// For the lines ":b", "in", "with", "y:", "my" the prefix group is 0, 1..2 and the suffix group 3,
// 4..4. A group ends where the next key begins, whichever list that key goes to.
void Setup()
{
    TAffixState &state = State();
    const QStringList &table = AffixTable();
    state.Prefixes.clear();
    state.Suffixes.clear();
    // Points to the list that holds the group still open, not to the group itself, so growth of
    // the list cannot leave it dangling.
    QList<TOffsets> *open = nullptr;
    for (int k = 0; k < table.size(); ++k) {
        if (!IsKey(table[k]))
            continue;
        if (open)
            open->last().AffixEnd = k - 1;
        open = table[k].startsWith(u':') ? &state.Prefixes : &state.Suffixes;
        // AffixEnd starts at the key itself; a key without renderings therefore keeps an end below
        // its start, and loops over its renderings do not run.
        open->append(TOffsets{k, k + 1, k});
    }
    if (open)
        open->last().AffixEnd = int(table.size()) - 1;
    // One counter a table line, keys and renderings alike, so a table position is also the
    // counter's index.
    state.Counts = QList<int>(table.size(), 0);
    state.Constructs = QList<int>(ConstructWords().size(), 0);
}

const QList<TOffsets> &PrefixOffsets() { return State().Prefixes; }
const QList<TOffsets> &SuffixOffsets() { return State().Suffixes; }
QList<int> &AffixCounts() { return State().Counts; }
QList<int> &ConstructCounts() { return State().Constructs; }

// The position of a word here is also its index in ConstructCounts, so the order must not change
// between Setup and the report.
const QStringList &ConstructWords()
{
    static const QStringList words = {"against", "among", "as",   "at",      "by",   "for",  "from", "in",   "into",
                                      "of",      "on",    "over", "to",      "towards", "upon", "when", "with", "-"};
    return words;
}

// An index out of range yields an empty part, which fails the length test and gives -1.
int IsPrefix(const QStringList &parts, int index)
{
    const QString part = parts.value(index);
    if (part.size() != 1 && part != QStringLiteral("h?"))
        return -1;
    return FindGroup(State().Prefixes, u':' + part);
}

int IsSuffix(const QStringList &parts, int index)
{
    // The part is read with the unchecked index operator below, so the range has to be tested
    // first.
    if (index < 0 || index >= parts.size())
        return -1;
    return FindGroup(State().Suffixes, parts[index] + u':');
}

bool FormatAffixesCounts()
{
    const QString folder = debug::DeveloperWorkPath();
    if (folder.isEmpty())
        return false;
    const TAffixState &state = State();
    const QStringList &table = AffixTable();
    const auto count = [&](int position) { return state.Counts.value(position); };
    QStringList out;
    // The total adds the counts of the keys only; the renderings are listed beneath with their own
    // counts and stay out of the sum.
    const auto groups = [&](const QList<TOffsets> &list, const QString &title) {
        int total = 0;
        for (const TOffsets &group : list) {
            out << table.value(group.Affix) + u' ' + QString::number(count(group.Affix));
            total += count(group.Affix);
            for (int k = group.AffixStart; k <= group.AffixEnd; ++k)
                out << QStringLiteral("   ") + table.value(k) + u' ' + QString::number(count(k));
        }
        out << title + QString::number(total);
    };
    groups(state.Prefixes, QStringLiteral("Total Prefixes: "));
    groups(state.Suffixes, QStringLiteral("Total Suffixes: "));
    int total = 0;
    for (int k = 0; k < ConstructWords().size(); ++k) {
        const int n = state.Constructs.value(k);
        out << ConstructWords()[k] + u' ' + QString::number(n);
        total += n;
    }
    out << QStringLiteral("Total Constructs: ") + QString::number(total);
    TStringList file;
    file.SetLines(out);
    return StrngLst::SaveToFile(file, folder + QStringLiteral("Affixes.Txt"), false);
}

} // namespace CnvtInt
