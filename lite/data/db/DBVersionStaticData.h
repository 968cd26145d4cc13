#pragma once
// The built-in book, chapter and verse tables for Bible, Apocrypha and Koran
// modules that carry no tables of their own, and Roman numerals.
#include <QList>
#include <QString>
#include <QStringList>

namespace DBVersionStaticData {

struct TFamily {
    QString name;             // "Bible", "Apocrypha", "Koran"
    int books = 0;
    int chapters = 0;
    int verses = 0;
    QStringList abbreviations;
    QStringList bookNames;
    QList<int> chaptersPerBook;
    QList<int> versesPerBook;
    QList<int> versesPerChapter; // index 0 = chapter 1 over all books
    QList<int> bookIndex;        // first verse of each book, one past the end last
    QList<int> bookChapterIndex; // first chapter of each book, one past the end last
};

enum class TFamilyKind { Bible, Apocrypha, Koran };

// Builds and checks the tables (once); a wrong table is a runtime error.
void Initialize();
const TFamily &Family(TFamilyKind kind);
// The family of a module code for the book and chapter tables; null for
// codes outside the three (ForBookIndex also counts code 6 as Bible).
const TFamily *FamilyOfModuleCode(int moduleCode, bool forBookIndex = false);

// "IV" gives "4"; a text holding no Roman digit stays as it is; any other
// text comes back lower-cased.
QString RomanNumeralsToArabic(const QString &text);

} // namespace DBVersionStaticData
