#include "core/FoundationStandIns.h"

#include "core/KyvTypes.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace StandIn {

void ProcessMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

namespace {
QString g_udPath;
}

QString InstallText(int) { return QString(); }

int MainWindowRunNumber() { return -1; }

bool IsSpellingDictionaryFileName(const QString &) { return false; }

bool MergeSpellingDictionary(const QString &, const QString &) { return false; }

bool IsFileReadWriteAccessRights(const QString &fileName)
{
    const QFileInfo info(fileName);
    return !info.exists() || (info.isReadable() && info.isWritable());
}

QString SysGetUserName()
{
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("LOGNAME");
    return name.isEmpty() ? QStringLiteral("User") : name;
}

QString WindowsTempDirectory()
{
    QString dir = QDir::tempPath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

bool IsWindowsTempPath(const QString &path)
{
    QString folder = WindowsTempDirectory().toLower();
    const QString lower = path.toLower();
    for (int level = 0; level < 2 && folder.count(QLatin1Char('/')) >= 4; ++level) {
        if (lower.startsWith(folder))
            return true;
        folder = QFileInfo(folder.chopped(1)).path().toLower() + QLatin1Char('/');
    }
    return false;
}

bool IsReadWriteAccess(const QString &dir, bool)
{
    if (!QDir().mkpath(dir))
        return false;
    const QString testFile = QDir(dir).filePath(QStringLiteral("$$$.$$$"));
    QFile::remove(testFile);
    QFile file(testFile);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const bool written = file.write("1234567", 7) == 7;
    file.close();
    return QFile::remove(testFile) && written;
}

bool SysDirectoryRename(const QString &oldName, const QString &newName)
{
    return QDir().rename(oldName, newName);
}


bool MessageBoxOkCancel(const QString &caption, const QString &text)
{
    Platform::TDialogRequest request;
    request.Kind = Platform::TDialogKind::MessageBox;
    request.Type = Platform::TDialogType::Confirmation;
    request.Caption = caption;
    request.Text = text;
    request.Buttons = Platform::dbOK | Platform::dbCancel;
    return Platform::Dialogs().Show(request) == Platform::dbOK;
}

} // namespace StandIn
