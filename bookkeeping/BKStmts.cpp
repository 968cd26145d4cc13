#include "bookkeeping/BKStmts.h"

#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"

using namespace BkRtns;

namespace BKStmts {

namespace {
bool IsIncomeStatementAccount(const QString &Code)
{
    const QString type = BkFil::GetAccountType(Code);
    return type == QLatin1String("e") || type == QLatin1String("r");
}
} // namespace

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
