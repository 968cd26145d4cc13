// kyvbench stage MODULE...: prepares the companion reader's data folder
// ($XDG_DATA_HOME/ValdruneLite/) the way the device copy does. Each MODULE is
// a compiled module's folder (it holds "Version.Dat"), a folder of text note
// sets (each set's control folder ABBREV00 with its control file beside the
// others), or a lexicon source ABBREV.lex: lines "Title ...", "Language Greek"
// or "Language Hebrew", then one entry a line, its Strong's number, a blank
// and its text ("#" begins a comment line), written as a lexicon note set
// through the program's note-set code as the notes editor would. Each module
// is entered in a scratch catalogue and transferred, and then the device
// dictionary and library. Until the library builder
// exists, the dictionary and library are empty topic sets, which is all the
// reader asks of them at start-up.
#include "bench/Bench.h"
#include "core/IOLibListings.h"
#include "core/KyvTypes.h"
#include "core/StrngLst.h"
#include "engine/BibleDat.h"
#include "engine/BibleDatServices.h"
#include "engine/BibleFil.h"
#include "engine/BibleFilNoteControl.h"
#include "engine/DLLNotes.h"
#include "core/CommonNoteSets.h"
#include "install/PDASync.h"
#include "install/PocketPC.h"

#include <QDir>
#include <QFile>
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

// Writes the lexicon of the source file Source as a text note set in Work;
// its abbreviation, or empty after a message naming the file and line.
QString EnterLexicon(const QString &source, const QString &work)
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "stage: cannot read %s\n", qPrintable(source));
        return QString();
    }
    TNoteControl control;
    BibleFil::InitNotesCtl(control);
    control.ModuleAbr = QFileInfo(source).completeBaseName();
    bool language = false;
    QList<std::pair<int, QString>> entries;
    int lineNumber = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        ++lineNumber;
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QString word = line.section(u' ', 0, 0);
        const QString rest = line.section(u' ', 1).trimmed();
        bool number = false;
        const int strongs = word.toInt(&number);
        if (word == QLatin1String("Title")) {
            control.Title = rest;
        } else if (word == QLatin1String("Language") && rest == QLatin1String("Greek")) {
            control.NoteType = GRK;
            control.ModuleCode = mcGreek;
            language = true;
        } else if (word == QLatin1String("Language") && rest == QLatin1String("Hebrew")) {
            control.NoteType = HEB;
            control.ModuleCode = mcHebrew;
            language = true;
        } else if (number && strongs > 0 && strongs < 10000 && !rest.isEmpty()) {
            entries.append({strongs, rest});
        } else {
            std::fprintf(stderr, "stage: %s, line %d: not a title, a language or an entry\n", qPrintable(source),
                         lineNumber);
            return QString();
        }
    }
    if (!language) {
        std::fprintf(stderr, "stage: %s: no line \"Language Greek\" or \"Language Hebrew\"\n", qPrintable(source));
        return QString();
    }
    const QString path = work + control.ModuleAbr;
    const QString controlFile = path + QStringLiteral("00/") + BibleFil::GetModuleSuffix(control.NoteType) +
                                QStringLiteral("03000");
    if (!BibleFil::SaveNotesCtl(controlFile, control) ||
        !BibleFil::BibleCtl->AddModuleFromNoteControlData(control, path)) {
        std::fprintf(stderr, "stage: cannot create the note set %s\n", qPrintable(path));
        return QString();
    }
    const TNotePtr set = BibleFil::BibleCtl->GetModuleNotePtr();
    BibleFil::BibleCtl->EndAccess();
    for (const auto &[strongs, text] : entries) {
        TStringList lines;
        lines.SetLines({text});
        if (!DLLNotes::NoteTextWrite(control.NoteType, set, strongs, lines, QString(), false, false)) {
            std::fprintf(stderr, "stage: %s: cannot write entry %d\n", qPrintable(source), strongs);
            return QString();
        }
    }
    if (!DLLNotes::NoteTextFlushNoteBuffer()) {
        std::fprintf(stderr, "stage: %s: cannot write the note files\n", qPrintable(source));
        return QString();
    }
    return control.ModuleAbr;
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
        std::fprintf(stderr, "usage: kyvbench stage MODULE...\n");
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
    DLLNotes::InitializationDLLNotes();
    PDASync::DeviceQueries.BuildSystemDictionaryAndLibraryPDA.Set(
        [work](const QStringList &) { BuildEmptyDictionaryAndLibrary(work + QStringLiteral("Device/")); });

    int rc = 0;
    PDASync::TPDATransfer transfer;
    for (const QString &arg : args) {
        QStringList modules;
        if (arg.endsWith(QLatin1String(".lex"))) {
            const QString abr = EnterLexicon(arg, work);
            if (abr.isEmpty())
                rc = 1;
            else
                modules << abr;
        } else {
            const QString folder = Folder(arg);
            modules = EnterFolder(folder);
            if (modules.isEmpty()) {
                std::fprintf(stderr, "stage: no module in %s\n", qPrintable(folder));
                rc = 1;
            }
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
    DLLNotes::FinalizationDLLNotes();
    DLLNotes::FreeNoteMaps();
    Common::ResetNoteSetCatalogue();
    BibleFil::FreeBibleCtl();
    if (rc == 0)
        std::printf("%s\n", qPrintable(PocketPC::TargetRoot()));
    return rc;
}

} // namespace Bench
