#pragma once
// The module build driver and its helpers, and the line preparation that the
// tokenizer and the text maker share so that both cut source lines alike.
#include "core/ModuleCodes.h"

#include "compiler/ToolTypes.h"
#include "core/KyvTypes.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace BMBldMod {

// ---- build driver ----
bool BuildModule();
// Compile Notes: BuildNotes, then (unless it finds a critical error) the
// build. Both write into a folder beside the runner's Destination, and the
// module's files there are replaced only when the build succeeds, so a
// failed compile leaves the destination as it was.
bool CompileNotes(const std::function<void()> &buildNotes);
// The result of the last BuildModule (the runner does not keep it).
bool &LastBuildResult();
bool CreateVersionFile();
void FileSetup(const QString &fromFolder, const QString &toFolder, const QString &moduleName);
bool SysBreak();
void ErrorToleranceMode();
QString ModuleControlPath(const QString &moduleName);
bool IsBinaryModule(const QString &folder);
void NotesTranslateTable(bool bibleSetting, const QString &moduleName = QString());
bool IsKyvGreekModule(const QString &abbreviation);
bool IsKyvGreekModule(TNoteType noteType, TNotePtr notePtr);

// The stages after the sort (merge, hot tokens, index packing, text maker,
// text-index packing). They hold the real stages; a test may replace one, and
// a build whose merge is missing stops after the sort.
struct TLaterStages {
    std::function<bool()> Merge, HotTokens, OptXrefIndex, MakeText, OptTextIndex;
};
TLaterStages &LaterStages();
// Files the build may leave in the control folder. The runner notes which of
// them were there before its run; only the others are removed afterwards, so
// a user's own source list or book-name list stays.
const QStringList &ControlWorkFiles();
// The files the build writes into the Working folder, named exactly as it
// writes them; the build removes only these there, and takes a Working
// folder only when it holds nothing else (or is the runner's own folder).
const QStringList &WorkingFileNames();
// Whether the file named like the module in the Working folder is the run's
// to remove: the note-set builder of the note-compile actions writes it there,
// and the runner's own folder (the user data folder's "Temp") holds nothing
// of the user's. In any other folder such a file may be the user's own.
bool RemovesWorkingCopy(TProgram action, const QString &working);
// The hot-token candidates the merge collects for the hot-token selection.
QStringList &HotTokenList();

// ---- line preparation and token stripping ----
// Marks placed into lines: the join mark stands between parts of a word split
// into separate tokens; the mark character is FormatLine's private stand-in.
inline constexpr QChar kJoinMark = QChar(0x1E);
inline constexpr QChar kMarkCharacter = QChar(0x02);
QString JoinMarkSpaced();   // blank, join mark, blank

bool Stripper(QString &token, QString &first, QString &last, QChar open, QChar close);
QString FormatLine(const QString &line, TModuleCode moduleCode);
QString FormatLineData(const QString &line, const QString &search, const QString &replacement);
QString FormatVariantLine(const QString &line, QString &pending, int &count);
QString InsertSpaces(const QString &line);
QString InsertChinesesSpaces(const QString &line);
QString InsertThaiSoftSpaces(const QString &line);
QString ProcessMixedCaseTokens(const QString &line);
bool IsInvalidTokenMarkerInToken(const QString &text);
bool IsGoTo(const QString &text);

// The four Bible codes and the four Bible-text codes.
bool IsBibleCode(TModuleCode code);
bool IsBibleTextCode(TModuleCode code);

} // namespace BMBldMod
