/*
 * Gathers journal entries from the books files of several months, as an options file of keywords
 * and values asks. ExtractOptions parses that file with GetExtractOptions, picks the books by year
 * with GetFiles, then points the shared books object at one month after another and keeps the
 * extracted lines that pass the code, division, date and description tests. The kept lines finally
 * replace the formatted journal. Faults in the options are written into the options file itself
 * and end the run before a month is extracted.
 */
#include "bookkeeping/BkExOpt.h"

#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"
#include "bookkeeping/Bkxtrct.h"
#include "core/DllMisc.h"
#include "core/MDialog.h"
#include "core/Msgs.h"
#include "core/StrPos.h"
#include "core/StrngLstFiles.h"
#include "core/UniCode.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>

using namespace StrPos;
using namespace BkRtns;

namespace BkExOpt {

namespace {

// The values after kwNone must keep the order of KeyWords(), because IsKeyWord returns the index
// in that array plus one.
enum TKeyWord { kwNone = 0, kwStart, kwStop, kwCodes, kwTo, kwDivisions, kwSubacct };

const std::array<QString, 6> &KeyWords()
{
    static const std::array<QString, 6> words = {QStringLiteral("Start"), QStringLiteral("Stop"),
                                                 QStringLiteral("Codes"), QStringLiteral("To"),
                                                 QStringLiteral("Divisions"), QStringLiteral("Subacct")};
    return words;
}

// The tokens of a line; a token in double quotes may hold blanks.
QStringList Tokens(QString line)
{
    QStringList tokens;
    while (!Trim(line).isEmpty()) {
        const QString before = line;
        const QString token = GetFirstToken(line);
        // A line that GetFirstToken leaves unchanged would keep this loop running for ever.
        if (line == before)
            break;
        tokens << token;
    }
    return tokens;
}

// Lets only the ASCII digits through, so the caller's subtraction of '0' always gives an index
// from 0 to 9.
bool IsSingleDigit(const QString &token) { return token.size() == 1 && token[0] >= u'0' && token[0] <= u'9'; }

bool LessOrEqual(const QString &a, const QString &b) { return QString::compare(a, b) <= 0; }

} // namespace

int IsKeyWord(const QString &Token)
{
    for (size_t i = 0; i < KeyWords().size(); ++i)
        if (UniCode::SysSameText(Token, KeyWords()[i]))
            return int(i) + 1;
    return kwNone;
}

// SetCurrentYear has to run before the two dates are read from the books object. Without that
// object both stay empty.
void GetDateRangeForCurrentYear(QString &From, QString &To)
{
    From.clear();
    To.clear();
    TBooksCtl *books = BooksCtl();
    if (!books)
        return;
    books->SetCurrentYear(QString());
    From = books->StartOfYear;
    To = books->EndOfYear;
}

// Reads the file as a stream of tokens: a keyword sets the state, and the tokens after it are its
// values, on the same line or later ones. The date range starts out as the current fiscal year, so
// Start and Stop are optional.
bool GetExtractOptions(const QString &FileName, QString &From, QString &To, QString &Divisions,
                       QStringList &CodesFrom, QStringList &CodesTo, QStringList &SubAccounts)
{
    GetDateRangeForCurrentYear(From, To);
    Divisions.clear();
    CodesFrom.clear();
    CodesTo.clear();
    SubAccounts.clear();
    TStringList lines;
    if (QFileInfo(FileName).isFile())
        StrngLst::LoadFromFileExtended(lines, FileName);
    // Has to come before parsing: messages are saved in this same file and would otherwise be read
    // as options on the next run.
    DeleteErrorCodes(lines);

    QStringList errors;
    auto report = [&errors](const char *text, const QString &token) {
        errors << QString::fromLatin1(text) + token;
    };
    const TBooksCtl *books = BooksCtl();
    int state = kwNone;
    for (int i = 0; i < lines.Count(); ++i) {
        if (IsCommentLine(lines[i]))
            continue;
        for (const QString &token : Tokens(lines[i])) {
            if (const int keyWord = IsKeyWord(token); keyWord != kwNone) {
                state = keyWord;
                continue;
            }
            switch (state) {
            case kwStart:
            case kwStop: {
                const QString date = IsValidDate(token) ? YearToInternal(token) : QString();
                if (state == kwStart) {
                    // Each date is checked against the other end as it stands at that moment. A
                    // Start after the fiscal year's end is refused unless a later Stop came before
                    // it; equal dates are refused too.
                    if (date.isEmpty() || QString::compare(date, To) >= 0)
                        report("???Invalid Starting Date: ", token);
                    else
                        From = date;
                } else {
                    if (date.isEmpty() || QString::compare(date, From) <= 0)
                        report("???Invalid Ending Date: ", token);
                    else
                        To = date;
                }
                state = kwNone;
                break;
            }
            case kwCodes:
                CodesFrom << token;
                CodesTo << token;
                break;
            case kwTo:
                // "to" with no range open starts one at its own code.
                if (CodesTo.isEmpty()) {
                    CodesFrom << token;
                    CodesTo << token;
                } else {
                    // "Codes a01 to a05 l10" first opens a01..a01, stretches it to a01..a05 and,
                    // back in the Codes state, opens l10..l10. The two lists thus stay of equal
                    // length.
                    CodesTo.last() = token;
                }
                state = kwCodes;
                break;
            case kwDivisions: {
                // A division counts only if the books give it a title; a repeated one is reported
                // as well.
                const bool titled = IsSingleDigit(token) && books &&
                                    !books->DivisionTitle[size_t(token[0].unicode() - u'0')].isEmpty();
                if (!titled || Divisions.contains(token))
                    report("???Invalid Division: ", token);
                else
                    Divisions += token;
                break;
            }
            case kwSubacct:
                SubAccounts << token;
                // Takes one text per keyword, so a second one needs "Subacct" again. Start and
                // Stop work the same way, while Codes and Divisions accept several values.
                state = kwNone;
                break;
            default:
                report("???Unknown KeyWord: ", token);
                break;
            }
        }
    }
    lines.AddStrings(errors);
    StrngLst::SaveToFile(lines, FileName, true);
    return errors.isEmpty();
}

QStringList GetFiles(const QString &From, const QString &To)
{
    const TBooksCtl *books = BooksCtl();
    if (!books || books->Path.isEmpty())
        return {};
    int first = GetYear(From).toInt();
    int last = GetYear(To).toInt();
    // A fiscal year that ends before December spans two calendar years.
    if (books->FYearEndMonth != QLatin1String("12") && GetYear(From) != QLatin1String("00")) {
        // The wider range may bring in months outside the dates asked for; ExtractOptions drops
        // their lines by the date test.
        --first;
        ++last;
    }
    QStringList names = QDir(books->Path).entryList({QStringLiteral("Books??.???")}, QDir::Files, QDir::Name);
    QStringList files;
    for (const QString &name : names) {
        // The pattern matches any three-character suffix, so names whose suffix is no month are
        // dropped here.
        if (MonthToNumber(QFileInfo(name).suffix()) < 0)
            continue;
        const QString year = YearToBias(Copy(name, 6, 2));
        bool ok = false;
        const int internal = year.toInt(&ok);
        if (ok && internal >= first && internal <= last)
            files << name;
    }
    return files;
}

// Ranges are compared with the code without its division, both ends included, and upper and lower
// case differ. With no ranges nothing is selected, whereas empty divisions or subaccounts select
// everything.
bool IsAccountCodeSelect(const QString &Code, const QStringList &CodesFrom, const QStringList &CodesTo)
{
    const QString major = BkFil::GetMajorCode(Code);
    for (qsizetype i = 0; i < CodesFrom.size() && i < CodesTo.size(); ++i)
        if (LessOrEqual(CodesFrom[i], major) && LessOrEqual(major, CodesTo[i]))
            return true;
    return false;
}

bool IsDivisionSelect(const QString &Code, const QString &Divisions)
{
    return Divisions.isEmpty() || Divisions.contains(BkFil::GetDivisionCode(Code));
}

bool InSubAccount(const QStringList &SubAccounts, const QString &Description)
{
    if (SubAccounts.isEmpty())
        return true;
    const QString description = UniCode::ToLower(Description);
    return std::any_of(SubAccounts.begin(), SubAccounts.end(),
                       [&](const QString &text) { return description.contains(UniCode::ToLower(text)); });
}

bool ExtractOptions(const QString &FileName)
{
    QString from;
    QString to;
    QString divisions;
    QStringList codesFrom;
    QStringList codesTo;
    QStringList subAccounts;
    if (!GetExtractOptions(FileName, from, to, divisions, codesFrom, codesTo, subAccounts))
        return false;
    TBooksCtl *books = BooksCtl();
    if (!books)
        return false;
    const QStringList files = GetFiles(from, to);
    // Kept because the loop below points the shared books object at other months. A return added
    // before they are put back would leave it on the wrong month.
    const QString year = books->Year;
    const QString month = books->Month;
    QStringList collected;
    for (const QString &file : files) {
        books->Year = BookYear(file);
        books->Month = BookMonth(file);
        QStringList fileNames;
        bool missingCheque = false;
        // The message does not end the run: the lines extracted from this month are still tested
        // and collected.
        if (!Bkxtrct::ExtractBooks(fileNames, false, true, missingCheque))
            Msgs::MessageBox(QStringLiteral("Formatting/Reconcilation Errors in file: ") + file, MDialog::mtError,
                             {MDialog::mbOK}, QStringLiteral("Books"));
        for (int i = books->FormattedJournal.Count() - 1; i >= 0; --i) {
            // The first five fields hold no blank: one split gives them all.
            const QString &line = books->FormattedJournal[i];
            const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const QString date = line.left(6);
            const QString debit = fields.value(1);
            const QString credit = fields.value(2);
            // The description may hold blanks, so it is fetched by Token instead of from the split
            // fields, and only when there are texts to look for.
            const bool chosen =
                (IsAccountCodeSelect(debit, codesFrom, codesTo) || IsAccountCodeSelect(credit, codesFrom, codesTo)) &&
                (IsDivisionSelect(debit, divisions) || IsDivisionSelect(credit, divisions)) &&
                !IsToDateReferenceCode(fields.value(4)) && LessOrEqual(from, date) && LessOrEqual(date, to) &&
                (subAccounts.isEmpty() || InSubAccount(subAccounts, DllMisc::Token(line, 6)));
            // The month's lines are dropped as a whole by the next extraction.
            if (chosen)
                collected << books->FormattedJournal[i];
        }
    }
    books->FormattedJournal.Clear();
    if (!collected.isEmpty()) {
        books->FormattedJournal.SetLines(collected);
        Bkxtrct::SortItems();
        Bkxtrct::GetUniqueAccountCodes();
        QStringList codes = books->UniqueAccountCodes.ToQStringList();
        // Runs backwards so that a removal does not shift entries still to be tested. The first
        // two stay whatever their code.
        for (qsizetype i = codes.size() - 1; i >= 2; --i)
            if (!IsAccountCodeSelect(codes[i], codesFrom, codesTo) || !IsDivisionSelect(codes[i], divisions))
                codes.removeAt(i);
        books->UniqueAccountCodes.SetLines(codes);
    }
    books->Year = year;
    books->Month = month;
    return true;
}

} // namespace BkExOpt
