/*
 * Describes each action by number and starts the code that carries it out. A fixed table holds
 * titles, batch words and run conditions, while builders are registered at run time in a hash
 * keyed by the same number. Dispatch takes the module and note actions through BMBldMod and sends
 * the rest to their registered builder, which must be in place before the run. Outcomes travel
 * back as flags on the runner, not as return values.
 */
#include "compiler/SysToolActions.h"

#include "compiler/BMBldMod.h"
#include "compiler/SysTool.h"

#include <QHash>
#include <array>

namespace SysTool {

namespace {

// Indexed by the action number.
const std::array<TProgramInfo, kProgramCount> kPrograms = {{
    {"*", "DoNothing", false, false, false},
    {"Build Module", "BuildModule", true, true, true},
    {"Build Notes Module", "BuildNotes", true, true, false},
    {"CD Summary", "CDSummary", false, false, true},
    {"Compile Notes", "CompileNotes", false, true, true},
    {"Compress Images", "CompressImages", true, false, true},
    {"", "", false, false, false},
    {"Expand Images", "ExpandImages", true, false, true},
    {"", "", false, false, false},
    {"*Check Module", "CheckModule", false, false, false},
    {"*CheckNotes", "CheckNotes", false, false, false},
    // Reaches developer routines that change modules, so it is gated like them.
    {"Convert Text", "ConvertText", true, false, false},
    {"Convert Html/Xml to Kyv", "ConvertHtml2Kyv", false, false, false},
    {"Convert Bible Text to New Format", "ConvertBibleText", false, false, false},
    {"Create Module Unqiue Word List", "CreateUniqueWordList", false, false, false},
    {"Convert Ascii Noteset to Ansi", "ConvertASCII2ANSI", false, false, false},
    {"Build Dictionary Index", "BuildDictionaryIndex", false, false, false},
    {"Autoformat Noteset", "MoveNoteSet", false, false, false},
    {"Create Audio Control File", "CreateAudioControlFile", false, false, false},
    {"Convert Bible Text to Old Format", "RevertBibleText", false, false, false},
    {"Number Paragraphs in a Book", "NumberParagraphs", false, false, false},
    {"CreateIndexEntriesFromList", "CreateIndexEntriesFromList", false, false, false},
    {"Build Index For Noteset", "BuildIndexForNoteset", false, false, false},
    {"Extract Footnotes From Noteset", "ExtractFootnotesFromNoteset", false, false, false},
    {"Prepare Unicode Message File", "PrepareUnicodeMessageFile", false, false, false},
    {"Create Strongs Noteset", "CreateStrongsNoteset", false, false, false},
    {"Create SpellingDictionary", "CreateSpellDictionary", false, false, false},
    {"Extract Strongs NoteSet", "ExtractStrongsNoteSet", false, false, false},
    {"", "", false, false, false},
    {"Create Mac Noteset", "CreateMacNoteset", false, false, false},
    {"Organize Pictures", "OrganizePictures", false, false, false},
    {"Check Strongs Numbers In Bible", "CheckStrongsInBible", false, false, false},
    // Turns any file, programs included, into letters that pass filters meant to
    // stop programs: a developer's tool only.
    {"Virus Proof File", "VirusProofFile", true, false, false},
}};

QHash<int, TBuilder> &builders()
{
    // Created on first use, so a builder can be registered even from another file's static
    // initialiser.
    static QHash<int, TBuilder> table;
    return table;
}

bool isReserved(TProgram action)
{
    return action == TProgram::pgReserved6 || action == TProgram::pgReserved8
        || action == TProgram::pgReserved28;
}

void runBuilder(TSystemTools &runner, TProgram action)
{
    auto it = builders().constFind(int(action));
    if (it != builders().constEnd()) {
        // The builder returns nothing; it reports trouble by setting flags on the runner or by
        // throwing.
        it.value()(runner);
        return;
    }
    runner.SysLog(ProgramTitle(action) + ": not available", miError);
    // Without this flag a run whose action has no builder would end as completed.
    runner.CriticalError = true;
}

} // namespace

const TProgramInfo &ProgramInfo(TProgram action)
{
    const int index = int(action);
    // Numbers outside the table, such as -1 or kProgramCount, fall back to entry 0, so the
    // returned reference is valid for any value.
    return kPrograms[index >= 0 && index < kProgramCount ? index : 0];
}

QString ProgramTitle(TProgram action)
{
    return QString::fromUtf8(ProgramInfo(action).title);
}

QString BatchName(TProgram action)
{
    return QString::fromUtf8(ProgramInfo(action).batchName);
}

// The match is exact and case-sensitive: "BuildModule" is found, "buildmodule" is not. On false,
// action keeps the value the caller gave it.
bool FindBatchCommand(const QString &word, TProgram &action)
{
    for (int i = 0; i < kProgramCount; ++i) {
        // Reserved entries have an empty batch word, so an empty word would otherwise match number
        // 6.
        if (isReserved(TProgram(i)))
            continue;
        if (word == QLatin1String(kPrograms[i].batchName)) {
            action = TProgram(i);
            return true;
        }
    }
    return false;
}

void RegisterBuilder(TProgram action, TBuilder builder)
{
    // Registering an action again replaces its earlier builder.
    builders().insert(int(action), std::move(builder));
}

void ResetBuilders()
{
    builders().clear();
}

bool HasBuilder(TProgram action)
{
    // Build Module needs no registration, because Dispatch calls BMBldMod for it directly.
    return action == TProgram::pgBuildModule || builders().contains(int(action));
}

void Dispatch(TSystemTools &runner, TProgram action)
{
    switch (action) {
    case TProgram::pgDoNothing:
    case TProgram::pgReserved6:
    case TProgram::pgReserved8:
    case TProgram::pgReserved28:
    case TProgram::pgCompressImages:
    case TProgram::pgExpandImages:
        return;
    case TProgram::pgBuildModule:
        // The module is built aside and replaces the old one only when whole.
        runner.Staged = true;
        runner.RunFailed = !BMBldMod::BuildModule();
        return;
    case TProgram::pgCheckModule:
        // The result is not stored in RunFailed, since a check is not meant to produce a module;
        // the run fails only through CriticalError.
        BMBldMod::BuildModule();
        return;
    case TProgram::pgCompileNotes:
        // Set before the call, so that FinishRun sees it even when CompileNotes throws.
        runner.Staged = true;
        // The notes builder is handed over as a callback, which leaves it to CompileNotes when to
        // run it. A missing builder shows up as CriticalError.
        runner.RunFailed = !BMBldMod::CompileNotes([&runner] { runBuilder(runner, TProgram::pgBuildNotes); });
        return;
    case TProgram::pgCheckNotes:
        runBuilder(runner, TProgram::pgBuildNotes);
        // The module check follows the notes and is skipped once their builder has reported an
        // error.
        if (!runner.CriticalError)
            BMBldMod::BuildModule();
        return;
    default:
        runBuilder(runner, action);
        return;
    }
}

} // namespace SysTool
