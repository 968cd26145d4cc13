#pragma once
// Disc verification (unit TestCD). A program disc lists its files in
// "filechk.lst" (in the disc's "Kyv" folder; one path a line, relative to the
// disc root, lower case, beginning with "\", Windows-1252, CR LF) and keeps
// one 16-bit little-endian CRC word a line in "filechk.crc". Verifying
// recomputes every word; locking (developer) writes both files for a disc
// image.
//
// A CRC word is CRC-16/MODBUS over the file's name and then its bytes, folded
// into a valid packed time. "filechk.lst" is outside input: a line that
// leaves the disc root (a ".." part, a drive, "/") is an error line and its
// file is not read.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace TestCD {

inline const QString ListFileName = QStringLiteral("filechk.lst");
inline const QString CrcFileName = QStringLiteral("filechk.crc");

// Files not listed and not verified.
bool SkipFile(const QString &Name);
// Text with "filechk.lst" and anything after it removed, with a trailing "/".
QString FixPath(const QString &Text);
// Folder holds "filechk.lst".
bool IsDVDPath(const QString &Folder);
bool IsDVDUpdatePath(const QString &Folder);
// True when Path does not contain "Kyv" (case ignored).
bool IsExcludePath(const QString &Path);
// Path lies in one of the English Bible folders.
bool IsEnglishModule(const QString &Path);
// A listed line that stays inside the disc root.
bool IsSafeListLine(const QString &Line);
// The CRC word of a file: its name (Windows-1252) then its bytes, folded.
uint16_t CrcWord(const QString &Name, const QByteArray &Bytes);
// Decoded lines of a "filechk.lst" (empty trailing line dropped).
QStringList DecodeList(const QByteArray &Bytes);
QByteArray EncodeList(const QStringList &Lines);

// The work of the verify form without its widgets.
class TDiscCheck {
public:
    // Texts of the form (message FormTestCD).
    QString CD_Passed = QStringLiteral("The disc passed the test.");
    QString CD_Failed = QStringLiteral("The disc failed the test.");
    QString File_Corrupted = QStringLiteral("File is damaged:");
    QString Open_FileName = QStringLiteral("Cannot open file:");

    QString CDTestPath;     // the disc's program folder, with "/"
    QString CDTestPathRoot; // its parent, the disc root, with "/"
    int FileCount = 0;
    qint64 CDSize = 0;      // 2048-byte sectors
    int Errors = 0;
    bool QuitFlg = false;
    QStringList ErrorList;
    QStringList PathNames;
    QString StatusText;
    // Progress lines (every hundredth file); messages run every tenth.
    std::function<void(const QString &)> ShowStatus;
    std::function<void()> Pump;

    // Takes Folder (FixPath applied) as the disc's program folder when it
    // holds "filechk.lst": FileCount from "filechk.crc". False otherwise.
    bool SetDiscFolder(const QString &Folder);
    // Recomputes every listed word; true when the disc passed.
    bool Verify();
    // The word of a listed file (Opened false, an error line added, when the
    // file cannot be read).
    uint16_t ComputeCRCForFile(const QString &Line, int Index, bool &Opened);
    // Lists the disc image's files as "filechk.lst" lines (developer).
    void InitializeAndGetPathNames();
    // Writes "filechk.lst" and "filechk.crc" for the disc image (developer).
    bool LockDVD();
    // Copies the update folder's tree over the disc image after Confirm
    // (developer); false when either folder holds no "filechk.lst".
    bool CopyDVDUpdate(const QString &UpdateFolder, const std::function<bool()> &Confirm);
    // CopyDVDUpdate, then the new listing against the recorded one: missing
    // files and modules in the error list, the module titles in "Summary.Txt"
    // of the user data folder, the errors in "DVDErrors.Txt" of the debug
    // folder. True when nothing was missing.
    bool UpdateDVD(const QString &UpdateFolder, const std::function<bool()> &Confirm);

private:
    void AddError(const QString &line);
    void Status(const QString &text);
    void Pumping(int index);
};

} // namespace TestCD
