// Which tokens of note text are valid, what the checks pass over, and the
// abbreviation lists of the period-for-comma test.
#include "notes/Editrtns.h"

#include "core/CommonMarkup.h"
#include "core/DllMisc.h"
#include "core/StrPos.h"
#include "core/StrngLst.h"
#include "core/StrngLstFiles.h"
#include "core/StrngLstHelpers.h"
#include "core/UniCode.h"
#include "core/debug.h"
#include "engine/BibleFil.h"
#include "notes/EditHooks.h"
#include "notes/EditTokens.h"
#include "platform/StringList.h"
#include "search/AnalyticalSymbols.h"
#include "search/DictCtl.h"

#include <QDir>
#include <QFileInfo>

namespace Editrtns {

using namespace StrPos;

namespace {

// Collects the words that a reported lower-case token followed; they are written out only at
// shutdown. None of the checks here reads it back.
TStringList *ignoreList = nullptr;
// The list the period test consults: the built-in abbreviations first, then the entries of each
// module's Ignore.Lst.
TStringList *userIgnoreWordList = nullptr;
// Holds the full paths of the Ignore.Lst files already handled, not module abbreviations.
TStringList *userIgnoreWordListModules = nullptr;

// Each list is created and freed under the same owner text, so the creating and the freeing call
// have to keep using the same constant.
const QString kIgnoreOwner = QStringLiteral("editrtns.InitializationEditRtns:IgnoreList");
const QString kUserIgnoreOwner = QStringLiteral("editrtns.InitializationEditRtns:UserIgnoreWordList");
const QString kModulesOwner = QStringLiteral("editrtns.InitializationEditRtns:UserIgnoreWordListModules");

// Abbreviations that never end a sentence ("n.Chr." stands twice, as the
// list has always had it).
const char16_t *const kBuiltInAbbreviations[] = {
    u"A.D.",   u"B.C.",  u"a.m.",  u"ave.",  u"cf.",     u"cit.",   u"co.",    u"comm.",  u"comp.",  u"Dr.",
    u"ed.",    u"esp.",  u"&c.",   u"etc.",  u"ff.",     u"fig.",   u"gm.",    u"Gr.",    u"Heb.",   u"i.e.",
    u"inc.",   u"Lat.",  u"lb.",   u"marg.", u"mg.",     u"Mr.",    u"op.",    u"oz.",    u"p.m.",   u"q.v.",
    u"rd.",    u"spec.", u"st.",   u"tr.",   u"viz.",    u"vol.",   u"abbrev.", u"act.",  u"art.",   u"contr.",
    u"denom.", u"equiv.", u"fem.", u"ident.", u"irreg.", u"lit.",   u"masc.",  u"part.",  u"pass.",  u"pl.",
    u"prol.",  u"sing.", u"D.h.",  u"d.h.",  u"M.E.",    u"m.E.",   u"n.Chr.", u"N.N.",   u"n.n.",   u"s.d.",
    u"s.o.",   u"t.r.",  u"t.t.",  u"u.a.",  u"u.v.a.",  u"n.Chr.", u"v.l.",   u"Z.B.",   u"z.B.",   u"-",
    u"\u2022"};

const QStringList &SkippedWords()
{
    static const QStringList words = {QStringLiteral("\u2019tis"), QStringLiteral("\u2019twas"), QStringLiteral("\u2019twere"), QStringLiteral("till"),
                                      QStringLiteral("\u2019Tis"), QStringLiteral("\u2019Twas"), QStringLiteral("\u2019Twere"), QStringLiteral("Till")};
    return words;
}

// The skipped words without "till": only forms that begin with an apostrophe belong here, since
// the caller asks about the character at that place.
const QStringList &ElidedWords()
{
    static const QStringList words = {QStringLiteral("\u2019tis"), QStringLiteral("\u2019twas"), QStringLiteral("\u2019twere"),
                                      QStringLiteral("\u2019Tis"), QStringLiteral("\u2019Twas"), QStringLiteral("\u2019Twere")};
    return words;
}

// Compared with the whole token and with case respected, so "i.e." passes here but "i.e.," does
// not.
const QStringList &ExemptTokens()
{
    static const QStringList tokens = {QStringLiteral("i.e."), QStringLiteral("d.i"), QStringLiteral("k.t.l"), QStringLiteral("q.d"), QStringLiteral("s.v"),
                                       QStringLiteral("s.c"),  QStringLiteral("e.g"), QStringLiteral("++++"),  QStringLiteral("="),   QStringLiteral("==>"),
                                       QStringLiteral("\u00B1"), QStringLiteral("+"), QStringLiteral("*"),     QStringLiteral("/")};
    return tokens;
}

const QString kLeadingPunctuation = QStringLiteral("!:;,.?%");
const QString kSuperscriptDigits = QStringLiteral("\u2070\u00B9\u00B2\u00B3\u2074\u2075\u2076\u2077\u2078\u2079");

// Bits as UniCode reports them: a character has one of them, a token the union of its characters'
// bits. That is why characters are compared with == and whole tokens may be masked.
constexpr uint8_t kUpper = 1, kLower = 2, kDigit = 4, kOther = 8;

// False for an empty string, which lets an apostrophe at the very start or end of a token pass in
// IsValidToken.
bool HasOther(const QString &s)
{
    for (QChar c : s)
        if (UniCode::IsCharacterType(c) == kOther)
            return true;
    return false;
}

// The zero-width space parts words too, so a "!!" mark does not reach across it.
bool IsWordBreak(QChar c) { return c == u' ' || c == u'\r' || c == u'\n' || c == QChar(0x200B); }

bool IsDigit09(QChar c) { return c >= u'0' && c <= u'9'; }

// The word around Index (1-based) is marked with "!!".
bool IsMarkedWord(const QString &s, int index)
{
    const int i0 = index - 1;
    // The two scans share the character at Index: this one finds a pair that starts there or
    // before it, the next one a pair that starts there or later. Both stop at a word break, so a
    // mark on a neighbouring word does not count.
    for (int i = i0; i >= 0 && !IsWordBreak(s[i]); --i)
        if (i + 1 < s.size() && s[i] == u'!' && s[i + 1] == u'!')
            return true;
    for (int i = i0; i < s.size() && !IsWordBreak(s[i]); ++i)
        if (i + 1 < s.size() && s[i] == u'!' && s[i + 1] == u'!')
            return true;
    return false;
}

void AddBuiltInAbbreviations(TStringList &list)
{
    for (const char16_t *entry : kBuiltInAbbreviations)
        list.Add(QString::fromUtf16(entry));
}

// "ff." after a number ("12ff.") reads as the abbreviation itself.
QString ReadFollowing(const QString &token)
{
    if (!token.endsWith(QLatin1String("ff.")))
        return token;
    // Index of the character just before "ff.": for "12ff." it is 1, a digit, so the result is
    // "ff."; for "stuff." it is 2, the letter u, so the word stays whole. A bare "ff." gives -1
    // and is returned as it is.
    const int before = int(token.size()) - 4;
    if (before < 0 || IsDigit09(token[before]) || !UniCode::IsAlpha(token[before]))
        return QStringLiteral("ff.");
    return token;
}

// Fills the list only while it is empty, so it can be called before every test without adding the
// abbreviations again.
void EnsureBuiltInAbbreviations()
{
    if (!userIgnoreWordList)
        InitializationEditRtns();
    if (userIgnoreWordList->Count() == 0)
        AddBuiltInAbbreviations(*userIgnoreWordList);
}

bool IsIgnoredAbbreviation(const QString &lowered)
{
    // The built-in abbreviations hold also before any module's list was loaded.
    EnsureBuiltInAbbreviations();
    // An entry counts wherever it stands in the word, which is how "-" and the bullet exempt any
    // word that holds them. A short entry therefore reaches far: "ed." also covers "walked.".
    for (int i = 0; i < userIgnoreWordList->Count(); ++i)
        if (lowered.contains((*userIgnoreWordList)[i], Qt::CaseInsensitive))
            return true;
    return false;
}

// The caller counts tokens in this prepared text but looks the number up in the original
// paragraph, so a step added here must not join, split or drop tokens.
QString PrepareForPeriodTest(const QString &paragraph)
{
    QString s = AnalyticalSymbols::RemoveGrammarSymbols(paragraph);
    EditTokens::ReplaceIfPresent(s, QStringLiteral(".\u201D"), QStringLiteral("\u201D"));
    EditTokens::ReplaceIfPresent(s, QStringLiteral(".\u2019"), QStringLiteral("\u2019"));
    s = UniCode::ExtendedAnsiToAnsi(s);
    s.remove(QStringLiteral("\\@"));
    s.remove(QStringLiteral("\\!"));
    EditTokens::ReplaceIfPresent(s, QStringLiteral("\\~a"), QStringLiteral("\\~x"));
    EditTokens::ReplaceIfPresent(s, QStringLiteral("\\^a"), QStringLiteral("\\^x"));
    EditTokens::ReplaceIfPresent(s, QStringLiteral("e.g."), QStringLiteral("eg"));
    return s;
}

} // namespace

// ---- tokens

bool IsValidToken(const QString &Token, const QString &Text, int)
{
    // Tokens of letters and digits alone are valid at once; all tests below deal with tokens that
    // hold some other character.
    if (!(UniCode::GetTokenType(Token) & kOther))
        return true;
    // Set when either word, in any letter case, stands before the first occurrence of the token in
    // the text, or anywhere if the token is not found there.
    bool link = false;
    const qsizetype at = Text.indexOf(Token);
    for (const QLatin1String word : {QLatin1String("EXPLORER"), QLatin1String("DOCUMENT")}) {
        const qsizetype w = Text.indexOf(word, 0, Qt::CaseInsensitive);
        link = link || (w >= 0 && (at < 0 || w < at));
    }
    // Superscript digits are blanked before the shape is judged; a token made of nothing else
    // comes out empty and is valid.
    QString token = Token;
    for (QChar &c : token)
        if (kSuperscriptDigits.contains(c))
            c = u' ';
    token = Trim(token);
    if (token.isEmpty())
        return true;
    // This refusal has to stay ahead of the acceptances below, otherwise a token such as ",12"
    // would pass as digits with signs.
    if (kLeadingPunctuation.contains(token[0]))
        return false;
    // Equality, not a mask: digits with signs, or capitals with signs, pass here, while a single
    // lower-case letter sends the token on to the later tests.
    const uint8_t type = UniCode::GetTokenType(token);
    if (link || type == (kDigit | kOther) || type == (kUpper | kOther) || Common::IsDocumentFlowControl(token)
        || Common::IsGoTo(token))
        return true;
    // Roman numeral, period, number: "XIV.3" splits into "XIV" and "3".
    if (const qsizetype dot = token.indexOf(u'.'); dot >= 0) {
        if (DllMisc::IsRomanNumeral(token.left(dot)) && UniCode::IsNumber(token.mid(dot + 1)))
            return true;
    }
    for (const QString &separator : {QStringLiteral("-"), QStringLiteral("\u2026"), QStringLiteral("_"), QStringLiteral("/"), QStringLiteral("=")}) {
        const qsizetype p = token.indexOf(separator);
        // The separator must have text on both sides: "a-b" passes, "a-" does not. A # after the
        // first character ends the search, so the remaining separators are not tried and the token
        // is left to the tests below.
        if (p > 0 && p + separator.size() < token.size()) {
            if (token.indexOf(u'#', 1) < 0)
                return true;
            break;
        }
    }
    if (const qsizetype q = token.indexOf(QChar(0x2019)); q >= 0) {
        if (!HasOther(token.left(q)) && !HasOther(token.mid(q + 1)))
            return true;
    }
    // A run of one repeated character, three or longer, such as "*****".
    if (token.count(token[0]) == token.size() && token.size() > 2)
        return true;
    if (ExemptTokens().contains(token) || token.contains(QLatin1String("&#")) || IsWebSite(token)
        || token.startsWith(u'_') || token.contains(QLatin1String("->")) || IsJournalReference(token))
        return true;
    return token.startsWith(QLatin1String("#/"));
}

int Edit_CheckForPeriodsForCommas(const QString &Paragraph, QString &Token)
{
    // Reports the first lower-case word that follows a sentence end. In "He came. and went" the
    // token "came." sets sentenceEnded, then "and" makes Token "came. and" and the result the
    // place of "came.". Without a finding the result is -1 and Token stays empty.
    Token.clear();
    const QList<EditTokens::TToken> tokens = EditTokens::Split(PrepareForPeriodTest(Paragraph), true);
    bool sentenceEnded = false;
    for (qsizetype n = 0; n < tokens.size(); ++n) {
        const QString &token = tokens[n].Text;
        if (token.startsWith(QLatin1String("!!"))) {
            sentenceEnded = false;
            continue;
        }
        // Passed over without touching sentenceEnded, so a sentence end before such a token still
        // counts for the one after it.
        if (DllMisc::IsRomanNumeralChapterNumber(token) || token.contains(QLatin1String("i.e.")))
            continue;
        if (token.contains(QLatin1String(",."))) {
            Token = token;
            return EditTokens::TokenPosition(Paragraph, int(n));
        }
        if (token.isEmpty() || UniCode::FindStartOfToken(token) != 1) {
            sentenceEnded = false;
            continue;
        }
        // A capitalised token with a period is taken for an initial or a short name, such as "J.",
        // and not for a sentence end.
        if (UniCode::IsUpper(token[0]) && token.endsWith(u'.')) {
            sentenceEnded = false;
            continue;
        }
        if (sentenceEnded && UniCode::IsLower(token[0]) && (token.size() >= 3 || UniCode::IsLower(token))) {
            // n is at least 1 here, because sentenceEnded can only have been set by an earlier
            // token.
            const QString &previous = tokens[n - 1].Text;
            if (ignoreList)
                ignoreList->Add(previous);
            Token = previous + u' ' + token;
            return EditTokens::TokenPosition(Paragraph, int(n - 1));
        }
        if (IsDigit09(token[0])) {
            sentenceEnded = false;
            continue;
        }
        QString word = token;
        if (word.startsWith(u'(') || word.startsWith(u'{') || word.startsWith(u'['))
            word.remove(0, 1);
        word = ReadFollowing(word).toLower();
        word.remove(QStringLiteral("\\@"));
        // More than two characters are required, so a single letter with its period, as in "b.",
        // does not end a sentence.
        sentenceEnded = !IsIgnoredAbbreviation(word) && word.endsWith(u'.') && word.size() > 2;
    }
    return -1;
}

QString Edit_SkipTokens(const QString &S)
{
    const QString escaped = QStringLiteral("\\!!");
    // As long as the escaped mark, three characters, so hiding and restoring it moves nothing. The
    // escaped mark must be hidden before the scan, or its "!!" would be blanked like a real one.
    const QString guard = QString(3, QChar(0x0001));
    QString s = S;
    EditTokens::ReplaceIfPresent(s, escaped, guard);
    for (qsizetype p = s.indexOf(QLatin1String("!!")); p >= 0; p = s.indexOf(QLatin1String("!!"), p)) {
        // Blanks up to the next space instead of deleting, so the result keeps the length of S and
        // positions found in it hold for S.
        while (p < s.size() && s[p] != u' ')
            s[p++] = u' ';
    }
    EditTokens::ReplaceIfPresent(s, guard, escaped);
    return s;
}

QString Edit_SkipWords(const QString &S)
{
    QString s = S;
    for (const QString &word : SkippedWords()) {
        for (qsizetype p = s.indexOf(word); p >= 0; p = s.indexOf(word)) {
            // A backslash two characters before protects the word, as in "\@till". The search
            // restarts from the front each time, so it has to stop here or it would find this same
            // place forever.
            if (p >= 2 && s[p - 2] == u'\\')
                break;
            s.remove(p, word.size());
        }
    }
    return s;
}

bool IsSpecialWord(const QString &S, int Index)
{
    // Index is 1-based and must point at the apostrophe itself, since the listed words start with
    // it.
    for (const QString &word : ElidedWords())
        if (Copy(S, Index, Length(word)) == word)
            return true;
    return false;
}

bool Edit_ProcessClosingSingleQuote(const QString &S, int Index)
{
    // False means the mark is not to be taken as a closing quote: after a digit, before a letter
    // or digit, or inside one of the elisions below.
    if (IsDigit09(At(S, Index - 1)))
        return false;
    const QChar after = At(S, Index + 1);
    if (!after.isNull() && UniCode::IsAlphaNumeric(after))
        return false;
    const QString padded = S + QStringLiteral("      ");
    for (const QString &elision : {QStringLiteral(" th\u2019 "), QStringLiteral(" thro\u2019 "), QStringLiteral("-o\u2019-")}) {
        const int inner = int(elision.indexOf(QChar(0x2019)));
        if (Index - inner >= 1 && Copy(padded, Index - inner, Length(elision)) == elision)
            return false;
    }
    return true;
}

bool IsLatinCharacter(const QString &S, int Index)
{
    const QChar c = At(S, Index);
    const uint8_t type = UniCode::IsCharacterType(c);
    // Digits, signs and everything above code 255 pass, so only letters up to 255 are held against
    // the list below.
    if (type == kDigit || type == kOther || c.unicode() > 255)
        return true;
    // J is refused only at developer level; K and W are refused at every level unless an exception
    // below applies.
    const QString notLatin = KyvTypes::Userlevel(ulDeveloper) ? QStringLiteral("JKWjkw") : QStringLiteral("KWkw");
    if (!notLatin.contains(c))
        return true;
    if (Copy(S, Index, 6) == QLatin1String("Kalend"))
        return true;
    return S.contains(QLatin1String("!!")) && IsMarkedWord(S, Index);
}

bool IsNonAlphaCharacter(QChar Ch)
{
    const uint8_t type = UniCode::IsCharacterType(Ch);
    return type == kDigit || type == kOther;
}

bool IsJournalReference(const QString &Token)
{
    for (qsizetype p = Token.indexOf(u':'); p >= 0; p = Token.indexOf(u':', p + 1)) {
        // A colon at either end is skipped and the next one tried; an inner colon needs a digit on
        // just one side. In "a:b:3" the first colon fails and the second succeeds.
        if (p == 0 || p == Token.size() - 1)
            continue;
        if (IsDigit09(Token[p - 1]) || IsDigit09(Token[p + 1]))
            return true;
    }
    return false;
}

bool IsWebSite(const QString &S)
{
    for (const QLatin1String mark : {QLatin1String("www"), QLatin1String("https:"), QLatin1String("http:"),
                                     QLatin1String(".org/"), QLatin1String(".com/")})
        if (S.contains(mark))
            return true;
    return false;
}

// ---- ignore lists

bool LoadUserIgnoreList(const QString &ModuleAbbreviation)
{
    // Must come first: the built-in abbreviations go in only while the list is empty, so module
    // entries added earlier would keep them out.
    EnsureBuiltInAbbreviations();
    QString path;
    {
        const BibleFil::TModuleLookup entry(ModuleAbbreviation, BibleFil::TModuleLookup::AnyEntry);
        if (!entry)
            return false;
        path = QDir(entry->GetModuleNoteControlPath()).filePath(QStringLiteral("Ignore.Lst"));
    }
    // False here means the file was already handled, not that something failed; modules that share
    // a path are loaded once.
    for (int i = 0; i < userIgnoreWordListModules->Count(); ++i)
        if ((*userIgnoreWordListModules)[i] == path)
            return false;
    // Noted before the file is looked for, so a missing Ignore.Lst also counts as handled and the
    // result is still true.
    userIgnoreWordListModules->Add(path);
    if (QFileInfo::exists(path)) {
        TStringList entries;
        if (StrngLst::LoadFromFile(entries, path, false))
            for (int i = 0; i < entries.Count(); ++i) {
                QString entry = Trim(entries[i]);
                if (entry.isEmpty())
                    continue;
                // The tested words keep their period, and entries match inside words: "ch" without
                // one would exempt every word containing these letters, "ch." does not.
                if (!entry.endsWith(u'.'))
                    entry += u'.';
                userIgnoreWordList->Add(entry);
            }
        StrngLst::DeleteDuplicates(*userIgnoreWordList);
    }
    return true;
}

bool Edit_DictionaryCheck(TWorkSpace &WS)
{
    // Only the first line decides whether the note is a dictionary; missing or empty lines give
    // false and close nothing.
    if (!WS.Lines || WS.Lines->isEmpty() || !DictCtl::IsDictionary(WS.Lines->first()))
        return false;
    EditHooks::Hooks().CloseDictionaryWindows(WS.NoteType, WS.NotePtr, WS.NoteNmbr);
    return true;
}

void InitializationEditRtns()
{
    // Each list is created only when absent, so repeated calls keep what was loaded. The built-in
    // abbreviations are not added here but at first use.
    if (!ignoreList)
        ignoreList = StrngLst::TStringListCreate(kIgnoreOwner);
    if (!userIgnoreWordList)
        userIgnoreWordList = StrngLst::TStringListCreate(kUserIgnoreOwner);
    if (!userIgnoreWordListModules)
        userIgnoreWordListModules = StrngLst::TStringListCreate(kModulesOwner);
}

void FinalizationEditRtns()
{
    // Saved before the lists are freed, and only if something was collected; the same word may
    // have been added by many checks, hence the removal of duplicates.
    if (ignoreList && ignoreList->Count() > 0) {
        StrngLst::DeleteDuplicates(*ignoreList);
        StrngLst::SaveToFile(*ignoreList, debug::DebugPathAndFileName(QStringLiteral("Ignore.Lst")), false);
    }
    StrngLst::TStringListFreeAndNil(kIgnoreOwner, ignoreList);
    StrngLst::TStringListFreeAndNil(kUserIgnoreOwner, userIgnoreWordList);
    StrngLst::TStringListFreeAndNil(kModulesOwner, userIgnoreWordListModules);
}

// These hand out the lists themselves, not copies: null before initialization, and not to be kept
// past FinalizationEditRtns, which frees them.
TStringList *IgnoreList() { return ignoreList; }
TStringList *UserIgnoreWordList() { return userIgnoreWordList; }
TStringList *UserIgnoreWordListModules() { return userIgnoreWordListModules; }

} // namespace Editrtns
