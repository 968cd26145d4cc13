#pragma once
// A developer check of a translated commentary against the English one it
// came from (unit Spanish): both are note exports in the comparison folder,
// and every note found in only one of them, or with a different count of
// italics codes, is listed in "Errors.Txt".
#include "platform/StringList.h"

#include <QString>

namespace Spanish {

// The setting ([Registry] of User.Ini) naming the comparison folder.
inline const QString CommentaryComparisonFolderKey = QStringLiteral("CommentaryComparisonFolder");
inline const QString EnglishCommentaryExport = QStringLiteral("_RADU.Exp");
inline const QString SpanishCommentaryExport = QStringLiteral("_RADUSpa.Exp");
inline const QString EndKey = QStringLiteral("99999");

// The comparison folder with a trailing "/"; empty when not set.
QString CommentaryComparisonFolder();
void ConvertRADUSpanish();
// False (and no "Errors.Txt") when the folder is not set or an export is
// missing; each cause is logged and shown.
bool CompareEnglishAndSpanishRADU();
// One key per note of an export: its verse number in five digits, "-" and
// the count of italics codes when it has any, a blank and its reference.
void ExtractHeaders(const TStringList &ExportLines, TStringList &Keys);
QString StrMin(const QString &A, const QString &B);
// The comparison of two key lists, both ending with the end key.
void CompareKeys(const TStringList &English, const TStringList &Spanish, TStringList &Result);

} // namespace Spanish
