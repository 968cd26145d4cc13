#pragma once
// Grammar symbols of the literal translation (unit AnalyticalSymbols): small
// superscript marks at English words for translation decisions (a tense
// rendered in another tense, a footnote, an implied word). The alphabet and
// its explanations, the tests that tell symbols apart by testament, the
// editors' checks (symbols in italics, verb symbols that do not fit the
// verb's parsing, "ing" forms, footnote indicators), removal, and the
// remapping of the older alphabet.
//
// Checks report by their result and by marks inserted into the edited lines
// ("■", "■■■", "■¹", "■" with digits) for the editor to find.
#include "core/KyvTypes.h"

#include <QString>
#include <QStringList>

namespace AnalyticalSymbols {

// The 53 symbols in alphabet order.
const QString &Alphabet();
// The 53 explanation lines, each beginning with its symbol.
const QStringList &Explanations();

// Computes the alphabet's code range, and the older-alphabet flag from the
// catalogue's "Analytical" module.
void InitialAnalyticalSymbols();
bool IsGrammarSymbolOld();
void SetGrammarSymbolOld(bool old);

bool IsGrammarSymbol(QChar c);
// A symbol counts unless a backslash or "N" stands before it, or a symbol
// with "N" before that.
bool IsGrammarSymbol(const QString &text);
bool IsGrammarSymbols(const QStringList &lines);
bool IsGrammarSymbolNT(QChar c);
bool IsGrammarSymbolOT(QChar c);
bool IsGrammarSymbolOTorNT(QChar c);

QString RemoveGrammarSymbols(const QString &text);
QString DeleteGrammarSymbols(const QString &text);
void RemoveGrammarSymbols(QStringList &lines);
// Older symbols to newer ones; a symbol after a backslash is markup and stays.
QString RemapOldGrammarSymbolsToNewSymbols(const QString &text);
// Adds the explanations of the symbols of Text for the pop-up window.
void SymbolsUsedInTextExplained(QStringList &lines, TNoteType noteType, TNotePtr notePtr, int noteNumber,
                                const QString &text);
// The same for a module already known to be of the analytical group.
void SymbolsUsedInTextExplained(QStringList &lines, int noteNumber, const QString &text);
QString MoveSymbolsToEndOfWord(const QString &text);

bool IsCommentFootnote(const QString &text);
bool IsFootnoteIndicatorValid(const QString &text);
void MarkFootnotes(QStringList &lines);
bool IsGrammarSymbolValid(const QString &line);
bool IsGreekVerbGrammarSymbolValid(QStringList &lines);
bool IsHebrewVerbGrammarSymbolValid(QStringList &lines);
bool IsVerbGrammarSymbolValid(QStringList &lines);
// 1-based position right after a suspect word ending in "ing", or -1.
int IsCheckVerb(const QString &text);
bool MarkVerbsForSymbols(QStringList &lines);

// The composite dictionary entry, whose explanations go below its first line.
constexpr int CompositeDictionaryEntry = 99999;

} // namespace AnalyticalSymbols
