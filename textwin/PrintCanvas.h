#pragma once
// The surface the RTF print renderer draws on. The printer's canvas (a
// QPainter on a QPrinter, textwin/ui/PrintFraming.h) and the recording canvas
// of this unit both take the renderer's font, measure and draw text and
// frame a document of pages, so a print run can be laid out and checked
// without a printer.
#include "core/KyvTypes.h"

#include <QSize>
#include <QString>
#include <QVector>

// The canvas font as the renderer sets it: face, size in points, style,
// colour and character set.
struct TPrintFont {
    QString Name;
    int Size = 10;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    TColor Colour = 0;
    int CharSet = 1;

    bool operator==(const TPrintFont &) const = default;
};

class TPrintCanvas {
public:
    virtual ~TPrintCanvas() = default;

    // The font the next measure and drawing use.
    TPrintFont Font;

    // Reaches the printer and reads its resolution; false with Error set
    // when no printer can be had, false with Error empty when the user
    // cancelled (the name of the file to print to).
    virtual bool Open(QString &Error) = 0;
    virtual int PixelsPerInchX() const = 0;
    virtual int PixelsPerInchY() const = 0;
    // Width and height of Text in Font, in printer pixels.
    virtual QSize TextExtent(const QString &Text) = 0;
    virtual void TextOut(int X, int Y, const QString &Text) = 0;
    // A document of pages: begun in portrait, further pages, ended.
    virtual void BeginDocument() = 0;
    virtual void NewPage() = 0;
    virtual void EndDocument() = 0;
};

// The font a print document starts with: the face and height of Font at
// normal weight, upright, without underline, character set 0 (the printer's
// proof-quality font).
TPrintFont PrintQualityFont(const TPrintFont &Font);

// A canvas that keeps what was drawn. Text measures on a fixed grid: every
// character is half the font's size wide and a line is the font's size
// high (in pixels at the canvas's resolution), so layouts are exact.
class TRecordingCanvas : public TPrintCanvas {
public:
    struct TDrawn {
        int Page = 0;  // 1-based
        int X = 0;
        int Y = 0;
        QString Text;
        TPrintFont Font;
    };

    explicit TRecordingCanvas(int PixelsPerInch = 144) : ppi_(PixelsPerInch) {}

    bool Open(QString &Error) override;
    int PixelsPerInchX() const override { return ppi_; }
    int PixelsPerInchY() const override { return ppi_; }
    QSize TextExtent(const QString &Text) override;
    void TextOut(int X, int Y, const QString &Text) override;
    void BeginDocument() override;
    void NewPage() override;
    void EndDocument() override;

    // Width of one character at Size points.
    int CharWidth(int Size) const { return Size * ppi_ / 144; }
    int LineHeight(int Size) const { return Size * ppi_ / 72; }

    // What happened, in order.
    QVector<TDrawn> Drawn;
    int Documents = 0;       // documents begun
    int DocumentsEnded = 0;
    int Pages = 0;           // pages of all documents
    bool Refuse = false;     // Open fails, as where no printer is reachable

    // The drawn texts joined with single blanks (one line of the check).
    QString Texts() const;
    // The texts drawn on Page, in drawing order.
    QStringList PageTexts(int Page) const;

private:
    int ppi_;
};
