#pragma once
// Note text preparation. Commentary notes, book entries and lexicon entries
// arrive as lines that each end in NewLine and keep the author's indentation;
// the layout engine wants paragraphs, each opened and closed by a paragraph
// format character that says how its later lines are indented. Format joins
// the lines of each paragraph, keeps poetry and fixed-format lines as
// one-line paragraphs, draws ASCII tables with box-drawing characters (each
// row a fixed-format line of its own, so the columns stay aligned), drops
// redundant bold codes and reverses Hebrew runs.
//
// The line list is shared (one user-interface thread; the reformatter is not
// re-entrant) and refilled by every InsertFormatCodes.
#include <QList>
#include <QString>

class TDataBase;

namespace Format {

enum TIndent { idNone, idHanging, idFootnote };
enum TFormatState { fsVariable, fsPoetry, fsFixed };

// One line of the text being prepared. The fields are plain ints, so a line of
// any length or indentation is carried whole.
struct TLineControl {
    int Start = 1;  // 1-based position of the line's first character
    int Length = 0; // characters before the NewLine, less a final blank
    int Indent = 0; // leading spaces rounded to a multiple of three
    TIndent IndentType = idNone;
    TFormatState State = fsVariable;
    // A row of a table drawn with box-drawing characters: it stays a line of its own.
    bool TableRow = false;
};

void Initialize();
void Finalize();

// The whole conversion. Text gets a final NewLine when it has none and may
// have characters replaced on the way (poetry marks, tables).
void InsertFormatCodes(QString &text, QString &result);

// The line list of the latest conversion (for tests and diagnostics).
const QList<TLineControl> &Lines();

// Builds the line list of Text (a final NewLine is added when missing).
void LineIndents(QString &text, QList<TLineControl> &lines);
// Outline and footnote labels at the 1-based position First.
TIndent IsHangingIndent(const QString &text, int first);
bool IsOutlineHeader(const QString &word);
bool IsRomanNumeralHeader(const QString &word);
// Rewrites every ASCII table of Text with box-drawing characters and marks
// its rows in Lines; true when one was found.
bool ConvertTablesToUnicode(QString &text, QList<TLineControl> &lines);
QString CopyAreaDroppingRedundantBoldCodes(const QString &text);
QString Hebrew(const QString &text);

// The reference of a verse as the default version writes it (chapter and verse
// after the version's abbreviation of the book).
QString FormatCaption(TDataBase *defaultVersion, int verseNumber);
QString FormatCaption(const QString &moduleAbr, int noteNumber);

} // namespace Format
