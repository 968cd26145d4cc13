#pragma once
// Note sets (unit DLLNotes): which note numbers are valid, the commentary
// numbering, where a note lives, the header lines and time stamps of text
// note files, the note maps that record which notes exist, the note export
// text, and reading and writing single notes through the one note buffer.
//
// A commentary (NTS) numbers its notes with the New Testament first: with
// the associated Bible's first New Testament verse F and its verse count T,
// verse v >= F is note v - F + 1 and verse 1 <= v < F is note (T - F + 1) + v.
//
// Files: DLLNotes.cpp (numbering, paths, headers), DLLNotesMap.cpp (maps),
// DLLNotesBuffer.cpp (the note buffer), DLLNotesExport.cpp (".Exp" text),
// DLLNotesReader.cpp (line reader, whole notes), DLLNotesDisplay.cpp (bold
// references, search extracts).
#include "core/IOLibRecordFiles.h"
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "engine/DLLInit.h"
#include "engine/EngineHooks.h"
#include "platform/StringList.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

class TDBControl;

constexpr int NoteMapMemoryBytes = 12500;   // 100000 bits
constexpr int NoteMapWriteBackBytes = 3888; // the part of a text set's map the engine writes

// One loaded note map.
struct TNoteMap {
    TNotePtr notemapid = -1;
    QByteArray notebitmap = QByteArray(NoteMapMemoryBytes, '\0');
};

namespace DLLNotes {

// Selects the compiled module Abbr as the current module and gives its
// version record; nullptr when it cannot be selected (the caller then uses
// StandardBible's numbering). A commentary selects the Bible it follows so.
const TDBControl *SelectBible(const QString &abbr);
// The abbreviation of the default Bible, whose book abbreviations the export
// text uses; empty when the catalogue has none.
QString DefaultBibleAbbr();

// The standard Bible numbering (31102 verses, New Testament from 23146).
const TDBControl &StandardBible();

// ---- numbering and paths
bool NoteChk(TNoteType noteType, TNotePtr notePtr, int noteNmbr);
int NoteMap(TNoteType noteType, TNotePtr notePtr, int verse);
// The commentary note of a verse of Bible.
int CommentaryNoteOfVerse(const TDBControl &bible, int verse);
int NoteMapHeaderNoToNoteNmbr(TNoteType noteType, TNotePtr notePtr, int noteNmbr);
bool IsNoteNmbrSameAsHeaderNmbr(TNoteType noteType, TNotePtr notePtr, int noteNmbr, int headerNmbr);
int NoteIncr(int noteNmbr, bool up, int max);
bool IsNoteFile(const QString &fileName);
// The note file of note NoteNmbr (the set's own numbering); fills the
// engine's TNotes (and, for commentaries, TRef). Empty when the module is
// not in the catalogue.
QString NotePth(TNoteType noteType, TNotePtr notePtr, int noteNmbr);
// The reference label of commentary note NoteNmbr ("Ge1.1") in Notes.notefile.
void NoteFlnm(const TDBControl &bible, int noteNmbr);
// Deletes every file of the set but its control file; true when all went.
bool NoteErase(const QString &moduleAbr);

// ---- maps
bool NoteMapp(TNotePtr notePtr);
bool NoteMLd(IOLib::TFileCB &file, TNotePtr notePtr);
bool NoteMInt(TNoteType noteType, TNotePtr notePtr, bool forUpdate, IOLib::TFileCB &file);
bool NoteMSet(TNoteType noteType, TNotePtr notePtr, int noteNmbr, bool clear);
bool NoteUpdateBitMapInMemory(TNoteType noteType, TNotePtr notePtr, int noteNmbr, bool clear);
// True when note NoteNmbr (the set's own numbering) has text.
bool NoteMTst(TNoteType noteType, TNotePtr notePtr, int noteNmbr);
// The loaded map of a set, or nullptr.
TNoteMap *LoadedNoteMap(TNotePtr notePtr);
// Writes the first 3888 bytes of the set's loaded map into its map file
// (through a temporary file); true when nothing needed writing.
bool NoteMapWriteBack(TNoteType noteType, TNotePtr notePtr);
// What NoteMapWriteBack writes: the map's path and bytes (an empty path when
// no map of the set is loaded). False when the map cannot be found or made.
bool NoteMapFileContents(TNoteType noteType, TNotePtr notePtr, QString &path, QByteArray &bytes);
void FreeNoteMaps();

// ---- headers and time stamps
QString GetHeader(const QString &line);
bool IsHeader(QString &line);
// The header test without the continuation repair.
bool IsHeaderLine(const QString &line);
QString FormatNoteHeader(TNoteType noteType, const QString &timeStamp);
QString CreateNoteTimeStamp(const QDateTime &dateTime);
QString AddNoteTimeStampDelimiters(const QString &s);
QString DeleteNoteTimeStampDelimiters(const QString &s);
QString GetDateAndTimeFromTimeStamp(const QString &s);
QString ExtractNoteTimeStampFromHeader(const QString &headerLine);
QString NoteHeaderTimeStampUpdate(const QString &headerLine);

// ---- export text
TStringList *NoteSetToExpFile(const QString &moduleAbr, int firstVerse, int lastVerse);
bool NoteTextReadFromEXP(const TStringList &expLines, TStringList &noteLines, const QString &key, int &position);
bool IsModuleEXPUpdate(const QString &moduleAbr, const QString &expFileName);
// "Book chapter:verse" of verse V in Bible's book abbreviations.
QString BibleReference(const TDBControl &bible, int verse);

// ---- the default note set
bool IsNoteHightlightModule(const QString &moduleAbr);
bool IsNoteHightlightModule(TNoteType noteType, TNotePtr notePtr);

// ---- the note buffer
struct TNoteBuffer {
    bool ChangedFlg = false;
    TNoteType NoteType = ntUndefined;
    TNotePtr NotePtr = -1;
    int NoteNmbr = -1;
    int NotePreviousPosn = -1;
    int NoteLow = -1;
    int NoteHigh = -2;
    int NotePosn = -1;
    QDateTime DateTime;
    QString NoteKey;
    QString NotePath;
    TStringList *Note = nullptr;
};
TNoteBuffer &NoteControl();

bool NoteTextLoad(TNoteType noteType, TNotePtr notePtr, int noteNmbr);
int NoteTextFind(int noteNmbr);
bool NoteTextRead(TNoteType noteType, TNotePtr notePtr, int noteNmbr, QString &header, TStringList &lines);
bool NoteTextWrite(TNoteType noteType, TNotePtr notePtr, int noteNmbr, TStringList &lines, const QString &timeStamp,
                   bool append, bool flushNow);
// Writes the buffer back when it changed. A failure is reported and the
// buffer keeps its changes (and its changed flag) for the next attempt.
bool NoteTextFlushNoteBuffer();
// The last note file a flush could not write and why, in plain words (both
// empty after a flush that wrote its files).
struct TNoteSaveFailure {
    QString Path;
    QString Cause;
};
const TNoteSaveFailure &LastNoteSaveFailure();
// While one lives, a failed flush only writes its line to the log: the
// caller (the note editor) shows the one message, from LastNoteSaveFailure,
// which it clears when it is made.
class TCallerReportsSaveFailure {
public:
    TCallerReportsSaveFailure();
    ~TCallerReportsSaveFailure();
    TCallerReportsSaveFailure(const TCallerReportsSaveFailure &) = delete;
    TCallerReportsSaveFailure &operator=(const TCallerReportsSaveFailure &) = delete;
};
void NoteTextReset();
// Flush, then reset; after a failed flush the buffer is kept.
bool NoteTextFlushNoteBufferAndReset();

// A batch of note writes (a batch import): while it is open, a note file the
// buffer leaves is kept in memory instead of being written (and read back
// from there when the buffer needs it again), and a commentary's map is not
// written. Commit writes every kept file beside its target first, puts them
// on the disk together, and only then moves them into place and writes the
// maps; when a file cannot be written, nothing is moved and the sets stay as
// they were. Discard forgets the batch: the sets on disk stay as they were.
void BeginNoteWriteBatch();
bool CommitNoteWriteBatch();
void DiscardNoteWriteBatch();
bool IsNoteWriteBatchOpen();
// Discards a batch still open when it goes (an exception, an early return).
class TNoteWriteBatch {
public:
    TNoteWriteBatch() { BeginNoteWriteBatch(); }
    ~TNoteWriteBatch()
    {
        if (IsNoteWriteBatchOpen())
            DiscardNoteWriteBatch();
    }
    TNoteWriteBatch(const TNoteWriteBatch &) = delete;
    TNoteWriteBatch &operator=(const TNoteWriteBatch &) = delete;
    bool Commit() { return CommitNoteWriteBatch(); }
};
void InitialDLLNotes();
void InitializationDLLNotes();
void FinalizationDLLNotes();

// ---- the line reader and whole notes
bool NoteOpen(TNoteType noteType, TNotePtr notePtr, int noteNmbr, QString &header);
bool NoteGet(QString &line, bool raw);
void NoteCls();
bool NoteRetry(QString &path);
void ResetBuffer();
// The engine's note text buffer (the compiled note last built).
QString &NoteTextBuffer();
void NoteCacheAdd(TNoteType noteType, TNotePtr notePtr, int noteNmbr, const QString &text);
bool NoteCacheLookup(TNoteType noteType, TNotePtr notePtr, int noteNmbr, QString &text);
int NoteCacheCount();
void FreeNoteCache();
bool NoteRead(TNoteType noteType, TNotePtr notePtr, int noteNmbr, TStringList &lines);
// The cross-reference lists of every line of note HT.NoteNmbr of
// (HT.NoteType, HT.NotePtr) appended to HT.xrefs (DLLHTXrefs.cpp). When the
// note cannot be read or a list fails, a commentary gets its own verse alone.
bool NoteCxref(THT &ht);
QString SuppressFirstBlankLineInNote(const QString &text, const QString &prefix);
// The replacement table applied to a line; unbalanced or nested "]" kept.
void NoteFmt(QString &line);
void NoteInsertFormatCodes(TStringList &lines);

// ---- what the display asks of the notes (DLLNotesDisplay.cpp)
// Text in bold codes when the default commentary has a note for Verse, or Force.
QString NoteHighLight(const QString &text, int verse, bool force);
// Asks the text windows to refresh when the module is the user's note set.
void NoteHighLightForms(TNoteType noteType, TNotePtr notePtr);
// Shortens a note's word codes (element 0 the count) and the parallel hit
// flags to at most four paragraphs that hold hits and at most 300 codes,
// beginning and ending with the paragraph separator (the current module's
// end-of-record code, or Separator).
void NoteSearchExtract(TNoteType noteType, QList<qint32> &codes, QList<qint32> &hits);
void NoteSearchExtract(QList<qint32> &codes, QList<qint32> &hits, qint32 separator);

// Gives the engine's end and the core's services their note routines.
void InstallServiceHooks();

} // namespace DLLNotes
