// Comma-delimited books: the fixture month exported and imported into an
// empty month of another client, the mapping table of account codes, the
// columns found by their header names, and the block of an import that a
// second import replaces.
#include "bookkeeping/tests/BooksFixture.h"

#include "bookkeeping/BKAnsi.h"
#include "bookkeeping/Bkxtrct.h"

#include <QMap>

using namespace BkRtns;

namespace {

// Four two-sided entries, so the export has eight rows under its header. Only the first carries a
// full date, and the first description holds a comma so that the export has to quote it.
const char *const ExportedMonth = "020105 ea 120.50 101 Feed, hay and straw\r\n"
                            "08 e02a 80.00 102 Vet\r\n"
                            "15 ar 432.10 DEP Milk\r\n"
                            "20 l05a 100.00 103 Loan payment\r\n";

class Ansi : public BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        CopyFarm();
    }
    // Each account's debits minus credits in the extracted entries.
    QMap<QString, qint64> Totals()
    {
        QMap<QString, qint64> totals;
        for (int i = 0; i < books->FormattedJournal.Count(); ++i) {
            const qint64 amount = StrToAmount(GetFormattedAmount(i));
            // A new account starts at 0, and one whose entries cancel out keeps its key, so
            // comparing two maps also compares which accounts were used. For ExportedMonth a010
            // comes to 432.10 - 120.50 - 80.00 - 100.00 = 131.60.
            totals[GetFormattedDebitAccountCode(i)] += amount;
            totals[GetFormattedCreditAccountCode(i)] -= amount;
        }
        // The source month has two-sided entries, the imported one lines that name a single
        // account, such as "ca010". Without c010 and d010 the two months can be compared account
        // by account.
        totals.remove("c010");
        totals.remove("d010");
        return totals;
    }
    // The books of a second client with the same account table and the
    // account "l010" the import's batch line names.
    void MoveToEmptyClient()
    {
        const QString other = folder + "../Other.acc/";
        QDir().mkpath(other);
        ASSERT_TRUE(KyvTest::WriteAll(other + "Books.Ttl", KyvTest::ReadAll(folder + "BOOKS.TTL") + "l010 Suspense\r\n"));
        // The exported file has to be copied while folder still names the first client.
        QFile::copy(folder + "ANSI02Jan.csv", other + "ANSI02Jan.csv");
        // The books control object and the fixture's own folder must move together: the import
        // works on the first, Read and Write on the second. BooksCtlInit follows, so that it finds
        // the new client's account table.
        books->Path = QDir(other).absolutePath() + "/";
        folder = books->Path;
        ASSERT_TRUE(books->BooksCtlInit());
        books->SetCurrentYear(QString());
    }
    // Puts csv in place of the month's export file and returns what the import reports; the cases
    // below expect false when nothing was written.
    bool Import(const QByteArray &csv)
    {
        Write("ANSI02Jan.csv", csv);
        return BKAnsi::AnsiCommaDelimitedImportBooks();
    }
};

// Exports the month, imports it into a client without entries and compares the totals of both
// extractions. The source totals must be taken first, because the second extraction refills
// FormattedJournal.
TEST_F(Ansi, RoundTripKeepsEveryAccountsTotal)
{
    Write("Books02.Jan", ExportedMonth);
    ASSERT_TRUE(ExtractMonth());
    const QMap<QString, qint64> source = Totals();
    ASSERT_TRUE(BKAnsi::AnsiCommaDelimitedExportBooks());
    const QStringList csv = Read("ANSI02Jan.csv").split("\r\n", Qt::SkipEmptyParts);
    EXPECT_EQ(csv[0], "Date,Reference Code,Name,Account No,Debit,Credit");
    EXPECT_TRUE(csv.contains("01/05/02,101,\"Feed, hay and straw\",a010,,-120.50")) << csv.join("\n").toStdString();
    EXPECT_TRUE(csv.contains("01/05/02,101,\"Feed, hay and straw\",e010,120.50,"));
    // The header and two rows for each of the four entries.
    EXPECT_EQ(csv.size(), 9);
    // Every code met went into the mapping table, waiting for its external code.
    EXPECT_TRUE(Read("ANSIAccountMappingTable.CSV")
                    .startsWith("Internal Code,External Code,Account Description,Division Description,Undefined Code\r\n"
                                "a010,a010,Bank,General,???\r\n"));

    MoveToEmptyClient();
    ASSERT_TRUE(BKAnsi::AnsiCommaDelimitedImportBooks()) << Read("Books02.Jan").toStdString();
    ASSERT_TRUE(ExtractMonth()) << Read("Books02.Jan").toStdString();
    EXPECT_EQ(Totals(), source) << Read("Books02.Jan").toStdString();
    // The a010 row with credit -120.50 comes back as a credit line with a positive amount: "c"
    // before the code marks the credit side, "d" the debit side.
    EXPECT_TRUE(Read("Books02.Jan").contains("020105 ca010 120.50 101 Feed, hay and straw\r\n"));
}

// Each case imports one file into a month that holds a single remark, then compares the whole
// month or, when rows were accepted, the lines between the start and end markers.
TEST_F(Ansi, ImportCases)
{
    const QByteArray header = "Date,Reference Code,Name,Account No,Debit,Credit\r\n";
    struct Case {
        const char *name;
        QByteArray csv;
        bool written;
        QStringList block;   // between the markers
    };
    // The closing "aa" line carries the amount of the rows before it, 12.34 in the first case. An
    // empty reference becomes AJE, a name starting with "* " loses that blank so it cannot match
    // the end marker, and "12.3" fails for want of a second decimal.
    const Case cases[] = {
        {"a name with a comma is read back whole", header + "01/05/02,101,\"Hay, straw\",e010,12.34,\r\n", true,
         {"020105 de010 12.34 101 Hay, straw", "ll 0/0 AJE Force Batch Balance", "aa 12.34 ckp 1/1"}},
        {"columns in another order, an empty reference, a credit with a comma",
         "Credit,Debit,Account No,Name,Reference Code,Date\r\n\"-1,234.50\",,a010,Bank fee,,01/31/02\r\n", true,
         {"020131 ca010 1234.50 AJE Bank fee", "ll 0/0 AJE Force Batch Balance", "aa 1234.50 ckp 1/1"}},
        {"zero amounts write nothing", header + "01/05/02,101,Hay,e010,0.00,\r\n", false, {}},
        {"an invalid amount writes nothing", header + "01/05/02,101,Hay,e010,12.3,\r\n", false, {}},
        {"a header without rows writes nothing", header, false, {}},
        {"text that reads as a marker does not become one",
         header + "01/05/02,101,* InternetEnd 2002 Jan ANSI,e010,1.00,\r\n", true,
         {"020105 de010 1.00 101 *InternetEnd 2002 Jan ANSI", "ll 0/0 AJE Force Batch Balance", "aa 1.00 ckp 1/1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starting each case from the same month keeps the block of one case out of the next.
        Write("Books02.Jan", "* January\r\n");
        EXPECT_EQ(Import(c.csv), c.written);
        const QStringList lines = Read("Books02.Jan").split("\r\n", Qt::SkipEmptyParts);
        if (!c.written) {
            EXPECT_EQ(lines, QStringList{"* January"});
            continue;
        }
        // The remark and the two markers make three lines; fewer would put the index and the
        // length below out of range.
        ASSERT_GE(lines.size(), 3);
        // Only the end of the start marker is compared; what stands before " aa" is left open.
        EXPECT_TRUE(lines[1].endsWith(" aa  0 * InternetStart 2002 Jan ANSI")) << lines[1].toStdString();
        EXPECT_EQ(lines.last(), "aa  0 * InternetEnd 2002 Jan ANSI");
        // Skips the remark and the start marker and leaves out the end marker: with six lines in
        // the file, mid(2, 3) is the block.
        EXPECT_EQ(lines.mid(2, lines.size() - 3), c.block);
    }
}

// The same file imported twice must leave the month exactly as after the first time, with one
// block and the user's own entry still on top.
TEST_F(Ansi, ASecondImportReplacesTheFirst)
{
    Write("Books02.Jan", "020101 ea 1.00 100\r\n");
    const QByteArray csv = "Date,Reference Code,Name,Account No,Debit,Credit\r\n01/05/02,101,Hay,e010,12.00,\r\n";
    ASSERT_TRUE(Import(csv));
    const QString once = Read("Books02.Jan");
    ASSERT_TRUE(Import(csv));
    EXPECT_EQ(Read("Books02.Jan"), once);
    EXPECT_EQ(once.count("InternetStart 2002 Jan ANSI"), 1);
    EXPECT_TRUE(once.startsWith("020101 ea 1.00 100\r\n"));
}

TEST_F(Ansi, MappingTableTranslatesBothWays)
{
    Write("ANSIAccountMappingTable.CSV",
          "Internal Code,External Code,Account Description,Division Description,Undefined Code\r\n"
          "a010,1000-BANK,Bank,General,\r\n");
    EXPECT_EQ(BKAnsi::ToExternalAccountCode("a010"), "1000-BANK");
    EXPECT_EQ(BKAnsi::ToInternalAccountCode("1000-BANK"), "a010");
    // An unknown code passes through and gets one row, the second time none.
    EXPECT_EQ(BKAnsi::ToExternalAccountCode("e020"), "e020");
    // This repeated call must find the row added by the first one; the count of 1 below depends on
    // it.
    EXPECT_EQ(BKAnsi::ToExternalAccountCode("e020"), "e020");
    // The table is read only after this call, by which time the new row must be in the file.
    BKAnsi::FreeAccountCodes();
    const QString table = Read("ANSIAccountMappingTable.CSV");
    EXPECT_EQ(table.count("e020,e020,Veterinary,General,???"), 1) << table.toStdString();
    // A table without "???" rows is not written.
    Write("ANSIAccountMappingTable.CSV", "Internal Code,External Code\r\na010,1000\r\n");
    // The freed table is read again from the new file, so a010 now gives 1000 and no longer
    // 1000-BANK. Two columns are enough for a lookup.
    EXPECT_EQ(BKAnsi::ToExternalAccountCode("a010"), "1000");
    // With the file gone, a write by FreeAccountCodes would show as a new file.
    ASSERT_TRUE(QFile::remove(folder + "ANSIAccountMappingTable.CSV"));
    BKAnsi::FreeAccountCodes();
    EXPECT_FALSE(Exists("ANSIAccountMappingTable.CSV"));
}

// Accounts.Ext pairs an internal code with an external one on each line, and the export then
// prints 1000 and 5100 where it would print a010 and e010.
TEST_F(Ansi, ExternalCodesFile)
{
    Write("Accounts.Ext", "a010 1000\r\ne010 5100\r\n");
    Write("Books02.Jan", "020105 ea 120.50 101 Feed\r\n");
    ASSERT_TRUE(ExtractMonth());
    ASSERT_TRUE(BKAnsi::AnsiCommaDelimitedExportBooks());
    const QString csv = Read("ANSI02Jan.csv");
    EXPECT_TRUE(csv.contains("01/05/02,101,Feed,1000,,-120.50\r\n")) << csv.toStdString();
    EXPECT_TRUE(csv.contains("01/05/02,101,Feed,5100,120.50,\r\n"));
}

// Fields count from 0, quotes are taken off, and an index past the last field gives an empty text
// just as an empty field does.
TEST(CommaFields, QuotesAndMissingFields)
{
    EXPECT_EQ(BKAnsi::GetCommaField("a,\"b,c\",d", 1), "b,c");
    EXPECT_EQ(BKAnsi::GetCommaField("a,\"b,c\",d", 2), "d");
    EXPECT_EQ(BKAnsi::GetCommaField("a,,d", 1), "");
    EXPECT_EQ(BKAnsi::GetCommaField("a", 5), "");
    EXPECT_EQ(BKAnsi::GetField("Date,,Name", "1,2,3", "Name"), "") << "no column after an empty header field";
    EXPECT_EQ(BKAnsi::ToInternalDate("01/31/02"), "020131");
    EXPECT_EQ(BKAnsi::ToExternalDate("020131"), "01/31/02");
}

} // namespace
