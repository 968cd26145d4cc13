#include "install/StagedSwap.h"

#include "core/WinSysLog.h"
#include "platform/FileApi.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <unistd.h>

namespace StagedSwap {

namespace {

QString WithoutSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

QString RandomPart() { return QString::number(QRandomGenerator::global()->generate(), 36); }

// A free hidden name beside Path for keeping its old entry.
QString AsideName(const QString &path)
{
    const QFileInfo info(path);
    for (;;) {
        const QString aside = info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".old-") + RandomPart();
        if (!QFileInfo::exists(aside) && !QFileInfo(aside).isSymLink())
            return aside;
    }
}

bool Exists(const QString &path) { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); }

// A rename within one folder: whole or not at all.
bool Move(const QString &from, const QString &to) { return Platform::MoveFile(from, to, false); }

} // namespace

QString MakeStagingFolder(const QString &parent, const QString &name, const QString &purpose)
{
    const QString base = parent.endsWith(u'/') ? parent : parent + u'/';
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString folder = base + u'.' + name + u'-' + purpose + u'-' + RandomPart();
        if (Exists(folder))
            continue;
        if (QDir().mkdir(folder))
            return folder + u'/';
        if (!QFileInfo(base).isDir())
            break;
    }
    return {};
}

bool LinkFile(const QString &file, const QString &copy)
{
    if (::link(QFile::encodeName(file).constData(), QFile::encodeName(copy).constData()) == 0)
        return true;
    if (!QFile::copy(file, copy))
        return false;
    QFile target(copy);
    if (target.open(QIODevice::ReadWrite))
        target.setFileTime(QFileInfo(file).lastModified(), QFileDevice::FileModificationTime);
    return true;
}

bool CloneTree(const QString &folder, const QString &copy)
{
    const QString from = WithoutSlash(folder), to = WithoutSlash(copy);
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString target = to + path.mid(from.size());
        if (info.isDir() && !info.isSymLink()) {
            if (!QDir().mkpath(target))
                return false;
            continue;
        }
        if (!LinkFile(path, target))
            return false;
    }
    return true;
}

bool RemoveEntry(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return !Exists(path) || QFile::remove(path);
}

TSwap::~TSwap()
{
    if (swapped_)
        Finish();
}

void TSwap::Add(const QString &newEntry, const QString &live)
{
    entries_.append({WithoutSlash(newEntry), WithoutSlash(live), {}, false});
}

bool TSwap::PutBack(TEntry &entry)
{
    bool ok = true;
    if (entry.MovedIn) {
        // The new entry returns to where it came from (its staging folder
        // removes it); one with nowhere to go is deleted.
        if (entry.New.isEmpty() || !Move(entry.Live, entry.New))
            ok = RemoveEntry(entry.Live);
        entry.MovedIn = false;
    }
    if (!entry.Aside.isEmpty()) {
        if (Move(entry.Aside, entry.Live)) {
            entry.Aside.clear();
        } else {
            WinSys::StartupLog(QStringLiteral("StagedSwap: the old <") + entry.Live + QStringLiteral("> stays as <") +
                               entry.Aside + u'>');
            ok = false;
        }
    }
    return ok;
}

bool TSwap::Swap()
{
    bool ok = true;
    for (TEntry &entry : entries_) {
        if (Exists(entry.Live)) {
            const QString aside = AsideName(entry.Live);
            if (!Move(entry.Live, aside)) {
                ok = false;
                break;
            }
            entry.Aside = aside;
        }
        if (!entry.New.isEmpty()) {
            if (!Move(entry.New, entry.Live)) {
                ok = false;
                break;
            }
            entry.MovedIn = true;
        }
    }
    if (ok) {
        swapped_ = true;
        return true;
    }
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        PutBack(*it);
    return false;
}

bool TSwap::ReplacedAny() const
{
    for (const TEntry &entry : entries_) {
        if (!entry.Aside.isEmpty())
            return true;
    }
    return false;
}

bool TSwap::Undo()
{
    if (!swapped_)
        return true;
    swapped_ = false;
    bool ok = true;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        ok = PutBack(*it) && ok;
    return ok;
}

void TSwap::Finish()
{
    if (!swapped_)
        return;
    swapped_ = false;
    for (TEntry &entry : entries_) {
        if (!entry.Aside.isEmpty() && !RemoveEntry(entry.Aside))
            WinSys::StartupLog(QStringLiteral("StagedSwap: could not remove the old <") + entry.Aside + u'>');
        entry.Aside.clear();
    }
}

} // namespace StagedSwap
