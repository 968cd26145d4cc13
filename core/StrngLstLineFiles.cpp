/*
 * Holds text files in memory as open lists: OpenList loads the lines, GetLine and PutLine read or
 * add them, and CloseList writes permanent output to disk. The open lists are registered in
 * g_openLists, where CloseList looks them up by address. A temporary output list outlasts its
 * CloseList; an input open of the same path hands out that same object, rewound, and the next
 * close then frees it.
 */
#include "core/StrngLstLineFiles.h"

#include "core/IOLibFileDates.h"
#include "core/IOLibRecordFiles.h"
#include "core/IOLibSignal.h"
#include "core/StrngLstFiles.h"
#include "core/StrngLstHelpers.h"
#include "core/UniCode.h"
#include "core/WinSysFiles.h"
#include "core/WinSysNames.h"

#include <algorithm>
#include <vector>

namespace StrngLst {

namespace {

constexpr int kInitialCapacity = 4096;
// A list read from a file is sized from the file's length (a line of about
// thirty bytes); a small file does not take the room of four thousand lines.
constexpr int kFirstInputCapacity = 16;

// Owns its lists through plain pointers. Their order isn't kept, since a removal fills the gap
// with the last entry.
std::vector<TStrngLst *> g_openLists;
int g_openingCounter = 0;

int IndexOfOpenList(const TStrngLst *list)
{
    const auto found = std::find(g_openLists.begin(), g_openLists.end(), list);
    return found == g_openLists.end() ? -1 : int(found - g_openLists.begin());
}

bool IsOutputOrAppend(TStringIOType ioType)
{
    return ioType == ioOutputText || ioType == ioOutputTextRaw || ioType == ioAppendText;
}


bool LoadLines(TStrngLst &list)
{
    const qint64 length = std::max<qint64>(WinSys::FileLength(list.Path), 0);
    switch (list.IOType) {
    case ioInputText:
        // The estimate is held between 16 and 2^26 lines: a file of 30000 bytes starts with room
        // for 1000.
        list.SetCapacity(int(std::max<qint64>(kFirstInputCapacity, std::min<qint64>(length / 30, 1 << 26))));
        return LoadFromFile(*list.Items, list.Path);
    case ioInputTextRaw:
        list.SetCapacity(int(std::max<qint64>(kFirstInputCapacity, std::min<qint64>(length / 30, 1 << 26))));
        return LoadFromFileRaw(*list.Items, list.Path);
    case ioAppendText:
        // Appending reserves twice the estimated lines, at least 4096: 300000 bytes give 20000.
        // The result of the load is ignored, so appending to a file that doesn't exist starts with
        // an empty list.
        list.SetCapacity(int(std::max<qint64>(kInitialCapacity, std::min<qint64>(2 * length / 30, 1 << 26))));
        LoadFromFile(*list.Items, list.Path);
        return true;
    default:
        list.SetCapacity(kInitialCapacity);
        return true;
    }
}

bool WritePermanentList(TStrngLst &list)
{
    WinSys::FileCreateCaseSensitiveFileName(list.Path);
    if (list.IOType == ioOutputTextRaw)
        return SaveToFileRaw(*list.Items, list.Path);
    return SaveToFile(*list.Items, list.Path, true);
}

} // namespace

TStrngLst::TStrngLst() : Items(std::make_unique<TStringList>()) {}

TStrngLst::~TStrngLst() = default;

void TStrngLst::Add(const QString &s) { AddStringToHugeStringList(*Items, s); }

QString TStrngLst::Location() const
{
    return QStringLiteral("File: ") + Path + QStringLiteral(" Line: ") + QString::number(qint64(ReadPosition) + 1);
}

void TStrngLst::SetCapacity(int capacity) { Items->SetCapacity(capacity); }

int TStrngLst::GetCount() const { return Items->Count(); }

qint64 TStrngLst::GetSize() const { return TextLength(*Items); }

qint64 TextLength(const TStringList &list)
{
    qint64 length = 2 * qint64(list.Count());
    for (int i = 0; i < list.Count(); ++i)
        length += list[i].size();
    return length;
}

bool IsInputFile(TStringIOType ioType) { return ioType == ioInputText || ioType == ioInputTextRaw; }

TStrngLst *FastInputOpen(const QString &fileName)
{
    for (TStrngLst *list : g_openLists)
        if (list->KindOfFile == kfTemporary && UniCode::SysSameText(list->Path, fileName))
            return list;
    return nullptr;
}

// Looks only at temporary lists in memory; a path without one gives 0, even if a file exists on
// disk.
qint64 ListFileSize(const QString &fileName)
{
    const TStrngLst *list = FastInputOpen(fileName);
    return list ? list->GetSize() : 0;
}

// The change to ioInputText also makes the next CloseList free a temporary list instead of keeping
// it.
void CloseListForRereading(TStrngLst *list)
{
    list->ReadPosition = -1;
    list->IOType = ioInputText;
}

bool OpenList(const QString &fileName, TStringIOType ioType, TStrngLst *&list, TKindOfFile kindOfFile)
{
    list = nullptr;
    if (IsInputFile(ioType)) {
        // The caller gets the existing object, not a copy: it stays temporary whatever kindOfFile
        // says, and two readers share one position.
        if (TStrngLst *memory = FastInputOpen(fileName)) {
            CloseListForRereading(memory);
            list = memory;
            return true;
        }
    }
    // A temporary file lives in memory only: its path names no file on disk
    // that opening it could create, empty or make read-only.
    if (IsOutputOrAppend(ioType) && kindOfFile != kfTemporary) {
        WinSys::FileCreateCaseSensitiveFileName(fileName);
        if (WinSys::IsFileReadOnly(fileName))
            return false;
    }
    auto opened = std::make_unique<TStrngLst>();
    opened->Tag = QString::number(++g_openingCounter);
    opened->KindOfFile = kindOfFile;
    opened->IOType = ioType;
    opened->Path = WinSys::CreateValidFileName(fileName);
    // An input list starts at -1 because GetLine steps forward before it reads.
    opened->ReadPosition = IsInputFile(ioType) ? -1 : kWriteOnlyPosition;
    // An output file keeps its old text on disk until CloseList puts the new
    // text in its place, so a crash in between loses nothing.
    if (!LoadLines(*opened))
        return false;
    list = opened.release();
    g_openLists.push_back(list);
    return true;
}

bool GetLine(QString &line, TStrngLst *list)
{
    // The position stops at kWriteOnlyPosition, so output lists stay there and yield no line, and
    // the counter can't overflow.
    if (list->ReadPosition < kWriteOnlyPosition)
        ++list->ReadPosition;
    if (list->ReadPosition < list->Count()) {
        line = (*list->Items)[list->ReadPosition];
        return true;
    }
    line.clear();
    return false;
}

bool PutLine(const QString &line, TStrngLst *list)
{
    AddStringToHugeStringList(*list->Items, line);
    ++list->RecordCount;
    return true;
}

// The last entry moves into the freed slot: removing index 0 from A, B, C leaves C, B, so an index
// kept across this call may mean another list. With index -1 the list is freed and the registry
// stays as it is.
void DisposeOfStrngList(TStrngLst *&list, int index)
{
    delete list;
    list = nullptr;
    if (index >= 0 && index < int(g_openLists.size())) {
        g_openLists[size_t(index)] = g_openLists.back();
        g_openLists.pop_back();
    }
}

bool CloseList(TStrngLst *&list)
{
    if (!list)
        return true;
    const int index = IndexOfOpenList(list);
    if (index < 0)
        IOLib::Signal(QStringLiteral("StrngLst.CloseList: Invalid StrngLst Pointer <0x") +
                      QString::number(quintptr(list), 16) + QLatin1Char('>'));
    // A list that isn't permanent is freed only in an input mode. Otherwise it stays registered
    // and the caller's pointer stays set.
    if (list->KindOfFile != kfPermanent) {
        if (IsInputFile(list->IOType))
            DisposeOfStrngList(list, index);
        return true;
    }
    if (!IsOutputOrAppend(list->IOType)) {
        DisposeOfStrngList(list, index);
        return true;
    }
    bool written = false;
    // A standard exception counts as a failed write, so the failure is still reported and the list
    // still freed below.
    try {
        written = WritePermanentList(*list);
    } catch (const std::exception &) {
        written = false;
    }
    if (!written)
        IOLib::SignalContinue(QStringLiteral("StrngLst.CloseList: Close Failed for <") + list->Path + QLatin1Char('>'));
    DisposeOfStrngList(list, index);
    return written;
}

void RenameStrngLstPath(const QString &newPath, TStrngLst *list)
{
    if (list->KindOfFile == kfPermanent)
        IOLib::FileRename(list->Path, newPath);
    list->Path = newPath;
}

void CloseAllTemporaryLists()
{
    // Runs from the end because a removal moves the last entry into slot i. That entry was already
    // passed, so no temporary list is missed.
    for (int i = int(g_openLists.size()) - 1; i >= 0; --i) {
        if (i >= int(g_openLists.size()))
            continue;
        TStrngLst *list = g_openLists[size_t(i)];
        if (list->KindOfFile != kfTemporary)
            continue;
        list->IOType = ioInputText;
        CloseList(list);
    }
}

void CloseAllLists()
{
    CloseAllTemporaryLists();
    // The loop ends because each CloseList takes an entry out, so lists that CloseList would keep
    // must get an input type first.
    while (!g_openLists.empty()) {
        TStrngLst *last = g_openLists.back();
        if (last->KindOfFile != kfPermanent)
            last->IOType = ioInputText;   // an undefined kind would stay open forever
        CloseList(last);
    }
}

QString DebugStrngLst(TStrngLst *list)
{
    SaveToFile(*list->Items, list->Path, false);
    return QStringLiteral("Path <") + list->Path + QStringLiteral("> Position=") + QString::number(list->ReadPosition);
}

int OpenListCount() { return int(g_openLists.size()); }

} // namespace StrngLst
