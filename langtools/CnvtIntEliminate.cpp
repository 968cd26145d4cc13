// Word elimination of unit CnvtInt: a Hebrew word line renders one Hebrew
// word by several English words. The words that render its prefixes, its
// suffixes, a verb's subject or a construct relation are removed, so that
// what is left renders the stem; the affix renderings used are counted.
#include "langtools/CnvtInt.h"

#include "core/Common.h"
#include "core/IOLibSignal.h"
#include "search/AnalyticalSymbols.h"
#include "search/GrkHebText.h"

namespace CnvtInt {

namespace {

// Stands in for "_" inside the phrases the joined-preposition rule must not split.
const QChar ElimJoiner(0xFFF0);
// Marks a first part kept away from the suffix step.
const QString ElimProtectedNk = QStringLiteral("Nk") + QChar(0xFFF1);

// Empty text is not a number, and only the ASCII digits pass, so a token such as "12a" goes on as
// an English word.
bool ElimIsNumeric(const QString &token)
{
    if (token.isEmpty())
        return false;
    for (QChar c : token)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Pads to four digits, so "430" becomes "0430". The size test has to come first, since a longer
// number would ask for a fill of negative length.
QString ElimPadNumber(const QString &number) { return number.size() >= 4 ? number : QString(4 - number.size(), u'0') + number; }

// Deletes the first blank-delimited occurrence of Word followed by a blank.
bool ElimDeleteFirstWord(QString &s, const QString &word)
{
    const QString w = word + u' ';
    qsizetype at = 0;
    // The blank in the search text ties the match to a word end and the test before it ties it to
    // a word start, so looking for "in" passes over "within ". A word that closes the text has no
    // blank after it and is not found.
    while ((at = s.indexOf(w, at)) >= 0) {
        if (at == 0 || s[at - 1] == u' ') {
            s.remove(at, w.size());
            return true;
        }
        ++at;
    }
    return false;
}

QString ElimCollapse(const QString &text) { return Common::RemoveExcessBlanks(text).trimmed(); }

void ElimCountRendering(const TOffsets &group, int position)
{
    // One list holds two kinds of totals: one at the table position of the rendering, one at the
    // Affix index of its group. An index outside the list is skipped without notice.
    QList<int> &counts = AffixCounts();
    if (position >= 0 && position < counts.size())
        ++counts[position];
    if (group.Affix >= 0 && group.Affix < counts.size())
        ++counts[group.Affix];
}

// The table position of the rendering of Group equal to Word, or -1.
int ElimFindRendering(const TOffsets &group, const QString &word, bool allowNone = true)
{
    const QStringList &table = AffixTable();
    // AffixEnd is inclusive, and the size of the table also bounds the search. With allowNone
    // false the empty rendering "_" is refused even if the group lists it.
    for (int k = group.AffixStart; k <= group.AffixEnd && k < table.size(); ++k)
        if (table[k] == word && (allowNone || word != QStringLiteral("_")))
            return k;
    return -1;
}

// Construct lines: the construct word before the first number goes.
void EliminateConstruct(QString &s)
{
    if (s.startsWith(u'+'))
        s.remove(0, 1);
    // Word positions come from a copy without grammar symbols, while the removals work on s, which
    // still has them. That is why each word is searched for again in s below.
    const QStringList tokens = Tokenize(AnalyticalSymbols::DeleteGrammarSymbols(s));
    int numberAt = -1;
    for (int k = 1; k < tokens.size(); ++k)
        if (ElimIsNumeric(tokens[k])) {
            numberAt = k;
            break;
        }
    // A position of 2 or more means that at least one word stands between the first token and the
    // number, so the first token is never taken for a construct word.
    if (numberAt >= 2) {
        const QString number = tokens[numberAt];
        // The nearest word must come first. In "x a b 8147" removing b makes a adjacent to the
        // number, and only then does the search for "a 8147" succeed.
        QList<int> candidates{numberAt - 1};
        if (number == QStringLiteral("8147") && numberAt - 2 >= 1)
            candidates.append(numberAt - 2);
        for (int at : candidates) {
            const QString word = tokens[at];
            const int index = int(ConstructWords().indexOf(word));
            if (index < 0)
                continue;
            // The count is taken before the tests that may keep the word, so a construct word that
            // stays in the line is counted too.
            QList<int> &counts = ConstructCounts();
            if (index < counts.size())
                ++counts[index];
            if (!s.contains(QStringLiteral("-cnst")) && s.contains(u'{'))
                continue;
            const QString followed = word + u' ' + number;
            qsizetype pos = -1;
            for (qsizetype from = 0; (from = s.indexOf(followed, from)) >= 0; ++from)
                if (from == 0 || s[from - 1] == u' ') {
                    pos = from;
                    break;
                }
            // The pair can be missing from s when a grammar symbol stands between word and number.
            // The word is then deleted at its first occurrence, except for 8147, where the line is
            // reported and left as it is.
            if (pos < 0) {
                if (number == QStringLiteral("8147"))
                    IOLib::SignalContinue(QStringLiteral("Invalid Hebrew Construct Line: ") + s);
                else
                    ElimDeleteFirstWord(s, word);
            } else if (!s.contains(QStringLiteral("1768"))) {
                s.remove(pos, word.size() + 1);
            }
        }
    }
    // List order decides, not the place in the line, and only the first entry found is split,
    // once. Only the underscores of the entry itself become blanks: with "in_", " in_the_x" turns
    // into " in the_x".
    for (const QString &joined : JoinedPrepositions()) {
        const qsizetype at = s.indexOf(u' ' + joined);
        if (at < 0)
            continue;
        for (qsizetype k = at + 1; k < at + 1 + joined.size(); ++k)
            if (s[k] == u'_')
                s[k] = u' ';
        break;
    }
}

} // namespace

// ---------------------------------------------------------------- tables

const QStringList &JoinedPrepositions()
{
    static const QStringList words = {"__",  "among_", "at_",   "by_",  "for_", "from_", "in_",
                                      "into_", "on_",  "or_",   "over_", "to_", "when_", "with_"};
    return words;
}

// The entries are compared with the text from the mark up to the next blank, so a marked word that
// is not listed here stays in the line.
const QStringList &MarkedArticleWords()
{
    static const QStringList words = {"⁴every", "⁴these", "⁴their", "⁴those", "⁴each", "⁴that", "⁴this", "⁴what",
                                      "⁴her",   "⁴him",   "⁴one",   "⁴the",   "⁴who",  "⁴an",   "⁴a",    "⁴_"};
    return words;
}

// Each row pairs an English word with the parsing codes it agrees with, separated by blanks. An
// empty second column gives an empty code list, which IsIgnoreWordInVerb accepts under any
// parsing. The list is built once, on the first call.
const QList<TVerbPronoun> &VerbPronouns()
{
    static const QList<TVerbPronoun> pronouns = [] {
        const char *const table[][2] = {
            {"I", "-1cs"},
            {"me", "&-1cs"},
            {"myself", ""},
            {"²you", "-2ms -2fs"},
            {"yourself", ""},
            {"²yourselves", ""},
            {"he", "-3ms"},
            {"him_", "&-3ms"},
            {"³she", "-3ms"},
            {"²him", "-3mp -3cp -3fs"},
            {"²he", "-3mp -3cp -3fs"},
            {"herself", ""},
            {"himself", ""},
            {"it", "-3ms -3fs"},
            {"who_", "-3ms -3fs"},
            {"²it", "-3mp -3fp -3cp"},
            {"itself", ""},
            {"she", "-3fs"},
            {"her_", "-3fs"},
            {"²she", "-3fp -3cp -3ms"},
            {"³he", "-3fs"},
            {"there", "-3ms -3fs -3mp -3fp -3cp -mp"},
            {"her", "&-3fs"},
            {"him", "&-3ms"},
            {"ourselves", ""},
            {"we", "-1cp"},
            {"we_", "-1cp"},
            {"²we", "-1cs"},
            {"us", "&-1cp"},
            {"you", "-2mp -2fp"},
            {"yourselves", ""},
            {"themselves", ""},
            {"_these", "-3mp -3fp -3cp"},
            {"_those", "-3mp -3fp -3cp"},
            {"²themselves", ""},
            {"they", "-3mp -3fp -3cp"},
            {"²they", "-3ms -3fs"},
            {"them", "&-3mp &-3fp &-3cp -3mp"},
            {"those", "&-3mp &-3fp &-3cp -3mp"},
            {"²them", "-3ms -3fs"},
            {"ᴳcould", ""},
            {"ᴳwould", ""},
            {"ᴳshould", ""},
            {"ᴳlet", ""},
            {"ᴳmay", ""},
            {"ⱽcould", ""},
            {"ⱽwould", ""},
            {"ⱽshould", ""},
            {"ⱽlet", ""},
            {"ⱽmay", ""},
        };
        QList<TVerbPronoun> list;
        for (const auto &row : table)
            list.append(TVerbPronoun{QString::fromUtf8(row[0]),
                                     QString::fromUtf8(row[1]).split(u' ', Qt::SkipEmptyParts)});
        return list;
    }();
    return pronouns;
}

bool IsHebrewCnstWord(const QString &word) { return ConstructWords().contains(word); }

// Returns 0 if the word is not this pronoun, 2 if it is and agrees with the parsing, and 1 if it
// is but no code occurs there. For "he" with code "-3ms", a parsing containing "-3ms" gives 2 and
// one with only "-3fs" gives 1. Without a parsing or codes there is nothing to contradict, so the
// answer is 2.
int IsIgnoreWordInVerb(const QString &word, const TVerbPronoun &pronoun, QStringList &, const QString &,
                       const QString &parsing, const QString &)
{
    if (word != pronoun.Word)
        return 0;
    if (parsing.isEmpty() || pronoun.Codes.isEmpty())
        return 2;
    for (QString code : pronoun.Codes) {
        // The "&" is only a mark in the table and has to go before the code is searched for in the
        // parsing.
        if (code.startsWith(u'&'))
            code.remove(0, 1);
        if (parsing.contains(code))
            return 2;
    }
    return 1;
}

// ---------------------------------------------------------------- list helpers

QStringList Tokenize(const QString &text) { return text.split(u' ', Qt::SkipEmptyParts); }
void AddWordToEnd(QStringList &words, const QString &word) { words.append(word); }
void RemoveWord(QStringList &words, int index)
{
    if (index >= 0 && index < words.size())
        words.removeAt(index);
}
// Each word gets a blank in front, so two results can be joined directly; the caller trims the
// leading one.
QString WordsToString(const QStringList &words)
{
    QString s;
    for (const QString &word : words)
        s += u' ' + word;
    return s;
}

// ---------------------------------------------------------------- elimination

QString EliminateExtraneousWords(const QString &line, QString &gloss, const QString &parsing, const QString &reference,
                                 QStringList &errors)
{
    QString s = line;
    s.remove(QStringLiteral("\\$"));
    const QString inOrderTo = QStringLiteral("in_order_to"), inThat = QStringLiteral("in_that");
    // Without the joiner, the entry "in_" would split both phrases at their first underscore. They
    // are put back right after the construct step, so later steps see the normal spelling.
    const QString inOrderToJoined = QString(inOrderTo).replace(u'_', ElimJoiner);
    const QString inThatJoined = QString(inThat).replace(u'_', ElimJoiner);
    s.replace(inOrderTo, inOrderToJoined).replace(inThat, inThatJoined);

    if (s.startsWith(u'+') || s.startsWith(u'-'))
        EliminateConstruct(s);
    s.replace(inOrderToJoined, inOrderTo).replace(inThatJoined, inThat);

    // Only the first marked word is looked at, but all tokens equal to it are removed. Joining the
    // tokens again also reduces runs of blanks to one.
    const qsizetype marked = s.indexOf(QStringLiteral("⁴"));
    if (marked >= 0) {
        qsizetype end = s.indexOf(u' ', marked);
        if (end < 0)
            end = s.size();
        const QString article = s.mid(marked, end - marked);
        if (MarkedArticleWords().contains(article)) {
            QStringList tokens = Tokenize(s);
            tokens.removeAll(article);
            s = tokens.join(u' ');
        }
    }

    const QString directional = QStringLiteral("_@h:");
    const qsizetype dirAt = s.indexOf(directional);
    if (dirAt >= 0) {
        // Moves the code "@h:" to the front of the coded word and keeps the underscore: "\^x_@h:y"
        // becomes "\^@h:x_y". It is then the first part, where the suffix step looks.
        s.remove(dirAt + 1, 3);
        const qsizetype open = s.indexOf(QStringLiteral("\\^"));
        if (open >= 0)
            s.insert(open + 2, QStringLiteral("@h:"));
    }

    // The rewriting from here on is done in r; s keeps its state for the tests on "!la", 408 and
    // 3651 below.
    QString r = s;
    if (r.contains(QStringLiteral("7153")) && r.contains(QStringLiteral(":h")) && r.contains(QStringLiteral("_ "))) {
        r.remove(r.indexOf(QStringLiteral("_ ")), 2);
        r.remove(r.indexOf(QStringLiteral(":h")), 2);
    }
    const qsizetype hDash = r.indexOf(QStringLiteral(":h-"));
    if (hDash >= 0) {
        const qsizetype next = r.indexOf(QStringLiteral("\\^"), hDash + 3);
        if (next >= 0) {
            // Moves ":h" from before the hyphen to the end of the coded word: "\^ab:h-cd\^"
            // becomes "\^ab-cd:h\^". The insertion comes first because it lies further right and
            // leaves hDash valid. As the last part, "h" is the first one the prefix step tries.
            r.insert(next, QStringLiteral(":h"));
            r.remove(hDash, 2);
        }
    }
    r.replace(QStringLiteral(":h_"), QStringLiteral("_"));

    QStringList tokens = Tokenize(r);
    // Taken from the untouched input, because the result ends with the coded word as it was given.
    const QString hebrewToken = Tokenize(line).value(0);
    QString partsText = tokens.value(0);
    if (!tokens.isEmpty())
        tokens.removeFirst();
    // The delimiters become blanks so that Tokenize yields the parts: "\^a:b\^" gives a and b.
    for (QChar &c : partsText)
        if (c == u'\\' || c == u'^' || c == u':')
            c = u' ';
    QStringList parts = Tokenize(partsText);

    const bool negation = s.contains(QStringLiteral("!la")) && s.contains(QStringLiteral(" 408"));
    for (QString &token : tokens) {
        if (token == QStringLiteral("of_"))
            token = QStringLiteral("of");
        else if (token == QStringLiteral("by_"))
            token = QStringLiteral("by");
    }

    QStringList numbers, english;
    bool verb = false;
    for (const QString &token : tokens) {
        if (ElimIsNumeric(token)) {
            const int n = token.toInt();
            // One number in the verb parsing range is enough to make the whole line a verb line.
            if (n >= FirstHebrewVerbParsing + 1 && n <= LastHebrewVerbParsing)
                verb = true;
            numbers.append(ElimPadNumber(token));
        } else {
            english.append(token);
        }
    }
    bool anyImplied = false;
    for (QString &word : english) {
        if ((verb || negation) && numbers.size() > 1) {
            for (const TVerbPronoun &pronoun : VerbPronouns())
                if (IsIgnoreWordInVerb(word, pronoun, errors, reference, parsing, line) == 2) {
                    // Agreeing pronouns are only marked here, not removed, because the suffix step
                    // may still need them as the rendering of a suffix. Whatever keeps its mark is
                    // dropped near the end.
                    word.prepend(u'~');
                    anyImplied = true;
                    break;
                }
        }
        // The underscore may go only after the pronoun test, since the table has entries such as
        // "him_" and "who_" with codes of their own.
        for (const char *joined : {"he_", "him_", "me_", "who_"}) {
            const QString j = QLatin1String(joined);
            if (word == j || word == u'~' + j) {
                word.chop(1);
                break;
            }
        }
    }

    if (s.contains(QStringLiteral("3651")) && !parts.isEmpty() && parts.first() == QStringLiteral("Nk"))
        parts.first() = ElimProtectedNk;

    // Prefixes stand at the end of the coded word.
    bool prefixMatched = false;
    // Coded parts are taken from the end and English words from the front. With parts a, b, c the
    // loop tries c, then b; a stays as the stem, unless the only part is "h?". Going down keeps
    // the index valid after a removal, and a prefix without a matching word stays while the next
    // part is tried.
    for (int i = int(parts.size()) - 1; i >= 0 && !english.isEmpty(); --i) {
        if (i == 0 && !(parts.size() == 1 && parts.first() == QStringLiteral("h?")))
            break;
        const int group = IsPrefix(parts, i);
        if (group < 0)
            break;
        const TOffsets &offsets = PrefixOffsets()[group];
        int rendering = ElimFindRendering(offsets, english.first());
        if (rendering >= 0) {
            RemoveWord(english, 0);
            parts.removeAt(i);
            ElimCountRendering(offsets, rendering);
            prefixMatched = true;
            continue;
        }
        // Until a first word has matched, the second one may serve instead, provided at least
        // three words are left. "_" is refused here.
        if (!prefixMatched && english.size() >= 3) {
            rendering = ElimFindRendering(offsets, english[1], false);
            if (rendering >= 0) {
                RemoveWord(english, 1);
                parts.removeAt(i);
                ElimCountRendering(offsets, rendering);
            }
        }
    }

    // Suffixes stand at its start.
    const bool suffixes = verb ? parts.size() >= numbers.size() : parts.size() > numbers.size();
    if (suffixes && !parts.isEmpty()) {
        // Normally one suffix is taken. A second try is allowed if a single consonant that has a
        // final form follows the first part and at least one more part remains; that consonant is
        // put in upper case before the look-up.
        int tries = 1;
        if (parts.size() >= 3 && parts.first() != QStringLiteral("@h") && parts[1].size() == 1
            && GrkHebText::IsHebrewConsonantFinalForm(parts[1].toUpper().at(0))) {
            parts[1] = parts[1].toUpper();
            tries = 2;
        }
        const bool lastIsNone = !english.isEmpty() && english.last() == QStringLiteral("_");
        for (int t = 0; t < tries && !parts.isEmpty() && !english.isEmpty(); ++t) {
            const int group = IsSuffix(parts, 0);
            if (group < 0)
                break;
            const TOffsets &offsets = SuffixOffsets()[group];
            int found = -1, rendering = -1;
            for (int w = 0; w < english.size() && found < 0; ++w) {
                QString word = english[w];
                // A marked pronoun can render the suffix, so its mark is ignored in the
                // comparison. If the last word is "_", the mark stays and keeps pronouns from
                // matching.
                if (word.startsWith(u'~') && !lastIsNone)
                    word.remove(0, 1);
                rendering = ElimFindRendering(offsets, word);
                if (rendering >= 0)
                    found = w;
            }
            if (found < 0)
                break;
            RemoveWord(english, found);
            parts.removeFirst();
            ElimCountRendering(offsets, rendering);
        }
    }

    // The marker character must not reach the result, so the plain spelling is restored before the
    // parts are joined.
    for (QString &part : parts)
        if (part == ElimProtectedNk)
            part = QStringLiteral("Nk");

    // Reports pronouns whose codes are missing from the parsing, but only if no word was accepted
    // as agreeing. The word itself stays in the gloss.
    if ((verb || negation) && !anyImplied && numbers.size() > 1 && !line.contains(QStringLiteral("³"))) {
        for (int w = int(english.size()) - 1; w >= 0; --w) {
            for (const TVerbPronoun &pronoun : VerbPronouns())
                if (IsIgnoreWordInVerb(english[w], pronoun, errors, reference, parsing, line) == 1) {
                    errors.append(reference + QString(9, u' ') + QStringLiteral("Subject/Verb Agreement <") + line + u' '
                                  + parsing + u'>');
                    break;
                }
        }
    }

    // Runs backwards so that a removal does not shift the words still to be tested.
    for (int w = int(english.size()) - 1; w >= 0; --w)
        if (english[w].startsWith(u'~'))
            RemoveWord(english, w);

    // The gloss holds the padded numbers followed by the remaining English. The result adds the
    // remaining parts and the original coded word, as in "0430 gods \^x\^ y" for number 430, word
    // "gods", part x and coded word y.
    gloss = ElimCollapse(WordsToString(numbers) + WordsToString(english));
    return ElimCollapse(gloss + QStringLiteral(" \\^") + parts.join(u':') + QStringLiteral("\\^ ") + hebrewToken);
}

} // namespace CnvtInt
