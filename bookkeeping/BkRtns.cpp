/*
 * Turns years, months, dates, amounts and journal lines into the texts the bookkeeping code works
 * with, and back. The state shared by the path, fiscal-period, journal and division functions is
 * the single books object behind Current(): InitialBkRtns makes it, ResetBooks drops it, and they
 * read it through BooksCtl(). Without it they fall back to a bare name, a December year end, false
 * or an empty text. Dates are taken apart by GetYear, GetMonth and GetDay and put together again
 * by the Set functions, so missing parts get their defaults in one place. Amount texts pass
 * ValidateAmount and then ParseCents, and a failure travels on as the InvalidAmount value.
 */
#include "bookkeeping/BkRtns.h"

#include "bookkeeping/BkFil.h"
#include "core/DllMisc.h"
#include "core/IOLibFileDates.h"
#include "core/IOLibSignal.h"
#include "core/NeighbourServices.h"
#include "core/StrPos.h"
#include "core/UniCode.h"
#include "core/WinSysLog.h"
#include "platform/FileNameResolver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <memory>

using namespace StrPos;

namespace BkRtns {

namespace {

// The pointer lives in a function so that it is constructed on first use, whatever the order in
// which other units' static objects start. It is returned by reference because InitialBkRtns and
// ResetBooks replace its content.
std::unique_ptr<TBooksCtl> &Current()
{
    static std::unique_ptr<TBooksCtl> books;
    return books;
}

// Accepts the ASCII digits 0 to 9 and no digits of other scripts. An empty text is refused, so
// callers need no separate test before converting.
bool IsDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The client folder with the name as found there (any case), or as spelled
// here when the folder holds no such file yet.
QString InClientFolder(const QString &name)
{
    const TBooksCtl *books = BooksCtl();
    QString folder = books ? books->Path : QString();
    if (folder.isEmpty())
        return name;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QString found = Platform::FindNameInFolder(folder, name);
    return folder + (found.isEmpty() ? name : found);
}

// The first three characters identify an account in a file name: "a010" gives "A01".
QString Major(const QString &accountCode) { return UniCode::ToUpper(Copy(accountCode, 1, 3)); }

// Keyed by path and name and kept for the whole run. ResetBooks does not clear it, so reopening a
// client does not repeat a warning.
QSet<QString> &WarnedDownloads()
{
    static QSet<QString> warned;
    return warned;
}

// With no client open the year ends in December, which makes fiscal months equal calendar months.
QString YearEndMonth()
{
    const TBooksCtl *books = BooksCtl();
    return books ? books->FYearEndMonth : QStringLiteral("12");
}

} // namespace

// ---- the books control object

TBooksCtl *BooksCtl() { return Current().get(); }

bool ClientOpen() { return Current() != nullptr; }

void InitialBkRtns(const QString &Sender)
{
    WinSys::StartupLog(QStringLiteral("BkRtns.InitialBkRtns Sender=") + Sender);
    // The old object is destroyed before the new one is built, so two never exist side by side.
    // Pointers obtained earlier from BooksCtl() are invalid from here on.
    ResetBooks(Sender);
    Current() = std::make_unique<TBooksCtl>();
}

void ResetBooks(const QString &Sender)
{
    // Returning before the log call means that only a real release is logged.
    if (!Current())
        return;
    WinSys::StartupLog(QStringLiteral("BkRtns.ResetBooks Sender=") + Sender);
    Current().reset();
}

// ---- months

const std::array<QString, 12> MonthNames = {
    QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"),
    QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
    QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};

// Entry 0 is a filler, so a month number indexes the table directly. February has its leap-year
// length here; IsValidDate rules out the 29th in other years.
const std::array<int, 13> DaysPerMonth = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

QString FormatYear(const QString &Year) { return Year.size() == 2 ? Year : Copy(Year, 3, 2); }

QString FormatMonth(const QString &Month)
{
    if (!IsDigits(Month))
        return Month;
    // "07" gives 7 and so entry 6, "Jul". "13" comes back unchanged, and so does a number too long
    // for an int, because toInt then yields 0.
    const int n = Month.toInt();
    return n >= 1 && n <= 12 ? MonthNames[size_t(n - 1)] : Month;
}

// The result counts from 0 while FormatMonth reads numbers from 1, so add 1 before passing it on
// as a month number.
int MonthToNumber(const QString &Name)
{
    for (size_t i = 0; i < MonthNames.size(); ++i)
        if (UniCode::SysSameText(Name, MonthNames[i]))
            return int(i);
    return -1;
}

// The month may stand anywhere in the text, not just at its end: "Int02A01.Jan.qfx" passes because
// of ".Jan".
bool IsValidMonth(const QString &Text)
{
    for (const QString &name : MonthNames)
        if (Text.contains(QLatin1Char('.') + name, Qt::CaseInsensitive))
            return true;
    return false;
}

// ---- file names

QString GetAccountControlFileName() { return InClientFolder(QStringLiteral("Books.Ttl")); }
QString GetAutoAccountCodesControlFilename() { return InClientFolder(QStringLiteral("AutoCode.Dat")); }
QString GetChequeControlFile() { return InClientFolder(QStringLiteral("Cheques.Ctl")); }
QString GetExternalAccountCodes() { return InClientFolder(QStringLiteral("Accounts.Ext")); }
QString GetVendorControlFile() { return InClientFolder(QStringLiteral("Vendor.Ctl")); }
QString GetTaxStatementControlFile() { return InClientFolder(QStringLiteral("TaxStmts.Ttl")); }

QString GetBookName(const QString &Year, const QString &Month)
{
    // "2002" and "07" give "Books02.Jul". BookYear and BookMonth read the same positions back.
    return InClientFolder(QStringLiteral("Books") + FormatYear(Year) + QLatin1Char('.') + FormatMonth(Month));
}

QString GetStatementNameForBankAccount(const QString &Year, const QString &Month)
{
    return InClientFolder(QStringLiteral("Stmts") + FormatYear(Year) + QLatin1Char('.') + FormatMonth(Month));
}

QString GetStatementName(const QString &Year, const QString &Month, const QString &AccountCode)
{
    // Just the first three characters are compared, after upper-casing, so "A010" also leads to
    // the "Stmts" file. Another account such as "b120" gets its own: "Stm02B12.Jan".
    if (Major(AccountCode) == Major(QStringLiteral("a010")))
        return GetStatementNameForBankAccount(Year, Month);
    return InClientFolder(QStringLiteral("Stm") + FormatYear(Year) + Major(AccountCode) + QLatin1Char('.') +
                          FormatMonth(Month));
}

// Unlike GetStatementName this makes no exception for the bank account: "a010" gives
// "Int02A01.Jan".
QString GetInternetName(const QString &Year, const QString &Month, const QString &AccountCode)
{
    return InClientFolder(QStringLiteral("Int") + FormatYear(Year) + Major(AccountCode) + QLatin1Char('.') +
                          FormatMonth(Month));
}

QString GetTravelLogName(const QString &Year, const QString &Month)
{
    return InClientFolder(QStringLiteral("Trvlg") + FormatYear(Year) + QLatin1Char('.') + FormatMonth(Month));
}

QString GetBudgetName(const QString &Year, const QString &Month)
{
    return InClientFolder(QStringLiteral("Budgt") + FormatYear(Year) + QLatin1Char('.') + FormatMonth(Month));
}

// The month follows the year without a point, as in "ANSI02Jan.csv". RenameFiles recognises these
// files by their "ANSI" prefix and leaves them alone.
QString GetAnsiBookName(const QString &Year, const QString &Month)
{
    return InClientFolder(QStringLiteral("ANSI") + FormatYear(Year) + FormatMonth(Month) + QStringLiteral(".csv"));
}

QString GetMissingChequeNumbersFile(const QString &Year)
{
    return InClientFolder(QStringLiteral("Mis") + Copy(Year, 3, 2) + QStringLiteral(".dat"));
}

QString GetBudgetNameCurrent(const QString &Year, const QString &Month)
{
    const QString yearEnd = YearEndMonth();
    // A budget file carries the year and month of the year end before the period it covers. With a
    // year end of "06", month "03" of year "02" leads to "Budgt01.Jun", and month "07" to
    // "Budgt02.Jun". Both months need two digits, since they are compared as text. Year "00" steps
    // back to "99".
    const QString year = QString::compare(Month, yearEnd) <= 0 ? DecrementString(Year) : Year;
    return GetBudgetName(year, yearEnd);
}

QString GetBudgetNameNext(const QString &Year, const QString &Month)
{
    const QString yearEnd = YearEndMonth();
    // Both sides go through FormatMonth, so "Jun" and "06" match alike. The comparison is
    // case-sensitive, so a name must be spelled as in MonthNames.
    if (FormatMonth(Month) != FormatMonth(yearEnd))
        return QString();
    return GetBudgetName(Year, yearEnd);
}

// Expects a bare name, because the characters are taken by position: in "Stm02B12.Jan" characters
// 6 to 8 are "B12", which gives "b120". A folder in front would shift them.
QString GetAccountCodeFromFileName(const QString &FileName)
{
    if (UniCode::SysSameText(Copy(FileName, 1, 5), QStringLiteral("Stmts")))
        return QStringLiteral("a010");
    return UniCode::ToLower(Copy(FileName, 6, 3)) + QLatin1Char('0');
}

QString GetReportFileName()
{
    return QDir::tempPath() + QLatin1Char('/') +
           IOLib::GetTempFileName(QStringLiteral("FileName.BkRtns"), QStringLiteral("BkRtns.GetReportFileName"));
}

QString GetReportFileName(const QString &ReportName)
{
    // Drops the folder and the last extension only, so "Trial.Balance.rpt" keeps "Trial.Balance"
    // as its stem.
    const QString stem = QFileInfo(ReportName).completeBaseName();
    if (stem.isEmpty())
        return GetReportFileName();
    // RemoveReportFile recognises the folder by the text "Report.BkRtns" at the start of its name,
    // so the two must change together.
    const QString folder = QDir::tempPath() + QLatin1Char('/') +
                           IOLib::GetTempFileName(QStringLiteral("Report.BkRtns"), QStringLiteral("BkRtns.GetReportFileName"));
    // When the folder cannot be made, the report still gets a usable name, a plain temporary one
    // without the report's own stem.
    if (!QDir().mkpath(folder))
        return GetReportFileName();
    return folder + QLatin1Char('/') + stem + QStringLiteral(".Txt");
}

void RemoveReportFile(const QString &FileName)
{
    // The file goes first because rmdir removes only an empty folder. A folder that still holds
    // something else therefore stays.
    QFile::remove(FileName);
    const QString folder = QFileInfo(FileName).path();
    if (QFileInfo(folder).fileName().startsWith(QLatin1String("Report.BkRtns")))
        QDir().rmdir(folder);
}

QString GetOptionsName(QObject *Form, const QString &Default)
{
    using Services::TCoreQueries;
    const TBooksCtl *books = BooksCtl();
    QString fileName = Default;
    if (!Services::CoreQueries.DialogueOpen(Form, QStringLiteral("Opt"), QStringLiteral("Option Files (*.Opt) |*.Opt"),
                                            books ? books->Path : QString(), QStringLiteral("Books"),
                                            TCoreQueries::ofPathMustExist | TCoreQueries::ofFileMustExist, fileName))
        return QString();
    return fileName;
}

// Characters 6 and 7 follow the five letters of "Books", so "Books02.Jan" gives "2002". The name
// must come without a folder.
QString BookYear(const QString &FileName) { return GetFullYear(Copy(FileName, 6, 2)); }

QString BookMonth(const QString &FileName)
{
    // Looks at the text after the last point and returns the table's spelling, so "Books02.JAN"
    // gives "Jan". Any other extension gives an empty text.
    const int n = MonthToNumber(QFileInfo(FileName).suffix());
    return n < 0 ? QString() : MonthNames[size_t(n)];
}

bool IsAccountingFile(const QString &FileName)
{
    // Only the last extension is removed, so "Books02.Jan.qfx" still counts. "Stm02B12.Jan" does
    // not, as it holds none of the three stems.
    const QString prefix = QFileInfo(FileName).completeBaseName();
    for (const char *stem : {"Books", "Stmts", "Trvlg"})
        if (prefix.contains(QLatin1String(stem), Qt::CaseInsensitive))
            return true;
    return false;
}

// ---- years and dates

QString GetFullYear(const QString &yy)
{
    if (!IsDigits(yy))
        return QString();
    // The century turns at 79: "79" gives "1979" and "78" gives "2078". The text comparison relies
    // on two-digit input.
    return (QString::compare(yy, QStringLiteral("79")) < 0 ? QStringLiteral("20") : QStringLiteral("19")) + yy;
}

QString YearToBias(const QString &yy)
{
    if (!IsDigits(yy))
        return yy;
    const int year = yy.toInt();
    // 79 becomes 0, 99 becomes 20, 00 becomes 21 and 78 becomes 99. The result is not padded;
    // SetYear adds the leading zero when a date is rebuilt.
    return QString::number(year > 78 ? year - 79 : year + 21);
}

QString YearFromBias(const QString &bb)
{
    if (!IsDigits(bb))
        return bb;
    const int bias = bb.toInt();
    // The inverse of YearToBias: 20 goes back to 99, and 21 to "0", which SetYear pads to "00".
    return QString::number(bias > 20 ? bias - 21 : bias + 79);
}

// "020715" becomes "230715", and YearToExternal turns it back. Nothing in the text shows which
// form it has, so a second conversion in the same direction would shift the year again.
QString YearToInternal(const QString &Date) { return SetYear(YearToBias(GetYear(Date)), Date); }
QString YearToExternal(const QString &Date) { return SetYear(YearFromBias(GetYear(Date)), Date); }

QString GetYear(const QString &Date) { return Copy(Date, 1, 2); }
// A date cut short counts as the first month or day: "02" has month "01" and day "01", so setting
// its year again yields a full "020101".
QString GetMonth(const QString &Date) { return Date.size() < 4 ? QStringLiteral("01") : Copy(Date, 3, 2); }
QString GetDay(const QString &Date) { return Date.size() < 6 ? QStringLiteral("01") : Copy(Date, 5, 2); }

namespace {
// Pads a single character only. An empty part stays empty and leaves the assembled date two
// characters short.
QString TwoCharacters(const QString &part) { return part.size() == 1 ? QLatin1Char('0') + part : part; }
} // namespace

QString SetYear(const QString &Year, const QString &Date)
{
    return TwoCharacters(Year) + GetMonth(Date) + GetDay(Date);
}

QString SetMonth(const QString &Month, const QString &Date)
{
    return GetYear(Date) + TwoCharacters(Month) + GetDay(Date);
}

QString SetDay(const QString &Day, const QString &Date)
{
    return GetYear(Date) + GetMonth(Date) + TwoCharacters(Day);
}

bool IsValidDate(const QString &Date)
{
    // The length is checked first because GetMonth and GetDay would otherwise supply "01" for
    // missing parts and a short text could pass.
    if (Date.size() != 6 || !IsDigits(Date))
        return false;
    const int year = GetYear(Date).toInt();
    const int month = GetMonth(Date).toInt();
    const int day = GetDay(Date).toInt();
    if (month < 1 || month > 12 || day < 1 || day > DaysPerMonth[size_t(month)])
        return false;
    // The leap test needs the external year: 2000 is 00 and divides by four, while its internal
    // form 21 does not. Division by four is enough, since 2000 is the only century year between
    // 1979 and 2078. "040229" passes, "030229" does not.
    return !(month == 2 && day >= 29 && year % 4 != 0);
}

bool IsCurrentYear(const QString &Date)
{
    const TBooksCtl *books = BooksCtl();
    // Both ends belong to the year. Comparing as text is chronological only for internal dates, so
    // an external date must go through YearToInternal first.
    return books && QString::compare(books->StartOfYear, Date) <= 0 && QString::compare(Date, books->EndOfYear) <= 0;
}

bool IsCurrentMonth(const QString &Date)
{
    // IsCurrentYear is false without a books object, so BooksCtl() is dereferenced only when there
    // is one.
    return IsCurrentYear(Date) && GetMonth(Date) == BooksCtl()->NumericMonth;
}

bool IsCurrentQuarter(const QString &Date)
{
    if (!IsCurrentYear(Date))
        return false;
    const int month = GetMonthOfYear(GetMonth(Date));
    const int current = GetMonthOfYear(BooksCtl()->NumericMonth);
    // Fiscal months 1 to 3 give 0, 4 to 6 give 1, and so on. The tests for zero are needed because
    // (0 - 1) / 3 truncates to 0 and would pass an unreadable month off as part of the first
    // quarter.
    return month > 0 && current > 0 && (month - 1) / 3 == (current - 1) / 3;
}

int GetMonthOfYear(const QString &Month)
{
    const QString yearEnd = YearEndMonth();
    if (!IsDigits(Month) || !IsDigits(yearEnd))
        return 0;
    // With a year end of "06", "07" gives 1, "06" gives 0 and wraps to 12, and "03" gives -3 and
    // wraps to 9.
    int fiscal = Month.toInt() - yearEnd.toInt();
    if (fiscal <= 0)
        fiscal += 12;
    return fiscal;
}

bool IsToDateReferenceCode(const QString &Code)
{
    return Code == QLatin1String("BTD") || Code == QLatin1String("MTD") || Code == QLatin1String("QTD") ||
           Code == QLatin1String("YTD");
}

// ---- amounts

bool ValidateAmount(const QString &Text)
{
    int points = 0;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        if (c == u'-') {
            if (i != 0)
                return false;
        } else if (c == u'.') {
            // A point needs exactly two characters after it, so "12.34" and ".50" pass while "1.5"
            // and "12." fail.
            if (++points > 1 || Text.size() - i - 1 != 2)
                return false;
        } else if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return true;
}

namespace {

// The text as a 64-bit number; the invalid marker when it is none or does
// not fit (a user's file may hold any number of digits).
qint64 ParseCents(const QString &text)
{
    QString digits = text;
    // Removing the point is what turns units into cents: "12.34" becomes 1234. It relies on
    // ValidateAmount having required two decimals.
    digits.remove(QLatin1Char('.'));
    digits.replace(QLatin1Char('$'), QLatin1Char(' '));
    digits = Trim(digits);
    if (digits.isEmpty())
        return 0;
    const bool negative = digits.startsWith(QLatin1Char('-'));
    if (!IsDigits(negative ? digits.mid(1) : digits))
        return InvalidAmount;
    bool ok = false;
    // The sign is converted together with the digits, so the most negative 64-bit value fits as
    // well.
    const qint64 value = digits.toLongLong(&ok, 10);
    return ok ? value : InvalidAmount;
}

} // namespace

qint64 StrToAmount(const QString &Text) { return ValidateAmount(Text) ? ParseCents(Text) : InvalidAmount; }

qint64 StrToAmountAddCents(const QString &Text)
{
    const qint64 amount = StrToAmount(Text);
    // An invalid amount must leave before the multiplication, and a text with a point is in cents
    // already.
    if (amount == InvalidAmount || Text.contains(QLatin1Char('.')))
        return amount;
    qint64 cents = 0;
    return __builtin_mul_overflow(amount, qint64(100), &cents) ? InvalidAmount : cents;
}

// InvalidAmount is written as its digits, and StrToAmount reads those back as InvalidAmount, so a
// failure survives being stored as text.
QString AmountToStr(qint64 Cents) { return QString::number(Cents); }

QString AmountToPrint(qint64 Cents)
{
    // The magnitude as unsigned, so that the most negative value has one.
    const quint64 magnitude = Cents < 0 ? quint64(0) - quint64(Cents) : quint64(Cents);
    const QString units = QString::number(magnitude / 100);
    const QString cents = QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    // The sign comes from Cents because the units lose it below one: -5 has units "0" and prints
    // as "-0.05".
    return (Cents < 0 ? QStringLiteral("-") : QString()) + units + QLatin1Char('.') + cents;
}

// Texts without a point count as cents, and so does the result: "1234" and "0.66" give "1300". An
// empty text adds nothing.
QString AddAmounts(const QString &A, const QString &B)
{
    const qint64 a = StrToAmount(A);
    const qint64 b = StrToAmount(B);
    qint64 sum = 0;
    if (a == InvalidAmount || b == InvalidAmount || __builtin_add_overflow(a, b, &sum))
        return AmountToStr(InvalidAmount);
    return AmountToStr(sum);
}

// ---- numbers as text

QString IncrementString(const QString &Text)
{
    if (!IsDigits(Text))
        return Text;
    QString result = Text;
    for (qsizetype i = result.size() - 1; i >= 0; --i) {
        if (result[i] != u'9') {
            result[i] = QChar(result[i].unicode() + 1);
            return result;
        }
        result[i] = u'0';   // the carry beyond the first digit is dropped
    }
    return result;
}

// Keeps the length: "0200" gives "0199". All zeros wrap to nines, "00" to "99", and a text that is
// no number also becomes nines of the same length.
QString DecrementString(const QString &Text)
{
    if (!IsDigits(Text) || std::all_of(Text.begin(), Text.end(), [](QChar c) { return c == u'0'; }))
        return QString(Text.size(), QLatin1Char('9'));
    QString result = Text;
    for (qsizetype i = result.size() - 1; i >= 0; --i) {
        if (result[i] != u'0') {
            result[i] = QChar(result[i].unicode() - 1);
            break;
        }
        result[i] = u'9';
    }
    return result;
}

// Three digits is a minimum: 7 gives "007", while 1234 stays as it is.
QString FormatChequeNumber(int Number) { return QStringLiteral("%1").arg(Number, 3, 10, QLatin1Char('0')); }

// ---- formatted journal lines

namespace {

// Index counts from 0. A missing client or an index out of range gives an empty line, so the field
// functions need no checks of their own.
QString JournalLine(int index)
{
    const TBooksCtl *books = BooksCtl();
    if (!books || index < 0 || index >= books->FormattedJournal.Count())
        return QString();
    return books->FormattedJournal[index];
}

QString JournalToken(int index, int n) { return DllMisc::Token(JournalLine(index), n); }

} // namespace

// The date is read by position, the first six characters, whereas the other fields are found by
// token number.
QString GetFormattedDate(int Index) { return Copy(JournalLine(Index), 1, 6); }
QString GetFormattedDebitAccountCode(int Index) { return JournalToken(Index, 2); }
QString GetFormattedCreditAccountCode(int Index) { return JournalToken(Index, 3); }
QString GetFormattedAmount(int Index) { return JournalToken(Index, 4); }
QString GetFormattedReferenceCode(int Index) { return JournalToken(Index, 5); }

QString GetFormattedDescription(int Index)
{
    const QString description = JournalToken(Index, 6);
    const int slashes = Pos(QStringLiteral("//"), description);
    // A "//" parts the description from the payee: "Paper//Corner shop" gives "Paper" here and
    // "Corner shop" in GetFormattedPayToTheOrderOf. The cut to 27 characters comes after the
    // split, so the payee never uses up that room.
    const QString proper = slashes > 0 ? Copy(description, 1, slashes - 1) : description;
    return Trim(Copy(proper, 1, 27));
}

QString GetFormattedPayToTheOrderOf(int Index)
{
    const QString description = JournalToken(Index, 6);
    const int slashes = Pos(QStringLiteral("//"), description);
    // Without "//" the whole description serves as the payee, and it is not shortened.
    return Trim(slashes > 0 ? CopyFrom(description, slashes + 2) : description);
}

// A line counts as a cheque when the bank account is on the credit side and its reference code
// starts with a digit.
bool IsChequeNumberOnBankAccount(int Index)
{
    return GetFormattedCreditAccountCode(Index) == QLatin1String("a010") &&
           UniCode::IsNumber(At(GetFormattedReferenceCode(Index), 1));
}

QString GetFirstToken(QString &Text)
{
    const QString token = DllMisc::Token(Text, 1);
    // Text is left untouched when there is no token, so a loop that takes tokens must stop on the
    // empty result.
    if (token.isEmpty())
        return token;
    const int start = DllMisc::TokenPos(Text, 1);
    // The start position lies behind an opening quote, hence the look at the character before it.
    // In "Acme Ltd" 12, quotes included, the token starts at 2 and is 8 long, so the rest is
    // copied from 2 + 8 + 1 + 1 = 12.
    const bool quoted = start > 1 && At(Text, start - 1) == u'"';
    // The token, its closing quote when it had one, and one character after it.
    Text = Trim(CopyFrom(Text, start + Length(token) + (quoted ? 1 : 0) + 1));
    return token;
}

// ---- comment and error lines

bool IsCommentLine(const QString &Line)
{
    // Blank lines count as comments, so one test skips both kinds.
    if (Trim(Line).isEmpty())
        return true;
    return DllMisc::Token(Line, 1).startsWith(QLatin1Char('*'));
}

bool DeleteErrorCodes(TStringList &Lines)
{
    bool deleted = false;
    // Runs backwards because deleting a line moves the later ones down; the indexes still to be
    // visited stay valid.
    for (int i = Lines.Count() - 1; i >= 0; --i)
        if (Lines[i].startsWith(QLatin1String("???"))) {
            Lines.Delete(i);
            deleted = true;
        }
    return deleted;
}

// ---- the client selection's lists

void SortYearListBoxInReverseOrder(QStringList &Items)
{
    std::stable_sort(Items.begin(), Items.end(), [](const QString &a, const QString &b) { return QString::compare(a, b) > 0; });
}

void SortMonthListBoxInReverseOrder(QStringList &Items)
{
    // December gets 101 and January 112. Items with the same key keep their order, as the sort is
    // stable.
    auto key = [](const QString &item) { return 112 - MonthToNumber(item); };   // no month: 113, last
    std::stable_sort(Items.begin(), Items.end(), [&](const QString &a, const QString &b) { return key(a) < key(b); });
}

// ---- downloads

bool RenameFiles(const QString &Suffix)
{
    const TBooksCtl *books = BooksCtl();
    if (!books)
        return false;
    QDir folder(books->Path);
    // The list is read in full before any rename, so new names are not visited again. Its name
    // order also decides which file is the last one and sets the result.
    const QStringList names = folder.entryList({QStringLiteral("*.") + Suffix}, QDir::Files, QDir::Name);
    bool download = false;
    for (const QString &name : names) {
        // Assigned anew for each file rather than accumulated, which is why the result speaks for
        // the last one.
        download = !name.startsWith(QLatin1String("ANSI"), Qt::CaseInsensitive);
        if (!download)
            continue;
        QString stem = name.left(name.size() - Suffix.size() - 1);
        while (stem.endsWith(QLatin1Char('.')))
            stem.chop(1);
        const int point = int(stem.lastIndexOf(QLatin1Char('.')));
        // Cuts what was added behind a three-letter month: in "Int02A01.Jan(1)" the point is at 8
        // and 15 - 8 is more than 4, so 12 characters remain, "Int02A01.Jan".
        if (point >= 0 && stem.size() - point > 4)
            stem.truncate(point + 4);
        if (IsValidMonth(stem)) {
            // QDir::rename does not replace an existing file, so a second download of the same
            // month keeps its suffix and is reported.
            if (!folder.rename(name, stem))
                IOLib::SignalContinueWarning(QStringLiteral("BkRtns.RenameFiles: cannot rename ") + books->Path +
                                             name + QStringLiteral(" to ") + stem);
        } else if (!WarnedDownloads().contains(books->Path + name)) {
            // A name without a month is no bank download: likely the user's
            // own export, so it stays where it is. The hub strips suffixes
            // on every opening, and the user hears of each such file once.
            WarnedDownloads().insert(books->Path + name);
            IOLib::SignalContinueWarning(QStringLiteral("BkRtns.RenameFiles: Invalid Internet download filename: ") +
                                         books->Path + name + QStringLiteral(" (the file is kept)"));
        }
    }
    return download;
}

// ---- text helpers

QString PadLeft(const QString &Text, int Width) { return Text.rightJustified(Width, QLatin1Char(' ')); }
QString PadLine(const QString &Text, int Width) { return Text.leftJustified(Width, QLatin1Char(' ')); }

QString RemoveSpaces(const QString &Text)
{
    QString result;
    result.reserve(Text.size());
    for (QChar c : Trim(Text)) {
        // Looks at the last character already kept, so any number of blanks in a row leaves one.
        // Tabs inside the text are not touched.
        if (c == u' ' && result.endsWith(QLatin1Char(' ')))
            continue;
        result += c;
    }
    return result;
}

QString GetDivisionTitle(const QString &AccountCode)
{
    const TBooksCtl *books = BooksCtl();
    const QChar division = BkFil::GetDivisionCode(AccountCode);
    // The division must be a digit, because it becomes the index 0 to 9 into DivisionTitle.
    if (!books || division < u'0' || division > u'9')
        return QString();
    return books->DivisionTitle[size_t(division.unicode() - u'0')];
}

} // namespace BkRtns
