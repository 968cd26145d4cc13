// Dictionary words as links: the default dictionary, or without one the
// topic word index, with the plural, possessive, hyphen and accent
// fall-backs (unit DLLHT).
#include "engine/DLLHT.h"

#include "core/Common.h"
#include "core/DllMisc.h"
#include "core/MainForm.h"
#include "core/NeighbourServices.h"
#include "core/UniCode.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLNotes.h"
#include "platform/StringList.h"

namespace DLLHT {

namespace {

// The topic note that indexes the words of topic module 0 by first letter.
constexpr int WordIndexNote = 23000;
constexpr QChar Apostrophe(0x2019);

// The word without surrounding punctuation, possessive or elided article, lower case.
QString CleanWord(const QString &source)
{
    // Outer punctuation goes first, so that in "God’s." the apostrophe ends up second from the
    // end, where the possessive test looks.
    QString word = source;
    while (!word.isEmpty() && !UniCode::IsTokenCharacter(word.front()))
        word.remove(0, 1);
    while (!word.isEmpty() && !UniCode::IsAlphaNumeric(word.back()))
        word.chop(1);
    // An apostrophe before the last character marks a possessive: "God’s" becomes "God".
    if (word.size() >= 2 && word.at(word.size() - 2) == Apostrophe)
        word.chop(2);
    else if (word.endsWith(QStringLiteral("s") + Apostrophe))
        word.chop(2);
    // An apostrophe after the first character marks an elided article: "l’homme" becomes "homme".
    if (word.size() >= 2 && word.at(1) == Apostrophe)
        word.remove(0, 2);
    return UniCode::ToLower(word);
}

// The number a line shows in bold ("a-ab \\100017\\"), -1 when none.
int BoldNumber(const QString &line)
{
    bool ok = false;
    // HTExtrct blanks everything outside the bold codes, so toInt sees just the digits. Any other
    // text fails the conversion and gives -1.
    const int number = HTExtrct(line).toInt(&ok, 10);
    return ok ? number : -1;
}

// Looks the word up in the topic word index (no default dictionary set).
bool WordIndexLookup(THT &ht, const QString &word)
{
    TStringList index;
    if (word.isEmpty() || !DLLNotes::NoteRead(TPC, 0, WordIndexNote, index))
        return false;
    for (int i = 1; i < index.Count(); ++i) {
        const QString line = index.Strings(i).trimmed();
        if (line.isEmpty())
            continue;
        const QChar head = UniCode::ToLower(line.front());
        // The lines must stand in ascending order of first letter: the search gives up at the
        // first one beyond the word's letter. Several lines may share a letter, so a miss in one
        // goes on to the next.
        if (word.front() < head)
            return false;
        if (word.front() != head)
            continue;
        const int selector = BoldNumber(line);
        if (selector < 0)
            continue;
        // The hundred thousands choose the topic module and the remainder is the note: 100017 is
        // note 17 of module 0, 200017 is note 17 of module 1.
        const TNotePtr module = selector < 200000 ? 0 : selector < 300000 ? 1 : selector < 400000 ? 2 : 3;
        TStringList entries;
        if (!DLLNotes::NoteRead(TPC, module, selector % 100000, entries))
            continue;
        for (int e = 0; e < entries.Count(); ++e) {
            QString first = UniCode::ToLower(DllMisc::Token(entries.Strings(e), 1));
            // Hyphens are dropped from the entry but not from the word, so a hyphenated word can
            // match only after NoteDictionary retries it without them.
            first.remove(u'-');
            const int target = BoldNumber(entries.Strings(e));
            if (first == word && target >= 0) {
                ht.NoteType = TPC;
                ht.NotePtr = 0;
                ht.NoteNmbr = target;
                return true;
            }
        }
    }
    return false;
}

// Looks the word up in the default dictionary's own index.
bool DefaultDictionaryLookup(THT &ht, TNotePtr dictionary, const QString &word)
{
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    // The module's name and index note are read while the catalogue still stands on it, and both
    // exits call EndAccess.
    if (!catalogue.FindModuleType(TPC, dictionary)) {
        catalogue.EndAccess();
        return false;
    }
    const QString abbreviation = catalogue.GetModuleAbr();
    const int indexNote = catalogue.GetModuleNoteIndex();
    catalogue.EndAccess();
    const int loaded = Services::SearchQueries.LoadDictionary(abbreviation, indexNote, word, true, false);
    // The result of LoadDictionary is a position in DictionaryIndices, so it is checked against
    // that list before use.
    if (loaded < 0 || !MdiForm || !MdiForm->DictionaryIndices || loaded >= MdiForm->DictionaryIndices->Count())
        return false;
    // The object slot of each loaded dictionary holds a pointer to its word index, not a number.
    TStringList *index = reinterpret_cast<TStringList *>(MdiForm->DictionaryIndices->Objects(loaded));
    if (!index || index->Count() == 0)
        return false;
    int position = Common::LocateString(TPC, dictionary, *index, word);
    if (position < 0 || position >= index->Count())
        return false;
    const QString header = MdiForm->DictionaryIndices->Strings(loaded);
    TNotePtr notePtr = dictionary;
    // A composite entry is tried first, though not for position 0. On success NoteNmbr is the
    // position in the index, whereas the plain path below stores the number kept with the entry.
    if (position > 0 &&
        Services::ShellQueries.BuildCompositeDictionaryEntry(TPC, notePtr, index, header, position, word)) {
        ht.NoteType = TPC;
        ht.NotePtr = notePtr;
        ht.NoteNmbr = position;
        return true;
    }
    // The position found need not be an exact hit, so the entry is cut to its first word, at a
    // comma or blank, and compared: "Aaron, priest" is tested as "aaron".
    QString entry = UniCode::ToLower(index->Strings(position));
    const qsizetype comma = entry.indexOf(u',');
    if (comma >= 0)
        entry.truncate(comma);
    const qsizetype blank = entry.indexOf(u' ');
    if (blank >= 0)
        entry.truncate(blank);
    if (Common::WildStringCompare(entry, word) != 0)
        return false;
    // ht is filled before GetDictionaryItem receives it, so a false result does not mean that ht
    // is unchanged.
    ht.NoteType = TPC;
    ht.NotePtr = dictionary;
    ht.NoteNmbr = int(index->Objects(position));
    return Services::SearchQueries.GetDictionaryItem(header, ht);
}

bool LookUp(THT &ht, const QString &word, TNotePtr dictionary, bool dictionarySet)
{
    return dictionarySet ? DefaultDictionaryLookup(ht, dictionary, word) : WordIndexLookup(ht, word);
}

} // namespace

bool NoteDictionary(THT &ht, const QString &source)
{
    if (!BibleFil::BibleCtl)
        return false;
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    // A negative default means that no dictionary is set. Topic module 0 must then be present,
    // because the word index is read from it.
    const bool dictionarySet = catalogue.DefaultDictionary() >= 0;
    const TNotePtr dictionary = dictionarySet ? catalogue.DefaultDictionary() : 0;
    const bool present = catalogue.FindModuleType(TPC, dictionary);
    catalogue.EndAccess();
    if (!present)
        return false;

    const QString word = CleanWord(source);
    if (word.isEmpty())
        return false;
    if (LookUp(ht, word, dictionary, dictionarySet))
        return true;
    // The retry has no hyphen left, so the recursion goes one level deep. It runs all the
    // fall-backs on the joined word; if it fails, the hyphenated form goes on below.
    if (word.contains(u'-') && NoteDictionary(ht, QString(word).remove(u'-')))
        return true;
    const QString plain = Services::SearchQueries.RemoveGreekAccents(word);
    if (plain != word && !plain.isEmpty() && LookUp(ht, plain, dictionary, dictionarySet))
        return true;
    // Plural endings are tried from the shorter cut to the longer: "boxes" is looked up as "boxe",
    // then as "box". Words of one or two letters are left alone.
    if (plain.size() > 2 && plain.endsWith(u's')) {
        if (LookUp(ht, plain.chopped(1), dictionary, dictionarySet))
            return true;
        if (plain.endsWith(QStringLiteral("es")) && LookUp(ht, plain.chopped(2), dictionary, dictionarySet))
            return true;
    }
    return false;
}

// Follows a note whose first line starts with "@": the text from its third token on is resolved as
// a link by HTGetX, and ht then holds that target. When this fails, ht is as it was on entry.
bool IsIndirectDictionary(THT &ht, TNoteType noteType, TNotePtr notePtr, int noteNmbr)
{
    const THT before = ht;
    TStringList lines;
    {
        const DLLCalls::TSavedModule saved;
        if (!DLLNotes::NoteRead(ht.NoteType, ht.NotePtr, ht.NoteNmbr, lines) || lines.Count() == 0)
            return false;
    }
    const QString first = lines.Strings(0);
    if (DllMisc::Token(first, 1) != QLatin1String("@"))
        return false;
    const int from = DllMisc::TokenPos(first, 3);
    QString target = from < 1 ? QString() : first.mid(from - 1);
    if (BibleFil::BibleCtl) {
        const QString greek = BibleFil::BibleCtl->FindDefaultNote(GRK, 0);
        const QString hebrew = BibleFil::BibleCtl->FindDefaultNote(HEB, 0);
        QString replaced;
        // Each capital G or H becomes the name of the default Greek or Hebrew module and a blank,
        // so "G25" turns into that name followed by 25.
        for (QChar c : target)
            replaced += c == u'G' ? greek + u' ' : c == u'H' ? hebrew + u' ' : QString(c);
        target = replaced;
    }
    // "==> " is one of the command words, so NotePars reads the next token as a kind word or
    // module name.
    if (HTGetX(QStringLiteral("==> ") + target, ht, noteType, notePtr, noteNmbr))
        return true;
    // HTGetX overwrites the fields of ht even when it finds no target, hence the copy taken at the
    // start.
    ht = before;
    return false;
}

} // namespace DLLHT
