/*
 * Turns the source files of a module into token records for the sort store. Tokenize gives each
 * file a reader of its own, which prepares a line, splits it at blanks and has TTokenCutter part
 * each token into a leading piece, a word and a trailing piece. Each part goes through WriteToken
 * under the current verse id, while footnote depth, variant bars and case travel along as modifier
 * bits. The place of an error lives in the shared SystemTools object, so it must be set before
 * ErrorLog is called. Prepared lines may be kept aside so that a later pass can take them instead
 * of preparing them again.
 */
#include "compiler/BMToken.h"

#include "compiler/BMBldMod.h"
#include "compiler/BMChkVrs.h"
#include "compiler/BMTokens.h"
#include "compiler/BuildServices.h"
#include "core/UniCode.h"
#include "compiler/SysTool.h"
#include "engine/BibleDat.h"

#include <QFileInfo>
#include <QHash>
#include <QVarLengthArray>

#include <limits>

using namespace BuildServices;
using BMBldMod::kJoinMark;

namespace BMToken {

namespace {

// Stands in for a double quote from PrepareSourceLine until Cut puts the quote back, so the line
// is split into tokens without quotes in it.
const QChar kQuoteStandIn(0x01);
// The same code as kQuoteStandIn. The two do not clash in Cut, because the quotes are restored
// there before a piece is compared with the markup characters.
const QChar kNoMarkup(0x01);
const QChar kEscape(0x1B);
// Counted in UTF-16 units of the prepared lines, the reference and inserted blanks included, not
// in units of the raw source.
constexpr int kBibleVerseLimit = 6144;
// Strong's numbers in verses from this number on are checked as Greek, those before it as Hebrew.
constexpr int kFirstGreekVerse = 23146;
constexpr int kNoLimit = std::numeric_limits<int>::max();

TDBControl &module()
{
    return BuildRecord();
}

TSystemTools &runner()
{
    // The assertion acts in debug builds only, so SystemTools must be set before anything here
    // runs.
    Q_ASSERT(SystemTools);
    return *SystemTools;
}

bool isChineseOrKorean()
{
    const TCodePage cp = module().CodePage();
    return cp == CDPG_Chinese || cp == CDPG_Korean;
}

// Orphan checking in note text is switched by the flow-control lines.
bool orphanCheckAfter(bool current, const QString &line)
{
    // The whole trimmed line must be the switch. A line that merely contains "\-" leaves the
    // setting as it was.
    const QString trimmed = line.trimmed();
    if (trimmed == QLatin1String("\\-"))
        return false;
    if (trimmed == QLatin1String("\\+") || trimmed == QLatin1String("\\="))
        return true;
    return current;
}

// Characters that a token holding punctuation may contain. Letters and digits
// are the word itself; an apostrophe inside a word (a possessive or an
// elision) is ordinary text.
bool hasInvalidTokenCharacter(const QString &token)
{
    static const QString allowed = QStringLiteral("0123456789,./-#") + kJoinMark + QStringLiteral("-—’'");
    for (QChar c : token) {
        if (IsCharacterType(c) != ctOther)
            continue;
        if (!allowed.contains(c))
            return true;
    }
    return false;
}

bool isOrphanExempt(const QString &last)
{
    // A trailing piece starts with a blank and "+", so index 2 holds its first real character: "
    // +-" is exempt through the hyphen. A piece with nothing after the prefix is looked up as a
    // blank.
    static const QString exempt = QStringLiteral("’-[]:.") + QChar(0x1C) + QStringLiteral("—") + kJoinMark + QChar(0x14);
    const QChar third = last.size() > 2 ? last[2] : QChar(u' ');
    if (exempt.contains(third) || third == QChar(0x2026))
        return true;
    const QString marker = last.mid(2, 2);
    return marker == QLatin1String("!!") || marker == QLatin1String("\\&");
}

bool isAllEscapes(const QString &token)
{
    // An empty token gives true, as no character contradicts it.
    for (QChar c : token)
        if (c != kEscape)
            return false;
    return true;
}

// The character classes of a token but its first character (as GetTokenType
// of the rest), without making the rest a string of its own: this runs for every word.
int tokenTypeAfterFirst(const QString &token)
{
    // A one-letter word has no rest, so it can't be taken for mixed case. For "Lord" the rest is
    // small letters only, for "LOrd" it holds both classes.
    if (token.size() < 2)
        return ctOther;
    int classes = 0;
    for (qsizetype i = 1; i < token.size(); ++i)
        classes |= IsCharacterType(token[i]);
    return classes;
}

QHash<QString, TPreparedLines> &preparedStore()
{
    static QHash<QString, TPreparedLines> store;
    return store;
}

QString preparedKey(const QString &file, int book)
{
    // The book is part of the key because the verse number of a prepared line depends on it. The
    // number comes first, so the first bar always ends it, whatever the path holds.
    return QString::number(book) + u'|' + file;
}

// Reads one source file and writes its token records.
class TBookTokenizer {
public:
    // m_cutter is built from m_markup, which works because m_markup is declared before it. Keep
    // that order when moving members.
    TBookTokenizer(const QString &file, int book)
        : m_file(file), m_book(book), m_markup(MarkupCharacters()), m_notes(module().NotesDataBaseFlg()),
          m_cutter(m_markup, isChineseOrKorean(), module().StrongsNumbersFlg())
    {
        const bool bibleText = BMBldMod::IsBibleTextCode(module().ModuleCode());
        m_maxVerseLength = (!m_notes || bibleText) ? kBibleVerseLimit : kNoLimit;
    }

    bool Run();

private:
    void StartRecord(const TPreparedLine &prepared);
    void CheckVerseLength();
    void TokenizeLine(const QString &line, int firstToken, const QString &rawLine);
    void TokenizeOne(const QStringList &tokens, int n, const QString &line, const QString &rawLine);
    void WriteWord(QString token, const QString &first, const QString &last, const QString &line, int n);
    void HandleLast(const TCutToken &cut, const QString &rawLine);
    // Where a footnote or a variant was opened: the error of one left open
    // is reported there, in the verse that holds it, not where it is found.
    struct TPlace {
        int FileLine = 0, NoteLine = 0, Note = 0;
    };
    TPlace Here() const;
    void ErrorAt(const TPlace &place, const QString &text);
    void CheckClosed();

    QString m_file;
    int m_book;
    TMarkupCharacters m_markup;
    bool m_notes;
    int m_maxVerseLength;

    bool m_result = true;
    // Not a valid id: a token written before the first record has started makes WriteToken signal.
    QString m_verseId = QStringLiteral("$$$$$");
    int m_verseNumber = 0;
    QString m_ref;
    int m_footnotes = 0;
    // Runs 0, 1, 2 and back to 0: outside a variant, in its first reading, in its second.
    int m_bars = 0;
    TPlace m_footnoteOpened, m_variantOpened;
    TSourceLineState m_lineState;
    int m_verseLength = 0;
    // The upper-case bit is worked out anew for every word and the variant bits at every bar.
    // StartRecord clears the whole set.
    int m_modifiers = 0;
    bool m_orphanCheck = true;
    bool m_lastStrip = true;
    // False when the token before the current one was a join mark. WriteWord then skips the
    // character check, since the word is a part of a longer one.
    bool m_previousStrip = true;
    QStringList m_tokens;   // the line's tokens, the list's room kept from line to line
    QString m_folded;       // the word being written, in its stored form
    TTokenCutter m_cutter;
    TCutToken m_cut;        // the token being read, its room kept from token to token
};

bool TBookTokenizer::Run()
{
    TSystemTools &t = runner();
    // The counters belong to the shared runner and still hold the last file's place, so they are
    // reset before the first error can be logged, the missing file included.
    t.ErrorFileName = ExtractFilePrefix(m_file);
    t.ErrorFileLineNo = 0;
    t.ErrorNoteNmbr = 0;
    t.ErrorNoteLineNo = 0;
    QStringList lines;
    if (!OpenSourceForRereading(m_file, lines)) {
        ErrorLog("BMToken:TokenizeBook File Not Found - <" + m_file + ">", miError);
        return false;
    }
    // Variant lines carry state that this reader resets at every record and
    // the text maker does not, so those the text maker prepares itself.
    const bool keep = !module().AlternateReadingsFlg();
    TPreparedLines kept;
    if (keep)
        kept.reserve(lines.size());
    for (const QString &raw : lines) {
        // Counted before any line is skipped, so that the number matches the line in the source
        // file.
        t.ErrorFileLineNo += 1;
        // The switches are read from the raw line, before preparation can change it.
        if (m_notes)
            m_orphanCheck = orphanCheckAfter(m_orphanCheck, raw);
        const TPreparedLine prepared = PrepareSourceLine(raw, m_book, m_lineState);
        if (prepared.Kind == TLineKind::Skip)
            continue;
        if (keep)
            kept.append(prepared);
        if (prepared.Kind == TLineKind::NewRecord) {
            StartRecord(prepared);
            TokenizeLine(prepared.Line, 2, raw);
        } else {
            if (m_notes && t.ErrorFileLineNo % 5000 == 0)
                SysTool::SysStatus("Processing Note No. " + m_ref);
            m_verseLength += prepared.Line.size();
            TokenizeLine(prepared.Line, 1, raw);
        }
    }
    // StartRecord checks the record before it, so the last record of the file has to be checked
    // here.
    CheckVerseLength();
    CheckClosed();
    if (keep)
        KeepPreparedLines(m_file, m_book, std::move(kept));
    return m_result;
}

// The verse read so far is complete: it is checked under its own reference.
void TBookTokenizer::CheckVerseLength()
{
    // The limit itself is allowed: 6144 units pass, 6145 fail the build.
    if (m_verseLength <= m_maxVerseLength)
        return;
    ErrorLog("BMToken:TokenizeBook Verse larger than " + QString::number(m_maxVerseLength) + " <" + m_file + " " + m_ref
                 + "> ",
             miError);
    m_result = false;
}

TBookTokenizer::TPlace TBookTokenizer::Here() const
{
    const TSystemTools &t = runner();
    return {t.ErrorFileLineNo, t.ErrorNoteLineNo, t.ErrorNoteNmbr};
}

void TBookTokenizer::ErrorAt(const TPlace &place, const QString &text)
{
    // ErrorLog takes its place from the runner, so the remembered place is swapped in for one call
    // and the reader's own put back. Without that, later errors would be reported at the old
    // place.
    TSystemTools &t = runner();
    const TPlace here = Here();
    t.ErrorFileLineNo = place.FileLine;
    t.ErrorNoteLineNo = place.NoteLine;
    t.ErrorNoteNmbr = place.Note;
    ErrorLog(text, miError);
    t.ErrorFileLineNo = here.FileLine;
    t.ErrorNoteLineNo = here.NoteLine;
    t.ErrorNoteNmbr = here.Note;
}

// The record read so far ends (a new one starts, or the file ends): a
// footnote or a variant still open there would take the following text into
// it, and the build fails.
void TBookTokenizer::CheckClosed()
{
    // Depth is tested against 0, not for being positive, so a surplus of closing characters (-1)
    // fails too. It is reset afterwards, so that one slip isn't reported again at every later
    // record.
    if (m_footnotes != 0) {
        ErrorAt(m_footnoteOpened, "BMToken:TokenizeBook Runaway FootNote (not closed in its verse) ");
        m_result = false;
        m_footnotes = 0;
    }
    // A complete variant has three bars. They are counted twice, here as the pieces are read and
    // in the line state by FormatVariantLine, and either count being off is an error.
    if (m_bars % 3 != 0 || m_lineState.VariantCount % 3 != 0) {
        ErrorAt(m_variantOpened, "BMToken:TokenizeBook Runaway Variant (not closed in its verse) ");
        m_result = false;
    }
}

void TBookTokenizer::StartRecord(const TPreparedLine &prepared)
{
    TSystemTools &t = runner();
    // Must come first: m_ref, m_verseLength and the runner's note number still describe the
    // finished record.
    CheckVerseLength();
    m_verseNumber = prepared.Number;
    t.ErrorNoteLineNo = t.ErrorFileLineNo;
    if (m_notes) {
        // In this note type the note number is a verse number and is shown as a reference. Other
        // notes show the number less one, so header 12 appears as 11.
        if (ModuleCodeToNoteType(module().ModuleCode()) == NTS) {
            m_ref = VrsToRef(AssociatedBibleRecord(), m_verseNumber, 1);
            t.ErrorNoteNmbr = m_verseNumber;
        } else {
            m_ref = QString::number(m_verseNumber - 1);
            t.ErrorNoteNmbr = m_verseNumber - 1;
        }
        if (t.ErrorFileLineNo % 5000 == 0)
            SysTool::SysStatus("Processing Note No. " + m_ref);
    } else {
        m_ref = BibleDat::DefaultBookAbbreviation(m_book) + " " + prepared.VerseId;
        t.ErrorNoteNmbr = m_verseNumber;
    }

    m_verseLength = prepared.Line.size();
    if (m_book > 38)
        SysTool::SysStatus("Processing Note No. " + m_ref);

    // Can run after the place has moved to the new record, since CheckClosed reports at the
    // remembered opening places. It has to run before the counts below are cleared.
    CheckClosed();
    m_bars = 0;
    m_lineState.VariantCount = 0;
    m_lineState.VariantPending.clear();
    m_verseId = FmtDec(m_verseNumber);
    m_modifiers = 0;
}

void TBookTokenizer::TokenizeLine(const QString &line, int firstToken, const QString &rawLine)
{
    TokensReferring(line, m_tokens);
    const QStringList &tokens = m_tokens;
    // n counts from 1 while the list counts from 0. The first empty token ends the line, so Cut
    // isn't called with one.
    for (int n = firstToken; n <= tokens.size() && !tokens[n - 1].isEmpty(); ++n)
        TokenizeOne(tokens, n, line, rawLine);
}

// Token n (1-based) of the prepared line.
void TBookTokenizer::TokenizeOne(const QStringList &tokens, int n, const QString &line, const QString &rawLine)
{
    TCutToken &cut = m_cut;
    m_cutter.Cut(tokens, n, cut);
    if (!isChineseOrKorean()) {
        // Shifts the strip result by one token, so that WriteWord sees that of the token before
        // the word.
        m_previousStrip = m_lastStrip;
        m_lastStrip = cut.Stripped;
    }
    const QString &token = cut.Word, &first = cut.First, &last = cut.Last, &raw = cut.Raw;
    // "@@" is the one word that may start with a character of class ctOther.
    if (!token.isEmpty() && IsCharacterType(token[0]) == ctOther && token != QLatin1String("@@"))
        ErrorLog("BMToken:TokenizeBook Invalid Token from Stripper: <" + token + "> from <" + raw + ">", miError);
    if (!first.isEmpty() && !first.startsWith(u' '))
        ErrorLog("BMToken:TokenizeBook Invalid FirstChars from Stripper: <" + first + "> from <" + raw + ">", miError);
    if (!last.isEmpty() && !last.startsWith(u' '))
        ErrorLog("BMToken:TokenizeBook Invalid LastChars from Stripper: <" + last + "> from <" + raw + ">", miError);
    for (const QString &text : std::as_const(cut.Truncated)) {
        ErrorLog("BMToken:TokenizeBook Token Truncated <" + text + "> ", miError);
        runner().FormattingErrors += 1;
    }

    // Handled before the word, so a word directly after an opening character already carries
    // tmFootNote.
    if (!first.isEmpty()) {
        WriteToken(tkSpecial, 0, first, m_verseId);
        if (first.contains(m_markup.Open)) {
            // Only the outermost opening is remembered, as a runaway footnote is reported there.
            if (m_footnotes == 0)
                m_footnoteOpened = Here();
            m_footnotes += 1;
            m_modifiers |= tmFootNote;
        }
    }

    if (cut.StrongsNumber) {
        bool ok = false;
        qint64 value = token.toLongLong(&ok);
        const TTestament testament = m_verseNumber >= kFirstGreekVerse ? TTestament::Greek : TTestament::Hebrew;
        // The range test comes before the conversion to int, so a huge number is rejected and not
        // cut down to one that looks valid.
        if (!ok || value > 99999 || !ChkStrng(int(value), testament))
            value = -1;
        // 25 is stored as "0025", so that the text order of the records is also their number
        // order. Zero is dropped without a message. A number above 8853 or one that ChkStrng
        // refuses is logged and not written.
        if (value >= 1 && value <= 8853)
            WriteToken(tkStrongs, 0, QString::number(value).rightJustified(4, u'0'), m_verseId);
        else if (value != 0)
            ErrorLog("BMToken:TokenizeBook Invalid Strongs Number <" + token + "> ", miError);
    } else {
        if (!cut.VerseNumberMismatch.isEmpty()) {
            ErrorLog("BMToken:TokenizeBook Invalid " + cut.VerseNumberMismatch
                         + " Internal Verse Number Format eg. (1-1): <" + token + "> ",
                     miError);
            m_result = false;
        }
        if (!token.isEmpty())
            WriteWord(token, first, last, line, n);
    }
    // Comes after the word, so a bar or closing character attached to a word takes effect from the
    // next word on.
    HandleLast(cut, rawLine);
}

void TBookTokenizer::WriteWord(QString token, const QString &first, const QString &last, const QString &line, int n)
{
    TSystemTools &t = runner();
    const TDBControl &m = module();
    m_modifiers &= ~tmUpperCase;
    // With folding, the stored form differs from the source. The case checks below therefore look
    // at token, while the record and the character checks use word.
    const bool fold = !isChineseOrKorean() && !m.CaseSensitiveSearchesFlg();
    if (fold)
        StoredWordForm(token, m_folded);
    const QString &word = fold ? m_folded : token;
    if (!isChineseOrKorean()) {
        if (m_notes && token.startsWith(kEscape) && !isAllEscapes(token)) {
            ErrorLog("BMToken:TokenizeBook Token Starts with $FF <" + token + "> ", miError);
            t.FormattingErrors += 1;
        }
        const TCodePage cp = m.CodePage();
        // The classes must be exactly upper and lower, the first letter left out: "Lord" and
        // "LORD" pass, "LoRD" is logged. A rest that also holds a digit or a mark has a further
        // class and isn't reported.
        if (tokenTypeAfterFirst(token) == (ctUpper | ctLower) && cp != CDPG_Hebrew && cp != CDPG_Special
            && !m.CaseSensitiveSearchesFlg() && !token.contains(u'#')) {
            ErrorLog("~BMToken:TokenizeBook Mixed Case in Token <" + token + ">", miError);
            t.FormattingErrors += 1;
        }
        // Taken from the word as written. "lord" and "Lord" are both stored as "Lord", and this
        // bit is what tells them apart.
        if (IsUpper(token[0]) && !(token[0] == u'#' && m.ModuleCode() == mcBibleText))
            m_modifiers |= tmUpperCase;
        if ((GetTokenType(word) & ctOther) && m_previousStrip) {
            QString id = word;
            // The first two characters of a piece are its prefix, so the marker is looked for
            // after them.
            const bool marked = BMBldMod::IsInvalidTokenMarkerInToken(first.mid(2))
                || BMBldMod::IsInvalidTokenMarkerInToken(last.mid(2));
            // Token 1 gets here on continuation lines only, since a new record is read from token
            // 2.
            const bool verseId = n == 1 && BMChkVrs::CheckVerse(id, line);
            if (!marked && !m_notes && !verseId && hasInvalidTokenCharacter(word) && !word.contains(u'@')
                && word != QLatin1String("@@")) {
                ErrorLog("~BMToken:TokenizeBook Invalid Token Characters <" + word + ">", miError);
                t.FormattingErrors += 1;
            }
        }
    }
    // A first character below the join mark fails the build, unlike the checks above, which just
    // count an error.
    if (word[0].unicode() < kJoinMark.unicode()) {
        ErrorLog("BMToken:TokenizeBook Token Contains System Control Codes - <" + word + ">", miError);
        m_result = false;
    }
    WriteToken(tkToken, m_modifiers, word, m_verseId);
}

void TBookTokenizer::HandleLast(const TCutToken &cut, const QString &rawLine)
{
    const QString &last = cut.Last;
    if (last.isEmpty())
        return;
    if (last.contains(m_markup.Bar)) {
        if (m_bars == 0)
            m_variantOpened = Here();
        // For "a | b | c | d" the bars give 1, 2 and 0: b is marked tmVariant1, c tmVariant2, and
        // d has neither bit.
        m_bars = (m_bars + 1) % 3;
        m_modifiers &= ~(tmVariant1 | tmVariant2);
        if (m_bars == 1)
            m_modifiers |= tmVariant1;
        else if (m_bars == 2)
            m_modifiers |= tmVariant2;
        // A piece with a bar lives on in the modifier bits alone and gets no record of its own.
        return;
    }
    const TCodePage cp = module().CodePage();
    // A piece cut from between two words is none; one that stood alone is
    // checked as the source had it, before its "!!" was added.
    const QString checked = cut.MarkedStanding ? QString(last).remove(2, 2) : last;
    // An orphan is reported with its raw line, but it is still written below and doesn't fail the
    // file.
    if (last.startsWith(QLatin1String(" +")) && m_orphanCheck && !m_notes && cp != CDPG_Greek && cp != CDPG_Hebrew
        && !cut.Joined && !isOrphanExempt(checked)) {
        ErrorLog("~BMToken:TokenizeBook Orphan Token Characters <<" + checked + ">>", miError);
        runner().FormattingErrors += 1;
        SysTool::SysLog("~<<" + rawLine + ">>", miError);
    }
    if (last.contains(m_markup.Close))
        m_footnotes -= 1;
    WriteToken(tkSpecial, 0, last, m_verseId);
}

} // namespace

TMarkupCharacters MarkupCharacters()
{
    const TDBControl &m = module();
    if (!m.NotesDataBaseFlg())
        return {u'{', u'}', u'|'};
    // A notes module starts with no markup and gains the braces and the bar separately, each by
    // its own flag. Other modules have all three.
    TMarkupCharacters c{kNoMarkup, kNoMarkup, kNoMarkup};
    if (m.FootNotesFlg()) {
        c.Open = u'{';
        c.Close = u'}';
    }
    if (m.AlternateReadingsFlg())
        c.Bar = u'|';
    return c;
}

// Brings a raw line into the form TokensReferring can split and decides whether it opens a record.
// Notes modules know a record by its header line, others by a verse reference at the start. The
// state carries an unfinished variant to the next line, so the lines of a file must be passed in
// order.
TPreparedLine PrepareSourceLine(const QString &raw, int book, TSourceLineState &state)
{
    const TDBControl &m = module();
    TPreparedLine out;
    QString line = BMBldMod::ProcessMixedCaseTokens(BMBldMod::InsertSpaces(raw));
    if (m.NotesDataBaseFlg()) {
        line.replace(u'"', kQuoteStandIn);
        if (IsHeader(line)) {
            // A header keeps its first five characters, which become the number. If they don't
            // form a number, toInt gives 0.
            line.truncate(5);
            out.Kind = TLineKind::NewRecord;
            out.Number = line.toInt();
        }
        if (BMBldMod::IsBibleTextCode(m.ModuleCode())) {
            if (m.AlternateReadingsFlg()) {
                // Blanks around the bar make it a token of its own, even when the source has it
                // tight against a word.
                line.replace(QLatin1String("|"), QLatin1String(" | "));
                line = BMBldMod::FormatVariantLine(line, state.VariantPending, state.VariantCount);
            }
            line = BMBldMod::FormatLine(line, m.ModuleCode());
        }
        out.Line = line;
        return out;
    }
    // Empty lines are dropped here only. In a notes module they return above as continuation
    // lines.
    if (line.isEmpty()) {
        out.Kind = TLineKind::Skip;
        return out;
    }
    line.replace(u'"', kQuoteStandIn);
    if (m.AlternateReadingsFlg())
        line = BMBldMod::FormatVariantLine(line, state.VariantPending, state.VariantCount);
    QString id = Token(line, 1);
    // A line without a valid reference in front keeps the default kind and continues the verse
    // before it.
    if (BMChkVrs::CheckVerse(id, line)) {
        out.Kind = TLineKind::NewRecord;
        out.VerseId = id;
        out.Number = ReferencePassageToVerseNumber(m, BibleDat::DefaultBookAbbreviation(book) + " " + id);
        // "3:16" becomes "3016" in the line, its length unchanged. The written form has already
        // been saved in VerseId.
        const int colon = line.indexOf(u':');
        if (colon >= 0)
            line[colon] = u'0';
    }
    out.Line = BMBldMod::FormatLine(line, m.ModuleCode());
    return out;
}

bool TTokenCutter::Cut(const QStringList &tokens, int n, TCutToken &out)
{
    // The caller reuses out from token to token, so every field has to be set again below, or a
    // token would inherit flags and pieces of the last one.
    out.Raw = tokens[n - 1];
    if (out.Raw.isEmpty())
        return false;
    out.Raw.replace(kQuoteStandIn, u'"');
    out.Word = out.Raw;
    out.First.clear();
    out.Last.clear();
    out.Stripped = true;
    out.Truncated.clear();
    out.StrongsNumber = false;
    out.Joined = false;
    out.MarkedStanding = false;
    out.VerseNumberMismatch.clear();
    // Chinese and Korean tokens aren't parted: the whole token is the word, and both pieces stay
    // empty.
    if (!m_chinese) {
        out.Stripped = BMBldMod::Stripper(out.Word, out.First, out.Last, m_markup.Open, m_markup.Close);
        MarkStandingPiece(tokens, n, out);
    }
    // Cutting comes after the marking, so an added "!!" counts towards the 31 characters. The full
    // text is saved first for the error message.
    for (QString *piece : {&out.Word, &out.First, &out.Last}) {
        if (piece->size() <= kMaxTokenLength)
            continue;
        out.Truncated << *piece;
        piece->truncate(kMaxTokenLength);
    }
    // Starts the countdown for a number such as (1-1): the first 1 sets 5, then the join mark is
    // 4, the hyphen 3, the second join mark 2 and the last 1 is 1. The following token brings the
    // state to 0, and digits are Strong's numbers again. tokens.value(n) is the next token, empty
    // past the end of the list.
    if (out.First == QLatin1String(" -(") && out.Last.isEmpty() && m_strongs && IsNumeric(out.Word)
        && tokens.value(n) == QString(kJoinMark))
        m_verseNumberState = 5;
    else
        m_verseNumberState -= 1;
    if (m_strongs && m_verseNumberState < 1 && GetTokenType(out.Word) == ctNumber) {
        out.StrongsNumber = true;
    } else if (m_verseNumberState >= 1) {
        out.VerseNumberMismatch = CheckVerseNumberPart(out);
        // Ending the countdown at the first misfit gives one error for a malformed number, not one
        // for each remaining part.
        if (!out.VerseNumberMismatch.isEmpty())
            m_verseNumberState = 0;
    }
    return true;
}

// Punctuation standing between blanks in the source ("stone: - father",
// "word → (A city)") is stored with the marker "!!", which the verse builder
// shows as a piece of its own, its blanks kept; without it a stand-alone
// piece joins the words on both sides. Pieces the line preparation cut from a
// word ("Beth-el", "sins,”he") stand between join marks and stay joined, and
// the variant bar and control pieces keep their meaning.
void TTokenCutter::MarkStandingPiece(const QStringList &tokens, int n, TCutToken &out) const
{
    // Only a token that is nothing but a trailing piece qualifies, with at least one character
    // after the " +" prefix.
    if (!out.Word.isEmpty() || !out.First.isEmpty() || out.Last.size() < 3 || !out.Last.startsWith(QLatin1String(" +")))
        return;
    const QChar first = out.Last[2];
    if (first.unicode() < 0x20 || first == u'\\' || first == m_markup.Bar || first == m_markup.Open
        || first == m_markup.Close || BMBldMod::IsInvalidTokenMarkerInToken(out.Last.mid(2)))
        return;
    const QString joinMark(kJoinMark);
    // With n counted from 1, tokens[n - 2] is the token before this one and tokens[n] the one
    // after it.
    out.Joined = (n >= 2 && tokens[n - 2] == joinMark) || (n < tokens.size() && tokens[n] == joinMark);
    if (out.Joined)
        return;
    // Goes in after the prefix: " +-" becomes " +!!-". HandleLast takes the same two characters
    // out again for its orphan check.
    out.Last.insert(2, QLatin1String("!!"));
    out.MarkedStanding = true;
}

// The parts of a number such as (1-1), checked as the state counts down; the
// label of the part that does not fit, else empty.
QString TTokenCutter::CheckVerseNumberPart(const TCutToken &token)
{
    switch (m_verseNumberState) {
    case 5:
        return IsNumber(token.Word) ? QString() : QStringLiteral("(5)");
    // States 4 and 2 are the two join marks around the separator, and both report as "(2)".
    case 4:
    case 2:
        return token.Last == QStringLiteral(" +") + kJoinMark ? QString() : QStringLiteral("(2)");
    case 3:
        // The separator may be a hyphen or a colon.
        return token.Last == QLatin1String(" +-") || token.Last == QLatin1String(" +:") ? QString()
                                                                                        : QStringLiteral("(3)");
    case 1:
        return !token.Word.isEmpty() && token.Word[0].isDigit() ? QString() : QStringLiteral("(1)");
    default:
        return QString();
    }
}

bool StoredWordForm(const QString &token, QString &stored)
{
    // The size is set before the data pointer is taken, as resizing may move the text.
    stored.resize(token.size());
    QChar *out = stored.data();
    for (qsizetype i = 0; i < token.size(); ++i)
        out[i] = UniCode::ToLowerInWord(token, i);
    if (stored.isEmpty())
        return false;
    // Saved before the first letter is raised, because the small-letter test below needs the lower
    // form of it.
    const QChar lowerFirst = out[0];
    out[0] = UniCode::ToUpper(out[0]);
    if (token == stored)
        return false;   // a first capital, or no letter to raise
    // Two guesses are tested together, and the loop ends once both have failed. "lord" passes as
    // small and "LORD" as capitals, both stored as "Lord". "LORD's" fails the first at L and the
    // second at s, so it is kept as written.
    bool small = token[0] == lowerFirst, capitals = true;
    for (qsizetype i = 0; i < token.size() && (small || capitals); ++i) {
        if (i > 0)
            small = small && token[i] == out[i];
        capitals = capitals && token[i] == UniCode::ToUpper(out[i]);
    }
    if (small || capitals)
        return false;
    stored = token;
    return true;
}

void KeepPreparedLines(const QString &file, int book, TPreparedLines lines)
{
    // A second call for the same file and book replaces the lines kept before.
    preparedStore().insert(preparedKey(file, book), std::move(lines));
}

bool TakePreparedLines(const QString &file, int book, TPreparedLines &lines)
{
    auto &store = preparedStore();
    const auto it = store.find(preparedKey(file, book));
    if (it == store.end())
        return false;
    // The lines are moved out and the entry erased, so a second call for the same file returns
    // false. On false, the caller's list is left as it was.
    lines = std::move(it.value());
    store.erase(it);
    return true;
}

void DropPreparedLines()
{
    preparedStore() = {};
}

void WriteToken(TTokenType type, int modifiers, const QString &token, const QString &verseId)
{
    // Characters 2 to 5 of the id must be digits. The first one isn't tested.
    bool numeric = verseId.size() >= 5;
    for (int i = 1; i < 5 && numeric; ++i)
        numeric = verseId[i] >= u'0' && verseId[i] <= u'9';
    if (!numeric)
        Signal("Invalid Verse Id - <" + verseId + ">");
    // Word records alone carry modifiers. The other types get tmNotUsed by itself.
    const int modifierCharacter = (type == tkToken ? modifiers : 0) | tmNotUsed;
    // Built on the stack: the store keeps its own copy of the text.
    QVarLengthArray<QChar, 64> record;
    // The record is type, text, NUL, verse id and modifier. NUL sorts below every other character,
    // so "Lord" comes before "Lords" and the records of one word follow each other by verse id.
    // The longest token with a five-character id takes 31 + 8 = 39 units and fits the buffer
    // without an allocation.
    record.append(QChar(type));
    record.append(token.constData(), token.size());
    record.append(QChar(0));
    record.append(verseId.constData(), verseId.size());
    record.append(QChar(modifierCharacter));
    TSystemTools &t = runner();
    // In a check run nothing is stored, but words are still counted, so that Tokenize can tell an
    // empty module from a good one.
    if (!t.CheckFlg)
        BMTokens::WriteSortToken(QStringView(record.constData(), record.size()));
    if (type != tkStrongs)
        t.WordRecordCount += 1;
}

void AddEditError(int note, int line, const QString &text)
{
    QString shown = text.startsWith(u'~') ? text.mid(1) : text;
    // The text stands between double quotes in the entry, so quotes inside it are replaced to keep
    // its end clear.
    shown.replace(u'"', QChar(0x01));
    runner().AutoEdit.append(QString::number(note) + " " + QString::number(line) + " \"" + shown + "\"");
}

void ErrorLog(const QString &text, TToolsMessageType type)
{
    // Counts, completes and logs a message for the place held in the runner. The note type decides
    // how the place is named and whether the error also goes to the editor's list.
    TSystemTools &t = runner();
    const int line = t.ErrorFileLineNo - t.ErrorNoteLineNo;
    if (type == miError)
        t.FormattingErrors += 1;
    const TDBControl &m = module();
    QString message;
    // The file and its line come first: the working copy of a note set is
    // read in one file, and its line finds the note where the editor's list
    // (note and line within it) is not at hand.
    const QString file = " At - File: " + t.ErrorFileName + "-" + QString::number(t.ErrorFileLineNo);
    switch (ModuleCodeToNoteType(m.ModuleCode())) {
    case NTS: {
        message = text + file + "; Line: " + QString::number(line);
        const TDBControl &bible = BMBldMod::IsBibleTextCode(m.ModuleCode()) ? m : AssociatedBibleRecord();
        const QString reference = VrsToRef(bible, t.ErrorNoteNmbr, 1);
        // A number with no reference is logged by file and line only, as there is no verse to open
        // in the editor.
        if (!reference.isEmpty()) {
            message += "; " + reference;
            AddEditError(t.ErrorNoteNmbr, line, text);
            AppendErrorVerse(t.ErrorNoteNmbr);
        }
        break;
    }
    case VSN: {
        message = text + file;
        const QString reference = VrsToRef(m, t.ErrorNoteNmbr, 1);
        if (!reference.isEmpty())
            message += "; " + reference;
        break;
    }
    default:
        message = text + file + "; Note: " + QString::number(t.ErrorNoteNmbr) + "-" + QString::number(line);
        AddEditError(t.ErrorNoteNmbr, line, text);
        break;
    }
    t.SysLog(message, type);
}

bool TokenizeBook(const QString &file, int book)
{
    // A fresh reader for each file, so no open footnote, variant or verse number state passes from
    // one file to the next.
    return TBookTokenizer(file, book).Run();
}

bool Tokenize(const QString &)
{
    TSystemTools &t = runner();
    t.SysLog("Tokenizing Starting", miStatus);
    // Lines left from an earlier run could be taken for those of this one, so the store is emptied
    // first.
    DropPreparedLines();
    bool result = true;
    QList<BMChkVrs::TSourceFile> files;
    if (!BMChkVrs::SourceFiles(files))
        return false;
    for (const BMChkVrs::TSourceFile &file : std::as_const(files)) {
        if (BMBldMod::SysBreak()) {
            result = false;
            break;
        }
        t.SysStatus("Processing " + file.Path);
        // A failed file doesn't stop the loop, so one run reports the errors of all files. A user
        // break does stop it.
        if (!TokenizeBook(file.Path, file.Book))
            result = false;
    }
    t.SysLog("Word  Record Count - " + QString::number(t.WordRecordCount), miBoth);
    // Strong's numbers aren't in this count, so a module yielding nothing else fails here.
    if (t.WordRecordCount == 0) {
        t.SysLog("BMToken:Tokenize No Tokens written", miError);
        return false;
    }
    t.SysLog("Tokenizing Finished", miStatus);
    return result;
}

} // namespace BMToken
