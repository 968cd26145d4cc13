/*
 * Answers the catalogue's questions about text bytes, folders, the command line, screen recording
 * and the disc scan, mostly by forwarding to the core services. Three answers can be overridden:
 * the arguments, the program file and the disc scan. The overrides share one state object, which
 * the matching queries consult before they turn to Qt or the settings hook.
 */
#include "engine/BibleFilNeighbourStandIns.h"

#include "core/KyvTypes.h"
#include "core/NeighbourServices.h"
#include "engine/BibleFil.h"
#include "core/Services.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "core/WinSysNames.h"
#include "platform/SpecialFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <optional>

namespace BibleFilNeighbourStandIns {

namespace {

struct TState {
    // Kept apart from the list so that an empty list still counts as set and hides the real
    // command line.
    bool ArgumentsSet = false;
    QStringList Arguments;
    // A test's setting of the scan; unset: the user's setting.
    std::optional<bool> ScanForKyvCD;
    QString ProgramFile;
};

TState &State()
{
    // Built on first use, so a call during another unit's static initialisation still finds it
    // ready.
    static TState state;
    return state;
}

QString ProgramFile()
{
    return State().ProgramFile.isEmpty() ? QCoreApplication::applicationFilePath() : State().ProgramFile;
}

} // namespace

// ---- text

QByteArray UnicodeToAnsiBytes(const QString &text)
{
    const QString ansi = UniCode::UnicodeToExtentedAnsi(text);
    QByteArray bytes;
    bytes.reserve(ansi.size());
    // One byte per UTF-16 unit, so the length is kept; a unit still above 255, such as U+0416,
    // becomes '?'.
    for (QChar c : ansi)
        bytes.append(c.unicode() < 256 ? char(c.unicode()) : '?');
    return bytes;
}

QString AnsiBytesToUnicode(const QByteArray &bytes)
{
    return UniCode::ExtendedAnsiToUnicode(QString::fromLatin1(bytes));
}

// ---- operating system

QString WindowsUserDataFilesDirectory() { return WinSys::WindowsUserDataFilesDirectory(); }

QString WindowsCommonDataFilesDirectory() { return WinSys::WindowsCommonDataFilesDirectory(); }

QString StartupPath() { return WinSys::MakePath(QFileInfo(ProgramFile()).absolutePath()); }

QString ProgramFileName() { return QFileInfo(ProgramFile()).fileName(); }

void SetProgramFile(const QString &filePath) { State().ProgramFile = filePath; }
void ResetProgramFile() { State().ProgramFile.clear(); }

QStringList CommandLineArguments()
{
    if (State().ArgumentsSet)
        return State().Arguments;
    // Drops the program's own name; a list that was set is returned whole, so it must not include
    // that name.
    return QCoreApplication::arguments().mid(1);
}

void SetCommandLineArguments(const QStringList &arguments)
{
    State().ArgumentsSet = true;
    State().Arguments = arguments;
}

void ResetCommandLineArguments()
{
    State().ArgumentsSet = false;
    State().Arguments.clear();
}

// ---- later subsystems

bool IsScreenRecorderActive() { return Services::Common.IsScreenRecorderActive(); }

// A recording shows no user-compiled text module except language translations.
bool IsModuleLoadedForScreenRecorder(const QString &abbr, uint8_t moduleCode)
{
    if (!IsScreenRecorderActive())
        return true;
    // While recording, "_ABC" passes only with mcLanguageTranslation, "ABC" with any code.
    return !abbr.startsWith(QLatin1Char('_')) || moduleCode == mcLanguageTranslation;
}

// The user's setting ([Registry] "ScanForKyvCD" of User.Ini, on when
// missing); without the settings service, on.
bool ScanForKyvCD()
{
    if (State().ScanForKyvCD)
        return *State().ScanForKyvCD;
    const auto &read = Services::ShellQueries.IniRegistryRead;
    if (read.IsStandIn())
        return true;
    return BibleFil::StrToBool(read(QStringLiteral("ScanForKyvCD")));
}
// Setting false also fills the optional, so the user's setting is no longer read.
void SetScanForKyvCD(bool value) { State().ScanForKyvCD = value; }

} // namespace BibleFilNeighbourStandIns
