#pragma once
// The vocabulary every bookkeeping unit shares (unit BkRtns): the names of a
// client folder's files, two-digit years and their sortable internal form,
// six-character dates, amounts held as whole cents, the fields of a
// formatted journal line, and the one books control object of the open
// client (InitialBkRtns creates it, ResetBooks frees it).
//
// Years: the external year is the calendar year's last two digits (file
// names, typed dates); the internal year is shifted so that 1979 is 00 and
// 2078 is 99, which makes the text order of internal dates chronological.
// The two are never mixed.
//
// File names are written exactly as the formats spell them ("Books.Ttl") and
// found without regard to case: a client folder copied from a file system
// that ignores case may hold "BOOKS.TTL".
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <limits>

class QObject;
class TBooksCtl;
class TStringList;

namespace BkRtns {

// ---- the books control object of the open client

// The current object; null when no client is open.
TBooksCtl *BooksCtl();
bool ClientOpen();
// Frees any current object and makes a new one current.
void InitialBkRtns(const QString &Sender);
// Frees the current object, when there is one.
void ResetBooks(const QString &Sender);

// ---- months

extern const std::array<QString, 12> MonthNames;     // "Jan" .. "Dec"
extern const std::array<int, 13> DaysPerMonth;       // index 1..12; February 29

// A year argument of two characters as it stands, otherwise its characters
// 3-4 ("2002" gives "02").
QString FormatYear(const QString &Year);
// A month argument that is a number 1..12 gives its name; any other text
// stands as it is.
QString FormatMonth(const QString &Month);
// Index 0..11 of a month name, compared without case; -1 otherwise.
int MonthToNumber(const QString &Name);
// True when Text holds "." followed by a month name (any case).
bool IsValidMonth(const QString &Text);

// ---- file names of the client folder (path + name unless said otherwise)

QString GetAccountControlFileName();
QString GetAutoAccountCodesControlFilename();
QString GetChequeControlFile();
QString GetExternalAccountCodes();
QString GetVendorControlFile();
QString GetTaxStatementControlFile();
// The bare name when no books control object exists.
QString GetBookName(const QString &Year, const QString &Month);
QString GetStatementNameForBankAccount(const QString &Year, const QString &Month);
// "????" as account code gives the pattern of every such account's file.
QString GetStatementName(const QString &Year, const QString &Month, const QString &AccountCode);
QString GetInternetName(const QString &Year, const QString &Month, const QString &AccountCode);
QString GetTravelLogName(const QString &Year, const QString &Month);
QString GetBudgetName(const QString &Year, const QString &Month);
QString GetAnsiBookName(const QString &Year, const QString &Month);
// Year is the four-digit year.
QString GetMissingChequeNumbersFile(const QString &Year);
// The budget covering the period (two-digit year, two-digit month).
QString GetBudgetNameCurrent(const QString &Year, const QString &Month);
// The budget of the next fiscal year when Month (a name) ends this one;
// empty otherwise.
QString GetBudgetNameNext(const QString &Year, const QString &Month);
// "a010" for "Stmts" files, else characters 6-8 lower-cased + "0".
QString GetAccountCodeFromFileName(const QString &FileName);
// A new temporary file name in the temporary folder on every call.
QString GetReportFileName();
// A report shown on the screen: "<ReportName's stem>.Txt" in a fresh folder
// of the temporary folder, so that the editor's caption names the report.
QString GetReportFileName(const QString &ReportName);
// Removes a report file and, for one made by GetReportFileName(ReportName),
// its folder.
void RemoveReportFile(const QString &FileName);
// The open-file dialog for an extract option file; empty on cancel.
QString GetOptionsName(QObject *Form, const QString &Default);
// The four-digit year and the month name of a bare book file name.
QString BookYear(const QString &FileName);
QString BookMonth(const QString &FileName);
// True when the name without folder and extension holds "Books", "Stmts" or
// "Trvlg" (any case).
bool IsAccountingFile(const QString &FileName);

// ---- years and dates ("yymmdd")

QString GetFullYear(const QString &yy);
QString YearToBias(const QString &yy);
QString YearFromBias(const QString &bb);
QString YearToInternal(const QString &Date);
QString YearToExternal(const QString &Date);
QString GetYear(const QString &Date);
QString GetMonth(const QString &Date);
QString GetDay(const QString &Date);
QString SetYear(const QString &Year, const QString &Date);
QString SetMonth(const QString &Month, const QString &Date);
QString SetDay(const QString &Day, const QString &Date);
bool IsValidDate(const QString &Date);
// Against the fiscal year and month of the books control object (internal dates).
bool IsCurrentYear(const QString &Date);
bool IsCurrentMonth(const QString &Date);
bool IsCurrentQuarter(const QString &Date);
// The fiscal month 1..12 of a month number ("07"); 0 when it is no number.
int GetMonthOfYear(const QString &Month);
bool IsToDateReferenceCode(const QString &Code);

// ---- amounts in cents

// The largest 64-bit value: what every conversion of a bad text gives.
constexpr qint64 InvalidAmount = std::numeric_limits<qint64>::max();

bool ValidateAmount(const QString &Text);
// The digits as cents: "12.34" and "1234" both give 1234.
qint64 StrToAmount(const QString &Text);
// A text without a point is whole units: "12" gives 1200.
qint64 StrToAmountAddCents(const QString &Text);
QString AmountToStr(qint64 Cents);
// "-1.23", "0.05", "1234.56".
QString AmountToPrint(qint64 Cents);
// The sum of two amount texts; the invalid marker when either is invalid or
// the sum passes 64 bits.
QString AddAmounts(const QString &A, const QString &B);

// ---- numbers as text (decimal digits of any length)

QString IncrementString(const QString &Text);
QString DecrementString(const QString &Text);
QString FormatChequeNumber(int Number);

// ---- fields of a line of the books control object's FormattedJournal

QString GetFormattedDate(int Index);
QString GetFormattedDebitAccountCode(int Index);
QString GetFormattedCreditAccountCode(int Index);
QString GetFormattedAmount(int Index);
QString GetFormattedReferenceCode(int Index);
QString GetFormattedDescription(int Index);
QString GetFormattedPayToTheOrderOf(int Index);
bool IsChequeNumberOnBankAccount(int Index);
// Takes the first token off Text (which is then trimmed) and returns it.
QString GetFirstToken(QString &Text);

// ---- comment and error lines

bool IsCommentLine(const QString &Line);
// Deletes the lines beginning "???"; true when it deleted any.
bool DeleteErrorCodes(TStringList &Lines);

// ---- the client selection's lists

void SortYearListBoxInReverseOrder(QStringList &Items);
// December first; a text that is no month name sorts last.
void SortMonthListBoxInReverseOrder(QStringList &Items);

// ---- downloads saved by a web browser

// Strips a browser's suffix ("Int02A01.Jan.qfx" becomes "Int02A01.Jan").
// A file whose name ends in no month is a user's own file: it is kept and
// the user is warned, naming it. True when the last file examined was a
// download; false for an "ANSI" file or when no file matched.
bool RenameFiles(const QString &Suffix);

// ---- text helpers used across the program

// Blanks in front up to Width; never cut.
QString PadLeft(const QString &Text, int Width);
// Blanks after up to Width; never cut.
QString PadLine(const QString &Text, int Width);
// Trimmed, and every run of blanks inside made one blank.
QString RemoveSpaces(const QString &Text);

// The title of the division of an account code ("" when it has none).
QString GetDivisionTitle(const QString &AccountCode);

} // namespace BkRtns
