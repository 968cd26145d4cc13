#pragma once
// What a pop-up is about and what it shows, without widgets. Classification
// takes the text under the pointer (the hypertext span and the word) and the
// module the window shows, and decides in a fixed order: verse note,
// Strong's number, original-language word, Greek parsing code, footnote
// marker, reference or other link, and with word lookup on a dictionary
// word, a Latin word or grammar symbols. The answer is a THT plus whether the
// hypertext changed since the last call. The builders turn a THT into the
// lines of the pop-up (verses, a note, one footnote, a lexicon entry, a
// parsing description, a Latin definition, symbol explanations).
//
// Latin words are defined by an outside parser the user names in User.Ini
// ([Registry] "LatinParserCommand"); nothing a module brings is ever run.
// It gets the word in "LatinIn.Txt" and answers in "LatinOut.Txt" (both in
// the user data folder), runs with a time limit, and a parser that fails or
// hangs is switched off for the rest of the run.
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "textwin/TextWinHooks.h"

#include <QString>
#include <QStringList>

class QObject;

namespace FloatExt {

using Services::THook;

// The user's [Registry] "LatinParserCommand", as written.
QString ConfiguredLatinParserCommand();

// ---- classification
// The hypertext of the last classification; a hover ends or a pop-up opens
// clears it.
QString &LastHyperText();
// 1 when Text equals the last hypertext, else 2 (and Text is remembered).
int SetTrueReturnValue(const QString &Text);
// The whole classification: HT is reset first; 0 nothing, 1 the same
// hypertext as last time, 2 new hypertext. WordLookup: plain words are
// looked up too (the main window's option).
int IsFloatingHyperText(const TPointerText &At, THT &HT, TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr,
                        bool WordLookup);
int ProcessHyperText(const TPointerText &At, THT &HT, TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr,
                     bool WordLookup);

// The classifiers; each sets HT when it succeeds.
bool IsVerseNoteLookup(const TPointerText &At, THT &HT, TNoteType NoteType);
bool IsStrongsNumbers(const QString &Word, THT &HT);
bool IsStrongsNumberInBibleTextNoteSet(const QString &Word, THT &HT, TNoteType NoteType, TNotePtr NotePtr,
                                       int NoteNmbr);
bool IsOriginalLanguageText(const QString &Word, THT &HT);
bool IsOriginalLanguageTextEx(QString &Word, THT &HT);
bool IsGreekParsing(const QString &Text, THT &HT, TNoteType NoteType, TNotePtr NotePtr);
bool IsFootnoteMarker(const QString &Text, THT &HT, TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr);
bool IsVerseReferencesOrHyperlink(const QString &Text, THT &HT, TNoteType NoteType, TNotePtr NotePtr,
                                  int NoteNmbr);
bool IsDictionaryWord(const QString &Word, THT &HT);
bool IsLatinWord(const QString &Word, THT &HT);
bool IsLatinWord(const QString &Word);

// ---- the Latin parser
// The command split into its words as a shell would quote them, the program
// first: the one rule for running the parser and for finding its program.
QStringList LatinParserWords(const QString &Command);
// The description the last Latin word or Greek parsing code gave.
QStringList &LatinDefinition();
bool LatinLoadDefinition(const QString &Word);
void LatinReset();
void LatinDisable();
bool LatinParserEnabled();
// How long the parser may run before it is stopped (tests shorten it).
void SetLatinParserTimeout(int Ms);
// Back to the state at program start (tests; start-up and shut-down).
void ResetLatinParser();
void InitializationFloatExt();
void FinalizationFloatExt();

// ---- content
// At most this many verses go into a verse pop-up.
constexpr int MaxFloatingVerses = 200;
// An element of a verse list at or above this selects Bible version
// element - VersionMarkerBase for the verses after it.
constexpr int VersionMarkerBase = 31103;
// Last Greek and Hebrew numbers that every lexicon of the kind has.
constexpr int LastGreekStrongs = 5624;
constexpr int LastHebrewStrongs = 8674;
// The font multiplier of the build now running (2 for original-language text).
int FloatFontMultiplier();
// The pop-up's font size: the options' size for pop-ups, doubled in
// projector mode, times Multiplier, scaled for the monitor.
int GetFloatingWindowFontSize(int Multiplier);

// The lines the pop-up shows for HT (before they become its document);
// empty when there is nothing to show. Pictures are not lines: the caller
// shows those itself.
QStringList FloatingWindowLines(THT &HT, const TAltVersion &AltVersion);
bool GetNoteModuleText(const THT &HT, QStringList &Lines);
void GetVerseText(THT &HT, QStringList &Lines, const TAltVersion &AltVersion);
void FormatFootNoteMarker(const THT &HT, QStringList &Lines);
void FormatOriginalLanguageText(const THT &HT, QStringList &Lines);
void FormatLatinDefinitionOrVerbParsingInformation(QStringList &Lines);
void FormatHypertext(THT &HT, QStringList &Lines, const TAltVersion &AltVersion);
// The markup clean-up every pop-up text gets before it becomes RTF.
QString CleanFloatingText(const QString &Text);

// True when the pop-up offers no tabs of other modules for HT.
bool TabControlSuppressTabs(const THT &HT);
// The tabs of the modules of HT's kind and content the user selected,
// sorted, and the index of HT's own; fewer than two: no tabs (empty).
QStringList TabControlTabs(TNoteType NoteType, TNotePtr NotePtr, int &Current);

} // namespace FloatExt
