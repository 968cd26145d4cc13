#pragma once
// Extract option files (unit BkExOpt): "*.Opt" files in the client folder
// that choose entries from several months of books for the extract report.
//   * comment
//   start 020101 stop 021215
//   codes a18 to a67 l01 to l99 e12
//   divisions 2 3
//   subacct "Lot 5"
// Keywords are compared without case; codes are major codes compared as
// text. A mistake is reported by a "???" line appended to the file (the
// lines of an earlier reading are dropped first), and the file is always
// saved again.
#include <QString>
#include <QStringList>

namespace BkExOpt {

// The keyword's index 1..6 ("Start", "Stop", "Codes", "To", "Divisions",
// "Subacct"), 0 for any other token.
int IsKeyWord(const QString &Token);

// Reads the option file; true when it held no error. From and To are
// internal dates, Divisions a text of division digits, CodesFrom/CodesTo
// parallel range bounds.
bool GetExtractOptions(const QString &FileName, QString &From, QString &To, QString &Divisions,
                       QStringList &CodesFrom, QStringList &CodesTo, QStringList &SubAccounts);

// The fiscal year of the open client's period as internal dates.
void GetDateRangeForCurrentYear(QString &From, QString &To);

// The client's book files (bare names, name order) whose years lie within
// those of From and To (internal dates).
QStringList GetFiles(const QString &From, const QString &To);

bool IsAccountCodeSelect(const QString &Code, const QStringList &CodesFrom, const QStringList &CodesTo);
bool IsDivisionSelect(const QString &Code, const QString &Divisions);
bool InSubAccount(const QStringList &SubAccounts, const QString &Description);

// Gathers the chosen entries of every month of the range as the formatted
// journal of the books control object. False when the option file held
// errors (nothing is gathered then).
bool ExtractOptions(const QString &FileName);

} // namespace BkExOpt
