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

    // Verse arithmetic: books count from 0, chapters and verses from 1.
    enum TPassageFormat { pfVerse, pfChapterVerse, pfStandardAbbreviation, pfVersionAbbreviation,
                          pfStandardBookname, pfVersionBookname };
    int BookChapterVerseToVerseNumber(int book, int chapter, int verse, bool singleChapterRule) const;
    bool VerseNumberToBookChapterVerse(int n, int &book, int &chapter, int &verse) const;
    QString VerseNumberToPassage(int n, TPassageFormat format, bool highlight) const;
    int PassageToVerseNumber(const QString &text) const;
    int GetBookId(const QString &name) const;
    int LastChapterInBook(int book) const;
    int LastVerseInChapter(int book, int chapter) const;
    bool IsSingleChapterBook(int book) const;
    bool IsValidVerseNumber(int n) const;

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
