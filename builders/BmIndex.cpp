/*
 * Builds the index note of a dictionary or book from the bold words at the head of its topics.
 * CollectIndexLines reads the note files and makes lines of a five-character topic number, a blank
 * and a cleaned headword. CreateVerseIndex takes the lines with a reference in braces and turns
 * them round into topics listed by verse. BuildDictionaryIndex runs both, then sorts, converts and
 * writes the note; the verse index must come before that write, because it also strips "#" from
 * the lines to be stored. A topic with a faulty entry is logged and the work goes on.
 */
#include "builders/BmIndex.h"
#include "builders/ToolModule.h"

#include "compiler/BuildServices.h"
#include "compiler/SysTool.h"
#include "compiler/SysToolActions.h"
#include "core/Common.h"
#include "core/CommonNoteSets.h"
#include "core/DllMisc.h"
#include "core/KyvTypes.h"
#include "engine/BibleFil.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLCalls.h"
#include "engine/DLLNotes.h"
#include "platform/StringList.h"
#include "search/DictCtl.h"

#include <QFileInfo>

namespace BmIndex {

namespace {

const QString kBold = QStringLiteral("\\\\");

QString entryText(QString line)
{
    line.replace(QLatin1String("\\$"), kBold);   // large text counts as bold
    return line.trimmed();
}

QString reduceBlanks(QString text)
{
    // One pass turns four blanks into two, so it repeats until no pair is left.
    while (text.contains(QLatin1String("  ")))
        text.replace(QLatin1String("  "), QLatin1String(" "));
    return text;
}

// The fixed width matters: CreateVerseIndex reads the verse number back as the first five
// characters of a line.
QString fiveDigits(int n) { return QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')); }

void log(const QString &text, TToolsMessageType kind) { SysTool::SysLog(text, kind); }

} // namespace

// Marks are paired in order, first with second, third with fourth; a last one without a partner is
// ignored. Without phrases, a bold "Ark" is taken and a bold "Ark of Noah" is not; blanks at the
// ends of a span don't count.
void GetDictionaryEntries(const QString &text, bool phrases, QStringList &entries)
{
    entries.clear();
    QString work = text;
    work.remove(QChar(0x00A7));
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = work.indexOf(kBold, from);
        if (open < 0)
            return;
        const qsizetype close = work.indexOf(kBold, open + 2);
        if (close < 0)
            return;
        const QString headword = work.mid(open + 2, close - open - 2);
        if (phrases || !headword.trimmed().contains(u' '))
            entries << headword;
        // Goes on behind the closing mark, which would otherwise be read as the opening of the
        // next span.
        from = close + 2;
    }
}

// "The Ark" becomes "Ark, The", and "The Ark {Gn 6:14}" becomes "Ark, The {Gn 6:14}". The test is
// case-sensitive, and at most one article is moved.
void Reposition_The_An_A_InIndexLine(const QString &line, QString &result)
{
    result = line;
    for (const char *article : {"The ", "An ", "A "}) {
        const QString prefix = QString::fromLatin1(article);
        if (!line.startsWith(prefix))
            continue;
        result = line.mid(prefix.size());
        const QString moved = ", " + prefix.trimmed();
        const qsizetype brace = result.indexOf(u'{');
        // brace - 1 is the place of the blank before the brace, so the article lands between the
        // word and that blank.
        if (brace > 0)
            result.insert(brace - 1, moved);
        else
            result += moved;
        return;
    }
}

// The order of steps counts: a no-break space must be a plain blank before doubled blanks are
// reduced, and both must be done before the article test, which expects one blank after "The". The
// result can be empty, which CollectIndexLines reports.
QString CleanHeadword(const QString &headword)
{
    QString word = headword;
    word.remove(kBold);
    word.remove(QLatin1String("\\@"));
    if (!word.isEmpty() && word[0].isUpper())
        word = Common::DeCapitaliseText(word);
    word = word.trimmed();
    word.remove(u'.');
    word.replace(QStringLiteral(u" \u2014 "), QStringLiteral(" - "));
    word.replace(QChar(0x2014), QStringLiteral(" - "));
    word.replace(QChar(0x00A0), u' ');
    word.replace(QChar(0x00AB), u'"');
    word.replace(QChar(0x00BB), u'"');
    word.remove(QStringLiteral(u"\u00CC\u0081"));
    QString result;
    Reposition_The_An_A_InIndexLine(reduceBlanks(word), result);
    return result;
}

QStringList CollectIndexLines(const QStringList &files, int indexNote, bool phrases)
{
    // CreateVerseIndex counts on this line at position 0 and starts reading at 1.
    QStringList index{QStringLiteral("$Index")};
    for (qsizetype f = 1; f < files.size(); ++f) {
        const QString name = QFileInfo(files[f]).fileName();
        SysTool::SysStatus("Processing " + name);
        if (!Common::IsNoteTextFile(name, TPC))
            continue;
        QStringList lines;
        if (!BuildServices::LoadFromFile(lines, files[f])) {
            log("Unable to read " + files[f], miError);
            break;
        }
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString &header = lines[i];
            // The index note itself is passed over, or a second run would index its own output.
            if (!DLLNotes::IsHeaderLine(header) || header.left(5).toInt() == indexNote)
                continue;
            const QString number = header.left(5);
            // Covers a topic at the end of the file as well as one directly followed by the next
            // header; neither has a text line to read.
            if (i + 1 >= lines.size() || DLLNotes::IsHeaderLine(lines[i + 1])) {
                log("Missing Entry at Topic - " + number, miError);
                continue;
            }
            QString entry = entryText(lines[i + 1]);
            entry.remove(QLatin1String("\\;"));
            entry.remove(QLatin1String("\\@"));
            // An odd number of bold marks means that a span is still open, so lines are added
            // until it closes or the topic or file ends. A headword broken after "Ark of" is thus
            // read on as "Ark of Noah".
            for (qsizetype next = i + 2; entry.count(kBold) % 2 == 1 && next < lines.size()
                                         && !DLLNotes::IsHeaderLine(lines[next]);
                 ++next)
                entry += u' ' + entryText(lines[next]);
            QStringList headwords;
            GetDictionaryEntries(entry, phrases, headwords);
            if (headwords.isEmpty())
                log("Missing BOLDED Index Entry at Topic - " + header, miError);
            for (const QString &headword : std::as_const(headwords)) {
                const QString cleaned = CleanHeadword(headword);
                if (cleaned.isEmpty())
                    log("Missing BOLDED Index Entry at Topic - " + header, miError);
                else
                    index << number + u' ' + cleaned;
            }
        }
    }
    return index;
}

// "00012 Ark {Gn 6:14}" becomes a "$$$" header for the verse, a "\=" line and the title with a
// "See" link to topic 00012. The three parts stay in one string, joined by "~~", until the sort is
// done, so that they move together.
QStringList CreateVerseIndex(QStringList &indexLines, const QString &module)
{
    const TNotePtr bible = KyvTypes::CurrentBibleVersion;
    QStringList lines;
    for (qsizetype i = 1; i < indexLines.size(); ++i) {
        if (!indexLines[i].contains(u'{'))
            continue;
        QString line = indexLines[i];
        line.remove(u'#');
        // Written back to the caller's list, so the index note gets the line without "#" as well.
        indexLines[i] = line;
        const QString number = line.left(5);
        QString reference = line.mid(line.indexOf(u'{'));
        if (reference.split(u' ', Qt::SkipEmptyParts).size() < 2) {
            // One token names no verse; the later topics are still indexed.
            log("Invalid Verse Reference in Title for Topic - " + number + " <" + reference + ">", miError);
            continue;
        }
        const QString title = line.mid(5).trimmed();
        reference.replace(u'{', u' ');
        reference.replace(u'}', u' ');
        reference = reference.trimmed();
        THT ht;
        // Starts with a count of 0, so a reference that HTGet can't resolve falls into the error
        // branch below. The count is in element 0, and the verse numbers follow from element 1.
        TVerseListArray verses{0};
        // Resolved as a cross-reference list ("#" + references) of the default Bible.
        if (DLLCalls::HTGet("# " + reference, ht, VSN, bible, 1))
            Common::HTCOPY(verses, ht);
        if (verses.isEmpty() || verses[0] <= 0) {
            log("Invalid Verse Reference in Title for Topic - " + number + " <" + reference + ">", miError);
            continue;
        }
        for (int v = 1; v <= verses[0] && v < verses.size(); ++v)
            lines << fiveDigits(verses[v]) + "~~\\=~~" + title + " {" + kBold + "See " + module + u' ' + number + kBold
                         + u'}';
    }
    // Done before the sort, which therefore goes by the reference text and not by verse number.
    // Equal headers end up side by side, as the grouping below needs.
    for (QString &line : lines)
        line = "$$$ " + DLLCalls::VrsToRef(VSN, bible, line.left(5).toInt(), fmXrefStandard) + line.mid(5);
    std::stable_sort(lines.begin(), lines.end(),
                     [](const QString &a, const QString &b) { return TStringList::CompareText(a, b) < 0; });
    QStringList split;
    for (const QString &line : std::as_const(lines))
        split += line.split(QStringLiteral("~~"));
    QStringList result;
    QString group;
    for (qsizetype i = 0; i < split.size(); ++i) {
        if (split[i].startsWith(QLatin1String("$$$ "))) {
            // For topics A and B at one verse, the lines header, "\=", A, header, "\=", B become
            // header, "\=", A, B. The inner test steps over the "\=" that belongs to the dropped
            // header.
            if (split[i] == group) {
                if (i + 1 < split.size() && split[i + 1] == QLatin1String("\\="))
                    ++i;
                continue;
            }
            group = split[i];
        }
        // Drops a title that repeats the one just written, as when a topic has the same headword
        // twice.
        if (!result.isEmpty() && result.last() == split[i])
            continue;
        result << split[i];
    }
    return result;
}

// A module of the wrong kind is refused before anything is written. The verse index file is saved
// before the sort, so it can exist although the function returns false; failing to save it is
// logged but doesn't stop the build.
bool BuildDictionaryIndex()
{
    if (!IsSysTools())
        return false;
    TSystemTools &runner = *SystemTools;
    log(runner.Caption + " - Started", miStatus);
    ToolModule::TEntry entry;
    if (!ToolModule::Find(runner.Source.isEmpty() ? runner.SourcePathText : runner.Source, entry))
        return false;
    const QString &module = entry.Name;
    const TDataBaseType db = entry.DB;
    const TModuleCode code = entry.Code;
    const int indexNote = entry.NoteIndex;
    const TNotePtr notePtr = entry.NotePtr;
    const TNoteType noteType = entry.NoteType;
    if (db != dbText) {
        log("Module not in text format " + module, miError);
        return false;
    }
    if ((code != mcBook && code != mcDictionary) || noteType != TPC) {
        log("Module not in a Dictionary or a Book: " + module + ". Build Dictionary Index works on a dictionary or a "
                "book; nothing was written.",
            miError);
        return false;
    }
    const bool phrases = DllMisc::Token(runner.Parms, 1).toLower() == QLatin1String("phrase");
    QStringList index = CollectIndexLines(Common::GetNoteFileNames(module), indexNote, phrases);

    const QStringList verseIndex = CreateVerseIndex(index, module);
    QString verseIndexFile;
    if (!verseIndex.isEmpty()) {
        const QString file = BuildServices::UserDataFolder() + module + "Index.Exp";
        if (!BuildServices::SaveToFile(verseIndex, file))
            log("Unable to save " + file, miError);
        else
            verseIndexFile = file;
    }
    TStringList list;
    list.SetLines(index);
    // A book skips the sort and so keeps its topic order.
    if (code == mcDictionary && !DictCtl::SortDictionary(list, module, indexNote, true)) {
        log("Error sorting Dictionary Index", miError);
        return false;
    }
    // The || stops at a failed conversion, so the note is not overwritten with a half-converted
    // list.
    if (!DictCtl::ConvertToInternalDictionary(list, module)
        || !DLLNotes::NoteTextWrite(TPC, notePtr, indexNote, list, QString(), false, true)) {
        log("Unable to update Dictionary Index", miError);
        return false;
    }
    log(runner.Caption + " - Ended", miStatus);
    log(QString::number(list.Count()) + " index lines written to note " + QString::number(indexNote) + " of " + module
            + (verseIndexFile.isEmpty() ? QString()
                                        : "; " + QString::number(verseIndex.size()) + " verse index lines saved in <"
                                              + verseIndexFile + ">"),
        miStatus);
    BuildServices::BuildSystemDictionaryAndLibraryForModule(module);
    return true;
}

void RegisterBuilder()
{
    SysTool::RegisterBuilder(TProgram::pgBuildDictionaryIndex, [](TSystemTools &t) {
        if (!BuildDictionaryIndex())
            t.CriticalError = true;
    });
}

} // namespace BmIndex
