/*
 * Turns the extracted journal entries into comma-delimited rows, and such rows back into entry
 * lines of a month's books. The export walks the accounts and, for each, the journal; the import
 * reads fields by column name, builds entry lines and a running total, and saves only when every
 * amount parsed and the total is positive. Both translate account codes through one shared table,
 * which is loaded at the first translation, grows by the codes it lacks, and is dropped by
 * FreeAccountCodes once the translations are done. Fields does the splitting on which
 * GetCommaField and GetField rest.
 */
#include "bookkeeping/BKAnsi.h"

#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkINet.h"
#include "bookkeeping/BkRtns.h"
#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/StrngLstFiles.h"
#include "platform/StringList.h"

#include <QFileInfo>

#include <memory>
#include <optional>

using namespace BkRtns;

namespace BKAnsi {

namespace {

const char *const BooksColumns[] = {"Date", "Reference Code", "Name", "Account No", "Debit", "Credit"};
const char *const MappingColumns[] = {"Internal Code", "External Code", "Account Description", "Division Description",
                                      "Undefined Code"};
// Stands in for a comma inside quotes while a row is split, and is turned back into a comma
// afterwards.
const QChar QuotedComma(0x0001);

template <size_t N>
QString Join(const char *const (&names)[N])
{
    QStringList parts;
    for (const char *name : names)
        parts << QString::fromLatin1(name);
    return parts.join(QLatin1Char(','));
}

QString MappingFileName()
{
    const TBooksCtl *books = BooksCtl();
    return books->Path + QStringLiteral("ANSIAccountMappingTable.CSV");
}

// The mapping table of the run: absent until first used.
std::optional<QStringList> &Table()
{
    static std::optional<QStringList> table;
    return table;
}

// Gives a reference to the shared table, so rows a caller appends stay for the rest of the run.
// The reference must not be kept across FreeAccountCodes, which destroys the list.
QStringList &LoadAccountMappingCodes()
{
    std::optional<QStringList> &table = Table();
    if (!table) {
        // The table counts as loaded from here on, even when there is no file: it is then an empty
        // list, and the disk is not asked again for each code.
        table = QStringList();
        TStringList lines;
        const QString name = MappingFileName();
        if (QFileInfo(name).isFile() && StrngLst::LoadFromFileExtended(lines, name)) {
            lines.Sort();
            *table = lines.ToQStringList();
        }
    }
    return *table;
}

// The code stands in both the internal and the external column, so until the user changes the row
// it translates to itself in either direction.
void AccountMappingEntry(const QString &code, QStringList &table)
{
    if (table.isEmpty())
        table << CommaDelimitedAccountHeader();
    const TBooksCtl *books = BooksCtl();
    table << code + QLatin1Char(',') + code + QLatin1Char(',') +
                 ToCommaDelimitedString(books->GetAccountTitle(code).trimmed()) + QLatin1Char(',') +
                 ToCommaDelimitedString(GetDivisionTitle(code).trimmed()) + QStringLiteral(",???");
}

// Columns 0 and 1 are the internal and the external code; from and to choose the direction. The
// first matching row wins. An unknown code comes back unchanged and gets a row, which the next
// lookup finds, so it is added once.
QString Translate(const QString &code, int from, int to)
{
    QStringList &table = LoadAccountMappingCodes();
    for (const QString &row : table)
        if (GetCommaField(row, from) == code)
            return GetCommaField(row, to);
    AccountMappingEntry(code, table);
    return code;
}

// The first word 2 of "Accounts.Ext" for an account, or the account.
QString ExternalAccount(const TStringList &external, const QString &account)
{
    for (int i = 0; i < external.Count(); ++i)
        if (DllMisc::Token(external[i], 1) == account)
            return DllMisc::Token(external[i], 2);
    return account;
}

QString ImportKey()
{
    const TBooksCtl *books = BooksCtl();
    return books->Year + QLatin1Char(' ') + books->Month + QStringLiteral(" ANSI");
}

} // namespace

QString CommaDelimitedHeader() { return Join(BooksColumns); }
QString CommaDelimitedAccountHeader() { return Join(MappingColumns); }

// Cuts one character at each end of a field that opens with a quote: of the five characters of
// "Hay" in quotes, mid(1, 3) keeps the three letters.
QString ToInternalString(const QString &Field)
{
    if (Field.startsWith(QLatin1Char('"')))
        return Field.mid(1, Field.size() - 2);
    return Field;
}

namespace {

// Every field of Row, each once through ToInternalString.
QStringList Fields(const QString &Row)
{
    QString row = Row;
    if (row.contains(QLatin1Char('"'))) {
        // Each quote flips the state, and commas met while it is on are masked. A quoted Hay,
        // straw followed by ,A-1000 thus splits into two fields, not three.
        bool quoted = false;
        for (QChar &c : row) {
            if (c == u'"')
                quoted = !quoted;
            else if (quoted && c == u',')
                c = QuotedComma;
        }
    }
    QStringList fields = row.split(QLatin1Char(','));
    // The quotes go first and the masked commas come back last, when they can no longer split
    // anything.
    for (QString &field : fields)
        field = ToInternalString(field).replace(QuotedComma, QLatin1Char(','));
    return fields;
}

} // namespace

QString GetCommaField(const QString &Row, int N) { return Fields(Row).value(N); }

QString GetField(const QString &Header, const QString &Row, const QString &Name)
{
    // The position of the name in the header is the field number in the row, so a file may order
    // its columns freely: with Account No fourth, field 3 is read.
    const QStringList columns = Fields(Header);
    for (int n = 0; n < columns.size() && !columns[n].isEmpty(); ++n)
        if (columns[n] == Name)
            return GetCommaField(Row, n);
    return QString();
}

QString ToCommaDelimitedString(const QString &Text)
{
    return Text.contains(QLatin1Char(',')) ? QLatin1Char('"') + Text + QLatin1Char('"') : Text;
}

// Slices by position, so each part needs two digits: "020105" gives "01/05/02", and ToInternalDate
// turns that back.
QString ToExternalDate(const QString &Date)
{
    return Date.mid(2, 2) + QLatin1Char('/') + Date.mid(4, 2) + QLatin1Char('/') + Date.left(2);
}

QString ToInternalDate(const QString &Date) { return Date.mid(6, 2) + Date.left(2) + Date.mid(3, 2); }

bool IsCreditCode(const QString &Amount) { return Amount.contains(QLatin1Char('-')); }

QString ToExternalAccountCode(const QString &Code) { return Translate(Code, 0, 1); }
QString ToInternalAccountCode(const QString &Code) { return Translate(Code, 1, 0); }

void FreeAccountCodes()
{
    std::optional<QStringList> &table = Table();
    // One open row is enough to write the whole table, completed rows included; with none open the
    // file stays untouched. The reset below happens in either case, so the next run reads the file
    // again with the user's changes.
    if (table && table->join(QLatin1Char('\n')).contains(QStringLiteral("???"))) {
        TStringList lines;
        lines.SetLines(*table);
        StrngLst::SaveToFile(lines, MappingFileName(), true);
    }
    table.reset();
}

bool AnsiCommaDelimitedExportBooks()
{
    const TBooksCtl *books = BooksCtl();
    TStringList external;
    const QString externalName = GetExternalAccountCodes();
    if (QFileInfo(externalName).isFile())
        StrngLst::LoadFromFileExtended(external, externalName);
    QStringList rows{CommaDelimitedHeader()};
    // Starts at the third item of UniqueAccountCodes, as ForwardBookEntries does. Rows come out
    // grouped by account, in journal order within each.
    for (int u = 2; u < books->UniqueAccountCodes.Count(); ++u) {
        const QString code = books->UniqueAccountCodes[u];
        for (int i = 0; i < books->FormattedJournal.Count(); ++i) {
            const qint64 cents = StrToAmount(GetFormattedAmount(i));
            if (cents == InvalidAmount)
                continue;
            // Debits are positive and credits negative; an entry that touches neither side of this
            // account is passed over.
            qint64 posting = 0;
            if (GetFormattedCreditAccountCode(i) == code)
                posting = -cents;
            else if (GetFormattedDebitAccountCode(i) == code)
                posting = cents;
            else
                continue;
            const bool credit = GetFormattedCreditAccountCode(i) == code;
            const QString amount = AmountToPrint(posting);
            // The code goes through the "Accounts.Ext" list first, and its result through the
            // mapping table. The comma before or after the amount keeps six fields in each row: a
            // debit ends in "120.50," and a credit in ",-120.50".
            rows << ToExternalDate(YearToExternal(GetFormattedDate(i))) + QLatin1Char(',') +
                        GetFormattedReferenceCode(i) + QLatin1Char(',') +
                        ToCommaDelimitedString(GetFormattedDescription(i)) + QLatin1Char(',') +
                        ToExternalAccountCode(ExternalAccount(external, code)) + QLatin1Char(',') +
                        (credit ? QLatin1Char(',') + amount : amount + QLatin1Char(','));
        }
    }
    TStringList lines;
    lines.SetLines(rows);
    const bool saved = StrngLst::SaveToFile(lines, GetAnsiBookName(books->Year, books->Month), true);
    // Must follow the last translation: it writes out the rows added for codes met in this export.
    FreeAccountCodes();
    return saved;
}

bool AnsiCommaDelimitedImportBooks()
{
    const TBooksCtl *books = BooksCtl();
    TStringList csv;
    TStringList journal;
    const QString csvName = GetAnsiBookName(books->Year, books->Month);
    const QString bookName = GetBookName(books->Year, books->Month);
    if (!QFileInfo(csvName).isFile() || !StrngLst::LoadFromFileExtended(csv, csvName) || csv.IsEmpty())
        return false;
    // A month without books starts from an empty journal, but books that exist and cannot be read
    // stop the import, since the save at the end would replace them with the imported block alone.
    if (QFileInfo(bookName).isFile() && !StrngLst::LoadFromFileExtended(journal, bookName))
        return false;
    const QString header = csv[0];
    QStringList entries;
    bool invalid = false;
    qint64 total = 0;
    for (int i = 1; i < csv.Count(); ++i) {
        const QString row = csv[i];
        const QString account = ToInternalAccountCode(GetField(header, row, QStringLiteral("Account No")));
        const QString date = ToInternalDate(GetField(header, row, QStringLiteral("Date")));
        const QString debit = GetField(header, row, QStringLiteral("Debit"));
        QString reference = GetField(header, row, QStringLiteral("Reference Code"));
        if (reference.isEmpty())
            reference = QStringLiteral("AJE");
        QString amount;
        QString accountField;
        // A filled debit field decides the side. A credit loses its minus sign because the "c"
        // before the account already carries the direction.
        if (!debit.isEmpty()) {
            amount = debit;
            accountField = QLatin1Char('d') + account;
        } else {
            amount = GetField(header, row, QStringLiteral("Credit")).remove(QLatin1Char('-'));
            accountField = QLatin1Char('c') + account;
        }
        // Thousands separators go: a quoted 1,234.50 is read as 1234.50.
        amount.remove(QLatin1Char(','));
        // Counted as the extraction reads it: "12" is twelve dollars.
        const qint64 cents = StrToAmountAddCents(amount);
        if (cents == InvalidAmount) {
            IOLib::SignalContinue(QStringLiteral("Invalid Import Entry Amount=") + amount + QStringLiteral(" <") + row +
                                  QLatin1Char('>'));
            // The loop goes on, so each bad row is signalled in one run, though nothing will be
            // saved.
            invalid = true;
            continue;
        }
        // The row 01/05/02,101,"Hay, straw",A-1000,120.50, becomes "020105 dA-1000 120.50 101 Hay,
        // straw" when the account maps to itself.
        entries << date + QLatin1Char(' ') + accountField + QLatin1Char(' ') + amount + QLatin1Char(' ') + reference +
                       QLatin1Char(' ') + GetField(header, row, QStringLiteral("Name"));
        // Added as unsigned numbers, where an overflow wraps instead of being undefined.
        total = qint64(quint64(total) + quint64(cents));
    }
    // Comes before the checks so that codes new to the table reach its file even when the import
    // is refused.
    FreeAccountCodes();
    // A file with a header alone ends here with a total of zero, so entries.first() below has an
    // entry to read.
    if (invalid || total <= 0)
        return false;
    const QString key = ImportKey();
    BkINet::DeleteInternetData(journal, key);
    // Dated, so that the block may open a month's books.
    journal.Add(entries.first().left(6) + QStringLiteral(" aa  0 * InternetStart ") + key);
    journal.AddStrings(BkINet::WithoutMarkers(entries));
    journal.Add(QStringLiteral("ll 0/0 AJE Force Batch Balance"));
    // The total adds debits and credits alike: 120.50 on each side makes 241.00.
    journal.Add(QStringLiteral("aa ") + AmountToPrint(total) + QStringLiteral(" ckp 1/1"));
    journal.Add(QStringLiteral("aa  0 * InternetEnd ") + key);
    return StrngLst::SaveToFile(journal, bookName, true);
}

} // namespace BKAnsi
