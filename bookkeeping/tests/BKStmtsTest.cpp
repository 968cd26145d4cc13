// Financial statements from the account table's layout: balance sheet,
// income statement with and without a budget, and the division summary.
#include "bookkeeping/tests/BooksFixture.h"

#include "bookkeeping/BKStmts.h"
#include "bookkeeping/Bkxtrct.h"
#include "bookkeeping/tests/RtfTextBox.h"

#include "core/KyvTypes.h"

#include <QDir>
#include <QImage>

#include <iostream>

namespace {

class Statements : public BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        Write("Books.Ttl", "t1 Green Acres Farm\r\nopt 06\r\nd0 General\r\nd2 Orchard\r\n"
                           "aa10 Current assets\r\na010 Bank\r\na020 Cattle\r\nab13 Total assets\r\n"
                           "la10 Liabilities and equity\r\nl050 Loan from the co-op\r\nl640 Retained earnings\r\n"
                           "lb13 Total liabilities and equity\r\n"
                           "ra10 Revenue\r\nr010 Milk sales\r\nr020 Fruit sales\r\nrb13 Total revenue\r\n"
                           "ea10 Expenses\r\ne010 Feed\r\ne020 Veterinary\r\neb13 Total expenses\r\n"
                           "ec09 Net income\r\n");
        ASSERT_TRUE(books->BooksCtlInit());
        books->SetCurrentYear(QString());
    }
    // The statements of a books file as a plain report.
    QByteArray Print(const QByteArray &book)
    {
        Write("Books02.Jan", book);
        QStringList names;
        bool missing = false;
        EXPECT_TRUE(Bkxtrct::ExtractBooks(names, false, false, missing)) << names.join(",").toStdString();
        const QString target = folder + "Statement.txt";
        EXPECT_TRUE(BKStmts::PrintStatement(target, false));
        return KyvTest::ReadAll(target);
    }
    void ExpectGolden(const QByteArray &written, const QString &name)
    {
        const QString golden = KyvTest::SourceDir() + "/bookkeeping/tests/golden/" + name;
        EXPECT_EQ(written, KyvTest::ReadAll(golden)) << name.toStdString() << "\n" << written.toStdString();
    }

    const QByteArray year = "010701 ac 1500.00 YTD Opening\r\nal05 250.00 YTD Co-op loan\r\n"
                            "011015 ea 120.50 101 Hay bales\r\n1102 ar 300 DEP Milk to the co-op\r\n"
                            "020110 ea 80 102 Oats\r\n12 ar 432.10 DEP Milk to the co-op\r\n"
                            "15 ea 45 103 Vet visit\r\n";
};

// The year opens against a capital account the table does not list: the
// balance sheet says by how much it does not balance, and why.
TEST_F(Statements, WithoutABudget) { ExpectGolden(Print(year), "StatementPlain.txt"); }

// An opening written against retained earnings: the sheet balances and
// says nothing more.
TEST_F(Statements, ABalancedSheetHasNoBalanceLine)
{
    QByteArray balanced = year;
    balanced.replace("010701 ac 1500.00 YTD Opening", "010701 a01l64 1500.00 YTD Opening");
    const QByteArray printed = Print(balanced);
    EXPECT_FALSE(printed.contains("Out of balance")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("Total liabilities and equity                        2236.60")) << printed.toStdString();
}

// The balance sheet names what it really lacks: an account line written
// without its division digit ("a01  Bank", as the sample client's table has
// it) prints at level 0, and a year's result that no line "l64" carries is
// part of the missing sum, said as such.
TEST_F(Statements, TheOutOfBalanceNoticeNamesWhatTheSheetLacks)
{
    const QByteArray sample = KyvTest::ReadAll(KyvTest::SourceDir() + "/bookkeeping/tests/Farm.acc/BOOKS.TTL");
    ASSERT_TRUE(sample.contains("a01  Bank\r\n"));
    QByteArray withoutResult = KyvTest::ReadAll(folder + "Books.Ttl");
    ASSERT_TRUE(withoutResult.contains("l640 Retained earnings\r\n"));
    withoutResult.replace("l640 Retained earnings\r\n", "");
    const QByteArray opening = "010701 ac 1000.00 YTD Opening\r\nal05 250.00 YTD Co-op loan\r\n"
                               "020110 ar 325 DEP Milk to the co-op\r\n";
    struct Case {
        const char *name;
        QByteArray table, book;
        QByteArray bank, notice; // notice empty: the sheet balances
    };
    const Case cases[] = {
        {"the sample client's table", sample, opening, " A01  Bank                                  1575.00\r\n",
         "*** Out of balance by 1325.00: entries on c01 and the year's result of 325.00 (a profit), on no line of the "
         "balance sheet\r\n*** The year's result shows on a line l64 (retained earnings) of the account table\r\n"},
        {"a table without retained earnings", withoutResult, opening,
         " A01  Bank                                  1575.00\r\n",
         "*** Out of balance by 1325.00: entries on c01 and the year's result of 325.00 (a profit), on no line of the "
         "balance sheet\r\n*** The year's result shows on a line l64 (retained earnings) of the account table\r\n"},
        {"only the year's result is missing", withoutResult,
         "010701 a01l05 1000.00 YTD Opening\r\n020110 ea 80 102 Oats\r\n",
         " A01  Bank                                   920.00\r\n",
         "*** Out of balance by 80.00: the year's result of 80.00 (a loss), on no line of the balance sheet\r\n"},
        {"retained earnings carry the result", KyvTest::ReadAll(folder + "Books.Ttl"),
         "010701 a01l05 1000.00 YTD Opening\r\n020110 ea 80 102 Oats\r\n",
         " A01  Bank                                   920.00\r\n", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Write("Books.Ttl", c.table);
        ASSERT_TRUE(books->BooksCtlInit());
        books->SetCurrentYear(QString());
        const QByteArray printed = Print(c.book);
        EXPECT_TRUE(printed.contains(c.bank)) << printed.toStdString();
        if (c.notice.isEmpty())
            EXPECT_FALSE(printed.contains("Out of balance")) << printed.toStdString();
        else
            EXPECT_TRUE(printed.contains(c.notice)) << printed.toStdString();
    }
}

TEST_F(Statements, AnnualBudget)
{
    Write("Budgt01.Jun", "YTD\r\n* feed and milk for the year\r\nr010 -1200\r\ne010 480.00\r\ne020 x\r\n");
    ExpectGolden(Print(year), "StatementAnnualBudget.txt");
}

TEST_F(Statements, MonthlyBudget)
{
    Write("Budgt01.Jun", "P Year\r\nr010 -100 -200 -300 -400 -500 -600 -700 -800 -900 -1000 -1100 -1200\r\n"
                         "e010 10 20 30 40 50 60 70 80 90 100 110 120\r\n");
    ExpectGolden(Print(year), "StatementMonthlyBudget.txt");
}

TEST_F(Statements, DivisionSummary)
{
    ExpectGolden(Print(year + "16 e2a 30 104 Pruning\r\n"), "StatementDivisions.txt");
}

// A subtotal at level 0 can collect nothing (the accounts' level-0 totals are
// cleared as they are added): the table's load says so, naming the line, and
// the same table at level 3 gives the total.
TEST_F(Statements, ASubtotalAtLevelZeroIsReportedWhenTheTableLoads)
{
    // The fixture's table with its assets' subtotal at level 0.
    QByteArray table = KyvTest::ReadAll(folder + "Books.Ttl");
    ASSERT_TRUE(table.contains("ab13 Total assets"));
    table.replace("ab13 Total assets", "ab10 Total assets");
    Write("Books.Ttl", table);
    const size_t shownBefore = dialogs->Shown().size();
    ASSERT_TRUE(books->BooksCtlInit());
    ASSERT_EQ(dialogs->Shown().size(), shownBefore + 1);
    const QString report = dialogs->Shown().back().Text;
    EXPECT_TRUE(report.contains(folder + "Books.Ttl line 8: a subtotal at level 0 collects nothing"))
        << report.toStdString();
    EXPECT_TRUE(report.contains("\"ab10 Total assets\"")) << report.toStdString();
    books->SetCurrentYear(QString());
    const QByteArray level0 = Print(year);
    EXPECT_TRUE(level0.contains("      Total assets                             0.00\r\n")) << level0.toStdString();

    table.replace("ab10 Total assets", "ab13 Total assets");
    Write("Books.Ttl", table);
    ASSERT_TRUE(books->BooksCtlInit());
    EXPECT_EQ(dialogs->Shown().size(), shownBefore + 1);
    books->SetCurrentYear(QString());
    const QByteArray level3Printed = Print(year);
    EXPECT_TRUE(level3Printed.contains("Total assets                                        2236.60"))
        << level3Printed.toStdString();
}

// Statemnt.Rtf as the program shows it, in its own text box; the picture is
// left in the build tree for a look at the columns and the underlines.
TEST_F(Statements, RtfStatementInTheTextBox)
{
    const TOpt saved = KyvTypes::Opt;
    KyvTypes::Opt = TOpt();
    KyvTypes::Opt.FontName = "DejaVu Sans";
    KyvTypes::Opt.SetFontSize(12);
    KyvTypes::Opt.PrinterFontName = "DejaVu Serif";
    KyvTypes::Opt.StandardMenuFixedFont = "DejaVu Sans Mono";
    Write("Budgt01.Jun", "YTD\r\nr010 -1200\r\ne010 480.00\r\n");
    Write("Books02.Jan", year + "16 e2a 30 104 Pruning\r\n");
    QStringList names;
    bool missing = false;
    ASSERT_TRUE(Bkxtrct::ExtractBooks(names, false, false, missing));
    const QString rtf = folder + "Statemnt.Rtf";
    ASSERT_TRUE(BKStmts::PrintStatement(rtf, true));
    QWidget owner;
    TRichBox *box = ShowRtfInTextBox(owner, rtf, 1100, 1400);
    ASSERT_NE(box, nullptr);
    QString shown;
    for (int i = 0; i <= box->HighTokenControl(); ++i)
        shown += box->TokenText(i);
    for (const char *text : {"Green Acres Farm", "Balance  Sheet", "Income  Statement", "Division  Summary", "Orchard"})
        EXPECT_TRUE(shown.contains(QLatin1String(text))) << text << "\n" << shown.toStdString();
    const QString picture = KyvTest::BinaryDir() + "/bookkeeping/pictures";
    QDir().mkpath(picture);
    const QImage canvas = box->Canvas();
    ASSERT_TRUE(canvas.save(picture + "/Statemnt.png"));
    std::cout << "picture: " << (picture + "/Statemnt.png").toStdString() << "\n";
    KyvTypes::Opt = saved;
}

TEST(StatementFigures, FormatAmount)
{
    struct Case {
        const char *code;
        bool dollar;
        qint64 cents;
        const char *expected;
    };
    const Case cases[] = {
        {"a010", false, 123456, "1234.56 "}, {"a010", true, 123456, "$1234.56 "}, {"a010", false, -1200, "(12.00)"},
        {"a010", true, -1200, "($12.00)"},   {"l050", false, -1200, "12.00 "},    {"r010", true, 500, "($5.00)"},
        {"e010", false, 0, "0.00 "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BKStmts::FormatAmount(c.code, c.dollar, c.cents), c.expected) << c.code << " " << c.cents;
}

TEST(StatementFigures, AdjustTotals)
{
    std::array<qint64, 10> totals{};
    BKStmts::AdjustTotals(0, totals, 100);
    BKStmts::AdjustTotals(0, totals, 50);
    EXPECT_EQ(BKStmts::AdjustTotals(3, totals, 0), 150);   // both account lines
    BKStmts::AdjustTotals(0, totals, 7);
    EXPECT_EQ(BKStmts::AdjustTotals(3, totals, 0), 7);     // only what came since
    EXPECT_EQ(BKStmts::AdjustTotals(9, totals, 0), 157);   // the grand total keeps everything
}

TEST_F(Statements, BudgetTotals)
{
    books->NumericMonth = "01";   // the seventh month of a year ending in June
    struct Case {
        const char *name;
        QStringList budget;
        qint64 expected;
    };
    const Case cases[] = {
        {"annual, pro rata and truncated", {"YTD", "e010 100.01"}, 10001 * 7 / 12},
        {"annual, two divisions in range", {"Budget YTD", "e010 120", "e012 240"}, 36000 * 7 / 12},
        {"monthly by the fiscal month", {"P Year", "e010 1 2 3 4 5 6 7.50 8"}, 750},
        {"Prev. YTD reads by month", {"Prev. YTD", "e010 1 2 3 4 5 6 7 8"}, 700},
        {"no figure: the year to date", {"P Year", "e010 1 2 3 4 5 6 lots"}, 999},
        {"annual, no figure: the year to date pro rata", {"YTD", "e010 lots"}, 999 * 7 / 12},
        {"accounts outside the range", {"YTD", "e020 1200"}, 0},
    };
    for (const Case &c : cases) {
        qint64 budget = -1;
        BKStmts::GetBudgetTotals("e010", "e019", budget, 999, c.budget);
        EXPECT_EQ(budget, c.expected) << c.name;
    }
}

} // namespace
