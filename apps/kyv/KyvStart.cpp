/*
 * Brings the program up in a numbered order, runs its event loop and takes it down again.
 * ProgramEntry goes through InitialKYV and the instance check, and only when both let the run
 * continue does it have the caller make the main form. PShutdown undoes the start from the other
 * end: the form first, then the catalogue, then the units. It is reached through hooks, not from
 * ProgramEntry, and takes the existence of the catalogue as the sign that there is something to
 * close. The order of the calls is the substance here, so a step should be moved only with its
 * neighbours in mind.
 */
#include "apps/kyv/KyvStart.h"

#include "apps/kyv/KyvInstall.h"
#include "bookkeeping/BkRtns.h"
#include "compiler/CompileModule.h"
#include "core/CommonScreen.h"
#include "core/IOLibRecordFiles.h"
#include "core/Initial.h"
#include "core/KeyRtns.h"
#include "core/KyvTypes.h"
#include "core/MainForm.h"
#include "core/Msgs.h"
#include "core/Paths.h"
#include "core/Services.h"
#include "core/Shutdown.h"
#include "core/StrngLst.h"
#include "core/Strtstat.h"
#include "core/Tools.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "core/WinSysLog.h"
#include "core/debug.h"
#include "core/multinst.h"
#include "core/ui/RyMenus.h"
#include "engine/BibleFil.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLNotes.h"
#include "engine/HebrewVerseMapping.h"
#include "install/DirBkup.h"
#include "install/InstallServices.h"
#include "install/SetUp.h"
#include "install/Setup2.h"
#include "install/UserBackup.h"
#include "install/Wine.h"
#include "langtools/CCAT.h"
#include "langtools/MoveParsings.h"
#include "notes/Editrtns.h"
#include "notes/Spell.h"
#include "platform/Launcher.h"
#include "search/ui/Dctnry.h"
#include "shell/CSvr.h"
#include "shell/Configur.h"
#include "shell/DictLib.h"
#include "shell/Icons.h"
#include "shell/Startup.h"
#include "shell/ui/ResourceUi.h"
#include "textwin/Audio.h"
#include "textwin/MwpCntrl.h"
#include "textwin/ui/Clpbrd.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/poprtnsMenus.h"

#include <QCoreApplication>

namespace {

// Runs one step under its unit's routine name, so the recorded order shows
// it beside the steps that still go through a hook.
template <typename F>
void Step(const char *name, F &&routine)
{
    // Recorded before the routine runs, so a step that throws still stands in the record as the
    // last one begun. The name is a plain label and need not match the routine:
    // common.FinalizationCommon runs Common::ForgetWindowKindNames.
    Services::RecordCall(name);
    routine();
}

// The same for a step that answers a question.
template <typename F>
auto Ask(const char *name, F &&routine)
{
    // Only the question is recorded, not its answer; what follows in the record shows which way it
    // went.
    Services::RecordCall(name);
    return routine();
}

} // namespace

namespace Initial {

// Replacements for parts of the start. A seam left unset means the real routine or folder is used,
// so a caller must fill the seams before InitialKYV runs.
TStartSeams &StartSeams()
{
    // Made on the first call and kept for the whole run, so the reference handed out stays valid
    // and every caller changes the same object.
    static TStartSeams seams;
    return seams;
}

// Step 5 of InitialKYV. It runs before the catalogue (12) and the user configuration (15) are
// loaded, so a routine added here cannot count on either. Direct calls are wrapped in Step to be
// recorded; calls through Services are made as they are.
void InitialKyvRandom()
{
    Step("DpiAwaru.InitializationDpiAware", WinSys::InitializationDpiAware);
    Step("Audio.InitializationAudio", Audio::InitializationAudio);
    Step("CCAT.InitializationCCat", CCAT::InitializationCCat);
    Step("DirBkup.InitializationDirBkup", DirBkup::InitializationDirBkup);
    Services::DLLNotes.InitializationDLLNotes();
    Step("Editrtns.InitializationEditRtns", Editrtns::InitializationEditRtns);
    Services::TextWindows.InitializationFloat();
    Services::TextWindows.InitializationFloatExt();
    Step("HebrewVerseMapping.InitializationHebrewVerseMapping", HebrewVerseMapping::InitializationHebrewVerseMapping);
    Step("Configur.InitializationConfigur", Configur::InitializationConfigur);
    Services::Translation.InitializationLanguageTranslationTool();
    Step("MoveParsings.InitializationMoveParsings", MoveParsings::InitializationMoveParsings);
    Step("Msgs.InitializationMsgs", ::Msgs::InitializationMsgs);
    Step("MwpCntrl.InitializationMwpControl", MwpCntrl::InitializationMwpControl);
    Step("Paths.InitializationPaths", ::Paths::InitializationPaths);
    Step("Resource.InitializationResource", ResourceUi::InitializationResource);
    Step("RyMenus.InitializationRYMenus", ::RyMenus::InitializationRYMenus);
    Step("Spell.InitializationSpell", Spell::InitializationSpell);
    Step("Strtstat.InitializationStrtStat", ::Strtstat::InitializationStrtStat);
    Step("Tools.InitializationTools", ::Tools::InitializationTools);
    Services::Utils.InitializationUtils();
    Step("WinSys.InitializationWinSys", WinSys::InitializationWinSys);
}

// The last step of PShutdown. It is not a mirror of InitialKyvRandom: the units keep their own
// order instead of the reverse one, some of those started there have no entry here, and common,
// CSrv and debug, ended here, were started by InitialKYV itself in steps 18, 16 and 14.
void FinalizationKyvRandom()
{
    Step("Audio.FinalizationAudio", Audio::FinalizationAudio);
    Step("common.FinalizationCommon", Common::ForgetWindowKindNames);
    Step("CSrv.FinalizationCSvr", CSvr::FinalizationCSvr);
    Step("debug.FinalizationDebug", debug::FinalizationDebug);
    Step("DirBkup.FinalizationDirBkup", DirBkup::FinalizationDirBkup);
    Services::DLLNotes.FinalizationDLLNotes();
    Step("Editrtns.FinalizationEditRtns", Editrtns::FinalizationEditRtns);
    Services::TextWindows.FinalizationFloat();
    Services::TextWindows.FinalizationFloatExt();
    Step("MoveParsings.FinalizationMoveParsings", MoveParsings::FinalizationMoveParsings);
    Services::TextWindows.FinalizationMwpControl();
    Step("Paths.FinalizationPaths", ::Paths::FinalizationPaths);
    Step("RyMenus.FinalizationRYMenus", ::RyMenus::FinalizationRYMenus);
    Step("Spell.FinalizationSpell", Spell::FinalizationSpell);
    Step("Tools.FinalizationTools", ::Tools::FinalizationTools);
    Services::Utils.FinalizationUtils();
    Step("WinSys.FinalizationWinSys", WinSys::FinalizationWinSys);
}

// Two routines under the one recorded name of step 28, shared by InitialKYV and
// StartOverDataFolders so that both run the recovery straight after the directory backup is set
// up.
void InstallersStep()
{
    DirBkup::InitialDirectoryBackup();
    Installer::RecoverAtStart();
}

// Repeats only the parts of the start that depend on the user data folder, in the order InitialKYV
// has them: catalogue, configuration, installers. KyvTypes::UDPath must already name the folder
// wanted.
void StartOverDataFolders()
{
    // Step 12's last part: the user data folder's catalogue, its interrupted
    // saves put right first.
    BibleFil::FreeBibleCtl();
    // The old catalogue is released first, because this assignment overwrites the only pointer to
    // it used here. With an empty UDPath the new catalogue stays as constructed, with nothing
    // loaded.
    BibleFil::BibleCtl = new TBibleCtl;
    if (!KyvTypes::UDPath.isEmpty()) {
        TBibleCtl::ControlFileSaveRestore(KyvTypes::UDPath);
        BibleFil::BibleCtl->FileLoad(KyvTypes::UDPath);
    }
    Services::Shell.LoadUserConfiguration();                                      // 15
    Step("DirBkup.InitialDirectoryBackup", InstallersStep);                       // 28
    KyvInstall::RecoverToolsWork();          // before the main window
}

namespace {

// Answers step 17. The seam, when set, replaces the real check altogether and gets the same
// arguments.
bool PrerequisitesMet(const QString &discFolder)
{
    if (StartSeams().CheckPrerequisites)
        return StartSeams().CheckPrerequisites(discFolder, false);
    return Setup2::CheckPrerequisites(discFolder, false);
}

// True means that this run was an installation, which ends the start in step 39.
bool RunsAsInstaller() { return StartSeams().DoSetup ? StartSeams().DoSetup() : SetUp::DoSetup(); }

} // namespace

// The numbers at the right are the places in the start-up order. False means the run is over and
// no main form may be made: either the prerequisites failed at step 17, leaving steps 18 to 40
// undone, or the run was an installer's at step 39, leaving out only the audio. ProgramEntry
// returns 0 in both cases.
bool InitialKYV()
{
    Services::DLLCalls.ElapsedTime();                                             // 1
    SetApplicationTitle(QStringLiteral("Valdrune"));                              // 2
    Services::Application.Initialize();
    Step("StrngLst.InitialStrngLst", ::StrngLst::InitialStrngLst);                // 3
    Step("UniCode.InitialUnicodeTranslationTables", ::UniCode::InitialUnicodeTranslationTables); // 4
    Step("Initial.InitialKyvRandom", InitialKyvRandom);                           // 5
    Step("Initial.SetValidHotKeys", SetValidHotKeys);                             // 6
    Step("WinSys.InitialWinSys", ::WinSys::InitialWinSys);                        // 7
    Step("KyvTypes.InitialKYVTypes", KyvTypes::InitialKYVTypes);                  // 8
    Step("KyvTypes.SetDefaultFonts", [] { KyvTypes::SetDefaultFonts(uint32_t(-1)); }); // 9
    Services::BibleDat.InitialBibleDat();                                         // 10
    Step("IOLib.InitialIOLib", ::IOLib::InitialIOLib);                            // 11
    Services::BibleFil.InitialBibleCtl();                                         // 12
    // Must come before step 17, which reads CDPath. A seam that is set counts even when its folder
    // is empty: CDPath is then emptied and the prerequisites are not checked.
    if (StartSeams().DiscFolder)
        KyvTypes::CDPath = *StartSeams().DiscFolder;
    Step("KyvTypes.SetSystemPrivileges", KyvTypes::SetSystemPrivileges);          // 13
    Step("debug.InitializationDebug", debug::InitializationDebug);                // 14
    Services::Shell.LoadUserConfiguration();                                      // 15
    Step("CSrv.InitializationCSvr", CSvr::InitializationCSvr);                    // 16
    // With no disc folder the left side settles it, so the check is neither run nor recorded and
    // the start goes on.
    if (!KyvTypes::CDPath.isEmpty() &&
        !Ask("Setup2.CheckPrerequisites", [] { return PrerequisitesMet(KyvTypes::CDPath); })) // 17
        return false;
    Step("common.InitializationCommon", Common::ScreenRecorderActiveInitial);     // 18
    Step("Wine.InitialWine", [] { Wine::InitialWine(QStringLiteral("InitialKYV")); }); // 19
    Services::ShellLnk.InitialShellLnk();                                         // 20
    Step("clpbrd.InitialClpBrd", Clpbrd::InitialClpBrd);                          // 21
    Step("Startup.InitialStartUp", Startup::InitialStartUp);                      // 22
    Services::DLLInit.InitialDLLInit();                                           // 23
    Step("DLLNotes.InitialDLLNotes", ::DLLNotes::InitialDLLNotes);                // 24
    Services::DLLCrypt.InitialRandom();                                           // 25
    Step("KeyRtns.InitialKeyRtns", ::KeyRtns::InitialKeyRtns);                    // 26
    Step("Compile.InitialCompileModule", CompileModule::InitialCompileModule);    // 27
    Step("DirBkup.InitialDirectoryBackup", InstallersStep);                       // 28
    Step("poprtns.InitialPopRtns", poprtns::InitialPopRtns);                      // 29
    Services::TextWindows.InitialMwpCntrl();                                      // 30
    Step("DictLib.InitialDictLib", DictLib::InitialDictLib);                      // 31
    Services::SearchWindows.InitialGrkHeb();                                      // 32
    Services::Shell.InitialJaws(false);                                           // 33
    Services::TextWindows.InitialRichBox();                                       // 34
    Step("Icons.InitialIcons", Icons::InitialIcons);                              // 35
    Services::SearchWindows.InitialAnalyticalSymbols();                           // 36
    // Saved before it is loaded again. The other way round, the load would replace whatever the
    // steps since 15 had changed in memory before it reached the file.
    Services::Shell.SaveUserConfiguration();                                      // 37
    Services::Shell.LoadUserConfiguration();                                      // 38
    // Asked after the configuration is stored and read back, so an installer run has it as well.
    // The log line is written on this path only, not after a failed prerequisite.
    if (Ask("SetUp.DoSetup", RunsAsInstaller)) {                                  // 39
        WinSys::StartupLog(QStringLiteral("Phase 1 Initialisation Completed"));
        return false;
    }
    Services::TextWindows.InitialAudio(false, QStringLiteral("Initial.InitialKYV")); // 40
    return true;
}

// Returns 0 when the run ends before the main form, else the exit code of the event loop.
// CreateMainForm is called at most once.
int ProgramEntry(const std::function<void()> &CreateMainForm)
{
    Strtstat::ProgressFormBegin(cpProgramInitialisation);
    Strtstat::ProgressFormStatus(QStringLiteral("Program Unit Initialization Phase"));
    if (!InitialKYV())
        return 0;
    // True ends this run before any main form exists. FinalizeMultInst is called on this path too,
    // so each call of InitialMultInst is paired with one, whichever way it answers.
    if (multinst::InitialMultInst()) {
        multinst::FinalizeMultInst();
        return 0;
    }
    // The title from step 2 holds through the instance check; a run that ends there never takes
    // this longer one.
    SetApplicationTitle(QStringLiteral("Valdrune Unicode"));
    Services::Application.MainFormOnTaskBar();
    CreateMainForm();
    Strtstat::ProgressFormStatus(QStringLiteral("Program Configuration and Verification Phase"));
    // Blocks until the event loop is left. The instance check is finalized only afterwards, so it
    // stays in force for as long as the program handles events.
    const int code = QCoreApplication::exec();
    multinst::FinalizeMultInst();
    return code;
}

} // namespace Initial

namespace Shutdown {

namespace {

// Takes the form's contents down while the catalogue still exists; PShutdown saves and frees that
// afterwards.
void CloseMainForm(TMainForm &form)
{
    // First, so that no timer of the form fires while its windows and lists are being taken away.
    KillMainFormTimers();
    Step("UserBackup.ExecModuleBackups", UserBackup::ExecModuleBackups);
    Services::NotesEditor.CloseAllBasicEditors();
    Step("MdiCTL.SetActivateLock", [] { MdiCTL::SetActivateLock(false); });
    if (form.MdiLoaded) {
        // Cleared before the windows are closed: should closing them lead back here, this block is
        // skipped and the desktop is not saved a second time with windows missing.
        form.MdiLoaded = false;
        // The desktop is written only if it had been loaded, so a start broken off early does not
        // overwrite the saved one, and a read-only file is left alone. The windows are closed in
        // either case, after the save.
        if (form.EnvLoaded) {
            const QString desktop = Services::Shell.GetDeskTopPathAndFileName(form.DeskTopTitle);
            if (!Services::IOLibFiles.IsFileReadOnly(desktop))
                Services::Shell.EnvDeskTopSave(desktop, QStringLiteral("Shutdown.PShutDown"));
        }
        Services::TextWindows.MdiCloseAll(true);
    }
    if (form.DictionaryIndices) {
        Services::SearchWindows.UnloadDictionaries();
        ::StrngLst::TStringListFreeAndNil(form.DictionaryIndices);
    }
    form.FreeDictionaryForm();
    // The addresses of the members are listed, not their values, so the helper works on the form's
    // own pointers and not on copies.
    for (TStringList **list : {&form.CustomCascadeTypes, &form.SearchModules, &form.BookMarks, &form.MenuDisplayTitles,
                               &form.AssociatedBibleVersionErrors})
        ::StrngLst::TStringListFreeAndNil(*list);
    Services::TextWindows.MultiMediaClose();
    form.AutoSelectModules.clear();
    Step("FServer.CloseServerTransportLayer", CSvr::CloseServerTransportLayer);
    Step("Dctnry.FinalizationDctnry", Dctnry::FinalizationDctnry);
    // The form object is not deleted here. With the pointer null, a later PShutdown passes over
    // this function, and the timed hook check in KyvInstall stops rescheduling itself.
    MdiForm = nullptr;
}

// Ends the catalogue one of two ways: deleted with its files when a reconfiguration was asked for,
// otherwise saved. It is freed last, since the steps before work on it.
void SaveOrDeleteCatalogue()
{
    Services::NonStdBL.DeleteAssociatedNonStandardBibleModule();
    if (KyvTypes::ReconfigureOnShutDown) {
        Services::BibleFil.DeleteControlFile();
        Services::BibleFil.DeleteBibleCtlFiles();
        // The request is used up, so a later shutdown in the same process would save its catalogue
        // instead of deleting it.
        KyvTypes::ReconfigureOnShutDown = false;
    } else {
        Services::BibleFil.FileSave();
    }
    Services::BibleFil.FreeBibleCtl();
}

} // namespace

// Installed as the shutdown routine for both the main window's close and the installer's end.
// Without a catalogue it returns at once, and none of the finalizing below is done.
void PShutdown()
{
    if (!Services::BibleFil.BibleCtlExists())
        return;
    // An installer run gets here without a main form, because InitialKYV returned before one was
    // made; the rest of the shutdown still applies.
    if (MdiForm)
        CloseMainForm(*MdiForm);
    Step("KeyRtns.FinalizeKeyRtns", ::KeyRtns::FinalizeKeyRtns);
    KyvTypes::SearchVerseList.clear();
    KyvTypes::UserVerseList.clear();
    Services::DLLCalls.KyvEnd();
    Step("Application.HelpCommand(HELP_QUIT)", Platform::CloseHelpViewers);
    // Asked afresh, as closing the form and KyvEnd have run since the first test.
    if (Services::BibleFil.BibleCtlExists())
        SaveOrDeleteCatalogue();
    KyvTypes::AlternateVersions.clear();
    Step("Msgs.EndMessages", ::Msgs::EndMessages);
    Services::BibleDat.FinalBibleDat();
    Step("DictLib.FinalDictLib", DictLib::FinalDictLib);
    // The question is recorded every time, ResetBooks only when the client is open. It has to come
    // before VBCloseAll, which closes the files.
    if (Ask("BkRtns.ClientOpen", BkRtns::ClientOpen))
        Step("BkRtns.ResetBooks", [] { BkRtns::ResetBooks(QStringLiteral("Shutdown")); });
    Step("IOLib.VBCloseAll", ::IOLib::VBCloseAll);
    Step("IOLib.FinalIOLib", ::IOLib::FinalIOLib);
    Step("Strtstat.FinalStartupStatus", ::Strtstat::FinalStartupStatus);
    Step("clpbrd.FinalClpBrd", Clpbrd::FinalClpBrd);
    Services::TextWindows.FinalRichBox();
    Services::ShellLnk.FinalShellLnk();
    // Kept for last because it ends base units such as Paths, Tools and WinSys, which the steps
    // above may still call on.
    Step("Initial.FinalizationKyvRandom", Initial::FinalizationKyvRandom);
}

} // namespace Shutdown
