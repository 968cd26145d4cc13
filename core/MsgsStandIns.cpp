/*
 * Keeps program settings, clipboard texts and shown messages in memory, and reads and writes text
 * files as lists of lines. The setters, getters and ClipAppend share one State() object, while
 * reports and boxes collect in the separate Shown() list. Loading turns bytes into text and then
 * into lines through SplitLines; saving runs the other way through JoinCrLf and WriteBytes.
 * SetFolders has to come before the path getters, which give empty paths until then.
 */
#include "core/MsgsStandIns.h"

#include "core/Msgs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <stdexcept>

namespace MsgsStandIn {

namespace {

struct TState {
    bool developer = false;
    bool debug = false;
    QString udPath;
    QString hdPath;
    QString spPath;
    QString language = QStringLiteral("***");
    QStringList clipboard;
};

// Built at the first call, so static initialisers elsewhere can use it too. There is no locking
// around the shared object.
TState &State()
{
    static TState state;
    return state;
}

// Windows-1252 characters 0x80..0x9F; 0 where the code page has none.
const char16_t Cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

QStringList SplitLines(const QString &text)
{
    QString unified = text;
    // CR LF goes first, so that a pair counts as one break and not two. "a\r\nb\r\n" gives "a" and
    // "b": the empty piece after a final break is dropped, and empty text gives no lines at all.
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = unified.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool WriteBytes(const QString &fileName, const QByteArray &bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The result needs no check here: QSaveFile remembers a failed write, and commit then returns
    // false and leaves the old file as it was.
    file.write(bytes);
    return file.commit();
}

QByteArray JoinCrLf(const QStringList &lines, bool utf8)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += utf8 ? line.toUtf8() : line.toLatin1();
        bytes += "\r\n";
    }
    return bytes;
}

} // namespace

void StartupLog(const QString &) {}
void StartupLogWithTime(const QString &) {}

QString GetStartupLogPath()
{
    // No separator is added, so the folder given to SetFolders must end with one.
    return State().udPath + QStringLiteral("Startup.Log");
}

void SignalContinue(const QString &Text)
{
    StartupLogWithTime(Text);
    // CopyMessageToClipboard returns the report text, with its added last line and real line
    // breaks, so Shown() holds more than the bare Text.
    Shown().append(Msgs::CopyMessageToClipboard(Text));
}

void Signal(const QString &Text)
{
    throw std::runtime_error(Text.toStdString());
}

bool IsDeveloper()
{
    return State().developer;
}

bool DebugMode()
{
    return State().debug;
}

void SetDeveloper(bool On)
{
    State().developer = On;
}

void SetDebugMode(bool On)
{
    State().debug = On;
}

void SetFolders(const QString &HD, const QString &UD, const QString &SP)
{
    State().hdPath = HD;
    State().udPath = UD;
    State().spPath = SP;
}

QString UDPath()
{
    return State().udPath;
}

QString HDPath()
{
    return State().hdPath;
}

QString SPPath()
{
    return State().spPath;
}

QString ExtendedAnsiToUnicode(const QString &Text)
{
    QString result = Text;
    for (QChar &c : result) {
        // Byte 0x93 becomes U+201C through entry 19. Codes with a 0 entry, such as 0x81, and
        // characters outside the range stay unchanged.
        const char16_t u = c.unicode();
        if (u >= 0x80 && u <= 0x9F && Cp1252High[u - 0x80] != 0)
            c = QChar(Cp1252High[u - 0x80]);
    }
    return result;
}

QChar UpCase(QChar C)
{
    return C.toUpper();
}

QString LowerCase(const QString &Text)
{
    return Text.toLower();
}

QString Token(const QString &Text, int N)
{
    // The scan passes over tokens 1 to N-1 to find N. In: a "b c" d, token 2 is: b c. A quote
    // groups only at the start of a token, and one left open runs to the end of the text. N below
    // 1 matches nothing and gives an empty string, as does an N beyond the last token.
    int i = 0;
    const int n = Text.size();
    for (int t = 1;; ++t) {
        while (i < n && Text.at(i).unicode() <= 32)
            ++i;
        if (i >= n)
            return QString();
        int start = i;
        int end;
        if (Text.at(i) == QLatin1Char('"')) {
            start = i + 1;
            end = Text.indexOf(QLatin1Char('"'), start);
            if (end < 0)
                end = n;
            i = end + 1;
        } else {
            end = i;
            while (end < n && Text.at(end).unicode() > 32)
                ++end;
            i = end;
        }
        if (t == N)
            return Text.mid(start, end - start);
    }
}

bool LoadFromFileRaw(QStringList &Lines, const QString &FileName)
{
    Lines.clear();
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 3)
        return true;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        Lines = SplitLines(QString::fromUtf8(bytes.mid(3)));
    else
        Lines = SplitLines(QString::fromLatin1(bytes));
    return true;
}

bool LoadFromFile(QStringList &Lines, const QString &FileName)
{
    Lines.clear();
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.mid(3);
    // The choice is made for the whole file: one invalid sequence, such as a lone 0xE9 before a
    // plain letter, sends all bytes through Windows-1252. The mark is removed beforehand so that
    // this path cannot turn it into three characters.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = ExtendedAnsiToUnicode(QString::fromLatin1(bytes));
    Lines = SplitLines(text);
    return true;
}

bool SaveToFile(const QStringList &Lines, const QString &FileName)
{
    // Plain ASCII is written without a mark. Other text needs it, because LoadFromFileRaw
    // recognises UTF-8 by the mark alone.
    bool wide = false;
    for (const QString &line : Lines) {
        for (QChar c : line)
            wide = wide || c.unicode() > 127;
    }
    QByteArray bytes = wide ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    bytes += JoinCrLf(Lines, true);
    return WriteBytes(FileName, bytes);
}

bool SaveToFileRaw(const QStringList &Lines, const QString &FileName)
{
    return WriteBytes(FileName, JoinCrLf(Lines, false));
}

bool FileDelete(const QString &FileName)
{
    return QFile::remove(FileName);
}

QString FileDateText(const QString &FileName)
{
    const QFileInfo info(FileName);
    // Not every file system records a creation time. For a file that does not exist both dates are
    // invalid and the text is empty.
    QDateTime when = info.birthTime();
    if (!when.isValid())
        when = info.lastModified();
    return when.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
}

void ClipAppend(const QString &Text)
{
    if (!Text.isEmpty())
        State().clipboard.append(Text);
}

QStringList &ClipboardLog()
{
    return State().clipboard;
}

void Box(const QString &Text, TBoxKind, const QString &)
{
    Shown().append(Text);
}

QStringList &Shown()
{
    static QStringList shown;
    return shown;
}

bool FileExistsAnyCase(const QString &Path)
{
    const QFileInfo info(Path);
    if (info.isFile())
        return true;
    // Only the file name is compared without case; the folder must be spelled as the file system
    // expects.
    const QStringList entries = QDir(info.absolutePath()).entryList(QDir::Files);
    for (const QString &entry : entries) {
        if (entry.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QStringList FilesWithBaseName(const QString &Folder, const QString &BaseName)
{
    QStringList names;
    // An empty Folder means the current directory, and an empty BaseName takes every file listed.
    // The base name runs to the last dot, so "a.b.txt" matches "a.b" but not "a".
    const QStringList entries = QDir(Folder.isEmpty() ? QStringLiteral(".") : Folder).entryList(QDir::Files);
    for (const QString &entry : entries) {
        if (BaseName.isEmpty() || QFileInfo(entry).completeBaseName().compare(BaseName, Qt::CaseInsensitive) == 0)
            names.append(entry);
    }
    return names;
}

bool IsBackupFileName(const QString &FileName)
{
    static const QStringList skipNames = {QStringLiteral("Thumbs.DB"), QStringLiteral("Picasa.ini"),
                                          QStringLiteral("Ignore.Lst"), QStringLiteral("Letters.Lst")};
    static const QStringList skipExtensions = {QStringLiteral(".Bak"), QStringLiteral(".UnDo"), QStringLiteral(".$$$"),
                                               QStringLiteral(".zip"), QStringLiteral(".xxx"), QStringLiteral(".yyy"),
                                               QStringLiteral(".zzz")};
    const QString name = QFileInfo(FileName).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : name.mid(dot);
    return skipNames.contains(name, Qt::CaseInsensitive) || skipExtensions.contains(extension, Qt::CaseInsensitive);
}

QString OptLanguage()
{
    return State().language;
}

void SetOptLanguage(const QString &Code)
{
    State().language = Code;
}

void SetLanguageSelected(bool) {}
void SetLanguageBibleVersion(const QString &) {}

QString DefaultUserLanguage()
{
    return QStringLiteral("Eng");
}

void SetProductName(const QString &) {}
void SetProgramVersion(const QString &) {}
void SaveUserLanguage(const QString &) {}

} // namespace MsgsStandIn
