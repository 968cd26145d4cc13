#include "langtools/MoveParsings.h"

namespace MoveParsings {

bool MoveParsingsIsDone(const QString &line)
{
    const qsizetype comment = line.indexOf(QStringLiteral("{§"));
    const qsizetype brace = line.indexOf(u'{', 1);
    return brace >= 1 && (comment < 0 || brace < comment);
}

} // namespace MoveParsings
