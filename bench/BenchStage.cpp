// kyvbench stage MODULE...: prepares the companion reader's data folder
// ($XDG_DATA_HOME/ValdruneLite/) the way the device copy does. Each MODULE is
// a compiled module's folder (it holds "Version.Dat"), a folder of text note
// sets (each set's control folder ABBREV00 with its control file beside the
// others), a lexicon source ABBREV.lex or a dictionary source ABBREV.dic.
// A lexicon source has lines "Title ...", "Language Greek" or "Language
// Hebrew", then one entry a line, its Strong's number, a blank and its text.
// A dictionary source has lines "Title ...", "Author ..." and "Categories ...",
// then its entries in alphabetical order, each a line "Entry HEADWORD" and the
// lines of its text. In both, "#" begins a comment line. Each is written as a
// note set through the program's note-set code, as the notes editor would: a
// dictionary's entries are its notes 1, 2 ..., its note 0 the headword index.
// With "--compile" first, each dictionary is then compiled as Kyv's Compile
// Notes compiles a user's topic module: its text set is the user module
// "_ABBREV", and the note-set builder and the module compiler make the module
// ABBREV of it, which is the one staged (a Bible staged before it is the
// compile's associated Bible).
// Each module is entered in a scratch catalogue and transferred, and then the
// device dictionary and library, built by the full program's builder from the
// staged dictionaries and other topic modules as kyv's device copy builds
// them (with none staged, the empty sets kyv writes for a user with Bibles
// only).
#include "bench/Bench.h"
#include "builders/BMBldNts.h"
#include "compiler/BuildServices.h"
#include "compiler/CompileModule.h"
#include "compiler/SysToolActions.h"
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
#include "core/Msgs.h"
#include "platform/Dialogs.h"
#include "shell/DictLib.h"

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
    const TNotePtr notePtr = catalogue.GetModuleNotePtr();
    catalogue.EndAccess();
    // The first Bible is the default one, which a compile associates with.
    if (version.ModuleCode() == mcBible && KyvTypes::CurrentBibleVersion < 0)
        KyvTypes::CurrentBibleVersion = notePtr;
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

// Compiles the user text module Abr ("_ABBREV", from the file Source) as
// Compile Notes does, into Work's module ABBREV; ABBREV, or empty after a
// message with the compile's error lines.
QString CompileTextSet(const QString &abr, const QString &source, const QString &work)
{
    const QString compiled = CompileModule::UserCompiledModuleName(abr);
    BMBldNts::RegisterNoteBuilder();
    Platform::TScopedScriptedDialogs dialogs;
    {
        CompileModule::THeadlessRunnerHost host;
        CompileModule::TSeriesSettings settings;
        settings.Action = CompileModule::acCompile;
        settings.CreateControlFile = true;
        settings.ForceCompile = true;
        CompileModule::TCompileSeries(host, settings).ProcessModule(abr);
    }
    SysTool::ResetBuilders();
    BMBldNts::ResetRun();
    BuildServices::CloseAllTemporaryLists();
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    const bool made = catalogue.FindActiveModule(compiled) && catalogue.GetModuleDBCode() == dbBinary &&
                      QFileInfo::exists(Folder(catalogue.GetModulePath()) + QStringLiteral("Version.Dat"));
    catalogue.EndAccess();
    if (made)
        return compiled;
    QStringList errors;
    BuildServices::LoadFromFile(errors, work + QStringLiteral("Tools.Err"));
    for (const QString &line : errors)
        std::fprintf(stderr, "%s\n", qPrintable(line));
    for (const Platform::TDialogRequest &shown : dialogs->Shown())
        std::fprintf(stderr, "%s\n", qPrintable(shown.Text));
    std::fprintf(stderr, "stage: %s: the compile of %s failed\n", qPrintable(source), qPrintable(abr));
    return QString();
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

// Writes the dictionary of the source file Source as a text note set in
// Work, or with Compile as the user module "_ABBREV" compiled into Work's
// module ABBREV; the abbreviation staged, or empty after a message naming the
// file and line.
QString EnterDictionary(const QString &source, const QString &work, bool compile)
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "stage: cannot read %s\n", qPrintable(source));
        return QString();
    }
    TNoteControl control;
    BibleFil::InitNotesCtl(control);
    control.ModuleAbr = (compile ? QStringLiteral("_") : QString()) + QFileInfo(source).completeBaseName();
    control.NoteType = TPC;
    control.ModuleCode = mcDictionary;
    QString categories;
    QStringList headwords;
    QList<QStringList> texts;
    int lineNumber = 0;
    auto refuse = [&](const char *why) {
        std::fprintf(stderr, "stage: %s, line %d: %s\n", qPrintable(source), lineNumber, why);
        return QString();
    };
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        ++lineNumber;
        if (line.startsWith(u'#') || (line.isEmpty() && headwords.isEmpty()))
            continue;
        const QString word = line.section(u' ', 0, 0);
        const QString rest = line.section(u' ', 1).trimmed();
        if (word == QLatin1String("Entry")) {
            if (rest.isEmpty())
                return refuse("an entry without a headword");
            if (!headwords.isEmpty() && QString::compare(headwords.last(), rest, Qt::CaseInsensitive) >= 0)
                return refuse("the headwords are not in alphabetical order");
            headwords << rest;
            texts.append(QStringList());
        } else if (!headwords.isEmpty()) {
            texts.last() << line;
        } else if (word == QLatin1String("Title")) {
            control.Title = rest;
        } else if (word == QLatin1String("Author")) {
            control.Author = rest;
        } else if (word == QLatin1String("Categories")) {
            categories = rest;
        } else {
            return refuse("not a title, an author, categories or an entry");
        }
    }
    if (headwords.isEmpty()) {
        std::fprintf(stderr, "stage: %s: no entry\n", qPrintable(source));
        return QString();
    }
    if (headwords.size() >= 100000) {
        std::fprintf(stderr, "stage: %s: more entries than a dictionary holds\n", qPrintable(source));
        return QString();
    }
    BibleDat::ConvertToInternalCategories(categories, control.ModuleAbr, control.Categories);
    // A set to be compiled lies apart from the compiled modules of Work, as a
    // user's own sets lie apart from the shared modules.
    const QString path = work + (compile ? QStringLiteral("Text/") : QString()) + control.ModuleAbr;
    const QString controlFile = path + QStringLiteral("00/") + BibleFil::GetModuleSuffix(control.NoteType) +
                                QStringLiteral("03000");
    if (!BibleFil::SaveNotesCtl(controlFile, control) ||
        !BibleFil::BibleCtl->AddModuleFromNoteControlData(control, path)) {
        std::fprintf(stderr, "stage: cannot create the note set %s\n", qPrintable(path));
        return QString();
    }
    const TNotePtr set = BibleFil::BibleCtl->GetModuleNotePtr();
    BibleFil::BibleCtl->EndAccess();
    // The index as the notes editor stores it: each headword after the
    // number of the note that holds its entry.
    QStringList index{QStringLiteral("$Index")};
    for (int n = 0; n < headwords.size(); ++n)
        index << QString::number(n + 1).rightJustified(5, u'0') + u' ' + headwords[n];
    for (int n = 0; n <= headwords.size(); ++n) {
        QStringList text = n == 0 ? index : texts[n - 1];
        while (!text.isEmpty() && text.last().isEmpty())
            text.removeLast();
        TStringList lines;
        lines.SetLines(text);
        if (!DLLNotes::NoteTextWrite(TPC, set, n, lines, QString(), false, false)) {
            std::fprintf(stderr, "stage: %s: cannot write note %d\n", qPrintable(source), n);
            return QString();
        }
    }
    if (!DLLNotes::NoteTextFlushNoteBuffer()) {
        std::fprintf(stderr, "stage: %s: cannot write the note files\n", qPrintable(source));
        return QString();
    }
    return compile ? CompileTextSet(control.ModuleAbr, source, work) : control.ModuleAbr;
}

// The device dictionary and library, built in the user data folder by the
// full program's builder from the staged topic modules, as kyv's device copy
// builds them: with no topic module staged they are the empty sets kyv
// writes then. False, after a message, when a set was not made.
bool BuildDictionaryAndLibrary(const QStringList &topics)
{
    const QString dictionary = PDASync::PPCDictionary();
    const QString library = PDASync::PPCLibrary();
    DictLib::BuildSystemDictionaryAndLibraryPDA(topics, dictionary, library);
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    bool made = true;
    for (const QString &abr : {dictionary, library}) {
        const bool built = catalogue.FindModule(abr);
        catalogue.EndAccess();
        if (!built) {
            std::fprintf(stderr, "stage: %s was not built from %s\n", qPrintable(abr),
                         qPrintable(topics.isEmpty() ? QStringLiteral("no topic module") : topics.join(u' ')));
            made = false;
        }
    }
    return made;
}

} // namespace

int Stage(const QStringList &arguments)
{
    QStringList args = arguments;
    const bool compile = !args.isEmpty() && args.first() == QLatin1String("--compile");
    if (compile)
        args.removeFirst();
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: kyvbench stage [--compile] MODULE...   (a compiled module's folder, a folder of "
                             "text note sets, ABBREV.lex or ABBREV.dic; --compile: dictionaries compiled)\n");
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
    BibleDatServices::Hooks().IsValidCategory.Set([](int) { return true; });
    // The library builder reads its page patterns from the message file.
    if (Msgs::LoadMessages(QStringLiteral(KYVBENCH_MESSAGE_FILE), false) != Msgs::lmLoaded) {
        std::fprintf(stderr, "stage: cannot load the message file %s\n", KYVBENCH_MESSAGE_FILE);
        return 1;
    }
    BibleFil::BibleCtl = new TBibleCtl;
    BibleFil::InstallNoteSetCatalogue();
    DLLNotes::InitializationDLLNotes();
    int rc = 0;
    QStringList staged;
    PDASync::DeviceQueries.ConfiguredTopicModules.Set([&staged] { return staged; });
    PDASync::DeviceQueries.BuildSystemDictionaryAndLibraryPDA.Set([&rc](const QStringList &topics) {
        if (!BuildDictionaryAndLibrary(topics))
            rc = 1;
    });

    PDASync::TPDATransfer transfer;
    for (const QString &arg : args) {
        QStringList modules;
        if (arg.endsWith(QLatin1String(".lex")) || arg.endsWith(QLatin1String(".dic"))) {
            const QString abr =
                arg.endsWith(QLatin1String(".lex")) ? EnterLexicon(arg, work) : EnterDictionary(arg, work, compile);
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
                staged << abr;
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
    Msgs::EndMessages();
    Common::ResetNoteSetCatalogue();
    BibleFil::FreeBibleCtl();
    if (rc == 0)
        std::printf("%s\n", qPrintable(PocketPC::TargetRoot()));
    return rc;
}

} // namespace Bench
