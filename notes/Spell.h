#pragma once
// Spelling dictionaries and sound keys (unit Spell).
//
// A dictionary (".Dct") is a word list, one word a line. Every list here -
// dictionaries, their sound-key files (".Ctl") and the lists in memory - is
// sorted, de-duplicated and searched in one order, code units (ordinal
// UTF-16): a list searched in another order than it was sorted in loses
// words. Two words that differ only in case are one word, kept in its
// lower-case form.
//
// A key file holds one line a word: the word's four-character sound key, a
// blank and the word in lower case. A dictionary dropped into a dictionary
// folder (a plain word list, any order, any case, "'s" forms and all) is
// rebuilt into that form at the next update; the update remembers each
// file's last-write time to the second under [Registry]
// "CreationDate_<file name>", so that only a list changed since is rebuilt.
#include "core/KyvTypes.h"

#include <QString>
#include <QStringList>

class TStringList;

namespace Spell {

// ---- folders and names

// The shared data folder's "SpellSys/". Looking a dictionary up never makes
// the folder: the shared data folder may be a machine-wide one; the tools
// that write a dictionary make it.
QString GetSystemSpellDictionaryPath();
// The user data folder's "SpellUsr/".
QString GetUserSpellDictionaryPath();
// The user dictionary's file name: [Registry] "UserSpellingDictionaryFileName",
// or "User.Dct" while none is chosen, so that words added are kept on disk
// from the first Add on.
inline constexpr const char *DefaultUserSpellingDictionaryFileName = "User.Dct";
QString UserSpellingDictionaryFileName();
// The chosen dictionaries in their folders: the system one named by
// [Registry] "SystemSpellingDictionaryFileName" (empty when none is chosen),
// the user one by UserSpellingDictionaryFileName.
QString GetSystemSpellDictionaryPathAndFileName();
QString GetUserSpellDictionaryPathAndFileName();
// The key file of a dictionary: its last four characters replaced by ".Ctl".
QString GetDictionaryControlFileName(const QString &DctPath);
// The replacement list beside the user dictionary: "SpellRep." + the user
// dictionary's base name less its first four characters + ".Lst", or
// "SpellRep.Lst" when nothing is left.
QString GetUserSpellDictionaryReplacePath();

bool IsSpellingDictionaryFileName(const QString &FileName);
bool IsOriginalLanguageDictionary(const QString &FileName);
bool IsRussianLanguageDictionary(const QString &FileName);
bool IsSpellingSystemArchive(const QString &Name);
bool IsSpellingUserArchive(const QString &Name);
bool IsSpellingArchive(const QString &Name);

// ---- sound keys and scores

QString MailSoundex(const QString &Word);
// Cyrillic letters, as Unicode or as the Windows-1251 bytes read as
// Windows-1252 characters, go through the Cyrillic table before folding.
QString RussianMailSoundex(const QString &Word);
// The key of Word by the rule of the chosen system dictionary.
QString SoundexFor(const QString &Word, const QString &DictionaryFileName);

// Five digits, smaller is closer; Candidate's first token is compared.
QString ScoreWord(const QString &Word, const QString &Candidate);
int ScoreWordCountSimilarLetters(const QString &A, const QString &B);
QString RemoveRedundantLetters(const QString &S);

// ---- the lists in memory

struct TSpellLists {
    TStringList *AutoReplaceList[2] = {nullptr, nullptr};
    TStringList *GreekSpellDictionary = nullptr;
    TStringList *HebrewSpellDictionary = nullptr;
    TStringList *LatinSpellDictionary = nullptr;
    TStringList *SystemSpellDictionary = nullptr;
    TStringList *SystemSpellDictionarySoundex = nullptr;
    TStringList *UserSpellDictionary = nullptr;
    TStringList *UserSpellDictionarySoundex = nullptr;
};
// Null members before InitializationSpell and after FinalizationSpell.
TSpellLists &Lists();

void InitializationSpell();
void FinalizationSpell();
// The availability flag: the system folder holds a dictionary other than the
// original-language lists and a system dictionary is chosen. Reported when
// dictionaries exist but none is chosen.
bool InitialSpell();
bool IsSystemDictionaryInstalled();
// True when the system folder holds a spelling dictionary other than the
// original-language lists, chosen or not.
bool AnySystemDictionaryFile();
// Why Spell Check cannot run, in the user's words, when no spelling
// dictionary is installed at all; empty when one is.
QString NoDictionaryMessage();
void ClearSystemDictionary();
void ClearUserDictionary();

// Words from DctPath and keys from its ".Ctl"; false (both emptied) when the
// words cannot be loaded. A list found out of order is put in order.
bool LoadDictionary(const QString &DctPath, TStringList &Words, TStringList &Keys);
// Loads the list only when it is empty.
void LoadOrginalLanguageDictionaries(const QString &Path, TStringList &List);
// The system and user dictionaries and the three original-language lists,
// each loaded when empty.
void LoadAllDictionaries();

// ---- rebuilding

// True when the file's last-write time is not the one remembered for it.
bool IsFileChanged(const QString &DctPath);
void RememberFileDate(const QString &DctPath);
// Rebuilds every changed ".Dct" of Folder; true when one was rebuilt.
bool UpdateDictionaries(const QString &Folder);
bool UpdateSystemSpellingDictionaries();
bool UpdateUserDictionaries();
void UpdateAllSpellingDictionaries();
bool CreateDictionaryFile(const QString &DctPath, TStringList &Words, bool OriginalLanguage);
bool CreateSoundexFileForDictionaryFile(const QString &DctPath, const QString &CtlPath);
bool PrepareDictionaryData(TStringList &Lines);
// NewFile's words merged into OldFile (a copy or restore of a user
// dictionary over an existing one); identical files only take the date.
bool MergeSpellingDictionary(const QString &NewFile, const QString &OldFile);

// The one order of every list, and putting a list into it without duplicates
// (a pair differing only in case keeps its lower-case form).
int CompareWords(const QString &A, const QString &B);
void SortUnique(QStringList &Words);
void SortUnique(TStringList &Words);

// ---- searching

// Index of Word, else a negative number (-1 for an empty list).
int FindWord(const QString &Word, const TStringList &List);
// The first entry whose first Length(Key) characters are Key, else negative.
int FindWordSoundex(const QString &Key, const TStringList &List);
// Every word of KeyList whose key is Key, as "word" or "word " + Suffix.
void FindMisspelledPossibles(const QString &Key, const TStringList &KeyList, QStringList &Possibles,
                             const QString &Suffix);
// Entries matching Pattern ("?" one character, "*" the rest), scanning from
// its first PrefixLength characters on; a pattern without "*" matches only
// entries of its length.
void FindLookupPossibles(const QString &Pattern, int PrefixLength, const TStringList &List,
                         QStringList &Possibles);
// Word into Words and its key line into Keys, both kept in order.
void AddWord(const QString &Word, TStringList &Words, TStringList &Keys);
// Word out of Words and every key line of it out of Keys.
void RemoveWord(const QString &Word, TStringList &Words, TStringList &Keys);

// ---- the automatic replacement list

// From the user folder's replacement list, or the older pair "SpellWrd.Lst" +
// "SpellRep.Lst" in the user data folder.
void LoadReplaceList();
// Writes the list (sorted); the older pair is deleted after a good write.
bool SaveReplaceList();
// The replacement of Word, or empty.
QString AutoReplacement(const QString &Word);
void AddReplacement(const QString &Word, const QString &Replacement);
void RemoveReplacement(const QString &Word);

// Saves the user dictionary and its key file (folder made); false on
// failure, with the reason in Error when given.
bool SaveUserDictionary(QString *Error = nullptr);

// ---- the American spellings of verse text

// The system folder's "Replace.Lst" pairs, which the verse reader applies
// when American spellings are chosen; none when the file is missing.
void LoadReplaceListUS();
bool IsReplaceListUSLoaded();
// The loaded list, or null when none is loaded (for the verse builder).
const TReplaceList *ReplaceListUS();

} // namespace Spell
