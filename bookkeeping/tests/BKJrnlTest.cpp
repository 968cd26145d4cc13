// The journal: accounts with their entries, monthly and yearly subtotals,
// opening balances and inactive accounts, written as a plain report.
#include "bookkeeping/tests/BooksFixture.h"

#include "bookkeeping/BKJrnl.h"
#include "bookkeeping/Bkxtrct.h"

using namespace BkRtns;

namespace {

// Gives each test a small chart of accounts, loaded by BooksCtlInit from a Books.Ttl written
// first. Tests then either extract a books file, as the golden test does, or hand ready-made lines
// to Print, which skips extraction.
class Journal : public BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        Write("Books.Ttl", "t1 Green Acres Farm\r\nopt 06\r\nd0 General\r\nd2 Orchard\r\na010 Bank\r\n"
                           "a020 Cattle\r\nl050 Loan from the co-op\r\nr010 Milk sales\r\ne010 Feed\r\n"
                           "e020 Veterinary\r\n");
        ASSERT_TRUE(books->BooksCtlInit());
        books->SetCurrentYear(QString());
    }
    // The journal of Lines (formatted journal lines) as a plain report.
    QStringList Print(const QStringList &lines)
    {
        // The lines must be in FormattedJournal before GetUniqueAccountCodes runs, and both steps
        // come before PrintJournal. The report is read back from disk, so the checks see the bytes
        // as written, cut at CR LF.
        books->FormattedJournal.SetLines(lines);
        Bkxtrct::GetUniqueAccountCodes();
        const QString target = folder + "Journal.txt";
        EXPECT_TRUE(BKJrnl::PrintJournal(target, false));
        return QString::fromUtf8(KyvTest::ReadAll(target)).split("\r\n");
    }
    // A whole-line match: contains on a string list compares complete elements, so column
    // positions and trailing text count too.
    static bool Has(const QStringList &report, const QString &line) { return report.contains(line); }
};

TEST_F(Journal, FormatDate)
{
    EXPECT_EQ(BKJrnl::FormatDate("230115"), "Jan 15");
    EXPECT_EQ(BKJrnl::FormatDate("231201"), "Dec 01");
}

TEST_F(Journal, FiscalYearGolden)
{
    // Year-end June: July 2001 to January 2002, two divisions, opening
    // balances, a liability, and an account with nothing but its opening.
    Write("Books02.Jan",
          "* Opening balances\r\n010701 ac 1500.00 YTD Opening\r\nl05c 250.00 YTD\r\na2c 900.00 QTD\r\n"
          "010715 ea 120.50 101 Hay bales\r\n16 e2a 80 102 Vet: heifer\r\n"
          "0801 ar 432.10 DEP Milk to the co-op\r\n020110 ea 0 103 Void cheque\r\n"
          "12 al05 100 104 Loan payment\r\n");
    // With the year ending in June, the entries from July 2001 to January 2002 fall in one fiscal
    // year although the calendar year changes.
    books->FYearEndMonth = "06";
    QStringList names;
    bool missing = false;
    // The extraction has to succeed before printing; on failure the collected names are shown in
    // the message.
    ASSERT_TRUE(Bkxtrct::ExtractBooks(names, false, false, missing)) << names.join(",").toStdString();
    const QString target = folder + "Journal.txt";
    ASSERT_TRUE(BKJrnl::PrintJournal(target, false));
    const QByteArray written = KyvTest::ReadAll(target);
    const QString golden = KyvTest::SourceDir() + "/bookkeeping/tests/golden/JournalYear.txt";
    EXPECT_EQ(written, KyvTest::ReadAll(golden)) << written.toStdString();
}

// A report line from pieces: (column, text) puts text from that column;
// a negative column right-aligns text to end there.
QString Line(std::initializer_list<std::pair<int, QString>> pieces)
{
    // A piece ending at column 56 with the text "500.00" starts at 56 - 6 + 1 = 51, so the line is
    // padded to 50 characters first. Padding doesn't cut: a piece that would overlap earlier text
    // is appended straight after it.
    QString line;
    for (const auto &[column, text] : pieces) {
        const int from = column > 0 ? column : -column - int(text.size()) + 1;
        line = line.leftJustified(from - 1, QLatin1Char(' ')) + text;
    }
    return line;
}

QString SubTotal(const char *label, const char *debits, const char *credits, const char *total)
{
    // For "MTD" the label, its spaces and the 14 dots fill columns 18 to 42. The amounts are
    // right-aligned to end at 56, 67 and 79.
    return Line({{18, QString::fromLatin1(label) + " Total  " + QString(14, QChar(0x00B7))},
                 {45, "$"},
                 {-56, debits},
                 {-67, credits},
                 {-79, total}});
}

TEST_F(Journal, Cases)
{
    struct Case {
        const char *name;
        QStringList entries;
        QStringList expected;   // lines the report holds
        QStringList absent;     // lines it must not hold
    };
    // In the input lines the year stands 21 ahead, so 230701 prints as 020701, and amounts are
    // whole hundredths, so 50000 prints as 500.00. The first case adds 50000 and 2500 to 525.00.
    // In the liability case the same 100.00 is a debit for A010 and a credit for L050, yet both
    // totals print as positive.
    const Case cases[] = {
        {"opening only",
         {"230701 a020 c010 50000 YTD", "230801 a020 c010 2500 QTD"},
         {"Account  A020    Inactive Since 020801 " + QString(3, QChar(0x00B7)) + "  $     525.00"},
         {}},
        {"opening then an entry, the opening followed by its subtotal",
         {"230701 a020 c010 50000 YTD", "230810 a020 a010 1000 7 \"Heifer\""},
         {Line({{1, "020701"}, {8, "A020"}, {13, "YTD"}, {-56, "500.00"}}),
          SubTotal("MTD", "500.00", "0.00", "500.00"),
          Line({{1, "Aug 10"}, {8, "A020"}, {13, "7"}, {18, "Heifer"}, {-56, "10.00"}}),
          SubTotal("YTD", "510.00", "0.00", "510.00")},
         {}},
        {"a QTD later is an ordinary line",
         {"230710 e010 a010 1000 5", "230901 e010 a010 2000 QTD"},
         {Line({{1, "Sep 01"}, {8, "E010"}, {13, "QTD"}, {-56, "20.00"}})},
         {}},
        {"zero amount as a credit",
         {"230710 e010 a010 0 5 \"Void\""},
         {Line({{1, "Jul 10"}, {8, "E010"}, {13, "5"}, {18, "Void"}, {-67, "0.00"}})},
         {}},
        {"liability totals reversed",
         {"230710 a010 l050 10000 5"},
         {SubTotal("MTD", "0.00", "100.00", "100.00"), SubTotal("MTD", "100.00", "0.00", "100.00")},
         {}},
        {"years 04 to 05 have no year line", {"250710 e010 a010 100", "260710 e010 a010 100"}, {}, {" 2004", " 2005"}},
        {"years 03 to 05 have year lines",
         {"240710 e010 a010 100", "260710 e010 a010 100"},
         {" 2003", " 2005"},
         {}},
    };
    for (const Case &c : cases) {
        const QStringList report = Print(c.entries);
        for (const QString &line : c.expected)
            EXPECT_TRUE(Has(report, line)) << c.name << ": " << line.toStdString() << "\n"
                                           << report.join("\n").toStdString();
        for (const QString &line : c.absent)
            EXPECT_FALSE(Has(report, line)) << c.name << ": " << line.toStdString();
    }
    // Each account of a journal that spans three years starts with its year.
    const QStringList report = Print({"240710 e010 a010 100", "260710 e010 a010 100"});
    // The two entries each post to E010 and A010, so each year heads a section in both accounts:
    // two accounts give a count of two per year.
    EXPECT_EQ(report.count(" 2003"), 2);
    EXPECT_EQ(report.count(" 2005"), 2);
}

TEST_F(Journal, PlainFileHasOneHeading)
{
    QStringList entries;
    // 28 days with three accounts make 84 entries, more than the 66 lines checked below, so a
    // paged report would have to break here.
    for (int day = 1; day <= 28; ++day)
        for (const char *account : {"e010", "e020", "r010"})
            entries << QStringLiteral("2307%1 %2 a010 100 5").arg(day, 2, 10, QLatin1Char('0')).arg(account);
    const QStringList report = Print(entries);
    EXPECT_GT(report.size(), 66);
    // filter matches substrings, so this counts the lines that mention "Journal" anywhere.
    EXPECT_EQ(report.filter("Journal").size(), 1);
    EXPECT_TRUE(report.filter("Continued").isEmpty());
}

} // namespace
