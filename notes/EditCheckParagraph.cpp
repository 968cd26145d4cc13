// The checks of one paragraph, in the order they run; the first that finds
// something ends the paragraph's check.
#include "notes/EditCheck.h"

#include "compiler/BMBldMod.h"
#include "core/StrPos.h"
#include "engine/BibleFil.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLCalls.h"
#include "notes/EditCheckState.h"
#include "notes/EditHooks.h"
#include "notes/EditTokens.h"
#include "notes/Editrtns.h"
#include "search/Analytical.h"
#include "search/AnalyticalSymbols.h"
#include "search/GrkHebText.h"

#include <array>

namespace EditCheck {

using namespace StrPos;

namespace {

// The bracket and quotation counters of a paragraph, with the place
// (1-based, in the working copy) of the last opening mark of each kind.
struct TBrackets {
    // Indices come in pairs with the opening mark first: 0/1 round, 2/3 square, 4/5 curly, 6/7
    // angle, 8/9 ¡ and !, 10/11 ¿ and ?, 12/13 « and », 14/15 single and 16/17 double curved
    // quotes. 18 counts straight double quotes, 19 a "|" between blanks. CountBrackets and
    // CheckPairs must keep to the same numbers.
    std::array<int, 20> Count{};
    // -1 means no such mark was noted. Single is the place to report, while LastSingle follows the
    // last counted single quote of either kind, so that a stray closing quote can be reported at
    // the mark before it.
    int Paren = -1, Square = -1, Curly = -1, Angle = -1, Single = -1, LastSingle = -1, Double = -1;
};

const QString kBold = QStringLiteral("\\\\");
// Opening marks stand at even indices and closing marks at odd ones; CheckForBracketsWithSpaces
// tells them apart by that alone, so marks may be added only in pairs.
const QString kBracketPairs = QStringLiteral("()[]{}<>\u00A1!\u00BF?\u00AB\u00BB\u2018\u2019\u201C\u201D");

// " @@ " annotations quoted with two straight double quotes are not text.
QString RemoveQuotedAnnotations(const QString &text)
{
    QString s = text;
    // The search runs from the end, so a removal does not move the places still to be searched. In
    // text @@ "note" more, the mark is at 4 and the quotes at 8 and 13; places 4 to 13 go and
    // "text more" is left. A mark with fewer than two quotes after it stays.
    qsizetype from = s.size();
    while (from > 0) {
        const qsizetype at = s.lastIndexOf(QLatin1String(" @@ "), from - 1);
        if (at < 0)
            break;
        const qsizetype first = s.indexOf(u'"', at + 4);
        const qsizetype second = first < 0 ? -1 : s.indexOf(u'"', first + 1);
        if (second >= 0) {
            qsizetype start = at;
            while (start > 0 && s[start - 1] == u' ')
                --start;
            s.remove(start, second + 1 - start);
        }
        from = at;
    }
    return s;
}

// One blank goes behind each opening mark and one before each closing mark: "( a )" becomes "(a)",
// while of two blanks one remains. CountBrackets runs on the result, where a blank inside a round
// bracket can end the count.
QString CheckForBracketsWithSpaces(const QString &text)
{
    QString s = text;
    for (int i = 0; i < kBracketPairs.size(); ++i) {
        const QChar mark = kBracketPairs[i];
        if (!s.contains(mark))
            continue;
        if (i % 2 == 0)
            EditTokens::ReplaceIfPresent(s, QString(mark) + u' ', QString(mark));
        else
            EditTokens::ReplaceIfPresent(s, QString(u' ') + mark, QString(mark));
    }
    return s;
}

// Clears all counters but the two given, so that CheckPairs can find no pair out of balance other
// than the one at which counting stopped.
void StopCounting(TBrackets &b, int keepA, int keepB)
{
    for (int i = 0; i < int(b.Count.size()); ++i)
        if (i != keepA && i != keepB)
            b.Count[i] = 0;
}

// Walks the text once, passing over Greek and Hebrew. Misplaced curved quotes end the count early,
// as do round brackets while the editor is open; the other marks are counted to the end of the
// text.
TBrackets CountBrackets(const QString &s)
{
    TBrackets b;
    std::array<int, 20> &n = b.Count;
    const bool editorOpen = EditHooks::Hooks().IsBasicEditorActive();
    bool inGreekOrHebrew = false;
    for (int p = 1; p <= s.size(); ++p) {
        if (GrkHebText::IsInGreekOrHebrew(s, p, inGreekOrHebrew))
            continue;
        const QChar c = s[p - 1];
        const QChar before = At(s, p - 1), after = At(s, p + 1);
        switch (c.unicode()) {
        case u'(':
            b.Paren = p;
            // With the editor open round brackets may not nest: at the second "(" of "((" the
            // counters are 1 and 0, so counting ends there with that place in Paren. Otherwise
            // nested brackets are merely counted.
            if (editorOpen && (n[0] != n[1] || after.isNull() || after == u' ')) {
                StopCounting(b, 0, 1);
                return b;
            }
            ++n[0];
            break;
        case u')':
            ++n[1];
            if (editorOpen && (n[0] != n[1] || before.isNull() || before == u' ')) {
                b.Paren = p;
                StopCounting(b, 0, 1);
                return b;
            }
            break;
        case u'[':
            b.Square = p;
            ++n[2];
            break;
        // Only the first "]" without an opening one is evened out: "a] b]" ends with 1 against 2.
        case u']':
            // A paragraph may continue a bracket opened before it.
            if (n[2] == 0 && n[3] == 0)
                ++n[2];
            ++n[3];
            break;
        case u'{':
            b.Curly = p;
            ++n[4];
            break;
        case u'}':
            ++n[5];
            break;
        case u'<':
            b.Angle = p;
            if (Copy(s, p + 1, 2) != QLatin1String("==") && after != u'-')
                ++n[6];
            break;
        case u'>':
            if (Copy(s, p - 2, 2) != QLatin1String("==") && Copy(s, p - 1, 4) != QLatin1String(" >> ")
                && Copy(s, p, 3) != QLatin1String(">> ") && before != u'-')
                ++n[7];
            break;
        case 0x00A1:
            ++n[8];
            break;
        case u'!':
            // A plain "!" is ordinary punctuation until an inverted one has come: "Oh! ¡Hola!"
            // counts 1 and 1. The code "\!" is left out.
            if (n[8] >= 1 && before != u'\\')
                ++n[9];
            break;
        case 0x00BF:
            ++n[10];
            break;
        case u'?':
            if (n[10] >= 1)
                ++n[11];
            break;
        case 0x00AB:
            ++n[12];
            break;
        case 0x00BB:
            ++n[13];
            break;
        case u'"':
            ++n[18];
            break;
        case u'|':
            if (before == u' ' && after == u' ')
                ++n[19];
            break;
        case 0x2018:
            if (Editrtns::IsSpecialWord(s, p))
                break;
            if (n[14] != n[15]) {
                b.Single = p;
                StopCounting(b, 14, 15);
                return b;
            }
            b.Single = b.LastSingle = p;
            ++n[14];
            break;
        case 0x2019:
            if (Editrtns::IsSpecialWord(s, p) || !Editrtns::Edit_ProcessClosingSingleQuote(s, p))
                break;
            // With a quotation open, this closes it and the counters meet. They differ here only
            // when none was open: "the boys’ house" gives 0 against 1, and the "s" before the mark
            // takes the count back; behind another character counting stops.
            ++n[15];
            if (n[14] == n[15]) {
                b.LastSingle = p;
            } else if (before == u's' || before == u'S') {
                --n[15]; // a plural possessive
            } else {
                b.Single = b.LastSingle >= 0 ? b.LastSingle : p;
                StopCounting(b, 14, 15);
                return b;
            }
            break;
        case 0x201C:
            // Double quotes may hold single ones but not the reverse: in ‘a “b” c’ counting stops
            // at the “ with the single quotes at 1 against 0.
            if (n[14] != n[15]) {
                b.Single = b.LastSingle >= 0 ? b.LastSingle : p;
                StopCounting(b, 14, 15);
                return b;
            }
            b.Double = p;
            if (n[16] != n[17]) {
                StopCounting(b, 16, 17);
                return b;
            }
            ++n[16];
            break;
        case 0x201D:
            ++n[17];
            if (n[16] != n[17]) {
                b.Double = p;
                StopCounting(b, 16, 17);
                return b;
            }
            break;
        default:
            break;
        }
    }
    return b;
}

// The place of a reported token in the working copy: as a word of its own
// when it stands so, else wherever it first occurs.
int TokenPlace(const QString &working, const QString &token)
{
    // The token comes from the reference copy and may be gone from the working copy; the result is
    // then 1. Each form opens with a blank, hence + 2: in "a foo b" the match is at 0-based 1 and
    // the word at 1-based 3.
    for (const QString &form : {u' ' + token + QStringLiteral("\r\n"), u' ' + token + u' '}) {
        const qsizetype at = working.indexOf(form);
        if (at >= 0)
            return int(at) + 2;
    }
    const qsizetype at = working.indexOf(token);
    return at < 0 ? 1 : int(at) + 1;
}

// The marks in the list must be the whole token, but a dash, bullet or hyphen excuses a token
// wherever it stands in it.
bool IsPassedOverToken(const QString &token, bool analytical)
{
    static const QStringList alone = {QStringLiteral(">>"), QString(QChar(0x14)), QStringLiteral("|"),
                                      QStringLiteral("\u00A4"), QStringLiteral("@@")};
    // "???" is the open point a writer leaves for the caret to find.
    return token.startsWith(QLatin1String("???")) || token.contains(QChar(0x2014)) || token.contains(QChar(0x2022))
           || token.contains(u'-')
           || alone.contains(token) || BMBldMod::IsInvalidTokenMarkerInToken(token)
           || (analytical && (token == QStringLiteral("\u2074_") || token == QLatin1String("_")));
}

// Tokens with punctuation inside them; the 1-based place in the working copy, or -1.
int CheckTokens(const TWorkSpace &WS, const QString &reference, const QString &working, QString &reported)
{
    const bool analytical = Analytical::IsAnalytical(WS.NoteType, WS.NotePtr);
    const QString greek = QStringLiteral("\\~"), hebrew = QStringLiteral("\\^");
    bool foreign = false;
    for (const EditTokens::TToken &t : EditTokens::Split(reference, false)) {
        const QString &token = t.Text;
        // Hebrew codes are counted only in a token without Greek ones. An odd number opens or
        // closes a foreign run that goes on over the following tokens: from "\~logos" to "theos\~"
        // nothing is tested. An even number, as in "\~logos\~", begins and ends the run within the
        // token.
        const int codes = int(token.count(greek)) > 0 ? int(token.count(greek)) : int(token.count(hebrew));
        if (codes % 2 == 1) {
            foreign = !foreign;
            continue;
        }
        if (codes > 0 || foreign || IsPassedOverToken(token, analytical))
            continue;
        static const QString leading = QStringLiteral("!,.:;?");
        if (leading.contains(token[0])) {
            reported = token;
            return TokenPlace(working, token);
        }
        QString bare = AnalyticalSymbols::RemoveGrammarSymbols(token);
        bare.remove(QStringLiteral("\\&"));
        const int star = Pos(u'*', bare);
        // The first star is reported when it stands in the last two places: "word*" has it at 5,
        // above 5 - 2 = 3. The lower bound of 1 lets a lone or leading star pass.
        if (star > qMax(Length(bare) - 2, 1)) {
            reported = token;
            return TokenPlace(working, token);
        }
        if (bare.size() <= 1)
            continue;
        QString stripped = bare, first, last;
        BMBldMod::Stripper(stripped, first, last, u'}', u'{');
        if (stripped.isEmpty())
            stripped = bare;
        if (!Editrtns::IsValidToken(stripped, reference)) {
            reported = token;
            return TokenPlace(working, token);
        }
    }
    return -1;
}

// Paired codes and the letters of Greek, Hebrew and Latin runs.
int CheckCodesAndLetters(TWorkSpace &WS, const QString &workingCopy, int StartLine, int EndLine)
{
    // The loop writes into this copy, while IsLatinCharacter still gets the unchanged text. The
    // writing keeps the length, so t fits both.
    QString s = workingCopy;
    std::array<int, 9> counts{};
    bool greek = false, hebrew = false, latin = false;
    const QString greekCode = QStringLiteral("\\~"), hebrewCode = QStringLiteral("\\^");
    // Starting at 2 leaves a character before t to be tested for the backslash. The counters
    // follow the order of KyvTypes::PairedMarkupCodes, from which the code to report is taken.
    for (int t = 2; t <= s.size(); ++t) {
        const QChar c = s[t - 1];
        if (s[t - 2] == u'\\') {
            switch (c.unicode()) {
            case u'\\':
                // The second backslash of a bold code is overwritten so that it does not start
                // another code: in "\\~" the "~" then follows "/" and opens no Greek run. Inside
                // Greek, bold codes and "\_" are not counted.
                if (!greek) {
                    ++counts[0];
                    s[t - 1] = u'/';
                }
                break;
            case u'@': ++counts[1]; break;
            case u'%': ++counts[2]; break;
            case u'_':
                if (!greek)
                    ++counts[3];
                break;
            case u'~': ++counts[4]; greek = !greek; break;
            case u'^': ++counts[5]; hebrew = !hebrew; break;
            case u';': ++counts[6]; latin = !latin; break;
            case u'!': ++counts[7]; break;
            case u'$': ++counts[8]; break;
            default: break;
            }
            continue;
        }
        bool bad = false;
        // In Greek and Hebrew only a character right behind a code, or with one character between
        // it and the next code, can be reported; a Latin run is tested character by character. The
        // neighbours are passed next first for Greek, previous first for Hebrew.
        if (greek)
            bad = !GrkHebText::IsGreekCharacter(c, At(s, t + 1), At(s, t - 1))
                  && (Copy(s, t - 2, 2) == greekCode || Copy(s, t + 2, 2) == greekCode);
        else if (hebrew)
            bad = !GrkHebText::IsHebrewCharacter(c, At(s, t - 1), At(s, t + 1))
                  && (Copy(s, t - 2, 2) == hebrewCode || Copy(s, t + 2, 2) == hebrewCode);
        else if (latin)
            bad = !Editrtns::IsLatinCharacter(workingCopy, t);
        if (bad) {
            ErrorMessageRoutine(Msgs::ErrorInvalidGreekHebrewCharacters, QString(c));
            return Edit_FindErrorPosition(WS, t, StartLine);
        }
    }
    for (int i = 0; i < int(counts.size()); ++i)
        if (counts[i] % 2 == 1) {
            const QString &code = KyvTypes::PairedMarkupCodes[i];
            ErrorMessageRoutine(Msgs::ErrorUnmatchedFormattingCodes, code);
            return Edit_FindHypertextErrorPosition(WS, code, StartLine, EndLine);
        }
    return -1;
}

QString ClosingCounterpart(QChar c)
{
    switch (c.unicode()) {
    case u'(': return QStringLiteral(")");
    case u'<': return QStringLiteral(">");
    case u'[': return QStringLiteral("]");
    case u'{': return QStringLiteral("}");
    default: return QString(c);
    }
}

// A "#" reference written without bold codes gets them, as the formatter
// would write it.
QString EncloseReference(const QString &text)
{
    // The text must hold a "#"; CheckReferences makes sure of it. "(#3:16)" becomes "(\\#3:16\\":
    // the closing mark gives way to the code and the opening one stays. The rear code is set
    // first, since inserting at hash would shift its place. After a blank, or at the start, the
    // rear code goes to the end of the text.
    QString s = text;
    const qsizetype hash = s.indexOf(u'#');
    if (hash > 0 && s[hash - 1] != u' ') {
        const QString close = ClosingCounterpart(s[hash - 1]);
        const qsizetype at = s.indexOf(close, hash);
        if (at >= 0)
            s.replace(at, close.size(), kBold);
        else
            s += kBold;
        s.insert(hash, kBold);
    } else {
        s = s.left(hash) + kBold + s.mid(hash) + kBold;
    }
    return s;
}

int CheckReferences(TWorkSpace &WS, const QString &referenceCopy, int StartLine)
{
    QString s = referenceCopy;
    if (!s.contains(kBold) && s.contains(u'#'))
        s = EncloseReference(s);
    qsizetype open = s.indexOf(kBold);
    while (open >= 0) {
        const qsizetype close = s.indexOf(kBold, open + 2);
        if (close < 0)
            break;
        QString link = s.mid(open + 2, close - open - 2);
        // Quoted text with no "#" from the quote on is taken as the reference: see "John 3:16"
        // becomes #John 3:16. Without a second quote the rest of the link is used.
        const qsizetype quote = link.indexOf(u'"');
        if (quote >= 0 && !link.mid(quote).contains(u'#')) {
            const qsizetype end = link.indexOf(u'"', quote + 1);
            link = u'#' + link.mid(quote + 1, end < 0 ? -1 : end - quote - 1);
        }
        const bool digit = std::any_of(link.begin(), link.end(), [](QChar c) { return c.isDigit(); });
        if (!Editrtns::IsWebSite(link) && link.contains(u'#') && digit) {
            THT ht;
            // Read in the work space's Bible, from the note's own place: in a
            // note on John 1:1 "#3:36" is John 3:36.
            DLLCalls::SetMdsPtr(VSN, WS.VersionId, {}, 0);
            if (!Common::HTPARSE(link, ht, WS.NoteType, TNotePtrNone, WS.NoteNmbr)) {
                ErrorMessageRoutine(Msgs::ErrorInvalidVerseReference, DLLCalls::Parserr());
                const qsizetype at = referenceCopy.indexOf(link.mid(1));
                return Edit_FindErrorPosition(WS, at < 0 ? int(open) + 2 : int(at) + 1, StartLine);
            }
        }
        open = s.indexOf(kBold, close + 2);
    }
    return -1;
}

int CheckPairs(TWorkSpace &WS, const TBrackets &b, int StartLine, int EndLine)
{
    struct TPair {
        int Open, Close;
        const char16_t *Text, *OpenMark, *CloseMark;
        int Place;
    };
    // Only the first unequal pair is reported, so the order of the table decides which one the
    // user sees.
    const std::array<int, 20> &n = b.Count;
    const TPair pairs[] = {
        {0, 1, u" ( ... ) ", u"(", u")", b.Paren},
        {2, 3, u" [ ... ] ", u"[", u"]", b.Square},
        {4, 5, u" { ... } ", u"{", u"}", b.Curly},
        {6, 7, u" < ... > ", u"<", u">", b.Angle},
        {14, 15, u" \u2018 ... \u2019", u"\u2018", u"\u2019", b.Single},
        {16, 17, u" \u201C ... \u201D", u"\u201C", u"\u201D", b.Double},
    };
    for (const TPair &pair : pairs)
        if (n[pair.Open] != n[pair.Close]) {
            ErrorMessageRoutine(Msgs::ErrorUnmatchedFormattingCodes, QString::fromUtf16(pair.Text));
            return Edit_FormCheckFind(WS, StartLine, EndLine, QString::fromUtf16(pair.OpenMark),
                                      QString::fromUtf16(pair.CloseMark), pair.Place);
        }
    if (n[18] % 2 == 1) {
        ErrorMessageRoutine(Msgs::ErrorUnmatchedFormattingCodes, QStringLiteral(" < \" > "));
        return Edit_FormCheckFind(WS, StartLine, EndLine, QStringLiteral("\""), QStringLiteral("\""), -1);
    }
    const TPair spanish[] = {
        {8, 9, u" \u00A1 ... ! ", u"\u00A1", u"!", b.Angle},
        {10, 11, u" \u00BF ... ? ", u"\u00BF", u"?", b.Angle},
        {12, 13, u" \u00AB ... \u00BB ", u"\u00AB", u"\u00BB", b.Angle},
    };
    for (const TPair &pair : spanish)
        if (n[pair.Open] != n[pair.Close]) {
            ErrorMessageRoutine(Msgs::ErrorUnmatchedFormattingCodes, QString::fromUtf16(pair.Text));
            return Edit_FormCheckFind(WS, StartLine, EndLine, QString::fromUtf16(pair.OpenMark),
                                      QString::fromUtf16(pair.CloseMark), pair.Place);
        }
    if (n[19] % 3 != 0 && IsBibleModule(WS.NoteType, WS.NotePtr)) {
        ErrorMessageRoutine(Msgs::ErrorUnmatchedFormattingCodes, QStringLiteral(" < | > "));
        return Edit_FormCheckFind(WS, StartLine, EndLine, QStringLiteral("|"), QStringLiteral("|"), -1);
    }
    return -1;
}

int CheckGrammar(TWorkSpace &WS, const QString &paragraph, const QString &referenceCopy, int StartLine)
{
    EditHooks::THooks &hooks = EditHooks::Hooks();
    int position = 0;
    QString message;
    // Blanking keeps the length of the text, so the position found holds for referenceCopy as
    // well. An empty message means that nothing was found.
    hooks.DoGrammarCheck(Editrtns::Edit_SkipTokens(referenceCopy), position, message);
    if (!message.isEmpty()) {
        ErrorMessageRoutine(Msgs::ErrorInvalidGrammar, message);
        return Edit_FindErrorPosition(WS, position, StartLine);
    }
    hooks.DoAnACheck(referenceCopy, position, message);
    if (!message.isEmpty()) {
        ErrorMessageRoutine(Msgs::ErrorInvalidAnAUsage, message);
        return Edit_FindErrorPosition(WS, position, StartLine);
    }
    QString token;
    position = Editrtns::Edit_CheckForPeriodsForCommas(paragraph, token);
    if (position >= 0) {
        ErrorMessageRoutine(Msgs::ErrorImbeddedPunctuation, token);
        return Edit_FindErrorPosition(WS, position, StartLine);
    }
    return -1;
}

} // namespace

// Returns the position of the first finding, or -1. Two copies are in use: referenceCopy lacks
// only the quoted annotations, while working has also lost the skipped tokens, the elided words
// and blanks inside brackets.
int Edit_CheckParagraph(TWorkSpace &WS, const QString &Paragraph, int StartLine, int EndLine)
{
    const QString referenceCopy = RemoveQuotedAnnotations(Paragraph);
    QString working = Editrtns::Edit_SkipWords(Editrtns::Edit_SkipTokens(referenceCopy));
    working = CheckForBracketsWithSpaces(working);
    const TBrackets brackets = CountBrackets(working);

    if (State().OrphanCheck) {
        QString token;
        const int place = CheckTokens(WS, referenceCopy, working, token);
        if (place >= 0) {
            ErrorMessageRoutine(Msgs::ErrorImbeddedPunctuation, token);
            return Edit_FindErrorPosition(WS, place, StartLine);
        }
    }
    // From here on each check runs only while position is negative, so a later one does not
    // replace an earlier finding.
    int position = CheckCodesAndLetters(WS, working, StartLine, EndLine);
    if (position < 0)
        position = CheckReferences(WS, referenceCopy, StartLine);
    if (position < 0 && !IsBibleModule(WS.NoteType, WS.NotePtr))
        position = CheckPairs(WS, brackets, StartLine, EndLine);
    if (position < 0 && EditHooks::Hooks().EnglishGrammarCheck())
        position = CheckGrammar(WS, Paragraph, referenceCopy, StartLine);
    if (position < 0) {
        // This gives a row, not a position; place 1 counted from that row is its start.
        const int row = Edit_CheckForLongLines(WS, StartLine, EndLine);
        if (row >= 0) {
            ErrorMessageRoutine(Msgs::ErrorInvalidGrammar, QStringLiteral("Long Line Check"));
            position = Edit_FindErrorPosition(WS, 1, row);
        }
    }
    return position;
}

} // namespace EditCheck
