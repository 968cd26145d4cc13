#pragma once
// The workbench's utilities that need no window (unit
// LanguageTranslationTool): the auto-replace list that repairs known
// mistranslations, the cost estimate of a folder, and the start-up log kept
// in note 8 of the module.
#include "core/KyvTypes.h"

#include <QList>
#include <QString>

namespace LanguageTranslationTool {

struct TReplaceList {
    QString FromWord;
    QString ToWord;
    bool operator==(const TReplaceList &) const = default;
};
// The pairs in the order they are applied.
extern QList<TReplaceList> ReplaceList;

// Settings ([Registry] of User.Ini): the built-in pairs of the publisher,
// as tokens "from" "to" "from" "to" ..., one set for closed captions and
// one for other documents; and the hourly rate of the cost estimate in
// dollars with cents ("2.25").
inline const QString ReplacePairsKey = QStringLiteral("TranslationReplacePairs");
inline const QString ReplacePairsClosedCaptionKey = QStringLiteral("TranslationReplacePairsClosedCaption");
inline const QString HourlyRateKey = QStringLiteral("TranslationHourlyRate");
inline const QString DefaultHourlyRate = QStringLiteral("2.25");

// Rebuilds ReplaceList: the built-in pairs of the mode in use, then the
// lines of "Replace.Lst" from the working folder or, when it has none, the
// module's note folder (ModuleFolder; may be empty).
void AutoReplaceLoadList(const QString &WorkingFolder, const QString &ModuleFolder);
// The pairs of one list line or setting: tokens taken two by two; a last
// token alone gives a pair whose to word is empty.
QList<TReplaceList> ReplacePairsFromTokens(const QString &Text);
// Text with every pair applied, each occurrence once: a to word holding its
// own from word is not replaced again, nor by a later pair.
QString AutoReplace(const QString &Text);

// Logs the estimated hours, the size and the cost of every file of Folder.
// False (and a message) when the folder cannot be listed.
bool TranslationCost(const QString &Folder);
// The hourly rate in cents; the default when the setting is not a sum.
int HourlyRateCents();

// Note 8 of the module gets the last StartupLogNoteLines lines of the
// start-up log; the log itself stays as it is. False when it cannot be read
// or the note not written.
constexpr int StartupLogNoteLines = 200;
bool GetTranslationStartupLog(TNoteType NoteType, TNotePtr NotePtr);

// Back to a fresh run (tests).
void ResetUtilitiesState();

} // namespace LanguageTranslationTool
