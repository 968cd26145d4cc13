// Extraction of book entries (release build) on a scratch client:
//
// - ExtractBooks in check mode on a month of 5,000 entries (goal: under 0.1 s);
// - ExtractOptions over the twelve months of a year of such books
//   (goal: under 0.5 s).
//
// Each is run once to warm up, then several times; median and fastest times
// of this thread's CPU are printed (the machine may be busy with other work).
//
//   books_bench [runs]
#include "bench/BenchTiming.h"
#include "bookkeeping/BkExOpt.h"
#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"
#include "bookkeeping/Bkxtrct.h"
#include "testing/TestSupport.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

// A month of entries across expenses, revenue and the bank, every tenth with
// its tax part, balanced batches and split entries among them.
QByteArray Month(int month, int entries)
{
    QByteArray text = "* Books of the month\r\n";
    for (int i = 0; i < entries; ++i) {
        const int day = 1 + i % 28;
        const QByteArray date = i % 40 == 0 ? "02" + QByteArray::number(month).rightJustified(2, '0') +
                                                  QByteArray::number(day).rightJustified(2, '0') + " "
                                            : QByteArray();
        switch (i % 5) {
        case 0: text += date + "e12a 12.50/1.25 " + QByteArray::number(100 + i % 900) + " Diesel for the tractor\r\n"; break;
        case 1: text += date + "ra 240.00/24.00 1" + QByteArray::number(i % 1000) + " Milk to the co-op\r\n"; break;
        case 2: text += date + "e2a 31.10/3.11 77 Feed // Valley Mills\r\n"; break;
        case 3: text += date + "de 10/0\r\n"; break;
        default: text += date + "ce 10/0 9 Transfer\r\n"; break;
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
    const QString folder = KyvTest::ScratchDir("books_bench") + "/Farm.acc/";
    QDir().mkpath(folder);
    KyvTest::WriteAll(folder + "Books.Ttl", "t1 Green Acres Farm\r\nopt 12\r\nd0 General\r\nd2 Orchard\r\n"
                                            "a010 Bank\r\ne120 Fuel\r\ne010 Feed\r\nr010 Milk\r\nl910 Tax\r\n");
    for (int month = 1; month <= 12; ++month)
        KyvTest::WriteAll(folder + BkRtns::GetBookName("02", QString::number(month)), Month(month, 5000));
    KyvTest::WriteAll(folder + "Fuel.Opt", "codes e12 l91\r\nstart 020101 stop 021231\r\nsubacct diesel\r\n");
    BkRtns::InitialBkRtns("books_bench");
    TBooksCtl *books = BkRtns::BooksCtl();
    books->Path = folder;
    books->Year = "2002";
    books->Month = "Jan";
    books->NumericYear = "02";
    books->NumericMonth = "01";
    books->BooksCtlInit();
    books->SetCurrentYear(QString());

    const QByteArray january = Month(1, 5000);
    const std::vector<double> check = BenchTiming::WarmRuns(runs, [&] {
        KyvTest::WriteAll(folder + "Books02.Jan", january);
        QStringList names;
        bool missing = false;
        const double start = BenchTiming::ThreadCpuMilliseconds();
        if (!Bkxtrct::ExtractBooks(names, true, false, missing))
            std::fprintf(stderr, "books_bench: the month did not extract cleanly\n");
        return BenchTiming::ThreadCpuMilliseconds() - start;
    });
    Report("ExtractBooks, check mode, 5,000", check, 100);
    const std::vector<double> options = BenchTiming::WarmRuns(runs, [&] {
        const double start = BenchTiming::ThreadCpuMilliseconds();
        BkExOpt::ExtractOptions(folder + "Fuel.Opt");
        return BenchTiming::ThreadCpuMilliseconds() - start;
    });
    std::printf("  %d entries gathered\n", books->FormattedJournal.Count());
    Report("ExtractOptions, twelve months", options, 500);
    BkRtns::ResetBooks("books_bench");
    return 0;
}
