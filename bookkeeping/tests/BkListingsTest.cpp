// The listings of the fixture client: the month's book entries as typed,
// and the account table with the divisions in use.
#include "bookkeeping/tests/BooksFixture.h"

#include "bookkeeping/BKPrint.h"
#include "bookkeeping/BkPrtBks.h"
#include "bookkeeping/BkPrtCds.h"
#include "bookkeeping/Bkxtrct.h"

using namespace BkRtns;

namespace {

class Listings : public BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        CopyFarm();
    }
};

// Columns: date ends in 15, account in 25, amount in 41, reference from 46,
// description from 51 (the line number's 9 columns not included).
QString Listed(const QString &date, const QString &account, const QString &amount, const QString &reference = {},
              const QString &description = {})
{
    QString line = date.rightJustified(6) + account.rightJustified(10) + amount.rightJustified(16);
    if (!reference.isEmpty() || !description.isEmpty())
        line = line.leftJustified(36) + reference;
    if (!description.isEmpty())
        line = line.leftJustified(41) + description;
    return line;
}

TEST(EntryListing, Columns)
{
    struct Case {
        const char *line;
        QString listed;
    };
    const Case cases[] = {
        {"020105 ea 120.50 101 Feed store", Listed("020105", "EA", "120.50", "101", "Feed store")},
        {"ea 5.00 101 Feed", Listed("", "EA", "5.00", "101", "Feed")},
        {"15 ea 5.00", Listed("15", "EA", "5.00")},
        {"15 ea 5.00 1234", Listed("15", "EA", "5.00", "1234")},
        {"15 ea 5.00 1234 Fence posts", Listed("15", "EA", "5.00", "", "1234 Fence posts")},
        {"15 ea 5.00 Hay", Listed("15", "EA", "5.00", "Hay")},
        {"15 ea 5.00 ab", Listed("15", "EA", "5.00", "", "ab")},
        {"15 ea 5.00 Fence", Listed("15", "EA", "5.00", "", "Fence")},
        {"15 ea -5.00 101", Listed("15", "EA", "***00", "101")},
        {"15 ea 5/1.00 101", Listed("15", "EA", "***.00", "101")},
        {"15 ea 5.00 101 A description longer than twenty-seven characters",
         Listed("15", "EA", "5.00", "101", "A description longer than t")},
        {"020131 aa 245.00 Ckp", Listed("", "BATCH", "245.00", "Ckp")},
        {"010701 ac 945.00 YTD Opening", QString()},
        {"010701 ac 945.00 QTD", QString()},
        {"aa 945.00 BTD", QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BkPrtBks::FormatEntry(QString::fromLatin1(c.line)), c.listed) << c.line;
}

TEST_F(Listings, EntriesGolden)
{
    Write("Books02.Jan", "* January, numbered from 0\r\n"
                         "010701 ac 945.00 YTD Opening\r\n"
                         "020105 ea 120.50 101 Feed store\r\n"
                         "\r\n"
                         "08 e2a 80.00 102 Vet\r\n"
                         "15 ar -432.10 DEP Milk\r\n");
    ASSERT_TRUE(BkPrtBks::PrintBooks(folder + "Trans.txt", false));
    const QString text = Read("Trans.txt");
    EXPECT_EQ(text, Golden("Entries.txt")) << text.toStdString();
    QFile::remove(folder + "Books02.Jan");
    EXPECT_FALSE(BkPrtBks::PrintBooks(folder + "Trans2.txt", false));
}

TEST_F(Listings, CodesGolden)
{
    Write("Books02.Jan", "020105 ea 120.50 101 Feed\r\n08 e2a 80.00 102 Vet\r\n15 ar 432.10 DEP Milk\r\n");
    ASSERT_TRUE(ExtractMonth());
    ASSERT_TRUE(BkPrtCds::PrintAccountCodes(folder + "Accounts.txt", false));
    const QString text = Read("Accounts.txt");
    EXPECT_EQ(text, Golden("Accounts.txt")) << text.toStdString();
    EXPECT_TRUE(BkPrtCds::IsDivisionUsed(2));
    EXPECT_FALSE(BkPrtCds::IsDivisionUsed(1));
}

TEST_F(Listings, LongExpenseColumnIsBalancedToEndOnThePage)
{
    QByteArray table = "t1 Farm\r\nopt 06\r\nd0 General\r\na010 Bank\r\n";
    for (int n = 1; n <= 70; ++n)
        table += "e" + QByteArray::number(n).rightJustified(2, '0') + "0 Expense " + QByteArray::number(n) + "\r\n";
    table += "r010 Milk\r\nr020 Eggs\r\nr030 Hay\r\n";
    Write("Books.Ttl", table);
    ASSERT_TRUE(books->BooksCtlInit());
    ASSERT_TRUE(BkPrtCds::PrintAccountCodes(folder + "Accounts.txt", false));
    const QStringList lines = Read("Accounts.txt").split("\r\n");
    EXPECT_LE(lines.size() - 1, BKPrint::PageLength) << "both columns end on the first page";
    const qsizetype header = lines.indexOf(QString(8, ' ') + QString("Expense Accounts").leftJustified(40) +
                                           "Revenue Accounts");
    ASSERT_GT(header, 0);
    // The right column: the revenue, blank rows, then the expenses that did
    // not fit on the left, ending with the last one on the last row.
    const QStringList rows = lines.mid(header + 2, lines.size() - header - 3);
    EXPECT_TRUE(rows.first().endsWith("R01   Milk"));
    EXPECT_TRUE(rows.last().endsWith("E70   Expense 70")) << rows.last().toStdString();
    int left = 0;
    for (const QString &row : rows)
        left += row.mid(2, 3).startsWith('E') ? 1 : 0;
    EXPECT_EQ(left, rows.size());
    EXPECT_LT(rows.size(), 70);
}

} // namespace
