// The audio Bible's files in the shared data folder's "Audio": up to a line
// "=====" the input is the control file "Av.Ctl", then the pronunciation
// index "Greek.Wds", then "Hebrew.Wds". The audio start finds the recording
// and loads both indexes, and the control file is read as the first verse
// played reads it (its times turned into text as the timing dump does).
// Seeds (KYV_FUZZ_SEED=FOLDER writes them): a control file of 31,103 times
// with the two indexes of a few clips.
#include "core/KyvTypes.h"
#include "fuzz/FuzzSupport.h"
#include "textwin/Audio.h"
#include "textwin/BmAudio.h"

#include <QtEndian>

namespace {

QString Folder() { return KyvTypes::SDPath + QStringLiteral("Audio/"); }

QByteArray WordTable(int base)
{
    const QList<QByteArray> clips = {QByteArray("ID3\x03\x00\x00\x00\x00\x00\x00\xFF\xFB\x90\x44", 14),
                                     QByteArray("\xFF\xFB\x90\x64\x00\x00\x00\x00", 8),
                                     QByteArray("ID3\x04\x00\x00\x00\x00\x00\x00\xFF\xF3\x40", 13)};
    QByteArray bytes;
    auto word = [&bytes](quint16 value) {
        char two[2];
        qToLittleEndian(value, two);
        bytes.append(two, 2);
    };
    word(quint16(clips.size() + 1));
    word(0);
    const int keys[] = {base + 1, base + 2, base + 2, base + 3};
    const QByteArray *order[] = {&clips[0], &clips[1], &clips[2], &clips[1]};
    for (int i = 0; i < 4; ++i) {
        word(quint16(qint16(keys[i])));
        word(quint16(order[i]->size()));
    }
    for (const QByteArray *clip : order)
        bytes += *clip;
    return bytes;
}

QByteArray ControlFile()
{
    QList<qint16> values;
    for (int n = 0; n < 31103; ++n)
        values << qint16(n % 25 == 0 ? 0 : 2500 + (n * 37) % 9000);
    return BmAudio::EncodeAudioControl(values);
}

void Read()
{
    Audio::InitialAudio(false, QStringLiteral("fuzz"));
    QList<qint16> values;
    if (BmAudio::ReadAudioControlFile(Folder() + QStringLiteral("Av.Ctl"), values) != BmAudio::TControlRead::Ok)
        return;
    for (qsizetype i = 0; i < values.size(); i += 97)
        BmAudio::ConvertMillsecondToTime(values.at(i));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    const QString seeds = qEnvironmentVariable("KYV_FUZZ_SEED");
    if (!seeds.isEmpty())
        Fuzz::Put(seeds + QLatin1Char('/'), QStringLiteral("seed"),
                  ControlFile() + "\n=====\n" + WordTable(100) + "\n=====\n" + WordTable(7000));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = Fuzz::Parts(data, size, 3);
    Fuzz::Put(Folder(), QStringLiteral("Av.Ctl"), parts[0]);
    Fuzz::Put(Folder(), QStringLiteral("Greek.Wds"), parts[1]);
    Fuzz::Put(Folder(), QStringLiteral("Hebrew.Wds"), parts[2]);
    FuzzGuard(Read);
    Fuzz::EndInput();
    return 0;
}
