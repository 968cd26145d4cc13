#pragma once
// A compiled module's cache of its most frequent words ("TextOpt.Dat"), and
// the conversion of punctuation and format tokens into display text with the
// reader's format characters.
#include <QList>
#include <QString>

#include <QStringList>

class TDBTextOpt {
public:
    static constexpr int kSlots = 896;
    static constexpr qint64 kAnsiSize = 13444;
    static constexpr qint64 kUnicodeSize = 21508;

    // False (and an empty cache) for a missing file, a count outside
    // 128..1023 or a file of neither size, which is logged.
    bool LoadCache(const QString &path);
    int LookupTokenInTextOptCache(const QString &word) const;
    // The word of a word number and whether its first letter is lower-cased.
    bool LookupTokenIdInTextOptCache(int number, bool &lowerFirst, QString &word) const;

    int Count = 0;
    QList<qint32> Key;
    QList<quint8> CaseType;
    QStringList Words;
};

namespace DBTextOpt {

QString BTFormatCodes(const QString &text);
QChar MapAnsiToAsciiForSwitchStatement(QChar c);
// NoteTypeIsVersion: the module is a Bible version (ntVSN).
QString ConvertToWindowsToken(const QString &token, bool noteTypeIsVersion);

} // namespace DBTextOpt
