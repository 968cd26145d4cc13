/*
 * Splits, joins and compares file names as plain strings. The extracting routines share one cut,
 * the place after the last "/", so folder and name always add up to the input. Only
 * CreateValidFileName, ResolveFileName and ResolveFolderOf look at the disk, through the
 * platform's case-blind lookup.
 */
#include "core/WinSysNames.h"

#include "platform/FileNameResolver.h"
#include "core/UniCode.h"

#include <QFileInfo>

namespace WinSys {

namespace {
constexpr QChar kSeparator = QLatin1Char('/');

qsizetype FileNameStart(const QString &fileName)
{
    // Without a separator lastIndexOf gives -1 and the start is 0, so the whole string is the name
    // and the folder is empty.
    return fileName.lastIndexOf(kSeparator) + 1;
}
} // namespace

QChar PathSeparator() { return kSeparator; }

QString MakePath(const QString &dir)
{
    QString path = dir.trimmed();
    if (!path.isEmpty() && !path.endsWith(kSeparator))
        path += kSeparator;
    return path;
}

QString UnMakePath(const QString &dir)
{
    return dir.endsWith(kSeparator) ? dir.chopped(1) : dir;
}

QString PathCombine(const QString &dir, const QString &name)
{
    if (dir.isEmpty())
        return name;
    QString path = MakePath(dir) + name.trimmed();
    path.replace(QStringLiteral("//"), QStringLiteral("/"));
    return path;
}

int CompareFileName(const QString &a, const QString &b)
{
    // Both sides are upper-cased first, so the sign of the result also gives a case-blind order
    // for sorting.
    return QString::compare(UniCode::ToUpper(a), UniCode::ToUpper(b), Qt::CaseSensitive);
}

QString ExtractFilePath(const QString &fileName) { return fileName.left(FileNameStart(fileName)); }

QString ExtractFileName(const QString &fileName) { return fileName.mid(FileNameStart(fileName)); }

QString ExtractFileExt(const QString &fileName)
{
    const QString name = ExtractFileName(fileName);
    // The search covers the name part only, so "v1.2/readme" has no extension, and "a.tar.gz"
    // gives ".gz".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

QString ExtractFilePrefix(const QString &fileName)
{
    const QString name = ExtractFileName(fileName);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString CreateValidFileName(const QString &fileName)
{
    const QString folder = ExtractFilePath(fileName);
    QString name = ExtractFileName(fileName);
    for (QChar &c : name) {
        switch (c.unicode()) {
        case '<': c = QLatin1Char('['); break;
        case '>': c = QLatin1Char(']'); break;
        case ':':
        case '"':
        case '/':
        case '\\':
        case '|': c = QLatin1Char('_'); break;
        default: break;
        }
    }
    const QString valid = folder + UniCode::ConvertAsciiToUnicode(name);
    // The disk is asked only when the conversion changed something.
    if (valid != fileName && QFileInfo::exists(ResolveFileName(fileName)))
        return fileName;
    return valid;
}

QString ResolveFileName(const QString &fileName) { return Platform::ResolveFileName(fileName); }

QString ResolveFolderOf(const QString &fileName)
{
    const QString folder = ExtractFilePath(fileName);
    if (folder.isEmpty())
        return fileName;
    // MakePath makes sure a separator stands before the name, whether or not the resolved folder
    // ends in one.
    return MakePath(ResolveFileName(folder)) + ExtractFileName(fileName);
}

} // namespace WinSys
