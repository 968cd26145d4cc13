#pragma once
// Proper names compared between two versions of the target-language Bible
// (unit Spanish): over the Old Testament, the valid names found in a
// primary and a secondary version are compared verse by verse; every verse
// whose names differ goes to the conversion log with its text in both
// versions, a third one and the English, the names marked; the names found
// are counted in frequency files. No module is changed.
#include "platform/StringList.h"

#include <QString>
#include <QStringList>

namespace Spanish {

// The whole run; false when a module or the valid-name list is missing.
bool StandardizeBibleNames(const QString &P, const QString &S, const QString &T);

// The valid names of "Replace.Lst" in the conversion folder (sorted as the
// look-up expects); false when it cannot be read.
bool LoadValidNames(TStringList &ValidNames);
// The names of one verse (never its first word), sorted.
void GetNamesFromVerse(const QString &Text, const TStringList &ValidNames, QStringList &VerseNames,
                       const QStringList &AltNames);
// Drops the names found in both lists; the rest are reported in the result
// and added to the run's lists and to Names.
QString EliminateCommonNames(const QString &P, const QString &S, QStringList PrimaryVerseNames,
                             QStringList SecondaryVerseNames, QStringList &PrimaryNames, QStringList &SecondaryNames,
                             QStringList &Names);
bool SkipWord(const QString &Word);
QString StripRTF(const QString &Text);
QString TagVerse(const QString &Text, const QStringList *Names);
QString TagToken(const QString &Word, const QStringList &Names);
// One verse laid out for the report: lines of about 70 characters indented
// by three blanks, the first blank an "*".
QString FormatVerseText(const QString &Text);
// A list of names as "count name" lines, sorted.
void FormatNames(QStringList &Names);

} // namespace Spanish
