#pragma once
// Bible passages and searches shown on the workbench's Other Functions tab
// while a translator works (unit LanguageTranslationTool): the verses of a
// reference in the module's Bible and the alternate versions, and the
// verses of the current Bible that hold a phrase.
#include "core/KyvTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace LanguageTranslationTool {

constexpr int LookUpVerseLimit = 50;
constexpr int SearchTextLimit = 20000;

// The Bible associated with ModuleAbr (when the catalogue names one), then
// every alternate version of the program.
QList<TNotePtr> LookUpVersions(const QString &ModuleAbr);
// A verse's text as the passage box shows it: no markup, control
// characters, paragraph signs or runs of blanks.
QString PassageLine(const QString &VerseText);

// The font the passage box shows verses in: the display font of the code
// page of the program's current Bible version.
QString PassageFontName();
// The lines of the first LookUpVerseLimit verses of Passage, each version
// in turn; with several versions each line names its version and an empty
// line follows each verse. False, with the invalid-reference message shown,
// when Passage is no reference.
bool LookUpPassage(const QString &Passage, const QList<TNotePtr> &Versions, QStringList &Lines);
// The verses of the current Bible holding Text as a phrase, "***" before
// its first occurrence, until the lines pass SearchTextLimit characters.
// False, with the message shown, when the search finds nothing.
bool SearchBible(const QString &Text, TFormatType BookNames, QStringList &Lines);

} // namespace LanguageTranslationTool
