#pragma once
// The editor's conversion and preparation tools in one list, each run as an
// auto-run tool runner for its action, and the developer's custom tool that
// picks a routine by words in the desktop title. The dialog
// (compiler/ui/ConversionToolsForm) shows the list and the three boxes;
// which boxes a tool uses, the module lists, the runs and the result rule
// of each tool are here.
#include "compiler/CompileModule.h"
#include "compiler/CompilerHooks.h"
#include "compiler/ToolTypes.h"
#include "core/Services.h"

#include <QString>
#include <QStringList>

namespace ConversionTools {

enum TToolList : int {
    tlConvertHtml2Kyv = 0,
    tlConvertBibleText,
    tlUniqueWordList,
    tlConvertAscii2Ansi,
    tlBuildDictionaryIndex,
    tlAutoFormatNoteSet,
    tlCreateAudioControlFile,
    tlCreateConfigurationSummary,
    tlRevertBibleText,
    tlNumberParagraphs,
    tlCreateIndexEntriesFromList,
    tlBuildIndexForNoteset,
    tlExtractFootnotesFromNoteset,
    tlCreateStrongsNoteset,
    tlExtractStrongsNoteSet,
    tlCreateSpellingDictionary,
    tlPrepareUnicodeMessageFile,
    tlReserved17,
    tlCreateMacNoteset,
    tlOrganizePictures,
    tlCheckStrongsInBible,
    tlVirusProofFile,
};
constexpr int kToolCount = 22;

// The module lists a box can offer.
enum class TModuleList {
    None,
    Selected,               // GRK, HEB, TPC, NTS, VSN; sorted
    Compiled,               // those of them compiled, no catalogue control entries; sorted
    Text,                   // those in text form; sorted
    TextNotShared,          // text form, not in the shared data folder; sorted
    BooksAndDictionaries,   // TPC books and dictionaries in text form
    BibleTextNoteSets,      // NTS Bible texts of every kind
    BibleTextOnly,          // NTS standard Bible texts
    Bibles,                 // VSN Bibles of every kind
    NoteSets,               // every NTS
    NotBibles,              // neither Bibles nor Bible texts; sorted
};

enum class TBrowse { None, Input, Output, Both };
enum class TFolderPreset { None, DiscFolder, UserDataFolder };

struct TToolRow {
    TProgram Action;
    bool InputOn, OutputOn, ParmsOn;
    TModuleList InputList, OutputList;
    TBrowse Browse;
    TFolderPreset InputPreset, OutputPreset;
    const char *ParmsChoice;    // a choice the parameter box offers (its text starts empty), or null
    bool ClearOutput;           // the output box is cleared even when on
    bool WaitsForInput;         // OK only once an input is chosen
};
const TToolRow &ToolRow(int tool);

// Tool names by slot 0..21 (message ControlToolNames, then three fixed names).
QStringList LoadMessages();
struct TListedTool {
    QString Text;
    int Tool;
};
// The rows of the list: developer tools ("*" slots, and the virus-proof
// tool) only for developers, under their fixed names; 17 never.
QList<TListedTool> ListedTools(const QStringList &names, bool developer);

// The abbreviations of a module list.
QStringList ModuleList(TModuleList list);

// One run's input and output.
struct TIoPair {
    QString Input, Output;
    bool operator==(const TIoPair &) const = default;
};
// Tool 0's input is a file pattern: one pair per matching file, named after
// it with the output's folder and extension. Other tools, or no match, give
// the boxes as they stand.
QList<TIoPair> FilePairs(int tool, const QString &input, const QString &output);

// The runs of one OK of the dialog.
class TToolSeries {
public:
    explicit TToolSeries(CompileModule::TRunnerHost &host) : m_host(host) {}
    // Steps 4 to 6 of OK: each pair in order, stopping after the first whose
    // errors were shown; tool 0's collected errors are shown at the end,
    // before the log.
    void Run(int tool, const QString &input, const QString &output, const QString &parms);
    // One run for the boxes; false when an error file was shown.
    bool ExecCommand(int tool, const QString &input, const QString &output, const QString &parms);
    QStringList LogFiles;

private:
    CompileModule::TRunnerHost &m_host;
};

// ---- the developer's custom tool

void ResetCustomRoutines();

// The routines the title picks, in the order they run; empty when no row
// matches.
QStringList ConvertTextRoutines(const QString &title);
// The custom tool for the main window's desktop title; a developer's only.
// Always true.
bool ConvertText();

// Registers the custom tool as the runner's action.
void InstallBuilders();

} // namespace ConversionTools
