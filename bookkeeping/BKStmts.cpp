/*
 * Turns the extracted journal of the books control object into printed statements by walking the
 * account table section by section. PrintStatement loads the budget, opens the report and lets a
 * TStatement run Report for the balance sheet, the income statement and, when income entries use
 * more than one division, the divisions in use. For an account line ComputeReportTotals sums the
 * journal and AdjustTotals feeds ten running levels, which the subtotal lines read and clear.
 * Amounts stay in cents, debits positive, until FormatAmount turns the sign for print. The journal
 * must have been extracted beforehand, since nothing here fills it.
 */
#include "bookkeeping/BKStmts.h"

#include "bookkeeping/BkFil.h"
#include "bookkeeping/BKPrint.h"
#include "bookkeeping/BkRtns.h"
#include "core/StrngLstFiles.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <utility>

using namespace BkRtns;

namespace BKStmts {

namespace {
bool IsIncomeStatementAccount(const QString &Code)
{
    const QString type = BkFil::GetAccountType(Code);
    return type == QLatin1String("e") || type == QLatin1String("r");
}
} // namespace

// Each side of an entry is tested on its own, so an entry between two income accounts adds and
// subtracts the same amount. A sale of 500.00 debited to a bank account and credited to revenue
// gives -50000. Without a books object the result is 0.
qint64 ComputeProfit()
{
    const TBooksCtl *books = BooksCtl();
    if (!books)
        return 0;
    qint64 profit = 0;
    for (int i = 0; i < books->FormattedJournal.Count(); ++i) {
        const qint64 amount = StrToAmount(GetFormattedAmount(i));
        if (IsIncomeStatementAccount(GetFormattedDebitAccountCode(i)))
            profit += amount;
        if (IsIncomeStatementAccount(GetFormattedCreditAccountCode(i)))
            profit -= amount;
    }
    return profit;
}

} // namespace BKStmts

namespace BKStmts {

namespace {

using Totals = std::array<qint64, 10>;
// Indexed by level: 0 to 2 print in the first amount column, 3 to 5 in the second, 6 to 9 in the
// third. Report derives its underline style from the same grouping by three, so the two must
// change together.
constexpr std::array<int, 10> LevelColumn = {0, 0, 0, 1, 1, 1, 2, 2, 2, 2};

bool IsCreditNormal(const QString &Code)
{
    const QString type = BkFil::GetAccountType(Code);
    return type == QLatin1String("l") || type == QLatin1String("r");
}

bool IsIncomeType(const QString &type) { return type == QLatin1String("e") || type == QLatin1String("r"); }

// One print run. It holds a reference to the books, which must outlive it, and carries totals and
// flags from one table line to the next, so the order of calls in Print matters.
class TStatement {
public:
    TStatement(const TBooksCtl &books, QStringList budget) : books_(books), budget_(std::move(budget)) {}
    void Print();

private:
    void NewPage() { BKPrint::PrintNewPage(QStringLiteral("Statement"), books_.GetAccountingDate()); }
    void BlankLines(int count)
    {
        for (int i = 0; i < count; ++i)
            BKPrint::PrintLine(QString());
    }
    // The first budget line is the title of the budget column; empty means there is no budget.
    QString Header() const { return budget_.isEmpty() ? QString() : budget_.first().trimmed(); }
    void MajorTitle(const QString &type);
    void DetailLine(const QString &code, const QString &title, qint64 qtd, qint64 ytd, int level, bool isTotal);
    void Underline(int style, qint64 ytd);
    void Report(const QString &types, const QString &division);
    void ReportAccountsOnNoLine();
    int NumberOfDivisions();

    const TBooksCtl &books_;
    QStringList budget_;
    // One total per level for each period. Report clears them as a whole only at the asset and
    // revenue sections, so expenses add on to revenue and liabilities go on from what the asset
    // lines left.
    std::array<Totals, 3> totals_{};   // month, quarter, year
    // True once a line was printed since the last heading. A subtotal of zero still prints under
    // lines that cancel out, but not under an empty heading.
    bool printed_ = false;
    std::array<bool, 10> divisions_{};
    // The major codes of the account lines the last report took into its totals.
    QSet<QString> onSheet_;
};

// The level of a line of the account table. An account line whose level
// character is blank ("a01  Bank": a code without its division digit) is an
// account at level 0, as the table's loader reads it.
int LineLevel(const QString &code)
{
    const int level = BkFil::GetStmtLevelNo(code);
    const bool account = code.size() > 1 && code[1].isDigit();
    if (level < 0 && account && (code.size() < 4 || code[3] == QLatin1Char(' ')))
        return 0;
    return level;
}

void TStatement::MajorTitle(const QString &type)
{
    if (BKPrint::IsNewPage(15))
        NewPage();
    BKPrint::PrintLine(QString());
    const QString pad(33, QLatin1Char(' '));
    if (type == QLatin1String("a")) {
        BKPrint::PrintLine(pad + QStringLiteral("  ASSETS"));
        return;
    }
    if (type == QLatin1String("l")) {
        BKPrint::PrintLine(pad + QStringLiteral("LIABILITIES"));
        return;
    }
    BKPrint::PrintLine(pad + (type == QLatin1String("r") ? QStringLiteral(" REVENUE") : QStringLiteral(" EXPENSES")));
    // The titles follow the column order of DetailLine: with a budget the year comes before the
    // budget, without one the quarter comes before the year.
    const QString header = Header();
    if (!header.isEmpty()) {
        const QString label = header == QLatin1String("P Year") ? QStringLiteral("Prev. YTD") : header;
        BKPrint::PrintLine(PadLine(PadLine(QString(), 62) + QStringLiteral("YTD"), 70) + PadLeft(label, 9));
    } else {
        BKPrint::PrintLine(PadLine(PadLine(QString(), 62) + QStringLiteral("QTD"), 76) + QStringLiteral("YTD"));
    }
}

// Income lines fill the second and third amount columns. Balance sheet lines show the year figure
// alone, in the column their level selects, and ignore qtd.
void TStatement::DetailLine(const QString &code, const QString &title, qint64 qtd, qint64 ytd, int level,
                            bool isTotal)
{
    if (BKPrint::IsNewPage(1))
        NewPage();
    std::array<QString, 3> column;
    const QString type = BkFil::GetAccountType(code);
    if (IsIncomeType(type)) {
        column[1] = FormatAmount(code, isTotal, qtd);
        column[2] = FormatAmount(code, isTotal, ytd);
    } else {
        column[LevelColumn[size_t(qBound(0, level, 9))]] = FormatAmount(code, isTotal, ytd);
    }
    const QChar stmt = BkFil::GetStmtCode(code);
    const bool heading = stmt == QLatin1Char('a') || stmt == QLatin1Char('b') || stmt == QLatin1Char('c');
    const QString shown = heading ? QString() : code.trimmed().toUpper();
    QString line = PadLine(PadLine(QStringLiteral(" ") + shown, 6) + title, 38) + PadLeft(column[0], 14);
    // Subtotals show no code and reach this order through their exchange.
    if (IsIncomeType(BkFil::GetAccountType(shown.toLower())) && !budget_.isEmpty())
        line = PadLine(line, 52) + PadLeft(column[2], 14) + PadLeft(column[1], 14);
    else
        line = PadLine(line, 52) + PadLeft(column[1], 14) + PadLeft(column[2], 14);
    while (line.endsWith(QLatin1Char(' ')))
        line.chop(1);
    BKPrint::PrintLine(line);
}

// Styles 1 to 3 rule off one amount column, style 4 the second and third. A rule ends one place
// short of the column's right edge, because FormatAmount keeps that place for a blank or a closing
// parenthesis.
void TStatement::Underline(int style, qint64 ytd)
{
    QString line;
    const QString rule = QStringLiteral("   ==========");
    if (style == 1)
        line = QString(38, QLatin1Char(' ')) + rule;
    if (style == 2 || style == 4)
        line = PadLine(line, 52) + rule;
    if (style == 3 || style == 4)
        line = PadLine(line, 66) + rule;
    if (!line.isEmpty() && (printed_ || ytd != 0)) {
        BKPrint::PrintLine(line);
        printed_ = true;
    }
}

// Walks the account table once for each section, so the table's order is the printed order.
// Revenue takes the expense lines along in the same pass, which lets a subtotal after the expenses
// net the two; the method then returns before the "e" of "re" gets a pass of its own.
void TStatement::Report(const QString &types, const QString &division)
{
    bool expensesTitle = true;
    printed_ = false;
    int previousLevel = 0;
    for (const QChar t : types) {
        const QString type(t);
        const QString companion = type == QLatin1String("r") ? QStringLiteral("e") : QString();
        if (type == QLatin1String("a") || type == QLatin1String("r"))
            totals_ = {};
        MajorTitle(type);
        bool blankBeforeHeading = true;
        for (int i = 0; i < books_.AccountControlFile.Count(); ++i) {
            const QString code = books_.GetAccountControlFileCode(i);
            const QString lineType = BkFil::GetAccountType(code);
            if (lineType != type && (companion.isEmpty() || lineType != companion))
                continue;
            const int level = LineLevel(code);
            const int blanks = BkFil::GetStmtBlankLines(code);
            const QChar stmt = BkFil::GetStmtCode(code);
            const QString title = books_.GetAccountControlFileTitle(i);
            // The title comes before the first expense line of the table, even when that line
            // itself prints nothing, and appears once per report.
            if (lineType == QLatin1String("e") && expensesTitle) {
                MajorTitle(QStringLiteral("e"));
                expensesTitle = false;
            }
            const bool layout = stmt == QLatin1Char('a') || stmt == QLatin1Char('b') || stmt == QLatin1Char('c');
            // The account table is the user's text: a heading or subtotal
            // whose level or blank count is no digit has been reported when
            // the table loaded and is left out here.
            if (layout && (level < 0 || blanks < 0))
                continue;
            if (stmt == QLatin1Char('a')) {
                if (BKPrint::IsNewPage(5))
                    NewPage();
                if (blankBeforeHeading)
                    BKPrint::PrintLine(QString());
                BKPrint::PrintLine(QString(6, QLatin1Char(' ')) + title);
                BlankLines(blanks);
                printed_ = false;
            } else if (stmt == QLatin1Char('b') || stmt == QLatin1Char('c')) {
                // Adding zero reads the total of this level and clears it with the levels below,
                // ready for the next group.
                qint64 mtd = AdjustTotals(level, totals_[0], 0);
                qint64 qtd = AdjustTotals(level, totals_[1], 0);
                qint64 ytd = AdjustTotals(level, totals_[2], 0);
                // Reverses the sign for a line whose code would show it the wrong way round. A
                // profit of -50000 on an expense-type code becomes 50000 and prints as 500.00
                // instead of (500.00).
                if (stmt == QLatin1Char('c')) {
                    mtd = -mtd;
                    qtd = -qtd;
                    ytd = -ytd;
                }
                // Rules off the column the line above belongs to: after level 4, 4 / 3 + 1 gives
                // style 2, the second column. A level 9 total gets no rule but a dollar sign.
                if (level < 9)
                    Underline(IsIncomeType(lineType) ? 4 : previousLevel / 3 + 1, ytd);
                // DetailLine puts the year before the budget only for lines that show a code. A
                // subtotal shows none, so its figures are exchanged here to land under the same
                // titles. Underline has to run first, as it tests the real year figure.
                if (IsIncomeType(lineType) && !budget_.isEmpty())
                    std::swap(qtd, ytd);
                if (printed_ || ytd != 0) {
                    DetailLine(code, title, qtd, ytd, level, level == 9);
                    BlankLines(blanks);
                } else {
                    // Nothing under the heading: the heading goes, with the
                    // blank lines printed after it.
                    const QStringList &lines = BKPrint::Lines();
                    if (!lines.isEmpty() && lines.last().trimmed().isEmpty())
                        BKPrint::DeleteLastLine();
                    BKPrint::DeleteLastLine();
                }
                // The blank lines after a subtotal, or the one left above a deleted heading,
                // already separate the next heading, so it adds none.
                blankBeforeHeading = false;
            } else if (!code.isEmpty() && code.size() > 1 && code[1].isDigit()) {
                qint64 mtd = 0, qtd = 0, ytd = 0;
                // Recorded even if the line is not printed for a zero balance: the account has its
                // place on the sheet and must not be named as missing.
                if (level >= 0)
                    onSheet_.insert(BkFil::GetMajorCode(code));
                if (level >= 0 && ComputeReportTotals(code, division, mtd, qtd, ytd, budget_)) {
                    printed_ = true;
                    blankBeforeHeading = true;
                    AdjustTotals(level, totals_[0], mtd);
                    AdjustTotals(level, totals_[1], qtd);
                    AdjustTotals(level, totals_[2], ytd);
                    DetailLine(BkFil::GetMajorCode(code) + QLatin1Char(' '), title, qtd, ytd, level, false);
                }
            } else {
                // Any other table line of the section prints as a blank line.
                BKPrint::PrintLine(QString());
            }
            if (level >= 0)
                previousLevel = level;
        }
        if (type == QLatin1String("r"))
            return;
    }
}

// Entries on an account the balance sheet does not show (an opening written
// against a capital account, or an asset or liability on no line of the
// account table or on a line the report could not place) are on no
// statement: the balance sheet then does not balance, and says by how much
// and why. Revenue and expenses count in the result whatever their lines; the
// year's result itself shows on the retained-earnings line "l64", and is
// missing from the sheet when the table has no such line.
void TStatement::ReportAccountsOnNoLine()
{
    // Debits less credits of the entries the sheet lacks. If 100.00 is debited to an account with
    // no line and credited to a bank account on the sheet, missing becomes 10000 and the sheet is
    // off by that 100.00.
    qint64 missing = 0;
    QStringList codes;
    for (int i = 0; i < books_.FormattedJournal.Count(); ++i) {
        const qint64 amount = StrToAmount(GetFormattedAmount(i));
        if (amount == 0 || amount == InvalidAmount)
            continue;
        for (const auto &[code, sign] : {std::pair{GetFormattedDebitAccountCode(i), 1}, {GetFormattedCreditAccountCode(i), -1}}) {
            const QString type = BkFil::GetAccountType(code);
            const bool onSheet = (type == QLatin1String("a") || type == QLatin1String("l")) &&
                                 onSheet_.contains(BkFil::GetMajorCode(code));
            if (code.isEmpty() || IsIncomeStatementAccount(code) || onSheet)
                continue;
            missing += sign * amount;
            if (!codes.contains(BkFil::GetMajorCode(code)))
                codes << BkFil::GetMajorCode(code);
        }
    }
    // With a line l64 ComputeReportTotals has already added the result to the sheet, so counting
    // it here would report a difference that does not exist.
    const qint64 result = onSheet_.contains(QStringLiteral("l64")) ? 0 : ComputeProfit();
    missing += result;
    // Missing entries that cancel out leave the sheet in balance and are not reported.
    if (missing == 0)
        return;
    QStringList what;
    if (!codes.isEmpty())
        what << QStringLiteral("entries on ") + codes.join(QStringLiteral(", "));
    if (result != 0)
        what << QStringLiteral("the year's result of ") + AmountToPrint(result < 0 ? -result : result) +
                    (result < 0 ? QStringLiteral(" (a profit)") : QStringLiteral(" (a loss)"));
    BKPrint::PrintLine(QStringLiteral("*** Out of balance by ") + AmountToPrint(missing < 0 ? -missing : missing) +
                       QStringLiteral(": ") + what.join(QStringLiteral(" and ")) +
                       QStringLiteral(", on no line of the balance sheet"));
    if (result != 0)
        BKPrint::PrintLine(
            QStringLiteral("*** The year's result shows on a line l64 (retained earnings) of the account table"));
    BKPrint::PrintLine(QString());
}

// Also records which divisions occur, so Print must call it before looping over divisions_.
// To-date and "BTD" entries are passed over: a division found only in those gets no summary.
int TStatement::NumberOfDivisions()
{
    divisions_ = {};
    for (int i = 0; i < books_.FormattedJournal.Count(); ++i) {
        if (IsToDateReferenceCode(GetFormattedReferenceCode(i)) ||
            GetFormattedReferenceCode(i) == QLatin1String("BTD"))
            continue;
        for (const QString &code : {GetFormattedCreditAccountCode(i), GetFormattedDebitAccountCode(i)})
            if (IsIncomeType(BkFil::GetAccountType(code)))
                divisions_[size_t(BkFil::GetDivisionCode(code).digitValue())] = true;
    }
    return int(std::count(divisions_.begin(), divisions_.end(), true));
}

void TStatement::Print()
{
    BKPrint::PrintTitle(books_.FTitle.trimmed());
    NewPage();
    BKPrint::PrintLine(QString(31, QLatin1Char(' ')) + QStringLiteral("Balance  Sheet"));
    onSheet_.clear();
    Report(QStringLiteral("al"), QStringLiteral("*"));
    // Must follow the balance sheet report, which fills onSheet_; with the set still empty, every
    // asset and liability entry would count as missing.
    ReportAccountsOnNoLine();
    NewPage();
    BKPrint::PrintLine(QString(29, QLatin1Char(' ')) + QStringLiteral("Income  Statement"));
    Report(QStringLiteral("re"), QStringLiteral("*"));
    if (NumberOfDivisions() > 1) {
        NewPage();
        BKPrint::PrintLine(QString(29, QLatin1Char(' ')) + QStringLiteral("Division  Summary"));
        for (int d = 0; d < 10; ++d) {
            if (!divisions_[size_t(d)])
                continue;
            if (BKPrint::IsNewPage(15))
                NewPage();
            BKPrint::PrintLine(QString());
            BKPrint::PrintLine(QString(26, QLatin1Char(' ')) + books_.DivisionTitle[size_t(d)]);
            Report(QStringLiteral("re"), QString::number(d));
        }
    }
}

} // namespace

// Account lines of 300 and 200 at level 0 leave 500 in levels 1 to 9. A subtotal at level 3 then
// returns 500 and clears levels 0 to 3, while 4 to 9 keep it. After another 100, level 3 returns
// 100 and level 9 returns 600. A total therefore covers only accounts of a lower level than its
// own. Levels outside 0 to 9 are clamped.
qint64 AdjustTotals(int Level, std::array<qint64, 10> &Totals, qint64 Amount)
{
    Level = qBound(0, Level, 9);
    for (int l = Level; l < 10; ++l)
        Totals[size_t(l)] += Amount;
    const qint64 result = Totals[size_t(Level)];
    for (int l = 0; l <= Level; ++l)
        Totals[size_t(l)] = 0;
    return result;
}

// A revenue total of -123456 gives "1234.56 " and one of 1200 gives "(12.00)". The trailing blank
// stands where the parenthesis would, so the digits line up in the column.
QString FormatAmount(const QString &Code, bool Dollar, qint64 Amount)
{
    if (IsCreditNormal(Code))
        Amount = -Amount;
    QString figure = AmountToPrint(Amount);
    const bool negative = figure.startsWith(QLatin1Char('-'));
    if (negative)
        figure.remove(0, 1);
    const QString dollar = Dollar ? QStringLiteral("$") : QString();
    if (negative)
        return QLatin1Char('(') + dollar + figure + QLatin1Char(')');
    return dollar + figure + QLatin1Char(' ');
}

// Leaves Budget alone when the list is empty, but sets it to 0 when no row falls within From..To.
// Codes are compared as strings.
void GetBudgetTotals(const QString &From, const QString &To, qint64 &Budget, qint64 YTD, const QStringList &BudgetList)
{
    if (BudgetList.isEmpty())
        return;
    const QString header = BudgetList.first().trimmed();
    const bool annual = header.contains(QLatin1String("YTD")) && header != QLatin1String("Prev. YTD");
    const TBooksCtl *books = BooksCtl();
    const int month = books ? GetMonthOfYear(books->NumericMonth) : 0;
    qint64 total = 0;
    for (int i = 1; i < BudgetList.size(); ++i) {
        const QStringList tokens = BudgetList[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (tokens.isEmpty() || tokens[0] < From || tokens[0] > To)
            continue;
        // Token 0 is the account code, so month n of the year stands at index n and an annual
        // figure at index 1. A row too short for the month counts as no number.
        const int index = annual ? 1 : month;
        qint64 amount = index >= 1 && index < tokens.size() ? StrToAmountAddCents(tokens[index]) : InvalidAmount;
        if (amount == InvalidAmount) {
            total = YTD;
            amount = 0;
        }
        total += amount;
    }
    // An annual budget of 1200.00 gives 120000 * 3 / 12 = 30000 in the third month, that is
    // 300.00; fractions of a cent are cut off.
    Budget = annual ? total * month / 12 : total;
}

bool ComputeReportTotals(const QString &Account, const QString &Division, qint64 &MTD, qint64 &QTD, qint64 &YTD,
                         const QStringList &Budget)
{
    const QString major = BkFil::GetMajorCode(Account);
    // The division is the last character of a full code: "a01" with "*" covers "a010" to "a019",
    // with division 2 just "a012".
    const QString from = major + (Division == QLatin1String("*") ? QStringLiteral("0") : Division);
    const QString to = major + (Division == QLatin1String("*") ? QStringLiteral("9") : Division);
    MTD = QTD = YTD = 0;
    const TBooksCtl *books = BooksCtl();
    for (int i = 0; books && i < books->FormattedJournal.Count(); ++i) {
        const QString debit = GetFormattedDebitAccountCode(i);
        const QString credit = GetFormattedCreditAccountCode(i);
        qint64 amount = 0;
        if (debit >= from && debit <= to)
            amount = StrToAmount(GetFormattedAmount(i));
        else if (credit >= from && credit <= to)
            amount = -StrToAmount(GetFormattedAmount(i));
        if (amount == 0)
            continue;
        const QString reference = GetFormattedReferenceCode(i);
        const QString date = GetFormattedDate(i);
        // To-date entries stay out of the month, and "YTD" entries out of the quarter as well; the
        // year takes them all.
        if (!IsToDateReferenceCode(reference) && IsCurrentMonth(date))
            MTD += amount;
        if (reference != QLatin1String("YTD") && IsCurrentQuarter(date))
            QTD += amount;
        YTD += amount;
    }
    const QString type = BkFil::GetAccountType(Account);
    if (IsIncomeType(type) && !Budget.isEmpty())
        GetBudgetTotals(from, to, QTD, YTD, Budget);
    // Retained earnings include the year's result, which is no journal entry of its own. With
    // -100000 on the account and a profit of -50000 the line prints 1500.00.
    if (major == QLatin1String("l64"))
        YTD += ComputeProfit();
    // A balance sheet line shows the year figure alone, so movements in the month or quarter that
    // leave it at zero do not make it print.
    if (type == QLatin1String("a") || type == QLatin1String("l"))
        return YTD != 0;
    return MTD != 0 || QTD != 0 || YTD != 0;
}

bool PrintStatement(const QString &Target, bool ToFile)
{
    const TBooksCtl *books = BooksCtl();
    if (!books)
        return false;
    TStringList lines;
    QStringList budget;
    // The budget is optional: without a readable file the list stays empty and the quarter is
    // printed instead. Dropping the comment lines makes the first line that remains the header.
    const QString budgetName = GetBudgetNameCurrent(books->NumericYear, books->NumericMonth);
    if (QFileInfo(budgetName).isFile() && StrngLst::LoadFromFile(lines, budgetName))
        for (int i = 0; i < lines.Count(); ++i)
            if (!IsCommentLine(lines[i]))
                budget << lines[i];
    BKPrint::PrintOpen(Target, ToFile);
    TStatement(*books, budget).Print();
    return BKPrint::PrintClose();
}

} // namespace BKStmts
