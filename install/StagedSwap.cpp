/*
 * Builds a replacement beside the entry it will replace and swaps it in as one journalled set that
 * can still be taken back. MakeStagingFolder gives an empty hidden folder, CloneTree and LinkFile
 * can fill it with hard links, and a TSwap then takes the pairs through Add, moves them with Swap
 * and ends with Undo or Finish. The set_ pointer carries the state: it is null before a Swap and
 * again after a failed one, an Undo or a Finish, so a further Undo or Finish does nothing.
 */
#include "install/StagedSwap.h"

#include "core/SafeSaveJournal.h"
#include "core/WinSysLog.h"
#include "platform/FileApi.h"
#include "platform/FindFiles.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>

#include <unistd.h>

namespace StagedSwap {

namespace {

QString WithoutSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

QString RandomPart() { return QString::number(QRandomGenerator::global()->bounded(1000000000)); }

// ".<name>-<purpose>-<pid>-<n>.$$$": the owner's process id tells a folder
// that a killed run left from one that another copy of the program fills.
const QRegularExpression &StagingPattern()
{
    // ".Mod-Swap-412-77.$$$" captures 412. The purpose may hold only the letters A to Z in either
    // case; a folder staged with a digit in its purpose would never match and so never be cleaned
    // up.
    static const QRegularExpression pattern(QStringLiteral("^\\..+-[A-Za-z]+-(\\d+)-\\d+\\.\\$\\$\\$$"));
    return pattern;
}

bool Exists(const QString &path) { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); }

} // namespace

QString MakeStagingFolder(const QString &parent, const QString &name, const QString &purpose)
{
    const QString base = parent.endsWith(u'/') ? parent : parent + u'/';
    RemoveDeadStagingFolders(base);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString folder = base + u'.' + name + u'-' + purpose + u'-' + QString::number(::getpid()) + u'-' +
                               RandomPart() + QStringLiteral(".$$$");
        if (Exists(folder))
            continue;
        if (QDir().mkdir(folder))
            return folder + u'/';
        if (!QFileInfo(base).isDir())
            break;
    }
    return {};
}

int RemoveDeadStagingFolders(const QString &parent)
{
    const QString folder = WithoutSlash(parent);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return 0;
    // A set that a kill left halfway may still need what it staged.
    SafeSave::RecoverFileSets(folder);
    const QStringList named = SafeSave::NamedByJournals(folder);
    const QDir dir(folder);
    int removed = 0;
    for (const QString &name :
         Platform::EntryList(dir, {QStringLiteral(".*.$$$")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch match = StagingPattern().match(name);
        if (!match.hasMatch() || SafeSave::ProcessRuns(match.captured(1).toLongLong()))
            continue;
        const QString path = dir.filePath(name);
        // The added "/" keeps a sibling whose name only begins with the same characters from
        // counting as inside this folder.
        const bool needed = std::any_of(named.cbegin(), named.cend(), [&](const QString &entry) {
            return entry == path || entry.startsWith(path + u'/');
        });
        if (!needed && QFileInfo(path).isDir() && !QFileInfo(path).isSymLink() && QDir(path).removeRecursively())
            ++removed;
    }
    if (removed > 0)
        WinSys::StartupLog(QStringLiteral("StagedSwap: removed ") + QString::number(removed) +
                           QStringLiteral(" staging folders of interrupted runs in <") + folder + u'>');
    return removed;
}

// Neither the link nor the copy replaces an existing file, so Copy must not exist yet. Setting the
// time is best effort: a target that cannot be opened for writing still counts as copied.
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
        // With "/d/Mod" as source, "/d/Mod/a/b.txt" leaves "/a/b.txt" to append; a trailing slash
        // kept on the source would lose the separator.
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

// A path that is already missing counts as removed. A link to a folder is deleted as a link, and
// the folder it points to keeps its contents.
bool RemoveEntry(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return !Exists(path) || QFile::remove(path);
}

TSwap::~TSwap() = default;

void TSwap::Add(const QString &newEntry, const QString &live)
{
    Q_ASSERT(!set_);
    entries_.append({WithoutSlash(newEntry), WithoutSlash(live)});
}

// The journal folder comes from the first entry alone, even when other entries lie elsewhere.
// Having no entries counts as success and leaves set_ null.
bool TSwap::Swap()
{
    if (entries_.isEmpty())
        return true;
    // The journal lies beside the entries, where the next start or open of
    // the folder finds it.
    set_ = std::make_unique<SafeSave::TFileSet>(QFileInfo(entries_.first().Live).absolutePath());
    for (const TEntry &entry : std::as_const(entries_))
        set_->Add(entry.New, entry.Live);
    if (set_->Commit())
        return true;
    set_.reset();
    return false;
}

bool TSwap::ReplacedAny() const
{
    return set_ && set_->ReplacedAny();
}

// The set is dropped even when an entry could not be put back, so a second call does not retry and
// returns true.
bool TSwap::Undo()
{
    if (!set_)
        return true;
    const bool ok = set_->Undo();
    set_.reset();
    return ok;
}

void TSwap::Finish()
{
    if (!set_)
        return;
    if (!set_->Finish())
        WinSys::StartupLog(QStringLiteral("StagedSwap: could not remove every old entry of <") + entries_.first().Live +
                           QStringLiteral(">; the next start does"));
    set_.reset();
}

} // namespace StagedSwap
