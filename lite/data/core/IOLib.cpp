/*
 * Does the reader's file work: open files as TIOCtl objects, whole-file loading and saving, text
 * encodings, and folders. Text modes hold the whole file as a list of lines and touch the disk
 * only at Open and CloseFile, while binary modes work on a platform handle. Each TIOCtl registers
 * itself for its lifetime, so that CloseAllOpenFiles can reach those still open. Paths are mostly
 * looked up through Resolved, which tolerates a different letter case. Many failures are shown
 * through Debug, whose log is written with AppendAnsiStringToFile from here.
 */
#include "lite/data/core/IOLib.h"

#include "lite/data/core/Common.h"
#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/Debug.h"
#include "lite/data/core/Global.h"
#include "platform/FileApi.h"
#include "platform/FileNameResolver.h"
#include "platform/FindFiles.h"
#include "platform/SpecialFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>
#include <QSysInfo>

#include <algorithm>
#include <cstring>
#include <vector>

namespace IOLib {

namespace {

using Global::TRoutine;

// The TIOCtl objects alive now, open or not; the list does not own them. Being a local static, it
// is built by the first constructor that asks for it and so outlives even a TIOCtl with static
// lifetime.
std::vector<TIOCtl *> &OpenFiles()
{
    static std::vector<TIOCtl *> files;
    return files;
}

// Bytes 0x80..0x9F of Windows-1252; 0 where the code page leaves a byte unused
// (those bytes then stand for the C1 control of the same number).
const char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// A debug run gets a folder of its own, so its settings and log stay apart from the normal ones.
QString DataFolderName()
{
    return Debug::IsDebugMode() ? QStringLiteral("ValdruneLiteDebug") : QStringLiteral("ValdruneLite");
}

QString WithDelimiter(const QString &folder) { return Common::PathAddDelimiter(QDir::cleanPath(folder)); }

bool IsTextMode(TFileMode mode) { return mode == fmInputText || mode == fmOutputText || mode == fmAppendText; }

// A path that exists as given, else the same path with each component found
// whatever its letter case.
QString Resolved(const QString &path)
{
    return QFileInfo::exists(path) ? path : ProcessCaseSensitiveFileNames(path);
}

// Takes CR LF, a lone CR and a lone LF each as one break. A break at the very end adds no empty
// line, but empty lines between breaks are kept: "a\n\nb\r\n" gives "a", "" and "b". This matches
// SaveToFile, which ends each line with a break.
QStringList SplitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << text.mid(start, i - start);
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

// Repeats the read because one call may deliver fewer bytes than asked for. The end of the file is
// not an error: the result is true and got is less than size. False means that a read itself
// failed, with got counting the bytes that came before.
bool ReadUpTo(TIOCtl &io, char *buffer, int size, int &got)
{
    got = 0;
    while (got < size) {
        const qint64 n = Platform::ReadFile(io.FileHandle, buffer + got, size - got);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        got += int(n);
    }
    return true;
}

void ReportReadError(const TIOCtl &io, int size)
{
    Debug::ShowSystemError(QStringLiteral("IOLib.ReadBlock: Error reading data for file.") + io.ToString() +
                           QStringLiteral(" Size: ") + QString::number(size));
}

} // namespace

// Indexed by the number of the mode, so the texts must follow the order of TFileMode.
QString FileModeText(TFileMode mode)
{
    static const char *const texts[] = {"Not Open",      "Input Text",    "Input Binary",  "Output Text",
                                        "Output Binary", "Update Binary", "Append Binary", "Append Text"};
    return QLatin1String(texts[int(mode)]);
}

TIOCtl::TIOCtl() { OpenFiles().push_back(this); }

// Closes before it leaves the list, so pending text output is still saved when an object is simply
// destroyed.
TIOCtl::~TIOCtl()
{
    CloseFile();
    auto &files = OpenFiles();
    auto it = std::find(files.begin(), files.end(), this);
    if (it == files.end())
        Debug::ShowSystemError(QStringLiteral("IOLib.BeforeDestruction Error IOCtl not found.") + ToString());
    else
        files.erase(it);
}

QString TIOCtl::ToString() const
{
    QString text = QStringLiteral(" File path: <") + FilePath + QStringLiteral("> File Mode: (") +
                   FileModeText(FileMode) + QStringLiteral(")");
    if (IsTextMode(FileMode))
        text += QStringLiteral(" LineNo: ") + QString::number(LineNo);
    return text + QStringLiteral(" File size: ") + QString::number(FileSize);
}

// Ends the use of the file, and for output and append text it is the step that writes the lines to
// disk; until then they exist only in memory. On an object that is not open it does nothing, so
// the destructor may follow an earlier close.
void TIOCtl::CloseFile()
{
    if (FileMode == fmNotOpen)
        return;
    TRoutine trace("IOLib.Close");
    if ((FileMode == fmOutputText || FileMode == fmAppendText) && !SaveToFile(StringList, FilePath))
        Debug::ShowSystemError(QStringLiteral("IOLib.Close Error closing output/append text file.") + ToString());
    StringList.clear();
    // Text modes hold no handle, so there may be nothing to close here.
    if (FileHandle != Platform::kInvalidHandle)
        Platform::CloseFile(FileHandle);
    FileHandle = Platform::kInvalidHandle;
    // Taken before the mode is reset, because ToString names the mode and a later error should
    // show the one the file was open in.
    const QString closed = ToString();
    FileMode = fmNotOpen;
    if (!QFileInfo::exists(FilePath))
        Debug::ShowSystemError(QStringLiteral("IOLib.Close Error file does not exist.") + closed);
}

QString ApplicationProgramDirectory()
{
    return WithDelimiter(QCoreApplication::applicationDirPath());
}

QString ApplicationSharedDirectory()
{
    return WithDelimiter(Platform::SpecialFolders::DataHomeFolder() + QLatin1Char('/') + DataFolderName());
}

// User data and shared data lie in the same folder.
QString ApplicationUserDirectory() { return ApplicationSharedDirectory(); }
QString ApplicationTempDirectory() { return WithDelimiter(QDir::tempPath()); }

// The reader reads the files it ships from the program folder; it never
// changes the process's current folder for that.
QString ApplicationResourcePath() { return ApplicationProgramDirectory(); }

QString ApplicationProgramPathAndFilename() { return ApplicationProgramDirectory() + QStringLiteral("kyvlite"); }
QString ApplicationFormattedDate() { return FileAgeFormattedDate(QCoreApplication::applicationFilePath()); }
QString ApplicationSortDate() { return FileAgeSortDate(QCoreApplication::applicationFilePath()); }

bool IsWinXP() { return false; }

void ApplicationCheckForValidWindowsSystem()
{
    TRoutine trace("IOLib.ApplicationCheckForValidWindowsSystem");
    IsWinXP();
}

QString SystemFontFamily() { return QStringLiteral("DejaVu Sans"); }
QString SystemFixedFontFamily() { return QStringLiteral("DejaVu Sans Mono"); }

// Attaches the object to a file in the given mode and returns false when that fails. Whatever it
// had open is closed first, which also saves text still pending. On success, text modes have their
// lines in StringList and binary modes a valid FileHandle.
bool Open(TIOCtl &io, const QString &path, TFileMode mode)
{
    TRoutine trace("IOLib.Open");
    io.CloseFile();
    io.FileMode = mode;
    // A file that exists is opened under its own name; only a file to be made
    // gets a name with the characters other systems forbid replaced.
    const QString existing = Resolved(path);
    io.FilePath = QFileInfo::exists(existing) ? existing : ProcessCaseSensitiveFileNames(CreateValidFileName(path));
    bool ok = true;
    switch (mode) {
    case fmInputText:
        ok = LoadFromFile(io.StringList, io.FilePath);
        io.LineNo = -1;
        break;
    case fmOutputText:
        io.StringList.clear();
        io.LineNo = -1;
        ok = DirectoryCreateForFile(io.FilePath);
        break;
    case fmAppendText:
        // The result is ignored on purpose: a file that does not exist yet leaves an empty list,
        // and appending begins with that.
        LoadFromFile(io.StringList, io.FilePath);
        io.LineNo = int(io.StringList.size());
        ok = DirectoryCreateForFile(io.FilePath);
        break;
    case fmInputBinary:
        io.FileHandle = Platform::OpenFile(io.FilePath, Platform::FileAccess::Read, Platform::FileShare::DenyWrite,
                                           Platform::FileDisposition::OpenExisting);
        ok = io.FileHandle != Platform::kInvalidHandle;
        break;
    case fmOutputBinary:
    case fmUpdateBinary:
    case fmAppendBinary:
        DirectoryCreateForFile(io.FilePath);
        io.FileHandle = Platform::OpenFile(
            io.FilePath, mode == fmOutputBinary ? Platform::FileAccess::Write : Platform::FileAccess::ReadWrite,
            Platform::FileShare::Exclusive, Platform::FileDisposition::OpenAlways);
        ok = io.FileHandle != Platform::kInvalidHandle;
        // Binary append shares the opening with the other two write modes and differs only in
        // starting at the end of the file.
        if (ok && mode == fmAppendBinary)
            ok = Platform::SeekFile(io.FileHandle, Platform::HandleFileSize(io.FileHandle)) >= 0;
        break;
    case fmNotOpen:
        ok = false;
        break;
    }
    if (ok) {
        // Measured once, at opening. Seek checks its offsets against this number, and the write
        // routines here do not change it.
        io.FileSize = qint32(FileLength(io.FilePath));
    } else {
        if (io.FileHandle != Platform::kInvalidHandle)
            Platform::CloseFile(io.FileHandle);
        io.FileHandle = Platform::kInvalidHandle;
        // Going back to fmNotOpen matters for text output: otherwise the next CloseFile would try
        // to save the list to a path that has just failed.
        io.FileMode = fmNotOpen;
        io.StringList.clear();
    }
    return ok;
}

// Moves to the next line and returns false past the last one, with line emptied. Only for files
// opened in a text mode, since the lines come from StringList.
bool GetLine(TIOCtl &io, QString &line)
{
    ++io.LineNo;
    if (io.LineNo >= 0 && io.LineNo < io.StringList.size()) {
        line = io.StringList.at(io.LineNo);
        return true;
    }
    line.clear();
    return false;
}

// Gives an empty string both for an empty line and at the end; a loop that must tell them apart
// needs the form that returns bool.
QString GetLine(TIOCtl &io)
{
    QString line;
    GetLine(io, line);
    return line;
}

// Adds to the list in memory, which is why it cannot fail here; an error in writing shows up in
// CloseFile.
bool PutLine(TIOCtl &io, const QString &line)
{
    io.StringList << line;
    io.LineNo = int(io.StringList.size());
    return true;
}

// Reads from the current position into a buffer that must have room for size bytes. It is zeroed
// first, so at the end of the file the part that could not be filled is zero and the result is
// still true.
bool ReadBlock(TIOCtl &io, char *buffer, int size)
{
    TRoutine trace("IOLib.ReadBlock");
    if (size <= 0)
        return true;
    std::memset(buffer, 0, size_t(size));
    int got = 0;
    if (!ReadUpTo(io, buffer, size, got)) {
        ReportReadError(io, size);
        return false;
    }
    return true;
}

// Sets the array to exactly size bytes. With 200 bytes left in the file and size 512, bytes 200 to
// 511 are zero and the call succeeds.
bool ReadBlock(TIOCtl &io, QByteArray &bytes, int size)
{
    TRoutine trace("IOLib.ReadBlock");
    if (size < 1) {
        // With no size the array keeps its length and only its contents are zeroed.
        bytes.fill('\0');
        return true;
    }
    bytes.resize(size);
    int got = 0;
    const bool ok = ReadUpTo(io, bytes.data(), size, got);
    std::memset(bytes.data() + got, 0, size_t(size - got));
    if (!ok)
        ReportReadError(io, size);
    return ok;
}

// Seeks and then reads. When nothing is to be read, it seeks to 0 instead, so the offset given
// does not matter.
bool ReadBlock(TIOCtl &io, QByteArray &bytes, int size, qint64 offset)
{
    TRoutine trace("IOLib.ReadBlock");
    if (!Seek(io, size < 1 ? 0 : offset))
        return false;
    return ReadBlock(io, bytes, size);
}

// Accepts offsets from 0 to FileSize - 1: with 100 bytes, 99 is allowed and 100 is an error. An
// empty file has no valid offset, not even 0. The platform must also report the very position that
// was asked for.
bool Seek(TIOCtl &io, qint64 offset)
{
    TRoutine trace("IOLib.Seek");
    if (offset < 0 || offset > qint64(io.FileSize) - 1 || Platform::SeekFile(io.FileHandle, offset) != offset) {
        Debug::ShowSystemError(QStringLiteral("IOLib.Seek  Error Seeking ") + io.ToString() +
                               QStringLiteral(" At Offset ") + QString::number(offset));
        return false;
    }
    return true;
}

// Writes at the current position. A partial write counts as a failure, and so does a size of zero
// or less.
bool WriteRecord(TIOCtl &io, const char *buffer, int size)
{
    TRoutine trace("IOLib.WriteRecord");
    if (size > 0 && Platform::WriteFile(io.FileHandle, buffer, size) == size)
        return true;
    Debug::ShowSystemError(QStringLiteral("IOLib.WriteRecord Writing data.") + io.ToString() +
                           QStringLiteral(" Size: ") + QString::number(size));
    return false;
}

bool WriteBlock(TIOCtl &io, const QByteArray &bytes, int size)
{
    TRoutine trace("IOLib.WriteBlock");
    // WriteRecord gets only a pointer and a size, so a size beyond the array must be refused here,
    // or memory behind it would be written out.
    if (size > bytes.size()) {
        Debug::ShowSystemError(QStringLiteral("IOLib.WriteBlock Writing data.") + io.ToString() +
                               QStringLiteral(" Size: ") + QString::number(size) +
                               QStringLiteral(" Attempt to write area larger than the variable."));
        return false;
    }
    return WriteRecord(io, bytes.constData(), size);
}

// Writes two bytes for each UTF-16 unit, low byte first: U+05D0 becomes D0 05. No length or end
// mark is added, so a reader must know the size. An empty text is reported as an error.
bool WriteString(TIOCtl &io, const QString &text)
{
    TRoutine trace("IOLib.WriteString");
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (QChar c : text) {
        bytes += char(c.unicode() & 0xFF);
        bytes += char(c.unicode() >> 8);
    }
    if (!bytes.isEmpty() && Platform::WriteFile(io.FileHandle, bytes.constData(), bytes.size()) == bytes.size())
        return true;
    Debug::ShowSystemError(QStringLiteral("IOLib.WriteString Writing data.") + io.ToString() +
                           QStringLiteral(" Size: ") + QString::number(bytes.size()));
    return false;
}

// Takes ownership: the destructor saves, closes and unregisters, and the caller's pointer becomes
// null. A null pointer is accepted.
void Close(TIOCtl *&io)
{
    delete io;
    io = nullptr;
}

// Closes the files, latest registered first, but deletes no object; the owners still do that.
// CloseFile leaves the list unchanged, so the iterators stay valid.
void CloseAllOpenFiles()
{
    TRoutine trace("IOLib.CloseAllOpenFiles");
    auto &files = OpenFiles();
    for (auto it = files.rbegin(); it != files.rend(); ++it)
        (*it)->CloseFile();
}

int OpenFileCount()
{
    const auto &files = OpenFiles();
    // Closed objects stay registered until they are destroyed, so the length of the list would
    // count too many.
    return int(std::count_if(files.begin(), files.end(), [](TIOCtl *io) { return io->FileMode != fmNotOpen; }));
}

// Gives one character for each byte: 0x80 becomes U+20AC from the table, 0x81 has no entry and
// becomes U+0081, and 0xE9 keeps its number.
QString DecodeWindows1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes.at(i));
        const char16_t high = b >= 0x80 && b < 0xA0 ? kWindows1252High[b - 0x80] : 0;
        text[i] = QChar(high ? high : char16_t(b));
    }
    return text;
}

// The reverse of DecodeWindows1252. Returns false at the first character that has no byte, and
// bytes is then only partly filled and must not be used.
bool EncodeWindows1252(const QString &text, QByteArray &bytes)
{
    bytes.resize(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            bytes[i] = char(c);
            continue;
        }
        const char16_t *hit = std::find(std::begin(kWindows1252High), std::end(kWindows1252High), c);
        if (c == 0 || hit == std::end(kWindows1252High)) {
            // The unused bytes stand for their C1 controls both ways.
            if (c >= 0x80 && c < 0xA0 && kWindows1252High[c - 0x80] == 0) {
                bytes[i] = char(c);
                continue;
            }
            return false;
        }
        // The position in the table gives the byte: U+2019 is entry 18, so it becomes 0x80 + 18 =
        // 0x92.
        bytes[i] = char(0x80 + (hit - std::begin(kWindows1252High)));
    }
    return true;
}

// Chooses the encoding from the bytes themselves: a byte order mark decides at once, otherwise
// UTF-8 is tried, and Windows-1252 is taken when that fails. The order matters, because each byte
// sequence can be read as Windows-1252 and that reading would never give way to UTF-8.
QString DecodeText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                               QStringConverter::Flag::Stateless);
        return decoder.decode(bytes.mid(2));
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return DecodeWindows1252(bytes);
}

// Uses Windows-1252 when the whole text fits. Otherwise it writes UTF-8 with a byte order mark, by
// which DecodeText recognises it.
QByteArray EncodeText(const QString &text)
{
    QByteArray bytes;
    if (EncodeWindows1252(text, bytes))
        return bytes;
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

// Reads a whole text file into lines. When the file cannot be opened the list is left empty and no
// box is shown, so the caller decides whether that is an error.
bool LoadFromFile(QStringList &lines, const QString &path)
{
    TRoutine trace("IOLib.LoadFromFile");
    lines.clear();
    QFile file(Resolved(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    lines = SplitLines(Global::FoldFormatRange(DecodeText(file.readAll())));
    return true;
}

bool LoadFromFile(const QString &path, QString &text)
{
    TRoutine trace("IOLib.LoadFromFile");
    text.clear();
    QFile file(Resolved(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The folding must come before the breaks are replaced: NewLine is U+FF47, itself a fullwidth
    // letter, and folding afterwards would turn each break into a "g".
    text = Global::FoldFormatRange(DecodeText(file.readAll()));
    // Pairs go first; replacing the single line feeds first would leave a carriage return in front
    // of each code.
    text.replace(QStringLiteral("\r\n"), QString(QChar(Global::FC::NewLine)));
    text.replace(QLatin1Char('\n'), QChar(Global::FC::NewLine));
    return true;
}

// Ends each line with CR LF, the last one too; SplitLines reads that back as the same number of
// lines.
bool SaveToFile(const QStringList &lines, const QString &path)
{
    TRoutine trace("IOLib.SaveToFile");
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return SaveBytesToFile(EncodeText(text), path);
}

// Writes to a temporary file beside the target and moves it over the target only when writing,
// flushing and closing have all succeeded. A write that fails halfway therefore leaves the old
// file as it was.
bool SaveBytesToFile(const QByteArray &bytes, const QString &path)
{
    TRoutine trace("IOLib.SaveBytesToFile");
    const QString target = ProcessCaseSensitiveFileNames(CreateValidFileName(path));
    const QString temporary = target + QStringLiteral(".save~");
    bool ok = DirectoryCreateForFile(target);
    if (ok) {
        const Platform::FileHandle handle = Platform::OpenFile(temporary, Platform::FileAccess::Write,
                                                               Platform::FileShare::Exclusive,
                                                               Platform::FileDisposition::CreateAlways);
        ok = handle != Platform::kInvalidHandle;
        if (ok) {
            ok = (bytes.isEmpty() || Platform::WriteFile(handle, bytes.constData(), bytes.size()) == bytes.size()) &&
                 Platform::FlushFile(handle);
            // CloseFile stands first in the expression so that the handle is closed even after a
            // failed write; the other order would skip the call.
            ok = Platform::CloseFile(handle) && ok;
        }
        ok = ok && Platform::MoveFile(temporary, target, true);
        if (!ok)
            Platform::DeleteFile(temporary);
    }
    if (!ok)
        Debug::ShowSystemError(QStringLiteral("IOLib.SaveToFile  Error saving to file: ") + target);
    return ok;
}

// Loads a whole file and adds extra zero bytes behind it: 10 bytes with extra 2 give an array of
// 12, the last two zero. A negative extra counts as none. On failure the array is empty.
bool ReadFileIntoMemory(const QString &path, QByteArray &bytes, int extra)
{
    TRoutine trace("IOLib.ReadFileIntoMemory");
    bytes.clear();
    QFile file(Resolved(path));
    if (!file.open(QIODevice::ReadOnly)) {
        Debug::ShowSystemError(QStringLiteral("IOLib.ReadFileIntoMemory Open Error: ") + path);
        return false;
    }
    const qint64 size = file.size();
    bytes.resize(size + std::max(extra, 0));
    std::memset(bytes.data(), 0, size_t(bytes.size()));
    if (file.read(bytes.data(), size) != size) {
        Debug::ShowSystemError(QStringLiteral("IOLib.ReadFileIntoMemory Read Error: ") + path);
        bytes.clear();
        return false;
    }
    return true;
}

// Fills a fixed buffer from the start of a file. A shorter file leaves zeros behind its data and
// still succeeds; of a longer one only the first size bytes are read.
bool ReadFileIntoVariable(char *buffer, int size, const QString &path)
{
    TRoutine trace("IOLib.ReadFileIntoVariable");
    std::memset(buffer, 0, size_t(std::max(size, 0)));
    QFile file(Resolved(path));
    if (!file.open(QIODevice::ReadOnly)) {
        // A missing file is an ordinary answer and only gives false; a file that is there but
        // cannot be opened is reported.
        if (file.exists())
            Debug::ShowSystemError(QStringLiteral("IOLib.ReadFileIntoVariable Open Error: ") + path);
        return false;
    }
    if (file.read(buffer, size) < 0) {
        Debug::ShowSystemError(QStringLiteral("IOLib.ReadFileIntoVariable Read Error: ") + path);
        return false;
    }
    return true;
}

// Writes one byte for each character, its low eight bits. It needs an existing file and tells of
// failure only by its result: the log is written through here, and an error box would log its own
// text and end up here again.
bool AppendAnsiStringToFile(const QString &path, const QString &text)
{
    QFile file(Resolved(path));
    if (!file.exists() || !file.open(QIODevice::ReadWrite | QIODevice::Append))
        return false;
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[i] = char(text.at(i).unicode() & 0xFF);
    return file.write(bytes) == bytes.size();
}

// Changes only the part after the last slash, so the folder stays as given. Without a slash the
// whole path is the name.
QString CreateValidFileName(const QString &path)
{
    TRoutine trace("IOLib.CreateValidFileName");
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = path.left(slash + 1);
    // The two strings pair up by position, "[" with "<" and "]" with ">" and underscores with the
    // rest, so they must stay equally long.
    QString name = Common::Translate(path.mid(slash + 1), QStringLiteral("[]________"),
                                     QStringLiteral("<>:\"/\\|%`'"));
    // On this system only the NUL character is forbidden in a name.
    name.replace(QChar(0), QLatin1Char('_'));
    return folder + name;
}

QString ProcessCaseSensitiveFileNames(const QString &path) { return Platform::ResolveFileName(path); }

// A folder of that name does not count as a file.
bool FileExists(const QString &path)
{
    QFileInfo info(Resolved(path));
    return info.exists() && !info.isDir();
}

bool DirectoryExists(const QString &folder) { return QFileInfo(Resolved(Common::PathUnMake(folder))).isDir(); }

bool FileCreate(const QString &path)
{
    TRoutine trace("IOLib.FileCreate");
    // This test protects the contents: opening for writing below would empty a file that already
    // exists.
    if (FileExists(path))
        return true;
    QFile file(path);
    if (DirectoryCreateForFile(path) && file.open(QIODevice::WriteOnly)) {
        file.close();
        return true;
    }
    Debug::ShowSystemError(QStringLiteral("IOLib.FileCreate: Error creating file: ") + path);
    return false;
}

bool FileDelete(const QString &path)
{
    TRoutine trace("IOLib.FileDelete");
    return Platform::DeleteFile(Resolved(path));
}

// Reads the source into memory and saves it through SaveBytesToFile, so the target is replaced
// only by a complete copy.
bool FileCopy(const QString &source, const QString &target)
{
    TRoutine trace("IOLib.FileCopy");
    QFile in(Resolved(source));
    if (in.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = in.readAll();
        if (SaveBytesToFile(bytes, target))
            return true;
    }
    Debug::ShowSystemError(QStringLiteral("IOLib.FileCopy: Error copying file: ") + source + QStringLiteral(" to ") +
                           target);
    return false;
}

bool FileRename(const QString &oldPath, const QString &newPath)
{
    TRoutine trace("IOLib.FileRename");
    const QString from = Resolved(oldPath);
    if (!QFileInfo::exists(from))
        return false;
    Platform::MoveFile(from, newPath, true);
    return QFileInfo::exists(newPath);
}

// Gives 0 for a missing file as well as for an empty one.
qint64 FileLength(const QString &path)
{
    QFileInfo info(Resolved(path));
    return info.exists() ? info.size() : 0;
}

QString FileAgeFormattedDate(const QString &path)
{
    const QDateTime time = Platform::GetLastWriteTime(Resolved(path));
    if (!time.isValid())
        return QStringLiteral("Unknown");
    return QLocale::c().toString(time.toLocalTime(), QStringLiteral("MMMM d, yyyy hh:mm"));
}

// The fields run from year to second with fixed widths, so comparing the texts compares the times.
// An unknown time gives zeros and sorts before real ones.
QString FileAgeSortDate(const QString &path)
{
    const QDateTime time = Platform::GetLastWriteTime(Resolved(path));
    if (!time.isValid())
        return QStringLiteral("0000:00:00-00:00:00");
    return QLocale::c().toString(time.toLocalTime(), QStringLiteral("yyyy:MM:dd-HH:mm:ss"));
}

// Takes 14 digits, year to second, as local time and passes it on as UTC. Anything of another
// length, or that is no real date, gives false and leaves the file alone.
bool FileAgeSetDate(const QString &path, const QString &stamp)
{
    TRoutine trace("IOLib.FileAgeSetDate");
    const QDateTime time = QDateTime::fromString(stamp, QStringLiteral("yyyyMMddHHmmss"));
    if (stamp.size() != 14 || !time.isValid())
        return false;
    return Platform::SetLastWriteTime(Resolved(path), time.toUTC());
}

// Returns the last extension with its dot: "x.tar.gz" gives ".gz". The folder is cut off first, so
// a dot in a folder name is not taken for one.
QString ExtractFileExtension(const QString &path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

// The name without folder and last extension: "x.tar.gz" gives "x.tar". Together with
// ExtractFileExtension it makes up the whole name.
QString ExtractFilePrefix(const QString &path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

bool DirectoryCreate(const QString &folder)
{
    TRoutine trace("IOLib.DirectoryCreate");
    const QString path = Common::PathAddDelimiter(folder);
    const QString bare = Common::PathUnMake(path);
    if (QFileInfo(bare).isDir())
        return true;
    // Something that is not a folder stands where the folder goes (or where
    // one of its parents goes): it may be the user's file, so it is reported
    // and left as it is.
    if (!Platform::CreateFolderPath(bare) || !QFileInfo(bare).isDir()) {
        Debug::ShowSystemError(QStringLiteral("IOLib.DirectoryCreate: Error creating directory: ") + path);
        return false;
    }
    return true;
}

bool DirectoryCreateForFile(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // A bare name, or a file directly in the root, has no folder to create and counts as success.
    return slash <= 0 || DirectoryCreate(path.left(slash));
}

// A folder that is not there counts as deleted. Subfolders are handled first, and one failure does
// not stop the rest, though it makes the result false.
bool DirectoryDelete(const QString &folder)
{
    TRoutine trace("IOLib.DirectoryDelete");
    const QString bare = Common::PathUnMake(folder);
    if (!QFileInfo(bare).isDir())
        return true;
    bool ok = true;
    for (const QString &sub : QDir(bare).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        ok = DirectoryDelete(bare + QLatin1Char('/') + sub) && ok;
    ok = QDir(bare).removeRecursively() && ok && !QFileInfo::exists(bare);
    if (!ok)
        Debug::ShowSystemError(QStringLiteral("IOLib.DirectoryDelete: Error deleting directory: ") + folder);
    return ok;
}

// Replaces the target: a folder already standing there is deleted with its contents before the
// move.
bool DirectoryRename(const QString &oldFolder, const QString &newFolder)
{
    TRoutine trace("IOLib.DirectoryRename");
    const QString from = Common::PathUnMake(oldFolder);
    const QString to = Common::PathUnMake(newFolder);
    // Names that differ only in letter case count as the same folder and nothing is moved. For
    // identical names this test is vital, as the deletion below would remove the source itself.
    if (from.compare(to, Qt::CaseInsensitive) == 0)
        return true;
    bool ok = DirectoryDelete(to) && Platform::MoveFile(from, to, false);
    if (!ok)
        Debug::ShowSystemError(QStringLiteral("IOLib.DirectoryRename: Error renaming directory: ") + oldFolder +
                               QStringLiteral(" to ") + newFolder);
    return ok;
}

// Keeps the entries for which the comparison gives 0, in their order. With namePartOnly the
// pattern is tested on the part after the last slash, but the whole entry is kept.
QStringList FilterStringsByPattern(const QStringList &list, const QString &pattern, bool namePartOnly)
{
    QStringList kept;
    for (const QString &entry : list) {
        const QString subject = namePartOnly ? entry.mid(entry.lastIndexOf(QLatin1Char('/')) + 1) : entry;
        if (Common::WildStringCompareText(subject, pattern) == 0)
            kept << entry;
    }
    return kept;
}

// Returns sorted full paths of the files in one folder, hidden ones included and subfolders not
// searched. A missing folder is reported and gives an empty list.
QStringList DirectoryFilenames(const QString &folder, const QString &pattern)
{
    TRoutine trace("IOLib.DirectoryFilenames");
    const QString bare = Resolved(Common::PathUnMake(folder));
    if (!QFileInfo(bare).isDir()) {
        Debug::ShowSystemError(QStringLiteral("IOLib.DirectoryFilenames: Not found: <") + folder + QStringLiteral(">"));
        return {};
    }
    QStringList files;
    for (const QString &name : QDir(bare).entryList(QDir::Files | QDir::Hidden))
        files << Common::PathMake(bare, name);
    // "*.*" means every file here, so the filter is skipped and names without a dot are listed
    // too.
    if (pattern != QLatin1String("*.*"))
        files = FilterStringsByPattern(files, pattern, true);
    Common::StringDynArraySort(files);
    return files;
}

// Returns sorted bare names, not paths as DirectoryFilenames does. Hidden folders are left out.
QStringList DirectoryNames(const QString &folder, const QString &pattern)
{
    TRoutine trace("IOLib.DirectoryNames");
    const QString bare = Resolved(Common::PathUnMake(folder));
    if (!QFileInfo(bare).isDir()) {
        Debug::ShowSystemError(QStringLiteral("IOLib.DirectoryNames: Not found: <") + folder + QStringLiteral(">"));
        return {};
    }
    QStringList names = FilterStringsByPattern(QDir(bare).entryList(QDir::Dirs | QDir::NoDotAndDotDot), pattern,
                                               false);
    Common::StringDynArraySort(names);
    return names;
}

void Initialize()
{
    TRoutine trace("IOLib.Initialize");
    // Only room set aside in advance; more than 16 objects can be registered.
    OpenFiles().reserve(16);
}

void Finialization() { TRoutine trace("IOLib.Finialization"); }

} // namespace IOLib
