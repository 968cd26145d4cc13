#pragma once
// Parts of a translation job's joined HTML file for the outside service
// (unit LanguageTranslationFileSplitter): their names, the split of a large
// file at paragraph starts into parts with the page's header and footer, and
// the join of the translated parts. With the basic service the text-segment
// split and join of GoogleHtmlTextConversionRtns are used instead.
#include "platform/StringList.h"

#include <QString>

namespace LanguageTranslationFileSplitter {

// A file of at least this many bytes is split.
constexpr qint64 SplitLimit = 1023 * 1024;
// Part names carry three digits.
constexpr int MaximumParts = 999;

// In FileName's folder: its name without the last extension, "." + Language
// when given, "." + three digits unless PartNumber is -1, then Ext.
QString FileNameAndPath(const QString &FileName, const QString &Ext, const QString &Language, int PartNumber);
int LineSize(const QString &S);

bool GoogleSpiltFiles(TStringList &Lines, const QString &FileName, const QString &Language);
bool GoogleJoinFiles(TStringList &Lines, const QString &FileName, const QString &Language);
bool GoogleTranslateSpiltFiles(TStringList &Lines, const QString &FileName, const QString &Language);
bool GoogleTranslateJoinFiles(TStringList &Lines, const QString &FileName, const QString &Language);
// Lines: the whole English file, already saved as FileName. Limit is the
// size from which a file is split and about the size of each part.
bool GoogleToolKitSpiltFiles(const TStringList &Lines, const QString &FileName, qint64 Limit = SplitLimit);
// Lines: the whole English file; FileName: the joined English file.
bool GoogleToolKitJoinFiles(const TStringList &Lines, const QString &FileName, const QString &Language);

} // namespace LanguageTranslationFileSplitter
