/*
 * Keeps the text file that holds the server's secret and builds the local socket's name.
 * ReadOrMakeSecret accepts the kept text when ReadPrivateFile finds it private and long enough;
 * otherwise it deletes the file and writes a new one. Failure shows as an empty result, never as a
 * partial secret.
 */
#include "shell/CSvrPeers.h"

#include "core/KyvTypes.h"
#include "platform/SingleInstance.h"

#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace CSvrPeers {

namespace {

bool IsPrivateFile(int fd)
{
    // The open descriptor is examined, not the name, so the file checked is the file read. Mask
    // 077 rejects any group or other permission: 0600 passes, 0640 does not.
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 077) == 0;
}

QByteArray ReadPrivateFile(const QString &name)
{
    const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    QByteArray text;
    if (IsPrivateFile(fd)) {
        char buffer[256];
        const ssize_t read = ::read(fd, buffer, sizeof buffer);
        if (read > 0)
            text = QByteArray(buffer, int(read)).trimmed();
    }
    ::close(fd);
    return text;
}

} // namespace

QString SecretFile() { return KyvTypes::UDPath + QStringLiteral("Server.Secret"); }

QByteArray ReadOrMakeSecret()
{
    const QString name = SecretFile();
    const QByteArray kept = ReadPrivateFile(name);
    if (kept.size() >= 32)
        return kept;
    // Missing, short, or readable by others: a new one replaces it.
    QFile::remove(name);
    // O_EXCL makes the open fail if something has taken the name since the removal.
    const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          0600);
    if (fd < 0)
        return QByteArray();
    // 32 random bytes, filled as eight 32-bit numbers, become 64 hex characters.
    QByteArray random(32, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
    const QByteArray secret = random.toHex();
    const QByteArray line = secret + "\n";
    // A short write counts as failure too.
    const bool written = ::fchmod(fd, 0600) == 0 && ::write(fd, line.constData(), size_t(line.size())) == line.size();
    ::close(fd);
    if (!written) {
        QFile::remove(name);
        return QByteArray();
    }
    return secret;
}

QString LocalSocketName()
{
    const QString folder = Platform::RuntimeFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/Requests");
}

} // namespace CSvrPeers
