#pragma once
// Bank reconciliation (unit BKReconl). Every statement file of the month
// ("Stmts" yy "." Mon for the bank account, "Stm" yy MAJOR "." Mon for the
// others) is read as the user typed it from the bank's statement:
//
//   100.00 123          carried block: an item outstanding last month
//   =      1000.00      (amount, reference) and the opening balance,
//   * -END-             up to this line;
//   100.00 -250.00      then the statement part: each figure a movement
//   = 1150.00           (withdrawals positive, deposits negative) and "="
//                       a balance the statement prints, checked here.
//
// The month's book entries on the account are matched against the items;
// what stays open is written, with the closing balance and a summary, as
// the carried block of next month's statement file, replacing the block an
// earlier run wrote there. Faults become "*** Error " lines in the files.
#include <QString>
#include <QStringList>

class TStringList;

namespace BKReconl {

// Reconciles every statement file of the books control object's month;
// true when all agree. FileNames receives the files that hold errors.
// MissingChequeError keeps the caller's value.
bool ReconcileAccounts(QStringList &FileNames, bool &MissingChequeError);
// One statement file of Account; true when it reconciled without error.
bool ReconcileAccount(const QString &Account, QStringList &FileNames, const QString &StatementPath);
// The next figure or "=" of the statement part, starting after TokenIndex
// (1-based) of line LineIndex; empty past the last line. A figure that is no
// amount counts an error, gets an "*** Error  Invalid Number " line after
// its line and ends the statement part (an empty token).
QString GetNextNumber(TStringList &Lines, int &ErrorCount, int &LineIndex, int &TokenIndex);

} // namespace BKReconl
