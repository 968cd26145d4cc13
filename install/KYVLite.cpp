/*
 * Copies the companion reader's program, message file and manual into the reader's own folder, and
 * can delete the settings and log kept there. KYVLiteInstall drives the work: the two path
 * routines give source and target, the file name routines choose the language files, and CopyInto
 * makes each copy. The language search looks in the same source folder the copies are read from.
 * Two spellings of a language file travel together, the one on disk for reading and the wanted one
 * for writing.
 */
#include "install/KYVLite.h"

#include "core/KyvTypes.h"
#include "core/ShellLnk.h"
#include "core/WinSys.h"
#include "core/WinSysNames.h"
#include "core/WinSysFiles.h"
#include "core/WinSysLog.h"
#include "install/PocketPC.h"
#include "platform/FindFiles.h"

#include <QDir>
#include <QFile>

namespace KYVLite {

namespace {

// The language file the reader wants when the source folder holds it (found
// without regard to case), else the English one. The name keeps the wanted
// spelling; SourceName is the spelling found on disk.
QString LanguageFileName(const QString &pattern, const QString &wanted, const QString &fallback, bool log,
                         QString *sourceName = nullptr)
{
    QString folder;
    KYVLiteStartupInstallPath(folder);
    QString found;
    QString fallbackFound;
    // The scan runs to its end, so when two names differ only in letter case the one listed last
    // is taken.
    for (const Platform::FoundEntry &entry : Platform::FindFiles(folder + pattern)) {
        if (log)
            WinSys::StartupLog(QStringLiteral("KYVLite.KYVLiteMsgsFileName Message File: ") + entry.name);
        if (entry.name.compare(wanted, Qt::CaseInsensitive) == 0)
            found = entry.name;
        if (entry.name.compare(fallback, Qt::CaseInsensitive) == 0)
            fallbackFound = entry.name;
    }
    // With the language "Ger" and "kyvmsgs.ger" on disk, the result is "KYVMsgs.Ger" and the
    // source name "kyvmsgs.ger". With no match at all, both become the fallback's name, and
    // CopyInto then logs the missing source.
    const QString result = found.isEmpty() ? fallback : wanted;
    if (sourceName)
        *sourceName = found.isEmpty() ? (fallbackFound.isEmpty() ? fallback : fallbackFound) : found;
    return result;
}

QString MsgsFileName(QString *sourceName)
{
    const QString language = KyvTypes::Opt.Language;
    const QString name = LanguageFileName(QStringLiteral("KYVMsgs.???"), QStringLiteral("KYVMsgs.") + language,
                                          QStringLiteral("KyvMsgs.Eng"), sourceName == nullptr, sourceName);
    // Logged only for a caller that wants just the name; KYVLiteInstall passes a pointer and
    // writes its own line.
    if (sourceName == nullptr)
        WinSys::StartupLog(QStringLiteral("KYVLite.KYVLiteMsgsFileName: Language Selection: ") + language +
                           QStringLiteral(" Message File: ") + name);
    return name;
}

QString HelpFileName(QString *sourceName)
{
    return LanguageFileName(QStringLiteral("Help???.Pdf"), QStringLiteral("Help") + KyvTypes::Opt.Language + QStringLiteral(".Pdf"),
                            QStringLiteral("HelpEng.Pdf"), false, sourceName);
}

// One copy under the target's exact spelling, replacing what is there.
bool CopyInto(const QString &sourceFolder, const QString &sourceName, const QString &targetFolder,
              const QString &targetName)
{
    const QString source = sourceFolder + sourceName;
    const QString target = targetFolder + targetName;
    if (!QFile::exists(source)) {
        WinSys::StartupLog(QStringLiteral("KYVLite.KYVLiteInstall source missing <") + source + u'>');
        return false;
    }
    WinSys::FileCreateCaseSensitiveFileName(target);
    const bool copied = WinSys::FileCopy(source, target, false);
    WinSys::StartupLog(QStringLiteral("KYVLite.KYVLiteInstall ") + (copied ? QStringLiteral("copied <") : QStringLiteral("copy failed <")) +
                       source + QStringLiteral("> to <") + target + u'>');
    // The owner's read and execute bits are added to the source's permissions, so that the copied
    // program can be started even when the source file lacks them. A failure here does not change
    // the result.
    if (copied && targetName == ReaderProgramName)
        QFile::setPermissions(target, QFile::permissions(source) | QFileDevice::ExeOwner | QFileDevice::ReadOwner);
    return copied;
}

} // namespace

// Set-up installs the reader beside the full program; a build keeps each
// program in its own folder ("apps/kyv/" and "apps/kyvlite/"), so the
// reader's folder beside the program's is looked at next.
void KYVLiteStartupInstallPath(QString &Folder)
{
    // When neither place holds the reader, the program folder stays the answer and the program's
    // copy fails as a missing source.
    Folder = KyvTypes::HDPath;
    if (Folder.isEmpty() || QFile::exists(Folder + ReaderProgramName))
        return;
    // From "/opt/kyv/" this makes "/opt/kyvlite/"; cleanPath leaves no slash at the end, and
    // callers append file names directly.
    const QString built = QDir::cleanPath(Folder + QStringLiteral("../kyvlite")) + u'/';
    if (QFile::exists(built + ReaderProgramName))
        Folder = built;
}

void KYVLiteInstallPath(QString &Folder) { Folder = WinSys::MakePath(PocketPC::GetSpecialFolderPath(5)); }

void KYVLiteMsgsFileName(QString &Name) { Name = MsgsFileName(nullptr); }

void KYVLiteHelpFileName(QString &Name) { Name = HelpFileName(nullptr); }

bool IsKYVLiteModule(const QString &Name) { return Name.compare(QLatin1String("KYVLite"), Qt::CaseInsensitive) == 0; }

bool KYVLiteInstall(bool)
{
    QString source;
    QString target;
    KYVLiteStartupInstallPath(source);
    KYVLiteInstallPath(target);
    if (source.isEmpty() || target.isEmpty())
        return false;
    // The result is not looked at: a folder that could not be made shows up as failed copies.
    QDir().mkpath(target);
    bool result = CopyInto(source, ReaderProgramName, target, ReaderProgramName);
    QString found;
    QString name = MsgsFileName(&found);
    WinSys::StartupLog(QStringLiteral("KYVLite.KYVLiteMsgsFileName: Language Selection: ") + KyvTypes::Opt.Language +
                       QStringLiteral(" Message File: ") + name);
    // CopyInto stands to the left of "&&" so that it runs even after an earlier copy failed.
    result = CopyInto(source, found, target, name) && result;
    name = HelpFileName(&found);
    result = CopyInto(source, found, target, name) && result;
    WinSys::FileDelete(ShellLnk::LauncherFileName(WinSys::WindowsDeskTopDirectoryAllUsers() + QStringLiteral("KYVLite.Lnk")),
                       false);
    return result;
}

void KYVLiteCleanup()
{
    QString folder;
    KYVLiteInstallPath(folder);
    // With an empty folder the names below would be relative, and files in the current directory
    // would be deleted.
    if (folder.isEmpty())
        return;
    WinSys::FileDelete(folder + QStringLiteral("KYVLite.Ini"), false);
    WinSys::FileDelete(folder + QStringLiteral("KYVLite.Log"), false);
}

} // namespace KYVLite
