#pragma once
// The reader's fonts: one TFonts per family, size and style word, kept in
// one program-wide cache, each knowing its line height and the widths of the
// characters U+0020..U+00FF so that laying out text needs no measuring call
// for them. Also the style state machine: every font and style format
// character toggles bits of a 16-bit style word and changes family, size,
// font style or text colour.
//
// Sizes count pixels: fonts are made for the reader's 72 dots-per-inch
// canvas (TCanvas), where a point is a pixel.
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QRectF>
#include <QRgb>
#include <QString>

#include <array>

class TCanvas;
class TDataBase;

namespace Fonts {
// Font styles (a set).
enum TFontStyle : quint8 { fsBold = 0x01, fsItalic = 0x02, fsUnderline = 0x04, fsStrikeOut = 0x08 };
using TFontStyles = quint8;
} // namespace Fonts

class TFonts {
public:
    // Makes and measures one font and puts it at the front of the cache.
    TFonts(const QString &family, quint16 style, Fonts::TFontStyles fontStyle, float size);
    // Takes the font out of the cache.
    ~TFonts();
    TFonts(const TFonts &) = delete;
    TFonts &operator=(const TFonts &) = delete;

    float AverageLetterHeight = 0;
    QString FontFamily;
    int FontId = 0;
    float FontSize = 0;
    Fonts::TFontStyles FontStyle = 0;
    std::array<float, 256> LetterWidth{};
    float AverageLetterWidth = 0;
    quint16 KyvStyle = 0;
    float TextHeight = 0;

    QString ToString() const;
    const QFont &Font() const { return font_; }
    // The font's metrics on the reader's canvas.
    const QFontMetricsF &Metrics() const { return metrics_; }
    // Width of a character above U+00FF (measured once, then remembered).
    float WideCharWidth(QChar c) const;

private:
    QFont font_;
    QFontMetricsF metrics_;
    mutable QHash<char16_t, float> wideWidths_;
};

namespace Fonts {

// The family Greek and Hebrew text is drawn in (it holds both scripts).
QString GreekHebrewFamily();

// Unit start and end: the cache and the text colour; the end reports every
// font still left ("Fonts object not freed: ") and frees it.
void Initialize();
void Finalize();
// The leak check of the program's end; true when any font was left.
bool FontsMemoryLeakCheck();
// Frees every font (the main window's close).
void FreeAndNullAllFonts();
// Frees every font because something all fonts were made with changed (the
// bold-screen setting). Holders of fonts see it by the cache generation.
void EmptyFontCache();
// Goes up whenever fonts were freed; a holder of font pointers taken at an
// older generation must take them afresh.
int CacheGeneration();
int FontCount();
// The font at position Index of the cache (0 the front).
const TFonts *FontAt(int index);

TFonts *FindFont(const QString &family, TFontStyles fontStyle, quint16 style, float size);
// The user's normal family and size, no font style; Style := 0.
TFonts *GetInitialFont(quint16 &style);
// Family, font style and size of a font to ask the cache for.
struct TFontRequest {
    QString Family;
    TFontStyles FontStyle = 0;
    float Size = 0;
};
// The request after Code acted on Style (and maybe on the text colour).
TFontRequest NewFontRequest(const TFontRequest &from, const TDataBase *database, QChar code, quint16 &style);
// The font after Code acted on Style (and maybe on the text colour).
// Database gives the module's own family for the Version code; without one
// the normal family stands in for it.
TFonts *FontForNewFontStyle(const TFonts *font, const TDataBase *database, QChar code, quint16 &style);

// The family a module's text is drawn in (its version record's family).
QString ModuleFontFamily(const TDataBase *database);

QRgb FontTextColour();
void SetFontTextColour(QRgb colour);

// Applies Font and the current text colour to the canvas.
void ChangeCanvasFont(TCanvas &canvas, const TFonts *font);
inline void PrepareCanvasForWriting(TCanvas &canvas, const TFonts *font) { ChangeCanvasFont(canvas, font); }

float FMXTextWidth(const TCanvas &canvas, QChar c);
float FMXTextWidth(const TCanvas &canvas, const QString &text);
float FMXTextHeight(const TCanvas &canvas, const QString &text);
// Draws Text into the rectangle, unwrapped, opaque, at its top left, in the
// canvas's font and colour (inside a scene of the canvas).
void FMXTextOut(TCanvas &canvas, const QString &text, float x, float y, float width, float height, QRectF &rect);

inline bool IsFormatCode(QChar c) { return c.unicode() >= 0xFF40; }
inline bool IsParagraphStyleCode(QChar c) { return c.unicode() >= 0xFF41 && c.unicode() <= 0xFF46; }
inline bool IsNewVerseCode(QChar c) { return c.unicode() == 0xFF57; }
inline bool IsFixedFormatFont(quint16 style) { return (style & 0x4000) != 0; }
bool IsItalcsInFont(const TCanvas &canvas);
bool IsAnsiString(const QString &text);

} // namespace Fonts
