// The report writer: pages and headings, plain and RTF files compared with
// golden files, the margin codes, and printouts through the print hook.
#include "bookkeeping/BKPrint.h"
#include "bookkeeping/tests/BooksFixture.h"
#include "bookkeeping/tests/RtfTextBox.h"

#include "bookkeeping/BKJrnl.h"
#include "bookkeeping/BkRtns.h"
#include "bookkeeping/Bkxtrct.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/StrngLstFiles.h"
#include "platform/Dialogs.h"
#include "testing/TestSupport.h"
#include "textwin/TextWinServices.h"
#include "textwin/RichBoxTypes.h"
#include "textwin/ui/FormPrint.h"
#include "textwin/ui/PrintFraming.h"
#include "textwin/ui/RichBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QWidget>

#include <gtest/gtest.h>

#include <iostream>
#include <map>

using namespace BKPrint;

namespace {

// The printer options the report writer changes, as a comparable tuple.
struct TLayout {
    // The defaulted comparison covers all five values, so a change to one of them is enough to
    // make two layouts differ.
    int top, left, line, page, spacing;
    bool operator==(const TLayout &) const = default;
};
// Lets a failed comparison print a layout as top/left/line/page/spacing, for example 4/5/80/59/90.
std::ostream &operator<<(std::ostream &out, const TLayout &l)
{
    return out << l.top << "/" << l.left << "/" << l.line << "/" << l.page << "/" << l.spacing;
}
// Copies the global options at the moment of the call, so it can be used inside a hook to see the
// values in force while a report is being printed.
TLayout CurrentLayout()
{
    const TOpt &o = KyvTypes::Opt;
    return {o.TopMargin, o.LeftMargin, o.LineSize, o.PageSize, o.LineSpacing};
}

// Runs each report test against known global options and cleared service hooks. The options are
// shared program state, so they are saved before a test and put back after it. The starting layout
// 3/2/70/60/100 differs in all five values from the 4/5/80/59/90 a report uses, so an option that
// isn't restored shows up in a comparison.
class BKPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Services::ResetAll();
        TextWin::ResetServices();
        // The copy has to be taken before the defaults are assigned below, or TearDown would
        // restore the test values.
        saved = KyvTypes::Opt;
        TOpt &opt = KyvTypes::Opt;
        opt = TOpt();
        opt.FontName = "DejaVu Sans";
        opt.SetFontSize(12);
        opt.PrinterFontName = "DejaVu Serif";
        opt.StandardMenuFixedFont = "DejaVu Sans Mono";
        opt.TopMargin = 3;
        opt.LeftMargin = 2;
        opt.LineSize = 70;
        opt.PageSize = 60;
        opt.LineSpacing = 100;
        KyvTypes::DefaultFontNames.fill(QString());
        KyvTypes::CurrentBibleVersion = 0;
        KyvTypes::AlternateVersions.clear();
        dir = KyvTest::ScratchDir("print");
    }
    void TearDown() override
    {
        // The hooks are cleared as well, because the tests install lambdas that hold references to
        // their own local variables.
        KyvTypes::Opt = saved;
        Services::ResetAll();
        TextWin::ResetServices();
    }

    // Three pages: title, headings, a page break between pages, and lines
    // with the characters RTF reserves and some beyond ASCII.
    static void WriteThreePageReport(const QString &target, bool toFile)
    {
        // The calls follow the order a report needs: open, title, then a new page before each
        // page's lines, the first page included, and close at the end. The title is set once and
        // appears in each page heading.
        PrintOpen(target, toFile);
        PrintTitle("Green Acres Farm");
        const QStringList pages[] = {
            {"230105 e010 a010      123.45 101  Feed\\Hay {bales}", "230106 a010 r010       12.00 MTD  Eggs"},
            {"230107 e020 a010       80.00 102  Vet: Zo\u00eb Caf\u00e9", "", "230108 a010 r010        5.00 103  Cr\u00e8me"},
            {"Total                 220.45"},
        };
        for (const QStringList &lines : pages) {
            PrintNewPage("Journal", "Thu, January 31, 2002");
            for (const QString &line : lines)
                PrintLine(line);
        }
        // ASSERT leaves only this helper, not the calling test, which carries on with its own
        // checks. It also needs a function that returns void.
        ASSERT_TRUE(PrintClose());
    }

    static QString Golden(const QString &name) { return KyvTest::SourceDir() + "/bookkeeping/tests/golden/" + name; }

    // Compares a written file with its golden copy; a changed golden file
    // is left beside the written one for a look.
    void ExpectGolden(const QString &written, const QString &golden)
    {
        const QByteArray bytes = KyvTest::ReadAll(written);
        // An empty result stops here, so it can't pass by equalling an empty golden copy.
        ASSERT_FALSE(bytes.isEmpty()) << written.toStdString();
        EXPECT_EQ(bytes, KyvTest::ReadAll(Golden(golden)))
            << "compare " << written.toStdString() << " with " << Golden(golden).toStdString();
    }

    TOpt saved;
    QString dir;
};

TEST_F(BKPrintTest, PrinterModeByTarget)
{
    struct Case {
        QString target;
        bool toFile, printer;
    };
    // Printer mode comes from the name or from the file flag: "prn" counts in any mix of case, and
    // a named file counts when it was opened with the flag set. An empty name doesn't count even
    // with the flag.
    const Case cases[] = {{"prn", false, true}, {"PRN", true, true},  {"/tmp/Journal.Rtf", false, false},
                          {"/tmp/Journal.Rtf", true, true}, {"", true, false}, {"Prn", false, true}};
    for (const Case &c : cases) {
        PrintOpen(c.target, c.toFile);
        EXPECT_EQ(IsPrinterOutput(c.target), c.printer) << c.target.toStdString() << " " << c.toFile;
        PrintClose();
    }
    // The name passed in is judged, not just the open report: "PRN" is still printer output while
    // a plain text file is open.
    PrintOpen(dir + "/x.txt", false);
    EXPECT_TRUE(IsPrinterOutput("PRN"));
    EXPECT_FALSE(IsPrinterOutput("lpt1"));
    PrintClose();
}

TEST_F(BKPrintTest, PlainReportsAreNeverSplit)
{
    PrintOpen(dir + "/Plain.txt", false);
    PrintNewPage("L", "R");
    // A thousand lines are far beyond one page, yet no break is asked for, even for a single
    // further line.
    for (int i = 0; i < 1000; ++i)
        PrintLine("line");
    EXPECT_FALSE(IsNewPage(1));
    PrintNewPage("L", "R");
    EXPECT_FALSE(Lines().contains("\\page"));
    // PrintLine returns the lines left on the page, counted from the latest PrintNewPage. Here x
    // is the fourth line of page 2, so the 1000 lines before it no longer count.
    EXPECT_EQ(PrintLine("x"), PageLength - 4) << "heading and two blank lines on page 2";
    ASSERT_TRUE(PrintClose());
    EXPECT_TRUE(Lines().isEmpty()) << "closed";
}

TEST_F(BKPrintTest, PagesCountLinesAndBreakInPrinterMode)
{
    PrintOpen(dir + "/Pages.Rtf", true);
    PrintNewPage("", "");
    // The new page itself has used two lines. The next line is the third, which leaves 66 - 3 =
    // 63.
    EXPECT_EQ(LineCount(), 2);
    EXPECT_EQ(PrintLine("a"), 63);
    // IsNewPage asks whether a block of that many lines no longer fits: 63 lines fill the page
    // exactly and fit, 64 don't.
    EXPECT_FALSE(IsNewPage(63));
    EXPECT_TRUE(IsNewPage(64));
    for (int i = 0; i < 70; ++i)
        PrintLine("b");
    EXPECT_EQ(PrintLine("c"), -8) << "overfull";
    PrintNewPage("", "");
    // The first page holds 2 + 1 + 70 + 1 = 74 lines at indexes 0 to 73, so the break mark comes
    // right after them.
    EXPECT_EQ(Lines()[74], "\\page");
    EXPECT_EQ(LineCount(), 3);
    EXPECT_EQ(PageNo(), 2);
    PrintClose();
}

TEST_F(BKPrintTest, HeadingColumns)
{
    PrintOpen(dir + "/Heading.txt", false);
    PrintTitle("Green Acres Farm");
    // Twelve pages bring the page number to two digits, which shows that it is right-aligned.
    for (int page = 1; page <= 12; ++page)
        PrintNewPage("Journal", "Thu, January 31, 2002");
    // The heading is followed by two more lines, so it is the third from the end.
    const QString heading = Lines()[Lines().size() - 3];
    EXPECT_EQ(heading.indexOf("Journal") + 1, 34);
    EXPECT_EQ(heading.indexOf("Thu,") + 1, 53);
    // mid asks for four characters but gets three, because the heading ends at column 79.
    EXPECT_EQ(heading.mid(77 - 1, 4), " 12") << heading.toStdString();
    EXPECT_EQ(heading.size(), 79);
    EXPECT_TRUE(heading.endsWith("12"));
    EXPECT_EQ(heading.indexOf("12") + 1, 78);

    // A title set while the report is open applies to the pages that follow.
    PrintTitle(QString(40, 'T'));
    PrintNewPage(QString(25, 'L'), QString(30, 'R'));
    const QString full = Lines()[Lines().size() - 3];
    // The three texts run together at 40 + 25 + 30 characters when they exceed their columns, and
    // the page number keeps its width of four.
    EXPECT_EQ(full, QString(40, 'T') + QString(25, 'L') + QString(30, 'R') + "  13") << "nothing is cut";
    PrintClose();
}

TEST_F(BKPrintTest, DeleteLastLine)
{
    struct Case {
        QStringList lines, left;
    };
    // The last line goes, and then the blank lines left at the end, where a line of spaces counts
    // as blank. When the last line is itself blank only that one goes, so "a", "b", "" keeps "b".
    // An empty report stays empty.
    const Case cases[] = {
        {{"a", "", "b"}, {"a"}},
        {{"a", "b", ""}, {"a", "b"}},
        {{"a", "  ", " ", "b"}, {"a"}},
        {{"a"}, {}},
        {{}, {}},
    };
    for (const Case &c : cases) {
        PrintOpen(dir + "/d.txt", false);
        for (const QString &line : c.lines)
            PrintLine(line);
        // Taken before the deletion, since LineCount is expected not to drop with the removed
        // lines.
        const int count = LineCount();
        DeleteLastLine();
        EXPECT_EQ(Lines(), c.left) << c.lines.join("|").toStdString();
        EXPECT_EQ(LineCount(), count) << "the page count stays";
        PrintClose();
    }
}

TEST_F(BKPrintTest, MarginCodes)
{
    struct Case {
        int left, top, line, page;
        bool columns;
        QString header, codes;
    };
    // The codes are in twips: 240 for each unit of left or top margin and for each line, 144 for
    // each character. The last case, left 1 and 50 characters on Letter paper 12240 wide, gives a
    // right margin of 12240 - 240 - 7200 = 4800. Its bottom margin is (66 - 1 - 40) * 240 = 6000.
    // Results that come out too small are raised to 360 for left, right and bottom and to 259 for
    // top.
    const Case cases[] = {
        {5, 4, 80, 59, false, "", "\r\n\\margl1200 \\margt960 \\margr360 \\margb720\r\n"},
        {5, 4, 80, 59, true, "Title}",
         "\r\n\\margl1200 \\margt960 \\margr360 \\margb720\r\n{\\header \\tqc\\tx5340\\tqr\\tx10680 Title}\r\n\\cols2\r\n"},
        // Top margin and page size above 65 lines: A4.
        {5, 10, 59, 59, false, "",
         "\r\n\\paperw11906 \\paperh16838 \\margl1200 \\margt2400 \\margr2160 \\margb360\r\n"},
        // A negative bottom margin (and right margin) still gets the minimum.
        {5, 10, 80, 65, false, "",
         "\r\n\\paperw11906 \\paperh16838 \\margl1200 \\margt2400 \\margr360 \\margb360\r\n"},
        {0, 0, 0, 60, false, "", "\r\n\\margl360 \\margt259 \\margr12240 \\margb1440\r\n"},
        {1, 1, 50, 40, false, "H}",
         "\r\n\\margl360 \\margt259 \\margr4800 \\margb6000\r\n{\\header \\tqc\\tx3540\\tqr\\tx7080 H}\r\n"},
    };
    // The header's tab stops follow from the text width: 12240 - 1200 - 360 = 10680 is the right
    // tab and half of it, 5340, the centre one. The header text brings its own closing brace,
    // because the codes only open the group.
    for (const Case &c : cases) {
        TOpt &opt = KyvTypes::Opt;
        opt.LeftMargin = c.left;
        opt.TopMargin = c.top;
        opt.LineSize = c.line;
        opt.PageSize = c.page;
        EXPECT_EQ(GetRtfCodesForMarginSettings(c.columns, c.header), c.codes) << c.left << " " << c.top;
    }
}

TEST_F(BKPrintTest, PlainReportMatchesItsGoldenFile)
{
    WriteThreePageReport(dir + "/Journal.txt", false);
    ExpectGolden(dir + "/Journal.txt", "Journal.txt");
    // The lines are cleared by closing, but the title is not.
    EXPECT_EQ(Title(), "Green Acres Farm") << "kept after the report closed";
}

TEST_F(BKPrintTest, RtfReportMatchesItsGoldenFileAndPutsTheOptionsBack)
{
    const TLayout before = CurrentLayout();
    QStringList prepared;
    // The hook stands in for the text box preparation. It records its arguments and checks that
    // the report's own layout is in force at the time of the call, not the test's starting one.
    Services::CoreQueries.HTXTBOX.Set([&](TNoteType noteType, TNotePtr notePtr, int kind, int number, bool flag,
                                          int width1, int width2) {
        prepared << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                        .arg(int(noteType))
                        .arg(notePtr)
                        .arg(kind)
                        .arg(number)
                        .arg(flag)
                        .arg(width1)
                        .arg(width2);
        EXPECT_EQ(CurrentLayout(), (TLayout{4, 5, 80, 59, 90}));
        return true;
    });
    WriteThreePageReport(dir + "/Journal.Rtf", true);
    // One call only, however many pages the report has.
    EXPECT_EQ(prepared, QStringList({QStringLiteral("%1 0 3 0 1 10 10").arg(int(VSN))}));
    EXPECT_EQ(CurrentLayout(), before);
    ExpectGolden(dir + "/Journal.Rtf", "Journal.Rtf");
    // Latin-1 turns each byte into one character, so the search for 0xE9 below looks at the raw
    // bytes of the file.
    const QString rtf = QString::fromLatin1(KyvTest::ReadAll(dir + "/Journal.Rtf"));
    EXPECT_TRUE(rtf.contains("Feed\\\\Hay \\{bales\\}\\par "));
    EXPECT_TRUE(rtf.contains("\\margl1200 \\margt960 \\margr360 \\margb720"));
    // Single spacing is 240 in RTF, and 240 * 90 / 100 = 216.
    EXPECT_TRUE(rtf.contains("\\sl216 \\slmult1 ")) << "line spacing 90 percent";
    EXPECT_FALSE(rtf.contains(QChar(0xE9))) << "characters above 127 are escaped";
}

// The RTF file read back by the program's own reader, the text box.
TEST_F(BKPrintTest, RtfReportReadsBackInTheTextBox)
{
    WriteThreePageReport(dir + "/Journal.Rtf", true);
    QWidget owner;
    TRichBox *box = ShowRtfInTextBox(owner, dir + "/Journal.Rtf", 1000, 700);
    // The box is dereferenced from here on, so a null result has to end the test.
    ASSERT_NE(box, nullptr);

    // One layout line can be made of several tokens, which are joined here by line number. The map
    // keeps the lines in ascending order for the list built from it.
    std::map<int, QString> rows;   // layout line -> its text
    // HighTokenControl is the last valid index, not a count, so the loop includes it.
    for (int i = 0; i <= box->HighTokenControl(); ++i) {
        const TTokenControl &token = box->TokenControl(i);
        rows[token.TextBoxLineControlPtr] += box->TokenText(i);
    }
    QStringList shown;
    for (const auto &[line, text] : rows)
        if (!text.trimmed().isEmpty())
            shown << text.trimmed();

    // The one allowed difference: the page-layout words of a report file are
    // not in the text box's RTF subset, so the box shows them as text before
    // the first heading.
    const QString layoutWords = "margl1200margt960margr360margb720";
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown[0].startsWith(layoutWords)) << shown[0].toStdString();
    shown[0].remove(0, layoutWords.size());

    QStringList expected;
    // The same report as plain text supplies the expected lines, so no second golden file is
    // needed.
    WriteThreePageReport(dir + "/Journal.txt", false);
    for (const QByteArray &line : KyvTest::ReadAll(dir + "/Journal.txt").split('\n')) {
        // trimmed drops the CR left by splitting at LF, and the byte order mark is removed so that
        // the first line can match. Blank lines and indentation are dropped on both sides, so only
        // the text and its order are compared.
        const QString text = QString::fromUtf8(line).trimmed().remove(QChar(0xFEFF));
        if (!text.isEmpty())
            expected << text;
    }
    EXPECT_EQ(shown, expected);
    // The picture goes to the build folder, for checking by eye; only the saving is tested.
    const QString picture = KyvTest::BinaryDir() + "/bookkeeping/pictures";
    QDir().mkpath(picture);
    ASSERT_TRUE(box->Canvas().save(picture + "/Journal.png"));
    std::cout << "picture: " << (picture + "/Journal.png").toStdString() << "\n";
}

TEST_F(BKPrintTest, PrintoutGoesThroughThePrintHookWithTheReportsLayout)
{
    const TLayout before = CurrentLayout();
    struct TCall {
        QString header, title;
        QStringList lines;
        TLayout layout;
    };
    QList<TCall> calls;
    // Captured by reference, so the later change to false reaches the hook already installed.
    bool printerOpens = true;
    Services::TextWindowQueries.PrintRTFDocument.Set(
        [&](const QString &header, const QString &title, const QStringList &lines) {
            // The layout is read inside the hook, because the options are back at their old values
            // once PrintClose returns.
            calls.append({header, title, lines, CurrentLayout()});
            return printerOpens;
        });
    WriteThreePageReport("PRN", false);
    ASSERT_EQ(calls.size(), 1);
    // This refers into the list, so it mustn't be used after the second printout, whose append may
    // move the elements. The later checks index calls again.
    const TCall &call = calls[0];
    EXPECT_EQ(call.title, "Green Acres Farm");
    // The left margin is 6 on the printer but 5 in an RTF file; the other four values are the
    // same.
    EXPECT_EQ(call.layout, (TLayout{4, 6, 80, 59, 90}));
    EXPECT_EQ(CurrentLayout(), before);
    EXPECT_TRUE(call.header.startsWith("{\\rtf\\ansi"));
    EXPECT_TRUE(call.header.endsWith("\\f4 "));
    EXPECT_FALSE(call.header.contains("\\margl")) << "the printer object takes its margins from the options";
    ASSERT_GE(call.lines.size(), 3);
    // The header is passed twice: as an argument of its own and as the first of the lines.
    EXPECT_EQ(call.lines.first(), call.header);
    EXPECT_EQ(call.lines.last(), "}");
    EXPECT_TRUE(call.lines.contains("\\page\\par "));
    // Each escape gives the character's decimal code, 235 and 233 here, followed by two spaces:
    // one ends the control word and one is the substitute for readers without Unicode. The third
    // space after 235 is the text's own.
    EXPECT_TRUE(call.lines.contains("230107 e020 a010       80.00 102  Vet: Zo\\u000235   Caf\\u000233  \\par "))
        << call.lines.join("\n").toStdString();

    // The printer cannot be opened: nothing printed, the options back all the same.
    printerOpens = false;
    PrintOpen("prn", false);
    PrintLine("x");
    EXPECT_FALSE(PrintClose());
    EXPECT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[1].layout, (TLayout{4, 6, 80, 59, 90}));
    EXPECT_EQ(CurrentLayout(), before);
}

// The program's own print hook: where no printer exists the report becomes
// a PDF file, one page for each page of the report.
TEST_F(BKPrintTest, PrinterReportThroughTheProgramsPrintHook)
{
    FormPrint::InstallPrintDialog();
    const QString pdf = dir + "/Journal.pdf";
    // The output file is a global setting. It is set before the report is closed, which is when
    // the printing happens, and emptied afterwards so that later printouts don't go to this file.
    PrintFraming::SetPdfOutputFile(pdf);
    WriteThreePageReport("PRN", false);
    PrintFraming::SetPdfOutputFile(QString());
    ASSERT_TRUE(QFileInfo(pdf).size() > 0);
    QProcess text;
    // This needs the pdftotext program on the path; without it waitForFinished returns false and
    // the test fails. The "-" sends the text to standard output.
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    // pdftotext ends each page with a form feed, so the last split piece is empty and has to be
    // skipped for the count to be right.
    const QStringList pages = out.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 3) << out.toStdString();
    for (int page = 0; page < 3; ++page) {
        EXPECT_TRUE(pages[page].contains("Journal")) << page;
        EXPECT_TRUE(pages[page].contains(QStringLiteral("Page %1").arg(page + 1)) ||
                    pages[page].contains(QString::number(page + 1)))
            << pages[page].toStdString();
    }
    EXPECT_TRUE(pages[2].contains("Total"));
    // The name must be taken as the printer and not as a file in the working folder.
    EXPECT_FALSE(QFile::exists("PRN"));
}

// The journal on the printer: every page carries the "Journal" heading, an
// account broken by a page starts the next page with its title block again,
// and a subtotal that falls on a new page comes under a "Continued" block.
TEST_F(BKPrintTest, JournalOnThePrinterRepeatsItsTitleBlocks)
{
    // The trailing slash matters, because file names are appended directly to this path.
    const QString folder = dir + "/Farm.acc/";
    QDir().mkpath(folder);
    BkRtns::InitialBkRtns("test");
    TBooksCtl *books = BkRtns::BooksCtl();
    books->Path = folder;
    books->Year = "2002";
    books->Month = "Jan";
    books->NumericMonth = "01";
    books->NumericYear = "02";
    ASSERT_TRUE(KyvTest::WriteAll(folder + "Books.Ttl", "t1 Green Acres Farm\r\nopt 06\r\nd0 General\r\n"
                                                        "a010 Bank\r\nr010 Milk sales\r\ne010 Feed\r\n"));
    ASSERT_TRUE(books->BooksCtlInit());
    books->SetCurrentYear(QString());

    // A month of feed bills, one a day, with the milk cheques of two months;
    // the number of bills is chosen so that a subtotal opens a page.
    const auto journal = [&](int bills) {
        QByteArray book = "010701 ac 1500.00 YTD Opening\r\n";
        for (int n = 0; n < bills; ++n)
            book += QStringLiteral("02%1%2 ea %3.25 %4 Feed bill %5\r\n")
                        .arg(1 + n / 28, 2, 10, QLatin1Char('0'))
                        .arg(1 + n % 28, 2, 10, QLatin1Char('0'))
                        .arg(10 + n)
                        .arg(200 + n)
                        .arg(n + 1)
                        .toUtf8();
        book += "020131 ar 432.10 DEP Milk to the co-op\r\n";
        EXPECT_TRUE(KyvTest::WriteAll(folder + "Books02.Jan", book));
        QStringList names;
        bool missing = false;
        EXPECT_TRUE(Bkxtrct::ExtractBooks(names, false, false, missing)) << names.join(",").toStdString();
    };
    QStringList printed;
    Services::TextWindowQueries.PrintRTFDocument.Set([&](const QString &, const QString &, const QStringList &lines) {
        printed = lines;
        return true;
    });
    int bills = 0;
    // Tries growing numbers of bills until a printout contains a "Continued" block, and stops at
    // the first. The search avoids a fixed number that would depend on the exact page layout.
    for (int n = 40; n < 160 && bills == 0; ++n) {
        journal(n);
        ASSERT_TRUE(BKJrnl::PrintJournal("PRN", false));
        if (printed.join("").contains("Continued"))
            bills = n;
    }
    ASSERT_GT(bills, 0) << "no subtotal ever opened a page";

    journal(bills);
    ASSERT_TRUE(BKJrnl::PrintJournal("PRN", false));
    Services::TextWindowQueries.PrintRTFDocument.Reset();

    // The report's own pages, as handed to the printer.
    QStringList reportPages;
    // A page mark opens the page that follows it, so that line belongs to the new page. The
    // empty-list test creates page one, which has no mark before it.
    for (const QString &line : printed) {
        if (reportPages.isEmpty() || line.startsWith("\\page"))
            reportPages << QString();
        reportPages.last() += line + "\n";
    }
    ASSERT_GE(reportPages.size(), 2);
    int continued = 0;
    for (qsizetype page = 0; page < reportPages.size(); ++page) {
        const QString &body = reportPages[page];
        EXPECT_TRUE(body.contains(QRegularExpression("Green Acres Farm +Journal"))) << page << "\n"
                                                                                  << body.toStdString();
        // Every page that holds entries shows an account title block above them.
        if (body.contains("Feed bill")) {
            // The bills post to both E010 and A010, so either account's title may stand above
            // them.
            const qsizetype title = body.indexOf(QRegularExpression("Account +[AE]010"));
            EXPECT_TRUE(title >= 0 && title < body.indexOf("Feed bill")) << page << "\n" << body.toStdString();
        }
        if (body.contains("Continued")) {
            ++continued;
            // The block comes first on its page, the column heading and the subtotal under it.
            EXPECT_FALSE(body.left(body.indexOf("Continued")).contains("Feed bill")) << body.toStdString();
            EXPECT_LT(body.indexOf("Continued"), body.indexOf("Debits")) << body.toStdString();
            EXPECT_LT(body.indexOf("Debits"), body.indexOf(" Total ")) << body.toStdString();
        }
    }
    EXPECT_GE(continued, 1);

    // On paper (a PDF where no printer exists) every entry arrives, the first
    // page starts with the heading and the "Continued" block is printed.
    FormPrint::InstallPrintDialog();
    const QString pdf = dir + "/JournalYear.pdf";
    PrintFraming::SetPdfOutputFile(pdf);
    ASSERT_TRUE(BKJrnl::PrintJournal("PRN", false));
    PrintFraming::SetPdfOutputFile(QString());
    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString paper = QString::fromUtf8(text.readAllStandardOutput());
    const QStringList sheets = paper.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    // Paper may take more sheets than the report has pages, but not fewer.
    ASSERT_GE(sheets.size(), reportPages.size());
    EXPECT_TRUE(sheets.first().contains(QRegularExpression("Green Acres Farm +Journal")));
    EXPECT_TRUE(paper.contains(QRegularExpression("Account +R010 +Continued"))) << paper.toStdString();
    // Each bill is listed twice, once under the expense account and once under the bank. The word
    // boundary keeps "Feed bill 1" from also matching "Feed bill 10".
    for (int n = 1; n <= bills; ++n)
        EXPECT_EQ(paper.count(QRegularExpression(QStringLiteral("Feed bill %1\\b").arg(n))), 2) << n;
    // The books state is shared by the program and isn't part of this fixture's TearDown, so the
    // test clears it itself.
    BkRtns::ResetBooks("test");
}

TEST_F(BKPrintTest, OptionsComeBackWhenPrintingFails)
{
    const TLayout before = CurrentLayout();
    // The return type is spelled out because the body only throws, and would otherwise be deduced
    // as void.
    Services::TextWindowQueries.PrintRTFDocument.Set([](const QString &, const QString &, const QStringList &) -> bool {
        throw SystemError("the printer went away");
    });
    PrintOpen("PRN", false);
    PrintLine("x");
    // The exception reaches the caller, but only after the options are restored and the report is
    // closed. The second PrintClose therefore finds no open report and returns false.
    EXPECT_THROW(PrintClose(), SystemError);
    EXPECT_EQ(CurrentLayout(), before);
    EXPECT_TRUE(Lines().isEmpty()) << "the report is closed all the same";
    EXPECT_FALSE(PrintClose());
}

TEST_F(BKPrintTest, PrintoutWithoutPagesHasNoHeadings)
{
    QStringList printed;
    Services::TextWindowQueries.PrintRTFDocument.Set(
        [&](const QString &, const QString &, const QStringList &lines) {
            printed = lines;
            return true;
        });
    PrintOpen("PRN", false);
    PrintLine("Module status");
    PrintLine("KJV  ok");
    ASSERT_TRUE(PrintClose());
    // The four lines are the RTF header, the two printed lines and the closing brace. Headings
    // come from PrintNewPage, which isn't called here.
    ASSERT_EQ(printed.size(), 4);
    EXPECT_EQ(printed[1], "Module status\\par ");
    EXPECT_EQ(printed[2], "KJV  ok\\par ");
}

TEST_F(BKPrintTest, WithoutPrintingNothingIsPrintedAndTheUserIsTold)
{
    // SetUp has cleared the print hook and none is installed here. The scripted dialogs record the
    // message instead of waiting for a user.
    Platform::TScopedScriptedDialogs dialogs;
    const TLayout before = CurrentLayout();
    PrintOpen("PRN", false);
    PrintTitle("Read me");
    PrintLine("text");
    EXPECT_FALSE(PrintClose());
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_TRUE(dialogs->Shown()[0].Text.contains("printing is not available")) << dialogs->Shown()[0].Text.toStdString();
    EXPECT_EQ(CurrentLayout(), before);
}

TEST_F(BKPrintTest, FailedSaveIsReportedAndPutsTheOptionsBack)
{
    Platform::TScopedScriptedDialogs dialogs;
    const TLayout before = CurrentLayout();
    // An ordinary file takes the place of the folder, so no report can be created beneath it. Both
    // kinds of output are tried: RTF, which changes the options while it is written, and plain
    // text.
    ASSERT_TRUE(KyvTest::WriteAll(dir + "/NotAFolder", "x"));
    PrintOpen(dir + "/NotAFolder/Journal.Rtf", true);
    PrintLine("x");
    EXPECT_FALSE(PrintClose());
    EXPECT_EQ(CurrentLayout(), before);
    PrintOpen(dir + "/NotAFolder/Journal.txt", false);
    PrintLine("x");
    EXPECT_FALSE(PrintClose());
}

TEST_F(BKPrintTest, LinesWrittenWithoutAnOpenReportGoNowhere)
{
    PrintOpen(dir + "/a.txt", false);
    PrintClose();
    // With no report open, writing and deleting have no effect and raise no error, and a second
    // PrintClose returns false.
    PrintLine("after close");
    DeleteLastLine();
    EXPECT_TRUE(Lines().isEmpty());
    EXPECT_FALSE(PrintClose());
}

} // namespace
