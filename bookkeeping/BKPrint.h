#pragma once
// The report writer (unit BKPrint): a small line printer on top of the
// program's RTF printing. A report is written line by line as fixed-width
// text; PrintNewPage starts a page with its heading line. When the report is
// closed it is saved as a plain text file, or, in printer mode, turned into
// an RTF document in a fixed-pitch font that is printed (target "PRN", any
// case) or saved as an RTF file (ToFile).
//
// One report is open at a time. While an RTF document is built and printed,
// the printer options are set to the report's layout; they are put back on
// every path, failures included.
#include "textwin/MwpCntrl.h"

#include <QString>
#include <QStringList>

namespace BKPrint {

constexpr int PageLength = 66;

void PrintOpen(const QString &Target, bool ToFile);
void PrintTitle(const QString &Title);
// Starts a page: "\page" before it in printer mode (from page 2 on), then
// the heading line with Left, Right and the page number, and blank lines.
void PrintNewPage(const QString &Left, const QString &Right);
// Appends Line; the lines left on the page (negative once overfull).
int PrintLine(const QString &Line);
// Printer mode only: a block of Count lines would not fit on the page.
bool IsNewPage(int Count);
bool IsPrinterOutput(const QString &Name);
// Removes the last line and every empty line before it.
void DeleteLastLine();
// Ends the report: saved or printed. False when nothing was saved or
// printed (no report open, the file could not be written, no printer).
bool PrintClose();

// The RTF words for paper, margins, an optional page header (which must end
// with the "}" closing its group) and two columns, from the printer options.
QString GetRtfCodesForMarginSettings(bool TwoColumns, const QString &Header);

// The lines written so far, and the state kept after the report closes.
const QStringList &Lines();
QString Title();
int LineCount();
int PageNo();

// The font-table entry of a face in the RTF header ("\fmodern\fprq1 Name");
// without widgets the plain name. The widget library installs the measured one.
void SetFontEntry(MwpCntrl::TFontEntry FontEntry);

} // namespace BKPrint
