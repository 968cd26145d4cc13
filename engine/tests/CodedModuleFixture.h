#pragma once
// Small compiled modules written code by code, the way the module compiler
// lays out its text: words stored case-folded, punctuation pieces with their
// blank and mode character (" -(" before a word, "  ," after it, " +x"
// standing alone), case codes, footnote and variant codes, Strong's codes
// and the part marks of combined records.
//
// A verse is a list of items: "@0".."@4" are the control codes 0..4, "@S" +
// a number is that Strong's number, "@H" + a number is hot-token slot number,
// and any other item is a word or piece of Tokens.Dat.
#include "core/KyvTypes.h"
#include "engine/ModuleLayout.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TDBControl;

namespace CodedModuleFixture {

struct TSource {
    QString Abbreviation = QStringLiteral("COD");
    TModuleCode ModuleCode = mcBible;
    QList<QStringList> Verses;
    QStringList HotTokens;            // slots 5, 6, ...
    bool CaseSensitive = false;
    bool Strongs = false;
    int FirstNTVerse = 23146;
    int TotalVerses = 0;              // 0: as many as Verses (the rest are empty)
    std::function<void(TDBControl &)> Adjust;   // last changes of the version record
};

// Writes the module into Folder (made when missing, ending in "/").
bool Write(const TSource &source, const QString &folder, QString &why);

// The Strong's base the writer uses: the first code above the words.
qint32 StrongsBaseFor(int wordCount);

} // namespace CodedModuleFixture
