// kyvbench stage MODULEFOLDER...: prepares the companion reader's data folder
// ($XDG_DATA_HOME/ValdruneLite/) the way the device copy does. Each folder is
// a compiled module (it holds "Version.Dat") or a folder of text note sets
// (each set's control folder ABBREV00 with its control file beside the
// others); each module is entered in a scratch catalogue and transferred,
// and then the device dictionary and library. Until the library builder
// exists, the dictionary and library are empty topic sets, which is all the
// reader asks of them at start-up.
#include "bench/Bench.h"
#include "core/IOLibListings.h"
#include "core/KyvTypes.h"
#include "engine/BibleDat.h"
#include "engine/BibleDatServices.h"
#include "engine/BibleFil.h"
#include "engine/BibleFilNoteControl.h"
#include "core/CommonNoteSets.h"
#include "install/PDASync.h"
#include "install/PocketPC.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace Bench {

namespace {

QString Folder(const QString &path)
{
    const QString absolute = QDir(path).absolutePath();
    return absolute.endsWith(u'/') ? absolute : absolute + u'/';
}

// Enters the compiled module of Folder; its abbreviation, or empty.
QString EnterCompiled(const QString &folder)
{
    TDBControl version;
    if (!version.VersionLoad(folder, folder))
        return QString();
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    const QString abr = version.ModuleAbr();
    catalogue.AddModuleWithModuleCode(abr, version.ModuleCode());
    catalogue.SetModuleCode(version.ModuleCode());
    catalogue.SetModuleDBCode(dbBinary);
    catalogue.SetModulePath(folder);
    catalogue.SetModuleTitle(version.ModuleTitle());
    catalogue.SetModuleUnicode(version.IsUnicodeCompiledModule());
    catalogue.EndAccess();
    return abr;
}

// Enters the text note set whose control file is ControlFile.
QString EnterTextSet(const QString &controlFile)
{
    TNoteControl control;
    if (!BibleFil::LoadNotesCtl(controlFile, control))
        return QString();
    const QString controlFolder = QFileInfo(controlFile).absolutePath();
    const QString path = controlFolder.chopped(2);
    if (!BibleFil::BibleCtl->AddModuleFromNoteControlData(control, path))
        return QString();
    BibleFil::BibleCtl->EndAccess();
    return control.ModuleAbr;
}

QStringList EnterFolder(const QString &folder)
{
    if (QFileInfo::exists(folder + QStringLiteral("Version.Dat"))) {
        const QString abr = EnterCompiled(folder);
        return abr.isEmpty() ? QStringList() : QStringList{abr};
    }
    QStringList abbreviations;
    const QStringList controls = QDir(folder).entryList({QStringLiteral("*00")}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &control : controls)
        for (const QString &file : QDir(folder + control).entryList({QStringLiteral("?03000")}, QDir::Files)) {
            const QString abr = EnterTextSet(folder + control + u'/' + file);
            if (!abr.isEmpty())
                abbreviations << abr;
        }
    return abbreviations;
}

// The device dictionary and library as empty topic sets in Folder.
void BuildEmptyDictionaryAndLibrary(const QString &folder)
{
    for (const QString &abr : {PDASync::DeviceQueries.PPCDictionary(), PDASync::DeviceQueries.PPCLibrary()}) {
        TNoteControl control;
        BibleFil::InitNotesCtl(control);
        control.ModuleAbr = abr;
        control.NoteType = TPC;
        control.ModuleCode = mcDictionary;
        control.Title = abr;
        const QString control_file = folder + abr + QStringLiteral("00/t03000");
        if (BibleFil::SaveNotesCtl(control_file, control))
            EnterTextSet(control_file);
    }
}

} // namespace

int Stage(const QStringList &args)
{
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: kyvbench stage MODULEFOLDER...\n");
        return 2;
    }
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        std::fprintf(stderr, "stage: no scratch folder\n");
        return 1;
    }
    const QString work = Folder(scratch.path());
    KyvTypes::UDPath = work;
    KyvTypes::SDPath = work;
    BibleDatServices::Hooks().IsValidCategory = [](int) { return true; };
    BibleFil::BibleCtl = new TBibleCtl;
    BibleFil::InstallNoteSetCatalogue();
    PDASync::DeviceQueries.BuildSystemDictionaryAndLibraryPDA.Set(
        [work](const QStringList &) { BuildEmptyDictionaryAndLibrary(work + QStringLiteral("Device/")); });

    int rc = 0;
    PDASync::TPDATransfer transfer;
    for (const QString &arg : args) {
        const QString folder = Folder(arg);
        const QStringList modules = EnterFolder(folder);
        if (modules.isEmpty()) {
            std::fprintf(stderr, "stage: no module in %s\n", qPrintable(folder));
            rc = 1;
        }
        for (const QString &abr : modules) {
            if (transfer.CopyDirectory(abr)) {
                std::printf("%s\n", qPrintable(abr));
            } else {
                std::fprintf(stderr, "stage: %s was not transferred\n", qPrintable(abr));
                rc = 1;
            }
        }
    }
    if (!transfer.CopyLibraryAndDictionary()) {
        std::fprintf(stderr, "stage: the device dictionary and library were not transferred\n");
        rc = 1;
    }
    Common::ResetNoteSetCatalogue();
    BibleFil::FreeBibleCtl();
    if (rc == 0)
        std::printf("%s\n", qPrintable(PocketPC::TargetRoot()));
    return rc;
}

} // namespace Bench
