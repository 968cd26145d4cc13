// The catalogue's start-up: the set-up, program, user data, shared data and
// disc folders, developer mode and portable use, then the catalogue load.
//
// Developer mode (a "?" in the first argument, or the developer data folder
// present) points the folders at fixed developer folders. Those are used
// only when they exist: a missing one is logged and the ordinary folder is
// used instead, so a stray "?" can never make the program run from, or write
// its user data to, a folder that is not there.
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"

#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/UniCode.h"
#include "core/WinSysLog.h"
#include "core/IOLibDrives.h"
#include "core/IOLibFolders.h"
#include "core/WinSysFiles.h"
#include "core/WinSysNames.h"
#include "engine/BibleFilNeighbourStandIns.h"

#include "core/Paths.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/WinSys.h"
#include "core/WinSysCalls.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include <unistd.h>

using namespace BibleFil;
namespace SI = BibleFilNeighbourStandIns;

namespace {

// Lines for the start-up log found before the log has its folder.
QStringList &PendingLogLines()
{
    static QStringList lines;
    return lines;
}

void LogWhenPossible(const QString &text) { PendingLogLines().append(text); }

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kOtherAccounts = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                    QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                    QFileDevice::WriteOther | QFileDevice::ExeOther;

// Every missing folder of Path, from the first missing one down, made with
// the owner's permissions only: a folder made open to all and closed after
// would let another account step into it in between.
bool MakePrivateFolder(const QString &path)
{
    const QString clean = QDir::cleanPath(QDir(WinSys::ResolveFolderOf(WinSys::UnMakePath(path))).absolutePath());
    QStringList missing;
    for (QString at = clean; !QFileInfo::exists(at);) {
        missing.prepend(at);
        const QString parent = QFileInfo(at).path();
        if (parent == at)
            break;
        at = parent;
    }
    for (const QString &folder : missing)
        if (!QDir().mkdir(folder, kOwnerOnly) && !QFileInfo(folder).isDir())
            return false;
    return QFileInfo(clean).isDir();
}

// A user data folder made by an earlier release, open to every account,
// is closed to all but its owner; said once in the log, as the next start
// finds it closed. A folder of another account (a shared one set in the
// paths file) is left as its owner keeps it.
void MakeUserDataFolderPrivate(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.isDir() || info.ownerId() != ::geteuid() || !(info.permissions() & kOtherAccounts))
        return;
    const QString where = QStringLiteral("BibleFil.GetHDPath: the user data folder <") + folder;
    if (QFile::setPermissions(folder, (info.permissions() & ~kOtherAccounts) | kOwnerOnly))
        LogWhenPossible(where + QStringLiteral("> could be read by other accounts; now only its owner can"));
    else
        LogWhenPossible(where + QStringLiteral("> can be read by other accounts and cannot be closed to them"));
}

void FlushPendingLogLines()
{
    const QStringList lines = PendingLogLines();
    PendingLogLines().clear();
    for (const QString &line : lines)
        WinSys::StartupLog(line);
}

TDeveloperFolders DefaultDeveloperFolders()
{
    const QString root = QDir::homePath() + QStringLiteral("/ValdruneDev/");
    return TDeveloperFolders{root + QStringLiteral("Kyv/"), root + QStringLiteral("KyvData/"),
                             root + QStringLiteral("KyvShared/"), root + QStringLiteral("KyvDisc/")};
}

// The developer folder when it exists, else empty with the reason logged.
QString DeveloperFolderOrFallBack(const QString &folder, const QString &routine, const QString &what)
{
    const QString found = FindDebugPath(folder);
    if (found.isEmpty())
        LogWhenPossible(QStringLiteral("BibleFil.") + routine + QStringLiteral(": developer ") + what
                        + QStringLiteral(" folder <") + folder + QStringLiteral("> does not exist; using the ordinary ")
                        + what + QStringLiteral(" folder instead"));
    return found.isEmpty() ? QString() : WinSys::MakePath(found);
}

QString FirstBlankSeparatedToken(const QString &text)
{
    const QStringList tokens = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return tokens.isEmpty() ? QString() : tokens.first();
}

void SetCurrentFolder(const QString &folder)
{
    if (!folder.isEmpty())
        QDir::setCurrent(folder);
}

} // namespace

TDeveloperFolders &BibleFil::DeveloperFolders()
{
    static TDeveloperFolders folders = DefaultDeveloperFolders();
    return folders;
}

void BibleFil::ResetDeveloperFolders() { DeveloperFolders() = DefaultDeveloperFolders(); }

// ---------------------------------------------------------------- plain routines

QString BibleFil::StartupPath() { return SI::StartupPath(); }

QString BibleFil::StartupDeskTop()
{
    const QStringList arguments = SI::CommandLineArguments();
    const QString second = arguments.value(1);
    if (!second.isEmpty())
        return second;
    return QString(arguments.value(0)).replace(QLatin1Char('?'), QLatin1Char(' ')).trimmed();
}

bool BibleFil::IsDebugMode()
{
    return SI::CommandLineArguments().value(0).contains(QLatin1Char('?'))
        || IOLib::Directory_Exists(DeveloperFolders().Data);
}

QString BibleFil::FindDebugPath(const QString &path)
{
    if (IOLib::Directory_Exists(path))
        return path;
    // The developer is told at once; start-up then takes the ordinary folder
    // rather than a folder that is not there.
    IOLib::SignalContinue(QStringLiteral("BibleFil.FindDebugPath Path not found: <") + path + QLatin1Char('>'));
    return QString();
}

QString BibleFil::GetSPPath()
{
    const QString first = QString(SI::CommandLineArguments().value(0)).replace(QLatin1Char('?'), QLatin1Char(' '));
    QString folder = FirstBlankSeparatedToken(first);
    // A set path typed relative to where the user is ("set/", ".", "./set")
    // is made whole before the program changes into it: afterwards it would
    // name another folder.
    if (!folder.isEmpty() && QDir::isRelativePath(folder))
        folder = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    folder = WinSys::MakePath(folder);
    if (IOLib::Directory_Exists(folder))
        SetCurrentFolder(folder);
    return folder;
}

QString BibleFil::GetUDPath(const QString &programFolder)
{
    KyvTypes::UDPath.clear();
    if (IsDebugMode() && KyvTypes::Userlevel(ulDeveloper)) {
        const QString developer = DeveloperFolderOrFallBack(DeveloperFolders().Data, QStringLiteral("GetUDPath"),
                                                            QStringLiteral("user data"));
        if (!developer.isEmpty())
            return developer;
    }
    const QString portable = programFolder + QStringLiteral("MemoryStickData/");
    if (!programFolder.isEmpty() && IOLib::Directory_Exists(portable))
        return portable;
    const QString base = SI::WindowsUserDataFilesDirectory();
    if (!IOLib::Directory_Exists(base) && !MakePrivateFolder(base))
        IOLib::Signal(QStringLiteral("BibleFil.GetUDPath: Directory <") + base + QStringLiteral("> Does not exist."));
    // The per-user data folder of the program under the XDG data home.
    QString folder = WinSys::MakePath(base + QStringLiteral("Valdrune"));
    folder = GetPathDriveLetter(folder, programFolder, QStringLiteral("User.Ini"));
    return WinSys::MakePath(Paths::GetUserPath(folder));
}

QString BibleFil::GetSDPath()
{
    const QString programFolder = KyvTypes::HDPath;
    if (IsDebugMode() && KyvTypes::Userlevel(ulDeveloper)) {
        const QString developer = DeveloperFolderOrFallBack(DeveloperFolders().Shared, QStringLiteral("GetSDPath"),
                                                            QStringLiteral("shared data"));
        if (!developer.isEmpty())
            return developer;
    }
    const QString portable = programFolder + QStringLiteral("SharedMemoryStickData/");
    if (!programFolder.isEmpty() && IOLib::Directory_Exists(portable))
        return portable;
    const QString common = WinSys::MakePath(SI::WindowsCommonDataFilesDirectory() + QStringLiteral("Valdrune"));
    return WinSys::MakePath(Paths::GetPublicPath(common));
}

void BibleFil::InitialBibleCtl()
{
    KyvTypes::SPPath = GetSPPath();
    FreeBibleCtl();
    BibleCtl = new TBibleCtl;
    // An install set whose archives an earlier run installed and removed
    // still runs as set-up, which says why it cannot install again, instead
    // of a program started in the set's folder.
    const bool usedSet = !KyvTypes::SPPath.isEmpty() && WinSys::File_Exists(KyvTypes::SPPath + QStringLiteral("Install.Msg")) &&
                         !WinSys::File_Exists(KyvTypes::SPPath + QStringLiteral("Installed.Lst"));
    if (!KyvTypes::SPPath.isEmpty() && (usedSet || WinSys::File_Exists(KyvTypes::SPPath + QStringLiteral("Common.801")))) {
        // Running as its own installer: nothing is loaded.
        BibleCtl->AddModuleWithNoteType(DummyAbr, VSN);
        ++BibleCtl->NextBibleControlFreeEntry;
        KyvTypes::HDPath.clear();
        KyvTypes::UDPath.clear();
        KyvTypes::SDPath.clear();
        KyvTypes::CDPath.clear();
        return;
    }
    KyvTypes::SPPath.clear();
    BibleCtl->GetHDPath();
    BibleCtl->GetCdPath();
    // Reload only what was saved, so that renumbering follows the file order
    // and a failed save does not throw away the changes made here.
    if (BibleCtl->ChangeFlg && BibleCtl->FileSave(KyvTypes::UDPath))
        BibleCtl->FileLoad(KyvTypes::UDPath);
}

// ---------------------------------------------------------------- folders of the catalogue

void TBibleCtl::GetHDPath()
{
    if (!WinSys::File_Exists(WinSys::MakePath(QDir::currentPath()) + SI::ProgramFileName())) {
        LogWhenPossible(QStringLiteral("Startup Path Changed to: ") + StartupPath());
        SetCurrentFolder(StartupPath());
    }
    QString program;
    if (IsDebugMode())
        program = DeveloperFolderOrFallBack(DeveloperFolders().Program, QStringLiteral("GetHDPath"),
                                            QStringLiteral("program"));
    if (program.isEmpty()) {
        program = StartupPath();
        if (program.size() < 4)
            program = QDir::currentPath();
    }
    program = WinSys::MakePath(program);
    program = GetPathDriveLetter(program, program, SI::ProgramFileName());
    KyvTypes::HDPath = program;
    SetCurrentFolder(program);
    Paths::LoadConfigurationPaths(program);

    KyvTypes::UDPath = GetUDPath(program);
    // The log and the catalogue live here; a new user has no such folder yet.
    // It holds the user's notes, diary and books: only the user's account
    // may look into it.
    if (!IOLib::Directory_Exists(KyvTypes::UDPath) && !MakePrivateFolder(KyvTypes::UDPath))
        LogWhenPossible(QStringLiteral("BibleFil.GetHDPath: the user data folder <") + KyvTypes::UDPath
                        + QStringLiteral("> cannot be created"));
    MakeUserDataFolderPrivate(KyvTypes::UDPath);
    WinSys::SetStartupLogPath(KyvTypes::UDPath);
    WinSys::KeepPreviousStartupLog();
    FlushPendingLogLines();
    KyvTypes::SDPath = GetSDPath();
    FlushPendingLogLines();

    ControlFileSaveRestore(KyvTypes::UDPath);
    FileLoad(KyvTypes::UDPath);
}

void TBibleCtl::GetCdPath()
{
    if (IsDebugMode()) {
        const QString developer = DeveloperFolderOrFallBack(DeveloperFolders().Disc, QStringLiteral("GetCdPath"),
                                                            QStringLiteral("disc"));
        FlushPendingLogLines();
        if (!developer.isEmpty()) {
            KyvTypes::CDPath = developer;
            GetCDRomType();
            return;
        }
    }
    KyvTypes::CDPath = WinSys::MakePath(GetCdRomPath());
    TCDType kind = cdUnknown;
    if (!KyvTypes::CDPath.isEmpty()) {
        kind = GetCDRomType();
        if (kind == cdKyvClassic || kind == cdKyvLegacy)
            IOLib::Signal(QStringLiteral("BibleFil.GetCdPath: The program disc is of a format too old to update "
                                      "reliably: ")
                       + KyvTypes::CDPath);
    }
    if (SI::ScanForKyvCD() && kind == cdUnknown) {
        for (QChar letter : DriveSearchOrder) {
            if (!DriveExistsProbe()(letter))
                continue;
            KyvTypes::CDPath = letter + CDPathPrefix();
            kind = GetCDRomType();
            if (kind != cdUnknown)
                break;
        }
    }
    if (kind == cdUnknown) {
        KyvTypes::CDPath.clear();
        MarkDiscEntriesInactive();
        return;
    }
    if (GetCDDate() != GetCdRomDate()) {
        DeleteControlFile();
    } else if (GetCdType() == kind) {
        ReactivateDiscEntries();
        SetCdRomPath(KyvTypes::CDPath);
    } else {
        DeleteControlFile();
    }
}

// ---------------------------------------------------------------- the computer

namespace {

QString ScreenReaderText()
{
    QString text;
    if (Services::ShellQueries.IsJawsScreenReader())
        text = QStringLiteral(" (Jaws)");
    else if (Services::ShellQueries.IsWindowEyesScreenReader())
        text = QStringLiteral(" (WindowEyes)");
    else if (Services::ShellQueries.IsScreenReader())
        text = QStringLiteral(" (Unknown Screen Reader)");
    if (Services::Shell.ScreenReaderMode())
        text += QStringLiteral(" (Screen Reader Mode)");
    return text;
}

} // namespace

QString BibleFil::SystemConfigurationInformation()
{
    const bool wide = QSysInfo::WordSize == 64;
    // The processor's width, as the system's own report words it ("64 Bit Processor").
    const bool wideProcessor = wide || QSysInfo::currentCpuArchitecture().contains(QLatin1String("64"));
    const QString bits = (wide ? QStringLiteral("(Linux64)") : QStringLiteral("(Linux32)")) + QStringLiteral(" [")
                       + (wideProcessor ? QStringLiteral("64") : QStringLiteral("32")) + QStringLiteral(" Bit Processor]");
    QString text = QSysInfo::prettyProductName() + Services::InstallQueries.GetWineCaption()
                 + QStringLiteral(" (PlatformId=") + QSysInfo::kernelType() + QStringLiteral(") Version=")
                 + QSysInfo::kernelVersion();
    if (Services::Install.IsWine())
        text += QStringLiteral(" (Wine)");
    text += ScreenReaderText() + QLatin1Char(' ') + bits;
    text += QStringLiteral("; ") + Services::ShellQueries.GetScreenCharacteristicsValues(0);
    if (IsNortonAntiVirus())
        text += QStringLiteral("; Norton antiVIRUS");
    return text + QStringLiteral("; ") + WinSys::SysGetAccountType() + Services::TextWindowQueries.MdiCaption();
}

bool BibleFil::GetWin98() { return SystemConfigurationInformation().contains(QStringLiteral("Windows 98")); }

// No virus scanner folders exist in a Windows program-files folder here.
bool BibleFil::IsNortonAntiVirus() { return false; }

// ---------------------------------------------------------------- service hooks

void BibleFil::InstallServiceHooks()
{
    Services::BibleFil.InitialBibleCtl.Set([] { BibleFil::InitialBibleCtl(); });
    Services::BibleFil.BibleCtlExists.Set([] { return BibleFil::BibleCtl != nullptr; });
    Services::BibleFil.DeleteControlFile.Set([] {
        if (BibleFil::BibleCtl)
            BibleFil::BibleCtl->DeleteControlFile();
    });
    Services::BibleFil.DeleteBibleCtlFiles.Set([] {
        if (!KyvTypes::UDPath.isEmpty())
            TBibleCtl::DeleteBibleCtlFiles(KyvTypes::UDPath);
    });
    Services::BibleFil.FileSave.Set([] {
        if (BibleFil::BibleCtl && !KyvTypes::UDPath.isEmpty())
            BibleFil::BibleCtl->FileSave(KyvTypes::UDPath);
    });
    Services::BibleFil.FreeBibleCtl.Set([] { BibleFil::FreeBibleCtl(); });
    Services::Common.IsDebugMode.Set([] { return BibleFil::IsDebugMode(); });
    Services::Common.Parserr.Set([] { return DLLCalls::Parserr(); });
    InstallNoteSetCatalogue();
}
