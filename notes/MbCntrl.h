#pragma once
// Positions in a line list shown by a multi-line edit control (unit MbCntrl).
// The system counts every line break as two characters (CR LF) and columns
// from 1, rows from 0; Qt's plain text edit counts a break as one. Callers
// keep the system's offsets; the two converters below are the one place that
// turns them into Qt positions and back.
#include <QString>
#include <QStringList>

namespace MbCntrl {

// A saved view of an edit control: selection and the system offset of the
// first visible row.
struct TMemoTextPosition {
    int SelStart = 0;
    int SelLength = 0;
    int FirstVisibleOffset = 0;
};

// Offset of Column (1-based) in Row (0-based); 0 for an empty list or a
// negative row. A row beyond the list gives the offset just past its end.
// The column applies on the last row as on any other, so that a caret placed
// there by column lands on it.
int MapColumnRow2SelStart(const QStringList &Lines, int Column, int Row);
// Column and row of SelStart. A negative offset or an empty list give column
// 1, row 0 and false; an offset beyond the text gives the last row with its
// length as the column and false. The CR of a break (a row's length + 1)
// still belongs to that row.
bool MapSelStart2ColumnRow(const QStringList &Lines, int SelStart, int &Column, int &Row);

// A system offset (breaks count 2) in Text (breaks are "\n") as a Qt
// position; an offset between the CR and LF of a break is the end of its row,
// one beyond the text is the end of the text.
int SystemToQtPosition(const QString &Text, int Offset);
// A Qt position in Text as a system offset.
int QtToSystemPosition(const QString &Text, int Position);

} // namespace MbCntrl
