#pragma once
// The report writer's RTF header with the font family and pitch words that
// only a measured font can give (the text box's font-table entries).
namespace BkPrintFonts {
void InstallMeasuredFontEntries();
}
