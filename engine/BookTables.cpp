/*
 * Turns constant tables of book names, chapter counts and chapter lengths into three ready-to-use
 * book sets. Each accessor builds its set on the first call through MakeSet, which copies the rows
 * into parallel lists, keeps the chapter lengths as one flat run and has BuildBookIndexes add the
 * running start numbers. Later calls return the same object, and BuiltInBookSetFor hands out
 * pointers to those shared objects. Building a set does not compare it with its expected totals;
 * that is the separate job of CheckBuiltInBookSet. Row order matters throughout, because a book's
 * id is its position in the table.
 */
#include "engine/BookTables.h"

#include <iterator>

namespace {

// One table row. Chapters says how many entries of the matching flat length table belong to the
// book, and Verses is what those entries add up to. For Ruth, 4 chapters with 22, 23, 18 and 22
// verses give 85. A changed chapter length therefore also needs a changed Verses here and a
// changed expected total at the MakeSet call.
struct TBuiltInBook {
    const char16_t *Name;
    const char16_t *Abbreviation;
    int Chapters;
    int Verses;
};

// Bible set: name, abbreviation, chapters, verses.
const TBuiltInBook BibleBooks[] = {
    {u"Genesis", u"Ge", 50, 1533},
    {u"Exodus", u"Ex", 40, 1213},
    {u"Leviticus", u"Le", 27, 859},
    {u"Numbers", u"Nu", 36, 1288},
    {u"Deuteronomy", u"De", 34, 959},
    {u"Joshua", u"Jos", 24, 658},
    {u"Judges", u"Jud", 21, 618},
    {u"Ruth", u"Ru", 4, 85},
    {u"1Samuel", u"1Sa", 31, 810},
    {u"2Samuel", u"2Sa", 24, 695},
    {u"1Kings", u"1Ki", 22, 816},
    {u"2Kings", u"2Ki", 25, 719},
    {u"1Chronicles", u"1Ch", 29, 942},
    {u"2Chronicles", u"2Ch", 36, 822},
    {u"Ezra", u"Ezr", 10, 280},
    {u"Nehemiah", u"Ne", 13, 406},
    {u"Esther", u"Es", 10, 167},
    {u"Job", u"Job", 42, 1070},
    {u"Psalms", u"Ps", 150, 2461},
    {u"Proverbs", u"Pr", 31, 915},
    {u"Ecclesiastes", u"Ec", 12, 222},
    {u"Song of Solomon", u"So", 8, 117},
    {u"Isaiah", u"Isa", 66, 1292},
    {u"Jeremiah", u"Jer", 52, 1364},
    {u"Lamentations", u"La", 5, 154},
    {u"Ezekiel", u"Eze", 48, 1273},
    {u"Daniel", u"Da", 12, 357},
    {u"Hosea", u"Ho", 14, 197},
    {u"Joel", u"Joe", 3, 73},
    {u"Amos", u"Am", 9, 146},
    {u"Obadiah", u"Ob", 1, 21},
    {u"Jonah", u"Jon", 4, 48},
    {u"Micah", u"Mic", 7, 105},
    {u"Nahum", u"Na", 3, 47},
    {u"Habakkuk", u"Hab", 3, 56},
    {u"Zephaniah", u"Zep", 3, 53},
    {u"Haggai", u"Hag", 2, 38},
    {u"Zechariah", u"Zec", 14, 211},
    {u"Malachi", u"Mal", 4, 55},
    {u"Matthew", u"Mt", 28, 1071},
    {u"Mark", u"Mr", 16, 678},
    {u"Luke", u"Lu", 24, 1151},
    {u"John", u"Joh", 21, 879},
    {u"Acts", u"Ac", 28, 1007},
    {u"Romans", u"Ro", 16, 433},
    {u"1Corinthians", u"1Co", 16, 437},
    {u"2Corinthians", u"2Co", 13, 257},
    {u"Galatians", u"Ga", 6, 149},
    {u"Ephesians", u"Eph", 6, 155},
    {u"Philippians", u"Php", 4, 104},
    {u"Colossians", u"Col", 4, 95},
    {u"1Thessalonians", u"1Th", 5, 89},
    {u"2Thessalonians", u"2Th", 3, 47},
    {u"1Timothy", u"1Ti", 6, 113},
    {u"2Timothy", u"2Ti", 4, 83},
    {u"Titus", u"Tit", 3, 46},
    {u"Philemon", u"Phm", 1, 25},
    {u"Hebrews", u"Heb", 13, 303},
    {u"James", u"Jas", 5, 108},
    {u"1Peter", u"1Pe", 5, 105},
    {u"2Peter", u"2Pe", 3, 61},
    {u"1John", u"1Jo", 5, 105},
    {u"2John", u"2Jo", 1, 13},
    {u"3John", u"3Jo", 1, 14},
    {u"Jude", u"Jude", 1, 25},
    {u"Revelation", u"Re", 22, 404},
};

// Chapter lengths of the King James versification, book by book.
const int BibleChapterLengths[] = {
    // Genesis
    31, 25, 24, 26, 32, 22, 24, 22, 29, 32, 32, 20, 18, 24, 21, 16, 27, 33, 38, 18, 34, 24, 20, 67, 34, 35,
    46, 22, 35, 43, 55, 32, 20, 31, 29, 43, 36, 30, 23, 23, 57, 38, 34, 34, 28, 34, 31, 22, 33, 26,
    // Exodus
    22, 25, 22, 31, 23, 30, 25, 32, 35, 29, 10, 51, 22, 31, 27, 36, 16, 27, 25, 26, 36, 31, 33, 18, 40, 37,
    21, 43, 46, 38, 18, 35, 23, 35, 35, 38, 29, 31, 43, 38,
    // Leviticus
    17, 16, 17, 35, 19, 30, 38, 36, 24, 20, 47, 8, 59, 57, 33, 34, 16, 30, 37, 27, 24, 33, 44, 23, 55, 46,
    34,
    // Numbers
    54, 34, 51, 49, 31, 27, 89, 26, 23, 36, 35, 16, 33, 45, 41, 50, 13, 32, 22, 29, 35, 41, 30, 25, 18, 65,
    23, 31, 40, 16, 54, 42, 56, 29, 34, 13,
    // Deuteronomy
    46, 37, 29, 49, 33, 25, 26, 20, 29, 22, 32, 32, 18, 29, 23, 22, 20, 22, 21, 20, 23, 30, 25, 22, 19, 19,
    26, 68, 29, 20, 30, 52, 29, 12,
    // Joshua
    18, 24, 17, 24, 15, 27, 26, 35, 27, 43, 23, 24, 33, 15, 63, 10, 18, 28, 51, 9, 45, 34, 16, 33,
    // Judges
    36, 23, 31, 24, 31, 40, 25, 35, 57, 18, 40, 15, 25, 20, 20, 31, 13, 31, 30, 48, 25,
    // Ruth
    22, 23, 18, 22,
    // 1Samuel
    28, 36, 21, 22, 12, 21, 17, 22, 27, 27, 15, 25, 23, 52, 35, 23, 58, 30, 24, 42, 15, 23, 29, 22, 44, 25,
    12, 25, 11, 31, 13,
    // 2Samuel
    27, 32, 39, 12, 25, 23, 29, 18, 13, 19, 27, 31, 39, 33, 37, 23, 29, 33, 43, 26, 22, 51, 39, 25,
    // 1Kings
    53, 46, 28, 34, 18, 38, 51, 66, 28, 29, 43, 33, 34, 31, 34, 34, 24, 46, 21, 43, 29, 53,
    // 2Kings
    18, 25, 27, 44, 27, 33, 20, 29, 37, 36, 21, 21, 25, 29, 38, 20, 41, 37, 37, 21, 26, 20, 37, 20, 30,
    // 1Chronicles
    54, 55, 24, 43, 26, 81, 40, 40, 44, 14, 47, 40, 14, 17, 29, 43, 27, 17, 19, 8, 30, 19, 32, 31, 31, 32,
    34, 21, 30,
    // 2Chronicles
    17, 18, 17, 22, 14, 42, 22, 18, 31, 19, 23, 16, 22, 15, 19, 14, 19, 34, 11, 37, 20, 12, 21, 27, 28, 23,
    9, 27, 36, 27, 21, 33, 25, 33, 27, 23,
    // Ezra
    11, 70, 13, 24, 17, 22, 28, 36, 15, 44,
    // Nehemiah
    11, 20, 32, 23, 19, 19, 73, 18, 38, 39, 36, 47, 31,
    // Esther
    22, 23, 15, 17, 14, 14, 10, 17, 32, 3,
    // Job
    22, 13, 26, 21, 27, 30, 21, 22, 35, 22, 20, 25, 28, 22, 35, 22, 16, 21, 29, 29, 34, 30, 17, 25, 6, 14,
    23, 28, 25, 31, 40, 22, 33, 37, 16, 33, 24, 41, 30, 24, 34, 17,
    // Psalms
    6, 12, 8, 8, 12, 10, 17, 9, 20, 18, 7, 8, 6, 7, 5, 11, 15, 50, 14, 9, 13, 31, 6, 10, 22, 12, 14, 9, 11,
    12, 24, 11, 22, 22, 28, 12, 40, 22, 13, 17, 13, 11, 5, 26, 17, 11, 9, 14, 20, 23, 19, 9, 6, 7, 23, 13,
    11, 11, 17, 12, 8, 12, 11, 10, 13, 20, 7, 35, 36, 5, 24, 20, 28, 23, 10, 12, 20, 72, 13, 19, 16, 8, 18,
    12, 13, 17, 7, 18, 52, 17, 16, 15, 5, 23, 11, 13, 12, 9, 9, 5, 8, 28, 22, 35, 45, 48, 43, 13, 31, 7, 10,
    10, 9, 8, 18, 19, 2, 29, 176, 7, 8, 9, 4, 8, 5, 6, 5, 6, 8, 8, 3, 18, 3, 3, 21, 26, 9, 8, 24, 13, 10, 7,
    12, 15, 21, 10, 20, 14, 9, 6,
    // Proverbs
    33, 22, 35, 27, 23, 35, 27, 36, 18, 32, 31, 28, 25, 35, 33, 33, 28, 24, 29, 30, 31, 29, 35, 34, 28, 28,
    27, 28, 27, 33, 31,
    // Ecclesiastes
    18, 26, 22, 16, 20, 12, 29, 17, 18, 20, 10, 14,
    // Song of Solomon
    17, 17, 11, 16, 16, 13, 13, 14,
    // Isaiah
    31, 22, 26, 6, 30, 13, 25, 22, 21, 34, 16, 6, 22, 32, 9, 14, 14, 7, 25, 6, 17, 25, 18, 23, 12, 21, 13,
    29, 24, 33, 9, 20, 24, 17, 10, 22, 38, 22, 8, 31, 29, 25, 28, 28, 25, 13, 15, 22, 26, 11, 23, 15, 12, 17,
    13, 12, 21, 14, 21, 22, 11, 12, 19, 12, 25, 24,
    // Jeremiah
    19, 37, 25, 31, 31, 30, 34, 22, 26, 25, 23, 17, 27, 22, 21, 21, 27, 23, 15, 18, 14, 30, 40, 10, 38, 24,
    22, 17, 32, 24, 40, 44, 26, 22, 19, 32, 21, 28, 18, 16, 18, 22, 13, 30, 5, 28, 7, 47, 39, 46, 64, 34,
    // Lamentations
    22, 22, 66, 22, 22,
    // Ezekiel
    28, 10, 27, 17, 17, 14, 27, 18, 11, 22, 25, 28, 23, 23, 8, 63, 24, 32, 14, 49, 32, 31, 49, 27, 17, 21,
    36, 26, 21, 26, 18, 32, 33, 31, 15, 38, 28, 23, 29, 49, 26, 20, 27, 31, 25, 24, 23, 35,
    // Daniel
    21, 49, 30, 37, 31, 28, 28, 27, 27, 21, 45, 13,
    // Hosea
    11, 23, 5, 19, 15, 11, 16, 14, 17, 15, 12, 14, 16, 9,
    // Joel
    20, 32, 21,
    // Amos
    15, 16, 15, 13, 27, 14, 17, 14, 15,
    // Obadiah
    21,
    // Jonah
    17, 10, 10, 11,
    // Micah
    16, 13, 12, 13, 15, 16, 20,
    // Nahum
    15, 13, 19,
    // Habakkuk
    17, 20, 19,
    // Zephaniah
    18, 15, 20,
    // Haggai
    15, 23,
    // Zechariah
    21, 13, 10, 14, 11, 15, 14, 23, 17, 12, 17, 14, 9, 21,
    // Malachi
    14, 17, 18, 6,
    // Matthew
    25, 23, 17, 25, 48, 34, 29, 34, 38, 42, 30, 50, 58, 36, 39, 28, 27, 35, 30, 34, 46, 46, 39, 51, 46, 75,
    66, 20,
    // Mark
    45, 28, 35, 41, 43, 56, 37, 38, 50, 52, 33, 44, 37, 72, 47, 20,
    // Luke
    80, 52, 38, 44, 39, 49, 50, 56, 62, 42, 54, 59, 35, 35, 32, 31, 37, 43, 48, 47, 38, 71, 56, 53,
    // John
    51, 25, 36, 54, 47, 71, 53, 59, 41, 42, 57, 50, 38, 31, 27, 33, 26, 40, 42, 31, 25,
    // Acts
    26, 47, 26, 37, 42, 15, 60, 40, 43, 48, 30, 25, 52, 28, 41, 40, 34, 28, 41, 38, 40, 30, 35, 27, 27, 32,
    44, 31,
    // Romans
    32, 29, 31, 25, 21, 23, 25, 39, 33, 21, 36, 21, 14, 23, 33, 27,
    // 1Corinthians
    31, 16, 23, 21, 13, 20, 40, 13, 27, 33, 34, 31, 13, 40, 58, 24,
    // 2Corinthians
    24, 17, 18, 18, 21, 18, 16, 24, 15, 18, 33, 21, 14,
    // Galatians
    24, 21, 29, 31, 26, 18,
    // Ephesians
    23, 22, 21, 32, 33, 24,
    // Philippians
    30, 30, 21, 23,
    // Colossians
    29, 23, 25, 18,
    // 1Thessalonians
    10, 20, 13, 18, 28,
    // 2Thessalonians
    12, 17, 18,
    // 1Timothy
    20, 15, 16, 16, 25, 21,
    // 2Timothy
    18, 26, 17, 22,
    // Titus
    16, 15, 15,
    // Philemon
    25,
    // Hebrews
    14, 18, 19, 16, 14, 20, 28, 13, 28, 39, 40, 29, 25,
    // James
    27, 26, 18, 17, 20,
    // 1Peter
    25, 25, 22, 19, 14,
    // 2Peter
    21, 22, 18,
    // 1John
    10, 29, 24, 21, 21,
    // 2John
    13,
    // 3John
    14,
    // Jude
    25,
    // Revelation
    20, 29, 22, 11, 14, 17, 17, 13, 21, 11, 19, 17, 18, 20, 8, 21, 18, 24, 21, 15, 27, 21,
};

// Row order must match the order of the runs in ApocryphaChapterLengths. Esther occurs here as
// well as in the Bible table, but with abbreviation "Est" instead of "Es" and 16 chapters instead
// of 10, so a book name identifies a book only together with its set.
const TBuiltInBook ApocryphaBooks[] = {
    {u"1Esdras", u"1Es", 9, 448},
    {u"2Esdras", u"2Es", 16, 944},
    {u"Tobit", u"Tob", 14, 244},
    {u"Judith", u"Jdt", 16, 339},
    {u"Esther", u"Est", 16, 272},
    {u"Wisdom", u"Wis", 19, 436},
    {u"Sirach", u"Sir", 53, 1406},
    {u"Baruch", u"Bar", 6, 213},
    {u"Azariah", u"Aza", 1, 68},
    {u"Susanna", u"Sus", 1, 64},
    {u"Bel", u"Bel", 1, 42},
    {u"Manasses", u"Man", 1, 15},
    {u"1Maccabees", u"1Ma", 16, 924},
    {u"2Maccabees", u"2Ma", 15, 555},
    {u"3Maccabees", u"3Ma", 7, 228},
    {u"4Maccabees", u"4Ma", 18, 482},
    {u"2Psalm", u"2Ps", 1, 7},
};
// The book headings are for the reader only; in the data the lengths follow each other without a
// break. A book's first entry is found by adding up the chapter counts before it: 1Esdras has 9
// chapters, so 2Esdras starts at index 9 with the value 40. One length too many or too few would
// shift the chapters of all later books.
const int ApocryphaChapterLengths[] = {
    // 1Esdras
    58, 30, 24, 63, 73, 34, 15, 96, 55,
    // 2Esdras
    40, 48, 36, 52, 56, 59, 140, 63, 47, 59, 46, 51, 58, 48, 63, 78,
    // Tobit
    22, 14, 17, 21, 22, 17, 18, 21, 6, 12, 19, 22, 18, 15,
    // Judith
    16, 28, 10, 15, 24, 21, 32, 36, 14, 23, 23, 20, 20, 19, 13, 25,
    // Esther
    22, 23, 15, 17, 14, 14, 10, 17, 32, 13, 12, 6, 18, 19, 16, 24,
    // Wisdom
    16, 24, 19, 20, 23, 25, 30, 21, 18, 21, 26, 27, 19, 31, 19, 29, 21, 25, 22,
    // Sirach
    30, 18, 31, 31, 15, 37, 36, 19, 18, 31, 34, 18, 26, 27, 20, 30, 32, 33, 30, 32, 28, 27, 28, 34, 26, 29,
    30, 26, 28, 25, 31, 24, 31, 26, 20, 26, 31, 34, 35, 30, 24, 25, 33, 23, 26, 20, 25, 25, 16, 29, 30, 5, 8,
    // Baruch
    22, 35, 37, 37, 9, 73,
    // Azariah
    68,
    // Susanna
    64,
    // Bel
    42,
    // Manasses
    15,
    // 1Maccabees
    64, 70, 60, 61, 68, 63, 50, 32, 73, 89, 74, 53, 53, 49, 41, 24,
    // 2Maccabees
    36, 32, 40, 50, 27, 31, 42, 36, 29, 38, 38, 45, 26, 46, 39,
    // 3Maccabees
    29, 33, 30, 21, 51, 41, 23,
    // 4Maccabees
    35, 24, 21, 26, 38, 35, 23, 29, 32, 21, 27, 19, 27, 20, 32, 25, 24, 24,
    // 2Psalm
    7,
};

// The whole text counts as one book whose chapters are the 114 suras. The index tables then hold
// just two entries each: 1 and 6240 for verses, 1 and 115 for chapters.
const TBuiltInBook KoranBooks[] = {
    {u"Sura", u"Su", 114, 6239},
};
// With a single book in the set, the sura number is also the chapter number over the whole set.
// Sura 2 is at index 1 with 286 verses, and since sura 1 has 7, it begins at verse 8.
const int KoranChapterLengths[] = {
    7, 286, 200, 176, 123, 165, 206, 75, 129, 109, 123, 111, 43, 52, 99, 128, 111, 110, 98, 135, 112, 78,
    118, 64, 77, 227, 93, 88, 69, 60, 34, 30, 73, 54, 45, 83, 182, 88, 75, 85, 54, 53, 89, 59, 37, 35, 38,
    29, 18, 45, 60, 49, 62, 55, 78, 96, 29, 22, 24, 13, 14, 11, 11, 18, 12, 12, 30, 52, 52, 44, 28, 28, 20,
    56, 40, 31, 50, 40, 46, 42, 29, 19, 36, 25, 22, 17, 19, 26, 30, 20, 15, 21, 11, 8, 8, 19, 5, 8, 8, 11,
    11, 8, 3, 9, 5, 4, 7, 3, 6, 3, 5, 4, 5, 6,
};

// Takes the tables by reference to array, so the compiler deduces both sizes and a row added to a
// table needs no separate count. Passed as plain pointers they would lose their length, and
// neither the range loop nor std::end would compile. The expected verse total comes before the
// expected chapter total; both are int, so swapped arguments would go unnoticed until
// CheckBuiltInBookSet runs.
template <size_t BookCount, size_t ChapterCount>
TBuiltInBookSet MakeSet(const QString &label, const TBuiltInBook (&books)[BookCount],
                        const int (&chapterLengths)[ChapterCount], int expectedVerses, int expectedChapters)
{
    TBuiltInBookSet set;
    set.Label = label;
    // One pass fills all four lists, so the same book id finds the same book in each. TotalBooks()
    // takes its answer from Names alone, and BuildBookIndexes relies on the count lists being just
    // as long.
    for (const TBuiltInBook &book : books) {
        set.Names << QString::fromUtf16(book.Name);
        set.Abbreviations << QString::fromUtf16(book.Abbreviation);
        set.ChapterCounts << book.Chapters;
        set.VerseCounts << book.Verses;
    }
    // The lengths stay flat instead of being split by book. Chapter 1 of Exodus is reached through
    // BookChapterIndex[1], which is 51, and so lies at index 50 with the value 22.
    set.VersesPerChapter = QList<int>(std::begin(chapterLengths), std::end(chapterLengths));
    // The totals are stored as given, not computed from the lists, so that CheckBuiltInBookSet has
    // an independent figure to compare the sums with.
    set.ExpectedVerses = expectedVerses;
    set.ExpectedChapters = expectedChapters;
    // Has to follow the loop, since it reads the names and both count lists. Until it has run,
    // BookIndex is empty and TotalVerses(), which takes its last entry, must not be called.
    BookTables::BuildBookIndexes(set);
    return set;
}

// An empty list gives 0. The largest total in these tables is 31102, far below the limit of int.
int Sum(const QList<int> &values)
{
    int sum = 0;
    for (int value : values)
        sum += value;
    return sum;
}

} // namespace

namespace BookTables {

// The reference stays valid until the program ends, so callers may keep it. The set is const
// because all callers share this one object.
const TBuiltInBookSet &BibleSet()
{
    // A local static is initialised once, on the first call, even when several threads arrive
    // together. The set is thus also available to code that runs during static initialisation in
    // another unit.
    static const TBuiltInBookSet set = MakeSet("Bible", BibleBooks, BibleChapterLengths, 31102, 1189);
    return set;
}

const TBuiltInBookSet &ApocryphaSet()
{
    // The 17 rows add up to 6687 verses and 210 chapters; a new or changed row needs both figures
    // adjusted.
    static const TBuiltInBookSet set = MakeSet("Apocrypha", ApocryphaBooks, ApocryphaChapterLengths, 6687, 210);
    return set;
}

const TBuiltInBookSet &KoranSet()
{
    // With one book, the expected totals are the same two numbers as in its row, in reverse order:
    // verses first here, chapters first in the table.
    static const TBuiltInBookSet set = MakeSet("Koran", KoranBooks, KoranChapterLengths, 6239, 114);
    return set;
}

// The pointer refers to a shared static set: the caller must not delete it and has to test for
// nullptr before use. Only the set asked for gets built.
const TBuiltInBookSet *BuiltInBookSetFor(TModuleCode code)
{
    // The two codes of each pair lead to the same object, so a text module and its partner use
    // identical book ids, chapter numbers and verse numbers.
    switch (code) {
    case mcBible:
    case mcBibleText:
        return &BibleSet();
    case mcApocrypha:
    case mcApocryphaText:
        return &ApocryphaSet();
    case mcKoran:
    case mcKoranText:
        return &KoranSet();
    default:
        return nullptr;
    }
}

// Builds running sums in which each entry is the first number of its book. Genesis has 1533 verses
// and 50 chapters, so Exodus starts at verse 1534 and chapter 51, and Leviticus at verse 2747 and
// chapter 91. Because of the extra last entry, the size of book b is entry b + 1 minus entry b for
// the last book too.
void BuildBookIndexes(TBuiltInBookSet &set)
{
    // Assigning a fresh list drops earlier contents, so the function can be called again after the
    // counts change. The start value is 1 because verses and chapters are numbered from 1; with no
    // books it is the only entry and TotalVerses() gives 0.
    set.BookIndex = {1};
    set.BookChapterIndex = {1};
    for (int book = 0; book < set.TotalBooks(); ++book) {
        // The last entry at this moment is the start of the current book; adding the book's count
        // gives the start of the next. After Revelation this appends 31103, from which
        // TotalVerses() derives 31102.
        set.BookIndex << set.BookIndex.last() + set.VerseCounts[book];
        set.BookChapterIndex << set.BookChapterIndex.last() + set.ChapterCounts[book];
    }
}

// Tests in a fixed order and returns the text of the first mismatch, so later ones show up only
// after the earlier one is resolved. It compares totals of the whole set; which lengths belong to
// which book rests on the order of the tables.
QString CheckBuiltInBookSet(const TBuiltInBookSet &set)
{
    const QString prefix = "BibleDat.InitialBibleDat: " + set.Label;
    // The verse total is reached in two ways, by chapter and by book. Both failures use the same
    // wording and show the sum that was found, not the expected one.
    const int chapterLengthSum = Sum(set.VersesPerChapter);
    if (chapterLengthSum != set.ExpectedVerses)
        return prefix + " Invalid Verse Count - " + QString::number(chapterLengthSum);
    const int bookVerseSum = Sum(set.VerseCounts);
    if (bookVerseSum != set.ExpectedVerses)
        return prefix + " Invalid Verse Count - " + QString::number(bookVerseSum);
    const int chapterCountSum = Sum(set.ChapterCounts);
    // The second condition counts the chapter lengths themselves. If a length of 31 were split
    // into 30 and 1, the verse sum would still be right, but the Bible set would have 1190 lengths
    // instead of 1189.
    if (chapterCountSum != set.ExpectedChapters || set.TotalChapters() != set.ExpectedChapters)
        return prefix + " Invalid Chapter Count - " + QString::number(chapterCountSum);
    // A null QString, for which isEmpty() is true, means that all totals agree.
    return QString();
}

} // namespace BookTables
