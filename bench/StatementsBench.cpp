// The journal and the financial statements of a fiscal year of 60,000
// entries (year end June, two divisions, a budget), each written to a plain
// file on a scratch client. Goal: each under 0.5 s (release build).
//
// The year is extracted once; each report is then run once to warm up and
// several times more; median and fastest times of this thread's CPU are
// printed (the machine may be busy with other work).
//
//   statements_bench [runs]
#include "bench/BenchTiming.h"
#include "bookkeeping/BKJrnl.h"
#include "bookkeeping/BKStmts.h"
#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"
#include "bookkeeping/Bkxtrct.h"
#include "testing/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

// Twelve months from July 2001, the entries spread over the days: feed,
// fuel and repairs paid from the bank, milk and fruit sales deposited, the
// orchard's costs in division 2, loan payments. Each day's first entry
// carries its date.
QByteArray FiscalYear(int entries)
{
    QByteArray text = "* Opening balances\r\n010701 ac 15000.00 YTD Opening\r\nl05c 2500.00 YTD\r\n";
    const int perMonth = entries / 12;
    for (int i = 0; i < entries; ++i) {
        const int monthIndex = std::min(i / perMonth, 11);
        const int month = (6 + monthIndex) % 12 + 1;
        const int year = month >= 7 ? 1 : 2;
        const int inMonth = i - monthIndex * perMonth;
        const int day = 1 + inMonth * 28 / perMonth;
        const bool firstOfDay = inMonth == 0 || 1 + (inMonth - 1) * 28 / perMonth != day;
        const QByteArray date = firstOfDay ? QByteArray::number(year).rightJustified(2, '0') +
                                                 QByteArray::number(month).rightJustified(2, '0') +
                                                 QByteArray::number(day).rightJustified(2, '0') + " "
                                           : QByteArray();
        const QByteArray amount = QByteArray::number(10 + i % 500) + "." + QByteArray::number(10 + i % 90);
        switch (i % 6) {
        case 0: text += date + "ea " + amount + " " + QByteArray::number(100 + i % 900) + " Feed from the mill\r\n"; break;
        case 1: text += date + "ar " + amount + " DEP Milk to the co-op\r\n"; break;
        case 2: text += date + "e12a " + amount + " " + QByteArray::number(100 + i % 900) + " Diesel\r\n"; break;
        case 3: text += date + "ar02 " + amount + " DEP Apples at the market\r\n"; break;
        case 4: text += date + "e2a " + amount + " 77 Pruning crew\r\n"; break;
        default: text += date + "l05a 100 " + QByteArray::number(100 + i % 900) + " Loan payment\r\n"; break;
        }
    }
    return text;
}

void Report(const char *what, const std::vector<double> &times, double goal)
{
    std::printf("%-34s median %8.1f ms  fastest %8.1f ms  %s\n", what, BenchTiming::Median(times),
                BenchTiming::Fastest(times), BenchTiming::Target(BenchTiming::Median(times), goal, "ms").c_str());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 5;
    const QString folder = KyvTest::ScratchDir("statements_bench") + "/Farm.acc/";
    QDir().mkpath(folder);
    KyvTest::WriteAll(folder + "Books.Ttl", "t1 Green Acres Farm\r\nopt 06\r\nd0 General\r\nd2 Orchard\r\n"
                                            "aa10 Current assets\r\na010 Bank\r\nab13 Total assets\r\n"
                                            "la10 Liabilities and equity\r\nl050 Loan from the co-op\r\n"
                                            "l640 Retained earnings\r\nlb13 Total liabilities and equity\r\n"
                                            "ra10 Revenue\r\nr010 Milk sales\r\nr020 Fruit sales\r\n"
                                            "rb13 Total revenue\r\nea10 Expenses\r\ne010 Feed\r\ne120 Fuel\r\n"
                                            "e020 Pruning\r\neb13 Total expenses\r\nec09 Net income\r\n");
    KyvTest::WriteAll(folder + "Budgt01.Jun", "YTD\r\nr010 -1200000\r\ne010 480000.00\r\ne120 90000\r\n");
    KyvTest::WriteAll(folder + "Books02.Jun", FiscalYear(60000));
    BkRtns::InitialBkRtns("statements_bench");
    TBooksCtl *books = BkRtns::BooksCtl();
    books->Path = folder;
    books->Year = "2002";
    books->Month = "Jun";
    books->NumericYear = "02";
    books->NumericMonth = "06";
    books->BooksCtlInit();
    books->SetCurrentYear(QString());
    books->Month = "Jun";
    books->NumericMonth = "06";

    QStringList names;
    bool missing = false;
    if (!Bkxtrct::ExtractBooks(names, false, false, missing))
        std::fprintf(stderr, "statements_bench: the year did not extract cleanly: %s\n",
                     qPrintable(names.join(QLatin1Char(','))));
    std::printf("  %d entries extracted\n", books->FormattedJournal.Count());

    const QString journal = folder + "Journal.txt";
    const std::vector<double> journalTimes = BenchTiming::WarmRuns(runs, [&] {
        const double start = BenchTiming::ThreadCpuMilliseconds();
        if (!BKJrnl::PrintJournal(journal, false))
            std::fprintf(stderr, "statements_bench: the journal was not written\n");
        return BenchTiming::ThreadCpuMilliseconds() - start;
    });
    std::printf("  journal: %lld bytes\n", static_cast<long long>(QFileInfo(journal).size()));
    Report("PrintJournal, 60,000 entries", journalTimes, 500);

    const QString statement = folder + "Statement.txt";
    const std::vector<double> statementTimes = BenchTiming::WarmRuns(runs, [&] {
        const double start = BenchTiming::ThreadCpuMilliseconds();
        if (!BKStmts::PrintStatement(statement, false))
            std::fprintf(stderr, "statements_bench: the statements were not written\n");
        return BenchTiming::ThreadCpuMilliseconds() - start;
    });
    std::printf("  statements: %lld bytes\n", static_cast<long long>(QFileInfo(statement).size()));
    Report("PrintStatement, 60,000 entries", statementTimes, 500);
    BkRtns::ResetBooks("statements_bench");
    return 0;
}
