/*
 * Prepares the engine's process-wide state so that a benchmark can read one module, and takes it
 * down again. Both ways of opening go through OpenModule, which creates the catalogue and selects
 * the module; later calls reach these through BibleFil::BibleCtl and DLLVrsn::MdsPtr. Note sets
 * build on that state: AddNoteSet uses the catalogue made by opening, and UseNoteSetFolder should
 * come before it. Close ends the sequence.
 */
#include "bench/VerseModule.h"

#include "compiler/KjvModule.h"

#include "core/KyvTypes.h"
#include "core/Services.h"
#include "engine/BibleDat.h"
#include "engine/BibleDatServices.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLInit.h"
#include "engine/DLLNotes.h"
#include "engine/DLLSrch.h"
#include "engine/DLLVrsn.h"

#include <QDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace VerseModule {

namespace {

bool OpenModule(const QString &folder, bool search, QString &why)
{
    // The folder as an absolute path, without a directory object.
    QString path = QDir::cleanPath(folder.startsWith(u'/') ? folder : QDir::currentPath() + u'/' + folder);
    // Taken before the slash is added, since the last section would be empty afterwards.
    // "mods/Kjv/" gives "Kjv", because cleanPath drops the trailing slash.
    const QString name = path.section(u'/', -1);
    if (!path.endsWith(u'/'))
        path += u'/';
    // The module is entered in the catalogue as a Bible under its folder's
    // name and opened; its own record then gives the entry its kind and
    // title (reading the record once, as opening it does).
    KyvTypes::HDPath = path;
    KyvTypes::CurrentBibleVersion = 0;
    BibleFil::BibleCtl = new TBibleCtl;
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    catalogue.AddModuleWithModuleCode(name, mcBible);
    catalogue.SetModuleCode(mcBible);
    catalogue.SetModuleDBCode(dbBinary);
    catalogue.SetModulePath(path);
    catalogue.EndAccess();
    DLLInit::Initial();
    // The module reads as the English reader sees it: with no interface
    // language, long dashes would be set apart as a French reader has them.
    if (Services::Shell.OptLanguage.IsStandIn())
        Services::Shell.OptLanguage.Set([] { return QStringLiteral("Eng"); });
    if (search)
        DLLSrch::ClearRange();
    if (!DLLCalls::SetMdsPtr(VSN, 0, {}, 0)) {
        why = path + ": the module cannot be opened " + DLLVrsn::LastDoInitError();
        return false;
    }
    const TDBControl &version = *DLLVrsn::MdsPtr->Version;
    // The entry was only assumed to be a Bible, so the kind is checked against the module's own
    // record.
    if (BibleFil::ModuleCodeToNoteType(version.ModuleCode()) != VSN) {
        why = path + ": not a Bible";
        return false;
    }
    // Access to the entry was ended above, so it is looked up again before the assumed code is
    // replaced and the title filled in.
    catalogue.FindModuleType(VSN, 0);
    catalogue.SetModuleCode(version.ModuleCode());
    catalogue.SetModuleTitle(version.ModuleTitle());
    catalogue.EndAccess();
    return true;
}

} // namespace

bool Open(const QString &folder, QString &why) { return OpenModule(folder, false, why); }

bool OpenForSearch(const QString &folder, QString &why) { return OpenModule(folder, true, why); }

// Runs is set even when no folder results. An empty first argument selects the King James module
// and still allows a count: "" 3 gives three runs.
QString FolderFromCommandLine(int argc, char **argv, int &runs, int defaultRuns)
{
    QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    runs = argc > 2 ? std::max(1, atoi(argv[2])) : defaultRuns;
    if (folder.isEmpty()) {
        QString error;
        folder = KjvModule::Folder(&error);
        if (folder.isEmpty())
            std::fprintf(stderr, "no King James module: %s\n", qPrintable(error));
    }
    return folder;
}

bool OpenFromCommandLine(int argc, char **argv, int &runs)
{
    const QString folder = FolderFromCommandLine(argc, argv, runs, 7);
    // The reason has already been printed, so nothing is added here.
    if (folder.isEmpty())
        return false;
    QString why;
    if (!Open(folder, why)) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return false;
    }
    return true;
}

int TotalVerses() { return DLLVrsn::MdsPtr ? DLLVrsn::MdsPtr->Version->TotalVerses() : 0; }

// Databases are shut down first, while the work areas and catalogue still exist. Clearing the
// pointer makes a second delete harmless.
void Close()
{
    DLLCalls::ShutDownAllDatabases();
    DLLInit::FreeWorkAreas();
    delete BibleFil::BibleCtl;
    BibleFil::BibleCtl = nullptr;
}

void UseNoteSetFolder(const QString &folder)
{
    KyvTypes::UDPath = folder;
    BibleDatServices::Hooks().IsValidCategory.Set([](int) { return true; });
    BibleFil::InstallNoteSetCatalogue();
    DLLNotes::InitializationDLLNotes();
}

// Folder must end in a slash, as the abbreviation is appended directly. The control file is saved
// first, so a failed save leaves the catalogue untouched.
TNotePtr AddNoteSet(const QString &folder, TNoteControl control)
{
    const QString path = folder + control.ModuleAbr;
    const QString controlFile =
        path + QStringLiteral("00/") + BibleFil::GetModuleSuffix(control.NoteType) + QStringLiteral("03000");
    if (!BibleFil::SaveNotesCtl(controlFile, control) ||
        !BibleFil::BibleCtl->AddModuleFromNoteControlData(control, path))
        return -1;
    // Read while the new entry is still the current one, before access to it ends.
    const TNotePtr set = BibleFil::BibleCtl->GetModuleNotePtr();
    BibleFil::BibleCtl->EndAccess();
    return set;
}

} // namespace VerseModule
