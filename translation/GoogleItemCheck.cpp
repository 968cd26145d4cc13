/*
 * Checks one translated item against its English, repairs what can be settled by rule and reports
 * the rest as messages. CheckTranslatedItem runs the steps in a fixed order: quotes, em dashes,
 * tabs, punctuation, ASCII double quotes, then wrapping and the caption and blank checks. Each
 * step takes the translation as the step before left it, so later checks see earlier repairs.
 * Quotes and punctuation are compared as decoded characters, and FormatPunctuationAfterTranslation
 * passes both texts through WriteAsHTMLCodes before the ASCII quote check. A doubtful mark is
 * framed in the translation, as in "*,*", and UnframeMarks takes such frames out again.
 */
#include "translation/GoogleItemCheck.h"

#include "builders/Html2kyvEntities.h"
#include "core/Common.h"
#include "translation/GoogleHTMLTranslateFormatter.h"
#include "translation/GoogleHtmlTextConversionRtns.h"
#include "translation/GoogleToolKitNoteSets.h"
#include "translation/LanguageTranslationMarkers.h"
#include "translation/LanguageTranslationPublisher.h"
#include "translation/LanguageTranslationTool.h"
#include "translation/PrepareWebPagesForTranslation.h"

#include <QList>
#include <QPair>
#include <QRegularExpression>

namespace GoogleHTMLTranslateFormatter {

namespace {

const QChar RightSingle(0x2019);
const QChar LeftSingle(0x2018);
const QString &PunctuationSet()
{
    // The ellipsis and the em dash count as one mark each; the hyphen is no mark, so hyphenated
    // words do not disturb the comparison.
    static const QString set = QStringLiteral(".,!?:;\u2026\u2014");
    return set;
}
// The quotes the reordering tables move marks around.
const QString &ReorderQuotes()
{
    static const QString quotes = QStringLiteral("\"\u203A\u00BB\u2019\u201D");
    return quotes;
}

using TPair = QPair<QString, QString>;

// Puts the quote before a full stop or comma, so that yes." becomes yes". and the blank test in
// FormatAsciiDoubleQuotes sees the mark as the quote's neighbour. It is applied to a copy of the
// English only.
const QList<TPair> &EnglishReordering()
{
    static const QList<TPair> table = [] {
        QList<TPair> t;
        for (const char *mark : {".", ","})
            for (QChar q : ReorderQuotes())
                t.append({QLatin1String(mark) + q, q + QLatin1String(mark)});
        return t;
    }();
    return table;
}

// Unlike the English table, this one changes the translation itself. Question marks, exclamation
// marks and colons go before the quote, while full stops, semicolons and commas go after it. The
// pairs run in list order, each on the result of the one before.
const QList<TPair> &TranslationReordering()
{
    static const QList<TPair> table = [] {
        QList<TPair> t;
        for (const char *mark : {"?", "!"})
            for (QChar q : ReorderQuotes())
                t.append({q + QLatin1String(mark), QLatin1String(mark) + q});
        for (const char *mark : {".", ";", ","})
            for (QChar q : ReorderQuotes())
                t.append({QLatin1String(mark) + q, q + QLatin1String(mark)});
        for (QChar q : ReorderQuotes())
            t.append({q + QStringLiteral(":"), QStringLiteral(":") + q});
        return t;
    }();
    return table;
}

// The dots of these abbreviations would otherwise each be looked for as a punctuation mark in the
// translation.
const QList<TPair> &CheckAbbreviations()
{
    static const QList<TPair> table{{"P.O.", "PO"}, {"B.C.", "BC"}, {"A.D.", "AD"}};
    return table;
}

// Each entry is the two characters that stand before an apostrophe. The blank in front makes a
// single letter match only as a word of its own.
const QStringList &FrenchElisions()
{
    static const QStringList elisions{" c", " d", " l", " n", "qu"};
    return elisions;
}

// Every character reference of Text becomes its character, but "<", ">"
// and "&" (in any spelling) stay "&lt;", "&gt;" and "&amp;": they are text
// of the article, and decoded they would reach the published page as markup.
QString DecodeKeepingMarkup(const QString &Text)
{
    // One group per character, so the caller can tell which one matched. Named, decimal and
    // hexadecimal spellings are all taken, also with leading zeros, such as "&#060;" and "&#x3C;".
    static const QRegularExpression markup(
        QStringLiteral("&(?:(lt|#0*60|#x0*3c)|(gt|#0*62|#x0*3e)|(amp|#0*38|#x0*26));"),
        QRegularExpression::CaseInsensitiveOption);
    // Private-use characters hold the places of the three references while everything else is
    // decoded.
    static const QChar parked[] = {QChar(0xE000), QChar(0xE001), QChar(0xE002)};
    QString text = Text;
    if (text.contains(QLatin1Char('&'))) {
        QString out;
        qsizetype at = 0;
        // Parking has to come before decoding. In "&amp;lt;" the "&amp;" is parked and a bare
        // "lt;" is left, so the text comes back as "&amp;lt;" and is not decoded a second time
        // into "<".
        for (QRegularExpressionMatchIterator it = markup.globalMatch(Text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            out += QStringView(Text).mid(at, match.capturedStart() - at);
            out += !match.captured(1).isEmpty() ? parked[0] : !match.captured(2).isEmpty() ? parked[1] : parked[2];
            at = match.capturedEnd();
        }
        out += QStringView(Text).mid(at);
        text = out;
    }
    text = Html2kyv::ReplaceMetaCharacters(DecimalCodesToCharacters(text));
    text.replace(parked[0], QStringLiteral("&lt;"));
    text.replace(parked[1], QStringLiteral("&gt;"));
    text.replace(parked[2], QStringLiteral("&amp;"));
    return text;
}

// The frames must go first, because a reference written "&nbsp*;*" is not recognised as one until
// its semicolon stands alone.
QString Converted(const QString &Text)
{
    return DecodeKeepingMarkup(UnFormatMetaCharacters(Text));
}

bool IsMark(QChar C) { return PunctuationSet().contains(C); }

} // namespace

// ---- small helpers -----------------------------------------------------------------------------

int CountString(const QString &Text, const QString &Pattern)
{
    // An empty pattern gives 0 here, as a plain count would find it at every position.
    return Pattern.isEmpty() ? 0 : int(Text.count(Pattern));
}

int CountCharacter(const QString &Text, QChar Character) { return int(Text.count(Character)); }

QString GetLeadingSpaces(const QString &Text)
{
    qsizetype n = 0;
    while (n < Text.size() && Text[n] == QLatin1Char(' '))
        ++n;
    return Text.left(n);
}

// Blank text gives an empty result, because GetLeadingSpaces already returns all of it;
// CheckTranslatedItem adds both parts and would double the blanks.
QString GetTrailingSpaces(const QString &Text)
{
    if (Text.trimmed().isEmpty())
        return {};
    qsizetype n = 0;
    while (n < Text.size() && Text[Text.size() - 1 - n] == QLatin1Char(' '))
        ++n;
    return Text.right(n);
}

// Counts only blanks that have another blank beside them: "a  b c" gives 2, the single blank
// before "c" being left out. Equal counts before and after the repairs mean that no run has grown
// or shrunk overall.
int CountSpacesInARunOfText(const QString &Text)
{
    int count = 0;
    for (qsizetype i = 0; i < Text.size(); ++i)
        if (Text[i] == QLatin1Char(' ') && ((i > 0 && Text[i - 1] == QLatin1Char(' ')) ||
                                            (i + 1 < Text.size() && Text[i + 1] == QLatin1Char(' '))))
            ++count;
    return count;
}

// Turns "&nbsp*;*" back into "&nbsp;". Only letters may stand between "&" and the frame, so a
// framed semicolon after a number code or an ordinary word stays framed.
QString UnFormatMetaCharacters(const QString &Text)
{
    QString text = Text;
    // The search runs from the end, so removals do not move the places still to be visited. The
    // test for 0 is needed because a start of -1 means the last character to lastIndexOf, and the
    // loop would begin again.
    for (qsizetype at = text.lastIndexOf(QLatin1String("*;*")); at >= 0;
         at = at == 0 ? -1 : text.lastIndexOf(QLatin1String("*;*"), at - 1)) {
        qsizetype start = at;
        while (start > 0 && text[start - 1].isLetter())
            --start;
        if (start < at && start > 0 && text[start - 1] == QLatin1Char('&')) {
            text.remove(at + 2, 1);
            text.remove(at, 1);
        }
    }
    return text;
}

// Zero, surrogate values and values above 0x10FFFF are no characters; such codes stay in the text
// as written. A value above 0xFFFF becomes two QChars, so text positions taken before the call no
// longer hold.
QString DecimalCodesToCharacters(const QString &Text)
{
    if (!Text.contains(QLatin1String("&#")))
        return Text;
    static const QRegularExpression code(QStringLiteral("&#([0-9]{1,7});"));
    QString out;
    qsizetype done = 0;
    for (auto it = code.globalMatch(Text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const uint value = match.captured(1).toUInt();
        // The skipped code is not lost: "done" stays where it was, so the next copy takes the code
        // along with the text around it.
        if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            continue;
        out += QStringView(Text).mid(done, match.capturedStart() - done);
        const char32_t ucs4 = value;
        out += QString::fromUcs4(&ucs4, 1);
        done = match.capturedEnd();
    }
    out += QStringView(Text).mid(done);
    return out;
}

// Position counts from 1. The call changes Text by framing that character with "*", so it grows by
// two, and returns the surroundings out to the nearest blanks at some distance. For "one two,
// three four" and Position 8 the result is "<one two*,* three >". A Position out of range gives
// "<>" and leaves Text alone.
QString GetContext(QString &Text, int Position)
{
    if (Position < 1 || Position > Text.size())
        return QStringLiteral("<>");
    // The star behind the character goes in first; the other order would move the character before
    // the second insertion.
    Text.insert(Position, QLatin1Char('*'));
    Text.insert(Position - 1, QLatin1Char('*'));
    int start = 1;
    // The guard also keeps the start index of the backward search from turning negative, which Qt
    // would count from the end.
    if (Position - 5 >= 1) {
        const qsizetype blank = Text.lastIndexOf(QLatin1Char(' '), Position - 5 - 1);
        start = blank < 0 ? 1 : int(blank) + 1;
    }
    int end = int(Text.size());
    if (Position + 5 <= Text.size()) {
        const qsizetype blank = Text.indexOf(QLatin1Char(' '), Position + 5 - 1);
        end = blank < 0 ? int(Text.size()) : int(blank) + 1;
    }
    return QLatin1Char('<') + Text.mid(start - 1, end - start + 1) + QLatin1Char('>');
}

// Takes out the frames GetContext sets, but only around punctuation marks and double quotes, so
// other text between stars keeps them. The later star is removed first, since removing the earlier
// one would shift it.
QString UnframeMarks(const QString &Text)
{
    QString text = Text;
    for (qsizetype at = text.indexOf(QLatin1Char('*')); at >= 0 && at + 2 < text.size();
         at = text.indexOf(QLatin1Char('*'), at + 1)) {
        const QChar mark = text.at(at + 1);
        if (text.at(at + 2) == QLatin1Char('*') && (IsMark(mark) || IsDoubleQuotes(mark))) {
            text.remove(at + 2, 1);
            text.remove(at, 1);
        }
    }
    return text;
}

// ---- quotes -------------------------------------------------------------------------------------

bool IsDoubleQuotes(QChar C)
{
    return C == QLatin1Char('"') || C == QChar(0x201C) || C == QChar(0x201D) || C == QChar(0x00AB) ||
           C == QChar(0x00BB);
}
bool IsOpeningSingleQuote(QChar C) { return C == LeftSingle; }
bool IsClosingQuote(QChar C) { return C == QLatin1Char('"') || C == QChar(0x201D) || C == RightSingle; }

// French guillemets count as the matching curly quotes, so a French translation that uses them is
// no mismatch. In other languages they are compared as they stand.
QChar MapTranslatedQuotes(QChar C)
{
    if (LanguageTranslationTool::IsFrench()) {
        if (C == QChar(0x00AB))
            return QChar(0x201C);
        if (C == QChar(0x00BB))
            return QChar(0x201D);
    }
    return C;
}

// The same character serves as closing quote and apostrophe, so its neighbours decide. At either
// end of the text it closes; before a letter it is an apostrophe, apart from the French case
// below; elsewhere it closes unless EnglishRule finds a possessive.
bool IsClosingSingleQuote(const QString &Text, int Position, bool EnglishRule)
{
    if (Position < 0 || Position >= Text.size() || Text[Position] != RightSingle)
        return false;
    if (Position == 0 || Position == Text.size() - 1)
        return true;
    const QChar next = Text[Position + 1];
    if (next.isLetter()) {
        if (LanguageTranslationTool::IsFrench() && !next.isLower()) {
            // Before a letter that is not lower case, French may have a quote or an elision. In
            // "L’Amérique" the position is 1, so a blank is put in front, " l" is found in the
            // list and the mark is an apostrophe.
            QString before = Position >= 2 ? Text.mid(Position - 2, 2) : QLatin1Char(' ') + Text.left(Position);
            return !FrenchElisions().contains(before.toLower());
        }
        return false;
    }
    if (EnglishRule && Text[Position - 1] == QLatin1Char('s')) {
        // After an "s" the nearest quote to the left decides. In "‘the boys’ house" it is an
        // opening single quote, so this one closes; in "the boys’ house" there is none, so it is a
        // possessive.
        for (int i = Position - 1; i >= 0; --i)
            if (IsDoubleQuotes(Text[i]) || Text[i] == LeftSingle || Text[i] == RightSingle)
                return Text[i] == LeftSingle;
        return false;
    }
    return true;
}

// Position must lie inside Text, as the character is read before any range test.
bool IsQuote(const QString &Text, int Position, bool EnglishRule)
{
    const QChar c = Text[Position];
    return IsDoubleQuotes(c) || IsOpeningSingleQuote(c) || IsClosingSingleQuote(Text, Position, EnglishRule);
}

// True when the item is nothing but the closing single quote, as a character with optional blanks
// behind it or as its decimal code.
bool IsTextToCheckAClosingQuote(const QString &Text)
{
    QString right = Text;
    while (!right.isEmpty() && right.back() == QLatin1Char(' '))
        right.chop(1);
    return right == QString(RightSingle) || Text.trimmed() == QLatin1String("&#8217;");
}

QString FixQuotesAfterTranslation(const QString &English, const QString &Translated, int, QStringList &Errors,
                                  TQuoteCounters &Counters, bool Repair)
{
    const QString e = Converted(English);
    QString t = Converted(Translated);
    // Script text and alt attributes keep the English; the translation is passed on only in debug
    // mode.
    if (English.startsWith(QLatin1String("var seeAllFootnotesText")) || English.startsWith(QLatin1String("alt=\"")))
        return LanguageTranslationTool::IsDebugMode() ? t : e;
    QList<int> englishQuotes, translatedQuotes;
    // The possessive rule is used for the English alone, so "boys’" adds no quote that the
    // translation would have to match.
    for (int i = 0; i < e.size(); ++i)
        if (IsQuote(e, i, true))
            englishQuotes << i;
    for (int i = 0; i < t.size(); ++i)
        if (IsQuote(t, i, false))
            translatedQuotes << i;
    const QString counts = QStringLiteral("--English Count: ") + QString::number(englishQuotes.size()) +
                           QStringLiteral(" Translated Count: ") + QString::number(translatedQuotes.size());
    if (translatedQuotes.size() < englishQuotes.size()) {
        ++Counters.Missing;
        Errors << QStringLiteral("Missing Quotes in Translated Material") + counts;
    } else if (translatedQuotes.size() > englishQuotes.size()) {
        ++Counters.TooMany;
        Errors << QStringLiteral("Too many Quotes in Translated Material") + counts;
    } else {
        // With equal counts the quotes are paired by order. Going from last to first keeps the
        // stored positions valid when a star is inserted in debug mode.
        for (int k = int(englishQuotes.size()) - 1; k >= 0; --k) {
            const QChar englishQuote = e[englishQuotes[k]];
            const QChar translatedQuote = t[translatedQuotes[k]];
            if (MapTranslatedQuotes(translatedQuote) == englishQuote)
                continue;
            const QChar repaired = GoogleToolKit::FormatQuoteMismatch(englishQuote, translatedQuote);
            // A repair replaces one character by one, so positions hold. FormatQuoteMismatch
            // returning the translated quote unchanged means there is no repair, and that is
            // counted and reported as a mismatch.
            if (Repair && repaired != translatedQuote) {
                t[translatedQuotes[k]] = repaired;
                ++Counters.Repaired;
            } else if (repaired == translatedQuote) {
                Errors << QStringLiteral("Single/Double Quotes Mismatch");
                ++Counters.Mismatch;
                if (LanguageTranslationTool::IsDebugMode())
                    t.insert(translatedQuotes[k], QLatin1Char('*'));
            }
        }
    }
    // Decoding has turned "&#9;" into a tab character, while the tab check that follows looks for
    // the code.
    return LanguageTranslationTool::MapTabToHTML(t);
}

// ---- dashes and tabs --------------------------------------------------------------------------

QString FormatMDashAfterTranslation(const QString &English, const QString &Translated)
{
    const int a = CountCharacter(English, QChar(0x2014));
    const int b = CountCharacter(Translated, QChar(0x2014));
    const int c = CountCharacter(Translated, QLatin1Char('-'));
    // Hyphens are replaced only when they make up exactly the missing dashes. With two dashes in
    // the English, one dash and one hyphen in the translation fit (2 = 1 + 1); one more hyphen,
    // perhaps in a compound word, and nothing is changed.
    if (a == b || a != b + c)
        return Translated;
    QString t = Translated;
    t.replace(QLatin1Char('-'), QChar(0x2014));
    return t;
}

// Only a tab at the very start can be put back, since its place is known. Any other difference in
// number is just reported.
QString CheckForMissingTabsAfterTranslation(const QString &English, const QString &Translated, QStringList &Errors)
{
    const QString tab = QStringLiteral("&#9;");
    QString t = Translated;
    if (English.startsWith(tab) && !t.startsWith(tab))
        t.prepend(tab);
    if (CountString(English, tab) != CountString(t, tab))
        Errors << QStringLiteral("Missing Tab <&#9;>");
    return t;
}

// ---- punctuation ------------------------------------------------------------------------------

int FormatPunctuationSpacing(const QString &English, QString &Translated, int EnglishPosition, int TranslatedPosition)
{
    // Gives the translated mark as many blanks on each side as the English mark has, and returns
    // the index just behind it, where the next search starts. For English "a, b" and translated "a
    // ,b" the result is "a, b", and the return value is 2.
    const auto blanksAfter = [](const QString &s, int at) {
        int n = 0;
        while (at + 1 + n < s.size() && s[at + 1 + n] == QLatin1Char(' '))
            ++n;
        return n;
    };
    const auto blanksBefore = [](const QString &s, int at) {
        int n = 0;
        while (at - 1 - n >= 0 && s[at - 1 - n] == QLatin1Char(' '))
            ++n;
        return n;
    };
    int t = TranslatedPosition;
    // The blanks behind the mark are settled first because that does not move the mark; changing
    // those in front does, and "t" has to follow.
    const int afterE = blanksAfter(English, EnglishPosition), afterT = blanksAfter(Translated, t);
    if (afterT > afterE)
        Translated.remove(t + 1, afterT - afterE);
    else if (afterT < afterE)
        Translated.insert(t + 1, QString(afterE - afterT, QLatin1Char(' ')));
    const int beforeE = blanksBefore(English, EnglishPosition), beforeT = blanksBefore(Translated, t);
    if (beforeT > beforeE) {
        Translated.remove(t - (beforeT - beforeE), beforeT - beforeE);
        t -= beforeT - beforeE;
    } else if (beforeT < beforeE) {
        Translated.insert(t, QString(beforeE - beforeT, QLatin1Char(' ')));
        t += beforeE - beforeT;
    }
    return t + 1;
}

// Walks through the English marks and expects the same marks in the same order in the translation,
// matching the blanks around each pair. The first difference ends the walk and returns false, as
// later pairs would no longer belong together. Extra marks at the end of the translation are
// reported but still return true.
bool FormatPunctuationAfterTranslation(QString &English, QString &Translated, QStringList &Errors)
{
    QString e = English, t = Translated;
    bool result = true;
    const QString tab = QStringLiteral("&#9;");
    if (!Translated.contains(QLatin1String("???")) && !PrepareWebPagesForTranslation::IsStartOfArticle(English) &&
        CountString(English, tab) == CountString(Translated, tab)) {
        e = UnFormatMetaCharacters(English);
        for (const TPair &pair : CheckAbbreviations())
            e.replace(pair.first, pair.second);
        e = DecodeKeepingMarkup(e);
        t = Converted(Translated);
        // Three dots become one character in both texts, so "..." and the ellipsis character match
        // as one mark.
        e.replace(QLatin1String("..."), QStringLiteral("\u2026"));
        t.replace(QLatin1String("..."), QStringLiteral("\u2026"));
        int p = 0;
        bool stopped = false;
        for (int i = 0; i < e.size() && !stopped; ++i) {
            if (!IsMark(e[i]))
                continue;
            // The next mark of any kind is taken, not the next equal one. English "Yes, now."
            // against "Sí. Ahora." meets the full stop where a comma is due and reports "<Yes*,*
            // now.>".
            int j = p;
            while (j < t.size() && !IsMark(t[j]))
                ++j;
            if (j < t.size() && t[j] == e[i]) {
                p = FormatPunctuationSpacing(e, t, i, j);
                continue;
            }
            // Called for the frame it sets in the translation; the returned context is not used.
            if (j < t.size())
                GetContext(t, j + 1);
            // The message frames the English mark; the English itself, which
            // the translator cannot edit, keeps its text.
            QString framed = e;
            Errors << QStringLiteral("Missing punctuation ") + GetContext(framed, i + 1);
            result = false;
            stopped = true;
        }
        if (!stopped) {
            // Marks from "p" on have no English partner. The loop runs backwards because each
            // frame adds two characters, which would shift the marks still ahead.
            for (int j = int(t.size()) - 1; j >= p; --j)
                if (IsMark(t[j]))
                    Errors << QStringLiteral("Extra punctuation in translation ") + GetContext(t, j + 1);
            QString message;
            if (LanguageTranslationTool::IsClosedCaption() &&
                GoogleHtmlTextConversionRtns::IsClosedCaptionTextTooLong(WrapTranslationLines(t), message))
                Errors << message;
        }
    }
    English = WriteAsHTMLCodes(e);
    Translated = WriteAsHTMLCodes(t);
    return result;
}

void FormatAsciiDoubleQuotes(const QString &English, QString &Translated, QStringList &Errors)
{
    // With unequal numbers the quotes cannot be paired, so nothing is moved or reported.
    const int count = CountCharacter(English, QLatin1Char('"'));
    if (count == 0 || count != CountCharacter(Translated, QLatin1Char('"')))
        return;
    QString e = English;
    for (const TPair &pair : EnglishReordering())
        e.replace(pair.first, pair.second);
    for (const TPair &pair : TranslationReordering())
        Translated.replace(pair.first, pair.second);
    QList<int> englishQuotes, translatedQuotes;
    for (int i = 0; i < e.size(); ++i)
        if (e[i] == QLatin1Char('"'))
            englishQuotes << i;
    for (int i = 0; i < Translated.size(); ++i)
        if (Translated[i] == QLatin1Char('"'))
            translatedQuotes << i;
    // Pairs are taken from the end, since GetContext lengthens Translated and only places to the
    // left of the frame stay valid.
    for (int k = 1; k <= qMin(englishQuotes.size(), translatedQuotes.size()); ++k) {
        const int p = englishQuotes[englishQuotes.size() - k];
        const int q = translatedQuotes[translatedQuotes.size() - k];
        // The English copy tells the role of the quote: at the start or after a blank it opens and
        // needs a blank before it in the translation; at the end or before a blank it closes and
        // needs one after it. Quotes at the edge of the translation need none.
        if (p == 0 || e[p - 1] == QLatin1Char(' ')) {
            if (q > 0 && Translated[q - 1] != QLatin1Char(' ')) {
                GetContext(Translated, q + 1);
                Errors << QStringLiteral("Missing space before translated Double Quote (\")");
            }
        } else if (p == e.size() - 1 || e[p + 1] == QLatin1Char(' ')) {
            if (q + 1 < Translated.size() && Translated[q + 1] != QLatin1Char(' ')) {
                GetContext(Translated, q + 1);
                Errors << QStringLiteral("Missing space after translated Double Quote (\")");
            }
        }
    }
}

QString WrapTranslationLines(const QString &Text)
{
    if (LanguageTranslationTool::IsClosedCaption()) {
        // Simplifying removes earlier line breaks, so a caption that is already wrapped is
        // measured and wrapped afresh.
        const QString text = Text.simplified();
        // Text of exactly 42 characters stays whole. WrapLine is given one more than the limit, 43
        // here and 71 for the limit of 70 below.
        return text.size() > GoogleHtmlTextConversionRtns::ClosedCaptionLineLimit
                   ? Common::WrapLine(text, GoogleHtmlTextConversionRtns::ClosedCaptionLineLimit + 1)
                   : text;
    }
    return Text.size() > 70 ? Common::WrapLine(Text, 71) : Text;
}

// ---- the whole check ---------------------------------------------------------------------------

TItemCheck CheckTranslatedItem(const QString &English, const QString &Translated, int ItemNumber,
                               TQuoteCounters &Counters)
{
    QStringList errors;
    if (IsTextToCheckAClosingQuote(English))
        errors << QStringLiteral("Is Closing Quote necessary in translated text or is it just an English possessive (’s)?");
    // Taken from the English as passed in, before the steps below re-encode it.
    const int before = CountSpacesInARunOfText(English);
    QString e = English;
    // The outer blanks are those of the English whatever the translation had, so only runs inside
    // the text can still differ.
    QString t = GetLeadingSpaces(English) + Translated.trimmed() + GetTrailingSpaces(English);
    t = FixQuotesAfterTranslation(e, t, ItemNumber, errors, Counters, true);
    t = FormatMDashAfterTranslation(e, t);
    t = CheckForMissingTabsAfterTranslation(e, t, errors);
    // Both arguments are changed: from here on "e" and "t" are the encoded texts, and "t" may hold
    // frames.
    FormatPunctuationAfterTranslation(e, t, errors);
    FormatAsciiDoubleQuotes(e, t, errors);
    TItemCheck check;
    check.EnglishLines = WrapTranslationLines(e).split(QStringLiteral("\r\n"));
    const int after = CountSpacesInARunOfText(t);
    if (GoogleHtmlTextConversionRtns::IsCheckForBalancedSpanishPunctuation(t)) {
        if (t.contains(QLatin1Char('!')))
            errors << QStringLiteral("Check for matching <¡…!> or placement of opening <¡>");
        if (t.contains(QLatin1Char('?')))
            errors << QStringLiteral("Check for matching <¿…?> or placement of opening <¿>");
    }
    check.TranslatedLines = WrapTranslationLines(t).split(QStringLiteral("\r\n"));
    if (LanguageTranslationTool::IsClosedCaption())
        GoogleHtmlTextConversionRtns::CheckClosedCaptionFormat(WrapTranslationLines(e), WrapTranslationLines(t), errors);
    if (after < before)
        errors << QStringLiteral("Spaces Dropped");
    else if (before < after)
        errors << QStringLiteral("Spaces Added");
    // Tests the translation as it came in, not the repaired text.
    if (IsTextToCheck(Translated) && !PrepareWebPagesForTranslation::IsStartOfArticle(English))
        errors << QStringLiteral("Not Checked");
    errors.removeAll(QString());
    // Several quote mismatches in one item give one message, while the counters have counted each
    // of them.
    errors.removeDuplicates();
    if (errors.size() >= 2)
        std::sort(errors.begin(), errors.end(),
                  [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    check.Errors = errors;
    return check;
}

} // namespace GoogleHTMLTranslateFormatter
