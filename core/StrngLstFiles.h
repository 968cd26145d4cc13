#pragma once
// Loading and saving text files (unit StrngLst). Files are bytes: the loaders
// find the encoding (a byte-order mark, else UTF-8, else line by line: each
// line as UTF-8 when it is valid UTF-8, else in the ANSI code page
// Windows-1252; a UTF-8 file with a stray byte or cut inside a character
// has its damaged lines listed, DamagedLines) and the writers choose it (UTF-8 with its byte-order mark
// when a line holds a character above 127, else plain ASCII; a file read
// line by line keeps the bytes of its unchanged lines), always with CR LF
// line ends. A save never replaces a file before the new text is
// complete: it writes a temporary file beside the target and renames it over.
#include "platform/StringList.h"

#include <QList>
#include <QString>
#include <functional>
#include <vector>

namespace StrngLst {

// A line that a loader could read only in part as UTF-8: Line counts from 1,
// What says how it is damaged ("the file ends inside a character", "a byte
// that is not UTF-8 beside UTF-8 text"). The loaders read such a line as
// well as they can (its UTF-8 characters as UTF-8, the other bytes in the
// ANSI code page) and keep the damage for the caller that must not take the
// text for sound (a build).
struct TDamagedLine {
    int Line = 0;
    QString What;
};
// The damaged lines the last load of FileName found, in file order; empty
// when it found none or FileName was never loaded.
QList<TDamagedLine> DamagedLines(const QString &fileName);
// The text of a file's Bytes as the loaders decode it (line ends as they
// are), with its damaged lines in Damage when asked: the one decoder of
// every text file, for readers that split the text themselves.
QString DecodeText(const QByteArray &bytes, QList<TDamagedLine> *damage = nullptr);

// The message of the last failed Unicode load; empty after a good one.
extern QString LastLoadError;

// The standard loader: false (quietly) for a missing file; extended ANSI is
// converted to Unicode except for ".Exp" and ".Txt" files and "WhatsNew.".
// Flag has no effect.
bool LoadFromFile(TStringList &strings, const QString &fileName, bool flag = true);
// Encoding detection: byte-order mark, else UTF-8, else line by line (each
// line UTF-8 when valid, else Windows-1252).
bool LoadFromFileExtended(TStringList &strings, const QString &fileName);
bool LoadFromFileCheckForInvalidUnicodeHeader(TStringList &strings, const QString &fileName);
bool LoadFromFileEx(TStringList &strings, const QString &fileName);
bool LoadFromFileCheckForMissingUnicodeHeader(TStringList &strings, const QString &fileName);
bool LoadFromFileCheckForValidUnicodeFormat(TStringList &strings, const QString &fileName, bool showError);
// One character per byte through Map (the identity when null); a file that
// begins with the UTF-8 byte-order mark is decoded as UTF-8 instead. A file
// shorter than 3 bytes gives no lines.
using TCharMap = std::vector<char16_t>;   // 65536 entries
bool LoadFromFileRaw(TStringList &strings, const QString &fileName, const TCharMap *map = nullptr);
bool LoadFromFileAscii(TStringList &strings, const QString &fileName);
void ReplaceNonBreakingSpaceWithSpace(TStringList &strings);

// The standard writer. False when FileName has no folder, the folder cannot
// be made, or the file could not be written and put in place.
// A failed save is tried again quietly while the cause may pass, then shown
// once (with ShowErrors) naming the file and the cause.
bool SaveToFile(const TStringList &strings, const QString &fileName, bool showErrors);
// Why FileName could not be written, in plain words, from the file layer's
// error Code and the state of the file and its disk.
QString SaveFailureCause(const QString &fileName, int code);
// One byte per character after the extended-ANSI conversion (done on Strings
// itself); a character of 256 or above stops it.
bool SaveToFileRaw(TStringList &strings, const QString &fileName);

// The busy cursor while loading or saving; the widget layer installs the hook.
void SetCursor(bool busy);
void SetCursorHook(std::function<void(bool busy)> hook);
void BreakPointOnLoadFromFile(const QString &fileName);
void BreakPointOnSaveToFile(const QString &fileName);

// Bytes of a file's text as the writers produce them (for tests and tools).
QByteArray EncodeLines(const TStringList &strings);
// The bytes SaveToFile writes for FileName: EncodeLines, unless the file was
// last read line by line (a line in it was not UTF-8). Then every line read
// from the ANSI code page and not changed since goes back as the bytes it was
// read from, and no byte-order mark is added that the file did not have.
QByteArray EncodeLinesFor(const TStringList &strings, const QString &fileName);
// EncodeLinesFor for a file that is there already, keeping the UTF-8
// byte-order mark state it has: a file without the mark does not gain one,
// a file with it keeps it. A new or empty file gets EncodeLinesFor's bytes.
QByteArray EncodeLinesKeepingMark(const TStringList &strings, const QString &fileName);

} // namespace StrngLst
