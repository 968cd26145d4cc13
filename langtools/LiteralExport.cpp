/*
 * Turns the analytical notes of a range of verses into the export text of the literal translation,
 * and checks and repairs the notes on the way. ExtractLiteral loads the parsing descriptions once
 * and gives the verses in turn to ExtractVerse, which repairs a note, takes out its literal part,
 * lays out prose, poetry and titles, replaces parsing keys by their descriptions and marks
 * emphasis. A single TExtract collects the output and remembers whether the verse before ended in
 * poetry, so the verses have to come in reading order. The export files are written after the
 * loop, so a cancelled run still saves what is done.
 */
#include "langtools/LiteralExport.h"

#include "core/Common.h"
#include "core/CommonMarkup.h"
#include "core/IOLibFolders.h"
#include "core/IOLibSignal.h"
#include "core/StrngLstHelpers.h"
#include "core/Strtstat.h"
#include "core/UniCode.h"
#include "engine/BibleFil.h"
#include "engine/DLLNotes.h"
#include "langtools/AnalyticalTools.h"
#include "langtools/FootNotes.h"
#include "langtools/MoveParsings.h"
#include "platform/Dialogs.h"
#include "platform/StringList.h"
#include "search/Analytical.h"
#include "search/AnalyticalSymbols.h"

#include <algorithm>

namespace LiteralExport {

namespace {

// Verses above this number count as New Testament, which decides the table of key splits, the
// handling of titles and the removal of "$$".
constexpr int LastOTVerse = 23145;
// The highest note number tried when the descriptions are loaded; numbers without a usable note
// are passed over, so gaps do no harm.
constexpr int ParsingNotes = 2300;
const QString LineBreak = QStringLiteral("\r\n");
const QString Amp = QStringLiteral("\\&");
const QChar Mark(0x25A0);

int LeadingBlanks(const QString &line)
{
    int n = 0;
    while (n < line.size() && line[n] == u' ')
        ++n;
    return n;
}

// True for an empty line as well; a tab counts as a control character.
bool IsOnlyBlanksAndControls(const QString &line)
{
    for (QChar c : line)
        if (c != u' ' && c.unicode() >= 32)
            return false;
    return true;
}

// Touches the right end only, because blanks in front are the indent of a line.
QString TrimRight(QString s)
{
    while (!s.isEmpty() && s.back().isSpace())
        s.chop(1);
    return s;
}

bool IsPronoun(const QString &word)
{
    static const QStringList pronouns = {"i", "he", "she", "it", "we", "you", "they"};
    return pronouns.contains(word.toLower());
}

// Removes every "<", ">", "(" and ")" of Text.
QString WithoutAngles(QString text)
{
    for (const QChar c : {u'<', u'>', u'(', u')'})
        text.remove(c);
    return text;
}

// A title line: its brackets go, but the first "(c:v)" token keeps its parentheses.
QString TitleLine(const QString &line)
{
    // Empty tokens are kept by this split, so runs of blanks come back unchanged when the tokens
    // are joined.
    const QStringList tokens = line.split(u' ');
    QStringList out;
    bool kept = false;
    for (const QString &token : tokens) {
        // The colon must stand at index 2 or later, so something has to come between "(" and ":".
        // "(3:1)" is kept, "(:1)" is not, and a second "(3:2)" on the same line loses its
        // parentheses.
        if (!kept && token.startsWith(u'(') && token.indexOf(u':') > 1 && token.contains(u')')) {
            kept = true;
            out << token;
            continue;
        }
        out << WithoutAngles(token);
    }
    return out.join(u' ');
}

// Between "\!" + U+FFFD and U+FFFD + "\!" brackets go.
QString WithoutAnglesInMarkedStretches(const QString &line)
{
    static const QString open = QStringLiteral("\\!\uFFFD");
    static const QString close = QStringLiteral("\uFFFD\\!");
    QString s = line;
    qsizetype from = 0;
    while (true) {
        const qsizetype start = s.indexOf(open, from);
        if (start < 0)
            break;
        const qsizetype end = s.indexOf(close, start + open.size());
        if (end < 0)
            break;
        const QString inner = WithoutAngles(s.mid(start + open.size(), end - start - open.size()));
        s.replace(start + open.size(), end - start - open.size(), inner);
        // Goes on behind the closing mark, reckoned with the new length of the stretch, which may
        // have shrunk. Otherwise a closing mark could be read as part of the next opening one. An
        // opening mark without a closing one ends the search and leaves the rest as it is.
        from = start + open.size() + inner.size() + close.size();
    }
    return s;
}

} // namespace

// ---- parsing descriptions

TParsingDescriptions MakeParsingDescriptions(const QList<QStringList> &entries)
{
    // The key is the third line from the end of an entry and the description its last line, so
    // entries of two lines or fewer are passed over, as are those with an empty key.
    QList<QPair<QString, QString>> pairs;
    for (const QStringList &entry : entries) {
        if (entry.size() <= 2)
            continue;
        const QString key = entry[entry.size() - 3].trimmed();
        if (!key.isEmpty())
            pairs.append({key, entry.last().trimmed()});
    }
    // FindKey halves this list and depends on the order by key. When a key occurs twice, which of
    // its descriptions is found is not determined.
    std::sort(pairs.begin(), pairs.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    TParsingDescriptions descriptions;
    for (const auto &[key, text] : pairs) {
        descriptions.Lines << key + u' ' + text;
        // Runs parallel to Lines and tells where the key ends and the description begins; both
        // lists have to grow together.
        descriptions.KeyLengths << int(key.size());
    }
    return descriptions;
}

// Without the module the list is empty, and ExpandFootnotes then reports the keys as not found
// instead of failing. The sorted list is also saved as a work file.
TParsingDescriptions LoadAnalyticalParsings()
{
    QList<QStringList> entries;
    bool found = false;
    TNoteType type = ntUndefined;
    TNotePtr notePtr = TNotePtrNone;
    if (const BibleFil::TModuleLookup entry(QStringLiteral("_AnalyticalParsings"), BibleFil::TModuleLookup::AnyEntry);
        entry) {
        found = true;
        type = entry->GetModuleNoteType();
        notePtr = entry->GetModuleNotePtr();
    }
    if (found) {
        for (int n = 1; n <= ParsingNotes; ++n) {
            QString stamp;
            TStringList note;
            if (DLLNotes::NoteTextRead(type, notePtr, n, stamp, note) && note.Count() > 2)
                entries << note.ToQStringList();
        }
    }
    TParsingDescriptions descriptions = MakeParsingDescriptions(entries);
    AnalyticalTools::SaveWorkFile(descriptions.Lines, QStringLiteral("AnalyticalParsings.Txt"));
    return descriptions;
}

// ---- checks and repairs

bool IsValidPoetryLine(const QString &line)
{
    // Looks for the first real letter and accepts the line unless that letter is lower case.
    // Stretches between "\^", brace groups, two-character backslash codes and grammar symbols are
    // passed over: in "\@the" the "\@" is skipped and "t" makes the line invalid. A line without
    // such a letter, or with a brace left open before it, is valid.
    bool hebrew = false;
    for (qsizetype k = 0; k < line.size(); ++k) {
        if (line.mid(k, 2) == QStringLiteral("\\^")) {
            hebrew = !hebrew;
            ++k;
            continue;
        }
        const QChar c = line[k];
        if (hebrew)
            continue;
        if (c == u'{') {
            const qsizetype close = line.indexOf(u'}', k);
            if (close < 0)
                return true;
            k = close;
            continue;
        }
        if (c == u'\\') {
            ++k;
            continue;
        }
        if (!c.isLetter() || AnalyticalSymbols::IsGrammarSymbol(c))
            continue;
        return !c.isLower();
    }
    return true;
}

// Normalises the note in place and appends "***" remarks where the layout is wrong. True is
// returned only for remarks and marks that someone should see; trimming, spacing after "}" and the
// removal of "pausal" change the lines without it. If the start of the literal is not found, the
// lines stay untouched and the result is false.
bool FixAnalytical(QStringList &lines, const QString &reference)
{
    const int start = Analytical::StartOfLiteral(lines);
    if (start < 0) {
        IOLib::SignalContinue(QStringLiteral("Analytical.StartOfLiteral Result undefined for noteset for: ") + reference);
        return false;
    }
    bool changed = false;
    bool poetry = false;
    for (int k = 0; k < lines.size(); ++k) {
        QString line = lines[k];
        const bool literal = k >= start;
        // Outside poetry an indent must be a multiple of three blanks: 3 or 6 pass, 4 is flagged.
        // This has to be tested before the line is trimmed further down.
        if (!poetry) {
            if (IsOnlyBlanksAndControls(line)) {
                line.clear();
            } else if (LeadingBlanks(line) % 3 != 0) {
                line += QStringLiteral("***Indent-Formatted");
                changed = true;
            }
        }
        // The search starts at index 1, so a control code at the very start of the line is
        // accepted and one further in is flagged.
        if (line.indexOf(QStringLiteral("\\+"), 1) >= 1) {
            line += QStringLiteral("***Format-1");
            changed = true;
        }
        if (line.indexOf(QStringLiteral("\\="), 1) >= 1) {
            line += QStringLiteral("***Format-2");
            changed = true;
        }
        if (literal && line.trimmed().isEmpty()) {
            line = QStringLiteral("***Blank");
            changed = true;
        }
        line = Common::DeleteSpaces(line).trimmed();
        // "\=" turns poetry on and the next flow control line of another kind turns it off. The
        // lines between get a uniform indent of three blanks, the control lines none.
        if (literal && Common::IsDocumentFlowControl(line))
            poetry = line == QStringLiteral("\\=");
        else if (literal && poetry)
            line = QStringLiteral("   ") + line;
        lines[k] = line;
    }

    QStringList literalLines = lines.mid(start);
    for (QString &line : literalLines) {
        line.replace(QStringLiteral("}<"), QStringLiteral("} <"));
        line.replace(QStringLiteral("}("), QStringLiteral("} ("));
        line = TrimRight(line);
    }
    QString text = literalLines.join(LineBreak);
    if (!reference.contains(QStringLiteral("Ps"))) {
        bool marked = false;
        text = FootNotes::FixDefiniteArticles(text, marked);
        changed = changed || marked;
    }
    if (text.contains(QStringLiteral("pausal"))) {
        // The form with the line break goes first, so that a line beginning with "pausal" is
        // joined to the one before.
        text.replace(QStringLiteral("\r\npausal"), QString());
        text.replace(QStringLiteral(" pausal"), QString());
    }
    if (!text.contains(QStringLiteral("{§")) && text.contains(u'{')) {
        // Looks for ">\!" or ")\!" with a character other than a blank or line break directly
        // behind it and puts a sign there: ">\!and" becomes ">\!■and". The loop does not meet the
        // same place twice, as the next pair begins with the backslash.
        for (qsizetype k = 1; k + 1 < text.size(); ++k) {
            const QString pair = text.mid(k, 2);
            if (pair != QStringLiteral(">\\") && pair != QStringLiteral(")\\"))
                continue;
            if (text.mid(k + 1, 2) != QStringLiteral("\\!"))
                continue;
            const qsizetype after = k + 3;
            if (after >= text.size() || text[after] == u' ' || text[after] == u'\r' || text[after] == u'\n')
                continue;
            text.insert(after, Mark);
            changed = true;
        }
    }
    // The part before the literal is taken from the lines as repaired in the loop; only the
    // literal went through the text replacements.
    lines = lines.mid(0, start) + text.split(LineBreak);
    return changed;
}

// ---- parsing keys

namespace {

struct TSplit {
    const char *from;
    const char *to;
};

// Separates keys that share one pair of braces, so that each is looked up by itself: "{cond
// prt-n}" becomes "{cond} {prt-n}". The rows are applied in order, each to the result of those
// before it.
const TSplit NTSplits[] = {
    {"cond conj prt-n", "cond} {conj} {prt-n"}, {"cond prt-n", "cond} {prt-n"}, {"cond prt", "cond} {prt"},
    {"conj prt", "conj} {prt"},                 {"cond x", "cond} {x"},        {"n-nsm prep n-nsm", "n-nsm} {prep} {n-nsm"},
    {"prt prt-n", "prt} {prt-n"},               {"prt-n prt-n", "prt-n} {prt-n"}, {"prt-n x-asn", "prt-n} {x-asn"},
    {"prt-n x-nsm", "prt-n} {x-nsm"},           {"prt-x", "prt} {x"},          {"r-nsn v-pxi-3s", "r-nsn} {v-pxi-3s"},
};

// The second row catches the same pair broken over two lines. "peel or peil" gets underscores
// because a key ends at the first blank; ExtractVerse turns them back into blanks after the
// lookup.
const TSplit OTSplits[] = {
    {"prep def-art-vp", "prep} {def-art-vp"},
    {"prep\r\ndef-art-vp", "prep} {def-art-vp"},
    {"peel or peil", "peel_or_peil"},
};

// Binary search over the sorted lines, comparing only the key part of each; case matters. The
// result is the index, or -1.
int FindKey(const TParsingDescriptions &descriptions, const QString &key)
{
    int low = 0;
    int high = int(descriptions.Lines.size()) - 1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        const QString entry = descriptions.Lines[mid].left(descriptions.KeyLengths[mid]);
        const int order = entry.compare(key);
        if (order == 0)
            return mid;
        if (order < 0)
            low = mid + 1;
        else
            high = mid - 1;
    }
    return -1;
}

} // namespace

QString ExpandFootnotes(const QString &text, const QString &reference, const TParsingDescriptions &descriptions,
                        bool newTestament, QStringList &notFound)
{
    QString s = text;
    if (newTestament) {
        for (const TSplit &split : NTSplits)
            s.replace(QString::fromUtf8(split.from), QString::fromUtf8(split.to));
    } else {
        for (const TSplit &split : OTSplits)
            s.replace(QString::fromUtf8(split.from), QString::fromUtf8(split.to));
    }
    // Works from the last brace to the first, so a replacement does not shift the braces still to
    // come and braces inside an inserted description are not looked up. The test on open is needed
    // because lastIndexOf with -1 would start again at the end of the text and never finish.
    for (qsizetype open = s.lastIndexOf(u'{'); open >= 0; open = open > 0 ? s.lastIndexOf(u'{', open - 1) : -1) {
        qsizetype end = open + 1;
        while (end < s.size() && s[end] != u' ' && s[end] != u'\r' && s[end] != u'\n' && s[end] != u'}')
            ++end;
        const QString key = s.mid(open + 1, end - open - 1);
        if (key.isEmpty())
            continue;
        const int found = FindKey(descriptions, key);
        if (found >= 0) {
            // One more than the key length, to step over the blank between key and description.
            // Whatever follows the key inside the braces stays.
            const QString description = descriptions.Lines[found].mid(descriptions.KeyLengths[found] + 1);
            s.replace(open + 1, key.size(), description);
        } else if (!key.startsWith(u'§')) {
            notFound << key + u' ' + reference;
        }
    }
    return s;
}

// ---- emphasis

namespace {

bool IsWordChar(QChar c) { return UniCode::IsTokenCharacter(c) && !AnalyticalSymbols::IsGrammarSymbol(c); }

// One dash at D of Line; true when the line changed (then Next is where to go on).
bool Emphasize(QString &line, qsizetype d, QStringList &errors, const QString &reference, qsizetype &next)
{
    // Set before the early returns, so that a dash left as it is gets passed over and the caller's
    // loop moves on.
    next = d + 1;
    qsizetype i = d + 1;
    while (i < line.size() && AnalyticalSymbols::IsGrammarSymbol(line[i]))
        ++i;
    const qsizetype afterStart = i;
    while (i < line.size() && IsWordChar(line[i]))
        ++i;
    const QString after = line.mid(afterStart, i - afterStart);
    qsizetype afterEnd = i;
    while (afterEnd < line.size() && AnalyticalSymbols::IsGrammarSymbol(line[afterEnd]))
        ++afterEnd;

    // Walks back from the dash over grammar symbols, digits and whole brace groups to the word in
    // front of it. A "}" without its "{" ends the walk with no word found.
    qsizetype j = d - 1;
    while (j >= 0) {
        if (AnalyticalSymbols::IsGrammarSymbol(line[j]) || line[j].isDigit()) {
            --j;
        } else if (line[j] == u'}') {
            const qsizetype open = line.lastIndexOf(u'{', j);
            j = open < 0 ? -1 : open - 1;
        } else {
            break;
        }
    }
    const qsizetype beforeEnd = j + 1;
    while (j >= 0 && IsWordChar(line[j]))
        --j;
    const qsizetype beforeStart = j + 1;
    QString before = line.mid(beforeStart, beforeEnd - beforeStart);
    if (line.mid(beforeEnd, 2) == QStringLiteral("\\@"))
        before.clear();
    if (before.isEmpty() || after.isEmpty())
        return false;

    // The word repeated after the dash is emphasis: "go—go" becomes "\%go\%". Numbers and parsings
    // between the first word and the dash are kept behind it, while the second word goes together
    // with the symbols around it.
    if (before.compare(after, Qt::CaseInsensitive) == 0) {
        const QString underlined = QStringLiteral("\\%") + before + QStringLiteral("\\%");
        line = line.left(beforeStart) + underlined + line.mid(beforeEnd, d - beforeEnd) + line.mid(afterEnd);
        next = beforeStart + underlined.size();
        return true;
    }
    if (!IsPronoun(before))
        return false;
    // A pronoun before the dash gives way to the word after it: "You—ye go" becomes "\%Ye\% go",
    // with the capital carried over. For a pronoun other than "you" the change is made too, but
    // the verse is put on the error list. Unlike the case above, what stood between pronoun and
    // dash is dropped.
    QString word = after;
    if (before.compare(QStringLiteral("you"), Qt::CaseInsensitive) != 0)
        errors << u'#' + reference;
    else if (before == QStringLiteral("You"))
        word[0] = word[0].toUpper();
    qsizetype p = beforeStart;
    while (p > 0 && line[p - 1] != u' ')
        --p;
    const QString punctuation = line.mid(p, beforeStart - p);
    const QString underlined = punctuation + QStringLiteral("\\%") + word + QStringLiteral("\\%");
    line = line.left(p) + underlined + line.mid(afterEnd);
    next = p + underlined.size();
    return true;
}

} // namespace

// First treats the dashes line by line, then tidies opening quotation marks. The quotes come
// second because the new text can change how a line ends.
void EmphasizeText(QStringList &lines, QStringList &errors, const QString &reference)
{
    if (reference == QStringLiteral("Eze 16:19"))
        return;
    static const QChar Dash(0x2014);
    for (QString &line : lines) {
        qsizetype d = line.indexOf(Dash);
        while (d >= 0) {
            if (TrimRight(line).size() == d + 1)
                break; // a dash that ends the line stays
            qsizetype next = d + 1;
            Emphasize(line, d, errors, reference, next);
            d = line.indexOf(Dash, next);
        }
    }
    for (int k = 0; k < lines.size(); ++k) {
        lines[k].replace(QStringLiteral("“ "), QStringLiteral("“"));
        lines[k] = TrimRight(lines[k]);
        if (!lines[k].endsWith(u'‘') && !lines[k].endsWith(u'“'))
            continue;
        if (k + 1 >= lines.size()) {
            // The verse's last line keeps its quote: there is no line to move it to.
            errors << u'#' + reference;
            continue;
        }
        const QChar quote = lines[k].back();
        // An opening quote at the end of a line moves to the start of the next. As the lines are
        // handled in order, a quote moved to an empty line is moved on again in the next round.
        lines[k].chop(1);
        lines[k] = TrimRight(lines[k]);
        lines[k + 1].prepend(quote);
    }
}

// ---- the export

namespace {

// Output and state of one export run. PreviousPoetry and First carry over from verse to verse and
// decide the breaks between them; a verse without a note changes neither.
struct TExtract {
    QStringList Literal, Analytical, Errors, Verses, NotFound, FixedReferences;
    TParsingDescriptions Descriptions;
    bool PoetryErrors = false;
    bool PreviousPoetry = false;
    bool First = true;
};

// False when the module is missing, the note cannot be read or it is empty; Lines is then not
// filled and must not be used.
bool ReadNote(int verse, QStringList &lines, QString &stamp)
{
    bool found = false;
    TNotePtr notePtr = TNotePtrNone;
    if (const BibleFil::TModuleLookup entry(QStringLiteral("_Analytical"), BibleFil::TModuleLookup::AnyEntry); entry) {
        found = true;
        notePtr = entry->GetModuleNotePtr();
    }
    TStringList note;
    if (!found || !DLLNotes::NoteTextRead(NTS, notePtr, verse, stamp, note) || note.Count() == 0)
        return false;
    StrngLst::DeleteExtraneousLines(note);
    lines = note.ToQStringList();
    return true;
}

void ExtractVerse(int verse, TExtract &run)
{
    QStringList note;
    QString stamp;
    if (!ReadNote(verse, note, stamp))
        return;
    const QString reference = AnalyticalTools::RefOf(verse);
    const QString header = QStringLiteral("$$$ ") + reference + u' ' + DLLNotes::AddNoteTimeStampDelimiters(stamp);
    // Called for its repairs as much as for its answer: the literal below is taken from the
    // repaired note either way, while only a note reported as changed goes to the analytical
    // export.
    if (FixAnalytical(note, reference)) {
        run.Analytical << header << note;
        run.FixedReferences << reference;
        run.Verses << QStringLiteral("# ") + reference;
    }
    QStringList literal;
    if (!Analytical::GetLiteralFromAnalytical(note, literal))
        return;
    if (literal.size() > 1 && literal.last().trimmed() == QStringLiteral("\\+"))
        literal.removeLast();
    // Reads the first line without a test, so it relies on GetLiteralFromAnalytical giving at
    // least one line whenever it returns true.
    const bool startsPoetry = literal.first().trimmed() == QStringLiteral("\\=");
    const bool firstOfChapter = reference.endsWith(QStringLiteral(":1"));
    // What the next prose line needs in front: "\&" is put before the line itself, "\n" asks for
    // an empty line ahead of it. It is cleared by the next line that is not flow control, used or
    // not.
    QString pending;
    // The break is written before this verse's header and so closes the verse before. It comes
    // after poetry followed by prose, before poetry that starts inside a chapter, and between two
    // poetic verses at a chapter's start; a "\&" already standing there is not doubled.
    if (!run.First && (run.Literal.isEmpty() || run.Literal.last() != Amp)) {
        if (run.PreviousPoetry && !startsPoetry) {
            run.Literal << Amp;
            pending = QStringLiteral("\n");
        } else if ((startsPoetry && !run.PreviousPoetry && !firstOfChapter) ||
                   (run.PreviousPoetry && startsPoetry && firstOfChapter)) {
            run.Literal << Amp;
        }
    }
    run.First = false;
    run.Literal << header;
    Analytical::RemoveLiteralStrongsMarkups(literal);

    const bool newTestament = verse > LastOTVerse;
    const bool titles = newTestament || reference.contains(QStringLiteral("Ps"));
    bool poetry = false;
    bool inTitle = false;
    QStringList out;
    for (int k = 0; k < literal.size(); ++k) {
        QString line = Analytical::RemoveTarvelHebrewParsings(literal[k]);
        // A closing brace alone on its line belongs to the group opened before it and is joined to
        // the line above.
        if (line == QStringLiteral("}") && !out.isEmpty()) {
            out.last() += line;
            line.clear();
        }
        line = AnalyticalSymbols::MoveSymbolsToEndOfWord(line);
        if (newTestament)
            line.remove(QStringLiteral("$$"));
        line.remove(QStringLiteral(" pausal"));
        line.remove(QStringLiteral("pausal"));
        line.remove(QStringLiteral("{v.supra}"));
        line = line.trimmed();
        if (Common::IsDocumentFlowControl(line) && !line.startsWith(Amp)) {
            const bool wasPoetry = poetry;
            poetry = line == QStringLiteral("\\=");
            // The control code itself is not exported: a "\&" line takes its place, or an empty
            // line when it is the last of the note.
            out << (k + 1 == literal.size() ? QString() : Amp);
            if (wasPoetry && !poetry)
                pending = Amp;
            continue;
        }
        if (poetry) {
            // The symbols are removed for the test only. A line that fails stays in the export
            // with the remark at its end, and its verse goes on the list.
            if (!IsValidPoetryLine(AnalyticalSymbols::RemoveGrammarSymbols(line))) {
                line += QStringLiteral(" *** Invalid Case at Start of Line");
                run.Verses << u'#' + reference;
                run.PoetryErrors = true;
            }
            line = Amp + QStringLiteral("   ") + line;
        } else if (!pending.isEmpty()) {
            if (pending == Amp)
                line = Amp + line;
            else
                out << QString();
        }
        pending.clear();
        // A title may run over several lines: from the line with "«" to the one with "»" each is
        // handled whole as a title line.
        if (titles && line.contains(u'«'))
            inTitle = true;
        if (titles && inTitle) {
            const bool ends = line.contains(u'»');
            line = TitleLine(line);
            if (ends)
                inTitle = false;
        } else {
            line = WithoutAnglesInMarkedStretches(line);
        }
        out << line;
    }
    run.PreviousPoetry = poetry;

    TStringList work;
    work.SetLines(out);
    StrngLst::DeleteExtraneousLines(work);
    out = work.ToQStringList();
    if (!out.isEmpty())
        out.removeFirst();
    // Done on the joined text because a pair of keys can be split over two lines. The underscores
    // may become blanks only afterwards, or a key such as "peel_or_peil" would end at its first
    // word.
    QString text = ExpandFootnotes(out.join(LineBreak), reference, run.Descriptions, newTestament, run.NotFound);
    text.replace(u'_', u' ');
    out = text.split(LineBreak);
    // Breaks at the end are dropped here; the next verse adds its own one if the layout calls for
    // it.
    while (!out.isEmpty() && out.last().trimmed() == Amp)
        out.removeLast();
    EmphasizeText(out, run.Errors, reference);
    for (const QString &line : out) {
        const int lead = LeadingBlanks(line);
        run.Literal << line.left(lead) + Common::DeleteSpaces(line.mid(lead));
    }
}

// Keeps the first of equal lines and writes no file for an empty list. As ExtractLiteral has
// deleted the old file, a missing one means there was nothing to report.
void SaveUnique(QStringList lines, const QString &name)
{
    lines.removeDuplicates();
    if (!lines.isEmpty())
        AnalyticalTools::SaveWorkFile(lines, name);
}

} // namespace

void ExtractLiteral(const QString &first, const QString &last)
{
    using AnalyticalTools::DeleteWorkFile;
    // Without the analytical module there is nothing to export: the last
    // export stays as it was, and the user is told why.
    const bool analytical =
        BibleFil::TModuleLookup(QStringLiteral("_Analytical"), BibleFil::TModuleLookup::AnyEntry).Found();
    if (!analytical) {
        IOLib::SignalContinue(QStringLiteral("Note Module not defined: _Analytical"));
        return;
    }
    // Several of these files are written only when they have content; without the deletion one
    // from an earlier run would pass for the result of this one.
    for (const char *name : {"_Analytical.Exp", "Errors.Lst", "_Literal.Exp", "_LiteralBasicMobile.Exp",
                             "ParseErrors.Txt", "ParseNotFound.Txt", "Parse.Lst", "Verses.Lst"})
        DeleteWorkFile(QString::fromLatin1(name));
    const QString path = AnalyticalTools::WorkFile(QStringLiteral("_Literal.Exp"));
    Strtstat::ProgressFormBegin(cpProgramWorking, QStringLiteral("Creating Literal ") + path);
    TExtract run;
    run.Descriptions = LoadAnalyticalParsings();
    QList<int> verses;
    MoveParsings::MoveParsingsSetRange(AnalyticalTools::VerseOf(first), AnalyticalTools::VerseOf(last), false, verses);
    for (int verse : verses) {
        if (AnalyticalTools::IsCancelled())
            break;
        if (IOLib::IsStatusUpdate())
            Strtstat::ProgressFormStatus(AnalyticalTools::RefOf(verse), true);
        ExtractVerse(verse, run);
    }
    AnalyticalTools::SaveWorkFile(run.Analytical, QStringLiteral("_Analytical.Exp"));
    SaveUnique(run.Errors, QStringLiteral("Errors.Lst"));
    AnalyticalTools::SaveWorkFile(run.Literal, QStringLiteral("_Literal.Exp"));
    if (!run.Verses.isEmpty())
        AnalyticalTools::SaveWorkFile(run.Verses, QStringLiteral("Verses.Lst"));
    Strtstat::ProgressFormEnd(cpProgramWorking);
    if (run.PoetryErrors)
        IOLib::SignalContinueInfo(QStringLiteral("Poetry Errors in Literal flagged with ***"));
    QString fixed;
    for (const QString &reference : run.FixedReferences)
        fixed += u' ' + reference;
    // The number counts all repaired verses, while the list of references behind it is cut off
    // after 100 characters.
    IOLib::SignalContinueInfo(QStringLiteral("Literal Exp in File <") + path + QStringLiteral(">\nVerses Fixed in Analytical ") +
                              QString::number(run.FixedReferences.size()) + fixed.left(100));
    SaveUnique(run.NotFound, QStringLiteral("ParseNotFound.Txt"));
}

} // namespace LiteralExport
