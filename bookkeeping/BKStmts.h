#pragma once
// Financial statements (unit BKStmts): what the statements and the roll
// forward share.
#include <QtGlobal>

namespace BKStmts {

// The year's result in cents: debits minus credits of the extracted entries
// on revenue and expense accounts ("r", "e"); a profit is negative.
qint64 ComputeProfit();

} // namespace BKStmts
