#pragma once
// The system dictionary "SysDct" (one merged headword index of every
// dictionary module) and its composite entry 99999, which gathers one
// headword of several dictionaries into a list of links; kept in memory and
// between runs in "SysLib$$" of the user data folder. Both system sets are
// rebuilt when the [Registry] flags "RebuildSystemDictionary" and
// "RebuildSystemLibrary" of User.Ini ask for it.
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "engine/VersionExt.h"

#include <QList>
#include <QString>
#include <QStringList>

class TStringList;
struct TNoteControl;

namespace DictLib {

// One topic module taken into the system sets.
struct TItem {
    QString ModuleAbr;
    int32_t ModuleNotePtr = -1;
    QString ModuleTitle;      // " (Text)" appended for a text note set
    QString ModuleAuthor;     // "***" when the catalogue gives none
    TCategories ModuleCategories;
    TModuleCode ModuleCode = mcUndefined;
    int32_t ModuleNoteIndex = 0;
    QString ModuleLanguage;   // empty for English
};
using TItems = QList<TItem>;

inline const QString SystemDictionaryName = QStringLiteral("SysDct");
inline const QString SystemLibraryName = QStringLiteral("SysLib");
constexpr int CompositeEntry = 99999;

// Sets the flags a changed module of this code asks for; true when one was set.
bool UpdateDictionaryAndLibrary(TModuleCode Code);
// Rebuilds what the flags ask for and clears each flag after its build ran
// (a system dictionary whose sort failed keeps its flag, reported).
void BuildSystemDictionaryAndLibrary();
void BuildSystemDictionaryAndLibraryForModule(const QString &ModuleAbr);
// The device copy's sets, named DictionaryName and LibraryName, from the
// topic modules of ChosenModules only; the [Registry] flags are left alone.
// Both are made even when no topic module is chosen (a user with Bibles
// only): the reader needs the two sets to start, and they are then empty.
void BuildSystemDictionaryAndLibraryPDA(const QStringList &ChosenModules, const QString &DictionaryName,
                                        const QString &LibraryName);

// The topic modules of the catalogue, compiled ones first by title, author
// and abbreviation; text forms of compiled modules and the system sets left out.
TItems GetTopicModules();
// False when the merge was not written (no dictionary, or the sort failed).
// With EvenEmpty a set without entries is written when no dictionary is there.
bool BuildSystemDictionary(TItems &Items, const QString &Name, bool EvenEmpty = false);
void FixDictionaryEntriesIndentation(TStringList &Lines);
// The library's pages: for all languages together (notes 0-2) and, with more
// than one language, per language (50-52, 100-102 ...): contents, authors
// and titles. Filter (empty: every module) limits the modules taken. Without
// items nothing is written, unless EvenEmpty asks for pages that list none.
bool BuildSystemLibrary(const TItems &Items, const QString &Name, const QStringList &Filter, bool EvenEmpty = false);

bool BuildCompositeDictionaryEntry(TNoteType NoteType, TNotePtr &NotePtr, TStringList *Lines, const QString &Key,
                                   int &Index, const QString &Headword);
bool IsCompositeDictionaryEntry(int Entry);
bool IsCompositeDictionaryEntry(TNoteType NoteType, TNotePtr NotePtr, int Entry);
TStringList *GetCompositeDictionaryEntry(TNoteType NoteType, TNotePtr NotePtr, int Entry);
TStringList &CompositeDictionaryEntry();
TNotePtr GetSystemDictionaryNotePtr();
void ForgetSystemDictionaryNotePtr();
bool IsSystemDictionary(TNoteType NoteType, TNotePtr NotePtr);
bool IsSystemLibrary(TNoteType NoteType, TNotePtr NotePtr);
// The headword part of a system dictionary line (before "  [").
QString SystemDictionaryEntry(const QString &Line);

void InitializeNoteControl(TNoteControl &NoteControl, const QString &ModuleAbr, TModuleCode ModuleCode);
// Registers (or updates) a generated set in the user data folder, selected;
// its note pointer, -1 when it could not be registered.
TNotePtr RegisterSystemSet(const QString &Name, TModuleCode Code, const QString &Title);

// A module the user chose to delete: its catalogue entry goes and its note
// folder is sent to the trash. Never called because a module failed to open.
void DeleteModuleFromSystem(const QString &ModuleAbr);

// With the main window's option to look words up in the floating window on
// (FloatHover's WordLookupChecked), the index of the catalogue's default dictionary is
// loaded into the index cache, so that the first look-up finds it ready;
// true when it was loaded. At start-up, from the module picker and when the
// option is switched.
bool LoadDefaultDictionary();

// Start-up and shut-down: the composite entry read from (and deleted) and
// written to "SysLib$$".
void InitialDictLib();
void FinalDictLib();

// The hooks of the neighbouring services that these routines answer.
void InstallServiceHooks();

} // namespace DictLib
