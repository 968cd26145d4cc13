// Extraction of a month's book entries: the account short forms, the
// formatted journal, the balance rules, cheque numbers and the error lines
// written into the book file.
#include "bookkeeping/tests/BooksFixture.h"

#include "bookkeeping/Bkxtrct.h"

using namespace BkRtns;

namespace {

// A client whose year ends in December, with the accounts the examples use
// in every division.
class Extraction : public BooksTest {
protected:
    // Writes a control table with divisions 0 to 8 and accounts of the types a, e, l and r, then
    // loads it. Types c and d get no accounts and division 9 no title, because cases below depend
    // on both gaps.
    void SetUp() override
    {
        BooksTest::SetUp();
        QByteArray table = "t1 Green Acres Farm\r\nopt 12\r\n";
        for (int d = 0; d <= 8; ++d)
            table += "d" + QByteArray::number(d) + " Division " + QByteArray::number(d) + "\r\n";
        // The number is padded to two digits and the division digit 0 follows, so n = 1 gives
        // "a010" and n = 12 gives "a120". A code such as a123 is not in the table, yet "ea123" is
        // expected to pass.
        for (const char *type : {"a", "e", "l", "r"})
            for (int n = 1; n <= 99; ++n)
                table += QByteArray(type) + QByteArray::number(n).rightJustified(2, '0') + "0 Account\r\n";
        Write("Books.Ttl", table);
        ASSERT_TRUE(books->BooksCtlInit());
        books->SetCurrentYear(QString());
    }

    // Runs one extraction of January 2002 over the given book lines.
    bool Extract(const QByteArray &lines, bool checkMode = true)
    {
        Write("Books02.Jan", lines);
        fileNames.clear();
        // Starts as true, so the check after the call passes only when ExtractBooks has set it to
        // false itself.
        bool missing = true;
        const bool ok = Bkxtrct::ExtractBooks(fileNames, checkMode, false, missing);
        EXPECT_FALSE(missing);
        return ok;
    }
    QStringList Journal() const { return books->FormattedJournal.ToQStringList(); }
    QStringList Book() const
    {
        return QString::fromLatin1(KyvTest::ReadAll(folder + "Books02.Jan")).split("\r\n", Qt::SkipEmptyParts);
    }

    QStringList fileNames;
};

TEST_F(Extraction, AccountShortForms)
{
    struct Case {
        const char *token;
        int error;
        const char *debit, *credit;
    };
    // Without digits an account is 010, one digit is the division of account 01 (3 gives 013), two
    // digits are the account in division 0 (12 gives 120), and three are taken as they stand. A
    // single digit on the second letter needs digits on the first: "e3a4" passes, "ea3" is error
    // 2.
    const Case cases[] = {
        {"ea123", 0, "e010", "a123"},   {"e12a", 0, "e120", "a010"},    {"ea", 0, "e010", "a010"},
        {"ea12", 0, "e010", "a120"},    {"e12a34", 0, "e120", "a340"},  {"e123a", 0, "e123", "a010"},
        {"e12a345", 0, "e120", "a345"}, {"e123a45", 0, "e123", "a450"}, {"e123a456", 0, "e123", "a456"},
        {"e3a", 0, "e013", "a010"},     {"e3a4", 0, "e013", "a014"},
        {"e3a45", 0, "e013", "a450"},   // the second code of "a9a99" keeps division 0 like the rest
        {"e3a456", 0, "e013", "a456"},  {"e12a4", 0, "e120", "a014"},   {"e123a4", 0, "e123", "a014"},
        {"EA", 0, "e010", "a010"},      {"ia", 0, "r010", "a010"},      // "i" is read as "r"
        {"cd", 0, "c010", "d010"},      {"dc", 0, "d010", "c010"},      // no table look-up
        {"de", 0, "e010", "d010"},      // "d" is always the credit
        {"ea3", 2, "", ""},             {"xa", 2, "", ""},
        {"ea5", 2, "", ""},
        {"e9a", 4, "e019", "a010"},     // division 9 has no title
        {"qa", 2, "", ""},
    };
    for (const Case &c : cases) {
        QString debit, credit;
        EXPECT_EQ(Bkxtrct::FormatAccountCodes(c.token, debit, credit), c.error) << c.token;
        // Error 2 means the token was not understood, so there are no codes to compare; error 4
        // still delivers both codes.
        if (c.error != 2) {
            EXPECT_EQ(debit, c.debit) << c.token;
            EXPECT_EQ(credit, c.credit) << c.token;
        }
    }
    QString debit, credit;
    books->AccountCodes.Clear();   // an account missing from the table
    EXPECT_EQ(Bkxtrct::FormatAccountCodes("ea", debit, credit), 3);
    EXPECT_EQ(debit, "");
}

TEST_F(Extraction, DatesReplaceTheEndOfTheCarriedDate)
{
    struct Case {
        const char *token, *carried, *expected;
    };
    // The token overwrites as many digits at the end of the carried date as it has itself: 16 over
    // 020115 gives 020116. A single digit leaves the carried date as it is, while an impossible
    // month or day, or a seventh digit, gives an empty text.
    const Case cases[] = {
        {"16", "020115", "020116"}, {"0203", "020115", "020203"}, {"030101", "020115", "030101"},
        {"5", "020115", "020115"},  {"1301", "020115", ""},       {"32", "020115", ""},
        {"00", "020115", ""},       {"1234567", "020115", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Bkxtrct::FormatDate(c.token, c.carried), c.expected) << c.token;
}

TEST_F(Extraction, EntriesBecomeTheFormattedJournal)
{
    // The second entry has just a day and takes year and month from the one before. It has no
    // cheque number, which shows as *** in the journal; the third has neither number nor text and
    // ends after its amount.
    ASSERT_TRUE(Extract("* January\r\n020115 ea 10.00 101 Rent\r\n16   ea12 5 Stamps\r\n"
                        "17 cd 100\r\n18 ea 4.00 7 Seed \"bags\" *\r\n"));
    // Amounts are in cents, so 5 becomes 500, and the year is 21 higher than in the book, 02
    // becoming 23. The closing " *" of the last line is dropped, and its inner quotes turn into
    // U+2019, as the journal puts its own quotes round the description.
    EXPECT_EQ(Journal(), QStringList({"230115 e010 a010 1000 101 \"Rent\"",
                                      "230116 e010 a120 500 *** \"Stamps\"",
                                      "230117 c010 d010 10000",
                                      "230118 e010 a010 400 7 \"Seed " + QString(QChar(0x2019)) + "bags" +
                                          QString(QChar(0x2019)) + "\""}));
    EXPECT_EQ(books->UniqueAccountCodes.ToQStringList(), QStringList({"c010", "d010", "a010", "a120", "e010"}));
    EXPECT_TRUE(fileNames.isEmpty());
}

TEST_F(Extraction, BalanceRules)
{
    struct Case {
        const char *name;
        QByteArray book;
        bool ok;
        QStringList annotated;   // the book file after a check run, when it failed
    };
    // In a split entry "de" adds to the debits and "ce" to the credits. The comment line in the
    // second case closes the split at debits 10.00 and the totals start again, so the "ce" after
    // it is reported on its own. In a batch the "aa" line holds the total: 10 + 20 agrees with 30,
    // but differs from 25 by 5.00.
    const Case cases[] = {
        {"split entry balanced", "020110 de 10\r\nce 10\r\nea 5\r\n", true, {}},
        {"comment inside a split entry",
         "020110 de 10\r\n* note\r\nce 10\r\n",
         false,
         {"020110 de 10", "*** Error Previous Credits/Debits not Balanced",
          "*** Error  Credits: 0.00 Debits: 10.00 Difference: 10.00", "* note",
          // an imbalance left at the end is reported in front of the last line
          "*** Error Previous Credits/Debits not Balanced", "*** Error  Credits: 10.00 Debits: 0.00 Difference: 10.00",
          "ce 10"}},
        {"batch balanced", "020110 ea 10\r\nea 20\r\naa 30\r\n", true, {}},
        {"batch not balanced",
         "020110 ea 10\r\nea 20\r\naa 25\r\n",
         false,
         {"020110 ea 10", "ea 20", "aa 25", "*** Error Previous Batch not Balanced",
          "*** Error Correct Batch Balance: 30.00", "*** Error Incorrect Balance:     25.00",
          "*** Error Difference:            5.00"}},
        {"tax part missing after one was given",
         "020110 ea 11.50/1.50 101 Shop\r\nea 5 Fee\r\n",
         false,
         {"020110 ea 11.50/1.50 101 Shop", "ea 5 Fee", "*** Error Missing GST Expense Entry 5"}},
        {"negative tax", "020110 ea 10/-1\r\n", false, {"020110 ea 10/-1", "*** Error Invalid Amount 10/-1"}},
        {"bad account outside the year",
         "020110 zz 10\r\n030101 ea 3\r\n",
         false,
         {"020110 zz 10", "*** Error Unknown Account Format  zz", "030101 ea 3",
          "*** Error Date Outside of Current Year 030101"}},
        {"vendor unknown", "020110 ea 10 12 Feed // #ACME\r\n", false,
         {"020110 ea 10 12 Feed // #ACME", "*** Error Vendor not found #ACME"}},
        {"bad tax text", "020110 ea 10/x\r\n", false, {"020110 ea 10/x", "*** Error Invalid GST amount x"}},
        {"bad date", "021340 ea 10\r\n", false, {"021340 ea 10", "*** Error Invalid Date Format 021340"}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Extract(c.book), c.ok) << c.name;
        if (!c.ok) {
            EXPECT_EQ(Book(), c.annotated) << c.name;
            EXPECT_EQ(fileNames, QStringList{folder + "Books02.Jan"}) << c.name;
            EXPECT_TRUE(Journal().isEmpty()) << c.name;
        }
    }
}

TEST_F(Extraction, TaxLineDebitsTheTaxAccount)
{
    ASSERT_TRUE(Extract("020110 ea 11.50/1.50 101 Shop\r\n11 ea 2/0.20 1 \"Pens\"\r\n"));
    // The first journal line carries the full 11.50 and the second moves the 1.50 of tax from the
    // expense to l910, so e010 keeps 10.00.
    EXPECT_EQ(Journal(), QStringList({"230110 e010 a010 1150 101 \"Shop\"", "230110 l910 e010 150 101 \"GST Shop\"",
                                      "230111 e010 a010 200 1 \"" + QString(QChar(0x2019)) + "Pens" +
                                          QString(QChar(0x2019)) + "\"",
                                      "230111 l910 e010 20 1 \"GST " + QString(QChar(0x2019)) + "Pens" +
                                          QString(QChar(0x2019)) + "\""}));
}

TEST_F(Extraction, OutsideCheckModeErrorsAreCountedButNotWritten)
{
    // The code "ea3" is the one fault; the second line is sound but does not reach the journal
    // either.
    const QByteArray book = "020110 ea3 10 1 Rent\r\nea 5\r\n";
    EXPECT_FALSE(Extract(book, false));
    EXPECT_EQ(books->ErrorCnt, 1);
    EXPECT_TRUE(Journal().isEmpty());
    EXPECT_EQ(KyvTest::ReadAll(folder + "Books02.Jan"), book);
}

TEST_F(Extraction, DateOutsideTheYearRestoresTheCarriedDate)
{
    EXPECT_FALSE(Extract("020110 ea 1\r\n030101 ea 2\r\nea 3\r\n", false));
    QString carried = "020110";
    qint64 batch = 0, credits = 0, debits = 0;
    QString debitTax, creditTax;
    TStringList vendors;
    const QString result = Bkxtrct::FormatItem("030101 ea 2", carried, 4, batch, credits, debits, books->StartOfYear,
                                               books->EndOfYear, debitTax, creditTax, false, vendors);
    // The line number 4 comes out as five digits behind the date. The date 030101 counts for this
    // entry alone, and the carried date goes back to 020110.
    EXPECT_EQ(result, "240101^00004 e010 a010 200");
    EXPECT_EQ(carried, "020110");
    // With YTD at the end the outside date is accepted, and it becomes the carried date for the
    // lines that follow.
    const QString toDate = Bkxtrct::FormatItem("030101 ea 2 YTD", carried, 5, batch, credits, debits,
                                               books->StartOfYear, books->EndOfYear, debitTax, creditTax, false, vendors);
    EXPECT_EQ(toDate, "240101^00005 e010 a010 200 YTD");
    EXPECT_EQ(carried, "030101");
}

TEST_F(Extraction, ChequePlaceholdersAreNumbered)
{
    Write("Cheques.Ctl", "100\r\n");
    ASSERT_TRUE(books->BooksCtlInit());
    // The control file holds the last number used, 100, so the first ## becomes 101 and the next
    // 102. The third line has no date of its own and takes the number of the line above it.
    ASSERT_TRUE(Extract("020110 ea 10 ## Rent\r\n11 e2a 3/0.30 ## Fuel\r\nea20 4/0 ## Second line\r\n"));
    const QStringList numbered = {"020110 ea 10 101 Rent", "11 e2a 3/0.30 102 Fuel", "ea20 4/0 102 Second line"};
    EXPECT_EQ(Book(), numbered);
    // The tax account takes the division of the expense, l912 beside e012. The tax of 0 on the
    // last line gives no tax entry.
    EXPECT_EQ(Journal(), QStringList({"230110 e010 a010 1000 101 \"Rent\"", "230111 e012 a010 300 102 \"Fuel\"",
                                      "230111 l912 e012 30 102 \"GST Fuel\"",
                                      "230111 e010 a200 400 102 \"Second line\""}));
    // The first line is the last number given out; the numbers handed out follow, 102 once
    // although two lines carry it.
    EXPECT_EQ(KyvTest::ReadAll(folder + "Cheques.Ctl"), "102\r\n101\r\n102\r\n");
    // The numbers are in the file now: a second run changes nothing.
    ASSERT_TRUE(books->BooksCtlInit());
    bool missing = false;
    // ExtractBooks is called directly, since Extract would write the lines with ## back over the
    // numbered book.
    ASSERT_TRUE(Bkxtrct::ExtractBooks(fileNames, true, false, missing));
    EXPECT_EQ(Book(), numbered);
    EXPECT_EQ(KyvTest::ReadAll(folder + "Cheques.Ctl"), "102\r\n101\r\n102\r\n");
}

TEST_F(Extraction, ChequeNumbersWrapAfter9999)
{
    Write("Cheques.Ctl", "9999\r\n");
    ASSERT_TRUE(books->BooksCtlInit());
    ASSERT_TRUE(Extract("020110 ea 10 ##\r\n"));
    EXPECT_EQ(Book(), QStringList({"020110 ea 10 001"}));
}

TEST_F(Extraction, OldErrorLinesAreCommentsAndQuestionLinesGo)
{
    ASSERT_TRUE(Extract("???old\r\n020110 ea 10\r\n*** Error Invalid Amount x\r\n"));
    EXPECT_EQ(Book(), QStringList({"020110 ea 10", "*** Error Invalid Amount x"}));
}

TEST_F(Extraction, UnreadableBookGivesNoFileNames)
{
    fileNames << "stale";
    bool missing = false;
    EXPECT_FALSE(Bkxtrct::ExtractBooks(fileNames, true, false, missing));
    EXPECT_TRUE(fileNames.isEmpty());
}

TEST_F(Extraction, CheckModeHandsOverToTheReconciliation)
{
    // The statement holds a charge the books do not: only check mode finds it.
    Write("Stmts02.Jan", "= 0\r\n* -END-\r\n3.00\r\n");
    EXPECT_TRUE(Extract("020110 ea 10\r\n", false));
    EXPECT_FALSE(Exists("Stmts02.Feb"));
    // The same book fails in check mode, and the name handed back is that of the statement for the
    // next month, not the book.
    EXPECT_FALSE(Extract("020110 ea 10\r\n"));
    ASSERT_EQ(fileNames.size(), 1);
    EXPECT_EQ(QFileInfo(fileNames[0]).fileName(), "Stmts02.Feb");
}

} // namespace
