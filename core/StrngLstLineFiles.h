#pragma once
// Line files (unit StrngLst): a file opened for input, output or appending,
// read or written line by line and closed. The lines live in memory; an
// output file reaches the disk when it is closed. Temporary files never reach
// the disk at all: a closed temporary output file stays in memory until the
// next input open of the same path reads it back.
#include "platform/StringList.h"

#include <QString>
#include <memory>

namespace StrngLst {

enum TStringIOType : int {
    ioUndefined = 0,
    ioInputText = 1,
    ioInputTextRaw = 2,
    ioOutputText = 3,
    ioOutputTextRaw = 4,
    ioAppendText = 5,
};

enum TKindOfFile : int { kfUndefined = 0, kfTemporary = 1, kfPermanent = 2 };

// ReadPosition of output and append files: GetLine gives nothing.
constexpr qint32 kWriteOnlyPosition = 1073741823;

class TStrngLst {
public:
    TStrngLst();
    ~TStrngLst();
    TStrngLst(const TStrngLst &) = delete;
    TStrngLst &operator=(const TStrngLst &) = delete;

    TKindOfFile KindOfFile = kfUndefined;
    std::unique_ptr<TStringList> Items;
    TStringIOType IOType = ioUndefined;
    QString Path;
    qint32 RecordCount = 0;
    qint32 ReadPosition = -1;
    QString Tag;

    int Count() const { return GetCount(); }
    TStringList &Lines() { return *Items; }
    qint64 Size() const { return GetSize(); }
    // Adds S without counting it as a written record.
    void Add(const QString &s);
    // "File: " + Path + " Line: " + (ReadPosition + 1).
    QString Location() const;
    TStringList &GetFileList() { return *Items; }
    void SetCapacity(int capacity);
    int GetCount() const;
    // The size of the text with CR LF line ends.
    qint64 GetSize() const;
};

// Opens a line file; List is null when the result is false. An input open of
// a path that an open temporary list has is served from memory.
bool OpenList(const QString &fileName, TStringIOType ioType, TStrngLst *&list, TKindOfFile kindOfFile);
bool GetLine(QString &line, TStrngLst *list);
bool PutLine(const QString &line, TStrngLst *list);
// Writes a permanent output or append file (the result says whether that
// worked) and frees the list; a temporary output list stays in memory. A list
// that is not open is a programming error (raises SystemError).
bool CloseList(TStrngLst *&list);
// The list can be read again from its first line.
void CloseListForRereading(TStrngLst *list);
// The open temporary list with that path (without regard to case), or null.
TStrngLst *FastInputOpen(const QString &fileName);
qint64 ListFileSize(const QString &fileName);
// A permanent list's file is renamed on disk; every list takes the new path.
void RenameStrngLstPath(const QString &newPath, TStrngLst *list);
// Discards every temporary list without writing it.
void CloseAllTemporaryLists();
// Discards the temporary lists, then closes (and writes) all others.
void CloseAllLists();
void DisposeOfStrngList(TStrngLst *&list, int index);
bool IsInputFile(TStringIOType ioType);
// "Path <" + Path + "> Position=" + ReadPosition; writes the lines to Path.
QString DebugStrngLst(TStrngLst *list);

int OpenListCount();
// Size of a list's text with CR LF line ends.
qint64 TextLength(const TStringList &list);

} // namespace StrngLst
