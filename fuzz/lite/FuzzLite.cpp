/*
 * Prepares a process once for fuzzing the companion reader and offers the file and input helpers
 * its targets call. Start makes a scratch folder, points the XDG data home into it and only then
 * initializes the reader's globals, so DataFolder depends on Start having run. The scratch path is
 * shared with the exit handler, which deletes the whole tree.
 */
#include "fuzz/lite/FuzzLite.h"

#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/Debug.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace FuzzLite {

namespace {

// Answers every box with its default and keeps nothing: a run shows millions.
class TForgettingDialogs : public Platform::TDialogService {
public:
    Platform::TDialogButton Show(const Platform::TDialogRequest &request) override
    {
        return Platform::DefaultAnswer(request);
    }
};

QString &ScratchFolder()
{
    static QString folder;
    return folder;
}

void RemoveScratch()
{
    // QDir treats an empty path as the working directory, which this test keeps from being
    // deleted.
    if (!ScratchFolder().isEmpty())
        QDir(ScratchFolder()).removeRecursively();
}

int Argc = 1;
char Name[] = "kyvlitefuzz";
char *Argv[] = {Name, nullptr};

} // namespace

void Start()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    const QString base = qEnvironmentVariable("TMPDIR", QStringLiteral("/tmp"));
    QDir().mkpath(base);
    QByteArray pattern = QFile::encodeName(QDir(base).absoluteFilePath(QStringLiteral("kyvlitefuzz-XXXXXX")));
    if (!mkdtemp(pattern.data())) {
        std::perror("fuzz: no scratch folder");
        std::abort();
    }
    ScratchFolder() = QFile::decodeName(pattern) + QLatin1Char('/');
    // The static path was constructed above, so this handler runs before its destructor at exit.
    std::atexit(RemoveScratch);
    // The reader finds its data folder through the XDG data home.
    qputenv("XDG_DATA_HOME", QFile::encodeName(ScratchFolder() + QStringLiteral("xdg")));
    if (!QCoreApplication::instance())
        new QCoreApplication(Argc, Argv);
    // Static because the service is registered by address and must outlive Start.
    static TForgettingDialogs dialogs;
    Platform::SetDialogService(&dialogs);
    DBGlobal::InitializeGlobal();
    QDir().mkpath(DataFolder());
    // The reader's log stays off: each line resolves the log's name in its
    // folder and appends, which would cost more than the reading under test.
}

QString Scratch() { return ScratchFolder(); }
QString DataFolder() { return DBGlobal::UserDataFolder(); }

QString Put(const QString &path, const QByteArray &bytes)
{
    // Takes a full path rather than a folder and a name, so the parent folder is derived from it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

QByteArray Bytes(const uint8_t *data, size_t size)
{
    // Makes a deep copy, so the result stays valid after the fuzzer's buffer is gone.
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

QByteArray Source(const QString &relative)
{
    QFile file(QStringLiteral(KYV_FUZZ_SOURCE_DIR "/") + relative);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<QByteArray> Parts(const QByteArray &input, int count)
{
    QList<QByteArray> parts;
    qsizetype from = 0;
    // The separator needs a line feed on both sides, so an input that begins with "=====\n" is not
    // cut there. Missing parts are filled with empty ones, which lets callers index up to count -
    // 1.
    while (parts.size() < count - 1) {
        const qsizetype at = input.indexOf("\n=====\n", from);
        if (at < 0)
            break;
        parts << input.mid(from, at - from);
        from = at + 7;
    }
    parts << input.mid(from);
    while (parts.size() < count)
        parts << QByteArray();
    return parts;
}

void ResetLog()
{
    const QString log = Debug::LogPath();
    // The limit is 1,048,576 bytes; a log of exactly that size is kept.
    if (!log.isEmpty() && QFileInfo(log).size() > (1 << 20))
        QFile::remove(log);
}

} // namespace FuzzLite
