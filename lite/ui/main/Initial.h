#pragma once
// The two explicit sequences that start and end the reader's units. Nothing
// of the reader does work when the program loads; every unit's start and end
// routine runs from here, in these fixed orders.
#include <QStringList>

namespace Initial {

void InitializeUnits();
void FinalizeUnits();

// The routines the two sequences ran, in order, since the last Clear.
const QStringList &SequenceLog();
void ClearSequenceLog();

// The orders themselves.
QStringList InitializeOrder();
QStringList FinalizeOrder();

} // namespace Initial
