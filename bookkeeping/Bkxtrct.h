#pragma once
// Extraction of a month's book entries (unit Bkxtrct). The user writes the
// books in a terse shorthand, one entry a line:
//   [date] accounts amount[/tax] [reference] [description[ // pay-to]]
// Extraction expands every entry into a line of the books control object's
// FormattedJournal ("yymmdd debit credit cents reference "description"",
// internal date), checks dates, account codes, amounts, batches and split
// entries, and reports each fault as a "*** Error " line after the entry.
// In check mode the error lines are written into the book file, cheque
// references "##" are numbered from "Cheques.Ctl", and a clean month goes
// on to the bank reconciliation (BKReconl).
//
// Every fault is counted in every mode, so a report never prints from books
// that hold one; only check mode writes the error lines back.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

class TStringList;

namespace Bkxtrct {

enum TErrorCode {
    ecUndefined = 0,
    ecInvalidDateFormat,
    ecUnknownAccountFormat,
    ecInvalidAccountCode,
    ecInvalidDivisionNumber,
    ecInvalidAmount,
    ecInvalidAmountGSTFormat,
    ecMissingGSTExpenceEntry,
    ecBatchNotBalanced,
    ecCreditsDebitsNotBalanced,
    ecDateOutsideOfCurrentYear,
    ecVendorNotFound,
    ecGSTInvalidAmount,
};

struct TErrorRec {
    QString ErrorMessage;
    TErrorCode ErrorCode = ecUndefined;
    int ErrorIndex = 0;   // the book-file line (from 0) the message goes in front of
};

// The month of the books control object (Year, Month). FileNames receives
// the book file when it holds errors, or, in check mode, the statements the
// reconciliation found faulty. FromOptions switches off the fiscal-year
// check of dates. True when the month extracted without error.
bool ExtractBooks(QStringList &FileNames, bool CheckMode, bool FromOptions, bool &MissingCheque);

// One normalised entry as a formatted line ("" when it carries none), with
// up to two tax lines; Carried and the three totals run through the file.
QString FormatItem(QString Line, QString &Carried, int LineNo, qint64 &BatchTotal, qint64 &CreditTotal,
                   qint64 &DebitTotal, const QString &From, const QString &To, QString &DebitTax,
                   QString &CreditTax, bool FromOptions, const TStringList &Vendors);

// Expands and checks an account token: 0, or error 2, 3 or 4.
int FormatAccountCodes(const QString &Token, QString &Debit, QString &Credit);
// The date the digits of Token make of Date; "" when it is no date.
QString FormatDate(const QString &Token, const QString &Date);
QString DeleteFirstToken(const QString &Line);
bool IsGSTAccountCode(const QString &Code);
bool SelectItem(const QString &Debit, const QString &Credit, const QString &Reference, const QString &Date);
void SortItems();
void GetUniqueAccountCodes();

// The records of the last extraction (emptied once written into the file)
// and the texts the error codes print as.
const QList<TErrorRec> &Errors();
QString ErrorText(TErrorCode Code);
void ErrorLog(int Index, TErrorCode Code, const QString &Detail);

} // namespace Bkxtrct
