// The query walk: tokens become terms (loaded into the current list) and
// operators (applied to the list before them), then the result and the
// description of the query's words are handed back.
#include "engine/DLLSrch.h"
#include "engine/DLLSrchArea.h"

#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/NeighbourServices.h"
#include "core/UniCode.h"
#include "engine/DLLCalls.h"
#include "engine/DLLHT.h"
#include "engine/DLLVTxt.h"
#include "engine/DLLVrsn.h"

#include <QSet>

#include <stdexcept>

namespace DLLSrch {

namespace Area {
TWalk Walk;
void SelectWord(int index);
} // namespace Area

using namespace Area;

namespace {

QString LastError;

constexpr int BibleVerses = 31102;
const QChar Ellipsis(0x2026);

TKyv &Kyv() { return DLLVrsn::MdsPtr->Kyv; }
const TDBControl &Version() { return *DLLVrsn::MdsPtr->Version; }
TSearch &Search() { return DLLInit::Search; }

// ---- what the text check asks of the module

bool NeedsTextCheck(int groupWords)
{
    return (Search().SearchForPhrase && groupWords >= 2) || Version().FootNotesFlg() || Version().AlternateReadingsFlg();
}

// ---- the area

void ListInit()
{
    DLLInit::ListInit(DLLVrsn::MdsPtr && DLLVrsn::MdsPtr->Version
                          ? SearchAreaSize(Kyv().indexsize, Version().TotalVerses())
                          : TVerseListSize);
    Walk = {};
    UpdateMaxList();
}

// Takes a new node linked after the last one; 0 when there is no room.
int NewNode()
{
    if (NodeFloor() - NodeSize < End(Walk.list))
        return 0;
    ++Search().listcnt;
    const int node = NodeIndex(Search().listcnt);
    for (int f = 0; f < NodeSize; ++f)
        At(node + f) = 0;
    if (Walk.q > 0)
        Field(Walk.q, wlink) = node;
    else
        Walk.head = node;
    if (Walk.groupHead == 0)
        Walk.groupHead = node;
    Walk.q = node;
    UpdateMaxList();
    return node;
}

void FillNode(int node, qint32 code, int key)
{
    const TCurrentWord &word = DLLVrsn::CurrentWord;
    Field(node, wcodeHigh) = code;
    Field(node, woffset) = word.XrefOffset;
    Field(node, wcount) = word.XrefLength;
    Field(node, wattrib) = word.TokenLength;
    Field(node, wkey) = key;
    Field(node, wmarker) = NodeMarker;
}

// Records a matching word: consecutive codes of one term share a node. A
// word the module writes as a hot token stands in the text by that code;
// the matching word itself is looked up, so that every word a wildcard
// term matches is marked by its own code.
bool DoTok(const QString &word, int key, bool newNode, qint32 code)
{
    const qint32 hot = HotList(word);
    if (hot >= 0)
        code = hot;
    int node = Walk.q;
    if (Walk.head == 0 || node == 0 || Field(node, wkey) != key || code < 256 || Field(node, wcodeHigh) < 256 ||
        newNode) {
        node = NewNode();
        if (node == 0)
            return false;
        Field(node, wcodeLow) = code;
    }
    FillNode(node, code, key);
    return true;
}

bool GapNode(qint32 low, int key)
{
    const int node = NewNode();
    if (node == 0)
        return false;
    const qint32 high = Kyv().indexsize >= 32768 ? 65535 : 32767;
    Field(node, wcodeLow) = low;
    Field(node, wcodeHigh) = high;
    Field(node, wkey) = key;
    Field(node, wmarker) = NodeMarker;
    return true;
}

QString DamageText(const QString &what)
{
    return QStringLiteral("The occurrence list of %1 in %2 is damaged").arg(what, DLLVrsn::ModuleFilePath(ModuleLayout::ftXref));
}

// ---- the word loader

struct TWordPattern {
    QString text;             // FixWord'ed, "?" as "!"; for suffix terms upper-cased
    bool prefix = false;      // a trailing "*"
    bool suffix = false;      // a leading "*"
    bool wild = false;        // holds "?"
    QString beforeWild;       // the characters before the first "?"
    bool apostrophe = false;  // a suffix term with an apostrophe, held as "'"
};

const QChar TypographicApostrophe(0x2019);

bool WordMatches(const TWordPattern &pattern, QString word)
{
    if (pattern.suffix) {
        if (!Version().CaseSensitiveSearchesFlg())
            word = UniCode::ToUpper(word);
        // Either apostrophe of the query finds either one of the module.
        if (pattern.apostrophe)
            word.replace(TypographicApostrophe, QLatin1Char('\''));
        return pattern.prefix ? word.contains(pattern.text) : word.endsWith(pattern.text);
    }
    FixWord(word);
    if (WildCompare(pattern.text, word.left(pattern.text.size())) != 0)
        return false;
    return pattern.prefix || word.size() == pattern.text.size();
}

// A query may type the other apostrophe than the module's words hold
// ("Lord's" for "Lord’s"): the word takes the form the module has.
QString WithModuleApostrophe(const QString &term)
{
    const QChar forms[] = {QLatin1Char('\''), QChar(0x2019)};
    const qsizetype at = qMax(term.indexOf(forms[0]), term.indexOf(forms[1]));
    if (at < 0)
        return term;
    for (const QChar form : forms) {
        QString candidate = term;
        candidate.replace(forms[0], form).replace(forms[1], form);
        const QString upToApostrophe = candidate.left(candidate.indexOf(form) + 1);
        bool exact = false;
        const int index = Find(upToApostrophe, exact) - 257;
        if (index >= 0 && index < WordCount() && WordText(index).startsWith(upToApostrophe))
            return candidate;
    }
    return term;
}

// A module may keep words that begin with LORD or GOD in capitals ("LORD's"
// beside "Lord's"). A term typed in other letters ("lord's") stands for those
// words too: its form with the capitals, or empty when there is none.
QString LordGodCapitals(const QString &term)
{
    if (Version().CaseSensitiveSearchesFlg())
        return {};
    for (const QLatin1String head : {QLatin1String("LORD"), QLatin1String("GOD")})
        if (term.startsWith(head, Qt::CaseInsensitive) && !term.startsWith(head))
            return head + term.mid(head.size());
    return {};
}

// A word the module keeps in capitals of its own ("ENTONCESdijo", glued in
// its source) sorts apart from its folded form: the binary search for the
// folded term never reaches it. The heads, in every other mix of capitals
// than Head itself, with which some word of the module begins: each letter
// in turn tried in both cases, only heads that some word begins with kept,
// so that a word without such forms costs a few look-ups per letter.
QStringList OtherCaseHeads(const QString &head)
{
    const int words = WordCount();
    const auto someWordBegins = [words](const QString &start) {
        bool exact = false;
        const int index = Find(start, exact) - 257;
        return index >= 0 && index < words && WordText(index).startsWith(start);
    };
    QStringList heads{QString()};
    for (const QChar c : head) {
        QChar forms[] = {c, UniCode::ToUpper(c), UniCode::ToLower(c)};
        QStringList longer;
        for (const QString &start : std::as_const(heads))
            for (int f = 0; f < 3; ++f) {
                if ((f >= 1 && forms[f] == forms[0]) || (f == 2 && forms[2] == forms[1]))
                    continue;
                const QString next = start + forms[f];
                if (someWordBegins(next))
                    longer.append(next);
            }
        heads = std::move(longer);
        if (heads.isEmpty())
            break;
    }
    heads.removeAll(head);
    return heads;
}

// True when the scan of candidates in sorted order can stop at Word.
bool PastPattern(const TWordPattern &pattern, const QString &word)
{
    if (pattern.suffix)
        return false;
    if (pattern.wild)
        return !word.startsWith(pattern.beforeWild);
    return true;
}

// Loads the occurrence list of the word last selected and joins it to the
// current list.
int JoinWordList(bool unionOfWords)
{
    const TCurrentWord &word = DLLVrsn::CurrentWord;
    int error = leNone;
    if (Count(Walk.list) == Unloaded) {
        if (ListLoad(word.XrefOffset, quint16(word.XrefLength), error) >= 0)
            return leNone;
    } else {
        error = ListJoinLoaded(word.XrefOffset, quint16(word.XrefLength), unionOfWords);
        if (error == leNone)
            return leNone;
    }
    if (error == leBadVerse || error == leTooMany)
        LastError = DamageText(QStringLiteral("the word \"%1\"").arg(Kyv().TokenString));
    return leNoListRoom;
}

int ListGetE(QString term, bool prefix, int key)
{
    if (DllMisc::IsGreek()) {
        term = Services::SearchQueries.ConvertUnicodeToKyvGreek(term, QStringLiteral("DllSrch:ListGetE"));
        term.remove(QStringLiteral("\\~"));
    }
    if (term.contains(Ellipsis) || term.contains(QStringLiteral("...")))
        return GapNode(0, key) ? leNone : leNoNodeRoom;
    if (term == QStringLiteral("*"))
        return GapNode(1, key) ? leNone : leNoNodeRoom;

    TWordPattern pattern;
    pattern.prefix = prefix;
    int first = 0;
    int limit = 0;
    const int words = WordCount();
    if (term.startsWith(QLatin1Char('*'))) {
        pattern.suffix = true;
        pattern.text = term.mid(1);
        if (!Version().CaseSensitiveSearchesFlg())
            pattern.text = UniCode::ToUpper(pattern.text);
        pattern.text.replace(TypographicApostrophe, QLatin1Char('\''));
        pattern.apostrophe = pattern.text.contains(QLatin1Char('\''));
        first = 0;
        while (first < words && SkipNo(first + 257, false))
            ++first;
        limit = words;   // every word from there on, the last one included
    } else {
        FixWord(term);
        term = WithModuleApostrophe(term);
        pattern.wild = term.contains(QLatin1Char('?'));
        pattern.beforeWild = term.left(term.indexOf(QLatin1Char('?')));
        pattern.text = term.replace(QLatin1Char('?'), QLatin1Char('!'));
        bool exact = false;
        first = Find(pattern.text, exact) - 257;
        limit = pattern.wild ? words : prefix ? 32767 : 1;
        if (Kyv().WordsUnordered) {
            // Words out of order (reported when the module opened): every word is a candidate.
            first = 0;
            limit = words;
        }
    }
    Search().search_word = term;

    const bool unionOfWords = Count(Walk.list) == Unloaded;
    bool matched = false;
    qint32 lastCode = -2;
    QSet<int> taken;   // a word that two scans reach is loaded once
    // Scans from First: past the pattern, or (with Head) past the words that
    // begin with Head, the scan stops.
    const auto scan = [&](const TWordPattern &pattern, int first, int limit, const QString *head = nullptr) {
        for (int i = first, seen = 0; i < words && seen < limit; ++i, ++seen) {
            const QString &word = WordText(i);
            if (head && !word.startsWith(*head))
                break;
            if (!WordMatches(pattern, word)) {
                if (!head && PastPattern(pattern, word) && !Kyv().WordsUnordered)
                    break;
                continue;
            }
            if (taken.contains(i))
                continue;
            taken.insert(i);
            SelectWord(i);
            if (!Search().searchopt && DLLVrsn::CurrentWord.XrefLength == 0)
                continue;
            const qint32 code = i + 257;
            if (!DoTok(word, key, code != lastCode + 1, code))
                return int(leNoNodeRoom);
            lastCode = code;
            if (JoinWordList(unionOfWords) != leNone)
                return int(leNoListRoom);
            matched = true;
        }
        return int(leNone);
    };
    if (const int error = scan(pattern, first, limit))
        return error;
    if (!pattern.suffix) {
        const QString capitals = LordGodCapitals(pattern.text);
        if (!capitals.isEmpty()) {
            // Candidates are compared as FixWord makes them.
            TWordPattern upper = pattern;
            upper.text = capitals;
            FixWord(upper.text);
            upper.beforeWild = capitals.left(capitals.indexOf(QLatin1Char('!')));
            bool exact = false;
            const int from = Kyv().WordsUnordered ? 0 : Find(capitals, exact) - 257;
            if (const int error = scan(upper, from, limit))
                return error;
        }
        // Every word stored in other capitals is found by the same folded term.
        if (!Kyv().WordsUnordered && !Version().CaseSensitiveSearchesFlg())
            for (const QString &head : OtherCaseHeads(pattern.wild ? pattern.beforeWild : pattern.text)) {
                bool exact = false;
                if (const int error = scan(pattern, Find(head, exact) - 257, words, &head))
                    return error;
            }
    }
    if (matched && !unionOfWords)
        ListClr(Walk.list);
    return matched ? leNone : leNotFound;
}

// ---- the Strong's loader

int ListGetO(const QString &number, int key)
{
    const int value = number.toInt();
    const bool greek = !number.startsWith(QLatin1Char('0')) && value < 6000;
    if (!DllMisc::ChkStrng(value, greek ? GRK : HEB) || !Kyv().openflg[ModuleLayout::ftXrefNdxs])
        return leNotStrongs;
    qint32 offset = 0;
    const qint32 length = DLLVrsn::ReadNdx(quint32(value), ModuleLayout::ftXrefNdxs, offset);
    DLLVrsn::CurrentWord = {};
    DLLVrsn::CurrentWord.XrefOffset = offset;
    DLLVrsn::CurrentWord.XrefLength = qint16(length);
    const int node = NewNode();
    if (node == 0)
        return leNoNodeRoom;
    const qint32 code = Version().StrongsBase() + value;
    Field(node, wcodeLow) = code;
    FillNode(node, code, key);
    Field(node, wattrib) = greek ? 254 : 255;

    const int current = Walk.list;
    int error = leNone;
    const int loaded = ListLoad(offset, length, error);
    if (loaded < 0) {
        // A damaged list is reported, not passed over as if the number were absent.
        if (error == leBadVerse || error == leTooMany)
            LastError = DamageText(QStringLiteral("Strong's number %1").arg(number));
        return leNoListRoom;
    }
    const qint32 firstNT = Version().FirstNTVerseBase();
    if (greek)
        ListRang(loaded, firstNT, Version().TotalVerses());
    else
        ListRang(loaded, 1, firstNT - 1);
    if (loaded != current) {
        ListAnd(current, loaded);
        ListClr(current);
    }
    if (Search().searchstrongs == sxNo)
        Search().searchstrongs = sxImplied;
    return leNone;
}

int ListGet(const QString &term, bool prefix, int key)
{
    if (!prefix && DLLHT::IsDigits(term) && Version().StrongsNumbersFlg()) {
        Kyv().Options.Include(dbStrongs);
        const int result = ListGetO(term, key);
        if (result != leNotStrongs)
            return result;
    }
    return ListGetE(term, prefix, key);
}

// ---- the walk

TOperator OperatorOf(QChar c)
{
    switch (c.unicode()) {
    case '&': return SearchAnd;
    case '|': return SearchOr;
    case '~': return SearchNot;
    default: return SearchProximity;
    }
}

// The reader gives "@" alone or with a span that fits.
int SpanOf(const QString &token)
{
    bool ok = false;
    const int span = token.mid(1).toInt(&ok);
    return ok ? span : 1;
}

// A group with a hyphenated word is always checked: its parts must stand
// side by side, which the occurrence lists cannot tell.
void CheckGroup()
{
    if (Walk.groupHead > 0 && Count(Walk.list) > 0 && (Walk.groupJoined || NeedsTextCheck(Walk.groupWords)))
        DoPhrase(Walk.groupHead);
}

// The word the user typed that Token (at I) is part of: a hyphenated word
// whole, so that a message speaks of the query's own words.
QString TypedWord(const QStringList &tokens, qsizetype i)
{
    qsizetype first = i, last = i;
    while (first >= 2 && tokens[first - 1] == JoinToken())
        first -= 2;
    while (last + 2 < tokens.size() && tokens[last + 1] == JoinToken())
        last += 2;
    QString word;
    for (qsizetype k = first; k <= last; ++k)
        word += tokens[k];
    return word;
}

QString TermFailure(int error, const QString &term)
{
    switch (error) {
    case leNotFound:
        return QStringLiteral("The word \"%1\" is not in %2").arg(term, Version().ModuleAbr());
    case leNoNodeRoom:
        return QStringLiteral("\"%1\" matches more words than one search can hold").arg(term);
    default:
        return QStringLiteral("The verses of \"%1\" do not fit in the search's work area").arg(term);
    }
}

int Failed(const QString &why)
{
    if (LastError.isEmpty())
        LastError = why;
    return srFailed;
}

const QString CombineFailure = QStringLiteral("The verses of the query do not fit in the search's work area");

// A group that holds a word the module lacks has no verses: its list is
// emptied and the nodes its found words made are given back, so that the
// group neither adds verses to an "or" nor marks words in the verses shown.
void EmptyGroup()
{
    At(Walk.list) = 0;
    if (Walk.groupHead > 0) {
        const int kept = (Top() - Walk.groupHead) / NodeSize - 1;
        Search().listcnt = kept;
        Walk.q = kept > 0 ? NodeIndex(kept) : 0;
        if (Walk.q > 0)
            Field(Walk.q, wlink) = 0;
        else
            Walk.head = 0;
        Walk.groupHead = 0;
    }
    UpdateMaxList();
}

int ListSrch()
{
    TSearch &search = Search();
    search.search_word.clear();
    search.searchstrongs = sxNo;
    QString queryError;
    const QStringList tokens = SplitQuery(search.searchString, queryError);
    if (!queryError.isEmpty())
        return Failed(queryError);
    if (tokens.isEmpty()) {
        At(0) = 0;
        return srFound;
    }
    Kyv().Options.Exclude(dbStrongs);
    const bool hasOr = tokens.contains(QStringLiteral("|"));
    int counter = 0;
    bool anyTerm = false;      // some group kept all of its words
    bool groupFound = false;   // the group being read found a word
    bool groupLacks = false;   // the group being read holds a word the module lacks
    bool applied = false;
    QString skipped;   // why the groups emptied beside "|" failed
    const auto endGroup = [&] {
        if (groupLacks)
            EmptyGroup();
        anyTerm = anyTerm || (groupFound && !groupLacks);
        groupFound = groupLacks = false;
    };
    TOperator waiting = SearchNil;
    int span = 1;
    bool joined = false;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString &token = tokens[i];
        if (token == JoinToken()) {
            joined = true;
            Walk.groupJoined = true;
            continue;
        }
        if (OperatorCharacters().contains(token[0])) {
            const TOperator op = OperatorOf(token[0]);
            endGroup();
            if (!(i == 0 && token == QStringLiteral("~")))
                CheckGroup();
            Kyv().Options.Exclude(dbStrongs);
            if (ListOpr(waiting, span) != leNone)
                return Failed(CombineFailure);
            applied = applied || waiting != SearchNil;
            waiting = op;
            search.operator_ = op;
            if (Count(Walk.list) <= 0) {
                if (search.SearchForPhrase &&
                    (op == SearchAnd || op == SearchProximity || (op == SearchNot && i > 0))) {
                    At(0) = 0;
                    return srFound;
                }
                counter = 0;
                Walk.head = Walk.q = 0;
                search.listcnt = 0;
                At(Walk.list) = Unloaded;
                applied = false;
            } else {
                counter += 1024;
                span = op == SearchProximity ? SpanOf(token) : 1;
                search.span = span;
                Walk.left = Walk.list;
                Walk.list = End(Walk.left);
                At(Walk.list) = Unloaded;
            }
            Walk.groupHead = 0;
            Walk.groupWords = 0;
            Walk.groupJoined = false;
            UpdateMaxList();
            continue;
        }
        ++counter;
        const int key = joined ? counter | JoinedKey : counter;
        joined = false;
        ++Walk.groupWords;
        // The rest of a group that already lacks a word cannot give it verses.
        if (groupLacks)
            continue;
        const bool prefix = token.size() > 1 && token.endsWith(QLatin1Char('*'));
        const int result = ListGet(prefix ? token.chopped(1) : token, prefix, key);
        if (result == leNone) {
            groupFound = true;
            continue;
        }
        const QString typed = TypedWord(tokens, i);
        // Only a word the module lacks empties its group; a list that does
        // not fit or is damaged fails the search, as it would without "|".
        if (!hasOr || result != leNotFound || !LastError.isEmpty())
            return Failed(TermFailure(result, typed));
        skipped += (skipped.isEmpty() ? QString() : QStringLiteral("; ")) + TermFailure(result, typed);
        groupLacks = true;
    }
    endGroup();
    if (tokens.size() == 1)
        search.SearchForPhrase = false;
    if (!anyTerm)
        return Failed(skipped);
    // Every group is checked here, so the list handed back is exact.
    if (!applied)
        search.searchopt = true;
    CheckGroup();
    search.srchposn = End(Walk.list) - Walk.list;
    if (ListOpr(waiting, span) != leNone)
        return Failed(CombineFailure);
    search.search_word.clear();
    return srFound;
}

// A verse slot the module keeps no text for (a verse its translation
// lacks): no search finds it, "~" included.
bool LacksText(qint32 verse)
{
    qint32 offset = 0;
    return DLLVrsn::ReadNdx(quint32(verse), ModuleLayout::ftTextNdx, offset) <= 0;
}

TVerseListArray CopyResult()
{
    const int n = qMax(At(0), 0);
    TVerseListArray list(n + 1);
    list[0] = n;
    for (int i = 1; i <= n; ++i)
        list[i] = At(i);
    return list;
}

} // namespace

QString LastSearchError() { return LastError; }

void SetRange(qint32 low, qint32 high)
{
    Search().range = {low, high};
}

void ClearRange() { SetRange(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()); }

int DoSearch(const QString &text, TVerseListArray &list, bool phrase)
{
    if (IsNotSearch(text))
        return DoSearchNot(text, list, phrase);
    LastError.clear();
    Search().searchString = text;
    ListInit();
    Search().SearchForPhrase = phrase;
    Search().searchopt = phrase;
    const TDataBaseOptions saved = Kyv().Options;
    int result;
    try {
        result = ListSrch();
    } catch (const std::exception &error) {
        if (LastError.isEmpty())
            LastError = QString::fromUtf8(error.what());
        result = srError;
    }
    Kyv().Options = saved;
    if (result == srError)
        return srError;
    if (result != srFound) {
        ListInit();
        return result;
    }
    list = CopyResult();
    SrchUnld(list);
    return srFound;
}

int DoSearchNot(const QString &text, TVerseListArray &list, bool phrase)
{
    // Only separators stand before the first "~"; "~God" is "~ God".
    const QString rest = text.mid(text.indexOf(QLatin1Char('~')) + 1).trimmed();
    QList<qint32> universe;
    if (Services::ShellQueries.SearchUserVerseList()) {
        const TVerseListArray &user = KyvTypes::SearchVerseList;
        const int n = user.isEmpty() ? 0 : qMin<int>(user[0], int(user.size()) - 1);
        universe = user.mid(1, n);
    } else {
        universe.reserve(BibleVerses);
        for (int v = 1; v <= BibleVerses; ++v)
            universe.append(v);
    }
    TVerseListArray found;
    const int result = DoSearch(rest, found, phrase);
    if (result != srFound || universe.isEmpty()) {
        list = found;
        return result;
    }
    const int n = found.value(0);
    TVerseListArray out;
    out.reserve(universe.size() + found.size());
    out.append(0);
    int j = 1;
    const qint32 total = DLLVrsn::MdsPtr && DLLVrsn::MdsPtr->Version ? Version().TotalVerses() : BibleVerses;
    try {
        for (qint32 v : universe) {
            while (j <= n && found[j] < v)
                ++j;
            if (j <= n && found[j] == v)
                continue;
            if (v >= 1 && v <= total && LacksText(v))
                continue;
            out.append(v);
        }
    } catch (const std::exception &error) {
        LastError = QString::fromUtf8(error.what());
        return srError;
    }
    out[0] = int(out.size()) - 1;
    out.append(found.mid(n + 1));
    list = out;
    return srFound;
}

bool IsNotSearch(const QString &text)
{
    QString error;
    const QStringList tokens = SplitQuery(text, error);
    return !tokens.isEmpty() && tokens.first() == QStringLiteral("~");
}

bool IsNegativeSearch(const QString &text) { return IsNotSearch(text); }

int QueryTermCount(const QString &text)
{
    QString error;
    int count = 0;
    for (const QString &token : SplitQuery(text, error))
        if (!OperatorCharacters().contains(token[0]) && token != JoinToken() && token != QString(Ellipsis))
            ++count;
    return count;
}

int SearchWd(TNoteType noteType, TNotePtr notePtr, TDataBaseOptions options, const QString &text, TVerseListArray &list)
{
    DLLCalls::SetMdsPtr(noteType, notePtr, options, 23);
    return DoSearch(text, list, false);
}

int SearchPh(TNoteType noteType, TNotePtr notePtr, TDataBaseOptions options, const QString &text, TVerseListArray &list)
{
    DLLCalls::SetMdsPtr(noteType, notePtr, options, 22);
    return DoSearch(text, list, true);
}

void SrchUnld(TVerseListArray &list)
{
    const int n = qMax(list.value(0), 0);
    list.resize(n + 1);
    // Before the first search of the run there is no area and no node.
    const int k = DLLInit::ListArea ? Search().listcnt : 0;
    list.append(NodeSize * k + 1);
    list.append((Search().SearchForPhrase ? 1 : 0) | (Search().searchstrongs != sxNo ? 2 : 0));
    if (k > 0)
        for (int i = Top() - NodeSize * k; i < Top(); ++i)
            list.append(At(i));
}

void SrchLoad(const QString &caller, const TVerseListArray &list, bool strongsOnly)
{
    const int n = qMax(list.value(0), 0);
    if (list.size() <= n + 2)
        return;
    const int k = (list[n + 1] - 1) / NodeSize;
    const auto relocationError = [&caller] {
        IOLib::Signal(QStringLiteral("DllSrch:SrchLoad - Relocation error") +
                      (caller.isEmpty() ? QString() : QStringLiteral(" (") + caller + QStringLiteral(")")));
    };
    if (k < 0 || list.size() < n + 3 + NodeSize * k)
        relocationError();
    // A search saved earlier (a search window restored with its desktop)
    // may be shown before any search of this run has made the area.
    if (!DLLInit::ListArea)
        ListInit();
    // A description saved from a larger area (a module of more words) needs
    // its room; the area never shrinks.
    if (NodeSize * k >= Top())
        DLLInit::ListArea->resize(size_t(NodeSize * k + TVerseListSize));
    TSearch &search = Search();
    search.listcnt = k;
    const int flags = list[n + 2];
    search.SearchForPhrase = (flags & 1) != 0;
    if (flags > 1)
        search.searchstrongs = sxYes;
    if ((strongsOnly && search.searchstrongs == sxYes) || (!strongsOnly && search.searchstrongs != sxNo))
        Kyv().Options.Include(dbStrongs);
    for (int i = 0; i < NodeSize * k; ++i)
        At(Top() - NodeSize * k + i) = list[n + 3 + i];
    const int lowest = NodeIndex(k);
    int visited = 0;
    // Links are indexes of the area the description was saved from; node n
    // links to node n + 1, so the first link tells how far that area's top
    // lay from this one's.
    qint32 shift = 0;
    for (int node = k > 0 ? NodeIndex(1) : 0; node > 0;) {
        if (++visited > k || node < lowest || node > NodeIndex(1) || (NodeIndex(1) - node) % NodeSize != 0)
            relocationError();
        if (Field(node, wmarker) != NodeMarker) {
            // A node of the older 16-bit layout.
            Field(node, wcodeLow) &= 0xFFFF;
            Field(node, wcodeHigh) &= 0xFFFF;
            Field(node, woffset) = qint32((quint32(Field(node, wcount)) & 0xFFFF0000u) | (quint32(Field(node, woffset)) & 0xFFFFu));
            Field(node, wcount) = Field(node, wmarker);
            Field(node, wmarker) = NodeMarker;
        }
        qint32 link = Field(node, wlink);
        if (link >= 1 && link <= BibleVerses - 1)
            link += BibleVerses;
        // An area is never smaller than the first one; a link that would
        // put the saved area's top below it is damage, not a smaller area.
        if (visited == 1 && link > 0 && qint64(link) + 2 * NodeSize >= TVerseListSize - 1)
            shift = NodeIndex(2) - link;
        if (link > 0)
            link += shift;
        Field(node, wlink) = link;
        node = link;
    }
    Walk.head = k > 0 ? NodeIndex(1) : 0;
}

} // namespace DLLSrch
