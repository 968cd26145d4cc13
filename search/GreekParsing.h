#pragma once
// Parsing-code descriptions (unit GreekParsing). Greek words of the
// analytical and Greek text modules carry parsing codes: a part-of-speech
// letter, then tense, voice and mood, or case, number and gender, and
// suffixes. ParseGreek spells a code out, one description per line, from
// the tables of message ControlGreekParsingCodes, so the descriptions follow
// the interface language. Latin abbreviations of the outside Latin parser
// are spelled out by ParseLatin.
#include "core/KyvTypes.h"

#include <QString>
#include <QStringList>

namespace GreekParsing {

// The groups of the message, in the order its lines give them.
enum TParsingGroup {
    pgPartOfSpeech,
    pgPersonNumber,
    pgCase,
    pgNumber,
    pgGender,
    pgSuffix,
    pgTense,
    pgVoice,
    pgMood,
    pgUndeclined,
    pgIndeclinable,
    pgGroupCount
};
// Lines of each group (83 in all).
int GroupSize(TParsingGroup group);

// Fills the tables from the message file; run at start-up and when the
// interface language changes.
void InitaliseParsingsCodes();
// Fills the tables from the message's lines (its first line is a caption).
void InitaliseGreekParsingsCodes(const QStringList &messageLines);
// Empties the tables (every lookup then finds nothing).
void ClearParsingsCodes();
// The description of Code in Group, empty when the group has no such code.
QString LookUp(TParsingGroup group, const QString &code);

// Lines = one empty line, then each "_"-joined part's descriptions with a
// "/" line between parts; false when a part is not a parsing code (the
// lines added up to then stay).
bool ParseGreek(const QString &code, QStringList &lines);
bool ParseGreekA(const QString &code, QStringList &lines);
// Returns whether the mood is the participle "P".
bool ParseTenseVoiceMood(const QString &token, QStringList &lines);
void ParseCaseNumberGender(const QString &token, QStringList &lines);
void ParseSuffixes(const QString &token, QStringList &lines);
bool ParseUndeclinedForms(const QString &code, QStringList &lines);
// First token of a message line, and the rest trimmed.
QString ParseCode(const QString &line);
QString ParseDescription(const QString &line);

// The Latin parser's abbreviations spelled out, longer ones first.
QString ParseLatin(const QString &text);

// Whether the module is one of the Greek text modules that carry parsings.
bool IsGreekModuleParsing(TNoteType noteType, TNotePtr notePtr);
bool IsGreekModuleParsing(const QString &abbreviation);

} // namespace GreekParsing
