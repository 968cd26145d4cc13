#pragma once
// The records a text box builds from its document (fonts, tokens, display
// lines) and the numbering that maps its internal paragraphs to the owner
// window's paragraphs (verses). Free of widgets so that the printer and the
// tests can use them too.
#include "textwin/TextWinServices.h"

#include <QPoint>
#include <QString>
#include <QStringList>

// "Not set" of the box's numbers that an owner must give before the first
// layout (paragraphs per external paragraph).
constexpr int NotSet = 32767;

// Font points to pixels at the 96 dots per inch the layout is made for; at
// least one pixel.
int PointsToPixels(int points);

struct TFontControl {
    QString Name;
    TFontStyles Style;
    int Size = 0;
    TColor Colour = 0;
};

// Names equal without regard to letter case, sizes, styles and colours equal.
bool FontCompare(const TFontControl &a, const TFontControl &b);

struct TTokenControl {
    int Column = 0;            // 1-based position of the first character in its row
    int FontControlPtr = 0;
    int Row = 0;               // index of the document line the token comes from
    int SelStart = 0;          // plain-text position of the first character
    int SelLength = 0;
    QPoint TextSize;           // width (padding included), height
    QPoint Location;           // top-left corner in document coordinates
    int TextBoxLineControlPtr = 0;
    int TextBoxParagraphNo = 0;
    quint8 XCordAdjust = 0;    // italic padding included in the width
    quint8 YCordAdjust = 0;    // offset inside a taller line
    QChar Attribute = QChar(0);
    bool WriteToken = false;
};

struct TLineControl {
    int TokenControlPtr = -1;
    int LineHeight = 0;
    int LineParagraphNo = 0;
};

// "\u0" escapes of the whole document decoded back into characters.
void PrepareStringForRichTextBox(QStringList &lines);
// Every " \" (blank, backslash) becomes "\".
QString FixHyperlinkPath(const QString &s);
// Without the in-band markers and without trailing blanks.
QString RemoveControlCharactersFromText(const QString &s);

// Paragraph numbering. S = document rows per external paragraph (versions
// shown per verse); K = internal paragraphs per external paragraph.
namespace ParagraphNumbering {
int InternalParagraphsPerExternalParagraph(int rowsPerExternal);
int ExternalTextRowToLineParagraphNo(int row, int rowsPerExternal);
int ParagraphNoToExternalParagraphNo(int paragraphNo, int rowsPerExternal, int baseParagraphNo);
int ExternalParagraphNoToParagraphNo(int external, int rowsPerExternal, int baseParagraphNo);
} // namespace ParagraphNumbering
