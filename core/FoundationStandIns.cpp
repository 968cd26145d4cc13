#include "core/FoundationStandIns.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace StandIn {

namespace {

Reports g_reports;
bool g_messageBoxAnswer = false;

// Windows-1252 code points of the bytes 0x80..0x9F; 0 where the code page
// leaves the byte undefined (those bytes map to the C1 control of the same value).
const char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

} // namespace

SystemError::SystemError(const QString &text) : std::runtime_error(text.toStdString()) {}

QString SystemError::Text() const { return QString::fromStdString(what()); }

void Signal(const QString &text)
{
    StartupLogWithTime(text);
    throw SystemError(text);
}

void SignalContinue(const QString &text)
{
    StartupLogWithTime(text);
    g_reports.shown.append(text);
}

void SignalContinueWarning(const QString &text) { SignalContinue(text); }

void StartupLog(const QString &text) { g_reports.logged.append(text); }

void StartupLogWithTime(const QString &text) { StartupLog(SysTimeStamp() + QLatin1Char(' ') + text); }

QString SysTimeStamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss "));
}

void ProcessWindowsErrorMessage(const QString &routine, const QString &detail, int code)
{
    if (code == 0)
        return;
    QString text = QStringLiteral("Windows Error (WinSys.") + routine + QStringLiteral("(Error Code: ") +
                   QString::number(code) + QStringLiteral(")) ") + detail;
    StartupLogWithTime(text);
    g_reports.shown.append(text);
}

bool IOResultMessageShow(unsigned code, const QString &routine, const QString &fileName)
{
    if (code == 0)
        return true;
    SignalContinue(SysTimeStamp() + QStringLiteral(" IOLib.") + routine + QLatin1Char(' ') +
                   QString::number(code).rightJustified(3, QLatin1Char('0')) + QStringLiteral(" File: ") +
                   fileName);
    return false;
}

QString DebugPathAndFileName(const QString &name)
{
    return QDir(UDPath()).filePath(QFileInfo(name).fileName());
}

bool IsDebugPath(const QString &fileName)
{
    const QString dir = QFileInfo(fileName).path();
    return QDir::cleanPath(dir).compare(QDir::cleanPath(UDPath()), Qt::CaseInsensitive) == 0;
}

bool IsDeveloperMode() { return false; }

void BreakPoint() {}

void ProcessMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

Reports &LastReports() { return g_reports; }

void ClearReports() { g_reports = Reports(); }

QString ToUpper(const QString &text) { return text.toUpper(); }

bool SysSameText(const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }

QString ExtendedAnsiToUnicode(const QString &text) { return text; }

QString UnicodeToExtentedAnsi(const QString &text) { return text; }

QString ConvertAsciiToUnicode(const QString &text) { return text; }

QString DecodeAnsi(const QByteArray &bytes)
{
    QString text;
    text.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        char16_t c = b;
        if (b >= 0x80 && b <= 0x9F && kCp1252High[b - 0x80] != 0)
            c = kCp1252High[b - 0x80];
        text[i] = QChar(c);
    }
    return text;
}

QByteArray EncodeAnsi(const QString &text)
{
    QByteArray bytes;
    bytes.resize(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        char out = '?';
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out = char(c);
        } else {
            for (int k = 0; k < 32; ++k)
                if (kCp1252High[k] == c || (kCp1252High[k] == 0 && c == 0x80 + k))
                    out = char(0x80 + k);
        }
        bytes[i] = out;
    }
    return bytes;
}

QString ConvertStringToUnicodeRtf(const QString &line)
{
    bool wide = false;
    for (QChar c : line)
        wide = wide || c.unicode() > 127;
    if (!wide)
        return line;
    QString out;
    for (QChar c : line) {
        if (c.unicode() < 128)
            out += c;
        else
            out += QStringLiteral("\\u0") + QString::number(c.unicode()).rightJustified(5, QLatin1Char('0')) +
                   QStringLiteral("  ");
    }
    return out;
}

namespace {
QString g_udPath;
}

void SetUDPath(const QString &folder)
{
    g_udPath = folder;
    if (!g_udPath.isEmpty() && !g_udPath.endsWith(QLatin1Char('/')))
        g_udPath += QLatin1Char('/');
}

QString UDPath()
{
    if (!g_udPath.isEmpty())
        return g_udPath;
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QLatin1Char('/');
}

QString InstallText(int) { return QString(); }

int MainWindowRunNumber() { return -1; }

bool MessageBoxOkCancel(const QString &caption, const QString &text)
{
    g_reports.shown.append(caption + QStringLiteral(": ") + text);
    return g_messageBoxAnswer;
}

void SetMessageBoxAnswer(bool ok) { g_messageBoxAnswer = ok; }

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

QString ResolveFileName(const QString &path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const bool absolute = path.startsWith(QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString resolved = absolute ? QStringLiteral("/") : QString();
    for (int i = 0; i < parts.size(); ++i) {
        const QString base = resolved.isEmpty() ? QStringLiteral(".") : resolved;
        QString name = parts[i];
        if (!QFileInfo::exists(QDir(base).filePath(name))) {
            const QStringList entries =
                QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            bool found = false;
            for (const QString &entry : entries) {
                if (entry.compare(name, Qt::CaseInsensitive) == 0) {
                    name = entry;
                    found = true;
                    break;
                }
            }
            if (!found)
                return path;
        }
        if (!resolved.isEmpty() && !resolved.endsWith(QLatin1Char('/')))
            resolved += QLatin1Char('/');
        resolved += name;
    }
    if (path.endsWith(QLatin1Char('/')) && !resolved.endsWith(QLatin1Char('/')))
        resolved += QLatin1Char('/');
    return resolved;
}

} // namespace StandIn
