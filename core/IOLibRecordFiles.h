#pragma once
// Record files (unit IOLib): byte streams read and written in blocks, tracked
// in one open-file table so that shut-down closes what callers left open and
// every file opened for writing has its length checked against the bytes
// written when it is closed.
#include "platform/FileApi.h"

#include <QString>
#include <QtGlobal>
#include <vector>

namespace IOLib {

// Record-file modes of VBOpen, known by their numbers.
enum class TIOType : int {
    Read = 0,        // read
    Write = 1,       // old file deleted, new one created; length checked at close
    ReadWrite = 2,   // read and write, positioned at offset 0
};

// The control block of one open record file.
struct TFileRec {
    struct {
        Platform::FileHandle Handle = Platform::kInvalidHandle;
        TIOType Mode = TIOType::Read;
        QString Name;
    } Record_File;
    quint32 IOStat = 0;        // file-error code of the last operation
    QString FilePath;          // the validated file name
    qint64 FileSize = 0;       // bytes written through PutRec and PutWord
    bool FileSizeCheck = false;
};
using TFileCB = TFileRec *;

// The file-error code of the last record-file operation, fetched by TClear.
extern quint32 LastIOResult;

// Opens FileName; F receives a new control block. Reopening a block that is
// still open is a programming error (raises SystemError).
bool VBOpen(const QString &fileName, TIOType mode, TFileCB &f);
// Reads up to Count bytes; Count becomes the number read. False at the end of
// the file (Count 0) and on an error.
bool GetRec(char *buffer, int &count, TFileCB f);
// A little-endian 16-bit word; 0 at the end, on a short read or an error.
quint16 GetWord(TFileCB f);
// False when F is not open or the write failed.
bool PutRec(const char *buffer, int count, TFileCB f);
bool PutWord(quint16 word, TFileCB f);
bool IOSeek(qint64 offset, TFileCB f);
// Closes F, frees its block and sets F to null; null does nothing. A block not
// in the table raises SystemError.
void VBClose(TFileCB &f);
void VBCloseAll();

// Raises SystemError when F is not in the open-file table.
void TCheck(TFileCB f, const QString &routine);
// Fetches and resets the pending file-error code into LastIOResult.
void TClear();
// Index of F in the open-file table, -1 when absent.
int IsValidFileCB(TFileCB f);
int OpenRecordFileCount();

void InitialIOLib();
void FinalIOLib();

// Moves Old to New (SysMoveFileEx); an empty New is reported and false.
bool FileRename(const QString &oldName, const QString &newName);
// Attribute bits of an existing file or folder, without the normal-file bit;
// 0 when missing.
quint32 FileGetAttributes(const QString &fileName);
// 0 on success, and also when the file or path is missing or access is
// denied; another error code otherwise.
int FileSetAttributes(const QString &fileName, quint32 attributes);

} // namespace IOLib
