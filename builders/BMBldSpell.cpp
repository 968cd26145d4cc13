/*
 * Turns the token tables of compiled modules into sorted or sorted-out word lists. The dictionary
 * path loads the existing file, appends each module's words, sorts and thins the list, saves it,
 * and only then makes it the active one in the settings. The unique-word path walks one module's
 * tokens once and deals them into three text files. Both poll the runner's cancel flag inside
 * their token loops, and the registered tool actions turn a false result into CriticalError.
 */
#include "builders/BMBldSpell.h"

#include "builders/BuilderHooks.h"
#include "builders/ToolModule.h"
#include "compiler/BuildServices.h"
#include "compiler/SysTool.h"
#include "compiler/SysToolActions.h"
#include "core/DllMisc.h"
#include "core/NeighbourServices.h"
#include "core/UniCode.h"
#include "core/WinSysFiles.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "notes/Spell.h"
#include "search/GrkHeb.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace BMBldSpell {

namespace {

void log(const QString &text, TToolsMessageType kind) { SysTool::SysLog(text, kind); }

// IsSysTools is asked first, so SystemTools is read only while a tool run exists; outside one
// nothing counts as cancelled.
bool cancelled() { return IsSysTools() && SystemTools->CancelFlg; }

// Filled by findModule. NoteType and NotePtr together name the module's token table for
// ReadTokenFile.
struct TCompiledModule {
    TNoteType NoteType = ntUndefined;
    TNotePtr NotePtr = -1;
    TDataBaseType DB = dbText;
    TCodePage CodePage = CDPG_English;
};

// The catalogue entry of Module, active or not; false when the catalogue
// lacks it.
bool findModule(const QString &module, TCompiledModule &found)
{
    const BibleFil::TModuleLookup entry(module, BibleFil::TModuleLookup::AnyEntry);
    if (!entry)
        return false;
    found.NoteType = entry->GetModuleNoteType();
    found.NotePtr = entry->GetModuleNotePtr();
    found.DB = entry->GetModuleDBCode();
    found.CodePage = entry->GetModuleCodePage();
    return true;
}

bool saveList(const QStringList &lines, const QString &path) { return BuildServices::SaveToFile(lines, path); }

} // namespace

// Appends without clearing and without looking for duplicates, so the caller must sort and thin
// the list. An unknown module leaves it unchanged. A cancel returns early with part of the words
// and no sign of it, so the caller has to test the flag itself.
void GetWordListForModule(const QString &module, QStringList &words)
{
    TCompiledModule found;
    if (!findModule(module, found))
        return;
    QString word;
    for (int i = 0; DLLCalls::ReadTokenFile(found.NoteType, found.NotePtr, i, word); ++i) {
        // Index 0 passes this test too, so a run that is already cancelled adds no word at all.
        if (i % 5000 == 0) {
            SysTool::SysStatus(module + ": " + QString::number(i));
            if (cancelled())
                return;
        }
        // Must stay ahead of the word[0] tests, which need at least one character.
        if (word.isEmpty())
            continue;
        // Only the first character decides, but the whole word is lowered: "Lord" is stored as
        // "lord". A word whose first character is neither upper nor lower case is dropped.
        if (UniCode::IsUpper(word[0]))
            words << UniCode::ToLower(word);
        else if (UniCode::IsLower(word[0]))
            words << word;
    }
}

bool CreateSpellingDictionary(const QString &modules, const QString &name)
{
    // The name becomes part of two file names: it may not reach another folder.
    if (!SysTool::IsPlainFileName(name)) {
        log("Dictionary name is not a plain file name: <" + name + ">", miError);
        return false;
    }
    QStringList known;
    // Collected rather than returned at once, so that each non-binary module is logged before the
    // refusal. Unknown modules are passed over without refusing the run.
    bool notBinary = false;
    for (const QString &module : modules.split(u' ', Qt::SkipEmptyParts)) {
        TCompiledModule found;
        if (!findModule(module, found))
            continue;
        if (found.DB != dbBinary) {
            log("Module is not binary: " + module, miError);
            notBinary = true;
        }
        known << module;
    }
    if (notBinary)
        return false;
    const QString fileName = "Spell" + name + ".Dct";
    const QString systemFile = Spell::GetSystemSpellDictionaryPath() + fileName;
    const QString userName = "User" + name + ".Dct";
    const QString userFile = Spell::GetUserSpellDictionaryPath() + userName;
    log("System Dictionary Path " + systemFile, miBoth);
    log("User Dictionary Path " + userFile, miBoth);
    QStringList words;
    // The existing dictionary is the starting point, so a second run with other modules adds to it
    // instead of replacing it.
    if (BuildServices::FileExists(systemFile))
        BuildServices::LoadFromFile(words, BuildServices::ResolveFileName(systemFile));
    const qsizetype before = words.size();
    for (const QString &module : std::as_const(known)) {
        log("Processing: " + module, miBoth);
        GetWordListForModule(module, words);
        // Without this test the partial list of a cancelled module would be saved as a complete
        // one. Nothing has been written yet, so the files stay as they were.
        if (cancelled())
            return false;
    }
    log("Deleting duplicate entries:" + fileName, miBoth);
    // One order for the file and for the spelling checker's searches of it:
    // code units, as its FindWord compares.
    words.removeAll(QString());
    std::sort(words.begin(), words.end(),
              [](const QString &a, const QString &b) { return Spell::CompareWords(a, b) < 0; });
    // std::unique drops only neighbouring equals, so it depends on the sort above: "and", "ark",
    // "and" is sorted to "and", "and", "ark" and ends as two words.
    words.erase(std::unique(words.begin(), words.end()), words.end());
    QDir().mkpath(Spell::GetSystemSpellDictionaryPath());
    if (!saveList(words, systemFile)) {
        log("Unable to save " + systemFile, miError);
        return false;
    }
    log("Words added to dictionary: " + QString::number(words.size() - before), miBoth);
    log("Words in dictionary: " + QString::number(words.size()), miBoth);
    // Created only when missing, so words already in the user's file survive a rebuild.
    if (!BuildServices::FileExists(userFile))
        WinSys::FileCreateCaseSensitiveFileName(userFile);
    // Written only after a successful save; a failed one leaves the earlier dictionary names in
    // the settings.
    Services::ShellQueries.IniRegistryWrite("SystemSpellingDictionaryFileName", fileName);
    Services::ShellQueries.IniRegistryWrite("UserSpellingDictionaryFileName", userName);
    Spell::ClearSystemDictionary();
    Spell::ClearUserDictionary();
    return true;
}

// Takes the tail of the token list: "Ge 1:1 Re 22:21" has four tokens, so it starts at the third
// and gives "Re 22:21". With fewer than two tokens it gives what there is, possibly nothing.
void GetLastTwoTokens(const QString &text, QString &lastTwo)
{
    const QStringList tokens = text.split(u' ', Qt::SkipEmptyParts);
    lastTwo = tokens.mid(std::max<qsizetype>(0, tokens.size() - 2)).join(u' ');
}

void GetReferenceForToken(const QString &word, const QString &module, QString &places)
{
    QString reply;
    if (!Services::RequestInterpreter.ExecuteLocalRequest("GetSearchList " + module + u' ' + word + " F", reply)) {
        places = QStringLiteral("***");
        return;
    }
    // The reply is read as blank-separated pairs. "Ge 1:1 Ex 2:3 Re 22:21" gives "Ge 1:1" "Re
    // 22:21", each in quotes; a reply of two tokens gives the first pair alone.
    const QStringList tokens = reply.split(u' ', Qt::SkipEmptyParts);
    places = u'"' + tokens.mid(0, 2).join(u' ') + u'"';
    if (tokens.size() > 2) {
        QString lastTwo;
        GetLastTwoTokens(reply, lastTwo);
        places += " \"" + lastTwo + u'"';
    }
}

bool CreateUniqueWordList()
{
    if (!IsSysTools())
        return false;
    TSystemTools &runner = *SystemTools;
    log("Create Unique Word List - Started", miStatus);
    ToolModule::TEntry found;
    if (!ToolModule::Find(runner.Source, found))
        return false;
    const QString &module = found.Name;
    if (found.DB != dbBinary) {
        log("Module not in compiled format " + module, miError);
        return false;
    }
    // The content of Parms does not matter here: its being non-empty turns on the place search.
    const bool withPlaces = !runner.Parms.isEmpty();
    const bool hebrew = found.CodePage == CDPG_Hebrew;
    if (SysTool::OutputFolderIsRefused(runner.Destination))
        return false;
    const QString base = SysTool::OutputFolder(runner.Destination) + module + u'.';
    QStringList upper, lower, other;
    int errors = 0, others = 0;
    QString word;
    for (int i = 0; DLLCalls::ReadTokenFile(found.NoteType, found.NotePtr, i, word); ++i) {
        if (i % 500 == 0) {
            if (withPlaces)
                log("~" + QString::number(i) + " " + word, miStatus);
            // Unlike the dictionary build, a cancel only ends the loop, and the words gathered so
            // far are still saved.
            if (cancelled())
                break;
        }
        if (word.isEmpty())
            continue;
        // Reversed before the conversion and the first-letter tests, so both see the reversed
        // word.
        if (hebrew)
            word = DllMisc::ReverseString(word);
        QString line = GrkHeb::ConvertUnicodeToKyvGreekHebrew(word, module, true);
        if (UniCode::IsUpper(word[0])) {
            if (withPlaces) {
                QString places;
                GetReferenceForToken(word, module, places);
                line += u' ' + places;
            }
            // The "***" set by GetReferenceForToken marks a failed search. Such a word goes to the
            // miscellaneous list and is counted in errors, not in others, so three others and two
            // errors make five lines in that file.
            if (line.contains(QLatin1String("***"))) {
                ++errors;
                other << line;
            } else {
                upper << line;
            }
        } else if (UniCode::IsLower(word[0])) {
            lower << line;
        } else {
            ++others;
            other << line;
        }
    }
    const QString upr = base + "Upr.Txt", lwr = base + "Lwr.Txt", msc = base + "Msc.Txt";
    if (!saveList(upper, upr) || !saveList(lower, lwr) || !saveList(other, msc)) {
        log("Unable to Open Path <" + base + "Upr", miError);
    } else {
        log("Lowercase Word Count: " + QString::number(lower.size()) + " Saved in <" + lwr + ">", miBoth);
        log("Uppercase Word Count: " + QString::number(upper.size()) + " Saved in <" + upr + ">", miBoth);
        if (others != 0)
            log("Other Word Count: " + QString::number(others) + " Saved in <" + msc + ">", miBoth);
        if (errors != 0)
            log("Error Word Count: " + QString::number(errors) + " Saved in <" + msc + ">", miBoth);
    }
    log("Create Unique Word List - Ended", miStatus);
    return true;
}

void RegisterBuilder()
{
    // Source carries the module list and Parms the dictionary name.
    SysTool::RegisterBuilder(TProgram::pgCreateSpellingDictionary, [](TSystemTools &t) {
        if (!CreateSpellingDictionary(SysTool::UnMakePath(t.Source), t.Parms))
            t.CriticalError = true;
    });
    // CreateUniqueWordList reads its settings from SystemTools; the argument serves only to take
    // the error flag.
    SysTool::RegisterBuilder(TProgram::pgUniqueWordList, [](TSystemTools &t) {
        if (!CreateUniqueWordList())
            t.CriticalError = true;
    });
}

} // namespace BMBldSpell
