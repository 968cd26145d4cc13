/*
 * Checks the Hebrew word lines of analytical notes, adds KTZ- tags to them and keeps a table of
 * known parsings in step with what it reads. UpdateParsings drives the work: it loads the table on
 * first use, expands shorthand, normalises and tags the Hebrew lines, then passes each reading to
 * UpdateParsingFromLine, which checks it and merges its parsing into the matching table entry.
 * Table, index, load flags and already reported failures live in one static state, so callers
 * share them and nothing here locks them. Merged parsings stay in memory until SaveParsingTable
 * writes them. The remaining functions are text helpers for these steps or forward to Analytical
 * and Common.
 */
#include "langtools/CCAT.h"

#include "core/Common.h"
#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/StrngLstFiles.h"
#include "core/WinSysLog.h"
#include "engine/BibleFil.h"
#include "notes/AutoFmtChars.h"
#include "platform/StringList.h"
#include "search/Analytical.h"

#include <QVector>

namespace CCAT {

const QString ParsingFileName = QStringLiteral("Parsing.New");

namespace {

// Separates a line from the error text appended to it. UpdateParsings cuts a line here before
// checking it again, so the messages of UpdateParsingFromLine must begin with this same mark, or
// old errors would pile up at each run.
const QString ErrorMark = QStringLiteral(" *** ");

struct TState {
    TParsingTable Table;
    // Indexed by Strong's number, 0 to MaxHebrewStrongs: the position in Table of the first entry
    // with that number, or -1 when there is none. It must be rebuilt whenever entries of Table
    // move.
    QVector<int> FirstEntry = QVector<int>(MaxHebrewStrongs + 1, -1);
    // Set by UpdateParsings after its attempt to load, whether or not that worked, so a missing
    // file is tried and reported once rather than for each note.
    bool Loaded = false;
    // The table file could not be read this run: look-ups are skipped.
    bool Missing = false;
    // The full texts of look-up failures already shown; FindParsing stays silent when the same
    // text comes up again.
    QStringList ReportedFailures;
};
TState &State()
{
    static TState state;
    return state;
}

QString Collapse(const QString &text) { return Common::RemoveExcessBlanks(text); }

bool IsLowerOrDigit(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'); }

QString EntryLine(const TParsingEntry &entry)
{
    // A line that was no parsing entry goes back to the file exactly as it was read.
    if (entry.StrongsNo < 0)
        return entry.KeptLine;
    // The order must match the tokens that LoadParsingTable reads: number, verb parsing, word,
    // parsing. The quotes are there because a parsing can contain blanks.
    return DllMisc::FmtDec(entry.StrongsNo) + u' ' + DllMisc::FmtDec(entry.VerbParsing) + u' ' + entry.HebrewWord
           + QStringLiteral(" \"") + entry.Parsing + u'"';
}

// Inserts Tag before the "}" that closes the first Parsing of Line; nothing
// when the line does not carry that parsing.
QString InsertTagAfter(const QString &line, const QString &parsing, const QString &tag)
{
    const qsizetype at = line.indexOf(parsing);
    if (at < 0)
        return line;
    const qsizetype close = line.indexOf(u'}', at);
    if (close < 0)
        return line;
    // With the parsing "nmp-pr-dei" and the tag " KTZ-nmp", "{nmp-pr-dei}" becomes "{nmp-pr-dei
    // KTZ-nmp}".
    return QString(line).insert(close, tag);
}

// Builds the tag with its leading blank, ready for InsertTagAfter. The search for "-cnst" covers
// the whole line, not just the footnote being tagged: "nmp" gives " KTZ-nmp", or " KTZ-nmp-cnst"
// when the line has a construct anywhere.
QString ConstructTag(const QString &line, const char *plain)
{
    const QString tag = QStringLiteral(" KTZ-") + QLatin1String(plain);
    return line.contains(QStringLiteral("-cnst")) ? tag + QStringLiteral("-cnst") : tag;
}

// Plain substring tests, here and in ContainsAny: a number such as "428" also matches inside a
// longer run of digits.
bool ContainsAll(const QString &line, std::initializer_list<const char *> parts)
{
    for (const char *part : parts)
        if (!line.contains(QString::fromUtf8(part)))
            return false;
    return true;
}

bool ContainsAny(const QString &line, std::initializer_list<const char *> parts)
{
    for (const char *part : parts)
        if (line.contains(QString::fromUtf8(part)))
            return true;
    return false;
}

QString Replaced(QString line, const char *from, const char *to)
{
    return line.replace(QString::fromUtf8(from), QString::fromUtf8(to));
}

// Leading blanks kept, the rest trimmed and its runs of blanks reduced.
QString TidyPlainLine(const QString &line)
{
    qsizetype lead = 0;
    while (lead < line.size() && line[lead] == u' ')
        ++lead;
    return line.left(lead) + AutoFmt::FormatOrphans(Collapse(line.mid(lead)));
}

void ReportMissingTable(const QString &fileName)
{
    IOLib::SignalContinue(QStringLiteral("CCAT.LoadParsingTable The parsing table <") + fileName
                          + QStringLiteral("> could not be read: parsings are not looked up"));
}

} // namespace

void InitializationCCat()
{
    State() = TState();
}

void FinalizationCCat() { State() = TState(); }

QString WrapLine(const QString &text, int width) { return Common::WrapLine(text, width); }

QString InterlinerarFilepath(const QString &name)
{
    QString folder;
    {
        const BibleFil::TModuleLookup entry(QStringLiteral("_Analytical"), BibleFil::TModuleLookup::AnyEntry);
        // Without the module entry the bare name is returned, which makes it a path relative to
        // the current directory.
        if (!entry)
            return name;
        folder = entry->GetModuleNoteControlPath();
    }
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder + name;
}

const TParsingTable &ParsingTable() { return State().Table; }
bool IsParsingTableLoaded() { return State().Loaded; }
// Forgets the table and its load flags, so the next UpdateParsings reads the file again; parsings
// merged since the last save are lost. ReportedFailures is kept, and ClearParsingLookUps empties
// that.
void ResetParsingTable()
{
    TState &state = State();
    state.Table.clear();
    state.FirstEntry.fill(-1);
    state.Loaded = false;
    state.Missing = false;
}

bool LoadParsingTable() { return LoadParsingTable(InterlinerarFilepath(ParsingFileName)); }

bool LoadParsingTable(const QString &fileName)
{
    TStringList lines;
    // The file is read before the state is touched, so a failed load leaves the present table and
    // index as they were.
    if (!StrngLst::LoadFromFile(lines, fileName))
        return false;
    TState &state = State();
    state.Table.clear();
    state.Table.reserve(lines.Count());
    state.FirstEntry.fill(-1);
    for (int k = 0; k < lines.Count(); ++k) {
        const QString &line = lines[k];
        TParsingEntry entry;
        const int number = DllMisc::TokenInt(line, 1);
        const int verb = DllMisc::TokenInt(line, 2);
        // The upper bound also protects the index below, which has MaxHebrewStrongs + 1 places.
        if (number < 0 || number > MaxHebrewStrongs || verb < 0) {
            // Count lines of the initial table builder, or damage: kept as
            // written so that the next save gives them back.
            entry.StrongsNo = -1;
            entry.KeptLine = line;
            // Blank lines are kept too but not logged.
            if (!line.trimmed().isEmpty())
                WinSys::StartupLog(QStringLiteral("CCAT.LoadParsingTable Line ") + QString::number(k + 1) + QStringLiteral(" of ")
                                   + fileName + QStringLiteral(" is no parsing entry, kept as written <") + line + u'>');
        } else {
            entry.StrongsNo = number;
            entry.VerbParsing = verb;
            entry.HebrewWord = DllMisc::Token(line, 3);
            entry.Parsing = DllMisc::Token(line, 4);
            // Only the first line of each number is indexed. FindParsing walks on from there, so
            // the entries of one number must stand together in the file; those after a gap would
            // not be found.
            if (state.FirstEntry[number] < 0)
                state.FirstEntry[number] = k;
        }
        // Every line gets an entry, even one kept as written, so the line index k stored in
        // FirstEntry is also the position in Table.
        state.Table.append(entry);
    }
    return true;
}

bool SaveParsingTable() { return SaveParsingTable(InterlinerarFilepath(ParsingFileName)); }

bool SaveParsingTable(const QString &fileName)
{
    const TParsingTable &table = State().Table;
    // With nothing loaded there is nothing to write, and the file on disk is not replaced by an
    // empty one.
    if (table.isEmpty())
        return true;
    TStringList lines;
    lines.SetCapacity(int(table.size()));
    for (const TParsingEntry &entry : table)
        lines.Add(EntryLine(entry));
    return StrngLst::SaveToFile(lines, fileName, true);
}

void ClearParsingLookUps() { State().ReportedFailures.clear(); }

// Returns the position in Table of the entry whose number, verb parsing and word all match, or -1.
// The line and its number serve the messages, and the line also decides which misses stay silent.
int FindParsing(int strongsNo, int verbParsing, const QString &word, int lineNo, const QString &line)
{
    TState &state = State();
    if (strongsNo < 0 || strongsNo > MaxHebrewStrongs) {
        IOLib::SignalContinue(QStringLiteral("CCAT.FindParsing Strongs Number-2 Invalid ") + QString::number(strongsNo)
                              + QStringLiteral(" for <") + line);
        return -1;
    }
    const int first = state.FirstEntry[strongsNo];
    if (first < 0) {
        IOLib::SignalContinue(QStringLiteral("CCAT.FindParsing Strongs Number-1 Invalid ") + QString::number(strongsNo)
                              + QStringLiteral(" for <") + line);
        return -1;
    }
    bool verbFound = false;
    // The run of this number ends at the first entry with another number, which includes a kept
    // line with its -1.
    for (int k = first; k < state.Table.size() && state.Table[k].StrongsNo == strongsNo; ++k) {
        const TParsingEntry &entry = state.Table[k];
        if (entry.VerbParsing != verbParsing)
            continue;
        verbFound = true;
        if (entry.HebrewWord == word)
            return k;
    }
    // The word is tried as written first, so an entry stored with its mark wins. Then one leading
    // mark is dropped per call: "+!x" is followed by "!x" and "x". The word gets shorter each
    // time, so the recursion ends, and a failure message names the stripped word.
    if (word.startsWith(u'+') || word.startsWith(u'!'))
        return FindParsing(strongsNo, verbParsing, word.mid(1), lineNo, line);
    // Lines holding both numbers of either pair miss without a message.
    if (ContainsAll(line, {"310", "3651"}) || ContainsAll(line, {"1984", "3050"}))
        return -1;
    // "Found" after the verb parsing means that the number and verb parsing are in the table and
    // only the word is not. The line number is part of the text, so the same miss on another line
    // counts as a new failure.
    const QString message = QStringLiteral("CCAT.FindParsing failed for arguments: Strongs=") + QString::number(strongsNo)
                            + QStringLiteral(" Found Verb parsing=") + QString::number(verbParsing) + u' '
                            + (verbFound ? QStringLiteral("Found") : QString()) + QStringLiteral(" Hebrew word: <") + word
                            + QStringLiteral(" Not Found> Location: ") + QString::number(lineNo) + QStringLiteral(" <")
                            + line + u'>';
    if (!state.ReportedFailures.contains(message)) {
        state.ReportedFailures.append(message);
        IOLib::SignalContinue(message);
    }
    return -1;
}

// Checks one reading and returns the error text, empty when nothing was found. Each check
// overwrites the error of the one before, so only the last failure is returned. An error does not
// stop the table update further down.
QString UpdateParsingFromLine(const QString &reading, int lineNo)
{
    // A reading that contains one of these texts is let off the morphological count check.
    static const char *const countExceptions[] = {
        "rEzDe:Ah_NEbEa", "rEzAe:Ah_NEbEa", "yCmWxBFl:Bh_tyDFb", "yCvWmCFv:Bh-tyDFb", "tHwqWlWxBFm:Bh_eBlEo", "hAFmBa:Ah_gEtEm",
        "hAkYeBFm:Bh_tyDFb", "yClXa:Ah_tyDFb", "MyCrAmWFt:Bh_ryCe", "MyCrAmWFt:Bh-ryCe", "byCbAFo:Cm_rHwgAm", "Fwn:DqWdCu_hAwhWy"};
    const QString prefix = QStringLiteral(" *** CCAT.UpdateParsingFromLine: ");
    QString error;
    const QString r = DeleteHebrewFootnoteComments(reading);
    if (r.contains(QStringLiteral("{*")))
        error = prefix + QStringLiteral("Unprocessed parsing");
    QStringList footnotes;
    if (!ExtractFootnotes(r, footnotes))
        return error;
    const QString word = ExtractHebrew(r);
    // The word must have as many parts, separated by single colons, as the reading has footnotes.
    if (HebrewMorphologicalCount(word) != footnotes.size()) {
        bool excepted = false;
        for (const char *exception : countExceptions)
            excepted = excepted || r.contains(QString::fromUtf8(exception));
        if (!excepted)
            error = prefix + QStringLiteral("Incorrect Morphological Count");
    }
    // An "&" in the reading and a " def-art" footnote are expected together. The words listed in
    // the second check carry the "&" without standing for an article.
    const bool marked = r.contains(u'&');
    const bool article = r.contains(QStringLiteral(" def-art"));
    if (!marked && article && !r.contains(QStringLiteral("!!")))
        error = prefix + QStringLiteral("Missing implied definite article \"the\"");
    if (marked && !article && !ContainsAny(r, {"&let", "&should", "&be", "&would", "&may"}))
        error = prefix + QStringLiteral("Missing parsing for implied definite article \"the\"");
    // A reading with "-cnst" must begin with "+" or "-", and one that begins with "+" must have
    // "-cnst". A leading "-" without "-cnst" is accepted.
    const QString withoutIds = DeleteGKIdsFromFootnote(r);
    const bool construct = withoutIds.contains(QStringLiteral("-cnst"));
    if (!construct && r.startsWith(u'+'))
        error = prefix + QStringLiteral("Missing Construct Indicator <") + withoutIds + u'>';
    if (construct && !r.startsWith(u'+') && !r.startsWith(u'-'))
        error = prefix + QStringLiteral("Contruct Error");

    QString parsing;
    for (const QString &footnote : footnotes) {
        if (!IsParsingFootNote(footnote))
            continue;
        const QString clean = DeleteGKIdsFromFootnote(footnote);
        // A footnote whose text already occurs in the collected parsing is not added again.
        if (!parsing.contains(clean))
            parsing += (parsing.isEmpty() ? QString() : QStringLiteral(" ")) + clean;
    }
    // Without a table the checks above still count; only the look-up is left out.
    if (State().Missing || parsing.isEmpty())
        return error;
    int strongsNo = 0, verbParsing = 0;
    ExtractStrongs(r, strongsNo, verbParsing);
    const int at = FindParsing(strongsNo, verbParsing, word, lineNo, r);
    if (at >= 0) {
        // A reference into the table, so the assignments below change the entry itself.
        QString &stored = State().Table[at].Parsing;
        if (stored.contains(u'*'))
            stored = parsing;
        else if (!stored.contains(parsing))
            stored += QStringLiteral(" *|* ") + parsing;
    }
    return error;
}

// Adds KTZ- tags beside particular parsings. The order matters: several rules act only while the
// line has no tag, so an earlier rule shuts out later ones. Most searches include the closing
// brace, so a footnote that has its tag no longer matches and a second run does not tag it twice.
QString ApplyTagRules(const QString &input)
{
    QString line = input;
    const bool tagged = line.contains(QStringLiteral("KTZ-"));
    if (!tagged && ContainsAll(line, {"%God", "0430"}))
        line = InsertTagAfter(line, QStringLiteral("nmp-pr-dei"), ConstructTag(line, "nmp"));
    // The line is tested afresh because the rule above may just have tagged it.
    if (!line.contains(QStringLiteral("KTZ-")) && ContainsAll(line, {"God", "0410"}))
        line = InsertTagAfter(line, QStringLiteral("nms-pr-dei"), ConstructTag(line, "nms"));
    if (!line.contains(QStringLiteral("KTZ-")) && ContainsAll(line, {"God", "0433"}))
        line = InsertTagAfter(line, QStringLiteral("nms-pr-dei"), ConstructTag(line, "nms"));
    if (line.contains(QStringLiteral("428")))
        line = Replaced(line, "{demons-pr-p}", "{demons-pr-p KTZ-demons-adj-cp}");
    if (line.contains(QStringLiteral("5002")))
        line = Replaced(line, "{qal-ptc-pass-ms-cnst}", "{qal-ptc-pass-ms-cnst KTZ-nms-cnst}");
    if (line.contains(QStringLiteral("Most High \\!<05945>\\! {nms-pr-dei}"))
        || line.contains(QStringLiteral("Almighty \\!<07706>\\! {nms-pr-dei}}")))
        line = Replaced(line, "}", " KTZ-nms}");
    if (!line.contains(QStringLiteral("KTZ-")) && ContainsAll(line, {"%Lord", "0136"}))
        line = InsertTagAfter(line, QStringLiteral("nmp-pr-dei"), ConstructTag(line, "nmp"));
    line = Replaced(line, "{n-pr-gent}", "{n-pr-gent KTZ-n-pr}");
    line = Replaced(line, "{qal-ptc-act}", "{qal-ptc-act-ms KTZ-qal-ptc-act}");
    line = Replaced(line, "{piel-ptc-act}", "{piel-ptc-act-ms KTZ-piel-ptc-act}");
    // Pronoun and adjective spellings end in the same form. The opening brace in the search keeps
    // the second rule off the tag the first has just written: "KTZ-demons-adj-fs}" has no brace
    // before "demons".
    if (line.contains(QStringLiteral("1931"))) {
        line = Replaced(line, "{demons-pr-3fs}", "{demons-pr-3fs KTZ-demons-adj-fs}");
        line = Replaced(line, "{demons-adj-fs}", "{demons-pr-3fs KTZ-demons-adj-fs}");
        line = Replaced(line, "{demons-pr-3ms}", "{demons-pr-3ms KTZ-demons-adj-ms}");
        line = Replaced(line, "{demons-adj-ms}", "{demons-pr-3ms KTZ-demons-adj-ms}");
    }
    if (line.contains(QStringLiteral("2088")))
        line = Replaced(line, "{demons-pr-3ms}", "{demons-pr-3ms KTZ-demons-adj-ms}");
    if (line.contains(QStringLiteral("2063")))
        line = Replaced(line, "{demons-pr-3fs}", "{demons-pr-3fs KTZ-demons-adj-fs}");
    if (line.contains(QStringLiteral("\\!<03478>\\!")))
        line = Replaced(line, "{n-pr-gent}", "{n-pr-gent KTZ-n-pr}");
    if (line.contains(QStringLiteral("03881")))
        line = Replaced(line, "{adj-mp-pr-gent}", "{adj-mp-pr-gent KTZ-adj-mp-gent}");
    // The catch-all for a "-pr" that is still untagged, so it has to come last: "{nms-pr}" becomes
    // "{nms-pr KTZ-n-pr}". The list holds the parsings that contain "-pr" but must not get this
    // tag.
    if (line.contains(QStringLiteral("-pr"))
        && !ContainsAny(line, {"KTZ-", "adj-pr-gent", "adj-mp-pr-gent", "0842", "n-pr-gent", "np-pr-gent", "demons-pr",
                               "interr-pr", "indef-pr", "pers-pr", "rel-pr", "n-pr ", "n-pr}"}))
        line = InsertTagAfter(line, QStringLiteral("-pr"), QStringLiteral(" KTZ-n-pr"));
    return line;
}

// Expands typed shorthand on the Hebrew lines and returns whether a line changed. The replacements
// depend on their order, since the last one turns every slash still left into "KTZ-".
bool UpdateParsingsAbbreviations(QStringList &lines)
{
    bool changed = false;
    for (QString &line : lines) {
        if (!Analytical::IsHebrewLine(line))
            continue;
        // The added blank lets "/v" at the very end of the line match "/v "; the trim below takes
        // it off again.
        QString s = line + u' ';
        s = Replaced(Replaced(s, "/v ", "{v.supra} "), "/v]", "{v.supra}]");
        s = s.trimmed();
        s = Replaced(s, "KTZ_", "KTZ-");
        if (s.contains(QStringLiteral("//"))) {
            qsizetype mark = s.indexOf(QStringLiteral(" //"));
            if (mark < 0)
                mark = s.indexOf(QStringLiteral("//"));
            // "//" repeats the footnote it stands in without its last hyphenated part: in
            // "{nms-cnst //}" the text before the mark is "nms-cnst", so the result is "{nms-cnst
            // KTZ-nms}".
            const qsizetype open = s.lastIndexOf(u'{', mark);
            QString footnote = s.mid(open + 1, mark - open - 1);
            const qsizetype dash = footnote.lastIndexOf(u'-');
            if (dash >= 0)
                s.replace(QStringLiteral("//"), QStringLiteral("KTZ-") + footnote.left(dash));
        }
        // The blank after "=" goes first, so "= 12" and "=12" both become "GK-12".
        s = Replaced(Replaced(s, "= ", "="), "=", "GK-");
        s = Replaced(s, "/", "KTZ-");
        if (s != line) {
            line = s;
            changed = true;
        }
    }
    return changed;
}

// Brings all lines of a note up to date in place and returns true when a reading has an error, not
// when a line changed.
bool UpdateParsings(QStringList &lines)
{
    TState &state = State();
    if (!state.Loaded) {
        const QString fileName = InterlinerarFilepath(ParsingFileName);
        state.Missing = !LoadParsingTable(fileName);
        state.Loaded = true;
        if (state.Missing)
            ReportMissingTable(fileName);
    }
    UpdateParsingsAbbreviations(lines);
    bool anyError = false;
    for (int i = 0; i < lines.size(); ++i) {
        if (!Analytical::IsHebrewLine(lines[i])) {
            lines[i] = TidyPlainLine(lines[i]);
            continue;
        }
        // The first Hebrew line without a parsing ends the work. The lines after it are neither
        // tidied nor checked, though their shorthand has already been expanded.
        if (!IsParsing(lines[i]))
            break;
        // The marks must stand outside the word's codes before the look-up, because FindParsing
        // strips "!" only at the very start of the word.
        QString line = FormatHebrewLinePrefixesAndSuffixesExternal(lines[i]);
        const qsizetype cut = line.indexOf(ErrorMark);
        if (cut >= 0)
            line.truncate(cut);
        line = ApplyTagRules(line);
        // A bracket begins the Qere, which is checked as a reading of its own, so one line can
        // collect two errors. "!!" is removed from the checked copy only; the stored line keeps
        // it.
        const qsizetype bracket = line.indexOf(u'[');
        QString main = bracket >= 0 ? line.left(bracket) : line;
        main.remove(QStringLiteral("!!"));
        QString errors = UpdateParsingFromLine(main, i);
        if (bracket >= 0)
            errors += UpdateParsingFromLine(Analytical::GetQereReading(line), i);
        if (!errors.isEmpty())
            anyError = true;
        lines[i] = line + errors;
    }
    return anyError;
}

QString DeleteHebrewFootnoteComments(const QString &text) { return Analytical::DeleteHebrewFootnoteComments(text); }
bool IsParsing(const QString &line) { return Analytical::IsParsing(line); }
bool ExtractFootnotes(const QString &line, QStringList &footnotes) { return Analytical::ExtractFootnotes(line, footnotes); }
QString DeleteGKIdsFromFootnote(const QString &text) { return Analytical::DeleteGKIdsFromFootnote(text); }

// Goes by the second character: "{nms}" is a parsing, "{Nms}" and "{*" are not.
bool IsParsingFootNote(const QString &footnote) { return footnote.size() >= 2 && IsLowerOrDigit(footnote[1]); }

// Returns everything from the start of the line through the second "\^", so marks before the word
// stay on it, or an empty text when there are not two codes. Blanks become underscores so that the
// word is a single token in the table file: "+\^ab cd\^ x" gives "+\^ab_cd\^".
QString ExtractHebrew(const QString &line)
{
    const QString code = QStringLiteral("\\^");
    const qsizetype first = line.indexOf(code);
    if (first < 0)
        return QString();
    const qsizetype second = line.indexOf(code, first + code.size());
    if (second < 0)
        return QString();
    return line.left(second + code.size()).replace(u' ', u'_');
}

// Takes the first two runs of digits before the first "{"; a missing one stays 0. "<0559> <08799>
// {" gives 559 and 8799, as leading zeros drop out in the conversion.
void ExtractStrongs(const QString &line, int &strongsNo, int &verbParsing)
{
    strongsNo = verbParsing = 0;
    const qsizetype brace = line.indexOf(u'{');
    const QString head = brace >= 0 ? line.left(brace) : line;
    int found = 0;
    for (qsizetype i = 0; i < head.size() && found < 2;) {
        // isDigit also accepts digits of other scripts. The second test skips those, so the inner
        // loop below always moves forward by at least one character.
        if (!head[i].isDigit() || head[i].unicode() > u'9') {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < head.size() && head[end] >= u'0' && head[end] <= u'9')
            ++end;
        const int value = head.mid(i, end - i).toInt();
        (found == 0 ? strongsNo : verbParsing) = value;
        ++found;
        i = end;
    }
}

int HebrewMorphologicalCount(const QString &word)
{
    if (word.trimmed().isEmpty())
        return 0;
    // Double colons are no separators and go first: "ab:cd::e" becomes "ab:cde", with one colon
    // and so two parts.
    return int(QString(word).remove(QStringLiteral("::")).count(u':')) + 1;
}

namespace {

// Each mark inside the Hebrew word's codes and outside them: "?" after the
// word, "!" and "@" before it.
const std::pair<const char *, const char *> InsideAndOutsideMarks[] = {{"?\\^", "\\^?"}, {"\\^!", "!\\^"}, {"\\^@", "@\\^"}};

// Both directions use the same pairs, read one way or the other. Outwards, "\^!ab?\^" becomes
// "!\^ab\^?". Runs of blanks are reduced as well, even when no mark moves.
QString MovePrefixesAndSuffixes(const QString &line, bool external)
{
    QString s = line;
    for (const auto &[internal, outside] : InsideAndOutsideMarks)
        s = external ? Replaced(s, internal, outside) : Replaced(s, outside, internal);
    return Collapse(s);
}

} // namespace

QString FormatHebrewLinePrefixesAndSuffixesExternal(const QString &line) { return MovePrefixesAndSuffixes(line, true); }

QString FormatHebrewLinePrefixesAndSuffixesInternal(const QString &line) { return MovePrefixesAndSuffixes(line, false); }

// Describes an entry for display. For a line kept as written it shows the number -1 but not the
// kept text.
QString ParsingEntryToString(int position, const TParsingEntry &entry)
{
    return QStringLiteral("Id=") + QString::number(position) + QStringLiteral(" Strongs No=") + QString::number(entry.StrongsNo)
           + QStringLiteral(" Verb Parsing=") + QString::number(entry.VerbParsing) + QStringLiteral(" Hebrew=")
           + entry.HebrewWord + QStringLiteral(" Parsing=") + entry.Parsing;
}

} // namespace CCAT
