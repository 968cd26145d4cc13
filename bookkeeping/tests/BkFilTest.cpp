// The account table and the books control object, on a copy of the client
// folder "Farm.acc" (its files named in mixed case) and damaged copies of it.
#include "bookkeeping/tests/BooksFixture.h"

#include "core/StrngLstFiles.h"

#include <QRandomGenerator>

using namespace BkFil;

namespace {

class FarmBooks : public BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        const QString fixture = KyvTest::SourceDir() + "/bookkeeping/tests/Farm.acc/";
        for (const QString &name : QDir(fixture).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(fixture + name, folder + name)) << name.toStdString();
        table = KyvTest::ReadAll(folder + "BOOKS.TTL");
        ASSERT_FALSE(table.isEmpty());
    }

    // The texts of the boxes shown so far.
    QStringList Reports()
    {
        QStringList texts;
        for (const Platform::TDialogRequest &request : dialogs->Shown())
            texts << request.Text;
        return texts;
    }

    QByteArray table;
};

TEST_F(FarmBooks, LoadsTheAccountTableAndChequeNumber)
{
    ASSERT_TRUE(books->BooksCtlInit());
    EXPECT_TRUE(Reports().isEmpty()) << Reports().join("\n").toStdString();
    EXPECT_EQ(books->FTitle, " Green Acres Farm") << "kept as read, leading blank included";
    EXPECT_EQ(books->FYearEndMonth, "06");
    EXPECT_EQ(books->GetMonthOfGetYearEnd(), "06");
    EXPECT_EQ(books->DivisionTitle[0], "General");
    EXPECT_EQ(books->DivisionTitle[1], "Farm");
    EXPECT_EQ(books->DivisionTitle[2], "Orchard");
    EXPECT_EQ(books->DivisionTitle[3], "");
    EXPECT_EQ(books->AccountCodes.ToQStringList(),
              QStringList({"a01 Bank", "a02 Cattle", "e01 Feed", "e02 Veterinary", "l05 Loan from the co-op",
                           "r01 Milk sales", "r02 Egg sales"}));
    EXPECT_EQ(books->AccountControlFile.Count(), 16) << "the opt, t1 and d lines are taken out";
    EXPECT_EQ(books->AccountControlFile[0], "* The balance sheet");
    EXPECT_EQ(books->GetAccountControlFileCode(1), "aa10");
    EXPECT_EQ(books->GetAccountControlFileTitle(1), "Assets");
    EXPECT_EQ(books->GetAccountControlFileCode(2), "a01 ");
    EXPECT_EQ(books->GetAccountControlFileCode(99), "");
    EXPECT_EQ(books->NextChequeNumberAvailable, 105);
    EXPECT_EQ(books->ChequeControl.Count(), 3);
    EXPECT_EQ(BkRtns::GetDivisionTitle("e021"), "Farm");
    EXPECT_EQ(BkRtns::GetDivisionTitle("e02"), "General");
}

TEST_F(FarmBooks, AccountCodesAndTitles)
{
    ASSERT_TRUE(books->BooksCtlInit());
    EXPECT_EQ(books->FindAccountCode("a015"), 0) << "same major code as a01";
    EXPECT_EQ(books->GetAccountTitle("a010"), "Bank");
    EXPECT_EQ(books->GetAccountTitle("x010"), "???");
    EXPECT_EQ(books->GetAccountCode(4), "l05");
    EXPECT_EQ(books->GetAccountCodeTitle(4), "Loan from the co-op");
    EXPECT_EQ(books->GetAccountCodeTitle(40), "");
    EXPECT_EQ(books->GetRetainedEarningIndex(), 0);
    struct Case {
        QString code;
        bool format, valid, division;
    };
    const Case cases[] = {
        {"a010", true, true, true},   {"a011", true, true, true},   {"a013", true, true, false},
        {"c010", true, true, true},   {"d010", true, true, true},   {"c020", true, false, true},
        {"x010", false, false, true}, {"a1b0", false, false, true}, {"a01x", false, false, false},
        {"a01", true, true, true},    {"a", false, false, true},    {"", false, false, true},
        {"A010", false, false, true}, {"e0201", true, true, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(IsAccountCodeFormat(c.code), c.format) << c.code.toStdString();
        EXPECT_EQ(books->IsValidAccountCode(c.code), c.valid) << c.code.toStdString();
        EXPECT_EQ(books->IsValidDivision(c.code), c.division) << c.code.toStdString();
    }
    EXPECT_EQ(GetAccountType(""), " ");
    EXPECT_EQ(GetAccountType("e010"), "e");
    EXPECT_EQ(GetMajorCode("e010"), "e01");
    EXPECT_EQ(GetAccountSubType("e0105"), "010");
    EXPECT_EQ(GetDivisionCode("e01"), '0');
    EXPECT_EQ(GetDivisionCode("e01 "), '0');
    EXPECT_EQ(GetDivisionCode("e017"), '7');
    EXPECT_EQ(SetDivisionCode("e010", '3'), "e013");
}

TEST_F(FarmBooks, OneTitlePerMajorCodeWhateverTheSpacing)
{
    Write("BOOKS.TTL", "opt 12\r\na010 Bank \r\na01  Bank\r\n  e020   Feed and  hay  \r\n");
    ASSERT_TRUE(books->BooksCtlInit());
    EXPECT_EQ(books->AccountCodes.ToQStringList(), QStringList({"a01 Bank", "a01 Bank", "e02 Feed and  hay"}));
    EXPECT_EQ(books->FindAccountCode("a015"), 0);
    EXPECT_EQ(books->GetAccountTitle("e021"), "Feed and  hay");
}

TEST(BkFil, StatementLayoutCodes)
{
    struct Case {
        QString code;
        QChar stmt;
        int format, blankLines, level;
    };
    const Case cases[] = {
        {"aa10", 'a', 0, 1, 0}, {"ab23", 'b', 1, 2, 3}, {"rc09", 'c', 2, 0, 9}, {"r010", '0', 4, 1, 0},
        {"rz  ", 'z', 3, -1, -1}, {"aax0", 'a', 0, -1, 0}, {"a", ' ', 3, -1, -1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(GetStmtCode(c.code), c.stmt) << c.code.toStdString();
        EXPECT_EQ(GetStmtFormatCode(c.code), c.format) << c.code.toStdString();
        EXPECT_EQ(GetStmtBlankLines(c.code), c.blankLines) << c.code.toStdString();
        EXPECT_EQ(GetStmtLevelNo(c.code), c.level) << c.code.toStdString();
    }
}

TEST_F(FarmBooks, FiscalYearFromTheYearEnd)
{
    struct Case {
        QString yearEnd, year, month, start, end;
    };
    const Case cases[] = {
        {"06", "02", "03", "220701", "230631"},   // external 010701 to 020631
        {"06", "02", "09", "230701", "240631"},
        {"06", "02", "06", "220701", "230631"},
        {"06", "02", "07", "230701", "240631"},
        {"12", "02", "03", "230101", "231231"},
        {"11", "02", "12", "231201", "241131"},
        {"06", "99", "09", "200701", "210631"},   // a fiscal year across 1999/2000
        {"06", "00", "01", "200701", "210631"},
    };
    for (const Case &c : cases) {
        books->FYearEndMonth = c.yearEnd;
        books->NumericYear = c.year;
        books->NumericMonth = c.month;
        books->SetCurrentYear("ignored");
        EXPECT_EQ(books->StartOfYear, c.start) << c.yearEnd.toStdString() << " " << c.year.toStdString() << c.month.toStdString();
        EXPECT_EQ(books->EndOfYear, c.end) << c.yearEnd.toStdString() << " " << c.year.toStdString() << c.month.toStdString();
    }
}

TEST_F(FarmBooks, AccountingDateIsTheMonthsLastDay)
{
    struct Case {
        QString year, month, date;
    };
    const Case cases[] = {
        {"00", "02", "Tue, February 29, 2000"}, {"02", "02", "Thu, February 28, 2002"},
        {"02", "01", "Thu, January 31, 2002"},  {"85", "04", "Tue, April 30, 1985"},
        {"78", "12", "Sat, December 31, 2078"}, {"xx", "01", ""}, {"02", "13", ""},
    };
    for (const Case &c : cases) {
        books->NumericYear = c.year;
        books->NumericMonth = c.month;
        EXPECT_EQ(books->GetAccountingDate(), c.date) << c.year.toStdString() << c.month.toStdString();
    }
}

TEST_F(FarmBooks, ChequeNumberSavedInTheFileAsFound)
{
    ASSERT_TRUE(books->BooksCtlInit());
    books->NextChequeNumberAvailable = 106;
    ASSERT_TRUE(books->SaveChequeControlFile());
    EXPECT_EQ(KyvTest::ReadAll(folder + "cheques.ctl"), "106\r\n0101\r\n0102\r\n");
    EXPECT_FALSE(Exists("Cheques.Ctl")) << "the file found without case is the one replaced";
    QFile::remove(folder + "cheques.ctl");
    books->ChequeControl.Clear();
    books->NextChequeNumberAvailable = 7;
    ASSERT_TRUE(books->SaveChequeControlFile());
    EXPECT_EQ(KyvTest::ReadAll(folder + "Cheques.Ctl"), "007\r\n");
    ASSERT_TRUE(books->BooksCtlInit());
    EXPECT_EQ(books->NextChequeNumberAvailable, 7);
}

TEST_F(FarmBooks, WithoutTheTableTheClientStaysOpenOnAnEmptyTable)
{
    ASSERT_TRUE(books->BooksCtlInit());
    QFile::remove(folder + "BOOKS.TTL");
    EXPECT_FALSE(books->BooksCtlInit());
    EXPECT_EQ(books->AccountCodes.Count(), 0);
    EXPECT_EQ(books->NextChequeNumberAvailable, 0);
    EXPECT_EQ(books->AccountControlFile.Count(), 16) << "the other lists stay as they were";
    EXPECT_FALSE(books->IsValidAccountCode("a010"));
    EXPECT_TRUE(books->IsValidAccountCode("c010"));
    EXPECT_TRUE(Reports().isEmpty()) << "no message for a missing table";
}

// The table is the user's own text: a damaged line is reported once, naming
// the file and the line, and the rest of the table loads.
TEST_F(FarmBooks, DamagedTablesReportAndLoadTheRest)
{
    struct Case {
        const char *what;
        QByteArray from, to;
        QString reported;   // in the one report, empty when none is expected
        int accounts;
    };
    const QByteArray longLine = "e030 " + QByteArray(1 << 20, 'x');
    const Case cases[] = {
        {"a division line without its digit", "d2 Orchard", "dX Orchard", "line 5: a division line needs its digit: \"dX Orchard\"", 7},
        {"a heading without blank lines", "aa10 Assets", "aax0 Assets",
         "line 7: the third and fourth characters of a statement line must be digits: \"aax0 Assets\"", 7},
        {"no year-end", "opt 06\r\n", "", "no \"opt\" line with the year-end month, the year ends in December", 7},
        {"a year-end that is no month", "opt 06", "opt 13", "line 2: no year-end month 01-12, the year ends in December", 7},
        {"a subtotal at level 0", "ab11 Total Assets", "ab10 Total Assets",
         "line 10: a subtotal at level 0 collects nothing and prints 0.00, its fourth character must be a level "
         "from 1 to 9: \"ab10 Total Assets\"", 7},
        {"a 1 MB line", "e020 Veterinary", longLine, "", 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray damaged = table;
        damaged.replace(c.from, c.to);
        Write("BOOKS.TTL", damaged);
        const int shownBefore = int(dialogs->Shown().size());
        ASSERT_TRUE(books->BooksCtlInit());
        const QStringList reports = Reports().mid(shownBefore);
        if (c.reported.isEmpty()) {
            EXPECT_TRUE(reports.isEmpty()) << reports.join("\n").toStdString();
        } else {
            ASSERT_EQ(reports.size(), 1) << reports.join("\n").toStdString();
            EXPECT_TRUE(reports[0].contains(folder + "BOOKS.TTL")) << reports[0].toStdString();
            EXPECT_TRUE(reports[0].contains(c.reported)) << reports[0].toStdString();
        }
        EXPECT_EQ(books->AccountCodes.Count(), c.accounts);
        EXPECT_FALSE(books->FYearEndMonth.isEmpty());
        EXPECT_EQ(books->DivisionTitle[1], "Farm");
    }
    // A table without its year-end gives a well-formed calendar fiscal year.
    QByteArray noYearEnd = table;
    noYearEnd.replace("opt 06\r\n", "");
    Write("BOOKS.TTL", noYearEnd);
    ASSERT_TRUE(books->BooksCtlInit());
    EXPECT_EQ(books->FYearEndMonth, "12");
    books->SetCurrentYear("");
    EXPECT_EQ(books->StartOfYear, "230101");
    EXPECT_EQ(books->EndOfYear, "231231");
}

TEST_F(FarmBooks, RandomBytesNeverCrash)
{
    QRandomGenerator random(52);
    for (int round = 0; round < 20; ++round) {
        QByteArray bytes(1 + int(random.bounded(4000)), Qt::Uninitialized);
        for (char &b : bytes)
            b = char(random.bounded(256));
        // Some rounds begin like a real table, so the later lines get read as codes.
        if (round % 2)
            bytes.prepend("opt 06\r\nd1 Farm\r\na010 Bank\r\n");
        Write("BOOKS.TTL", bytes);
        Write("cheques.ctl", bytes.left(40));
        ASSERT_TRUE(books->BooksCtlInit()) << round;
        EXPECT_FALSE(books->FYearEndMonth.isEmpty());
        books->SetCurrentYear("");
        EXPECT_EQ(books->StartOfYear.size(), 6);
    }
    EXPECT_LE(dialogs->Shown().size(), 20u) << "at most one report a load";
}

TEST_F(FarmBooks, ManyBadLinesMakeOneShortReport)
{
    QByteArray bad = table;
    for (int i = 0; i < 50; ++i)
        bad += "ab" + QByteArray::number(i % 10) + "x Subtotal\r\n";
    Write("BOOKS.TTL", bad);
    ASSERT_TRUE(books->BooksCtlInit());
    ASSERT_EQ(Reports().size(), 1);
    EXPECT_TRUE(Reports()[0].contains("... and 30 more"));
    EXPECT_TRUE(Reports()[0].contains("line 22:"));
    EXPECT_EQ(books->AccountCodes.Count(), 7);
}

} // namespace
