// The companion reader's compiled module: one file of a module folder
// replaced by the input, the others valid (the small module whose files seed
// the module targets). The input's first byte chooses the file (its value
// modulo nine, in the order of FuzzLite::ModuleFiles), the rest is the file.
// The module is opened as the reader opens it and read whole: every verse as
// text and as references, every word's occurrence list, Strong's lists and a
// passage typed back.
#include "fuzz/lite/FuzzLite.h"

#include "lite/data/db/DataBase.h"

#include <QFile>
#include <QHash>

namespace {

const char *const Files[] = {"Version.Dat", "Version.Ext", "TextNdx.Dat", "XrefNdx.Dat", "XrefNdxs.Dat",
                             "Tokens.Dat",  "TextOpt.Dat", "Text.Dat",    "Xref.Dat"};
constexpr int FileCount = 9;

// The seed of a module file in fuzz/ ("corpus/module_text_dat/seed").
QString SeedOf(const QString &name)
{
    return QStringLiteral("corpus/module_") + name.toLower().replace(QLatin1Char('.'), QLatin1Char('_')) +
           QStringLiteral("/seed");
}

QString Folder() { return FuzzLite::DataFolder() + QStringLiteral("fz/"); }

QByteArray &Original(int n)
{
    static QByteArray originals[FileCount];
    return originals[n];
}

void ReadWhole(TDataBase &database)
{
    const int verses = std::min(database.Version.TotalVerses(), 40);
    for (int n = 1; n <= verses; ++n) {
        database.GetVerseText(n);
        database.VerseNumberToPassage(n, TDataBase::pfStandardAbbreviation, false);
        int book = 0, chapter = 0, verse = 0;
        if (database.VerseNumberToBookChapterVerse(n, book, chapter, verse)) {
            database.LastVerseInChapter(book, chapter);
            database.BookChapterVerseToVerseNumber(book, chapter, verse, true);
        }
    }
    const int last = std::min(database.LastNormalToken, database.FirstNormalToken + 400);
    for (int word = database.FirstNormalToken; word <= last && word > 0; ++word) {
        database.GetVersesForWord(word);
        database.SearchKey(word);
    }
    for (int number = 1; number <= 8; ++number) {
        database.GetVersesForStrongsNumber(number, false);
        database.GetVersesForStrongsNumber(number, true);
    }
    database.PassageToVerseNumber(QStringLiteral("Ge 1:3"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzLite::Start();
    for (int n = 0; n < FileCount; ++n) {
        Original(n) = FuzzLite::Source(SeedOf(QLatin1String(Files[n])));
        FuzzLite::Put(Folder() + QLatin1String(Files[n]), Original(n));
    }
    // KYV_FUZZ_SEED=FOLDER writes the seeds: each file of the module behind its number.
    const QString seeds = qEnvironmentVariable("KYV_FUZZ_SEED");
    if (!seeds.isEmpty())
        for (int n = 0; n < FileCount; ++n)
            FuzzLite::Put(seeds + QLatin1Char('/') + SeedOf(QLatin1String(Files[n])).mid(7).replace(QLatin1Char('/'), QLatin1Char('_')),
                          QByteArray(1, char(n)) + Original(n));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int n = data[0] % FileCount;
    const QString path = Folder() + QLatin1String(Files[n]);
    FuzzLite::Put(path, FuzzLite::Bytes(data + 1, size - 1));
    FuzzLiteGuard([] {
        TDataBase database;
        if (database.Open(Folder()))
            ReadWhole(database);
    });
    FuzzLite::Put(path, Original(n));
    FuzzLite::ResetLog();
    return 0;
}
