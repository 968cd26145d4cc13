// The directory backup's listing and comparison (release build): two trees of
// 20,000 files each in 200 folders, one file in twenty newer in the source and
// one in fifty only in the target; KyvBackup lists both, compares them and
// writes the batch (target: under 2 s). Wall time is printed beside this
// thread's CPU time, since listing waits on the file system.
//
//   dirbackup_bench [runs]
#include "bench/BenchTiming.h"
#include "core/KyvTypes.h"
#include "install/KyvBkUp.h"
#include "testing/TestSupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {

void Write(const QString &path, const QByteArray &bytes, const QDateTime &when)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(bytes);
    file.flush();
    file.setFileTime(when, QFileDevice::FileModificationTime);
}

void MakeTrees(const QString &source, const QString &target, int files)
{
    const QDateTime old(QDate(2024, 5, 1), QTime(9, 0));
    const QDateTime recent(QDate(2024, 5, 17), QTime(13, 40));
    for (int i = 0; i < files; ++i) {
        const QString folder = QStringLiteral("Folder %1/").arg(i / 100, 3, 10, QChar('0'));
        const QString name = folder + QStringLiteral("Note %1.Txt").arg(i, 5, 10, QChar('0'));
        QDir().mkpath(source + folder);
        QDir().mkpath(target + folder);
        const QByteArray bytes = QByteArray("Note ") + QByteArray::number(i) + QByteArray(i % 700, 'x');
        Write(target + name, bytes, old);
        if (i % 50 == 7)
            continue; // only in the target
        Write(source + name, bytes, i % 20 == 3 ? recent : old);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 5;
    const QString root = KyvTest::ScratchDir("dirbackup_bench");
    const QString source = root + "/Source/", target = root + "/Target/";
    if (!QFile::exists(target + "Folder 199"))
        MakeTrees(source, target, 20000);
    KyvTypes::UDPath = root + '/';
    const QString batch = root + "/KyvBackup.Bat";
    int lines = 0;
    std::vector<double> wall;
    const std::vector<double> cpu = BenchTiming::WarmRuns(runs, [&] {
        QElapsedTimer clock;
        clock.start();
        const double start = BenchTiming::ThreadCpuMilliseconds();
        KyvBkUp::TBackupOptions options;
        qint64 total = 0;
        lines = KyvBkUp::KyvBackup({source}, target, batch, options, total);
        wall.push_back(double(clock.elapsed()));
        return BenchTiming::ThreadCpuMilliseconds() - start;
    });
    std::printf("KyvBackup, two trees of 20,000 files: %d batch lines\n", lines);
    std::printf("  CPU  median %8.1f ms  fastest %8.1f ms\n", BenchTiming::Median(cpu), BenchTiming::Fastest(cpu));
    std::printf("  wall median %8.1f ms  fastest %8.1f ms  %s\n", BenchTiming::Median(wall), BenchTiming::Fastest(wall),
                BenchTiming::Target(BenchTiming::Median(wall), 2000, "ms").c_str());
    return 0;
}
