/*
 * Turns a month's book file into a sorted journal of formatted entries and checks it on the way.
 * ExtractBooks loads the book and passes its entries to FormatItem, which carries the date, the
 * batch total and the split totals from line to line through reference parameters; the tax lines
 * are then added, the whole is sorted and the account codes are collected. Problems go to
 * ErrorLog, which keeps them in the module state with a journal position, and their texts enter
 * the journal after the loop. The data lives in the BooksCtl object, so without one nothing is
 * extracted.
 */
#include "bookkeeping/Bkxtrct.h"

#include "bookkeeping/BKCheque.h"
#include "bookkeeping/BKReconl.h"
#include "bookkeeping/BkExOpt.h"
#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"
#include "core/DllMisc.h"
#include "core/StrPos.h"
#include "core/StrngLstFiles.h"
#include "core/UniCode.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <array>

using namespace StrPos;
using namespace BkRtns;

namespace Bkxtrct {

namespace {

// Lasts between calls, so ExtractBooks resets it for each run. The flag gst turns true at the
// first entry that carries tax; from then on an entry on a taxable account without a "/" part is
// reported.
struct TModuleState {
    QList<TErrorRec> errors;
    bool checkMode = false;
    bool gst = false;
};

TModuleState &State()
{
    static TModuleState state;
    return state;
}

bool IsDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Wrapping sums: a user's file may hold amounts whose total passes 64 bits;
// the balance rules then see a wrong total, never undefined behaviour.
qint64 Add(qint64 a, qint64 b) { return qint64(quint64(a) + quint64(b)); }
// Subtracts unsigned so that the difference wraps like the sums in Add. The lowest 64-bit value
// has no positive counterpart and comes back negative.
qint64 AbsDifference(qint64 a, qint64 b)
{
    const qint64 d = qint64(quint64(a) - quint64(b));
    return d < 0 ? qint64(quint64(0) - quint64(d)) : d;
}

struct TShape {
    const char *shape;
    const char *layout;
};

// Tried in this order. Digits 1-8 take that character of the token padded to
// eight, 9 gives "1" and 0 gives "0". "a9a99" gives its second code the
// division 0 like every other two-digit account ("e3a45" is a450).
constexpr std::array<TShape, 15> Shapes = {{
    {"aa999", "10902345"},   {"a99a", "12304090"},    {"aa", "10902090"},     {"aa99", "10902340"},
    {"a99a99", "12304560"},  {"a999a", "12345090"},   {"a99a999", "12304567"}, {"a999a99", "12345670"},
    {"a999a999", "12345678"}, {"a9a", "10923090"},    {"a9a9", "10923094"},   {"a9a99", "10923450"},
    {"a9a999", "10923456"},  {"a99a9", "12304095"},   {"a999a9", "12345096"},
}};

// Reduces a token to its pattern: digits become 9 and the six type letters become "a", so "e45a"
// gives "a99a". Other characters stay as they are, and such a token then matches no row of Shapes.
QString ShapeOf(const QString &token)
{
    QString shape = token;
    for (QChar &c : shape) {
        if (c >= u'0' && c <= u'9')
            c = u'9';
        else if (QStringLiteral("aelrdc").contains(c))
            c = u'a';
    }
    return shape;
}

// The control line that closes the brought-forward block ("020201 aa
// 3264.20 BTD -END-").
bool IsForwardControlLine(const QString &line)
{
    return line.endsWith(QLatin1String(" BTD -END-"));
}

bool IsCapitalOrPseudo(const QString &code)
{
    const QString type = BkFil::GetAccountType(code);
    return type == QLatin1String("c") || type == QLatin1String("d");
}

QString QuoteDescription(const QString &text)
{
    QString inner = text;
    // An inner quote would end the quoted description early, so it becomes a typographic
    // apostrophe.
    inner.replace(QLatin1Char('"'), QChar(0x2019));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString LineNumber(int lineNo) { return QStringLiteral("%1").arg(lineNo, 5, 10, QLatin1Char('0')); }

// Keeps the field order of an ordinary entry (date, debit, credit, amount, reference), so that
// ReplaceReference finds the reference as token 5 here as well. The prefix is the one of the entry
// the tax belongs to, which keeps the two together when sorted.
QString TaxLine(const QString &prefix, const QString &debit, const QString &credit, qint64 tax,
                const QString &reference, const QString &description)
{
    QString line = prefix + QLatin1Char(' ') + debit + QLatin1Char(' ') + credit + QLatin1Char(' ') + AmountToStr(tax);
    if (!reference.isEmpty())
        line += QLatin1Char(' ') + reference;
    if (!description.isEmpty())
        line += QLatin1Char(' ') + QuoteDescription(QStringLiteral("GST ") + description);
    return line;
}

bool IsDateInCurrentYear(const QString &date, const QString &from, const QString &to, int index)
{
    if (QString::compare(from, date) <= 0 && QString::compare(date, to) <= 0)
        return true;
    ErrorLog(index, ecDateOutsideOfCurrentYear, YearToExternal(date));
    return false;
}

// A batch is closed by an entry from the bank to itself that carries the
// batch's total.
bool BatchCheck(const QString &debit, const QString &credit, qint64 amount, qint64 &batch, int index)
{
    if (debit != QLatin1String("a010") || credit != QLatin1String("a010")) {
        batch = Add(batch, amount);
        return true;
    }
    // The total starts again even when the check fails, so one bad batch does not make the next
    // one fail. Entries of 100.00 and 50.00 need a closing entry of 150.00.
    const qint64 total = batch;
    batch = 0;
    if (amount == total)
        return true;
    ErrorLog(index, ecBatchNotBalanced,
             QStringLiteral("\r\n*** Error Correct Batch Balance: ") + AmountToPrint(total) +
                 QStringLiteral("\r\n*** Error Incorrect Balance:     ") + AmountToPrint(amount) +
                 QStringLiteral("\r\n*** Error Difference:            ") + AmountToPrint(AbsDifference(amount, total)));
    return false;
}

void CreditsDebitsError(int index, qint64 &credits, qint64 &debits)
{
    ErrorLog(index, ecCreditsDebitsNotBalanced,
             QStringLiteral("\r\n*** Error  Credits: ") + AmountToPrint(credits) + QStringLiteral(" Debits: ") +
                 AmountToPrint(debits) + QStringLiteral(" Difference: ") +
                 AmountToPrint(AbsDifference(credits, debits)));
    credits = 0;
    debits = 0;
}

// A split entry is written as capital ("c010") and pseudo-account ("d010")
// halves that must balance before any other entry.
bool CreditsDebitsCheck(const QString &debit, const QString &credit, qint64 amount, qint64 &credits,
                        qint64 &debits, int index)
{
    const bool creditHalf = debit == QLatin1String("c010");
    const bool debitHalf = credit == QLatin1String("d010");
    if (creditHalf)
        credits = Add(credits, amount);
    if (debitHalf)
        debits = Add(debits, amount);
    // While halves are being read an inequality is normal and passes. With 300.00 against "c010",
    // then 100.00 and 200.00 against "d010", the totals run 300/0, 300/100 and 300/300, and the
    // last step clears both. Any other entry that arrives between them is an error.
    if (creditHalf || debitHalf) {
        if (credits == debits)
            credits = debits = 0;
        return true;
    }
    if (credits == debits)
        return true;
    CreditsDebitsError(index, credits, debits);
    return false;
}

// The book-file line with its first "##" replaced by the cheque number.
QString ReplacePlaceholder(const QString &line, const QString &reference, const QString &number)
{
    // The raw book line may be spaced in any way, so the place is found by the "##" itself and not
    // by counting tokens; as many characters as the reference has are replaced.
    const int at = Pos(QStringLiteral("##"), line);
    if (at == 0)
        return line;
    return Copy(line, 1, at - 1) + number + CopyFrom(line, at + Length(reference));
}

// The reference (token 5) of a formatted or tax line replaced.
QString ReplaceReference(const QString &line, const QString &number)
{
    if (line.isEmpty())
        return line;
    // Looks at the token position and not at the first "##", so that a "##" within the description
    // is left alone.
    const int at = DllMisc::TokenPos(line, 5);
    const QString reference = DllMisc::Token(line, 5);
    if (at == 0 || !reference.contains(QLatin1String("##")))
        return line;
    return Copy(line, 1, at - 1) + number + CopyFrom(line, at + Length(reference));
}

// Cheque numbers run from 1 to 9999 and start again.
int NextCheque(int number) { return number >= 9999 ? 1 : number + 1; }

void InsertErrorLines(TStringList &journal)
{
    const QList<TErrorRec> &errors = State().errors;
    // Goes from the last error to the first, because an insertion shifts the lines below it and
    // would spoil the positions still to be used. The lines of one message are inserted backwards
    // at the same place, which leaves them in reading order.
    for (int e = int(errors.size()) - 1; e >= 0; --e) {
        const QStringList lines = errors[e].ErrorMessage.split(QStringLiteral("\r\n"));
        const int at = std::clamp(errors[e].ErrorIndex, 0, journal.Count());
        for (int k = int(lines.size()) - 1; k >= 0; --k)
            journal.Insert(at, TrimRight(lines[k]));
    }
}

} // namespace

const QList<TErrorRec> &Errors() { return State().errors; }

QString ErrorText(TErrorCode Code)
{
    // Indexed by the error code, so the order must follow TErrorCode; the first, empty text
    // belongs to the code for no error.
    static const char *const texts[] = {"",
                                        "Invalid Date Format",
                                        "Unknown Account Format ",
                                        "Invalid Account Code",
                                        "Invalid Division Number",
                                        "Invalid Amount",
                                        "Missing GST of Amuont",
                                        "Missing GST Expense Entry",
                                        "Previous Batch not Balanced",
                                        "Previous Credits/Debits not Balanced",
                                        "Date Outside of Current Year",
                                        "Vendor not found",
                                        "Invalid GST amount"};
    return Code >= 0 && Code <= ecGSTInvalidAmount ? QString::fromLatin1(texts[Code]) : QString();
}

void ErrorLog(int Index, TErrorCode Code, const QString &Detail)
{
    TErrorRec record;
    record.ErrorMessage = Trim(QStringLiteral("*** Error ") + ErrorText(Code) + QLatin1Char(' ') + Detail);
    record.ErrorCode = Code;
    record.ErrorIndex = Index;
    State().errors.append(record);
    if (TBooksCtl *books = BooksCtl())
        ++books->ErrorCnt;
}


QString DeleteFirstToken(const QString &Line)
{
    const int blank = Pos(QStringLiteral(" "), Line);
    return blank == 0 ? QString() : Trim(CopyFrom(Line, blank));
}

QString FormatDate(const QString &Token, const QString &Date)
{
    if (!IsDigits(Token) || Token.size() > 6)
        return QString();
    const QString date = Date.size() == 6 ? Date : QStringLiteral("790101");
    // The token replaces the right-hand digits of the date before it: "15" after "020301" gives
    // "020315", and "0415" gives "020415". A token of six digits replaces it whole.
    const QString result = date.left(6 - Token.size()) + Token;
    const int month = GetMonth(result).toInt();
    const int day = GetDay(result).toInt();
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return QString();
    return result;
}

bool IsGSTAccountCode(const QString &Code)
{
    const QString type = BkFil::GetAccountType(Code);
    if (type == QLatin1String("e") || type == QLatin1String("r"))
        return true;
    // Codes are compared as text, so the asset "a150" is taxable and "a010" is not.
    return type == QLatin1String("a") && QString::compare(Code, QStringLiteral("a140")) > 0;
}

int FormatAccountCodes(const QString &Token, QString &Debit, QString &Credit)
{
    Debit.clear();
    Credit.clear();
    // The type letter "i" is accepted as another way to write "r"; this has to come before
    // ShapeOf, which does not know "i".
    const QString token = UniCode::ToLower(Token).replace(QLatin1Char('i'), QLatin1Char('r'));
    const QString shape = ShapeOf(token);
    const TShape *found = nullptr;
    for (const TShape &row : Shapes)
        if (shape == QLatin1String(row.shape)) {
            found = &row;
            break;
        }
    if (!found)
        return ecUnknownAccountFormat;
    // The longest shape has eight characters, so with this padding the digits 1 to 8 of a layout
    // stay within the string. For "e3a45" the layout "10923450" gives "e013" and "a450".
    const QString padded = token.leftJustified(8, QLatin1Char(' '));
    QString codes;
    for (const char *t = found->layout; *t; ++t) {
        if (*t == '9')
            codes += QLatin1Char('1');
        else if (*t == '0')
            codes += QLatin1Char('0');
        else
            codes += padded[*t - '1'];
    }
    Debit = codes.left(4);
    Credit = codes.mid(4, 4);
    // Two codes of these types are accepted here without the account and division checks below.
    if (IsCapitalOrPseudo(Debit) && IsCapitalOrPseudo(Credit))
        return ecUndefined;
    // The pseudo-account is moved to the credit side, since CreditsDebitsCheck looks for "d010"
    // there.
    if (BkFil::GetAccountType(Debit) == QLatin1String("d"))
        std::swap(Debit, Credit);
    const TBooksCtl *books = BooksCtl();
    if (!books || !books->IsValidAccountCode(Debit)) {
        Debit.clear();
        return ecInvalidAccountCode;
    }
    if (!books->IsValidAccountCode(Credit)) {
        Credit.clear();
        return ecInvalidAccountCode;
    }
    // A code whose division is a digit is handed back although the division is refused; one
    // without a digit there is cleared.
    for (QString *code : {&Debit, &Credit})
        if (!books->IsValidDivision(*code)) {
            const QChar division = BkFil::GetDivisionCode(*code);
            if (division < u'0' || division > u'9')
                code->clear();
            return ecInvalidDivisionNumber;
        }
    return ecUndefined;
}

bool SelectItem(const QString &Debit, const QString &Credit, const QString &Reference, const QString &Date)
{
    const TBooksCtl *books = BooksCtl();
    if (!books)
        return true;
    const bool inRange =
        QString::compare(books->SelectFromDate, Date) <= 0 && QString::compare(Date, books->SelectToDate) <= 0;
    // Entries with a to-date reference pass whatever their date, but still have to meet the
    // division and account selections below.
    if (!inRange && !IsToDateReferenceCode(Reference))
        return false;
    for (const QString &code : {Debit, Credit}) {
        const QChar division = BkFil::GetDivisionCode(code);
        if (division >= u'0' && division <= u'9' && !books->SelectDivisions[size_t(division.unicode() - u'0')])
            return false;
    }
    // An account selection keeps the entries that touch one of its accounts.
    if (!books->SelectAccountCodes.isEmpty())
        return books->SelectAccountCodes.contains(BkFil::GetMajorCode(Debit)) ||
               books->SelectAccountCodes.contains(BkFil::GetMajorCode(Credit));
    return true;
}

QString FormatItem(QString Line, QString &Carried, int LineNo, qint64 &BatchTotal, qint64 &CreditTotal,
                   qint64 &DebitTotal, const QString &From, const QString &To, QString &DebitTax,
                   QString &CreditTax, bool FromOptions, const TStringList &Vendors)
{
    DebitTax.clear();
    CreditTax.clear();
    const QString before = Carried;
    // Error texts are inserted before this position, which puts them directly below the faulty
    // line.
    const int errorAt = LineNo + 1;

    QString newDate = Carried;
    const QString first = DllMisc::Token(Line, 1);
    if (IsDigits(first)) {
        newDate = FormatDate(first, Carried);
        GetFirstToken(Line);
    }
    // After an invalid date this is empty, so the following lines that bring no date are reported
    // as well, until one starts with a valid date. A shorter date is then completed from "790101".
    Carried = newDate;
    if (newDate.isEmpty()) {
        ErrorLog(errorAt, ecInvalidDateFormat, first);
        return QString();
    }
    const QString internalDate = YearToInternal(newDate);
    // Six characters of date, "^" and five digits of line number: sorting by this text keeps
    // entries of one day in book order. SortItems relies on these widths when it cuts the number
    // out.
    const QString prefix = internalDate + QLatin1Char('^') + LineNumber(LineNo);
    QString result = prefix;

    const QString accounts = GetFirstToken(Line);
    QString debit;
    QString credit;
    if (const int code = FormatAccountCodes(accounts, debit, credit); code != ecUndefined) {
        ErrorLog(errorAt, TErrorCode(code), accounts);
        return result;
    }
    result += QLatin1Char(' ') + debit + QLatin1Char(' ') + credit;

    const QString amountToken = GetFirstToken(Line);
    QString amountText = amountToken;
    qint64 tax = 0;
    // The tax follows the amount after a slash: "105.00/5.00" is an amount of 105.00 with 5.00 of
    // tax in it.
    if (const int slash = Pos(QStringLiteral("/"), amountToken); slash > 0) {
        const QString taxText = CopyFrom(amountToken, slash + 1);
        tax = StrToAmountAddCents(taxText);
        if (tax == InvalidAmount) {
            ErrorLog(errorAt, ecGSTInvalidAmount, taxText);
            // Set to zero after the message, so that the test for negative tax below does not
            // report the same entry again.
            tax = 0;
        }
        amountText = Copy(amountToken, 1, slash - 1);
    } else if (State().gst && (IsGSTAccountCode(debit) || IsGSTAccountCode(credit))) {
        ErrorLog(errorAt, ecMissingGSTExpenceEntry, amountToken);
    }
    const qint64 amount = amountText.isEmpty() ? InvalidAmount : StrToAmountAddCents(amountText);
    // From here on a failed check returns the part formatted so far. The error count is above zero
    // by then, which keeps ExtractBooks from reading fields out of it.
    if (amount == InvalidAmount || tax < 0) {
        ErrorLog(errorAt, ecInvalidAmount, amountToken);
        return result;
    }
    result += QLatin1Char(' ') + AmountToStr(amount);

    if (!BatchCheck(debit, credit, amount, BatchTotal, errorAt))
        return result;
    if (!CreditsDebitsCheck(debit, credit, amount, CreditTotal, DebitTotal, errorAt))
        return result;

    QString reference;
    {
        QString rest = Line;
        const QString token = GetFirstToken(rest);
        // A word of up to four characters is taken as the reference. A longer one, such as
        // "Hydro", belongs to the description, and "***" fills the field so that the later tokens
        // keep their places. With nothing left on the line the field is omitted.
        if (token.size() <= 4) {
            reference = token;
            Line = rest;
        } else {
            reference = QStringLiteral("***");
        }
        if (!reference.isEmpty())
            result += QLatin1Char(' ') + reference;
    }

    QString description = Trim(Line);
    if (description.endsWith(QLatin1Char('*')))
        description = TrimRight(description.left(description.size() - 1));
    QString taxDescription = description;
    if (!description.isEmpty()) {
        result += QLatin1Char(' ') + QuoteDescription(description);
        if (const int slashes = Pos(QStringLiteral("//"), description); slashes > 0) {
            const QString payTo = Trim(CopyFrom(description, slashes + 2));
            if (payTo.startsWith(QLatin1Char('#')) && BKCheque::FindVendor(payTo, Vendors) < 0)
                ErrorLog(errorAt, ecVendorNotFound, payTo);
            // The tax line gets the text before the payee: "Rent//#12" is described there as "GST
            // Rent".
            taxDescription = Trim(Copy(description, 1, slashes - 1));
        }
    }

    if (tax > 0) {
        State().gst = true;
        const QString account = QStringLiteral("l91");
        // The tax is moved from the taxable account to "l91" of the same division. For 105.00/5.00
        // with debit "e450" and credit "a010" the extra line debits "l910" and credits "e450" with
        // 5.00, which leaves 100.00 on "e450".
        if (IsGSTAccountCode(debit))
            DebitTax = TaxLine(prefix, account + BkFil::GetDivisionCode(debit), debit, tax, reference, taxDescription);
        if (IsGSTAccountCode(credit))
            CreditTax = TaxLine(prefix, credit, account + BkFil::GetDivisionCode(credit), tax, reference, taxDescription);
    }

    // Entries are dropped only now, after the batch and split checks, so the totals cover the
    // whole book whatever is selected. A closing batch entry has the same account on both sides
    // and goes here too.
    if (debit == credit || !SelectItem(debit, credit, reference, internalDate)) {
        result.clear();
        DebitTax.clear();
        CreditTax.clear();
    }

    // A date outside the year is not carried on: the next line without a date takes the one that
    // held before this entry.
    if (!IsToDateReferenceCode(reference) && !FromOptions &&
        !IsDateInCurrentYear(internalDate, From, To, errorAt))
        Carried = before;
    return result;
}

void SortItems()
{
    TBooksCtl *books = BooksCtl();
    if (!books)
        return;
    QStringList lines = books->FormattedJournal.ToQStringList();
    std::stable_sort(lines.begin(), lines.end(), [](const QString &a, const QString &b) { return QString::compare(a, b) < 0; });
    QStringList kept;
    kept.reserve(lines.size());
    for (QString line : lines) {
        // Cuts out "^" and the five digits, so "020315^00012 e450" becomes "020315 e450". Empty
        // lines, left by entries that were not selected or had no valid date, are dropped below.
        if (line.size() >= 12 && line[6] == u'^')
            line.remove(6, 6);
        if (!line.isEmpty())
            kept << line;
    }
    books->FormattedJournal.SetLines(kept);
}

void GetUniqueAccountCodes()
{
    TBooksCtl *books = BooksCtl();
    if (!books)
        return;
    // The statements list capital first, then the pseudo-account, assets,
    // liabilities, revenue and expenses: the type letters mapped so that an
    // ordinal sort gives that order.
    auto toKey = [](QString code) {
        // Turns "e450" into "z450", "c010" into "+010" and "d010" into "-010". In an ordinal sort
        // "+" comes before "-" and both before the letters. No code may contain these marks
        // itself, or fromKey would not restore it.
        return code.replace(QLatin1Char('e'), QLatin1Char('z')).replace(QLatin1Char('c'), QLatin1Char('+')).replace(
            QLatin1Char('d'), QLatin1Char('-'));
    };
    auto fromKey = [](QString code) {
        return code.replace(QLatin1Char('z'), QLatin1Char('e')).replace(QLatin1Char('+'), QLatin1Char('c')).replace(
            QLatin1Char('-'), QLatin1Char('d'));
    };
    // A month holds thousands of entries over a few dozen accounts: the
    // codes are made distinct before they are sorted.
    QSet<QString> distinct{QStringLiteral("c010"), QStringLiteral("d010")};
    for (int i = 0; i < books->FormattedJournal.Count(); ++i) {
        distinct.insert(GetFormattedCreditAccountCode(i));
        distinct.insert(GetFormattedDebitAccountCode(i));
    }
    QStringList codes;
    codes.reserve(distinct.size());
    for (const QString &code : distinct)
        codes << toKey(code);
    std::sort(codes.begin(), codes.end(), [](const QString &a, const QString &b) { return QString::compare(a, b) < 0; });
    QStringList result;
    for (const QString &code : codes)
        if (!code.isEmpty())
            result << fromKey(code);
    books->UniqueAccountCodes.SetLines(result);
}

bool ExtractBooks(QStringList &FileNames, bool CheckMode, bool FromOptions, bool &MissingCheque)
{
    TModuleState &state = State();
    MissingCheque = false;
    state.checkMode = CheckMode;
    state.gst = false;
    FileNames.clear();
    TBooksCtl *books = BooksCtl();
    if (!books)
        return false;
    // Cleared before the book is looked for, so a missing month does not leave the entries of the
    // last one behind.
    books->FormattedJournal.Clear();
    books->UniqueAccountCodes.Clear();

    const QString bookName = GetBookName(books->Year, books->Month);
    if (!QFileInfo(bookName).isFile() || !StrngLst::LoadFromFileExtended(books->Journal, bookName))
        return false;
    if (DeleteErrorCodes(books->Journal))
        StrngLst::SaveToFile(books->Journal, bookName, true);

    QString from;
    QString to;
    BkExOpt::GetDateRangeForCurrentYear(from, to);
    QString carried = QStringLiteral("790101");
    books->ErrorCnt = 0;
    qint64 batch = 0;
    qint64 credits = 0;
    qint64 debits = 0;
    state.errors.clear();
    TStringList vendors;
    const QString vendorFile = GetVendorControlFile();
    if (QFileInfo(vendorFile).isFile())
        StrngLst::LoadFromFileExtended(vendors, vendorFile);

    QStringList taxLines;
    bool bookChanged = false;
    bool forwardBlockRead = false;
    // The loop replaces lines but inserts none, so i stays the position of the line in Journal;
    // the error positions and the line numbers in the prefix depend on it.
    const int count = books->Journal.Count();
    for (int i = 0; i < count; ++i) {
        const QString line = RemoveSpaces(books->Journal[i]);
        if (IsCommentLine(line)) {
            // A comment line also ends a split entry: halves that do not balance by then are
            // reported above it, and both totals start again from zero.
            if (credits != debits)
                CreditsDebitsError(i, credits, debits);
            continue;
        }
        // The block Roll Forward writes at the top of the month holds
        // balances, not split entries: its single-sided lines differ by what
        // is not carried (the capital of an opening written against "c"), and
        // its control line checks the block by its total instead.
        if (!forwardBlockRead && IsForwardControlLine(line)) {
            forwardBlockRead = true;
            credits = debits = 0;
        }
        QString debitTax;
        QString creditTax;
        QString formatted = FormatItem(line, carried, i, batch, credits, debits, from, to, debitTax, creditTax,
                                       FromOptions, vendors);
        const int index = books->FormattedJournal.Add(formatted);
        // Cheque numbers are given out only until the first error of the run. Numbers assigned
        // before it stay and are saved with the book.
        if (books->ErrorCnt == 0 && !formatted.isEmpty()) {
            // Date, debit, credit, amount and reference hold no blank.
            const QStringList fields = formatted.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const QString reference = fields.value(4);
            const bool onBank = fields.value(2) == QLatin1String("a010");
            // A number typed by the user raises the counter, so a later "##" continues above it:
            // after 120 the next one is 121. A reference such as "12a" converts to 0 and changes
            // nothing.
            if (onBank && UniCode::IsNumber(At(reference, 1)))
                books->NextChequeNumberAvailable = std::max(books->NextChequeNumberAvailable, reference.toInt());
            if (reference.contains(QLatin1String("##"))) {
                // Only an entry that credits the bank account takes a new number. A "##" on
                // another account gets the number last used, so lines that belong to the same
                // cheque share it.
                if (onBank) {
                    books->NextChequeNumberAvailable = NextCheque(books->NextChequeNumberAvailable);
                    books->ChequeControl.Add(FormatChequeNumber(books->NextChequeNumberAvailable));
                }
                const QString number = FormatChequeNumber(books->NextChequeNumberAvailable);
                books->Journal.Put(i, ReplacePlaceholder(books->Journal[i], reference, number));
                formatted = ReplaceReference(formatted, number);
                books->FormattedJournal.Put(index, formatted);
                debitTax = ReplaceReference(debitTax, number);
                creditTax = ReplaceReference(creditTax, number);
                bookChanged = true;
            }
        }
        if (!debitTax.isEmpty())
            taxLines << debitTax;
        if (!creditTax.isEmpty())
            taxLines << creditTax;
    }
    books->SaveChequeControlFile();
    if (bookChanged)
        StrngLst::SaveToFile(books->Journal, bookName, true);
    if (credits != debits)
        CreditsDebitsError(std::max(0, count - 1), credits, debits);

    // Added before the sort, because the shared prefix is what brings each tax line next to its
    // entry.
    books->FormattedJournal.AddStrings(taxLines);
    SortItems();

    if (!state.errors.isEmpty()) {
        // The messages always go into the journal in memory, but reach the book file only in check
        // mode. The error list is emptied afterwards, so a caller finds them in Journal and not
        // through Errors.
        InsertErrorLines(books->Journal);
        state.errors.clear();
        FileNames = QStringList{bookName};
        if (CheckMode)
            StrngLst::SaveToFile(books->Journal, bookName, true);
        // The extraction by option files keeps what a faulty month did
        // format; every other caller falls back to Check Entries.
        if (!FromOptions)
            books->FormattedJournal.Clear();
        return false;
    }
    GetUniqueAccountCodes();
    // Reached only when the month has no errors. The reconciliation fills FileNames and
    // MissingCheque; without check mode they stay empty and false.
    if (CheckMode)
        return BKReconl::ReconcileAccounts(FileNames, MissingCheque);
    return true;
}

} // namespace Bkxtrct
