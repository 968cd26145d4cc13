#pragma once
// Handing back the machine translation of one English part (the workbench's
// Update, unit LanguageTranslationTool): the text taken from the clipboard
// is stripped of its headers and line markers, checked against the English
// part and saved as the translated part beside the job's work file.
#include <QString>

namespace LanguageTranslationTool {

// The number of a part file: the last three characters of its name without
// extension; 0 when they are no number.
int PartNumberOfFile(const QString &PartFile);
// True when the translation was saved under TranslatedFile. Each refusal is
// shown, then the request to contact the supervisor.
bool UpdateTranslatedPart(const QString &EnglishPart, const QString &ClipboardText, const QString &EnglishHTMLFile,
                          const QString &TargetLanguage, QString &TranslatedFile);

} // namespace LanguageTranslationTool
