#include "compiler/CompileModule.h"
#include "core/HookGroup.h"

#include "compiler/BuildServices.h"
#include "compiler/SysTool.h"
#include "compiler/UsrTools.h"
#include "core/CommonNoteSets.h"
#include "core/IOLibFolders.h"
#include "core/KyvTypes.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/SafeSave.h"
#include "core/SafeSaveJournal.h"
#include "core/WinSys.h"
#include "engine/BibleDat.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/NonStdBl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace CompileModule {

namespace {

constexpr TNoteType kKindTypes[] = {GRK, HEB, TPC, NTS};

QString debugFile(const char *name) { return BuildServices::DebugPathAndFileName(QString::fromLatin1(name)); }

QString folderWithSeparator(const QString &folder)
{
    return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

// A ".Def" that must exist before a run: found whatever the letter case.
QString existingDefinition(const QString &path) { return BuildServices::ResolveFileName(path); }

} // namespace

bool ParseCompileOptions(const QString &text, TModuleOptions &options)
{
    if (text.trimmed().isEmpty())
        return false;
    const QStringList tokens = text.split(u' ', Qt::SkipEmptyParts);
    const auto flag = [&tokens](int i) { return i < tokens.size() && BibleFil::StrToBool(tokens.at(i)); };
    options.CheckBlanks = flag(0);
    options.CheckAns = flag(1);
    options.CheckGrammarErrors = flag(2);
    options.AllowImbeddedBrackets = flag(3);
    options.CheckOrphans = flag(4);
    options.CheckStrict = flag(5);
    return true;
}

QString FormatCompileOptions(const TModuleOptions &o)
{
    QStringList flags;
    for (bool on : {o.CheckBlanks, o.CheckAns, o.CheckGrammarErrors, o.AllowImbeddedBrackets, o.CheckOrphans,
                    o.CheckStrict})
        flags << (on ? QStringLiteral("1") : QStringLiteral("0"));
    return flags.join(u' ');
}

TRememberedSettings &Remembered()
{
    static TRememberedSettings settings;
    return settings;
}

void InitialCompileModule() { Remembered().Remembered = false; }

bool IsDemoModule() { return Remembered().DemoModule; }

QString UserCompiledModuleName(const QString &name)
{
    return Common::IsUserCompiledTextModuleName(name) ? name.mid(1) : name;
}

QString NewModuleBase()
{
    // A user who cannot write the shared data folder (another user's
    // installation) keeps new modules among his own data.
    if (KyvTypes::SDPath.isEmpty() || !WinSys::IsReadWriteAccess(KyvTypes::SDPath, true))
        return KyvTypes::UDPath;
    return KyvTypes::SDPath;
}

THooks::THooks()
    : GetRestoreCompilePath("Restore.GetRestoreCompilePath",
                            [](const QString &, const QString &, const QString &defaultPath, const QStringList &,
                               const QStringList &) { return defaultPath; }),
      PreferencesEnglishGrammarCheck("TMdiForm.PreferencesEnglishGrammarCheck", [] { return true; })
{
}

THooks &Hooks()
{
    static THooks hooks;
    return hooks;
}
const Services::THookGroup HooksGroup([] { Hooks(); });

void ResetHooks()
{
    THooks &h = Hooks();
    for (Services::THookBase *hook :
         std::initializer_list<Services::THookBase *>{&h.EditFile, &h.LoadUserIgnoreList, &h.IsInstallModule,
                                                     &h.GetRestoreCompilePath,
                                                     &h.IsShutDownPending, &h.ShutDownProgram,
                                                     &h.PreferencesEnglishGrammarCheck})
        hook->Reset();
}

void InstallHooks()
{
    Services::CompilerQueries.UserCompiledModuleName.Set(&UserCompiledModuleName);
}

// ---------------------------------------------------------------- runner host

THeadlessRunnerHost::~THeadlessRunnerHost() { FreeRunner(); }

TSystemTools &THeadlessRunnerHost::NewRunner()
{
    FreeRunner();
    m_runner = new TSystemTools;
    return *m_runner;
}

void THeadlessRunnerHost::FormInit(TProgram action, TNotePtr associatedBible)
{
    m_runner->FormInit(action, associatedBible, true);
}

void THeadlessRunnerHost::ShowRunner()
{
    // An auto-run window presses OK once it is shown, and closes after the run.
    m_runner->CmdOKClick();
}

void THeadlessRunnerHost::FreeRunner()
{
    delete m_runner;
    m_runner = nullptr;
}

// ---------------------------------------------------------------- kept aside

TKeptAside::TKeptAside(const QString &path) : m_path(path)
{
    const QString existing = existingDefinition(path);
    if (!QFileInfo(existing).isFile())
        return;
    m_path = existing;
    // The start reads the journal in the user data folder wherever the
    // source folder lies.
    m_set = std::make_unique<SafeSave::TFileSet>(KyvTypes::UDPath);
    m_set->AddAside(existing);
    m_ok = m_set->Commit();
    if (!m_ok)
        m_set.reset();
}

TKeptAside::~TKeptAside()
{
    if (!m_ok)
        return;
    const QString written = existingDefinition(m_path);
    if (!m_set) {
        // The user keeps no definition of this name: the one the dialog
        // wrote for the run goes.
        if (QFileInfo(written).isFile())
            QFile::remove(written);
        return;
    }
    // The user's file comes back over the one the dialog wrote; one the
    // dialog wrote in another letter case goes.
    if (written != m_path && QFileInfo(written).isFile())
        QFile::remove(written);
    m_set->Undo();
}

// ---------------------------------------------------------------- the list

QStringList EligibleModules()
{
    QStringList items;
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return items;
    for (TNoteType type : kKindTypes) {
        for (TNotePtr ptr = 0; catalogue->FindModuleType(type, ptr); ++ptr) {
            const QString abbr = catalogue->GetModuleAbr();
            const bool listed = catalogue->GetModuleDBCode() == dbText && catalogue->GetModuleSelected()
                && abbr.compare(QLatin1String("SysLib"), Qt::CaseInsensitive) != 0
                && abbr.compare(QLatin1String("SysDct"), Qt::CaseInsensitive) != 0;
            catalogue->EndAccess();
            if (listed)
                items << catalogue->Title(type, ptr);
        }
        catalogue->EndAccess();
    }
    std::sort(items.begin(), items.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return items;
}

// ---------------------------------------------------------------- the series

QString TCompileSeries::DeveloperSourceFolder()
{
    return folderWithSeparator(Services::ShellQueries.IniRegistryRead(QStringLiteral("DeveloperSourceFolder")).trimmed());
}

bool TCompileSeries::Run(const QStringList &abbreviations)
{
    for (const char *name : {"Tools.Txt", "Tools.Err", "Tools.Log"})
        QFile::remove(debugFile(name));
    bool stopped = false;
    for (const QString &abbreviation : abbreviations) {
        if (ProcessModule(abbreviation) == TModuleResult::Stop) {
            stopped = true;
            break;
        }
    }
    const QString errors = debugFile("Tools.Err"), listing = debugFile("Tools.Txt");
    if (QFileInfo(errors).isFile() && QFile::rename(errors, listing)) {
        QString module;
        if (BibleFil::BibleCtl && BibleFil::BibleCtl->ValidHeader())
            module = BibleFil::BibleCtl->GetModuleAbr();
        Hooks().EditFile(listing, module);
    } else if (Hooks().IsShutDownPending()) {
        Hooks().ShutDownProgram();
    }
    if (m_settings.Action == acCompile)
        Services::ShellQueries.BuildSystemDictionaryAndLibrary();
    return !stopped;
}

TModuleResult TCompileSeries::ProcessModule(const QString &abbreviation)
{
    using BibleFil::BibleCtl;
    const QString &a = abbreviation;
    Hooks().LoadUserIgnoreList(a);
    const QString n = UserCompiledModuleName(a);
    // A set without the "_" mark ("Notes") would give the module its own
    // name: the module would take the set's entry in the catalogue, and the
    // set could be neither edited nor compiled again.
    if (m_settings.Action == acCompile && n.compare(a, Qt::CaseInsensitive) == 0) {
        BuildServices::MessageBox("The note set " + a + " cannot be compiled under its own name: its module would "
                                      "replace the set in the list of modules. Copy the set to one whose name begins "
                                      "with \"_\" (such as _My" + a + ") and compile that one.",
                                  QStringLiteral("Compile"), false);
        return TModuleResult::Next;
    }
    // The module's name may already be a note set of the user's (one made
    // before under the name without "_", as the message above suggests): its
    // module would take that set's entry, and the set would drop out of the
    // list. A module compiled before under the name is replaced as usual.
    if (m_settings.Action == acCompile) {
        bool isSet = false;
        if (const BibleFil::TModuleLookup entry(n, BibleFil::TModuleLookup::AnyEntry); entry)
            isSet = entry->GetModuleDBCode() == dbText;
        if (isSet) {
            BuildServices::MessageBox("The note set " + a + " would be compiled into the module " + n +
                                          ", but " + n + " is the name of another note set: its entry would be "
                                          "replaced and the set dropped from the list of modules. Rename one of "
                                          "the two sets and compile again.",
                                      QStringLiteral("Compile"), false);
            return TModuleResult::Next;
        }
    }
    if (Hooks().IsInstallModule(n)) {
        Msgs::ErrMsgRtn(Msgs::ErrorInvalidNoteName, n);
        return TModuleResult::Next;
    }
    if (!BibleCtl || !BibleCtl->FindModule(a))
        return TModuleResult::Next;
    BibleCtl->SetModuleSelected(true);
    const TNoteType noteType = BibleCtl->GetModuleNoteType();
    const TNotePtr notePtr = BibleCtl->GetModuleNotePtr();
    const QString controlFile = BibleCtl->GetModuleNoteControlFile(noteType);
    const QString controlFolder = BibleCtl->GetModuleNoteControlPath();
    const QString modulePath = BibleCtl->GetModulePath();

    // The control data; a file that does not load gives empty texts and is
    // never rewritten below.
    TNoteControl control;
    BibleFil::InitNotesCtl(control);
    const bool loaded = BibleFil::LoadNotesCtl(BuildServices::ResolveFileName(controlFile), control);
    UsrTools::TDefFileOptions def;
    if (loaded) {
        def.Author = control.Author;
        def.CopyrightHolder = control.CopyrightHolder;
        def.CreationDatePlace = control.CreationDatePlace;
        def.Creator = control.Creator;
        def.Categories = BibleDat::ConvertToExternalCategories(control.Categories, a);
        def.SmartScrolling = control.SmartScrolling;
        if (control.NoteType == TPC && def.Categories.trimmed().isEmpty()) {
            Msgs::ErrMsgRtn(Msgs::ErrorCategoriesNotSpecified, a);
            return TModuleResult::Next;
        }
        if (control.NoteType == TPC && m_settings.Action == acCompile)
            Services::ShellQueries.IniRegistryWrite(QStringLiteral("RebuildSystemLibrary"), QStringLiteral("1"));
    }
    if (noteType == TPC) {
        if (def.Author.trimmed().isEmpty()) {
            Msgs::ErrMsgRtn(Msgs::ErrorAuthorNotSpecified, a);
            return TModuleResult::Next;
        }
        if (def.Categories.trimmed().isEmpty()) {
            Msgs::ErrMsgRtn(Msgs::ErrorCategoriesNotSpecified, a);
            return TModuleResult::Next;
        }
    }

    const QString source = folderWithSeparator(QFileInfo(modulePath).path());
    if (NonStdBl::IsNonStandardBibleModule(a)) {
        m_settings.CreateControlFile = false;
        QFile from(BuildServices::ResolveFileName(controlFolder + n + ".Def"));
        if (from.open(QIODevice::ReadOnly))
            SafeSave::ReplaceFile(source + n + ".Def", from.readAll());
    }
    bool isDefault = true;
    const TNotePtr bible = DLLCalls::GetAssociatedBibleVersion(noteType, notePtr, isDefault);
    if (bible < 0) {
        Msgs::ErrMsgRtn(Msgs::ErrorAssociatedBibleNotSpecified, a);
        return TModuleResult::Next;
    }
    TModuleOptions &options = m_settings.Options;
    if (control.Language != lcEnglish) {
        options.CheckAns = false;
        options.CheckGrammarErrors = false;
    }

    const QString definition = source + n + ".Def";
    // Create Control File is a developer's box: anyone else never sees it,
    // and a set of theirs without a definition would never compile. Its
    // definition is written from the set's control file as the box would,
    // and goes again after the run; one the user keeps is used as it is.
    const bool ownDefinition = QFileInfo(existingDefinition(definition)).isFile();
    const bool writeDefinition = m_settings.CreateControlFile || (!BuildServices::Userlevel(1) && !ownDefinition);
    std::unique_ptr<TKeptAside> kept;
    if (writeDefinition) {
        kept = std::make_unique<TKeptAside>(definition);
        def.BlankLines = options.CheckBlanks;
        def.CheckAns = options.CheckAns;
        def.CheckGrammar = options.CheckGrammarErrors;
        def.CheckOrphans = options.CheckOrphans;
        def.ImbeddedBrackets = options.AllowImbeddedBrackets;
        def.CheckStrict = options.CheckStrict && m_settings.Action == acCheck;
        // A definition the user keeps under that name is never written over.
        if (kept->Ok())
            UsrTools::BuildDefFile(a, n, source, def);
    }
    if (!QFileInfo(existingDefinition(definition)).isFile()) {
        Msgs::ErrMsgRtn(Msgs::ErrorMissingNoteControlFile, a + " (" + definition + ")");
        return TModuleResult::Stop;
    }

    const QString optionsText = FormatCompileOptions(options);
    if (loaded && optionsText != control.CompileOptions) {
        control.CompileOptions = optionsText;
        BibleFil::SaveNotesCtl(BuildServices::ResolveFileName(controlFile), control);
    }

    QString destination;
    if (BibleCtl->FindActiveModule(n)) {
        destination = folderWithSeparator(QFileInfo(BibleCtl->GetModulePath()).absoluteFilePath());
        BibleCtl->EndAccess();
    } else {
        QString base = NewModuleBase();
        const QString developerTree = DeveloperSourceFolder();
        if (BuildServices::Userlevel(1) && m_settings.Action == acCompile && !developerTree.isEmpty()
            && source.startsWith(developerTree, Qt::CaseInsensitive))
            base = Hooks().GetRestoreCompilePath(
                QStringLiteral("Compile"), n, base,
                {QStringLiteral("KYV Approved Modules"), QStringLiteral("User Supplied Modules"),
                 QStringLiteral("KYV Greek/Hebrew/Misc. Modules"), QStringLiteral("KYV Tribal and Other Modules")},
                {KyvTypes::CDPath + "Bible", KyvTypes::CDPath + "BibleUsr", KyvTypes::CDPath + "BibleMsc",
                 KyvTypes::CDPath + "BibleTbl"});
        destination = folderWithSeparator(base) + n + u'/';
    }
    // A folder made for this compile goes again when the compile leaves it
    // empty (it stopped before a module was made); one that was there stays.
    const bool madeDestination = m_settings.Action == acCompile && !QFileInfo::exists(destination);
    if (m_settings.Action == acCompile && !IOLib::MakeDir(destination)) {
        Msgs::ErrMsgRtn(Msgs::ErrorCreateDirectory, destination);
        return TModuleResult::Stop;
    }

    TSystemTools &runner = m_host.NewRunner();
    runner.SysLog("Processing Module: " + a, miBoth);
    m_host.FormInit(m_settings.Action == acCheck ? TProgram::pgCheckNotes : TProgram::pgCompileNotes, bible);
    // Lines between FormInit and the showing go to the files only: the log
    // view lets events through, and a shown auto-run runner starts at once.
    const auto fileLog = [&runner](const QString &text, TToolsMessageType kind) {
        runner.SysLogWrite(SysTool::LogTime() + " " + text, kind);
    };
    // A control file that is there but does not load is left as it is; the
    // listing of the series says so.
    if (!loaded && QFileInfo::exists(BuildServices::ResolveFileName(controlFile)))
        fileLog("Note control file not loaded, options not saved: " + controlFile, miError);
    runner.SourcePathText = source;
    runner.DestinationPathText = destination;
    runner.ControlParmsText = n;
    runner.ControlPathText = source;
    runner.AutoMode = true;
    if (m_settings.ForceCompile || runner.IsModuleToBeCompiled(a)) {
        m_host.ShowRunner();
    } else {
        runner.ForceCloseFlg = true;
        fileLog("Module " + a + " not compiled. Already updated.", miBoth);
    }
    m_host.FreeRunner();
    if (madeDestination)
        QDir().rmdir(destination);

    if (m_settings.Action == acCompile) {
        QFile::remove(BuildServices::UserDataFolder() + "AutoEdit.Lst");
        if (BibleCtl->FindActiveModule(n))
            BibleCtl->SetModuleSelected(true);
    }
    BibleCtl->FindModule(a);
    // The generated definition goes with `kept`; a user's own comes back.
    return TModuleResult::Next;
}

} // namespace CompileModule
