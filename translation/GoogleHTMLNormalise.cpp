/*
 * Brings raw HTML into a regular form in which a command or a run of text stands on a line of its
 * own, with characters outside ASCII written as numeric references.
 * PrepareEnglishHTMLFileForProcessing runs the steps in a fixed order on one line list that they
 * change in place. The first steps look inside raw lines; once FormatHTMLCommandsOntoSeparateLines
 * has split them, the later ones compare neighbouring lines and depend on that split. Steps that
 * delete lines mostly walk from the end, so that indexes still to be visited stay valid. What was
 * changed is reported through the translation log.
 */
#include "translation/GoogleHTMLNormalise.h"

#include "builders/Html2kyvEntities.h"
#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/UniCode.h"
#include "translation/GoogleHTMLTranslateFormatter.h"
#include "translation/LanguageTranslationMarkers.h"
#include "translation/LanguageTranslationPublisher.h"
#include "translation/LanguageTranslationTool.h"

#include <QList>
#include <QPair>
#include <QRegularExpression>

#include <algorithm>
#include <utility>
#include <vector>

namespace GoogleHTMLTranslateFormatter {

namespace {

using TPair = QPair<QString, QString>;

void Log(const QString &Text) { LanguageTranslationTool::LogMessage(Text); }
void LogCount(const QString &Text, int Count)
{
    if (Count > 0)
        Log(Text + QString::number(Count));
}

// The opening part stops inside the attribute, so it matches whatever language is named; the rest
// of the command up to its ">" is found separately when the pair is removed.
const TPair &SpuriousSpan()
{
    static const TPair span{QStringLiteral("<span lang=\""), QStringLiteral("</span>")};
    return span;
}

// Whole sequences to replace, not pairs. The second one rejoins a possessive "s" with its
// apostrophe when the office suite gave the apostrophe font commands of its own.
const QList<TPair> &OfficeReplacements()
{
    static const QList<TPair> table{
        {QStringLiteral("<span class=\"apple-converted-space\">&#160;</span>"), QStringLiteral(" ")},
        {QStringLiteral("</FONT></FONT><FONT FACE=\"Times New Roman, serif\"><FONT SIZE=4>&rsquo;</FONT></FONT>"
                        "<FONT FACE=\"Times New Roman, serif\"><FONT SIZE=4>s"),
         QStringLiteral("&rsquo;s")}};
    return table;
}

// Complete opening commands with their closing ones. They are compared with a whole line, so
// another attribute or another order of attributes does not match.
const QList<TPair> &RadioScriptCommands()
{
    static const QList<TPair> table{{"<SPAN LANG=\"en-US\">", "</SPAN>"},
                                    {"<SPAN STYLE=\"text-decoration: none\">", "</SPAN>"},
                                    {"<FONT FACE=\"Times New Roman, serif\">", "</FONT>"},
                                    {"<FONT SIZE=1>", "</FONT>"},
                                    {"<FONT SIZE=2>", "</FONT>"},
                                    {"<FONT SIZE=3>", "</FONT>"},
                                    {"<FONT SIZE=4>", "</FONT>"}};
    return table;
}

// The order matters, as each pair works on the result of those before it. "&#8230;" first becomes
// the character so that the blanks around it can be removed, and the last pair writes it back:
// "wait &#8230; now" goes through "wait … now", "wait… now" and "wait…now" to "wait&#8230;now".
// The longer " . . . " must come before ". . . ", which would otherwise match inside it.
const QList<TPair> &MachineTranslationFixes()
{
    static const QList<TPair> table{{"( ", "("},
                                    {"$$", ""},
                                    {" . . . ", QStringLiteral("…")},
                                    {". . . ", QStringLiteral("… ")},
                                    {" \".", ".\""},
                                    {QStringLiteral(" ”."), QStringLiteral(".”")},
                                    {" - ", QStringLiteral(" — ")},
                                    {" / ", "/"},
                                    {"&amp;", "&"},
                                    {"&#8230;", QStringLiteral("…")},
                                    {QStringLiteral(" …"), QStringLiteral("…")},
                                    {QStringLiteral("… "), QStringLiteral("…")},
                                    {QStringLiteral("…"), "&#8230;"}};
    return table;
}

// Beginnings of commands that may stand inside a word, such as a raised note number. Entries that
// end within an attribute value cover every value starting that way.
const QStringList &IgnoredCommands()
{
    static const QStringList table{"<br />", "<span class=\"superscript", "<span class=\"CharOverride-",
                                   "<sup>",  "<sub>",                     "<a class=\"ftn_link"};
    return table;
}

// Brings different spellings of one character to a single form: the named quotes become numeric
// references, and both forms of the no-break space become a plain blank. The pairs run in order,
// each over the result of the one before.
const QList<TPair> &CodeStandardisation()
{
    static const QList<TPair> table{{"*;*", ";"},          {"*:*", ":"},          {"*,*", ","},
                                    {"*.*", "."},          {"*?*", "?"},          {"*!*", "!"},
                                    {"'", "&#8217;"},      {"&nbsp;", " "},       {"&#160;", " "},
                                    {"&lsquo;", "&#8216;"}, {"&rsquo;", "&#8217;"}, {"&ldquo;", "&#8220;"},
                                    {"&rdquo;", "&#8221;"}, {"&acirc;", "&#226;"},  {"&ecirc;", "&#234;"},
                                    {"&ocirc;", "&#244;"},  {"&quot;", "\""},       {"&quot*;*", "\""},
                                    {">", "&gt;"},         {"<", "&lt;"},         {"\t", "&#9;"}};
    return table;
}

// The translation service writes "&" as "&amp;" in what it gives back. An
// English page on its way to the service keeps the reference (decoded there,
// it would stand in the work file as a bare "&"), and so does the merge: the
// reference is the article's text and reaches the published page as it is.
enum class TAmpersand { Decode, KeepEscaped };

// Declared ahead because the pipeline calls it before its definition further down.
void FixTranslationErrors(TStringList &Lines, TAmpersand Ampersand);

bool IsCommandLine(const QString &Line) { return IsHtmlCommand(Line); }
bool IsTextLine(const QString &Line) { return !IsHtmlCommand(Line); }

// True for a token without a single letter or digit, such as "," or "”). An empty token is not
// punctuation, and neither is a numeric reference like "&#8221;", because of its digits.
bool IsPunctuation(const QString &Token)
{
    if (Token.isEmpty())
        return false;
    for (QChar c : Token)
        if (UniCode::IsAlphaNumeric(c))
            return false;
    return true;
}

// Leading blanks are skipped, so ", he said" and " , he said" both give ",". A line of blanks
// gives an empty string.
QString FirstToken(const QString &Line)
{
    const QStringList tokens = Line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return tokens.isEmpty() ? QString() : tokens.first();
}

// The place for a log message: the position counted from 1 and up to 80 characters from there.
QString Around(const QString &Line, qsizetype Position)
{
    return QString::number(Position + 1) + QStringLiteral("   ") + Line.mid(Position, 80);
}

} // namespace

// ---- the pipeline ---------------------------------------------------------------------------

void PrepareEnglishHTMLFileForProcessing(TStringList &Lines, const QString &ModuleAbr)
{
    // This has to come before the split into lines, as an opening command and its closing one are
    // looked for within the same line.
    DeleteOrReplaceSpuriousCommands(Lines);
    FixTranslationErrors(Lines, TAmpersand::KeepEscaped);
    // The starting count is taken after the two steps that replace text on purpose, so the
    // difference logged at the end belongs to the steps from here on.
    const int before = CountDataCharactersInHTMLFile(Lines);
    // Needs the raw lines too: whether a command sits inside a word shows only while the letters
    // on both sides are on its line.
    FixHtmlCommandsEmbeddedInWords(Lines, ModuleAbr);
    FormatHTMLCommandsOntoSeparateLines(Lines);
    TStringList deleted;
    DeleteRedunantHtmlCommands(Lines, deleted, ModuleAbr);
    FixHtmlLanguageSpans(Lines);
    FixHTMLMarkupEndCommands(Lines);
    FixHTMLMarkupBeginCommands(Lines);
    // The step for closing markup can delete a line of punctuation, which may leave just one line
    // between a span's commands, so the spans are checked a second time.
    FixHtmlLanguageSpans(Lines);
    // Merging takes out the commands between two pieces of text and leaves them as neighbours,
    // which the next step then joins into one line.
    FixHtmlMergeConsecutiveCommands(Lines);
    FixHTMLTextOntoSingleLine(Lines);
    ProcessHtmlMetaCharacters(Lines);
    // The step before turned references into characters; here those outside ASCII go back to
    // references, so named and numeric spellings end alike: "&eacute;" becomes "é" and then
    // "&#233;".
    for (int i = 0; i < Lines.Count(); ++i) {
        const QString coded = WriteAsHTMLCodes(Lines[i]);
        if (coded != Lines[i])
            Lines.Put(i, coded);
    }
    // The counts are only reported; a difference does not undo any step.
    const int after = CountDataCharactersInHTMLFile(Lines);
    if (after < before)
        Log(QStringLiteral("Letters dropped: ") + QString::number(before - after));
    else if (after > before)
        Log(QStringLiteral("Letters added: ") + QString::number(after - before));
}

void FixHtmlTextMarkupBeforeProcessing(TStringList &Lines)
{
    // Keeps a marked word apart from the word that starts the next line: "<b>Note</b>" followed by
    // "this" makes the second line " this", while ", this" stays as it is. A line ends with at
    // most one of the three commands, so at most one blank is added.
    for (int i = 0; i + 1 < Lines.Count(); ++i)
        for (const char *command : {"</b>", "</i>", "</u>"}) {
            if (!Lines[i].endsWith(QLatin1String(command), Qt::CaseInsensitive))
                continue;
            const QString &next = Lines[i + 1];
            if (next.isEmpty() || next.startsWith(QLatin1Char(' ')) || IsCommandLine(next) ||
                IsPunctuation(FirstToken(next)))
                continue;
            Lines.Put(i + 1, QLatin1Char(' ') + next);
        }
}

// ---- spurious commands and the service's errors -----------------------------------------------

int DeleteOrReplaceSpuriousCommand(QString &Line, const QString &Opening, const QString &Closing)
{
    // Each pass removes one pair and searches again from the start of the line; as the line gets
    // shorter every time, the loop ends. In "<span lang="en">Hi</span>" the opening command runs
    // from 0 to 15 and the closing one starts at 18, which leaves "Hi".
    int removed = 0;
    for (;;) {
        const qsizetype open = Line.indexOf(Opening, 0, Qt::CaseInsensitive);
        if (open < 0)
            return removed;
        const qsizetype close = Line.indexOf(Closing, open, Qt::CaseInsensitive);
        // Without a closing command the opening one stays and the line is given up, since the next
        // search would find the same place again. Pairs removed before it remain removed and
        // counted.
        if (close < 0) {
            Log(QStringLiteral("*** DeleteOrReplaceSpurious: Missing Language HTML end command at ") + Around(Line, open));
            return removed;
        }
        // The ">" must come before the closing command; otherwise the opening one is incomplete,
        // and cutting up to that ">" would take text with it.
        const qsizetype end = Line.indexOf(QLatin1Char('>'), open);
        if (end < 0 || end > close) {
            Log(QStringLiteral("*** DeleteOrReplaceSpurious: Missing Language HTML end marker at ") + Around(Line, open));
            return removed;
        }
        // The closing command goes first because it lies further right, so the positions of the
        // opening one still hold.
        Line.remove(close, Closing.size());
        Line.remove(open, end + 1 - open);
        ++removed;
    }
}

int DeleteOrReplaceSpuriousCommands(TStringList &Lines)
{
    const int before = CountDataCharactersInHTMLFile(Lines);
    int count = 0;
    for (int i = 0; i < Lines.Count(); ++i) {
        QString text = Lines[i];
        // The office table spells the apostrophe "&rsquo;", so the numeric form is changed to it
        // before the table is applied.
        text.replace(QLatin1String("&#8217;"), QLatin1String("&rsquo;"));
        count += DeleteOrReplaceSpuriousCommand(text, SpuriousSpan().first, SpuriousSpan().second);
        for (const TPair &replacement : OfficeReplacements()) {
            text.replace(replacement.first, replacement.second, Qt::CaseInsensitive);
            if (text != Lines[i])
                ++count;
        }
        if (text != Lines[i])
            Lines.Put(i, text);
    }
    LogCount(QStringLiteral("Spurious HTML commands deleted/replaced "), count);
    Log(QStringLiteral("Letter Count Before: ") + QString::number(before) + QStringLiteral(" After: ") +
        QString::number(CountDataCharactersInHTMLFile(Lines)));
    return count;
}

// Closes the gap in a verse reference: "John 3: 16" becomes "John 3:16". Both neighbours must be
// digits, so "He said: 16" keeps its blank.
QString FormatVerseNumbers(const QString &Text)
{
    QString text = Text;
    // From right to left, so that a removal does not shift what is still to be checked. The limits
    // keep i - 1 and i + 2 inside the text, and a text of fewer than four characters is not
    // touched.
    for (qsizetype i = text.size() - 3; i >= 1; --i)
        if (text[i] == QLatin1Char(':') && text[i + 1] == QLatin1Char(' ') && text[i - 1].isDigit() &&
            text[i + 2].isDigit())
            text.remove(i + 1, 1);
    return text;
}

namespace {

// The verse references are closed up first, then the table runs over the result. With KeepEscaped
// the pair that decodes "&amp;" is passed over and the others still apply.
QString FixTextRun(const QString &Text, TAmpersand Ampersand)
{
    static const QString escaped = QStringLiteral("&amp;");
    QString text = FormatVerseNumbers(Text);
    for (const TPair &fix : MachineTranslationFixes())
        if (Ampersand == TAmpersand::Decode || fix.first != escaped)
            text.replace(fix.first, fix.second);
    return text;
}

// The fixes act on text only. A raw page holds text on the same line as its
// commands ("<p>a - b</p>"); such a line is fixed run by run between its
// commands, which stay as they are, so that the text gets the same fixes
// now as it gets once it stands on a line of its own (a second run of the
// pipeline then finds nothing left to fix). A line of text alone is fixed
// as a whole; an unclosed "<" keeps the rest of its line untouched.
void FixTranslationErrors(TStringList &Lines, TAmpersand Ampersand)
{
    for (int i = 0; i < Lines.Count(); ++i) {
        const QString &line = Lines[i];
        QString fixed;
        if (!line.contains(QLatin1Char('<'))) {
            fixed = FixTextRun(line, Ampersand);
        } else {
            // The index "at" marks the first character not yet copied. A pass copies the text
            // before the next command in its fixed form and then the command unchanged, so a
            // pattern that is interrupted by a command is not matched.
            qsizetype at = 0;
            while (at < line.size()) {
                const qsizetype lt = line.indexOf(QLatin1Char('<'), at);
                if (lt < 0) {
                    fixed += FixTextRun(line.mid(at), Ampersand);
                    break;
                }
                if (lt > at)
                    fixed += FixTextRun(line.mid(at, lt - at), Ampersand);
                const qsizetype gt = line.indexOf(QLatin1Char('>'), lt);
                if (gt < 0) {
                    fixed += line.mid(lt);
                    break;
                }
                fixed += line.mid(lt, gt + 1 - lt);
                at = gt + 1;
            }
        }
        if (fixed != line)
            Lines.Put(i, fixed);
    }
}

} // namespace

// An "&amp;" of the article is text that stays escaped to the published
// page (decoded, the page would hold a bare "&").
void FixGoogleTranslationErrors(TStringList &Lines) { FixTranslationErrors(Lines, TAmpersand::KeepEscaped); }

// ---- commands inside words -------------------------------------------------------------------

bool IsIgnoreCommand(const QString &Command)
{
    // Compares beginnings without regard to case, which lets a command with further attributes
    // match its shorter entry.
    for (const QString &ignored : IgnoredCommands())
        if (Command.startsWith(ignored, Qt::CaseInsensitive))
            return true;
    return false;
}

int FixHtmlCommandsEmbeddedInWords(TStringList &Lines, const QString &)
{
    int openCorrected = 0, openSkipped = 0, closeCorrected = 0, closeSkipped = 0;
    // This flag lives across lines, while lt is reset for each one. A command broken over two
    // lines is therefore not moved and leaves the flag set until a later command is complete on
    // its line.
    bool open = false;
    for (int i = 0; i < Lines.Count(); ++i) {
        QString line = Lines[i];
        qsizetype lt = -1;
        for (qsizetype k = 0; k < line.size(); ++k) {
            if (line[k] == QLatin1Char('<')) {
                lt = k;
                open = true;
                continue;
            }
            if (line[k] != QLatin1Char('>') || lt < 0)
                continue;
            open = false;
            const qsizetype start = lt, end = k;
            lt = -1;
            // Only a command with a letter or digit directly on both sides splits a word; at
            // either end of the line there is no such neighbour.
            if (start == 0 || end + 1 >= line.size() || !UniCode::IsAlphaNumeric(line[start - 1]) ||
                !UniCode::IsAlphaNumeric(line[end + 1]))
                continue;
            const QString command = line.mid(start, end + 1 - start);
            if (IsIgnoreCommand(command))
                continue;
            const bool closing = command.size() > 1 && command[1] == QLatin1Char('/');
            QString without = line;
            without.remove(start, command.size());
            // An opening command moves left to the start of the word: "a wo<b>rd" has it at 4, the
            // search goes back to 2, and the result is "a <b>word". If the word reaches the start
            // of the line, the command stays and is counted as skipped.
            if (!closing) {
                qsizetype w = start;
                while (w > 0 && UniCode::IsAlphaNumeric(without[w - 1]))
                    --w;
                if (w == 0) {
                    ++openSkipped;
                    continue;
                }
                without.insert(w, command);
                ++openCorrected;
            } else {
                // A closing command moves right to the end of the word: "<i>wo</i>rd x" becomes
                // "<i>word</i> x". If the word runs to the end of the line, the command stays and
                // is counted as skipped.
                qsizetype w = start;
                while (w < without.size() && UniCode::IsAlphaNumeric(without[w]))
                    ++w;
                if (w >= without.size()) {
                    ++closeSkipped;
                    continue;
                }
                without.insert(w, command);
                ++closeCorrected;
            }
            // The new line is as long as the old one, so k remains valid. A command moved right
            // may be met again, but no letter follows it now and it is not moved twice.
            line = without;
        }
        if (line != Lines[i])
            Lines.Put(i, line);
    }
    if (open)
        Log(QStringLiteral("*** Opening HTML indictaor but no closing one"));
    Log(QStringLiteral("Embedded Closing HTML commands corrected ") + QString::number(closeCorrected));
    Log(QStringLiteral("Embedded Closing HTML commands skipped ") + QString::number(closeSkipped));
    Log(QStringLiteral("Embedded Opening HTML commands corrected ") + QString::number(openCorrected));
    Log(QStringLiteral("Embedded Opening HTML commands skipped ") + QString::number(openSkipped));
    // The skipped commands are part of the result, so it tells how many were found inside words,
    // not how many were moved.
    return openCorrected + openSkipped + closeCorrected + closeSkipped;
}

// ---- commands on lines of their own ----------------------------------------------------------

QString FixHTMLMetaCharacters(const QString &Line, int &OpeningCount, int &ClosingCount, int LineNumber)
{
    // Takes a command out of the middle of a numeric reference, which would be cut in two when the
    // lines are split. "&#82<b>17;" becomes "<b>&#8217;" and "&#82</b>17;" becomes "&#8217;</b>":
    // an opening command goes before the character, a closing one after it.
    QString line = Line;
    for (qsizetype at = line.indexOf(QLatin1String("&#")); at >= 0; at = line.indexOf(QLatin1String("&#"), at + 2)) {
        const qsizetype semi = line.indexOf(QLatin1Char(';'), at);
        if (semi < 0) {
            IOLib::SignalContinue(
                QStringLiteral("GoogleHTMLTranslateFormatter.FixHTMLMetaCharacters: Improperly coded HTML character <") +
                line.mid(qMax<qsizetype>(0, at - 5), 20) + QStringLiteral("> at ") + QString::number(LineNumber));
            // No ";" follows from here on, so later references in the line cannot be complete
            // either.
            break;
        }
        const QString entity = line.mid(at, semi + 1 - at);
        const qsizetype lt = entity.indexOf(QLatin1Char('<'));
        const qsizetype gt = entity.indexOf(QLatin1Char('>'), lt + 1);
        if (lt < 0 || gt < 0)
            continue;
        const QString command = entity.mid(lt, gt + 1 - lt);
        QString bare = entity;
        bare.remove(lt, command.size());
        if (!entity.contains(QLatin1Char('/'))) {
            line.replace(at, entity.size(), command + bare);
            ++OpeningCount;
        } else {
            line.replace(at, entity.size(), bare + command);
            ++ClosingCount;
        }
    }
    return line;
}

// Every head is joined, not only the first: a job of web articles combines
// whole pages, each with its own head, and a head left over lines would send
// its title and the indents between its commands to the translator as text.
void FormatHTMLHeadCommandToSingleLine(TStringList &Lines)
{
    for (int head = 0; head < Lines.Count(); ++head) {
        if (!Lines[head].contains(QLatin1String("<head>"), Qt::CaseInsensitive))
            continue;
        QString joined = Lines[head];
        int last = head;
        // The join ends at the line with the closing command or, when there is none, at the last
        // line of the list.
        while (!Lines[last].contains(QLatin1String("</head>"), Qt::CaseInsensitive) && last + 1 < Lines.Count()) {
            ++last;
            // The blanks between the head's commands are no text of the page.
            if (!Lines[last].trimmed().isEmpty())
                joined += QLatin1Char(' ') + Lines[last].trimmed();
        }
        // The joined lines go from the last upwards, so head and the indexes in between stay
        // valid.
        for (int i = last; i > head; --i)
            Lines.Delete(i);
        Lines.Put(head, joined);
    }
}

void FormatHTMLCommandsOntoSeparateLines(TStringList &Lines)
{
    // Both counters run over the whole list and are filled by FixHTMLMetaCharacters, which must
    // see a line before it is split.
    int opening = 0, closing = 0;
    TStringList out;
    for (int i = 0; i < Lines.Count(); ++i) {
        const QString line = FixHTMLMetaCharacters(Lines[i], opening, closing, i);
        QString piece;
        // The piece collects either a command, starting with "<", or text. A ">" closes it only in
        // the first case; in text it is written as "&gt;", so "<p>a > b</p>" gives "<p>", "a &gt;
        // b" and "</p>".
        for (QChar c : line) {
            if (c == QLatin1Char('<')) {
                if (!piece.isEmpty())
                    out.Add(piece);
                piece = c;
            } else if (c == QLatin1Char('>') && piece.startsWith(QLatin1Char('<'))) {
                // Blanks inside the brackets are trimmed, so "<p >" becomes "<p>" and the later
                // comparisons with whole commands can match.
                out.Add(QLatin1Char('<') + WriteAsHTMLCodes(piece.mid(1)).trimmed() + QLatin1Char('>'));
                piece.clear();
            } else if (c == QLatin1Char('>')) {
                piece += QLatin1String("&gt;");
            } else {
                piece += c;
            }
        }
        // What is left at the end of the line is kept as it stands, including a command that was
        // not closed.
        if (!piece.isEmpty())
            out.Add(piece);
    }
    Lines.Assign(out);
    FormatHTMLHeadCommandToSingleLine(Lines);
    LogCount(QStringLiteral("Embedded Closing HTML commands in Meta characters corrected "), closing);
    LogCount(QStringLiteral("Embedded Opening HTML commands in Meta characters corrected "), opening);
}

// ---- empty and spurious commands ---------------------------------------------------------------

int DeleteRedunantHtmlCommand(TStringList &Lines, TStringList &DeletedCodes, const QString &Opening,
                              const QString &Closing, int &RejoinCount)
{
    int deleted = 0;
    // Starting from the last opening command takes a pair nested in another of the same kind
    // first, so the next closing command is not yet claimed by the outer one.
    for (int i = Lines.Count() - 1; i >= 0; --i) {
        if (Lines[i].trimmed().compare(Opening, Qt::CaseInsensitive) != 0)
            continue;
        int close = i + 1;
        while (close < Lines.Count() && Lines[close].trimmed().compare(Closing, Qt::CaseInsensitive) != 0)
            ++close;
        // An opening command with no closing one after it stays where it is.
        if (close >= Lines.Count())
            continue;
        Lines.Delete(close);
        if (close + 1 < Lines.Count() && IsTextLine(Lines[close]) && IsTextLine(Lines[close + 1])) {
            Lines.Put(close, Lines[close] + QLatin1Char(' ') + Lines[close + 1]);
            Lines.Delete(close + 1);
            ++RejoinCount;
        }
        // The opening command is deleted after the closing one; deleted first, it would have moved
        // the closing command's index.
        Lines.Delete(i);
        ++deleted;
    }
    // The opening command is recorded once per call, however many pairs were deleted.
    if (deleted > 0)
        DeletedCodes.Add(Opening);
    return deleted;
}

int DeleteRedunantHtmlCommands(TStringList &Lines, TStringList &DeletedCodes, const QString &)
{
    int count = 0;
    // Going backwards also clears nested empty commands: in "<b>", "<i>", "</i>", "</b>" the inner
    // pair goes first, which makes the outer two neighbours when i reaches them.
    for (int i = Lines.Count() - 2; i >= 0; --i) {
        // Deleting two lines can leave i on the last line, where there is no next one to compare.
        if (i + 1 >= Lines.Count())
            continue;
        const QString &first = Lines[i];
        const QString &next = Lines[i + 1];
        // A closing paragraph command is passed over, so empty paragraphs survive.
        if (!IsCommandLine(first) || !next.startsWith(QLatin1String("</")) || next == QLatin1String("<p>") ||
            next == QLatin1String("</p>"))
            continue;
        // With its slash removed, the closing command can be compared directly with the command of
        // the line before, whose attributes do not matter.
        QString closingName = GetHTMLCommand(next);
        closingName.remove(1, 1);
        if (GetHTMLCommand(first).compare(closingName, Qt::CaseInsensitive) != 0)
            continue;
        // Recorded before the deletions, because first refers to a line in the list.
        DeletedCodes.Add(first);
        Lines.Delete(i + 1);
        Lines.Delete(i);
        ++count;
    }
    LogCount(QStringLiteral("Redundant HTML commands deleted "), count);
    int spurious = 0, rejoined = 0;
    // These pairs go even when there is text between them, and only for a radio script, where such
    // fonts and spans count as clutter.
    if (LanguageTranslationTool::IsRadioScript()) {
        for (const TPair &pair : RadioScriptCommands())
            spurious += DeleteRedunantHtmlCommand(Lines, DeletedCodes, pair.first, pair.second, rejoined);
        LogCount(QStringLiteral("Spurious HTML commands deleted "), spurious);
        LogCount(QStringLiteral("Text Commands rejoined "), rejoined);
    }
    return count + spurious;
}

int FixHtmlLanguageSpans(TStringList &Lines)
{
    int count = 0;
    // Handles spans that were spread over several raw lines and so escaped the removal within one
    // line. Only a span with exactly one line between its commands is dissolved; that line stays.
    for (int i = Lines.Count() - 3; i >= 0; --i) {
        if (i + 2 >= Lines.Count() || !Lines[i].startsWith(QLatin1String("<span lang=")) ||
            Lines[i + 2] != QLatin1String("</span>"))
            continue;
        Lines.Delete(i + 2);
        Lines.Delete(i);
        ++count;
    }
    LogCount(QStringLiteral("Spurious Language Spans deleted "), count);
    return count;
}

// ---- markup around text -----------------------------------------------------------------------

void FixHTMLMarkupEndCommands(TStringList &Lines)
{
    for (const char *command : {"</b>", "</i>", "</u>"})
        for (int i = Lines.Count() - 2; i >= 1; --i) {
            if (i + 1 >= Lines.Count() || Lines[i].compare(QLatin1String(command), Qt::CaseInsensitive) != 0)
                continue;
            // A copy, since the list is changed below while the text is still needed.
            const QString next = Lines[i + 1];
            const QString token = FirstToken(next);
            // Punctuation after the markup moves inside it: "Amen", "</i>", ", he said" becomes
            // "Amen,", "</i>", " he said". If nothing but blanks remains of the following line,
            // that line is deleted.
            if (IsPunctuation(token) && IsTextLine(next)) {
                QString rest = next;
                rest.remove(rest.indexOf(token), token.size());
                Lines.Put(i - 1, Lines[i - 1] + token);
                if (rest.trimmed().isEmpty())
                    Lines.Delete(i + 1);
                else
                    Lines.Put(i + 1, rest);
            } else if (IsTextLine(next) && token.size() > 1 && !next.startsWith(QLatin1Char(' '))) {
                Lines.Put(i + 1, QLatin1Char(' ') + next);
            }
        }
}

void FixHTMLMarkupBeginCommands(TStringList &Lines)
{
    for (const char *command : {"<b>", "<i>", "<u>"})
        for (int i = Lines.Count() - 2; i >= 1; --i) {
            if (Lines[i].compare(QLatin1String(command), Qt::CaseInsensitive) != 0)
                continue;
            const QString &before = Lines[i - 1];
            const QString &after = Lines[i + 1];
            // A line that already ends with a blank keeps it, so that a
            // second run finds nothing more to do.
            if (IsTextLine(before) && IsTextLine(after) && !after.isEmpty() && !after.startsWith(QLatin1Char(' ')) &&
                !before.endsWith(QLatin1Char(' ')))
                Lines.Put(i - 1, before + QLatin1Char(' '));
        }
}

int FixHtmlMergeConsecutiveCommands(TStringList &Lines)
{
    int count = 0;
    // Backwards, so that a chain becomes one command: in three bold pieces the last two merge
    // first and then the first joins them. From the front, the second merge would find two lines
    // of text where it expects one.
    for (int i = Lines.Count() - 4; i >= 0; --i) {
        if (i + 3 >= Lines.Count())
            continue;
        const QString &line = Lines[i];
        // A paragraph begins a paragraph whatever its attributes (an office
        // suite writes each one with its style): consecutive ones stay apart.
        if (!IsCommandLine(line) || IsNewHTMLParagraph(line) || line == QLatin1String("</p>"))
            continue;
        // Only the command's first word is used, as a closing command has no attributes: "<span
        // class="x">" gives "</span". The reopened command, however, must begin with the whole
        // opening line, so two spans of different classes stay apart.
        QString closing = FirstToken(line);
        closing.insert(1, QLatin1Char('/'));
        if (!Lines[i + 2].startsWith(closing) ||
            !Lines[i + 3].startsWith(line))
            continue;
        // The later line goes first so that i + 2 still points to the closing command.
        Lines.Delete(i + 3);
        Lines.Delete(i + 2);
        ++count;
    }
    LogCount(QStringLiteral("Commands Merged "), count);
    return count;
}

int FixHTMLTextOntoSingleLine(TStringList &Lines)
{
    // Each run of text lines becomes its first line. Between two non-empty
    // lines of a run a blank is put when neither side has one there; empty
    // lines add nothing. A run is joined in one pass into a string of its
    // final size (joining pair by pair copied the growing line at every join:
    // a whole book as one paragraph took seconds), and the emptied lines are
    // taken out in one pass at the end.
    int count = 0;
    std::vector<bool> joined;
    for (int first = 0; first + 1 < Lines.Count(); ++first) {
        if (!IsTextLine(Lines[first]) || !IsTextLine(Lines[first + 1]))
            continue;
        int last = first + 1;
        while (last + 1 < Lines.Count() && IsTextLine(Lines[last + 1]))
            ++last;
        qsizetype size = 0;
        for (int i = first; i <= last; ++i)
            size += Lines[i].size() + 1;
        QString line;
        line.reserve(size);
        bool endsWithBlank = true;   // nothing before the run's first non-empty line
        for (int i = first; i <= last; ++i) {
            const QString &part = Lines[i];
            if (part.isEmpty())
                continue;
            if (!endsWithBlank && !part.startsWith(QLatin1Char(' ')))
                line += QLatin1Char(' ');
            line += part;
            endsWithBlank = part.endsWith(QLatin1Char(' '));
        }
        Lines.Put(first, line);
        // Allocated at the first run found, so a list with nothing to join costs no extra memory.
        // No line is removed in this loop, so the size stays right.
        if (joined.empty())
            joined.resize(size_t(Lines.Count()), false);
        for (int i = first + 1; i <= last; ++i)
            joined[size_t(i)] = true;
        count += last - first;
        // The search goes on behind the run; the line after it is a command or the end of the
        // list.
        first = last;
    }
    if (count == 0)
        return 0;
    std::vector<std::pair<QString, qintptr>> kept;
    kept.reserve(size_t(Lines.Count() - count));
    // A kept line takes its object value along, so the data attached to it is not lost in the
    // rebuild.
    for (int i = 0; i < Lines.Count(); ++i)
        if (!joined[size_t(i)])
            kept.emplace_back(Lines[i], Lines.Objects(i));
    const int capacity = Lines.Capacity();
    Lines.Clear();
    // Keeps at least the room the list had before it was emptied.
    Lines.SetCapacity(std::max(capacity, int(kept.size())));
    for (const auto &[line, object] : kept)
        Lines.AddObject(line, object);
    return count;
}

namespace {

// "<", ">" and "&" written as references are text: decoded, they would turn
// "&lt;exactly&gt;" into a command and cut the sentence around it. They keep
// one escaped form each; every other reference becomes its character.
QString ReplaceMetaCharactersKeepingMarkup(const QString &Line)
{
    // The three groups tell which character was meant, whether written by name, in decimal or in
    // hexadecimal, with or without leading zeros: "&lt;", "&#060;" and "&#x3C;" all fill group 1.
    static const QRegularExpression markup(
        QStringLiteral("&(?:(lt|#0*60|#x0*3c)|(gt|#0*62|#x0*3e)|(amp|#0*38|#x0*26));"),
        QRegularExpression::CaseInsensitiveOption);
    if (!Line.contains(QLatin1Char('&')))
        return Line;
    QString out;
    qsizetype at = 0;
    for (QRegularExpressionMatchIterator it = markup.globalMatch(Line); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Only the text between two matches is decoded. "&#60;b&#62; &eacute;" becomes "&lt;b&gt;
        // é", and "&amp;lt;" stays as it is, because its "&amp;" is matched first and "lt;" alone
        // is no reference.
        out += Html2kyv::ReplaceMetaCharacters(Line.mid(at, match.capturedStart() - at));
        out += !match.captured(1).isEmpty()   ? QStringLiteral("&lt;")
               : !match.captured(2).isEmpty() ? QStringLiteral("&gt;")
                                              : QStringLiteral("&amp;");
        at = match.capturedEnd();
    }
    return out + Html2kyv::ReplaceMetaCharacters(Line.mid(at));
}

} // namespace

bool ProcessHtmlMetaCharacters(TStringList &Lines)
{
    QStringList undefined;
    {
        // The inner block ends the collector's life before its list is sorted and reported.
        Html2kyv::TUndefinedMetaCodes collector(undefined);
        for (int i = 0; i < Lines.Count(); ++i) {
            const QString text = LanguageTranslationTool::MapTabToHTML(ReplaceMetaCharactersKeepingMarkup(Lines[i]));
            if (text != Lines[i])
                Lines.Put(i, text);
        }
    }
    undefined.removeDuplicates();
    undefined.sort();
    for (const QString &entity : undefined)
        Log(QStringLiteral("   ***Invalid Meta Character: <") + entity + QLatin1Char('>'));
    // False tells the caller that unknown references were found; the lines have been changed all
    // the same.
    return undefined.isEmpty();
}

// Characters from 32 to 127 stay, others become decimal references: "é" gives "&#233;" and a tab
// "&#9;". As "&" is among those that stay, references already present are kept and a second call
// changes nothing.
QString WriteAsHTMLCodes(const QString &Text)
{
    QString out;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        if (c.unicode() >= 32 && c.unicode() <= 127) {
            out += c;
            continue;
        }
        uint code = c.unicode();
        // A character made of two halves becomes one reference: U+1F600 gives "&#128512;". The
        // second half is skipped by the increment; a half without its partner is written with its
        // own number.
        if (c.isHighSurrogate() && i + 1 < Text.size() && Text[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(c, Text[++i]);
        out += QStringLiteral("&#") + QString::number(code) + QLatin1Char(';');
    }
    return out;
}

// Gives texts that differ only in how characters are written the same form: "Don't" and "Don’t"
// both become "Don&#8217;t". Angle brackets end as "&lt;" and "&gt;", so markup in the input comes
// out as text.
QString StandardizeHTMLCodes(const QString &Text)
{
    QString text = Text;
    // Must come before the coding step, which would turn the dash into a reference that no longer
    // matches a hyphen.
    text.replace(QChar(0x2013), QLatin1Char('-'));
    text = WriteAsHTMLCodes(text);
    for (const TPair &pair : CodeStandardisation())
        text.replace(pair.first, pair.second);
    // Comes after the table, so that no-break spaces at the end, by then plain blanks, are cut off
    // too.
    while (!text.isEmpty() && text.back() == QLatin1Char(' '))
        text.chop(1);
    return text;
}

} // namespace GoogleHTMLTranslateFormatter
