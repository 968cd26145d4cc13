// The note map builder: which notes of a commentary note set have text.
#include "core/CommonNoteSets.h"

#include "core/IOLibSignal.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/SafeSave.h"
#include "core/StrngLst.h"
#include "core/StrngLstFiles.h"
#include "core/UniCode.h"

#include <QDir>

#include <array>

namespace Common {

namespace {

// 3888 bytes of 8 bits give 31104, the highest note number that MarkNote accepts.
constexpr int MaxMappedNote = NoteMapBytes * 8;
// Kept in falling order because RadixToStore takes the first survivor. File numbers that are
// multiples of 250 also fit 50, 25 and 5, so the order makes the largest win.
const std::array<int, 5> CandidateRadixes = {250, 50, 25, 12, 5};

// Note files of one folder, in name order; the control file is left out.
QStringList NoteFilesOf(const QString &folderPath, bool controlFolder)
{
    QDir folder(folderPath);
    QStringList names;
    const QStringList found =
        folder.entryList({QStringLiteral("v?????")}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : found) {
        // The wildcard also lets through names such as "vabcde"; the five characters after the
        // letter must be numeric, since ScanFile turns them into the file's number.
        if (name.size() != 6 || !UniCode::IsNumeric(name.mid(1)))
            continue;
        // Dropped in the control folder only; in another folder v03000 is an ordinary note file.
        if (controlFolder && name.compare(QStringLiteral("v03000"), Qt::CaseInsensitive) == 0)
            continue;
        names << name;
    }
    return names;
}

// Every folder of the set that exists, in number order. Sets of radix 4 keep
// 1000 notes a folder, so any of Abbr00 ... Abbr99 may hold notes.
QStringList NoteFoldersOf(const QString &abbr, const QString &folder)
{
    QStringList folders;
    for (int n = 0; n < 100; ++n) {
        const QString path = folder + CreateNoteDirectory(abbr, n) + QLatin1Char('/');
        if (QDir(path).exists())
            folders << path;
    }
    return folders;
}

// Gathers the result over all files of the set: a bit once set stays set, and a candidate radix
// once ruled out stays out.
struct TMapBuild {
    QByteArray map = QByteArray(NoteMapBytes, '\0');
    std::array<bool, CandidateRadixes.size()> candidate{true, true, true, true, true};
    int filesRead = 0;
};

void MarkNote(TMapBuild &build, int note, bool checkDuplicate, const QString &path, const QString &header)
{
    if (note < 1 || note > MaxMappedNote) {
        Msgs::ErrMsgRtn(Msgs::ErrorInvalidNoteHeader, path + " - " + header);
        return;
    }
    // Headers within one file must ascend, so a bit that is already set here comes from another
    // file. The note is reported and its bit stays set.
    if (checkDuplicate && NoteMapTestBit(build.map, note))
        Msgs::ErrMsgRtn(Msgs::ErrorDamagedNoteSet, path + " - " + header.left(5));
    NoteMapSetBit(build.map, note);
}

void ScanFile(TMapBuild &build, const QString &path, const QString &name, TStringList &lines)
{
    lines.Clear();
    StrngLst::LoadFromFile(lines, path);
    ++build.filesRead;
    const int fileNumber = name.mid(1).toInt();
    // A radix survives only if it divides the number of each file. File v00012 leaves just 12,
    // while v00000 rules out nothing.
    for (size_t i = 0; i < CandidateRadixes.size(); ++i)
        if (fileNumber % CandidateRadixes[i] != 0)
            build.candidate[i] = false;

    int current = 0;
    int lastHeader = -1; // the header just before, within this file
    bool open = false;
    QString currentHeader;
    for (int i = 0; i < lines.Count(); ++i) {
        const QString &line = lines[i];
        // A line that starts with anything but a blank is a header. Text lines start with a blank,
        // and a line of one blank alone does not count as text.
        const bool isHeader = !line.isEmpty() && line.at(0) != QLatin1Char(' ');
        if (!isHeader) {
            if (current > 0 && line != QLatin1String(" "))
                open = true;
            continue;
        }
        // The length test is needed as well, because a short line such as "123" may be numeric and
        // still lack the five digits.
        if (!UniCode::IsNumeric(line.left(5)) || line.size() < 5) {
            Msgs::ErrMsgRtn(Msgs::ErrorInvalidNoteHeader, name + " - " + line);
            continue;
        }
        const int number = line.left(5).toInt();
        // Starting from -1 lets a header 00000 pass, but its text is not recorded, as a note opens
        // only when current is above 0.
        if (number <= lastHeader) {
            Msgs::ErrMsgRtn(Msgs::ErrorNoteSequenceError, name + " - " + line);
            continue;
        }
        // Whether a note has text is known only when the next header arrives, so the note before
        // it is marked here. The last note of the file has no such header and is marked after the
        // loop.
        if (open)
            MarkNote(build, current, true, path, currentHeader);
        lastHeader = number;
        current = number;
        currentHeader = line;
        open = false;
    }
    if (open)
        MarkNote(build, current, false, path, currentHeader);
}

// The given radix is kept when the files agree with it or when there are no files to judge by.
// With radix 50 and files v00000 and v00025, 50 is ruled out and 25, the largest survivor, is
// stored.
int RadixToStore(const TMapBuild &build, int radix)
{
    if (build.filesRead == 0)
        return radix;
    for (size_t i = 0; i < CandidateRadixes.size(); ++i)
        if (CandidateRadixes[i] == radix && build.candidate[i])
            return radix;
    for (size_t i = 0; i < CandidateRadixes.size(); ++i)
        if (build.candidate[i])
            return CandidateRadixes[i];
    return radix;
}

} // namespace

quint16 NoteMapRadixWord(int radix)
{
    // The decimal digits are written as hexadecimal ones: 250 becomes 0x0250, which BldNoteMap
    // stores as the bytes 0x50, 0x02.
    switch (radix) {
    case 5: return 0x0005;
    case 12: return 0x0012;
    case 25: return 0x0025;
    case 250: return 0x0250;
    default: return 0x0050;
    }
}

void NoteMapSetBit(QByteArray &map, int n)
{
    // The range is only asserted, so the caller must check it first, as MarkNote does. Note 10
    // gives byte 1 and mask 0x40.
    Q_ASSERT(n >= 1 && (n - 1) / 8 < map.size());
    map[(n - 1) / 8] = char(quint8(map[(n - 1) / 8]) | (0x80 >> ((n - 1) % 8)));
}

bool NoteMapTestBit(const QByteArray &map, int n)
{
    if (n < 1 || (n - 1) / 8 >= map.size())
        return false;
    return (quint8(map[(n - 1) / 8]) & (0x80 >> ((n - 1) % 8))) != 0;
}

void BldNoteMap(const QString &abbr, int radix, const TNoteMapStatus &status, const QString &folder)
{
    TStringList *lines = StrngLst::TStringListCreate(QStringLiteral("COMMON.BldNoteMap:Note"));
    TMapBuild build;
    // Folder must end in a separator, as names are joined straight onto it. This path is built in
    // the same way as those of NoteFoldersOf, so the comparison below can find the control folder.
    const QString controlFolder = folder + CreateNoteControlDirectory(abbr) + QLatin1Char('/');
    for (const QString &noteFolder : NoteFoldersOf(abbr, folder)) {
        for (const QString &name : NoteFilesOf(noteFolder, noteFolder == controlFolder)) {
            if (status)
                status(name);
            ScanFile(build, noteFolder + name, name, *lines);
        }
    }
    StrngLst::TStringListFreeAndNil(lines);

    QByteArray bytes = build.map;
    const quint16 word = NoteMapRadixWord(RadixToStore(build, radix));
    bytes.append(char(word & 0xFF));
    bytes.append(char(word >> 8));
    Q_ASSERT(bytes.size() == NoteMapFileBytes);
    const QString mapPath = folder + abbr + QStringLiteral(".Map");
    if (status)
        status(QStringLiteral(" "));
    IOLib::ErrChk("Common:BldNoteMap - Cannot create file: " + mapPath, SafeSave::ReplaceFile(mapPath, bytes));
}

} // namespace Common
