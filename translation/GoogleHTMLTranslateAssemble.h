#pragma once
// The second stage of an HTML translation job (unit
// GoogleHTMLTranslateFormatter): the parts the service translated are
// joined, brought into the English file's line structure, merged with the
// English pair by pair through the item check, and stored as translation
// items in the job's language translation module, with an export of what was
// stored beside the English file (stem.L.Exp) for the publication's
// corruption check.
//
// Module layout written here: notes 0 and 5 the time sheets, 1 the
// questions, 2 the answers, 7 the article index, 16 on the items in sections
// of about 4096 characters, each beginning with "\=".
#include "core/KyvTypes.h"
#include "platform/StringList.h"

#include <QString>

class QObject;

namespace GoogleHTMLTranslateFormatter {

// The whole assembly; true when the module was filled.
bool AssembleHTMLFileAfterGoogleTranslation(QObject *Form, QString &EnglishFile, const QString &TargetLanguage,
                                            const QString &ModuleAbr);

bool PrepareEnglishTextForMerging(TStringList &EnglishList, const QString &WorkFile);
bool PrepareTranslatedTextForMerging(TStringList &TranslatedList, const TStringList &EnglishList,
                                     const QString &TranslatedWorkFile);
// Everything before the first "<p>" line becomes "<html><body>"; false when
// there is no such line.
bool FixTranslatedTextHeader(TStringList &Lines);
// The workbench's auto-replace list over every line that is not a control
// line.
void RepairGoogleMistranslations(TStringList &Lines);
// EnglishList becomes the merged list (empty when the line counts differ);
// true when every pair merged.
bool MergeTranslatedTextWithEnglish(TStringList &EnglishList, const TStringList &TranslatedList);
// True when both lists have the same kind of line at every position; else
// both are saved as "English.Txt" and "Xlated.Txt" in the debug folder.
bool CompareHtmlFiles(const TStringList &EnglishList, const TStringList &TranslatedList);

// The section breaks of a merged list: the index of the first line of every
// section (the first is 0).
QList<int> SectionStarts(const TStringList &Merged);
bool CopyMergedTextIntoModuleForTranslationChecking(const QString &CorrectedTranslationFile, const QString &ModuleAbr,
                                                    const QString &JobFolder, int &SectionCount);
// Notes 0, 5, 1 and 2; false when note 0 or note 1 could not be written.
bool CreateStandardTranslationHeaders(TNoteType NoteType, TNotePtr NotePtr);
// False for a module not in the catalogue. The module's note folder is
// removed when it holds no files; the note control file is kept and its
// radix set to 4.
bool DeleteNoteSet(const QString &ModuleAbr);
// Files named "x.nnn" (three digits) get ".Txt" appended.
void FixFileTextExtensions(const QString &Folder);

// The catalogue entry of a text note set; false when Abr is not there.
struct TModuleNotes {
    TNoteType NoteType = TNoteType(0);
    TNotePtr NotePtr = -1;
    QString Abr;
    QString NoteFolder;
};
bool FindModuleNotes(const QString &Abr, TModuleNotes &Module);

} // namespace GoogleHTMLTranslateFormatter
