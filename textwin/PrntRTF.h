#pragma once
// The reader of the program's RTF subset, shared by the text box and the
// printer renderer: the tokenizer, the control-word table and the colour and
// font table readers. Positions are 1-based, as the callers count them.
#include "textwin/TextWinServices.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace PrntRTF {

// The control words in their fixed order; the first word that is a prefix of a
// token wins, so "\pard" must stay before "\par" and "\fonttbl" before "\f".
enum TRTFNames : int {
    rtfBold, rtfColour, rtfFirstIndent, rtfFontSize, rtfFontTable, rtfFont, rtfItalic, rtfLeftIndent,
    rtfParagraphDefaults, rtfParagraph, rtfUnderline, rtfOpenBrace, rtfCloseBrace, rtfCentre, rtfRight,
    rtfPage, rtfRightIndent, rtfLineMultiple, rtfLineSpacing, rtfUnicode, rtfAnsi, rtfColourTable,
    rtfPlain, rtfRtf, rtfUnknown
};
constexpr int RTFNameCount = 24;

// The text of control word Index ("\b", "\cf", ...).
const QString &RTFName(int index);

// The control word a token starts with, rtfUnknown when none; Argument gets the
// rest of the token read as a decimal number (0 when empty or not a number).
TRTFNames MatchControlWord(QStringView token, int &argument);

// Numbers of control words come from modules and notes: each is clamped to
// the range its use allows before any arithmetic on it.
constexpr int MaxColourPart = 255;
constexpr int MaxFontPoints = 1638;              // "\fs" counts half points
constexpr int MaxIndentTwips = 22 * 1440;        // 22 inches, either side
int ClampRTFNumber(int n, int low, int high);
inline int FontSizeOfHalfPoints(int halfPoints) { return ClampRTFNumber(halfPoints, 2, 2 * MaxFontPoints) / 2; }
inline int IndentTwips(int twips) { return ClampRTFNumber(twips, -MaxIndentTwips, MaxIndentTwips); }
// "\u" gives a UTF-16 code unit, negative ones counted from 65536.
inline char16_t UnicodeUnit(int n) { return char16_t(ClampRTFNumber(n, -32768, 65535) & 0xFFFF); }

// Stands for an escaped backslash while a line is tokenized.
constexpr QChar EscapedBackslash = QChar(4);
// "\\" in a document line becomes two EscapedBackslash characters.
QString ProtectEscapedBackslashes(const QString &line);

// In-band markers: line break, paragraph break, font change, verse number,
// Strong's number.
constexpr char16_t MarkerLineBreak = 0xFF40;
constexpr char16_t MarkerParagraph = 0xFF41;
constexpr char16_t MarkerFontChange = 0xFF42;
constexpr char16_t MarkerVerseNumber = 0xFF43;
constexpr char16_t MarkerStrongs = 0xFF44;
inline bool IsControlCharacter(QChar c) { return c.unicode() >= 0xFF40 && c.unicode() <= 0xFF44; }

// The next token of Text from Position (1-based); empty at the end.
void GetToken(const QString &text, int &position, QString &token);
// The same token as a view into Text, for readers that copy only what they keep.
QStringView GetTokenView(const QString &text, int &position);

// Reads "{\colortbl;\red..\green..\blue..;...}" from TokenStart; the rest of
// the text (up to "\fonttbl" when present) is consumed. Entry 0 is black.
// A colour word that is not a number ends the table there (the rest is
// dropped) instead of raising a conversion error.
void LoadColourTable(const QString &text, int tokenStart, int &position, QVector<TColor> &colourTable);

// Reads one font piece "{\fN... Face;}" into the tables; "}}" ends the table.
// A piece without a font number is ignored.
void LoadFontTable(const QString &line, bool &inFontTable, QStringList &fontNameTable,
                   QVector<int> &fontCharSetTable);

// Grows both tables to FontNo + 1 entries (names empty, character sets 1).
void FontNameTableExpand(int fontNo, QStringList &fontNameTable, QVector<int> &fontCharSetTable);

} // namespace PrntRTF
