/*
 * Turns plain count tables into three ready families of book, chapter and verse numbers and reads
 * Roman numerals. The first call to Families() feeds the tables through Build, which derives the
 * verses of each book and the running start indexes, so only counts are typed in by hand.
 * Initialize adds a comparison of the totals, and Family and FamilyOfModuleCode hand out the same
 * static objects, which stay at their address for the rest of the run. The Roman numeral reader
 * stands apart and uses a list that it makes on its first call.
 */
#include "lite/data/db/DBVersionStaticData.h"

#include "lite/data/core/Debug.h"
#include "lite/data/core/Global.h"

#include <numeric>

namespace DBVersionStaticData {

namespace {

// Chapters per book of the King James Version (Genesis to Revelation).
const int kBibleChaptersPerBook[66] = {50, 40, 27, 36, 34, 24, 21, 4, 31, 24, 22, 25, 29, 36, 10, 13, 10, 42, 150, 31, 12, 8, 66, 52, 5, 48, 12, 14, 3, 9, 1, 4, 7, 3, 3, 3, 2, 14, 4, 28, 16, 24, 21, 28, 16, 16, 13, 6, 6, 4, 4, 5, 3, 6, 4, 3, 1, 13, 5, 5, 3, 5, 1, 1, 1, 22};
// Verses per chapter of the King James Version, all 1189 chapters in order.
const int kBibleVersesPerChapter[1189] = {
    31, 25, 24, 26, 32, 22, 24, 22, 29, 32, 32, 20, 18, 24, 21, 16, 27, 33, 38, 18, 34, 24, 20, 67,
    34, 35, 46, 22, 35, 43, 55, 32, 20, 31, 29, 43, 36, 30, 23, 23, 57, 38, 34, 34, 28, 34, 31, 22,
    33, 26, 22, 25, 22, 31, 23, 30, 25, 32, 35, 29, 10, 51, 22, 31, 27, 36, 16, 27, 25, 26, 36, 31,
    33, 18, 40, 37, 21, 43, 46, 38, 18, 35, 23, 35, 35, 38, 29, 31, 43, 38, 17, 16, 17, 35, 19, 30,
    38, 36, 24, 20, 47, 8, 59, 57, 33, 34, 16, 30, 37, 27, 24, 33, 44, 23, 55, 46, 34, 54, 34, 51,
    49, 31, 27, 89, 26, 23, 36, 35, 16, 33, 45, 41, 50, 13, 32, 22, 29, 35, 41, 30, 25, 18, 65, 23,
    31, 40, 16, 54, 42, 56, 29, 34, 13, 46, 37, 29, 49, 33, 25, 26, 20, 29, 22, 32, 32, 18, 29, 23,
    22, 20, 22, 21, 20, 23, 30, 25, 22, 19, 19, 26, 68, 29, 20, 30, 52, 29, 12, 18, 24, 17, 24, 15,
    27, 26, 35, 27, 43, 23, 24, 33, 15, 63, 10, 18, 28, 51, 9, 45, 34, 16, 33, 36, 23, 31, 24, 31,
    40, 25, 35, 57, 18, 40, 15, 25, 20, 20, 31, 13, 31, 30, 48, 25, 22, 23, 18, 22, 28, 36, 21, 22,
    12, 21, 17, 22, 27, 27, 15, 25, 23, 52, 35, 23, 58, 30, 24, 42, 15, 23, 29, 22, 44, 25, 12, 25,
    11, 31, 13, 27, 32, 39, 12, 25, 23, 29, 18, 13, 19, 27, 31, 39, 33, 37, 23, 29, 33, 43, 26, 22,
    51, 39, 25, 53, 46, 28, 34, 18, 38, 51, 66, 28, 29, 43, 33, 34, 31, 34, 34, 24, 46, 21, 43, 29,
    53, 18, 25, 27, 44, 27, 33, 20, 29, 37, 36, 21, 21, 25, 29, 38, 20, 41, 37, 37, 21, 26, 20, 37,
    20, 30, 54, 55, 24, 43, 26, 81, 40, 40, 44, 14, 47, 40, 14, 17, 29, 43, 27, 17, 19, 8, 30, 19,
    32, 31, 31, 32, 34, 21, 30, 17, 18, 17, 22, 14, 42, 22, 18, 31, 19, 23, 16, 22, 15, 19, 14, 19,
    34, 11, 37, 20, 12, 21, 27, 28, 23, 9, 27, 36, 27, 21, 33, 25, 33, 27, 23, 11, 70, 13, 24, 17,
    22, 28, 36, 15, 44, 11, 20, 32, 23, 19, 19, 73, 18, 38, 39, 36, 47, 31, 22, 23, 15, 17, 14, 14,
    10, 17, 32, 3, 22, 13, 26, 21, 27, 30, 21, 22, 35, 22, 20, 25, 28, 22, 35, 22, 16, 21, 29, 29,
    34, 30, 17, 25, 6, 14, 23, 28, 25, 31, 40, 22, 33, 37, 16, 33, 24, 41, 30, 24, 34, 17, 6, 12,
    8, 8, 12, 10, 17, 9, 20, 18, 7, 8, 6, 7, 5, 11, 15, 50, 14, 9, 13, 31, 6, 10, 22, 12,
    14, 9, 11, 12, 24, 11, 22, 22, 28, 12, 40, 22, 13, 17, 13, 11, 5, 26, 17, 11, 9, 14, 20, 23,
    19, 9, 6, 7, 23, 13, 11, 11, 17, 12, 8, 12, 11, 10, 13, 20, 7, 35, 36, 5, 24, 20, 28, 23,
    10, 12, 20, 72, 13, 19, 16, 8, 18, 12, 13, 17, 7, 18, 52, 17, 16, 15, 5, 23, 11, 13, 12, 9,
    9, 5, 8, 28, 22, 35, 45, 48, 43, 13, 31, 7, 10, 10, 9, 8, 18, 19, 2, 29, 176, 7, 8, 9,
    4, 8, 5, 6, 5, 6, 8, 8, 3, 18, 3, 3, 21, 26, 9, 8, 24, 13, 10, 7, 12, 15, 21, 10,
    20, 14, 9, 6, 33, 22, 35, 27, 23, 35, 27, 36, 18, 32, 31, 28, 25, 35, 33, 33, 28, 24, 29, 30,
    31, 29, 35, 34, 28, 28, 27, 28, 27, 33, 31, 18, 26, 22, 16, 20, 12, 29, 17, 18, 20, 10, 14, 17,
    17, 11, 16, 16, 13, 13, 14, 31, 22, 26, 6, 30, 13, 25, 22, 21, 34, 16, 6, 22, 32, 9, 14, 14,
    7, 25, 6, 17, 25, 18, 23, 12, 21, 13, 29, 24, 33, 9, 20, 24, 17, 10, 22, 38, 22, 8, 31, 29,
    25, 28, 28, 25, 13, 15, 22, 26, 11, 23, 15, 12, 17, 13, 12, 21, 14, 21, 22, 11, 12, 19, 12, 25,
    24, 19, 37, 25, 31, 31, 30, 34, 22, 26, 25, 23, 17, 27, 22, 21, 21, 27, 23, 15, 18, 14, 30, 40,
    10, 38, 24, 22, 17, 32, 24, 40, 44, 26, 22, 19, 32, 21, 28, 18, 16, 18, 22, 13, 30, 5, 28, 7,
    47, 39, 46, 64, 34, 22, 22, 66, 22, 22, 28, 10, 27, 17, 17, 14, 27, 18, 11, 22, 25, 28, 23, 23,
    8, 63, 24, 32, 14, 49, 32, 31, 49, 27, 17, 21, 36, 26, 21, 26, 18, 32, 33, 31, 15, 38, 28, 23,
    29, 49, 26, 20, 27, 31, 25, 24, 23, 35, 21, 49, 30, 37, 31, 28, 28, 27, 27, 21, 45, 13, 11, 23,
    5, 19, 15, 11, 16, 14, 17, 15, 12, 14, 16, 9, 20, 32, 21, 15, 16, 15, 13, 27, 14, 17, 14, 15,
    21, 17, 10, 10, 11, 16, 13, 12, 13, 15, 16, 20, 15, 13, 19, 17, 20, 19, 18, 15, 20, 15, 23, 21,
    13, 10, 14, 11, 15, 14, 23, 17, 12, 17, 14, 9, 21, 14, 17, 18, 6, 25, 23, 17, 25, 48, 34, 29,
    34, 38, 42, 30, 50, 58, 36, 39, 28, 27, 35, 30, 34, 46, 46, 39, 51, 46, 75, 66, 20, 45, 28, 35,
    41, 43, 56, 37, 38, 50, 52, 33, 44, 37, 72, 47, 20, 80, 52, 38, 44, 39, 49, 50, 56, 62, 42, 54,
    59, 35, 35, 32, 31, 37, 43, 48, 47, 38, 71, 56, 53, 51, 25, 36, 54, 47, 71, 53, 59, 41, 42, 57,
    50, 38, 31, 27, 33, 26, 40, 42, 31, 25, 26, 47, 26, 37, 42, 15, 60, 40, 43, 48, 30, 25, 52, 28,
    41, 40, 34, 28, 41, 38, 40, 30, 35, 27, 27, 32, 44, 31, 32, 29, 31, 25, 21, 23, 25, 39, 33, 21,
    36, 21, 14, 23, 33, 27, 31, 16, 23, 21, 13, 20, 40, 13, 27, 33, 34, 31, 13, 40, 58, 24, 24, 17,
    18, 18, 21, 18, 16, 24, 15, 18, 33, 21, 14, 24, 21, 29, 31, 26, 18, 23, 22, 21, 32, 33, 24, 30,
    30, 21, 23, 29, 23, 25, 18, 10, 20, 13, 18, 28, 12, 17, 18, 20, 15, 16, 16, 25, 21, 18, 26, 17,
    22, 16, 15, 15, 25, 14, 18, 19, 16, 14, 20, 28, 13, 28, 39, 40, 29, 25, 27, 26, 18, 17, 20, 25,
    25, 22, 19, 14, 21, 22, 18, 10, 29, 24, 21, 21, 13, 14, 25, 20, 29, 22, 11, 14, 17, 17, 13, 21,
    11, 19, 17, 18, 20, 8, 21, 18, 24, 21, 15, 27, 21,
};

// The position is the book number less one and has to agree with kBibleChaptersPerBook and
// kBibleNames. TDataBase::GetBookId looks for an exact match here and returns the position, so
// both the order and the spelling ("1Sa": digit, capital, small letter) matter.
const char *const kBibleAbbreviations[66] = {
    "Ge",  "Ex",  "Le",  "Nu",  "De",  "Jos", "Jud", "Ru",  "1Sa", "2Sa", "1Ki",  "2Ki", "1Ch", "2Ch",
    "Ezr", "Ne",  "Es",  "Job", "Ps",  "Pr",  "Ec",  "So",  "Isa", "Jer", "La",   "Eze", "Da",  "Ho",
    "Joe", "Am",  "Ob",  "Jon", "Mic", "Na",  "Hab", "Zep", "Hag", "Zec", "Mal",  "Mt",  "Mr",  "Lu",
    "Joh", "Ac",  "Ro",  "1Co", "2Co", "Ga",  "Eph", "Php", "Col", "1Th", "2Th",  "1Ti", "2Ti", "Tit",
    "Phm", "Heb", "Jas", "1Pe", "2Pe", "1Jo", "2Jo", "3Jo", "Jude", "Re"};

// GetBookId takes the first name that starts with what was typed, once the abbreviations have
// given no match, so the order settles ties: of the names here "Ph" finds Philippians (position
// 49) before Philemon (56).
const char *const kBibleNames[66] = {
    "Genesis",      "Exodus",        "Leviticus",     "Numbers",         "Deuteronomy",     "Joshua",
    "Judges",       "Ruth",          "1Samuel",       "2Samuel",         "1Kings",          "2Kings",
    "1Chronicles",  "2Chronicles",   "Ezra",          "Nehemiah",        "Esther",          "Job",
    "Psalms",       "Proverbs",      "Ecclesiastes",  "Song of Solomon", "Isaiah",          "Jeremiah",
    "Lamentations", "Ezekiel",       "Daniel",        "Hosea",           "Joel",            "Amos",
    "Obadiah",      "Jonah",         "Micah",         "Nahum",           "Habakkuk",        "Zephaniah",
    "Haggai",       "Zechariah",     "Malachi",       "Matthew",         "Mark",            "Luke",
    "John",         "Acts",          "Romans",        "1Corinthians",    "2Corinthians",    "Galatians",
    "Ephesians",    "Philippians",   "Colossians",    "1Thessalonians",  "2Thessalonians",  "1Timothy",
    "2Timothy",     "Titus",         "Philemon",      "Hebrews",         "James",           "1Peter",
    "2Peter",       "1John",         "2John",         "3John",           "Jude",            "Revelation"};

// One Apocrypha book. The number of chapters is not kept apart: it is the length of the verse
// list, so the two cannot disagree.
struct TBookChapters {
    const char *abbreviation;
    const char *name;
    QList<int> verses;
};

// The order of the books fixes the numbering of chapters and verses, because Families() strings
// their lists together in this order. A change here also needs the totals that Families() passes
// for the Apocrypha: 17 books, 210 chapters and 6687 verses.
const QList<TBookChapters> &ApocryphaBooks()
{
    static const QList<TBookChapters> books = {
        {"1Es", "1Esdras", {58, 30, 24, 63, 73, 34, 15, 96, 55}},
        {"2Es", "2Esdras", {40, 48, 36, 52, 56, 59, 140, 63, 47, 59, 46, 51, 58, 48, 63, 78}},
        {"Tob", "Tobit", {22, 14, 17, 21, 22, 17, 18, 21, 6, 12, 19, 22, 18, 15}},
        {"Jdt", "Judith", {16, 28, 10, 15, 24, 21, 32, 36, 14, 23, 23, 20, 20, 19, 13, 25}},
        {"Est", "Esther", {22, 23, 15, 17, 14, 14, 10, 17, 32, 13, 12, 6, 18, 19, 16, 24}},
        {"Wis", "Wisdom", {16, 24, 19, 20, 23, 25, 30, 21, 18, 21, 26, 27, 19, 31, 19, 29, 21, 25, 22}},
        {"Sir", "Sirach", {30, 18, 31, 31, 15, 37, 36, 19, 18, 31, 34, 18, 26, 27, 20, 30, 32, 33,
                           30, 32, 28, 27, 28, 34, 26, 29, 30, 26, 28, 25, 31, 24, 31, 26, 20, 26,
                           31, 34, 35, 30, 24, 25, 33, 23, 26, 20, 25, 25, 16, 29, 30, 5, 8}},
        {"Bar", "Baruch", {22, 35, 37, 37, 9, 73}},
        {"Aza", "Azariah", {68}},
        {"Sus", "Susanna", {64}},
        {"Bel", "Bel", {42}},
        {"Man", "Manasses", {15}},
        {"1Ma", "1Maccabees", {64, 70, 60, 61, 68, 63, 50, 32, 73, 89, 74, 53, 53, 49, 41, 24}},
        {"2Ma", "2Maccabees", {36, 32, 40, 50, 27, 31, 42, 36, 29, 38, 38, 45, 26, 46, 39}},
        {"3Ma", "3Maccabees", {29, 33, 30, 21, 51, 41, 23}},
        {"4Ma", "4Maccabees", {35, 24, 21, 26, 38, 35, 23, 29, 32, 21, 27, 19, 27, 20, 32, 25, 24, 24}},
        {"2Ps", "2Psalm", {7}},
    };
    return books;
}

// One count for each of the 114 chapters of a single book. Unlike the plain arrays above, this
// list is built when the program starts, so Families() must not be called from the initializer of
// a static object in another source file, where the list could still be empty.
const QList<int> kKoranVerses = {
    7,   286, 200, 176, 123, 165, 206, 75, 129, 109, 123, 111, 43, 52, 99, 128, 111, 110, 98, 135, 112, 78, 118,
    64,  77,  227, 93,  88,  69,  60,  34, 30,  73,  54,  45,  83, 182, 88, 75, 85, 54, 53, 89, 59, 37, 35, 38,
    29,  18,  45,  60,  49,  62,  55,  78, 96,  29,  22,  24,  13, 14, 11, 11, 18, 12, 12, 30, 52, 52, 44, 28,
    28,  20,  56,  40,  31,  50,  40,  46, 42,  29,  19,  36,  25, 22, 17, 19, 26, 30, 20, 15, 21, 11, 8,  8,
    19,  5,   8,   8,   11,  11,  8,   3,  9,   5,   4,   7,   3,  6,  3,  5,  4,  5,  6};

// Entry 0 is 1; entry k adds the count of book k - 1.
QList<int> CreateIndex(const QList<int> &perBook)
{
    // The result is one entry longer than the input, and entry k + 1 less entry k gives back the
    // count of book k. For the Bible's chapters 50, 40, 27 it starts 1, 51, 91, 118, and the last
    // entry is 1190, one past chapter 1189.
    QList<int> index{1};
    for (int count : perBook)
        index << index.last() + count;
    return index;
}

// Fills a family from its typed-in lists and derives the other three. The totals for books,
// chapters and verses are stored as passed in; CheckTablesForAccuracy compares the last two with
// the sums.
TFamily Build(const QString &name, int books, int chapters, int verses, const QStringList &abbreviations,
              const QStringList &names, const QList<int> &chaptersPerBook, const QList<int> &versesPerChapter)
{
    // The values follow the order in which TFamily declares its members. Several neighbours have
    // the same type, so a member moved in the struct would still compile here and land in the
    // wrong field. The empty braces are the lists filled below.
    TFamily f{name, books, chapters, verses, abbreviations, names, chaptersPerBook, {}, versesPerChapter, {}, {}};
    // Position in versesPerChapter, counted from 0, of the first chapter of the book at hand.
    int chapter = 0;
    for (int perBook : chaptersPerBook) {
        // Adds up the slice of chapters that belongs to this book. For the Apocrypha the first
        // slice is entries 0 to 8, which gives 448 verses for 1Esdras, and 2Esdras starts at entry
        // 9. The end of the slice is held to the end of the list, so a chapter count that is too
        // large gives a short sum, which the check of the totals can report, and not a read past
        // the list.
        f.versesPerBook << std::accumulate(versesPerChapter.begin() + chapter,
                                           versesPerChapter.begin() + std::min<qsizetype>(chapter + perBook, versesPerChapter.size()), 0);
        chapter += perBook;
    }
    // Has to follow the loop, since it adds up the versesPerBook that the loop has just filled.
    f.bookIndex = CreateIndex(f.versesPerBook);
    f.bookChapterIndex = CreateIndex(f.chaptersPerBook);
    return f;
}

// Compares sums with the stated totals. Two counts that change places leave each sum as it was, so
// the order of the tables is not covered by this check.
void CheckTablesForAccuracy(const TFamily &f)
{
    if (std::accumulate(f.chaptersPerBook.begin(), f.chaptersPerBook.end(), 0) != f.chapters)
        Debug::ShowRuntimeError(QStringLiteral("DBVersion: ChaptersPerBook incorrect ") + f.name);
    // versesPerBook is derived from the chapter list, so this sum differs from the one below when
    // the chapters per book do not reach exactly to the end of that list.
    if (std::accumulate(f.versesPerBook.begin(), f.versesPerBook.end(), 0) != f.verses)
        Debug::ShowRuntimeError(QStringLiteral("DBVersion: VersePerBook incorrect ") + f.name);
    if (std::accumulate(f.versesPerChapter.begin(), f.versesPerChapter.end(), 0) != f.verses)
        Debug::ShowRuntimeError(QStringLiteral("DBVersion: VersePerChapter incorrect ") + f.name);
}

// Kept in one struct so that a single static initialization builds all three together.
struct TFamilies {
    TFamily bible, apocrypha, koran;
};

// The lambda runs at the first call and later calls return the finished object; C++ lets a second
// thread wait until the first has finished. No totals are checked here, so Family works before
// Initialize, but a wrong table is then not reported.
const TFamilies &Families()
{
    static const TFamilies families = [] {
        TFamilies f;
        QStringList abbreviations, names;
        // The 66 is the length of both name arrays and goes with the book count passed to Build.
        for (int i = 0; i < 66; ++i) {
            abbreviations << QLatin1String(kBibleAbbreviations[i]);
            names << QLatin1String(kBibleNames[i]);
        }
        f.bible = Build(QStringLiteral("Bible"), 66, 1189, 31102, abbreviations, names,
                        QList<int>(std::begin(kBibleChaptersPerBook), std::end(kBibleChaptersPerBook)),
                        QList<int>(std::begin(kBibleVersesPerChapter), std::end(kBibleVersesPerChapter)));
        // The two lists are used again for the Apocrypha. The Bible family holds its own copies,
        // so clearing them leaves it unchanged.
        abbreviations.clear();
        names.clear();
        QList<int> chaptersPerBook, versesPerChapter;
        for (const TBookChapters &book : ApocryphaBooks()) {
            abbreviations << QLatin1String(book.abbreviation);
            names << QLatin1String(book.name);
            chaptersPerBook << int(book.verses.size());
            // Appends the whole list of the book, so that chapters run on from one book to the
            // next as they do in the Bible table.
            versesPerChapter << book.verses;
        }
        f.apocrypha = Build(QStringLiteral("Apocrypha"), 17, 210, 6687, abbreviations, names, chaptersPerBook,
                            versesPerChapter);
        // The Koran is one book whose chapters are the suras, so its chapter index is 1, 115 and
        // its verse index 1, 6240.
        f.koran = Build(QStringLiteral("Koran"), 1, 114, 6239, {QStringLiteral("Su")}, {QStringLiteral("Sura")},
                        {114}, kKoranVerses);
        return f;
    }();
    return families;
}

// Takes the largest part that still fits, again and again: 94 gives "xc", leaves 4, which gives
// "iv", so "xciv". Zero and negative numbers give an empty text.
QString RomanNumeral(int n)
{
    // The values must fall from left to right, with the pairs such as 9 and 4 in their places.
    // Without the entry for 4 the number 4 would come out as "iiii".
    static const std::pair<int, const char *> parts[] = {{100, "c"}, {90, "xc"}, {50, "l"}, {40, "xl"}, {10, "x"},
                                                         {9, "ix"},  {5, "v"},   {4, "iv"}, {1, "i"}};
    QString text;
    for (const auto &[value, letters] : parts)
        while (n >= value) {
            text += QLatin1String(letters);
            n -= value;
        }
    return text;
}

} // namespace

void Initialize()
{
    Global::TRoutine trace("DBVersionStaticData.Initialize");
    const TFamilies &f = Families();
    CheckTablesForAccuracy(f.bible);
    CheckTablesForAccuracy(f.apocrypha);
    CheckTablesForAccuracy(f.koran);
}

// A kind that is neither Bible nor Apocrypha gives the Koran.
const TFamily &Family(TFamilyKind kind)
{
    const TFamilies &f = Families();
    return kind == TFamilyKind::Bible ? f.bible : kind == TFamilyKind::Apocrypha ? f.apocrypha : f.koran;
}

// Callers have to test for null, which is the answer for any code not named below.
const TFamily *FamilyOfModuleCode(int moduleCode, bool forBookIndex)
{
    if (moduleCode == 0 || moduleCode == 20 || (forBookIndex && moduleCode == 6))
        return &Family(TFamilyKind::Bible);
    if (moduleCode == 11 || moduleCode == 23)
        return &Family(TFamilyKind::Apocrypha);
    if (moduleCode == 14 || moduleCode == 24)
        return &Family(TFamilyKind::Koran);
    return nullptr;
}

// Numbers are looked up, not calculated: the list holds the numerals from 1 to 150, as many as the
// longest book of these tables has chapters. A numeral that is not in the list, such as "iiii" or
// "cli", comes back as lower-case text.
QString RomanNumeralsToArabic(const QString &text)
{
    static const QStringList numerals = [] {
        QStringList list;
        for (int n = 1; n <= 150; ++n)
            list << RomanNumeral(n);
        return list;
    }();
    if (text.isEmpty())
        return text;
    // One such letter anywhere is enough. "12" has none and is returned untouched, while "Genesis"
    // has an "i", is looked up in vain and returns as "genesis".
    bool hasRomanDigit = false;
    for (QChar c : text)
        hasRomanDigit = hasRomanDigit || QStringLiteral("ivxlcIVXLC").contains(c);
    if (!hasRomanDigit)
        return text;
    const QString lower = text.toLower();
    const qsizetype index = numerals.indexOf(lower);
    // The list starts with the numeral for 1 at position 0, hence the + 1: "IV" is found at
    // position 3 and gives "4".
    return index >= 0 ? QString::number(index + 1) : lower;
}

} // namespace DBVersionStaticData
