#pragma once
// The program's in-line markup: the vocabulary every text of the system is
// written in (compiled modules, note files, export texts, the editor). Codes
// stand character for character in the text; a paired code switches its style
// on and its next occurrence switches it off. The conversion into the codes of
// one output is the replacement table's (DLLCallsHT.h); this unit names the
// codes and answers the questions that need only the vocabulary.
#include <QChar>
#include <QString>

#include <array>

namespace MarkupCodes {

// The paired codes, in the order of the shared table.
enum TPairedCode : int {
    pcBold = 0,            // "\\"
    pcItalics = 1,         // "\@"
    pcUnderline = 2,       // "\%"
    pcBoldUnderline = 3,   // "\_"
    pcGreek = 4,           // "\~"
    pcHebrew = 5,          // "\^"
    pcLatin = 6,           // "\;"
    pcSmall = 7,           // "\!"
    pcLarge = 8,           // "\$"
};
constexpr int PairedCodeCount = 9;
const std::array<QString, PairedCodeCount> &PairedCodes();
// The paired code at Index (0-based) of Text; -1 when none stands there.
int PairedCodeAt(const QString &text, qsizetype index);

// Mode and line codes.
inline const QString TableMode = QStringLiteral("\\-");
inline const QString PoetryMode = QStringLiteral("\\=");
inline const QString ProseMode = QStringLiteral("\\+");
inline const QString LineBreak = QStringLiteral("\\&");
inline const QString PageBreak = QStringLiteral("\\page");
inline const QString ForcedBreak = QStringLiteral("\\break");
inline const QString SpecialFont = QStringLiteral("\\.");
inline const QString ModuleFont = QStringLiteral("\\:");   // + font id + " "

// Separators the engine emits.
inline const QString VerseEnd = QStringLiteral("||");
constexpr QChar RecordEnd{0x1F};                           // end of a paragraph inside a record
inline const QString HangingParagraph = QStringLiteral("|*");
constexpr QChar WordJoiner{0x200B};                        // between the words of Chinese modules

// Brackets and quotes.
constexpr QChar AddedWordsOpen{u'['};
constexpr QChar AddedWordsClose{u']'};
inline const QString LiteralOpenBracket = QStringLiteral("[[");
inline const QString LiteralCloseBracket = QStringLiteral("]]");
constexpr QChar FootnoteOpen{u'{'};
constexpr QChar FootnoteClose{u'}'};
inline const QString GuillemetOpen = QStringLiteral("<<");
inline const QString GuillemetClose = QStringLiteral(">>");
inline const QString EmptyNoteLine = QStringLiteral("!!");

// Markers of the verse builder: the reference prefix stands between two
// ReferenceMarks, a Strong's number follows a StrongsMark.
constexpr QChar ReferenceMark{0xFF43};
constexpr QChar StrongsMark{0xFF44};

// A printable ASCII character that stands for itself in plain text: no code,
// mark or doubled bracket starts with it.
inline constexpr std::array<bool, 128> PlainAsciiTable = [] {
    std::array<bool, 128> table{};
    for (int c = 0x21; c < 0x7F; ++c)
        table[size_t(c)] = true;
    for (const char c : {'\\', '|', '[', ']', '<', '>'})
        table[size_t(c)] = false;
    return table;
}();
inline bool IsPlainAscii(char16_t c) { return c < 128 && PlainAsciiTable[c]; }

// The text a reader sees: every code, separator and marker removed, a record
// end read as a blank, "[[" and "]]" as brackets, "<<" and ">>" as guillemets,
// blanks collapsed and the ends trimmed. Footnotes, added words and Strong's
// numbers keep their text.
QString PlainText(const QString &markup);
// The same into Text, whose room is used again (a caller writing verse after
// verse makes no string for each); Text must not be Markup.
void PlainTextInto(const QString &markup, QString &text);

} // namespace MarkupCodes
