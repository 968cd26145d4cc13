#include "compiler/BuildFileIO.h"

#include <QFile>
#include <QSaveFile>

namespace BuildFileIO {

bool ReadFileBytes(const QString &path, QByteArray &bytes)
{
    bytes.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

bool WriteFileBytes(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool CreateEmptyFile(const QString &path)
{
    return WriteFileBytes(path, QByteArray());
}

} // namespace BuildFileIO
