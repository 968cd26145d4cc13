// Text note sets. KYV_FUZZ_FILE says which file the input is:
//   "note"     the note file holding the notes on Genesis 1:1 to 2:18 of a
//              commentary with notes on verses 1, 2, 7 and 40: every note of
//              the file read as the note window reads it, and as whole lines;
//   "map"      the set's note map: every note tested as the note window
//              tests it (through the engine's calls, which load the map
//              anew after each input), then read;
//   "control"  a note set's control file: loaded, and saved and loaded
//              again, which must give the same record;
//   "exp"      the set's export text "Com.Exp" (made by the export): loaded
//              as the export loads a current one, and every note of it
//              looked up by the reference of its separator line and by
//              fixed ones.
#include "core/DllMisc.h"
#include "core/KyvTypes.h"
#include "core/StrngLst.h"
#include "core/StrngLstFiles.h"
#include "engine/BibleDatServices.h"
#include "engine/BibleFil.h"
#include "engine/BibleFilNoteControl.h"
#include "engine/DLLCalls.h"
#include "engine/DLLNotes.h"
#include "fuzz/FuzzCatalogue.h"
#include "fuzz/FuzzSupport.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

const QString Kind = QStringLiteral(KYV_FUZZ_FILE);
constexpr int LastVerse = 49;

struct TSet {
    TNotePtr NotePtr = -1;
    QString Folder;     // of the fuzzed file
    QString Name;
    QByteArray Original;
};

TSet &Set()
{
    static TSet set;
    return set;
}

void ResetNotes()
{
    DLLNotes::NoteTextReset();
    DLLNotes::NoteCls();
    DLLNotes::FreeNoteMaps();
    DLLNotes::FreeNoteCache();
}

// A commentary "Com" in the catalogue, with four notes written through the
// note buffer, so that its map and note file are the program's own.
void MakeSet()
{
    BibleDatServices::Hooks().IsValidCategory.Set([](int) { return true; });
    BibleFil::BibleCtl = new TBibleCtl;
    BibleFil::InstallNoteSetCatalogue();
    DLLNotes::InitializationDLLNotes();
    TNoteControl control;
    BibleFil::InitNotesCtl(control);
    control.ModuleAbr = QStringLiteral("Com");
    control.Radix = 50;
    control.ModuleCode = mcNotes;
    control.NoteType = BibleFil::ModuleCodeToNoteType(mcNotes);
    const QString path = KyvTypes::UDPath + QStringLiteral("Com");
    if (!BibleFil::SaveNotesCtl(path + QStringLiteral("00/v03000"), control) ||
        !BibleFil::BibleCtl->AddModuleFromNoteControlData(control, path)) {
        std::fprintf(stderr, "fuzz: the note set cannot be made\n");
        std::abort();
    }
    TSet &set = Set();
    set.NotePtr = BibleFil::BibleCtl->GetModuleNotePtr();
    BibleFil::BibleCtl->EndAccess();
    for (int verse : {1, 2, 7, 40}) {
        TStringList lines;
        lines.SetLines({QStringLiteral("Note on verse %1, [b]bold[/b] and Ge1.1.").arg(verse), QStringLiteral("A second line.")});
        DLLNotes::NoteTextWrite(NTS, set.NotePtr, verse, lines, QStringLiteral("20240501103000"), false, true);
    }
    ResetNotes();
    QString file = DLLNotes::NotePth(NTS, set.NotePtr, DLLNotes::NoteMap(NTS, set.NotePtr, 1));
    if (Kind == QLatin1String("exp"))
        file = path + QStringLiteral("00/Com.Exp");
    if (Kind == QLatin1String("map")) {
        BibleFil::BibleCtl->FindModuleType(NTS, set.NotePtr);
        file = BibleFil::BibleCtl->GetModuleIndexPath();
        BibleFil::BibleCtl->EndAccess();
    }
    const qsizetype slash = file.lastIndexOf(QLatin1Char('/')) + 1;
    set.Folder = file.left(slash);
    set.Name = file.mid(slash);
    if (Kind == QLatin1String("exp")) {
        TStringList *made = DLLNotes::NoteSetToExpFile(QStringLiteral("Com"), 1, LastVerse);
        StrngLst::TStringListFreeAndNil(made);
    }
    QFile original(file);
    if (!original.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "fuzz: no file %s\n", qPrintable(file));
        std::abort();
    }
    set.Original = original.readAll();
}

void ReadEveryNote()
{
    const TSet &set = Set();
    for (int verse = 1; verse <= LastVerse; ++verse) {
        QString header;
        TStringList lines;
        DLLNotes::NoteTextRead(NTS, set.NotePtr, verse, header, lines);
        TStringList whole;
        DLLNotes::NoteRead(NTS, set.NotePtr, verse, whole);
    }
}

// Tests the notes of the first verses and of verses spread over the Bible,
// as the note window and the printing do before they read a note, and reads
// each note the map says is there: a map bit with no note behind it (or a
// note with no bit) takes the reader's other ways.
void TestEveryNote()
{
    const TSet &set = Set();
    const auto testAndRead = [&set](int verse) {
        if (!DLLCalls::NoteMTst(NTS, set.NotePtr, verse))
            return;
        QString header;
        TStringList lines;
        DLLNotes::NoteTextRead(NTS, set.NotePtr, verse, header, lines);
    };
    for (int verse = 1; verse <= LastVerse; ++verse)
        testAndRead(verse);
    for (int verse = LastVerse + 1; verse <= 31102; verse += 211)
        testAndRead(verse);
}

// The export text loaded as the export loads a current one (the export's
// own check whether it is current walks the set's hundred note folders,
// which would cost more than the reading), then every note of it read back
// by its reference and by references it does not hold.
void ReadExport()
{
    TStringList *lines = StrngLst::TStringListCreate(QStringLiteral("fuzz.NoteFiles:Export"));
    StrngLst::LoadFromFile(*lines, Set().Folder + Set().Name);
    QStringList keys = {QStringLiteral("Ge 1:1"), QStringLiteral("Ge 2:10"), QStringLiteral(""), QStringLiteral(" ")};
    for (int i = 0; i < lines->Count() && keys.size() < 200; ++i)
        if (lines->Strings(i).startsWith(QLatin1String("$$$")))
            keys << DllMisc::Token(lines->Strings(i), 2) + QLatin1Char(' ') + DllMisc::Token(lines->Strings(i), 3);
    for (const QString &key : keys) {
        TStringList note;
        int position = 0;
        while (DLLNotes::NoteTextReadFromEXP(*lines, note, key, position) && position < lines->Count()) {
        }
    }
    StrngLst::TStringListFreeAndNil(lines);
}

void ControlRoundTrip(const QString &path)
{
    TNoteControl control;
    BibleFil::InitNotesCtl(control);
    if (!BibleFil::LoadNotesCtl(path, control))
        return;
    const QString again = Fuzz::Scratch() + QStringLiteral("Again/v03000");
    TNoteControl reloaded;
    BibleFil::InitNotesCtl(reloaded);
    if (!BibleFil::SaveNotesCtl(again, control) || !BibleFil::LoadNotesCtl(again, reloaded) || !(reloaded == control)) {
        std::fprintf(stderr, "fuzz: a note control record does not come back from its file\n");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    // KYV_FUZZ_SEED=FILE keeps the undamaged file as a seed (scripts/fuzz seeds).
    const QString seed = qEnvironmentVariable("KYV_FUZZ_SEED");
    if (Kind != QLatin1String("control")) {
        MakeSet();
        if (!seed.isEmpty())
            Fuzz::Put(seed.left(seed.lastIndexOf(QLatin1Char('/')) + 1), seed.mid(seed.lastIndexOf(QLatin1Char('/')) + 1),
                      Set().Original);
    } else if (!seed.isEmpty()) {
        TNoteControl control;
        BibleFil::InitNotesCtl(control);
        control.ModuleAbr = QStringLiteral("Com");
        control.Title = QStringLiteral("A commentary \u00E9\u03B1");
        control.Categories = {3, 7};
        BibleFil::SaveNotesCtl(seed, control);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (Kind == QLatin1String("control")) {
        const QString path = Fuzz::Put(Fuzz::Scratch() + QStringLiteral("Set00/"), QStringLiteral("v03000"), data, size);
        FuzzGuard([&] { ControlRoundTrip(path); });
    } else {
        const TSet &set = Set();
        Fuzz::Put(set.Folder, set.Name, data, size);
        if (Kind == QLatin1String("exp")) {
            FuzzGuard(ReadExport);
        } else {
            if (Kind == QLatin1String("map"))
                FuzzGuard(TestEveryNote);
            FuzzGuard(ReadEveryNote);
        }
        ResetNotes();
        Fuzz::Put(set.Folder, set.Name, set.Original);
    }
    Fuzz::EndInput();
    return 0;
}
