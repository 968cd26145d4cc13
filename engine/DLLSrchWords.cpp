// Word look-up for the search: the module's sorted words, its hot tokens and
// the rules that decide which codes a phrase passes over. The words of the
// current module are kept in a memory copy (text and occurrence list of
// each) as they are first read, so that a search needs no decoding of
// Tokens.Dat on its way; a word is decoded only when a search touches it (a
// look-up by binary search reads about fourteen of the KJV's 12,800 words).
#include "engine/DLLSrch.h"
#include "engine/DLLSrchArea.h"

#include "core/UniCode.h"
#include "engine/DLLVrsn.h"

#include <array>
#include <memory>
#include <vector>

namespace DLLSrch {

namespace {

struct TWordEntry {
    QString text;
    TCurrentWord word;
    bool loaded = false;
};

// The words are kept in small pages (a kilobyte each) made when a word of
// the page is first read: the binary search of a look-up reads about
// fourteen words far apart, and touches that many kilobytes, not room for
// every word (12,800 entries, 700 KB for the King James Bible).
constexpr int WordsPerPage = 16;
using TWordPage = std::array<TWordEntry, WordsPerPage>;

struct TWordCache {
    QString folder;
    qint32 indexsize = -1;
    qint64 tokensSize = -1;
    bool caseSensitive = false;
    std::vector<std::unique_ptr<TWordPage>> pages;
};

TWordCache Cache;

bool CacheFits(const TKyv &kyv)
{
    return Cache.folder == kyv.Folder && Cache.indexsize == kyv.indexsize &&
           Cache.tokensSize == kyv.FileSize[ModuleLayout::ftTokens] &&
           Cache.caseSensitive == DLLVrsn::MdsPtr->Version->CaseSensitiveSearchesFlg();
}

// Makes the cache the current module's: every word still to be read.
void LoadCache()
{
    const TKyv &kyv = DLLVrsn::MdsPtr->Kyv;
    if (CacheFits(kyv))
        return;
    Cache = {};
    Cache.pages.resize(size_t((qMax(kyv.indexsize, 0) + WordsPerPage - 1) / WordsPerPage));
    Cache.folder = kyv.Folder;
    Cache.indexsize = kyv.indexsize;
    Cache.tokensSize = kyv.FileSize[ModuleLayout::ftTokens];
    Cache.caseSensitive = DLLVrsn::MdsPtr->Version->CaseSensitiveSearchesFlg();
}

// Word Index of the cache, read on first use. Reading it leaves the word
// last read (ReadFil's state) as it was.
const TWordEntry &CachedWord(int index)
{
    LoadCache();
    std::unique_ptr<TWordPage> &page = Cache.pages[size_t(index / WordsPerPage)];
    if (!page)
        page = std::make_unique<TWordPage>();
    TWordEntry &entry = (*page)[size_t(index % WordsPerPage)];
    if (entry.loaded)
        return entry;
    TKyv &kyv = DLLVrsn::MdsPtr->Kyv;
    const TCurrentWord saved = DLLVrsn::CurrentWord;
    const QString savedToken = kyv.TokenString;
    const qint32 savedTokenNo = kyv.token_no;
    DLLVrsn::ReadFil(index);
    entry.text = kyv.TokenString;
    entry.word = DLLVrsn::CurrentWord;
    entry.loaded = true;
    DLLVrsn::CurrentWord = saved;
    kyv.TokenString = savedToken;
    kyv.token_no = savedTokenNo;
    return entry;
}

bool BeginsWithBlank(const QString &text) { return text.startsWith(QLatin1Char(' ')); }

bool OnlyEscapes(const QString &text)
{
    for (QChar c : text)
        if (c != QChar(0x1B))
            return false;
    return true;
}

// firsthot, firstreg and lastreg of the current module, found on first use.
void FindSignificantCodes()
{
    TKyv &kyv = DLLVrsn::MdsPtr->Kyv;
    if (kyv.firsthot != 0)
        return;
    const TDBControl &version = *DLLVrsn::MdsPtr->Version;
    kyv.firsthot = 127;
    for (int code = version.HotTokensBase(); code <= 127; ++code)
        if (!BeginsWithBlank(version.GetHotTokens(code))) {
            kyv.firsthot = code;
            break;
        }
    kyv.firstreg = 0;
    for (int i = 0; i < kyv.indexsize - 256; ++i)
        if (!BeginsWithBlank(Area::WordText(i))) {
            kyv.firstreg = 257 + i;
            break;
        }
    kyv.lastreg = kyv.indexsize + 256;
    if (version.NotesDataBaseFlg() && !version.IsUnicodeCompiledModule())
        while (kyv.lastreg > 256 && OnlyEscapes(Area::WordText(kyv.lastreg - 257)))
            --kyv.lastreg;
}

} // namespace

namespace Area {

const QString &WordText(int index) { return CachedWord(index).text; }

int WordCount()
{
    LoadCache();
    return qMax(Cache.indexsize, 0);
}

// Makes word Index the word last read, as ReadFil would.
void SelectWord(int index)
{
    const TWordEntry &entry = CachedWord(index);
    DLLVrsn::CurrentWord = entry.word;
    DLLVrsn::MdsPtr->Kyv.TokenString = entry.text;
    DLLVrsn::MdsPtr->Kyv.token_no = index + 257;
}

} // namespace Area

namespace {

// The index of the first of Count sorted words whose text (TextOf) does not
// sort below Word; Count when none.
template <typename TextOf>
int FirstNotBelow(int count, const QString &word, TextOf textOf)
{
    int low = 0;
    int high = count;
    while (low < high) {
        const int mid = (low + high) / 2;
        if (QString::compare(textOf(mid), word) < 0)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

} // namespace

qint32 Find(const QString &word, bool &exact)
{
    const int n = Area::WordCount();
    if (DLLVrsn::MdsPtr->Kyv.WordsUnordered) {
        // No order to search by: the word itself, or past the last word.
        for (int i = 0; i < n; ++i)
            if (Area::WordText(i) == word) {
                exact = true;
                return i + 257;
            }
        exact = false;
        return n + 257;
    }
    const int low = FirstNotBelow(n, word, Area::WordText);
    exact = low < n && Area::WordText(low) == word;
    return low + 257;
}

qint32 FindStoredWord(const QString &word)
{
    TKyv &kyv = DLLVrsn::MdsPtr->Kyv;
    const auto textOf = [&kyv](int index) -> const QString & {
        DLLVrsn::ReadFil(index);
        return kyv.TokenString;
    };
    if (kyv.WordsUnordered) {
        for (int i = 0; i < kyv.indexsize; ++i)
            if (textOf(i) == word)
                return i + 257;
        return -1;
    }
    const int low = FirstNotBelow(kyv.indexsize, word, textOf);
    return low < kyv.indexsize && textOf(low) == word ? low + 257 : -1;
}

qint32 HotList(const QString &word)
{
    if (!DLLVrsn::MdsPtr || !DLLVrsn::MdsPtr->Version)
        return -1;
    const TDBControl &version = *DLLVrsn::MdsPtr->Version;
    int low = qMax(version.HotTokensBase(), 0);
    // Unused slots at the end are empty and would break the order.
    int high = 127;
    while (high >= low && version.GetHotTokens(high).isEmpty())
        --high;
    while (low <= high) {
        const int mid = (low + high) / 2;
        const int order = QString::compare(version.GetHotTokens(mid), word);
        if (order == 0)
            return mid;
        if (order < 0)
            low = mid + 1;
        else
            high = mid - 1;
    }
    return -1;
}

void FixWord(QString &word)
{
    const TDBControl &version = *DLLVrsn::MdsPtr->Version;
    if (!version.LordGodFlg() && (word.startsWith(QLatin1String("LORD")) || word.startsWith(QLatin1String("GOD"))))
        return;
    if (version.CaseSensitiveSearchesFlg() || word.isEmpty())
        return;
    word = UniCode::ToLowerWord(word);
    word[0] = UniCode::ToUpper(word[0]);
}

int WildCompare(const QString &pattern, const QString &text)
{
    const qsizetype length = qMax(pattern.size(), text.size());
    for (qsizetype i = 0; i < length; ++i) {
        const QChar p = i < pattern.size() ? pattern[i] : QLatin1Char(' ');
        const QChar t = i < text.size() ? text[i] : QLatin1Char(' ');
        if (p == QLatin1Char('!') || p == t)
            continue;
        return int(p.unicode()) - int(t.unicode());
    }
    return 0;
}

bool SkipNo(qint32 code, bool strongsGroup)
{
    FindSignificantCodes();
    const TKyv &kyv = DLLVrsn::MdsPtr->Kyv;
    const TDBControl &version = *DLLVrsn::MdsPtr->Version;
    if (code < 128)
        return code < kyv.firsthot;
    if (version.StrongsNumbersFlg() && code >= version.StrongsBase())
        return !strongsGroup;
    return code < kyv.firstreg || code > kyv.lastreg;
}

} // namespace DLLSrch
