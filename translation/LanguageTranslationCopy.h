#pragma once
// The text the workbench's Copy puts on the clipboard for a range of items
// (unit LanguageTranslationTool): per item with letters a line
// "*** n ***", its English and a separator line when asked for, then its
// translation; an item without letters gives its English alone, an item
// whose English is empty (or only tab codes) nothing.
#include "translation/LanguageTranslationToolState.h"

#include <QStringList>

#include <functional>

namespace LanguageTranslationTool {

inline const QString CopyEnglishSeparator = QStringLiteral("{") + QString(19, QChar(0x2014)) + QStringLiteral("}");

// Start and End already within the module's items. Reading stops at the
// first item that cannot be read; what was gathered stays. Progress gets
// every tenth item number. The result is the number of items copied.
int CopyItemsToText(TLanguageTranslationToolState &State, int Start, int End, bool IncludeEnglish, QStringList &Text,
                    const std::function<void(int ItemNmbr)> &Progress = {});

} // namespace LanguageTranslationTool
