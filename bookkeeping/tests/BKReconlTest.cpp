// The bank reconciliation on the fixture client "Farm.acc": a month's books
// and statement files, checked through the extraction's check mode, and the
// carried block it writes at the top of next month's statement.
#include "bookkeeping/tests/BooksFixture.h"

#include "bookkeeping/BKReconl.h"
#include "bookkeeping/Bkxtrct.h"
#include "core/StrngLstFiles.h"

using namespace BkRtns;

namespace {

// Year-end June; the bank account held 945.00 in the books at the start of
// the month, and its December statement left cheques 098 and 099 open.
const char *const JanuaryBooks = "* January\r\n"
                                 "010701 ac 945.00 YTD Opening balance\r\n"
                                 "020105 ea 120.50 101 Feed store\r\n"
                                 "08 ea 80.00 102 Hay\r\n"
                                 "08 ea 80.00 103 Hay\r\n"
                                 "15 ar 432.10 DEP Milk cheque\r\n"
                                 "20 ea 0 104 Void\r\n";
// The lines above "* -END-" are December's leftovers: 1100.00 at the bank less the open 100.00 and
// 55.00 gives the 945.00 the books start with. January then runs 1100.00 - 300.50 + 432.10 =
// 1231.60. The 55.00 cheque and one of the two 80.00 cheques do not appear, and 1231.60 - 55.00 -
// 80.00 = 1096.60 is the books' closing balance too. Both texts must end in a line break, because
// later tests append entries to them.
const char *const JanuaryStatement = "* Carried from December\r\n"
                                     "  100.00 099\r\n"
                                     "   55.00 098\r\n"
                                     "=   1100.00\r\n"
                                     "* -END-\r\n"
                                     "* January statement\r\n"
                                     "100.00 120.50 80.00 * cheques\r\n"
                                     "- 432.10\r\n"
                                     "= 1231.60\r\n";

// Each test writes the month's books and statement into the client folder, runs Check() and then
// compares the files on disk. The signs follow the cheques: a cheque is a positive figure that
// lowers the bank balance, a deposit or refund a negative one that raises it.
class Reconcile : public BooksTest {
protected:
    void SetUp() override
    {
        // The base fixture has to be set up before the client's files are copied and the tests
        // write over them.
        BooksTest::SetUp();
        CopyFarm();
    }
    // Check Entries of January; the files it names.
    bool Check(QStringList &names)
    {
        bool missing = false;
        // The second argument turns on the check; the statement tests pass false there to extract
        // for printing. The missing flag is needed for the call but no test here looks at it.
        return Bkxtrct::ExtractBooks(names, true, false, missing);
    }
    // The carried block of February's statement: its lines up to "* -END-".
    QStringList Carried()
    {
        QStringList block;
        // Reading stops before the end line, so February's own figures stay out of the block. If
        // there is no end line, the whole file comes back.
        for (const QString &line : Read("Stmts02.Feb").split("\r\n")) {
            if (line == "* -END-")
                break;
            block << line;
        }
        return block;
    }
};

// A check rewrites files that it will read again, so it has to be repeatable: the second run must
// neither carry an item twice nor stack up another block.
TEST_F(Reconcile, MonthGoldenAndASecondCheckChangesNothing)
{
    Write("Books02.Jan", JanuaryBooks);
    Write("Stmts02.Jan", JanuaryStatement);
    // February already holds a figure of its own below the end line; the golden file shows what
    // becomes of it when the carried block is put in above.
    Write("Stmts02.Feb", "* -END-\r\n* February statement\r\n12.00\r\n");
    QStringList names;
    ASSERT_TRUE(Check(names)) << names.join(",").toStdString() << Read("Stmts02.Feb").toStdString();
    EXPECT_TRUE(names.isEmpty());
    const QString current = Read("Stmts02.Jan");
    const QString next = Read("Stmts02.Feb");
    EXPECT_EQ(current, Golden("ReconcileJan.txt")) << current.toStdString();
    EXPECT_EQ(next, Golden("ReconcileFeb.txt")) << next.toStdString();
    ASSERT_TRUE(Check(names));
    EXPECT_EQ(Read("Stmts02.Jan"), current);
    EXPECT_EQ(Read("Stmts02.Feb"), next);
}

// The bank stands at 1231.60 - 4.00 = 1227.60. The unmatched 4.00 is carried like an open cheque
// and so comes off a second time: 1227.60 - 55.00 - 80.00 - 4.00 = 1088.60 against 1096.60 in the
// books. The difference of 8.00 is therefore twice the charge, and the hint about a reversed entry
// names half of it, 4.00.
TEST_F(Reconcile, BooksAndBankThatDisagreeNameNextStatement)
{
    // A bank charge the books do not hold.
    Write("Books02.Jan", JanuaryBooks);
    // The charge follows the last "=" figure, so no written balance in January contradicts it and
    // the fault shows only against the books.
    Write("Stmts02.Jan", QByteArray(JanuaryStatement) + "4.00 * charge\r\n");
    QStringList names;
    EXPECT_FALSE(Check(names));
    ASSERT_EQ(names.size(), 1);
    // The error lines go into the carried block, so the file named is February's statement and not
    // January's.
    EXPECT_EQ(QFileInfo(names[0]).fileName(), "Stmts02.Feb");
    const QStringList block = Carried();
    EXPECT_TRUE(block.contains("*** Error  Balance Error: 8.00")) << block.join("\n").toStdString();
    EXPECT_TRUE(block.contains("*** Error Item may be written at r44a instead of ar44; Amount: 4.00"));
    EXPECT_TRUE(block.contains("         4.00 STMT"));
}

TEST_F(Reconcile, Cases)
{
    struct Case {
        const char *name;
        const char *books;
        const char *statement;
        // February's block without its comment lines, but with its closing
        // and book balances and any error line: a row whose month does not
        // balance says so.
        QStringList carried;
    };
    // In each row the "=" line is the bank's balance, and taking off the carried items gives the
    // closing balance, which should equal the book balance. With two cheques of 9.00 and one on
    // the statement: 100.00 - 9.00 = 91.00, less the carried 9.00 gives 82.00. A carried deposit
    // works the other way: 50.00 - (-50.00) = 100.00.
    const Case cases[] = {
        {"a carried cheque on the statement goes, one that is not stays",
         "010701 ac 945.00 YTD\r\n",
         "100.00 099\r\n55.00 098\r\n= 1100.00\r\n* -END-\r\n100.00\r\n",
         {"        55.00 098 * Last Month Entry", "=      1000.00",
          "* Closing   Balance        945.00", "* Book      Balance        945.00"}},
        {"a statement item without a book entry is carried as STMT and the month does not balance",
         "010701 ac 100.00 YTD\r\n",
         "= 100.00\r\n* -END-\r\n7.25\r\n",
         {"         7.25 STMT", "=        92.75",
          "* Closing   Balance         85.50", "* Book      Balance        100.00",
          "*** Error  Balance Error: 14.50", "*** Error Item may be written at r44a instead of ar44; Amount: 7.25"}},
        {"a statement item with its book entry clears",
         "010701 ac 100.00 YTD\r\n020110 ea 7.25 105\r\n",
         "= 100.00\r\n* -END-\r\n7.25\r\n",
         {"=        92.75", "* Closing   Balance         92.75", "* Book      Balance         92.75"}},
        {"two equal cheques against one statement figure: one is carried",
         "010701 ac 100.00 YTD\r\n020110 ea 9.00 105\r\n11 ea 9.00 106\r\n",
         "= 100.00\r\n* -END-\r\n9.00\r\n",
         {"          9.00 106", "=        91.00",
          "* Closing   Balance         82.00", "* Book      Balance         82.00"}},
        {"a minus with a blank is a deposit",
         "010701 ac 100.00 YTD\r\n020110 ar 20.00 DEP\r\n",
         "= 100.00\r\n* -END-\r\n- 20.00 = 120.00\r\n",
         {"=       120.00", "* Closing   Balance        120.00", "* Book      Balance        120.00"}},
        {"a refund entered as a negative amount clears its statement figure",
         "010701 ac 100.00 YTD\r\n020110 ea -20.50 RFD\r\n",
         "= 100.00\r\n* -END-\r\n- 20.50 = 120.50\r\n",
         {"=       120.50", "* Closing   Balance        120.50", "* Book      Balance        120.50"}},
        {"a refund without its statement figure is carried on its side",
         "010701 ac 100.00 YTD\r\n020110 ea -20.50 RFD\r\n",
         "= 100.00\r\n* -END-\r\n",
         {"        -20.50 RFD", "=       100.00",
          "* Closing   Balance        120.50", "* Book      Balance        120.50"}},
        {"a deposit and a cheque of one figure, only the cheque on the statement: the deposit is carried",
         "010701 ac 100.00 YTD\r\n020110 ar 50.00 DEP\r\n020111 ea 50.00 108\r\n",
         "= 100.00\r\n* -END-\r\n50.00 = 50.00\r\n",
         {"        -50.00 DEP", "=        50.00",
          "* Closing   Balance        100.00", "* Book      Balance        100.00"}},
        {"a refund of -20.50 and a cheque of 20.50, only the cheque on the statement: the refund is carried",
         "010701 ac 100.00 YTD\r\n020110 ea -20.50 RFD\r\n020111 ea 20.50 109\r\n",
         "= 100.00\r\n* -END-\r\n20.50 = 79.50\r\n",
         {"        -20.50 RFD", "=        79.50",
          "* Closing   Balance        100.00", "* Book      Balance        100.00"}},
        {"a zero amount takes no part",
         "010701 ac 100.00 YTD\r\n020111 ea 0 107\r\n",
         "= 100.00\r\n* -END-\r\n",
         {"=       100.00", "* Closing   Balance        100.00", "* Book      Balance        100.00"}},
        {"without an end line the whole file is the statement, from zero",
         "020110 ar 20.00 DEP\r\n",
         "-20\r\n",
         {"=        20.00", "* Closing   Balance         20.00", "* Book      Balance         20.00"}},
        {"figures without a point are whole dollars",
         "010701 ac 100.00 YTD\r\n020110 ea 12.00 105\r\n",
         "= 100\r\n* -END-\r\n12 = 88\r\n",
         {"=        88.00", "* Closing   Balance         88.00", "* Book      Balance         88.00"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one folder, so February is removed first; what Carried() returns then
        // comes from this row's check and not from the row before.
        QFile::remove(folder + "Stmts02.Feb");
        Write("Books02.Jan", c.books);
        Write("Stmts02.Jan", c.statement);
        QStringList names;
        // The result is not tested, because one row is meant not to balance; its error lines in
        // the expected block show that instead.
        Check(names);
        QStringList block;
        // Error lines begin with an asterisk as well, so they need their own test to get past the
        // comment filter. The comparison below is exact, which makes the order of the lines and
        // the padding of the amounts part of what is checked.
        for (const QString &line : Carried())
            if (!line.startsWith("*") || line.startsWith("* Closing") || line.startsWith("* Book") || line.startsWith("***"))
                block << line;
        EXPECT_EQ(block, c.carried) << Read("Stmts02.Feb").toStdString();
    }
}

// A deposit and a cheque of the same figure with only the cheque on the
// statement: the month balances, with the deposit outstanding.
TEST_F(Reconcile, ADepositAndAChequeOfOneFigureBalance)
{
    // The two entries cancel in the books, which still close at 1096.60. The bank has paid the
    // cheque only, 1231.60 - 50.00 = 1181.60, and 1181.60 - 55.00 - 80.00 + 50.00 gives 1096.60
    // again. Matching by size without the sign could clear the deposit and leave the cheque open.
    Write("Books02.Jan", QByteArray(JanuaryBooks) + "25 ar 50.00 DEP Calf sale\r\n26 ea 50.00 105 Vet\r\n");
    Write("Stmts02.Jan", QByteArray(JanuaryStatement) + "50.00 = 1181.60\r\n");
    QStringList names;
    EXPECT_TRUE(Check(names)) << names.join(",").toStdString() << Read("Stmts02.Feb").toStdString();
    const QStringList block = Carried();
    EXPECT_FALSE(block.join("\n").contains("Error")) << block.join("\n").toStdString();
    EXPECT_TRUE(block.contains("        -50.00 DEP")) << block.join("\n").toStdString();
    EXPECT_FALSE(block.join("\n").contains("105")) << block.join("\n").toStdString();
    // The carried item keeps its minus, but the sum of deposits is printed without one.
    EXPECT_TRUE(block.contains("* Sum of Deposits           50.00")) << block.join("\n").toStdString();
}

// A supplier's refund typed into the books as a negative cheque and shown on
// the statement as a deposit: the month balances and nothing is carried.
TEST_F(Reconcile, ARefundBalancesTheMonth)
{
    // The refund raises both sides by 20.50: the bank to 1231.60 + 20.50 = 1252.10 and the books
    // to 1096.60 + 20.50 = 1117.10.
    Write("Books02.Jan", QByteArray(JanuaryBooks) + "22 ea -20.50 RFD Feed store refund\r\n");
    Write("Stmts02.Jan", QByteArray(JanuaryStatement) + "-20.50 = 1252.10\r\n");
    QStringList names;
    EXPECT_TRUE(Check(names)) << names.join(",").toStdString() << Read("Stmts02.Feb").toStdString();
    EXPECT_TRUE(names.isEmpty());
    const QStringList block = Carried();
    // The 55.00 cheque and one of 80.00 are still open, so the block is not empty; the test looks
    // for the refund under its reference and for an unmatched statement figure marked STMT.
    EXPECT_FALSE(block.join("\n").contains("RFD")) << block.join("\n").toStdString();
    EXPECT_FALSE(block.join("\n").contains("STMT")) << block.join("\n").toStdString();
    EXPECT_FALSE(block.join("\n").contains("Error")) << block.join("\n").toStdString();
    EXPECT_TRUE(block.contains("* Sum of Deposits            0.00")) << block.join("\n").toStdString();
}

TEST_F(Reconcile, StatementFaultsAreWrittenIntoIt)
{
    // The statement's first balance should be 100.00 - 10.00 = 90.00, so the 95.00 is off by 5.00.
    // From there 95.00 - 5.00 = 90.00 agrees with the next balance, which is why only one balance
    // error is expected.
    Write("Books02.Jan", "010701 ac 100.00 YTD\r\n020110 ea 10.00 105\r\n");
    // A wrong balance is corrected and reading goes on from it; a figure that
    // is no amount ends the statement part.
    Write("Stmts02.Jan", "= 100.00\r\n* -END-\r\n10.00 = 95.00\r\n5.00 = 90.00\r\n12.5x 3.00\r\n");
    QStringList names;
    EXPECT_FALSE(Check(names));
    EXPECT_TRUE(names.contains(folder + "Stmts02.Jan")) << names.join(",").toStdString();
    // An error line goes directly below the line it concerns, and the user's own figures stay
    // uncorrected.
    EXPECT_EQ(Read("Stmts02.Jan"), "= 100.00\r\n* -END-\r\n10.00 = 95.00\r\n"
                                   "*** Error  Balance Error Correct Amount: 90.00 Difference of 5.00\r\n"
                                   "5.00 = 90.00\r\n12.5x 3.00\r\n*** Error  Invalid Number 12.5x\r\n");
}

// A deposit typed "- 20.00" is read as -20.00 and stays as the user wrote it;
// an error line goes in after it without touching it.
TEST_F(Reconcile, TheStatementKeepsItsLinesAsWritten)
{
    struct Case {
        const char *name;
        QByteArray statement, afterCheck;
    };
    const Case cases[] = {
        {"a deposit written with a blank after its minus",
         "= 100.00\r\n* -END-\r\n- 20.00 = 120.00\r\n-   7.50  * refund\r\n= 127.50\r\n",
         "= 100.00\r\n* -END-\r\n- 20.00 = 120.00\r\n-   7.50  * refund\r\n= 127.50\r\n"},
        {"a wrong balance after it",
         "= 100.00\r\n* -END-\r\n- 20.00 = 125.00\r\n-   7.50  * refund\r\n= 132.50\r\n",
         "= 100.00\r\n* -END-\r\n- 20.00 = 125.00\r\n"
         "*** Error  Balance Error Correct Amount: 120.00 Difference of 5.00\r\n"
         "-   7.50  * refund\r\n= 132.50\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(folder + "Stmts02.Feb");
        // The deposit and the refund match both statement figures in either row, so the rows
        // differ only in their written balances.
        Write("Books02.Jan", "010701 ac 100.00 YTD\r\n020110 ar 20.00 DEP\r\n11 ea -7.50 RFD\r\n");
        Write("Stmts02.Jan", c.statement);
        QStringList names;
        // The second row holds a wrong balance, so the result is left alone and only the text of
        // the statement is compared.
        Check(names);
        EXPECT_EQ(Read("Stmts02.Jan"), QString::fromUtf8(c.afterCheck));
    }
}

TEST_F(Reconcile, OtherAccountsHaveTheirOwnFiles)
{
    Write("Books.Ttl", "t1 Farm\r\nopt 06\r\nd0 General\r\na010 Bank\r\na020 Savings\r\ne010 Feed\r\nc010 Capital\r\n");
    // The account table was just rewritten, so it has to be loaded again before entries can use
    // a02.
    ASSERT_TRUE(books->BooksCtlInit());
    Write("Books02.Jan", "010701 a02c 500.00 YTD\r\n020110 e01a02 10.00 CHG\r\n");
    Write("Stm02A02.Jan", "= 500.00\r\n* -END-\r\n10.00\r\n");
    QStringList names;
    EXPECT_TRUE(Check(names)) << Read("Stm02A02.Feb").toStdString();
    // The only cheque has cleared, so no item comes before the balance of 500.00 - 10.00 = 490.00
    // and the block opens with it.
    EXPECT_TRUE(Read("Stm02A02.Feb").startsWith("=       490.00\r\n"));
    // No entry touches the bank account a01, and the check must not create a statement for it.
    EXPECT_FALSE(Exists("Stmts02.Feb"));
}

TEST_F(Reconcile, GetNextNumberSkipsCommentsAndStopsAtTheEnd)
{
    TStringList lines;
    lines.SetLines({"* heading", "1.00 * note 9.99", "", "= 2.00"});
    int errors = 0;
    int line = 0;
    int token = 0;
    QStringList figures;
    // The call moves line and token forward itself, so both must keep their values between calls;
    // an empty string marks the end. The 9.99 is skipped because an asterisk turns the rest of its
    // line into a comment, and "=" comes back as a token of its own.
    for (QString figure; !(figure = BKReconl::GetNextNumber(lines, errors, line, token)).isEmpty();)
        figures << figure;
    EXPECT_EQ(figures, QStringList({"1.00", "=", "2.00"}));
    EXPECT_EQ(errors, 0);
}

} // namespace
