/*
 * Sets up a fuzzing process once and gives its targets the helpers for files, text and failures.
 * Start must run first: it fills the shared scratch path that Scratch, the program folders and the
 * exit handler read. A target then usually passes its bytes through Put, or through Parts when one
 * input stands for several files, and finishes with EndInput. That call hands back and zeroes the
 * counter which the installed dialog service raises at each box.
 */
#include "fuzz/FuzzSupport.h"

#include "core/KyvTypes.h"
#include "core/Services.h"
#include "platform/Dialogs.h"
#include "platform/FileFaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace Fuzz {

namespace {

// Answers every box with its default and forgets it: a fuzz run shows
// millions of reports, a recording service would grow without end.
class TForgettingDialogs : public Platform::TDialogService {
public:
    Platform::TDialogButton Show(const Platform::TDialogRequest &request) override
    {
        ++shown;
        return Platform::DefaultAnswer(request);
    }
    int shown = 0;
};

TForgettingDialogs &Dialogs()
{
    static TForgettingDialogs dialogs;
    return dialogs;
}

QString &ScratchFolder()
{
    static QString folder;
    return folder;
}

void RemoveScratch()
{
    // An empty QDir path means the working directory, so without this test a removal with no
    // scratch folder made would delete that instead.
    if (!ScratchFolder().isEmpty())
        QDir(ScratchFolder()).removeRecursively();
}

QString MakeScratch()
{
    QString base = qEnvironmentVariable("TMPDIR", QStringLiteral("/tmp"));
    QDir().mkpath(base);
    // mkdtemp overwrites the six X characters in place, so the pattern must be a writable buffer,
    // and it holds the real name afterwards.
    QByteArray pattern = QFile::encodeName(QDir(base).absoluteFilePath(QStringLiteral("kyvfuzz-XXXXXX")));
    if (!mkdtemp(pattern.data())) {
        std::perror("fuzz: no scratch folder");
        std::abort();
    }
    return QFile::decodeName(pattern) + QLatin1Char('/');
}

QString MadeFolder(const QString &name)
{
    const QString path = Scratch() + name + QLatin1Char('/');
    QDir().mkpath(path);
    return path;
}

// QCoreApplication keeps a reference to the argument count and the vector, so they need static
// storage.
int Argc = 1;
char Name[] = "kyvfuzz";
char *Argv[] = {Name, nullptr};

} // namespace

void Start()
{
    // Never destroyed: libFuzzer leaves through exit(), after Qt's own
    // program-wide data may already be gone.
    static bool started = false;
    if (started)
        return;
    started = true;
    // A target that needs widgets makes its QApplication before.
    if (!QCoreApplication::instance())
        new QCoreApplication(Argc, Argv);
    Platform::SetDialogService(&Dialogs());
    Platform::FileFaults::SetRetrySleep([](int) {});
    ScratchFolder() = MakeScratch();
    // Registered once the static path exists, so at exit the handler runs before that string is
    // destroyed.
    std::atexit(RemoveScratch);
    KyvTypes::HDPath = MadeFolder(QStringLiteral("Program"));
    KyvTypes::UDPath = MadeFolder(QStringLiteral("UserData"));
    KyvTypes::SDPath = MadeFolder(QStringLiteral("Shared"));
}

QString Scratch() { return ScratchFolder(); }

QString Put(const QString &folder, const QString &name, const uint8_t *data, size_t size)
{
    // fromRawData wraps the bytes without copying; that holds because the other overload finishes
    // writing before it returns.
    return Put(folder, name, QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)));
}

QString Put(const QString &folder, const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(folder);
    const QString path = folder + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

QStringList Lines(const QByteArray &bytes)
{
    // Text ending in a line feed gives a last empty line: "a\r\nb\n" becomes "a", "b" and "".
    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

void Fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "%s: <%s>\n", what, detail.toUtf8().constData());
    std::abort();
}

QList<QByteArray> Parts(const uint8_t *data, size_t size, int count)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<QByteArray> parts;
    qsizetype from = 0;
    // At most count - 1 cuts are made, so later separators stay inside the last part. With count
    // 2, "a\n=====\nb" is cut at 1 and reading resumes at 8, past the seven separator bytes.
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

QString SourcePath(const QString &relative) { return QStringLiteral(KYV_FUZZ_SOURCE_DIR "/") + relative; }

int EndInput()
{
    Services::ClearCalls();
    const int shown = Dialogs().shown;
    Dialogs().shown = 0;
    return shown;
}

} // namespace Fuzz
