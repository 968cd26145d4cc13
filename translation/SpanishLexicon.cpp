// The Greek and Hebrew lexicons through the outside translation service:
// each entry goes from its first numbered sense on, and the translated
// entries get their English headers back.
#include "translation/Spanish.h"

#include "core/CommonNoteSets.h"
#include "core/StrngLstFiles.h"
#include "core/StrngLstHelpers.h"
#include "engine/BibleFil.h"
#include "engine/DLLNotes.h"
#include "translation/GoogleToolKitNoteSets.h"

namespace Spanish {

namespace {

constexpr int LexiconStatusInterval = 100;

void ShowLexiconStatus(const QString &Text)
{
    if (Context().Status)
        Context().Status(Text);
}

// Leaves NoteType and NotePtr as they were when there is no entry, so callers set them beforehand
// and go by the result.
bool FindLexiconModule(const QString &Abbreviation, TNoteType &NoteType, TNotePtr &NotePtr)
{
    const BibleFil::TModuleLookup entry(Abbreviation, BibleFil::TModuleLookup::AnyEntry);
    if (entry) {
        NoteType = entry->GetModuleNoteType();
        NotePtr = entry->GetModuleNotePtr();
    }
    return entry.Found();
}

// Lines is emptied first, so a list can be used again for the English entry without keeping old
// text. The header that comes with the note is read and dropped.
bool ReadLexiconNote(TNoteType NoteType, TNotePtr NotePtr, int Note, TStringList &Lines)
{
    Lines.Clear();
    QString header;
    return DLLNotes::NoteChk(NoteType, NotePtr, Note) && DLLNotes::NoteTextRead(NoteType, NotePtr, Note, header, Lines);
}

} // namespace

bool PrepareLexicon(const QString &EnglishModule, const QString &Name, int FirstNote, int LastNote)
{
    TNoteType noteType{};
    TNotePtr notePtr = -1;
    if (!FindLexiconModule(EnglishModule, noteType, notePtr)) {
        SysLog(QStringLiteral("*** Spanish.PrepareLexicon: Module not found: ") + EnglishModule);
        return false;
    }
    // Both lists gather the whole range of entries, while note and extract start afresh for each
    // number.
    TStringList lexicon, hyperText;
    {
        // The module's "Replace.Lst" is the conversion's list while the
        // entries are read, and goes when the guard ends.
        GoogleToolKit::TReplaceListGuard replaceList(EnglishModule);
        for (int n = FirstNote; n <= LastNote; ++n) {
            if (!DLLNotes::NoteChk(noteType, notePtr, n))
                continue;
            if (n % LexiconStatusInterval == 0)
                ShowLexiconStatus(QString::number(n) + QLatin1Char(' ') + Name);
            TStringList note, extract;
            if (!GoogleToolKit::GetNote(noteType, notePtr, n, note))
                continue;
            int firstLine = 0;
            // The returned paragraph tells the extraction where to begin; firstLine is filled by
            // the call but not needed here.
            const int paragraph = GoogleToolKit::FindStartOfLexiconEntryToTranslate(note, firstLine);
            GoogleToolKit::ExtractTextFromNote(note, extract, Name + QLatin1Char(' ') + QString::number(n), paragraph);
            GoogleToolKit::FormatPoetryForTranslation(extract);
            // Links are collected before the abbreviations are converted and the text becomes
            // HTML, so this step works on the text in its earlier form.
            GoogleToolKit::ExtractHyperTextFromNote(extract, hyperText);
            GoogleToolKit::ConvertEnglishAbbreviationsToTargetLanguage(extract);
            GoogleToolKit::ConvertTextToHTML(extract);
            // The separator carries the note number and comes before the text, so each entry in
            // the joined file can be told apart.
            lexicon.Add(GoogleToolKit::BuildNoteSeparator(n));
            lexicon.AddStrings(extract);
        }
        ShowLexiconStatus(QString());
    }
    bool saved = GoogleToolKit::SaveFileInPartsForTranslation(lexicon, Name);
    // Written even when saving the parts failed; either failure makes the result false.
    if (!StrngLst::SaveToFile(hyperText, GoogleToolKit::HyperTextFileName(Name), false)) {
        SysLog(QStringLiteral("*** Unable to save file <") + GoogleToolKit::HyperTextFileName(Name) + QLatin1Char('>'));
        saved = false;
    }
    return saved;
}

// Reads the compiled user module of the translation and writes an export file. Numbers without a
// readable translated note are passed over without a message.
bool ExtractTranslationFromLexicon(const QString &EnglishModule, const QString &Name, int FirstNote, int LastNote)
{
    const QString translation = Common::CreateUserCompiledTextModuleName(Name);
    TNoteType noteType{}, englishType{};
    TNotePtr notePtr = -1, englishPtr = -1;
    if (!FindLexiconModule(translation, noteType, notePtr)) {
        SysLog(QStringLiteral("Spanish.ExtractTranslation: Module not found: ") + Name);
        return false;
    }
    if (!FindLexiconModule(EnglishModule, englishType, englishPtr)) {
        SysLog(QStringLiteral("Spanish.ExtractTranslation: Module not found: ") + EnglishModule);
        return false;
    }
    TStringList output;
    bool extracted = true;
    for (int n = FirstNote; n <= LastNote; ++n) {
        if (n % LexiconStatusInterval == 0)
            ShowLexiconStatus(QString::number(n) + QLatin1Char(' ') + Name);
        TStringList lines, header;
        if (!ReadLexiconNote(noteType, notePtr, n, lines))
            continue;
        ExtractLexiconHeader(lines, header);
        // Nothing but the header was there, so the English entry is exported in its place. If that
        // is missing or empty too, the number is left out.
        if (lines.Count() == 0) {
            if (ReadLexiconNote(englishType, englishPtr, n, lines) && lines.Count() > 0) {
                output.Add(QStringLiteral("$$$ ") + QString::number(n));
                output.AddStrings(lines);
            }
            continue;
        }
        if (!GoogleToolKit::ExtractTranslationFromNote(lines)) {
            SysLog(QStringLiteral("Spanish.ExtractTranslation: Translation Extract failed for ") + Name + QLatin1Char(' ') +
                   QString::number(n));
            // One failed entry is logged and left out but does not stop the run: the remaining
            // entries are still exported, and the final result is false.
            extracted = false;
            continue;
        }
        if (lines.Count() == 0)
            ReadLexiconNote(englishType, englishPtr, n, lines);
        InsertLexiconHeader(lines, header);
        // The "$$$" line with the number opens each entry of the export, here as in the English
        // case above.
        output.Add(QStringLiteral("$$$ ") + QString::number(n));
        output.AddStrings(lines);
    }
    ShowLexiconStatus(QString());
    const QString fileName = Context().ConversionFolder + QLatin1Char('_') + Name + QStringLiteral(".Exp");
    if (!StrngLst::SaveToFile(output, fileName, false)) {
        SysLog(QStringLiteral("*** Unable to save file <") + fileName + QLatin1Char('>'));
        return false;
    }
    // True only when no extraction failed; a failed save has already returned false.
    return extracted;
}

} // namespace Spanish
