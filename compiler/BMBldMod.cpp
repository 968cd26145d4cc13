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
#include "engine/BibleDatServices.h"
#include "engine/BibleDat.h"
#include "engine/BibleFil.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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

void clearTarget(const QString &name)
{
    TSystemTools &t = runner();
    for (const char *file : kTargetFiles)
        if (!t.TargetFilesWrittenThisRun.contains(QLatin1String(file), Qt::CaseInsensitive))
            FileDelete(t.Destination + QLatin1String(file));
    FileDelete(t.Destination + name);
    FileDelete(t.Destination + name + ".Doc");
    const QStringList remaining = QDir(t.Destination).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &file : remaining)
        if (!keptInTarget(file) && !t.TargetFilesWrittenThisRun.contains(file, Qt::CaseInsensitive))
            t.SysLog("File not deleted: " + file, miWarning);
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
// its fonts, document and notice file.
bool destinationIsAcceptable()
{
    TSystemTools &t = runner();
    if (t.Source.isEmpty() || !isSameOrInside(t.Destination, t.Source))
        return true;
    t.SysLog("Destination " + t.Destination + " is the source folder or lies inside it: the build would delete "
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

// False, with nothing entered in the catalogue, when the version record
// cannot be saved: a module without it cannot be opened.
bool saveModule()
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
    if (type == GRK || type == HEB || type == VSN)
        FileDelete(destination + "Index.Dat");
    // The folder's date tells when the module was made; it is set after the
    // last file of the build is written, as each write would move it again.
    if (!BuildFileIO::SetFolderDate(destination, QDate::currentDate()))
        runner().SysLog("Unable to date the folder " + destination, miWarning);
    AddModuleFromVersionData(destination);
    return true;
}

struct TBuildRun {
    QString name;
    TNotePtr savedBible = -1;
    QStringList preexistingControlFiles;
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
    if (!t.CheckFlg)
        clearTarget(run.name);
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
    if (t.FormattingErrors <= kFormattingErrorLimit || t.BatchMode)
        BMToken::Tokenize();
    ErrorToleranceMode();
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
    return saveModule();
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
    using BibleFil::BibleCtl;
    if (!BibleCtl || !BibleCtl->FindModule(abbreviation))
        return false;
    const bool greek = BibleCtl->GetModuleCodePage() == CDPG_Greek;
    BibleCtl->EndAccess();
    return greek;
}

bool IsKyvGreekModule(TNoteType noteType, TNotePtr notePtr)
{
    using BibleFil::BibleCtl;
    if (!BibleCtl || !BibleCtl->FindModuleType(noteType, notePtr))
        return false;
    const bool greek = BibleCtl->GetModuleCodePage() == CDPG_Greek;
    BibleCtl->EndAccess();
    return greek;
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
        run.name = ExtractFilePrefix(SysTool::UnMakePath(t.Destination));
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
    if (!IsReadWriteAccess(t.Destination)) {
        t.SysLog("Do not have read/write access to the target directory " + t.Destination
                     + " Change access rights or move the directory."
                     + " \\Program Files cannot be used for a target directory for Vista and later Windows systems.",
                 miError);
        return false;
    }
    run.preexistingControlFiles = t.ControlFilesBeforeRun;
    try {
        run.result = buildStages(run);
    } catch (...) {
        cleanUp(run);
        throw;
    }
    cleanUp(run);
    LastBuildResult() = run.result;
    return run.result;
}

bool &LastBuildResult()
{
    static bool result = false;
    return result;
}

} // namespace BMBldMod
