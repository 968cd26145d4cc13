/*
 * Pairs a translated HTML work file with its English source, line for line, and stores the merged
 * text as numbered notes of a module for checking. Both texts are put into the same line form
 * first, because line i of one must answer line i of the other; the merge stops at the first break
 * in that pairing. The merged text reaches the storing step through the corrected file on disk,
 * not in memory. There it is cut into sections at paragraph starts, one note a section, and the
 * same section lines feed the export file and the rebuilt article index. A step that fails ends
 * the assembly, and later steps are skipped.
 */
#include "translation/GoogleHTMLTranslateAssemble.h"

#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/StrngLstFiles.h"
#include "core/debug.h"
#include "engine/BibleFil.h"
#include "engine/DLLNotes.h"
#include "translation/GoogleHTMLNormalise.h"
#include "translation/GoogleHTMLTranslateFormatter.h"
#include "translation/GoogleHTMLTranslatePrepare.h"
#include "translation/GoogleHtmlTextConversionRtns.h"
#include "translation/GoogleItemCheck.h"
#include "translation/GoogleToolKit.h"
#include "translation/LanguageTranslationFileSplitter.h"
#include "translation/LanguageTranslationTool.h"
#include "translation/LanguageTranslationUtilities.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QObject>
#include <QRegularExpression>

namespace GoogleHTMLTranslateFormatter {

using LanguageTranslationTool::LogMessage;

namespace {

// Characters aimed at for one section; SectionStarts turns it into a whole number of sections and
// then evens out their size.
constexpr int AssembleSectionUnit = 4096;

QString AssembleInFolder(const QString &Folder, const QString &Name)
{
    // Without this test an empty folder would give "/Name", a path in the root, instead of a name
    // relative to the current folder.
    if (Folder.isEmpty())
        return Name;
    return Folder.endsWith(QLatin1Char('/')) ? Folder + Name : Folder + QLatin1Char('/') + Name;
}

// Calls the slot by its name, so a plain QObject pointer is enough and no widget header is needed.
// A null form is allowed and does nothing.
void AssembleBringToFront(QObject *Form)
{
    if (Form)
        QMetaObject::invokeMethod(Form, "raise");
}

// Local time in Qt's pattern: MM is the month and mm the minutes, so swapping the case would
// silently give a wrong stamp.
QString AssembleNow() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm")); }

// Decimal character references back to characters, line by line.
void AssembleDecimalCodesToCharacters(TStringList &Lines)
{
    for (int i = 0; i < Lines.Count(); ++i)
        Lines.Put(i, GoogleHTMLTranslateFormatter::DecimalCodesToCharacters(Lines[i]));
}

// A raw é becomes "&#233;", while plain ASCII text in the range 32 to 127 stays as it is.
void AssembleCharactersToDecimalCodes(TStringList &Lines)
{
    for (int i = 0; i < Lines.Count(); ++i)
        Lines.Put(i, WriteAsHTMLCodes(Lines[i]));
}

// Stamps the note with the current time and uses only NoteType and NotePtr of Module, so callers
// may leave the other fields empty. The result is that of the note write.
bool AssembleWriteNote(const TModuleNotes &Module, int Note, const QStringList &Text, bool Flush)
{
    TStringList lines;
    lines.SetLines(Text);
    return DLLNotes::NoteTextWrite(Module.NoteType, Module.NotePtr, Note, lines, AssembleNow(), false, Flush);
}

// completeBaseName drops only the last suffix: "Job/Gen.Spa.Txt" gives "Job/Gen.Spa.Exp", beside
// the corrected file.
QString AssembleExportFileName(const QString &CorrectedTranslationFile)
{
    const QFileInfo info(CorrectedTranslationFile);
    return AssembleInFolder(info.path(), info.completeBaseName() + QStringLiteral(".Exp"));
}

} // namespace

// Clears Module before the lookup, so an unknown abbreviation leaves no data of an earlier module
// in it. An entry with a negative note pointer also returns false, though the fields are then
// filled; callers must test the result, not the fields.
bool FindModuleNotes(const QString &Abr, TModuleNotes &Module)
{
    Module = TModuleNotes();
    const BibleFil::TModuleLookup entry(Abr, BibleFil::TModuleLookup::AnyEntry);
    if (!entry)
        return false;
    Module.NoteType = entry->GetModuleNoteType();
    Module.NotePtr = entry->GetModuleNotePtr();
    Module.Abr = entry->GetModuleAbr();
    Module.NoteFolder = entry->GetModuleNoteControlPath();
    return Module.NotePtr >= 0;
}

// ---- the assembly

bool AssembleHTMLFileAfterGoogleTranslation(QObject *Form, QString &EnglishFile, const QString &TargetLanguage,
                                            const QString &ModuleAbr)
{
    // The one exit that doesn't raise the form; the paths below all end at the common return.
    if (TargetLanguage.isEmpty()) {
        LogMessage(QStringLiteral("AssembleHTMLFileTranslation: Target Lenguage not set for <") + ModuleAbr +
                   QLatin1Char('>'));
        return false;
    }
    QString workFile, translatedWorkFile, correctedFile, targetFile;
    SetFileNames(Form, EnglishFile, workFile, translatedWorkFile, correctedFile, targetFile, TargetLanguage);
    bool result = false;
    int sections = 0;
    // An empty target name after SetFileNames means there is nothing to work on, and the method
    // returns false without touching a file.
    if (!targetFile.isEmpty()) {
        const QString jobFolder = QFileInfo(EnglishFile).path();
        // Has to come before the join, so that pieces saved with a bare number as suffix already
        // carry their text suffix by then.
        FixFileTextExtensions(jobFolder);
        // Clears the result of an earlier run, so a run that stops before the save below can't
        // leave an old merge behind that looks like its own.
        QFile::remove(correctedFile);
        DeleteNoteSet(ModuleAbr);
        TStringList english, translated;
        const bool englishRead = PrepareEnglishTextForMerging(english, workFile);
        // The splitter counts the work file's lines as it wrote them, before
        // the merge puts the header's commands on lines of their own.
        TStringList work;
        LoadHtmlFile(work, workFile);
        // The order of the tests matters: the join runs only when the English was read, and the
        // translated work file is loaded only after the join succeeded. The prepared English goes
        // into the second preparation, so it can't be moved ahead of the first.
        if (englishRead && LanguageTranslationFileSplitter::GoogleJoinFiles(work, workFile, TargetLanguage) &&
            PrepareTranslatedTextForMerging(translated, english, translatedWorkFile) && englishRead) {
            // A damaged marker would shift every later paragraph against its
            // translation: the run stops there.
            if (!EmptyParagraphDelete(QStringLiteral("English"), english) ||
                !EmptyParagraphDelete(QStringLiteral("Translated"), translated)) {
                LogMessage(QStringLiteral("*** AssembleHTMLFileTranslation Empty paragraph markers damaged; nothing "
                                          "stored in module <") +
                           ModuleAbr + QLatin1Char('>'));
            } else {
                // Runs after both lists are in their final line layout and before the merge, so
                // the checks of each item see the repaired wording.
                RepairGoogleMistranslations(translated);
                if (MergeTranslatedTextWithEnglish(english, translated)) {
                    if (!StrngLst::SaveToFile(english, correctedFile, false)) {
                        LogMessage(QStringLiteral("*** Unable to save ") + correctedFile);
                    } else {
                        LogMessage(QStringLiteral("Translated text stored in module: <") + ModuleAbr +
                                   QLatin1Char('>'));
                        if (CopyMergedTextIntoModuleForTranslationChecking(correctedFile, ModuleAbr, jobFolder,
                                                                            sections)) {
                            // The corrected file only carries the text to the storing step. It is
                            // removed once that step succeeds and stays on disk when it fails.
                            QFile::remove(correctedFile);
                            LogMessage(QStringLiteral("AssembleHTMLFileTranslation Translation prepared for checking in ") +
                                       QString::number(sections) + QStringLiteral(" Sections"));
                            result = true;
                        }
                    }
                }
            }
        }
    }
    AssembleBringToFront(Form);
    return result;
}

// Loads the English work file and brings it into the line form the merge needs. The steps must
// match those for the translated text in kind and order where they affect line breaks, since one
// extra line on one side shifts every pair after it.
bool PrepareEnglishTextForMerging(TStringList &EnglishList, const QString &WorkFile)
{
    if (!LoadHtmlFile(EnglishList, WorkFile)) {
        LogMessage(QStringLiteral("*** AssembleHTMLFileAfterTranslation: Initial HTML File not found: <") + WorkFile +
                   QLatin1Char('>'));
        return false;
    }
    FormatHTMLCommandsOntoSeparateLines(EnglishList);
    FixGoogleTranslationErrors(EnglishList);
    AssembleDecimalCodesToCharacters(EnglishList);
    CheckTabReplacementCharacterAfterGoogleTranslate(EnglishList);
    TabRestore(EnglishList);
    return true;
}

// Counterpart of PrepareEnglishTextForMerging, with the header replaced first. Returns false, with
// a log line, when the file can't be loaded or holds no paragraph line.
bool PrepareTranslatedTextForMerging(TStringList &TranslatedList, const TStringList &EnglishList,
                                     const QString &TranslatedWorkFile)
{
    if (!LoadHtmlFile(TranslatedList, TranslatedWorkFile)) {
        LogMessage(QStringLiteral("*** PrepareTranslatedTextForMerging: Translated HTML File not found: <") +
                   TranslatedWorkFile + QLatin1Char('>'));
        return false;
    }
    const QString first = TranslatedList.Count() > 0 ? TranslatedList[0] : QString();
    // Must precede the splitting into lines: the header is put in as one list entry, and the
    // splitting then treats it like the rest of the text.
    if (!FixTranslatedTextHeader(TranslatedList)) {
        LogMessage(QStringLiteral("*** PrepareTranslatedTextForMerging: Translated HTML Header not found: <") + first +
                   QLatin1Char('>'));
        return false;
    }
    FormatHTMLCommandsOntoSeparateLines(TranslatedList);
    FixGoogleTranslationErrors(TranslatedList);
    CheckTabReplacementCharacterAfterGoogleTranslate(TranslatedList);
    // Unlike the English side, the restoring here also takes the English list, which therefore has
    // to be fully prepared by now.
    TabRestore(TranslatedList, EnglishList);
    AssembleDecimalCodesToCharacters(TranslatedList);
    // Decoding first and encoding after gives one spelling: a raw é and a "&#233;" from the file
    // both end as "&#233;".
    AssembleCharactersToDecimalCodes(TranslatedList);
    return true;
}

// Replaces all that stands before the first line that is exactly "<p>" with the standard header,
// so that whatever the translation did to the header can't upset the comparison with the English.
// Without such a line it returns false and leaves the list unchanged.
bool FixTranslatedTextHeader(TStringList &Lines)
{
    int first = -1;
    for (int i = 0; i < Lines.Count() && first < 0; ++i)
        if (Lines[i] == QLatin1String("<p>"))
            first = i;
    if (first < 0)
        return false;
    if (first == 0) {
        Lines.Put(0, HtmlBeginHeader());
        return true;
    }
    for (int i = first - 1; i >= 1; --i)
        Lines.Delete(i);
    Lines.Put(0, HtmlBeginHeader());
    return true;
}

// Control lines are left out because the merge requires them to equal the English ones character
// for character; a replacement inside a command would stop it.
void RepairGoogleMistranslations(TStringList &Lines)
{
    for (int i = 0; i < Lines.Count(); ++i)
        if (!GoogleHtmlTextConversionRtns::IsControlLine(Lines[i]))
            Lines.Put(i, LanguageTranslationTool::AutoReplace(Lines[i]));
}

bool MergeTranslatedTextWithEnglish(TStringList &EnglishList, const TStringList &TranslatedList)
{
    TStringList merged;
    QString word;
    TQuoteCounters counters;
    bool result = true;
    // With unequal counts no pairing by index is possible, so nothing is merged. CompareHtmlFiles
    // is called only to log where the two texts first part.
    if (MissingLineCheck(EnglishList.Count(), TranslatedList.Count(), word)) {
        LogMessage(QStringLiteral("*** Lines ") + word + QStringLiteral(" in translated file. English Count=") +
                   QString::number(EnglishList.Count()) + QStringLiteral(" Target Count=") +
                   QString::number(TranslatedList.Count()));
        CompareHtmlFiles(EnglishList, TranslatedList);
        result = false;
    } else {
        const QString separator = GoogleToolKit::BareSeparator();
        // The output grows in a list of its own; adding to EnglishList here would shift its lines
        // against the translated ones.
        for (int i = 0; i < EnglishList.Count() && result; ++i) {
            if (i % 2000 == 0)
                LogMessage(QStringLiteral("=CopyMergedTextIntoModuleForTranslationChecking ") + QString::number(i) +
                           QLatin1Char('/') + QString::number(EnglishList.Count()));
            const QString &english = EnglishList[i];
            const QString &translated = TranslatedList[i];
            if (IsTextToTranslate(english)) {
                if (!IsTextToTranslate(translated)) {
                    LogMessage(QStringLiteral("*** Text Corrupted at Line ") + QString::number(i));
                    LogMessage(QStringLiteral("*** 2  English: ") + english);
                    LogMessage(QStringLiteral("*** 2    Xlate: ") + translated);
                    result = false;
                    break;
                }
                // The line number passed on counts from 1, while the log messages in this loop
                // count from 0. The counters run on over all items and are reported once after the
                // loop.
                const TItemCheck check = CheckTranslatedItem(english, translated, i + 1, counters);
                for (const QString &line : check.EnglishLines)
                    merged.Add(line);
                merged.Add(separator);
                for (const QString &line : check.TranslatedLines)
                    merged.Add(line);
                for (const QString &error : check.Errors)
                    merged.Add(QStringLiteral("??? ") + error);
            } else if (english != translated) {
                LogMessage(QStringLiteral("*** Text Corrupted at Line ") + QString::number(i));
                LogMessage(QStringLiteral("*** 1  English: ") + english);
                LogMessage(QStringLiteral("*** 1    Xlate: ") + translated);
                result = false;
                break;
            } else {
                merged.Add(english);
            }
        }
    }
    const int total = counters.TooMany + counters.Missing + counters.Mismatch + counters.Repaired;
    if (total != 0)
        LogMessage(QStringLiteral("*** Quotes Dropped: ") + QString::number(counters.TooMany) +
                   QStringLiteral(" Missing: ") + QString::number(counters.Missing) + QStringLiteral(" Mismatch: ") +
                   QString::number(counters.Mismatch) + QStringLiteral(" Repaired: ") +
                   QString::number(counters.Repaired) + QStringLiteral(" Total: ") + QString::number(total));
    EnglishList.Assign(merged);
    return result;
}

// Looks for the first place where one list has a command and the other has text, or where one list
// ends. There it logs the spot, saves both lists for inspection and returns false; the wording
// itself isn't compared. With 10 English and 12 translated lines of like pattern, the finding
// comes at index 10. It returns true when the patterns agree to the end.
bool CompareHtmlFiles(const TStringList &EnglishList, const TStringList &TranslatedList)
{
    const QString englishPath = debug::DebugPathAndFileName(QStringLiteral("English.Txt"));
    const QString translatedPath = debug::DebugPathAndFileName(QStringLiteral("Xlated.Txt"));
    // Old dumps go first, so after the call the two files exist only if this comparison found a
    // difference.
    QFile::remove(englishPath);
    QFile::remove(translatedPath);
    const int count = std::max(EnglishList.Count(), TranslatedList.Count());
    int paragraph = 0;
    for (int i = 0; i < count; ++i) {
        QString finding;
        if (i >= EnglishList.Count()) {
            finding = QStringLiteral("*** Compare HTML Files English file ended before tranlated file");
        } else {
            // Counts paragraphs on the English side, so the number in the message can be looked up
            // in the source text.
            if (EnglishList[i] == QLatin1String("<p>"))
                ++paragraph;
            if (i >= TranslatedList.Count())
                finding = QStringLiteral("*** Compare HTML Files Translated file ended before English file");
            else if (IsHtmlCommand(EnglishList[i]) != IsHtmlCommand(TranslatedList[i]))
                finding = QStringLiteral("*** Compare HTML Files differ at line ") + QString::number(i) +
                          QStringLiteral(" around Paragraph ") + QString::number(paragraph);
        }
        if (finding.isEmpty())
            continue;
        LogMessage(finding);
        LogMessage(QStringLiteral("*** Compare English File <") + englishPath + QLatin1Char('>'));
        LogMessage(QStringLiteral("*** Compare Translated File <") + translatedPath + QLatin1Char('>'));
        StrngLst::SaveToFile(EnglishList, englishPath, false);
        StrngLst::SaveToFile(TranslatedList, translatedPath, false);
        return false;
    }
    return true;
}

// ---- storing in the module

QList<int> SectionStarts(const TStringList &Merged)
{
    // 64-bit sums, so the length of a very large text can't overflow an int.
    qint64 total = 0;
    for (int i = 0; i < Merged.Count(); ++i)
        total += Merged[i].size() + 2;
    // Adding 2047 rounds to about the nearest whole number of sections: a total of 10000 gives
    // 12047 / 4096 = 2 and a target of 6023. A total of 1000 gives 0, which the max lifts to 1;
    // the target of 3047 then exceeds the whole text, and it stays in one section.
    const qint64 count = std::max<qint64>(1, (total + 2047) / AssembleSectionUnit);
    const qint64 target = (total + 2047) / count;
    QList<int> starts{0};
    qint64 size = 0;
    for (int i = 0; i < Merged.Count(); ++i) {
        if (i > 0 && Merged[i] == QLatin1String("<p>") && size > target) {
            starts << i;
            size = 0;
        }
        // Added after the test, so a paragraph that opens a new section counts towards that one
        // and not the section before.
        size += Merged[i].size();
    }
    return starts;
}

// Writes the fixed opening notes: time sheets in 0 and 5, questions in 1, answers in 2. It gives
// up if note 0 fails; after that the result is that of note 1 alone, and failures of 2 and 5
// aren't reported.
bool CreateStandardTranslationHeaders(TNoteType NoteType, TNotePtr NotePtr)
{
    TModuleNotes module;
    module.NoteType = NoteType;
    module.NotePtr = NotePtr;
    const QStringList timeSheet{QStringLiteral("\\="), QStringLiteral("              Time Sheet"),
                                QStringLiteral("  Date   Hours    Last Item Processed"),
                                QStringLiteral("(MMM DD)  N.N            NNNNN")};
    if (!AssembleWriteNote(module, 0, timeSheet, false))
        return false;
    AssembleWriteNote(module, 5, timeSheet, false);
    const bool questions =
        AssembleWriteNote(module, 1, {QStringLiteral("\\="), QStringLiteral("Questions (Include Item No. for each question.)")},
                  false);
    AssembleWriteNote(module, 2, {QStringLiteral("\\="), QStringLiteral("Answers to Questions")}, false);
    return questions;
}

// Stores the merged file as notes, then writes the index note and the export file. True means that
// every section was written and the export, if there is one, was saved; trouble with the article
// index is logged but doesn't change the result. SectionCount gives the sections written, also
// after a failure part way.
bool CopyMergedTextIntoModuleForTranslationChecking(const QString &CorrectedTranslationFile, const QString &ModuleAbr,
                                                    const QString &JobFolder, int &SectionCount)
{
    SectionCount = 0;
    TStringList merged;
    TStringList exported;
    bool result = false;
    TModuleNotes module;
    const bool read = StrngLst::LoadFromFileExtended(merged, CorrectedTranslationFile);
    if (!read)
        LogMessage(QStringLiteral("*** Translated File not found <") + CorrectedTranslationFile + QLatin1Char('>'));
    if (read) {
        if (!FindModuleNotes(ModuleAbr, module)) {
            LogMessage(QStringLiteral("*** GoogleHTMLTranslatorFormatter.CopyMergedTextIntoModuleForTranslationChecking "
                                      "Module not found: ") +
                       ModuleAbr);
            return false;
        }
        LogMessage(QStringLiteral("Copying translated text into noteset ") + ModuleAbr + QStringLiteral(" path ") +
                   module.NoteFolder);
        // Both returns up to here come before the first note is written, so skipping the flush at
        // the end loses nothing.
        if (merged.Count() == 0)
            return false;
        CreateStandardTranslationHeaders(module.NoteType, module.NotePtr);
        const QList<int> starts = SectionStarts(merged);
        // Declared outside the section loop, so item numbers run on through all notes and don't
        // restart with each one.
        int item = 0;
        int note = LanguageTranslationTool::FirstItemNote;
        bool written = true;
        for (int s = 0; s < starts.size() && written; ++s) {
            const int end = s + 1 < starts.size() ? starts[s + 1] : merged.Count();
            QStringList section{QStringLiteral("\\=")};
            // Both flags can start afresh in each section because sections begin at a paragraph,
            // so no item is open across the border.
            bool pendingSeparator = false;
            bool pendingEnd = false;
            for (int i = starts[s]; i < end; ++i) {
                const QString &line = merged[i];
                if (line == QLatin1String("<p>")) {
                    ++item;
                    section << BuildBeginTextTranslate(item);
                    // Arms the next two branches once per item. Only the first separator and the
                    // first "</p>" after a "<p>" get the item's number; with a second text line in
                    // the paragraph, the bare separator is stored like an ordinary line.
                    pendingSeparator = pendingEnd = true;
                } else if (pendingSeparator && GoogleToolKit::IsEnglishTargetLanguageTextSeparator(line)) {
                    section << BuildEnglishTargetLanguageTextSeparator(item);
                    pendingSeparator = false;
                } else if (pendingEnd && line == QLatin1String("</p>")) {
                    section << BuildEndTextTranslate(item);
                    pendingEnd = pendingSeparator = false;
                } else {
                    // The merge works on characters; a note stores what lies
                    // outside ASCII as decimal codes, as the workbench's own
                    // saves do, so that the module's notes have one encoding.
                    // A byte-order mark the service left inside the text is
                    // no character of the translation.
                    section << WriteAsHTMLCodes(QString(line).remove(QChar(0xFEFF)));
                }
            }
            // Heads each note in the export with its number, as "$$$ 12" for note 12. The lines
            // are added before the write, so the export also holds the section whose write failed.
            exported.Add(QStringLiteral("$$$ ") + QString::number(note));
            for (const QString &line : section)
                exported.Add(line);
            // Only the last section asks for a flush with its write; a run that breaks off earlier
            // relies on the flush at the end of the method.
            const bool last = s + 1 == starts.size();
            if (!AssembleWriteNote(module, note, section, last)) {
                LogMessage(QStringLiteral("*** Error Writing Noteset <") + ModuleAbr + QStringLiteral("> Number: ") +
                           QString::number(note));
                written = false;
                break;
            }
            ++SectionCount;
            ++note;
            if (note % 10 == 0)
                LogMessage(QStringLiteral("=CopyMergedTextIntoModuleForTranslationChecking ") + QString::number(note));
        }
        if (written) {
            // Sections of an earlier, longer assembly would be read as items
            // by the index and the export: they are emptied up to the first
            // empty note.
            for (TStringList old; note <= 99997; ++note) {
                QString header;
                old.Clear();
                if (!DLLNotes::NoteTextRead(module.NoteType, module.NotePtr, note, header, old) || old.Count() == 0)
                    break;
                old.Clear();
                DLLNotes::NoteTextWrite(module.NoteType, module.NotePtr, note, old, AssembleNow(), false, false);
            }
            result = true;
        }
    }
    // The index as combined counts the combined file's lines; rebuilt, it
    // names each article's first item, which the Translate tab's status line
    // looks up: the note is written from the rebuilt index only.
    const QString articles = AssembleInFolder(JobFolder, QStringLiteral("Articles.Txt"));
    // The rebuild needs an Articles.Txt already in the job folder. It works on the export lines,
    // which carry the final item numbers, so it can't run before the sections are built.
    const bool indexBuilt = QFileInfo::exists(articles) && BuildArticleIndexFile(exported, JobFolder);
    if (read) {
        LogMessage(QStringLiteral("Copying Article Index into noteset ") + ModuleAbr + QStringLiteral(" path ") +
                   articles);
        TStringList index;
        // The order of the tests keeps an index that wasn't rebuilt, or can't be loaded, from
        // overwriting note 7.
        if (!indexBuilt || !StrngLst::LoadFromFile(index, articles, false) ||
            !DLLNotes::NoteTextWrite(module.NoteType, module.NotePtr, 7, index, AssembleNow(), false, false))
            LogMessage(QStringLiteral("*** Error Writing Noteset <") + ModuleAbr + QStringLiteral("> ") +
                       LanguageTranslationTool::NoteDescription(7));
    }
    if (indexBuilt && !module.NoteFolder.isEmpty()) {
        const QString source = articles;
        const QString destination = AssembleInFolder(module.NoteFolder, QStringLiteral("Articles.Txt"));
        // QFile::copy refuses to overwrite an existing file, so the old copy has to go first.
        QFile::remove(destination);
        if (!QFile::copy(source, destination))
            LogMessage(QStringLiteral("*** File copy failed for <") + source + QStringLiteral("> to <") + destination +
                       QLatin1Char('>'));
    }
    // The export is also saved when a note write failed, as long as it has lines. If the save
    // fails, success turns into failure, and the caller then keeps the corrected file.
    if (exported.Count() > 0 && !StrngLst::SaveToFile(exported, AssembleExportFileName(CorrectedTranslationFile), false)) {
        LogMessage(QStringLiteral("*** Unable to save ") + AssembleExportFileName(CorrectedTranslationFile));
        result = false;
    }
    DLLNotes::NoteTextFlushNoteBufferAndReset();
    return result;
}

// Removes the module's note folder only when it exists and is empty; a folder with entries is left
// alone and still counts as success. False means an unknown module, one without a note set, or a
// folder that couldn't be removed.
bool DeleteNoteSet(const QString &ModuleAbr)
{
    TModuleNotes module;
    if (!FindModuleNotes(ModuleAbr, module))
        return false;
    if (module.NoteFolder.isEmpty())
        return true;
    QDir folder(module.NoteFolder);
    if (!folder.exists())
        return true;
    if (folder.isEmpty())
        return QDir().rmdir(module.NoteFolder);
    return true;
}

// Appends ".Txt" to files ending in a dot and exactly three digits: "Work.001" becomes
// "Work.001.Txt". That name no longer matches the pattern, so a second run leaves it alone.
void FixFileTextExtensions(const QString &Folder)
{
    static const QRegularExpression numbered(QStringLiteral("\\.[0-9]{3}$"));
    const QDir dir(Folder);
    // The names are read once before the loop, so the renaming doesn't disturb the walk through
    // the folder.
    for (const QString &name : dir.entryList(QDir::Files)) {
        if (!numbered.match(name).hasMatch())
            continue;
        const QString from = dir.filePath(name);
        const QString to = from + QStringLiteral(".Txt");
        // QFile::rename doesn't overwrite, so a "Work.001.Txt" left from an earlier run makes it
        // fail. That is signalled, and the loop goes on with the next file.
        if (!QFile::rename(from, to))
            IOLib::SignalContinue(QStringLiteral("GoogleHTMLTranslateFormatter.FixFileTextExtensions Unable to rename <") +
                                  from + QStringLiteral("> to <") + to + QStringLiteral(">"));
    }
}

} // namespace GoogleHTMLTranslateFormatter
