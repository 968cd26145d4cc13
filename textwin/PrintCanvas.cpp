/*
 * Derives the starting font of a print run and implements a canvas that records drawing calls in
 * memory. BeginDocument and NewPage advance the page count that TextOut stores with each text,
 * together with a copy of the current font.
 */
#include "textwin/PrintCanvas.h"

#include <QStringList>

TPrintFont PrintQualityFont(const TPrintFont &Font)
{
    TPrintFont quality;
    quality.Name = Font.Name;
    quality.Size = Font.Size;
    quality.Colour = Font.Colour;
    quality.CharSet = 0;
    return quality;
}

bool TRecordingCanvas::Open(QString &Error)
{
    if (Refuse) {
        Error = QStringLiteral("no printer");
        return false;
    }
    return true;
}

QSize TRecordingCanvas::TextExtent(const QString &Text)
{
    // At 144 pixels per inch, five characters in size 12 measure 5 * 12 = 60 by 24.
    return QSize(int(Text.size()) * CharWidth(Font.Size), LineHeight(Font.Size));
}

void TRecordingCanvas::TextOut(int X, int Y, const QString &Text)
{
    Drawn.append({Pages, X, Y, Text, Font});
}

void TRecordingCanvas::BeginDocument()
{
    ++Documents;
    ++Pages;
}

void TRecordingCanvas::NewPage() { ++Pages; }

void TRecordingCanvas::EndDocument() { ++DocumentsEnded; }

QString TRecordingCanvas::Texts() const
{
    QStringList texts;
    for (const TDrawn &drawn : Drawn)
        texts.append(drawn.Text);
    return texts.join(u' ');
}

QStringList TRecordingCanvas::PageTexts(int Page) const
{
    QStringList texts;
    for (const TDrawn &drawn : Drawn)
        if (drawn.Page == Page)
            texts.append(drawn.Text);
    return texts;
}
