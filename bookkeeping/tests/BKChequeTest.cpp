// Cheques of the fixture client's month: amounts in words, dates, the payee
// from the vendor file, the cheque form and what it prints, and the vendor
// list.
#include "bookkeeping/tests/BooksFixture.h"

#include "bookkeeping/BKCheque.h"
#include "bookkeeping/Bkxtrct.h"
#include "bookkeeping/ui/BKChequeForm.h"
#include "core/NeighbourServices.h"
#include "textwin/ui/FormPrint.h"
#include "textwin/ui/PrintFraming.h"

#include <QCheckBox>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>

#include <iostream>

using namespace BkRtns;

namespace {

// A line starting with "#" names a vendor, and the lines up to the next one are the payee and
// address. COOP has three such lines and VET4 four, which the memo's position on the cheque is
// tested with; VET4 also brings a non-ASCII letter and quotes.
const char *const Vendors = "#COOP\r\nPrairie Farmers Co-op\r\n12 Grain Road\r\nBrandon MB R7A 1A1\r\n"
                            "#VET4\r\nZo\xc3\xab Vet Clinic\r\nBox 44\r\n\"Unit\" 3\r\nMinnedosa MB R0J 1E0\r\n"
                            "#ABC\r\nAardvark Supplies\r\n";

// Cheques 101 and 102 are pending in the fixture's "cheques.ctl".
const char *const January = "020105 ea 120.50 101 Hay bales//#COOP\r\n"
                            "08 ea 80.00 102 Baler twine\r\n"
                            "10 ea 45.00 103 Fence posts\r\n"
                            "12 e2a 1500.00 104 Heifer checks//#VET4\r\n"
                            "15 ar 432.10 DEP Milk\r\n"
                            "20 ea 100000.00 105 Tractor\r\n";

// Extracts the January books for every test and catches print jobs in a list, so that the tests
// can read the lines sent to the printer.
class Cheques : public BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        CopyFarm();
        Write("Vendor.Ctl", Vendors);
        Write("Books02.Jan", January);
        QStringList names;
        bool missing = false;
        // The vendor file and the books have to be in place before this. Check mode is off, so
        // faults are not written into the book file.
        ASSERT_TRUE(Bkxtrct::ExtractBooks(names, false, false, missing)) << Read("Books02.Jan").toStdString();
        // The format is a setting outside the fixture that would last from one test to the next,
        // so SetUp and TearDown both put it back to the older one.
        BKCheque::SetNewChequeFormat(false);
        // Stands in for the printer. Returning true reports the job as printed, which is what lets
        // the form untick a cheque.
        Services::TextWindowQueries.PrintRTFDocument.Set(
            [this](const QString &, const QString &, const QStringList &lines) {
                jobs << lines;
                return true;
            });
    }
    void TearDown() override
    {
        BKCheque::SetNewChequeFormat(false);
        BooksTest::TearDown();
    }
    // The text lines of a printed job, without the RTF around them.
    static QStringList Text(const QStringList &job)
    {
        // Drops the first and the last line of the job, which hold the RTF frame, and takes the
        // paragraph code off the others. Each line is copied because remove changes the string it
        // is called on.
        QStringList text;
        for (int i = 1; i + 1 < job.size(); ++i)
            text << QString(job[i]).remove("\\par ");
        return text;
    }
    QList<QStringList> jobs;
};

// Whole dollars are written in words and cents as a number without a leading zero. No dollars
// leave only the blank before "Dollars". An amount of 100000.00 or one with a single decimal gives
// an empty text, which the form takes as a reason to refuse the cheque.
TEST(ChequeWords, Table)
{
    struct Case {
        const char *amount;
        const char *words;
    };
    const Case cases[] = {
        {"$1234.56", "One Thousand Two Hundred Thirty-Four Dollars and 56 Cents."},
        {"$20.00", "Twenty Dollars and 0 Cents."},
        {"$0.75", " Dollars and 75 Cents."},
        {"$19.00", "Nineteen Dollars and 0 Cents."},
        {"$99999.99", "Ninety-Nine Thousand Nine Hundred Ninety-Nine Dollars and 99 Cents."},
        {"$100000.00", ""},
        {"$12.3", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BKCheque::ConvertAmountToWords(QString::fromLatin1(c.amount)), QString::fromLatin1(c.words)) << c.amount;
    // The limit of 99,999 dollars belongs to the amount on a cheque; the conversion of bare
    // dollars goes on into the millions and gives an empty text at one hundred million.
    EXPECT_EQ(BKCheque::ConvertDollarsToWords(2000000), "Two Million ");
    EXPECT_EQ(BKCheque::ConvertDollarsToWords(100000000), "");
}

// The two-digit year gets its century in both formats: 02 becomes 2002, while 85 and 99 become
// 1985 and 1999.
TEST(ChequeDates, BothFormatsAndTheFullYear)
{
    BKCheque::SetNewChequeFormat(true);
    EXPECT_EQ(BKCheque::FormatDateForCheque("020115"), "20020115");
    EXPECT_EQ(BKCheque::FormatDateForCheque("851231"), "19851231");
    BKCheque::SetNewChequeFormat(false);
    EXPECT_EQ(BKCheque::FormatDateForCheque("020115"), "Jan 15, 2002");
    EXPECT_EQ(BKCheque::FormatDateForCheque("990301"), "Mar 01, 1999");
}

// A payee without "#" is its own address. A code that is not found, or a missing vendor file,
// returns false with the message as the first line. The same list is passed each time, so the
// exact comparisons also show that earlier lines are replaced.
TEST_F(Cheques, VendorAddress)
{
    QStringList lines;
    EXPECT_TRUE(BKCheque::LookUpVendorAddress("Baler twine", lines));
    EXPECT_EQ(lines, QStringList{"Baler twine"});
    EXPECT_TRUE(BKCheque::LookUpVendorAddress("#COOP", lines));
    EXPECT_EQ(lines, QStringList({"Prairie Farmers Co-op", "12 Grain Road", "Brandon MB R7A 1A1"}));
    EXPECT_FALSE(BKCheque::LookUpVendorAddress("#NONE", lines));
    EXPECT_EQ(lines, QStringList{"Vendor Not found - #NONE"});
    QFile::remove(folder + "Vendor.Ctl");
    EXPECT_FALSE(BKCheque::LookUpVendorAddress("#COOP", lines));
    EXPECT_TRUE(lines.value(0).startsWith("Vendor File Not Found - ")) << lines.value(0).toStdString();
}

TEST_F(Cheques, FormListsTheChequesAndTicksThePending)
{
    // The form sets the print file to "PRN" while it is open and must give this value back on
    // exit.
    books->PrintFileName = "/tmp/report";
    TCheques form;
    EXPECT_EQ(books->PrintFileName, "PRN");
    // Six entries give five cheques, because the deposit with reference DEP is not one.
    ASSERT_EQ(form.ChequeList->count(), 5);
    QStringList items;
    QStringList ticked;
    for (int i = 0; i < form.ChequeList->count(); ++i) {
        items << form.ChequeList->item(i)->text();
        if (form.ChequeList->item(i)->checkState() == Qt::Checked)
            ticked << form.ChequeList->item(i)->text();
    }
    EXPECT_EQ(items, QStringList({"Jan 05, 2002 101 Prairie Farmers Co-op", "Jan 08, 2002 102 Baler twine",
                                  "Jan 10, 2002 103 Fence posts", "Jan 12, 2002 104 Zo\u00eb Vet Clinic",
                                  "Jan 20, 2002 105 Tractor"}));
    // 101 and 102 are ticked because they are pending; the others are left for the user to tick.
    EXPECT_EQ(ticked, QStringList({items[0], items[1]}));
    form.CmdExit->click();
    EXPECT_EQ(books->PrintFileName, "/tmp/report");
}

TEST_F(Cheques, EachTickedChequeIsOneJobAndLeavesThePendingList)
{
    TCheques form;
    form.ChequeList->item(3)->setCheckState(Qt::Checked);   // four payee lines
    form.ChequeList->item(4)->setCheckState(Qt::Checked);   // 100,000 dollars
    form.CmdPrint->click();
    // Four cheques are ticked, the pending 101 and 102 with 104 and 105, but 105 is refused, which
    // leaves three jobs.
    ASSERT_EQ(jobs.size(), 3);
    // The big cheque is refused, named, and stays ticked.
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_EQ(dialogs->Shown()[0].Text,
              "Cheque 105 of $100000.00 is not printed: its amount cannot be written in words.");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(form.ChequeList->item(i)->checkState(), Qt::Unchecked) << i;
    EXPECT_EQ(form.ChequeList->item(4)->checkState(), Qt::Checked);

    // New format, a memo and a vendor's three lines.
    const QStringList first = Text(jobs[0]);
    // The form prints in the new format although SetUp chose the older one. The 52 blanks and
    // "DATE " make 57 columns, so YYYYMMDD stands right under the date. The line of 72 blanks is
    // where the older format has the cheque number.
    EXPECT_EQ(first.mid(0, 8), QStringList({QString(72, ' ') + " ", "", "",
                                            " One Hundred Twenty Dollars and 50 Cents.", "",
                                            QString(57, ' ') + "20020105" + QString(11, ' ') + "$120.50",
                                            QString(52, ' ') + "DATE YYYYMMDD", " PRAIRIE FARMERS CO-OP"}));
    // Three payee lines and three blank ones come before the memo; with four payee lines there are
    // two blank ones, so the memo keeps its place on the paper.
    EXPECT_EQ(first.mid(8, 6), QStringList({" 12 GRAIN ROAD", " BRANDON MB R7A 1A1", "", "", "", " Memo: Hay bales"}));
    // No "//": no memo.
    EXPECT_FALSE(Text(jobs[1]).join("\n").contains("Memo:"));
    // Four payee lines: the memo after two blank lines.
    const QStringList third = Text(jobs[2]);
    const int memo = int(third.indexOf(" Memo: Heifer checks"));
    // The line three above the memo is read next, so the memo must be found and have that many
    // lines before it.
    ASSERT_GT(memo, 2);
    EXPECT_EQ(third[memo - 3], " MINNEDOSA MB R0J 1E0");
    EXPECT_EQ(third.count("Cheque No: 104"), 2);

    form.CmdExit->click();
    // 101 and 102 were printed and are gone. 105 was not pending before, but it is still ticked
    // when the form closes and so is now in the list.
    EXPECT_EQ(Read("cheques.ctl"), "105\r\n") << "the printed pending numbers left the list";
}

TEST_F(Cheques, OlderFormatPrintsTheNumberAndTheDateInWords)
{
    TCheques form;
    form.CPAChequeFormat->setChecked(false);
    // Leaves 101 as the only ticked cheque, hence one job.
    form.ChequeList->item(1)->setCheckState(Qt::Unchecked);
    form.CmdPrint->click();
    ASSERT_EQ(jobs.size(), 1);
    const QStringList text = Text(jobs[0]);
    EXPECT_EQ(text.mid(0, 2), QStringList({"", QString(72, ' ') + "Cheque No:  101"}));
    // The amount starts in the same column in both formats: 57 + 12 + 7 = 76 here, and 57 + 8 + 11
    // = 76 with the eight-digit date.
    EXPECT_TRUE(text.contains(QString(57, ' ') + "Jan 05, 2002       $120.50")) << text.join("\n").toStdString();
    EXPECT_EQ(form.ChequeList->item(0)->text(), "Jan 05, 2002 101 Prairie Farmers Co-op");
}

// The program's own print hook writes a PDF where no printer exists; the
// text shows the cheque's parts in their order.
TEST_F(Cheques, PrintedThroughTheProgramsPrintHook)
{
    // Replaces the hook set in SetUp, so this job goes to the PDF and not into the jobs list.
    FormPrint::InstallPrintDialog();
    const QString pdf = folder + "Cheque.pdf";
    PrintFraming::SetPdfOutputFile(pdf);
    BKCheque::SetNewChequeFormat(true);
    ASSERT_TRUE(BKCheque::PrintChequeDetail("101", "20020105", {"Prairie Farmers Co-op", "12 Grain Road"}, "$120.50",
                                            "Hay bales"));
    PrintFraming::SetPdfOutputFile(QString());
    QProcess text;
    // Needs the pdftotext program on the machine; "-layout" keeps the text as it is placed on the
    // page and "-" sends it to standard output.
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    qsizetype at = 0;
    for (const char *part : {"One Hundred Twenty Dollars and 50 Cents.", "20020105", "$120.50", "DATE YYYYMMDD",
                             "PRAIRIE FARMERS CO-OP", "12 GRAIN ROAD", "Memo: Hay bales", "Cheque No: 101",
                             "Date: 20020105", "Pay To: Prairie Farmers Co-op", "Amount: $120.50", "Memo: Hay bales",
                             "Cheque No: 101", "Amount: $120.50"}) {
        // Each search starts behind the previous match, so the parts must come in this order and a
        // repeated one, such as "Cheque No: 101", must be there a second time.
        const qsizetype found = out.indexOf(QString::fromLatin1(part), at);
        ASSERT_GE(found, 0) << part << "\n" << out.toStdString();
        at = found + 1;
    }
}

TEST_F(Cheques, VendorListGolden)
{
    const QString target = folder + "Vendors.txt";
    ASSERT_TRUE(BKCheque::PrintVendors(GetVendorControlFile(), target, false));
    const QString list = QString::fromUtf8(KyvTest::ReadAll(target));
    EXPECT_EQ(list, Golden("Vendors.txt")) << list.toStdString();
    // Without its vendor file the list must report failure, even though the target of the first
    // run still exists.
    QFile::remove(folder + "Vendor.Ctl");
    EXPECT_FALSE(BKCheque::PrintVendors(GetVendorControlFile(), target, false));
}

// The form with four cheques, for an eye to check.
TEST_F(Cheques, Picture)
{
    TCheques form;
    form.show();
    const QString picture = KyvTest::BinaryDir() + "/bookkeeping/pictures";
    QDir().mkpath(picture);
    // Only the saving is checked; the look of the form is compared with nothing.
    ASSERT_TRUE(form.grab().save(picture + "/Cheques.png"));
    std::cout << "picture: " << (picture + "/Cheques.png").toStdString() << "\n";
}

} // namespace
