#pragma once
// Whole Bibles between plain book files (one file per book, verse lines
// "chapter:verse text") and the text note modules that hold a Bible as one
// note per verse; a folder of Standard Format Marker books goes to the SFM
// converter. The Strong's working note sets (bmcvtbblStrongs.cpp) belong here
// too: they are started by the same action when its source is no folder.
#include "core/KyvTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

class TSystemTools;

namespace bmcvtbbl {

// Source: a folder of book files or "*.SFM" books, or (no folder) the Bible
// list of a Strong's working set; Destination: the text note module.
// False after any counted error.
bool ConvertBibleTextToNoteFormat(QString source, QString destination, const QString &parms);
// The text note module Source back as book files in the folder Destination.
bool RevertBibleTextToFileFormat(QString source, const QString &destination);

// "Fonts.Map" of Folder into Table (65536 entries, identity where the map is silent).
bool LoadFontTranslationTable(const QString &folder, QList<char16_t> &table);
// A book file read through the table, as DOS text, or as ordinary text.
enum class TReadMode { Ordinary, FontTable, Dos };
bool LoadBookFile(const QString &path, TReadMode mode, const QList<char16_t> &table, QStringList &lines);
// The book file's name for a destination module (see the table of extensions).
QString BookFileName(const QString &folder, const QString &destination, const QString &bookAbbreviation);

void FormatTextIntoStandardBookFormat(QStringList &lines);
QString FormatVerseId(const QString &id);
QString StripSpaces(const QString &text);
// A verse note as book-file text: footnotes removed, and when the module
// carries Strong's numbers its whole-number tokens too. Returns the number
// of footnotes removed.
int DeleteStrongsNumbersFromBible(QStringList &lines, bool strongsNumbers);

// ---- Strong's working note sets (bmcvtbblStrongs.cpp)
bool CreateStrongsNoteset(QString workingSet, const QString &bibleList, QString range);
bool ExtractStrongsNoteSet(QString workingSet, QString range);
QString ExtractUnassignedStrongsNumbers(const QString &text);

// "Ge 1:1": verse Verse of the standard numbering.
QString StandardReference(int verse);

// The tool runner's actions 13, 19, 25 and 27.
void RegisterBuilders();

} // namespace bmcvtbbl
