#pragma once
// Accents for the Greek lexicon (converter GreekInt): the accented head words
// of a Strong's word list ("Strongs.CSV") replace the unaccented ones of the
// Greek lexicon export ("_Strong_Greek.Exp"); the word table, the changed
// export and the error list go to the developer work folder.
#include <QString>
#include <QStringList>

namespace GreekInt {

constexpr int WordTableSize = 6001;

// False when no work folder is set or an input is missing.
bool AddAccentsToGreekLexicon();
QString FixGreekCase(const QString &found, const QString &accented);
QString FlagDifference(const QString &word, const QString &other);

} // namespace GreekInt
