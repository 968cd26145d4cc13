#pragma once
// Downloaded bank statements (unit BkINet). A client saves the month's
// transactions of an account from the bank's web site as "Int" yy MAJOR "."
// Mon in the client folder. The import turns each transaction into a book
// entry of the month's books, writes the account's movements and balances
// into its statement file for the reconciliation, clears cheques that were
// outstanding last month, and takes account codes and descriptions from the
// rules file "AutoCode.Dat".
//
// Two formats are read: the open financial exchange format in its SGML form
// (first line "OFXHEADER:100"), and an older line format whose first line
// begins with "!" (records of "D", "P" and "T" lines ended by "^").
//
// A download is outside input: lines and tags of any length and any bytes.
// Every amount is read once into cents (sign, digits, commas, at most two
// decimals) and written in the printed form ("12.50"); an amount that is no
// such text becomes an "*** Error " comment line of the books, outside the
// sums. The imported lines stand between marker lines of the key
// Year Month Account, and an import first removes an earlier block of its key.
#include <QString>
#include <QStringList>
#include <QtGlobal>

class TStringList;

namespace BkINet {

// True when Line holds "* InternetStart " or "* InternetEnd ".
bool IsInternetHeader(const QString &Line);

// Imported text that reads as a marker line would let a later import remove
// the wrong lines: such a line loses the blank after its "*".
QStringList WithoutMarkers(QStringList Lines);

// A bank's amount in cents: an optional sign, digits with any commas, and
// at most two decimals ("12.5", "100", "-1,234.56"); false for anything else.
bool ReadAmount(const QString &Text, qint64 &Cents);

// Imports the download of Account for the open month into the month's
// books and the account's statement, and saves the rewritten download.
// True when the books and the statement were saved (nothing to import counts
// as done); a failed save has been reported and leaves the download.
bool ProcessInternetEntries(const QString &Account);
// Converts a download (either format) into lines appended to Books and
// Statement; DateFilter "yymm" keeps only the transactions posted in that
// month (empty keeps all). Download is rewritten: one tag a line, without
// the transactions the filter dropped.
void ProcessDownloadedStatement(TStringList &Download, TStringList &Books, TStringList &Statement,
                                const QString &DateFilter, const QString &Account);
// The older line format; false when Download is not in it.
bool ProcessMoney05Format(TStringList &Download, TStringList &Books, const QString &DateFilter,
                          const QString &Account);
// Applies the first rule of Rules that knows Description; a description no
// rule knows gets a "***FIX***" rule line appended for the user to edit.
void ProcessInternetDescriptions(QString &Code, QString &Description, TStringList &Rules, const QString &Account);
QString Money05Description(const QString &Payee);
// Removes the blocks of an earlier import of Key. An end marker before its
// start marker stops the removal there.
void DeleteInternetData(TStringList &Lines, const QString &Key);
// True when bookkeeping clients exist and the first line is "OFXHEADER:100".
bool IsDownloadedStatement(const TStringList &Lines);
// True when a download of the open month is waiting in the client folder.
bool DownloadedStatementExists();
// The downloads of the open month (full paths, name order).
QStringList DownloadedStatements();

} // namespace BkINet
