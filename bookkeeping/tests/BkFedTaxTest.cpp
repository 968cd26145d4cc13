// Tax statements of the fixture client's year: the formula language of
// "TaxStmts.Ttl", the whole-dollar rounding, the lines that print only when
// they hold something, and the checks of unused and twice-used accounts.
#include "bookkeeping/tests/BooksFixture.h"

#include "bookkeeping/BkFedTax.h"
#include "bookkeeping/Bkxtrct.h"

using namespace BkRtns;

namespace {

// Lines with two digits take year and month from the line above. The tests rely on these sums: e01
// is 120.49 plus 40.00 in division 2, or 160.49; e02 is 80.00; r01 is 432.10 and r02 is 12.50.
const char *const TaxYear = "010701 ac 945.00 YTD Opening\r\n"
                         "020105 ea 120.49 101 Feed\r\n"
                         "06 e02a 80.00 102 Vet\r\n"
                         "07 e2a 40.00 103 Orchard feed\r\n"
                         "15 ar 432.10 DEP Milk\r\n"
                         "16 ar02 12.50 DEP Eggs\r\n"
                         "20 l05a 100.00 104 Loan payment\r\n";

class Tax : public BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        CopyFarm();
        Write("Books02.Jan", TaxYear);
        QStringList names;
        bool missing = false;
        // The statement works on the extracted entries, not on the books file, so the extract has
        // to succeed first. A test that changes the books must run it again.
        ASSERT_TRUE(Bkxtrct::ExtractBooks(names, false, false, missing)) << Read("Books02.Jan").toStdString();
    }
    // The statement of a control file as plain lines, and its result.
    QStringList Statement(const QByteArray &control, bool *result = nullptr)
    {
        Write("TaxStmts.Ttl", control);
        const bool ok = BkFedTax::PrintTaxStatement(folder + "Tax.txt", false);
        if (result)
            *result = ok;
        // Empty lines are dropped, so the cases can look for single lines without regard to the
        // spacing of the page.
        return Read("Tax.txt").split("\r\n", Qt::SkipEmptyParts);
    }
    // Builds a printed line of 79 columns: 60 for the text, 6 for the code, 13 for the amount.
    // Text that is too long is cut.
    static QString Line(const QString &text, const QString &code, const QString &amount)
    {
        return text.leftJustified(60, ' ', true) + code.leftJustified(6, ' ', true) + amount.rightJustified(13);
    }
};

TEST(TaxAmounts, WholeDollarsRoundedHalfUp)
{
    // Amounts are in cents. Positive values end in a blank where negative ones have the closing
    // parenthesis, so the digits line up.
    EXPECT_EQ(BkFedTax::FormatPrintAmount(1249), "12 ");
    EXPECT_EQ(BkFedTax::FormatPrintAmount(1250), "13 ");
    EXPECT_EQ(BkFedTax::FormatPrintAmount(-50), "(1)");
    // A small credit prints as a zero in parentheses, while an amount of exactly nothing prints no
    // text at all.
    EXPECT_EQ(BkFedTax::FormatPrintAmount(-49), "(0)");
    EXPECT_EQ(BkFedTax::FormatPrintAmount(0), "");
}

TEST(TaxAmounts, LinesThatPrintOnlyWithAnAmount)
{
    struct Case {
        const char *code;
        qint64 amount;
        bool skipped;
    };
    // Some codes print even at zero, others need an amount. One cent is enough for 2598, although
    // it would round to no dollars.
    const Case cases[] = {{"2599", 0, false}, {"2598", 0, true},  {"2598", 1, false}, {"1000", 0, true},
                          {"3499", 0, false}, {"8299", 0, false}, {"8298", 0, true},  {"8520", 0, true},
                          {"9367", 0, false}, {"0500", 0, false}, {"9999", 0, false}};
    for (const Case &c : cases)
        EXPECT_EQ(BkFedTax::SkipPrintLine(QString::fromLatin1(c.code), c.amount), c.skipped) << c.code;
}

TEST_F(Tax, StatementGolden)
{
    // Starts as true so that the false below must come from the call. The statement is written in
    // full even when the result is false.
    bool result = true;
    Statement("0001 \"Statement of Farming Activities\"\r\n"
              "0000 \"Income\"\r\n"
              "8299 \"Gross farm income\" r01 r02 = R\r\n"
              "9367 \"Net income\" R + e01 e02 - x99\r\n"
              "0000 \"Expenses\"\r\n"
              "8520 \"Feed\" e01\r\n"
              "8521 \"Veterinary\" e02 = Q\r\n"
              "8522 \"Fencing\" e05\r\n"
              "9999 \"Loan interest\" e02 = Z\r\n",
              &result);
    EXPECT_FALSE(result);
    const QString text = Read("Tax.txt");
    EXPECT_EQ(text, Golden("TaxStatement.txt")) << text.toStdString();
}

TEST_F(Tax, Cases)
{
    struct Case {
        const char *name;
        QByteArray control;
        QStringList lines;   // lines the statement holds
    };
    // Credits count as negative: r01 and r02 give -444.60, printed as (445). The margin is -432.10
    // less 160.49, or -592.59, printed as (593). Rounding comes after the sum, not before it.
    const Case cases[] = {
        {"the net debit totals of the major codes; a credit in parentheses",
         "8299 \"Gross farm income\" r01 r02\r\n",
         {Line("Gross farm income", "8299", "(445)")}},
        {"a variable set by one line is an operand of a later one",
         "1000 \"Feed\" e01 = E\r\n1001 \"Feed again\" E\r\n",
         {Line("Feed", "1000", "160 "), Line("Feed again", "1001", "160 ")}},
        {"four characters take one division",
         "3000 \"Orchard feed\" e012\r\n",
         {Line("Orchard feed", "3000", "40 ")}},
        {"a minus subtracts what follows",
         "5000 \"Margin\" r01 - e01\r\n",
         {Line("Margin", "5000", "(593)")}},
        {"an account used twice is named once with its count",
         "6000 \"Vet\" e02\r\n6001 \"Vet again\" e02\r\n",
         {"??? TaxCode: 6001 Account code used e020  Times: 2"}},
        {"an account no line used is named",
         "6000 \"Vet\" e02\r\n",
         {"??? Account code not used  l050 100.00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList statement = Statement(c.control);
        for (const QString &line : c.lines)
            EXPECT_TRUE(statement.contains(line)) << line.toStdString() << "\n" << statement.join("\n").toStdString();
    }
}

TEST_F(Tax, RetainedEarningsMayBeUsedTwice)
{
    Write("Books.Ttl", "t1 Farm\r\nopt 06\r\nd0 General\r\na010 Bank\r\nl640 Retained earnings\r\n");
    ASSERT_TRUE(books->BooksCtlInit());
    Write("Books02.Jan", "020105 l64a 10.00 101\r\n");
    QStringList names;
    bool missing = false;
    ASSERT_TRUE(Bkxtrct::ExtractBooks(names, false, false, missing));
    // Both accounts appear on two lines. The retained earnings l640 must pass without a message,
    // while the bank a010 is still reported with its count, so the check itself is known to work.
    const QStringList statement = Statement("1 \"Earnings\" l64 a01\r\n2 \"Earnings again\" l64 a01\r\n");
    EXPECT_FALSE(statement.join("\n").contains("l640  Times")) << statement.join("\n").toStdString();
    EXPECT_TRUE(statement.join("\n").contains("a010  Times: 2"));
}

TEST_F(Tax, WithoutControlFileNothingIsPrinted)
{
    // The missing control file is noticed before the output is created, so no empty report is left
    // behind.
    EXPECT_FALSE(BkFedTax::PrintTaxStatement(folder + "Tax.txt", false));
    EXPECT_FALSE(Exists("Tax.txt"));
}

} // namespace
