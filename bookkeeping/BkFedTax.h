#pragma once
// Tax statements (unit BkFedTax): numbered lines of a tax form, each a text
// and a whole-dollar amount computed from the year's account totals, as the
// client's "TaxStmts.Ttl" gives them, one line a line:
//
//   8299 "Gross farm income" r10 r20 = R
//   0000 "Expenses"
//   9367 "Net income" R - e01 e02
//
// Token 1 is the line's code ("0000" prints the text alone, "0001" starts a
// page), token 2 its text, and the rest the formula: account codes (three
// characters take every division, four one), the variables A L Q R E C,
// "+" and "-" for the sign of what follows, and "=" to add the line's total
// to the variables after it. After the lines the report names the accounts
// with a total that no line used, and those used more than once.
#include <QString>
#include <QtGlobal>

namespace BkFedTax {

// Prints the statement of the extracted entries to Target; false when an
// undefined variable was met or an account total was not used. Nothing is
// printed without a control file.
bool PrintTaxStatement(const QString &Target, bool ToFile);
// The tax records of the extracted entries, and the variables cleared.
void PrintTaxSetup();
// The entries' debits to Code minus their credits to it.
qint64 ComputeAccountTotal(const QString &AccountCode);
// 1-6 for "A", "L", "Q", "R", "E", "C"; 0 for anything else.
int ComputeVariableIndex(const QString &Name);
// Whole dollars rounded half up: "12 " for 12.50-ish amounts, "(1)" for a
// credit, "" for zero.
QString FormatPrintAmount(qint64 Amount);
// True for a zero amount on a line of the form's ranges that print only when
// they hold something.
bool SkipPrintLine(const QString &TaxCode, qint64 Amount);

} // namespace BkFedTax
