#pragma once
// The reader's only path to files and folders: its folders, one file object
// TIOCtl for record and line access, whole-file helpers, folder helpers, file
// dates, valid file names and the few platform facts the screens need. Every
// failure is reported through Debug::ShowSystemError and answered with False
// or an empty result, so callers decide whether to go on.
//
// Text files are read by their byte-order mark, else as UTF-8 when they are
// valid UTF-8, else as Windows-1252; they are written in Windows-1252 when
// every character fits, else in UTF-8 with its mark, always through a
// temporary file renamed over the old one, with CR LF line ends.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace IOLib {

enum TFileMode {
    fmNotOpen = 0,
    fmInputText,
    fmInputBinary,
    fmOutputText,
    fmOutputBinary,
    fmUpdateBinary,
    fmAppendBinary,
    fmAppendText
};
QString FileModeText(TFileMode mode);

class TIOCtl {
public:
    TIOCtl();
    ~TIOCtl();
    TIOCtl(const TIOCtl &) = delete;
    TIOCtl &operator=(const TIOCtl &) = delete;

    // " File path: <...> File Mode: (...)" [" LineNo: n"] " File size: n"
    QString ToString() const;

    int FileHandle = -1;
    TFileMode FileMode = fmNotOpen;
    QString FilePath = QStringLiteral("Not Opened");
    qint32 FileSize = 0;
    qint32 LineNo = 0;
    QStringList StringList;

    void CloseFile();
};

// Folders and program facts.
QString ApplicationProgramDirectory();
QString ApplicationSharedDirectory();
QString ApplicationUserDirectory();
QString ApplicationTempDirectory();
QString ApplicationResourcePath();
QString ApplicationProgramPathAndFilename();
QString ApplicationFormattedDate();
QString ApplicationSortDate();
constexpr bool IsWindows() { return false; }
constexpr bool IsMacOS() { return false; }
constexpr bool IsMobile() { return false; }
constexpr bool IsDesktop() { return !IsMobile(); }
bool IsWinXP();
void ApplicationCheckForValidWindowsSystem();
QString SystemFontFamily();
QString SystemFixedFontFamily();

// File object.
bool Open(TIOCtl &io, const QString &path, TFileMode mode);
bool GetLine(TIOCtl &io, QString &line);
QString GetLine(TIOCtl &io);
bool PutLine(TIOCtl &io, const QString &line);
bool ReadBlock(TIOCtl &io, char *buffer, int size);
bool ReadBlock(TIOCtl &io, QByteArray &bytes, int size);
bool ReadBlock(TIOCtl &io, QByteArray &bytes, int size, qint64 offset);
bool Seek(TIOCtl &io, qint64 offset);
bool WriteRecord(TIOCtl &io, const char *buffer, int size);
bool WriteBlock(TIOCtl &io, const QByteArray &bytes, int size);
bool WriteString(TIOCtl &io, const QString &text);
// Closes, frees and clears the variable.
void Close(TIOCtl *&io);
void CloseAllOpenFiles();
int OpenFileCount();

// Text encodings of files.
QString DecodeText(const QByteArray &bytes);
QByteArray EncodeText(const QString &text);
QString DecodeWindows1252(const QByteArray &bytes);
// False when some character has no Windows-1252 byte.
bool EncodeWindows1252(const QString &text, QByteArray &bytes);

// Whole files.
bool LoadFromFile(QStringList &lines, const QString &path);
bool LoadFromFile(const QString &path, QString &text);
bool SaveToFile(const QStringList &lines, const QString &path);
// The one way the reader replaces a file: the bytes go to a temporary file in
// the same folder, which is then renamed over the old one, so a failed or
// interrupted save leaves the old file whole. Reports a failure.
bool SaveBytesToFile(const QByteArray &bytes, const QString &path);
bool ReadFileIntoMemory(const QString &path, QByteArray &bytes, int extra = 0);
bool ReadFileIntoVariable(char *buffer, int size, const QString &path);
bool AppendAnsiStringToFile(const QString &path, const QString &text);

// Files and folders.
QString CreateValidFileName(const QString &path);
QString ProcessCaseSensitiveFileNames(const QString &path);
bool FileExists(const QString &path);
bool DirectoryExists(const QString &folder);
bool FileCreate(const QString &path);
bool FileDelete(const QString &path);
bool FileCopy(const QString &source, const QString &target);
bool FileRename(const QString &oldPath, const QString &newPath);
qint64 FileLength(const QString &path);
QString FileAgeFormattedDate(const QString &path);
QString FileAgeSortDate(const QString &path);
bool FileAgeSetDate(const QString &path, const QString &stamp);
QString ExtractFileExtension(const QString &path);
QString ExtractFilePrefix(const QString &path);
bool DirectoryCreate(const QString &folder);
bool DirectoryCreateForFile(const QString &path);
bool DirectoryDelete(const QString &folder);
bool DirectoryRename(const QString &oldFolder, const QString &newFolder);
QStringList DirectoryFilenames(const QString &folder, const QString &pattern);
QStringList DirectoryNames(const QString &folder, const QString &pattern = QStringLiteral("*"));
QStringList FilterStringsByPattern(const QStringList &list, const QString &pattern, bool namePartOnly);

void Initialize();
void Finialization();

} // namespace IOLib
