#pragma once
// The HTML/XML converter as a tool: one source file becomes a note export
// file of the same name with ".Txt" beside it, through the preparation, the
// user's substitution lists, the tag interpreter and the closing passes.
#include "core/KyvTypes.h"
#include "platform/StringList.h"

#include <QString>
#include <QStringList>

namespace Html2kyv {

// The tool action on the runner's Source (a file) and Control (a Bible
// module, empty for the default Bible). True when the conversion left no
// message; the output is written even when it did not.
bool ConvertHtml2Kyv();

// Where the output of Source goes: its folder, its name without the last
// extension, ".Txt".
QString OutputFileName(const QString &source);

// The substitutions of "Replace.Lst" in Folder, list line by list line;
// true when the list was there. A missing list changes nothing.
bool ReplaceStrings(TStringList &lines, const QString &folder);
// The element mappings of "XML2HTML.Txt" in Folder; true when anything was
// replaced.
bool ReplaceXMLCodesWithHTMLCodes(TStringList &lines, const QString &folder);
// Line breaks kept inside poetry blocks and dropped elsewhere; blank lines
// next to document flow-control lines removed.
void FixFormatStyles(TStringList &lines);

// The runner's status line, when a runner is open.
void StatusLog(const QString &text);

void RegisterBuilder();

} // namespace Html2kyv
