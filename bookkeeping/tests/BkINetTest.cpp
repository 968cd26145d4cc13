// The import of downloaded bank statements: a hand-made OFX 1.x file of a
// fake credit union and one in the older line format, imported into the
// fixture client's month; the amounts table; the rules file; the markers
// that make a second import replace the first.
#include "bookkeeping/tests/BooksFixture.h"

#include "bookkeeping/BkINet.h"
#include "core/StrngLstFiles.h"

using namespace BkRtns;

namespace {

QByteArray Sample(const char *name)
{
    return KyvTest::ReadAll(KyvTest::SourceDir() + "/bookkeeping/tests/downloads/" + QString::fromLatin1(name));
}

class Download : public BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        CopyFarm();
        Write("Books02.Jan", "* January\r\n020101 ea 10.00 101 Feed\r\n");
        Write("Stmts02.Jan", "  25.00 100\r\n=   1000.00\r\n* -END-\r\n");
        Write("AutoCode.Dat", "e610~ \"CITY WATER\" Water\r\n");
    }
    void ExpectGolden(const QString &file, const QString &golden)
    {
        const QString text = Read(file);
        EXPECT_EQ(text, Golden(golden)) << file.toStdString() << ":\n" << text.toStdString();
    }
    QStringList Lines(const QString &file) { return Read(file).split("\r\n", Qt::SkipEmptyParts); }
    // Imports the download text as "Int02" + major + ".Jan" of Account.
    QStringList Import(const QByteArray &download, const QString &account = "a010")
    {
        Write(QFileInfo(GetInternetName("02", "Jan", account)).fileName(), download);
        EXPECT_TRUE(BkINet::ProcessInternetEntries(account));
        return Lines("Books02.Jan");
    }
};

TEST(BankAmounts, ReadOnceIntoCents)
{
    struct Case {
        const char *text;
        bool valid;
        qint64 cents;
    };
    const Case cases[] = {
        {"12.5", true, 1250},     {"100", true, 10000},   {"1,234.56", true, 123456}, {"1,234.5", true, 123450},
        {"-0.07", true, -7},      {"-12.5", true, -1250}, {"+3", true, 300},          {"0.00", true, 0},
        {"12.345", false, 0},     {"abc", false, 0},      {"", false, 0},             {"-", false, 0},
        {"12.3.4", false, 0},     {"1 000", false, 0},    {"$5", false, 0},           {"99999999999999999", false, 0},
    };
    for (const Case &c : cases) {
        qint64 cents = -1;
        EXPECT_EQ(BkINet::ReadAmount(QString::fromLatin1(c.text), cents), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(cents, c.cents) << c.text;
        }
    }
}

TEST_F(Download, OfxGoldenAndASecondImportReplacesTheFirst)
{
    Import(Sample("PrairieCU.ofx"));
    ExpectGolden("Books02.Jan", "ImportBooks.txt");
    ExpectGolden("Stmts02.Jan", "ImportStmts.txt");
    ExpectGolden("AutoCode.Dat", "ImportAutoCode.txt");
    ExpectGolden("Int02A01.Jan", "ImportDownload.txt");
    const QString books1 = Read("Books02.Jan");
    const QString statement1 = Read("Stmts02.Jan");
    // The download as the first run rewrote it gives the same block again.
    ASSERT_TRUE(BkINet::ProcessInternetEntries("a010"));
    EXPECT_EQ(Read("Books02.Jan"), books1);
    EXPECT_EQ(Read("Stmts02.Jan"), statement1);
    // The unknown tag was reported, naming it.
    ASSERT_FALSE(dialogs->Shown().isEmpty());
    EXPECT_TRUE(dialogs->Shown()[0].Text.startsWith("Invalid Code <SRVRTID> at line: ")) << dialogs->Shown()[0].Text.toStdString();
}

TEST_F(Download, OlderFormatGolden)
{
    Import(Sample("Money05.qif"));
    ExpectGolden("Books02.Jan", "ImportMoney05.txt");
    EXPECT_EQ(Read("Stmts02.Jan"), "  25.00 100\r\n=   1000.00\r\n* -END-\r\n* InternetStart 2002 Jan a010\r\n"
                                   "* InternetEnd 2002 Jan a010\r\n");
}

QByteArray Transaction(const char *posted, const char *amount, const char *cheque = "", const char *name = "")
{
    QByteArray text = QByteArray("<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>") + posted + "<TRNAMT>" + amount;
    if (*cheque)
        text += QByteArray("<CHECKNUM>") + cheque;
    if (*name)
        text += QByteArray("<NAME>") + name;
    return text + "</STMTTRN>\r\n";
}

QByteArray Ofx(const QByteArray &transactions)
{
    return "OFXHEADER:100\r\n<OFX><BANKTRANLIST>\r\n" + transactions + "</BANKTRANLIST></OFX>\r\n";
}

// The entries between the markers, without the markers.
QStringList Block(const QStringList &books)
{
    QStringList block;
    bool in = false;
    for (const QString &line : books) {
        if (line.contains("* InternetStart "))
            in = true;
        else if (line.contains("* InternetEnd "))
            in = false;
        else if (in)
            block << line;
    }
    return block;
}

TEST_F(Download, Cases)
{
    struct Case {
        const char *name;
        QByteArray download;
        const char *account;
        QStringList block;
    };
    const Case cases[] = {
        {"a transaction of the month before is dropped on a bank account",
         Ofx(Transaction("20011231", "-5.00", "", "HAY") + Transaction("20020103", "-6.00", "", "HAY")), "a010",
         {"020103 l290a 6.00 Hay", "aa 6.00 Ckp 1/1"}},
        {"and kept on a loan account",
         Ofx(Transaction("20011231", "-5.00", "", "HAY") + Transaction("20020103", "-6.00", "", "HAY")), "l050",
         {"011231 l290l050 5.00 Hay", "020103 l290l050 6.00 Hay", "aa 11.00 Ckp 1/1"}},
        {"cheque numbers lose leading zeros down to three characters",
         Ofx(Transaction("20020103", "-1", "00123", "A") + Transaction("20020104", "-2", "0012", "B")), "a010",
         {"020103 l290a 1.00 123 A", "04 l290a 2.00 012 B", "aa 3.00 Ckp 1/1"}},
        {"a cheque outstanding last month is listed as cleared, outside the sum",
         Ofx(Transaction("20020103", "-25.00", "100", "CHEQUE 100") + Transaction("20020104", "-3", "", "FEE")), "a010",
         {"***********************************", "*", "* Outstanding Cheques That Cleared.", "*",
          "* 020103 l290a 25.00 100 Cheque 100", "***********************************", "020104 l290a 3.00 Fee",
          "aa 3.00 Ckp 1/1"}},
        {"a rule gives the pair and the description",
         Ofx(Transaction("20020103", "-45.10", "", "CITY WATER DEPT")), "a010",
         {"020103 e610a 45.10 Water", "aa 45.10 Ckp 1/1"}},
        {"amounts become cents and print with two decimals; a bad one is an error line",
         Ofx(Transaction("20020103", "-12.5", "", "A") + Transaction("20020103", "100", "", "B") +
             Transaction("20020103", "1,234.5", "", "C") + Transaction("20020103", "12.345", "", "D")),
         "a010",
         {"020103 l290a 12.50 A", "03 al290 100.00 B", "03 al290 1234.50 C",
          "*** Error Invalid Amount: <TRNAMT>12.345", "aa 1347.00 Ckp 1/1"}},
        {"bank text that looks like a marker does not become one",
         Ofx(Transaction("20020103", "* InternetEnd 2002 Jan a010")), "a010",
         {"*** Error Invalid Amount: <TRNAMT>*InternetEnd 2002 Jan a010", "aa 0.00 Ckp 1/1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Write("Books02.Jan", "");
        Write("Stmts02.Jan", "  25.00 100\r\n=   1000.00\r\n* -END-\r\n");
        QFile::remove(folder + "Stm02L05.Jan");
        Write("AutoCode.Dat", "e610~ \"CITY WATER\" Water\r\n");
        EXPECT_EQ(Block(Import(c.download, QString::fromLatin1(c.account))), c.block);
    }
}

TEST_F(Download, StatementLinesAndBalances)
{
    Import(Ofx(Transaction("20020103", "-12.5", "", "A") + Transaction("20020104", "7", "", "B")) +
           "<LEDGERBAL><BALAMT>994.5</LEDGERBAL>\r\n");
    EXPECT_EQ(Block(Lines("Stmts02.Jan")),
              QStringList({"12.50", "-7.00", "= 994.50", "* Closing Balance from Bank Statement (Enter Manually)",
                           "= 994.50"}));
}

TEST_F(Download, EveryAccountKeepsItsStatement)
{
    Import(Ofx(Transaction("20020103", "-6.00", "", "LOAN")), "l050");
    EXPECT_EQ(Block(Lines("Stm02L05.Jan")),
              QStringList({"6.00", "= -6.00", "* Closing Balance from Bank Statement (Enter Manually)", "= 0.00"}));
}

TEST_F(Download, DeleteInternetDataCases)
{
    struct Case {
        const char *name;
        QStringList lines;
        QStringList left;
    };
    const QString s = "* InternetStart 2002 Jan a010";
    const QString e = "* InternetEnd 2002 Jan a010";
    const QString other = "* InternetStart 2002 Jan l050";
    const Case cases[] = {
        {"one block", {"a", "aa  0 " + s, "x", "aa  0 " + e, "b"}, {"a", "b"}},
        {"two blocks", {s, "x", e, "a", s, "y", e}, {"a"}},
        {"another key stays", {other, s, e}, {other}},
        {"an end before its start stops there", {e, "a", s, "x"}, {e, "a", s, "x"}},
        {"a start without an end", {s, "x"}, {s, "x"}},
    };
    for (const Case &c : cases) {
        TStringList lines;
        lines.SetLines(c.lines);
        BkINet::DeleteInternetData(lines, "2002 Jan a010");
        EXPECT_EQ(lines.ToQStringList(), c.left) << c.name;
    }
}

TEST_F(Download, RulesFile)
{
    TStringList rules;
    rules.SetLines({"e610~ \"CITY WATER\" Water", "\"\" \"PAYROLL\"", "r22~ \"interest\""});
    struct Case {
        const char *description;
        const char *account;
        const char *code;
        const char *text;
    };
    const Case cases[] = {
        {"City Water Dept", "a010", "e610a", "Water"},
        {"Payroll Jan", "a010", "l290a", "Payroll Jan"},      // known, no pair
        {"Interest Paid", "a025", "r22a025", "Interest Paid"},
        {"Cheque 12 City Water", "a010", "l290a", "Cheque 12 City Water"},
        {"Chq#12 City Water", "a010", "l290a", "Chq#12 City Water"},
    };
    for (const Case &c : cases) {
        QString code = "l290a";
        QString text = QString::fromLatin1(c.description);
        BkINet::ProcessInternetDescriptions(code, text, rules, QString::fromLatin1(c.account));
        EXPECT_EQ(code, c.code) << c.description;
        EXPECT_EQ(text, c.text) << c.description;
    }
    EXPECT_EQ(rules.Count(), 3);
    QString code = "l290a";
    QString text = "Feed Store";
    BkINet::ProcessInternetDescriptions(code, text, rules, "a010");
    EXPECT_EQ(rules[3], "l290a \"Feed Store\" \"Feed Store\" ***FIX***");
    EXPECT_EQ(BkINet::Money05Description("CD CITY WATER"), "City Water");
}

TEST_F(Download, DownloadsOfTheMonth)
{
    EXPECT_FALSE(BkINet::DownloadedStatementExists());
    Write("Int02A01.Feb", "x");
    EXPECT_FALSE(BkINet::DownloadedStatementExists());
    Write("Int02L05.Jan", "x");
    Write("Int02A01.Jan", "x");
    ASSERT_EQ(BkINet::DownloadedStatements().size(), 2);
    EXPECT_TRUE(BkINet::DownloadedStatements()[0].endsWith("Int02A01.Jan"));
}

} // namespace
