/*
 * Supplies text conversion, file operations, line loading, path settings and program information
 * on top of Qt and the C library. One process-wide TState holds the lines of the paths file and
 * the values that replace the real program file and arguments. LoadConfigurationPaths has to run
 * before GetUserPath and GetPublicPath; until then, or after a failed load, both return the
 * caller's default.
 */
#include "engine/CatalogueStandIns.h"

#include "core/UniCode.h"
#include "platform/SpecialFolders.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cstdio>

namespace CatalogueStandIns {

namespace {

struct TState {
    QStringList PathsIni;
    // A flag of its own, because an empty list is a valid replacement for the arguments.
    bool ArgumentsSet = false;
    QStringList Arguments;
    bool ScanForKyvCD = true;
    QString ProgramFile;
};

// The local static is created on first use, so the state is ready whenever a function here is
// called.
TState &State()
{
    static TState state;
    return state;
}

} // namespace

// ---- text

QByteArray UnicodeToAnsiBytes(const QString &text)
{
    const QString ansi = UniCode::UnicodeToExtentedAnsi(text);
    QByteArray bytes;
    bytes.reserve(ansi.size());
    // Each character becomes exactly one byte; what still has a code of 256 or more after the
    // conversion turns into "?".
    for (QChar c : ansi)
        bytes.append(c.unicode() < 256 ? char(c.unicode()) : '?');
    return bytes;
}

QString AnsiBytesToUnicode(const QByteArray &bytes)
{
    return UniCode::ExtendedAnsiToUnicode(QString::fromLatin1(bytes));
}

// ---- files and folders

int CompareFileName(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive);
}

bool File_Exists(const QString &fileName)
{
    if (fileName.isEmpty())
        return false;
    QFileInfo info(fileName);
    return info.exists() && !info.isDir();
}

bool Directory_Exists(const QString &dir)
{
    return !dir.isEmpty() && QFileInfo(dir).isDir();
}

// mkpath also succeeds when the folder is already there.
bool ForceDirectories(const QString &dir) { return !dir.isEmpty() && QDir().mkpath(dir); }

bool FileDelete(const QString &fileName)
{
    // A missing file counts as deleted, so false means that the file exists but could not be
    // removed.
    if (!QFileInfo::exists(fileName))
        return true;
    return QFile::remove(fileName);
}

bool FileRename(const QString &oldName, const QString &newName)
{
    if (!QFileInfo::exists(oldName))
        return false;
    // rename(2) replaces the target in one step.
    return std::rename(QFile::encodeName(oldName).constData(), QFile::encodeName(newName).constData()) == 0;
}

bool FileCopy(const QString &source, const QString &target)
{
    // QFile::copy refuses to overwrite, so an existing target has to go first.
    QFile::remove(target);
    return QFile::copy(source, target);
}

QString MakePath(const QString &dir)
{
    // Empty input stays empty; with a slash added it would point to the root folder.
    const QString trimmed = dir.trimmed();
    if (trimmed.isEmpty() || trimmed.endsWith(QLatin1Char('/')))
        return trimmed;
    return trimmed + QLatin1Char('/');
}

bool IsDriveExistsEx(QChar) { return false; }

QString FileDateText(const QString &fileName)
{
    const QDateTime time = QFileInfo(fileName).lastModified();
    if (!time.isValid())
        return QString();
    // The quotes make the slashes literal text.
    return time.toString(QStringLiteral("yyyy'/'MM'/'dd"));
}

static QStringList SplitLines(const QString &text)
{
    QStringList lines;
    QString line;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << line;
            line.clear();
            // Takes CR LF as one break; otherwise it would add an empty line.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else {
            line.append(c);
        }
    }
    // A break at the very end adds no empty line: "a", LF, LF, "b", LF gives "a", "" and "b".
    if (!line.isEmpty())
        lines << line;
    return lines;
}

// Unlike LoadFromFile, it keeps each byte's value as the character code when the mark is absent.
bool LoadFromFileRaw(QStringList &lines, const QString &fileName)
{
    lines.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // A file too short to hold the three-byte mark gives no lines but counts as read.
    if (bytes.size() < 3)
        return true;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        lines = SplitLines(QString::fromUtf8(bytes.mid(3)));
    else
        lines = SplitLines(QString::fromLatin1(bytes));
    return true;
}

bool LoadFromFile(QStringList &lines, const QString &fileName)
{
    // The list is emptied before the file is opened, so old lines do not survive a failure.
    lines.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        lines = SplitLines(QString::fromUtf8(bytes.mid(3)));
    else
        lines = SplitLines(UniCode::ExtendedAnsiToUnicode(QString::fromLatin1(bytes)));
    return true;
}

// ---- paths file

bool LoadConfigurationPaths(const QString &folder)
{
    return LoadFromFile(State().PathsIni, MakePath(folder) + QStringLiteral("Paths.Ini"));
}

// Compares by prefix and with regard to case; the first match wins. The key must include its "=",
// or "User_a" would also match "User_ab=". A key with nothing after it gives an empty text, not
// the default.
static QString ReadConfiguration(const QString &key, const QString &defaultValue)
{
    for (const QString &line : std::as_const(State().PathsIni))
        if (line.startsWith(key))
            return line.mid(key.size());
    return defaultValue;
}

static QString UserName()
{
    const QString name = qEnvironmentVariable("USER");
    return name.isEmpty() ? QStringLiteral("User") : name;
}

QString GetUserPath(const QString &defaultPath)
{
    return ReadConfiguration(QStringLiteral("User_") + UserName() + QLatin1Char('='), defaultPath);
}

QString GetPublicPath(const QString &defaultPath)
{
    return ReadConfiguration(QStringLiteral("Public="), defaultPath);
}

// ---- operating system

QString WindowsUserDataFilesDirectory() { return MakePath(Platform::SpecialFolders::DataHomeFolder()); }

QString WindowsCommonDataFilesDirectory()
{
    // Entries that are not absolute are skipped: "share:/usr/share" gives "/usr/share/".
    const QStringList dirs = qEnvironmentVariable("XDG_DATA_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &dir : dirs)
        if (QDir::isAbsolutePath(dir))
            return MakePath(dir);
    return QStringLiteral("/usr/local/share/");
}

static QString ProgramFile()
{
    return State().ProgramFile.isEmpty() ? QCoreApplication::applicationFilePath() : State().ProgramFile;
}

QString StartupPath() { return MakePath(QFileInfo(ProgramFile()).absolutePath()); }

QString ProgramFileName() { return QFileInfo(ProgramFile()).fileName(); }

void SetProgramFile(const QString &filePath) { State().ProgramFile = filePath; }
void ResetProgramFile() { State().ProgramFile.clear(); }

QStringList CommandLineArguments()
{
    if (State().ArgumentsSet)
        return State().Arguments;
    // The first argument is the program itself.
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

bool IsScreenRecorderActive() { return false; }

bool IsModuleLoadedForScreenRecorder(const QString &, uint8_t) { return true; }

bool ScanForKyvCD() { return State().ScanForKyvCD; }
void SetScanForKyvCD(bool value) { State().ScanForKyvCD = value; }

} // namespace CatalogueStandIns
