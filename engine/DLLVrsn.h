#pragma once
// The open-module record and the compiled module files (unit DLLVrsn).
//
// A compiled module is a folder of up to seven files. When a module is first
// selected the engine creates its open-module record (TMds), opens its files
// (DoInit: the index files and the word list are read whole into memory,
// Text.Dat and Xref.Dat are read by seek), checks them, and keeps them open
// until the module is closed. Every count and offset taken from a module
// file is checked against the file before it is used: a damaged module is
// reported by name and left alone (never deleted), and reads inside an open
// module that would leave a file raise SystemError naming it.
//
// Files: DLLVrsn.cpp (files, reads, DoInit), DLLVrsnCheck.cpp (the checks of
// the index files), DLLVrsnIndex.cpp (index entries and words),
// DLLVrsnRecords.cpp (records, opening and closing modules),
// DLLVrsnReplace.cpp (Replace.Lst).
#include "core/KyvTypes.h"
#include "engine/DLLInit.h"
#include "engine/BibleDat.h"
#include "engine/BibleFil.h"
#include "engine/MappedFile.h"
#include "engine/ModuleLayout.h"
#include "engine/TextNdx.h"
#include "engine/TextOpt.h"
#include "platform/FileApi.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <memory>

// The reader's run-time state of one open module.
struct TKyv {
    TModuleHandle MdsId = -1;
    TNoteType NoteType = ntUndefined;
    TNotePtr NotePtr = -1;
    qint32 firsthot = 0;
    qint32 firstreg = 0;
    qint32 lastreg = 0;
    qint32 oldword = 0;
    qint32 textndxsz = 0;                    // byte 1 of the TextNdx.Dat header
    std::array<qint32, 2> xrefndxsz{};       // the two parts of an XrefNdx.Dat record
    qint16 version_mark = 0;                 // the code separating the versions of a combined module
    qint32 tokenblksize = 0;                 // bytes of Tokens.Dat read per word; 0 when none
    TDataBaseOptions Options;
    bool CompiledModule = false;
    quint8 selver = 0;                       // bit p set: part p of a combined record is shown
    quint8 ftcnt = 0;
    bool LargeTextFileIndex = false;         // TextNdx.Dat counts 2-byte units
    bool tok32k = false;
    quint8 varcnt = 0;
    qint32 indexsize = 0;                    // words of the module
    qint32 token_no = 0;
    QString TokenString;
    qint32 EndOfRecordMark = -1;
    // The words of Tokens.Dat are not in the order of their search forms
    // (reported when the module opened): look-ups read every word.
    bool WordsUnordered = false;
    // Per file number.
    std::array<qint32, ModuleLayout::FileCount> lrecl{};
    std::array<bool, ModuleLayout::FileCount> openflg{};
    std::array<Platform::FileHandle, ModuleLayout::FileCount> fps{};
    std::array<QByteArray, ModuleLayout::FileCount> CachePtr;   // the file's bytes in memory; null when none
    std::array<TMappedFile, ModuleLayout::FileCount> Mapped;    // the mapping CachePtr reads, when mapped
    std::array<qint64, ModuleLayout::FileCount> FileSize{};     // bytes, taken when the file was opened
    std::array<QString, ModuleLayout::FileCount> FilePath;      // the path opened
    QString Folder;                                             // the module folder, ending in "/"
    TReplaceList ReplaceList;
    // The entries of the text index record read last, whole: verses are
    // mostly read in order, 32 to a record. Record 0: none.
    struct TTextIndexRecord {
        const char *File = nullptr;
        qsizetype Size = 0;
        qint32 Length = 0;
        quint32 Record = 0;
        std::array<ModuleLayout::TIndexEntry, ModuleLayout::EntriesPerRecord> Entries{};
    } TextIndexRecord;

    TKyv() { fps.fill(Platform::kInvalidHandle); }
};

// One open module.
struct TMds {
    qint32 Mdsct = 1;                        // use count: 1 when created, +1 per reselection
    std::unique_ptr<TDBControl> Version;
    TKyv Kyv;
    std::unique_ptr<TTextNdx> TextNdx;
    std::unique_ptr<TTextOpt> TextOpt;
    TVersionStd VersionStd;
    TVersionExt VersionExt;
};

// The word last looked up by word number (ReadFil).
struct TCurrentWord {
    qint32 XrefOffset = 0;
    qint16 XrefLength = 0;
    qint8 TokenLength = 0;                   // negated when the stored word begins in lower case
    qint32 TokenBlockOffset = 0;
};

// DoInit's results.
enum TDoInitResult : int {
    diOpened = 0,
    diCannotOpen = 301,      // a needed file exists but cannot be opened (locked, out of resources)
    diVersion = 302,         // the version record cannot be loaded
    diTextOpt = 303,         // TextOpt.Dat missing or unreadable in a module below version 8
    diMissing = 304,         // a needed file is missing
    diTokenWork = 305,       // the token work area of XrefNdx.Dat is larger than 2048 bytes
    diDamaged = 306,         // a module file is damaged (a count or offset lies outside a file)
};

namespace DLLVrsn {

// The current module (the engine's one current-module pointer); null when none.
extern TMdsPtr MdsPtr;
extern TCurrentWord CurrentWord;


// ---- files of the current module
QString ModuleFilePath(int n);
bool DLLOpen(int n, const QString &path);
void DLLClose(int n);
void DoEnd();
// Reads Count bytes of file N at Offset; past the end of a memory copy the
// buffer holds zeros (callers check ranges first with FileFits).
void DRead(int n, qint64 count, char *buffer, qint64 offset);
QByteArray DRead(int n, qint64 count, qint64 offset);
// The whole memory copy of file N, or an empty view when it is read by seek.
QByteArrayView FileBytes(int n);
// True when Count bytes at Offset lie inside open file N.
bool FileFits(int n, qint64 offset, qint64 count);
// Raises SystemError naming file N of the current module and the reason.
[[noreturn]] void SignalDamaged(int n, const QString &routine, const QString &why);

// ---- opening a module folder (Folder ends in "/")
int DoInit(TNoteType noteType, TNotePtr notePtr, const QString &folder);
// Takes the word-index values (record lengths, word count, token work area)
// from the open XrefNdx.Dat of the current module and checks the file
// against Tokens.Dat and Xref.Dat, as DoInit does; 0, 305 or 306. For a
// builder that opened files 2, 4 and 5 itself with DLLOpen.
int ReadWordIndexHeader();
// Why the last DoInit failed, naming the file; empty after success.
QString LastDoInitError();
// Reports the last DoInit's failure (a damaged or missing file) once per
// folder and session; called once the failed record is closed, as the
// message lets other windows paint.
void ReportDoInitFailure();

// ---- index entries and words
// Entry N of index file F: returns its length and sets Offset; for
// TextNdx.Dat in 2-byte units when LargeTextFileIndex is set.
qint32 ReadNdx(quint32 n, int f, qint32 &offset);
quint32 LongType(quint32 x);
// Looks up the word with index WordIndex (word code - 257): fills
// CurrentWord and sets the current module's TokenString, in its search form
// in a module that searches without case.
void ReadFil(qint32 wordIndex);
// The form a search compares a stored word in, which is the form the
// compiler sorts the words by: its first letter raised, except in a word of
// mixed case (a capital after its first letter), which the compiler keeps as
// it was written.
QString SearchForm(QString stored);
// The words of the current module from the first on, each with the text
// ReadFil gives it, for a reader that goes through all of them: every block
// of 32 words is decoded once, where ReadFil decodes the block again for each
// word. Visit gets a word's index and text (valid for the call only) and
// returns false to stop there.
// Returns the index of the first word not read: it stops before a word whose
// record or block is not sound (ReadFil names the fault when the caller reads
// on from there), and at once for a word index of the old form or a word file
// that is not held in memory. CurrentWord and the current word stay as they were.
qint32 ReadWordsInOrder(const std::function<bool(qint32, QStringView)> &visit);

// ---- Replace.Lst
void LoadReplaceList(const QString &folder, TReplaceList &list);
// The replacement of Word from the current module's list, else Word.
QString ReplaceWord(const QString &word);

// ---- records and opening
// The handle of the record a module builder works in: no catalogue entry.
constexpr TModuleHandle BuildSlot = MaxModuleHandle;
TMdsPtr MDSCreate(TModuleHandle handle);
void MDSDestroy(TModuleHandle handle);
TMdsPtr MDSGet(TModuleHandle handle);
TModuleHandle MDSGetMdsID();
int KYVOpen(TNoteType noteType, TNotePtr notePtr, TModuleHandle handle);
int KYVOpn(TModuleHandle handle);
void KyvCls(TModuleHandle handle);
// Open records (for ShutDownAllDatabases and tests).
int OpenModuleCount();
// Frees every record (engine end and tests); no files stay open.
void DestroyAllRecords();
// Forgets which damaged folders were already reported this session.
void ForgetReportedModules();

} // namespace DLLVrsn
