// The exhaustive check of the New Testament notes of "_Analytical": each word
// line against the parallel line of "_TR1995" (the same Greek text with its
// parsings), and the literal translation for capitals, quotes, missing
// parsings and flow control lines.
#include "langtools/Interlinear.h"

#include "core/CommonMarkup.h"
#include "core/IOLibFolders.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/StrngLst.h"
#include "core/Strtstat.h"
#include "engine/DLLNotes.h"
#include "langtools/AnalyticalTools.h"
#include "langtools/CnvtInt.h"
#include "langtools/MoveParsings.h"
#include "platform/StringList.h"
#include "search/Analytical.h"
#include "search/AnalyticalSymbols.h"
#include "search/GrkHeb.h"
#include "search/GrkHebText.h"

#include <QSet>

namespace Interlinear {

namespace {

// First and last verse number of the check. CheckNTAnaltyical accepts a verse outside them
// untouched, and the "_TR1995" export is made for the same span.
constexpr int FirstNTNote = 23146;
constexpr int LastNTNote = 31102;
// The "***" in both tags is what DeleteErrorMessagesFromAnalytical cuts at, so a new check removes
// the tags of the one before. A tag without it would pile up.
const QString ErrorTag = QStringLiteral(" *** ERROR ");
const QString UnaccentedMark = QStringLiteral(" *** U*N*A*C*C*E*N*T*E*D G*R*E*E*K");

// Runs from the first "{" to the last "}" and is lowered, so that two parsings differing only in
// case compare equal. Without a proper pair of braces it is empty.
QString ParsingPart(const QString &reading)
{
    const qsizetype open = reading.indexOf(u'{');
    const qsizetype close = reading.lastIndexOf(u'}');
    if (open < 0 || close < open)
        return QString();
    return reading.mid(open, close - open + 1).toLower();
}

// Skips leading blanks, so a text that starts with one still gives its first word.
QString FirstWord(const QString &text) { return text.section(u' ', 0, 0, QString::SectionSkipEmpty); }

// Passes over markers and accent codes: in "\~>Ihsou=\~" it finds "I". The result is a null
// character when there is no letter, which callers must test.
QChar FirstLetter(const QString &text)
{
    for (QChar c : text)
        if (c.isLetter())
            return c;
    return QChar();
}

// Covers imperative and infinitive only; the subjunctive has a rule of its own in
// CheckNTAnaltyicalLine.
bool IsAorist(const QString &number)
{
    return Analytical::IsGreekAoristImperative(number) || Analytical::IsGreekAoristInfinitive(number);
}

QString GreekOf(const QString &reading, const QString &context)
{
    return reading.isEmpty() ? QString() : Analytical::GetOriginalGreekTextForLine(reading, context);
}

} // namespace

// ---- quotes

void QuotesReset(TQuotes &quotes) { quotes = TQuotes(); }

// Adds to the counts already there, so a chapter's total builds up verse by verse until
// QuotesReset. The closing single quote is also the apostrophe, which is why CheckVerse calls
// RemovePossessives first.
void QuotesTally(TQuotes &quotes, const QString &text)
{
    for (QChar c : text) {
        if (c == u'“')
            ++quotes.OpeningDouble;
        else if (c == u'”')
            ++quotes.ClosingDouble;
        else if (c == u'‘')
            ++quotes.OpeningSingle;
        else if (c == u'’')
            ++quotes.ClosingSingle;
        else if (c == u'"')
            ++quotes.Straight;
    }
}

QString QuotesCheck(const TQuotes &quotes)
{
    QString report;
    // Single quotes are looked at only when the double ones pair, so one call reports one kind.
    if (quotes.OpeningDouble != quotes.ClosingDouble)
        report = QStringLiteral("OpeningDoubleQuote: ") + QString::number(quotes.OpeningDouble) +
                 QStringLiteral(" ClosingDoubleQuote: ") + QString::number(quotes.ClosingDouble);
    else if (quotes.OpeningSingle != quotes.ClosingSingle)
        report = QStringLiteral("OpeningSingleQuote: ") + QString::number(quotes.OpeningSingle) +
                 QStringLiteral(" ClosingSingleQuote: ") + QString::number(quotes.ClosingSingle);
    // Straight quotes have no direction, so only an odd count shows that one is missing. This
    // report replaces one made above.
    if (quotes.Straight % 2 != 0)
        report = QStringLiteral("Ascii Quote: ") + QString::number(quotes.Straight);
    return report.isEmpty() ? report : QStringLiteral("Before chapter: ") + report;
}

void RemovePossessives(QStringList &lines)
{
    for (QString &line : lines) {
        line.replace(QStringLiteral("’s"), QStringLiteral("s"));
        line.replace(QStringLiteral("s’"), QStringLiteral("s"));
    }
}

// ---- fixed tables

bool IsSkipCheckVerse(const QString &reference)
{
    // Matched as exact text, so entries must be spelled the way RefOf writes them. None is the
    // first verse of a chapter: the run skips these verses before its chapter change, so listing
    // one would join two chapters' quote counts.
    static const QSet<QString> verses = {"Ac 13:33", "Ac 13:34", "Ac 13:35",  "Ac 13:36", "Ro 13:5",
                                         "1Co 10:28", "1Co 10:29", "2Ti 1:3", "Heb 9:3"};
    return verses.contains(reference);
}

bool IsSkipCaseCheck(const QString &strongsMark)
{
    // Built once, in the same "\!<40>\!" form in which GetStrongsNumber's result is compared, so
    // callers need not take the mark apart.
    static const QSet<QString> marks = [] {
        QSet<QString> set;
        for (int n : {40,   98,   106,  124,  222,  702,  1046, 1342, 1153, 1473, 1698, 2180, 2316, 2450,
                      2451, 2452, 2453, 2881, 2484, 3427, 3450, 3962, 4512, 4514, 4519, 4575, 5310})
            set.insert(QStringLiteral("\\!<") + QString::number(n) + QStringLiteral(">\\!"));
        return set;
    }();
    return marks.contains(strongsMark.trimmed());
}

bool IsUnaccentedGreekSkip(const QString &greek)
{
    // The whole text between the markers must match, and case counts, which is why "me" and "Me"
    // are both listed.
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const char *w : {"A",     "ge",    "dusi",  "me",   "Me",   "moi",   "Moi", "mou", "Mou",  "per",
                              "pote",  "pou",   "pwv",   "se",   "soi",  "sou",   "te",  "ti",  "tinwn", "tinav",
                              "tinev", "tinov", "tina",  "tini", "tisin", "tiv",  "fhmi", "fhsi", "fhsin", "W"})
            set.insert(GrkHeb::GreekMarker + QString::fromLatin1(w) + GrkHeb::GreekMarker);
        return set;
    }();
    return words.contains(greek);
}

// Tags each line in which a reading's Greek has no accent, unless the word is in the skip list.
// The lines stay tagged even when the result is -1, so callers that want the note unchanged pass a
// copy.
int IsUnaccentedGreek(QStringList &lines)
{
    int last = -1;
    int lastStrongs = 0;
    for (int k = 0; k < lines.size(); ++k) {
        QString line = lines[k];
        // The leading star is dropped from the copy that is examined; the tag goes on the original
        // line.
        if (line.startsWith(u'*'))
            line.remove(0, 1);
        if (!Analytical::IsGreekOrHebrewLine(line))
            continue;
        bool unaccented = false;
        for (const QString &reading : {Analytical::GetTRReading(line), Analytical::Get1611Reading(line)}) {
            const QString greek = GreekOf(reading, QStringLiteral("Interlinear.IsUnaccentedGreek"));
            if (greek.isEmpty() || IsUnaccentedGreekSkip(greek))
                continue;
            // If removing the accents changes nothing, there were none. One such reading is enough
            // to tag the line.
            if (GrkHebText::RemoveGreekAccents(greek) == greek)
                unaccented = true;
        }
        if (!unaccented)
            continue;
        lines[k] += UnaccentedMark;
        last = k;
        lastStrongs = Analytical::GetStrongsWithoutMarkups(
                          Analytical::GetStrongsNumber(line, QStringLiteral("Interlinear.IsUnaccentedGreek")))
                          .toInt();
    }
    // A number that is 0 or cannot be read as one gives 0 here, and then the result is -1 even if
    // earlier lines were tagged.
    return last >= 0 && lastStrongs != 0 ? last : -1;
}

QString TR1995Fmt(const QString &line)
{
    QString s = line;
    s.remove(u'*');
    const qsizetype cut = s.indexOf(QStringLiteral("???"));
    if (cut >= 0)
        s.truncate(cut);
    s = s.trimmed();
    QString out;
    for (qsizetype k = 0; k < s.size();) {
        // Only digits after a blank count as a number, so the "1" in "-1s" stays as it is. "25
        // 5719" after a word becomes "\!<25>\! \!(5719)\!", as 5719 lies above 5624.
        if (s[k].isDigit() && k > 0 && s[k - 1] == u' ') {
            qsizetype end = k;
            while (end < s.size() && s[end].isDigit())
                ++end;
            const QString digits = s.mid(k, end - k);
            out += digits.toInt() > 5624 ? QStringLiteral("\\!(") + digits + QStringLiteral(")\\!")
                                         : QStringLiteral("\\!<") + digits + QStringLiteral(">\\!");
            k = end;
            continue;
        }
        out += s[k++];
    }
    return out;
}

bool CheckNTAnaltyicalGreekOn(const QString &line)
{
    QString s = line;
    s.remove(u'*');
    // A line that does not open with a marker passes. One that does must close its word and may
    // not open another, so one or three markers fail.
    return !s.startsWith(GrkHeb::GreekMarker) || s.count(GrkHeb::GreekMarker) == 2;
}

bool IsParsingDone(const QString &line)
{
    for (const QString &reading : {Analytical::GetTRReading(line), Analytical::Get1611Reading(line)}) {
        const qsizetype open = reading.indexOf(u'{');
        // Only the character right after the brace is tested: "{V-" counts as not done and "{v-"
        // as done. A reading without a brace passes.
        if (open >= 0 && open + 1 < reading.size() && reading[open + 1].isUpper())
            return false;
    }
    return true;
}

// Walks the literal text token by token and looks one ahead. A Strong's mark must be followed by a
// verb mark or a "{", and a verb mark by a "{", unless it is 5719 or 5720 or holds a colon.
QString CheckStrongsForParsing(const QStringList &note)
{
    QString text = AnalyticalTools::LiteralText(note);
    // Straight quotes become blanks so that one between a number and its parsing does not count as
    // the next token.
    text.replace(u'"', u' ');
    const QStringList tokens = text.split(u' ', Qt::SkipEmptyParts);
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        const QString &token = tokens[k];
        // Past the end this yields an empty string, so a number that closes the text is reported
        // too.
        const QString next = tokens.value(k + 1);
        const bool strongs = token.contains(QStringLiteral("\\!<")) && !next.contains(QStringLiteral("\\!(")) &&
                             !next.contains(u'{');
        const bool verb = token.contains(QStringLiteral("\\!(")) && !token.contains(u':') &&
                          !token.contains(QStringLiteral("5719")) && !token.contains(QStringLiteral("5720")) &&
                          !next.contains(u'{');
        if (strongs || verb)
            return token;
    }
    return QString();
}

// ---- the line rules

namespace {

// Rules 3: the reading on its own.
QString CheckReadingAlone(const QString &reading, const QString &mark, QString &pending)
{
    // The first broken rule is returned, and this one has to come first: an empty mark would be
    // found at position 0 in the order test below.
    if (mark.isEmpty())
        return QStringLiteral("Missing Strong's Number");
    const qsizetype brace = reading.indexOf(u'{');
    if (brace < 0)
        return QStringLiteral("Missing Parsing Data");
    if (reading.indexOf(mark) > brace)
        return QStringLiteral("Strongs and parsing data in wrong order");
    if (reading.contains(QStringLiteral("Kai")) && mark.contains(QStringLiteral("2532")))
        return QStringLiteral("Kai should be lower case");
    if (reading.contains(QStringLiteral("_\\!")))
        return QStringLiteral("Missing space before \\!");
    if (reading.contains(QStringLiteral("\\!<1492>\\! \\!(5715)\\!")) && !reading.contains(u'ᵇ'))
        return QStringLiteral("Missing \"+did\" or \"+has\" or \"+have\" or \"+was\" or \"+were\" or \"had\" before "
                              "\"know\" <") +
               reading + QStringLiteral("> + = ") + QStringLiteral("ᵇ");
    const QString lower = reading.toLower();
    if (lower.contains(QStringLiteral("fai-")) || lower.contains(QStringLiteral("fpi-")) ||
        lower.contains(QStringLiteral("fdi-"))) {
        // The person is read from the last five characters: "{v-fai-1s}" ends in "i-1s}", which
        // contains "-1". With " will " in the reading the message asks for "Shall".
        const QString tail = reading.right(5);
        if (reading.contains(QStringLiteral(" will ")) && tail.contains(QStringLiteral("-1")))
            pending = QStringLiteral("Use \"Shall\" instead of \"Will\" for 1st Person Indicative Future");
        if (reading.contains(QStringLiteral(" shall ")) &&
            (tail.contains(QStringLiteral("-2")) || tail.contains(QStringLiteral("-3"))))
            pending = QStringLiteral("Use \"Will\" instead of \"Shall\" for 2nd and 3rd Person Indicative Future");
    }
    return QString();
}

// Rule 4.8: the English of a reading whose TR reading has no 1611 reading.
QString CheckEnglish(const QString &reading, const QString &greek, const QString &mark, const QString &parsing,
                     QString english)
{
    // The parsing decides whether leading words such as the one marked "&" are left out before the
    // capitals of English and Greek are compared.
    const bool genitiveOrDative = GrkHebText::IsGreekGenitiveOrDativeEnding(parsing);
    if (english.contains(u'&')) {
        if (genitiveOrDative)
            english = english.section(u' ', 1, -1, QString::SectionSkipEmpty);
        else
            english.replace(u'&', u' ');
    } else if (genitiveOrDative && GrkHebText::IsGreekGenitiveOrDativeWord(FirstWord(english))) {
        return QStringLiteral("Missing \"&\" on \"") + FirstWord(english) +
               QStringLiteral("\" (\"&\" only on NOUN or PRONOUN)");
    }
    english.replace(u'_', u' ');
    english = AnalyticalSymbols::RemoveGrammarSymbols(english);
    // These three numbers are exempt from the punctuation test.
    if (!mark.contains(QStringLiteral("2450")) && !mark.contains(QStringLiteral("2452")) &&
        !mark.contains(QStringLiteral("4893"))) {
        // A possessive apostrophe is no punctuation here, so it is removed before the characters
        // are tested.
        if (english.contains(QStringLiteral("’s")))
            english.remove(u'’');
        static const QString allowed = QStringLiteral(" -²³¹⁴ᵃ§ᵇᶜᵈᵉᶠᶢʰⁱᵏʲˡᵐⁿᵒᵖʳˢᵗᵘᵛˣʸᶻᵆᴬᴭᴮᴯᴰᴱᴲᴳᴴᴵᴶᴷᴸᴹᴺᴻᴼᴽᴾᴿᵀᵁⱽ");
        // Letters pass, and so do the blank, the hyphen and the raised signs of the list. The
        // first other character ends the check.
        for (QChar c : english)
            if (!c.isLetter() && !allowed.contains(c))
                return QStringLiteral("English Translation contains punctuation <") + english + u'>';
    }
    // This and the removal of "+" matter for the three exempt numbers; elsewhere these characters
    // have already failed the test above.
    english.remove(QStringLiteral("\\@"));
    english.remove(u'+');
    english.remove(QStringLiteral("I "));
    if (english.size() > 1 && english.endsWith(u'I'))
        english[english.size() - 1] = u'i';
    if (genitiveOrDative) {
        // Takes out the remaining genitive and dative words, so that the first letter of the word
        // itself is compared.
        QStringList words = english.split(u' ', Qt::SkipEmptyParts);
        words.removeIf([](const QString &w) { return GrkHebText::IsGreekGenitiveOrDativeWord(w); });
        english = words.join(u' ');
    }

    const QChar greekFirst = FirstLetter(greek);
    const bool greekCapital = !greekFirst.isNull() && greekFirst.isUpper();
    const QString plain = AnalyticalSymbols::RemoveGrammarSymbols(reading);
    bool englishCapital;
    // These cases are settled from the whole reading, not from the first English letter: "I
    // \@am\@" counts as small, and "Lord" or "Holies" anywhere counts as capital.
    if (plain.contains(QStringLiteral("I \\@am\\@")))
        englishCapital = false;
    else if (plain.contains(QStringLiteral("Lord")) || plain.contains(QStringLiteral("Holies")))
        englishCapital = true;
    else {
        const QChar first = FirstLetter(english);
        englishCapital = !first.isNull() && first.isUpper();
    }
    // Fails when one side opens with a capital and the other does not: Greek "logov" against
    // English "Word" is reported, unless the Strong's number is in the skip list.
    if (!IsSkipCaseCheck(mark) && greekCapital != englishCapital)
        return QStringLiteral("Mixed case <") + reading + u'>';
    return QString();
}

} // namespace

QString CheckNTAnaltyicalLine(const QString &reading, const QString &trReading, bool checkEnglish)
{
    const QString context = QStringLiteral("Interlinear.CheckNTAnaltyicalLine");
    // Two markers with nothing between them mean that there is no Greek to check.
    if (reading.contains(QStringLiteral("\\~\\~")))
        return QString();
    // Comes before the comparisons because they take the Greek from between the markers, in both
    // readings.
    if (!CheckNTAnaltyicalGreekOn(reading) || !CheckNTAnaltyicalGreekOn(trReading))
        return QStringLiteral("Missing _ for blank in Greek in _TR1995 and/or _Analytical");
    QString pending;
    const QString mark = Analytical::GetStrongsNumber(reading, context);
    if (Analytical::IsGreekLine(reading)) {
        const QString failure = CheckReadingAlone(reading, mark, pending);
        if (!failure.isEmpty())
            return failure;
    }
    // Without a Greek line on the other side nothing can be compared, so only a message kept by
    // the first rules is left to report.
    if (trReading.isEmpty() || !Analytical::IsGreekLine(trReading))
        return pending;

    const QString verb = Analytical::GetVerbParsingNumberEx(reading, context);
    // An aorist imperative or infinitive without one of these symbols must have "_" as its
    // English, and is then accepted without the text comparison. With a symbol it goes through the
    // remaining rules like other words.
    if (IsAorist(verb) && !reading.contains(u'ᵏ') && !reading.contains(u'ˡ') && !reading.contains(u'ⁱ')) {
        if (Analytical::GetEnglishTranslationForGreekLine(reading) != QStringLiteral("_"))
            return QStringLiteral("Missing Aorist Imperative or Infinitive  symbol ᵏ or ⁱ or ˡ <") + reading + u'>';
        return pending;
    }
    const QString greek = GreekOf(reading, context);
    QString trGreek = GreekOf(trReading, context);
    // This spelling in "_TR1995" is replaced by the form with the leading ">", whatever its
    // capitals.
    if (trGreek.toLower() == QStringLiteral("\\~ihsou=\\~"))
        trGreek = QStringLiteral("\\~>Ihsou=\\~");
    if (!GrkHebText::IsGreekAccentValid(greek))
        return QStringLiteral("Invalid Greek Accents");
    // A difference in capitals or accents alone is accepted; the words must still differ with the
    // accents removed to be reported as corrupted.
    if (greek.compare(trGreek, Qt::CaseInsensitive) != 0) {
        const QString bare = GrkHebText::RemoveGreekAccents(QString(greek).remove(u'*'));
        const QString trBare = GrkHebText::RemoveGreekAccents(QString(trGreek).remove(u'*'));
        if (bare.compare(trBare, Qt::CaseInsensitive) != 0)
            return QStringLiteral("Corrupted Text TR1995 <") + trBare + QStringLiteral("> Analytical <") + bare +
                   QStringLiteral("> TR Line <") + trReading + QStringLiteral("> Analytical Line <") + reading + u'>';
    }
    const QString converted = GrkHeb::ConvertKYVGreekPrefixAccentsForNonCaptialLetter(greek);
    // The text must already equal its converted form; number 920 is exempt.
    if (converted != greek && mark != QStringLiteral("\\!<920>\\!"))
        return QStringLiteral("Prefix used for Postfix accents. Should be ") + converted;
    const QString parsing = ParsingPart(reading);
    const QString trParsing = ParsingPart(trReading);
    if (parsing != trParsing)
        return QStringLiteral("Corrupted Parsing TR1995 <") + trParsing + QStringLiteral("> Analytical <") + parsing +
               QStringLiteral("> for <") + reading + u'>';
    // Italics are removed first, so a reading with nothing but italic English counts as having
    // none.
    const QString english =
        Analytical::DeleteItalicsFromTranslation(Analytical::GetEnglishTranslationForGreekLine(reading)).trimmed();
    if (english.isEmpty())
        return QStringLiteral("Missing English translation <") + reading + u'>';
    // The blanks added at both ends let "may" match as a whole word at the start or end too.
    // "ᵒmay" does not match, because the raised sign stands before it.
    if (Analytical::IsGreekAoristSubjunctive(verb) && (u' ' + english + u' ').contains(QStringLiteral(" may ")))
        return QStringLiteral("Aorist Subjunctive contains \"may\" not \"might\" or \"ᵒmay\"");
    if (checkEnglish) {
        const QString failure = CheckEnglish(reading, greek, mark, parsing, english);
        if (!failure.isEmpty())
            return failure;
    }
    return pending;
}

// Walks the "_TR1995" lines and keeps a second index into the analytical note. Failures are tagged
// on the lines themselves, while lineMessage keeps just the last one.
bool CheckNTAnaltyical(QStringList &analytical, const QStringList &tr1995, int verse, QString &headerMessage,
                       QString &lineMessage)
{
    headerMessage.clear();
    lineMessage.clear();
    if (verse < FirstNTNote || verse > LastNTNote)
        return true;
    const QString reference = AnalyticalTools::RefOf(verse);
    // Tags of an earlier check would otherwise be read as part of the line and a second set added
    // behind them.
    DeleteErrorMessagesFromAnalytical(analytical);
    if (analytical.value(0) != tr1995.value(0)) {
        // value(0) gives an empty string for an empty note, but the tag needs a real line to stand
        // on.
        if (analytical.isEmpty())
            analytical << QString();
        analytical[0] += ErrorTag + QStringLiteral("Header");
        headerMessage = QStringLiteral("Interlinear.CheckNTAnaltyical Header not found for ") + reference;
        return false;
    }
    bool result = true;
    // Fixed before the loop, so that the "Missing line" messages appended below are not taken for
    // lines of the note.
    const int lineCount = int(analytical.size());
    int j = 0;
    for (int k = 1; k < tr1995.size(); ++k) {
        ++j;
        // Steps over one blank line of the analytical note, which keeps the two indexes in step
        // when the note has a blank where "_TR1995" has none.
        if (j < lineCount && analytical[j].trimmed().isEmpty())
            ++j;
        const QString &t = tr1995[k];
        if (j >= lineCount) {
            // The note ended before the "_TR1995" lines did: each line left
            // over is reported once, and nothing beyond the note is read.
            analytical << ErrorTag.trimmed() + QStringLiteral(" Missing line in Analytical <") + TR1995Fmt(t) + u'>';
            lineMessage =
                QStringLiteral("Interlinear.CheckNTAnaltyical Missing line in Analytical for ") + reference;
            result = false;
            continue;
        }
        // The reference is taken anew in each turn, after the branch that appends, since appending
        // may move the list's storage.
        QString &a = analytical[j];
        const bool a1611 = Analytical::Is1611Reading(a);
        const bool t1611 = Analytical::Is1611Reading(t);
        const QString aTR = Analytical::GetTRReading(a);
        // A line with a 1611 reading is left to the second check below. The English of the TR
        // reading is checked only when "_TR1995" has no 1611 reading either.
        if (!a1611 && !Analytical::DeleteItalicsFromTranslation(aTR).trimmed().isEmpty()) {
            const QString text = CheckNTAnaltyicalLine(aTR, Analytical::GetTRReading(t), !t1611);
            if (!text.isEmpty()) {
                a += ErrorTag + text;
                lineMessage = QStringLiteral("Interlinear.CheckNTAnaltyical Error for ") + reference + u' ' + text;
                result = false;
            }
        }
        // Here one side has a 1611 reading and the other has not, and this is an error whatever
        // the words are.
        if (t1611 && !a1611) {
            a += ErrorTag + QStringLiteral(" Missing 1611 reading in Analytical <") + TR1995Fmt(t) + u'>';
            lineMessage = QStringLiteral("Interlinear.CheckNTAnaltyical Missing 1611 Reading in Analytical for ") + reference;
            result = false;
        } else if (a1611 && !t1611) {
            a += ErrorTag + QStringLiteral(" Missing 1611 reading in TR <") + TR1995Fmt(t) + u'>';
            lineMessage = QStringLiteral("Interlinear.CheckNTAnaltyical Missing 1611 Reading in TR for ") + reference;
            result = false;
        }
        const QString a1611Reading = Analytical::Get1611Reading(a);
        if ((a1611 || t1611) && !Analytical::DeleteItalicsFromTranslation(a1611Reading).trimmed().isEmpty()) {
            const QString text = CheckNTAnaltyicalLine(a1611Reading, Analytical::Get1611Reading(t), t1611);
            if (!text.isEmpty()) {
                a += ErrorTag + text;
                lineMessage = QStringLiteral("Interlinear.CheckNTAnaltyical Check for error in ") + reference + u' ' +
                              text + QStringLiteral(" at line") + QString::number(j) + QStringLiteral(" <") + a + u'>';
                result = false;
            }
        }
    }
    // Missing accents are a warning: the lines are tagged and the message is set, but the result
    // stays as it was. A caller can therefore get true together with a line message.
    if (IsUnaccentedGreek(analytical) >= 0)
        lineMessage = QStringLiteral("\n»» *** ERROR May be missing accents");
    return result;
}

// ---- the run

namespace {

// Everything one run collects: Log becomes "Errors.Txt", VerseList "Verses.Lst", and Literal
// "_Literal.Exp" if the final quote check fails. Quotes covers the current chapter, the other
// members the whole run.
struct TNTCheck {
    QStringList Log;
    QStringList VerseList;
    QStringList Literal;
    TQuotes Quotes;
    int Errors = 0;
    int Aorist = 0;

    // Adds a line and counts it. Code that writes to Log directly adds detail to an error or
    // leaves Errors as it is.
    void Error(const QString &line)
    {
        Log << line;
        ++Errors;
    }
    // True when the chapter's quotes did not pair.
    bool QuoteCheck(const QString &prefix, const QString &reference)
    {
        const QString report = QuotesCheck(Quotes);
        if (report.isEmpty())
            return false;
        Log << prefix + reference + u' ' + report;
        VerseList << QStringLiteral("# ") + reference + QStringLiteral(" * ") + report;
        return true;
    }
};

// Step 11.4: "%" before an aorist imperative's or infinitive's word becomes "+".
void FixAoristMarks(QStringList &note, const QString &line, TNTCheck &check)
{
    // Taken before the note is changed, because line may be an element of that same note.
    const QString literal = Analytical::GetLiteralTextForLine(line, QStringLiteral("Interlinear.ExhaustiveCheckAnalyticalNT"));
    qsizetype at = literal.indexOf(u'%');
    if (at >= 0)
        ++check.Aorist;
    else
        at = literal.indexOf(u'+');
    // A "%" is counted as an aorist case; a word that already has "+" is not, but other places of
    // the same word may still carry "%" and are changed below.
    if (at < 0)
        return;
    const QString token = literal.mid(at).section(u' ', 0, 0);
    const QString word = token.mid(1);
    // With an empty word the replacement below would turn each "%" of the note into "+".
    if (word.isEmpty())
        return;
    // The same word may open a sentence elsewhere, so both "%speak" and "%Speak" are replaced, in
    // the word lines as well as in the literal text.
    QString capital = word;
    capital[0] = capital[0].toUpper();
    for (QString &l : note) {
        l.replace(u'%' + word, u'+' + word);
        l.replace(u'%' + capital, u'+' + capital);
        // A word marked "+%speak" has just become "++speak"; this brings it back to one sign.
        l.replace(QStringLiteral("++"), QStringLiteral("+"));
    }
}

void AddSearchVerse(int verse)
{
    TVerseListArray &list = KyvTypes::SearchVerseList;
    // Element 0 holds the number of verses that follow: adding 30000 to {0} gives {1, 30000}.
    if (list.isEmpty())
        list << 0;
    list << verse;
    list[0] = int(list.size()) - 1;
}

void CheckVerse(int verse, const QString &reference, QStringList &note, const QStringList &previous,
                const QStringList &tr1995, TNTCheck &check)
{
    // Remembers the length of the log, to tell below whether this verse added a line.
    const qsizetype logged = check.Log.size();
    RemovePossessives(note);
    const QString missing = CheckStrongsForParsing(note);
    if (!missing.isEmpty())
        check.Error(QStringLiteral("*** Missing Parsing after Strongs number ") + reference + u' ' + missing);
    QString literal = AnalyticalTools::LiteralText(note);
    literal.replace(QStringLiteral("day\uFFFDs"), QStringLiteral("days"));
    QuotesTally(check.Quotes, literal);
    const int start = Analytical::StartOfLiteral(note);
    // Collects the text below the line where the literal part starts, for the quote check over the
    // whole run. A note without a literal part adds nothing.
    for (int k = start + 1; start >= 0 && k < note.size(); ++k)
        check.Literal << note[k];
    if (!AnalyticalTools::CheckFirstLetterOfVerse(note, previous, reference))
        check.Error(QStringLiteral("*** Wrong Case for start of note ") + reference + QStringLiteral(" Lower case required <") +
                    note.join(u' ') + u'>');
    if (!AnalyticalTools::IsSkipCheckVerseForCaps(reference)) {
        const int at = AnalyticalTools::CheckVerseForCaps(note);
        if (at > 0) {
            const QString text = AnalyticalTools::LiteralText(note);
            // Cuts ten characters around the place, starting five before it: 20 gives a start at
            // 14. Near the beginning the start is held at 0.
            const int from = qMax(0, at - 1 - 5);
            check.Error(u'#' + reference + QStringLiteral("   *** Wrong Case INSIDE of note ") + reference +
                        QStringLiteral(" Lower case required <") + text.mid(from, 10) + u'>');
        }
    }
    if (!note.isEmpty() && Common::IsDocumentFlowControl(note.last()))
        check.Error(QStringLiteral("*** Document flow control at end of note ") + reference);
    // Only a verse that logged a line of its own is listed.
    if (check.Log.size() > logged)
        check.VerseList << u'#' + AnalyticalTools::RefOf(verse - 1) + u' ' + reference;

    for (int k = 0; k < note.size(); ++k) {
        QString &line = note[k];
        if (line.contains(QStringLiteral("%+"))) {
            line.replace(QStringLiteral("%+"), QStringLiteral("+"));
            line.replace(QStringLiteral("+%"), QStringLiteral("+"));
        }
        if (!Analytical::IsGreekLine(line))
            continue;
        // A capital in the parsing of one of the first two lines is taken to mean that the note
        // was not processed at all, so the verse is reported once and left. Further down only the
        // line is reported.
        if (!IsParsingDone(line)) {
            check.VerseList << u'#' + reference + QStringLiteral(" * 3 Parsing");
            if (k < 2) {
                check.Error(QStringLiteral("Verse Not processed: ") + reference);
                return;
            }
            check.Error(QStringLiteral("Line Parsing Not processed: ") + reference);
        }
        const QString verb = Analytical::GetVerbParsingNumberEx(line, reference);
        if (IsAorist(verb))
            FixAoristMarks(note, line, check);
    }

    const qsizetype beforeLines = check.Log.size();
    const int errorsBefore = check.Errors;
    // CheckNTAnaltyical writes its tags into note; the comparison with the literal text further
    // down needs the lines without them.
    const QStringList unmarked = note;
    QString header, lineMessage;
    if (!CheckNTAnaltyical(note, tr1995, verse, header, lineMessage)) {
        if (!header.isEmpty())
            check.Error(QStringLiteral("AA+") + header);
        if (!lineMessage.isEmpty())
            check.Error(QStringLiteral("AA+") + lineMessage);
        check.Error(QStringLiteral("AA-Errors in Literal text for ") + reference + QStringLiteral(" Use Editor to find."));
    }
    // A copy, because the accent check appends its own tags.
    QStringList accents = note;
    const bool unaccented = IsUnaccentedGreek(accents) >= 0;
    if (unaccented)
        check.Error(QStringLiteral("BB-Unaccented Greek for ") + reference);
    if (!header.isEmpty())
        check.Error(QStringLiteral("CC-Subjunctive Error for ") + reference);
    if (!lineMessage.isEmpty())
        check.Error(QStringLiteral("DD-Unaccented Error for ") + reference);
    QStringList work = unmarked;
    QStringList display = unmarked;
    QStringList errors;
    // Both lists start from the untagged note. The details it returns are logged without being
    // counted, so a mismatch counts as one error.
    if (!CnvtInt::CheckInterlinearWithLiteral(work, display, errors, reference, verse)) {
        check.Error(QStringLiteral("EE-Analytical does not match Literal for ") + reference);
        check.Log << errors;
    }
    // Verses with missing accents are the ones put into the search list; other errors go to the
    // log and the verse list.
    if (unaccented)
        AddSearchVerse(verse);
    if (check.Log.size() > beforeLines || check.Errors > errorsBefore)
        check.VerseList << u'#' + reference + QStringLiteral(" * 2");
}

} // namespace

void ExhaustiveCheckAnalyticalNT(const QString &first, const QString &last)
{
    using AnalyticalTools::DeleteWorkFile;
    // Asked before the old work files are deleted, so a run that cannot start leaves them in
    // place.
    if (!AnalyticalTools::RequireModules(QStringLiteral("Interlinear.ExhaustiveCheckAnalyticalNT"),
                                         {QStringLiteral("_Analytical"), QStringLiteral("_TR1995")}))
        return;
    // "_Literal.Exp" is written only when the quote check fails, so without this one from an
    // earlier run would remain and look like a result of this one.
    DeleteWorkFile(QStringLiteral("Errors.Txt"));
    DeleteWorkFile(QStringLiteral("_Literal.Exp"));
    DeleteWorkFile(QStringLiteral("Verses.Lst"));
    Strtstat::ProgressFormBegin(cpProgramWorking, QStringLiteral("Checking NT"));
    // The parallel notes are exported once and each verse is looked up in the result. The pointer
    // is tested before use and released at the end of the run.
    TStringList *trExport = DLLNotes::NoteSetToExpFile(QStringLiteral("_TR1995"), FirstNTNote, LastNTNote);
    KyvTypes::SearchVerseList = {0};
    TNTCheck check;

    QList<int> verses;
    MoveParsings::MoveParsingsSetRange(AnalyticalTools::VerseOf(first), AnalyticalTools::VerseOf(last), true, verses);
    QStringList previous;
    int position = 0;
    QString reference;
    for (int verse : verses) {
        // Cancelling leaves the loop only, so the reports for the verses already done are still
        // written.
        if (AnalyticalTools::IsCancelled())
            break;
        reference = AnalyticalTools::RefOf(verse);
        if (IsSkipCheckVerse(reference))
            continue;
        if (IOLib::IsStatusUpdate())
            Strtstat::ProgressFormStatus(reference, true);
        // The colon keeps ":11" or ":21" from matching. The counts at this point belong to the
        // chapter before, so they are checked first and then set to zero.
        if (reference.endsWith(QStringLiteral(":1"))) {
            if (check.QuoteCheck(QStringLiteral("AA Quote Check for "), reference))
                ++check.Errors;
            QuotesReset(check.Quotes);
        }
        check.Literal << QStringLiteral("$$$ ") + reference;
        // Keeps the note read before this one for the test of the verse's first letter. A verse
        // without a note leaves previous alone, so the next verse is compared with the last note
        // found.
        const QStringList kept = previous;
        TStringList trNote;
        if (trExport)
            DLLNotes::NoteTextReadFromEXP(*trExport, trNote, reference, position);
        QStringList note;
        if (!AnalyticalTools::ReadNote(QStringLiteral("_Analytical"), verse, note))
            continue;
        // Stored before CheckVerse, which alters its note, so the next verse sees the text as it
        // was read.
        previous = note;
        CheckVerse(verse, reference, note, kept, trNote.ToQStringList(), check);
    }
    // The last chapter has no following first verse to trigger its check.
    check.QuoteCheck(QStringLiteral("BB Quote Check for "), reference);
    AnalyticalTools::SaveWorkFile(check.VerseList, QStringLiteral("Verses.Lst"));

    QStringList quoteErrors;
    // Looks at the quotes once more over the collected text of the whole run, and saves that text
    // only when something is wrong.
    if (!CnvtInt::CheckQuotes(check.Literal, quoteErrors, true)) {
        AnalyticalTools::SaveWorkFile(check.Literal, QStringLiteral("_Literal.Exp"));
        check.Log << quoteErrors;
        ++check.Errors;
    }
    check.Log << QStringLiteral("Errors: ") + QString::number(check.Errors);
    if (check.Errors > 0)
        check.Log << QStringLiteral("Errors For Arorist Verbs: ") + QString::number(check.Aorist);
    AnalyticalTools::SaveWorkFile(check.Log, QStringLiteral("Errors.Txt"));
    StrngLst::TStringListFreeAndNil(trExport);
    // Closes the progress form opened at the start. The early return above comes before that
    // opening, so the two calls stay paired.
    Strtstat::ProgressFormEnd(cpProgramWorking);
    IOLib::SignalContinueInfo(QStringLiteral("Add Verse List of errors to list in User Verse Form also in file <") +
                              AnalyticalTools::WorkFile(QStringLiteral("Verses.Lst")) + QStringLiteral(">") +
                              QStringLiteral(" Errors: ") + QString::number(check.Errors) + QStringLiteral(" Aorist: ") +
                              QString::number(check.Aorist));
}

} // namespace Interlinear
