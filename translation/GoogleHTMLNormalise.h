#pragma once
// HTML brought into one normal form before an English page is matched line
// for line with its translation (unit GoogleHTMLTranslateFormatter): every
// command on a line of its own, every run of text on one line, no empty or
// spurious commands, inline commands moved to word boundaries, characters
// above ASCII written as decimal HTML codes. Counts go to the workbench's
// log when they are above zero.
#include "platform/StringList.h"

#include <QString>

namespace GoogleHTMLTranslateFormatter {

// The whole pipeline.
void PrepareEnglishHTMLFileForProcessing(TStringList &Lines, const QString &ModuleAbr);
// Raw lines: a blank in front of the line after a closing markup command at
// a line end, when that line starts a word.
void FixHtmlTextMarkupBeforeProcessing(TStringList &Lines);

int DeleteOrReplaceSpuriousCommands(TStringList &Lines);
int DeleteOrReplaceSpuriousCommand(QString &Line, const QString &Opening, const QString &Closing);
void FixGoogleTranslationErrors(TStringList &Lines);
QString FormatVerseNumbers(const QString &Text);
int FixHtmlCommandsEmbeddedInWords(TStringList &Lines, const QString &ModuleAbr);
bool IsIgnoreCommand(const QString &Command);
void FormatHTMLCommandsOntoSeparateLines(TStringList &Lines);
QString FixHTMLMetaCharacters(const QString &Line, int &OpeningCount, int &ClosingCount, int LineNumber);
void FormatHTMLHeadCommandToSingleLine(TStringList &Lines);
int DeleteRedunantHtmlCommands(TStringList &Lines, TStringList &DeletedCodes, const QString &ModuleAbr);
int DeleteRedunantHtmlCommand(TStringList &Lines, TStringList &DeletedCodes, const QString &Opening,
                              const QString &Closing, int &RejoinCount);
int FixHtmlLanguageSpans(TStringList &Lines);
void FixHTMLMarkupEndCommands(TStringList &Lines);
void FixHTMLMarkupBeginCommands(TStringList &Lines);
int FixHtmlMergeConsecutiveCommands(TStringList &Lines);
int FixHTMLTextOntoSingleLine(TStringList &Lines);
bool ProcessHtmlMetaCharacters(TStringList &Lines);
// Every character outside 32..127 as "&#" + its code point + ";".
QString WriteAsHTMLCodes(const QString &Text);
// The form two texts are compared in; never stored.
QString StandardizeHTMLCodes(const QString &Text);

} // namespace GoogleHTMLTranslateFormatter
