#pragma once
// Hebrew-to-English verse mapping (unit HebrewVerseMapping). Texts prepared
// from Hebrew sources number some Old Testament verses differently from the
// English Bibles that the absolute verse numbering follows (psalm titles
// counted as verse 1, chapters divided elsewhere). One fixed table maps
// every verse number read in Hebrew numbering to the English one; the note
// auto-formatter rewrites parsed passages with it ("/mapheb").
#include "core/KyvTypes.h"

#include <QString>

class TStringList;

namespace HebrewVerseMapping {

constexpr int MappedVerses = 31102;

// Builds the table (program start); every call rebuilds it the same way.
void InitializationHebrewVerseMapping();
// The English verse number of Hebrew-numbered verse N; N outside 1..31102
// throws ERangeError.
int MapHebrewVerseNumberToEnglishVerseNumber(int n);
// Removes every option line holding "/mapheb" (any case); true when one was.
bool IsHebrewVerseMapping(TStringList &lines);
// The verse list of a parsed passage (Passage.xrefs: element 0 the count, a
// 0 element a range dash) in English numbering, written as a reference in
// the default Bible; Reference itself when nothing changes, Reference +
// " ???" (reported) when the list holds a number outside the table.
void ConvertHebrewVerseNumberToEnglishVerseNumbering(const THT &passage, const QString &reference, QString &result);

} // namespace HebrewVerseMapping
