#pragma once
// The last stage of an HTML translation job (unit
// GoogleHTMLTranslateFormatter): the check of one item note's skeleton,
// the comparison of the whole module with the export the assembly wrote
// (text that must not change: the English and the commands), and the
// publication that puts every translation in the place of its English in
// the normalised English HTML.
#include "platform/StringList.h"

#include <QString>

class QObject;

namespace GoogleHTMLTranslateFormatter {

// Setting ([Registry] of User.Ini): the file-name stem of the one document
// whose current lines pass the line-check pairs before the comparison.
inline const QString LineCheckDocumentKey = QStringLiteral("TranslationLineCheckDocument");

bool IsHtmlForTranslation(const TStringList &Lines);
// Line = -1 and Message empty when the note is sound.
bool ValidateNoteEntryHTMLExt(const TStringList &Lines, const QString &ModuleAbr, QString &Message, int &Line,
                              bool CheckNotChecked);

// What the last publication found; the workbench warns with it.
struct TPublicationReport {
    int Corruptions = 0;
    int Unprocessed = 0;
    QString ErrorFile;
};
const TPublicationReport &LastPublicationReport();

bool CreateHTMLFileTranslationForPublication(QObject *Form, QString &EnglishFile, const QString &TargetLanguage,
                                             const QString &ModuleAbr);
bool LoadTranslatedTextFromNoteSet(const QString &ModuleAbr, TStringList &Lines);
// False only when the export file cannot be read. Corruptions is the
// number of differences listed in "NoteErr.Txt".
bool CheckForCorruptedNotesetEntry(const TStringList &Lines, const QString &CorrectedTranslationFile,
                                   int *Corruptions = nullptr);
void FormatNoteSetExpFileOntoSingleLine(TStringList &Lines);
QString FormatLineForChecking(const QString &ExportedLine, const QString &CurrentLine);
bool ExtractTextAfterTranslation(const TStringList &Lines, TStringList &Translated);
void DeleteParagraphNumbers(TStringList &Lines);
void DeleteHTMLCodes(TStringList &Lines);
bool FixLeadingAndTrailingBlanksInTranslatedText(TStringList &EnglishText, TStringList &Translated);
bool ReplaceTranslatedText(TStringList &EnglishHtml, const TStringList &Translated);
int RestoreDroppedCaptialStyle(TStringList &Lines);
// The count of lines from the second on holding "???" (each cut before it
// with Strip); logged, and shown to the user when Show is set.
int UnprocessedErrorCount(TStringList &Lines, bool Strip, bool Show);
bool UnprocessedErrors(TStringList &Lines, bool Strip);

} // namespace GoogleHTMLTranslateFormatter
