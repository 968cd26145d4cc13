#pragma once
// The three built-in book structures (Bible, Apocrypha, Koran). A module that
// follows one of them stores no book data of its own in "Version.Ext"; its
// module code picks the set that answers for it.
#include "core/ModuleCodes.h"

#include <QList>
#include <QString>
#include <QStringList>

struct TBuiltInBookSet {
    QString Label;                 // the set's name in the start-up check texts
    QStringList Names;             // per book id, from 0
    QStringList Abbreviations;     // per book id
    QList<int> ChapterCounts;      // per book id
    QList<int> VerseCounts;        // per book id
    QList<int> VersesPerChapter;   // chapter c (from 1 over the whole set) at index c - 1
    QList<int> BookIndex;          // first verse of each book, from 1; one more entry after the last book
    QList<int> BookChapterIndex;   // first chapter of each book, from 1; one more entry after the last book
    int ExpectedVerses = 0;
    int ExpectedChapters = 0;

    int TotalBooks() const { return Names.size(); }
    int TotalChapters() const { return VersesPerChapter.size(); }
    int TotalVerses() const { return BookIndex.last() - 1; }
};

namespace BookTables {

const TBuiltInBookSet &BibleSet();
const TBuiltInBookSet &ApocryphaSet();
const TBuiltInBookSet &KoranSet();

// The set of a module code; nullptr for codes that have none.
const TBuiltInBookSet *BuiltInBookSetFor(TModuleCode code);

// Empty when the set's chapter lengths and book verse counts add up to its
// verse total and its chapter counts to its chapter total; otherwise the
// start-up error text ("BibleDat.InitialBibleDat: Bible Invalid Verse Count - " + sum).
QString CheckBuiltInBookSet(const TBuiltInBookSet &set);

// Fills the index tables of a set from its counts (entry 0 = 1, entry b + 1 =
// entry b + count of book b).
void BuildBookIndexes(TBuiltInBookSet &set);

} // namespace BookTables
