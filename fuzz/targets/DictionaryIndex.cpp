// The index note of a dictionary and the composite entry of the system
// dictionary. Up to a line "=====" the input is the note file of the text
// dictionary "Webster" that holds its index note 0 (notes 0 to 49), the rest
// "SysLib$$", the composite entry kept between runs (no marker, no file).
// The index is loaded into the main window's cache as a look-up loads it,
// every headword located and resolved, and the composite entry built for
// each as the word look-up builds it; the composite file is read as the
// start reads it.
#include "core/Common.h"
#include "core/KyvTypes.h"
#include "core/MainForm.h"
#include "core/StrngLst.h"
#include "engine/BibleDatServices.h"
#include "engine/BibleFil.h"
#include "engine/BibleFilNoteControl.h"
#include "engine/DLLNotes.h"
#include "fuzz/FuzzSupport.h"
#include "search/DictCtl.h"
#include "shell/DictLib.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

// The main window as far as the look-up cache needs one: its index list.
class TCacheWindow : public TMainForm {
public:
    // No real window stands behind this class: the null object and the empty overrides below are
    // there so that the class can be instantiated at all.
    QObject *WindowObject() override { return nullptr; }
    void KillTimers() override {}
    void FreeDictionaryForm() override {}
    void CloseWindow() override {}
    bool IsMinimized() const override { return false; }
    void MinimizeForErrorBox() override {}
    void RestoreAfterErrorBox() override {}
    void BringToFrontForSecondCopy() override {}
    void SignalMultiInstance() override {}
};

// What the setup leaves for the inputs: the note pointer of the dictionary under test, the path of
// the file that holds its note 0, and that file's bytes before any input replaced them.
struct TSet {
    TNotePtr NotePtr = -1;
    QString File;
    QByteArray Original;
};

// The one set lives in a local static, so it is built at the first call and shared by the setup
// and all inputs.
TSet &Set()
{
    static TSet set;
    return set;
}

// Writes a control file for a dictionary named abbr, registers it with BibleCtl and returns its
// note pointer. BibleCtl must already exist. The module is added only if the control file could be
// saved, and a failure of either ends the run.
TNotePtr MakeSet(const QString &abbr)
{
    TNoteControl control;
    BibleFil::InitNotesCtl(control);
    control.ModuleAbr = abbr;
    control.ModuleCode = mcDictionary;
    control.NoteType = BibleFil::ModuleCodeToNoteType(mcDictionary);
    control.Title = QStringLiteral("Webster's Dictionary of 1828");
    // With 50 notes to a file, notes 0 to 5 share one file, so an input put in its place replaces
    // the index and the entries together.
    control.Radix = 50;
    const QString path = KyvTypes::UDPath + abbr;
    if (!BibleFil::SaveNotesCtl(path + QStringLiteral("00/") + TBibleCtl::GetModuleSuffix(control.NoteType) +
                                    QStringLiteral("03000"),
                                control) ||
        !BibleFil::BibleCtl->AddModuleFromNoteControlData(control, path)) {
        std::fprintf(stderr, "fuzz: the dictionary cannot be made\n");
        std::abort();
    }
    BibleFil::BibleCtl->SetModuleSelected(true);
    const TNotePtr notePtr = BibleFil::BibleCtl->GetModuleNotePtr();
    BibleFil::BibleCtl->EndAccess();
    return notePtr;
}

// The time stamp is fixed, so the notes written do not depend on when the setup runs.
void WriteNote(TNotePtr notePtr, int n, const QStringList &lines)
{
    TStringList list;
    list.SetLines(lines);
    DLLNotes::NoteTextWrite(TPC, notePtr, n, list, QStringLiteral("20240501103000"), false, true);
}

// Drops the loaded dictionaries and what DLLNotes holds of the notes. It has to run whenever the
// note file is exchanged, or a later look-up could answer from the earlier contents.
void Reset()
{
    DictCtl::UnloadDictionaries();
    DLLNotes::NoteTextReset();
    DLLNotes::NoteCls();
    DLLNotes::FreeNoteMaps();
    DLLNotes::FreeNoteCache();
}

void ReadIndex()
{
    const int loaded = DictCtl::LoadDictionary(QStringLiteral("Webster"), 0, false, false);
    if (loaded < 0)
        return;
    const QString key = MdiForm->DictionaryIndices->Strings(loaded);
    TStringList *entries = DictCtl::CachedEntries(loaded);
    if (!entries)
        return;
    // At most 300 entries are tried, which bounds the time one input can take.
    const int count = std::min(entries->Count(), 300);
    for (int i = 0; i < count; ++i) {
        // The headword ends at the first space, then at the first comma: "Abba, father" becomes
        // "Abba," and then "Abba". An entry that begins with a space gives an empty word, which is
        // looked up all the same.
        const QString word = entries->Strings(i).section(QLatin1Char(' '), 0, 0).section(QLatin1Char(','), 0, 0);
        int position = Common::LocateString(TPC, Set().NotePtr, *entries, word);
        // The position comes from a search for the shortened word, so it may differ from i.
        // Position 0 and positions outside the list are passed over.
        if (position > 0 && position < entries->Count()) {
            // A copy is handed over, so the pointer kept in the set stays the same whatever the
            // call does with its argument.
            TNotePtr notePtr = Set().NotePtr;
            DictLib::BuildCompositeDictionaryEntry(TPC, notePtr, entries, key, position, word);
        }
        THT ht;
        // The object stored beside an entry is used as its note number. This look-up runs for
        // every entry tried, also when its headword was not located.
        ht.NoteNmbr = int(entries->Objects(i));
        DictCtl::GetDictionaryItem(key, ht);
    }
}

// InitialDictLib has to come first, as the loop goes over the composite entry it leaves behind.
// Each line is then parsed by itself before the entry is fetched through the system dictionary's
// own note pointer.
void ReadComposite()
{
    DictLib::InitialDictLib();
    const TStringList &composite = DictLib::CompositeDictionaryEntry();
    for (int i = 0; i < composite.Count(); ++i)
        DictLib::SystemDictionaryEntry(composite.Strings(i));
    DictLib::GetCompositeDictionaryEntry(TPC, DictLib::GetSystemDictionaryNotePtr(), DictLib::CompositeEntry);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    BibleDatServices::Hooks().IsValidCategory.Set([](int) { return true; });
    BibleFil::BibleCtl = new TBibleCtl;
    BibleFil::InstallNoteSetCatalogue();
    DLLNotes::InitializationDLLNotes();
    // The window and its list must be there before the first look-up, because ReadIndex takes the
    // cache key from DictionaryIndices.
    MdiForm = new TCacheWindow;
    MdiForm->DictionaryIndices = new TStringList;
    DictLib::InstallServiceHooks();
    // The index written below names Easton in its second line, so that dictionary is made first,
    // with a note 1 of its own.
    const TNotePtr other = MakeSet(QStringLiteral("Easton"));
    WriteNote(other, 1, {QStringLiteral("Aaron, the brother of Moses.")});
    TSet &set = Set();
    set.NotePtr = MakeSet(QStringLiteral("Webster"));
    WriteNote(set.NotePtr, 0,
              {QStringLiteral("$Index"), QStringLiteral("$Index 1 Easton"), QStringLiteral("00001 Aaron"),
               QStringLiteral("100001 Aaron"), QStringLiteral("00002 abase"), QStringLiteral("00003 Abba, father"),
               QStringLiteral("00004 love"), QStringLiteral("00005  love, of God")});
    for (int n = 1; n <= 5; ++n)
        WriteNote(set.NotePtr, n, {QStringLiteral("Entry %1 of the dictionary.").arg(n)});
    Reset();
    set.File = DLLNotes::NotePth(TPC, set.NotePtr, 0);
    QFile file(set.File);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "fuzz: no index note file\n");
        std::abort();
    }
    set.Original = file.readAll();
    // KYV_FUZZ_SEED=FILE keeps the note file with a composite entry as a seed.
    const QString seed = qEnvironmentVariable("KYV_FUZZ_SEED");
    // The path is cut after its last slash: "seeds/a" gives "seeds/" and "a". Without a slash
    // lastIndexOf answers -1, so the folder is empty and the whole text is the name.
    if (!seed.isEmpty())
        Fuzz::Put(seed.left(seed.lastIndexOf(QLatin1Char('/')) + 1), seed.mid(seed.lastIndexOf(QLatin1Char('/')) + 1),
                  set.Original + "\n=====\n\\=\r\n\\\\==> Webster <Aaron>     1\\\\\r\n\\\\==> Easton <Aaron>     1\\\\\r\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = Fuzz::Parts(data, size, 2);
    const TSet &set = Set();
    Fuzz::Put(set.File.left(set.File.lastIndexOf(QLatin1Char('/')) + 1), set.File.mid(set.File.lastIndexOf(QLatin1Char('/')) + 1),
              parts[0]);
    FuzzGuard(ReadIndex);
    // The caches are emptied before the original file goes back, so the composite entry is read
    // against the intact dictionary and not against what the input left loaded.
    Reset();
    Fuzz::Put(set.File.left(set.File.lastIndexOf(QLatin1Char('/')) + 1), set.File.mid(set.File.lastIndexOf(QLatin1Char('/')) + 1),
              set.Original);
    // The raw input is searched because an empty second part does not tell whether a marker was
    // there. The marker needs a line break on both sides, so one on the very first line does not
    // count here.
    if (QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)).contains("\n=====\n")) {
        Fuzz::Put(KyvTypes::UDPath, QStringLiteral("SysLib$$"), parts[1]);
        FuzzGuard(ReadComposite);
    }
    Fuzz::EndInput();
    return 0;
}
