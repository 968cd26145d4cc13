#pragma once
// Small compiled modules for the engine's tests, written through the module
// layout library: every file of a module folder from a list of verses. Words
// are split at blanks; the commonest become hot tokens, the next ones go into
// the frequent-word cache, and every verse ends with the end-of-record token.
#include "core/ModuleCodes.h"
#include "engine/ModuleLayout.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace ModuleFixture {

struct TSource {
    QString Abbreviation = QStringLiteral("TST");
    TModuleCode ModuleCode = mcBible;
    QStringList Verses;                    // one text per verse or note
    bool UnicodeWords = false;             // Tokens.Dat in UTF-16
    int HotTokens = 8;                     // the commonest words become slots 5, 6, ...
    int CacheWords = 4;                    // the next ones go into TextOpt.Dat
    ModuleLayout::TCodeWidth Width = ModuleLayout::TCodeWidth::Normal;
    int TextIndexLength = 0;               // 0: the smallest packing; 3 or 4: unpacked
    bool LargeTextIndex = false;           // TextNdx.Dat form 2 (2-byte units; runs padded to even)
    bool StrongsIndex = false;             // writes XrefNdxs.Dat (entries from the first words)
    bool EndOfRecordMark = true;
    quint8 VersionNumber = 8;
};

// What was written: the words in index order (word code = 257 + index), the
// code run of every verse (verse n at index n - 1) and the hot tokens.
struct TWritten {
    QString Folder;
    QStringList Words;
    QList<QList<qint32>> Codes;
    QStringList HotTokens;                 // slot 5 first
    QList<qint32> CacheCodes;
};

// Writes the module into Folder (made when missing, ending in "/").
bool Write(const TSource &source, const QString &folder, TWritten &written, QString &why);

// The end-of-record token.
QString EndOfRecordToken();

// Saves Bytes as Path; false with Why when it cannot.
bool SaveFile(const QString &path, const QByteArray &bytes, QString &why);

// The word files of a module: Xref.Dat (the occurrence lists of the words,
// in index order), Tokens.Dat and XrefNdx.Dat.
struct TWordFiles {
    QByteArray Xref;
    QByteArray Tokens;
    QByteArray WordIndex;
};

// Encodes the word files of StoredWords (in index order, as Tokens.Dat holds
// them) whose occurrence lists are Lists (Lists[i] for StoredWords[i]) in a
// module of TotalVerses verses.
bool EncodeWordFiles(const QStringList &storedWords, bool unicodeWords, const QList<QList<qint32>> &lists,
                     qint32 totalVerses, TWordFiles &files, QString &why);

// Saves Text.Dat, TextNdx.Dat and the word files into Folder.
bool SaveModuleFiles(const QString &folder, const QByteArray &text, const QByteArray &textIndex,
                     const TWordFiles &words, QString &why);

} // namespace ModuleFixture
