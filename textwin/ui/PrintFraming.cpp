/*
 * Keeps one printer and one painter for the whole program and frames the documents drawn on them.
 * SelectPrinter first sets the output, a system printer or a PDF file; DispImg_PrintStart then
 * begins the painter and saves its font, and DispImg_PrintEnd puts the font back and ends the
 * document. TPrinterCanvas passes the text renderer's calls to these functions, so Open has to
 * come before BeginDocument: the output must be set on the printer before the painter starts on
 * it.
 */
#include "textwin/ui/PrintFraming.h"

#include "core/KyvTypes.h"
#include "core/ui/VCL_FM.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <memory>

namespace PrintFraming {

namespace {

// The painter is declared after the printer because members are destroyed in reverse order: a
// painter must go before the device it paints on.
struct TPrinterState {
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<QPainter> painter;
    QString pdfFile;
};

TPrinterState &State()
{
    static TPrinterState state;
    return state;
}

} // namespace

// Each new printer registers ReleasePrinter again; a second run finds both pointers empty and does
// nothing.
QPrinter &Printer()
{
    TPrinterState &state = State();
    if (!state.printer) {
        state.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // The printer goes with the application, not after it.
        qAddPostRoutine(ReleasePrinter);
    }
    return *state.printer;
}

// Returns an inactive painter on first use; DispImg_PrintStart begins it.
QPainter &PrinterCanvas()
{
    TPrinterState &state = State();
    if (!state.painter)
        state.painter = std::make_unique<QPainter>();
    return *state.painter;
}

void SetPdfOutputFile(const QString &FileName) { State().pdfFile = FileName; }
QString PdfOutputFile() { return State().pdfFile; }
bool PrintsToPdf() { return !PdfOutputFile().isEmpty() || QPrinterInfo::availablePrinters().isEmpty(); }

QString PdfOutputFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The system may name a Documents folder that was never created, hence the check on disk.
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QString DefaultPdfOutputFile() { return QDir(PdfOutputFolder()).filePath(QStringLiteral("Print.pdf")); }

bool AskPdfOutputFile(QWidget *Owner, QString &FileName)
{
    QString chosen = DefaultPdfOutputFile();
    if (!VCL_FM::DialogueSave(Owner ? Owner : QApplication::activeWindow(), QStringLiteral("pdf"),
                              QStringLiteral("PDF files|*.pdf"), PdfOutputFolder(), QStringLiteral("Print to File"),
                              chosen)
        || chosen.isEmpty())
        return false;
    FileName = chosen;
    return true;
}

bool SelectPrinter(int Index, QString &Error, QWidget *Owner)
{
    QPrinter &printer = Printer();
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    // A file chosen in the dialog stays in this local copy, so the next print without a printer
    // asks again.
    QString pdf = PdfOutputFile();
    if (pdf.isEmpty() && !printers.isEmpty()) {
        if (Index < 0 || Index >= printers.size()) {
            // Index counts from 0 and the message from 1: Index 4 with three printers reads
            // "Printer 5 of 3".
            Error = QStringLiteral("Printer %1 of %2").arg(Index + 1).arg(printers.size());
            return false;
        }
        // The same printer object may still be set to PDF from an earlier print, so the format is
        // set back too.
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(printers[Index].printerName());
        return true;
    }
    // No printer: the user names the file, so that nothing is written
    // where nobody looks nor over an earlier print.
    if (pdf.isEmpty() && !AskPdfOutputFile(Owner, pdf)) {
        Error.clear();
        return false;
    }
    const QFileInfo target(pdf);
    if (!target.absoluteDir().exists()) {
        Error = pdf;
        return false;
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
}

void ReleasePrinter()
{
    TPrinterState &state = State();
    // The document is ended while its printer still exists; only then are the two objects freed.
    if (state.painter && state.painter->isActive())
        state.painter->end();
    state.painter.reset();
    state.printer.reset();
}

} // namespace PrintFraming

bool DispImg_PrintStart(QFont &SavedFont)
{
    QPrinter &printer = PrintFraming::Printer();
    // Set before begin, so that the first page already has it.
    printer.setPageOrientation(QPageLayout::Portrait);
    QPainter &canvas = PrintFraming::PrinterCanvas();
    if (!canvas.begin(&printer))
        return false;
    SavedFont = canvas.font();
    DispImg_PrintQuality();
    return true;
}

void DispImg_PrintQuality()
{
    QPainter &canvas = PrintFraming::PrinterCanvas();
    const QFont current = canvas.font();
    // Built afresh from face and size, so other attributes of the canvas font do not carry over. A
    // font sized in points reports -1 as its pixel size, so just one of the two sizes can be used.
    QFont quality(current.family());
    if (current.pixelSize() > 0)
        quality.setPixelSize(current.pixelSize());
    else
        quality.setPointSizeF(current.pointSizeF());
    quality.setWeight(QFont::Normal);
    quality.setItalic(false);
    quality.setUnderline(false);
    quality.setStrikeOut(false);
    quality.setFixedPitch(false);
    quality.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::PreferQuality));
    canvas.setFont(quality);
}

void DispImg_PrintEnd(QFont &SavedFont)
{
    QPainter &canvas = PrintFraming::PrinterCanvas();
    if (!canvas.isActive())
        return;
    canvas.setFont(SavedFont);
    canvas.end();
}

// ---- the renderer's canvas ---------------------------------------------------

bool TPrinterCanvas::Open(QString &Error)
{
    // Cleared first, so a failed Open does not keep the answer of an earlier one.
    WritesPdf = false;
    if (!PrintFraming::SelectPrinter(KyvTypes::Opt.PrinterIndex, Error))
        return false;
    WritesPdf = PrintFraming::Printer().outputFormat() == QPrinter::PdfFormat;
    return true;
}

int TPrinterCanvas::PixelsPerInchX() const { return PrintFraming::Printer().resolution(); }
int TPrinterCanvas::PixelsPerInchY() const { return PrintFraming::Printer().resolution(); }

QFont TPrinterCanvas::QtFont() const
{
    QFont font(Font.Name);
    // Qt rejects a point size of zero or less.
    font.setPointSize(qMax(1, Font.Size));
    font.setBold(Font.Bold);
    font.setItalic(Font.Italic);
    font.setUnderline(Font.Underline);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::PreferQuality));
    return font;
}

QSize TPrinterCanvas::TextExtent(const QString &Text)
{
    // Measured for the printer's resolution; screen metrics would give widths that do not fit the
    // page.
    const QFontMetrics metrics(QtFont(), &PrintFraming::Printer());
    return QSize(metrics.horizontalAdvance(Text), metrics.height());
}

void TPrinterCanvas::TextOut(int X, int Y, const QString &Text)
{
    QPainter &canvas = PrintFraming::PrinterCanvas();
    if (!active_)
        return;
    const QFont font = QtFont();
    canvas.setFont(font);
    // The lowest byte is red, then green, then blue: 0x0000FF prints red and 0xFF0000 blue.
    const TColor c = Font.Colour;
    canvas.setPen(QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
    // The canvas places text by its top-left corner, Qt by the base line.
    canvas.drawText(X, Y + QFontMetrics(font, &PrintFraming::Printer()).ascent(), Text);
}

void TPrinterCanvas::BeginDocument()
{
    active_ = DispImg_PrintStart(savedFont_);
    Failed = !active_;
    if (active_)
        ++Pages;
}

void TPrinterCanvas::NewPage()
{
    // A page the printer refuses is not counted.
    if (active_ && PrintFraming::Printer().newPage())
        ++Pages;
}

void TPrinterCanvas::EndDocument()
{
    if (active_)
        DispImg_PrintEnd(savedFont_);
    active_ = false;
}
