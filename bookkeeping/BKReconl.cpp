/*
 * Checks bank statement files against the extracted books and prepares the next month's files. For
 * each statement, the carried block sets the opening balance and the items still open, the
 * statement figures clear those items or become new ones, and the book entries then clear the new
 * ones. What stays open goes with the totals into the next month's file, above the figures already
 * there. These steps share one TAccount and must run in this order, since matching depends on the
 * items read before. Errors are written into the files as lines and turn the result to false.
 */
#include "bookkeeping/BKReconl.h"

#include "bookkeeping/BKFrwd.h"
#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkMerge.h"
#include "bookkeeping/BkRtns.h"
#include "bookkeeping/BkSave.h"
#include "core/DllMisc.h"
#include "core/StrngLstFiles.h"
#include "platform/StringList.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace BkRtns;

namespace BKReconl {

namespace {

const QString EndMarker = QStringLiteral("* -END-");
// Reference of items read from the statement itself. An open one keeps it in the next month's
// file, where it returns as a carried item; the Carried flag then tells the two apart.
const QString Stmt = QStringLiteral("STMT");

// Sums wrap rather than overflow: a user's file may hold figures whose total
// passes 64 bits, which then shows as a balance error.
qint64 Plus(qint64 a, qint64 b) { return qint64(quint64(a) + quint64(b)); }
qint64 Minus(qint64 a) { return qint64(quint64(0) - quint64(a)); }
qint64 Abs(qint64 a) { return a < 0 ? Minus(a) : a; }

QString Right(qint64 cents, int width) { return PadLeft(AmountToPrint(cents), width); }

bool IsEndMarker(const QString &line) { return RemoveSpaces(line).startsWith(EndMarker); }

// A missing file reads as empty.
void Load(TStringList &lines, const QString &fileName)
{
    lines.Clear();
    if (QFileInfo(fileName).isFile())
        StrngLst::LoadFromFileExtended(lines, fileName);
    DeleteErrorCodes(lines);
}

// "- 12.50" typed with a blank is the deposit "-12.50".
QString JoinMinusSigns(const QString &line)
{
    // The lookahead leaves the digit or point in place and spares a dash before a word. "5 - 3"
    // becomes "5 -3", two figures, a withdrawal and a deposit.
    static const QRegularExpression minus(QStringLiteral("-[ \\t]+(?=[0-9.])"));
    return line.contains(minus) ? QString(line).replace(minus, QStringLiteral("-")) : line;
}

void JoinMinusSigns(TStringList &lines)
{
    for (int i = 0; i < lines.Count(); ++i)
        lines.Put(i, JoinMinusSigns(lines[i]));
}

// The statement as the user wrote it, with the error lines the reading
// inserted into its read form (minus signs joined): the reading only adds
// lines, so each line of the read form is either the next user line, read,
// or an inserted one.
void RestoreUserLines(const QStringList &written, TStringList &read)
{
    QStringList merged;
    qsizetype next = 0;
    // For the user line "- 5" the read form is "-5", perhaps followed by an error line. The first
    // equals the joined user line and is put back as written; the second matches nothing and
    // stays.
    for (int i = 0; i < read.Count(); ++i) {
        if (next < written.size() && read[i] == JoinMinusSigns(written[next]))
            merged << written[next++];
        else
            merged << read[i];
    }
    read.SetLines(merged);
}

// One figure waiting to be cleared: positive for a withdrawal, negative for a deposit. Carried
// items are cleared by statement figures, the others by book entries.
struct TItem {
    QString Reference;
    qint64 Amount = 0;
    bool Cleared = false;
    bool Carried = false;   // from last month's block
};

struct TAccount {
    QList<TItem> Items;
    qint64 Balance = 0;   // the statement's balance, negated
    int Errors = 0;
    qint64 BookCredits = 0;
    qint64 BookDebits = 0;   // subtracted: never positive
    qint64 OutCredits = 0;
    qint64 OutDebits = 0;
};

// The carried block up to "* -END-"; the index of the statement part's
// first line.
int ReadCarriedBlock(TStringList &lines, TAccount &account)
{
    int end = -1;
    for (int i = 0; i < lines.Count(); ++i)
        if (IsEndMarker(lines[i])) {
            end = i;
            break;
        }
    // Without an end marker, end is -1: nothing is read here and the whole file counts as the
    // statement part, from index 0.
    for (int i = 0; i < end; ++i) {
        const QString line = lines[i].trimmed();
        if (line.startsWith(QLatin1Char('='))) {
            const qint64 opening = StrToAmountAddCents(line.mid(1).trimmed());
            if (opening != InvalidAmount)
                account.Balance = Minus(opening);
            continue;
        }
        if (IsCommentLine(line))
            continue;
        const qint64 amount = StrToAmountAddCents(DllMisc::Token(line, 1));
        if (amount == InvalidAmount) {
            ++account.Errors;
            // The index moves onto the inserted line so that the loop steps over it, and end grows
            // because the marker has moved down by one.
            lines.Insert(++i, QStringLiteral("*** Error  Invalid Number ") + DllMisc::Token(line, 1));
            ++end;
            continue;
        }
        account.Items.append({DllMisc::Token(line, 2), amount, false, true});
    }
    return end + 1;
}

void ClearOrAdd(TAccount &account, qint64 amount)
{
    // One figure clears one item, so two equal cheques need two figures.
    for (TItem &item : account.Items)
        if (item.Carried && !item.Cleared && item.Amount == amount) {
            item.Cleared = true;
            return;
        }
    account.Items.append({Stmt, amount, false, false});
}

void ReadStatementPart(TStringList &lines, int first, TAccount &account)
{
    int line = first;
    int token = 0;
    for (;;) {
        const QString figure = GetNextNumber(lines, account.Errors, line, token);
        if (figure.isEmpty())
            return;
        if (figure != QLatin1String("=")) {
            // The balance is negated, so withdrawals are added: an opening 1000.00 is held as
            // -1000.00, a cheque of 200.00 makes it -800.00 and a deposit of -50.00 makes it
            // -850.00, a statement balance of 850.00.
            account.Balance = Plus(account.Balance, StrToAmountAddCents(figure));
            ClearOrAdd(account, StrToAmountAddCents(figure));
            continue;
        }
        const QString stated = GetNextNumber(lines, account.Errors, line, token);
        if (stated.isEmpty())
            return;
        if (stated == QLatin1String("="))
            continue;
        const qint64 balance = Minus(StrToAmountAddCents(stated));
        if (balance != account.Balance) {
            ++account.Errors;
            lines.Insert(line + 1, QStringLiteral("*** Error  Balance Error Correct Amount: ") +
                                       AmountToPrint(Minus(account.Balance)) + QStringLiteral(" Difference of ") +
                                       AmountToPrint(Abs(Plus(balance, Minus(account.Balance)))));
            // Steps onto the inserted line with a token number beyond its length, which makes
            // GetNextNumber go on to the line after it.
            ++line;
            token = 1 << 20;   // the error line is read
        }
        // The stated balance is taken over even when it differs, so one mistake is reported once
        // and not again at each later balance.
        account.Balance = balance;
    }
}

void MatchBookEntries(const QString &major, TAccount &account, TStringList &next)
{
    // Account codes are compared as strings: for the major code a01 the range runs from a010 to
    // a019.
    const QString low = major + QLatin1Char('0');
    const QString high = major + QLatin1Char('9');
    auto inRange = [&](const QString &code) { return code >= low && code <= high; };
    const TBooksCtl *books = BooksCtl();
    for (int i = 0; i < books->FormattedJournal.Count(); ++i) {
        const QString debit = GetFormattedDebitAccountCode(i);
        const QString credit = GetFormattedCreditAccountCode(i);
        const qint64 amount = StrToAmount(GetFormattedAmount(i));
        if (debit == credit || amount == 0 || amount == InvalidAmount)
            continue;
        int side = 0;
        if (inRange(debit)) {
            side = -1;
            account.BookDebits = Plus(account.BookDebits, Minus(amount));
        } else if (inRange(credit)) {
            side = 1;
            account.BookCredits = Plus(account.BookCredits, amount);
        } else {
            continue;
        }
        const QString reference = GetFormattedReferenceCode(i);
        // Balances brought forward count in the book sums above but stand for no single cheque or
        // deposit, so they are neither matched nor listed.
        if (IsToDateReferenceCode(reference))
            continue;
        // A statement figure is the entry's signed effect on the bank: a
        // cheque (a credit to the account) is a withdrawal, positive; a
        // deposit (a debit) is negative; a refund entered as a negative
        // cheque is a deposit. A deposit never clears a cheque's figure.
        const qint64 signedAmount = side > 0 ? amount : Minus(amount);
        bool cleared = false;
        // Each statement figure is used up by one entry. Carried items are passed over even when
        // their reference is STMT.
        for (TItem &item : account.Items)
            if (!item.Carried && !item.Cleared && item.Reference == Stmt && item.Amount == signedAmount) {
                item.Cleared = true;
                cleared = true;
                break;
            }
        if (cleared)
            continue;
        next.Add(Right(signedAmount, 14) + QLatin1Char(' ') + reference);
        if (side > 0)
            account.OutCredits = Plus(account.OutCredits, signedAmount);
        else
            account.OutDebits = Plus(account.OutDebits, signedAmount);
    }
}

void WriteRemainingItems(TAccount &account, TStringList &next)
{
    for (const TItem &item : account.Items) {
        if (item.Cleared || item.Amount == 0)
            continue;
        next.Add(Right(item.Amount, 13) + QLatin1Char(' ') + item.Reference +
                 (item.Carried ? QStringLiteral(" * Last Month Entry") : QString()));
        if (item.Amount > 0)
            account.OutCredits = Plus(account.OutCredits, item.Amount);
        else
            account.OutDebits = Plus(account.OutDebits, item.Amount);
    }
}

} // namespace

QString GetNextNumber(TStringList &Lines, int &ErrorCount, int &LineIndex, int &TokenIndex)
{
    while (LineIndex < Lines.Count()) {
        ++TokenIndex;
        const QString token = TokenIndex <= Lines[LineIndex].size() ? DllMisc::Token(Lines[LineIndex], TokenIndex)
                                                                    : QString();
        if (token.isEmpty() || token.startsWith(QLatin1Char('*'))) {
            ++LineIndex;
            TokenIndex = 0;
            continue;
        }
        if (token == QLatin1String("="))
            return token;
        if (StrToAmountAddCents(token) == InvalidAmount) {
            ++ErrorCount;
            Lines.Insert(LineIndex + 1, QStringLiteral("*** Error  Invalid Number ") + token);
            // Jumping to the end stops the reading at the first bad figure: this call and the next
            // ones return an empty string.
            LineIndex = Lines.Count();
            TokenIndex = 0;
            return QString();
        }
        return token;
    }
    return QString();
}

bool ReconcileAccount(const QString &Account, QStringList &FileNames, const QString &StatementPath)
{
    TBooksCtl *books = BooksCtl();
    const QString nextDate = BKFrwd::GetForwardDate(books->NumericYear + books->NumericMonth + QStringLiteral("01"));
    const QString nextPath = GetStatementName(GetYear(nextDate), GetMonth(nextDate), Account);
    const QString major = BkFil::GetMajorCode(Account);

    TStringList kept;
    Load(kept, nextPath);
    QString unused;
    // The kept lines go back below the new end marker, so the last run's carried block must be out
    // of them, or a second run would stack two.
    BkMerge::PurgeEntries(kept, QStringLiteral("-END-"), unused);
    TStringList current;
    Load(current, StatementPath);
    // Taken before the minus signs are joined, as RestoreUserLines needs the original wording.
    const QStringList written = current.ToQStringList();
    JoinMinusSigns(current);

    TAccount account;
    const int first = ReadCarriedBlock(current, account);
    ReadStatementPart(current, first, account);

    TStringList next;
    MatchBookEntries(major, account, next);
    WriteRemainingItems(account, next);
    const qint64 statementBalance = Minus(account.Balance);
    next.Add(QStringLiteral("=") + Right(statementBalance, 13));
    if (account.Errors != 0)
        FileNames << StatementPath;

    // A statement balance of 800.00 with a deposit of 50.00 and a cheque of 200.00 still open
    // gives a total of 850.00 and a closing balance of 650.00, which the books must show too.
    const qint64 deposits = Minus(account.OutDebits);
    const qint64 total = Plus(statementBalance, deposits);
    const qint64 closing = Plus(total, Minus(account.OutCredits));
    // Debits count up the account, credits down it.
    const qint64 bookBalance = Plus(Minus(account.BookDebits), Minus(account.BookCredits));
    next.Add(QStringLiteral("* Statement Balance ") + Right(statementBalance, 13));
    next.Add(QStringLiteral("* Sum of Deposits   ") + Right(deposits, 13));
    next.Add(QStringLiteral("* Statement Total   ") + Right(total, 13));
    next.Add(QStringLiteral("* Sum of Withdrawals") + Right(account.OutCredits, 13));
    next.Add(QStringLiteral("* Closing   Balance ") + Right(closing, 13));
    next.Add(QStringLiteral("* Book      Balance ") + Right(bookBalance, 13));
    if (closing != bookBalance) {
        ++account.Errors;
        FileNames << nextPath;
        const qint64 difference = Abs(Plus(closing, Minus(bookBalance)));
        next.Add(QStringLiteral("*** Error  Balance Error: ") + AmountToPrint(difference));
        // An amount on the wrong side moves the balance by twice itself. A cheque of 30.00 booked
        // as a deposit leaves a difference of 60.00, and half of it is the amount to look for.
        next.Add(QStringLiteral("*** Error Item may be written at r44a instead of ar44; Amount: ") +
                 AmountToPrint(difference / 2));
    }
    next.Add(EndMarker);
    next.AddStrings(kept);
    RestoreUserLines(written, current);
    // Next month's carried block and this month's error lines belong
    // together: both are saved or neither.
    if (!BkSave::SaveTogether({{&next, nextPath}, {&current, StatementPath}})) {
        if (!FileNames.contains(StatementPath))
            FileNames << StatementPath;
        return false;
    }
    // Both files have been saved even when errors were found, as they carry the error lines; the
    // result and FileNames report them.
    return account.Errors == 0;
}

bool ReconcileAccounts(QStringList &FileNames, bool &MissingChequeError)
{
    Q_UNUSED(MissingChequeError);
    const TBooksCtl *books = BooksCtl();
    if (!books)
        return true;
    QStringList statements;
    const QString bank = GetStatementName(books->Year, books->Month, QStringLiteral("a010"));
    if (QFileInfo(bank).isFile())
        statements << bank;
    const QString pattern = QFileInfo(GetStatementName(books->Year, books->Month, QStringLiteral("????"))).fileName();
    // Each question mark stands for one character, so this finds the period's statements of
    // four-character account codes.
    for (const QString &name : QDir(books->Path).entryList({pattern}, QDir::Files, QDir::Name))
        statements << books->Path + name;
    bool reconciled = true;
    for (const QString &statement : statements) {
        const QString account = GetAccountCodeFromFileName(QFileInfo(statement).fileName());
        // A failed account does not stop the others.
        if (!ReconcileAccount(account, FileNames, statement))
            reconciled = false;
    }
    return reconciled;
}

} // namespace BKReconl
