/*
 * Lists a month's book entries in numbered, aligned columns with a heading on each page.
 * PrintBooks loads the open month's file before it opens the report, so an unreadable file leaves
 * no report begun. Comment lines go out as they stand; other lines pass through FormatEntry, which
 * takes tokens off the front and leaves the remainder to SplitRest. The number field of nine
 * characters is the common base of the columns, so Numbered, FormatEntry and the page heading must
 * change together.
 */
#include "bookkeeping/BkPrtBks.h"

#include "bookkeeping/BKPrint.h"
#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"
#include "core/StrngLstFiles.h"
#include "core/UniCode.h"
#include "platform/StringList.h"

#include <QFileInfo>

using namespace BkRtns;

namespace BkPrtBks {

namespace {

QString Numbered(int index) { return PadLine(QString::number(index) + QLatin1Char('.'), 9); }

// Puts Text into Line so that it ends in column Last (from 1).
QString RightTo(const QString &line, int last, const QString &text)
{
    // The padding stops short by the length of the text: with last 15, a six-digit date fills
    // columns 10 to 15.
    return PadLine(line, last - int(text.size())) + text;
}

bool DigitsAndPoints(const QString &text)
{
    // An empty text passes, so a line without an amount is not marked with asterisks.
    for (const QChar c : text)
        if ((c < u'0' || c > u'9') && c != u'.')
            return false;
    return true;
}

// The reference and description of what follows the amount.
void SplitRest(const QString &rest, QString &reference, QString &description)
{
    reference.clear();
    description.clear();
    if (rest.size() < 3) {
        description = rest;
    } else if (rest.size() == 3) {
        reference = rest;
    } else if (rest.size() == 4) {
        // Four characters are a reference only when numeric: "1234" is one, "feed" is a
        // description.
        if (UniCode::IsNumeric(rest))
            reference = rest;
        else
            description = rest;
    } else if (rest[3] == u' ') {
        // A blank in fourth place ends a three-character reference, so "101 Feed" is split, while
        // "1234 Feed" stays whole as description.
        reference = rest.left(3);
        description = rest.mid(4);
    } else {
        description = rest;
    }
    description = description.trimmed().left(27);
}

} // namespace

QString FormatEntry(const QString &Line)
{
    QString rest = Line.trimmed();
    QString date;
    QString account = GetFirstToken(rest);
    if (UniCode::IsNumeric(account)) {
        date = account;
        account = GetFirstToken(rest);
    }
    QString amount = GetFirstToken(rest);
    // Asterisks replace the first three characters: "12x.50" is listed as "***.50".
    if (!DigitsAndPoints(amount))
        amount = QStringLiteral("***") + amount.mid(3);
    QString reference;
    QString description;
    SplitRest(rest, reference, description);
    if (IsToDateReferenceCode(reference))
        return QString();
    if (account == QLatin1String("aa")) {
        account = QStringLiteral("batch");
        date.clear();
    }
    // Nine blanks stand in for the number while the columns are counted; the return takes them off
    // again.
    QString line = RightTo(QString(9, QLatin1Char(' ')), 15, date);
    line = RightTo(line, 25, account.toUpper());
    line = RightTo(line, 41, amount);
    if (!reference.isEmpty() || !description.isEmpty())
        line = PadLine(line, 45) + reference;
    if (!description.isEmpty())
        line = PadLine(line, 50) + description;
    return line.mid(9);
}

void PrintBooksNewPage()
{
    BKPrint::PrintNewPage(QStringLiteral("Transactions"), BooksCtl()->GetAccountingDate());
    BKPrint::PrintLine(QString());
    QString heading = QString(11, QLatin1Char(' ')) + QStringLiteral("Date");
    heading = PadLine(heading, 18) + QStringLiteral("Account");
    heading = PadLine(heading, 35) + QStringLiteral("Amount");
    heading = PadLine(heading, 45) + QStringLiteral("Ref");
    heading = PadLine(heading, 50) + QStringLiteral("Description");
    BKPrint::PrintLine(heading);
    BKPrint::PrintLine(QString());
}

bool PrintBooks(const QString &Target, bool ToFile)
{
    const TBooksCtl *books = BooksCtl();
    TStringList lines;
    const QString name = GetBookName(books->NumericYear, books->NumericMonth);
    if (!QFileInfo(name).isFile() || !StrngLst::LoadFromFileExtended(lines, name))
        return false;
    BKPrint::PrintOpen(Target, ToFile);
    BKPrint::PrintTitle(books->FTitle.trimmed());
    PrintBooksNewPage();
    for (int i = 0; i < lines.Count(); ++i) {
        if (BKPrint::IsNewPage(1))
            PrintBooksNewPage();
        if (IsCommentLine(lines[i])) {
            BKPrint::PrintLine(Numbered(i) + lines[i]);
            continue;
        }
        // An empty result prints nothing, but i still counts the line, so the printed numbers
        // match positions in the file and may have gaps.
        const QString entry = FormatEntry(lines[i]);
        if (!entry.isEmpty())
            BKPrint::PrintLine(Numbered(i) + entry);
    }
    return BKPrint::PrintClose();
}

} // namespace BkPrtBks
