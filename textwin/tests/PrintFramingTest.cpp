// The program's printer where none exists: a PDF file the user names,
// framed as every print document is (portrait, proof-quality font, the
// canvas font restored at the end), and the renderer's pages on it.
#include "textwin/tests/PdfText.h"
#include "textwin/tests/ScratchHome.h"
#include "textwin/tests/TestOptions.h"

#include "core/ui/CommonDialogs.h"
#include "platform/Dialogs.h"
#include "testing/TestSupport.h"
#include "textwin/PrintRTF.h"
#include "textwin/ui/PrintFraming.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <gtest/gtest.h>

namespace PrintFramingTestUnit {

class PrintFramingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseTestOptions();
        TOpt &opt = KyvTypes::Opt;
        opt.LeftMargin = 10;
        opt.TopMargin = 6;
        opt.LineSize = 65;
        opt.PageSize = 66;
        pdf = KyvTest::ScratchDir("print-framing") + "/Out.pdf";
        PrintFraming::SetPdfOutputFile(pdf);
    }
    void TearDown() override
    {
        PrintFraming::ReleasePrinter();
        PrintFraming::SetPdfOutputFile(QString());
        TextWin::ResetServices();
    }
    QString pdf;
};

TEST_F(PrintFramingTest, FramingBeginsAPortraitDocumentWithTheQualityFont)
{
    QString error;
    ASSERT_TRUE(PrintFraming::SelectPrinter(0, error)) << error.toStdString();
    QPrinter &printer = PrintFraming::Printer();
    printer.setPageOrientation(QPageLayout::Landscape);
    QFont saved;
    ASSERT_TRUE(DispImg_PrintStart(saved));
    QPainter &canvas = PrintFraming::PrinterCanvas();
    EXPECT_TRUE(canvas.isActive());
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(canvas.font().family(), saved.family());
    EXPECT_EQ(canvas.font().weight(), QFont::Normal);
    EXPECT_FALSE(canvas.font().italic());
    EXPECT_FALSE(canvas.font().underline());
    canvas.setFont(QFont("DejaVu Sans", 30, QFont::Bold));
    DispImg_PrintEnd(saved);
    EXPECT_FALSE(canvas.isActive()) << "the document is ended";
    EXPECT_TRUE(KyvTest::ReadAll(pdf).startsWith("%PDF"));
}

// The renderer on the printer: its pages are the PDF's pages, its text is
// the PDF's text.
TEST_F(PrintFramingTest, RendererPagesReachThePdf)
{
    KyvTypes::Opt.PageSize = 12;  // one inch of text a page
    TPrinterCanvas canvas;
    canvas.Font.Name = "DejaVu Serif";
    TPrintRTF renderer(&canvas);
    ASSERT_TRUE(renderer.PrinterOpenFlg);
    renderer.PrintStart();
    renderer.SetPageTitle("\\qc Psalms\\qr %n\\par \\par ");
    for (int i = 1; i <= 12; ++i) {
        renderer.PrintText("\\fs24 Line " + QString::number(i));
        renderer.PrintText("\\par ");
    }
    renderer.PrintEnd();
    EXPECT_GT(renderer.Pages(), 1);
    EXPECT_EQ(canvas.Pages, renderer.Pages());

    bool missing = false;
    const QString text = PdfTextUnit::PdfText(pdf, missing);
    if (missing)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: the PDF's text is not checked";
    EXPECT_EQ(PdfTextUnit::PdfPages(text), renderer.Pages()) << text.toStdString();
    EXPECT_TRUE(text.contains("Psalms")) << text.toStdString();
    EXPECT_LT(text.indexOf("Line 1\n"), text.indexOf("Line 12")) << text.toStdString();
}

// An output folder that does not exist: no printer is reached.
TEST_F(PrintFramingTest, UnwritablePdfIsNoPrinter)
{
    PrintFraming::SetPdfOutputFile(KyvTest::ScratchDir("print-framing-missing") + "/none/Out.pdf");
    QString error;
    EXPECT_FALSE(PrintFraming::SelectPrinter(0, error));
    EXPECT_TRUE(error.endsWith("/none/Out.pdf")) << error.toStdString();
}

// No printer and no file set: the user is asked for the PDF file's name.
class PdfQuestionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QPrinterInfo::availablePrinters().isEmpty())
            GTEST_SKIP() << "a printer exists here: no PDF file is asked for";
        UseTestOptions();
        PrintFraming::SetPdfOutputFile(QString());
        KyvTypes::Opt.PageSize = 12;
        // Earlier prints at the old fixed place and at the proposed one.
        savedUDPath = KyvTypes::UDPath;
        KyvTypes::UDPath = KyvTest::ScratchDir("pdf-question-data") + "/";
        KyvTest::WriteAll(KyvTypes::UDPath + "Print.pdf", "an earlier print");
        KyvTest::WriteAll(home.Documents() + "/Print.pdf", "the user's own print");
    }
    void TearDown() override
    {
        PrintFraming::ReleasePrinter();
        if (!savedUDPath.isNull())
            KyvTypes::UDPath = savedUDPath;
        TextWin::ResetServices();
    }

    // One page through the renderer on the program's printer.
    bool PrintOnePage(TPrinterCanvas &canvas)
    {
        canvas.Font.Name = "DejaVu Serif";
        TPrintRTF renderer(&canvas);
        if (!renderer.PrinterOpenFlg)
            return false;
        renderer.PrintStart();
        renderer.PrintText("\\fs24 In the beginning");
        renderer.PrintText("\\par ");
        renderer.PrintEnd();
        return true;
    }

    void ExpectEarlierPrintsKept()
    {
        EXPECT_EQ(KyvTest::ReadAll(KyvTypes::UDPath + "Print.pdf"), "an earlier print");
        EXPECT_EQ(KyvTest::ReadAll(home.Documents() + "/Print.pdf"), "the user's own print");
    }

    TScratchHome home{"pdf-question-home"};
    CommonDialogs::TScopedScriptedDialogs files;
    Platform::TScopedScriptedDialogs messages;
    QString savedUDPath;
};

// The save dialog opens in Documents with "Print.pdf" proposed; the PDF goes
// to the name chosen, and nothing else is written over.
TEST_F(PdfQuestionTest, PrintAsksForTheFileAndWritesThere)
{
    const QString chosen = home.Documents() + "/Genesis.pdf";
    CommonDialogs::TDialogAnswer answer;
    answer.Accepted = true;
    answer.FileName = chosen;
    files->Queue(answer);
    TPrinterCanvas canvas;
    ASSERT_TRUE(PrintOnePage(canvas));
    EXPECT_TRUE(canvas.WritesPdf);
    ASSERT_EQ(files->Shown().size(), 1);
    const CommonDialogs::TDialogRequest &request = files->Shown()[0];
    EXPECT_EQ(request.Kind, CommonDialogs::TDialogKind::Save);
    EXPECT_EQ(request.InitialFolder, home.Documents());
    EXPECT_EQ(request.FileName, home.Documents() + "/Print.pdf");
    EXPECT_EQ(request.DefaultSuffix, "pdf");
    ASSERT_EQ(request.NameFilters.size(), 1);
    EXPECT_TRUE(request.NameFilters[0].contains("*.pdf")) << request.NameFilters[0].toStdString();
    EXPECT_TRUE(KyvTest::ReadAll(chosen).startsWith("%PDF"));
    EXPECT_TRUE(messages->Shown().isEmpty());
    ExpectEarlierPrintsKept();

    // The name is not kept for the next print: it is asked again.
    TPrinterCanvas next;
    EXPECT_FALSE(PrintOnePage(next)) << "the scripted queue is empty: the second question is cancelled";
    EXPECT_EQ(files->Shown().size(), 2);
}

// The proposed Print.pdf itself, chosen (the real dialog asked before
// replacing it): the user's file is replaced by the print.
TEST_F(PdfQuestionTest, ChoosingTheProposedNameReplacesIt)
{
    CommonDialogs::TDialogAnswer answer;
    answer.Accepted = true;
    answer.FileName = home.Documents() + "/Print.pdf";
    files->Queue(answer);
    TPrinterCanvas canvas;
    ASSERT_TRUE(PrintOnePage(canvas));
    EXPECT_TRUE(KyvTest::ReadAll(home.Documents() + "/Print.pdf").startsWith("%PDF"));
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::UDPath + "Print.pdf"), "an earlier print");
}

// A cancelled question: no printer, no message, no file anywhere.
TEST_F(PdfQuestionTest, CancelPrintsNothingAndSaysNothing)
{
    const QStringList before = QDir(home.Documents()).entryList(QDir::Files);
    TPrinterCanvas canvas;
    QString error = "untouched";
    EXPECT_FALSE(canvas.Open(error));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_FALSE(PrintOnePage(canvas));
    EXPECT_FALSE(canvas.WritesPdf);
    EXPECT_EQ(canvas.Pages, 0);
    EXPECT_EQ(files->Shown().size(), 2);
    EXPECT_TRUE(messages->Shown().isEmpty()) << "a cancel is no error";
    EXPECT_TRUE(TextWin::Services().Reported.isEmpty()) << TextWin::Services().Reported.join('\n').toStdString();
    EXPECT_EQ(QDir(home.Documents()).entryList(QDir::Files), before);
    ExpectEarlierPrintsKept();
}

// Where the home has no Documents folder the question opens in the home.
TEST(PdfQuestionFolder, DocumentsElseHome)
{
    for (const bool documents : {true, false}) {
        const TScratchHome home(documents ? "pdf-question-documents" : "pdf-question-bare", documents);
        const QString folder = documents ? home.Documents() : home.Home();
        EXPECT_EQ(PrintFraming::PdfOutputFolder(), folder) << documents;
        EXPECT_EQ(PrintFraming::DefaultPdfOutputFile(), folder + "/Print.pdf") << documents;
    }
}

} // namespace PrintFramingTestUnit
