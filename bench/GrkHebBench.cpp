// Times the Greek and Hebrew conversions over 100,000 generated index lines,
// as a dictionary load converts every line: legacy code to Unicode, and
// Unicode back to the legacy code. Prints the median thread CPU time of
// several runs in milliseconds, and how many lines came back as they went.
//
//   grkheb_bench [runs]
#include "bench/BenchTiming.h"
#include "search/GrkHeb.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Index lines like a lexicon's: a Greek or a Hebrew head word in the legacy
// code, its number and an English gloss; a quarter are English only.
QStringList IndexLines(int count)
{
    const QStringList greek = {"lo/gov", ">Ihsou=v", "a)ga/ph", "pneu=ma", "qeo/v", "ba/ptisma", "e)poi/hsen", "a(/giov"};
    const QStringList hebrew = {"Mwlc", "hrwt", "Myhla", "Urah", "rmayw", "Nma", "hwhy", "dwd"};
    const QStringList english = {"word", "love", "spirit", "god", "baptism", "made", "holy", "peace", "law"};
    QRandomGenerator random(37);
    QStringList lines;
    lines.reserve(count);
    for (int k = 0; k < count; ++k) {
        const QString gloss = english[random.bounded(int(english.size()))];
        const QString number = QString::number(random.bounded(1, 8675));
        switch (random.bounded(4)) {
        case 0:
            lines.append(gloss + " " + number + " " + gloss);
            break;
        case 1:
            lines.append("\\^" + hebrew[random.bounded(int(hebrew.size()))] + "\\^ " + number + " " + gloss);
            break;
        default:
            lines.append("\\~" + greek[random.bounded(int(greek.size()))] + "\\~ " + number + " " + gloss);
        }
    }
    return lines;
}

template <typename Work>
double Median(int runs, Work work)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const double start = BenchTiming::ThreadCpuMilliseconds();
        work();
        times.push_back(BenchTiming::ThreadCpuMilliseconds() - start);
    }
    return BenchTiming::Median(std::move(times));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    GrkHeb::InitialGrkHeb();
    const QStringList legacy = IndexLines(100000);
    QStringList unicode(legacy.size()), back(legacy.size());

    const double toUnicode = Median(runs, [&] {
        for (qsizetype k = 0; k < legacy.size(); ++k)
            unicode[k] = GrkHeb::ConvertKYVGreekHebrewToUnicode(legacy[k]);
    });
    const double toLegacy = Median(runs, [&] {
        for (qsizetype k = 0; k < unicode.size(); ++k)
            back[k] = GrkHeb::ConvertUnicodeToKyvGreekHebrew(unicode[k], QStringLiteral("grkheb_bench"), true);
    });
    qsizetype same = 0;
    for (qsizetype k = 0; k < legacy.size(); ++k)
        same += back[k] == legacy[k];
    std::printf("grkheb legacy-to-unicode %.1f ms\n", toUnicode);
    std::printf("grkheb unicode-to-legacy %.1f ms\n", toLegacy);
    std::printf("grkheb lines-unchanged %lld of %lld\n", qlonglong(same), qlonglong(legacy.size()));
    return 0;
}
