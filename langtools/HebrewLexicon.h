#pragma once
// The analytical lexicon builder (unit HebrewLexicon): every Hebrew (or
// Greek) word line of "_Analytical" in a range of verses becomes a lexicon
// entry (Strong's number, verb parsing number, word, parsing, English gloss,
// verse); from the entries it writes a Hebrew-English, an English-Hebrew and
// a concise lexicon ordered by frequency of use as note export texts, a list
// of proper names and an error file, all in the debug folder.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace HebrewLexicon {

using TStrong = qint16;

struct TLexiconEntry {
    TStrong Strongs = 0;
    TStrong Verb = 0;
    bool CnstFlg = false;
    bool NTFlg = false;
    bool KethivFlg = false;
    bool QereFlg = false;
    qint32 VerseId = 0;
    QString Original;
    QString English;
    QString VerseIdTxt;
    QString Parsing;
    QString ParsingAbbr;
};
using TLexiconEntries = QList<TLexiconEntry>;
enum TLexiconType { ltHebrewEnglish = 0, ltEnglishHebrew = 1 };

// The closing entry's number: its group is cut from the outputs.
constexpr int ClosingStrongs = 8853;

// Builds the lexicons of the verses First..Last ("Ge 1:1", "Mal 4:6"); true
// when done (false when "_Analytical" is not catalogued or the range does
// not resolve, or the run was cancelled).
bool BuildGreekOrHebrewLexicon(const QString &first, const QString &last);
// The Hebrew range and the Greek range of the analytical tool menu.
bool BuildHebrewLexicon();
bool BuildGreekLexicon();

// Asked between verses; a run that is told to stop writes nothing. The menu
// that starts the builder sets it; nothing set: never cancelled.
void SetCancelQuery(std::function<bool()> query);

void HebrewLexiconInitial();
void HebrewLexiconFinal();
TLexiconEntries &Entries();

// One reading of a word line; true when the entry is usable.
// Word receives Original, English, Strongs, Verb, CnstFlg, the parsing in
// ParsingAbbr and (Greek) its description in Parsing.
bool GetEntries(const QString &line, const QString &reference, bool nt, QStringList &errors, TLexiconEntry &word);
QString ExtractEnglishTranlation(const QString &line, const QString &reference, int strongs, QStringList &errors, int verb);
void AddHebrewLexiconEntry(const QString &line, const TLexiconEntry &word, int verse, bool kethiv, bool qere);
// The outline of one lexicon, before it is written.
QStringList CreateLexicon(const TLexiconEntries &entries, TLexiconType type, bool greek);
QStringList CreateConciseLexicon(const QStringList &englishHebrew, QStringList &names);
QStringList CollapseConciseLexicon(const QStringList &entry);
QStringList AddOrderOfUse(const QStringList &entry);
QStringList AddTotalWords(const QStringList &entry);

QString FormatCount(int n);
int GetCount(const QString &line);
QString IndentPad(int n);
QString Encode(bool greek);
// The 52 grammar symbols of the lexicon glosses.
const QString &LexiconSymbols();

// Sort form of a word.
QString HebrewSortForm(const QString &word);
QString GreekSortForm(const QString &word);

} // namespace HebrewLexicon

namespace HebrewLexicon {

// The Hebrew tools of the analytical tool menu. Both need the developer work
// folder (without one they say so and run nothing) and ask before the
// parsing table "Parsing.New" is rebuilt (No changes nothing).
// "Hebrew Interlinear Conversion and Initial Parsing Table": the interlinear
// conversion, then the initial parsing table.
bool RunHebrewInterlinearConversionAndInitialParsingTable();
// "Create Initial Hebrew Parsing Table".
bool RunCreateInitialHebrewParsingTable();

} // namespace HebrewLexicon
