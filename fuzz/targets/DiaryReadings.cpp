// The diary's readers of pasted and typed readings (accessories/), through
// the routines the note editor and the Tools commands call. KYV_FUZZ_FILE
// says which:
//   "weather"    the input is a diary note (lines; the first its title):
//                the weather formatter's passes run over it as the editor
//                runs them (until one answers false or flags an error, at
//                most ten), then the check for missing yearly entries;
//   "pedometer"  the input is three diary notes (parts cut at "====="):
//                the pedometer summary reads their readings, checks and
//                sums them up as the Tools command does.
// The home and second stations, the pedometer's name and the clock are set
// as a user would have them.
#include "accessories/Diary.h"
#include "accessories/Pedometer.h"
#include "accessories/Weather.h"
#include "core/NeighbourServices.h"
#include "core/debug.h"
#include "fuzz/FuzzSupport.h"

#include <QDate>
#include <QMap>

namespace {

const QString Kind = QStringLiteral(KYV_FUZZ_FILE);

QMap<int, QStringList> &Notes()
{
    static QMap<int, QStringList> notes;
    return notes;
}

void FormatWeather(const QByteArray &bytes)
{
    QStringList lines = Fuzz::Lines(bytes);
    bool flag = false;
    for (int pass = 0; pass < 10; ++pass)
        if (!Weather::AutoFormatWeather(lines, flag) || flag)
            break;
    QStringList report;
    Weather::CheckForMissingWeatherEntries(lines, report);
}

void SumUpPedometer(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = Fuzz::Parts(data, size, 3);
    Notes().clear();
    for (int i = 0; i < parts.size(); ++i)
        Notes()[1 + i * 150] = Fuzz::Lines(parts[i]);
    Pedometer::RecordPedometer();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    debug::InitializationDebug();
    Services::ShellQueries.IniRegistryRead.Set([](const QString &key) {
        if (key == Diary::StationKey(1))
            return QStringLiteral("Riverside Airport");
        if (key == Diary::StationKey(2))
            return QStringLiteral("Hillcrest");
        if (key == QLatin1String(Diary::PedometerNameKey))
            return QStringLiteral("Marten Holloway");
        return QString();
    });
    Diary::SetClock([] { return QDate(2024, 6, 10); });
    Diary::SetSource({[] { return true; }, [](int n) { return Notes().value(n); }});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (Kind == QLatin1String("weather"))
        FuzzGuard([&] { FormatWeather(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))); });
    else
        FuzzGuard([&] { SumUpPedometer(data, size); });
    Fuzz::EndInput();
    return 0;
}
