// The device copy of a topic module's fast index: the input is the fast
// index "x00001" of a dictionary's note folder, copied to the companion
// reader's data folder as the device copy copies it, which also makes its
// hyper-index pair. A pair it writes must be whole: its count, keys and
// text locators must fit the file, as the reader checks them.
#include "core/KyvTypes.h"
#include "fuzz/FuzzSupport.h"
#include "install/PDASync.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cstdio>
#include <cstdlib>

namespace {

void Check(bool sound, const char *what)
{
    if (!sound) {
        std::fprintf(stderr, "fuzz: the hyper-index pair the device copy wrote is damaged: %s\n", what);
        std::abort();
    }
}

qint64 Word(const QByteArray &bytes, qint64 offset)
{
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

void CheckPair(const QString &dat)
{
    QFile file(dat);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    Check(bytes.size() >= 4, "no count");
    const qint64 count = Word(bytes, 0);
    Check(count >= 0 && 4 + 8 * count <= bytes.size(), "the count passes the file's end");
    const qint64 text = (bytes.size() - 4 - 8 * count) / 2;
    for (qint64 i = 0; i < count; ++i) {
        const quint32 locator = quint32(Word(bytes, 4 + 4 * count + 4 * i));
        Check(qint64(locator / 64) + qint64(locator % 64) <= text, "an entry's text passes the file's end");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The reader's data folder, the copy's target, lies in the XDG data home.
    const QByteArray base = qgetenv("TMPDIR").isEmpty() ? QByteArray("/tmp") : qgetenv("TMPDIR");
    QByteArray home = base + "/kyvfuzz-data-XXXXXX";
    if (!mkdtemp(home.data()))
        std::abort();
    qputenv("XDG_DATA_HOME", home);
    Fuzz::Start();
    std::atexit([] { QDir(qEnvironmentVariable("XDG_DATA_HOME")).removeRecursively(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString source = Fuzz::Put(KyvTypes::UDPath + QStringLiteral("Webster00/"), QStringLiteral("x00001"), data, size);
    const QString target = PDASync::TPDATransfer::DataRoot() + QStringLiteral("Webster/x00001");
    QDir().mkpath(PDASync::TPDATransfer::DataRoot() + QStringLiteral("Webster"));
    FuzzGuard([&] {
        PDASync::TPDATransfer transfer;
        transfer.CopyFastInd(source, target);
    });
    CheckPair(PDASync::TPDATransfer::DataRoot() + QStringLiteral("Webster/y00001.Dat"));
    for (const char *made : {"x00001", "y00001.Dat", "y00001.Ext"})
        QFile::remove(PDASync::TPDATransfer::DataRoot() + QStringLiteral("Webster/") + QLatin1String(made));
    Fuzz::EndInput();
    return 0;
}
