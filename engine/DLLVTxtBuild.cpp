// Word groups: the words of a decoded entry with their punctuation, case,
// Strong's numbers and runs of Greek or Hebrew.
#include "engine/DLLVTxt.h"
#include "engine/DLLVTxtCodes.h"

#include "core/IOLibSignal.h"
#include "core/NeighbourServices.h"
#include "core/StrngLst.h"
#include "core/StrngLstHelpers.h"
#include "core/UniCode.h"
#include "engine/BibleDat.h"
#include "engine/DLLCalls.h"
#include "engine/DLLCallsHT.h"
#include "engine/DLLInit.h"
#include "engine/DLLVrsn.h"
#include "engine/MarkupCodes.h"
#include "engine/TextAppender.h"

#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace DLLVTxt {

namespace {

constexpr QChar JoinMark(0x1E);
constexpr QChar Escape(0x1B);
constexpr QChar BlankStandIn(0x1C);
constexpr QChar NoteSkipMark(0x14);

TKyv &Kyv() { return DLLVrsn::MdsPtr->Kyv; }
const TDBControl &Version() { return *DLLVrsn::MdsPtr->Version; }

QChar CharAt(QStringView s, int i) { return i < s.size() ? s[i] : QChar(u' '); }

QString LowerFirst(QString text)
{
    if (!text.isEmpty())
        text[0] = UniCode::ToLower(text[0]);
    return text;
}

QString StrongsText(int n)
{
    const bool oldTestament = DLLInit::CurrentRef.verse_no < Version().FirstNTVerseBase();
    const QString mark(MarkupCodes::StrongsMark);
    // Marks the number for printing the lexicon entries of the verses read.
    int marked = n;
    DLLCalls::Exegesis(marked, oldTestament ? eoMarkHebrew : eoMarkGreek);
    const int highest = oldTestament ? 8674 : 5624;
    if (n > highest)
        return QStringLiteral("\\!(") + mark + QString::number(n) + QStringLiteral(")\\!");
    return QStringLiteral("\\!<") + mark + (oldTestament ? QStringLiteral("0") : QString()) + QString::number(n) +
           QStringLiteral(">\\!");
}

// A word code's text as the builder reads it: the text with the compiler's
// control pieces removed and stand-in blanks made blanks again; whether the
// look-up text held a stand-in blank; whether the look-up text lets the
// piece before it join on (two blanks, or a standing join mark).
struct TWordText {
    QString Text;
    bool HeldStandIn = false;
    bool Joins = false;
};

TWordText Prepared(const QString &raw)
{
    TWordText word{raw, raw.contains(BlankStandIn), false};
    word.Joins = (raw.size() >= 2 && raw[0] == u' ' && raw[1] == u' ') ||
                 (raw.size() == 3 && raw[0] == u' ' && raw[1] == u'+' && raw[2] == JoinMark);
    QString &text = word.Text;
    if (word.HeldStandIn)
        text.replace(BlankStandIn, QChar(u' '));
    if (text.size() >= 3 && text[0] == u' ' && text[1] == u'+') {
        if ((text[2] == u'\\' && CharAt(text, 3) == u'&') || text[2] == Escape)
            text.remove(0, 2);
    }
    // Only a piece with "!!" after its mode can carry the marker.
    if (text.size() >= 4 && text[2] == u'!' && Services::CompilerQueries.IsInvalidTokenMarkerInToken(text.mid(2)))
        text.remove(0, 4);
    return word;
}

// A view of a prepared text: valid until the next look-up of a word.
struct TWordView {
    QStringView Text;
    bool HeldStandIn = false;
    bool Joins = false;
};

// The prepared texts of the word codes of one open module, kept while the
// module stays open: a verse needs every word of it, and most words recur in
// many verses. The texts lie side by side in one pool, so that a verse's
// words stay close together in memory. Strong's numbers are not kept (their
// text depends on the testament and marks the Strong's table).
class TWordMemo {
public:
    // The memo of the current module. A few modules keep theirs (versions
    // shown side by side alternate verse by verse); a memo is emptied when
    // its module's record goes (or the same folder is opened again with
    // other files).
    static TWordMemo &Current()
    {
        static std::array<TWordMemo, 4> memos;
        static quint64 clock = 0;
        const TMds *mds = DLLVrsn::MdsPtr;
        TWordMemo *memo = nullptr;
        for (TWordMemo &m : memos)
            if (m.owner_ == mds)
                memo = &m;
        if (!memo)
            memo = &*std::min_element(memos.begin(), memos.end(),
                                      [](const TWordMemo &a, const TWordMemo &b) { return a.used_ < b.used_; });
        memo->Refresh(mds);
        memo->used_ = ++clock;
        return *memo;
    }

    TWordView Word(qint32 code) { return Word(code, FirstStrongsCode()); }

    // The same, with the module's first Strong's code (FirstStrongsCode) looked up before.
    // Always inlined: it runs for every word of every verse, and whether the
    // compiler inlines it on its own changes with the size of the sources
    // compiled with this one (a third more instructions for a whole Bible).
    Q_ALWAYS_INLINE TWordView Word(qint32 code, qint64 strongsFrom)
    {
        // One unsigned comparison rules out negative codes too.
        if (code == VariantCode || quint32(code) >= entryCount_ || code >= strongsFrom)
            return Uncached(code);
        const TEntry &entry = entries_[size_t(code)];
        if (!(entry.Flags & Known)) [[unlikely]]
            return Uncached(code);
        return {QStringView(pool_.constData() + entry.Offset, entry.Length), (entry.Flags & HeldStandIn) != 0,
                (entry.Flags & Joins) != 0};
    }

    // Whether the text of a code begins with a blank (a piece): told by its
    // entry once the code was looked up, so that a look at the next code of
    // a verse does not fetch that code's text from the pool.
    Q_ALWAYS_INLINE bool IsPiece(qint32 code, qint64 strongsFrom)
    {
        if (code != VariantCode && quint32(code) < entryCount_ && code < strongsFrom) {
            const TEntry &entry = entries_[size_t(code)];
            if (entry.Flags & Known)
                return (entry.Flags & Piece) != 0;
        }
        const QStringView text = Word(code, strongsFrom).Text;
        return !text.isEmpty() && text[0] == u' ';
    }

    struct TEntry;
    // The entry of a word code looked up before whose text goes into a verse
    // as it stands (see PlainWord), else none.
    const TEntry *PlainWord(qint32 code, qint64 strongsFrom) const
    {
        if (code == VariantCode || quint32(code) >= entryCount_ || code >= strongsFrom)
            return nullptr;
        const TEntry &entry = entries_[size_t(code)];
        return (entry.Flags & (Known | Plain)) == (Known | Plain) ? &entry : nullptr;
    }
    // The entry of a code looked up before that is a trailing piece (see
    // Trailing), else none.
    const TEntry *TrailingPiece(qint32 code, qint64 strongsFrom) const
    {
        if (code == VariantCode || quint32(code) >= entryCount_ || code >= strongsFrom)
            return nullptr;
        const TEntry &entry = entries_[size_t(code)];
        return (entry.Flags & (Known | Trailing)) == (Known | Trailing) ? &entry : nullptr;
    }
    // The text of an entry: valid until the next look-up of a word.
    QStringView Text(const TEntry &entry) const { return QStringView(pool_.constData() + entry.Offset, entry.Length); }
    // Whether every character of an entry's text (AllPlain), or of its text
    // after the first two (TailPlain), stands for itself in plain text
    // (MarkupCodes::IsPlainAscii).
    static bool AllPlain(const TEntry &entry) { return (entry.Flags & PlainChars) != 0; }
    static bool TailPlain(const TEntry &entry) { return (entry.Flags & PlainTail) != 0; }

private:
    TWordView Uncached(qint32 code)
    {
        if (code == VariantCode || code < 0 || size_t(code) >= entries_.size() || IsStrongsCode(code)) {
            scratch_ = Prepared(code == VariantCode ? QStringLiteral("\\\\II\\\\") : FindTok(code, true));
            return {scratch_.Text, scratch_.HeldStandIn, scratch_.Joins};
        }
        TEntry &entry = entries_[size_t(code)];
        if (!(entry.Flags & Known)) {
            TWordText word = Prepared(FindTok(code, true));
            // An entry holds a word's length in 16 bits: a longer text is
            // made again at each use.
            if (word.Text.size() > 0xFFFF) {
                scratch_ = std::move(word);
                return {scratch_.Text, scratch_.HeldStandIn, scratch_.Joins};
            }
            Remember(entry, word);
        }
        return {QStringView(pool_).mid(entry.Offset, entry.Length), (entry.Flags & HeldStandIn) != 0,
                (entry.Flags & Joins) != 0};
    }

    // Plain: a word, not a piece (no blank first), that a stored word
    // appends as it stands: no escape first and no "#" anywhere. Trailing:
    // a piece of two blanks (it ends a group unless the next code joins)
    // followed by text without a join mark first, an escape or a "#".
    enum : quint8 {
        Known = 1, HeldStandIn = 2, Joins = 4, Plain = 8, Trailing = 16, Piece = 32, PlainChars = 64, PlainTail = 128
    };

    void Refresh(const TMds *mds)
    {
        const TKyv &kyv = mds->Kyv;
        // A record opened again at the same address starts counting its
        // selections afresh, so a count below the one last seen means a new one.
        if (owner_ != mds || mds->Mdsct < selections_ || tokensSize_ != kyv.FileSize[ModuleLayout::ftTokens] ||
            textSize_ != kyv.FileSize[ModuleLayout::ftText] || words_ != kyv.indexsize || folder_ != kyv.Folder) {
            const quint64 used = used_;
            *this = TWordMemo();
            used_ = used;
            owner_ = mds;
            folder_ = kyv.Folder;
            tokensSize_ = kyv.FileSize[ModuleLayout::ftTokens];
            textSize_ = kyv.FileSize[ModuleLayout::ftText];
            words_ = kyv.indexsize;
            entries_.assign(size_t(257 + qMax(0, kyv.indexsize)), TEntry());
            entryCount_ = quint32(entries_.size());
            // Room for every word at once (eight characters a word): the
            // texts are not copied as the pool grows, and a reader of a few
            // chapters touches only the start of the room.
            pool_.reserve(qsizetype(entries_.size()) * 8);
        }
        selections_ = mds->Mdsct;
    }
public:
    // Eight bytes: the table of a whole Bible's words stays small in the
    // caches, which every word of every verse looks up.
    struct TEntry {
        quint32 Offset = 0;
        quint16 Length = 0;
        quint8 Flags = 0;
    };

private:
    static bool IsPlain(const QString &text)
    {
        return !text.isEmpty() && text[0] != u' ' && text[0] != Escape && !text.contains(u'#');
    }
    static bool IsTrailing(const QString &text)
    {
        return text.size() >= 2 && text[0] == u' ' && text[1] == u' ' && CharAt(text, 2) != JoinMark &&
               !text.contains(Escape) && !text.contains(u'#');
    }

    static bool PlainCharacters(QStringView text)
    {
        return std::all_of(text.begin(), text.end(), [](QChar c) { return MarkupCodes::IsPlainAscii(c.unicode()); });
    }

    void Remember(TEntry &entry, const TWordText &word)
    {
        entry.Offset = quint32(pool_.size());
        entry.Length = quint16(word.Text.size());
        entry.Flags = quint8(Known | (word.HeldStandIn ? HeldStandIn : 0) | (word.Joins ? Joins : 0) |
                             (IsPlain(word.Text) ? Plain : 0) | (IsTrailing(word.Text) ? Trailing : 0) |
                             (word.Text.startsWith(u' ') ? Piece : 0) |
                             (PlainCharacters(word.Text) ? PlainChars : 0) |
                             (PlainCharacters(QStringView(word.Text).mid(2)) ? PlainTail : 0));
        pool_ += word.Text;
    }

    const TMds *owner_ = nullptr;
    quint64 used_ = 0;
    qint32 selections_ = 0;
    QString folder_;
    qint64 tokensSize_ = -1;
    qint64 textSize_ = -1;
    qint32 words_ = -1;
    std::vector<TEntry> entries_;
    quint32 entryCount_ = 0;   // entries_.size()
    QString pool_;
    TWordText scratch_;
};

// The memo of the module whose verse is being built: looked up once per verse.
TWordMemo *Active = nullptr;
TWordMemo &ActiveMemo() { return Active ? *Active : TWordMemo::Current(); }

// A number after "#" is a reference the compiler marked; the reader sees it
// without the mark.
QString UnmarkNumber(QString w)
{
    if (w.size() < 2 || w[0] != u'#')
        return w;
    const bool digitsFollow = w[1].isDigit() && (w.size() == 2 || w[2].isDigit());
    if (digitsFollow)
        return w.mid(1);
    const qsizetype second = w.indexOf(u'#', 1);
    if (second > 0)
        w.remove(second, 1);
    // "##" is a lone "#" once its second mark is gone.
    if (w.size() >= 2 && w[1].isDigit()) {
        const int k = w.size() >= 3 ? 2 : 1;
        w[k] = UniCode::ToUpper(w[k]);
    }
    return w;
}

struct TGroupState {
    bool wordTaken = false;
    bool closed = false;
    bool capitalNext = false;
    bool upperNext = false;
    bool pendingJoin = false;
    bool previousHeldStandIn = false;
};

// What the group builder reads of the open module and the decoded entry; it
// stays the same while one entry is built.
struct TBuildContext {
    TWordMemo *Memo = nullptr;
    const qint32 *Codes = nullptr;
    int Count = 0;
    const char *Markers = nullptr;
    qsizetype MarkerCount = 0;
    qint32 HotTokensBase = 0;
    bool VersionMarkShown = false;   // the version mark lies below the hot tokens
    qint32 VersionMark = 0;
    qint64 StrongsFrom = 0;
    bool Notes = false;
    bool WordsAsStored = false;   // no replacement list and no American spellings
    const TReplaceList *UsSpellings = nullptr; // the American spellings applied, if any

    explicit TBuildContext(TWordMemo &memo)
        : Memo(&memo)
    {
        const TKyv &kyv = Kyv();
        const TDBControl &v = Version();
        const TTextArea &area = DLLInit::TextArea;
        Codes = area.verse_data.constData();
        Count = area.verse_data[0];
        Markers = area.Markers.constData();
        MarkerCount = area.Markers.size();
        HotTokensBase = v.HotTokensBase();
        VersionMarkShown = kyv.version_mark < HotTokensBase;
        VersionMark = kyv.version_mark;
        StrongsFrom = FirstStrongsCode();
        Notes = v.NotesDataBaseFlg();
        UsSpellings = KyvTypes::Opt.UseUSSpellingsFlg ? Hooks().ReplaceListUS() : nullptr;
        if (UsSpellings && !UsSpellings->Defined)
            UsSpellings = nullptr;
        WordsAsStored = !kyv.ReplaceList.Defined && !UsSpellings;
    }

    Q_ALWAYS_INLINE TWordView Word(qint32 code) const { return Memo->Word(code, StrongsFrom); }
    bool Marked(int i) const
    {
        if (i >= 0 && i < MarkerCount) [[likely]]
            return Markers[i] != 0;
        return DLLInit::MarkTst(i);
    }
};

// Appends word W to the group with its replacements, case and marks.
void AppendWord(TTextPiece &group, QStringView word, const TGroupState &state, bool marked, const TBuildContext &cx)
{
    const bool plain = cx.WordsAsStored && !state.capitalNext && !state.upperNext && !marked &&
                       !word.startsWith(Escape) && (cx.Notes || !word.startsWith(u'#'));
    if (plain) {
        group.Append(word);
        return;
    }
    // A stored word that only starts with a capital: the first letter is
    // raised (it was neither a "#" nor an escape, so nothing else applies).
    const bool capitalOnly = cx.WordsAsStored && state.capitalNext && !marked && !word.startsWith(Escape) &&
                             (cx.Notes || !word.startsWith(u'#'));
    if (capitalOnly) {
        if (!word.isEmpty()) {
            group.Append(UniCode::ToUpper(word[0]));
            group.Append(word.mid(1));
        }
        return;
    }
    const TKyv &kyv = Kyv();
    const bool notes = cx.Notes;
    QString w = ReplaceWord(word.toString(), true, kyv.ReplaceList);
    if (cx.UsSpellings)
        w = ReplaceWord(w, false, *cx.UsSpellings);
    if (!w.isEmpty()) {
        if (state.capitalNext)
            w[0] = UniCode::ToUpper(w[0]);
        else if (state.upperNext)
            w = UniCode::ToUpper(w);
    }
    if (!notes)
        w = UnmarkNumber(w);
    if (w.startsWith(Escape))
        w = w.size() == 1 ? QStringLiteral(" ") : QStringLiteral("  ");
    if (marked)
        w = QStringLiteral("\\_") + w + QStringLiteral("\\_");
    group.Append(w);
}

bool OneOf(QChar c, const QString &set) { return set.contains(c); }

constexpr std::array<bool, 128> ClosingBrackets = [] {
    std::array<bool, 128> table{};
    for (const char c : {')', '>', ']', '}'})
        table[size_t(c)] = true;
    return table;
}();

bool IsClosingBracket(QChar c) { return c.unicode() < 128 && ClosingBrackets[c.unicode()]; }

// The marks after which a piece of a notes module joins the group.
bool IsJoiningMark(QChar c) { return c == u'-' || c == u'’' || c == u':' || c == JoinMark; }

// True when the group goes on after a piece whose mode is a blank.
bool NextJoins(int next, const TBuildContext &cx)
{
    if (next > cx.Count)
        return false;
    return cx.Word(cx.Codes[next]).Joins;
}

void BuildGroup(const TBuildContext &cx, int &i, TTextPiece &group);

// Most groups are one word as stored, alone or with one trailing piece (a
// punctuation mark), followed by a code that starts the next group. Such a
// group at I is its word's text as it stands and the piece's text after its
// two blanks, with I moved past them; any other group gives false and leaves
// I where it was (the group builder then reads it). The word and the piece
// must have been looked up before, and the codes after them are looked up as
// the group builder does, so that words are first read in the same order.
struct TShortGroup {
    QStringView Word;
    QStringView Tail;   // empty without a piece
    bool WordPlain = false;   // every character of Word stands for itself in plain text
    bool TailPlain = false;   // the same for Tail
};

// Always inlined: it runs for most groups of every verse, and both verse
// builders (marked-up and plain) call it.
Q_ALWAYS_INLINE bool ShortGroupAt(const TBuildContext &cx, int &i, bool pieces, TShortGroup &group)
{
    const qint32 c = cx.Codes[i];
    if (!cx.WordsAsStored || c < cx.HotTokensBase || (c == cx.VersionMark && cx.VersionMarkShown))
        return false;
    const auto *entry = cx.Memo->PlainWord(c, cx.StrongsFrom);
    if (!entry || cx.Marked(i))
        return false;
    int next = i + 1;
    decltype(entry) tail = nullptr;
    if (next <= cx.Count) {
        const qint32 after = cx.Codes[next];
        if (after != cx.VersionMark || !cx.VersionMarkShown) {
            // A piece (a blank first) may join the group; a hot token or a
            // word ends it.
            const bool hotToken = after < cx.HotTokensBase && after != VariantCode;
            if (cx.Memo->IsPiece(after, cx.StrongsFrom) && !hotToken) {
                // A trailing piece ends the group unless the code after it
                // joins on. Notes modules have their own rules for pieces.
                tail = pieces && !cx.Notes ? cx.Memo->TrailingPiece(after, cx.StrongsFrom) : nullptr;
                if (!tail || (next + 1 <= cx.Count && cx.Word(cx.Codes[next + 1]).Joins))
                    return false;
                ++next;
            }
        }
    }
    i = next;
    // After the look-ups above: they may have moved the memo's texts.
    group.Word = cx.Memo->Text(*entry);
    group.Tail = tail ? cx.Memo->Text(*tail).mid(2) : QStringView();
    group.WordPlain = TWordMemo::AllPlain(*entry);
    group.TailPlain = !tail || TWordMemo::TailPlain(*tail);
    return true;
}

// The group buffer of a verse build: one kept for the next verse, or a
// fresh one when a build runs inside another (from a hook).
class TGroupBuffer {
public:
    TGroupBuffer() : own_(InUse()) { InUse() = true; }
    ~TGroupBuffer()
    {
        if (!own_)
            InUse() = false;
    }
    TGroupBuffer(const TGroupBuffer &) = delete;
    TGroupBuffer &operator=(const TGroupBuffer &) = delete;
    TTextPiece &Piece()
    {
        static TTextPiece kept;
        return own_ ? fresh_ : kept;
    }

private:
    static bool &InUse()
    {
        static bool inUse = false;
        return inUse;
    }
    bool own_;   // the kept buffer was taken: this one uses its own
    TTextPiece fresh_;
};

} // namespace

QString HotToken(qint32 wordCode)
{
    if (wordCode <= VariantCode)
        return QString();
    const TDBControl &v = Version();
    QString text = v.GetHotTokens(wordCode);
    // The record converts the hot tokens of older modules as it loads them;
    // those of a module compiled for Unicode keep the stored form there, as
    // the word search looks them up in it.
    if (v.IsUnicodeCompiledModule())
        text = BibleDat::ShownToken(text);
    if (!v.CaseSensitiveSearchesFlg() && !v.GetHotTokensCase(wordCode))
        text = LowerFirst(text);
    return text;
}

QString FindTok(qint32 wordCode, bool useCache)
{
    TKyv &kyv = Kyv();
    const TDBControl &v = Version();
    kyv.token_no = wordCode;
    QString text;
    quint8 caseType = 0;
    if (IsStrongsCode(wordCode)) {
        text = StrongsText(wordCode - v.StrongsBase());
    } else if (wordCode < 128) {
        text = HotToken(wordCode);
    } else if (useCache && DLLVrsn::MdsPtr->TextOpt->Count > 0 &&
               DLLVrsn::MdsPtr->TextOpt->FindCacheToken(wordCode, caseType, text)) {
        if (!v.CaseSensitiveSearchesFlg() && caseType == 0)
            text = LowerFirst(text);
    } else {
        DLLVrsn::ReadFil(wordCode - 257);
        text = BibleDat::ShownToken(BibleDat::TranslateLegacyTokens(kyv.TokenString, &v));
        const bool lordGod = text == QLatin1String("LORD") || text == QLatin1String("GOD");
        if (!v.CaseSensitiveSearchesFlg() && DLLVrsn::CurrentWord.TokenLength < 0 && !(lordGod && !v.LordGodFlg()))
            text = LowerFirst(text);
    }
    kyv.TokenString = text;
    return text;
}

QString ReplaceWord(const QString &word, bool markReplaced, const TReplaceList &list)
{
    if (!list.Defined || list.Fromword.isEmpty())
        return word;
    qsizetype low = 0, high = list.Fromword.size() - 1;
    while (high - low > 1) {
        const qsizetype middle = (low + high) / 2;
        if (StrngLst::StringCompare(word, list.Fromword[middle]) < 0)
            high = middle;
        else
            low = middle;
    }
    qsizetype found = -1;
    if (StrngLst::StringCompare(word, list.Fromword[low]) == 0)
        found = low;
    else if (StrngLst::StringCompare(word, list.Fromword[high]) == 0)
        found = high;
    if (found < 0 || list.ToWord.value(found).isEmpty())
        return word;
    QString replaced = list.ToWord[found];
    if (markReplaced && list.Fromword.first() == QLatin1String("*"))
        replaced += u'*';
    return replaced;
}

void BldToken(int &i, QString &group)
{
    TTextPiece piece;
    BuildGroup(TBuildContext(ActiveMemo()), i, piece);
    group = piece.View().toString();
}

namespace {

void BuildGroup(const TBuildContext &cx, int &i, TTextPiece &group)
{
    group.Clear();
    const qint32 *codes = cx.Codes;
    const int count = cx.Count;
    if (i > count) {
        i = count + 1;
        return;
    }
    const bool notes = cx.Notes;
    const int start = i;
    TGroupState state;
    while (i <= count) {
        const qint32 c = codes[i];
        if (c == cx.VersionMark && cx.VersionMarkShown) {
            if (group.IsEmpty() && i == start) {
                ++i;
                group.Assign(u"\r\n ");
                group.Append(QString::number(DLLInit::CurrentRef.verse));
                group.Append(QLatin1Char(' '));
            }
            return;
        }
        const bool marked = cx.Marked(i);
        // The view stays valid until the next look-up (NextJoins, which is
        // always the last use of it).
        const TWordView word = cx.Word(c);
        const QStringView text = word.Text;
        const bool heldStandIn = state.previousHeldStandIn;
        state.previousHeldStandIn = word.HeldStandIn;
        const QChar s1 = CharAt(text, 0), s3 = CharAt(text, 2);
        QChar s2 = CharAt(text, 1);

        if (c < cx.HotTokensBase && c != VariantCode) {
            if (state.wordTaken || state.closed)
                return;
            if (c == 1)
                state.capitalNext = true;
            else if (c == 2)
                state.upperNext = true;
            ++i;
            continue;
        }

        if (s1 == u' ' && !text.isEmpty()) {
            if (notes) {
                if (s2 == u'+' && s3 == NoteSkipMark) {
                    ++i;
                    continue;
                }
                if (s2 == u'+' && !group.IsEmpty()) {
                    if (state.pendingJoin)
                        state.closed = false;
                    else if (!IsJoiningMark(s3)) {
                        if (!heldStandIn)
                            return;
                        state.closed = false;
                    }
                }
                if (s2 == u'-' && state.wordTaken)
                    return;
            } else if (s2 == u'-' && (state.wordTaken || (!group.IsEmpty() && !state.pendingJoin))) {
                return;
            }
            if (s3 == JoinMark) {
                state.pendingJoin = true;
            } else {
                const qsizetype from = group.Size();
                group.Append(text.mid(2));
                std::replace(group.Begin() + from, group.End(), Escape.unicode(), u' ');
                if (state.pendingJoin) {
                    // A piece joined on counts as one that ends the group,
                    // but for the piece before a word ("house.”Then"),
                    // which the word follows without a blank.
                    if (!group.View().contains(QStringView(u"\\@")) && s2 != u'-')
                        s2 = u' ';
                    state.pendingJoin = false;
                } else if (!group.IsEmpty() && group.At(0) == u' ') {
                    state.closed = false;
                }
            }
            if (s2 == u' ') {
                ++i;
                if (!NextJoins(i, cx))
                    return;
                continue;
            }
            if (s2 == u'+') {
                ++i;
                if (notes && !IsJoiningMark(s3) && s3 != QChar(0x1F))
                    state.closed = true;
                state.wordTaken = false;
                continue;
            }
            ++i;
            continue;
        }

        state.pendingJoin = false;
        if (state.wordTaken || state.closed)
            return;
        state.wordTaken = true;
        AppendWord(group, text, state, marked, cx);
        state.capitalNext = false;
        state.upperNext = false;
        ++i;
    }
    if (std::find(group.Begin(), group.End(), u'#') != group.End()) {
        QString replaced = group.View().toString();
        replaced.replace(QLatin1String("#-#"), QLatin1String("-"));
        group.Assign(replaced);
    }
}

// Whether the text holds an opening quotation mark, double (U+201C) or
// single (U+2018): the two differ in one bit, so one pass finds either.
bool HoldsOpeningQuote(QStringView text)
{
    constexpr char16_t bit = 0x0004, quote = 0x2018;
    static_assert((0x201C & ~bit) == quote);
    const char16_t *chars = text.utf16();
    const qsizetype size = text.size();
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i clear = _mm_set1_epi16(qint16(~bit)), wanted = _mm_set1_epi16(qint16(quote));
    for (; i + 8 <= size; i += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(chars + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(block, clear), wanted)) != 0)
            return true;
    }
#endif
    for (; i < size; ++i)
        if ((chars[i] & ~bit) == quote)
            return true;
    return false;
}

} // namespace

namespace {

// Where the word groups of a verse go: the marked-up text takes every piece
// as it stands.
class TMarkupSink {
public:
    explicit TMarkupSink(TTextAppender &out) : out_(out) {}
    bool IsEmpty() const { return out_.IsEmpty(); }
    QChar Back() const { return out_.Back(); }
    // Plain: every character of S stands for itself in plain text (only the
    // plain sink asks).
    void Text(QStringView s, bool plain = false)
    {
        Q_UNUSED(plain);
        out_.Append(s);
    }
    void Text(QChar c) { out_.Append(c); }
    void Code(QStringView code) { out_.Append(code); }

private:
    TTextAppender &out_;
};

// The text MarkupCodes::PlainText makes of a verse as VerseTxt builds it for
// fmRawNothing, written as the groups come, without the marked-up text: the
// verse end marks, line breaks and run codes between the groups are left
// out, blanks are collapsed and the ends trimmed, and a blank before a
// hyphen goes where the builder takes it out of the marked-up text. A group
// holding a character that could start a code, a mark or a doubled bracket,
// or an opening quotation mark (the builder joins it to the word after it),
// makes the verse Unsure: its caller builds it through the marked-up text.
class TPlainSink {
public:
    // HyphenJoins: a blank right before a hyphen is dropped (a module not
    // compiled for Unicode).
    TPlainSink(TTextAppender &out, bool hyphenJoins) : out_(out), hyphenJoins_(hyphenJoins) {}
    // Whether the marked-up text would be empty, and its last character.
    bool IsEmpty() const { return markupEmpty_; }
    QChar Back() const { return markupBack_; }
    bool Unsure() const { return unsure_; }

    Q_ALWAYS_INLINE void Text(QStringView s, bool plain = false)
    {
        if (s.isEmpty())
            return;
        if (plain || AllPlain(s)) {
            if (s[0] == u'-')
                Hyphen();
            if (blankPending_)
                out_.Append(QChar(u' '));
            out_.Append(s);
            Written();
        } else {
            for (const QChar c : s)
                Char(c.unicode());
        }
        markupEmpty_ = false;
        markupBack_ = s.back();
    }
    void Text(QChar c)
    {
        Char(c.unicode());
        markupEmpty_ = false;
        markupBack_ = c;
    }
    void Code(QStringView code)
    {
        if (code.isEmpty())
            return;
        markupEmpty_ = false;
        markupBack_ = code.back();
        afterBlank_ = false;
    }

private:
    static bool AllPlain(QStringView s)
    {
        for (const QChar c : s)
            if (!MarkupCodes::IsPlainAscii(c.unicode()))
                return false;
        return true;
    }
    void Written()
    {
        written_ = true;
        blankPending_ = false;
        blanks_ = 0;
        afterBlank_ = false;
    }
    void Put(char16_t c)
    {
        if (blankPending_)
            out_.Append(QChar(u' '));
        out_.Append(QChar(c));
        Written();
    }
    void Blank(bool plainBlank)
    {
        blankPending_ = written_;
        ++blanks_;
        afterBlank_ = plainBlank;
    }
    // The builder takes a blank right before a hyphen out of the marked-up text.
    void Hyphen()
    {
        if (hyphenJoins_ && afterBlank_ && --blanks_ == 0)
            blankPending_ = false;
    }
    void Char(char16_t c)
    {
        if (MarkupCodes::IsPlainAscii(c)) {
            if (c == u'-')
                Hyphen();
            Put(c);
        } else if (c == u' ') {
            Blank(true);
        } else if (QChar::isSpace(c)) {
            Blank(false);
        } else if (c < 0x80 || c == MarkupCodes::ReferenceMark || c == MarkupCodes::StrongsMark ||
                   c == MarkupCodes::WordJoiner || c == 0x201C || c == 0x2018) {
            unsure_ = true;
        } else {
            Put(c);
        }
    }

    TTextAppender &out_;
    bool hyphenJoins_;
    bool markupEmpty_ = true;
    QChar markupBack_;
    bool unsure_ = false;
    bool written_ = false;        // a character went into the plain text
    bool blankPending_ = false;   // a blank goes before the next character
    int blanks_ = 0;              // the blanks of the marked-up text since the last character
    bool afterBlank_ = false;     // the last character of the marked-up text was a blank (U+0020)
};

// The verse's word groups, from its first code to its last, into Out: a
// blank between groups, the runs of Greek and Hebrew in their codes.
template <typename TSink>
void AppendGroups(const TBuildContext &cx, TSink &out, TTextPiece &group, int codePage)
{
    const bool greek = codePage == CDPG_Greek, hebrew = codePage == CDPG_Hebrew;
    const bool chinese = codePage == CDPG_Chinese;
    const QString runCode = greek ? QStringLiteral("\\~") : hebrew ? QStringLiteral("\\^") : QString();
    bool runOpen = false;
    for (int i = 1; i <= cx.Count;) {
        // Greek words are told by the group's first letter: a group of
        // a word and a piece goes through the group builder there.
        TShortGroup shortGroup;
        QStringView words, tail;
        bool wordsPlain = false, tailPlain = false;
        if (ShortGroupAt(cx, i, !greek, shortGroup)) {
            words = shortGroup.Word;
            tail = shortGroup.Tail;
            wordsPlain = shortGroup.WordPlain;
            tailPlain = shortGroup.TailPlain;
        } else {
            BuildGroup(cx, i, group);
            if (group.IsEmpty())
                BuildGroup(cx, i, group);
            words = group.View();
        }
        if (words.isEmpty() || !IsClosingBracket(words[0])) {
            if (chinese) {
                if (!out.IsEmpty())
                    out.Text(MarkupCodes::WordJoiner);
            } else if (!out.IsEmpty() && out.Back() != MarkupCodes::RecordEnd) {
                out.Text(QChar(u' '));
            }
        }
        if (greek) {
            qsizetype at = 0;
            while (at < words.size() && OneOf(words[at], QStringLiteral("<[\\_")))
                ++at;
            const bool word = at < words.size() && UniCode::IsLower(words[at]);
            if (word && !runOpen) {
                out.Code(runCode);
                runOpen = true;
            } else if (!word && runOpen) {
                out.Code(runCode);
                runOpen = false;
            }
        } else if (hebrew && !runOpen) {
            out.Code(runCode);
            runOpen = true;
        }
        out.Text(words, wordsPlain);
        if (!tail.isEmpty())
            out.Text(tail, tailPlain);
    }
    if (runOpen)
        out.Code(runCode);
}

} // namespace

int BldVerseBinary(QString &text, const QString &prefix, bool continued, const QList<TNotePtr> &altVersions)
{
    const TKyv &kyv = Kyv();
    const TDBControl &v = Version();
    const bool defaultBible = kyv.NoteType == VSN && kyv.NotePtr == KyvTypes::CurrentBibleVersion;
    if (!defaultBible && !altVersions.isEmpty() && altVersions.last() != kyv.NotePtr)
        continued = true;
    const bool breakFirst =
        !continued && (v.ReverseTextFlg() || DLLCalls::Holds(DLLCalls::Reps().Key, DLLCalls::stClipboard));
    const bool greek = v.CodePage() == CDPG_Greek;
    Active = &TWordMemo::Current();
    const auto forgetMemo = qScopeGuard([] { Active = nullptr; });
    try {
        const int count = DLLInit::TextArea.verse_data[0];
        const TBuildContext cx(*Active);
        TGroupBuffer buffer;
        TTextAppender out(text, prefix.size() + 8 * qsizetype(count) + 24);
        if (breakFirst)
            out.Append(MarkupCodes::LineBreak);
        out.Append(prefix);
        TMarkupSink sink(out);
        AppendGroups(cx, sink, buffer.Piece(), v.CodePage());
        if (!continued)
            out.Append(MarkupCodes::LineBreak);
        out.Append(MarkupCodes::VerseEnd);
    } catch (const std::exception &) {
        return vtNotBuilt;
    }
    if (greek) {
        // Legacy Greek letters between the run codes become Unicode.
        bool inGreek = false;
        text = Services::SearchQueries.ConvertKYVGreekToUnicode(text, inGreek);
    }
    // Older compilers left a blank before a hyphen that belongs to the word
    // before it; a module compiled for Unicode keeps the source's blanks, and
    // its " -" is a hyphen before a word ("x -lead", "stone: - father").
    if (!v.IsUnicodeCompiledModule() && text.contains(u'-') && text.contains(QLatin1String(" -")))
        text.replace(QLatin1String(" -"), QLatin1String("-"));
    return vtBuilt;
}

bool BldVersePlainText(QString &text)
{
    const TDBControl &v = Version();
    // What the plain text cannot follow: the Greek letters' conversion, the
    // joins of Chinese words and of words without blanks between them, the
    // reversed text's fix-ups and a break before the verse.
    if (v.CodePage() == CDPG_Greek || v.CodePage() == CDPG_Chinese || v.NoSpacesBetweenWordsFlg() ||
        v.ReverseTextFlg() || DLLCalls::Holds(DLLCalls::Reps().Key, DLLCalls::stClipboard))
        return false;
    Active = &TWordMemo::Current();
    const auto forgetMemo = qScopeGuard([] { Active = nullptr; });
    bool unsure = true;
    try {
        const int count = DLLInit::TextArea.verse_data[0];
        const TBuildContext cx(*Active);
        TGroupBuffer buffer;
        TTextAppender out(text, 8 * qsizetype(count) + 8);
        TPlainSink sink(out, !v.IsUnicodeCompiledModule());
        sink.Code(MarkupCodes::VerseEnd);   // the mark the marked-up verse starts with
        AppendGroups(cx, sink, buffer.Piece(), v.CodePage());
        unsure = sink.Unsure();
    } catch (const std::exception &) {
        return false;
    }
    return !unsure;
}

int BldVerse(TNoteType noteType, TNotePtr notePtr, int number, QString &text, const QString &prefix,
             bool continued, const QList<TNotePtr> &altVersions, bool compiledOnly)
{
    int result = vtBuilt;
    bool fromMarkup = false;
    if (!compiledOnly && !Services::NotesQueries.IsMarkupOnText.IsStandIn()) {
        const QString owner = QStringLiteral("DLLVTXT.BldVerse:Lines");
        TStringList *lines = StrngLst::TStringListCreate(owner);
        if (Services::NotesQueries.IsMarkupOnText(noteType, notePtr, number, lines)) {
            fromMarkup = true;
            text += prefix + u' ';
            if (lines->Count() == 1) {
                text += lines->Strings(0);
            } else {
                for (int i = 0; i < lines->Count(); ++i)
                    text += MarkupCodes::LineBreak + MarkupCodes::LineBreak + lines->Strings(i);
            }
            text += MarkupCodes::VerseEnd;
            text = FixPoetryVerseDisplay(text);
            text = Services::NotesQueries.FormatMarkupVerseText(noteType, notePtr, text, Kyv().Options);
        }
        StrngLst::TStringListFreeAndNil(owner, lines);
    }
    if (!fromMarkup)
        result = BldVerseBinary(text, prefix, continued, altVersions);
    if (result != vtBuilt)
        return result;
    text = FixNoSpacesInBibleText(text);
    if (HoldsOpeningQuote(text)) {
        if (text.contains(QChar(0x201C)))
            text.replace(QStringLiteral(" “ "), QStringLiteral(" “"));
        if (text.contains(QChar(0x2018)))
            text.replace(QStringLiteral(" ‘ "), QStringLiteral(" ‘"));
    }
    if (!Services::SearchQueries.IsLiteral.IsStandIn() && Services::SearchQueries.IsLiteral(noteType, notePtr)) {
        const TDataBaseOptions options = Kyv().Options;
        if (!options.Contains(dbGrammarSymbols)) {
            text = Services::SearchQueries.GetLiteralWithoutParsing(text);
            if (!options.Contains(dbFootNotes))
                text = Services::SearchQueries.GetLiteralWithoutFootnoteComments(text);
        } else if (!options.Contains(dbFootNotes)) {
            text = Services::SearchQueries.GetLiteralWithoutFootnotes(text);
        }
    }
    return vtBuilt;
}

} // namespace DLLVTxt
