#pragma once
// The first stage of an HTML translation job (unit
// GoogleHTMLTranslateFormatter): the job's file names, loading an English
// HTML file with its encoding repair, the preparation run that extracts
// the text for the machine-translation service, the protection of tabs and
// empty paragraphs on their way through the service, the paragraph check,
// the command summary "Commands.Txt" and the article index "Articles.Txt"
// as the module's items number it.
//
// Files of a job for the English file E (stem = E's name without folder and
// last extension, F = E's folder, W = the default work folder, L = target
// language suffix):
//   W/stem.Xlate.html     the text to translate (the work file)
//   W/stem.Xlate.L.html   its translation, joined from the parts
//   F/stem.L.Txt          the merged English and translated lines
//   F/stem.L.html         the publication
//   E.Fmt                 the normalised English, for inspection
#include "platform/StringList.h"

#include <QString>

class QObject;

namespace GoogleHTMLTranslateFormatter {

// Stands for the tab code "&#9;" in text sent to the service.
inline const QString TabPlaceholder = QStringLiteral("\u221D");
inline const QString TabCode = QStringLiteral("&#9;");
// An empty paragraph carries "1234567890-" + k through the service.
inline const QString EmptyParagraphMarker = QStringLiteral("1234567890-");

// ---- the job's files
void SetDefaultWorkDirectory(const QString &Folder);
QString DefaultWorkDirectory();
// The target HTML file of the last SetFileNames call.
QString LastTargetHtmlFile();
// Forgets the work folder and the last target (the end of a run; tests).
void ResetPrepareState();
// Clears the four outputs and fills them. A missing or empty EnglishFile is
// reported and leaves TargetHtmlFile empty: callers stop when it is.
void SetFileNames(QObject *Form, const QString &EnglishFile, QString &WorkFile, QString &TranslatedWorkFile,
                  QString &CorrectedTranslationFile, QString &TargetHtmlFile, const QString &TargetLanguage);

// True when FileName was read as valid text. A file read with characters
// that are not valid Unicode is repaired in place: its characters outside
// 32..127 become decimal HTML codes. A file that cannot be read at all is
// never written.
bool LoadHtmlFile(TStringList &Lines, const QString &FileName);

// The preparation run. False when the English file is missing or
// unreadable (EnglishFile is then cleared), when a step of the pipeline is
// not available, or when the paragraph check fails (no work file written).
bool PrepareHTMLFileForGoogleTranslation(QObject *Form, QString &EnglishFile, const QString &TargetLanguage,
                                         const QString &ModuleAbr);

// "'cause" with either curly opening quote becomes "because" ("Because").
void FixEnglishAbbreviationsForTranslation(TStringList &Lines);
// Every run of text lines becomes one paragraph; commands are dropped;
// the whole is framed by the header and footer lines. Always true.
bool ExtractTextToTranslate(const TStringList &Lines, TStringList &Text);

// "&#9;" to the placeholder in every line.
void TabReplace(TStringList &Lines);
// The placeholder back to "&#9;" in every line.
void TabRestore(TStringList &Lines);
// For translated lines beside their English: the placeholder back to
// "&#9;", and then, while a line holds fewer tab codes than its English
// line, an "α" (the service's usual rendering of a lost placeholder)
// becomes "&#9;" too. Other Greek letters stay.
void TabRestore(TStringList &Lines, const TStringList &EnglishLines);
// False (after a warning in the log) when no line holds the placeholder.
bool CheckTabReplacementCharacterAfterGoogleTranslate(const TStringList &Lines);

// Markers between a "<p>" line and a "</p>" line that follow each other,
// numbered from the end of the document (the last one is 0). Always true.
bool EmptyParagraphAdd(const QString &Label, TStringList &Lines);
// Removes them again; false at a damaged marker.
bool EmptyParagraphDelete(const QString &Label, TStringList &Lines);

// True when the paragraph markers pair up. A failure is logged and the
// lines are saved as "ValidateHTML.Txt" in the debug folder.
bool ValidateHTML(const TStringList &Lines, const QString &Id);
// Writes "Commands.Txt" in Folder: every opening command name with its
// count, names unknown to the tools marked "*".
void HTMLCommandSummary(const TStringList &Lines, const QString &Folder);
// Rewrites the numbers of "Articles.Txt" in Folder as the item numbers at
// which the articles begin in ExpLines (the module's item export).
bool BuildArticleIndexFile(const TStringList &ExpLines, const QString &Folder);

} // namespace GoogleHTMLTranslateFormatter
