// A comma-delimited books file from another program as "ANSI02Jan.csv" of a
// scratch client, imported twice by the program's own import into the
// month's books. Afterwards the books are as they were, or hold exactly one
// block of the import's key: a second import replaces its first.
#include "bookkeeping/BKAnsi.h"
#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"
#include "core/KyvTypes.h"
#include "core/StrngLstFiles.h"
#include "fuzz/FuzzSupport.h"

#include <QFile>

#include <cstdlib>

namespace {

const QByteArray Books = "020101 ea 10.00 101 Feed\r\n";

QString Client() { return KyvTypes::UDPath + QStringLiteral("Books/Farm.acc/"); }

int Blocks()
{
    TStringList lines;
    if (!StrngLst::LoadFromFileExtended(lines, Client() + QStringLiteral("Books02.Jan")))
        return -1;
    int starts = 0;
    int ends = 0;
    for (int i = 0; i < lines.Count(); ++i) {
        starts += lines[i].contains(QStringLiteral("* InternetStart 2002 Jan ANSI")) ? 1 : 0;
        ends += lines[i].contains(QStringLiteral("* InternetEnd 2002 Jan ANSI")) ? 1 : 0;
    }
    return starts == ends ? starts : 100;
}

void Import()
{
    TBooksCtl *books = BkRtns::BooksCtl();
    books->Path = Client();
    books->Year = QStringLiteral("2002");
    books->Month = QStringLiteral("Jan");
    books->NumericYear = QStringLiteral("02");
    books->NumericMonth = QStringLiteral("01");
    books->BooksCtlInit();
    BKAnsi::AnsiCommaDelimitedImportBooks();
    BKAnsi::AnsiCommaDelimitedImportBooks();
    const int blocks = Blocks();
    QFile file(Client() + QStringLiteral("Books02.Jan"));
    const bool unchanged = file.open(QIODevice::ReadOnly) && file.readAll() == Books;
    if (!(unchanged || blocks == 1))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    BkRtns::InitialBkRtns(QStringLiteral("fuzz"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Each input starts from the same client; the mapping table the last
    // input grew goes.
    Fuzz::Put(Client(), QStringLiteral("Books.Ttl"),
              QByteArray("t1 Farm\r\nopt 12\r\nd0 General\r\na010 Bank\r\ne010 Feed\r\n"));
    Fuzz::Put(Client(), QStringLiteral("Books02.Jan"), Books);
    QFile::remove(Client() + QStringLiteral("ANSIAccountMappingTable.CSV"));
    Fuzz::Put(Client(), QStringLiteral("ANSI02Jan.csv"), data, size);
    FuzzGuard(Import);
    BKAnsi::FreeAccountCodes();
    Fuzz::EndInput();
    return 0;
}
