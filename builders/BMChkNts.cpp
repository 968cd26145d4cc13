/*
 * Checks one note at a time on its way into a module's working file, then writes it.
 * CheckLineAndXrefs drives the work: it adjusts the layout, walks the paragraphs through CheckLine
 * and CheckXrefs, converts the Greek and Hebrew, prunes analytical notes and hands the lines to
 * PutNoteLine. Findings are logged and do not stop the note; only a failed write does. The run
 * state and the runner are shared throughout, above all ErrorFileLineNo, which is moved to the
 * text being checked and put back afterwards. The footnote checks and FixAnalytical stand apart
 * and work on the lines they are given.
 */
#include "builders/BMChkNts.h"

#include "builders/BMBldNts.h"
#include "builders/BMNoteLine.h"
#include "compiler/BuildServices.h"
#include "compiler/SysTool.h"
#include "core/KyvTypes.h"
#include "engine/DLLCalls.h"
#include "core/StrngLstFiles.h"
#include "notes/EditCheck.h"
#include "engine/NoteParagraph.h"
#include "search/DictCtl.h"
#include "core/CommonMarkup.h"
#include "core/NeighbourServices.h"
#include "core/Msgs.h"
#include "core/UniCode.h"
#include "notes/Editrtns.h"
#include "platform/StringList.h"
#include "engine/BibleDat.h"
#include "engine/BibleFil.h"
#include "search/Analytical.h"
#include "search/GrkHeb.h"
#include "search/GrkHebText.h"

#include <array>

namespace BMChkNts {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The paired codes in the order their counters are tested.
constexpr std::array<char16_t, 9> kCodes = {u'\\', u'@', u'%', u'_', u'~', u'^', u';', u'!', u'$'};
// Must keep the order of kCodes, because the final test in CheckLine pairs count[k] with
// kCodes[k]: cGreek is 4, and kCodes[4] is the tilde.
enum TCounter { cBold, cItalics, cUnderline, cBoldUnderline, cGreek, cHebrew, cLatin, cSmall, cLarge };

// The text of message Id without its caption line.
QString messageText(Msgs::TMessageId id)
{
    // GetMessageText takes no id, so GetMessage has to come first to choose the message.
    Msgs::GetMessage(id);
    return Msgs::GetMessageText();
}

// Puts a line break between lines but none after the last.
QString joined(const TStringList &lines)
{
    QString all;
    for (int i = 0; i < lines.Count(); ++i) {
        if (i > 0)
            all += kCrLf;
        all += lines[i];
    }
    return all;
}

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// A Hebrew run in a Bible text is the verse text itself, not markup to check.
bool checksHebrew(TModuleCode code)
{
    return code != mcBibleText && code != mcNonStdBibleText && code != mcApocryphaText && code != mcKoranText;
}

// A place before the start or past the end reads as a blank, so the letter tests can ask for
// neighbours at both ends of the text.
QChar at(const QString &s, int i) { return i >= 0 && i < s.size() ? s[i] : QChar(u' '); }

void logInvalidCharacter(QChar c)
{
    BMBldNts::ErrorLog("~" + messageText(Msgs::ErrorInvalidGreekHebrewCharacters) + " <" + c + ">", miError);
}

} // namespace

// Walks a working copy once, counting formatting codes and switching the Greek, Hebrew and Latin
// runs on and off. It logs and returns false at the first bad letter; only if there is none are
// the counters tested for unmatched codes.
bool CheckLine(const QString &paragraph)
{
    QString copy = Editrtns::Edit_SkipTokens(paragraph);
    // The plain words Greek and GREEK between Greek codes are rewritten before the letter test
    // sees them. Only these two spellings, with the codes directly on both sides, are covered.
    copy.replace(QStringLiteral("\\~Greek\\~"), QStringLiteral("\\~Greekj\\~"));
    copy.replace(QStringLiteral("\\~GREEK\\~"), QStringLiteral("\\~Greekj\\~"));
    std::array<int, kCodes.size()> count{};
    bool greek = false, hebrew = false, latin = false;
    int start = 0;
    const bool hebrewChecked = checksHebrew(BMBldNts::Run().ModuleCode);
    for (int j = 0; j < copy.size(); ++j) {
        const QChar c = copy[j];
        // A backslash at the very end has no second character; it is no code and goes on to the
        // letter tests.
        if (c == u'\\' && j + 1 < copy.size()) {
            const QChar code = copy[j + 1];
            switch (code.unicode()) {
            case u'\\':
                // Inside a Greek run a double backslash is not counted as bold, and the underscore
                // code below is treated likewise, so neither can upset the pairing outside the
                // run.
                if (!greek)
                    ++count[cBold];
                // The second backslash is used up. Left in place, it would form a false code with
                // the character after it when later tests look back at their neighbours.
                copy[j + 1] = u'/';
                break;
            case u'@': ++count[cItalics]; break;
            case u'%': ++count[cUnderline]; break;
            case u'!': ++count[cSmall]; break;
            case u'$': ++count[cLarge]; break;
            case u'_':
                if (!greek)
                    ++count[cBoldUnderline];
                break;
            case u'~':
                ++count[cGreek];
                // Each code flips the run, so the first opens it and the second closes it. start
                // keeps the opening position for the error text and is shared by the three kinds
                // of run.
                greek = !greek;
                if (greek)
                    start = j;
                break;
            case u'^':
                ++count[cHebrew];
                hebrew = !hebrew;
                if (hebrew)
                    start = j;
                break;
            case u';':
                ++count[cLatin];
                latin = !latin;
                if (latin)
                    start = j;
                break;
            default:
                // This continues the for loop, not the switch, so the ++j below is skipped and the
                // character after the backslash is examined on the next pass.
                continue;   // an escape: no letter test at the backslash
            }
            ++j;   // the code's second character is no letter either
            continue;
        }
        if (greek && !GrkHebText::IsGreekCharacter(c, at(copy, j + 1), at(copy, j - 1))) {
            const bool singleInCodes = copy.mid(j - 2, 2) == QLatin1String("\\~") && copy.mid(j + 2, 2) == QLatin1String("\\~");
            if (!singleInCodes) {
                logInvalidCharacter(c);
                BMBldNts::ErrorLog("~Greek--->" + paragraph.mid(start, j - start + 1) + "<---", miError);
                BMBldNts::ErrorLog("->" + paragraph + "<- StartPos=" + QString::number(start + 1) + " j=" + QString::number(j + 1), miError);
                BMBldNts::ErrorLog("Opening Code ->" + copy.mid(qMax(0, j - 2), qMin(j, 2)) + "<- Closing Code ->" + copy.mid(j + 1, 2) + "<-", miError);
                return false;
            }
        }
        if (hebrew && hebrewChecked && !GrkHebText::IsHebrewCharacter(c, at(copy, j - 1), at(copy, j + 1))) {
            const bool singleInCodes = copy.mid(j - 2, 2) == QLatin1String("\\^") && copy.mid(j + 2, 2) == QLatin1String("\\^");
            if (!singleInCodes) {
                logInvalidCharacter(c);
                BMBldNts::ErrorLog("~Hebrew--->" + paragraph.mid(start, j - start + 1) + "<---", miError);
                return false;
            }
        }
        if (latin && !Editrtns::IsLatinCharacter(copy, j + 1)) {
            logInvalidCharacter(c);
            BMBldNts::ErrorLog("~Latin--->" + paragraph.mid(start, j - start + 1) + "<---", miError);
            return false;
        }
    }
    // A paragraph holding nothing but one small-print code is allowed: its count of 1 is raised to
    // 2 and passes the even test.
    if (copy.trimmed() == QLatin1String("\\!"))
        ++count[cSmall];
    // An odd count means a code was opened and not closed. A text with a single \@ leaves
    // count[cItalics] at 1, so \@ is reported with count 1. Only the first odd counter is logged.
    for (size_t k = 0; k < kCodes.size(); ++k) {
        if (count[k] % 2 == 0)
            continue;
        const QString code = QStringLiteral("\\") + QChar(kCodes[k]);
        BMBldNts::ErrorLog("~" + messageText(Msgs::ErrorUnmatchedFormattingCodes) + " (" + code + ")", miError);
        BMBldNts::ErrorLog("~--->" + copy + "<--- Count " + QString::number(count[k]), miError);
        return false;
    }
    return true;
}

// Braces must alternate and may not nest. The lines are joined first, so a footnote may run over
// several lines of the note.
bool CheckNoteFootnotesAndNumbers(const TStringList &lines, QString &message)
{
    message.clear();
    const QString text = joined(lines);
    // open is the position of the brace still waiting for its partner, or -1; lastClose is the
    // latest closing brace, used only to cut the error text.
    int open = -1, lastClose = -1;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == u'{') {
            if (open >= 0) {
                // For "{a {b}" the second opening brace is met at 3 while open is 0, and the
                // message quotes "{a {".
                message = "C-Missing } in <" + text.mid(open, i - open + 1) + ">";
                return false;
            }
            open = i;
        } else if (text[i] == u'}') {
            if (open < 0) {
                // With only word characters since the last closing brace, the quote starts at that
                // brace: "{a}bc}" gives "}bc}". Otherwise it runs from the start of the note to
                // two characters past the stray brace.
                bool wordBetween = lastClose >= 0;
                for (int k = lastClose + 1; wordBetween && k < i; ++k)
                    wordBetween = isWordChar(text[k]);
                const QString fragment = wordBetween ? text.mid(lastClose, i - lastClose + 1) : text.left(i + 3);
                message = "D-Missing { in <" + fragment + ">";
                return false;
            }
            open = -1;
            lastClose = i;
        }
    }
    if (open >= 0) {
        // A note that ends inside a footnote would swallow the next note's text.
        message = "C-Missing } in <" + text.mid(open) + ">";
        return false;
    }
    return true;
}

// Refuses a footnote that contains a number standing alone as a token. The message is the footnote
// as written, or, when the footnotes cannot be read, the last one collected, or the whole note if
// there is none.
bool CheckFootnoteNumbers(const TStringList &lines, QString &message)
{
    message.clear();
    TStringList footnotes;
    if (!Common::GetFootnotes(lines, footnotes, false)) {
        message = footnotes.Count() > 0 ? footnotes[footnotes.Count() - 1] : joined(lines);
        return false;
    }
    for (int i = 0; i < footnotes.Count(); ++i) {
        // Hyphens and braces become blanks in a copy, so numbers joined by them are found too:
        // "{see 3-4}" splits into see, 3 and 4, and the 3 is reported.
        QString blanked = footnotes[i];
        for (QChar &c : blanked)
            if (c == u'-' || c == u'{' || c == u'}')
                c = u' ';
        const QStringList tokens = blanked.split(u' ', Qt::SkipEmptyParts);
        for (const QString &token : tokens) {
            if (UniCode::IsNumber(token)) {
                message = footnotes[i];
                return false;
            }
        }
    }
    return true;
}

// Rewrites marked lines, the marker being looked for from the second character on. " // _x"
// becomes the lines " _x" and " \&"; " $$ _x" becomes an empty line, " \&" followed by the text,
// and " \&".
void FixStrongsNoteset(TStringList &lines)
{
    if (lines.Count() == 0)
        return;
    QString all;
    for (int i = 0; i < lines.Count(); ++i) {
        const QString line = lines[i];
        const QString marker = line.mid(1, 4);
        QString fixed = line;
        if (marker == QLatin1String("// _"))
            fixed = line.mid(3) + kCrLf + QStringLiteral(" \\&");
        else if (marker == QLatin1String("$$ _"))
            fixed = kCrLf + QStringLiteral(" \\& ") + line.mid(3) + kCrLf + QStringLiteral(" \\&");
        // The note is rebuilt as one text and split again below, because one line may have become
        // two or three.
        if (i > 0)
            all += kCrLf;
        all += fixed;
    }
    lines.Clear();
    for (const QString &part : all.split(kCrLf))
        lines.Add(part);
}

void FixAnalytical(TStringList &lines)
{
    for (int i = 0; i < lines.Count(); ++i) {
        QString line = lines[i];
        bool changed = false;
        // Runs backwards so that a removal does not move characters still to be visited. Starting
        // at size - 2 keeps line[k + 1] inside the line.
        for (int k = line.size() - 2; k >= 1; --k) {
            if (line[k] != u'#' || !line[k + 1].isDigit())
                continue;
            if (k >= 2 && line[k - 2] == u'\\' && line[k - 1] == u'\\')
                continue;
            line.remove(k, 1);
            changed = true;
        }
        if (changed)
            lines.Put(i, line);
    }
}

namespace {

// Compared with the paragraph's length in QChar units. The message in reportHugeParagraph spells
// the figure out, so the two have to change together.
constexpr int kHugeParagraph = 16384;
constexpr int kLongNote = 32767;
constexpr int kIndexNoteLines = 200;

bool isBlockMarker(NoteParagraph::TTextType kind)
{
    return kind == NoteParagraph::ttPoetry || kind == NoteParagraph::ttTable;
}

// Logs a paragraph too long for the working file's paragraph index.
void reportHugeParagraph(int noteNumber, int firstLine)
{
    // noteNumber runs one ahead of the number shown to the user, hence the - 1 here and in the
    // other messages.
    BMBldNts::ErrorLog("Breakup Huge Paragraph (> 16384 bytes!) in Note: " + QString::number(noteNumber - 1)
                           + " Paragraph Line No. " + QString::number(firstLine),
                       miError);
}

void checkParagraph(const QString &paragraph, int noteNumber)
{
    // Links are looked up only in a paragraph whose codes are in order, since CheckXrefs relies on
    // their pairing. It ends with CheckImages itself, so images are checked on both branches.
    if (CheckLine(paragraph))
        CheckXrefs(paragraph);
    else {
        // The image links of the paragraph all the same, so that a linked
        // image is not reported as unlinked.
        BMBldNts::CollectImageHyperlinks(paragraph, noteNumber);
        BMBldNts::CheckImages();
    }
}

// The paragraph walk of a note: every paragraph checked, and with a long note
// every paragraph's first line marked for the working file's paragraph index.
void walkParagraphs(TStringList &lines, int noteNumber)
{
    TSystemTools &t = BMBldNts::Runner();
    const int header = BMBldNts::Run().HeaderLineNumber;
    // The checks log under ErrorFileLineNo, so it follows the paragraphs during the walk and is
    // restored at the end.
    const int savedLine = t.ErrorFileLineNo;
    t.ErrorFileLineNo = header;
    int total = 0;
    for (int i = 0; i < lines.Count(); ++i)
        total += lines[i].size() + 2;
    const bool longNote = total > kLongNote;
    QString paragraph;
    int first = 0, lineInParagraph = 0;
    bool checking = true;
    NoteParagraph::TTextType kind = NoteParagraph::ttProse;
    for (int i = 0; i < lines.Count(); ++i) {
        const NoteParagraph::TTextType previous = kind;
        ++lineInParagraph;
        // IsParagraph is asked before i > 0, so that the first line also sets kind; but that line
        // has no paragraph before it to close, and it gets no mark.
        if (NoteParagraph::IsParagraph(lines, lineInParagraph, i, kind, previous) && i > 0) {
            if (paragraph.size() > kHugeParagraph) {
                // Reported, and the walk goes on so that the later paragraphs
                // still get their marks.
                if (checking)
                    reportHugeParagraph(noteNumber, first);
                checking = false;
            } else if (checking && !(isBlockMarker(previous) && isBlockMarker(kind))) {
                checkParagraph(paragraph, noteNumber);
            }
            // Moved on only now, because the check above had to log under the number of the
            // paragraph that has just ended.
            t.ErrorFileLineNo = header + i + 2;
            paragraph.clear();
            first = i;
            // A blank line that starts a paragraph leaves the next line to
            // be asked as a first line.
            lineInParagraph = lines[i].trimmed().isEmpty() ? 0 : 1;
            if (longNote) {
                // The mark takes the place of the line's first character: " In the" becomes a
                // blank, 0x14, a blank and "In the". An empty line becomes a blank and the mark.
                const QString line = lines[i];
                lines.Put(i, line.isEmpty() ? QStringLiteral(" \x14") : QStringLiteral(" \x14 ") + line.mid(1));
            }
        }
        paragraph += lines[i];
    }
    // No further paragraph start follows the last paragraph, so it is checked here after the loop.
    if (paragraph.size() > kHugeParagraph) {
        if (checking)
            reportHugeParagraph(noteNumber, first);
    } else if (checking) {
        checkParagraph(paragraph, noteNumber);
    }
    t.ErrorFileLineNo = savedLine;
}

QStringList toQStringList(const TStringList &lines)
{
    QStringList out;
    for (int i = 0; i < lines.Count(); ++i)
        out << lines[i];
    return out;
}

} // namespace

namespace {

bool hasDigit(const QString &s)
{
    for (QChar c : s)
        if (c.isDigit())
            return true;
    return false;
}

// The link of one bold-coded text S (codes included), or empty when it is
// none: the part before " @@ " (the shown text follows it), and a quoted
// reference such as \\see "Ge 1:1"\\ read as \\#Ge 1:1\\.
QString linkOfBoldText(QString s)
{
    const QString bold = QStringLiteral("\\\\");
    const qsizetype shown = s.indexOf(QLatin1String(" @@ "));
    if (shown >= 0)
        s = s.left(shown).trimmed() + bold;
    if (s.contains(u'#'))
        return s;
    // A quotation mark directly after the bold code means quoted text, not a link.
    if (s.contains(bold + u'"'))
        return QString();
    const qsizetype quote = s.indexOf(u'"');
    if (quote < 0)
        return s;
    const QString before = s.left(quote + 1).toUpper();
    // A quote introduced by one of these words is handed back whole instead of being read as a
    // verse reference.
    if (before.contains(QLatin1String("EXPLORER")) || before.contains(QLatin1String("DOCUMENT")))
        return s;
    const qsizetype next = s.indexOf(u'"', quote + 1);
    if (next < 0)
        return QString();
    s = bold + u'#' + s.mid(quote + 1, next - quote - 1) + bold;
    return s.contains(u':') ? s : QString();
}

// The verse or note a link in the note being checked is read from.
int contextNoteNumber()
{
    const TSystemTools &t = BMBldNts::Runner();
    if (BMBldNts::Run().NoteType != NTS)
        return t.ErrorNoteNmbr;
    // These note sets number the New Testament verses first and the Old Testament after them. With
    // 100 verses and the New Testament starting at 71, c is 31: d = 1 gives verse 71, d = 30 gives
    // 100, d = 31 gives 1 and d = 100 gives 70.
    const TDBControl &bible = BuildServices::AssociatedBibleRecord();
    const int c = bible.TotalVerses() - bible.FirstNTVerseBase() + 2, d = t.ErrorNoteNmbr - 1;
    return d >= c ? d - c + 1 : d + bible.FirstNTVerseBase() - 1;
}

// The first token after the link's "#": a note-number link ("#12") is not a
// reference and is never reported.
bool isNoteNumberLink(const QString &link)
{
    QString after = link.mid(link.indexOf(u'#') + 1);
    after.remove(QStringLiteral("\\\\"));
    const QString token = after.section(u' ', 0, 0, QString::SectionSkipEmpty);
    return !token.isEmpty() && UniCode::IsNumber(token);
}

} // namespace

// Gathers the links of the text, then tries to resolve each one and logs those that fail. Bold
// texts without a number sign but with a digit go to run.ImageHyperText, which is cleared on entry
// and read by CheckImages at the end.
bool CheckXrefs(const QString &paragraph)
{
    BMBldNts::TRunState &run = BMBldNts::Run();
    run.ImageHyperText.clear();
    QStringList links;
    QString copy = paragraph;
    // Italic codes are read as bold ones, so links in italics are found by the same search.
    copy.replace(QStringLiteral("\\@"), QStringLiteral("\\\\")).remove(QStringLiteral("!!"));
    const QString bold = QStringLiteral("\\\\");
    if (!copy.contains(bold)) {
        // Without bold codes only the first number sign is taken, and its link runs to the end or
        // to a star or bar. Directly after an opening brace it stops at the closing one: {#Ge 1:1}
        // text gives #Ge 1:1.
        const qsizetype hash = copy.indexOf(u'#');
        if (hash >= 0) {
            QString link = copy.mid(hash);
            for (QChar end : {QChar(u'*'), QChar(u'|')})
                if (link.contains(end))
                    link.truncate(link.indexOf(end));
            if (hash > 0 && copy[hash - 1] == u'{' && link.contains(u'}'))
                link.truncate(link.indexOf(u'}'));
            links << link;
        }
    } else {
        for (qsizetype from = copy.indexOf(bold); from >= 0;) {
            const qsizetype to = copy.indexOf(bold, from + 2);
            if (to < 0)
                break;
            const QString s = linkOfBoldText(copy.mid(from, to + 2 - from));
            // Two blanks replace two characters, so the positions found so far stay valid.
            copy.replace(from, 2, QStringLiteral("  "));
            copy.replace(to, 2, QStringLiteral("  "));
            // A text without a digit is neither link nor image. This also drops the empty result
            // of linkOfBoldText.
            if (s.contains(u'#') && hasDigit(s))
                links << s;
            else if (!s.contains(u'#') && hasDigit(s))
                run.ImageHyperText << u'"' + s + QStringLiteral("\" ")
                                          + QString::number(BMBldNts::Runner().ErrorNoteNmbr - 1);
            from = copy.indexOf(bold, to + 2);
        }
    }
    bool resolved = true;
    if (!links.isEmpty()) {
        const TSystemTools &t = BMBldNts::Runner();
        const TNotePtr bible = t.AssociatedBibleVersion >= 0 ? t.AssociatedBibleVersion : KyvTypes::CurrentBibleVersion;
        const int context = contextNoteNumber();
        // Declared before SetMdsPtr so that the module selection is saved before it changes.
        const DLLCalls::TSavedModule selection;
        const bool selected = DLLCalls::SetMdsPtr(VSN, bible, {}, 0);
        for (const QString &link : std::as_const(links)) {
            THT ht;
            if (Editrtns::IsWebSite(link))
                continue;
            // If the Bible could not be selected, no link is resolved, and those that are neither
            // web sites nor note numbers are reported.
            if (selected && DLLCalls::HTGet(link, ht, run.NoteType, -1, context))
                continue;
            if (isNoteNumberLink(link))
                continue;
            QString after = link.mid(link.indexOf(u'#') + 1);
            const QString token = after.remove(bold).section(u' ', 0, 0, QString::SectionSkipEmpty);
            BMBldNts::ErrorLog(QStringLiteral("~Invalid Cross Reference "), miError);
            BMBldNts::ErrorLog("~--->" + link + token + "<---", miError);
            resolved = false;
        }
    }
    BMBldNts::CheckImages();
    return resolved;
}

namespace {

// Whether the note with header number Header belongs to the verses an
// analytical or literal module is compiled for. The set's preamble (note 0)
// belongs to no verse and is always kept; so is every note when no default
// commentary maps note numbers to verses (the selection is the whole Bible).
bool inCompileSelection(int header)
{
    if (header == 0)
        return true;
    const DLLCalls::TSavedModule selection;
    if (Analytical::SelectAnalyticalVersesToCompile(header))
        return true;
    if (!BibleFil::BibleCtl)
        return true;
    const bool mapped = BibleFil::BibleCtl->FindDefaultNotePtr(NTS) != TNotePtrNone;
    // Called before the result is tested, so that both ways out have ended the access.
    BibleFil::BibleCtl->EndAccess();
    if (!mapped)
        return true;
    // The selection remembers the commentary it found first; one made
    // default since then maps the note afresh.
    Analytical::ResetCompileSelection();
    return Analytical::SelectAnalyticalVersesToCompile(header);
}

void fromQStringList(const QStringList &from, TStringList &lines)
{
    lines.Clear();
    for (const QString &line : from)
        lines.Add(line);
}

// The analytical and literal modules keep only the notes of the verses they
// are compiled for; an analytical note loses its contributor's parsing tags,
// has its untranslated prefixes written the external way and gets the
// footnote check of its brace groups.
void prepareAnalytical(TStringList &lines, int noteNumber)
{
    const QString &module = BMBldNts::Runner().ModuleName;
    const bool analytical = Analytical::IsAnalytical(module);
    if (!analytical && !Analytical::IsLiteral(module))
        return;
    if (!inCompileSelection(noteNumber - 1)) {
        // An emptied list is how a note is left out: the caller's write loop then finds no lines.
        lines.Clear();
        return;
    }
    if (!analytical)
        return;
    QStringList text = toQStringList(lines);
    Analytical::RemoveTarvelHebrewParsingsFromCompiledModule(text);
    for (QString &line : text)
        if (line.contains(GrkHeb::HebrewMarker))
            line = Analytical::MapToExternalUntranslatedPrefix(line);
    // The changed text is put back before the footnote check, so a finding is logged but does not
    // keep the note out.
    fromQStringList(text, lines);
    QString message;
    int column = 0, line = 0;
    if (!Services::LanguageDataQueries.CheckFootNotes(text, message, column, line)) {
        TSystemTools &t = BMBldNts::Runner();
        const int savedLine = t.ErrorFileLineNo;
        t.ErrorFileLineNo = BMBldNts::Run().HeaderLineNumber + line + 2;
        BMBldNts::ErrorLog(message + " (line " + QString::number(line + 1) + ", column " + QString::number(column) + ")",
                           miError);
        t.ErrorFileLineNo = savedLine;
    }
}

} // namespace

// Takes a note from raw lines to the working file and leaves lines empty whether the write
// succeeds or fails, so the caller can fill the same list again. The order matters: the checks
// read the text before its Greek and Hebrew are converted and its marks replaced.
bool CheckLineAndXrefs(TStringList &lines, int noteNumber, int &lastNote)
{
    TSystemTools &t = BMBldNts::Runner();
    BMBldNts::TRunState &run = BMBldNts::Run();
    if (Services::LanguageDataQueries.IsStrongsNoteSet(toQStringList(lines)))
        FixStrongsNoteset(lines);
    const bool index = lines.Count() > 0 && DictCtl::IsIndex(lines[0]);
    if (!t.NoteEditFlgs.Has(nfCheckStrict) && !t.NoCheckFlg && !index) {
        // Language codes have to balance within each line here, which is stricter than the count
        // over a whole paragraph in CheckLine.
        for (int i = 0; i < lines.Count(); ++i)
            for (const QString &code : {QStringLiteral("\\~"), QStringLiteral("\\^")})
                if (!EditCheck::Edit_CheckForBalancedLanguageCodes(lines[i], code))
                    BMBldNts::ErrorLog(messageText(Msgs::ErrorUnmatchedFormattingCodes) + " " + code + "..." + code,
                                       miError);
        walkParagraphs(lines, noteNumber);
    }
    if (!t.NoCheckFlg && index && lines.Count() >= kIndexNoteLines) {
        // A long index note is read from a file of its own.
        const QString number = QStringLiteral("%1").arg(noteNumber - 1, 5, 10, QLatin1Char('0'));
        TStringList fast;
        fast.Add(number);
        fast.AddStrings(lines);
        StrngLst::SaveToFile(fast, t.Destination + "x" + number, true);
        lines.Clear();
        lines.Add(QStringLiteral(" Index Optimised"));
    }
    if (t.NoteEditFlgs.Has(nfCheckStrict)) {
        // Strict mode skips the paragraph walk, so the links are checked here over the whole note
        // at once.
        CheckXrefs(joined(lines));
        QString message;
        if (!EditCheck::StrictEditorCheck(toQStringList(lines), run.NoteType, 0, message)) {
            t.ErrorNoteLineNo = t.ErrorFileLineNo;
            BMBldNts::ErrorLog("~Do Editor Check to locate error (" + message + ")", miError);
        }
    }
    // Greek and Hebrew in the program's own coding go into the working file
    // as Unicode, Hebrew in the layout of the module's text direction.
    GrkHeb::ConvertKYVGreekHebrewToUnicode(lines, run.ReverseText);
    prepareAnalytical(lines, noteNumber);
    const QString kept = QStringLiteral("!!\u00A4");
    const QChar protectedMark(0x01);
    for (int i = 0; i < lines.Count(); ++i) {
        QString line = lines[i];
        if (!line.contains(QChar(0xA4)))
            continue;
        // Three steps in a fixed order: the sign after !! is hidden behind 0x01, the others become
        // 0x1E, and the hidden ones are restored. The form with a leading blank is replaced first
        // so that the blank goes too: "a ¤b !!¤c" keeps only its second sign, and 0x1E follows the
        // a directly.
        line.replace(kept, QString(protectedMark));
        line.replace(QStringLiteral(" \u00A4"), QString(QChar(0x1E)));
        line.replace(QChar(0xA4), QChar(0x1E));
        line.replace(protectedMark, kept);
        lines.Put(i, line);
    }
    for (int i = 0; i < lines.Count(); ++i) {
        // A failure stops the note at this line; the lines before it have already been passed to
        // run.Output.
        if (!BMNoteLine::PutNoteLine(lines[i], noteNumber, lastNote, run.Output)) {
            BMBldNts::ErrorLog("Error Writing Note " + t.ErrorFileName, miError);
            lines.Clear();
            return false;
        }
    }
    lines.Clear();
    return true;
}

} // namespace BMChkNts
