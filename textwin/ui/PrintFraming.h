#pragma once
// The program's printer: one QPrinter for the whole program (the printer
// chosen in the options, or a PDF file the user names where no printer
// exists), its canvas,
// and the framing of a print document that the text renderer and the image
// window share: portrait orientation, a document begun with the canvas font
// saved and replaced by a proof-quality font, and the document ended with
// the saved font restored.
#include "textwin/PrintCanvas.h"

#include <QFont>
#include <QString>

class QPainter;
class QPrinter;
class QWidget;

namespace PrintFraming {

// The printer object; made on first use.
QPrinter &Printer();
// Its canvas; active between DispImg_PrintStart and DispImg_PrintEnd.
QPainter &PrinterCanvas();

// Chooses printer Index among the system's printers. Where a PDF file was
// set (SetPdfOutputFile) the output is that file; where no printer exists
// the user names the PDF file (AskPdfOutputFile, over Owner). False with
// Error when neither can be had; false with Error empty when the user
// cancelled the file's name (nothing to print, nothing to report).
bool SelectPrinter(int Index, QString &Error, QWidget *Owner = nullptr);
// Print to this PDF file instead of a printer, without asking (empty:
// printers again, and a question for the file where none exists).
void SetPdfOutputFile(const QString &FileName);
QString PdfOutputFile();
// Whether printing writes a PDF file: one was set, or no printer exists.
bool PrintsToPdf();
// The save dialog for the PDF file a print writes, through the program's
// dialog service, in PdfOutputFolder with "Print.pdf" proposed; an existing
// file is replaced only when the user agrees. False when cancelled.
bool AskPdfOutputFile(QWidget *Owner, QString &FileName);
// The user's Documents folder, or the home folder where it does not exist.
QString PdfOutputFolder();
// The file the question proposes.
QString DefaultPdfOutputFile();

// Frees the printer object (the program's end, and between tests).
void ReleasePrinter();

} // namespace PrintFraming

// Portrait, document begun, SavedFont := the canvas font, then the
// proof-quality font. False when the document could not be begun.
bool DispImg_PrintStart(QFont &SavedFont);
// The canvas font becomes a font of the same face and height at normal
// weight, upright, not underlined or struck out, drawn from outlines.
void DispImg_PrintQuality();
// The canvas font takes SavedFont's values back and the document ends.
void DispImg_PrintEnd(QFont &SavedFont);

// The renderer's canvas on the program's printer.
class TPrinterCanvas : public TPrintCanvas {
public:
    bool Open(QString &Error) override;
    int PixelsPerInchX() const override;
    int PixelsPerInchY() const override;
    QSize TextExtent(const QString &Text) override;
    void TextOut(int X, int Y, const QString &Text) override;
    void BeginDocument() override;
    void NewPage() override;
    void EndDocument() override;

    // Pages of the documents printed through this canvas.
    int Pages = 0;
    // A document that could not be begun (its output could not be written).
    bool Failed = false;
    // Open chose a PDF file, not a printer: one file holds one copy.
    bool WritesPdf = false;

private:
    QFont QtFont() const;
    QFont savedFont_;
    bool active_ = false;
};
