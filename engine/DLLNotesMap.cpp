// Note maps: one bit per note, loaded once per set and kept until the engine
// ends, most recently used first.
#include "engine/DLLNotes.h"

#include "core/CommonNoteSets.h"
#include "core/IOLibSignal.h"
#include "core/SafeSave.h"
#include "core/WinSysFiles.h"
#include "core/WinSysNames.h"
#include "engine/BibleFil.h"

#include <QFile>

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
    TMapFile map;
    if (!MapFileOf(noteType, notePtr, map) || !EnsureTextSetMap(map, noteType))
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

bool NoteMapWriteBack(TNoteType noteType, TNotePtr notePtr)
{
    const TNoteMap *map = LoadedNoteMap(notePtr);
    TMapFile file;
    if (!map || !MapFileOf(noteType, notePtr, file) || !EnsureTextSetMap(file, noteType))
        return !map;
    // Whatever follows the bits (the radix word, a longer map's tail) stays.
    QFile existing(file.path);
    QByteArray bytes;
    if (existing.open(QIODevice::ReadOnly))
        bytes = existing.readAll();
    existing.close();
    if (bytes.size() < NoteMapWriteBackBytes)
        bytes.resize(NoteMapWriteBackBytes, '\0');
    bytes.replace(0, NoteMapWriteBackBytes, map->notebitmap.left(NoteMapWriteBackBytes));
    return SafeSave::ReplaceFile(file.path, bytes);
}

void FreeNoteMaps()
{
    for (TNoteMapPtr map : Maps())
        delete map;
    Maps().clear();
}

} // namespace DLLNotes
