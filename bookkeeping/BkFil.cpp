/*
 * Reads account and layout codes by character position and builds the open client's account table
 * with them. BooksCtlInit first has the client folder recovered, then loads the account file;
 * LoadAccountTable takes the settings lines out of it and fills AccountCodes, on which the lookups
 * work. SetCurrentYear depends on the year-end month from that load and on NumericYear and
 * NumericMonth. Problems in the user's text are gathered in one list during the load and shown
 * together at its end.
 */
#include "bookkeeping/BkFil.h"

#include "bookkeeping/BkRtns.h"
#include "bookkeeping/BkSave.h"
#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/StrPos.h"
#include "core/StrngLstFiles.h"

#include <QDate>
#include <QFileInfo>
#include <QLocale>

using namespace StrPos;

namespace {
// Accepts ASCII digits only. The digits of other scripts would break the places that subtract '0'
// to get a number or an array index.
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }
} // namespace

namespace BkFil {


QString GetAccountType(const QString &Code) { return Code.isEmpty() ? QStringLiteral(" ") : Code.left(1); }
QString GetMajorCode(const QString &Code) { return Copy(Code, 1, 3); }
QString GetAccountSubType(const QString &Code) { return Copy(Code, 2, 3); }

// "a01" and "a01 " both belong to division '0', "a012" to division '2'. The result need not be a
// digit, so callers that use it as an index must check it first.
QChar GetDivisionCode(const QString &Code)
{
    const QChar division = At(Code, 4);
    return Code.size() < 4 || division == u' ' ? QChar(u'0') : division;
}

// Replaces the division and drops anything after it: "a012" with '3' gives "a013".
QString SetDivisionCode(const QString &Code, QChar Digit) { return GetMajorCode(Code) + Digit; }

bool IsAccountCodeFormat(const QString &Code)
{
    // Characters 2 to 4 are tested together, so both "a01" and "a010" pass and an empty code fails
    // at once. The type letter is compared by case: "A010" is no account code.
    const QString subType = GetAccountSubType(Code);
    if (subType.isEmpty() || !std::all_of(subType.begin(), subType.end(), IsDigit))
        return false;
    if (!QStringLiteral("acdelr").contains(At(Code, 1)))
        return false;
    return Code.size() <= 3 || IsDigit(At(Code, 4));
}

QChar GetStmtCode(const QString &Code) { return Code.size() < 2 ? QChar(u' ') : Code[1]; }

// A digit in second place marks an account line and gives 4. The letters a, b and c give 0, 1 and
// 2; anything else, a blank included, gives 3.
int GetStmtFormatCode(const QString &Code)
{
    const QChar code = GetStmtCode(Code);
    if (IsDigit(code))
        return 4;
    switch (code.unicode()) {
    case u'a': return 0;
    case u'b': return 1;
    case u'c': return 2;
    default: return 3;
    }
}

// For "aa12" this is 1 blank line and the next function gives level 2. The -1 keeps "no digit"
// apart from a real 0.
int GetStmtBlankLines(const QString &Code) { return IsDigit(At(Code, 3)) ? At(Code, 3).unicode() - u'0' : -1; }
int GetStmtLevelNo(const QString &Code) { return IsDigit(At(Code, 4)) ? At(Code, 4).unicode() - u'0' : -1; }

} // namespace BkFil

using namespace BkFil;

namespace {

// A line read from the user's file, as it may appear in a message.
QString Quoted(const QString &line)
{
    // Long lines are cut at 60 characters to keep the message readable.
    constexpr int shown = 60;
    return QLatin1Char('"') + (line.size() > shown ? line.left(shown) + QStringLiteral("...") : line) +
           QLatin1Char('"');
}

QString Problem(const QString &fileName, int lineNo, const QString &what, const QString &line)
{
    return fileName + QStringLiteral(" line ") + QString::number(lineNo) + QStringLiteral(": ") + what +
           QStringLiteral(": ") + Quoted(line);
}

// All problems of one load in one message, so a damaged file does not
// bring up one box per line.
void ReportProblems(const QStringList &problems)
{
    if (problems.isEmpty())
        return;
    // With 23 problems the message shows the first 20 and then "... and 3 more".
    constexpr int listed = 20;
    QStringList shown = problems.mid(0, listed);
    if (problems.size() > listed)
        shown << QStringLiteral("... and %1 more").arg(problems.size() - listed);
    IOLib::SignalContinue(QStringLiteral("BkFil.BooksCtlInit: these lines of the account table cannot be used as they stand:\r\n") +
                          shown.join(QStringLiteral("\r\n")));
}

// The text after a line's first token (the code), trailing blanks removed.
QString ValueAfterCode(const QString &line, const QString &code)
{
    // The blank between code and value stays in the result; callers that do not want it trim it
    // themselves.
    const int start = DllMisc::TokenPos(line, 1);
    return TrimRight(CopyFrom(line, start + Length(code)));
}

// "6" and "06" give "06"; anything but a month 1..12 gives empty.
QString TwoDigitMonth(const QString &value)
{
    // The digit test goes beyond the conversion to a number: it refuses texts with a sign, such as
    // "+6".
    const auto month = TryStrToInt(value);
    if (!month || *month < 1 || *month > 12 || !std::all_of(value.begin(), value.end(), IsDigit))
        return QString();
    return QStringLiteral("%1").arg(*month, 2, 10, QLatin1Char('0'));
}

// Heading and subtotal lines ("aa10 Assets") carry their blank lines and
// level in the third and fourth characters.
bool IsUnreadableLayoutLine(const QString &line)
{
    // Only lines with a, b or c in second place are checked, because only these carry blank lines
    // and a level.
    if (BkRtns::IsCommentLine(line))
        return false;
    const QChar code = GetStmtCode(line);
    return (code == u'a' || code == u'b' || code == u'c') && (GetStmtBlankLines(line) < 0 || GetStmtLevelNo(line) < 0);
}

// An account at level 0 counts in the subtotals of level 1 and above and
// its level-0 total is cleared as soon as it is added: a subtotal line
// ("ab10 Total Assets") at level 0 would always print 0.00.
bool IsEmptySubtotalLine(const QString &line)
{
    if (BkRtns::IsCommentLine(line))
        return false;
    const QChar code = GetStmtCode(line);
    return (code == u'b' || code == u'c') && GetStmtLevelNo(line) == 0;
}

} // namespace

TBooksCtl::TBooksCtl() : PrintFileName(BkRtns::GetReportFileName())
{
    // The array has no initialiser of its own, so this gives it its first values: every division
    // is selected.
    SelectDivisions.fill(true);
}

bool TBooksCtl::BooksCtlInit()
{
    // A save of several of the client's files cut short is finished or undone
    // before anything of the folder is read.
    BkSave::RecoverClientFolder(Path);
    // The codes are emptied before the file is read, so a failed load leaves an empty code list
    // and not that of an earlier load. LoadAccountTable only adds to the list and counts on this.
    AccountCodes.Clear();
    NextChequeNumberAvailable = 0;
    const QString fileName = BkRtns::GetAccountControlFileName();
    TStringList lines;
    if (!QFileInfo(fileName).isFile() || !StrngLst::LoadFromFile(lines, fileName))
        return false;
    QStringList problems;
    AccountControlFile.Assign(lines);
    LoadAccountTable(problems);

    ChequeControl.Clear();
    const QString chequeFile = BkRtns::GetChequeControlFile();
    // A missing or empty cheque file is no problem: the next number stays 0 and the load still
    // succeeds. A first line that is no number, or a negative one, also leaves 0 but is reported.
    if (QFileInfo(chequeFile).isFile() && StrngLst::LoadFromFile(ChequeControl, chequeFile) &&
        ChequeControl.Count() > 0) {
        const auto number = TryStrToInt(Trim(ChequeControl[0]));
        if (number && *number >= 0)
            NextChequeNumberAvailable = *number;
        else
            problems << Problem(chequeFile, 1, QStringLiteral("no cheque number"), ChequeControl[0]);
    }
    ReportProblems(problems);
    return true;
}

void TBooksCtl::LoadAccountTable(QStringList &problems)
{
    const QString fileName = BkRtns::GetAccountControlFileName();
    // Cleared so that a reload does not keep the titles or the year-end of the table before it.
    FTitle.clear();
    FYearEndMonth.clear();
    DivisionTitle.fill(QString());
    bool optSeen = false;
    // Walked from the end, so that the first of several like lines wins.
    QVector<int> lineNos(AccountControlFile.Count());
    for (int i = 0; i < lineNos.size(); ++i)
        lineNos[i] = i + 1;
    // Going backwards also means that a deletion does not move the lines still to be visited.
    // Problems found on this pass are prepended, which brings them back into file order.
    for (int i = AccountControlFile.Count() - 1; i >= 0; --i) {
        const QString line = AccountControlFile[i];
        const QString code = DllMisc::Token(line, 1);
        if (code == QLatin1String("opt")) {
            const QString value = TrimLeft(ValueAfterCode(line, code));
            // "opt 6" and "opt 06" both give "06"; the inner Trim removes the blank that follows a
            // single digit.
            FYearEndMonth = TwoDigitMonth(Trim(Copy(value, 1, 2)));
            optSeen = true;
            if (FYearEndMonth.isEmpty())
                problems.prepend(Problem(fileName, lineNos[i],
                                         QStringLiteral("no year-end month 01-12, the year ends in December"), line));
        } else if (code == QLatin1String("t1")) {
            FTitle = ValueAfterCode(line, code);
        } else if (code.startsWith(QLatin1Char('d'))) {
            const QChar division = At(code, 2);
            // The test also guards the index into the ten titles.
            if (division >= u'0' && division <= u'9')
                DivisionTitle[size_t(division.unicode() - u'0')] = Trim(ValueAfterCode(line, code));
            else
                problems.prepend(Problem(fileName, lineNos[i], QStringLiteral("a division line needs its digit"), line));
        } else {
            // Accounts and layout lines skip the deletion below and stay in the table.
            continue;
        }
        // Settings lines are removed even when they were unusable and reported, so they do not
        // reach the statement layout.
        AccountControlFile.Delete(i);
        lineNos.remove(i);
    }
    if (FYearEndMonth.isEmpty()) {
        // Without a year-end the fiscal dates would be malformed.
        FYearEndMonth = QStringLiteral("12");
        // An unreadable "opt" line has already been reported above, so the message about a missing
        // one is held back.
        if (!optSeen)
            problems.prepend(fileName +
                             QStringLiteral(": no \"opt\" line with the year-end month, the year ends in December"));
    }
    for (int i = 0; i < AccountControlFile.Count(); ++i) {
        const QString line = AccountControlFile[i];
        const QString code = DllMisc::Token(line, 1);
        if (IsAccountCodeFormat(code))
            AccountCodes.Add(GetMajorCode(code) + QLatin1Char(' ') + Trim(ValueAfterCode(line, code)));
        else if (IsUnreadableLayoutLine(line))
            problems << Problem(fileName, lineNos[i],
                                QStringLiteral("the third and fourth characters of a statement line must be digits"),
                                line);
        else if (IsEmptySubtotalLine(line))
            problems << Problem(fileName, lineNos[i],
                                QStringLiteral("a subtotal at level 0 collects nothing and prints 0.00, its fourth "
                                               "character must be a level from 1 to 9"),
                                line);
    }
    AccountCodes.Sort();
}

void TBooksCtl::SetCurrentYear(const QString &)
{
    QString start;
    QString end;
    if (FYearEndMonth == QLatin1String("12")) {
        start = NumericYear + QStringLiteral("0101");
        end = NumericYear + QStringLiteral("1231");
    } else {
        // Example with year-end "06": the start month is 6 % 12 + 1 = 07. Period 09 of year 02
        // gives 020701 to 030631, period 03 of year 02 gives 010701 to 020631. The end day is 31
        // for any month, so the end is a bound for comparing and need not be a real date.
        const QString startMonth = QStringLiteral("%1").arg(FYearEndMonth.toInt() % 12 + 1, 2, 10, QLatin1Char('0'));
        // Comparing the months as text works because both have two digits.
        const bool startedThisYear = QString::compare(NumericMonth, FYearEndMonth) > 0;
        const QString startYear = startedThisYear ? NumericYear : BkRtns::DecrementString(NumericYear);
        const QString endYear = startedThisYear ? BkRtns::IncrementString(NumericYear) : NumericYear;
        start = startYear + startMonth + QStringLiteral("01");
        end = endYear + FYearEndMonth + QStringLiteral("31");
    }
    StartOfYear = BkRtns::YearToInternal(start);
    EndOfYear = BkRtns::YearToInternal(end);
}

// Compares major codes only, so "a012" finds the entry "a01 Bank". Returns -1 when there is none.
int TBooksCtl::FindAccountCode(const QString &AccountCode) const
{
    const QString major = GetMajorCode(AccountCode);
    for (int i = 0; i < AccountCodes.Count(); ++i)
        if (GetMajorCode(AccountCodes[i]) == major)
            return i;
    return -1;
}

QString TBooksCtl::GetAccountTitle(const QString &AccountCode) const
{
    const int index = FindAccountCode(AccountCode);
    return index < 0 ? QStringLiteral("???") : GetAccountCodeTitle(index);
}

QString TBooksCtl::GetAccountCode(int Index) const
{
    return Index >= 0 && Index < AccountCodes.Count() ? GetMajorCode(AccountCodes[Index]) : QString();
}

QString TBooksCtl::GetAccountCodeTitle(int Index) const
{
    if (Index < 0 || Index >= AccountCodes.Count())
        return QString();
    // An entry is a three-character major code and a blank, so the title begins at character 5. It
    // is cut to 30 characters.
    return Copy(Trim(CopyFrom(AccountCodes[Index], 5)), 1, 30);
}

QString TBooksCtl::GetAccountingDate() const
{
    const auto yy = TryStrToInt(NumericYear);
    const auto month = TryStrToInt(NumericMonth);
    if (!yy || !month || *month < 1 || *month > 12 || *yy < 0 || *yy > 99)
        return QString();
    // Years 79 to 99 belong to the 1900s and 00 to 78 to the 2000s.
    const int year = (*yy > 78 ? 1900 : 2000) + *yy;
    int day = BkRtns::DaysPerMonth[size_t(*month)];
    // Dividing by 4 is a sufficient leap year test here: 2000 is the one century year between 1979
    // and 2078, and it is a leap year.
    if (*month == 2 && *yy % 4 != 0)
        day = 28;
    const QDate date(year, *month, day);
    // Day and month names follow the program's default locale.
    const QLocale locale;
    return locale.dayName(date.dayOfWeek(), QLocale::ShortFormat) + QStringLiteral(", ") +
           locale.monthName(*month, QLocale::LongFormat) + QLatin1Char(' ') + QString::number(day) +
           QStringLiteral(", ") + QString::number(year);
}

bool TBooksCtl::SaveChequeControlFile()
{
    const QString number = BkRtns::FormatChequeNumber(NextChequeNumberAvailable);
    // Only the first line holds the number; further lines of the file are kept as they were
    // loaded.
    if (ChequeControl.Count() > 0)
        ChequeControl.Put(0, number);
    else
        ChequeControl.Add(number);
    return StrngLst::SaveToFile(ChequeControl, BkRtns::GetChequeControlFile(), true);
}

bool TBooksCtl::IsValidAccountCode(const QString &Code) const
{
    if (!IsAccountCodeFormat(Code))
        return false;
    // "c010" and "d010" are accepted without an entry in the table. For other codes the major code
    // must be there, while the division is not checked.
    return Code == QLatin1String("c010") || Code == QLatin1String("d010") || FindAccountCode(Code) >= 0;
}

bool TBooksCtl::IsValidDivision(const QString &Code) const
{
    const QChar division = GetDivisionCode(Code);
    // A division exists when the table gave it a title. The range test must come first, as it
    // protects the array index.
    return division >= u'0' && division <= u'9' && !DivisionTitle[size_t(division.unicode() - u'0')].isEmpty();
}

QString TBooksCtl::GetAccountControlFileCode(int Index) const
{
    return Index >= 0 && Index < AccountControlFile.Count() ? Copy(AccountControlFile[Index], 1, 4) : QString();
}

QString TBooksCtl::GetAccountControlFileTitle(int Index) const
{
    if (Index < 0 || Index >= AccountControlFile.Count())
        return QString();
    // These lines keep their four-character code and a blank, so the title begins at character 6,
    // one later than in AccountCodes.
    return Copy(Trim(CopyFrom(AccountControlFile[Index], 6)), 1, 30);
}
