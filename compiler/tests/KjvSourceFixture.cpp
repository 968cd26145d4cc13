/*
 * Asks KjvModule for the source folder once per process and keeps the answer, even an empty one.
 * Copies take only the files directly in that folder, without its subfolders.
 */
#include "compiler/tests/KjvSourceFixture.h"

#include "compiler/KjvModule.h"

#include <QDir>
#include <QFile>

namespace KjvSource {

QString Folder()
{
    static const QString folder = KjvModule::SourceFolder();
    return folder;
}

QString CopyTo(const QString &scratch)
{
    const QString from = Folder();
    if (from.isEmpty())
        return QString();
    const QString to = scratch.endsWith(u'/') ? scratch : scratch + u'/';
    QDir().mkpath(to);
    for (const QString &name : QDir(from).entryList(QDir::Files))
        QFile::copy(from + name, to + name);
    return to;
}

} // namespace KjvSource
