// The batch comparison of the literal translation with published versions
// over the user verse list: parsing placement, commas, verbs, footnotes,
// subjunctives, other words, wording not in the AV, "and"s, borrowed
// wording and the future tense, each with its report files.
#include "langtools/LiteralCompare.h"

#include "core/Common.h"
#include "core/IOLibFolders.h"
#include "core/KyvTypes.h"
#include "core/Strtstat.h"
#include "core/UniCode.h"
#include "core/UniCodeMarkup.h"
#include "engine/BibleFil.h"
#include "engine/DLLNotes.h"
#include "langtools/AnalyticalTools.h"
#include "platform/StringList.h"
#include "search/Analytical.h"
#include "search/AnalyticalSymbols.h"

#include <QHash>
#include <QMap>

#include <array>

namespace LiteralCompare {

namespace {

// A temporary sign. DumpVersionWords removes it from its words before and after use, so a text
// that held this character itself would lose it there; in the wrapped report texts of
// CheckParsingPlacement and CommaText it stays.
const QChar Mark(0x25A0);
// Passed to WrapLine before Wrapped puts its three blanks in front, so the indent is not counted
// in this width.
constexpr int WrapWidth = 78;

bool IsSymbol(QChar c) { return AnalyticalSymbols::IsGrammarSymbol(c); }

// An empty word, or one holding a digit, an apostrophe or a "-", gives false. ExtractWords relies
// on that: a "-" as the last word fails the test, so a second "-" in a row is dropped.
bool IsSmallLetters(const QString &word)
{
    if (word.isEmpty())
        return false;
    for (QChar c : word)
        if (!(c.isLetter() && c.isLower()))
            return false;
    return true;
}

// The part before the first "*", so that "may*" equals the mark "may"; without a star the word
// comes back whole, and a word that begins with one gives an empty string.
QString Bare(const QString &word)
{
    const qsizetype star = word.indexOf(u'*');
    return star < 0 ? word : word.left(star);
}

} // namespace

// Turns each line into blank-separated tokens by overwriting what is not a word character, then
// collects the tokens. The order counts: "-" must be set apart before the split, and symbols are
// stripped only after the blanking, so that no symbol is mistaken for a separator.
QStringList ExtractWords(const QStringList &lines, bool keepSymbols)
{
    QStringList words;
    for (QString line : lines) {
        // "well-known" becomes "well - known" and gives the three words "well", "-" and "known".
        // The loop below passes over "-" so that the blanking cannot take it away again.
        line.replace(QStringLiteral("-"), QStringLiteral(" - "));
        for (QChar &c : line) {
            if (c == u'-')
                continue;
            // "&" is blanked even where it would pass as a symbol or word character; a blank
            // rather than a deletion keeps the neighbouring words apart.
            if (c == u'&' || (!IsSymbol(c) && !UniCode::IsTokenCharacter(c)))
                c = u' ';
        }
        if (!keepSymbols)
            line = AnalyticalSymbols::RemoveGrammarSymbols(line);
        for (QString token : line.split(u' ', Qt::SkipEmptyParts)) {
            token.replace(QStringLiteral("shalt"), QStringLiteral("shall"));
            token.replace(QStringLiteral("wilt"), QStringLiteral("will"));
            if (token == QStringLiteral("-")) {
                // The last word may come from an earlier line, as the list runs on over all lines;
                // a "-" at the start of a line is therefore judged by the end of the line before.
                if (!words.isEmpty() && IsSmallLetters(words.last()))
                    words << token;
                continue;
            }
            words << token.toLower();
        }
    }
    return words;
}

// Keeps the order and the repeats of First, so a word that occurs twice counts twice. The result
// lists are cleared before First is read, so neither of them may be the list passed as First or
// Second. An empty Second stands for a version that could not be read: both results are then
// empty.
void CompareVersion(const QStringList &first, const QStringList &second, QStringList &similar, QStringList &different)
{
    similar.clear();
    different.clear();
    for (const QString &word : first) {
        if (second.contains(word))
            similar << word;
        else if (!second.isEmpty())
            different << word;
    }
}

// Works on the caller's list itself and relies on the cleanup at the end to give it back without
// marks, because the same word lists go on to later comparisons. Two counts are kept: signs covers
// both kinds of mark and is what the report shows, equal covers whole words alone and is the
// result.
int DumpVersionWords(QStringList &words, const QStringList &marks, const QString &label, QStringList &out)
{
    for (QString &word : words)
        word.remove(Mark);
    int equal = 0;
    int signs = 0;
    for (QString &word : words) {
        const QString bare = Bare(word);
        // The first mark that fits ends the search, so a word gets at most one sign and the order
        // of Marks decides which. With the marks "lest", "ᴳ", "ⱽ" the word "lest" gets its sign
        // behind, a word containing "ᴳ" gets it in front.
        for (const QString &mark : marks) {
            if (bare == mark) {
                word += Mark;
                ++equal;
                ++signs;
                break;
            }
            if (mark.size() == 1 && IsSymbol(mark[0]) && word.contains(mark)) {
                word.prepend(Mark);
                ++signs;
                break;
            }
        }
    }
    QString line = QStringLiteral("***") + label;
    for (const QString &word : words) {
        line += u' ' + word;
        if (line.size() > 80) {
            out << QStringLiteral("   ") + line;
            line.clear();
        }
    }
    // The line is empty here when the last word has just closed a full one. At least one line has
    // been written by this point even for an empty word list, as the label alone makes a line, so
    // the count below lands on a line of this call and not on an earlier entry of Out.
    if (!line.isEmpty())
        out << QStringLiteral("   ") + line;
    if (signs > 0 && !out.isEmpty())
        out.last() += QStringLiteral(" (") + QString::number(signs) + u')';
    for (QString &word : words)
        word.remove(Mark);
    return equal;
}

namespace {

// The values index VersionNames as well as the arrays of TRun and the texts and words of a verse;
// a new version needs its name at the same place in VersionNames. The literal text is taken from
// the module "_Analytical".
enum TVersion { vAV, vRSV, vLiteral, vNIV, vNKJV, vNLT, VersionCount };
const std::array<QString, VersionCount> VersionNames = {"AV", "RSV", "_Analytical", "NIV", "NKJV", "NLT"};

// Looked for inside a word, not compared with it, because the words tested still carry their
// grammar symbols: "mayᴳ" has to count as "may".
const QStringList Modals = {"can", "could", "may", "might", "would", "should"};
const QStringList DroppedForAV = {"my", "shall", "that", "which", "who", "whom", "will", "you", "your", "yourself"};
// Lower case only; the caller lower-cases the word before looking it up.
const QStringList Pronouns = {"i",    "me",    "my",         "mine",    "myself", "you",        "your",
                              "yours", "yourself", "yourselves", "he",    "his",    "him",        "himself",
                              "whose", "there", "she",        "her",     "hers",   "herself",    "it",
                              "its",   "itself", "we",         "us",      "our",    "ours",       "ourselves",
                              "they",  "them",  "themselves", "their",   "theirs"};

// One report: Text becomes the ".Txt" file with the worded entries, List the ".Lst" file with the
// references of the same verses.
struct TReport {
    QStringList Text, List;
};

// Everything gathered over the run; it is written to files only after the last verse. Count is one
// running number shared by the reports, so the numbers within a single report have gaps. Verses is
// the base of the percentages. Types and Ptrs mean something only where Found is true.
struct TRun {
    QMap<QString, TReport> Reports; // by file stem
    QStringList Commas, Footnotes, Verbs, Parse, ParseText;
    int Same = 0, Different = 0, Future = 0, Count = 0, Verses = 0;
    // Slot n counts the verses with n differing words, the last slot used also those with more:
    // slot 10 for NotInAVRSV, slot 11 for Plain. Twelve slots therefore suffice, and a higher cap
    // would write past the array.
    std::array<int, 12> NotInAVRSV{}, Plain{};
    int ItalicsLiteral = 0, ItalicsNKJV = 0, ItalicsAV = 0;
    std::array<TNoteType, VersionCount> Types{};
    std::array<TNotePtr, VersionCount> Ptrs{};
    std::array<bool, VersionCount> Found{};
};

// The lines of one verse in one version. A module that was not found and a verse that cannot be
// read both give an empty list, which CompareVersion treats as nothing to compare. Notes of type
// NTS go through the reader that also returns a header, and the header is dropped.
QStringList ReadVersion(const TRun &run, int version, int verse)
{
    if (!run.Found[version])
        return {};
    TStringList lines;
    QString header;
    if (run.Types[version] == NTS) {
        if (!DLLNotes::NoteTextRead(NTS, run.Ptrs[version], verse, header, lines))
            return {};
    } else if (!DLLNotes::NoteRead(run.Types[version], run.Ptrs[version], verse, lines)) {
        return {};
    }
    return lines.ToQStringList();
}

QStringList Wrapped(const QString &text)
{
    QStringList out;
    for (const QString &line : Common::WrapLine(text, WrapWidth).split(QStringLiteral("\r\n")))
        out << QStringLiteral("   ") + line;
    return out;
}

// Each call uses up a number of the shared count, so it is called once for an entry and its result
// kept or written at once.
QString Entry(TRun &run, const QString &reference) { return QString::number(++run.Count) + u' ' + reference; }

// Step 1: a pronominal suffix whose parsing stands in the wrong place.
void CheckParsingPlacement(const QStringList &note, const QString &reference, TRun &run)
{
    QStringList analytical;
    Analytical::GetAnalyticalText(note, analytical);
    QStringList literalLines;
    // The call gets a copy, so that whatever it does to its lines the note stays as it was for the
    // checks that follow.
    QStringList copy = note;
    Analytical::GetLiteralFromAnalytical(copy, literalLines);
    QString literal = AnalyticalSymbols::RemoveGrammarSymbols(literalLines.join(u' '));
    // Cut before the tokens are made, so that braces from "{§" on are not taken for parsings.
    const qsizetype comment = literal.indexOf(QStringLiteral("{§"));
    if (comment >= 0)
        literal.truncate(comment);
    literal.replace(QChar(0x2014), u' ');
    // Takes the "\!" away around this one number when it follows a parsing. Otherwise the count of
    // "} \!" below would include it, and the number would also look like a "\!<" token to the
    // tests in the loop.
    literal.replace(QStringLiteral("} \\!<0853>\\!"), QStringLiteral("} <0853>"));
    literal = UniCode::RemoveQuotes(literal);
    // The verse is suspect when the literal has more parsings directly followed by "\!" or by
    // another parsing than the analytical text has "_". With two such places and one "_" it is
    // marked, with two and two it is not.
    bool marked = analytical.join(u' ').count(u'_') <
                  literal.count(QStringLiteral("} \\!")) + literal.count(QStringLiteral("} {"));
    QStringList tokens = literal.split(u' ', Qt::SkipEmptyParts);
    for (int k = 0; k < tokens.size(); ++k) {
        if (!tokens[k].contains(QStringLiteral("-sf}")))
            continue;
        // This fixed sequence of three tokens in front of a suffix is accepted as it stands. The
        // test on k comes first because the tokens before it are read by index.
        if (k >= 3 && tokens[k - 3] == QStringLiteral("Lord") && tokens[k - 2] == QStringLiteral("\\!<0136>\\!") &&
            tokens[k - 1] == QStringLiteral("{nmvp-pr-dei}"))
            continue;
        // value() gives an empty string outside the list, so a suffix at the very start has no
        // pronoun before it and gets marked. A token that begins with "\@" is stepped over to
        // reach the word before it.
        QString before = tokens.value(k - 1);
        if (before.startsWith(QStringLiteral("\\@")))
            before = tokens.value(k - 2);
        bool suffixMarked = false;
        // Two ways to be out of place: no pronoun directly in front, or a "\!<" number directly
        // behind the parsing, where it should have stood before it.
        if (!Pronouns.contains(before.toLower()) || tokens.value(k + 1).startsWith(QStringLiteral("\\!<"))) {
            tokens[k].prepend(Mark);
            suffixMarked = marked = true;
        }
        // Looks on as far as the next token with a brace for a "\!<" number that is not followed
        // by "\!(". The suffix gets a second sign only if it already has one; otherwise the verse
        // is merely reported.
        for (int j = k + 1; j < tokens.size() && !tokens[j].contains(u'{'); ++j) {
            if (tokens[j].startsWith(QStringLiteral("\\!<")) && !tokens.value(j + 1).startsWith(QStringLiteral("\\!("))) {
                marked = true;
                if (suffixMarked)
                    tokens[k].prepend(Mark);
                break;
            }
        }
    }
    if (!marked)
        return;
    run.Parse << u'#' + reference;
    // The signs set here go on every "} \!" and "} {" of the verse, as the count above tells only
    // that there are too many, not which one is wrong.
    QString text = tokens.join(u' ');
    text.replace(QStringLiteral("} \\!"), QStringLiteral("} \\!") + Mark);
    text.replace(QStringLiteral("} {"), QStringLiteral("} {") + Mark);
    run.ParseText << Entry(run, reference) << Wrapped(text);
}

// Prepares a text for reading in the comma report. Blanking the markup can leave a blank before
// punctuation: "son)," turns into "son ,", is joined again to "son," and ends as "son,■". The
// joining must come before the signs are set. The first "behold" gets a "*" in front.
QString CommaText(QString text)
{
    for (QChar &c : text)
        if (QStringLiteral("@+=<>\\!()\r\n").contains(c))
            c = u' ';
    text = Common::DeleteSpaces(text);
    text.replace(QStringLiteral(" ,"), QStringLiteral(","));
    text.replace(QStringLiteral(" ;"), QStringLiteral(";"));
    text.replace(QStringLiteral(","), QStringLiteral(",") + Mark);
    text.replace(QStringLiteral(";"), QStringLiteral(";") + Mark);
    const qsizetype behold = text.indexOf(QStringLiteral("behold"), 0, Qt::CaseInsensitive);
    if (behold >= 0)
        text.insert(behold, u'*');
    return text;
}

// Compares only how many commas and semicolons each text has, not where they stand. A colon before
// an opening quotation mark is first turned into a comma, so two commas and one such colon in the
// NKJV match three commas in the literal.
void CheckCommas(const QString &literal, QString nkjv, const QString &reference, TRun &run)
{
    nkjv.replace(QStringLiteral(": “"), QStringLiteral(", “"));
    nkjv.replace(QStringLiteral(": ‘"), QStringLiteral(", ‘"));
    const int lc = int(literal.count(u',')), nc = int(nkjv.count(u','));
    const int ls = int(literal.count(u';')), ns = int(nkjv.count(u';'));
    if (lc != nc || ls != ns) {
        run.Commas << u'#' + reference + QStringLiteral(" * (") + QString::number(++run.Count) + u')' +
                          QStringLiteral(" Literal/NKJV ") + QString::number(lc) + u'/' + QString::number(nc) + u' ' +
                          QString::number(ls) + u'/' + QString::number(ns);
        run.Commas << QStringLiteral("Literal") << Wrapped(CommaText(literal));
        run.Commas << QStringLiteral("NKJV") << Wrapped(CommaText(nkjv));
    } else if (nkjv.contains(QChar(0x2014))) {
        // Reached only when both counts agree; such a verse is listed for its dash alone, without
        // a number and without the texts.
        run.Commas << u'#' + reference + QStringLiteral(" * ") + QChar(0x2014);
    }
}

int CountWord(const QStringList &words, const QString &word) { return int(words.count(word)); }

// Values above the cap share its slot: 14 different words with cap 11 raise slot 11. The cap must
// not exceed 11, the last index.
void Histogram(std::array<int, 12> &histogram, int different, int cap)
{
    histogram[qMin(different, cap)]++;
}

} // namespace

// Goes once through the verse list; each check adds to the shared run, and the files are written
// after the loop, so a cancelled run still saves what it has gathered. The module test stands
// before the deletion of the old files, so a run that cannot start leaves the last reports alone.
void CompareVersionsWithLiteral()
{
    // The literal text is the one compared: without it every report would be
    // written empty. The other versions may be missing.
    if (!AnalyticalTools::RequireModules(QStringLiteral("LiteralCompare.CompareVersionsWithLiteral"),
                                         {VersionNames[vLiteral]}))
        return;
    // Paired with ProgressFormEnd at the bottom; a return added in between has to end the progress
    // form too.
    Strtstat::ProgressFormBegin(cpProgramWorking, QStringLiteral("Creating Literal"));
    TRun run;
    // Type and pointer are copied out because the lookup entry lives only inside the if. A version
    // not found keeps Found false, and ReadVersion then gives no lines for it.
    for (int v = 0; v < VersionCount; ++v) {
        if (const BibleFil::TModuleLookup entry(VersionNames[v], BibleFil::TModuleLookup::AnyEntry); entry) {
            run.Found[v] = true;
            run.Types[v] = entry->GetModuleNoteType();
            run.Ptrs[v] = entry->GetModuleNotePtr();
        }
    }
    // Only the reports named here are saved at the end. Reports creates an entry for an unknown
    // stem on first use, so a new report missing from this list would fill up without reaching a
    // file.
    static const QStringList stems = {"Similar", "Difference", "Future", "And", "DifVer", "Subjunctive", "Others"};
    for (const QString &stem : stems)
        run.Reports[stem];
    for (const char *name : {"Combined.txt", "Similar.Txt", "Difference.Txt", "Future.Txt", "And.Txt", "DifVer.Txt",
                             "Similar.Lst", "Difference.Lst", "Future.Lst", "And.Lst", "DifVer.Lst", "Subjunctive.Txt",
                             "Subjunctive.Lst", "Footnotes.Lst", "Verbs.Lst", "Others.Txt", "Others.Lst", "Commas.Lst",
                             "Parse.Lst", "Parse.Txt", "DiffRSV.txt"})
        AnalyticalTools::DeleteWorkFile(QString::fromLatin1(name));

    const TVerseListArray &list = KyvTypes::UserVerseList;
    // Element 0 holds the number of verses and the verses start at 1. The smaller of that number
    // and the real size is taken: a list of four elements that claims 5 gives three verses.
    const int count = list.isEmpty() ? 0 : qMin<int>(list[0], int(list.size()) - 1);
    for (int n = 1; n <= count && !AnalyticalTools::IsCancelled(); ++n) {
        const int verse = list[n];
        const QString reference = AnalyticalTools::RefOf(verse);
        if (IOLib::IsStatusUpdate())
            Strtstat::ProgressFormStatus(reference, true);
        ++run.Verses;
        std::array<QStringList, VersionCount> texts;
        for (int v = 0; v < VersionCount; ++v)
            texts[v] = ReadVersion(run, v, verse);
        // The full note is kept apart, since the literal's place in texts is overwritten below
        // while the footnote check still needs the parsings.
        const QStringList note = texts[vLiteral];
        CheckParsingPlacement(note, reference, run);
        // The literal part alone, its numbers and brace groups blanked.
        {
            QStringList copy = note, literal;
            Analytical::GetLiteralFromAnalytical(copy, literal);
            if (!literal.isEmpty())
                literal.removeFirst();
            for (QString &line : literal) {
                QString blanked;
                int depth = 0;
                for (QChar c : line) {
                    if (c == u'{')
                        ++depth;
                    // Blanks instead of deleting, so that words on both sides of a number or a
                    // parsing do not grow together. The depth falls only after the "}" has been
                    // handled, so the closing brace is blanked as well; a stray "}" cannot take
                    // the depth below zero.
                    blanked += (depth > 0 || c.isDigit()) ? QChar(u' ') : c;
                    if (c == u'}')
                        depth = qMax(0, depth - 1);
                }
                line = blanked;
            }
            texts[vLiteral] = literal;
        }
        const QString literalText = texts[vLiteral].join(u' ');
        CheckCommas(literalText, texts[vNKJV].join(u' '), reference, run);
        // MarkVerbsForSymbols gets a copy; only its answer is used, and the text compared later
        // stays unmarked.
        QStringList marked = texts[vLiteral];
        if (AnalyticalSymbols::MarkVerbsForSymbols(marked))
            run.Verbs << QStringLiteral("# ") + reference;
        const QString noteText = note.join(QStringLiteral("\r\n"));
        if (noteText.contains(QStringLiteral("{\uFFFD*")) || !AnalyticalSymbols::IsFootnoteIndicatorValid(noteText))
            run.Footnotes << u'#' + reference;

        std::array<QStringList, VersionCount> words;
        // The first pass keeps the grammar symbols, which the check of the subjunctives needs; the
        // second extracts the words again without them for the word comparisons after the loop.
        // The subjunctive check therefore has to run before the second pass overwrites the words.
        for (int pass = 0; pass < 2; ++pass) {
            for (int v = 0; v < VersionCount; ++v) {
                QStringList lines = texts[v];
                if (v == vAV || v == vNKJV)
                    for (QString &line : lines)
                        line.replace(u'[', QStringLiteral("\\@")).replace(u']', QStringLiteral("\\@"));
                if (v == vLiteral)
                    run.ItalicsLiteral += int(lines.join(u' ').count(QStringLiteral("\\@")));
                if (v == vNKJV)
                    run.ItalicsNKJV += int(lines.join(u' ').count(QStringLiteral("\\@")));
                if (v == vAV)
                    run.ItalicsAV += int(lines.join(u' ').count(QStringLiteral("\\@")));
                words[v] = ExtractWords(lines, pass == 0);
            }
            if (pass != 0)
                break;
            // Subjunctives: the last word with a subjunctive symbol must hold a modal.
            QString last;
            for (const QString &word : words[vLiteral])
                if (word.contains(QStringLiteral("ᴳ")) || word.contains(QStringLiteral("ⱽ")))
                    last = word;
            bool modal = false;
            for (const QString &m : Modals)
                modal = modal || last.contains(m);
            if (!last.isEmpty() && !modal) {
                TReport &report = run.Reports["Subjunctive"];
                const QStringList marks = {"lest", "ᴳ", "ⱽ"};
                report.Text << Entry(run, reference);
                DumpVersionWords(words[vLiteral], marks, QString(), report.Text);
                DumpVersionWords(words[vNKJV], marks, QStringLiteral("NKJV: "), report.Text);
                DumpVersionWords(words[vRSV], marks, QStringLiteral("RSV: "), report.Text);
                DumpVersionWords(words[vAV], marks, QStringLiteral("AV: "), report.Text);
                report.List << QStringLiteral("# ") + reference;
            }
        }
        // These refer to the lists themselves, without symbols since the second pass. A block that
        // changes a word through them changes it for the blocks below too.
        QStringList &lit = words[vLiteral];
        QStringList &nkjv = words[vNKJV];
        QStringList &av = words[vAV];
        QStringList &rsv = words[vRSV];

        // Other words.
        {
            // Gathers words worth a look: "ing" forms that the literal alone has, "ing" forms the
            // NKJV shares with the AV but the literal lacks, "while" against "when", and "had",
            // "has", "have" or "let" found on one side only. Repeats in the list do no harm, as it
            // only serves as marks.
            QStringList check;
            for (const QString &w : lit)
                if (w.endsWith(QStringLiteral("ing")) && !nkjv.contains(w) && !av.contains(w))
                    check << w;
            if (lit.contains(QStringLiteral("while")) && nkjv.contains(QStringLiteral("when")) &&
                !av.contains(QStringLiteral("while")))
                check << QStringLiteral("while");
            for (const QString &w : nkjv)
                if (w.endsWith(QStringLiteral("ing")) && !lit.contains(w) && av.contains(w))
                    check << w;
            if (lit.contains(QStringLiteral("had")) && !nkjv.contains(QStringLiteral("had")) &&
                !av.contains(QStringLiteral("had")))
                check << QStringLiteral("had");
            for (const QString &w : {QStringLiteral("has"), QStringLiteral("have"), QStringLiteral("let")}) {
                if (!nkjv.contains(w) || lit.contains(w) || av.contains(w))
                    continue;
                if (!check.contains(w))
                    check << w;
                // These signs do not reach the later blocks: the word is in check by now, so the
                // dump of the NKJV below surely runs, and it strips them before it sets its own.
                for (QString &n : nkjv)
                    if (n == w)
                        n += Mark;
            }
            if (!check.isEmpty()) {
                TReport &report = run.Reports["Others"];
                report.List << QStringLiteral("# ") + reference;
                report.Text << Entry(run, reference);
                DumpVersionWords(lit, check, QStringLiteral("Literal"), report.Text);
                DumpVersionWords(nkjv, check, QStringLiteral("NKJV"), report.Text);
            }
        }
        // Literal words the AV lacks.
        {
            QStringList similar, different, candidates, nkjvLess;
            CompareVersion(lit, av, similar, different);
            // Short words and the forms of DroppedForAV are left out, so that a modern "your" for
            // an older form does not count as a difference.
            for (const QString &w : different)
                if (w.size() >= 4 && !DroppedForAV.contains(w))
                    candidates << w;
            int inNkjv = 0;
            for (const QString &w : candidates) {
                if (nkjv.contains(w))
                    ++inNkjv;
                else
                    nkjvLess << w;
            }
            // Reported only if the NKJV too lacks at least one of the candidates. With three
            // candidates of which two are in the NKJV, the line shows all three and after "/" the
            // remaining one; with no candidates 0 equals 0 and nothing is written.
            if (inNkjv != candidates.size()) {
                TReport &report = run.Reports["DifVer"];
                report.List << u'#' + reference;
                QString line = Entry(run, reference) + u' ' + candidates.join(u' ');
                if (!nkjvLess.isEmpty())
                    line += QStringLiteral(" /") + u' ' + nkjvLess.join(u' ');
                report.Text << QString() << line << QString();
                DumpVersionWords(lit, candidates, QStringLiteral("Literal"), report.Text);
                DumpVersionWords(lit, nkjvLess, QStringLiteral("Literal"), report.Text);
                DumpVersionWords(nkjv, candidates, QStringLiteral("NKJV"), report.Text);
                DumpVersionWords(av, candidates, QStringLiteral("AV"), report.Text);
                DumpVersionWords(rsv, candidates, QStringLiteral("RSV"), report.Text);
            }
        }
        // "and"s.
        {
            // A "-" in the literal counts as an "and": two "and" and one "-" against four in the
            // AV give 3 and 4, and the verse is listed. The dump marks only the written "and", so
            // its number can be lower than the one in the heading.
            const int literalAnds = CountWord(lit, QStringLiteral("and")) + CountWord(lit, QStringLiteral("-"));
            const int avAnds = CountWord(av, QStringLiteral("and"));
            if (literalAnds < avAnds) {
                TReport &report = run.Reports["And"];
                report.List << u'#' + reference;
                report.Text << Entry(run, reference) + QStringLiteral(" Literal ") + QString::number(literalAnds) +
                                   QStringLiteral(" AV ") + QString::number(avAnds);
                DumpVersionWords(lit, {QStringLiteral("and")}, QStringLiteral("Literal"), report.Text);
                DumpVersionWords(av, {QStringLiteral("and")}, QStringLiteral("AV"), report.Text);
            }
        }
        // Borrowed wording: what neither the AV nor the RSV has.
        {
            QStringList l, n;
            for (const QString &w : lit)
                if (!av.contains(w) && !rsv.contains(w) && w != QStringLiteral("you") && w != QStringLiteral("your"))
                    l << w;
            for (const QString &w : nkjv)
                if (!av.contains(w) && !rsv.contains(w) && w != QStringLiteral("you") && w != QStringLiteral("your"))
                    n << w;
            QStringList similar, different;
            // Only the literal's words are sorted into the two lists; a word that the NKJV alone
            // has beyond AV and RSV is not reported. With "a", "b" left in the literal and "b" in
            // the NKJV the text ends in "b // a".
            for (const QString &w : l)
                (n.contains(w) ? similar : different) << w;
            Histogram(run.NotInAVRSV, int(different.size()), 10);
            QString text = reference + u' ' + similar.join(u' ');
            if (!different.isEmpty())
                text += QStringLiteral(" //") + u' ' + different.join(u' ');
            // One word of its own is enough to put the verse under "Difference"; "Similar" takes
            // those whose leftover words are all in the NKJV. A verse without leftover words
            // enters neither report but is still counted in slot 0 of the histogram.
            if (!similar.isEmpty() && different.isEmpty()) {
                ++run.Same;
                TReport &report = run.Reports["Similar"];
                report.List << u'#' + reference;
                // The number is raised here directly instead of through Entry, because the text
                // already begins with the reference.
                report.Text << QString::number(++run.Count) + u' ' + text;
                DumpVersionWords(lit, similar, QStringLiteral("Literal: "), report.Text);
                DumpVersionWords(nkjv, similar, QStringLiteral("NKJV: "), report.Text);
                DumpVersionWords(rsv, similar, QStringLiteral("RSV: "), report.Text);
                DumpVersionWords(av, similar, QStringLiteral("AV: "), report.Text);
            } else if (!different.isEmpty()) {
                ++run.Different;
                TReport &report = run.Reports["Difference"];
                report.List << u'#' + reference;
                report.Text << QString::number(++run.Count) + u' ' + text;
            }
        }
        // The plain comparison with the NKJV.
        {
            QStringList similar, different;
            CompareVersion(ExtractWords({literalText}), ExtractWords(texts[vNKJV]), similar, different);
            Histogram(run.Plain, int(different.size()), 11);
        }
        // The future tense against the NIV.
        {
            static const QStringList future = {"shall", "will", "must", "shalt", "wilt"};
            QStringList l = lit, n = words[vNIV];
            // "must" is read as "shall" on both sides, so the choice between those two is no
            // difference. This is done on copies, as the counts against the NKJV and the dumps
            // below need the words as they were.
            for (QString &w : l)
                if (w == QStringLiteral("must"))
                    w = QStringLiteral("shall");
            for (int k = 0; k < n.size(); ++k) {
                if (n[k] == QStringLiteral("must"))
                    n[k] = QStringLiteral("shall");
                const bool byPronoun = (k > 0 && (n[k - 1] == QStringLiteral("i") || n[k - 1] == QStringLiteral("we"))) ||
                                       (k + 1 < n.size() && (n[k + 1] == QStringLiteral("i") || n[k + 1] == QStringLiteral("we")));
                // The NIV's "will" beside "i" or "we" is read as "shall": "and i will go" is
                // compared as "and i shall go".
                if (k > 0 && n[k] == QStringLiteral("will") && byPronoun)
                    n[k] = QStringLiteral("shall");
            }
            l.removeIf([](const QString &w) { return !future.contains(w); });
            n.removeIf([](const QString &w) { return !future.contains(w); });
            // Strikes out equal words one against one. "shall shall will" against "shall will"
            // leaves one "shall" in l and nothing in n. Going backwards keeps the indexes still to
            // come valid after a removal.
            for (int k = int(l.size()) - 1; k >= 0; --k) {
                const qsizetype at = n.indexOf(l[k]);
                if (at >= 0) {
                    n.removeAt(at);
                    l.removeAt(k);
                }
            }
            const bool differ = CountWord(lit, QStringLiteral("shall")) != CountWord(nkjv, QStringLiteral("shall")) ||
                                CountWord(lit, QStringLiteral("will")) != CountWord(nkjv, QStringLiteral("will"));
            // A leftover against the NIV is not enough: the literal must also differ from the NKJV
            // in its number of "shall" or of "will". If the NKJV agrees in both, the verse is
            // passed over.
            if ((!l.isEmpty() || !n.isEmpty()) && differ) {
                ++run.Future;
                TReport &report = run.Reports["Future"];
                report.List << u'#' + reference;
                QString line = Entry(run, reference) + u' ';
                line += n.isEmpty() ? QStringLiteral("Similar:") : QStringLiteral("Difference:");
                for (const QString &w : (n.isEmpty() ? l : n))
                    line += u' ' + w;
                report.Text << line;
                DumpVersionWords(lit, future, QStringLiteral("Literal: "), report.Text);
                DumpVersionWords(words[vNIV], future, QStringLiteral("NIV: "), report.Text);
                DumpVersionWords(av, future, QStringLiteral("AV: "), report.Text);
                DumpVersionWords(nkjv, future, QStringLiteral("NKJV: "), report.Text);
            }
        }
    }

    // Put together before the percentages are added to the "Similar" text below, so Combined.txt
    // holds the entries without them.
    QStringList combined;
    combined << QStringLiteral("***Exactly The Same Words*** (") + QString::number(run.Same) + u')';
    combined << run.Reports["Similar"].Text;
    combined << QString() << QStringLiteral("***Different Words*** (") + QString::number(run.Different) + u')';
    combined << run.Reports["Difference"].Text;
    combined << QString() << QStringLiteral("***Possible Future Errors*** (") + QString::number(run.Future) + u')';
    combined << run.Reports["Future"].Text;

    QStringList &similar = run.Reports["Similar"].Text;
    // Adds one line for each slot in use. The percentage is rounded down: 3 of 7 verses give 42.
    // The "+" goes with slot 11, which also holds the verses with more words than that.
    const auto histogram = [&](const std::array<int, 12> &counts, const QString &title, int cap) {
        similar << QString() << title << QString();
        for (int n = 0; n <= cap; ++n) {
            if (counts[n] == 0)
                continue;
            similar << QStringLiteral("Percentage of verses with ") + QString::number(n) +
                           (n == 11 ? QStringLiteral("+") : QString()) + QStringLiteral(" Words different: ") +
                           QString::number(run.Verses ? counts[n] * 100 / run.Verses : 0) + QStringLiteral("% of ") +
                           QString::number(run.Verses) + QStringLiteral(" verses checked");
        }
    };
    histogram(run.NotInAVRSV, QStringLiteral("Compare NKVJ (-RSV-AV) with Literal (-RSV-AV) words"), 10);
    histogram(run.Plain, QStringLiteral("Compare NKVJ with Literal words"), 11);
    similar << QStringLiteral("Italics count for Literal: ") + QString::number(run.ItalicsLiteral / 2);
    similar << QStringLiteral("Italics count for NKJV: ") + QString::number(run.ItalicsNKJV / 2);
    similar << QStringLiteral("Italics count for AV: ") + QString::number(run.ItalicsAV / 2);

    AnalyticalTools::SaveWorkFile(combined, QStringLiteral("Combined.txt"));
    for (const QString &stem : stems) {
        AnalyticalTools::SaveWorkFile(run.Reports[stem].Text, stem + QStringLiteral(".Txt"));
        AnalyticalTools::SaveWorkFile(run.Reports[stem].List, stem + QStringLiteral(".Lst"));
    }
    AnalyticalTools::SaveWorkFile(run.Footnotes, QStringLiteral("Footnotes.Lst"));
    AnalyticalTools::SaveWorkFile(run.Verbs, QStringLiteral("Verbs.Lst"));
    AnalyticalTools::SaveWorkFile(run.Commas, QStringLiteral("Commas.Lst"));
    AnalyticalTools::SaveWorkFile(run.Parse, QStringLiteral("Parse.Lst"));
    AnalyticalTools::SaveWorkFile(run.ParseText, QStringLiteral("Parse.Txt"));
    Strtstat::ProgressFormEnd(cpProgramWorking);
}

} // namespace LiteralCompare
