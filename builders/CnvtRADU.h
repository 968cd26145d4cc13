#pragma once
// The published commentary "_RADU" as the auto-formatter prepares its notes:
// star-marked paragraphs and heading lines in small text, its bold verse
// references as hypertext braces. Only changed lines are put back.
#include "core/KyvTypes.h"

#include <QStringList>

class TStringList;

namespace CnvtRADU {

bool IsRADU(TNoteType noteType, TNotePtr notePtr);
void ConvertRADU(QStringList &lines);
void ConvertRADU(TStringList &lines);
// The index of the last line before the first blank line at or after Index;
// -1 when there is none or Index is past the end.
int BlankLinePostion(const QStringList &lines, int index);

} // namespace CnvtRADU
