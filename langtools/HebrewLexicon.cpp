/*
 * Builds lexicons from the parsed notes of the _Analytical module, giving each word with its
 * parsings, renderings, counts and verses. BuildGreekOrHebrewLexicon reads the verses, GetEntries
 * turns one reading into a record, and AddHebrewLexiconEntry normalises it and appends it to a
 * shared list that HebrewLexiconInitial must empty before a run. CreateLexicon makes a fixed-width
 * key per entry, sorts the keys and lets CreateSubset recurse over equal prefixes to write the
 * outline. The English-first outline, with its counts still complete, then feeds the concise
 * lexicon. The two Run functions at the end start the conversion and parsing-table tools after
 * their checks.
 */
#include "langtools/HebrewLexicon.h"

#include "core/Common.h"
#include "core/CommonScreen.h"
#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/StrngLstFiles.h"
#include "core/Strtstat.h"
#include "core/UniCodeMarkup.h"
#include "core/WinSysLog.h"
#include "core/debug.h"
#include "engine/BibleFil.h"
#include "engine/DLLNotes.h"
#include "langtools/AnalyticalTools.h"
#include "langtools/CCAT.h"
#include "langtools/CnvtInt.h"
#include "langtools/Interlinear.h"
#include "platform/StringList.h"
#include "search/Analytical.h"
#include "search/GrkHeb.h"
#include "search/GrkHebText.h"
#include "search/Vlform.h"

#include <QFile>
#include <QMap>

#include <algorithm>

namespace HebrewLexicon {

namespace {

// FormatCount writes a count between these two, 12 becoming " \!(12)\!", and GetCount and
// WithoutCount take it apart again. The leading blank makes the count a token of its own, which
// GetCount depends on.
const QString CountOpen = QStringLiteral(" \\!(");
const QString CountClose = QStringLiteral(")\\!");
// The highest code unit there is. As the gloss part of a sort key it puts untranslated entries
// behind the translated ones of the same group.
const QChar NoGloss(0xFFFF);
// Written by AddOrderOfUse and searched for by AddTotalWords to find where the list by frequency
// begins, so both must use this one text.
const QString FrequencyTitle = QStringLiteral("«Order by Frequency of Use»");

// State of one run, shared by the functions below. Reported holds parsings that have already been
// logged, so that an unknown one which occurs many times is written to the log once.
struct TLexState {
    TLexiconEntries Entries;
    TStringList InvalidParsings;
    QStringList Reported;
};
TLexState &LexState()
{
    static TLexState state;
    return state;
}

QString LexCollapse(const QString &text) { return Common::RemoveExcessBlanks(text).trimmed(); }

// Each symbol is replaced by a blank rather than removed, so the text keeps its length.
// ExtractEnglishTranlation cuts its glosses at fixed positions and relies on that.
QString LexRemoveSymbols(const QString &text)
{
    QString s;
    for (QChar c : text)
        s += LexiconSymbols().contains(c) ? QChar(u' ') : c;
    return s;
}

// Compares without symbols: "³" reads as "⁴", the others as blanks.
QString LexWithoutSymbols(const QString &text)
{
    QString s;
    for (QChar c : text) {
        if (c == u'³')
            s += u'⁴';
        else
            s += LexiconSymbols().contains(c) ? QChar(u' ') : c;
    }
    return LexCollapse(s);
}

QString LexStrip(const QString &word) { return QString(word).remove(GrkHeb::HebrewMarker).remove(GrkHeb::GreekMarker); }

// Words taken out of verb glosses. The "²" is not among LexiconSymbols and so survives the
// comparison form, which is why the forms that carry it have entries of their own.
const QStringList &VerbPronounWords()
{
    static const QStringList words = {"I",       "you",     "he",         "she",        "it",     "me",      "yourself",
                                      "him",     "her",     "who",        "myself",     "himself", "herself", "there",
                                      "we",      "you",     "they",       "us",         "yourselves", "them", "ourselves",
                                      "themselves", "these", "those",     "²I",         "²you",   "²they"};
    return words;
}

const QStringList &SuffixWords()
{
    static const QStringList words = {"his", "her", "its", "my", "onto", "our", "their", "them", "upon", "you", "your", "yours"};
    return words;
}

// Splits at blanks and joins the kept tokens with single ones, so runs of blanks disappear too,
// even when nothing is dropped.
QString DropTokens(const QString &text, const std::function<bool(const QString &)> &drop)
{
    QStringList kept;
    for (const QString &token : text.split(u' ', Qt::SkipEmptyParts))
        if (!drop(token))
            kept.append(token);
    return kept.join(u' ');
}

// ---------------------------------------------------------------- outline

struct TOutline {
    // Borrowed, not owned: the entry list must stay alive and unchanged while the outline is
    // written, because the keys refer to entries by index.
    const TLexiconEntries *Entries = nullptr;
    TLexiconType Type = ltHebrewEnglish;
    bool Greek = false;
    QStringList Keys;          // sorted
    // Length of the key prefix that entries of one group share at a level. Index 0 is a
    // placeholder, since CreateSubset starts at level 1.
    QList<int> KeyLength;      // per level 0..6
    // Which heading WriteHeading prints at a level. Both lexicon types use the same six kinds, and
    // the English-first type moves the gloss, kind 6, up to level 3.
    QList<int> KindOfLevel;    // break kind per level
    QStringList Out;
};

// The key ends in verse, "][" and entry index, so "23146][42" gives 42. The last "][" is used
// because words and glosses earlier in the key could hold the same characters.
int EntryOf(const QString &key) { return key.mid(key.lastIndexOf(QStringLiteral("][")) + 2).toInt(); }

// One trailing underscore is dropped and the others become blanks, so "go_up_" reads "go up". The
// capital in "Jew" is restored wherever the letters occur. A gloss that is just "_" is handled by
// WriteHeading before it gets here.
QString GlossText(const QString &english)
{
    QString s = english;
    if (s.endsWith(u'_') && s != QStringLiteral("_"))
        s.chop(1);
    s.replace(u'_', u' ');
    s.replace(QStringLiteral("jew"), QStringLiteral("Jew"));
    return s;
}

// Writes the heading of one group from its first entry, which can speak for the group because its
// members agree in the key up to this level. The indent is passed by reference: what is set here
// becomes the starting depth of the levels below.
void WriteHeading(TOutline &o, int kind, const TLexiconEntry &e, int count, int &indent)
{
    const bool engHeb = o.Type == ltEnglishHebrew;
    const QString n = FormatCount(count);
    switch (kind) {
    case 1:
        o.Out << QStringLiteral("$$$ ") + QString::number(e.Strongs) << QStringLiteral("\\=") << QString::number(e.Strongs) + n;
        indent = 0;
        break;
    case 2: {
        // A blank line sets the label off from what comes before, except directly after the total
        // line of the number, which is recognised by its leading digit.
        if (!o.Out.isEmpty() && !(o.Out.last().size() > 0 && o.Out.last()[0].isDigit()))
            o.Out << QString();
        QString label;
        // QereFlg marks the second reading in both testaments; NTFlg decides which pair of names
        // applies.
        if (e.NTFlg)
            label = e.QereFlg ? QStringLiteral("Scrivener 1611 AV Readings") : QStringLiteral("Textus Receptus");
        else
            label = e.QereFlg ? QStringLiteral("Qere Readings") : QStringLiteral("Kethiv Readings");
        o.Out << QStringLiteral("\\_\\!") + label + QStringLiteral("\\!\\_") + n;
        indent = 0;
        break;
    }
    case 3:
        // Without a verb code this level prints nothing and leaves the indent alone, so the word
        // heading below takes its place in the outline.
        if (e.Verb > 0) {
            QString text;
            CnvtInt::HebrewStrongsType(e.Verb, text);
            // In the English-first outline the gloss above has just reset the indent to 0, so the
            // verb heading has to step in. In the other type it keeps the depth of its parent.
            if (engHeb)
                ++indent;
            o.Out << IndentPad(indent) + QStringLiteral("\\!") + QString::number(e.Verb) + u' ' + text + QStringLiteral("\\!") + n;
        }
        break;
    case 4:
        if (engHeb)
            ++indent;
        o.Out << IndentPad(indent) + QStringLiteral("\\$") + Encode(o.Greek) + e.Original + Encode(o.Greek) + QStringLiteral("\\$") + n;
        break;
    case 5: {
        ++indent;
        QString parsing = e.Parsing;
        if (!o.Greek)
            parsing.replace(u'_', u' ');
        o.Out << IndentPad(indent) + parsing + n;
        break;
    }
    case 6: {
        // The gloss heads its block at the left margin in the English-first outline and is the
        // innermost level in the other. The concise lexicon depends on that margin, since it
        // throws away the indented lines.
        if (engHeb)
            indent = 0;
        else
            ++indent;
        if (e.English == QStringLiteral("_")) {
            if (engHeb)
                o.Out << QString();
            // AddTotalWords later looks for the words "Not Translated" to sum these lines, so the
            // wording must agree in both places.
            o.Out << IndentPad(indent) + QStringLiteral("\\_\\!Not Translated\\!\\_") + n;
        } else if (engHeb) {
            o.Out << QStringLiteral("\\\\") + GlossText(e.English) + QStringLiteral("\\\\") + n;
        } else {
            o.Out << IndentPad(indent) + QStringLiteral("\\\\\\!") + GlossText(e.English) + QStringLiteral("\\!\\\\") + n;
        }
        break;
    }
    default:
        break;
    }
}

void WriteReferences(TOutline &o, int first, int last, int indent)
{
    // Element 0 is reserved for the number of verses and the verses start at index 1; the count is
    // filled in after the loop, as the list builder expects. A word that occurs twice in one verse
    // counts twice in the heading, but the verse is listed once.
    TVerseListArray verses{0};
    for (int k = first; k <= last; ++k) {
        const int verse = (*o.Entries)[EntryOf(o.Keys[k])].VerseId;
        if (!verses.mid(1).contains(verse))
            verses.append(verse);
    }
    verses[0] = int(verses.size()) - 1;
    // The verse-list builder answers in the default Bible's reference texts;
    // without one the references are joined plainly.
    QStringList lines;
    bool viaEngine = false;
    try {
        lines = Vlform::BuildVerseList(QString(), verses, 80, VSN, KyvTypes::CurrentBibleVersion, false);
        viaEngine = true;
    } catch (...) {
        lines.clear();
    }
    if (!viaEngine) {
        QString line;
        for (int k = 1; k < verses.size(); ++k)
            line += (line.isEmpty() ? QString() : QStringLiteral("; ")) + CCAT::ReferenceOfVerse(verses[k]);
        // The empty first element is skipped by the loop below, so the plain list comes out as a
        // single line without braces.
        lines = {QString(), line};
    }
    bool firstLine = true;
    for (QString line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        // The first line that is not blank is written as it stands. Later ones lose their second
        // character and are put in braces: "ab cd" would become "{a cd}".
        if (!firstLine && line.size() > 1)
            line = u'{' + line.remove(1, 1) + u'}';
        firstLine = false;
        o.Out << IndentPad(indent + 1) + line;
    }
}

// Writes the keys from first to last, which share the prefix of the level above. Because the keys
// are sorted, equal prefixes lie side by side, and one forward scan finds each group. A group gets
// its heading and is then handed to the next level; at level 6 the references follow instead and
// the recursion ends.
void CreateSubset(TOutline &o, int level, int first, int last, int indent)
{
    if (level > 6) {
        return;
    }
    const int length = o.KeyLength[level];
    int start = first;
    while (start <= last) {
        int end = start;
        const QString group = o.Keys[start].left(length);
        while (end + 1 <= last && o.Keys[end + 1].left(length) == group)
            ++end;
        // Each group works on its own copy of the indent. Changing the parameter itself would push
        // every following sibling one step further in.
        int inner = indent;
        const TLexiconEntry &e = (*o.Entries)[EntryOf(o.Keys[start])];
        WriteHeading(o, o.KindOfLevel[level], e, end - start + 1, inner);
        if (level == 6)
            WriteReferences(o, start, end, inner);
        else
            CreateSubset(o, level + 1, start, end, inner);
        start = end + 1;
    }
}

} // namespace

// ---------------------------------------------------------------- small helpers

const QString &LexiconSymbols()
{
    static const QString symbols = QStringLiteral("³¹⁴ᵃ§ᵇᶜᵈᵉᶠᶢʰⁱᵏʲˡᵐⁿᵒᵖʳˢᵗᵘᵛˣʸᶻᵆᴬᴭᴮᴯᴰᴱᴲᴳᴴᴵᴶᴷᴸᴹᴺᴻᴼᴽᴾᴿᵀᵁⱽ");
    return symbols;
}

QString FormatCount(int n) { return CountOpen + QString::number(n) + CountClose; }

// Reads the last token of the line: "\!(12)\!" has eight characters, three opening and three
// closing ones, so mid(3, 2) gives 12. A line without a count, or an empty one, gives 0.
int GetCount(const QString &line)
{
    const QString token = line.split(u' ', Qt::SkipEmptyParts).value(-1 + int(line.split(u' ', Qt::SkipEmptyParts).size()));
    if (!token.startsWith(QStringLiteral("\\!(")) || !token.endsWith(CountClose))
        return 0;
    return token.mid(3, token.size() - 6).toInt();
}

// Three blanks per level. CreateConciseLexicon recognises detail lines by exactly these three
// leading blanks, so the width cannot be changed here alone.
QString IndentPad(int n) { return QString(3 * std::max(n, 0), u' '); }
QString Encode(bool greek) { return greek ? GrkHeb::GreekMarker : GrkHeb::HebrewMarker; }

// Makes a text that sorts by Hebrew letters when compared as plain characters. The word is read
// from its last character to its first, with the consonants collected ahead of everything else, so
// words with the same consonants stand together whatever their vowels. With g and M as consonants,
// "MBFg" gives "gM FB" and, after the mapping, "2E bV".
QString HebrewSortForm(const QString &word)
{
    QString consonants, others;
    for (qsizetype i = word.size() - 1; i >= 0; --i) {
        if (GrkHebText::IsHebrewConsonant(word[i]))
            consonants += word[i];
        else
            others += word[i];
    }
    QString s = consonants + u' ' + others;
    // The two strings correspond position by position and must keep equal length. The blanks are
    // separators for the eye and are not mapped. "v" and "O" both become "R" and so sort as one
    // letter.
    static const QString from = QStringLiteral("abgdh wzxjy kKlmM nNoep PuUqr csvtO ABDECHGF WXYZ_-");
    static const QString to = QStringLiteral("01234 56789 ABCDE FGHIJ KLMNO PQRSR UVWXYZab cdef ~");
    for (QChar &c : s) {
        const qsizetype at = from.indexOf(c);
        if (at >= 0 && from[at] != u' ')
            c = to[at];
    }
    return s;
}

// Maps the transliteration to letters in the order of the Greek alphabet: "logos" becomes "kocor".
// Capitals map to capitals and so sort ahead of small letters. The thirteen signs after the
// letters turn into blanks, which keeps the length of the word.
QString GreekSortForm(const QString &word)
{
    static const QString from = QStringLiteral("ABGDEZHYIKLMNXOPRSTUFCQWabgdezhyiklmnxoprstufcqw_()\\/=|^-<>‘‘");
    static const QString to = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXabcdefghijklmnopqrstuvwx") + QString(13, u' ');
    QString s = word;
    for (QChar &c : s) {
        const qsizetype at = from.indexOf(c);
        if (at >= 0)
            c = to[at];
    }
    return s;
}

// ---------------------------------------------------------------- state

namespace {
// May be empty, in which case a build cannot be cancelled. The caller has to test it before
// calling, since calling an empty std::function throws.
std::function<bool()> &CancelQuery()
{
    static std::function<bool()> query;
    return query;
}
} // namespace

void SetCancelQuery(std::function<bool()> query) { CancelQuery() = std::move(query); }

void HebrewLexiconInitial()
{
    // Removes what an earlier run left behind; without this a second build would add its words to
    // the old ones and double the counts.
    LexState().Entries.clear();
    LexState().InvalidParsings.Clear();
    LexState().Reported.clear();
    CnvtInt::Setup();
}

void HebrewLexiconFinal()
{
    LexState().Entries.clear();
    LexState().InvalidParsings.Clear();
    LexState().Reported.clear();
}
// Returns the shared list itself, not a copy, so its contents are gone after the next
// HebrewLexiconInitial or HebrewLexiconFinal.
TLexiconEntries &Entries() { return LexState().Entries; }

// ---------------------------------------------------------------- entries

QString ExtractEnglishTranlation(const QString &line, const QString &reference, int, QStringList &errors, int verb)
{
    QString s = line;
    // Drops the tokens that carry "⁴", except those that start with "GK".
    if (s.contains(QStringLiteral("⁴")))
        s = LexCollapse(DropTokens(s, [](const QString &t) { return t.contains(QStringLiteral("⁴")) && !t.startsWith(QStringLiteral("GK")); }));
    bool inHebrew = false;
    s = GrkHebText::RemoveHebrewVowels(s, inHebrew);
    s = CnvtInt::RemoveItalics(s);
    s = CnvtInt::RemoveContructFromLine(s);
    s = CCAT::RemoveMarkups(s);
    QString footnotes;
    // The footnotes are taken out of the text but kept, because their wording decides further down
    // which helper words are dropped from the gloss.
    if (CnvtInt::IsValidFootnote(s))
        s = CnvtInt::RemoveFootnotes(s, 0, reference, footnotes);
    footnotes = Analytical::DeleteGKIdsFromFootnote(footnotes);
    s.remove(QStringLiteral("!!")).remove(QStringLiteral("¹"));
    s = CCAT::FormatHebrewLinePrefixesAndSuffixesInternal(s);
    s.replace(QStringLiteral("-\\^"), QStringLiteral("+\\^")).replace(QStringLiteral("\\^-"), QStringLiteral("\\^"));
    QString gloss;
    // The leading part of the result is cut by position, ten characters for a verb with a valid
    // parsing and five otherwise. Changing the text ahead of the gloss in length would cut into
    // the gloss itself.
    if (verb > 0 && Interlinear::IsVerbParsing(verb, true)) {
        CnvtInt::EliminateExtraneousWords(s, gloss, footnotes, reference, errors);
        gloss = LexRemoveSymbols(gloss).mid(10);
    } else {
        CnvtInt::EliminateExtraneousWords(LexRemoveSymbols(s), gloss, footnotes, reference, errors);
        gloss = gloss.mid(5);
    }
    gloss = LexCollapse(gloss);
    if (footnotes.contains(QStringLiteral("conj")) || footnotes.contains(QStringLiteral("pref")))
        gloss = DropTokens(gloss, [](const QString &t) { return t == QStringLiteral("to"); });
    // With one of these two footnotes the suffix words are no part of the word's own meaning: "his
    // house" is filed as "house". The comparison is exact, so a capitalised "His" stays.
    if (footnotes.contains(QStringLiteral("dir-he")) || footnotes.contains(QStringLiteral("-sf")))
        gloss = DropTokens(gloss, [](const QString &t) { return SuffixWords().contains(t); });
    // "_" stands for no rendering, so callers do not get an empty string.
    return gloss.isEmpty() ? QStringLiteral("_") : gloss;
}

// Normalises one word and appends it to the shared list. A filled record from GetEntries is
// expected, and the order of steps counts: the gloss is reduced first, its symbols are moved last,
// and the parsing gets its "\!" marks after the tests for an empty one.
void AddHebrewLexiconEntry(const QString &line, const TLexiconEntry &word, int verse, bool kethiv, bool qere)
{
    const QString english = word.English, parsing = word.ParsingAbbr, description = word.Parsing;
    const int strongs = word.Strongs, verb = word.Verb;
    const bool cnst = word.CnstFlg;
    TLexiconEntry e;
    e.Original = word.Original;
    e.English = english == QStringLiteral("_") ? english : QString(english).replace(u'_', u' ').trimmed();
    if (e.English.isEmpty())
        e.English = QStringLiteral("_");
    e.Strongs = TStrong(strongs);
    e.Verb = TStrong(verb);
    e.VerseId = verse;
    e.VerseIdTxt = CCAT::ReferenceOfVerse(verse);
    e.KethivFlg = kethiv;
    e.QereFlg = qere;
    e.CnstFlg = cnst;
    // Verse 23146 is the first of the New Testament. The flag selects the source of the parsing
    // here and the names of the readings in WriteHeading.
    e.NTFlg = verse > 23145;
    e.ParsingAbbr = parsing;
    if (e.NTFlg) {
        e.Parsing = description;
    } else if (strongs == ClosingStrongs) {
        e.Parsing = QStringLiteral("_");
    } else if (parsing.isEmpty()) {
        e.Parsing = QStringLiteral("***No Parsing***");
    } else {
        const QString lookUp = parsing == QStringLiteral("{subst-vp}") ? QStringLiteral("{subst-vp-cnst}") : parsing;
        e.Parsing = Analytical::GetAnalyticalParsingDataOT(lookUp);
        // An unknown parsing is logged with its line the first time. Later occurrences are just
        // passed to the list that ends up in the error file.
        if (e.Parsing.isEmpty() && !LexState().Reported.contains(parsing)) {
            LexState().Reported.append(parsing);
            Common::AddToList(LexState().InvalidParsings, parsing, parsing);
            WinSys::StartupLog(QStringLiteral("HebrewLexicon.AddHebrewLexiconEntry Parsing not found <") + parsing
                               + QStringLiteral("> for ") + e.VerseIdTxt);
            WinSys::StartupLog(u'<' + line + u'>');
        } else if (e.Parsing.isEmpty()) {
            Common::AddToList(LexState().InvalidParsings, parsing, parsing);
        }
    }
    if (e.Original.isEmpty() || e.Parsing.isEmpty())
        e.Parsing = QStringLiteral("???");
    if (e.CnstFlg) {
        // If the last word of a construct form's gloss counts as a construct word, the first word
        // alone is kept: should "of" be such a word, "house of" becomes "house".
        const QStringList words = e.English.split(u' ', Qt::SkipEmptyParts);
        if (words.size() > 1 && CnvtInt::IsHebrewCnstWord(words.last()))
            e.English = words.first();
    }
    // Hebrew number 853 is the object marker, which has no English equivalent. The testament test
    // is needed because the Greek numbering uses 853 for another word.
    if (!e.NTFlg && e.Strongs == 853)
        e.English = QStringLiteral("_");
    if (e.Verb > 0) {
        QStringList words = e.English.split(u' ', Qt::SkipEmptyParts);
        // Takes the subject or object out of a verb gloss, so "he said" is filed under "said". A
        // gloss of one word is left alone, and if a longer one consists of pronouns alone it
        // becomes "_".
        if (words.size() > 1) {
            QStringList kept;
            for (const QString &word : words) {
                bool pronoun = false;
                for (const QString &p : VerbPronounWords())
                    if (LexWithoutSymbols(word).compare(LexWithoutSymbols(p), Qt::CaseInsensitive) == 0)
                        pronoun = true;
                if (!pronoun)
                    kept.append(word);
            }
            e.English = LexCollapse(kept.join(u' '));
            if (e.English.isEmpty())
                e.English = QStringLiteral("_");
        }
    }
    // Symbols move behind the text, "ᵃsaid" becoming "saidᵃ", because a symbol in front would
    // decide the place of the gloss in the sorted keys.
    QString symbols, text;
    for (QChar c : e.English)
        (LexiconSymbols().contains(c) ? symbols : text) += c;
    e.English = text + symbols;
    e.Parsing = QStringLiteral("\\!") + e.Parsing + QStringLiteral("\\!");
    LexState().Entries.append(e);
}

bool GetEntries(const QString &input, const QString &reference, bool nt, QStringList &errors, TLexiconEntry &word)
{
    if (!Analytical::IsGreekOrHebrewLine(input))
        return false;
    QString line = input;
    // The "’s" has to go first; removing the bare apostrophe before it would leave a stray "s" on
    // the word.
    line.remove(QStringLiteral("’s")).remove(QStringLiteral("’"));
    const QString context = QStringLiteral("HebrewLexicon.GetEntries ") + reference;
    const int strongs = Analytical::GetStrongsNumberInt(line, context);
    // Returns before word is touched. On a later failure the record is partly filled, so callers
    // may use it only when the result is true.
    if (strongs <= 0)
        return false;
    word = TLexiconEntry();
    word.Strongs = TStrong(strongs);
    // Zero is the mark for no verb code in the lines below and in the sort key, so a negative
    // answer is raised to it.
    word.Verb = TStrong(std::max(0, Analytical::GetVerbParsingNumberInt(line, context)));
    const QString marked = nt ? Analytical::GetOriginalGreekTextForLine(line, context)
                              : Analytical::GetOriginalHebrewTextForLine(line, context);
    word.Original = LexStrip(marked);
    const QString plain = word.Original;
    bool found = false;
    // This compound is filed under its base word with a fixed gloss and parsing, bypassing the
    // lookups below. The next test does the same for a name that occurs with a hyphen or a blank,
    // but leaves its spelling as found.
    if (plain == QStringLiteral("MBFg:Bv:WFb")) {
        word.Original = QStringLiteral("MBFg");
        word.English = QStringLiteral("also");
        word.ParsingAbbr = QStringLiteral("{rel-pr}");
        return true;
    }
    if (plain == QStringLiteral("yCmWxBFl:Bh-tyDFb") || plain == QStringLiteral("yCmWxBFl:Bh tyDFb")) {
        word.English = QStringLiteral("Bethlehemite");
        word.ParsingAbbr = QStringLiteral("{adj-pr-gent}");
        return true;
    }
    const QStringList parsings = Analytical::GetAllParsingsForLine(line, context);
    if (nt) {
        for (const QString &parsing : parsings) {
            QString code;
            const QString description = Analytical::GetAnalyticalParsingDataNT(parsing, code);
            if (!description.isEmpty() || !code.isEmpty()) {
                word.Parsing = description;
                word.ParsingAbbr = code.isEmpty() ? parsing : code;
                found = true;
                break;
            }
        }
        if (!found && !parsings.isEmpty()) {
            word.ParsingAbbr = parsings.first();
            found = true;
        }
    } else if (!parsings.isEmpty()) {
        // The stem goes in as a copy, since the call may shorten it to the word without prefixes
        // and suffixes. An empty result is not taken over.
        QString stem = marked;
        QString parsing = CCAT::GetHebrewParsingWithoutPrefixesAndSuffixes(stem, parsings, reference, true);
        if (!stem.isEmpty())
            word.Original = stem;
        // The parsing returned may be just the beginning of a longer one in the list; the full
        // form replaces it.
        for (const QString &footnote : parsings)
            if (!parsing.isEmpty() && footnote.startsWith(parsing)) {
                parsing = footnote;
                break;
            }
        parsing.remove(QStringLiteral("_BDB"));
        // The construct ending becomes a flag, so construct and absolute forms share a heading:
        // "{n-ms-cnst}" turns into "{n-ms}". In "inf-cnst" the ending belongs to the name of the
        // form, so it is hidden behind a placeholder character while the others are removed. The
        // flag is set in both cases.
        if (parsing.contains(QStringLiteral("-cnst"))) {
            word.CnstFlg = true;
            parsing.replace(QStringLiteral("inf-cnst"), QString(QChar(0xFFF2)));
            parsing.remove(QStringLiteral("-cnst"));
            parsing.replace(QString(QChar(0xFFF2)), QStringLiteral("inf-cnst"));
        }
        word.ParsingAbbr = parsing;
        found = !parsing.isEmpty();
    }
    // With an uncertain parsing the cut of prefixes cannot be relied on, so the whole word is put
    // back.
    if (word.ParsingAbbr.contains(QStringLiteral("???")))
        word.Original = plain;
    // Comes after Verb is set, because the verb code decides how the gloss is cut.
    word.English = ExtractEnglishTranlation(line, reference, strongs, errors, word.Verb);
    if (found || CCAT::IsNoParsingForWordInVerse(reference))
        return true;
    IOLib::SignalContinue(QStringLiteral("HebrewLexicon.GetEntries Missing Parsing for verse ") + reference + QStringLiteral(" <")
                          + line + u'>');
    return false;
}

// ---------------------------------------------------------------- lexicons

QStringList CreateLexicon(const TLexiconEntries &entries, TLexiconType type, bool greek)
{
    TOutline o;
    o.Entries = &entries;
    o.Type = type;
    o.Greek = greek;
    // The widest value of each field fixes its column. All keys are padded to these widths, so
    // that a prefix of a given length ends at the same field boundary in each of them.
    int wordWidth = 0, parsingWidth = 0, glossWidth = 0;
    QStringList sortWords;
    for (const TLexiconEntry &e : entries) {
        const QString sortWord = greek ? GreekSortForm(e.Original) : HebrewSortForm(e.Original);
        sortWords.append(sortWord);
        wordWidth = std::max(wordWidth, int(sortWord.size()));
        parsingWidth = std::max(parsingWidth, int(e.Parsing.size()));
        glossWidth = std::max(glossWidth, int(e.English.size()));
    }
    ++wordWidth;
    for (int k = 0; k < entries.size(); ++k) {
        const TLexiconEntry &e = entries[k];
        // The marks sort as "*", "K", "Q", which puts the first reading of a number ahead of the
        // second.
        const QString mark = e.KethivFlg ? QStringLiteral("K") : e.QereFlg ? QStringLiteral("Q") : QStringLiteral("*");
        const QString gloss = e.English == QStringLiteral("_") ? QString(NoGloss) : e.English;
        QStringList fields{DllMisc::FmtDec(e.Strongs), mark};
        if (type == ltHebrewEnglish)
            fields << DllMisc::FmtDec(e.Verb) << sortWords[k].leftJustified(wordWidth) << e.Parsing.leftJustified(parsingWidth)
                   << gloss.leftJustified(glossWidth);
        else
            fields << gloss.leftJustified(glossWidth) << DllMisc::FmtDec(e.Verb) << sortWords[k].leftJustified(wordWidth)
                   << e.Parsing.leftJustified(parsingWidth);
        // The verse comes after the fields that form groups, so references inside a group follow
        // Bible order. The index behind it leads back to the entry through EntryOf.
        fields << DllMisc::FmtDec(e.VerseId) + QStringLiteral("][") + QString::number(k);
        o.Keys.append(fields.join(u' '));
    }
    std::sort(o.Keys.begin(), o.Keys.end(), [](const QString &a, const QString &b) { return QString::compare(a, b) < 0; });
    if (type == ltHebrewEnglish) {
        // Prefix lengths, each including the blank after the field: number 5 + 1 = 6, mark 8, verb
        // code 14. With widths of 10, 20 and 15 for word, parsing and gloss the rest are 25, 46
        // and 62. A change in the order of the fields above needs the same change here and in
        // KindOfLevel.
        o.KeyLength = {0, 6, 8, 14, 14 + wordWidth + 1, 14 + wordWidth + 1 + parsingWidth + 1,
                       14 + wordWidth + 1 + parsingWidth + 1 + glossWidth + 1};
        o.KindOfLevel = {0, 1, 2, 3, 4, 5, 6};
    } else {
        // The gloss now follows the mark: with the same widths g is 8 + 15 + 1 = 24, and the later
        // levels end at 30, 41 and 62.
        const int g = 8 + glossWidth + 1;
        o.KeyLength = {0, 6, 8, g, g + 6, g + 6 + wordWidth + 1, g + 6 + wordWidth + 1 + parsingWidth + 1};
        o.KindOfLevel = {0, 1, 2, 6, 3, 4, 5};
    }
    QFile::remove(debug::DebugPathAndFileName(type == ltHebrewEnglish ? QStringLiteral("LexGrk.Txt") : QStringLiteral("LexEng.Txt")));
    if (!o.Keys.isEmpty())
        CreateSubset(o, 1, 0, int(o.Keys.size()) - 1, 0);
    // The closing entry and anything after it goes.
    for (int k = 0; k < o.Out.size(); ++k) {
        if (!o.Out[k].startsWith(QStringLiteral("$$$")))
            continue;
        const int number = DllMisc::Token(o.Out[k], 2).toInt();
        if (number < 1 || number > CCAT::MaxHebrewStrongs) {
            o.Out = o.Out.mid(0, k);
            break;
        }
    }
    return o.Out;
}

namespace {

QStringList RemoveCountsOfOne(const QStringList &lines)
{
    QStringList out;
    const QString one = FormatCount(1);
    for (QString line : lines) {
        // A line that held nothing but a count of one disappears entirely, while a line that was
        // empty from the start stays as a separator.
        const bool had = !line.isEmpty();
        if (line.endsWith(one))
            line.chop(one.size());
        if (had && line.trimmed().isEmpty())
            continue;
        out << line;
    }
    return out;
}

QString FirstToken(const QString &line) { return line.split(u' ', Qt::SkipEmptyParts).value(0); }

QString WithoutCount(const QString &line)
{
    const qsizetype at = line.lastIndexOf(CountOpen);
    return at < 0 ? line : line.left(at);
}

// A line without a count stands for one occurrence, so merged lines add up correctly whether or
// not the count is written.
int CountOf(const QString &line)
{
    const int n = GetCount(line);
    return n > 0 ? n : 1;
}

} // namespace

QStringList CollapseConciseLexicon(const QStringList &entry)
{
    if (entry.size() <= 2)
        return entry;
    // The "$$$" line and the "\=" line must stay in front, so they are kept out of the sort.
    QStringList head = entry.mid(0, 2);
    QStringList rest = entry.mid(2);
    std::stable_sort(rest.begin(), rest.end(), [](const QString &a, const QString &b) {
        return QString::compare(UniCode::UnicodeSuperscriptSortOrder(a), UniCode::UnicodeSuperscriptSortOrder(b)) < 0;
    });
    QStringList merged;
    for (const QString &line : rest) {
        // Compares with the previous line alone and so needs the sort above to bring equal glosses
        // together. "\\Not Translated\\" with 5 and again with 2, from two reading groups, becomes
        // one line with 7. Lines that do not start with "\\" are not merged.
        if (!merged.isEmpty() && line.startsWith(QStringLiteral("\\\\")) && merged.last().startsWith(QStringLiteral("\\\\"))
            && WithoutCount(line) == WithoutCount(merged.last())) {
            merged.last() = WithoutCount(line) + FormatCount(CountOf(line) + CountOf(merged.last()));
            continue;
        }
        merged << line;
    }
    QStringList out = head;
    for (QString line : merged) {
        line.remove(QStringLiteral("\\\\"));
        if (line.startsWith(QStringLiteral("\\_")))
            continue;
        out << line;
    }
    return out;
}

QStringList AddOrderOfUse(const QStringList &entry)
{
    // The line after "\=" is the Strong's number with its total: no rendering.
    const int start = int(entry.indexOf(QStringLiteral("\\="))) + 2;
    QStringList keyed;
    for (int k = std::max(start, 0); k < entry.size(); ++k)
        if (entry[k].contains(QStringLiteral("\\!")))
            keyed << DllMisc::FmtDec(100000 - CountOf(entry[k])).right(5) + QStringLiteral("%1").arg(k, 6, 10, QChar(u'0'))
                         + entry[k];
    // With three renderings or fewer the order of use is plain from the entry itself, which is
    // returned unchanged.
    if (keyed.size() <= 3)
        return entry;
    std::sort(keyed.begin(), keyed.end(), [](const QString &a, const QString &b) { return QString::compare(a, b) < 0; });
    QStringList out = entry;
    out << FrequencyTitle;
    for (const QString &line : keyed)
        out << line.mid(11);
    return out;
}

QStringList AddTotalWords(const QStringList &entry)
{
    // Lines after the title repeat the renderings above it, so counting stops there; otherwise
    // untranslated words would be summed twice.
    int end = int(entry.indexOf(FrequencyTitle));
    if (end < 0)
        end = int(entry.size());
    QStringList out;
    int sum = 0;
    for (int k = 0; k < entry.size(); ++k) {
        if (k < end && entry[k].contains(QStringLiteral("Not Translated"))) {
            // In "Not Translated \!(7)\!" the third token is the count, and its digits give 7.
            // Without digits the line stands for one word. The lines themselves are left out and
            // replaced by a single total at the end.
            const QString token = entry[k].split(u' ', Qt::SkipEmptyParts).value(2);
            QString digits;
            for (QChar c : token)
                if (c.isDigit())
                    digits += c;
            sum += digits.isEmpty() ? 1 : digits.toInt();
            continue;
        }
        out << entry[k];
    }
    if (sum > 0)
        out << QStringLiteral("\\\\\\!Not Translated (") + QString::number(sum) + QStringLiteral(")\\\\\\!");
    return out;
}

QStringList CreateConciseLexicon(const QStringList &englishHebrew, QStringList &names)
{
    QStringList lines;
    for (QString line : englishHebrew) {
        // Blanks are trimmed at the end of the line alone, because those at the start are the
        // indentation that decides further down what is dropped.
        while (line.endsWith(u' '))
            line.chop(1);
        if (line.isEmpty())
            continue;
        bool drop = false;
        for (const char *text : {"Textus Receptus", "Scrivener 1611 AV Readings", "\\^", "\\~", "#"})
            drop = drop || line.contains(QString::fromUtf8(text));
        if (!drop)
            lines << line;
    }
    for (QString &line : lines) {
        if (!line.startsWith(QStringLiteral("\\\\")))
            continue;
        line.remove(0, 2);
        const qsizetype brace = line.indexOf(u'{');
        if (brace > 0) {
            const qsizetype blank = line.lastIndexOf(u' ', brace);
            const qsizetype close = line.indexOf(QStringLiteral("\\\\"), brace);
            if (blank > 0 && close > 0)
                line = line.left(blank) + line.mid(close);
        }
    }
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const QString &l) { return FirstToken(l) == QStringLiteral("\\!\\!"); }),
                lines.end());
    QStringList merged;
    for (const QString &line : lines) {
        // Neighbouring lines that both carry a parsing in braces and start with the same word,
        // symbols aside, become one line with the sum of their counts. The text of the first is
        // kept.
        if (!merged.isEmpty() && line.contains(u'{') && merged.last().contains(u'{')
            && LexWithoutSymbols(FirstToken(line)) == LexWithoutSymbols(FirstToken(merged.last()))) {
            merged.last() = WithoutCount(merged.last()) + FormatCount(CountOf(merged.last()) + CountOf(line));
            continue;
        }
        merged << line;
    }
    QStringList kept;
    bool afterVerb = false;
    for (const QString &line : merged) {
        if (line.contains(QStringLiteral("Kethiv Readings")) || line.contains(QStringLiteral("Qere Readings")))
            continue;
        const QString first = FirstToken(line);
        // After an unindented heading that starts with a verb code, the lines with braces that
        // directly follow are dropped. The first line without a brace ends this state.
        if (first.startsWith(QStringLiteral("\\!")) && first.size() > 2 && first[2].isDigit() && !line.startsWith(u' ')) {
            afterVerb = true;
            kept << line;
            continue;
        }
        if (afterVerb && line.contains(u'{'))
            continue;
        afterVerb = false;
        // Three blanks mean depth one or more, so words, parsings and references go, and the
        // number lines and glosses at the margin remain.
        if (line.startsWith(QStringLiteral("   ")))
            continue;
        kept << line;
    }
    QStringList out;
    QStringList entry;
    // Finishes one entry when the next "$$$" or the end is reached. The order of the three steps
    // is fixed: the frequency list needs the merged counts, and the total of untranslated words
    // needs the title of that list.
    const auto flush = [&] {
        if (entry.isEmpty())
            return;
        for (QString &line : entry) {
            line.replace(QStringLiteral("\\\\\\\\"), QStringLiteral("\\\\Not Translated\\\\"));
            if (line.contains(u'_'))
                line.replace(QStringLiteral("\\_\\!"), QStringLiteral("\\\\")).replace(QStringLiteral("\\!\\_"), QStringLiteral("\\\\"));
            // Collects glosses that start with a capital and have a blank or hyphen before the
            // "\\", such as "Beth-el", as multi-part names for a list of their own.
            if (!line.isEmpty() && line[0].isUpper()) {
                const QString before = line.left(line.indexOf(QStringLiteral("\\\\")) < 0 ? line.size() : line.indexOf(QStringLiteral("\\\\")));
                if (before.contains(u' ') || before.contains(u'-'))
                    names << line;
            }
        }
        entry = AddTotalWords(AddOrderOfUse(CollapseConciseLexicon(entry)));
        out << entry;
        entry.clear();
    };
    for (const QString &line : kept) {
        if (line.startsWith(QStringLiteral("$$$")))
            flush();
        entry << line;
    }
    // The last entry has no "$$$" behind it and would be lost without this call.
    flush();
    return out;
}

// ---------------------------------------------------------------- the tool

namespace {

bool SaveDebugFile(const QStringList &lines, const QString &name)
{
    TStringList list;
    list.SetLines(lines);
    return StrngLst::SaveToFile(list, debug::DebugPathAndFileName(name), true);
}

} // namespace

// Reads the verses between two references and writes the two lexicons, the concise one and the
// name list to the debug folder. False means a bad range, a missing module or a cancelled run, and
// no lexicon is written then. True is returned even when errors were listed.
bool BuildGreekOrHebrewLexicon(const QString &firstReference, const QString &lastReference)
{
    HebrewLexiconInitial();
    QFile::remove(debug::DebugPathAndFileName(QStringLiteral("Errors.Txt")));
    const int first = CCAT::VerseNumberOf(firstReference);
    const int last = CCAT::VerseNumberOf(lastReference);
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue || first < 1 || last < first)
        return false;
    bool found = false;
    TNoteType noteType = ntUndefined;
    TNotePtr notePtr = TNotePtrNone;
    // The lookup lives only within this statement, so the note type and pointer are copied out for
    // the reading loop.
    if (const BibleFil::TModuleLookup entry(QStringLiteral("_Analytical"), BibleFil::TModuleLookup::AnyEntry); entry) {
        found = true;
        noteType = entry->GetModuleNoteType();
        notePtr = entry->GetModuleNotePtr();
    }
    if (!found) {
        IOLib::SignalContinue(QStringLiteral("HebrewLexicon.BuildGreekOrHebrewLexicon: Module not found: _Analytical"));
        return false;
    }
    // Decided once from the first verse, and it sets markers, sort form and file names for the
    // whole run. A range should therefore stay within one testament, as the two wrappers below do.
    const bool greek = first > 23145;
    Strtstat::ProgressFormBegin(cpProgramWorking, QStringLiteral("Hebrew/Greek Lexicon"));
    QStringList errors;
    for (int verse = first; verse <= last; ++verse) {
        TStringList note;
        if (!DLLNotes::NoteRead(noteType, notePtr, verse, note) || note.Count() == 0)
            continue;
        const QString reference = CCAT::ReferenceOfVerse(verse);
        if (Common::IsStatusUpdate(1000))
            Strtstat::ProgressFormStatus(reference);
        // The query is tested before it is called, because it may be empty. Cancelling leaves the
        // entries gathered so far in the shared list until the next HebrewLexiconInitial.
        if (CancelQuery() && CancelQuery()()) {
            Strtstat::ProgressFormEnd(cpProgramWorking);
            return false;
        }
        QStringList lines = note.ToQStringList();
        const QString text = lines.join(u' ');
        // Such a verse is reported, yet its words still go into the lexicon.
        if (text.contains(QStringLiteral(" $")) || text.contains(QStringLiteral("■")))
            errors << QStringLiteral("Verse contains uncorrected English or unprocessed parsings ") + reference;
        Analytical::RemoveMappedVerseIds(lines);
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const QString &l) { return l.trimmed() == QStringLiteral("\\+") || l.trimmed() == QStringLiteral("\\="); }),
                    lines.end());
        for (QString &line : lines)
            line = Analytical::RemoveTarvelHebrewParsings(line);
        // One remaining line is not enough to hold words, so the verse is passed over.
        if (lines.size() <= 1)
            continue;
        QStringList original;
        Analytical::GetOriginalText(lines, original);
        const bool nt = verse > 23145;
        for (QString line : original) {
            line = Analytical::DeleteCommentFootnotes(line);
            TLexiconEntry word;
            // A line can yield two entries. The first reading is stored with the Kethiv flag in
            // both testaments and the second with the Qere flag; WriteHeading turns the flags into
            // the names that fit.
            const QString main = nt ? Analytical::GetTRReading(line) : Analytical::GetKethivReading(line);
            if (GetEntries(main, reference, nt, errors, word))
                AddHebrewLexiconEntry(line, word, verse, true, false);
            const bool second = nt ? Analytical::Is1611Reading(line) : Analytical::IsQereReading(line);
            if (second) {
                const QString reading = nt ? Analytical::Get1611Reading(line) : Analytical::GetQereReading(line);
                if (GetEntries(reading, reference, nt, errors, word))
                    AddHebrewLexiconEntry(line, word, verse, false, true);
            }
        }
    }
    // A sentinel behind the real words, without reading flags. CreateLexicon cuts the outline off
    // at its number, so it does not reach the files.
    TLexiconEntry closing;
    closing.Strongs = ClosingStrongs;
    closing.Original = QStringLiteral("_");
    closing.English = QStringLiteral("_");
    closing.ParsingAbbr = QStringLiteral("_");
    AddHebrewLexiconEntry(QString(), closing, last, false, false);

    const QStringList hebEng = RemoveCountsOfOne(CreateLexicon(Entries(), ltHebrewEnglish, greek));
    SaveDebugFile(hebEng, greek ? QStringLiteral("_AnaGrkEng.Exp") : QStringLiteral("_AnaHebEng.Exp"));
    // Kept with its counts of one, because AddOrderOfUse finds renderings by the "\!" of the
    // count. Had those counts been removed first, words used once would be missing from the
    // frequency list.
    const QStringList engHebFull = CreateLexicon(Entries(), ltEnglishHebrew, greek);
    SaveDebugFile(RemoveCountsOfOne(engHebFull), greek ? QStringLiteral("_AnaEngGrk.Exp") : QStringLiteral("_AnaEngHeb.Exp"));
    QStringList names;
    const QStringList concise = CreateConciseLexicon(engHebFull, names);
    SaveDebugFile(RemoveCountsOfOne(concise), greek ? QStringLiteral("_AnaGrkConcise.Exp") : QStringLiteral("_AnaHebConcise.Exp"));
    names.removeDuplicates();
    SaveDebugFile(RemoveCountsOfOne(names), QStringLiteral("Names.Txt"));
    QFile::remove(debug::DebugPathAndFileName(QStringLiteral("Accents.Txt")));
    QFile::remove(debug::DebugPathAndFileName(QStringLiteral("Checking.Txt")));

    // Unknown parsings are gathered while entries are added, so they can be listed only now. Each
    // joins the verse errors in the same file.
    for (int k = 0; k < LexState().InvalidParsings.Count(); ++k)
        errors << QStringLiteral("Invalid Parsing: ") + LexState().InvalidParsings[k];
    if (!errors.isEmpty()) {
        const QString path = debug::DebugPathAndFileName(QStringLiteral("Errors.Txt"));
        SaveDebugFile(errors, QStringLiteral("Errors.Txt"));
        IOLib::SignalContinueInfo(QStringLiteral("Errors <") + path + u'>');
    }
    Strtstat::ProgressFormEnd(cpProgramWorking);
    return true;
}

bool BuildHebrewLexicon() { return BuildGreekOrHebrewLexicon(QStringLiteral("Ge 1:1"), QStringLiteral("Mal 4:6")); }
bool BuildGreekLexicon() { return BuildGreekOrHebrewLexicon(QStringLiteral("Mt 1:1"), QStringLiteral("Re 22:21")); }

} // namespace HebrewLexicon

namespace HebrewLexicon {

namespace {

bool HasWorkFolder(const QString &tool)
{
    if (!debug::DeveloperWorkPath().isEmpty())
        return true;
    IOLib::SignalContinueInfo(tool + QStringLiteral(": No developer work folder is set; the tool needs one for its files."));
    return false;
}

} // namespace

bool RunHebrewInterlinearConversionAndInitialParsingTable()
{
    const QString tool = QStringLiteral("Hebrew Interlinear Conversion and Initial Parsing Table");
    // The table lives in the analytical module's folder: without the module
    // the tool stops before it writes anything.
    if (!HasWorkFolder(tool) || !AnalyticalTools::RequireModules(tool, {QStringLiteral("_Analytical")}) ||
        !CCAT::ConfirmInitialParsingRebuild())
        return false;
    CnvtInt::ConvertHebrewInterlinearWords();
    return CCAT::CreateInitialHebrewParsings();
}

bool RunCreateInitialHebrewParsingTable()
{
    const QString tool = QStringLiteral("Create Initial Hebrew Parsing Table");
    // Passes the same checks as the full conversion, but makes the table without converting the
    // words again.
    if (!HasWorkFolder(tool) || !AnalyticalTools::RequireModules(tool, {QStringLiteral("_Analytical")}) ||
        !CCAT::ConfirmInitialParsingRebuild())
        return false;
    return CCAT::CreateInitialHebrewParsings();
}

} // namespace HebrewLexicon
