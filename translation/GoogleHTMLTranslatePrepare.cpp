/*
 * Turns an English HTML file into a work file that holds just its text, wrapped in numbered-free
 * paragraphs, and hands that to the splitting hook for translation. The run derives its file
 * names, loads and if need be repairs the source, normalises it through hooks, extracts the text,
 * then replaces tabs, escapes, marks empty paragraphs and validates before anything is saved as
 * the work file. Further routines undo the tab and empty paragraph changes on translated lines and
 * fill the article index with item numbers. The work folder and the last target file name are kept
 * between calls, so the folder has to be set before file names are derived.
 */
#include "translation/GoogleHTMLTranslatePrepare.h"

#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/NeighbourServices.h"
#include "core/StrngLstFiles.h"
#include "core/UniCode.h"
#include "core/UniCodeMarkup.h"
#include "core/WinSysFiles.h"
#include "core/debug.h"
#include "translation/GoogleHTMLTranslateFormatter.h"
#include "translation/GoogleToolKit.h"
#include "translation/TranslationHooks.h"
#include "translation/LanguageTranslationTool.h"
#include "translation/PrepareWebPagesForTranslation.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMetaObject>
#include <QObject>

namespace GoogleHTMLTranslateFormatter {

using LanguageTranslationTool::LogMessage;

namespace {

// The reference lets callers assign to the one static string, which is created on first use and
// lasts for the whole run of the program.
QString &WorkDirectory()
{
    static QString folder;
    return folder;
}

QString &TargetHtmlFileOfLastJob()
{
    static QString file;
    return file;
}

// Used only to mark names in the command summary; a command that is not listed here is still
// processed. The comparison is case-sensitive, so "P" does not match "p".
const QStringList &KnownHtmlCommands()
{
    static const QStringList names{
        "!DOCTYPE", "a",    "b",    "blockquote", "body", "br",     "cite",  "col",  "colgroup", "div",
        "em",       "h1",   "h2",   "h3",         "h4",   "head",   "html",  "i",    "img",      "li",
        "link",     "meta", "ol",   "p",          "q",    "script", "span",  "style", "sup",     "table",
        "tbody",    "td",   "th",   "thead",      "title", "tr",    "u",     "ul"};
    return names;
}

// An empty folder yields the bare name, which then resolves against the current directory. A
// trailing slash is not doubled.
QString InFolder(const QString &Folder, const QString &Name)
{
    if (Folder.isEmpty())
        return Name;
    return Folder.endsWith(QLatin1Char('/')) ? Folder + Name : Folder + QLatin1Char('/') + Name;
}

// A lone closing single quote: what remains of an English possessive when
// the normalisation split it from its word.
bool IsLoneClosingQuote(const QString &Text)
{
    QString text = Text;
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text == QStringLiteral("\u2019") || Text.trimmed() == QLatin1String("&#8217;");
}

void DeleteIfPresent(const QString &FileName)
{
    if (!FileName.isEmpty() && QFileInfo::exists(FileName))
        WinSys::FileDelete(FileName, false);
}

void BringToFront(QObject *Form)
{
    // raise() is a slot of every window; the call needs no widget headers.
    if (Form)
        QMetaObject::invokeMethod(Form, "raise");
}

} // namespace

// ---- the job's files

void SetDefaultWorkDirectory(const QString &Folder) { WorkDirectory() = Folder; }

QString DefaultWorkDirectory() { return WorkDirectory(); }

QString LastTargetHtmlFile() { return TargetHtmlFileOfLastJob(); }

void ResetPrepareState()
{
    WorkDirectory().clear();
    TargetHtmlFileOfLastJob().clear();
}

// Clearing the outputs first makes an empty target name the sign of failure, which the preparation
// run tests. With work folder "/w", file "/d/A.B.html" and language "fr", the work files are
// "/w/A.B.Xlate.html" and "/w/A.B.Xlate.fr.html", and the results are "/d/A.B.fr.Txt" and
// "/d/A.B.fr.html".
void SetFileNames(QObject *, const QString &EnglishFile, QString &WorkFile, QString &TranslatedWorkFile,
                  QString &CorrectedTranslationFile, QString &TargetHtmlFile, const QString &TargetLanguage)
{
    WorkFile.clear();
    TranslatedWorkFile.clear();
    CorrectedTranslationFile.clear();
    TargetHtmlFile.clear();
    // Also cleared before the existence check, so that a failed call does not leave the previous
    // job's target name behind.
    TargetHtmlFileOfLastJob().clear();
    if (EnglishFile.isEmpty() || !QFileInfo(EnglishFile).isFile()) {
        IOLib::SignalContinue(QStringLiteral("SetFileNames File does not exist <") + EnglishFile +
                              QStringLiteral(">."));
        return;
    }
    const QFileInfo english(EnglishFile);
    // Only the last suffix is cut: "A.B.html" keeps "A.B", so files that differ before the last
    // dot get different work files.
    const QString stem = english.completeBaseName();
    const QString folder = english.path();
    WorkFile = InFolder(WorkDirectory(), stem + QStringLiteral(".Xlate.html"));
    TranslatedWorkFile = InFolder(WorkDirectory(), stem + QStringLiteral(".Xlate.") + TargetLanguage +
                                                       QStringLiteral(".html"));
    CorrectedTranslationFile = InFolder(folder, stem + QLatin1Char('.') + TargetLanguage + QStringLiteral(".Txt"));
    TargetHtmlFile = InFolder(folder, stem + QLatin1Char('.') + TargetLanguage + QStringLiteral(".html"));
    TargetHtmlFileOfLastJob() = TargetHtmlFile;
    if (LanguageTranslationTool::IsDebugMode()) {
        LogMessage(QStringLiteral("*English HTML File <") + EnglishFile + QLatin1Char('>'));
        LogMessage(QStringLiteral("*Work file name <") + WorkFile + QLatin1Char('>'));
        LogMessage(QStringLiteral("*Work File Name Google Translated <") + TranslatedWorkFile + QLatin1Char('>'));
        LogMessage(QStringLiteral("*Corrected Translation <") + CorrectedTranslationFile + QLatin1Char('>'));
        LogMessage(QStringLiteral("*Target Html File <") + TargetHtmlFile + QLatin1Char('>'));
        LogMessage(QStringLiteral(" "));
    }
}

// ---- loading

bool LoadHtmlFile(TStringList &Lines, const QString &FileName)
{
    // A file that both reads and passes the format check is returned without being written. Any
    // other existing file goes through the repair below, which can rewrite it on disk.
    const bool read = StrngLst::LoadFromFileExtended(Lines, FileName);
    if (read && StrngLst::LoadFromFileCheckForValidUnicodeFormat(Lines, FileName, false))
        return true;
    // Only a file that does not exist ends here with an empty list; one that exists but could not
    // be read still gets a try through the copy with a header.
    if (!read && !QFileInfo(FileName).isFile()) {
        Lines.Clear();
        return false;
    }
    LogMessage(QStringLiteral("*** Unicode header missing for file with unicode characters: ") + FileName);
    QString copy;
    // Starts from the first read, so that lines already loaded are still converted and saved when
    // no copy with a header could be made.
    bool haveLines = read;
    bool result = read;
    if (UniCode::AddUnicodeUTF8HeaderToFile(FileName, copy) && !copy.isEmpty()) {
        // The copy is read in preference to the original; when it cannot be read, the original is
        // loaded again and the log warns of possible corruption.
        result = StrngLst::LoadFromFileExtended(Lines, copy);
        if (!result) {
            result = StrngLst::LoadFromFileExtended(Lines, FileName);
            LogMessage(QStringLiteral("*** File contains improperly encoded unicode characters and may be corrupted ") +
                       FileName);
        }
        haveLines = result;
        if (result) {
            result = StrngLst::SaveToFile(Lines, copy, false);
            LogMessage(QStringLiteral("***Check carefully***! Corrected file saved as ") + FileName);
        }
    }
    // Only lines that were read may replace the file: a failed read must
    // never leave the user's document empty.
    if (haveLines) {
        // The converted lines overwrite the source file itself, and the result becomes that of
        // this save. A false return can therefore come with a filled list.
        UniCode::ConvertStringsToUniCodeHTML(Lines);
        result = StrngLst::SaveToFile(Lines, FileName, false);
    } else {
        LogMessage(QStringLiteral("*** Unable to read file ") + FileName + QStringLiteral(". File left unchanged."));
        result = false;
    }
    // Runs after success and failure alike, so the temporary copy does not stay beside the source;
    // an empty name is ignored.
    DeleteIfPresent(copy);
    return result;
}

// ---- the preparation run

bool PrepareHTMLFileForGoogleTranslation(QObject *Form, QString &EnglishFile, const QString &TargetLanguage,
                                         const QString &ModuleAbr)
{
    QString workFile;
    QString translatedWorkFile;
    QString correctedFile;
    QString targetFile;
    SetFileNames(Form, EnglishFile, workFile, translatedWorkFile, correctedFile, targetFile, TargetLanguage);
    if (targetFile.isEmpty())
        return false;
    // Results of an earlier run are removed before any work, so that a run that fails later cannot
    // leave an old work file that looks like its own. The target HTML file is not among those
    // removed.
    const QString formattedFile = EnglishFile + QStringLiteral(".Fmt");
    for (const QString &file : {workFile, translatedWorkFile, correctedFile, formattedFile})
        DeleteIfPresent(file);

    TStringList english;
    if (!LoadHtmlFile(english, EnglishFile)) {
        LogMessage(QStringLiteral("*** PrepareHTMLFileForTranslation Input file to translate not found: <") +
                   EnglishFile + QLatin1Char('>'));
        // The emptied name tells the caller that the source could not be loaded; the other
        // failures leave the name as it was.
        EnglishFile.clear();
        return false;
    }
    const int before = CountDataCharactersInHTMLFile(english);
    TranslationHooks::THooks &pipeline = TranslationHooks::Hooks();
    // The second hook works on the list the first one changed and is not called when the first
    // fails.
    if (!pipeline.FixHtmlTextMarkupBeforeProcessing(english) ||
        !pipeline.PrepareEnglishHTMLFileForProcessing(english, ModuleAbr)) {
        LogMessage(QStringLiteral("*** PrepareHTMLFileForTranslation Normalisation of <") + EnglishFile +
                   QStringLiteral("> failed."));
        BringToFront(Form);
        return false;
    }
    FixEnglishAbbreviationsForTranslation(english);
    // The formatted copy is a by-product: failing to save it is logged, but the job goes on.
    if (!StrngLst::SaveToFile(english, formattedFile, false))
        LogMessage(QStringLiteral("*** Unable to save file <") + formattedFile + QLatin1Char('>'));
    HTMLCommandSummary(english, QFileInfo(EnglishFile).path());

    TStringList text;
    // Extraction leaves the English list untouched, which is why the second count can still be
    // taken from it afterwards.
    ExtractTextToTranslate(english, text);
    const int after = CountDataCharactersInHTMLFile(english);
    if (before > after)
        LogMessage(QStringLiteral("Letters dropped in file <") + workFile + QStringLiteral("> ") +
                   QString::number(before - after));
    else if (after > before)
        LogMessage(QStringLiteral("Letters added in file <") + workFile + QStringLiteral("> ") +
                   QString::number(after - before));

    TabReplace(text);
    // Has to follow extraction, which tells text from commands by a leading "<", and precede the
    // empty paragraph markers, so that these go into the file unescaped.
    HtmlStandardizeText(text);
    EmptyParagraphAdd(QStringLiteral("English"), text);
    // Validation comes before saving: with unbalanced paragraphs no work file is written and the
    // split is not started.
    bool result = ValidateHTML(text, workFile);
    if (result) {
        result = StrngLst::SaveToFile(text, workFile, false);
        if (!result)
            LogMessage(QStringLiteral("*** Unable to save file <") + workFile + QLatin1Char('>'));
    }
    if (result) {
        // The split is reached only with a saved work file. If it fails, that file stays on disk
        // although the run returns false.
        result = pipeline.GoogleSpiltFiles(text, workFile, ModuleAbr);
        if (result)
            LogMessage(QStringLiteral("PrepareHTMLFileForTranslation File ") + EnglishFile +
                       QStringLiteral(" prepared for Google translation."));
    }
    BringToFront(Form);
    return result;
}

// Matches the two curly quotes, not the straight one, and the two spellings of the first letter
// shown. Command lines are searched as well as text lines.
void FixEnglishAbbreviationsForTranslation(TStringList &Lines)
{
    static const std::pair<QString, QString> fixes[] = {
        {QStringLiteral("\u2018cause"), QStringLiteral("because")},
        {QStringLiteral("\u2019cause"), QStringLiteral("because")},
        {QStringLiteral("\u2018Cause"), QStringLiteral("Because")},
        {QStringLiteral("\u2019Cause"), QStringLiteral("Because")}};
    for (int i = 0; i < Lines.Count(); ++i) {
        QString line = Lines[i];
        for (const auto &[from, to] : fixes)
            line.replace(from, to);
        if (line != Lines[i])
            Lines.Put(i, line);
    }
}

bool ExtractTextToTranslate(const TStringList &Lines, TStringList &Text)
{
    // Consecutive text lines share one paragraph, and the next command line closes it; the
    // commands themselves are not copied. The lines "<h1>", "A", "B", "</h1>" give the header,
    // "<p>", "A", "B", "</p>" and the footer.
    Text.Clear();
    bool inRun = false;
    for (int i = 0; i < Lines.Count(); ++i) {
        const QString &line = Lines[i];
        if (IsTextToTranslate(line)) {
            // An empty output list means that no text has been met yet, so the header is written
            // once, just before the first paragraph.
            if (Text.IsEmpty())
                Text.Add(HtmlBeginHeader());
            if (!inRun)
                Text.Add(QStringLiteral("<p>"));
            inRun = true;
            Text.Add(line);
        } else if (inRun) {
            Text.Add(QStringLiteral("</p>"));
            inRun = false;
        }
    }
    if (Lines.Count() > 0)
        Text.Add(HtmlEndHeader());
    return true;
}

// ---- tabs

void TabReplace(TStringList &Lines)
{
    // Works on commands and text alike. Changed lines are built on a copy and written back with
    // Put.
    for (int i = 0; i < Lines.Count(); ++i)
        if (Lines[i].contains(TabCode))
            Lines.Put(i, QString(Lines[i]).replace(TabCode, TabPlaceholder));
}

void TabRestore(TStringList &Lines)
{
    for (int i = 0; i < Lines.Count(); ++i)
        if (Lines[i].contains(TabPlaceholder))
            Lines.Put(i, QString(Lines[i]).replace(TabPlaceholder, TabCode));
}

// Lines are paired by index, so both lists must already have the same line structure. Translated
// lines beyond the end of the English list get only the plain restoration.
void TabRestore(TStringList &Lines, const TStringList &EnglishLines)
{
    TabRestore(Lines);
    static const QString alpha = QStringLiteral("\u03B1");
    for (int i = 0; i < Lines.Count() && i < EnglishLines.Count(); ++i) {
        QString line = Lines[i];
        const int wanted = int(EnglishLines[i].count(TabCode));
        // An alpha is taken for a lost tab only while the line has fewer tabs than the English
        // one, from left to right. With two English tabs and a line holding one tab and two
        // alphas, the first alpha becomes a tab and the second stays. The test for a remaining
        // alpha also ends the loop when there are too few.
        while (int(line.count(TabCode)) < wanted && line.contains(alpha))
            line.replace(line.indexOf(alpha), 1, TabCode);
        if (line != Lines[i])
            Lines.Put(i, line);
    }
}

bool CheckTabReplacementCharacterAfterGoogleTranslate(const TStringList &Lines)
{
    // One surviving placeholder is enough for true. The English text is not consulted, so false
    // also results when there were no tabs to begin with; it is a hint, not proof of a loss.
    for (int i = 0; i < Lines.Count(); ++i)
        if (Lines[i].contains(TabPlaceholder))
            return true;
    LogMessage(QStringLiteral("*** Google Toolkit may have replaced all Tab Chararcters"));
    return false;
}

// ---- empty paragraphs

bool EmptyParagraphAdd(const QString &Label, TStringList &Lines)
{
    // Going from the end keeps the positions still to be visited unchanged by an insertion. It
    // also numbers the markers from the bottom up: of three empty paragraphs the last gets 0 and
    // the first gets 2. The deleting routine counts in the same direction and depends on this.
    int k = 0;
    for (int i = Lines.Count() - 2; i >= 0; --i)
        if (Lines[i] == QLatin1String("<p>") && Lines[i + 1] == QLatin1String("</p>"))
            Lines.Insert(i + 1, EmptyParagraphMarker + QString::number(k++));
    if (k > 0)
        LogMessage(Label + QStringLiteral(" Empty Paragraph Markers Added ") + QString::number(k));
    return true;
}

bool EmptyParagraphDelete(const QString &Label, TStringList &Lines)
{
    int k = 0;
    // Walks from the end like the numbering did, so the number met must equal the count of markers
    // deleted so far. If marker 1 of 2, 1, 0 was lost, the walk expects 1, finds 2 and fails.
    for (int i = Lines.Count() - 2; i >= 0; --i) {
        const QString &line = Lines[i];
        // Only the first ten characters have to match for a line to count as a marker; whether it
        // is intact is decided by the number after its first dash.
        if (!line.startsWith(EmptyParagraphMarker.left(10)))
            continue;
        const qsizetype dash = line.indexOf(QLatin1Char('-'));
        bool numeric = false;
        const int number = dash < 0 ? -1 : line.mid(dash + 1).trimmed().toInt(&numeric);
        if (dash < 0 || !numeric || number != k) {
            LogMessage(QStringLiteral("*** ") + Label + QStringLiteral(" Damaged Empty Paragraph Marker at Paragraph No: ") +
                       QString::number(k));
            // The markers below this one are already gone, so after a false return the list is
            // partly changed and cannot be passed in again as if untouched.
            return false;
        }
        Lines.Delete(i);
        ++k;
    }
    if (k > 0)
        LogMessage(Label + QStringLiteral(" Empty Paragraph Markers Deleted ") + QString::number(k));
    return true;
}

// ---- paragraph check

bool ValidateHTML(const TStringList &Lines, const QString &Id)
{
    // Opening and closing commands must alternate. The loop stops at the first violation, so the
    // message describes the earliest one and the counts reach only that far.
    int open = 0;
    int close = 0;
    bool inside = false;
    bool loneQuote = false;
    QString message;
    for (int i = 0; i < Lines.Count() && message.isEmpty(); ++i) {
        const QString &line = Lines[i];
        const QString at = QStringLiteral(" at line: ") + QString::number(i + 1) + QStringLiteral(" Id=") + Id;
        if (IsHtmlCommand(line)) {
            // Lower case and an added ">" bring the variants to one form: "<P>" and "<p class=x>"
            // both become "<p>", the latter because its first token is just "<p".
            QString command = DllMisc::Token(line, 1).toLower();
            if (!command.endsWith(QLatin1Char('>')))
                command += QLatin1Char('>');
            if (command == QLatin1String("<p>")) {
                if (inside)
                    message = Id + QStringLiteral(" Two Opening Paragraph Markers in a Row. Paragraph No. ") +
                              QString::number(open) + at;
                else {
                    ++open;
                    inside = true;
                }
            } else if (command == QLatin1String("</p>")) {
                ++close;
                if (!inside)
                    message = Id + QStringLiteral(" Two Closing Paragraph Markers in a Row. Paragraph No. ") +
                              QString::number(close) + at;
                else
                    inside = false;
            }
        } else if (IsLoneClosingQuote(line.trimmed())) {
            // A lone quote is reported and the lines are saved for inspection, but it does not
            // make the validation fail. The number shown is that of the paragraphs closed so far.
            LogMessage(QStringLiteral("***  HTML processing error. Text is a single closing quote at Paragraph No. ") +
                       QString::number(close) + at);
            loneQuote = true;
        }
    }
    // Since alternation was enforced above, the counts can differ here by one at most, when the
    // last paragraph was never closed, for example 3 opened and 2 closed.
    if (message.isEmpty() && open != close)
        message = Id + QStringLiteral(" Unmatched Paragraph markers. <p> = ") + QString::number(open) +
                  QStringLiteral(" </p> = ") + QString::number(close) + QStringLiteral(" Id=") + Id;
    if (message.isEmpty()) {
        if (loneQuote)
            StrngLst::SaveToFile(Lines, debug::DebugPathAndFileName(QStringLiteral("HTML.Txt")), false);
        return true;
    }
    const QString saved = debug::DebugPathAndFileName(QStringLiteral("ValidateHTML.Txt"));
    LogMessage(QStringLiteral("*** ") + message + QStringLiteral(" Saved in File: ") + saved);
    StrngLst::SaveToFile(Lines, saved, false);
    return false;
}

// ---- command summary

void HTMLCommandSummary(const TStringList &Lines, const QString &Folder)
{
    const QString file = InFolder(Folder, QStringLiteral("Commands.Txt"));
    // Deleted first because a file without opening commands writes no summary, and an old one
    // would otherwise remain.
    DeleteIfPresent(file);
    QStringList names;
    QHash<QString, int> counts;
    for (int i = 0; i < Lines.Count(); ++i) {
        const QString &line = Lines[i];
        if (!IsHtmlCommand(line))
            continue;
        const QString token = DllMisc::Token(line, 1);
        // A slash anywhere in the first token excludes the line, which drops closing commands and
        // also "<br/>"; "<br />" is counted, since its first token is "<br".
        if (token.contains(QLatin1Char('/')))
            continue;
        QString name = QString(token).remove(QLatin1Char('<')).remove(QLatin1Char('>')).trimmed();
        // A token made of brackets alone leaves no name, so the whole line stands in for it in the
        // summary.
        if (name.isEmpty())
            name = line;
        if (!counts.contains(name))
            names << name;
        ++counts[name];
    }
    if (names.isEmpty())
        return;
    TStringList summary;
    for (const QString &name : names) {
        // The star marks a name outside the known list. It is added before padding, so it is part
        // of the text handed to PadLine.
        const QString shown = KnownHtmlCommands().contains(name) ? name : name + QLatin1Char('*');
        summary.Add(Services::BookkeepingQueries.PadLine(shown, 15) + QString::number(counts.value(name)));
    }
    summary.Sort();
    if (!StrngLst::SaveToFile(summary, file, false))
        LogMessage(QStringLiteral("*** Unable to save file <") + file + QLatin1Char('>'));
}

// ---- article index

bool BuildArticleIndexFile(const TStringList &ExpLines, const QString &Folder)
{
    const QString file = InFolder(Folder, QStringLiteral("Articles.Txt"));
    TStringList index;
    // The index must already exist with one article name per line; this routine only adds item
    // numbers to it.
    if (!StrngLst::LoadFromFile(index, file, false)) {
        LogMessage(QStringLiteral("*** Unable to load file <") + file + QLatin1Char('>'));
        return false;
    }
    QString item;
    // Holds the index of the last article found, so article + 1 is the number of articles and is 0
    // when there were none.
    int article = -1;
    for (int i = 0; i < ExpLines.Count(); ++i) {
        const QString &line = ExpLines[i];
        if (GoogleToolKit::IsItemBegin(line)) {
            item = DllMisc::Token(line, 2);
        } else if (PrepareWebPagesForTranslation::IsStartOfArticle(line)) {
            // The item number is used up by the first article start after it, so a second start
            // line within the same item is not counted, nor is one before the first item. With
            // item 12 and an index line Intro, the line becomes "Intro" 12.
            if (!item.isEmpty()) {
                ++article;
                // Articles beyond the names in the index are counted but not stored, which lets
                // the comparison after the loop see them.
                if (article < index.Count())
                    index.Put(article, QLatin1Char('"') + DllMisc::Token(index[article], 1) + QStringLiteral("\" ") +
                                           item);
            }
            item.clear();
        }
    }
    // A mismatch is only logged: the index is still saved with the numbers found, and the result
    // stays true if the save succeeds.
    if (article + 1 != index.Count())
        LogMessage(QStringLiteral("*** Article index <") + file + QStringLiteral("> holds ") +
                   QString::number(index.Count()) + QStringLiteral(" names for ") + QString::number(article + 1) +
                   QStringLiteral(" articles"));
    if (!StrngLst::SaveToFile(index, file, false)) {
        LogMessage(QStringLiteral("*** Unable to save file <") + file + QLatin1Char('>'));
        return false;
    }
    return true;
}

} // namespace GoogleHTMLTranslateFormatter
