/*
 * Prints the account table as a report: the divisions in use, then two blocks of accounts in
 * paired columns. PrintAccountCodes opens the report, prints the headings and calls ListAccounts
 * once for each block. ListAccounts measures the room left on the page when it is called, so its
 * result depends on the lines printed before it.
 */
#include "bookkeeping/BkPrtCds.h"

#include "bookkeeping/BKPrint.h"
#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"
#include "core/UniCode.h"

#include <QStringList>

#include <algorithm>

using namespace BkRtns;

namespace BkPrtCds {

bool IsDivisionUsed(int Division)
{
    const TBooksCtl *books = BooksCtl();
    const QChar digit = QChar(u'0' + Division);
    for (int i = 0; i < books->UniqueAccountCodes.Count(); ++i)
        if (BkFil::GetDivisionCode(books->UniqueAccountCodes[i]) == digit)
            return true;
    return false;
}

void ListAccounts(QChar LeftType, QChar RightType)
{
    BKPrint::PrintLine(QString());
    // Taken after the blank line above, so the count covers just the rows still free for accounts.
    const int linesLeft = BKPrint::PageLength - BKPrint::LineCount();
    const TBooksCtl *books = BooksCtl();
    QStringList left;
    QStringList right;
    for (int i = 0; i < books->AccountControlFile.Count(); ++i) {
        const QString code = books->GetAccountControlFileCode(i).trimmed();
        if (!BkFil::IsAccountCodeFormat(code))
            continue;
        // The code and three blanks take six characters, which puts the account's title at column
        // 9 on the left, under the block's heading.
        const QString entry = UniCode::ToUpper(code.left(3)) + QStringLiteral("   ") +
                              books->AccountControlFile[i].mid(5).trimmed();
        if (code[0] == LeftType)
            left << entry;
        else if (code[0] == RightType)
            right << entry;
    }
    // With 40 lines left, 50 expenses and 20 revenues give (50 + 20 + 4) / 2 = 37, so both fit.
    // The right column grows to 40 rows and the 10 surplus expenses take its rows 30 to 39,
    // counted from 0. The 4 in the sum keeps at least three blank rows between the revenues and
    // the moved entries, so no revenue is overwritten.
    if (LeftType == u'e' && RightType == u'r' && left.size() > linesLeft &&
        (left.size() + right.size() + 4) / 2 <= linesLeft) {
        // Both columns end on this page: the left entries past its end fill
        // the last rows of the right column.
        while (right.size() < linesLeft)
            right << QString();
        const QStringList moved = left.mid(linesLeft);
        left = left.mid(0, linesLeft);
        for (int k = 0; k < moved.size(); ++k)
            right[linesLeft - int(moved.size()) + k] = moved[k];
    }
    const int rows = int(std::max(left.size(), right.size()));
    // The columns may differ in length; value() gives an empty string past the end of the shorter
    // one.
    for (int row = 0; row < rows; ++row)
        BKPrint::PrintLine(QStringLiteral("  ") + PadLine(left.value(row), 42) + right.value(row));
}

bool PrintAccountCodes(const QString &Target, bool ToFile)
{
    const TBooksCtl *books = BooksCtl();
    BKPrint::PrintOpen(Target, ToFile);
    BKPrint::PrintTitle(books->FTitle.trimmed());
    BKPrint::PrintNewPage(QStringLiteral("Accounts"), books->GetAccountingDate());
    BKPrint::PrintLine(QString(31, QLatin1Char(' ')) + QStringLiteral("Divisions"));
    BKPrint::PrintLine(QString());
    // A division needs both a title and an account code in use to be listed.
    for (int d = 0; d <= 9; ++d)
        if (!books->DivisionTitle[size_t(d)].isEmpty() && IsDivisionUsed(d))
            BKPrint::PrintLine(PadLine(QString(25, QLatin1Char(' ')) + QLatin1Char('(') + QChar(u'0' + d) +
                                           QLatin1Char(')'),
                                       31) +
                               books->DivisionTitle[size_t(d)].trimmed());
    BKPrint::PrintLine(QString());
    BKPrint::PrintLine(PadLine(QString(8, QLatin1Char(' ')) + QStringLiteral("Asset Accounts"), 48) +
                       QStringLiteral("Liability Accounts"));
    ListAccounts(u'a', u'l');
    BKPrint::PrintLine(QString());
    BKPrint::PrintLine(PadLine(QString(8, QLatin1Char(' ')) + QStringLiteral("Expense Accounts"), 48) +
                       QStringLiteral("Revenue Accounts"));
    ListAccounts(u'e', u'r');
    return BKPrint::PrintClose();
}

} // namespace BkPrtCds
