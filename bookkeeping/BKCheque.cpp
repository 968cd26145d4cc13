/*
 * Prints cheques and the vendor list through BKPrint, and prepares the texts they need: amounts in
 * words, dates, and payee addresses from the vendor file. A caller sets the format with
 * SetNewChequeFormat before formatting the date, since FormatDateForCheque and PrintChequeDetail
 * both read that one shared flag. LookUpVendorAddress supplies the address lines that
 * PrintChequeDetail takes. Each print job runs from PrintOpen to PrintClose, whose result is
 * handed back.
 */
#include "bookkeeping/BKCheque.h"

#include "bookkeeping/BKJrnl.h"
#include "bookkeeping/BKPrint.h"
#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"
#include "bookkeeping/MailRtns.h"
#include "core/DllMisc.h"
#include "core/StrngLstFiles.h"
#include "platform/StringList.h"

#include <QFileInfo>

#include <algorithm>
#include <array>

using namespace BkRtns;

namespace BKCheque {

namespace {

// The empty first item keeps index and number equal; zero itself is handled before the table is
// read.
const std::array<const char *, 20> Units = {"",        "One",     "Two",       "Three",    "Four",
                                            "Five",    "Six",     "Seven",     "Eight",    "Nine",
                                            "Ten",     "Eleven",  "Twelve",    "Thirteen", "Fourteen",
                                            "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
// The first two items are blank because numbers below 20 come from Units.
const std::array<const char *, 10> Tens = {"", "", "Twenty", "Thirty", "Forty", "Fifty", "Sixty", "Seventy", "Eighty",
                                           "Ninety"};

bool &NewFormat()
{
    static bool format = false;
    return format;
}

bool LoadVendors(TStringList &vendors, const QString &fileName)
{
    return QFileInfo(fileName).isFile() && StrngLst::LoadFromFileExtended(vendors, fileName);
}

} // namespace

// Compares the whole line. When the key is the last line the result equals Count, so callers must
// check it before reading there.
int FindVendor(const QString &Key, const TStringList &Vendors)
{
    for (int i = 0; i < Vendors.Count(); ++i)
        if (Vendors[i] == Key)
            return i + 1;
    return -1;
}

// Splits off the largest unit and calls itself for both parts: 1234 gives words(1), " Thousand "
// and words(234), which in turn gives "Two Hundred Thirty-Four". A remainder of zero adds no
// words.
QString ConvertDollarsToWords(qint64 n)
{
    const auto words = [](qint64 value) { return ConvertDollarsToWords(value); };
    if (n <= 0)
        return QString();
    if (n < 20)
        return QString::fromLatin1(Units[size_t(n)]);
    if (n < 100) {
        QString text = QString::fromLatin1(Tens[size_t(n / 10)]);
        if (n % 10 != 0)
            text += QLatin1Char('-') + QString::fromLatin1(Units[size_t(n % 10)]);
        return text;
    }
    if (n < 1000)
        return words(n / 100) + QStringLiteral(" Hundred ") + words(n % 100);
    if (n < 1000000)
        return words(n / 1000) + QStringLiteral(" Thousand ") + words(n % 1000);
    if (n < 100000000)
        return words(n / 1000000) + QStringLiteral(" Million ") + words(n % 1000000);
    return QString();
}

QString ConvertAmountToWords(const QString &Amount)
{
    // The first character is dropped unread as the currency sign, so an amount passed without one
    // would lose its first digit.
    const qint64 cents = StrToAmountAddCents(Amount.mid(1));
    if (cents == InvalidAmount || cents < 0)
        return QString();
    const qint64 dollars = cents / 100;
    // The limit is that of the cheque, lower than that of ConvertDollarsToWords: 99999 dollars
    // pass, 100000 give an empty text.
    if (dollars > 99999)
        return QString();
    return ConvertDollarsToWords(dollars) + QStringLiteral(" Dollars and ") + QString::number(cents % 100) +
           QStringLiteral(" Cents.");
}

void SetNewChequeFormat(bool Format) { NewFormat() = Format; }
bool NewChequeFormat() { return NewFormat(); }

QString FormatDateForCheque(const QString &ExternalDate)
{
    const QString year = GetFullYear(GetYear(ExternalDate));
    // The date comes as yymmdd: for "020115" the full year 2002 is followed by the four characters
    // "0115".
    if (NewFormat())
        return year + ExternalDate.mid(2, 4);
    return BKJrnl::FormatDate(ExternalDate) + QStringLiteral(", ") + year;
}

bool LookUpVendorAddress(const QString &PayTo, QStringList &Lines)
{
    Lines.clear();
    if (!PayTo.startsWith(QLatin1Char('#'))) {
        Lines << PayTo;
        return true;
    }
    TStringList vendors;
    const QString fileName = GetVendorControlFile();
    if (!LoadVendors(vendors, fileName)) {
        Lines << QStringLiteral("Vendor File Not Found - ") + fileName;
        return false;
    }
    const int first = FindVendor(PayTo, vendors);
    // Runs from the line after the key to the next "#" line or the end of the file. With first at
    // -1 nothing is added, so an unknown vendor and one without address lines both end in the
    // message below.
    for (int i = first; first >= 0 && i < vendors.Count() && !vendors[i].startsWith(QLatin1Char('#')); ++i)
        Lines << vendors[i];
    if (Lines.isEmpty()) {
        Lines << QStringLiteral("Vendor Not found - ") + PayTo;
        return false;
    }
    return true;
}

void PrintChequeLine(int BlankLines, int Indent, const QString &Text)
{
    // A count of zero or less prints no blank lines, which the offset of the new format relies on.
    for (int i = 0; i < BlankLines; ++i)
        BKPrint::PrintLine(QString());
    BKPrint::PrintLine(QString(std::max(0, Indent), QLatin1Char(' ')) + Text);
}

bool PrintChequeDetail(const QString &ChequeNumber, const QString &Date, const QStringList &AddressLines,
                       const QString &Amount, const QString &Memo)
{
    const bool newFormat = NewFormat();
    // Takes one blank line from each gap it is added to. Down to the address the new format prints
    // 7 lines and the older one 9, the date label included.
    const int offset = newFormat ? -1 : 0;
    BKPrint::PrintOpen(QStringLiteral("PRN"), false);
    BKPrint::PrintTitle(QStringLiteral(" "));
    if (newFormat)
        PrintChequeLine(offset + 1, 72, QStringLiteral(" "));
    else
        PrintChequeLine(1, 72, QStringLiteral("Cheque No: ") + PadLeft(ChequeNumber, 4));
    PrintChequeLine(offset + 3, 1, ConvertAmountToWords(Amount));
    PrintChequeLine(offset + 2, 0, PadLine(QString(57, QLatin1Char(' ')) + Date, 76) + Amount);
    // "DATE " is five characters long, so after 52 blanks the letters YYYYMMDD begin at position
    // 57, right under the date printed above.
    if (newFormat)
        PrintChequeLine(offset + 1, 0, QString(52, QLatin1Char(' ')) + QStringLiteral("DATE YYYYMMDD"));
    for (const QString &line : AddressLines)
        PrintChequeLine(0, 1, line.toUpper());
    // The blanks fill the address up to six lines, so four address lines leave two blanks and the
    // memo keeps its place; a longer address pushes it down.
    if (!Memo.isEmpty())
        PrintChequeLine(std::max(0, 6 - int(AddressLines.size())), 1, QStringLiteral("Memo: ") + Memo);
    // Two stubs repeat the cheque's data below it, naming only the first address line as the
    // payee.
    for (int stub = 0; stub < 2; ++stub) {
        PrintChequeLine(20, 0, QStringLiteral("Cheque No: ") + ChequeNumber);
        PrintChequeLine(0, 0, QStringLiteral("Date: ") + Date);
        PrintChequeLine(0, 0, QStringLiteral("Pay To: ") + AddressLines.value(0));
        PrintChequeLine(0, 0, QStringLiteral("Amount: ") + Amount);
        if (!Memo.isEmpty())
            PrintChequeLine(0, 0, QStringLiteral("Memo: ") + Memo);
    }
    return BKPrint::PrintClose();
}

bool PrintVendors(const QString &FileName, const QString &Target, bool ToFile)
{
    TStringList vendors;
    if (!LoadVendors(vendors, FileName))
        return false;
    const TBooksCtl *books = BooksCtl();
    BKPrint::PrintOpen(Target, ToFile);
    BKPrint::PrintTitle(books ? books->FTitle.trimmed() : QString());
    QStringList entries;
    bool open = false;
    // Ends the entry being built: the blank left by the last address line is trimmed and the
    // closing quote added. Called at each new key and once after the loop, for the last vendor.
    auto close = [&] {
        if (open)
            entries.last() = entries.last().trimmed() + QLatin1Char('"');
    };
    for (int i = 0; i < vendors.Count(); ++i) {
        QString line = vendors[i];
        // A quote in the text would end the quoted part early when Token takes the entry apart.
        line.replace(QLatin1Char('"'), QChar(0x2019));
        if (line.startsWith(QLatin1Char('#'))) {
            close();
            // Each vendor becomes one line of two quoted parts: "#HAY" with the lines Hay Co and 1
            // Road gives "#HAY" "Hay Co 1 Road". Lines before the first key belong to no vendor
            // and are left out.
            entries << QStringLiteral("\"") + line + QStringLiteral("\" \"");
            open = true;
        } else if (open) {
            entries.last() += line + QLatin1Char(' ');
        }
    }
    close();
    int width = 0;
    for (const QString &entry : entries)
        width = std::max(width, int(DllMisc::Token(entry, 1).trimmed().size()));
    // Sorted by the address, which begins with the payee's name.
    QList<QPair<QString, QString>> lines;
    for (const QString &entry : entries) {
        // The key column is the longest key plus two, and the address is cut to fit beside it:
        // with a width of 10, 12 and 73 characters make 85.
        const QString address = DllMisc::Token(entry, 2).trimmed();
        lines.append({address, MailRtns::PadR(DllMisc::Token(entry, 1).trimmed(), width + 2) +
                                   address.left(std::max(0, 83 - width))});
    }
    // Stable, so vendors with equal addresses keep their order in the file.
    std::stable_sort(lines.begin(), lines.end(), [](const auto &a, const auto &b) {
        return TStringList::CompareText(a.first, b.first) < 0;
    });
    for (const auto &line : lines)
        BKPrint::PrintLine(line.second);
    return BKPrint::PrintClose();
}

} // namespace BKCheque
