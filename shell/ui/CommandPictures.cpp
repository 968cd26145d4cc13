/*
 * Paints small square pictures for tool-bar buttons at run time. A command or a window-button
 * position is looked up in a constant table that gives a symbol and a colour; Tile then paints the
 * coloured square and DrawSymbol the white figure on it. The drawing code works in units of 100 x
 * 100 and Tile scales them to the size asked for, so one set of coordinates serves every size.
 * Nothing is cached: each call paints a new pixmap or asks the icon theme.
 */
#include "shell/ui/CommandPictures.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace CommandPictures {

namespace {

// A value added here needs its own case in DrawSymbol, or its tile shows an empty coloured square,
// as None does.
enum class TSymbol {
    None,
    Book,       // a passage
    Page,       // a note
    Shelf,      // the library
    Pin,        // maps
    Ribbon,     // bookmarks
    Screen,     // desktops
    Lens,       // searches
    Sheets,     // copies
    Star,       // favourites
    Pencil,     // editing a note
    List,       // verse lists
    Printer,    // printing
    Next,       // the next item
    Previous,   // the previous item
    Board,      // paste
    Scissors,   // cut
    Exit,       // leaving the program
    Tag,        // topics
    Closed,     // a dictionary or definition
    Calendar,   // devotionals
    Links,      // cross-references
    Speaker,    // reading aloud
    Hand,       // the floating-window look-ups
};

struct TEntry {
    TMenuItems Command;
    TSymbol Symbol;
    QRgb Colour;
};

// The colours of the picture set's squares (scripts/make_icons.py).
constexpr QRgb Blue = 0xff285aaa, Green = 0xff288246, Orange = 0xffc86e1e, Purple = 0xff6e3c96, Grey = 0xff64646e;

// Commands may share a symbol, but each should stand here once: the search takes the first match,
// so a second row for the same command would have no effect.
constexpr TEntry Table[] = {
    {miViewPassage, TSymbol::Book, Blue},
    {miViewNote, TSymbol::Page, Blue},
    {miViewLibrary, TSymbol::Shelf, Blue},
    {miViewMaps, TSymbol::Pin, Green},
    {miSearchBookMark, TSymbol::Ribbon, Orange},
    {miDeskTopLoad, TSymbol::Screen, Green},
    {miSearchForPhrase, TSymbol::Lens, Orange},
    {miSearchForWord, TSymbol::Lens, Orange},
    {miExportVerses, TSymbol::Sheets, Purple},
    {miEditCopy, TSymbol::Sheets, Purple},
    {miLibrarySelectionPreferences, TSymbol::Star, Green},
    {miEditNote, TSymbol::Pencil, Purple},
    {miEditVerseList, TSymbol::List, Purple},
    {miViewVerseList, TSymbol::List, Blue},
    {miPrint, TSymbol::Printer, Grey},
    {miViewNext, TSymbol::Next, Blue},
    {miViewPrevious, TSymbol::Previous, Blue},
    {miEditPaste, TSymbol::Board, Purple},
    {miEditCut, TSymbol::Scissors, Purple},
    {miFileExit, TSymbol::Exit, Grey},
    {miViewTopic, TSymbol::Tag, Blue},
    {miViewDictionary, TSymbol::Closed, Blue},
    {miViewDefinition, TSymbol::Closed, Blue},
    {miViewDevotionals, TSymbol::Calendar, Blue},
    {miViewCrossReferences, TSymbol::Links, Blue},
    {miAudioReadCurrentVerse, TSymbol::Speaker, Green},
    {miAudioStartReadingFromCurrentVerse, TSymbol::Speaker, Green},
    {miOptionsFloatingWindowLookup, TSymbol::Hand, Orange},
    {miOptionsFloatingWindowWordLookup, TSymbol::Hand, Orange},
};

// Scans the table from the top. The pointer goes to constant static data, so it stays valid and is
// not to be deleted; null means the command has no picture.
const TEntry *EntryOf(TMenuItems command)
{
    for (const TEntry &entry : Table)
        if (entry.Command == command)
            return &entry;
    return nullptr;
}

// The symbols are drawn on a square of 100 x 100 units.
void DrawSymbol(QPainter &p, TSymbol symbol, const QColor &back)
{
    // The case starts with a thick white outline and no fill. Filled figures switch to a white
    // brush without a pen, and details inside them are painted in back, the tile's own colour, so
    // that they look cut out.
    const QColor white(Qt::white);
    QPen line(white, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    QPen thin(white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(line);
    p.setBrush(Qt::NoBrush);
    switch (symbol) {
    case TSymbol::Book: {
        QPainterPath left, right;
        // The right page mirrors the left about x = 50, so 40 pairs with 60 and 16 with 84. A
        // change to one side needs its mirror on the other.
        left.moveTo(50, 30);
        left.cubicTo(40, 22, 26, 22, 16, 26);
        left.lineTo(16, 76);
        left.cubicTo(26, 72, 40, 72, 50, 80);
        right.moveTo(50, 30);
        right.cubicTo(60, 22, 74, 22, 84, 26);
        right.lineTo(84, 76);
        right.cubicTo(74, 72, 60, 72, 50, 80);
        p.drawPath(left);
        p.drawPath(right);
        p.drawLine(QPointF(50, 30), QPointF(50, 80));
        break;
    }
    case TSymbol::Page: {
        const QPolygonF page({{24, 16}, {62, 16}, {78, 32}, {78, 84}, {24, 84}});
        p.drawPolygon(page);
        p.drawPolyline(QPolygonF({{62, 16}, {62, 32}, {78, 32}}));
        p.setPen(thin);
        for (int y : {46, 58, 70})
            p.drawLine(34, y, 68, y);
        break;
    }
    case TSymbol::Shelf:
        p.setBrush(white);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(16, 24, 16, 56));
        p.drawRect(QRectF(38, 32, 14, 48));
        // The origin is moved to the foot of the leaning book, so the turn pivots where the book
        // stands on the shelf. restore() has to come before the shelf line, which would otherwise
        // be tilted and shifted too.
        p.save();
        p.translate(66, 80);
        p.rotate(-15);
        p.drawRect(QRectF(0, -54, 15, 54));
        p.restore();
        p.setPen(line);
        p.drawLine(10, 84, 90, 84);
        break;
    case TSymbol::Pin: {
        QPainterPath pin;
        pin.moveTo(50, 88);
        pin.cubicTo(34, 66, 24, 52, 24, 40);
        // Qt counts angles anticlockwise from three o'clock. The arc starts at 180, the left point
        // (24, 40), and sweeps -180 over the top to (76, 40), where the next curve takes up.
        pin.arcTo(QRectF(24, 14, 52, 52), 180, -180);
        pin.cubicTo(76, 52, 66, 66, 50, 88);
        p.setBrush(white);
        p.setPen(Qt::NoPen);
        p.drawPath(pin);
        p.setBrush(back);
        p.drawEllipse(QPointF(50, 40), 10, 10);
        break;
    }
    case TSymbol::Ribbon:
        p.setBrush(white);
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({{28, 12}, {72, 12}, {72, 88}, {50, 68}, {28, 88}}));
        break;
    case TSymbol::Screen:
        p.drawRoundedRect(QRectF(14, 18, 72, 50), 4, 4);
        p.drawLine(QPointF(50, 68), QPointF(50, 80));
        p.drawLine(QPointF(32, 82), QPointF(68, 82));
        p.setPen(thin);
        p.drawLine(QPointF(50, 18), QPointF(50, 68));
        p.drawLine(QPointF(14, 43), QPointF(86, 43));
        break;
    case TSymbol::Lens:
        p.drawEllipse(QPointF(42, 42), 22, 22);
        p.setPen(QPen(white, 12, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(59, 59), QPointF(82, 82));
        break;
    case TSymbol::Sheets:
        p.drawRect(QRectF(16, 14, 44, 54));
        // The front sheet is filled with the tile colour to hide the part of the rear sheet that
        // it covers; without the fill both outlines would show through each other.
        p.setBrush(back);
        p.drawRect(QRectF(38, 32, 44, 54));
        break;
    case TSymbol::Star: {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            // Ten corners 36 degrees apart alternate between the outer radius 40 and the inner 17.
            // The first stands at 90 degrees, which gives the top point (50, 14); the sine is
            // subtracted because y grows downwards.
            const double r = i % 2 ? 17 : 40;
            const double a = M_PI / 2 + i * M_PI / 5;
            star << QPointF(50 + r * std::cos(a), 54 - r * std::sin(a));
        }
        p.setBrush(white);
        p.setPen(Qt::NoPen);
        p.drawPolygon(star);
        break;
    }
    case TSymbol::Pencil:
        p.save();
        // The pencil is drawn upright about the origin, its tip at (0, 40), and then turned. Qt
        // turns clockwise on the screen, so 45 degrees bring the tip to about (22, 78), the lower
        // left.
        p.translate(50, 50);
        p.rotate(45);
        p.setBrush(white);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(-10, -40, 20, 56));
        p.drawPolygon(QPolygonF({{-10, 20}, {10, 20}, {0, 40}}));
        p.restore();
        break;
    case TSymbol::List:
        p.setBrush(white);
        for (int y : {28, 50, 72}) {
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(22, y), 6, 6);
            p.setPen(line);
            p.drawLine(38, y, 82, y);
        }
        break;
    case TSymbol::Printer:
        p.drawRect(QRectF(30, 14, 40, 22));
        p.setBrush(white);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(12, 36, 76, 34), 6, 6);
        // Painted over the body in the tile colour, this makes the gap around the white sheet that
        // follows. Body, gap and sheet have to be drawn in that order.
        p.setBrush(back);
        p.drawRect(QRectF(28, 58, 44, 30));
        p.setBrush(white);
        p.drawRect(QRectF(34, 64, 32, 20));
        break;
    case TSymbol::Next:
    case TSymbol::Previous: {
        p.setBrush(white);
        p.setPen(Qt::NoPen);
        const bool next = symbol == TSymbol::Next;
        // Both arrows share one drawing, mirrored about x = 50. The shaft lies between tail and
        // base, whichever is smaller: 18 to 46 for the next item, 54 to 82 for the previous one.
        const double tip = next ? 82 : 18, base = next ? 46 : 54, tail = next ? 18 : 82;
        p.drawPolygon(QPolygonF({{tip, 50}, {base, 20}, {base, 80}}));
        p.drawRect(QRectF(std::min(tail, base), 40, std::abs(base - tail), 20));
        break;
    }
    case TSymbol::Board:
        p.drawRoundedRect(QRectF(22, 20, 56, 68), 4, 4);
        p.setBrush(white);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(36, 12, 28, 16));
        p.setPen(thin);
        for (int y : {46, 60, 74})
            p.drawLine(34, y, 66, y);
        break;
    case TSymbol::Scissors:
        p.drawEllipse(QPointF(30, 70), 12, 12);
        p.drawEllipse(QPointF(70, 70), 12, 12);
        p.drawLine(QPointF(38, 60), QPointF(74, 14));
        p.drawLine(QPointF(62, 60), QPointF(26, 14));
        break;
    case TSymbol::Exit:
        p.drawPolyline(QPolygonF({{56, 30}, {56, 16}, {18, 16}, {18, 84}, {56, 84}, {56, 70}}));
        p.drawLine(QPointF(40, 50), QPointF(80, 50));
        p.setBrush(white);
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({{90, 50}, {72, 36}, {72, 64}}));
        break;
    case TSymbol::Tag: {
        p.setBrush(white);
        p.setPen(Qt::NoPen);
        QPainterPath tag;
        tag.moveTo(14, 20);
        tag.lineTo(50, 20);
        tag.lineTo(86, 56);
        tag.lineTo(56, 86);
        tag.lineTo(14, 46);
        tag.closeSubpath();
        // A painter path fills by the odd-even rule unless told otherwise, so a circle inside the
        // outline becomes a hole and the square shows through it.
        tag.addEllipse(QPointF(32, 36), 7, 7);
        p.drawPath(tag);
        break;
    }
    case TSymbol::Closed:
        p.drawRoundedRect(QRectF(24, 14, 52, 72), 4, 4);
        p.drawLine(QPointF(34, 14), QPointF(34, 86));
        p.setPen(thin);
        p.drawLine(44, 34, 66, 34);
        p.drawLine(44, 46, 66, 46);
        break;
    case TSymbol::Calendar:
        p.drawRoundedRect(QRectF(16, 22, 68, 62), 4, 4);
        p.setBrush(white);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(16, 22, 68, 16));
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col)
                p.drawRect(QRectF(26 + col * 18, 46 + row * 16, 10, 9));
        p.setPen(line);
        p.drawLine(32, 12, 32, 26);
        p.drawLine(68, 12, 68, 26);
        break;
    case TSymbol::Links:
        p.save();
        p.translate(50, 50);
        p.rotate(-45);
        // In the turned system the two rings run from -38 to 6 and from -6 to 38. The 12 units
        // they have in common make them look linked.
        p.drawRoundedRect(QRectF(-38, -12, 44, 24), 12, 12);
        p.drawRoundedRect(QRectF(-6, -12, 44, 24), 12, 12);
        p.restore();
        break;
    case TSymbol::Speaker:
        p.setBrush(white);
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({{14, 38}, {30, 38}, {52, 18}, {52, 82}, {30, 62}, {14, 62}}));
        p.setBrush(Qt::NoBrush);
        p.setPen(line);
        // drawArc takes sixteenths of a degree, hence the factor 16: each wave runs from -60 to
        // +60 degrees, the side facing away from the speaker.
        p.drawArc(QRectF(44, 34, 24, 32), -60 * 16, 120 * 16);
        p.drawArc(QRectF(44, 20, 40, 60), -60 * 16, 120 * 16);
        break;
    case TSymbol::Hand:
        // A pointer with a small window beside it: a look-up that floats.
        p.drawRect(QRectF(44, 14, 42, 30));
        p.setBrush(white);
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({{18, 40}, {18, 88}, {30, 76}, {40, 94}, {48, 90}, {38, 72}, {54, 72}}));
        break;
    case TSymbol::None:
        break;
    }
}

// Off changes just the square's colour to grey; the symbol stays white. Callers have to see to it
// that size is above zero, as the image and the scale both depend on it.
QPixmap Tile(TSymbol symbol, QRgb colour, int size, bool off)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter lives in a block of its own so that it has finished with the image before
        // the image is turned into a pixmap.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // From here on coordinates are hundredths of the tile: at size 32 a unit is 0.32 pixels
        // and the square of 94 units is about 30 pixels wide.
        p.scale(size / 100.0, size / 100.0);
        // The same colour goes to DrawSymbol, so the parts that look cut out also match on a
        // greyed tile.
        const QColor back = QColor::fromRgba(off ? Grey : colour);
        p.setPen(Qt::NoPen);
        p.setBrush(back);
        p.drawRoundedRect(QRectF(3, 3, 94, 94), 10, 10);
        DrawSymbol(p, symbol, back);
    }
    return QPixmap::fromImage(image);
}

// The text windows' picture buttons by position. The history's arrow file
// reads as it is; the four with a caption of their own (Strong's numbers,
// footnotes, paragraphs, cross-references) and the synchronised scrolling,
// which is never shown, have none.
struct TWindowButton {
    int Position;
    const char *Theme; // a standard action of the desktop's icon theme, or null
    // Used when Theme is null or the desktop's icon theme does not have that icon.
    TSymbol Symbol;
    QRgb Colour;
};
constexpr TWindowButton WindowButtons[] = {
    {7, "edit-find", TSymbol::Lens, Orange},
    {8, nullptr, TSymbol::Page, Purple},        {9, nullptr, TSymbol::Ribbon, Orange},
    {10, "edit-copy", TSymbol::Sheets, Purple}, {11, "document-print", TSymbol::Printer, Grey},
    {12, nullptr, TSymbol::Pencil, Purple},     {13, nullptr, TSymbol::Speaker, Green},
    {14, "go-previous", TSymbol::Previous, Blue}, {15, "go-next", TSymbol::Next, Blue},
};

} // namespace

bool HasDrawn(TMenuItems Command) { return EntryOf(Command) != nullptr; }

QPixmap Drawn(TMenuItems Command, int Size, bool Off)
{
    const TEntry *entry = EntryOf(Command);
    if (!entry || Size <= 0)
        return QPixmap();
    return Tile(entry->Symbol, entry->Colour, Size, Off);
}

QPixmap WindowButton(int Position, int Size)
{
    if (Size <= 0)
        return QPixmap();
    for (const TWindowButton &button : WindowButtons) {
        if (button.Position != Position)
            continue;
        // The theme is asked at each call, so a picture fetched after a theme change follows the
        // new theme.
        if (button.Theme && QIcon::hasThemeIcon(QLatin1String(button.Theme)))
            return QIcon::fromTheme(QLatin1String(button.Theme)).pixmap(Size, Size);
        return Tile(button.Symbol, button.Colour, Size, false);
    }
    return QPixmap();
}

} // namespace CommandPictures
