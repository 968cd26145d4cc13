#include "bookkeeping/BKFrwd.h"

#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"

#include <QFileInfo>

using namespace BkRtns;

namespace BKFrwd {

namespace {

QString TwoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

// Month and year one month on; the year keeps two digits.
void Advance(QString &year, int &month)
{
    if (++month > 12) {
        month = 1;
        year = IncrementString(year);
    }
}

} // namespace

QString GetNextMonthsDate(const QString &Date)
{
    QString year = GetYear(Date);
    int month = GetMonth(Date).toInt();
    Advance(year, month);
    return year + TwoDigits(month) + QStringLiteral("01");
}

QString GetForwardDate(const QString &Date)
{
    const QString result = GetNextMonthsDate(Date);
    const TBooksCtl *books = BooksCtl();
    const QString yearEnd = books ? books->FYearEndMonth : QStringLiteral("12");
    if (GetMonth(Date) != yearEnd)
        return result;
    QString year = GetYear(Date);
    int month = GetMonth(Date).toInt();
    for (int tries = 0; tries < 12; ++tries) {
        Advance(year, month);
        if (QFileInfo::exists(GetBookName(year, TwoDigits(month))))
            return year + TwoDigits(month) + QStringLiteral("01");
        if (TwoDigits(month) == yearEnd)
            break;
    }
    return result;
}

} // namespace BKFrwd
