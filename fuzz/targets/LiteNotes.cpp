// The companion reader's text note set, as Kyv copies a commentary to it:
// the control file "Com00/v03000", the note file "Com00/v00000" of notes 0 to
// 49, the note map "Com.Map" and the fast-index file "Com/x00001". The
// input's first byte chooses the file the rest replaces (its value modulo
// four, in that order: control, note file, map, fast index); the set is
// opened as the reader opens it (its version record made from the control
// file afresh each time) and the notes of the file read and tested.
#include "fuzz/lite/FuzzLite.h"

#include "lite/data/db/DBNote.h"
#include "lite/data/db/DataBase.h"

#include <QFile>

namespace {

constexpr int FileCount = 4;

QString Root() { return FuzzLite::DataFolder(); }

QString PathOf(int n)
{
    static const char *const names[FileCount] = {"Com00/v03000", "Com00/v00000", "Com.Map", "Com/x00001"};
    return Root() + QLatin1String(names[n]);
}

QByteArray Original(int n)
{
    switch (n) {
    case 0:
        return "ModuleAbr=Com\r\nTitle=A Commentary on the Whole Bible\r\nNoteType=ntNTS\r\nRadix=50\r\n"
               "ModuleCode=Notes\r\nSmartScrolling=1\r\nAssociatedBibleVersion=KJV\r\nCodePage=0\r\n";
    case 1:
        return "00001 <2024/05/01 10:30>\r\n In the beginning: see [b]Joh 1:1[/b].\r\n \r\n The second line.\r\n"
               "00002 <2024/05/01 10:31>\r\n The earth without form, Ge1.2.\r\n"
               "00007 <2024/05/02 08:00>\r\n The firmament \\i divides\\i  the waters.\r\n"
               "00040 <2024/05/03 09:15>\r\n Last note of the file.\r\n";
    case 2: {
        // A bit a note, the most significant first: notes 1, 2, 7 and 40.
        QByteArray map(3888, '\0');
        map[0] = char(0x61);
        map[5] = char(0x80);
        return map;
    }
    default:
        return "00001 <2024/05/01 10:30>\r\n In the beginning: see Joh 1:1.\r\n The second line.\r\n";
    }
}

void ReadEveryNote()
{
    TDataBase database;
    if (!database.Open(Root() + QStringLiteral("Com")))
        return;
    // The notes of the file and a few beside them: each read looks for a
    // fast-index file first, which costs a folder listing when there is none.
    for (int n : {0, 1, 2, 3, 7, 8, 39, 40, 41, 49, 50}) {
        database.GetTextForNote(n);
        DBNote::IsNoteForVerseNumber(database, n);
        DBNote::MapVerseNumberForNotes(database, n);
    }
    for (int n : {1, 7, 40})
        DBNote::FindVerseWithNote(database, nullptr, n);
    for (int n = 51; n <= 31102; n += 257)
        DBNote::IsNoteForVerseNumber(database, n);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzLite::Start();
    for (int n = 0; n < FileCount; ++n)
        FuzzLite::Put(PathOf(n), Original(n));
    // KYV_FUZZ_SEED=FOLDER writes the seeds: each file behind its number.
    const QString seeds = qEnvironmentVariable("KYV_FUZZ_SEED");
    if (!seeds.isEmpty())
        for (int n = 0; n < FileCount; ++n)
            FuzzLite::Put(seeds + QStringLiteral("/seed%1").arg(n), QByteArray(1, char(n)) + Original(n));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int n = data[0] % FileCount;
    FuzzLite::Put(PathOf(n), FuzzLite::Bytes(data + 1, size - 1));
    FuzzLiteGuard(ReadEveryNote);
    FuzzLite::Put(PathOf(n), Original(n));
    // The record made from the control file is made again from the next one.
    for (const char *made : {"Com00/Version.Dat", "Com00/Version.Ext"})
        QFile::remove(Root() + QLatin1String(made));
    FuzzLite::ResetLog();
    return 0;
}
