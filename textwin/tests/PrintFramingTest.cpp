// The program's printer where none exists: a PDF file, framed as every print
// document is (portrait, proof-quality font, the canvas font restored at the
// end), and the renderer's pages on it.
#include "textwin/tests/PdfText.h"
#include "textwin/tests/TestOptions.h"

#include "testing/TestSupport.h"
#include "textwin/PrintRTF.h"
#include "textwin/ui/PrintFraming.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>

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

} // namespace PrintFramingTestUnit
