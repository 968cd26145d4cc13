/*
 * Converts places in multi-line text between a system offset, a column with its row, and a Qt
 * position. The first two functions walk a list of lines and the last two a joined string; no
 * state is kept between calls.
 */
#include "notes/MbCntrl.h"

#include <algorithm>

namespace MbCntrl {

int MapColumnRow2SelStart(const QStringList &Lines, int Column, int Row)
{
    if (Lines.isEmpty() || Row < 0)
        return 0;
    int offset = 0;
    const int rows = std::min(Row, int(Lines.size()));
    for (int i = 0; i < rows; ++i)
        offset += int(Lines[i].size()) + 2;
    // For rows "ab" and "cd", column 2 of row 1 gives 4 for the first row with its break, plus 1,
    // so 5.
    if (Row < Lines.size())
        offset += std::max(Column - 1, 0);
    return offset;
}

bool MapSelStart2ColumnRow(const QStringList &Lines, int SelStart, int &Column, int &Row)
{
    Column = 1;
    Row = 0;
    if (SelStart < 0 || Lines.isEmpty())
        return false;
    int rest = SelStart;
    for (int i = 0; i < Lines.size(); ++i) {
        const int width = int(Lines[i].size()) + 2;
        if (rest < width) {
            Row = i;
            Column = rest + 1;
            return true;
        }
        // Offset 5 in the same rows leaves 1 here, hence row 1, column 2.
        rest -= width;
    }
    Row = int(Lines.size()) - 1;
    Column = int(Lines.last().size());
    return false;
}

int SystemToQtPosition(const QString &Text, int Offset)
{
    if (Offset <= 0)
        return 0;
    int system = 0;
    for (int i = 0; i < Text.size(); ++i) {
        if (system >= Offset)
            return i;
        if (Text[i] == u'\n') {
            if (system + 1 == Offset)
                return i; // between the CR and the LF
            system += 2;
        } else {
            ++system;
        }
    }
    return int(Text.size());
}

int QtToSystemPosition(const QString &Text, int Position)
{
    const int end = std::clamp(Position, 0, int(Text.size()));
    // Adds the uncounted CR of every break before the position.
    return end + int(Text.left(end).count(u'\n'));
}

} // namespace MbCntrl
