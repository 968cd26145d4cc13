#pragma once
// One open compiled module: its version record, its three block indexes, its
// word list and word cache, and its verse text, read as the reader's internal
// text. Opened by path (names found whatever their letter case).
#include "lite/data/db/DBIndexRead.h"
#include "lite/data/db/DBTextOpt.h"
#include "lite/data/db/DBVersion.h"

#include <QByteArray>
#include <QList>
#include <QString>

class TDataBase {
public:
    // False with a message naming the file when a needed file is missing or damaged.
    bool Open(const QString &path);

    // The token vector of verse N (element 0 the count), hidden tokens removed.
    QList<qint32> GetBinaryTextVectorForVerse(int n);
    QString GetTextForVerseFromBinaryVector(const QList<qint32> &vector, int n);
    QString GetVerseText(int n);
    QString ReadToken(int token, int n);

    QString Path;
    DBVersion::TDBVersion Version;
    TDBIndexRead TextNdx, XrefNdx, XrefNdxs;
    TDBTextOpt TextOpt;
    QByteArray Text, Tokens;
    bool FIncludeStrongsNumbers = true;
    bool FIncludeFootnotes = true;
    bool FIncludeAlternateReadings = true;

private:
    QList<qint32> Expand(const QByteArray &bytes, int entry);
    void PurgeText(QList<qint32> &vector) const;
    QString ReadWordFromTokensFile(int word);
    QString FormatStrongsNumber(int s, int n) const;
    QString SetTokenCase(const QString &text) const;
    int BuildToken(const QList<qint32> &vector, int start, QString &word, int n);
    QString PrepareToken(const QString &text, bool &trailingBlank) const;
    bool IsNoteTypeVersion() const;

    int tokenIndex_ = -1;
    QString previousToken_;
};
