#include "compiler/BMBldMod.h"

#include "compiler/BMChkVrs.h"
#include "compiler/BMHotok.h"
#include "compiler/BMMerge.h"
#include "compiler/BMOptNdx.h"
#include "compiler/BMmktx.h"
#include "compiler/BMMkVr.h"
#include "compiler/BMToken.h"
#include "compiler/BMTokens.h"
#include "compiler/BuildFileIO.h"
#include "compiler/BuildServices.h"
#include "compiler/SysTool.h"
#include "core/IOLibFolders.h"
#include "core/SafeSaveJournal.h"
#include "engine/BibleDatServices.h"
#include "engine/BibleDat.h"
#include "engine/BibleFil.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace BuildServices;

namespace BMBldMod {

namespace {

constexpr int kFormattingErrorLimit = 10;

const char *const kTargetFiles[] = {
    "Fonts.Win", "Fonts.Map", "Id.Dat", "Copyrite.Dat", "Control.Dat", "Text.Dat", "TextNdx.Dat",
    "TextOpt.Dat", "Tokens.Dat", "Verse.Dat", "Version.Dat", "Version.Ext", "VerseNdx.Dat", "Xref.Dat",
    "XrefNdx.Dat", "XrefNdxs.Dat", "Version.$$$",
};


TSystemTools &runner()
{
    Q_ASSERT(SystemTools);
    return *SystemTools;
}

// A compile of a note set whose builder and build both write beside the
// target (CompileNotes): while it runs, the runner's Destination is the
// folder being built, and Target the folder the module goes into.
struct TStagedCompile {
    bool Active = false;
    QString Target, Building;
};

TStagedCompile &staged()
{
    static TStagedCompile stage;
    return stage;
}

// The folder the finished module goes into.
QString targetFolder()
{
    return staged().Active ? staged().Target : runner().Destination;
}

TDBControl &record()
{
    return BuildRecord();
}

bool keptInTarget(const QString &name)
{
    static const QStringList pictures = {".bmp", ".gif", ".jpg", ".jpeg", ".png", ".mp3"};
    const QString lower = name.toLower();
    for (const QString &extension : pictures)
        if (lower.endsWith(extension))
            return true;
    return name.compare("Index.Dat", Qt::CaseInsensitive) == 0 || name.startsWith(u'x', Qt::CaseInsensitive);
}

// The module's own files in Destination: the build replaces them, and the
// ones it does not write again are removed when the new module goes in.
QStringList moduleFileNames(const QString &name)
{
    QStringList names;
    for (const char *file : kTargetFiles)
        names << QLatin1String(file);
    names << name << name + ".Doc";
    return names;
}

// The note-set builder's fast-index files ("x" + five digits) in Folder.
QStringList fastIndexFiles(const QString &folder)
{
    QStringList found;
    for (const QString &name : QDir(folder).entryList({"x*"}, QDir::Files)) {
        bool digits = name.size() == 6;
        for (int i = 1; digits && i < 6; ++i)
            digits = name[i].isDigit();
        if (digits)
            found << name;
    }
    return found;
}

// Files of Destination that are neither the module's own nor kept
// silently: they stay where they are, and the log says so.
void reportForeignFiles(const QString &destination, const QString &name)
{
    TSystemTools &t = runner();
    const QStringList own = moduleFileNames(name);
    const QStringList present = QDir(destination).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &file : present)
        if (!keptInTarget(file) && !own.contains(file, Qt::CaseInsensitive)
            && !t.TargetFilesWrittenThisRun.contains(file, Qt::CaseInsensitive))
            t.SysLog("File not deleted: " + file, miWarning);
}

// Puts every file of Built (subfolders merged) into Target and takes the
// files named in Dropped out of it, as one set of replacements with its
// journal in Target: a failed move, or a kill at any point, leaves Target as
// before or wholly new once the next compile into it or the next start has
// read the journal.
bool swapIntoTarget(const QString &built, const QString &target, const QStringList &dropped, QString &failed)
{
    SafeSave::TFileSet set(target);
    QStringList seen;
    const QDir builtDir(built);
    QDirIterator files(built, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString from = files.next();
        const QString relative = builtDir.relativeFilePath(from);
        const QString to = ResolveFileName(target + relative);
        // Only files are replaced: a folder of the user's under a module
        // file's name stays, and the build fails.
        const QFileInfo existing(to);
        if ((existing.exists() && !existing.isFile()) || !QDir().mkpath(existing.absolutePath())) {
            failed = to;
            return false;
        }
        seen << to;
        set.Add(from, to);
    }
    for (const QString &name : dropped) {
        const QString old = ResolveFileName(target + name);
        if (QFileInfo(old).isFile() && !seen.contains(old)) {
            seen << old;
            set.Add(QString(), old);
        }
    }
    if (!set.Commit()) {
        failed = target;
        return false;
    }
    set.Finish();
    return true;
}

QString withSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// The folder holding Destination, where the build's own folders go.
QString parentFolder(const QString &destination)
{
    return withSlash(QFileInfo(QDir::cleanPath(QFileInfo(destination).absoluteFilePath())).absolutePath());
}

// The build folder beside Destination: hidden, named after the module, what
// it is for and this process ("." + Name + "-build-" + pid + a random part),
// so that a later run can tell the folders of dead runs.
QString buildFolderPattern(const QString &parent, const QString &name, const QString &purpose)
{
    return parent + u'.' + name + u'-' + purpose + u'-' + QString::number(QCoreApplication::applicationPid()) +
           QStringLiteral("-XXXXXX");
}

// Before a build into Destination: a replacement of its files that a killed
// run left halfway is finished or undone, and the build folders of runs that
// no longer run go. Nothing else beside Destination is touched.
void prepareBesideTarget(const QString &destination, const QString &name)
{
    if (QFileInfo(destination).isDir())
        SafeSave::RecoverFileSets(destination);
    const QString parent = parentFolder(destination);
    static const QRegularExpression owned(QStringLiteral("^-build-(\\d+)-[A-Za-z0-9]{6}$"));
    const QString prefix = u'.' + name;
    for (const QString &folder : QDir(parent).entryList({prefix + QStringLiteral("-build-*")},
                                                        QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch match = owned.match(folder.mid(prefix.size()));
        if (!match.hasMatch() || SafeSave::ProcessRuns(match.captured(1).toLongLong()))
            continue;
        if (QDir(parent + folder).removeRecursively())
            runner().SysLog("Removed the folder of an interrupted build: " + parent + folder, miStatus);
    }
}

// A folder as one text, links resolved where it exists, so that two spellings
// of one folder compare equal.
QString folderIdentity(const QString &folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool isSameOrInside(const QString &folder, const QString &outer)
{
    const QString inner = folderIdentity(folder), container = folderIdentity(outer);
    return inner == container || inner.startsWith(container.endsWith(u'/') ? container : container + u'/');
}

bool isRunnersOwnWorkingFolder(const QString &working)
{
    return !working.isEmpty() && folderIdentity(working) == folderIdentity(UserDataFolder() + "Temp");
}

// The build clears the destination and copies files into it: the source
// folder (also the default when the Destination box is left empty) would lose
// its fonts, document and notice file. A note set's compile reads the set's
// own folders and map from the user data folder and writes the module into a
// folder of the set's name there, as the default library sits beside the
// sets: for it only the source folder itself is refused.
bool destinationIsAcceptable()
{
    TSystemTools &t = runner();
    if (t.Source.isEmpty())
        return true;
    const QString destination = targetFolder();
    const bool refused = t.ActionCode == TProgram::pgCompileNotes
        ? folderIdentity(destination) == folderIdentity(t.Source)
        : isSameOrInside(destination, t.Source);
    if (!refused)
        return true;
    t.SysLog("Destination " + destination + " is the source folder or lies inside it: the build would delete "
                 + "and overwrite source files there. Choose another Destination folder.",
             miError);
    return false;
}

// A Working folder the user names may hold the user's own files: the build
// takes it only when it holds nothing but the build's own working files.
bool workingFolderIsAcceptable()
{
    TSystemTools &t = runner();
    if (t.Working.isEmpty()) {
        t.SysLog("No Working folder given", miError);
        return false;
    }
    if (isRunnersOwnWorkingFolder(t.Working))
        return true;
    QStringList allowed = WorkingFileNames();
    if (RemovesWorkingCopy(t.ActionCode, t.Working))
        allowed << t.ModuleName;
    const QStringList present = QDir(t.Working).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                                          QDir::Name);
    for (const QString &name : present) {
        if (allowed.contains(name))
            continue;
        t.SysLog("Working folder " + t.Working + " holds \"" + name + "\", which the compiler did not make: "
                     + "give an empty folder (the compiler removes only the files it writes there).",
                 miError);
        return false;
    }
    return true;
}

void copyFile(const QString &from, const QString &to)
{
    const QString source = ResolveFileName(from);
    if (!QFileInfo(source).isFile())
        return;
    if (folderIdentity(source) == folderIdentity(to))
        return;   // removing the target would remove the source
    QFile::remove(to);
    QFile::copy(source, to);
}

void copyFontFiles(const QString &from, const QString &to)
{
    const QStringList fonts = QDir(from).entryList({"*.tt?", "*.ot?"}, QDir::Files);
    for (const QString &font : fonts)
        copyFile(from + font, to + font);
}

void copyNoteFolderFiles(const QString &controlPath, const QString &name)
{
    const QString destination = runner().Destination;
    for (const QString &pattern : {name + ".*", QStringLiteral("i?????.*"), QStringLiteral("m?????.*")})
        IOLib::DirectoryCopyTree(controlPath, destination, nullptr, pattern);
}

bool isNotesDatabase()
{
    return record().NotesDataBaseFlg();
}

// The pipeline after the sort: merge, hot tokens, index packing, text maker.
bool runLaterStages()
{
    const TLaterStages &stages = LaterStages();
    if (!stages.Merge) {
        runner().SysLog("Merge: not available", miError);
        return false;
    }
    BMTokens::SortSortFiles();
    if (!stages.Merge())
        return false;
    BMTokens::CloseSortFiles();
    if (SysBreak())
        return false;
    std::sort(HotTokenList().begin(), HotTokenList().end());
    if (!stages.HotTokens())
        return false;
    HotTokenList().clear();
    if (SysBreak() || !stages.OptXrefIndex())
        return false;
    if (SysBreak() || !stages.MakeText())
        return false;
    if (SysBreak())
        return false;
    stages.OptTextIndex();
    return true;
}

// False when the version record cannot be saved: a module without it
// cannot be opened. The record goes into the folder the build writes.
bool saveVersion(bool &dropsIndex)
{
    TDBControl &v = record();
    v.SetModuleCode(BibleFil::ConvertTextModuleCodeToModuleCode(v.ModuleCode()));
    const TModuleCode code = v.ModuleCode();
    if (code == mcBible || code == mcNonStdBible || code == mcApocrypha || code == mcKoran)
        v.SetNotesDataBaseFlg(false);
    if (IsNonStandardBibleModule(v.ModuleAbr()))
        v.SetAssociatedBibleVersion(v.ModuleAbr());
    const QString destination = runner().Destination;
    if (!v.VersionSave(destination)) {
        runner().SysLog("Unable to save " + destination + "Version.Dat", miError);
        return false;
    }
    const TNoteType type = ModuleCodeToNoteType(code);
    dropsIndex = type == GRK || type == HEB || type == VSN;
    return true;
}

// The finished module in Destination enters the catalogue.
void enterModule(const QString &destination)
{
    // The folder's date tells when the module was made; it is set after the
    // last file of the build is in place, as each move would change it again.
    if (!BuildFileIO::SetFolderDate(destination, QDate::currentDate()))
        runner().SysLog("Unable to date the folder " + destination, miWarning);
    AddModuleFromVersionData(destination);
}

struct TBuildRun {
    QString name;
    TNotePtr savedBible = -1;
    QStringList preexistingControlFiles;
    bool dropsIndex = false;   // the finished module takes the old Index.Dat away
    bool result = false;
};

void cleanUp(const TBuildRun &run)
{
    TSystemTools &t = runner();
    InitialUnicodeTranslationTables();
    CloseAllTemporaryLists();
    BMToken::DropPreparedLines();
    BMTokens::CloseSortFiles();
    HotTokenList().clear();
    for (const QString &name : ControlWorkFiles())
        if (!run.preexistingControlFiles.contains(name))
            FileDelete(t.Control + name);
    if (RemovesWorkingCopy(t.ActionCode, t.Working) && SysTool::IsPlainFileName(t.ModuleName) && !t.Working.isEmpty())
        FileDelete(t.Working + t.ModuleName);
    DeleteAssociatedNonStandardBibleModule();
    if (!t.CheckFlg)
        BuildSystemDictionaryAndLibraryForModule(run.name);
    SetCurrentBibleVersion(run.savedBible);
}

bool buildStages(TBuildRun &run)
{
    TSystemTools &t = runner();
    const QString controlPath = ModuleControlPath(run.name);
    if (!CreateVersionFile())
        return false;
    const TModuleCode code = record().ModuleCode();
    if (ModuleCodeToNoteType(code) == VSN && !IsBibleTextCode(code)) {
        FileSetup(t.Source, t.Destination, run.name);
    } else {
        if (!t.CheckFlg)
            copyNoteFolderFiles(controlPath, run.name);
        FileSetup(controlPath, t.Destination, run.name);
    }
    if (isNotesDatabase())
        SaveToFile({t.Working + run.name}, t.Control + "Books.Inp");
    else if (!FileExists(t.Destination + "Copyrite.Dat"))
        t.SysLog("Unable to Copy " + t.Source + "Copyrite.Dat", miError);
    if (SysBreak())
        return false;

    if (isNotesDatabase()) {
        NotesTranslateTable(false, run.name);
        if (IsBibleTextCode(code) && !BMChkVrs::CheckVerses())
            return false;
    } else {
        if (!BMChkVrs::CheckVerses() || SysBreak())
            return false;
        NotesTranslateTable(true, run.name);
    }
    ErrorToleranceMode();
    HotTokenList().clear();
    BMTokens::OpenSortFiles();
    // A verse the tokenizer could not take whole (a footnote left open, a
    // control code) would be cut short in the module: the build fails, and
    // no tolerance of formatting errors lets it through.
    bool tokenized = true;
    if (t.FormattingErrors <= kFormattingErrorLimit || t.BatchMode)
        tokenized = BMToken::Tokenize();
    ErrorToleranceMode();
    if (!tokenized) {
        if (!t.CheckFlg && !SysBreak())
            t.SysLog("The source text could not be tokenized without loss (see the errors above); "
                     "the module was not built and the one there is left as it was",
                     miError);
        return false;
    }
    record().SetTotalCompileErrors(t.FormattingErrors);
    const int errors = record().TotalCompileErrors();
    if (errors > kFormattingErrorLimit && !t.BatchMode
        && !MessageBox("Module has " + QString::number(errors) + " serious formatting errors which should be corrected first."
                           + " Do you wish to continue?",
                       "Compile", true))
        return false;
    if (t.CheckFlg)
        return false;
    if (SysBreak() || !runLaterStages())
        return false;
    return saveVersion(run.dropsIndex);
}

// A build writes into a hidden folder beside Destination, and only a
// finished module replaces the files of the one there: a failed build (a
// typo in the .Def, a missing verse, a cancel) leaves the old module whole.
// In a staged note-set compile the folders are the stage's, and the
// builder's files are in the new folder already.
bool buildBesideTarget(TBuildRun &run)
{
    TSystemTools &t = runner();
    const QString destination = targetFolder(), parent = parentFolder(destination);
    const bool inStage = staged().Active;
    if (!inStage)
        prepareBesideTarget(destination, run.name);
    QTemporaryDir building(buildFolderPattern(parent, run.name, QStringLiteral("build")));
    if (!inStage && !building.isValid()) {
        t.SysLog("Unable to make a folder for the build beside " + destination + " (in " + parent
                     + "); the module there is left as it was",
                 miError);
        return false;
    }
    reportForeignFiles(destination, run.name);
    const QString scratch = inStage ? staged().Building : withSlash(building.path());
    // A note builder may have written a file of the module already (a
    // commentary's notice): the build starts from it.
    if (!inStage)
        for (const QString &file : t.TargetFilesWrittenThisRun)
            QFile::copy(ResolveFileName(destination + file), scratch + file);
    t.Destination = scratch;
    const auto restore = qScopeGuard([&t, inStage, destination] {
        if (!inStage)
            t.Destination = destination;
    });
    if (!buildStages(run))
        return false;
    QStringList dropped = moduleFileNames(run.name);
    if (inStage) {
        // The builder made the notes map and the fast-index files anew: the
        // old ones go, also where the new module has none.
        dropped << QStringLiteral("Index.Dat") << fastIndexFiles(destination);
        if (run.dropsIndex)
            QFile::remove(scratch + "Index.Dat");
    } else if (run.dropsIndex) {
        dropped << QStringLiteral("Index.Dat");
    }
    // A source read only in part as UTF-8 would put its stray bytes into
    // the module: each damaged line is named, and the module stays.
    if (!ReportDamagedSources()) {
        t.SysLog("The source text is damaged (see the errors above); the module in " + destination
                     + " is left as it was",
                 miError);
        return false;
    }
    QString failed;
    if (!swapIntoTarget(scratch, destination, dropped, failed)) {
        t.SysLog("Unable to save " + failed + ": the module in " + destination + " is left as it was", miError);
        return false;
    }
    enterModule(destination);
    return true;
}

} // namespace

const QStringList &ControlWorkFiles()
{
    static const QStringList files = {"NewBkNms.Lst", "Fonts.Map", "Books.Inp"};
    return files;
}

const QStringList &WorkingFileNames()
{
    static const QStringList files = {"Hotokens.Txt", "ixa.dat", "ixb.dat", "ixc.dat", "ixa.opt", "ixc.opt", "ixe.opt"};
    return files;
}

bool RemovesWorkingCopy(TProgram action, const QString &working)
{
    return isRunnersOwnWorkingFolder(working) || action == TProgram::pgBuildNotes
        || action == TProgram::pgCompileNotes;
}

QStringList &HotTokenList()
{
    static QStringList list;
    return list;
}

TLaterStages &LaterStages()
{
    static TLaterStages stages{BMMerge::Merge, BMHotok::HotTokens, BMOptNdx::OptXrefIndex, BMmktx::MakeText,
                               BMOptNdx::OptTextIndex};
    return stages;
}

bool SysBreak()
{
    Doevents();
    return SystemTools && SystemTools->CancelFlg;
}

void ErrorToleranceMode()
{
    if (Userlevel(1) && SystemTools)
        SystemTools->FormattingErrors = record().TotalCompileErrors();
}

bool IsBinaryModule(const QString &folder)
{
    const QString dir = SysTool::DirectoryName(folder);
    return FileExists(dir + "Text.Dat") && FileExists(dir + "Xref.Dat");
}

bool IsKyvGreekModule(const QString &abbreviation)
{
    const BibleFil::TModuleLookup entry(abbreviation, BibleFil::TModuleLookup::AnyEntry);
    return entry && entry->GetModuleCodePage() == CDPG_Greek;
}

bool IsKyvGreekModule(TNoteType noteType, TNotePtr notePtr)
{
    const BibleFil::TModuleLookup entry(noteType, notePtr);
    return entry && entry->GetModuleCodePage() == CDPG_Greek;
}

void NotesTranslateTable(bool bibleSetting, const QString &)
{
    const QChar escape(0x1B);
    if (bibleSetting) {
        SetCharacterType(escape, ctLower);
        SetCharacterType(u'&', ctLower);
        SetCharacterType(u'#', ctOther);
    } else {
        SetCharacterType(escape, ctOther);
        SetCharacterType(u'&', ctOther);
        SetCharacterType(u'#', ctUpper);
    }
}

QString ModuleControlPath(const QString &moduleName)
{
    const QString source = SystemTools ? SystemTools->Source : QString();
    const QString path = source + moduleName + "00/";
    if (QFileInfo(path).isDir() || moduleName.startsWith(u'_'))
        return path;
    return source + "_" + moduleName + "00/";
}

void FileSetup(const QString &fromFolder, const QString &toFolder, const QString &moduleName)
{
    if (runner().CheckFlg)
        return;
    const QString from = SysTool::DirectoryName(fromFolder), to = SysTool::DirectoryName(toFolder);
    copyFontFiles(from, to);
    copyFile(from + moduleName + ".Doc", to + moduleName + ".Doc");
    copyFile(from + "Copyrite.Dat", to + "Copyrite.Dat");
}

bool CreateVersionFile()
{
    TSystemTools &t = runner();
    const QString path = t.Control + t.ModuleName + ".Def";
    QStringList lines;
    if (!SysTool::IsPlainFileName(t.ModuleName) || !LoadFromFile(lines, path)) {
        t.SysStatus("*** Error *** Open failed for " + path);
        return false;
    }
    return BMMkVr::MakeVersion(lines, record(), t.NoteEditFlgs, t.AssociatedBibleVersion, t.BatchMode, t.AutoMode);
}

bool BuildModule()
{
    LastBuildResult() = false;
    TSystemTools &t = runner();
    TBuildRun run;
    run.name = Token(t.Parms, 1);
    if (run.name.isEmpty())
        run.name = ExtractFilePrefix(SysTool::UnMakePath(targetFolder()));
    if (!SysTool::IsPlainFileName(run.name)) {
        t.SysLog("Invalid Module Name: " + run.name, miError);
        return false;
    }
    run.savedBible = CurrentBibleVersion();
    const QString bible = BibleAbbreviation(run.savedBible);
    if (!bible.isEmpty() && bible.compare(run.name, Qt::CaseInsensitive) == 0) {
        t.SysLog("Cannot compile default Bible version, change default Bible to anything but " + run.name, miError);
        cleanUp(run);
        return false;
    }
    if (!destinationIsAcceptable() || !workingFolderIsAcceptable())
        return false;
    if (!IsReadWriteAccess(targetFolder())) {
        t.SysLog("Do not have read/write access to the target directory " + targetFolder()
                     + " Change access rights or move the directory."
                     + " \\Program Files cannot be used for a target directory for Vista and later Windows systems.",
                 miError);
        return false;
    }
    run.preexistingControlFiles = t.ControlFilesBeforeRun;
    try {
        run.result = t.CheckFlg ? buildStages(run) : buildBesideTarget(run);
    } catch (...) {
        cleanUp(run);
        throw;
    }
    cleanUp(run);
    LastBuildResult() = run.result;
    return run.result;
}

bool CompileNotes(const std::function<void()> &buildNotes)
{
    TSystemTools &t = runner();
    const QString destination = t.Destination, parent = parentFolder(destination);
    const QString name = SysTool::IsPlainFileName(t.ModuleName) && !t.ModuleName.isEmpty() ? t.ModuleName
                                                                                          : QStringLiteral("notes");
    prepareBesideTarget(destination, name);
    QTemporaryDir building(buildFolderPattern(parent, name, QStringLiteral("build")));
    if (!building.isValid()) {
        t.SysLog("Unable to make a folder for the build beside " + destination + " (in " + parent
                     + "); the module there is left as it was",
                 miError);
        return false;
    }
    TStagedCompile &stage = staged();
    stage = {true, destination, withSlash(building.path())};
    t.Destination = stage.Building;
    const auto restore = qScopeGuard([&t, destination] {
        staged() = TStagedCompile();
        t.Destination = destination;
    });
    buildNotes();
    if (t.CriticalError)
        return false;
    t.SysLog("=======================================", miStatus);
    return BuildModule();
}

bool &LastBuildResult()
{
    static bool result = false;
    return result;
}

} // namespace BMBldMod
