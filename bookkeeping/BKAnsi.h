#pragma once
// Comma-delimited books (unit BKAnsi): a month's books exchanged with other
// accounting programs as "ANSI" yy Mon ".csv" in the client folder.
//
//   Date,Reference Code,Name,Account No,Debit,Credit
//   01/05/02,101,"Hay, straw",A-1000,120.50,
//   01/05/02,101,"Hay, straw",E-6100,,-120.50
//
// The export writes one row per account posting of the extracted entries;
// the import finds its columns by the header's names, reads a field in
// double quotes without them (commas inside belong to the field), and
// appends the rows to the month's books between marker lines of the key
// Year Month "ANSI", replacing the block of an earlier import. Account
// codes pass through "ANSIAccountMappingTable.CSV": its rows pair an
// internal and an external code, and a code it does not know gets a row
// marked "???" for the user to complete. The file comes from other
// programs: fields of any length and any bytes.
#include <QString>
#include <QStringList>

class TStringList;

namespace BKAnsi {

// The month's extracted entries as the comma-delimited file; false when it
// could not be written.
bool AnsiCommaDelimitedExportBooks();
// The month's comma-delimited file into the month's books; false when
// nothing was written (a missing file, an invalid amount, a zero total, a
// failed save).
bool AnsiCommaDelimitedImportBooks();

QString CommaDelimitedHeader();
QString CommaDelimitedAccountHeader();

// Field N (from 0) of Row, without enclosing double quotes; empty when the
// row has fewer fields.
QString GetCommaField(const QString &Row, int N);
// The field of Row under the header field Name; empty when the header has
// no such column before its first empty field.
QString GetField(const QString &Header, const QString &Row, const QString &Name);
QString ToCommaDelimitedString(const QString &Text);
QString ToInternalString(const QString &Field);
// "yymmdd" and "mm/dd/yy".
QString ToExternalDate(const QString &Date);
QString ToInternalDate(const QString &Date);
bool IsCreditCode(const QString &Amount);

// The mapping table of the run under way (loaded at its first use).
QString ToExternalAccountCode(const QString &Code);
QString ToInternalAccountCode(const QString &Code);
// Writes the table back when a row still holds "???", and forgets it.
void FreeAccountCodes();

} // namespace BKAnsi
