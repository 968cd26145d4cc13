// The companion reader's first-start package "Deploy.Dat" as the input: its
// header read and checked and its files unpacked into the data folder as
// the first start unpacks them. Whatever the header says, no file may be
// written outside that folder (the package itself and the reader's own log
// and error file aside). Seeds: a package of three files, one in a sub-folder.
#include "fuzz/lite/FuzzLite.h"

#include "lite/data/core/DbConfiguration.h"

#include <QDir>
#include <QDirIterator>

#include <cstdio>
#include <cstdlib>

namespace {

QString Package() { return FuzzLite::Scratch() + QStringLiteral("program/Deploy.Dat"); }
QString Target() { return FuzzLite::Scratch() + QStringLiteral("unpacked/"); }

// Deploy.Dat: a 32-bit little-endian header length, the header in UTF-16LE
// (one line per file: path with "*" between folders, size, stamp), then the
// files' bytes one after another.
QByteArray MakePackage()
{
    const QList<QPair<QString, QByteArray>> files = {
        {QStringLiteral("KYVMsgs.Eng"), QByteArray("_Control\r\nValdrune Lite Messages\r\n")},
        {QStringLiteral("KJV*Version.Dat"), QByteArray("\x08\x00\x4b\x4a\x56\x00", 6)},
        {QStringLiteral("\"Bookmarks*First Steps.Usr\""), QByteArray("Ge 1:1\r\n")}};
    QString header;
    QByteArray data;
    for (const auto &[path, bytes] : files) {
        header += path + QLatin1Char(' ') + QString::number(bytes.size()) + QStringLiteral(" 20240501103000\r\n");
        data += bytes;
    }
    QByteArray out;
    const qint32 n = qint32(header.size() * 2);
    for (int i = 0; i < 4; ++i)
        out += char((n >> (8 * i)) & 0xFF);
    for (const QChar c : std::as_const(header))
        out += char(c.unicode() & 0xFF), out += char(c.unicode() >> 8);
    return out + data;
}

// Every file under the scratch folder that the unpacking may not write.
void CheckNothingOutside()
{
    const QString target = Target();
    const QString data = FuzzLite::DataFolder();
    QDirIterator it(FuzzLite::Scratch(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.startsWith(target) || path == Package() || path == data + QStringLiteral("KYVLite.Log") ||
            path == data + QStringLiteral("KYVLite.Err"))
            continue;
        std::fprintf(stderr, "fuzz: the package wrote %s outside its folder\n", qPrintable(path));
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzLite::Start();
    // KYV_FUZZ_SEED=FILE writes the seed package.
    const QString seed = qEnvironmentVariable("KYV_FUZZ_SEED");
    if (!seed.isEmpty())
        FuzzLite::Put(seed, MakePackage());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QDir(Target()).removeRecursively();
    FuzzLite::Put(Package(), FuzzLite::Bytes(data, size));
    FuzzLiteGuard([] { DbConfiguration::DeployFiles(Package(), Target()); });
    CheckNothingOutside();
    FuzzLite::ResetLog();
    return 0;
}
