#include "lite/data/db/DBSearch.h"

#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/Global.h"
#include "lite/data/db/DBFontsMap.h"
#include "lite/data/db/DataBase.h"

#include <algorithm>
#include <climits>
#include <vector>

bool TSearchCtl::Holds(qint32 code) const
{
    if (!WordIds.isEmpty())
        return std::binary_search(WordIds.cbegin(), WordIds.cend(), code);
    return code >= LowWordId && code <= HighWordId;
}

// A code's search key, read once per module: the engine's binary searches and
// wildcard scans compare these.
const QString &TDataBase::SearchKey(int code)
{
    if (searchKeys_.size() <= code)
        searchKeys_.resize(std::max<qsizetype>(code + 1, qsizetype(LastNormalToken) + 1));
    QString &key = searchKeys_[code];
    if (key.isNull()) {
        key = DBSearch::LookupTokenSetup(*this, ReadToken(code, 1));
        if (key.isNull())
            key = QStringLiteral("");
    }
    return key;
}

const QString &TDataBase::StoredWord(int code)
{
    if (storedWords_.size() <= code)
        storedWords_.resize(std::max<qsizetype>(code + 1, qsizetype(LastNormalToken) + 1));
    QString &word = storedWords_[code];
    if (word.isNull()) {
        word = ReadWordFromTokensFile(code);
        if (!Version.GetUnicodeTokens() && !Version.IsUnicodeCompiled())
            word = DBVersion::TranslateLegacyTokens(word);
        if (word.isNull())
            word = QStringLiteral("");
        // The order of the word list: in a module without case-sensitive
        // searches a word's first letter counts as a capital unless a
        // capital stands after it ("a" as "A"; "LORD's" as it is).
        if (!word.isEmpty() && !Version.Flag(DBVersion::Offset::CaseSensitiveSearchesFlg)) {
            bool raise = true;
            for (qsizetype i = 1; i < word.size() && raise; ++i)
                raise = word[i].toLower() == word[i];
            if (raise)
                word[0] = word[0].toUpper();
        }
    }
    return word;
}

namespace DBSearch {

namespace {

enum TOperator { opWord = 0, opOr = 1, opAnd = 2, opNot = 3, opProximity = 4 };

const QList<qint32> kUndefined;

bool IsUndefined(const QList<qint32> &list) { return list.isEmpty(); }

class TSearch {
public:
    TSearch(TDataBase &database, bool phraseMode) : db_(database), phrase_(phraseMode) {}

    QList<qint32> WordList(const QString &token, int p);
    void Add(int code, int p, bool wildcard);
    int HotCode(const QString &key);

    TSearchCtls ctls{TSearchCtl()};
    int count = 0;

private:
    int FirstNotBelow(const QString &text);
    bool SomeWordBegins(const QString &head);
    QStringList CaseForms(const QString &head);
    template <typename Match> QList<int> FindForms(const QString &head, Match match);
    QList<qint32> AddForms(const QList<int> &codes, const QString &key, int p);
    QList<qint32> Wildcard(const QString &key, int p);
    QList<qint32> WithApostrophe(const QString &key, int p);
    QString Folded(const QString &text) const;
    bool CaseSensitive() const { return db_.Version.Flag(DBVersion::Offset::CaseSensitiveSearchesFlg); }
    QString Upper(const QString &text) const { return CaseSensitive() ? text : DBFontsMap::ToLocalUpper(text); }

    TDataBase &db_;
    bool phrase_;
};

// A word code that is one of the hot words, by its key; -1 when none.
int TSearch::HotCode(const QString &key)
{
    for (int slot = db_.FirstNormalHotToken; slot <= DBVersion::kLastHotToken; ++slot)
        if (db_.SearchKey(slot) == key)
            return slot;
    return -1;
}

// The first normal word whose stored text does not sort below Text (past
// the last word when none). The word list is sorted by the stored texts in
// ordinal order; a search key may sort elsewhere ("LORD's" is kept before
// "Laadah", its key "Lord's" sorts after it), so the search runs on the
// stored texts.
int TSearch::FirstNotBelow(const QString &text)
{
    int low = db_.FirstNormalToken, high = db_.LastNormalToken + 1;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (QString::compare(db_.StoredWord(mid), text, Qt::CaseSensitive) < 0)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

bool TSearch::SomeWordBegins(const QString &head)
{
    const int code = FirstNotBelow(head);
    return code <= db_.LastNormalToken && db_.StoredWord(code).startsWith(head);
}

// Head and every other mix of capitals of it with which some stored word
// begins: a word kept in capitals of its own ("LORD's", "ENTONCESdijo") sorts
// apart from its key. Each letter in turn is tried in both cases, and only
// heads that some word begins with are kept, so a word without such forms
// costs a few look-ups per letter. A case-sensitive module has Head only.
QStringList TSearch::CaseForms(const QString &head)
{
    if (CaseSensitive())
        return {head};
    QStringList heads{QString()};
    for (const QChar c : head) {
        const QString forms[] = {QString(c), DBFontsMap::ToLocalUpper(QString(c)), DBFontsMap::ToLocalLower(QString(c))};
        QStringList longer;
        for (const QString &start : std::as_const(heads))
            for (int f = 0; f < 3; ++f) {
                if ((f >= 1 && forms[f] == forms[0]) || (f == 2 && forms[2] == forms[1]))
                    continue;
                const QString next = start + forms[f];
                if (SomeWordBegins(next))
                    longer.append(next);
            }
        heads = std::move(longer);
        if (heads.isEmpty())
            break;
    }
    return heads;
}

// The normal words that begin with a case form of Head and that Match
// accepts, each once.
template <typename Match> QList<int> TSearch::FindForms(const QString &head, Match match)
{
    QList<int> codes;
    for (const QString &form : CaseForms(head))
        for (int code = FirstNotBelow(form); code <= db_.LastNormalToken; ++code) {
            if (!db_.StoredWord(code).startsWith(form))
                break;
            if (match(code))
                codes << code;
        }
    return codes;
}

// Enters the words Codes (the forms of one word, or a wildcard's matches) as
// one entry and unites their occurrences. A hot word stands in the text by its
// hot code. No codes: the hot word of Key, which occurs too often to be
// listed, or else the undefined list.
QList<qint32> TSearch::AddForms(const QList<int> &codes, const QString &key, int p)
{
    const int hot = key.isNull() ? -1 : HotCode(key);
    if (codes.isEmpty()) {
        if (hot < 0)
            return kUndefined;
        Add(hot, p, false);
        return {0};
    }
    QList<qint32> united{0};
    bool any = false;
    if (hot >= 0) {
        Add(hot, p, false);
        any = true;
    }
    for (const int code : codes) {
        const int own = key.isNull() ? HotCode(db_.SearchKey(code)) : -1;
        Add(own >= 0 ? own : code, p, any);
        any = true;
        ListOr(united, db_.GetVersesForWord(code));
    }
    return united;
}

void TSearch::Add(int code, int p, bool wildcard)
{
    // A wildcard's matches join the word's one entry as a set of codes, so a
    // word between two matches in the word list is never a hit.
    if (wildcard && count >= 1 && ctls[count].OperandNumber == p) {
        TSearchCtl &last = ctls[count];
        if (last.WordIds.isEmpty())
            last.WordIds << last.LowWordId;
        last.WordIds.insert(std::lower_bound(last.WordIds.begin(), last.WordIds.end(), code), code);
        last.LowWordId = last.WordIds.first();
        last.HighWordId = last.WordIds.last();
        return;
    }
    ++count;
    if (ctls.size() <= count)
        ctls.resize(std::max<qsizetype>(16, ctls.size() * 2));
    TSearchCtl &entry = ctls[count];
    entry = TSearchCtl();
    entry.OperandNumber = p;
    entry.LowWordId = code;
    entry.HighWordId = code == 0 ? INT_MAX : code;
}

QList<qint32> TSearch::WordList(const QString &token, int p)
{
    const DBVersion::TDBVersion &version = db_.Version;
    bool digits = !token.isEmpty();
    for (QChar c : token)
        digits = digits && DBFontsMap::IsLocalDigit(c);
    if (digits && version.Flag(DBVersion::Offset::StrongsNumbersFlg)) {
        // A number written with a leading "0", or of 6000 or more, is Hebrew
        // (Greek numbers stop at 5999).
        const int number = ToStrongsNumber(token);
        const bool hebrew = token.startsWith(QLatin1Char('0')) || number >= 6000;
        if (number < 0 || !ValidateStrongsNumber(number, hebrew))
            return kUndefined;
        Add(version.StrongsBase() + number, p, false);
        db_.FIncludeStrongsNumbers = true;
        return db_.GetVersesForStrongsNumber(number, hebrew);
    }
    if (phrase_ && (token == QLatin1String("*") || token == QLatin1String("..."))) {
        if (token == QLatin1String("*")) {
            Add(1, p, false);
            ctls[count].HighWordId = INT_MAX;
        } else {
            Add(0, p, false);
        }
        return {0};
    }
    QString key = LookupTokenSetup(db_, token);
    if (key.startsWith(QLatin1Char('?')))
        key[0] = QLatin1Char('*');
    if (key.contains(QLatin1Char('*')) || key.indexOf(QLatin1Char('?')) >= 1)
        return Wildcard(key, p);
    if (key.contains(QLatin1Char('\'')) || key.contains(QChar(0x2019)))
        return WithApostrophe(key, p);
    // Every stored form of the word: "Laadah", and "LORD" beside "Lord" where
    // the module folds them to one key.
    return AddForms(FindForms(key, [&](int code) { return db_.SearchKey(code) == key; }), key, p);
}

// A word's key as words with apostrophes compare: "'" and "\u2019" are one
// character, and capitals count only in a case-sensitive module.
QString TSearch::Folded(const QString &text) const
{
    QString folded = Upper(text);
    folded.replace(QChar(0x2019), QLatin1Char('\''));
    return folded;
}

// A word with an apostrophe ("LORD's", "brother\u2019s", "don't"): the query
// may type the other apostrophe than the module keeps, and a module may keep
// the word in more than one form ("LORD's" beside "Lord's", whose keys do
// not sort together), so every word of the module with the same folded key
// is one of its forms, as a wildcard's matches are.
QList<qint32> TSearch::WithApostrophe(const QString &key, int p)
{
    const QString wanted = Folded(key);
    QList<qint32> united{0};
    bool any = false;
    for (int code = db_.FirstNormalToken; code <= db_.LastNormalToken; ++code) {
        const QString &word = db_.SearchKey(code);
        if (word.size() != wanted.size() || Folded(word) != wanted)
            continue;
        const int hot = HotCode(word);
        Add(hot >= 0 ? hot : code, p, any);
        any = true;
        ListOr(united, db_.GetVersesForWord(code));
    }
    if (!any) {
        const int hot = HotCode(key);
        if (hot < 0)
            return kUndefined;
        Add(hot, p, false);
        return {0};
    }
    return united;
}

QList<qint32> TSearch::Wildcard(const QString &key, int p)
{
    QList<int> codes;
    const qsizetype n = key.size();
    const bool leading = key.startsWith(QLatin1Char('*')), trailing = key.endsWith(QLatin1Char('*'));
    if (leading && ((n >= 3 && trailing) || (n >= 2 && !trailing))) {
        const QString x = Upper(key.mid(1, trailing ? n - 2 : n - 1));
        for (int code = db_.FirstNormalToken; code <= db_.LastNormalToken; ++code) {
            const QString word = Upper(db_.SearchKey(code));
            if (trailing ? word.contains(x) : word.endsWith(x))
                codes << code;
        }
        // The matches are entered by word number only.
        QList<qint32> united{0};
        bool any = false;
        for (const int code : std::as_const(codes)) {
            Add(code, p, any);
            any = true;
            ListOr(united, db_.GetVersesForWord(code));
        }
        return any ? united : kUndefined;
    }
    if (trailing && n >= 2 && !key.contains(QLatin1Char('?'))) {
        const QString x = key.left(n - 1);
        codes = FindForms(x, [&](int code) { return db_.SearchKey(code).startsWith(x); });
    } else if (const qsizetype k = key.indexOf(QLatin1Char('?')); k >= 1 && !key.contains(QLatin1Char('*'))) {
        const QString pattern = Upper(key);
        auto same = [&](QChar a, QChar b) { return a == QLatin1Char('?') || a == b; };
        codes = FindForms(key.left(k), [&](int code) {
            const QString &word = db_.SearchKey(code);
            if (word.size() != n)
                return false;
            const QString upper = Upper(word);
            for (qsizetype i = 0; i < n; ++i) {
                const bool format = DBFontsMap::IsFormatCode(word[i]) || DBFontsMap::IsFormatCode(key[i]);
                if (!(format ? same(key[i], word[i]) : same(pattern[i], upper[i])))
                    return false;
            }
            return true;
        });
    } else {
        return kUndefined; // a "*" or "?" the forms above do not cover matches no word
    }
    if (codes.isEmpty())
        return kUndefined;
    std::sort(codes.begin(), codes.end());
    return AddForms(codes, QString(), p);
}

void SelectVersesInRange(TDataBase &db, QList<qint32> &list, int low, int high, const QList<qint32> *range)
{
    if (range && !IsUndefined(*range)) {
        ListAnd(list, *range);
        return;
    }
    if (low < 2 && high >= db.Version.TotalVerses())
        return;
    DBRead::KeepVersesBetween(list, low, high);
}

bool SkipCode(const TDataBase &db, qint32 code, bool groupStrongs)
{
    if (code > 127) {
        if (db.Version.Flag(DBVersion::Offset::StrongsNumbersFlg) && code >= db.Version.StrongsBase())
            return !groupStrongs;
        return code < db.FirstNormalToken || code > db.LastNormalToken;
    }
    return code < db.FirstNormalHotToken;
}

void Apply(TOperator op, int distance, QList<qint32> &result, const QList<qint32> &operand)
{
    if (op == opOr) {
        ListOr(result, operand);
        return;
    }
    if (result[0] == 0)
        return;
    if (op == opAnd)
        ListAnd(result, operand);
    else if (op == opNot)
        ListNot(result, operand);
    else
        ListProximity(result, operand, distance);
}

// A query's term: a word (with "*" or "?" for letters), an operator ("&",
// "|", "~" or "@" with its span) or, in a phrase, the gap "...". Joined
// marks a word that a hyphen ties to the word before it.
struct TQueryTerm {
    QString text;
    bool joined = false;
};

bool IsHyphen(QChar c) { return c == QLatin1Char('-') || c == QChar(0x2010) || c == QChar(0x2011); }
bool IsApostrophe(QChar c) { return c == QLatin1Char('\'') || c == QChar(0x2019); }
bool IsOperatorCharacter(QChar c)
{
    return c == QLatin1Char('&') || c == QLatin1Char('|') || c == QLatin1Char('~') || c == QLatin1Char('@');
}
// A letter, a digit, an accent, a format code or a wildcard: what a word is made of.
bool IsLetterOfWord(QChar c) { return c.isLetterOrNumber() || c.isMark() || DBFontsMap::IsFormatCode(c); }
bool IsWordCharacter(QChar c) { return IsLetterOfWord(c) || c == QLatin1Char('*') || c == QLatin1Char('?'); }

// The query's terms, read as the full program reads a query: every character
// that cannot be part of a word separates words ("¿Quién" is
// "Quién"), an operator means the same glued to a word as standing
// alone, an apostrophe between two letters belongs to the word ("LORD's"),
// and a hyphen between two words joins them ("father-in-law" asks for its
// three parts side by side).
QList<TQueryTerm> SplitQuery(const QString &text)
{
    QList<TQueryTerm> terms;
    QString word;
    bool joinNext = false;
    const auto flush = [&] {
        if (!word.isEmpty())
            terms.append({word, joinNext});
        word.clear();
        joinNext = false;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = text[i];
        if (c == QLatin1Char('@')) {
            flush();
            // The span as typed, a sign included: one below 1, or letters
            // in place of its number ("@x"), reads as "&"; a word glued
            // after the number is a word of its own ("@3works").
            qsizetype end = i + 1;
            if (end < n && IsHyphen(text[end]))
                ++end;
            const qsizetype digits = end;
            while (end < n && DBFontsMap::IsLocalDigit(text[end]))
                ++end;
            if (end == digits)
                while (end < n && IsWordCharacter(text[end]))
                    ++end;
            terms.append({text.mid(i, end - i), false});
            i = end;
        } else if (IsOperatorCharacter(c)) {
            flush();
            terms.append({QString(c), false});
            ++i;
        } else if (c == QChar(0x2026) || text.mid(i, 3) == QLatin1String("...")) {
            flush();
            terms.append({QStringLiteral("..."), false});
            i += c == QChar(0x2026) ? 1 : 3;
        } else if (IsWordCharacter(c)) {
            word.append(c);
            ++i;
        } else if (IsApostrophe(c) && !word.isEmpty() && (IsLetterOfWord(word.back()) || word == QLatin1String("*")) &&
                   i + 1 < n && IsLetterOfWord(text[i + 1])) {
            word.append(c);
            ++i;
        } else if (IsHyphen(c) && !word.isEmpty() && IsLetterOfWord(word.back()) && i + 1 < n &&
                   IsWordCharacter(text[i + 1])) {
            flush();
            joinNext = true;
            ++i;
        } else {
            flush();
            ++i;
        }
    }
    flush();
    return terms;
}

} // namespace

QString LookupTokenSetup(const TDataBase &database, const QString &word)
{
    const DBVersion::TDBVersion &version = database.Version;
    if (!version.Flag(DBVersion::Offset::LordGodFlg) && (word == QLatin1String("LORD") || word == QLatin1String("GOD")))
        return word;
    if (version.Flag(DBVersion::Offset::CaseSensitiveSearchesFlg))
        return word;
    QString key = DBFontsMap::ToLocalLower(word);
    if (!key.isEmpty() && !DBFontsMap::IsFormatCode(key[0]))
        key.replace(0, 1, DBFontsMap::ToLocalUpper(key.left(1)));
    return key;
}

void ListOr(QList<qint32> &target, const QList<qint32> &other)
{
    if (target[0] == 0) {
        target = other.mid(0, other[0] + 1);
        return;
    }
    QList<qint32> out{0};
    out.reserve(target[0] + other[0] + 1);
    int i = 1, j = 1;
    while (i <= target[0] || j <= other[0]) {
        const qint32 a = i <= target[0] ? target[i] : INT_MAX, b = j <= other[0] ? other[j] : INT_MAX;
        out << std::min(a, b);
        i += a <= b;
        j += b <= a;
    }
    out[0] = qint32(out.size() - 1);
    target = std::move(out);
}

void ListAnd(QList<qint32> &target, const QList<qint32> &other)
{
    int kept = 0;
    for (int i = 1, j = 1; i <= target[0]; ++i) {
        while (j <= other[0] && other[j] < target[i])
            ++j;
        if (j <= other[0] && other[j] == target[i])
            target[++kept] = target[i];
    }
    target.resize(kept + 1);
    target[0] = kept;
}

void ListNot(QList<qint32> &target, const QList<qint32> &other)
{
    int kept = 0;
    for (int i = 1, j = 1; i <= target[0]; ++i) {
        while (j <= other[0] && other[j] < target[i])
            ++j;
        if (!(j <= other[0] && other[j] == target[i]))
            target[++kept] = target[i];
    }
    target.resize(kept + 1);
    target[0] = kept;
}

namespace {

// The entries of List that have an entry of Partners within Distance.
QList<qint32> Near(const QList<qint32> &list, const QList<qint32> &partners, int distance)
{
    QList<qint32> out{0};
    const auto begin = partners.cbegin() + 1, end = partners.cbegin() + 1 + partners[0];
    for (int i = 1; i <= list[0]; ++i) {
        const auto it = std::lower_bound(begin, end, qint64(list[i]) - distance,
                                         [](qint32 v, qint64 x) { return qint64(v) < x; });
        if (it != end && qint64(*it) <= qint64(list[i]) + distance)
            out << list[i];
    }
    out[0] = qint32(out.size() - 1);
    return out;
}

} // namespace

void ListProximity(QList<qint32> &target, const QList<qint32> &other, int distance)
{
    QList<qint32> kept = Near(target, other, distance);
    const QList<qint32> partners = Near(other, kept, distance);
    ListOr(kept, partners);
    target = std::move(kept);
}

namespace {

// Marks every place where the words of entries First..Last stand one after
// the other (the codes Skip passes over between them; a gap "..." lets any
// words stand between its neighbours); the number of places. A gap tries
// every later place of the word after it, not only the first: in "the ... of
// Israel" the first "of" after "the" may not stand before "Israel" while a
// later one does.
template <typename Skip, typename Holds>
int MarkRuns(QList<qint32> &vector, const TSearchCtls &ctls, int first, int last, Skip skip, Holds holds)
{
    const int n = vector.isEmpty() ? 0 : vector[0];
    // failed[(k - first) * (n + 1) + at]: the entries from k on were tried
    // after position At and do not follow it.
    std::vector<char> failed;
    // The position of the last word of entries K..Last placed after position
    // At, or -1 when they cannot follow it.
    const auto rest = [&](const auto &self, int k, int at) -> int {
        if (k > last)
            return at;
        const size_t slot = size_t(k - first) * size_t(n + 1) + size_t(at);
        if (failed[slot])
            return -1;
        int end = -1;
        if (ctls[k].LowWordId == 0) {
            if (k < last)
                for (int j = at + 1; j <= n && end < 0; ++j)
                    if (!skip(j) && holds(k + 1, j))
                        end = self(self, k + 1, j - 1);
        } else {
            int j = at + 1;
            while (j <= n && skip(j))
                ++j;
            if (j <= n && holds(k, j))
                end = self(self, k + 1, j);
        }
        if (end < 0)
            failed[slot] = 1;
        return end;
    };
    int found = 0;
    for (int i = 1; i <= n; ++i) {
        if (skip(i) || !holds(first, i))
            continue;
        if (failed.empty())
            failed.assign(size_t(last - first + 1) * size_t(n + 1), 0);
        const int stop = rest(rest, first + 1, i);
        if (stop < 0)
            continue;
        for (int j = i; j <= stop; ++j)
            if (!skip(j))
                vector[j] = -std::abs(vector[j]);
        ++found;
    }
    return found;
}

} // namespace

int CheckVerseTextForWordOrPhrase(TDataBase &database, QList<qint32> &vector, const TSearchCtls &ctls, int first,
                                  int last, bool phraseMode)
{
    const int n = vector.isEmpty() ? 0 : vector[0];
    for (int i = 1; i <= n; ++i)
        vector[i] = std::abs(vector[i]);
    const bool hasStrongs = database.Version.Flag(DBVersion::Offset::StrongsNumbersFlg);
    const int strongsBase = database.Version.StrongsBase();
    int hits = 0;
    for (int g = first; g <= last;) {
        int end = g;
        while (end + 1 <= last && ctls[end + 1].OperandNumber - ctls[end].OperandNumber <= 1)
            ++end;
        bool groupStrongs = false;
        for (int k = g; k <= end; ++k)
            groupStrongs = groupStrongs || (hasStrongs && ctls[k].LowWordId >= strongsBase);
        auto skip = [&](int i) { return SkipCode(database, std::abs(vector[i]), groupStrongs); };
        auto holds = [&](int k, int i) { return ctls[k].Holds(std::abs(vector[i])); };
        auto inRun = [&](int k) { return ctls[k].Joined || (k < end && ctls[k + 1].Joined); };
        if (!phraseMode) {
            // Each hyphenated word is a phrase of its parts; a group with one
            // that the verse does not hold has no hits.
            int groupHits = 0;
            bool runMissing = false;
            for (int k = g; k <= end;) {
                int runEnd = k;
                while (runEnd < end && ctls[runEnd + 1].Joined)
                    ++runEnd;
                if (runEnd > k) {
                    const int found = MarkRuns(vector, ctls, k, runEnd, skip, holds);
                    runMissing = runMissing || found == 0;
                    groupHits += found;
                }
                k = runEnd + 1;
            }
            for (int i = 1; i <= n; ++i)
                for (int k = g; k <= end; ++k)
                    if (ctls[k].LowWordId != 0 && !inRun(k) && holds(k, i)) {
                        vector[i] = -std::abs(vector[i]);
                        ++groupHits;
                        break;
                    }
            if (!runMissing)
                hits += groupHits;
        } else {
            hits += MarkRuns(vector, ctls, g, end, skip, holds);
        }
        g = end + 1;
    }
    return hits;
}

bool ExecuteSearch(TDataBase &database, const QString &text, int low, int high, const QList<qint32> *range,
                   bool &phraseMode, TSearchResult &out)
{
    Global::TRoutine trace("DBSearch.ExecuteSearch");
    if (text.trimmed().isEmpty())
        phraseMode = false;
    const bool includeStrongs = database.FIncludeStrongsNumbers;
    const DBVersion::TDBVersion &version = database.Version;
    TSearch search(database, phraseMode);
    QList<qint32> result{0}, operand{0};
    int p = 0, operandFirst = 0, operandWords = 0, countAtOperator = 0;
    bool operandHasVerses = false;
    // The operand holds a word the module lacks: it has no verses, and the
    // words it found are not marked.
    bool operandLacks = false;
    TOperator previous = opOr;
    int distance = 0;

    auto verify = [&] {
        if (operandWords == 0 || operand[0] == 0)
            return;
        const bool hidden = (version.Flag(DBVersion::Offset::FootNotesFlg) && !DBGlobal::GlobalData().ViewFootnotes) ||
                            (version.Flag(DBVersion::Offset::AlternateReadingsFlg) &&
                             !DBGlobal::GlobalData().ViewAlternateReadings);
        if (operandWords == 1 && !hidden)
            return;
        int kept = 0;
        for (int i = 1; i <= operand[0]; ++i) {
            QList<qint32> vector = database.GetBinaryTextVectorForVerse(operand[i]);
            if (CheckVerseTextForWordOrPhrase(database, vector, search.ctls, operandFirst, search.count, phraseMode) > 0)
                operand[++kept] = operand[i];
        }
        operand.resize(kept + 1);
        operand[0] = kept;
    };
    auto finishOperand = [&] {
        if (operandLacks) {
            operand = {0};
            search.count = countAtOperator;
        }
        verify();
        Apply(previous, distance, result, operand);
        // The words of a "not" operand are never marked.
        if (previous == opNot)
            search.count = countAtOperator;
    };

    const QList<TQueryTerm> terms = SplitQuery(text);
    // In a query with "|" a word the module lacks empties its own operand
    // (the words around it without an operator, a phrase, a hyphenated
    // word), so that an "or" still finds its other operands ("xyzzy | love"
    // and "love xyzzy | peace" find "love" and "peace" only); an empty
    // operand adds nothing to an "or" and leaves nothing of an "and".
    const bool hasOr = std::any_of(terms.cbegin(), terms.cend(),
                                   [](const TQueryTerm &term) { return term.text == QLatin1String("|"); });
    for (const TQueryTerm &term : terms) {
        const QString &token = term.text;
        const QChar c = token.at(0);
        TOperator op = opWord;
        int d = 0;
        if (c == QLatin1Char('&'))
            op = opAnd;
        else if (c == QLatin1Char('|'))
            op = opOr;
        else if (c == QLatin1Char('~'))
            op = opNot;
        else if (c == QLatin1Char('@')) {
            bool ok = false;
            d = token.mid(1).toInt(&ok);
            if (!ok || d < 1)
                op = opAnd;
            else if (d >= version.TotalVerses())
                op = opOr;
            else
                op = opProximity;
        }
        if (op == opWord) {
            ++p;
            if (operandLacks)
                continue;
            const int before = search.count;
            QList<qint32> list = search.WordList(token, p);
            if (IsUndefined(list) && hasOr && search.count == before) {
                operandLacks = true;
                continue;
            }
            if (IsUndefined(list)) {
                database.FIncludeStrongsNumbers = includeStrongs;
                out = TSearchResult();
                return false;
            }
            if (operandWords++ == 0)
                operandFirst = before + 1;
            if (term.joined && search.count > before)
                search.ctls[search.count].Joined = true;
            const bool had = list[0] > 0;
            SelectVersesInRange(database, list, low, high, range);
            // A word without stored occurrences (too frequent to list) is left
            // to the check of the verses; the first word with occurrences
            // gives the candidates, each later one narrows them.
            if (!had)
                continue;
            if (!operandHasVerses)
                operand = list;
            else
                ListAnd(operand, list);
            operandHasVerses = true;
            continue;
        }
        finishOperand();
        operand = {0};
        operandWords = 0;
        operandHasVerses = false;
        operandLacks = false;
        previous = op;
        distance = d;
        countAtOperator = search.count;
        database.FIncludeStrongsNumbers = includeStrongs;
        if (result[0] == 0) {
            search.count = 0;
            countAtOperator = 0;
            p = 0;
        } else {
            p += 256;
        }
    }
    finishOperand();
    search.ctls[0].OperandNumber = search.count;
    out.Verses = result;
    out.CtlCount = search.count;
    out.Strongs = false;
    if (version.Flag(DBVersion::Offset::StrongsNumbersFlg))
        for (int k = 1; k <= search.count; ++k)
            out.Strongs = out.Strongs || search.ctls[k].LowWordId >= version.StrongsBase();
    out.Ctls = std::move(search.ctls);
    database.FIncludeStrongsNumbers = includeStrongs;
    out.FirstCtl = 1;
    return result[0] > 0;
}

} // namespace DBSearch
