#pragma once
// The program-wide values of the language conversion (the tool that carries
// the study material into a new language through an outside translation
// service), its two reporting channels, and its table of steps. The form in
// ui/ only shows these; the steps run here so that they can be tested
// without a display.
//
// The conversion folder is a setting ([Registry] "LanguageConversionFolder"
// of User.Ini): every file of a conversion lies in it, and no step runs
// while it is unset, so that nothing is written to or deleted from whatever
// folder the program happens to run in.
#include <QString>
#include <QStringList>

#include <functional>

namespace LanguageConversion {

constexpr int BookCount = 66;
constexpr int DefaultSegmentSize = 500;

struct TConversionSettings {
    // With a trailing "/" when set; empty when the setting is missing.
    QString ConversionFolder;
    QString TargetBible;
    int TargetBibleHandle = -1;
    QString LanguagePrefix;
    int SegmentSize = DefaultSegmentSize;   // in "K Bytes"
    // The target Bible's book names and abbreviations, books 0..65.
    QStringList BookNames;
    QStringList BookAbbreviations;
    // Module abbreviations of the morning-and-evening devotional (D), the
    // English doctrine set (E) and the target doctrine set (F).
    QString DevotionalAbr;
    QString EnglishDoctrineAbr;
    QString TargetDoctrineAbr;

    // The part size limit of the note-set preparation.
    int PartSizeLimit() const { return SegmentSize * 2048; }
};
TConversionSettings &Settings();
// Back to the initial values (tests, program end).
void ResetUnitState();
// Reads the conversion folder and D, E, F from User.Ini.
void LoadSettings();

// The [Registry] keys of User.Ini.
extern const QString ConversionFolderKey;
extern const QString DevotionalKey;
extern const QString EnglishDoctrineKey;
extern const QString TargetDoctrineKey;

// Conversion folder + Name.
QString ConversionPath(const QString &Name);
bool HasConversionFolder();

// Lower case with the first letter in upper case; "Spa" becomes "Esp".
QString SetTargetLanguage(const QString &Language);

// True for "_AddStrongsToBible" in any case: in that note set a click inside
// a Strong's number selects the whole number.
bool IsAddStrongsToBibleNoteSet(const QString &ModuleAbr);

// ---- the target Bible and a run ---------------------------------------------------------

// Conversion folder + "BibleId.Txt", "LogFile.Txt".
QString BibleIdFileName();
QString LogFileName();
// The first line of "BibleId.Txt"; empty when there is none.
QString ReadBibleId();
// "Abbreviation - title" of every Bible version whose language is not
// English, in catalogue order.
QStringList TargetBibleTitles();
// The Bible of a list item (its first word) becomes the target: the
// language prefix follows its language, "BibleId.Txt" names it and its book
// names and abbreviations are taken. False when the catalogue lacks it.
bool ChooseTargetBible(const QString &Item);
// Forgets the target Bible and deletes "BibleId.Txt".
void ClearTargetBible();
void InitializeBibleBooknames(const QString &BibleAbr);
// Before a step: the modules closed, "*.Bak" of the conversion folder
// deleted, the segment size and the typed prefix taken.
void PrepareRun(int SegmentSize, const QString &Prefix);

// ---- reporting ----------------------------------------------------------------------------

// Where the open conversion form shows its log and its status line.
struct TFormChannels {
    std::function<void(const QString &Text)> Log;
    std::function<void(const QString &Text)> Status;
};
// The open conversion form registers itself; null/empty channels when closed.
void SetFormChannels(TFormChannels Channels);
void ClearFormChannels();
bool IsFormOpen();

// The log of the open conversion form; else the workbench's log when that
// is open; else nothing. Pending window messages run afterwards.
void LogMessage(const QString &Text);
// The status line: N, a blank and Text; an empty Text clears it.
void Status(const QString &Text, int N);
// The status line: Text as it stands (a step's totals).
void StatusText(const QString &Text);

// ---- steps ---------------------------------------------------------------------------------

constexpr int StepCount = 36;

// A step's routine by name with its arguments as texts (module names and
// numbers), the conversion's values read from Settings(). The routines of
// the Spanish material and of the proper-name check are registered here by
// their unit; until then their steps log that they are not built.
using TStepRoutine = std::function<bool(const QStringList &Arguments)>;
void RegisterStepRoutine(const QString &Name, TStepRoutine Routine);
bool IsStepRoutineBuilt(const QString &Name);

struct TStep {
    QString Caption;
    QString Routine;       // empty for a heading
    QStringList Arguments; // "X" is replaced by the language prefix at run time
};
// The 36 steps in list order.
const QList<TStep> &Steps();
QStringList StepCaptions();
// The arguments of step Index with the language prefix and D, E, F filled in.
QStringList StepArguments(int Index);
// Runs step Index; false when it failed or is not built (logged).
bool RunStep(int Index);

} // namespace LanguageConversion
