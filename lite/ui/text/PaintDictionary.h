#pragma once
// Dictionary look-up and the lexicon producer. A tap on a plain word looks it
// up in the system dictionary "KYVDct", whose index points into the
// dictionary and library modules: one entry opens in the dictionaries window,
// an entry with sub-entries opens the item picker over them. A tap on a
// Strong's number shows its entry in the Greek or Hebrew lexicon.
//
// An index is note N of a module: leading "$Index [n] [Module]" lines name the
// modules that entry keys point into (slot 0, 1, ...); every other line is a
// key (slot x 100000 + note number), a blank and the entry's text. A key text
// beginning with a blank is a sub-entry of the entry before it. A hyper-index
// pair, when the module has one for N, answers instead of the note.
#include "lite/data/db/DBHyperIndex.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class TDataBase;
class TPaint;

class TDctCtl {
public:
    int Count() const;
    int BinaryKeys(int i) const;
    void TextKeys(int i, QString &s) const;
    QString TextKey(int i) const;
    bool IsPrimaryIndexEntry(int i) const;

    QList<int> _BinaryKeys;
    QStringList _TextKeys;
    QString ModuleAbr;
    int ModuleIndex = 0;
    std::unique_ptr<TDBHyperIndex> HyperIndex;
    QStringList Modules;
};

namespace PaintDictionary {

// The loaded dictionary of Module and Index (loaded now when it is not yet);
// -1 when it cannot be loaded.
int FindDictionary(const QString &moduleAbr, int moduleIndex);
TDctCtl *Dictionary(int index);
// Loads the index; none when the module is missing or the index holds no entry.
std::unique_ptr<TDctCtl> LoadDictionary(const QString &moduleAbr, int moduleIndex);
void FreeAndNilAllDictionaries();
int DictionaryCount();

// The letters and digits at the start of a key.
int SystemDictionaryEntrySize(const QString &key);
// The first primary entry matching Word (the key's leading letters and digits
// when Prefix is set, else as many characters as Word has); below 0 when none.
int LocateTextKey(const TDctCtl &dictionary, const QString &word, bool prefix);
// The last entry of the run that starts at First.
int FindLastEntry(const TDctCtl &dictionary, const QString &word, int first);
QString PrepareWordForLookup(const QString &word);

// Looks Word up in the system dictionary; false when there is none.
bool ProcessDictionary(TPaint *paint, const QString &word);
void ShowDictionaryEntry(const QString &moduleAbr, int noteNumber);

// The list of loaded dictionaries starts empty and is freed at the end.
void Initialize();
void Finalize();

} // namespace PaintDictionary

namespace PaintLexicon {

// Greek n as n, Hebrew n as n + 10000; -1 when Text is neither.
int ProcessStrongNumber(const QString &text);
// The lexicon for Number: ModuleAbr's own when it is a lexicon of the
// number's language, else the user's default Greek or Hebrew lexicon.
TDataBase *GetLexiconForStrongNumber(int number, const QString &moduleAbr);
// A tapped Strong's number ("<2316>", "<0430>"), shown in the lexicons window.
bool ProcessLexicon(const QString &link);
// Produces entry Number (Hebrew as n + 10000) of Paint's lexicon.
bool ProcessLexicon(TPaint &paint, int number);

} // namespace PaintLexicon
