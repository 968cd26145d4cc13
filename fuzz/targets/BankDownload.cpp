// A bank's downloaded statement (OFX 1.x SGML or the older line format) as
// the download "Int02A01.Jan" of a scratch client, imported by the program's
// own import into the month's books and bank statement, then imported again
// from the download as the first run rewrote it. After both runs the books
// and the statement hold exactly one block of the import's key: a second
// import replaces its first, whatever the bank wrote.
#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkINet.h"
#include "bookkeeping/BkRtns.h"
#include "core/KyvTypes.h"
#include "core/StrngLstFiles.h"
#include "fuzz/FuzzSupport.h"

#include <QFile>

#include <cstdlib>

namespace {

const QString Key = QStringLiteral("2002 Jan a010");

QString Client() { return KyvTypes::UDPath + QStringLiteral("Books/Farm.acc/"); }

int Blocks(const QString &name)
{
    TStringList lines;
    if (!StrngLst::LoadFromFileExtended(lines, Client() + name))
        return -1;
    int starts = 0;
    int ends = 0;
    for (int i = 0; i < lines.Count(); ++i) {
        starts += lines[i].contains(QStringLiteral("* InternetStart ") + Key) ? 1 : 0;
        ends += lines[i].contains(QStringLiteral("* InternetEnd ") + Key) ? 1 : 0;
    }
    return starts == 1 && ends == 1 ? 1 : starts * 100 + ends;
}

void Import()
{
    TBooksCtl *books = BkRtns::BooksCtl();
    books->Path = Client();
    books->Year = QStringLiteral("2002");
    books->Month = QStringLiteral("Jan");
    books->NumericYear = QStringLiteral("02");
    books->NumericMonth = QStringLiteral("01");
    if (!BkINet::ProcessInternetEntries(QStringLiteral("a010")))
        return;
    BkINet::ProcessInternetEntries(QStringLiteral("a010"));
    if (Blocks(QStringLiteral("Books02.Jan")) != 1 || Blocks(QStringLiteral("Stmts02.Jan")) != 1)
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
    // Each input starts from the same client: books with one entry, a
    // statement with an outstanding cheque, and one rule.
    Fuzz::Put(Client(), QStringLiteral("Books.Ttl"), QByteArray("t1 Farm\r\nopt 12\r\na010 Bank\r\ne010 Feed\r\n"));
    Fuzz::Put(Client(), QStringLiteral("Books02.Jan"), QByteArray("020101 ea 10.00 101 Feed\r\n"));
    Fuzz::Put(Client(), QStringLiteral("Stmts02.Jan"), QByteArray("25.00 100\r\n= 1000.00\r\n* -END-\r\n"));
    Fuzz::Put(Client(), QStringLiteral("AutoCode.Dat"), QByteArray("e010~ \"FEED\" Feed\r\n"));
    Fuzz::Put(Client(), QStringLiteral("Int02A01.Jan"), data, size);
    FuzzGuard(Import);
    Fuzz::EndInput();
    return 0;
}
