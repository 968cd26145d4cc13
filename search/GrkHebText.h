#pragma once
// Small routines over text holding Greek and Hebrew runs in the legacy code
// (unit GrkHebText): letter and mark classes, finding and extracting runs,
// stripping accents and vowel points, rewrites that keep the paragraph
// formatter out of Greek and Hebrew, the preparation of the Hebrew-Aramaic
// lexicon's text, and the line layout of the interlinear Greek export.
// Positions are 1-based; "not found" is -1 where a routine says so.
#include "core/KyvTypes.h"

#include <QString>
#include <QStringList>

class TStringList;

namespace GrkHebText {

// ---- character classes (legacy code unless said)
bool IsHebrewConsonant(QChar c);
bool IsHebrewConsonantFinalForm(QChar c);
bool IsHebrewVowel(QChar c);
bool IsHebrewGuttural(QChar c);
bool IsHebrewAccent(QChar c);
bool IsUnicodeHebrewEx(QChar c);
bool IsUnicodeHebrewVowelPoint(QChar c);
bool IsGreekOnCode(const QString &text, int position);
bool IsHebrewOnCode(const QString &text, int position);
// Next is no letter and not ’: the character before it ends a word.
bool IsLastLetter(QChar next);
bool OnlyOneLetter(QChar a, QChar b, QChar marker);

// Whether C belongs to a legacy or Unicode Greek run, given the stored
// characters after and before it.
bool IsGreekCharacter(QChar c, QChar next, QChar previous);
// The same for Hebrew, with Next and Previous in reading order (Hebrew is
// stored visually: Next is the stored character before C).
bool IsHebrewCharacter(QChar c, QChar next, QChar previous);

// Position of the marker opening the Greek or Hebrew run that holds
// Position, or -1.
int IsInGreekHebrewText(const QString &text, int position);
// Toggles State when a marker starts at Position; Position 1 clears it first.
bool IsInGreekOrHebrew(const QString &text, int position, bool &state);
// The run opened by the marker at Position, with both markers; empty when
// it is never closed.
QString ExtractGreekHebrewText(const QString &text, int position);
bool IsGreekAccentValid(const QString &run);
bool IsGreekGenitiveOrDativeEnding(const QString &code);
bool IsGreekGenitiveOrDativeWord(const QString &word);

// ---- stripping
QString RemoveGreekAccents(const QString &run);
QString RemoveGreekAccents(const QString &text, bool &state);
QString RemoveHebrewVowels(const QString &text, bool &state);
void RemoveHebrewVowels(TStringList &lines);
// The look-up key of a double-clicked word.
QString RemoveAccentsAndVowelPoints(const QString &text);
QString SuppressGreekAcuteAccent(const QString &text);
QString ToUnicodeHebrewConsonantalText(const QString &text);
QStringList GetHebrewMorphologicalParts(const QString &text);
QString GetNthHebrewLetterWithVowels(const QString &text, int n);

// ---- formatting
QString GreekAccentFormat(const QString &text);
QString GreekAccentUnformat(const QString &text);
bool IsBDB(TNoteType noteType, TNotePtr notePtr);
QString PreFormatGreekHebrew(const QString &text, TNoteType noteType, TNotePtr notePtr);
QString PreFormatGreekHebrew(const QString &text, bool lexicon);
void PostFormatGreekHebrew(QStringList &lines);
QString PreProcessBDB(const QString &text);
void ExportLegacyVersion(QStringList &lines);

} // namespace GrkHebText
