#pragma once
// The books control object of the open client (unit BkFil): the client
// folder and period, the account table read from "Books.Ttl", the fiscal
// year derived from it, the next cheque number from "Cheques.Ctl", and the
// working lists that extraction and the reports share.
//
// "Books.Ttl", one entry a line, the code being the line's first token:
//   opt 06        year-end month (first two characters of the value)
//   t1 Title      the client's title (kept as read, leading blank included)
//   d1 Farm       title of division 1 (d0..d9)
//   a010 Bank     an account: type letter, two digits, division digit
//   aa10 Assets   anything else: a line of the statements' layout
// The opt, t1 and d lines are taken out; the rest stays in file order in
// AccountControlFile, and the account lines also enter AccountCodes as
// major code + " " + title, sorted.
//
// The file is the user's own text. A line the statements could not read (a
// "d" line without a division digit, a heading or subtotal line whose third
// or fourth character is no digit) and a missing year-end are reported once
// per load, naming the file and line; the rest of the table loads.
#include "platform/StringList.h"

#include <QString>
#include <QVector>

#include <array>

class TBooksCtl {
public:
    TBooksCtl();
    TBooksCtl(const TBooksCtl &) = delete;
    TBooksCtl &operator=(const TBooksCtl &) = delete;

    TStringList AccountCodes;
    TStringList Budget;
    QString FTitle;
    QString FYearEndMonth;
    TStringList AccountControlFile;
    TStringList AutoAccountCodes;
    std::array<QString, 10> DivisionTitle;
    int ErrorCnt = 0;
    QString Path;          // client folder, ending in "/"
    QString Year;          // "2002"
    int NextChequeNumberAvailable = 0;
    QString Month;         // "Jan"
    QString NumericMonth;  // "01"
    QString NumericYear;   // "02", external
    QString PrintFileName;
    bool PrintToFile = false;
    TStringList ChequeControl;
    TStringList FormattedJournal;
    TStringList Journal;
    TStringList Stmts;
    TStringList UniqueAccountCodes;
    QString StartOfYear;   // internal dates
    QString EndOfYear;
    QString SelectFromDate = QStringLiteral("000000");
    QString SelectToDate = QStringLiteral("991231");
    QVector<QString> SelectAccountCodes;
    std::array<bool, 10> SelectDivisions;

    // (Re)loads the account table and the cheque number; false when
    // "Books.Ttl" cannot be read.
    bool BooksCtlInit();
    // StartOfYear and EndOfYear from the year-end month and the period.
    void SetCurrentYear(const QString &Date);

    int FindAccountCode(const QString &AccountCode) const;
    QString GetAccountTitle(const QString &AccountCode) const;
    QString GetAccountCode(int Index) const;
    QString GetAccountCodeTitle(int Index) const;
    QString GetMonthOfGetYearEnd() const { return FYearEndMonth; }
    int GetRetainedEarningIndex() const { return 0; }
    // The last day of the current month, "Thu, January 31, 2002".
    QString GetAccountingDate() const;
    bool SaveChequeControlFile();

    bool IsValidAccountCode(const QString &Code) const;
    bool IsValidDivision(const QString &Code) const;

    // The layout lines of the statements (AccountControlFile).
    QString GetAccountControlFileCode(int Index) const;
    QString GetAccountControlFileTitle(int Index) const;

private:
    void LoadAccountTable(QStringList &problems);
};

namespace BkFil {

// Account codes: type letter, two-digit number, division digit.
QString GetAccountType(const QString &Code);    // " " for an empty code
QString GetMajorCode(const QString &Code);      // characters 1-3
QString GetAccountSubType(const QString &Code); // characters 2-4
QChar GetDivisionCode(const QString &Code);     // '0' when blank or missing
QString SetDivisionCode(const QString &Code, QChar Digit);
bool IsAccountCodeFormat(const QString &Code);

// Codes of the statements' layout lines.
QChar GetStmtCode(const QString &Code);
int GetStmtFormatCode(const QString &Code);
// The third and fourth characters as numbers; -1 when they are no digit.
int GetStmtBlankLines(const QString &Code);
int GetStmtLevelNo(const QString &Code);

} // namespace BkFil
