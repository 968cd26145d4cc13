#pragma once
// Note-file date stamps: after notes were written in bulk, every file of a
// text note set takes as its date the newest time stamp of the notes it
// holds, when that is earlier than the date the file system gave it.
//
// Calling order: construct, AddNoteFileDate for every note written,
// GetNoteSetFileDate, SetNoteSetFileDate.
#include <QString>
#include <functional>

class TStringList;

// Shows a line in a status field and lets pending messages run; may be empty.
using TDateStampStatus = std::function<void(const QString &)>;

class TNoteSetDateStamp {
public:
    TNoteSetDateStamp();
    ~TNoteSetDateStamp();
    TNoteSetDateStamp(const TNoteSetDateStamp &) = delete;
    TNoteSetDateStamp &operator=(const TNoteSetDateStamp &) = delete;

    // A line "<5-digit note number> "<yyyy/mm/dd hh:mm>"" for a note written
    // with BatchTimeStamp ("<...>" or plain; "-" read as "/"); an empty stamp
    // takes DefaultTimeStamp.
    void AddNoteFileDate(int NoteNmbr, const QString &BatchTimeStamp);
    // Records the set and lists every file of it (control file first) with
    // its current date.
    void GetNoteSetFileDate(const QString &ModuleAbr, const TDateStampStatus &Status = {});
    // Gives each note file the newest date of its notes when that is earlier
    // than the file's own.
    void SetNoteSetFileDate(const TDateStampStatus &Status = {});

    QString ModuleAbr;
    TStringList *NoteSetFileDate = nullptr;
    TStringList *NoteFileDate = nullptr;
    QString DefaultTimeStamp;
};

namespace NoteSetDateStamp {

// The file's date as a note time stamp "<yyyy/mm/dd hh:mm>"; the current
// date and time when the file has none.
QString GetFileTimeStamp(const QString &FileName);
// The packed file date of "yyyy/mm/dd hh:mm" with its two 16-bit halves
// exchanged (the form WinSys::SetFileDateTime takes); 0 for a text that is
// not such a date.
quint32 NoteSetTimeStampToFileDate(const QString &Text);
// Year (characters 1-4), month (6-7) and day (9-10) of Text become the
// folder's times at 00:00:00 local time; False, nothing changed, when one of
// them is not a number.
bool SetFileDirectoryDateFromStr(const QString &Folder, const QString &Text);

} // namespace NoteSetDateStamp
