#pragma once
// The program's printer: one QPrinter for the whole program (the printer
// chosen in the options, or a PDF file where no printer exists), its canvas,
// and the framing of a print document that the text renderer and the image
// window share: portrait orientation, a document begun with the canvas font
// saved and replaced by a proof-quality font, and the document ended with
// the saved font restored.
#include "textwin/PrintCanvas.h"

#include <QFont>
#include <QString>

class QPainter;
class QPrinter;

namespace PrintFraming {

// The printer object; made on first use.
QPrinter &Printer();
// Its canvas; active between DispImg_PrintStart and DispImg_PrintEnd.
QPainter &PrinterCanvas();

// Chooses printer Index among the system's printers. Where there is none,
// or a PDF file was asked for (SetPdfOutputFile), the output is that PDF
// file. False with Error when neither can be had.
bool SelectPrinter(int Index, QString &Error);
// Print to this PDF file instead of a printer (empty: printers again, with
// a PDF file in the user data folder where none exists).
void SetPdfOutputFile(const QString &FileName);
QString PdfOutputFile();
// The file a PDF run writes when no file was asked for.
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

private:
    QFont QtFont() const;
    QFont savedFont_;
    bool active_ = false;
};
