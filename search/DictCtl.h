#pragma once
// Dictionary and library index notes: the one line format of an index
// (headwords with the numbers of the notes that hold their entries), the
// program-wide cache of loaded indexes kept in the main window
// (TMainForm::DictionaryIndices), the conversions between the stored
// (internal) form and the form a person edits (external), sorting, and the
// paging and positioning logic of a short headword list.
//
// Internal entry line: a blank, a 5- to 9-digit number (slot x 100000 +
// entry) and the headword; slot 0 is the index's own module, slot n the
// module named by the n-th "$Index n ABBR" slot header. External line:
// "\"ABBR-entry\" headword", where a Bible or commentary entry is written as
// a reference. The cache key of an index is BuildKey, the slot modules,
// " \$" (sorted) or " \U", and " \G" / " \H" for Greek or Hebrew indexes.
#include "core/KyvTypes.h"

#include <QString>

class TStringList;

namespace DictCtl {

enum TDictionaryType { dtNormal, dtGreek, dtHebrew };

// The decimal note number, a blank, the module abbreviation and a blank
// (the trailing blank keeps "ABC" from matching "ABCD").
QString BuildKey(const QString &Module, int NoteNmbr);
// The line's first token, or its second after the code "\.", equals Header
// without regard to case.
bool IsIndexHeader(const QString &Line, const QString &Header);
// A "$Index" header.
bool IsDictionary(const QString &Line);
// A "$Index" or "$Library" header.
bool IsIndex(const QString &Line);

// The cache of the main window; null while there is no main window.
TStringList *Cache();
// The entry list of cache line Index (owned by the cache).
TStringList *CachedEntries(int Index);
// The cache line that begins with Key, -1 when none.
int FindCached(const QString &Key);
// Adds an entry list (the cache takes it over); the new line's index.
int AddToCache(const QString &Key, TStringList *Entries);

// The cache index of the module's index note NoteNmbr, loading it first
// unless LookupOnly; -1 when the module is not installed, the index is not
// cached and LookupOnly is set, or the load fails (reported). With
// OnlyInstalled entries of slots whose module is missing are left out.
int LoadDictionary(const QString &Module, int NoteNmbr, bool LookupOnly, bool OnlyInstalled);
void UnLoadDictionary(const QString &Module, int NoteNmbr);
void UnloadDictionaries();

// Resolves the encoded number held in HT.NoteNmbr against the cache key of
// its index: the entry number stays, and a slot's module gives NoteType and
// NotePtr. False when the slot's module is not installed.
bool GetDictionaryItem(const QString &Key, THT &HT);
// The note of "_AnalyticalParsings" that holds a Hebrew parsing code: the
// engine's word look-up run with that module as the default dictionary
// (put back afterwards); -1 when the code is not in its index.
int LookUpParsingNote(const QString &Parsing);
// Reads an internal entry line (with its leading blank).
void ParseDictionaryLine(const QString &Line, QString &Headword, int &Number, int &Slot);
// Index sortedness as the sorted search of the headword list sees it: every
// main headword (longer than one character, not indented) in order by the
// comparator of Common::LocateString. Compared is false when none was seen.
bool IsSortedForSearch(const TStringList &Entries, bool SystemDictionary, bool &Compared);

// Whole lists rewritten in place.
bool ConvertToInternalDictionary(TStringList &Lines, const QString &Module);
bool ConvertToExternalDictionary(TStringList &Lines, const QString &Module);
// Sorts an external-form list, keeping sub-entries under their headword and
// headers on top; false (lines unchanged) when the internal conversion fails.
bool SortDictionary(TStringList &Lines, const QString &Module, int NoteNmbr, bool IgnoreLeadingPunctuation);

// ---- a long headword list shown a page at a time

// The first line shown and the chosen line, both absolute.
struct TDictionaryPage {
    int Top = 0;
    int Selected = 0;
    bool operator==(const TDictionaryPage &) const = default;
};
// Page Up, Page Down, Up and Down (virtual-key codes) move the page and the
// chosen line together, so the chosen line keeps its row; false for any
// other key (the page is then unchanged).
bool DictionaryKeyMove(int Key, int WindowSize, int Count, TDictionaryPage &Page);
// The line for typed text: a sorted list by the sorted search (text before
// the first headword gives 0, text between the first two gives 1), an
// unsorted one by the first line that contains it; -1 when none does.
int DictionaryFindText(const TStringList &Items, bool Sorted, const QString &Text, TNoteType NoteType,
                       TNotePtr NotePtr);

// The type a cache key names (" \H" Hebrew, else " \G" Greek); dtNormal for
// index -1.
TDictionaryType SetDictionaryType(int CacheIndex);
TDictionaryType DictionaryTypeOfKey(const QString &Key);

} // namespace DictCtl
