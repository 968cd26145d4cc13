#pragma once
// Checks of the current module against the source it was compiled from: the
// words a verse's code run stands for, compared with the words of the source
// verse, and every word with its occurrence list.
#include <QList>
#include <QString>
#include <QStringList>

namespace CompiledModuleCheck {

// The words of Text: its runs of letters and digits, in capitals, so that
// punctuation and the case codes of the module do not count.
QStringList WordsOf(const QString &text);

// The words the codes of a verse of the current module stand for (hot
// tokens and words; control codes, Strong's numbers and the end-of-record
// mark left out).
QStringList DecodedWords(const QList<qint32> &codes);

// Reads every verse of the current module (verse n is Verses[n - 1]) and
// expects its words; returns the code runs read.
QList<QList<qint32>> ExpectVersesDecodeTo(const QStringList &verses);

// Reads every word of the current module and its occurrence list, and
// expects each list to name exactly the verses whose code runs hold the word.
void ExpectWordsAndListsRead(const QList<QList<qint32>> &codesOfVerses);

} // namespace CompiledModuleCheck
