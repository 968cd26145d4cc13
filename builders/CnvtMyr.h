#pragma once
// Pronouns that older Bible texts capitalise for God, written in lower case
// inside a sentence, the vocative "O" as "Oh"/"oh", and a paragraph's first
// word in capitals as an ordinary capitalised word. The auto-formatter runs
// it on every note it formats; only changed lines are put back.
#include <QString>
#include <QStringList>

class TStringList;

namespace CnvtMyr {

void ConvertGodPronounsToLowerCase(QStringList &lines);
void ConvertGodPronounsToLowerCase(TStringList &lines);

// A word in capitals as a capitalised word; Roman numerals (also with "." or
// ":") and tokens the compiler marks invalid stay.
QString ConvertFirstWordInParagraph(const QString &word);
bool IsNewSentence(const QString &text);
bool IsWordInList(const QStringList &list, int highIndex, const QString &word);

} // namespace CnvtMyr
