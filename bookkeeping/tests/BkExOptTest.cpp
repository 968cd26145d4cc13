// Extract option files: the keywords, the "???" lines written back, and the
// entries gathered from several months of books.
#include "bookkeeping/tests/BooksFixture.h"

#include "bookkeeping/BkExOpt.h"
#include "bookkeeping/Bkxtrct.h"

using namespace BkRtns;

namespace {

class ExtractOptions : public BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        // The year ends in December here, and divisions 0, 2, 3 and 4 have titles while 1 does
        // not; the tests for invalid divisions and for January's faulty entry depend on that gap.
        Write("Books.Ttl", "t1 Green Acres Farm\r\nopt 12\r\nd0 General\r\nd2 Orchard\r\nd3 Barn\r\nd4 Dairy\r\n"
                           "a010 Bank\r\na180 Cattle\r\na670 Tools\r\nl050 Loan\r\ne010 Feed\r\ne120 Fuel\r\n"
                           "r010 Milk\r\n");
        ASSERT_TRUE(books->BooksCtlInit());
        books->SetCurrentYear(QString());
    }
    QStringList OptionFile() const
    {
        // Skipping empty parts drops the piece after the final line break, so last() is the last
        // line with text.
        return QString::fromLatin1(KyvTest::ReadAll(folder + "Farm.Opt")).split("\r\n", Qt::SkipEmptyParts);
    }
};

TEST_F(ExtractOptions, Keywords)
{
    struct Case {
        const char *text;
        bool ok;
        const char *from, *to;
        QStringList codesFrom, codesTo, subAccounts;
        QString divisions;
        QStringList errors;
    };
    // Dates come back with 21 added to the year, so 020101 becomes 230101, and without options the
    // range is the whole of 2002. Each date is tested against the range as it stands at that
    // point: "start 030101" alone lies past the end and is refused, but after "stop 031231" it
    // fits. A refused date leaves the range unchanged. A single code such as e12 fills both lists,
    // and a name with a blank needs quotes.
    const Case cases[] = {
        {"start 020101 stop 021215 codes a18 to a67 l01 to l99 e12", true, "230101", "231215",
         {"a18", "l01", "e12"}, {"a67", "l99", "e12"}, {}, "", {}},
        {"START 020301", true, "230301", "231231", {}, {}, {}, "", {}},
        {"start 030101", false, "230101", "231231", {}, {}, {}, "", {"???Invalid Starting Date: 030101"}},
        {"stop 031231 start 030101", true, "240101", "241231", {}, {}, {}, "", {}},
        {"stop 011231", false, "230101", "231231", {}, {}, {}, "", {"???Invalid Ending Date: 011231"}},
        {"start 021301", false, "230101", "231231", {}, {}, {}, "", {"???Invalid Starting Date: 021301"}},
        {"subacct Lot 5", false, "230101", "231231", {}, {}, {"Lot"}, "", {"???Unknown KeyWord: 5"}},
        {"subacct \"Lot 5\"", true, "230101", "231231", {}, {}, {"Lot 5"}, "", {}},
        {"divisions 2 2", false, "230101", "231231", {}, {}, {}, "2", {"???Invalid Division: 2"}},
        {"divisions 12 3 7", false, "230101", "231231", {}, {}, {}, "3",
         {"???Invalid Division: 12", "???Invalid Division: 7"}},
        {"* only a comment\r\n\r\n", true, "230101", "231231", {}, {}, {}, "", {}},
        {"a18", false, "230101", "231231", {}, {}, {}, "", {"???Unknown KeyWord: a18"}},
    };
    for (const Case &c : cases) {
        Write("Farm.Opt", QByteArray(c.text) + "\r\n");
        QString from, to, divisions;
        QStringList codesFrom, codesTo, subAccounts;
        EXPECT_EQ(BkExOpt::GetExtractOptions(folder + "Farm.Opt", from, to, divisions, codesFrom, codesTo, subAccounts),
                  c.ok)
            << c.text;
        EXPECT_EQ(from, c.from) << c.text;
        EXPECT_EQ(to, c.to) << c.text;
        EXPECT_EQ(codesFrom, c.codesFrom) << c.text;
        EXPECT_EQ(codesTo, c.codesTo) << c.text;
        EXPECT_EQ(subAccounts, c.subAccounts) << c.text;
        EXPECT_EQ(divisions, c.divisions) << c.text;
        const QStringList lines = OptionFile();
        // Error lines are added at the end of the file, so only as many lines from its tail are
        // compared as the row expects errors.
        EXPECT_EQ(lines.mid(lines.size() - c.errors.size()), c.errors) << c.text;
    }
}

TEST_F(ExtractOptions, ASecondReadingKeepsOnlyItsOwnErrors)
{
    Write("Farm.Opt", "* Orchard costs\r\ncodes e01 to e12\r\ndivisions 2 9\r\nsubacct Lot 5\r\n");
    QString from, to, divisions;
    QStringList codesFrom, codesTo, subAccounts;
    for (int reading = 0; reading < 2; ++reading)
        EXPECT_FALSE(
            BkExOpt::GetExtractOptions(folder + "Farm.Opt", from, to, divisions, codesFrom, codesTo, subAccounts));
    EXPECT_EQ(KyvTest::ReadAll(folder + "Farm.Opt"),
              "* Orchard costs\r\ncodes e01 to e12\r\ndivisions 2 9\r\nsubacct Lot 5\r\n"
              "???Invalid Division: 9\r\n???Unknown KeyWord: 5\r\n");
}

TEST_F(ExtractOptions, SelectionTests)
{
    // The limits have three characters and the codes four, the last being the division: a250 lies
    // between a18 and a67, a680 beyond them.
    EXPECT_TRUE(BkExOpt::IsAccountCodeSelect("a250", {"a18"}, {"a67"}));
    EXPECT_FALSE(BkExOpt::IsAccountCodeSelect("a680", {"a18"}, {"a67"}));
    // Without code ranges nothing is selected, whereas an empty division string or sub-account
    // list below lets everything through.
    EXPECT_FALSE(BkExOpt::IsAccountCodeSelect("a250", {}, {}));
    EXPECT_TRUE(BkExOpt::IsDivisionSelect("e012", ""));
    // The string is a set of single digits, so "23" means divisions 2 and 3, not twenty-three.
    EXPECT_TRUE(BkExOpt::IsDivisionSelect("e012", "23"));
    EXPECT_FALSE(BkExOpt::IsDivisionSelect("e010", "23"));
    EXPECT_TRUE(BkExOpt::InSubAccount({}, "anything"));
    EXPECT_TRUE(BkExOpt::InSubAccount({"lot 5"}, "Fence at LOT 5"));
    EXPECT_FALSE(BkExOpt::InSubAccount({"Lot 6"}, "Fence at Lot 5"));
    EXPECT_EQ(BkExOpt::IsKeyWord("subACCT"), 6);
    EXPECT_EQ(BkExOpt::IsKeyWord("codes"), 3);
    // A keyword must be written in full, though in either case; 0 means there is no such keyword.
    EXPECT_EQ(BkExOpt::IsKeyWord("code"), 0);
}

TEST_F(ExtractOptions, GathersTheChosenEntriesOfEveryMonth)
{
    Write("Books01.Dec", "011220 ea 99 1 Last year\r\n");
    Write("Books02.Jan", "020110 e12a 40 2 Diesel\r\n12 ea 5 3 Feed\r\n13 r1a 7 4 Milk YTD\r\n");
    Write("Books02.Feb", "020201 e12a 60 5 Diesel for the barn\r\n02 a18a 70 6 Heifer\r\n");
    Write("Books02.bak", "not a month\r\n");
    Write("Farm.Opt", "codes e12 a18 to a67\r\nstart 020105\r\n");
    // The files come in order of name, so February stands before January, yet the journal below is
    // in order of date. December 2001 and the .bak file are left out.
    EXPECT_EQ(BkExOpt::GetFiles("230101", "231231"), QStringList({"Books02.Feb", "Books02.Jan"}));
    ASSERT_TRUE(BkExOpt::ExtractOptions(folder + "Farm.Opt"));
    // Amounts are in cents, 40 becoming 4000. The feed entry is missing because e01 is not among
    // the chosen codes.
    EXPECT_EQ(books->FormattedJournal.ToQStringList(),
              QStringList({"230110 e120 a010 4000 2 \"Diesel\"", "230201 e120 a010 6000 5 \"Diesel for the barn\"",
                           "230202 a180 a010 7000 6 \"Heifer\""}));
    // The bank account a010 is on every gathered entry but does not belong in this list.
    EXPECT_EQ(books->UniqueAccountCodes.ToQStringList(), QStringList({"c010", "d010", "a180", "e120"}));
    // January's "r1a" names division 1, which has no title: the month is
    // reported and gives the entries it did format.
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_EQ(dialogs->Shown()[0].Text, "Formatting/Reconcilation Errors in file: Books02.Jan");
    EXPECT_TRUE(dialogs->Shown()[0].Caption.startsWith("Books"));
    EXPECT_EQ(books->Year, "2002");
    // Going through February as well must not leave the books switched to that month.
    EXPECT_EQ(books->Month, "Jan");
}

TEST_F(ExtractOptions, FaultyOptionsGatherNothing)
{
    // This entry would match the code e01, so the extraction fails because of the unknown word and
    // not for want of entries.
    Write("Books02.Jan", "020110 ea 5 3 Feed\r\n");
    Write("Farm.Opt", "codes e01\r\nstart 020101 bogus\r\n");
    books->FormattedJournal.Add("stale");
    EXPECT_FALSE(BkExOpt::ExtractOptions(folder + "Farm.Opt"));
    EXPECT_EQ(OptionFile().last(), "???Unknown KeyWord: bogus");
}

} // namespace
