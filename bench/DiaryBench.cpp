// Times the diary steps of one Auto Format on a note of the diary: the
// pedometer summary of the whole diary, the weather passes over the note
// until one answers false, and the missing-year scan of every note. The
// diary has 366 notes with 30 years of weather and pedometer lines each,
// held in memory. Prints the median thread CPU time of several runs.
//
//   diary_bench [runs]
#include "accessories/Diary.h"
#include "accessories/Pedometer.h"
#include "accessories/Weather.h"
#include "bench/BenchTiming.h"
#include "core/KyvTypes.h"
#include "core/NeighbourServices.h"
#include "core/debug.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const QStringList MonthNames{"January", "February", "March",     "April",   "May",      "June",
                             "July",    "August",   "September", "October", "November", "December"};

QStringList DiaryNote(int number)
{
    const QDate day = QDate(2000, 1, 1).addDays(number - 1);
    QStringList lines{MonthNames.at(day.month() - 1) + ' ' + QString::number(day.day()),
                      "*Extremes 95.4/1988 -20.2/1994 62.0/2004", "*Normals 72.0 50.0", "*Sun 5:25 8:58"};
    for (int year = 1994; year < 2024; ++year)
        lines.append(QStringLiteral("*%1 %2 %3 0.%4 12").arg(year).arg(60 + year % 20).arg(30 + year % 15).arg(year % 9));
    for (int year = 1994; year < 2024; ++year)
        lines.append(QStringLiteral("   *Pedometer %1/%2/%3 %4 0 Bike 2.5 0 BP 120/80/70 W %5 0")
                         .arg(year)
                         .arg(day.month(), 2, 10, QLatin1Char('0'))
                         .arg(day.day(), 2, 10, QLatin1Char('0'))
                         .arg(6000 + number * 10)
                         .arg(180.0 + (number % 5) * 0.5, 0, 'f', 1));
    lines << "\\+" << "A quiet day.";
    return lines;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    QTemporaryDir folder;
    KyvTypes::UDPath = folder.path() + '/';
    debug::InitializationDebug();
    Services::ShellQueries.IniRegistryRead.Set([](const QString &key) {
        return key == Diary::StationKey(1) ? QStringLiteral("Riverside Airport")
               : key == Diary::CountdownStartKey ? QStringLiteral("2000/01/01")
                                                 : QString();
    });
    Diary::SetClock([] { return QDate(2024, 6, 10); });
    QList<QStringList> notes;
    for (int n = 1; n <= Diary::DiaryNotes; ++n)
        notes.append(DiaryNote(n));
    Diary::SetSource({[] { return true; }, [&notes](int n) { return notes.value(n - 1); }});

    QStringList note = notes.at(156);
    note.insert(note.indexOf("\\+"), "Search Results: June 5, 2024 Riverside Airport");
    const int at = note.indexOf("\\+");
    note.insert(at, "Precip Accumulation: 3.0 mm");
    note.insert(at, "Mean Temp: 18.2 °C");
    note.insert(at, "Min Temp: 12.0 °C");
    note.insert(at, "Max Temp: 24.5 °C");

    std::vector<double> times;
    int passes = 0;
    for (int run = 0; run <= runs; ++run) {
        QStringList lines = note;
        const double start = BenchTiming::ThreadCpuMilliseconds();
        Pedometer::RecordPedometer();
        bool flag = false;
        passes = 0;
        do
            ++passes;
        while (Weather::AutoFormatWeather(lines, flag) && !flag);
        if (run > 0)
            times.push_back(BenchTiming::ThreadCpuMilliseconds() - start);
    }
    std::printf("diary auto-format %.1f ms (%d passes, 366 notes of 30 years)\n", BenchTiming::Median(times),
                passes);
    return 0;
}
