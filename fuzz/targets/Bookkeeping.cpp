// A bookkeeping client's control files: up to a line "=====" the input is
// "Books.Ttl" (the account table and the statements' layout), the rest
// "Cheques.Ctl" (no marker, no file). The books are opened as opening a
// client opens them, and every account and layout line read as the reports
// and the cheque writer read them.
#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"
#include "core/KyvTypes.h"
#include "fuzz/FuzzSupport.h"

#include <QFile>

namespace {

QString Client() { return KyvTypes::UDPath + QStringLiteral("Books/Farm/"); }

void Read()
{
    TBooksCtl *books = BkRtns::BooksCtl();
    books->Path = Client();
    books->Year = QStringLiteral("2002");
    books->Month = QStringLiteral("Jan");
    books->NumericYear = QStringLiteral("02");
    books->NumericMonth = QStringLiteral("01");
    if (!books->BooksCtlInit())
        return;
    books->SetCurrentYear(QStringLiteral("230131"));
    books->GetAccountingDate();
    for (int i = 0; i < books->AccountCodes.Count(); ++i) {
        const QString code = books->GetAccountCode(i);
        books->GetAccountCodeTitle(i);
        books->FindAccountCode(code);
        books->GetAccountTitle(code);
        books->IsValidAccountCode(code);
        books->IsValidDivision(code);
        BkFil::GetAccountType(code);
        BkFil::GetMajorCode(code);
        BkFil::GetAccountSubType(code);
        BkFil::SetDivisionCode(code, BkFil::GetDivisionCode(code));
    }
    for (int i = 0; i < books->AccountControlFile.Count(); ++i) {
        const QString code = books->GetAccountControlFileCode(i);
        books->GetAccountControlFileTitle(i);
        BkFil::IsAccountCodeFormat(code);
        BkFil::GetStmtCode(code);
        BkFil::GetStmtFormatCode(code);
        BkFil::GetStmtBlankLines(code);
        BkFil::GetStmtLevelNo(code);
    }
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
    const QList<QByteArray> parts = Fuzz::Parts(data, size, 2);
    Fuzz::Put(Client(), QStringLiteral("Books.Ttl"), parts[0]);
    if (QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)).contains("\n=====\n"))
        Fuzz::Put(Client(), QStringLiteral("Cheques.Ctl"), parts[1]);
    else
        QFile::remove(Client() + QStringLiteral("Cheques.Ctl"));
    FuzzGuard(Read);
    Fuzz::EndInput();
    return 0;
}
