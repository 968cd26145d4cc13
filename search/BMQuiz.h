#pragma once
// Quiz material from the user verse list (unit BMQuiz): the opening words of
// each listed verse, the words that occur in exactly one, two or three of the
// listed verses, the verse texts with the words of one verse marked "~", and
// a small concordance of every word in context. Six text files in the debug
// folder:
//   "QuizWds.Txt"   reference and first five words per verse (a verse listed
//                   twice drops out, its two entries being equal);
//   "QuizWd1.Txt" .. "QuizWd3.Txt"  per word: the word (first letter upper
//                   case) and the quoted reference of each of its verses;
//   "QuizVrs.Txt"   the verse texts, "~" before every word found in only
//                   one listed verse;
//   "QuizCC.Txt"    per word "~word (n)", then a short context line for each
//                   occurrence.
// Every file is written each time, empty when it has nothing to list, so no
// file is left over from another list. Verses are read in the default Bible.
#include "core/KyvTypes.h"

#include <QString>
#include <QStringList>

namespace BMQuiz {

// Builds and writes the six files from KyvTypes::UserVerseList.
void Quizzing();

// Words occurring in more listed verses than this are left out of the word
// lists, the markers and the concordance.
constexpr int MaxOccurrences = 175;

// The pieces, for the tests.
// The verse's reference (two tokens) and its text, formatting removed; only
// the reference when the verse cannot be read.
QString GetTextForVerse(int Verse);
// The reference in double quotes.
QString GetVerseReference(int Verse);
// The reference blanked, then every character that is no letter, digit,
// blank or "-" blanked, except a right single quote before "s".
QString RemovePunctuationAndNumbers(const QString &Text);
// Three words before the "~" word remain, and about 35 characters after the
// reference.
QString TrimVerse(const QString &Text);

} // namespace BMQuiz
