#pragma once
// The separator line between the English text of a translation item and its
// translation, and the paragraph begin that opens an item (unit
// GoogleToolKit). The note editor asks IsLangaugeConversionNote to tell a
// translation item from ordinary note text.
#include "platform/StringList.h"

#include <QString>
#include <QStringList>

namespace GoogleToolKit {

// "!!{", nineteen em dashes and "}": 23 characters.
constexpr int BareSeparatorLength = 23;
QString BareSeparator();

// True when the first 23 characters of Line are the bare separator.
bool IsEnglishTargetLanguageTextSeparator(const QString &Line);
// True when any line is a separator line; false for no lines.
bool IsLangaugeConversionNote(const QStringList &Lines);
bool IsLangaugeConversionNote(const TStringList &Lines);
// True when Line begins a paragraph: its first token is "<p>" (an item's
// begin line "<p> n" too), or a paragraph command with attributes or with
// its text on the same line, as an office suite writes each paragraph
// ("<p style=...>...</p>"); the case of the command does not matter.
bool IsParagraphBegin(const QString &Line);
// True when the first token of Line is "<p>": the begin line of an item in a
// translation module's notes and their export ("<p> n").
bool IsItemBegin(const QString &Line);

} // namespace GoogleToolKit
