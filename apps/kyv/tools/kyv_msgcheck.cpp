// kyv_msgcheck FILE...: writes the check line of each message file whose check
// line does not match its text, so that a message file edited by hand loads
// without "E-Message file CRC corrupt". The check is the program's own
// (Msgs::MsgVerifyCrc over the lines as the program reads them); only the
// last line, the check line, is written: every other byte stays as it was.
// Prints each file it wrote; exits 1 when a file cannot be read or written.
// The build runs it on data/Messages.Eng before the file is copied beside kyv.
#include "core/Msgs.h"
#include "core/StrngLstFiles.h"
#include "platform/StringList.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QString>

#include <cstdio>

namespace {

const QByteArray CheckLinePrefix = QByteArrayLiteral("_ZEnd");

// The file's bytes with their last line replaced by CheckLine (or CheckLine
// added as a new last line when the last line is no check line), the line
// ends kept.
QByteArray WithCheckLine(const QByteArray &Bytes, const QByteArray &CheckLine)
{
    qsizetype end = Bytes.size();
    while (end > 0 && (Bytes.at(end - 1) == '\n' || Bytes.at(end - 1) == '\r'))
        --end;
    const QByteArray lineEnd = Bytes.contains("\r\n") ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    const QByteArray tail = end < Bytes.size() ? Bytes.mid(end) : lineEnd;
    const qsizetype start = Bytes.lastIndexOf('\n', end - 1) + 1;
    if (end > 0 && Bytes.mid(start, end - start).startsWith(CheckLinePrefix))
        return Bytes.left(start) + CheckLine + tail;
    return Bytes.left(end) + (end > 0 ? lineEnd : QByteArray()) + CheckLine + tail;
}

// 0: the check line was right; 1: written; -1: not read or not written.
int WriteCheckLine(const QString &Path)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "kyv_msgcheck: %s: cannot read: %s\n", qPrintable(Path), qPrintable(file.errorString()));
        return -1;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    TStringList lines;
    if (!StrngLst::LoadFromFileRaw(lines, Path)) {
        std::fprintf(stderr, "kyv_msgcheck: %s: cannot read\n", qPrintable(Path));
        return -1;
    }
    if (Msgs::MsgVerifyCrc(lines))
        return 0;
    const QByteArray checkLine = lines[lines.Count() - 1].toLatin1();
    QSaveFile out(Path);
    if (!out.open(QIODevice::WriteOnly) || out.write(WithCheckLine(bytes, checkLine)) < 0 || !out.commit()) {
        std::fprintf(stderr, "kyv_msgcheck: %s: cannot write: %s\n", qPrintable(Path), qPrintable(out.errorString()));
        return -1;
    }
    // Read back as the program reads it.
    TStringList written;
    if (!StrngLst::LoadFromFileRaw(written, Path) || !Msgs::MsgVerifyCrc(written)) {
        std::fprintf(stderr, "kyv_msgcheck: %s: the check line written does not match\n", qPrintable(Path));
        return -1;
    }
    std::printf("%s: check line written\n", qPrintable(Path));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList files = app.arguments().mid(1);
    if (files.isEmpty()) {
        std::fprintf(stderr, "usage: kyv_msgcheck MESSAGEFILE...\n");
        return 2;
    }
    int failed = 0;
    for (const QString &path : files)
        failed += WriteCheckLine(path) < 0;
    return failed ? 1 : 0;
}
