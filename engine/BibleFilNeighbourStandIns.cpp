#include "engine/BibleFilNeighbourStandIns.h"

#include "core/KyvTypes.h"
#include "core/Services.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "core/WinSysNames.h"
#include "platform/SpecialFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace BibleFilNeighbourStandIns {

namespace {

struct TState {
    bool ArgumentsSet = false;
    QStringList Arguments;
    bool ScanForKyvCD = true;
    QString ProgramFile;
};

TState &State()
{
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
    return !abbr.startsWith(QLatin1Char('_')) || moduleCode == mcLanguageTranslation;
}

bool ScanForKyvCD() { return State().ScanForKyvCD; }
void SetScanForKyvCD(bool value) { State().ScanForKyvCD = value; }

} // namespace BibleFilNeighbourStandIns
