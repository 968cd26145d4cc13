#pragma once
// The module build driver and its helpers, and the line preparation that the
// tokenizer and the text maker share so that both cut source lines alike.
#include "core/ModuleCodes.h"

#include <QString>

namespace BMBldMod {

// ---- build driver ----
bool BuildModule();
bool CreateVersionFile();
void FileSetup(const QString &fromFolder, const QString &toFolder, const QString &moduleName);
bool SysBreak();
void ErrorToleranceMode();
QString ModuleControlPath(const QString &moduleName);
bool IsBinaryModule(const QString &folder);
void NotesTranslateTable(bool bibleSetting, const QString &moduleName = QString());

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
