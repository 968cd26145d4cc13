#pragma once
// Making a language translation module for a publisher's job (unit
// LanguageTranslationTool): the note set with its control file and its
// work folder "Text" holding copies of the English files, the desktop
// N + ".Usr" that opens the workbench on it, the copies back to the folder
// the files came from after publication, and the removal of a module whose
// creation failed.
#include "core/KyvTypes.h"

#include <QString>

#include <functional>

namespace LanguageTranslationTool {

// The desktop a new module's desktop is made from when it has none yet,
// in the program folder.
inline const QString LanguageModuleDesktopTemplate = QStringLiteral("LanguageConversionTool.idt");

// The first word of Text, its points made "_" and the fourth character
// from the end made the point before the language. False (Name still set)
// when the word is shorter than 6 characters.
bool NewModuleName(const QString &Text, QString &Name);
// The language of a three-letter abbreviation or an English name, any
// case; lcUndefined for anything else.
TLanguageCode LanguageOfText(const QString &Text);
// ".html", ".ttm" or ".srt" (any case).
bool IsValidFileForTranslate(const QString &FileName);
bool IsFileClosedCaption(const QString &FileName);

// What a copy into the module found.
struct TCopyKinds {
    int Copied = 0;
    int ClosedCaption = 0;
    int Other = 0;
};
// The files to translate of Source into Module (see the form's tab); the
// publisher options then follow the kind copied. False when nothing was
// copied, when the kinds are mixed or a copy failed.
bool CopyFilesToModule(const QString &Source, const QString &Module, const QString &TargetLanguage,
                       TCopyKinds *Kinds = nullptr);
// The translated files named by the module's "Articles.Txt" into Target.
// A name with a folder part, ".." or an absolute path is refused (and
// nothing is copied). When pages still hold unprocessed error lines ("???"),
// the translator is asked first; No copies nothing.
bool CopyFilesFromModule(const QString &Module, const QString &Target, const QString &TargetLanguage);

// The catalogue entry and control file of module Abr in the folder Path
// (the module's own folder, Path + "00" holding its notes).
bool LanguageModuleCreateNoteSet(const QString &Abr, const QString &Title, const QString &Path,
                                 TLanguageCode Language, const QString &Bible);
// NewAbr + ".Usr" in the desktop folder, from TemplateAbr + ".Usr" or the
// program's template, carrying the workbench's values for NewAbr.
bool LanguageModuleCreateDesktop(const QString &NewAbr, const QString &TemplateAbr, const QString &LanguagePath);

// The tab's fields.
struct TNewModuleRequest {
    QString Name;
    QString Title;
    QString Path;
    QString Language;
    QString Bible;
    QString LanguagePath;
};
// A Yes/No question; true for Yes.
using TAskYesNo = std::function<bool(const QString &Text)>;
// "Create New Module": true when the module and its desktop were made
// (Created names it). A creation that fails after its note set was made
// removes what it made: a new catalogue entry, the control file, the
// folders and the desktop.
bool CreateNewModule(const TNewModuleRequest &Request, const TAskYesNo &Ask, QString &Created);
// "Delete New Module": the module's note folder when it is empty and the
// desktop; the catalogue entry stays.
void DeleteNewModule(const QString &NameText, const TAskYesNo &Ask);

} // namespace LanguageTranslationTool
