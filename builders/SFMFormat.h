#pragma once
// Standard Format Marker books (one "*.SFM" file per book, "\id", "\c", "\v"
// at the start of lines) to one note export text: one note per verse headed
// "$$$ book chapter:verse", footnotes moved into braces beside the word they
// belong to, small capitals to the small-text code, every marker the
// converter does not turn into the program's markup reported.
#include <QList>
#include <QString>
#include <QStringList>

namespace SFMFormat {

struct TReplace {
    QString FromString, ToString;
};
using TReplaces = QList<TReplace>;

// True when Folder holds a file whose name ends in ".SFM" (any case).
bool IsSFMConversion(const QString &folder);
// Converts the books of Folder into Folder + OutputName + ".Exp". False when
// a book could not be read, a chapter or verse was out of sequence, a header
// was incomplete, a footnote had no text or an unknown marker was met; the
// output is written all the same.
bool ConvertSFM2EXPFormat(const QString &folder, const QString &outputName);

// "Replace.Lst": longer search texts first, so that a text holding another
// is replaced before the shorter one can break it.
TReplaces LoadReplaceList(const QString &path);
QString ReplaceStrings(QString text, const TReplaces &replaces);
// The book abbreviation "BookName.Lst" gives a book code (last match wins).
QString RemapBookName(const QString &bookCode, const QStringList &map);
// Footnotes ("\f + ... \ft text\f*") as " {text}" after the word they follow.
// A footnote without "\ft" is logged with File and Line and dropped.
QString ProcessFootNotes(QString text, const QString &fileName, int lineIndex, bool *ok = nullptr);
bool IsPunctuation(QChar c);
// "\sc" ... "\sc*" upper-cased between the small-text code.
QString FormatCaps(QString text);
// Adds "<marker> in book: Book" for each marker token of Text; true when one was found.
bool UnknownCommandList(const QString &text, const QString &book, QStringList &list);

} // namespace SFMFormat
