#pragma once
// The link check of the Spanish dictionary "_DctSpa" (converter DictSpa):
// every underlined word of an entry is a link, and its first word must be an
// entry of the dictionary itself.
#include <QString>
#include <QStringList>

#include <functional>

namespace DictSpa {

// Checks entries 1..2999 and writes "Report.Txt" into the developer work
// folder; false when the dictionary or the work folder is missing.
bool CheckSpanishDictionary();
// Adds Prefix + " " + word for every link of the entry whose first word the
// default dictionary lacks.
void CheckForInvalidHyperLinks(const QString &prefix, QStringList &report, const QStringList &lines);
// The same with the look-up given.
void CheckForInvalidHyperLinks(const QString &prefix, QStringList &report, const QStringList &lines,
                               const std::function<bool(const QString &)> &isEntry);

} // namespace DictSpa
