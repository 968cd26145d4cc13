/*
 * Recognises, checks, moves, removes and explains the raised characters that mark grammar at
 * English words in verse notes. IsGrammarSymbol tests a character against one alphabet string, and
 * the removing, moving and checking functions build on it. InitialAnalyticalSymbols fills a shared
 * range, which speeds up that test, and a flag that makes the explanations remap an older symbol
 * set first. The checks on verb symbols and footnotes do more than answer: on a misfit they write
 * a block character into the caller's lines, so pass a copy if the text must stay as it is.
 */
#include "search/AnalyticalSymbols.h"

#include "core/StrPos.h"
#include "core/UniCode.h"
#include "engine/BibleFil.h"
#include "search/Analytical.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace AnalyticalSymbols {

namespace {

// The order matters: IsGrammarSymbolNT, IsGrammarSymbolOT and IsGrammarSymbolOTorNT classify a
// symbol by its 1-based place here, so ᵃ is 5, ᶻ is 29 and ᴬ is 31. Inserting or reordering a
// character shifts those ranges.
const QString kAlphabet = QStringLiteral("²³¹⁴ᵃ§ᵇᶜᵈᵉᶠᶢʰⁱᵏʲˡᵐⁿᵒᵖʳˢᵗᵘᵛˣʸᶻᵆᴬᴭᴮᴯᴰᴱᴲᴳᴴᴵᴶᴷᴸᴹᴺᴻᴼᴽᴾᴿᵀᵁⱽ");
// Paired by index with kNewAlphabet, so both strings must keep the same length and order: "%" at
// index 0 becomes ¹, and ¹ at index 15 becomes ˡ.
const QString kOldAlphabet = QStringLiteral("%ᶜ§ᵈ&+⁸↙⁷⁹³←±↓↑¹²↗›→‹ᵇᵃ⁶⁵⁴ᴰᵀᴿᴾᴷᴱᵂᴵⱽᴽᴻᴲᴼᴸᴭᴺᴹᴮᵁᴳᴴᴬᴶ");
const QString kNewAlphabet = QStringLiteral("¹²§³⁴ᵃᵇᶜᵈᵉᶠʰⁱʲᵏˡᵐⁿᵒᵖʳˢᵗᵘᵛʷᴬᴭᴮᴯᴰᴱᴲᴳᴴᴵᴶᴷᴸᴹᴺᴻᴼᴽᴾᴿᵀᵁⱽ");

// Accepted at a verb of either language whatever its form. The symbol ¹ need not be listed,
// because VerbSymbolsFit skips lines that contain it.
const QString kGeneral = QStringLiteral("²§⁴³");
const QString kGreekVerb = QStringLiteral("ᵇᶜᶠᶢⁱʲᵏˡᵐⁿᵒᵖᵗᵘᵛʰˣʸᶻ");
const QString kHebrewImperfect = QStringLiteral("ᴬᴭᴮᴯᴰᴱᴲ");
const QString kHebrewPerfect = QStringLiteral("ᴽᴾᴿᵁᵀ");
const QString kHebrewInfinitive = QStringLiteral("ᴴᴵᴶᴷᴸ");
const QString kHebrewParticiple = QStringLiteral("ᴺᴻ");
const QString kIngForm = QStringLiteral("ᴶᴸᴹᴺᴻᴼˡ");
// The symbols IsGrammarSymbolValid accepts on a line without a verb parsing number; the others
// need one.
const QString kWithoutVerb = QStringLiteral("¹§²³ʳˢᵃᵈᵉ⁴");
const QChar kFootnote(0x00B9), kSection(0x00A7), kBlock(0x25A0);

// Lowest and highest code in the alphabet. High stays 0 until InitialAnalyticalSymbols runs, and
// IsGrammarSymbol then relies on the alphabet search alone, with the same answer.
struct TRange {
    char16_t Low = 0, High = 0;
    bool Old = false;
};
TRange &Range()
{
    static TRange range;
    return range;
}

QStringList BuildExplanations()
{
    // Each line must begin with its symbol, because SymbolsUsedInTextExplained finds an
    // explanation by its first character.
    QStringList lines = {
        "¹ See the footnote {§¹...} at the end of verse",
        "² Singular to plural or plural to singular and second person singular",
        "³ Changed male to female or female to male",
        "⁴ Implied in the original text",
        "§ Cross-reference(s) for a verse or alternate deviation from the original text",
        "ᵃ Greek Grandville and Sharp rule",
        "ᵇ Greek perfect is translated as present or pluperfect as imperfect or perfect ↑",
        "ᶜ Greek active voice to passive voice: ‹‹",
        "ᵈ Greek change of case for nouns used as absolutes or general reference",
        "ᵉ Greek double negative: by no means or never or not",
        "ᶠ Greek future tense to future English imperative",
        "ᶢ Greek tense changed one tense backward e.g. future to present ↓",
        "ʰ Greek historical present",
        "ⁱ Greek imperatives and infinitives in the past (aorist)",
        "ʲ Greek indicative to infinitive ↓",
        "ᵏ Greek infinitive to indicative ↑",
        "ˡ Greek participles and infinitives with uses (Normally indicative verb)",
        "ᵐ Greek passive voice to active voice: ››",
        "ⁿ Greek tense changed multiple tenses forward e.g perfect to present ↑↑",
        "ᵒ Greek tense changed one tense forward e.g. present to future ↑",
        "ᵖ Greek tense changed multiple tenses backward e.g future to aorist ↓↓",
        "ʳ Greek question assumes \"No\" answer",
        "ˢ Greek question assumes \"Yes\" answer",
        "ᵗ Greek subjunctive as jussive, is translated \"let us xxx\"",
        "ᵘ Greek subjunctive as prohibitive, is translated \"do not xxx\"",
        "ᵛ Greek subjunctive with double negative \"ou mh\" is translated as \"will/shall\"",
        "ˣ Greek subjunctive with deliberate question",
        "ʸ Greek subjunctive translated as indicative or as subjunctive in another tense",
        "ᶻ Greek subjunctive translated as present tense infinitive",
        "ᵆ Greek imperfect to past",
    };
    // Pairs the k-th symbol with the k-th ending, so ᴮ, third in its family, gives "ᴮ Hebrew
    // imperfect to infinitive". The symbols string must have at least as many characters as there
    // are endings, or the index runs past its end.
    const auto family = [&lines](const QString &symbols, const char *stem, std::initializer_list<const char *> ends) {
        qsizetype k = 0;
        for (const char *end : ends)
            lines.append(symbols[k++] + QStringLiteral(" ") + QLatin1String(stem) + QLatin1String(end));
    };
    family(QStringLiteral("ᴬᴭᴮᴯᴰᴱᴲᴳ"), "Hebrew imperfect to",
           {" future", " imperative", " infinitive", " participle", " past", " perfect", " pluperfect", " subjunctive"});
    lines.append(QStringLiteral("ᴴ Hebrew infinitive absolute usually translated as an adverb"));
    lines.append(QStringLiteral("ᴵ Hebrew infinitive as verbal noun"));
    family(QStringLiteral("ᴶᴷᴸᴹ"), "Hebrew infinitive to", {" future", " participle", " past", " present"});
    family(QStringLiteral("ᴺᴻᴼ"), "Hebrew participle to", {" future", " past", " present"});
    family(QStringLiteral("ᴽᴾᴿᵀᵁⱽ"), "Hebrew perfect to",
           {" future", " imperative", " past", " pluperfect", " present", " subjective"});
    return lines;
}

// Gives 0 for a character outside the alphabet, which lies below the ranges tested by the callers.
int Position(QChar c) { return int(kAlphabet.indexOf(c)) + 1; }

// Hyphens, ¹ and § do not end a word, so a compound or a word with a footnote mark is treated as
// one piece.
bool IsWordCharacter(QChar c) { return UniCode::IsTokenCharacter(c) || c == u'-' || c == kFootnote || c == kSection; }

QString WordOfFootnoteToken(const QString &token)
{
    QString word;
    for (QChar c : token)
        if (UniCode::IsTokenCharacter(c) && !IsGrammarSymbol(c) && c != kSection && c != kFootnote)
            word += c;
    return word.toLower();
}

} // namespace

const QString &Alphabet() { return kAlphabet; }

const QStringList &Explanations()
{
    static const QStringList lines = BuildExplanations();
    return lines;
}

void InitialAnalyticalSymbols()
{
    TRange &range = Range();
    range.Low = std::min_element(kAlphabet.begin(), kAlphabet.end())->unicode();
    range.High = std::max_element(kAlphabet.begin(), kAlphabet.end())->unicode();
    // Reset first, so each early return below leaves the flag false: no engine, no such module or
    // no file.
    range.Old = false;
    using BibleFil::BibleCtl;
    if (!BibleCtl)
        return;
    if (!BibleCtl->FindActiveModule(QStringLiteral("Analytical")))
        return;
    const QString path = BibleCtl->GetModulePath();
    // Ends the access before the path is tested, so the early return below cannot leave it open.
    BibleCtl->EndAccess();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    const QDate date = QFileInfo(path).lastModified().date();
    // Year, month and day in fixed width make text order equal to date order. An invalid date
    // gives an empty string, which sorts lower and leaves the flag false.
    range.Old = date.toString(QStringLiteral("yyyyMMdd")) >= QStringLiteral("20240913");
}

bool IsGrammarSymbolOld() { return Range().Old; }
void SetGrammarSymbolOld(bool old) { Range().Old = old; }

bool IsGrammarSymbol(QChar c)
{
    const TRange &range = Range();
    if (range.High != 0 && (c.unicode() < range.Low || c.unicode() > range.High))
        return false;
    return kAlphabet.contains(c);
}

// Looks for a symbol that is not part of a code: one right after a backslash or "N" is passed
// over, and so is a second one after "N". "N³" and "N¹²" give false, while "N¹²³" gives true at
// its third raised digit.
bool IsGrammarSymbol(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsGrammarSymbol(text[i]))
            continue;
        if (i == 0)
            return true;
        const QChar before = text[i - 1];
        if (before == u'\\' || before == u'N')
            continue;
        if (i >= 2 && IsGrammarSymbol(before) && text[i - 2] == u'N')
            continue;
        return true;
    }
    return false;
}

// Counts a symbol wherever it stands, without the exceptions for a backslash or "N" made for a
// single text, so "N³" is enough here.
bool IsGrammarSymbols(const QStringList &lines)
{
    return std::any_of(lines.begin(), lines.end(), [](const QString &line) {
        return std::any_of(line.begin(), line.end(), [](QChar c) { return IsGrammarSymbol(c); });
    });
}

bool IsGrammarSymbolNT(QChar c)
{
    const int p = Position(c);
    return p >= 5 && p <= 29;
}
bool IsGrammarSymbolOT(QChar c)
{
    const int p = Position(c);
    return p >= 31 && p <= 52;
}
bool IsGrammarSymbolOTorNT(QChar c)
{
    const int p = Position(c);
    return p >= 1 && p <= 3;
}

QString RemoveGrammarSymbols(const QString &text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (!IsGrammarSymbol(c))
            s += c;
    return s;
}
QString DeleteGrammarSymbols(const QString &text) { return RemoveGrammarSymbols(text); }
void RemoveGrammarSymbols(QStringList &lines)
{
    for (QString &line : lines)
        line = RemoveGrammarSymbols(line);
}

// Replaces one character by one, so the length stays the same, and leaves a character after a
// backslash alone because it belongs to markup. Apply it only once to a text: "%" becomes ¹, and a
// second pass would turn that ¹ into ˡ.
QString RemapOldGrammarSymbolsToNewSymbols(const QString &text)
{
    QString s = text;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const qsizetype k = kOldAlphabet.indexOf(text[i]);
        if (k >= 0 && (i == 0 || text[i - 1] != u'\\'))
            s[i] = kNewAlphabet[k];
    }
    return s;
}

void SymbolsUsedInTextExplained(QStringList &lines, TNoteType noteType, TNotePtr notePtr, int noteNumber,
                                const QString &text)
{
    if (Analytical::IsInAnalyticalGroup(noteType, notePtr))
        SymbolsUsedInTextExplained(lines, noteNumber, text);
}

void SymbolsUsedInTextExplained(QStringList &lines, int noteNumber, const QString &text)
{
    const QString s = IsGrammarSymbolOld() ? RemapOldGrammarSymbolsToNewSymbols(text) : text;
    // Runs backwards because each explanation is inserted near the top, which leaves them in the
    // order of the text. A symbol that occurs twice is explained twice.
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        const QStringList &explanations = Explanations();
        const auto line = std::find_if(explanations.begin(), explanations.end(),
                                       [&](const QString &e) { return e[0] == s[i]; });
        if (line == explanations.end())
            continue;
        if (lines.isEmpty()) {
            lines.append(*line);
        } else if (noteNumber == CompositeDictionaryEntry) {
            // The first line stays on top as a heading: with "H" in the list and "²³" in the text,
            // the result is H, then ², then ³.
            lines.insert(1, *line);
        } else {
            // The blank line keeps the explanation apart from whatever already follows it.
            lines.insert(0, *line);
            lines.insert(1, QString());
        }
    }
}

// Holds back the symbols met in or before a word and writes them once the word ends, so "²Lord
// said" becomes "Lord² said". Opening quotes and "@" pass through without releasing them, while ¹
// and § keep their places.
QString MoveSymbolsToEndOfWord(const QString &text)
{
    QString out, held;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'“' || c == u'‘' || c == u'@') {
            out += c;
        } else if (IsGrammarSymbol(c) && c != kFootnote && c != kSection) {
            held += c;
        } else if (IsWordCharacter(c)) {
            out += c;
        } else if (!held.isEmpty() && text.mid(i, 2) == QStringLiteral("’s")) {
            // The possessive stays with its word; the symbols follow it.
            out += QStringLiteral("’s") + held;
            held.clear();
            // Skips the "s", which was already written together with the apostrophe.
            ++i;
        } else {
            out += held + c;
            held.clear();
        }
    }
    out += held;
    // Closes up blanks around a hyphen or dash, so "sea - side" becomes "sea-side". Going
    // backwards keeps the positions still to be visited valid after a removal. A dash among the
    // last two characters is left alone.
    for (qsizetype k = out.size() - 3; k >= 1; --k) {
        if (out[k] != u'-' && out[k] != u'—')
            continue;
        if (k + 1 < out.size() && out[k + 1] == u' ')
            out.remove(k + 1, 1);
        if (out[k - 1] == u' ')
            out.remove(k - 1, 1);
    }
    return out;
}

bool IsCommentFootnote(const QString &text) { return text.size() > 1 && text[1] == kSection; }

// Expects three ¹ for each "{§¹" footnote, its own included. Only the totals are compared, not
// where the marks stand; "N¹" is left out of the count, and a text with neither footnote nor mark
// passes.
bool IsFootnoteIndicatorValid(const QString &text)
{
    const QString s = QString(text).remove(QStringLiteral("N¹"));
    return 3 * s.count(QStringLiteral("{§¹")) == s.count(kFootnote);
}

// Leaves consistent lines untouched. Otherwise it collects the words the footnotes begin with and
// decides from the number of ¹ whether to flag the existing marks or to propose new ones.
void MarkFootnotes(QStringList &lines)
{
    if (IsFootnoteIndicatorValid(lines.join(u' ')))
        return;
    QStringList words;
    for (QString &line : lines) {
        line.replace(QStringLiteral("{§*¹"), QStringLiteral("{§¹"));
        for (const QString &token : line.split(u' ', Qt::SkipEmptyParts)) {
            if (!token.startsWith(QStringLiteral("{§¹")))
                continue;
            const QString word = WordOfFootnoteToken(token);
            // Articles are too common to be matched in the text. Leaving one out makes the counts
            // below differ, so the existing marks are flagged instead.
            if (word != QStringLiteral("the") && word != QStringLiteral("a") && word != QStringLiteral("an"))
                words.append(word);
        }
    }
    // Equal counts mean that the footnotes hold the only ¹ in the lines, so the words in the text
    // lack theirs. With any other count, a block is put before every ¹.
    if (lines.join(u' ').count(kFootnote) != words.size()) {
        for (QString &line : lines)
            line.replace(kFootnote, QString(kBlock) + kFootnote);
        return;
    }
    for (QString &line : lines) {
        // Empty parts are kept, so joining the tokens again restores runs of blanks exactly.
        QStringList tokens = line.split(u' ');
        for (QString &token : tokens) {
            // The rest of the line is footnote text, where the same word must not be marked.
            if (token.startsWith(QStringLiteral("{§")))
                break;
            if (!words.contains(WordOfFootnoteToken(token)))
                continue;
            // The mark goes inside an opening quotation mark, directly before the word.
            const int at = token.startsWith(u'“') || token.startsWith(u'‘') ? 1 : 0;
            token.insert(at, QString(kBlock) + kFootnote);
        }
        line = tokens.join(u' ');
    }
}

// Fails on a symbol inside italics, or on one that needs a verb when the line has no verb parsing
// number: without it ² passes and ᵇ fails. Lines without Greek or Hebrew pass unchecked.
bool IsGrammarSymbolValid(const QString &line)
{
    if (!Analytical::IsGreekOrHebrewLine(line))
        return true;
    const QString literal = Analytical::GetLiteralTextForLine(line);
    const bool hasVerb = !Analytical::GetVerbParsingNumber(line, QString()).isEmpty();
    bool italic = false;
    for (qsizetype i = 0; i < literal.size(); ++i) {
        if (literal[i] == u'\\' && i + 1 < literal.size() && literal[i + 1] == u'@') {
            italic = !italic;
            ++i;
            continue;
        }
        if (!IsGrammarSymbol(literal[i]))
            continue;
        if (italic || !(kWithoutVerb.contains(literal[i]) || hasVerb))
            return false;
    }
    return true;
}

namespace {

// Inserts Mark after the first occurrence of Symbol in the line.
void MarkSymbol(QString &line, QChar symbol, const QString &mark)
{
    const qsizetype at = line.indexOf(symbol);
    if (at >= 0)
        line.insert(at + 1, mark);
}

// Tests only readings whose parsing begins "{v-". It scans from the right and stops at the first
// symbol that is neither general nor for Greek verbs, so a reading adds at most one block to the
// line.
bool GreekReadingFits(QString &line, const QString &reading)
{
    if (!reading.contains(QStringLiteral("{v-")))
        return true;
    for (qsizetype i = reading.size() - 1; i >= 0; --i) {
        const QChar c = reading[i];
        if (IsGrammarSymbol(c) && !kGeneral.contains(c) && !kGreekVerb.contains(c)) {
            MarkSymbol(line, c, QString(kBlock));
            return false;
        }
    }
    return true;
}

// Compares the symbols with the verb form named in the parsing. On a misfit the line gets a block
// and a digit for that form, 1 to 4, so a perfect symbol at an imperfect verb gives "■1".
bool HebrewReadingFits(QString &line, const QString &reading)
{
    // Work on a copy: the blanking and cutting below must not reach the line itself.
    QString work = reading;
    if (const qsizetype gk = work.indexOf(QStringLiteral("GK-84")); gk >= 0 && gk + 5 < work.size())
        work[gk + 5] = u' ';
    if (const qsizetype n = work.indexOf(QStringLiteral("N³")); n >= 0)
        work[n + 1] = u' ';
    // Drops the contributor's tag and all that follows, so nothing there is tested as a symbol.
    if (const qsizetype tag = work.indexOf(QStringLiteral("KTZ-")); tag >= 0)
        work.truncate(tag);
    // Each reading starts its own mark: digits of an earlier misfit do not
    // carry over to the next one.
    QString mark(kBlock);
    for (qsizetype i = work.size() - 1; i >= 0; --i) {
        const QChar c = work[i];
        if (!IsGrammarSymbol(c) || kGeneral.contains(c))
            continue;
        bool fits;
        QChar digit;
        // When a reading names several forms, the first one tested here decides. With none of the
        // four there is nothing to compare and the reading passes.
        if (work.contains(QStringLiteral("-impf-")))
            fits = kHebrewImperfect.contains(c), digit = u'1';
        else if (work.contains(QStringLiteral("-pf-")))
            fits = kHebrewPerfect.contains(c), digit = u'2';
        else if (work.contains(QStringLiteral("-inf-")))
            fits = kHebrewInfinitive.contains(c), digit = u'3';
        else if (work.contains(QStringLiteral("-ptc-")))
            fits = kHebrewParticiple.contains(c), digit = u'4';
        else
            return true;
        if (fits)
            continue;
        mark += digit;
        // "ᴾshall" without " have " is accepted for any of the forms, so no misfit in such a
        // reading is reported. With " have " it is reported and a 5 is added, as in "■15" at an
        // imperfect.
        if (work.contains(QStringLiteral("ᴾshall"))) {
            if (!work.contains(QStringLiteral(" have ")))
                continue;
            mark += u'5';
        }
        MarkSymbol(line, c, mark);
        return false;
    }
    return true;
}

template <typename Fits>
bool VerbSymbolsFit(QStringList &lines, Fits fits)
{
    bool valid = true;
    // Covers only the word lines before the literal translation. Without Greek or Hebrew lines the
    // start is -1, the loop does not run and the result is true.
    for (int k = Analytical::StartOfLiteral(lines) - 1; k >= 0; --k) {
        if (lines[k].contains(kFootnote))
            continue;
        // Both readings are taken before either check, so a mark written for the first is not seen
        // by the second.
        const QString kethiv = Analytical::GetKethivReading(lines[k]);
        const QString qere = Analytical::GetQereReading(lines[k]);
        // The check stands before "&& valid" so that it still runs, and marks the line, after an
        // earlier failure.
        valid = fits(lines[k], kethiv) && valid;
        valid = fits(lines[k], qere) && valid;
    }
    return valid;
}

} // namespace

bool IsGreekVerbGrammarSymbolValid(QStringList &lines) { return VerbSymbolsFit(lines, GreekReadingFits); }
bool IsHebrewVerbGrammarSymbolValid(QStringList &lines) { return VerbSymbolsFit(lines, HebrewReadingFits); }
bool IsVerbGrammarSymbolValid(QStringList &lines)
{
    // The Hebrew check, with its marks, runs only when the Greek one finds nothing.
    return IsGreekVerbGrammarSymbolValid(lines) && IsHebrewVerbGrammarSymbolValid(lines);
}

namespace {
// The insertion point after each suspect "ing" word (0-based), one per symbol.
QList<qsizetype> SuspectVerbEnds(const QString &text)
{
    QList<qsizetype> ends;
    for (qsizetype p = 0; p < text.size(); ++p) {
        if (!kIngForm.contains(text[p]))
            continue;
        // Skips the symbol and two more characters, then runs to the end of the word found there:
        // in "ᴶgoing" the search starts at 3 and ends at 6. A symbol among the last two characters
        // finds nothing.
        qsizetype from = p + 3;
        while (from <= text.size()) {
            qsizetype end = from;
            while (end < text.size() && IsWordCharacter(text[end]))
                ++end;
            const QString word = text.left(end);
            // "bring" has the ending but is no participle, so the next word is tried: "ᴶbring
            // coming" gives 13, the end of "coming".
            if (word.endsWith(QStringLiteral("bring")) && end < text.size()) {
                from = end + 1;
                continue;
            }
            if (word.endsWith(QStringLiteral("ing")) && !word.endsWith(QStringLiteral("bring")))
                ends.append(end);
            break;
        }
    }
    return ends;
}
} // namespace

// The 1-based position just after the first suspect word, so "ᴶgoing" gives 7, or -1 when there is
// none.
int IsCheckVerb(const QString &text)
{
    const QList<qsizetype> ends = SuspectVerbEnds(text);
    return ends.isEmpty() ? -1 : int(ends.first()) + 1;
}

bool MarkVerbsForSymbols(QStringList &lines)
{
    bool marked = false;
    for (QString &line : lines) {
        QList<qsizetype> ends = SuspectVerbEnds(line);
        // Two symbols before one word, as in "ᴶᴸgoing", report the same end twice; without this
        // the word would be marked twice.
        std::sort(ends.begin(), ends.end());
        ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
        // Inserting from the last position to the first keeps the earlier ones valid.
        for (qsizetype n = ends.size() - 1; n >= 0; --n)
            line.insert(ends[n], QStringLiteral("■■■"));
        marked = marked || !ends.isEmpty();
    }
    return marked;
}

} // namespace AnalyticalSymbols
