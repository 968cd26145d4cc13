/*
 * Turns a module's translated notes back into an HTML page. The notes are read in order, compared
 * with the exported text for accidental changes, reduced to their translations, and put in place
 * of the English text lines of the normalised source file. CreateHTMLFileTranslationForPublication
 * drives these steps, each working on the string lists left by the one before. Translations are
 * matched to the English by position alone, so both sides must be split the same way and have the
 * same number of lines. One shared report holds the outcome of the last run. The editor's check of
 * a single note stands apart from this path but expects the same line layout.
 */
#include "translation/GoogleHTMLTranslatePublish.h"

#include "core/DllMisc.h"
#include "core/NeighbourServices.h"
#include "core/StrngLstFiles.h"
#include "core/debug.h"
#include "engine/DLLNotes.h"
#include "translation/GoogleHTMLNormalise.h"
#include "translation/GoogleHTMLTranslateAssemble.h"
#include "translation/GoogleHTMLTranslateFormatter.h"
#include "translation/GoogleHTMLTranslatePrepare.h"
#include "translation/GoogleHtmlTextConversionRtns.h"
#include "translation/GoogleItemCheck.h"
#include "translation/GoogleToolKit.h"
#include "translation/TranslationHooks.h"
#include "translation/LanguageTranslationTool.h"
#include "translation/PrepareWebPagesForTranslation.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QObject>

namespace GoogleHTMLTranslateFormatter {

using LanguageTranslationTool::LogMessage;

namespace {

// One report shared by the whole unit, created on first use. It is handed out by reference, so the
// publication run changes it in place.
TPublicationReport &PublishReport()
{
    static TPublicationReport report;
    return report;
}

QString PublishDebug(const QString &Name) { return debug::DebugPathAndFileName(Name); }

bool PublishIsSeparator(const QString &Line) { return GoogleToolKit::IsEnglishTargetLanguageTextSeparator(Line); }

// Gives -1 for a token that is missing or not a number; the callers use -1 as "no number", so real
// paragraph numbers must not be negative.
int PublishIntToken(const QString &Line, int N)
{
    bool ok = false;
    const int value = DllMisc::Token(Line, N).toInt(&ok);
    return ok ? value : -1;
}

// Breaks at the last blank at or before index 78 and trims what is carried over. With 100
// characters and blanks at 60 and 78, the first line gets 78 characters and the second the
// remaining 21.
QString PublishWrap78(const QString &Text)
{
    QStringList lines;
    QString rest = Text;
    while (rest.size() > 78) {
        qsizetype cut = rest.lastIndexOf(QLatin1Char(' '), 78);
        // With no blank to break at, or only one at the very start, the text is cut hard at 78. A
        // cut of 0 would leave the rest unchanged and the loop would not end.
        if (cut <= 0)
            cut = 78;
        lines << rest.left(cut);
        rest = rest.mid(cut).trimmed();
    }
    lines << rest;
    return lines.join(QStringLiteral("\r\n"));
}

// The name of the one document that gets the lenient comparison in CheckForCorruptedNotesetEntry.
// It is empty when the registry query is not installed, and an empty name switches that comparison
// off.
QString PublishLineCheckDocument()
{
    return Services::ShellQueries.IniRegistryRead.IsInstalled()
               ? Services::ShellQueries.IniRegistryRead(LineCheckDocumentKey).trimmed()
               : QString();
}

// An item's unprocessed check report ("???" and what follows) quotes the
// text in angle brackets ("<nations*:* praise>"): on the page those are
// characters, not a tag.
QString EscapedErrorText(const QString &Text)
{
    const qsizetype at = Text.indexOf(QLatin1String("???"));
    if (at < 0)
        return Text;
    QString report = Text.mid(at);
    report.replace(QLatin1Char('<'), QLatin1String("&lt;")).replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return Text.left(at) + report;
}

// Calls the "raise" slot by name, so a plain QObject pointer is enough here. A null form is
// allowed and simply skipped.
void PublishBringToFront(QObject *Form)
{
    if (Form)
        QMetaObject::invokeMethod(Form, "raise");
}

} // namespace

// The reference follows the shared report: the next publication run resets what a caller still
// holds, so copy it to keep the values.
const TPublicationReport &LastPublicationReport() { return PublishReport(); }

// ---- the editor's check of one note

bool IsHtmlForTranslation(const TStringList &Lines)
{
    // A note qualifies when its first line is exactly the noteset header and at least one later
    // line is a separator. An empty note does not qualify.
    if (Lines.Count() == 0 || Lines[0] != QLatin1String("\\="))
        return false;
    for (int i = 1; i < Lines.Count(); ++i)
        if (PublishIsSeparator(Lines[i]))
            return true;
    return false;
}

// Walks the note once and stops at the first error, with Message set and Line at the place for the
// editor's cursor. On success Message is empty and Line is -1. The number after the last command
// seen is kept in current, and both closing markers and separators are measured against it.
bool ValidateNoteEntryHTMLExt(const TStringList &Lines, const QString &ModuleAbr, QString &Message, int &Line,
                              bool CheckNotChecked)
{
    Line = -1;
    Message.clear();
    if (Lines.Count() == 0 || Lines[0] != QLatin1String("\\=")) {
        // A message set here also keeps the loop below from running, so a missing header is the
        // only error reported for such a note.
        Line = 0;
        Message = ModuleAbr + QStringLiteral(" Missing Noteset Header \\=");
    }
    bool inside = false;
    int open = 0, close = 0, current = -1, lastParagraph = -1, lastSeparator = -1, lastBegin = -1;
    // Keeps the number text of the last command, for use in the messages.
    QString t2;
    for (int b = 1; b < Lines.Count() && Message.isEmpty(); ++b) {
        Line = b;
        const QString &line = Lines[b];
        const QString where = QStringLiteral(" at line: ") + QString::number(b);
        if (IsHtmlCommand(line)) {
            const QString t1 = DllMisc::Token(line, 1);
            t2 = DllMisc::Token(line, 2);
            current = PublishIntToken(line, 2);
            if (t1 == QLatin1String("<p>")) {
                if (inside) {
                    Message = ModuleAbr + QStringLiteral(" Two Opening Paragraph Markers in a Row ") + t2 + where;
                    break;
                }
                inside = true;
                ++open;
                lastBegin = b;
                // The first paragraph of a note may have any number, because a note can start in
                // the middle of the document. After that each must be one higher: 12, 13 passes,
                // while 12, 14 is reported as corrupted.
                if (current == -1)
                    Message = ModuleAbr + QStringLiteral(" Invalid Paragraph Number ") + t2 + where;
                else if (lastParagraph != -1 && current != lastParagraph + 1)
                    Message = ModuleAbr + QStringLiteral(" Corrupted Paragraph Number ") + t2 + where;
                else
                    lastParagraph = current;
            } else if (t1 == QLatin1String("</p>")) {
                ++close;
                // The number is tested before the nesting, so a closing marker with a foreign
                // number is reported as a lost opening marker even when a paragraph is open.
                if (current != lastParagraph)
                    Message = ModuleAbr + QStringLiteral("Lost Opening Paragraph Marker ") + t2 + where;
                else if (!inside)
                    Message = ModuleAbr + QStringLiteral(" Two Closing Paragraph Markers in a Row ") + t2 + where;
                else
                    inside = false;
            } else if (t1 != QLatin1String("<html>") && t1 != QLatin1String("<body>") &&
                       t1 != QLatin1String("</body>") && t1 != QLatin1String("</html>")) {
                Message = ModuleAbr + QStringLiteral(" Invalid HTML command <") + t1 + QStringLiteral("> at line ") +
                          QString::number(b);
            }
        } else if (PublishIsSeparator(line)) {
            const int n = PublishIntToken(line, 2);
            // A separator must repeat the number of the paragraph it stands in. Since current
            // still holds the number of the opening marker, "<p> 12" has to be followed by a
            // separator numbered 12, and by only one of them.
            if (n != current)
                Message = ModuleAbr + QStringLiteral(" Corrupted Text Separator Number ") + t2 + where;
            else if (n == lastSeparator)
                Message = ModuleAbr + QStringLiteral(" Duplicate Text Separator ") + t2 + where;
            else
                lastSeparator = n;
        } else if (CheckNotChecked && line.contains(QLatin1String("Not Checked"))) {
            Message = ModuleAbr + QStringLiteral(" Text Not Checked");
            // Points to the opening marker of the paragraph instead of the line with the words, so
            // the editor lands at the start of the item to be checked.
            Line = lastBegin;
        }
    }
    // Catches a paragraph that is still open at the end of the note, which the checks inside the
    // loop cannot see.
    if (Message.isEmpty() && open != close)
        Message = ModuleAbr + QStringLiteral(" Unmatched Paragraph markers. <p> = ") + QString::number(open) +
                  QStringLiteral(" </p> = ") + QString::number(close);
    if (Message.isEmpty()) {
        Line = -1;
        return true;
    }
    // The failing note is saved as it was checked, so the line number in the message can be looked
    // up in that file.
    StrngLst::SaveToFile(Lines, PublishDebug(QStringLiteral("HtmlErr.Txt")), false);
    return false;
}

// ---- the publication

bool CreateHTMLFileTranslationForPublication(QObject *Form, QString &EnglishFile, const QString &TargetLanguage,
                                             const QString &ModuleAbr)
{
    // The report is reset before anything can fail, so an early return does not leave the figures
    // of the previous run. EnglishFile is both input and output: it is cleared when the file
    // cannot be loaded. The result is true only once the target file has been saved.
    PublishReport() = TPublicationReport();
    QString workFile, translatedWorkFile, correctedFile, targetFile;
    SetFileNames(Form, EnglishFile, workFile, translatedWorkFile, correctedFile, targetFile, TargetLanguage);
    if (targetFile.isEmpty())
        return false;
    bool result = false;
    TStringList module, translated, englishText, english;
    int corruptions = 0;
    // The order matters: the check compares the notes while they still hold English and
    // translation together, and the extraction then drops the English. The check fails only when
    // the export file cannot be loaded; differences it finds are counted and the run goes on.
    if (LoadTranslatedTextFromNoteSet(ModuleAbr, module) &&
        CheckForCorruptedNotesetEntry(module, correctedFile, &corruptions) &&
        ExtractTextAfterTranslation(module, translated)) {
        DeleteParagraphNumbers(translated);
        if (!LoadHtmlFile(englishText, workFile)) {
            LogMessage(QStringLiteral("*** Unable to find file ") + workFile);
        } else {
            // The work file carries markers for empty paragraphs and a placeholder for tabs, put
            // in for the translation service. Both are taken out again before the English lines
            // are used as the pattern for the translated ones.
            EmptyParagraphDelete(QStringLiteral("English"), englishText);
            TabRestore(englishText);
            // From here on the translated list has been proved to match the work file line for
            // line, and each line has the outer blanks of its English.
            if (FixLeadingAndTrailingBlanksInTranslatedText(englishText, translated)) {
                if (!LoadHtmlFile(english, EnglishFile)) {
                    LogMessage(QStringLiteral("*** CreateHTMLFileTranslation Initial file not found: <") + EnglishFile +
                               QLatin1Char('>'));
                    EnglishFile.clear();
                } else {
                    // The same normalisation as the preparation's, so the
                    // English text lines stand in the order of the items.
                    TranslationHooks::THooks &pipeline = TranslationHooks::Hooks();
                    if (pipeline.FixHtmlTextMarkupBeforeProcessing(english) &&
                        pipeline.PrepareEnglishHTMLFileForProcessing(english, ModuleAbr)) {
                        FixEnglishAbbreviationsForTranslation(english);
                        StrngLst::SaveToFile(english, EnglishFile + QStringLiteral(".Fmt"), false);
                        HTMLCommandSummary(english, QFileInfo(EnglishFile).path());
                        // When the counts do not match, english is left partly replaced; it is
                        // then not saved, and an existing target file stays as it was.
                        if (ReplaceTranslatedText(english, translated)) {
                            // This looks for the opening span, its text and the closing span on
                            // three lines in a row, and joins text to the closing tag. The
                            // formatting step after it puts commands back on lines of their own.
                            RestoreDroppedCaptialStyle(english);
                            PublishReport().Unprocessed = UnprocessedErrorCount(english, false, false);
                            FormatHTMLCommandsOntoSeparateLines(english);
                            if (StrngLst::SaveToFile(english, targetFile, false)) {
                                LogMessage(QStringLiteral("CreateHTMLFileTranslation Translated File saved in ") +
                                           targetFile);
                                result = true;
                            } else {
                                LogMessage(QStringLiteral("*** Unable to save file ") + targetFile);
                            }
                        }
                    } else {
                        LogMessage(QStringLiteral("*** CreateHTMLFileTranslation Normalisation of <") + EnglishFile +
                                   QStringLiteral("> failed."));
                    }
                }
            }
        }
    }
    // Set outside the nested steps, so the count also reaches the caller when a later step stopped
    // the run.
    PublishReport().Corruptions = corruptions;
    // NoteErr.Txt is written only when differences were counted, so the name is given only then.
    if (corruptions > 0)
        PublishReport().ErrorFile = PublishDebug(QStringLiteral("NoteErr.Txt"));
    // Damage and unprocessed errors do not stop the publication, but the
    // translator is told about both rather than only the log.
    if (result && (PublishReport().Corruptions > 0 || PublishReport().Unprocessed > 0)) {
        QString text = QStringLiteral("Translation published with ") + QString::number(PublishReport().Corruptions) +
                       QStringLiteral(" text corruption(s) and ") + QString::number(PublishReport().Unprocessed) +
                       QStringLiteral(" unprocessed error line(s).");
        if (!PublishReport().ErrorFile.isEmpty())
            text += QStringLiteral(" Error list: <") + PublishReport().ErrorFile + QLatin1Char('>');
        LanguageTranslationTool::DisplayMessage(text);
    }
    PublishBringToFront(Form);
    return result;
}

// Joins the notes from the first item note on until one ends with the line "</html>". That line is
// the only successful end: an unreadable or empty note before it gives false, and Lines then holds
// just the part read so far.
bool LoadTranslatedTextFromNoteSet(const QString &ModuleAbr, TStringList &Lines)
{
    Lines.Clear();
    TModuleNotes module;
    if (!FindModuleNotes(ModuleAbr, module)) {
        LogMessage(QStringLiteral("*** Module does not exists ") + ModuleAbr);
        return false;
    }
    for (int note = LanguageTranslationTool::FirstItemNote; note <= 99997; ++note) {
        if (note % 10 == 0)
            LogMessage(QStringLiteral("=Processing Note: ") + QString::number(note));
        TStringList lines;
        QString header;
        if (!DLLNotes::NoteTextRead(module.NoteType, module.NotePtr, note, header, lines)) {
            LogMessage(QStringLiteral("*** Unable to read note ") + ModuleAbr + QLatin1Char('+') +
                       QString::number(note));
            return false;
        }
        // An empty note before the end of the document: the module was cut
        // short.
        if (lines.Count() == 0) {
            LogMessage(QStringLiteral("*** End of document </html> not found in ") + ModuleAbr + QStringLiteral(" before note ") +
                       QString::number(note));
            return false;
        }
        // Starts at 1 to leave out each note's header line, which would otherwise turn up in the
        // middle of the joined document.
        for (int i = 1; i < lines.Count(); ++i)
            Lines.Add(lines[i]);
        if (lines[lines.Count() - 1] == QLatin1String("</html>"))
            return true;
    }
    return false;
}

// Brings notes and export file to one layout so that they can be compared by index: headers are
// dropped and text spread over several lines becomes one line joined with blanks. Text is written
// out when a separator or a command follows it, so the list has to end with one, as "</html>"
// does.
void FormatNoteSetExpFileOntoSingleLine(TStringList &Lines)
{
    TStringList out;
    QString pending;
    bool havePending = false;
    for (int i = 0; i < Lines.Count(); ++i) {
        const QString &line = Lines[i];
        if (line.startsWith(QLatin1String("$$$ ")) || line == QLatin1String("$$$") || line == QLatin1String("\\="))
            continue;
        if (PublishIsSeparator(line)) {
            // A separator gets a text line in front of it even when there was no text, so that an
            // empty English paragraph does not shift the lines after it.
            out.Add(havePending ? pending : QString());
            out.Add(line);
            pending.clear();
            havePending = false;
        } else if (IsHtmlCommand(line)) {
            if (havePending)
                out.Add(pending);
            out.Add(line);
            pending.clear();
            havePending = false;
        } else {
            pending = havePending ? pending + QLatin1Char(' ') + line : line;
            havePending = true;
        }
    }
    Lines.Assign(out);
}

// Undoes accepted differences before the comparison. Where the exported line has the first form of
// a pair and the current line has the second at the same position, the first form is put back. For
// "A, and B" against "A and B", ", and" is found at 1, " and" stands there in the current line,
// and the result is "A, and B".
QString FormatLineForChecking(const QString &ExportedLine, const QString &CurrentLine)
{
    static const QList<QPair<QString, QString>> pairs{
        {QStringLiteral("Noah"), QStringLiteral("No\u00E9")},
        {QStringLiteral("*,* and"), QStringLiteral(" and")},
        {QStringLiteral(", and"), QStringLiteral(" and")},
        {QStringLiteral(".\u2026"), QStringLiteral("*.*\u2026")}};
    const QString exported = ExportedLine.trimmed();
    QString current = CurrentLine.trimmed();
    for (const auto &[from, to] : pairs) {
        qsizetype at = exported.indexOf(from);
        while (at >= 0) {
            // Putting back the exported form also brings the text behind it into line again, so
            // the next hit of the same pair can be looked up at its exported position.
            if (current.mid(at, to.size()) == to)
                current.replace(at, to.size(), from);
            at = exported.indexOf(from, at + from.size());
        }
    }
    return current;
}

// Compares the English in the notes with the .Exp file beside CorrectedTranslationFile, and builds
// the article index on the way. Differences go into Corruptions and the debug files; the return
// value is false only when the export file cannot be loaded. Corruptions may be null.
bool CheckForCorruptedNotesetEntry(const TStringList &Lines, const QString &CorrectedTranslationFile, int *Corruptions)
{
    if (Corruptions)
        *Corruptions = 0;
    // Results of earlier runs are removed first, so that a file found afterwards belongs to this
    // run.
    for (const char *name : {"NoteErr.Txt", "NoteXlt.Txt", "NoteOrg.Txt", "Changed.Txt", "Original.Txt"})
        QFile::remove(PublishDebug(QString::fromLatin1(name)));
    const QFileInfo corrected(CorrectedTranslationFile);
    const QString indexFile = corrected.path() + QStringLiteral("/Index.Txt");
    QFile::remove(indexFile);
    const QString exportFile = corrected.path() + QLatin1Char('/') + corrected.completeBaseName() + QStringLiteral(".Exp");
    TStringList current, exported, errors, index;
    // Works on a copy, because the caller goes on to extract the translations from the original
    // lines.
    current.Assign(Lines);
    FormatNoteSetExpFileOntoSingleLine(current);
    bool result = true;
    if (!StrngLst::LoadFromFileExtended(exported, exportFile)) {
        LogMessage(QStringLiteral("*** File Note Found: <") + exportFile + QLatin1Char('>'));
        result = false;
    } else {
        FormatNoteSetExpFileOntoSingleLine(exported);
        // With unequal lengths only the common part is compared; the difference itself is logged
        // and does not count as a corruption.
        const int count = std::min(exported.Count(), current.Count());
        const int difference = std::abs(exported.Count() - current.Count());
        if (difference != 0) {
            QString place;
            // Looks for the first place where the export begins an item and the notes do not,
            // which is close to where a line was added or lost. The place stays empty when no such
            // line exists in the common part.
            for (int i = 0; i < count && place.isEmpty(); ++i)
                if (GoogleToolKit::IsItemBegin(exported[i]) && !GoogleToolKit::IsItemBegin(current[i]))
                    place = DllMisc::Token(exported[i], 2);
            LogMessage(QStringLiteral("*** Number of lines ") +
                       (current.Count() > exported.Count() ? QStringLiteral("Added") : QStringLiteral("Dropped")) +
                       QStringLiteral(" in translated text: ") + QString::number(difference) +
                       QStringLiteral(" at Paragraph ") + place + QStringLiteral(" <") + exportFile + QLatin1Char('>'));
            LogMessage(QStringLiteral("*** Original File: ") + PublishDebug(QStringLiteral("Original.Txt")));
            LogMessage(QStringLiteral("*** Changed File: ") + PublishDebug(QStringLiteral("Changed.Txt")));
            StrngLst::SaveToFile(exported, PublishDebug(QStringLiteral("Original.Txt")), false);
            StrngLst::SaveToFile(current, PublishDebug(QStringLiteral("Changed.Txt")), false);
        }
        const bool lineCheck = !PublishLineCheckDocument().isEmpty() &&
                               corrected.completeBaseName() == PublishLineCheckDocument();
        int e = 0;
        // The number of the last item begun; anything before the first item is reported under 0.
        QString paragraph = QStringLiteral("0");
        for (int i = 0; i < count;) {
            const QString &x = exported[i];
            QString c = current[i];
            // An article title is recognised by its text and by the separator right after it, so a
            // matching line elsewhere is not indexed. A title inside item 12 is written as its
            // article name, a blank and 12.
            if (PrepareWebPagesForTranslation::IsStartOfArticle(x) && i + 1 < exported.Count() &&
                PublishIsSeparator(exported[i + 1])) {
                const QString name = PrepareWebPagesForTranslation::ArticleName(x);
                index.Add(name + QLatin1Char(' ') + paragraph);
                errors.Add(QStringLiteral("**** Processing Article ") + name);
                errors.Add(QString());
            }
            if (GoogleToolKit::IsItemBegin(x)) {
                const QString token = DllMisc::Token(x, 2);
                bool numeric = false;
                token.toInt(&numeric);
                if (!numeric) {
                    errors.Add(QString::number(e) + QStringLiteral(". Invalid Paragraph No <") + token +
                               QStringLiteral("> Line No. in EXP File: ") + QString::number(i) +
                               QStringLiteral(" Previous Paragraph No <") + paragraph);
                    break;
                }
                paragraph = token;
            }
            const QString here = LanguageTranslationTool::ErrorLocation(paragraph.toInt());
            if (IsHtmlCommand(x) || PublishIsSeparator(x)) {
                // Markers are compared over the shorter length only, so extra characters at the
                // end pass here, but an emptied line does not. Commands still go through the full
                // comparison below; separators do not.
                const qsizetype l = std::min(x.size(), c.size());
                if (x.left(l) != c.left(l) || (c.isEmpty() && !x.isEmpty())) {
                    ++e;
                    errors.Add(QString::number(e) + QStringLiteral(". Paragraph Headers Differ at Paragraph: ") + here +
                               QStringLiteral(" Line No. in EXP File: ") + QString::number(i));
                    errors.Add(QStringLiteral("   Original <") + x + QLatin1Char('>'));
                    errors.Add(QStringLiteral("   Changed  <") + c + QLatin1Char('>'));
                    errors.Add(QStringLiteral("   For File <") + exportFile + QLatin1Char('>'));
                    // A differing marker means the two lists are no longer in step, and every
                    // later line would be reported too, so the comparison ends here.
                    break;
                }
            }
            if (PublishIsSeparator(x)) {
                // Passes over the separator and the line after it, which holds the translation:
                // that line is expected to change and must not count as damage.
                i += 2;
                continue;
            }
            {
                if (lineCheck && !IsHtmlCommand(x))
                    c = FormatLineForChecking(x, c);
                // The standardised forms decide whether the lines differ, so two spellings that
                // standardise to the same text are no error. The lines as they stand are used for
                // the report.
                const QString sx = StandardizeHTMLCodes(x);
                const QString sc = StandardizeHTMLCodes(c);
                if (sx != sc) {
                    ++e;
                    // Marks the first differing character with a bullet: "the house" changed to
                    // "the horse" differs at 6 and is shown as "the ho•rse". Only the copy c gets
                    // the bullet, so the saved list of changed lines stays unmarked.
                    qsizetype at = 0;
                    while (at < c.size() && at < x.size() && c[at] == x[at])
                        ++at;
                    c.insert(at, QStringLiteral("\u2022"));
                    errors.Add(QString::number(e) + QStringLiteral(". Text Differs at Paragraph: ") + here +
                               QStringLiteral(" Line No. in EXP File: ") + QString::number(i));
                    errors.Add(QStringLiteral("   Original <") + PublishWrap78(x) + QLatin1Char('>'));
                    errors.Add(QStringLiteral("   Changed  <") + PublishWrap78(c) + QLatin1Char('>'));
                    errors.Add(QStringLiteral("   For File <") + exportFile + QLatin1Char('>'));
                    errors.Add(QString());
                    // Limits the list when the texts have drifted apart: the loop ends at
                    // difference 2001.
                    if (e > 2000)
                        break;
                }
            }
            ++i;
        }
        if (e > 0) {
            // Both inserts go to the front, so the date ends up as the first line and the blank
            // line as the second. Article headings are in the list even without differences, which
            // is why the test is on e and not on the list being empty.
            errors.Insert(0, QString());
            errors.Insert(0, QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm")));
            StrngLst::SaveToFile(errors, PublishDebug(QStringLiteral("NoteErr.Txt")), false);
            StrngLst::SaveToFile(exported, PublishDebug(QStringLiteral("NoteOrg.Txt")), false);
            StrngLst::SaveToFile(current, PublishDebug(QStringLiteral("NoteXlt.Txt")), false);
            LogMessage(QStringLiteral("*** Text Corruptions in file: ") + QString::number(e) +
                       QStringLiteral(" + Original File: ") + exportFile);
            LogMessage(QStringLiteral("*** Error List saved in file <") + PublishDebug(QStringLiteral("NoteErr.Txt")) +
                       QLatin1Char('>'));
            LogMessage(QStringLiteral("*** Original List saved in file <") + PublishDebug(QStringLiteral("NoteOrg.Txt")) +
                       QLatin1Char('>'));
            LogMessage(QStringLiteral("*** Translated List saved in file <") + PublishDebug(QStringLiteral("NoteXlt.Txt")) +
                       QLatin1Char('>'));
        }
        if (Corruptions)
            *Corruptions = e;
    }
    // Written in every case; without an export file the index is empty.
    StrngLst::SaveToFile(index, indexFile, false);
    LogMessage(QStringLiteral("Article Index saved in <") + indexFile + QLatin1Char('>'));
    return result;
}

// Keeps commands and the text between a separator and the next command; the English in front of
// the separator is dropped. Every separator that is followed by a command gives exactly one line,
// empty if nothing was translated, which keeps the count equal to that of the work file.
bool ExtractTextAfterTranslation(const TStringList &Lines, TStringList &Translated)
{
    Translated.Clear();
    bool inTranslation = false;
    QString text;
    for (int i = 0; i < Lines.Count(); ++i) {
        const QString &line = Lines[i];
        if (PublishIsSeparator(line)) {
            inTranslation = true;
            text.clear();
        } else if (IsHtmlCommand(line)) {
            if (inTranslation)
                Translated.Add(text);
            inTranslation = false;
            Translated.Add(line);
        } else if (inTranslation) {
            // The lines "a" and "b" become " a b". The leading blank does no harm, because
            // FixLeadingAndTrailingBlanksInTranslatedText trims the line before adding the blanks
            // of the English.
            text += QLatin1Char(' ') + line;
        }
    }
    for (int i = 0; i < Translated.Count(); ++i)
        Translated.Put(i, WriteAsHTMLCodes(Translated[i]));
    return Translated.Count() > 0;
}

// Reduces "<p> 12" to "<p>" and treats closing markers likewise; other lines stay as they are. The
// numbers are still needed by the corruption check, so this comes after it.
void DeleteParagraphNumbers(TStringList &Lines)
{
    for (int i = 0; i < Lines.Count(); ++i) {
        const QString first = DllMisc::Token(Lines[i], 1);
        if (first == QLatin1String("<p>") || first == QLatin1String("</p>"))
            Lines.Put(i, first);
    }
}

void DeleteHTMLCodes(TStringList &Lines)
{
    // Runs backwards, since deleting a line moves the ones after it and a forward loop would skip
    // some.
    for (int i = Lines.Count() - 1; i >= 0; --i)
        if (IsHtmlCommand(Lines[i]))
            Lines.Delete(i);
}

// Gives each translated line the outer blanks of the English line at the same index: English " and
// " with "und" gives " und ". These blanks separate the text from its neighbours across inline
// tags. EnglishText is reformatted in place, and nothing is changed in Translated when the counts
// differ.
bool FixLeadingAndTrailingBlanksInTranslatedText(TStringList &EnglishText, TStringList &Translated)
{
    FormatHTMLCommandsOntoSeparateLines(EnglishText);
    if (EnglishText.Count() != Translated.Count()) {
        LogMessage(QStringLiteral("*** Number of Lines in Translated Text is not the same as in the original text"));
        LogMessage(QStringLiteral("*** Englist Text Count: ") + QString::number(EnglishText.Count()));
        LogMessage(QStringLiteral("*** Translated Text Count: ") + QString::number(Translated.Count()));
        CompareHtmlFiles(EnglishText, Translated);
        return false;
    }
    int changed = 0;
    for (int i = 0; i < Translated.Count(); ++i) {
        const QString line = GetLeadingSpaces(EnglishText[i]) + Translated[i].trimmed() + GetTrailingSpaces(EnglishText[i]);
        if (line != Translated[i]) {
            Translated.Put(i, line);
            ++changed;
        }
    }
    LogMessage(QStringLiteral("Lines with leading/trailing spaces added: ") + QString::number(changed));
    return true;
}

// Gives the k-th text line of the English page the k-th text line of the translation. Commands are
// removed from a copy of the translation first, so only text is counted. It returns true only if
// both sides run out together; on false EnglishHtml may already be partly replaced.
bool ReplaceTranslatedText(TStringList &EnglishHtml, const TStringList &Translated)
{
    TStringList englishCopy, translated, changes;
    // The page is overwritten line by line, so the English is copied beforehand for the diagnostic
    // file.
    englishCopy.Assign(EnglishHtml);
    translated.Assign(Translated);
    DeleteHTMLCodes(translated);
    int k = 0;
    int paragraphs = 0;
    bool result = true;
    for (int i = 0; i < EnglishHtml.Count(); ++i) {
        const QString english = EnglishHtml[i];
        // Counted only to give the log message a paragraph number.
        if (IsNewHTMLParagraph(english))
            ++paragraphs;
        if (!IsTextToTranslate(english))
            continue;
        if (k >= translated.Count()) {
            LogMessage(QStringLiteral("*** Lines Dropped or combined in translated file at Paragraph No. ") +
                       QString::number(paragraphs) + QStringLiteral(" Line [[") + english.left(30) +
                       QStringLiteral("]]"));
            LogMessage(QStringLiteral("***    Original Index=") + QString::number(i) + QLatin1Char('/') +
                       QString::number(EnglishHtml.Count() - 1));
            LogMessage(QStringLiteral("***    Translated Index=") + QString::number(k) + QLatin1Char('/') +
                       QString::number(translated.Count() - 1));
            result = false;
            break;
        }
        EnglishHtml.Put(i, GoogleHtmlTextConversionRtns::AddTag(english, EscapedErrorText(translated[k]), k));
        changes.Add(WrapTranslationLines(QLatin1Char('*') + QString::number(i) + QStringLiteral(" [[") + english +
                                         QStringLiteral("]]")));
        changes.Add(WrapTranslationLines(QString::number(k) + QStringLiteral(" [[") + translated[k] +
                                         QStringLiteral("]]")));
        changes.Add(QString());
        ++k;
    }
    // Left-over translations mean that some line above was probably matched with the wrong
    // English, so this fails just as a shortage does.
    if (result && translated.Count() != k) {
        LogMessage(QStringLiteral("*** Unprocessed Lines in translated File ") + QString::number(translated.Count() - k));
        for (int j = k; j < translated.Count(); ++j)
            LogMessage(QStringLiteral("   <") + translated[j] + QLatin1Char('>'));
        result = false;
    }
    if (!result) {
        LogMessage(QStringLiteral("***    Changed  Text saved in ") + PublishDebug(QStringLiteral("Changes.Txt")));
        LogMessage(QStringLiteral("***    Original Text saved in ") + PublishDebug(QStringLiteral("Original.Txt")));
        LogMessage(QStringLiteral("***    Translated Text saved in ") + PublishDebug(QStringLiteral("Translat.Txt")));
        StrngLst::SaveToFile(changes, PublishDebug(QStringLiteral("Changes.Txt")), false);
        // The corruption check uses the same file name for its exported lines, so this replaces
        // what it may have saved earlier in the run.
        StrngLst::SaveToFile(englishCopy, PublishDebug(QStringLiteral("Original.Txt")), false);
        StrngLst::SaveToFile(translated, PublishDebug(QStringLiteral("Translat.Txt")), false);
    }
    return result;
}

// Narrows a drop capital span that holds more than one letter. The three lines span, "Word",
// "</span>" become span, "W", "</span>ord". Returns the number of spans changed.
int RestoreDroppedCaptialStyle(TStringList &Lines)
{
    int count = 0;
    for (int j = 0; j + 2 < Lines.Count(); ++j) {
        if (!Lines[j].contains(QLatin1String("<span class=\"_idGenDropcap-\">"), Qt::CaseInsensitive) ||
            Lines[j + 2] != QLatin1String("</span>"))
            continue;
        const QString text = Lines[j + 1];
        // A letter written as a decimal code counts as one character: for "&#1040;bc" the
        // semicolon is at 6, so 7 characters stay in the span and "bc" moves behind it.
        qsizetype keep = 1;
        if (text.startsWith(QLatin1String("&#"))) {
            const qsizetype semi = text.indexOf(QLatin1Char(';'));
            if (semi > 0)
                keep = semi + 1;
        }
        // With nothing beyond the first letter the span is already right. This also covers an
        // empty line.
        if (text.size() <= keep)
            continue;
        Lines.Put(j + 1, text.left(keep));
        Lines.Put(j + 2, Lines[j + 2] + text.mid(keep));
        ++count;
    }
    LogMessage(QStringLiteral("Restored Capital Styles ") + QString::number(count));
    return count;
}

int UnprocessedErrorCount(TStringList &Lines, bool Strip, bool Show)
{
    int count = 0;
    for (int i = 1; i < Lines.Count(); ++i) {
        const qsizetype at = Lines[i].indexOf(QLatin1String("???"));
        if (at < 0)
            continue;
        ++count;
        if (Strip)
            Lines.Put(i, Lines[i].left(at));
    }
    if (count > 0) {
        LogMessage(QStringLiteral("*** Unprocessed errors in file ") + QString::number(count));
        if (Show)
            LanguageTranslationTool::DisplayMessage(QStringLiteral("Unprocessed errors in file ") +
                                                    QString::number(count));
    }
    return count;
}

// The interactive form: it shows the message box whenever something is found, and with Strip it
// still returns true for the errors it has just removed.
bool UnprocessedErrors(TStringList &Lines, bool Strip) { return UnprocessedErrorCount(Lines, Strip, true) > 0; }

} // namespace GoogleHTMLTranslateFormatter
