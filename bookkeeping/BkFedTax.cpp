/*
 * Turns the extracted journal into the printed lines of a tax form. PrintTaxStatement has
 * PrintTaxSetup reduce the journal to one total per account, then walks the control file from top
 * to bottom. EvaluateLine works out each formula through ComputeAmount and stores results in
 * variables that later lines read, so the order of the control file matters. Records and variables
 * live in one static state that the setup must refresh before a statement. The use counts gathered
 * during evaluation feed the closing check for accounts that no line took.
 */
#include "bookkeeping/BkFedTax.h"

#include "bookkeeping/BKPrint.h"
#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"
#include "core/DllMisc.h"
#include "core/StrngLstFiles.h"
#include "platform/StringList.h"
#include "bookkeeping/MailRtns.h"

#include <QFileInfo>

#include <array>

using namespace BkRtns;

namespace BkFedTax {

namespace {

// Used counts how many formula operands matched the account over the whole control file, not how
// many journal entries it has.
struct TTaxRecord {
    int Used = 0;
    QString AccountCode;
    qint64 Amount = 0;
};

struct TState {
    QList<TTaxRecord> Records;
    // Slot 0 stays unused, because ComputeVariableIndex returns 0 for a name that is no variable.
    std::array<qint64, 7> Variables{};   // 1..6
};

TState &State()
{
    static TState state;
    return state;
}

// The sum goes through unsigned arithmetic so that an overflow wraps around; signed overflow would
// be undefined behaviour.
qint64 Plus(qint64 a, qint64 b) { return qint64(quint64(a) + quint64(b)); }
qint64 Minus(qint64 a) { return qint64(quint64(0) - quint64(a)); }

void PrintUndefined(const QString &taxCode, const QString &token)
{
    BKPrint::PrintLine(QStringLiteral("??? TaxCode: ") + taxCode + QStringLiteral(" Undefined account code ") + token);
}

// The value of an operand: a variable, or the records of an account code.
qint64 ComputeAmount(const QString &Operand, const QString &TaxCode)
{
    TState &state = State();
    // Variables are tried before account codes. The match is by case, so "R" is a variable while
    // "r" goes on to the account check.
    if (const int index = ComputeVariableIndex(Operand))
        return state.Variables[size_t(index)];
    const TBooksCtl *books = BooksCtl();
    if (!books->IsValidAccountCode(Operand)) {
        PrintUndefined(TaxCode, Operand);
        return 0;
    }
    qint64 sum = 0;
    // The operand matches as a prefix: "r10" adds up "r100" and "r102", while "r102" takes that
    // one account. Each match raises Used, which the closing check of PrintTaxStatement relies on.
    for (TTaxRecord &record : state.Records)
        if (record.AccountCode.startsWith(Operand, Qt::CaseInsensitive)) {
            ++record.Used;
            sum = Plus(sum, record.Amount);
        }
    return sum;
}

// One line of the control file: its total, and false for an undefined
// variable.
bool EvaluateLine(const QString &line, const QString &taxCode, qint64 &total)
{
    TState &state = State();
    bool defined = true;
    // The mode holds until the next sign, so one "-" covers all operands after it: with R = 500,
    // e01 = 100 and e02 = 50, "R - e01 e02" gives 500 - 100 - 50 = 350.
    QChar mode = u'+';
    total = 0;
    // The formula starts at token 3, after the line's code and text, and ends at the first empty
    // token.
    for (int n = 3;; ++n) {
        const QString token = DllMisc::Token(line, n);
        if (token.isEmpty())
            break;
        if (token == QLatin1String("+") || token == QLatin1String("-") || token == QLatin1String("=")) {
            mode = token[0];
            continue;
        }
        if (mode == u'=') {
            if (const int index = ComputeVariableIndex(token)) {
                // The total is added to the variable and does not replace it: two lines of 100 and
                // 50 that both end in "= R" leave 150 in R. Only PrintTaxSetup sets the variables
                // back to 0.
                state.Variables[size_t(index)] = Plus(state.Variables[size_t(index)], total);
            } else {
                PrintUndefined(taxCode, token);
                defined = false;
            }
            continue;
        }
        const qint64 amount = ComputeAmount(token, taxCode);
        total = Plus(total, mode == u'+' ? amount : Minus(amount));
    }
    return defined;
}

} // namespace

int ComputeVariableIndex(const QString &Name)
{
    static const QString names = QStringLiteral("ALQREC");
    if (Name.size() != 1)
        return 0;
    // The place in the string is the index less one: "R" stands at 3 and gives 4. A changed order
    // would renumber the variables.
    const qsizetype at = names.indexOf(Name[0]);
    return at < 0 ? 0 : int(at) + 1;
}

qint64 ComputeAccountTotal(const QString &AccountCode)
{
    const TBooksCtl *books = BooksCtl();
    qint64 total = 0;
    for (int i = 0; i < books->FormattedJournal.Count(); ++i) {
        const qint64 amount = StrToAmount(GetFormattedAmount(i));
        // An entry whose amount cannot be read is left out of the total without a message.
        if (amount == InvalidAmount)
            continue;
        // The two sides are tested separately, so an entry with the same account as debit and
        // credit adds and subtracts its amount and leaves the total as it was.
        if (GetFormattedDebitAccountCode(i) == AccountCode)
            total = Plus(total, amount);
        if (GetFormattedCreditAccountCode(i) == AccountCode)
            total = Plus(total, Minus(amount));
    }
    return total;
}

QString FormatPrintAmount(qint64 Amount)
{
    if (Amount == 0)
        return QString();
    // The magnitude is taken as unsigned because the lowest 64-bit value has no positive
    // counterpart in qint64.
    const quint64 magnitude = Amount < 0 ? quint64(0) - quint64(Amount) : quint64(Amount);
    // Half a dollar rounds away from zero on both sides: 1250 cents give "13 ", 1249 give "12 "
    // and -50 give "(1)". The blank after a positive figure keeps its digits in line with those
    // before a closing bracket.
    const QString dollars = QString::number((magnitude + 50) / 100);
    return Amount < 0 ? QLatin1Char('(') + dollars + QLatin1Char(')') : dollars + QLatin1Char(' ');
}

bool SkipPrintLine(const QString &TaxCode, qint64 Amount)
{
    if (Amount != 0)
        return false;
    // Codes are compared as text and the upper bound is excluded, so a zero amount on line "2599"
    // or "9367" still prints. Headings "0000" and "0001" lie outside the ranges and are kept as
    // well.
    const auto in = [&](const char *low, const char *high) {
        return TaxCode >= QLatin1String(low) && TaxCode < QLatin1String(high);
    };
    return in("1000", "2599") || in("2600", "3499") || in("8000", "8299") || in("8520", "9367");
}

void PrintTaxSetup()
{
    TState &state = State();
    state.Variables.fill(0);
    state.Records.clear();
    const TBooksCtl *books = BooksCtl();
    for (int i = 2; i < books->UniqueAccountCodes.Count(); ++i) {
        const QString code = books->UniqueAccountCodes[i];
        auto found = std::find_if(state.Records.begin(), state.Records.end(),
                                  [&](const TTaxRecord &record) { return record.AccountCode == code; });
        if (found == state.Records.end()) {
            state.Records.append({0, code, 0});
            // The iterator is taken again because append may move the list's storage.
            found = state.Records.end() - 1;
        }
        found->Amount = Plus(found->Amount, ComputeAccountTotal(code));
    }
    // A dropped record's place goes to the last record.
    for (int i = 0; i < state.Records.size();) {
        if (state.Records[i].Amount != 0) {
            ++i;
            continue;
        }
        // The index stays where it is after this, since the record moved into the place has not
        // been tested yet.
        state.Records[i] = state.Records.last();
        state.Records.removeLast();
    }
}

bool PrintTaxStatement(const QString &Target, bool ToFile)
{
    // The setup runs before the control file is looked for, so records and variables are rebuilt
    // even when the function then returns false.
    PrintTaxSetup();
    TStringList control;
    const QString name = GetTaxStatementControlFile();
    // Leaving here, before PrintOpen, means that no report is begun without a readable control
    // file.
    if (!QFileInfo(name).isFile() || !StrngLst::LoadFromFileExtended(control, name))
        return false;
    const TBooksCtl *books = BooksCtl();
    BKPrint::PrintOpen(Target, ToFile);
    BKPrint::PrintTitle(books->FTitle.trimmed());
    bool result = true;
    QString taxCode;
    for (int i = 0; i < control.Count(); ++i) {
        const QString line = control[i];
        taxCode = DllMisc::Token(line, 1);
        const QString text = DllMisc::Token(line, 2);
        qint64 total = 0;
        // The line is evaluated before the decision to skip it, so its variables and use counts
        // take effect even when it is not printed.
        if (!EvaluateLine(line, taxCode, total))
            result = false;
        if (SkipPrintLine(taxCode, total))
            continue;
        if (taxCode == QLatin1String("0000")) {
            BKPrint::PrintLine(text);
        } else if (taxCode == QLatin1String("0001")) {
            BKPrint::PrintNewPage(QString(), books->GetAccountingDate());
            BKPrint::PrintLine(text);
        } else {
            BKPrint::PrintLine(MailRtns::PadR(text, 60) + MailRtns::PadR(taxCode, 6) +
                               PadLeft(FormatPrintAmount(total), 13));
        }
    }
    for (const TTaxRecord &record : State().Records) {
        if (record.Used == 0) {
            BKPrint::PrintLine(QStringLiteral("??? Account code not used  ") + record.AccountCode + QLatin1Char(' ') +
                               AmountToPrint(record.Amount));
            result = false;
        } else if (record.Used > 1 && BkFil::GetMajorCode(record.AccountCode) != QLatin1String("l64")) {
            BKPrint::PrintLine(QStringLiteral("??? TaxCode: ") + taxCode + QStringLiteral(" Account code used ") +
                               record.AccountCode + QStringLiteral("  Times: ") + QString::number(record.Used));
        }
    }
    BKPrint::PrintClose();
    // The records go once the report is closed; the variables keep their values until the next
    // setup.
    State().Records.clear();
    return result;
}

} // namespace BkFedTax
