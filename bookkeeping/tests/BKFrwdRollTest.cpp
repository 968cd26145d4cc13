// The roll forward on scratch copies of a client: balances at the top of the
// next month's books, the year end's budget and retained earnings, and a
// second run that replaces its own block.
#include "bookkeeping/tests/BooksFixture.h"

#include "bookkeeping/BKFrwd.h"
#include "bookkeeping/Bkxtrct.h"

namespace {

class RollForward : public BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        Write("Books.Ttl", "t1 Green Acres Farm\r\nopt 06\r\nd0 General\r\na010 Bank\r\na020 Cattle\r\n"
                           "l050 Loan from the co-op\r\nl640 Retained earnings\r\nr010 Milk sales\r\n"
                           "e010 Feed\r\n");
        ASSERT_TRUE(books->BooksCtlInit());
    }
    // Extracts the period's books and rolls them forward.
    void Roll(const QString &year, const QString &month, const QString &numericMonth)
    {
        Extract(year, month, numericMonth);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(BKFrwd::ForwardBookEntries());
    }
    void Extract(const QString &year, const QString &month, const QString &numericMonth)
    {
        books->Year = year;
        books->Month = month;
        books->NumericYear = year.right(2);
        books->NumericMonth = numericMonth;
        books->SetCurrentYear(QString());
        QStringList names;
        bool missing = false;
        const bool extracted = Bkxtrct::ExtractBooks(names, true, false, missing);
        for (const auto &e : Bkxtrct::Errors())
            ADD_FAILURE() << e.ErrorMessage.toStdString();
        ASSERT_TRUE(extracted);
    }
    QStringList Lines(const QString &name) const
    {
        QStringList lines = QString::fromUtf8(KyvTest::ReadAll(folder + name)).split("\r\n");
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    // July 2001 to January 2002 of a year ending in June; the third quarter
    // (January to March) holds the January entries.
    const QByteArray january = "* January\r\n010701 ac 1500.00 YTD Opening\r\nal05 250.00 YTD Co-op loan\r\n"
                               "011015 ea 120.50 101 Hay bales\r\n1102 ar 300 DEP Milk to the co-op\r\n"
                               "020110 ea 80 102 Oats\r\n12 ar 432.10 DEP Milk to the co-op\r\n"
                               "15 l05a 100 104 Loan payment\r\n";
};

TEST_F(RollForward, MidYearCarriesQuartersSeparately)
{
    Write("Books02.Jan", january);
    Roll("2002", "Jan", "01");
    EXPECT_EQ(Lines("Books02.Feb"), QStringList({
                                        "020115 da010     2181.60 YTD",
                                        "020115 cl050      150.00 YTD",
                                        "011102 cr010      300.00 YTD",
                                        "020112 cr010      432.10 QTD",
                                        "011015 de010      120.50 YTD",
                                        "020110 de010       80.00 QTD",
                                        "020201 aa        3264.20 BTD -END-",
                                    }));
    EXPECT_FALSE(Exists("Budgt02.Jun"));
}

TEST_F(RollForward, YearEndWritesTheBudgetAndClosesTheResult)
{
    Write("Books02.Jun", january);
    Roll("2002", "Jun", "06");
    // Revenue and expenses are not carried; the profit (732.10 - 200.50)
    // goes to retained earnings as a credit dated with the last entry read.
    EXPECT_EQ(Lines("Books02.Jul"), QStringList({
                                        "020115 da010     2181.60 YTD",
                                        "020115 cl050      150.00 YTD",
                                        "020115 cl640      531.60 YTD",
                                        "020701 aa        2863.20 BTD -END-",
                                    }));
    const QByteArray budget = KyvTest::ReadAll(folder + "Budgt02.Jun");
    const QString golden = KyvTest::SourceDir() + "/bookkeeping/tests/golden/BudgetYearEnd.txt";
    EXPECT_EQ(budget, KyvTest::ReadAll(golden)) << budget.toStdString();
}

// A year-end month whose books hold no balance brought forward: the year's
// earlier months were never rolled forward, which the roll forward says.
TEST_F(RollForward, AYearEndWithoutBroughtForwardBalancesIsNamed)
{
    const QByteArray juneOnly = "* June\r\n020603 ea 80 102 Oats\r\n12 ar 432.10 DEP Milk to the co-op\r\n";
    Write("Books02.Jun", juneOnly);
    Extract("2002", "Jun", "06");
    EXPECT_EQ(BKFrwd::YearEndWithoutEarlierMonths(),
              QStringLiteral("The books of Jun 2002 hold no balances brought forward: the earlier months of the year "
                             "were never rolled forward. The balances carried and next year's budget would hold this "
                             "month alone. Roll forward all the same?"));
    // With the balances brought forward, or in the middle of the year,
    // nothing is said.
    Write("Books02.Jun", january);
    Extract("2002", "Jun", "06");
    EXPECT_EQ(BKFrwd::YearEndWithoutEarlierMonths(), QString());
    Write("Books02.Feb", "* February\r\n020203 ea 80 102 Oats\r\n");
    Extract("2002", "Feb", "02");
    EXPECT_EQ(BKFrwd::YearEndWithoutEarlierMonths(), QString());
}

TEST_F(RollForward, WhereTheBalancesGo)
{
    struct Case {
        const char *name;
        const char *period, *month, *numeric, *bookName;
        QStringList laterBooks;
        const char *target;
    };
    const Case cases[] = {
        {"the next month", "2002", "Jan", "01", "Books02.Jan", {}, "Books02.Feb"},
        {"an entry of a later month: the month after it", "2001", "Dec", "12", "Books01.Dec", {}, "Books02.Feb"},
        {"year end, July missing: the next books that exist", "2002", "Jun", "06", "Books02.Jun",
         {"Books02.Sep"}, "Books02.Sep"},
        {"year end without later books: July", "2002", "Jun", "06", "Books02.Jun", {}, "Books02.Jul"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        Write("Books.Ttl", "t1 Green Acres Farm\r\nopt 06\r\nd0 General\r\na010 Bank\r\nl640 Retained earnings\r\n"
                           "r010 Milk sales\r\ne010 Feed\r\n");
        ASSERT_TRUE(books->BooksCtlInit());
        for (const QString &later : c.laterBooks)
            Write(later, "* to come\r\n");
        Write(c.bookName, "011201 ar 10 DEP Milk\r\n020110 ea 4 101 Oats\r\n");
        Roll(c.period, c.month, c.numeric);
        EXPECT_TRUE(Exists(c.target));
        EXPECT_TRUE(KyvTest::ReadAll(folder + c.target).contains(" BTD -END-"));
    }
}

TEST_F(RollForward, ReservedCodesAreNotCarriedAndTheControlIsAbsolute)
{
    Write("Books02.Jan", "020102 ac 20 YTD Opening\r\n05 ar 500 DEP Milk\r\n");
    Roll("2002", "Jan", "01");
    const QStringList lines = Lines("Books02.Feb");
    for (const QString &line : lines) {
        EXPECT_FALSE(line.contains("c010")) << line.toStdString();
        EXPECT_FALSE(line.contains("d010")) << line.toStdString();
    }
    // +520 and -500: the control adds their sizes.
    EXPECT_EQ(lines.last(), "020201 aa        1020.00 BTD -END-");
}

TEST_F(RollForward, SecondRunReplacesItsBlockAndKeepsTheMonthsEntries)
{
    Write("Books02.Jan", january);
    Write("Books02.Feb", "* February\r\n05 ea 12.00 105 Salt licks\r\n06 ea 3 106 Twine\r\n");
    Roll("2002", "Jan", "01");
    const QByteArray first = KyvTest::ReadAll(folder + "Books02.Feb");
    const QStringList lines = Lines("Books02.Feb");
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.mid(lines.size() - 3),
              QStringList({"* February", "05 ea 12.00 105 Salt licks", "06 ea 3 106 Twine"}));
    Roll("2002", "Jan", "01");
    const QByteArray second = KyvTest::ReadAll(folder + "Books02.Feb");
    EXPECT_EQ(second.count("BTD -END-"), 1);
    // The first entry after the block now carries the block's month.
    EXPECT_TRUE(second.contains("\r\n020205 ea 12.00 105 Salt licks\r\n")) << second.toStdString();
    Roll("2002", "Jan", "01");
    EXPECT_EQ(KyvTest::ReadAll(folder + "Books02.Feb"), second);
    EXPECT_NE(first, second);
}

// The forwarded month passes Check Entries as it was written: the block's
// single-sided lines differ by the capital the year was opened with (never
// carried), and the block is checked by its control total. Every later
// month of such a year checks clean, and a changed total is still caught.
TEST_F(RollForward, CheckEntriesReadsTheForwardedBlockAsABalance)
{
    Write("Books02.Jan", january);
    Write("Books02.Feb", "* February\r\n05 ea 12.00 105 Salt licks\r\n");
    Roll("2002", "Jan", "01");
    const QByteArray february = KyvTest::ReadAll(folder + "Books02.Feb");
    ASSERT_TRUE(february.contains("020201 aa        3264.20 BTD -END-")) << february.toStdString();
    Roll("2002", "Feb", "02");
    EXPECT_EQ(KyvTest::ReadAll(folder + "Books02.Feb"), february);
    const QByteArray march = KyvTest::ReadAll(folder + "Books02.Mar");
    EXPECT_TRUE(march.contains(" BTD -END-")) << march.toStdString();
    Roll("2002", "Mar", "03");
    EXPECT_EQ(KyvTest::ReadAll(folder + "Books02.Mar"), march);

    QByteArray changed = february;
    changed.replace("3264.20 BTD -END-", "3264.00 BTD -END-");
    Write("Books02.Feb", changed);
    books->Year = "2002";
    books->Month = "Feb";
    books->NumericMonth = "02";
    books->SetCurrentYear(QString());
    QStringList names;
    bool missing = false;
    EXPECT_FALSE(Bkxtrct::ExtractBooks(names, true, false, missing));
    const QString checked = Read("Books02.Feb");
    EXPECT_TRUE(checked.contains("*** Error Previous Batch not Balanced")) << checked.toStdString();
    EXPECT_FALSE(checked.contains("Credits/Debits")) << checked.toStdString();
}

} // namespace
