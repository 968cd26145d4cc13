#include "compiler/tests/KjvSourceFixture.h"

#include "compiler/BibleTextSource.h"
#include "testing/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace KjvSource {

QString Folder()
{
    static QString folder;
    if (!folder.isEmpty())
        return folder;
    const QString ready = KyvTest::BinaryDir() + "/fixtures/kjv-source/";
    if (QFileInfo::exists(ready + "KJV.Def") && QFileInfo::exists(ready + "Copyrite.Dat")) {
        folder = ready;
        return folder;
    }
    const QString text = KyvTest::KjvTextFile();
    if (text.isEmpty())
        return QString();
    // Made beside the final folder and renamed, so parallel test binaries never
    // see half a fixture.
    const QString part = KyvTest::BinaryDir() + "/fixtures/kjv-source.part"
        + QString::number(QCoreApplication::applicationPid()) + "/";
    QDir(part).removeRecursively();
    const auto result = BibleTextSource::WriteModuleSource(text, "KJV", part, "King James Version");
    if (!result.Ok)
        return QString();
    if (!QDir().rename(part, ready))
        QDir(part).removeRecursively();
    folder = QFileInfo::exists(ready + "KJV.Def") ? ready : QString();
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
