#include "core/CommonDocuments.h"

#include "core/IOLibDrives.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/SafeSave.h"
#include "core/WinSys.h"
#include "core/WinSysFiles.h"
#include "core/WinSysLog.h"
#include "core/WinSysNames.h"
#include "platform/Dialogs.h"
#include "platform/Launcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <limits>

namespace Common {

namespace {

QStringList &AllowedFolders()
{
    static QStringList folders;
    return folders;
}

// A scheme of two or more letters: "C:" is a drive, "?:" a volume search.
QString SchemeOf(const QString &link)
{
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
    const QRegularExpressionMatch match = scheme.match(link);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

// Extensions of programs, scripts, installers and launchers on any system a
// module may have been written on.
bool HasProgramExtension(const QString &path)
{
    static const QStringList extensions = {
        "exe", "com",  "bat", "cmd",  "sh",  "bash", "csh", "zsh", "ksh", "fish", "py",     "pyw", "pl",
        "rb",  "php",  "js",  "jse",  "vbs", "vbe",  "wsf", "wsh", "ps1", "psm1", "msi",    "msp", "scr",
        "pif", "cpl",  "jar", "desktop", "appimage", "run", "bin", "lnk", "url", "reg",    "hta", "inf",
        "command", "app", "deb", "rpm", "apk", "so",  "dll", "elf", "out", "action", "workflow",
    };
    return extensions.contains(QFileInfo(path).suffix().toLower());
}

bool IsProgramType(const QMimeType &type)
{
    static const QStringList programTypes = {
        "application/x-executable",         "application/x-sharedlib",  "application/x-pie-executable",
        "application/x-shellscript",        "application/x-desktop",    "application/x-ms-dos-executable",
        "application/x-msdownload",         "application/x-msi",        "application/x-java-archive",
        "application/vnd.microsoft.portable-executable", "application/x-executable-script",
    };
    for (const QString &name : programTypes)
        if (type.inherits(name))
            return true;
    return type.name().contains(QLatin1String("script"));
}

// By name, by content, and an unknown file with an execute bit.
bool IsProgramFile(const QFileInfo &info)
{
    if (info.isDir())
        return false;
    if (HasProgramExtension(info.fileName()))
        return true;
    // By content as well: a program does not become a document by its name.
    const QMimeDatabase types;
    const QMimeType type = types.mimeTypeForFile(info);
    if (IsProgramType(type) || IsProgramType(types.mimeTypeForFile(info, QMimeDatabase::MatchContent)))
        return true;
    return info.isExecutable() && type.name() == QLatin1String("application/octet-stream");
}

bool IsDocumentType(const QString &path) { return DocumentExtensions().contains(QFileInfo(path).suffix().toLower()); }

bool IsMedia(const QString &path)
{
    const QString extension = QFileInfo(path).suffix();
    return !extension.isEmpty() && Services::TextWindowQueries.MultiMediaType(extension) != 0;
}

TLinkTarget Refuse(const QString &target, const QString &reason) { return {TLinkKind::Refused, target, reason}; }

void ReportRefusal(const TLinkTarget &link)
{
    IOLib::SignalContinueWarning(QStringLiteral("Common.LinkToDocument Link not opened <") + link.Target +
                                 QStringLiteral(">: ") + link.Reason);
}

// Local link text in the program's own form: the separator blanks some
// editors put before "\" removed, "/" for "\".
QString LocalPath(const QString &link)
{
    return Services::TextWindowQueries.FixHyperlinkPath(link).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// Only a plain file or a folder is opened: a pipe, a socket or a device
// would hang or feed whatever program the desktop gives it.
bool IsFileOrFolder(const QString &canonical)
{
    const QFileInfo info(canonical);
    return info.isFile() || info.isDir();
}

bool IsPage(const QString &path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    return extension == QLatin1String("htm") || extension == QLatin1String("html");
}

// The largest page copied for the browser.
constexpr qint64 MostPageBytes = 64 * 1024 * 1024;

// The most pages copied for one opened page (the page and those it links to).
constexpr int MostPages = 64;

// A copy's text: the guard after a byte order mark and a document type (which
// must come first), and every link to another web page pointed at that page's
// own copy (CopyOf gives it, or an empty string when there is none), so a click
// inside a copy never reaches a page that runs its scripts. A page that asks
// the browser to move on by itself ("refresh") loses the request.
QByteArray GuardedText(const QByteArray &text, const QString &page, const std::function<QString(const QString &)> &CopyOf)
{
    static const QRegularExpression lead(QStringLiteral("^(\\xEF\\xBB\\xBF)?\\s*(<!doctype[^>]*>)?"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Latin-1 keeps every byte as one character, so what is not changed is
    // written back byte for byte whatever the page's encoding.
    QString shown = QString::fromLatin1(text);
    static const QRegularExpression href(
        QStringLiteral("(<(?:a|area)\\b[^>]*?\\bhref\\s*=\\s*)(\"[^\"]*\"|'[^']*'|[^\\s>\"']+)"),
        QRegularExpression::CaseInsensitiveOption);
    const QUrl base = QUrl::fromLocalFile(QFileInfo(page).absolutePath() + QLatin1Char('/'));
    QString rewritten;
    qsizetype from = 0;
    for (auto it = href.globalMatch(shown); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QString value = match.captured(2);
        if (value.startsWith(QLatin1Char('"')) || value.startsWith(QLatin1Char('\'')))
            value = value.mid(1, value.size() - 2);
        const QUrl address(QString::fromUtf8(value.toLatin1()).trimmed());
        const QUrl target = base.resolved(address);
        if (!target.isLocalFile() || !IsPage(target.toLocalFile()) ||
            (address.path().isEmpty() && address.scheme().isEmpty()))
            continue; // web addresses, documents, pictures and places in the page itself stay
        QString copy = CopyOf(target.toLocalFile());
        QString replacement = QStringLiteral("#");
        if (!copy.isEmpty()) {
            QUrl url = QUrl::fromLocalFile(copy);
            url.setFragment(target.fragment());
            replacement = QString::fromLatin1(url.toEncoded());
        }
        rewritten += shown.mid(from, match.capturedStart(2) - from) + QLatin1Char('"') + replacement.toHtmlEscaped() +
                     QLatin1Char('"');
        from = match.capturedEnd(2);
    }
    rewritten += shown.mid(from);
    static const QRegularExpression refresh(QStringLiteral("(http-equiv\\s*=\\s*[\"']?)refresh"),
                                            QRegularExpression::CaseInsensitiveOption);
    rewritten.replace(refresh, QStringLiteral("\\1x-no-refresh"));

    const qsizetype at = lead.match(rewritten.left(4096)).capturedEnd();
    const QString guard =
        QStringLiteral("<base href=\"") + QString::fromLatin1(base.toEncoded()).toHtmlEscaped() +
        QStringLiteral("\"><meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; script-src "
                       "'none'; object-src 'none'; frame-src 'none'; form-action 'none'; img-src file: data:; "
                       "media-src file: data:; style-src file: 'unsafe-inline'; font-src file: data:\">");
    return (rewritten.left(at) + guard + rewritten.mid(at)).toLatin1();
}

// A web page from a module or note set is shown by the browser from a copy
// that runs no scripts: a content policy before the page's own text turns
// off scripts, frames, plug-ins, forms and every address outside the
// machine; a base address keeps its pictures and style sheets beside it.
// The pages it links to inside Root (the folder of the module or note set)
// are copied the same way and its links lead to those copies; a link to a
// page outside Root leads nowhere. The copies live in a private folder of
// this run. Empty (Why set) when no copy could be made.
QString ScriptFreeCopy(const QString &page, const QString &Root, QString &why)
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/kyv-pages-XXXXXX"));
    if (!folder.isValid()) {
        why = QStringLiteral("no private folder for its copy can be made");
        return QString();
    }
    // A page opened from a folder the user allowed follows links inside its own folder.
    const QString pageFolder = QFileInfo(page).absolutePath();
    const QString root =
        !Root.isEmpty() && IsInsideFolder(QFileInfo(page).canonicalFilePath(), Root) ? Root : pageFolder;
    // Each page's copy keeps its own name in a numbered folder of its own.
    QHash<QString, QString> copies;
    QStringList waiting;
    const auto CopyOf = [&](const QString &path) -> QString {
        const QFileInfo info(path);
        const QString canonical = info.canonicalFilePath();
        if (canonical.isEmpty() || !info.isFile() || !IsInsideFolder(canonical, root))
            return QString();
        if (const auto known = copies.constFind(canonical); known != copies.constEnd())
            return *known;
        if (copies.size() >= MostPages)
            return QString();
        const QString copy = folder.path() + QLatin1Char('/') + QString::number(copies.size()) + QLatin1Char('/') +
                             info.fileName();
        copies.insert(canonical, copy);
        waiting << canonical;
        return copy;
    };
    const QString first = CopyOf(page);
    if (first.isEmpty()) {
        why = QStringLiteral("the page cannot be read");
        return QString();
    }
    while (!waiting.isEmpty()) {
        const QString next = waiting.takeFirst();
        QFile file(next);
        const bool isFirst = copies.value(next) == first;
        if (file.size() > MostPageBytes || !file.open(QIODevice::ReadOnly)) {
            if (isFirst) {
                why = QStringLiteral("the page cannot be read or is larger than ") +
                      QString::number(MostPageBytes >> 20) + QStringLiteral(" MB");
                return QString();
            }
            continue; // its link leads to a copy that is not there: nothing opens
        }
        const QByteArray text = file.readAll();
        if (text.startsWith("\xFF\xFE") || text.startsWith("\xFE\xFF")) {
            if (isFirst) {
                why = QStringLiteral("a page in UTF-16 is not opened from a link");
                return QString();
            }
            continue;
        }
        const QString copy = copies.value(next);
        if (!QDir().mkpath(QFileInfo(copy).absolutePath()) ||
            !SafeSave::ReplaceFile(copy, GuardedText(text, next, CopyOf))) {
            if (isFirst) {
                why = QStringLiteral("its copy without scripts cannot be written");
                return QString();
            }
        }
    }
    return first;
}

// Root: the folder the link belongs to (the pages a page links to are copied
// from inside it); empty for the page's own folder.
bool Open(const TLinkTarget &link, const QString &Root = QString())
{
    switch (link.Kind) {
    case TLinkKind::Web:
        return Platform::OpenWithDesktop(link.Target);
    case TLinkKind::Media:
        Services::TextWindowQueries.MultiMediaFormInit(link.Target, QFileInfo(link.Target).fileName());
        return true;
    case TLinkKind::Document:
        if (IsPage(link.Target) && QFileInfo(link.Target).isFile()) {
            QString why;
            const QString copy = ScriptFreeCopy(link.Target, Root, why);
            if (copy.isEmpty()) {
                ReportRefusal(Refuse(link.Target, why));
                return false;
            }
            return WinSys::SysShellExecute(copy);
        }
        return WinSys::SysShellExecute(link.Target);
    case TLinkKind::Missing:
        WinSys::StartupLog(QStringLiteral("Common.LinkToDocument Not found <") + link.Target + QLatin1Char('>'));
        return false;
    case TLinkKind::Refused:
        ReportRefusal(link);
        return false;
    }
    return false;
}

} // namespace

bool IsInsideFolder(const QString &canonicalPath, const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QString root = QFileInfo(WinSys::UnMakePath(folder)).canonicalFilePath();
    if (root.isEmpty())
        return false;
    return canonicalPath == root || canonicalPath.startsWith(root == QLatin1String("/") ? root : root + QLatin1Char('/'));
}

bool IsWebAddress(const QString &Address)
{
    const QUrl url(Address, QUrl::StrictMode);
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

QString FindOnVolumes(const QString &Path)
{
    if (!Path.startsWith(QLatin1String("?:")))
        return QString();
    QString rest = Path.mid(2);
    if (!rest.startsWith(QLatin1Char('/')))
        rest.prepend(QLatin1Char('/'));
    for (const QString &root : IOLib::MountedVolumeRoots()) {
        const QString candidate = WinSys::UnMakePath(root) + rest;
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return QString();
}

TLinkTarget ResolveLink(const QString &Link, const QString &SourceFolder)
{
    const QString link = Link.trimmed();
    if (link.isEmpty())
        return {TLinkKind::Missing, link, QString()};
    const QString scheme = SchemeOf(link);
    if (!scheme.isEmpty()) {
        if (IsWebAddress(link))
            return {TLinkKind::Web, link, QString()};
        return Refuse(link, QStringLiteral("only web addresses (http, https) are opened"));
    }

    QString path = LocalPath(link);
    bool onVolume = false;
    if (path.startsWith(QLatin1String("?:"))) {
        const QString found = FindOnVolumes(path);
        if (found.isEmpty())
            return {TLinkKind::Missing, path, QString()};
        path = found;
        onVolume = true;
    } else if (IOLib::IsDrivePath(path)) {
        return {TLinkKind::Missing, path, QString()}; // no drive letters here
    } else if (QDir::isRelativePath(path)) {
        if (SourceFolder.isEmpty())
            return Refuse(path, QStringLiteral("a relative link without the folder it belongs to"));
        path = WinSys::MakePath(SourceFolder) + path;
    }

    const QFileInfo info(path);
    if (!info.exists())
        return {TLinkKind::Missing, path, QString()};
    const QString canonical = info.canonicalFilePath();
    if (!IsFileOrFolder(canonical))
        return Refuse(path, QStringLiteral("only files and folders are opened from a link (not a pipe, socket or "
                                           "device)"));
    if (IsProgramFile(QFileInfo(canonical)))
        return Refuse(path, QStringLiteral("programs, scripts and launchers are never started from a link"));

    bool allowed = IsInsideFolder(canonical, SourceFolder);
    for (const QString &folder : AllowedFolders())
        allowed = allowed || IsInsideFolder(canonical, folder);
    if (onVolume)
        for (const QString &root : IOLib::MountedVolumeRoots())
            allowed = allowed || (root != QLatin1String("/") && IsInsideFolder(canonical, root));
    if (!allowed)
        return Refuse(path, QStringLiteral("outside the folder of the module or note set the link came from"));
    if (info.isFile() && IsMedia(canonical))
        return {TLinkKind::Media, canonical, QString()};
    // What the desktop would do with an unknown type is not known here: a
    // launcher, archive or package may install or run something.
    if (info.isFile() && !IsDocumentType(canonical))
        return Refuse(path, QStringLiteral("only documents (") + DocumentExtensions().join(QStringLiteral(", ")) +
                                QStringLiteral(") and folders are opened from a link"));
    return {TLinkKind::Document, canonical, QString()};
}

bool LinkToDocument(const QString &Path, const QString &SourceFolder)
{
    return Open(ResolveLink(Path, SourceFolder), SourceFolder.isEmpty() ? QString() : WinSys::UnMakePath(SourceFolder));
}

bool LinkToWindowsExplorer(const QString &Target)
{
    const QString target = Target.trimmed();
    if (!SchemeOf(target).isEmpty())
        return Open(IsWebAddress(target) ? TLinkTarget{TLinkKind::Web, target, QString()}
                                         : Refuse(target, QStringLiteral("only web addresses (http, https) are opened")));
    const QString path = LocalPath(target);
    const QFileInfo info(path);
    if (!info.exists())
        return Open({TLinkKind::Missing, path, QString()});
    if (!IsFileOrFolder(info.canonicalFilePath()))
        return Open(Refuse(path, QStringLiteral("only files and folders are opened (not a pipe, socket or device)")));
    if (IsProgramFile(QFileInfo(info.canonicalFilePath())))
        return Open(Refuse(path, QStringLiteral("programs, scripts and launchers are never started from a link")));
    return Open({TLinkKind::Document, info.absoluteFilePath(), QString()});
}

const QStringList &DocumentExtensions()
{
    static const QStringList extensions = {
        "pdf",  "txt", "rtf", "doc", "docx", "odt", "ott",  "ods",  "odp", "odg", "xls", "xlsx", "ppt", "pptx",
        "htm",  "html", "epub", "csv", "md",   "png", "jpg",  "jpeg", "gif", "bmp", "tif", "tiff", "webp",
    };
    return extensions;
}

namespace {

bool UserAllowsWebAddress(const QString &address)
{
    Platform::TDialogRequest request;
    request.Type = Platform::TDialogType::Confirmation;
    request.Caption = QStringLiteral("Link");
    request.Text = QStringLiteral("Open this web address in the browser?\n") + address;
    request.Buttons = Platform::dbYes | Platform::dbNo;
    request.DefaultButton = Platform::dbNo;
    return Platform::Dialogs().Show(request) == Platform::dbYes;
}

void RefuseModuleLink(const QString &target, const QString &reason)
{
    IOLib::SignalContinueWarning(QStringLiteral("Common.OpenModuleLink Link not opened <") + target +
                                 QStringLiteral(">: ") + reason);
}

} // namespace

bool OpenModuleLink(const QString &Target, const QString &ModuleFolder)
{
    const QString link = Target.trimmed();
    if (IsWebAddress(link))
        return UserAllowsWebAddress(link) && LinkToDocument(link);
    const TLinkTarget resolved = ResolveLink(link, ModuleFolder);
    if (resolved.Kind == TLinkKind::Document || resolved.Kind == TLinkKind::Media) {
        // The general policy also admits folders the user chose and mounted
        // volumes; a module's own link stays inside the module.
        const QString path = QFileInfo(resolved.Target).canonicalFilePath();
        if (!IsInsideFolder(path, ModuleFolder)) {
            RefuseModuleLink(link, QStringLiteral("outside the folder of the module the link came from"));
            return false;
        }
        // Whatever its name and content, a file that may be run is not opened.
        const QFileInfo info(path);
        if (info.isFile() && info.isExecutable()) {
            RefuseModuleLink(link, QStringLiteral("programs, scripts and launchers are never started from a link"));
            return false;
        }
    }
    return Open(resolved);
}

void AllowLinkFolder(const QString &Folder)
{
    if (!Folder.isEmpty() && !AllowedFolders().contains(Folder))
        AllowedFolders().append(Folder);
}

void ClearAllowedLinkFolders() { AllowedFolders().clear(); }

bool SendToRecycleBin(const QString &FileName)
{
    const bool moved = WinSys::SysSendToRecycleBin(FileName);
    if (QFileInfo::exists(FileName)) {
        Msgs::ErrMsgRtn(Msgs::ErrorSendToRecycleBin, FileName);
        return false;
    }
    return moved;
}

int32_t FreeHardDriveSpace(const QString &Path)
{
    // A path that is not absolute (a relative name, or a drive the system
    // does not have such as "1:\x") means the current folder.
    const QString path = Path.startsWith(QLatin1Char('/')) ? Path : QDir::currentPath();
    const qint64 bytes = IOLib::GetDiskFreeSpace(path);
    if (bytes < 0) {
        IOLib::SignalContinue(QStringLiteral("Common.FreeHardDriveSpace Unable to read the free space of <") + Path +
                              QLatin1Char('>'));
        return -1;
    }
    const qint64 kilobytes = bytes / 1024;
    return kilobytes > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                          : int32_t(kilobytes);
}

int32_t ShowFreeSpace(QObject *Label, const QString &Caption, const QString &Path)
{
    const int32_t kilobytes = FreeHardDriveSpace(Path);
    const int32_t megabytes = kilobytes < 0 ? -1 : kilobytes / 1024;
    if (Label) {
        const QString amount = megabytes < 0 ? QStringLiteral("?") : QString::number(megabytes);
        Label->setProperty("text", Caption + QLatin1Char(' ') + amount + QStringLiteral(" MB"));
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }
    return megabytes;
}

QString AutoSelectPath(const QString &FileName, const QString &DefaultDir, const QStringList &SearchDirs)
{
    if (!KyvTypes::Userlevel(ulDeveloper) || !KyvTypes::IsMyComputer() ||
        WinSys::File_Exists(WinSys::MakePath(DefaultDir) + FileName))
        return DefaultDir;
    const QString base = QFileInfo(FileName).completeBaseName();
    const QString extension = QFileInfo(FileName).suffix();
    QString sameName, sameExtension;
    for (const QString &line : SearchDirs) {
        const QString folder = WinSys::MakePath(line.trimmed());
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            continue;
        if (WinSys::File_Exists(folder + FileName))
            return folder;
        const QDir dir(folder);
        if (sameName.isEmpty() && !dir.entryList({base + QStringLiteral(".*")}, QDir::Files).isEmpty())
            sameName = folder;
        if (sameExtension.isEmpty() && !extension.isEmpty() &&
            !dir.entryList({QStringLiteral("*.") + extension}, QDir::Files).isEmpty())
            sameExtension = folder;
    }
    QString result = !sameName.isEmpty() ? sameName : !sameExtension.isEmpty() ? sameExtension : SearchDirs.value(0);
    return result.isEmpty() || !QFileInfo(result.trimmed()).isDir() ? DefaultDir : WinSys::MakePath(result.trimmed());
}

QString GetIconPathAndFilename(const QString &Name, const QString &Ext)
{
    const QString stem = WinSys::PathCombine(Services::ShellQueries.GetIconPath(), Name);
    return WinSys::File_Exists(stem + Ext) ? stem + Ext : stem + QLatin1Char('_') + Ext;
}

} // namespace Common
