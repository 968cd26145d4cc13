// Names, dates, amounts and the small helpers of the books files.
#include "bookkeeping/tests/BooksFixture.h"

#include "bookkeeping/BKCheque.h"
#include "bookkeeping/BkINet.h"
#include "core/NeighbourServices.h"

using namespace BkRtns;

namespace {

// Names with the client folder in front.
class BookNames : public BooksTest {};

// Runs outside the fixture because the folder goes in front of a name only while a client is open.
// An object left over from an earlier test could put a folder there, so the test stops at once if
// it finds one.
TEST(BookNamesWithoutClient, BookNameIsBare)
{
    ASSERT_EQ(BooksCtl(), nullptr);
    EXPECT_EQ(GetBookName("2002", "1"), "Books02.Jan");
    EXPECT_EQ(GetBookName("02", "Dec"), "Books02.Dec");
    EXPECT_FALSE(ClientOpen());
}

TEST_F(BookNames, EveryFileOfTheFolder)
{
    books->FYearEndMonth = "06";
    struct Case {
        QString name, expected;
    };
    // A name takes two digits of the year and the first three characters of an account code in
    // capitals, so l050 gives L05. The code a015 shares a01 with the main bank account and gets
    // the plain Stmts name. The fiscal year ends in June here: June 2003 still uses Budgt02, July
    // 2003 uses Budgt03, and January 2000 goes back to 99.
    const Case cases[] = {
        {GetBookName("2002", "01"), "Books02.Jan"},
        {GetStatementNameForBankAccount("02", "Jan"), "Stmts02.Jan"},
        {GetStatementName("02", "3", "l050"), "Stm02L05.Mar"},
        {GetStatementName("02", "1", "a015"), "Stmts02.Jan"},   // the main bank account by its major code
        {GetStatementName("02", "Jan", "????"), "Stm02???.Jan"},
        {GetInternetName("2002", "01", "a010"), "Int02A01.Jan"},
        {GetInternetName("02", "Jan", "????"), "Int02???.Jan"},
        {GetBudgetName("02", "06"), "Budgt02.Jun"},
        {GetTravelLogName("02", "Jan"), "Trvlg02.Jan"},
        {GetAnsiBookName("2002", "1"), "ANSI02Jan.csv"},
        {GetMissingChequeNumbersFile("2002"), "Mis02.dat"},
        {GetAccountControlFileName(), "Books.Ttl"},
        {GetAutoAccountCodesControlFilename(), "AutoCode.Dat"},
        {GetChequeControlFile(), "Cheques.Ctl"},
        {GetExternalAccountCodes(), "Accounts.Ext"},
        {GetVendorControlFile(), "Vendor.Ctl"},
        {GetTaxStatementControlFile(), "TaxStmts.Ttl"},
        // The budget is named after the year-end that opens its fiscal year.
        {GetBudgetNameCurrent("03", "06"), "Budgt02.Jun"},
        {GetBudgetNameCurrent("03", "07"), "Budgt03.Jun"},
        {GetBudgetNameCurrent("00", "01"), "Budgt99.Jun"},
        {GetBudgetNameNext("03", "Jun"), "Budgt03.Jun"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.name, folder + c.expected);
    EXPECT_EQ(GetBudgetNameNext("03", "Jul"), "");
    EXPECT_TRUE(books->Path.endsWith('/'));
}

TEST_F(BookNames, ExistingFilesAreFoundWhateverTheirCase)
{
    // The spellings on disk differ from the table's, so a lookup has to ignore case and return the
    // name as the folder holds it.
    Write("BOOKS.TTL", "t1 Farm\r\n");
    Write("cheques.ctl", "101\r\n");
    Write("books02.JAN", "");
    EXPECT_EQ(GetAccountControlFileName(), folder + "BOOKS.TTL");
    EXPECT_EQ(GetChequeControlFile(), folder + "cheques.ctl");
    EXPECT_EQ(GetBookName("02", "1"), folder + "books02.JAN");
    EXPECT_EQ(GetBookName("02", "2"), folder + "Books02.Feb") << "a new file is spelled as the table spells it";
    books->Path.chop(1);
    EXPECT_EQ(GetAccountControlFileName(), folder + "BOOKS.TTL") << "a folder given without its \"/\"";
}

TEST(BkRtns, NamesTakenApart)
{
    // A plain Stmts name stands for the main bank account. Otherwise the code is put in small
    // letters and gets a 0 at the end, so the last digit of a code such as a015 does not survive
    // the way through a file name.
    EXPECT_EQ(GetAccountCodeFromFileName("stmts02.Jan"), "a010");
    EXPECT_EQ(GetAccountCodeFromFileName("Stm02A01.Jan"), "a010");
    EXPECT_EQ(GetAccountCodeFromFileName("Int02A01.Jan"), "a010");
    EXPECT_EQ(GetAccountCodeFromFileName("Stm02L05.Mar"), "l050");
    EXPECT_EQ(BookYear("Books02.Jan"), "2002");
    EXPECT_EQ(BookYear("Books85.Jan"), "1985");
    EXPECT_EQ(BookMonth("Books02.jan"), "Jan");
    EXPECT_EQ(BookMonth("Books02.Txt"), "");
    // The start of the file name matters, in capitals or not: Budgt02.Jun has a month as its
    // extension and is still refused.
    EXPECT_TRUE(IsAccountingFile("/a/b/Books02.Jan"));
    EXPECT_TRUE(IsAccountingFile("stmts02.Feb"));
    EXPECT_TRUE(IsAccountingFile("TRVLG02.Mar"));
    EXPECT_FALSE(IsAccountingFile("Budgt02.Jun"));
    EXPECT_FALSE(IsAccountingFile("/Books.acc/Vendor.Ctl")) << "the folder does not count";
    // Months count from 0, so December is 11, and -1 marks text that is not exactly a month.
    EXPECT_EQ(MonthToNumber("dec"), 11);
    EXPECT_EQ(MonthToNumber("Dece"), -1);
    EXPECT_TRUE(IsValidMonth("Books02.jan"));
    EXPECT_FALSE(IsValidMonth("Books02jan"));
    EXPECT_EQ(FormatMonth("13"), "13") << "out of range stays as it is";
    EXPECT_EQ(FormatMonth("May"), "May");
}

TEST(BkRtns, ReportFileNamesAreNewEveryTime)
{
    const QString a = GetReportFileName();
    const QString b = GetReportFileName();
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith(QDir::tempPath() + "/FileName"));
    EXPECT_TRUE(a.endsWith(".$$$"));
}

TEST_F(BookNames, OptionFileFromTheOpenFileDialog)
{
    QStringList asked;
    // Stands in for the dialog. fileName carries the suggestion in and the choice out, so it is
    // recorded before it is overwritten. The handler refers to locals of this test and must not
    // outlive it.
    Services::CoreQueries.DialogueOpen.Set([&](QObject *, const QString &extension, const QString &filter,
                                               const QString &initialFolder, const QString &title, unsigned options,
                                               QString &fileName) {
        asked << extension << filter << initialFolder << title << fileName;
        EXPECT_EQ(options, Services::TCoreQueries::ofPathMustExist | Services::TCoreQueries::ofFileMustExist);
        fileName = initialFolder + "Cows.Opt";
        return true;
    });
    EXPECT_EQ(GetOptionsName(nullptr, "Last.Opt"), folder + "Cows.Opt");
    EXPECT_EQ(asked, QStringList({"Opt", "Option Files (*.Opt) |*.Opt", folder, "Books", "Last.Opt"}));
    // A return of false means cancelled, and the name left in fileName is then ignored.
    Services::CoreQueries.DialogueOpen.Set([](QObject *, const QString &, const QString &, const QString &,
                                              const QString &, unsigned, QString &fileName) {
        fileName = "changed by a cancelled dialog";
        return false;
    });
    EXPECT_EQ(GetOptionsName(nullptr, "Last.Opt"), "");
    Services::CoreQueries.DialogueOpen.Reset();
    EXPECT_EQ(GetOptionsName(nullptr, "Last.Opt"), "") << "without the dialog: cancelled";
}

TEST(BkRtns, YearsBothWays)
{
    struct Case {
        QString external, full, bias;
    };
    // Two-digit years run from 1979 to 2078. The bias is the distance from 1979: 85 gives 6, 00
    // gives 21 and 78 gives 99.
    const Case cases[] = {
        {"78", "2078", "99"}, {"79", "1979", "0"}, {"85", "1985", "6"}, {"99", "1999", "20"},
        {"00", "2000", "21"}, {"02", "2002", "23"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(GetFullYear(c.external), c.full) << c.external.toStdString();
        EXPECT_EQ(YearToBias(c.external), c.bias) << c.external.toStdString();
        EXPECT_EQ(YearFromBias(c.bias).rightJustified(2, '0'), c.external) << c.bias.toStdString();
    }
    EXPECT_EQ(GetFullYear("ab"), "");
    EXPECT_EQ(GetFullYear(""), "");
    // The internal form puts the bias, padded to two digits, in place of the year, so that plain
    // text order is date order: 991231 becomes 201231, which sorts before the 210101 made from
    // 000101.
    EXPECT_EQ(YearToInternal("781231"), "991231");
    EXPECT_EQ(YearToInternal("790101"), "000101");
    EXPECT_EQ(YearToExternal("000101"), "790101");
    EXPECT_GT(QString::compare(YearToInternal("780101"), YearToInternal("791231")), 0) << "2078 sorts after 1979";
    EXPECT_LT(QString::compare(YearToInternal("991231"), YearToInternal("000101")), 0) << "1999 before 2000";
}

TEST(BkRtns, DatePartsAndValidation)
{
    // Missing parts of a date are filled with 01, here the month and the day. Parts already there
    // stay, as day 15 does in the next call.
    EXPECT_EQ(SetYear("2", ""), "020101");
    EXPECT_EQ(SetMonth("3", "020115"), "020315");
    EXPECT_EQ(SetDay("9", "0203"), "020309");
    EXPECT_EQ(GetMonth("02"), "01");
    EXPECT_EQ(GetDay("0203"), "01");
    struct Case {
        QString date;
        bool valid;
    };
    // Six digits that name a real day pass. The year counts for February: 2002 has no 29th, while
    // 2004 and 2000 do, 2000 being a century year divisible by 400.
    const Case cases[] = {
        {"020229", false}, {"020431", false}, {"021301", false}, {"0201", false}, {"040229", true},
        {"000229", true},  {"020100", false}, {"020131", true},  {"02013a", false}, {"0201011", false},
        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsValidDate(c.date), c.valid) << c.date.toStdString();
}

TEST_F(BookNames, FiscalMonthsAndQuarters)
{
    books->FYearEndMonth = "06";
    struct Case {
        QString month;
        int fiscal;
    };
    // Months are counted from the one after the year-end, so with June as the last month July is 1
    // and January is 7. Text that is no month gives 0.
    const Case cases[] = {{"07", 1}, {"06", 12}, {"12", 6}, {"01", 7}, {"xx", 0}};
    for (const Case &c : cases)
        EXPECT_EQ(GetMonthOfYear(c.month), c.fiscal) << c.month.toStdString();
    books->NumericMonth = "08";
    books->NumericYear = "02";
    // August 2002 is the current month. With a June year-end its quarter is July to September and
    // its year runs to June 30, 2003, so October 1, 2002 and July 1, 2003 fall outside. The checks
    // take their dates in the internal form.
    books->SetCurrentYear("");
    EXPECT_TRUE(IsCurrentQuarter(YearToInternal("020915")));
    EXPECT_FALSE(IsCurrentQuarter(YearToInternal("021001")));
    EXPECT_TRUE(IsCurrentMonth(YearToInternal("020801")));
    EXPECT_FALSE(IsCurrentMonth(YearToInternal("010801")));
    EXPECT_TRUE(IsCurrentYear(YearToInternal("030630")));
    EXPECT_FALSE(IsCurrentYear(YearToInternal("030701")));
    EXPECT_TRUE(IsToDateReferenceCode("QTD"));
    EXPECT_FALSE(IsToDateReferenceCode("qtd"));
    EXPECT_FALSE(IsToDateReferenceCode("YTD "));
}

TEST(BkRtns, AmountsInCents)
{
    // The valid flag is about the form alone, while cents and wholeUnits hold the marker when no
    // usable number comes out. A lone minus sign therefore has a valid form and still no amount.
    struct Case {
        QString text;
        bool valid;
        qint64 cents, wholeUnits;
    };
    const qint64 bad = InvalidAmount;
    // Without a point StrToAmount reads cents and StrToAmountAddCents whole units, so 1234 is 1234
    // or 123400; with a point the two agree. A point needs two digits after it.
    // 92233720368547758.07 gives no amount because its cents are the largest 64-bit number, which
    // is the marker itself.
    const Case cases[] = {
        {"12.34", true, 1234, 1234},
        {"1234", true, 1234, 123400},
        {"7", true, 7, 700},
        {"-5", true, -5, -500},
        {"", true, 0, 0},
        {"12.3", false, bad, bad},
        {"1,234.00", false, bad, bad},
        {"$12.00", false, bad, bad},
        {"1 2", false, bad, bad},
        {"1-2", false, bad, bad},
        {"1.2.34", false, bad, bad},
        {"-", true, bad, bad},
        {"-.05", true, -5, -5},
        // Amounts come from the user's files: past 64 bits they are invalid,
        // never a wrapped value.
        {"92233720368547758.07", true, bad, bad},
        {"99999999999999999999", true, bad, bad},
        {"-9223372036854775808", true, std::numeric_limits<qint64>::min(), bad},
        {"92233720368547758", true, 92233720368547758, 9223372036854775800},
        {"92233720368547759", true, 92233720368547759, bad},   // x100 passes 64 bits
        {"922337203685477580", true, 922337203685477580, bad},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ValidateAmount(c.text), c.valid) << c.text.toStdString();
        EXPECT_EQ(StrToAmount(c.text), c.cents) << c.text.toStdString();
        EXPECT_EQ(StrToAmountAddCents(c.text), c.wholeUnits) << c.text.toStdString();
    }
}

TEST(BkRtns, AmountsAsText)
{
    struct Case {
        qint64 cents;
        QString print;
    };
    // Short amounts are filled with zeros behind the sign, so -5 becomes -0.05. The smallest
    // 64-bit number has no positive counterpart, so its sign cannot be taken off by negating it.
    const Case cases[] = {{5, "0.05"},          {-5, "-0.05"},         {-123, "-1.23"},
                          {0, "0.00"},          {123456, "1234.56"},   {100, "1.00"},
                          {std::numeric_limits<qint64>::min(), "-92233720368547758.08"}};
    for (const Case &c : cases)
        EXPECT_EQ(AmountToPrint(c.cents), c.print) << c.cents;
    EXPECT_EQ(AmountToStr(-1234), "-1234");
    EXPECT_EQ(AddAmounts("12.34", "-0.34"), "1200");
    EXPECT_EQ(AddAmounts("", "5"), "5");
    const QString invalid = AmountToStr(InvalidAmount);
    EXPECT_EQ(AddAmounts("1.2", "5"), invalid);
    EXPECT_EQ(AddAmounts("9223372036854775806", "1"), invalid) << "the sum is the marker itself";
    EXPECT_EQ(AddAmounts("9223372036854775806", "2"), invalid) << "past 64 bits: no wrap to a negative sum";
    EXPECT_EQ(AddAmounts("-9223372036854775808", "-1"), invalid);
}

TEST(BkRtns, NumbersAsText)
{
    struct Case {
        QString text, next, previous;
    };
    // The width stays the same: 99 goes on to 00, and 00 goes back to 99. Text with a character
    // that is no digit is left alone going up and turns into nines going down, 12a into 999.
    const Case cases[] = {
        {"09", "10", "08"},
        {"99", "00", "98"},
        {"10", "11", "09"},
        {"00", "01", "99"},
        {"0", "1", "9"},
        {"12a", "12a", "999"},
        {"", "", ""},
        {"-1", "-1", "99"},
        {"100", "101", "099"},
        // Any length: a cheque or year text never overflows a number type.
        {"99999999999999999999999", "00000000000000000000000", "99999999999999999999998"},
        {"10000000000000000000000", "10000000000000000000001", "09999999999999999999999"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(IncrementString(c.text), c.next) << c.text.toStdString();
        EXPECT_EQ(DecrementString(c.text), c.previous) << c.text.toStdString();
    }
    EXPECT_EQ(FormatChequeNumber(7), "007");
    EXPECT_EQ(FormatChequeNumber(1234), "1234");
}

TEST_F(BookNames, FieldsOfFormattedJournalLines)
{
    // The fields are date, debit, credit, amount, reference and a quoted text, in which //
    // separates the description from the payee. The second line has no //, so its description
    // serves as payee too; the third has no text at all.
    books->FormattedJournal.Add("230115 e010 a010 12345 101 \"Feed for the cows and the calves//#Feed Mill Co \"");
    books->FormattedJournal.Add("230116 a010 r010 -500 *** \"Sale of eggs\"");
    books->FormattedJournal.Add("230117 e020 a010 100 X12");
    EXPECT_EQ(GetFormattedDate(0), "230115");
    EXPECT_EQ(GetFormattedDebitAccountCode(0), "e010");
    EXPECT_EQ(GetFormattedCreditAccountCode(0), "a010");
    EXPECT_EQ(GetFormattedAmount(0), "12345");
    EXPECT_EQ(GetFormattedReferenceCode(0), "101");
    // The description is cut to 27 characters, and the blank before the closing quote is dropped
    // from the payee.
    EXPECT_EQ(GetFormattedDescription(0), "Feed for the cows and the c");
    EXPECT_EQ(GetFormattedPayToTheOrderOf(0), "#Feed Mill Co");
    EXPECT_TRUE(IsChequeNumberOnBankAccount(0));
    EXPECT_EQ(GetFormattedDescription(1), "Sale of eggs");
    EXPECT_EQ(GetFormattedPayToTheOrderOf(1), "Sale of eggs");
    EXPECT_FALSE(IsChequeNumberOnBankAccount(1));
    EXPECT_FALSE(IsChequeNumberOnBankAccount(2)) << "reference without a leading digit";
    EXPECT_EQ(GetFormattedDescription(2), "");
    EXPECT_EQ(GetFormattedAmount(3), "") << "past the end: nothing";
    EXPECT_EQ(GetFormattedDate(-1), "");

    // GetFirstToken takes the token out of its argument, along with the blanks around it. From
    // blanks alone it returns nothing and leaves the text as it was, so a loop must stop on the
    // empty token and not wait for an empty text.
    QString text = "  first second";
    EXPECT_EQ(GetFirstToken(text), "first");
    EXPECT_EQ(text, "second");
    text = "\"a quoted one\" rest";
    EXPECT_EQ(GetFirstToken(text), "a quoted one");
    EXPECT_EQ(text, "rest");
    text = "   ";
    EXPECT_EQ(GetFirstToken(text), "");
    EXPECT_EQ(text, "   ");
}

TEST(BkRtns, CommentErrorAndMarkerLines)
{
    EXPECT_TRUE(IsCommentLine("   "));
    EXPECT_TRUE(IsCommentLine("  *** Error Invalid Amount"));
    EXPECT_FALSE(IsCommentLine("a010 Bank *"));
    TStringList lines;
    // Lines that begin with three question marks go, those with two stay. The answer tells whether
    // a line was deleted, so a second pass returns false.
    lines.SetLines({"??? Invalid option", "keep", "?? keep too", "???"});
    EXPECT_TRUE(DeleteErrorCodes(lines));
    EXPECT_EQ(lines.ToQStringList(), QStringList({"keep", "?? keep too"}));
    EXPECT_FALSE(DeleteErrorCodes(lines));
    EXPECT_TRUE(BkINet::IsInternetHeader("* InternetStart 2002/01/05"));
    EXPECT_TRUE(BkINet::IsInternetHeader("x * InternetEnd y"));
    EXPECT_FALSE(BkINet::IsInternetHeader("* InternetStart"));
    TStringList vendors;
    // A key is followed by the lines that belong to it. FindVendor returns the index after the
    // matching line, so #Vet at 3 gives 4, and it returns -1 when no line matches exactly.
    vendors.SetLines({"#Mill", "Feed Mill Co", "1 Road", "#Vet", "Dr. Cow"});
    EXPECT_EQ(BKCheque::FindVendor("#Vet", vendors), 4);
    EXPECT_EQ(BKCheque::FindVendor("#vet", vendors), -1);
    EXPECT_EQ(BKCheque::FindVendor("Feed Mill Co", vendors), 2) << "any line equal to the key";
}

TEST(BkRtns, ClientSelectionLists)
{
    QStringList years{"1999", "2002", "2000"};
    SortYearListBoxInReverseOrder(years);
    EXPECT_EQ(years, QStringList({"2002", "2000", "1999"}));
    // The order is that of the calendar and not of the alphabet, whatever the case; the entry that
    // is no month goes last.
    QStringList months{"Mar", "Budget", "dec", "Jan", "Jul"};
    SortMonthListBoxInReverseOrder(months);
    EXPECT_EQ(months, QStringList({"dec", "Jul", "Mar", "Jan", "Budget"}));
}

TEST(BkRtns, TextHelpers)
{
    EXPECT_EQ(PadLeft("12345", 3), "12345");
    EXPECT_EQ(PadLeft("5", 3), "  5");
    EXPECT_EQ(PadLine("ab", 4), "ab  ");
    EXPECT_EQ(PadLine("abcdef", 4), "abcdef");
    EXPECT_EQ(RemoveSpaces("  a   b  c "), "a b c");
    EXPECT_EQ(RemoveSpaces(""), "");
}

// Downloads saved by a browser lose their suffix; anything else stays.
TEST_F(BookNames, RenameFilesStripsDownloadSuffixesAndKeepsTheUsersFiles)
{
    // Each file is one kind of name: a plain suffix, a doubled point, a month written out, two
    // names with no month in them, and an ANSI export, which is passed over without a warning.
    Write("Int02A01.Jan.qfx", "OFX");
    Write("Stm02L05.Mar..qfx", "OFX");
    Write("Int02A01.February.qfx", "OFX");
    Write("statement.qfx", "mine");
    Write("My export.csv", "mine");
    Write("ANSI02Jan.csv", "ansi");

    EXPECT_TRUE(RenameFiles("qfx"));
    EXPECT_TRUE(Exists("Int02A01.Jan"));
    EXPECT_FALSE(Exists("Int02A01.Jan.qfx"));
    EXPECT_TRUE(Exists("Stm02L05.Mar"));
    EXPECT_TRUE(Exists("Int02A01.Feb")) << "an extension is cut to a point and three characters";
    EXPECT_TRUE(Exists("statement.qfx")) << "never deleted";
    EXPECT_TRUE(RenameFiles("csv")) << "the last file examined, My export.csv, counts as a download";
    EXPECT_TRUE(Exists("My export.csv"));
    EXPECT_TRUE(Exists("ANSI02Jan.csv"));
    EXPECT_EQ(KyvTest::ReadAll(folder + "ANSI02Jan.csv"), "ansi");

    // The hub strips suffixes at every opening, twice when a pass found downloads.
    RenameFiles("qfx");
    RenameFiles("csv");
    // Both suffixes have been gone through twice by now, and the two foreign files were there each
    // time. One warning for each file is expected, so repeated passes must not repeat it.
    QStringList warnings;
    for (const Platform::TDialogRequest &request : dialogs->Shown())
        warnings << request.Text;
    ASSERT_EQ(warnings.size(), 2) << warnings.join("\n").toStdString();
    EXPECT_TRUE(warnings[0].contains("BkRtns.RenameFiles: Invalid Internet download filename: " + folder +
                                     "statement.qfx"));
    EXPECT_TRUE(warnings[1].contains(folder + "My export.csv"));
    EXPECT_EQ(dialogs->Shown()[0].Type, Platform::TDialogType::Warning);
    EXPECT_FALSE(RenameFiles("ofc")) << "no file matched";
    Write("ansi02Feb.qif", "ansi");
    EXPECT_FALSE(RenameFiles("qif")) << "the last file examined was an ANSI file";
    EXPECT_TRUE(Exists("ansi02Feb.qif"));
}

TEST_F(BookNames, RenameFilesNeverReplacesAFile)
{
    // The target name is taken, so a rename would lose the older download. Both files stay and one
    // warning is shown.
    Write("Int02A01.Jan", "older download");
    Write("Int02A01.Jan.qfx", "newer download");
    RenameFiles("qfx");
    EXPECT_EQ(KyvTest::ReadAll(folder + "Int02A01.Jan"), "older download");
    EXPECT_TRUE(Exists("Int02A01.Jan.qfx"));
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_TRUE(dialogs->Shown()[0].Text.contains("cannot rename"));
}

TEST(BkRtns, OneBooksControlObjectAtATime)
{
    Services::ResetAll();
    BkRtns::InitialBkRtns("first");
    // Used only until the next InitialBkRtns; after that call the test asks BooksCtl again instead
    // of relying on this pointer.
    TBooksCtl *first = BooksCtl();
    ASSERT_NE(first, nullptr);
    // The default dates take in every date in the internal form, from 1979 to 2078.
    EXPECT_EQ(first->SelectFromDate, "000000");
    EXPECT_EQ(first->SelectToDate, "991231");
    EXPECT_TRUE(first->SelectDivisions[9]);
    EXPECT_TRUE(first->PrintFileName.endsWith(".$$$"));
    BkRtns::InitialBkRtns("second");
    EXPECT_NE(BooksCtl(), nullptr);
    BkRtns::ResetBooks("end");
    EXPECT_EQ(BooksCtl(), nullptr);
    BkRtns::ResetBooks("again");   // nothing to free
    EXPECT_FALSE(ClientOpen());
}

} // namespace
