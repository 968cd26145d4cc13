// The batch note import: the input as "Com.Exp" in the import folder, read
// into an empty commentary set "Com" as File > Import > Module reads it (the
// header checks, the remap file's absence, the writing pass). An input
// without a byte-order mark and with a form feed in its first 512 bytes is a
// Macintosh export and goes through the Mac Roman conversion first. An
// import that reports success has renamed its file with ".$$$" added; one
// that fails has left the set's folder without half-written "$" files.
#include "core/KyvTypes.h"
#include "engine/BibleDatServices.h"
#include "engine/BibleFil.h"
#include "engine/BibleFilNoteControl.h"
#include "engine/DLLHT.h"
#include "engine/DLLNotes.h"
#include "fuzz/FuzzSupport.h"
#include "notes/In_Notes.h"
#include "notes/NotesInstall.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

TNotePtr &Set()
{
    static TNotePtr set = -1;
    return set;
}

QString SetFolder() { return KyvTypes::UDPath + QStringLiteral("Com00/"); }
QString ImportFolder() { return Fuzz::Scratch() + QStringLiteral("Import/"); }

void MakeSet()
{
    BibleDatServices::Hooks().IsValidCategory.Set([](int) { return true; });
    BibleFil::BibleCtl = new TBibleCtl;
    BibleFil::InstallNoteSetCatalogue();
    DLLNotes::InitializationDLLNotes();
    DLLHT::InstallReferenceHooks();
    Notes::InstallServices();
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
    Set() = BibleFil::BibleCtl->GetModuleNotePtr();
    BibleFil::BibleCtl->EndAccess();
}

// Back to an empty set: the notes an input wrote would otherwise grow from
// one input to the next.
void EmptySet()
{
    DLLNotes::NoteTextFlushNoteBufferAndReset();
    DLLNotes::NoteCls();
    DLLNotes::FreeNoteMaps();
    DLLNotes::FreeNoteCache();
    QDir folder(SetFolder());
    for (const QString &name : folder.entryList(QDir::Files))
        if (name != QLatin1String("v03000"))
            folder.remove(name);
    QFile::remove(KyvTypes::UDPath + QStringLiteral("Com.Map"));
    QDir(ImportFolder()).removeRecursively();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    MakeSet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString file = Fuzz::Put(ImportFolder(), QStringLiteral("Com.Exp"), data, size);
    FuzzGuard([&] {
        In_Notes::TNoteTransfer t;
        t.ModuleAbr = QStringLiteral("Com");
        t.NoteType = NTS;
        t.NotePtr = Set();
        t.DefaultDirectory = ImportFolder();
        t.Caption = QStringLiteral("Import Notes");
        t.SequenceCheck = size % 2 == 1;
        t.UnicodeConversion = size % 3 == 1;
        const bool imported = In_Notes::IN_BatchIN(t);
        if (imported && (QFile::exists(file) || !QFile::exists(file + QStringLiteral(".$$$")))) {
            std::fprintf(stderr, "fuzz: an import reported success but its file was not renamed\n");
            std::abort();
        }
        if (imported == t.ErrorFlg) {
            std::fprintf(stderr, "fuzz: the import's result and its error flag disagree\n");
            std::abort();
        }
        for (const QString &name : QDir(SetFolder()).entryList(QDir::Files))
            if (name.startsWith(QLatin1Char('$'))) {
                std::fprintf(stderr, "fuzz: a half-written note file %s stayed\n", qPrintable(name));
                std::abort();
            }
    });
    EmptySet();
    Fuzz::EndInput();
    return 0;
}
