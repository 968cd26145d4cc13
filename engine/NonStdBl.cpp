// Associated non-standard Bibles: the "~NonStdBible" module built from a note
// set's definition and the default Bible's compiled files.
#include "engine/NonStdBl.h"

#include "core/HookGroup.h"

#include "core/IOLibFolders.h"
#include "core/IOLibSignal.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/StrngLst.h"
#include "core/StrngLstFiles.h"
#include "core/WinSysFiles.h"
#include "core/WinSysLog.h"
#include "engine/BibleCtlSelection.h"
#include "engine/BibleDat.h"
#include "engine/BibleDatServices.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLVrsn.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace NonStdBl {

namespace {

const QString Unit = QStringLiteral("NonStdBl.CreateNonStdBible: ");

// The catalogue must exist before this is called, as the pointer is not tested.
TBibleCtl &Catalogue() { return *BibleFil::BibleCtl; }

QString WithDelimiter(const QString &path)
{
    // An empty path stays empty; adding a slash would turn it into the root folder.
    return path.isEmpty() || path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

bool IsNonStandardCode(TModuleCode code) { return code == mcNonStdBible || code == mcNonStdBibleText; }

// The compiled-module name of note set (NTS, NotePtr); empty when it is unknown.
QString CompiledNameOfSet(TNotePtr notePtr)
{
    // The set stays selected in the catalogue afterwards. The caller relies on that for its next
    // reads and restores the old selection itself.
    if (!Catalogue().FindModuleType(NTS, notePtr))
        return QString();
    return Services::CompilerQueries.UserCompiledModuleName(Catalogue().GetModuleAbr());
}

const QStringList &CopiedFiles()
{
    // XrefNdx.Dat must stay last. CreateNonStdBible copies in this order, stops at the first
    // failure, and takes the presence of that file as proof that the other five were copied.
    static const QStringList files = {QStringLiteral("Text.Dat"),   QStringLiteral("TextNdx.Dat"),
                                      QStringLiteral("TextOpt.Dat"), QStringLiteral("Tokens.Dat"),
                                      QStringLiteral("Xref.Dat"),    QStringLiteral("XrefNdx.Dat")};
    return files;
}

// A fresh open-module record is current while the version record is built,
// and registering the module reads that record; the module that was current
// comes back on every way out.
class TBuildRecord {
public:
    TBuildRecord()
    {
        // The current module must be pushed before MdsPtr is replaced, and the scope can start
        // only once the new record has a version to refer to.
        DLLCalls::MdsPtrPush();
        DLLVrsn::MdsPtr = DLLVrsn::MDSCreate(DLLVrsn::BuildSlot);
        current_.emplace(DLLVrsn::MdsPtr->Version.get());
    }
    ~TBuildRecord()
    {
        // Undone in reverse: the scope refers to the version inside the record, so it has to end
        // before the record is destroyed, and the former module is popped last.
        current_.reset();
        DLLVrsn::MDSDestroy(DLLVrsn::BuildSlot);
        DLLCalls::MdsPtrPop();
    }
    // A copy would destroy the build slot and pop the module stack a second time.
    TBuildRecord(const TBuildRecord &) = delete;
    TBuildRecord &operator=(const TBuildRecord &) = delete;
    TDBControl &Version() { return *DLLVrsn::MdsPtr->Version; }

private:
    std::optional<BibleDatServices::TCurrentVersionScope> current_;
};

// Steps a to c of a build, once the version record is parsed; the error
// list gets the reason of a failure.
bool SaveAndRegister(TDBControl &version, const QString &path, const QString &name, QStringList &errors)
{
    QString copyError;
    // The order matters: this step makes the folder that the version is saved into, and the
    // catalogue entry is then made from that folder. A failure ends the build but leaves behind
    // what the earlier steps wrote.
    if (!CreateNonStdBible(path, copyError)) {
        errors << Unit + QStringLiteral("Unable to create Associated Version for module: ") + name + QStringLiteral(" - ") +
                      copyError;
        return false;
    }
    if (!version.VersionSave(path)) {
        errors << Unit + QStringLiteral("Unable save Associated Version.Dat for: ") + name;
        return false;
    }
    if (!Catalogue().AddModuleFromVersionData(path)) {
        errors << Unit + QStringLiteral("Unable to add Associated Version for: ") + name;
        return false;
    }
    return true;
}

} // namespace

THooks &Hooks()
{
    // Created on first use, so code that runs during static initialisation can already reach it.
    static THooks hooks;
    return hooks;
}
namespace {
const Services::THookGroup HooksGroup([] { Hooks(); });
}

void ResetHooks() { Hooks().MakeVersion.Reset(); }

QString NonStdBibleFolder() { return WithDelimiter(KyvTypes::UDPath) + NonStdBibleAbr + QLatin1Char('/'); }

bool IsNonStandardBibleModule(const QString &moduleAbr)
{
    // Finding a module moves the catalogue's selection, so the caller's selection is kept for the
    // length of the query.
    const TKeptSelection kept(Catalogue());
    return Catalogue().FindActiveModule(moduleAbr) && IsNonStandardCode(Catalogue().GetModuleCode());
}

bool IsNonStandardBibleModule(TNoteType noteType, TNotePtr notePtr)
{
    const TKeptSelection kept(Catalogue());
    return Catalogue().FindModuleType(noteType, notePtr) && IsNonStandardCode(Catalogue().GetModuleCode());
}

bool IsAssociatedNonStdBibleExist(TNoteType noteType, TNotePtr notePtr)
{
    const TKeptSelection kept(Catalogue());
    if (!Catalogue().FindModuleType(noteType, notePtr))
        return false;
    // The name must be read before the next search moves the selection to the associated Bible.
    // There is one such Bible at a time and its title names the set it was built for, so a Bible
    // built for another set does not count.
    const QString name = Services::CompilerQueries.UserCompiledModuleName(Catalogue().GetModuleAbr());
    return Catalogue().FindActiveModule(NonStdBibleAbr) && Catalogue().GetModuleTitle() == name;
}

// Gives -1 for a module that is not non-standard. A Bible is its own answer, while a note set gets
// its associated Bible, which is built on demand if it is absent or belongs to another set.
TNotePtr GetAssociatedNonStandardBibleVersion(TNoteType noteType, TNotePtr notePtr)
{
    if (!IsNonStandardBibleModule(noteType, notePtr))
        return -1;
    if (noteType == VSN)
        return notePtr;
    if (noteType != NTS)
        return -1;
    if (!IsAssociatedNonStdBibleExist(noteType, notePtr)) {
        QString errText;
        if (!CreateAssociatedNonStdBible(notePtr, errText, NonStdBibleFolder()))
            IOLib::SignalContinue(errText);
    }
    const TKeptSelection kept(Catalogue());
    return Catalogue().FindActiveModule(NonStdBibleAbr) ? Catalogue().GetModuleNotePtr() : -1;
}

bool CreateAssociatedNonStdBible(TNotePtr notePtr, QString &errText, const QString &path)
{
    const TKeptSelection kept(Catalogue());
    if (!IsNonStandardBibleModule(NTS, notePtr)) {
        // The search is repeated because IsNonStandardBibleModule has put the old selection back.
        // It tells an unknown set from one of the wrong kind, and selects the latter so that its
        // abbreviation can go into the message.
        errText = Catalogue().FindModuleType(NTS, notePtr)
                      ? Unit + QStringLiteral("Not a NonStandard Bible") + Catalogue().GetModuleAbr()
                      : Unit + QStringLiteral("Invalid NotePtr: ") + QString::number(notePtr);
        return false;
    }
    // This call also selects the set, so it must precede the reading of the note control path on
    // the next line.
    const QString name = CompiledNameOfSet(notePtr);
    const QString definition = WithDelimiter(Catalogue().GetModuleNoteControlPath()) + name + QStringLiteral(".Def");
    TStringList *versionFile =
        StrngLst::TStringListCreate(QStringLiteral("NonStdBl.CreateNonStdBible: VersionFile:VersionFile"));
    TStringList *errorList =
        StrngLst::TStringListCreate(QStringLiteral("NonStdBl.CreateNonStdBible: SysLogErrorList:SysLogErrorList"));
    bool result = false;
    if (!QFileInfo::exists(definition) || !StrngLst::LoadFromFile(*versionFile, definition)) {
        errorList->Add(Unit + QStringLiteral("Version.Def File not found: ") + definition);
    } else if (!Hooks().MakeVersion.IsInstalled()) {
        errorList->Add(Unit + QStringLiteral("No module definition parser for: ") + name);
    } else {
        QStringList errors;
        QStringList lines = versionFile->ToQStringList();
        // Lives until the end of this branch, so the parser, the saving and the registration all
        // work on the same temporary version record.
        TBuildRecord record;
        TDBControl &version = record.Version();
        if (Hooks().MakeVersion(lines, version, errors)) {
            // These three values replace whatever the definition supplied. The title has to be the
            // set's compiled name, because IsAssociatedNonStdBibleExist compares against it, and
            // all three must be set before the version is saved.
            version.SetModuleAbr(NonStdBibleAbr);
            version.SetModuleCode(mcNonStdBible);
            version.SetModuleTitle(name);
            result = SaveAndRegister(version, path, name, errors);
        } else if (errors.isEmpty()) {
            errors << Unit + QStringLiteral("Invalid module definition: ") + definition;
        }
        errorList->AddStrings(errors);
    }
    // Just the first message is handed out. The parser may add messages and still succeed, so
    // success is told by the result, not by an empty errText.
    if (errorList->Count() > 0)
        errText = errorList->Strings(0);
    StrngLst::TStringListFreeAndNil(versionFile);
    StrngLst::TStringListFreeAndNil(errorList);
    return result;
}

bool CreateNonStdBible(const QString &path, QString &errText)
{
    const QString target = WithDelimiter(path);
    // With the last file of the copy in place the folder is taken as complete, and the default
    // Bible is not looked at. A change of default Bible therefore has no effect until the folder
    // has been deleted.
    if (QFileInfo::exists(target + QStringLiteral("XrefNdx.Dat")))
        return true;
    if (!IOLib::MakeDir(target)) {
        errText = QStringLiteral("cannot make the folder ") + target;
        return false;
    }
    const TKeptSelection kept(Catalogue());
    if (!Catalogue().FindModuleType(VSN, KyvTypes::CurrentBibleVersion)) {
        errText = QStringLiteral("the default Bible is not installed");
        return false;
    }
    const QString source = WithDelimiter(Catalogue().GetModulePath());
    for (const QString &file : CopiedFiles()) {
        // A failed copy leaves the earlier files behind. As XrefNdx.Dat is copied last, a later
        // call does not take the folder as complete and starts the copying again.
        if (!WinSys::FileCopy(source + file, target + file, false)) {
            errText = QStringLiteral("cannot copy ") + source + file + QStringLiteral(" to ") + target + file;
            return false;
        }
    }
    return true;
}

bool CreateNonStdBible(const QString &path)
{
    QString ignored;
    return CreateNonStdBible(path, ignored);
}

bool DeleteAssociatedNonStandardBibleModule()
{
    // The pointer is tested here instead of going through Catalogue(), so a call without a
    // catalogue just returns false.
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue || !catalogue->FindModule(NonStdBibleAbr))
        return false;
    // The path and handle must be read while the entry is selected, before it is deleted.
    const QString named = WithDelimiter(catalogue->GetModulePath());
    const TModuleHandle handle = catalogue->GetModuleHandle();
    // The module may be open (its files held by the file layer): close it,
    // keeping whatever other module is current.
    if (const TMdsPtr open = DLLVrsn::MDSGet(handle)) {
        const TMdsPtr current = DLLVrsn::MdsPtr;
        DLLVrsn::KyvCls(handle);
        // If the closed module was the current one, its pointer must not stay in use, so none is
        // current afterwards; otherwise the former current module is put back.
        DLLVrsn::MdsPtr = current == open ? nullptr : current;
    }
    catalogue->SetModuleHandle(handle);
    catalogue->DeleteEntry(handle);
    catalogue->EndAccess();
    // Only the folder the program made is removed: an entry naming any other
    // folder (a damaged or edited catalogue) must never cost a user's files.
    const QString own = NonStdBibleFolder();
    // Cleaning both paths stops a trailing slash or a doubled separator from counting as a
    // difference. A mismatch is logged, and the program's own folder is still removed below.
    if (QDir::cleanPath(named) != QDir::cleanPath(own))
        WinSys::StartupLog(QStringLiteral("NonStdBl.DeleteAssociatedNonStandardBibleModule: folder left in place <") +
                           named + QLatin1Char('>'));
    if (QFileInfo::exists(own))
        IOLib::DirectoryDeleteTree(own, true);
    // Success means that the folder is gone, which includes the case where it was never there.
    return !QFileInfo::exists(own);
}

void InstallServiceHooks()
{
    // The lambda drops the bool result, so callers through the service do not learn whether the
    // folder was removed.
    Services::NonStdBL.DeleteAssociatedNonStandardBibleModule.Set([] { DeleteAssociatedNonStandardBibleModule(); });
}

} // namespace NonStdBl
