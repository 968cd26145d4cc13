#pragma once
// Line and paragraph rules of the auto formatter: blank lines around export
// headers, paragraph numbers and index lines; the paragraph map and the
// formatting of each paragraph by its kind; the header block of analytical
// notes kept out of the formatting; and the layout of the two theme-index
// modules.
#include "core/KyvTypes.h"
#include "engine/NoteParagraph.h"

#include <QList>
#include <QString>

class TStringList;

namespace AutoFmt {

using NoteParagraph::TTextType;

// One paragraph of a note: its first and last line (from 0) and its kind.
struct TParagraph {
    int FirstLine = 0;
    int LastLine = 0;
    TTextType TextType = NoteParagraph::ttProse;
    bool operator==(const TParagraph &) const = default;
};
using TParagraphs = QList<TParagraph>;

// Lines right-trimmed, runs of empty lines cut to one, empty lines at both
// ends removed.
void StripLines(TStringList &Lines);
// Export header lines ("$$$ ...") fenced by blank lines, their blanks held
// so that no rule splits or joins them; DeleteBlankLinesAroundHeader undoes
// both at the end of the run.
void InsertBlankLinesAroundHeader(TStringList &Lines);
void DeleteBlankLinesAroundHeader(TStringList &Lines);
void DeleteBlankLineAfterParagraphNumber(TStringList &Lines);
void FormatIndex(TStringList &Lines);

void BuildParagraphMap(const TStringList &Lines, TParagraphs &Map);
// Every paragraph formatted by its kind, the last first.
void FormatParagraphs(TWorkSpace &WorkSpace, TStringList &Lines);

// The header block of an analytical note (through its last flow-control
// line) moved into Header, and put back.
void HeaderExtract(TStringList &Lines, TStringList &Header);
void HeaderRestore(TStringList &Lines, const TStringList &Header);

// The layout of the theme modules "_ThemeIndex" and "_Themes"; other
// modules are left as they are. Topic titles come from ThemeIndexFileName().
void FormatTopicalIndex(TWorkSpace &WorkSpace);
// "ThemeIndex.Txt" in the user data folder: one topic a line, its title
// from column 7 on.
QString ThemeIndexFileName();

} // namespace AutoFmt
