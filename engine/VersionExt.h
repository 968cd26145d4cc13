#pragma once
// "Version.Ext": the text companion of a module's version record: its
// abbreviation, title and credits, library categories, its own book names,
// abbreviations and book structure, and its fonts.
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <stdexcept>

using TArrayOfString = QStringList;
using TArrayOfInt = QList<int>;
using TCategories = QList<qint32>;

struct TVersionExt {
    QString AssociatedBibleVersion;
    QString Author;
    QString CopyrightHolder;
    QString CreationDatePlace;
    QString Creator;
    QString ModuleAbr;
    QString ModuleTitle;
    QString FontName;
    quint8 _FontCharSet = 0;       // never stored in the file
    QString FixedFontName;
    TCategories Categories;
    TArrayOfString Books;          // per book id, from 0
    TArrayOfString BookAbr;        // per book id
    TArrayOfInt BookIndex;         // first verse of each book, one more entry after the last
    TArrayOfInt BookChapterIndex;  // first chapter of each book, one more entry after the last
    TArrayOfInt VersesPerChapter;  // chapter lengths in module order
};

// A companion whose lines cannot be read as the format says. The text names
// the line and what was wrong with it.
class TVersionExtError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace VersionExt {

// The lines as read from the file. The category line is handed back raw in
// CategoryText (empty when the count was 0) for the caller to check against
// the library categories. The font group, when absent, leaves the font names
// of Ext as they were. Throws TVersionExtError.
void ParseLines(const QStringList &lines, TVersionExt &ext, QString &categoryText);

// The lines to write; CategoryText is the already converted category line
// and CategoryCount the number of categories it holds.
QStringList ToLines(const TVersionExt &ext, const QString &categoryText, int categoryCount);

} // namespace VersionExt
