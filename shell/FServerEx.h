#pragma once
// The module and hypertext commands of the request interpreter (unit
// FServerEx): module lists, a module's title and last note number, a note as
// HTML, a resolved link, and the engine's display options. Each routine
// takes the request's arguments and gives the reply value (an error reply
// when it fails); FServer frames it.
#include "core/KyvTypes.h"

#include <QString>

namespace FServerEx {

// Abbreviations of the selected modules of kind "TPC", "GRK", "HEB" or "NTS"
// (any case); an unknown kind or no module gives an empty value (logged).
QString GetModuleList(const QString &Kind);
// These two answer crossed, as clients have always read them: the command
// word "GetModuleLastNote" gives the catalogue title and "GetModuleTitle"
// the last note number.
QString GetModuleLastNote(const QString &Module);
QString GetModuleTitle(const QString &Module);
// Note Item (a number, or a reference in the default Bible) as HTML lines
// joined by CR LF; empty when the note cannot be read.
QString GetModuleText(const QString &Module, const QString &Item);
// The link resolved in the context of the default Bible, as HTToStr writes it.
QString GetHyperText(const QString &LinkText);
// The words "Strongs", "Footnotes", "Variants", "GrammarSymbols" (exact
// case) replace the program-wide display options; an unknown word leaves
// them alone and gives error 7.
QString SetModuleOptions(const QString &Words);

// A resolved link as text: a verse list as its count and quoted references,
// else the module's name, the note number and the quoted reference.
QString HTToStr(const THT &HT);

} // namespace FServerEx
