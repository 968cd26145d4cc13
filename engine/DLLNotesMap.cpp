// Note maps: one bit per note, loaded once per set and kept until the engine
// ends, most recently used first.
#include "engine/DLLNotes.h"

#include "core/CommonNoteSets.h"
#include "core/IOLibSignal.h"
#include "core/SafeSave.h"
#include "core/SafeSaveJournal.h"
#include "core/WinSysLog.h"
#include "core/WinSysFiles.h"
#include "core/WinSysNames.h"
#include "engine/BibleFil.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace DLLNotes {

namespace {

QList<TNoteMapPtr> &Maps() { return DLLInit::Notes.notemap; }

struct TMapFile {
    QString path;
    QString abbr;
    QString folder; // where a text set's folders lie
    int radix = 50;
    bool textSet = false;
};

bool MapFileOf(TNoteType noteType, TNotePtr notePtr, TMapFile &map)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue || !catalogue->FindModuleType(noteType, notePtr))
        return false;
    map.path = catalogue->GetModuleIndexPath();
    map.abbr = catalogue->GetModuleAbr();
    map.radix = catalogue->GetModuleRadix();
    map.textSet = catalogue->GetModuleDBCode() == dbText;
    map.folder = WinSys::ExtractFilePath(catalogue->GetModulePath());
    catalogue->EndAccess();
    return !map.path.isEmpty();
}

// A commentary note set made by the program has no map until its first note
// is saved; the map is then built from the note files that exist.
bool EnsureTextSetMap(const TMapFile &map, TNoteType noteType)
{
    if (!map.textSet || noteType != NTS || WinSys::File_Exists(map.path))
        return true;
    try {
        Common::BldNoteMap(map.abbr, map.radix, {}, map.folder);
    } catch (const SystemError &) {
        return false;
    }
    return true;
}

// The newest last-write time of the note files of a text set. What saves of
// the set killed before their journals left in its folders goes on the way.
QDateTime NewestNoteFile(const TMapFile &map)
{
    QDateTime newest;
    SafeSave::RemoveDeadRunTemps(map.folder, map.abbr, false);
    for (int n = 0; n <= 99; ++n) {
        const QDir folder(map.folder + Common::CreateNoteDirectory(map.abbr, n));
        if (!folder.exists())
            continue;
        SafeSave::RemoveDeadRunTemps(folder.path(), QString(), false);
        for (const QFileInfo &file : folder.entryInfoList(QDir::Files)) {
            // The set's control file lives among the notes of folder 00 but
            // is no note: a start that writes it must not make the map stale.
            if (n == 0 && file.fileName().compare(QStringLiteral("v03000"), Qt::CaseInsensitive) == 0)
                continue;
            if (Common::IsNoteTextFile(file.fileName(), NTS) && (!newest.isValid() || file.lastModified() > newest))
                newest = file.lastModified();
        }
    }
    return newest;
}

// Before a text set's map is first read: a save of the set that a kill left
// halfway is finished or undone, and a map older than a note file (a save
// that wrote the note and died before its map, or notes changed by a run
// without the engine) is built again from the notes.
void RefreshTextSetMap(const TMapFile &map, TNoteType noteType)
{
    if (!map.textSet || noteType != NTS)
        return;
    SafeSave::RecoverFileSets(map.folder);
    const QFileInfo file(WinSys::ResolveFileName(map.path));
    if (!file.isFile())
        return;
    const QDateTime newest = NewestNoteFile(map);
    if (!newest.isValid() || newest <= file.lastModified())
        return;
    try {
        Common::BldNoteMap(map.abbr, map.radix, {}, map.folder);
        WinSys::StartupLog(QStringLiteral("DLLNotes: the note map <") + map.path +
                           QStringLiteral("> was older than its notes and was built again"));
    } catch (const SystemError &) {
    }
}

// Sets or clears the bit of note N (within the memory map); the index of
// the byte that holds it.
int PutNoteBit(TNoteMap &map, int n, bool clear)
{
    const int byte = (n - 1) / 8;
    const char mask = char(0x80 >> ((n - 1) % 8));
    map.notebitmap[byte] = clear ? char(map.notebitmap[byte] & ~mask) : char(map.notebitmap[byte] | mask);
    return byte;
}

} // namespace

TNoteMap *LoadedNoteMap(TNotePtr notePtr)
{
    for (TNoteMapPtr map : Maps())
        if (map && map->notemapid == notePtr)
            return map;
    return nullptr;
}

bool NoteMapp(TNotePtr notePtr)
{
    QList<TNoteMapPtr> &maps = Maps();
    for (int i = 0; i < maps.size(); ++i) {
        if (maps[i] && maps[i]->notemapid == notePtr) {
            maps.move(i, 0);
            return true;
        }
    }
    if (!maps.isEmpty() && !maps[0]) // a slot left empty by a failed load
        return false;
    maps.prepend(nullptr);
    return false;
}

bool NoteMLd(IOLib::TFileCB &file, TNotePtr notePtr)
{
    QList<TNoteMapPtr> &maps = Maps();
    Q_ASSERT(!maps.isEmpty());
    if (maps[0])
        return true;
    auto map = std::make_unique<TNoteMap>();
    map->notemapid = notePtr;
    // A map file shorter than the memory map reads as zeros beyond its end.
    int count = NoteMapMemoryBytes;
    IOLib::GetRec(map->notebitmap.data(), count, file);
    maps[0] = map.release();
    return true;
}

bool NoteMInt(TNoteType noteType, TNotePtr notePtr, bool forUpdate, IOLib::TFileCB &file)
{
    // A map already in memory is read from there: no look-up of its file
    // (a note window tests the map once for every verse it shows).
    if (!forUpdate && LoadedNoteMap(notePtr))
        return NoteMapp(notePtr);
    TMapFile map;
    if (!MapFileOf(noteType, notePtr, map))
        return false;
    if (!LoadedNoteMap(notePtr))
        RefreshTextSetMap(map, noteType);
    if (!EnsureTextSetMap(map, noteType))
        return false;
    if (forUpdate) {
        if (!IOLib::VBOpen(map.path, IOLib::TIOType::ReadWrite, file))
            return false;
        if (NoteMapp(notePtr))
            return true;
        const bool loaded = NoteMLd(file, notePtr);
        IOLib::IOSeek(0, file);
        return loaded;
    }
    if (NoteMapp(notePtr))
        return true;
    IOLib::TFileCB readFile = nullptr;
    if (!IOLib::VBOpen(map.path, IOLib::TIOType::Read, readFile))
        return false;
    const bool loaded = NoteMLd(readFile, notePtr);
    IOLib::VBClose(readFile);
    return loaded;
}

bool NoteMSet(TNoteType noteType, TNotePtr notePtr, int noteNmbr, bool clear)
{
    if (noteNmbr < 1 || noteNmbr > NoteMapMemoryBytes * 8)
        return false;
    IOLib::TFileCB file = nullptr;
    if (!NoteMInt(noteType, notePtr, true, file))
        return false;
    TNoteMap *map = Maps().value(0);
    bool written = false;
    if (map) {
        const int byte = PutNoteBit(*map, noteNmbr, clear);
        written = IOLib::IOSeek(byte, file) && IOLib::PutRec(map->notebitmap.constData() + byte, 1, file);
    }
    IOLib::VBClose(file);
    return written;
}

bool NoteUpdateBitMapInMemory(TNoteType noteType, TNotePtr notePtr, int noteNmbr, bool clear)
{
    TNoteMap *map = LoadedNoteMap(notePtr);
    if (!map) {
        // Load the map now so that the flush writes it with the note file.
        IOLib::TFileCB none = nullptr;
        if (!NoteMInt(noteType, notePtr, false, none))
            return NoteMSet(noteType, notePtr, noteNmbr, clear);
        map = LoadedNoteMap(notePtr);
    }
    if (!map || noteNmbr < 1 || noteNmbr > NoteMapMemoryBytes * 8)
        return false;
    PutNoteBit(*map, noteNmbr, clear);
    return true;
}

bool NoteMTst(TNoteType noteType, TNotePtr notePtr, int noteNmbr)
{
    IOLib::TFileCB none = nullptr;
    if (noteNmbr < 1 || !NoteMInt(noteType, notePtr, false, none))
        return false;
    const TNoteMap *map = Maps().value(0);
    return map && Common::NoteMapTestBit(map->notebitmap, noteNmbr);
}

bool NoteMapFileContents(TNoteType noteType, TNotePtr notePtr, QString &path, QByteArray &bytes)
{
    path.clear();
    bytes.clear();
    const TNoteMap *map = LoadedNoteMap(notePtr);
    TMapFile file;
    if (!map || !MapFileOf(noteType, notePtr, file) || !EnsureTextSetMap(file, noteType))
        return !map;
    // Whatever follows the bits (the radix word, a longer map's tail) stays.
    QFile existing(file.path);
    if (existing.open(QIODevice::ReadOnly))
        bytes = existing.readAll();
    existing.close();
    if (bytes.size() < NoteMapWriteBackBytes)
        bytes.resize(NoteMapWriteBackBytes, '\0');
    bytes.replace(0, NoteMapWriteBackBytes, map->notebitmap.left(NoteMapWriteBackBytes));
    path = file.path;
    return true;
}

bool NoteMapWriteBack(TNoteType noteType, TNotePtr notePtr)
{
    QString path;
    QByteArray bytes;
    if (!NoteMapFileContents(noteType, notePtr, path, bytes))
        return false;
    return path.isEmpty() || SafeSave::ReplaceFile(path, bytes);
}

void FreeNoteMaps()
{
    for (TNoteMapPtr map : Maps())
        delete map;
    Maps().clear();
}

} // namespace DLLNotes
