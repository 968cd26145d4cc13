#include "apps/kyv/KyvInstall.h"
#include "apps/kyv/KyvStart.h"
#include "core/HookGroup.h"

#include "accessories/AccessoriesInstall.h"
#include "bookkeeping/BookkeepingInstall.h"
#include "builders/BMBldNts.h"
#include "builders/BMTextChecks.h"
#include "builders/BuilderHooks.h"
#include "bookkeeping/ui/BookkeepingUiInstall.h"
#include "builders/BuildersInstall.h"
#include "compiler/CompilerTools.h"
#include "compiler/ui/CompilerDialogs.h"
#include "core/MainForm.h"
#include "core/Msgs.h"
#include "core/ui/GuiServices.h"
#include "core/WinSysLog.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLNotes.h"
#include "engine/NonStdBl.h"
#include "install/AutoLoad.h"
#include "install/PDASync.h"
#include "install/PocketPC.h"
#include "install/Restore.h"
#include "install/SetUp.h"
#include "install/Setup3.h"
#include "install/InstallServices.h"
#include "install/ui/InstallUiServices.h"
#include "install/ui/RestoreForm.h"
#include "langtools/Interlinear.h"
#include "langtools/LangtoolsInstall.h"
#include "langtools/ui/LangtoolsUiInstall.h"
#include "notes/AutoFmtNotation.h"
#include "notes/EditCheck.h"
#include "notes/ui/ImportNotes.h"
#include "notes/EditHooks.h"
#include "notes/Editrtns.h"
#include "notes/BldNotes.h"
#include "notes/In_Notes.h"
#include "notes/NoteSetDateStamp.h"
#include "notes/NotesInstall.h"
#include "notes/SmartMse.h"
#include "notes/Spell.h"
#include "notes/ui/NotesUiInstall.h"
#include "core/ui/StartupStatus.h"
#include "search/Analytical.h"
#include "search/AnalyticalSymbols.h"
#include "search/GrkHeb.h"
#include "search/GrkHebText.h"
#include "search/SearchInstall.h"
#include "search/ui/SearchUiInstall.h"
#include "shell/ui/DictionaryWindows.h"
#include "shell/CSvr.h"
#include "shell/Configur.h"
#include "shell/DictLib.h"
#include "shell/FServer.h"
#include "shell/MdiFormState.h"
#include "shell/Jaws.h"
#include "shell/Startup.h"
#include "shell/ui/DesktopWindows.h"
#include "shell/ui/PrinterSettings.h"
#include "shell/ui/Customise.h"
#include "shell/ui/Quorvel.h"
#include "shell/ui/ReconfigureUi.h"
#include "shell/ui/RemoteWindows.h"
#include "shell/ui/ResourceUi.h"
#include "shell/ui/StartupUi.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/Tiling.h"
#include "core/WinSysCalls.h"
#include "textwin/Audio.h"
#include "textwin/TextWinInstall.h"
#include "textwin/ui/TextWinUiInstall.h"
#include "translation/GoogleHTMLTranslateFormatter.h"
#include "translation/TranslationInstall.h"
#include "translation/ui/TranslationUiInstall.h"

#include "core/Services.h"
#include "engine/BibleDat.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLNotesRTF.h"
#include "compiler/BMCDSum.h"
#include "compiler/CompileModule.h"
#include "compiler/SysTool.h"
#include "core/StrngLst.h"
#include "core/WinSys.h"
#include "core/WinSysFiles.h"
#include "install/RestoreModuleFiles.h"
#include "shell/Desktop.h"
#include "shell/Resource.h"
#include "shell/ui/ShellUiInstall.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QTimer>

namespace KyvInstall {

namespace {

// The text windows' groups made on first use, read by the registry like the
// other folders' groups.
const Services::THookGroup AudioGroup([] { Audio::Hooks(); });
const Services::THookGroup MainFrameGroup([] { Tiling::MainFrame(); });

// The note-set builder asks the compile dialog and the notes reader; the
// builders do not reach the engine's note formatting or the dialog directly.
void InstallBuilderQueries()
{
    Services::CompileDialogQueries.IsDemoModule.Set(&CompileModule::IsDemoModule);
    // The builders cannot link the notes library's hooks the other way round.
    Services::NoteEditorChecks.IsVerseTextMarker.Set(&AutoFmt::IsVerseTextMarker);

    // The note checks and the builders' checks reach each other only here.
    Services::NoteEditorChecks.SetOrphanCheck.Set(
        [](quint8 state, const QString &line) { return quint8(EditCheck::SetOrphanCheck(state == 1, line) ? 1 : 0); });
    Services::NoteEditorChecks.Edit_FormCheckHyphens.Set(&EditCheck::Edit_FormCheckHyphens);
    Services::NoteEditorChecks.Edit_CheckForPeriodsForCommas.Set(
        [](const QString &line, QString &pair) { return Editrtns::Edit_CheckForPeriodsForCommas(line, pair) >= 0; });
    EditHooks::Hooks().DoGrammarCheck.Set(&BMTextChecks::DoGrammarCheck);
    EditHooks::Hooks().DoAnACheck.Set(&BMTextChecks::DoAnACheck);
    EditHooks::Hooks().NoteEditCheck.Set(&BMTextChecks::NoteEditCheck);
    Services::NoteContentChecks.FormatDeleteFootNoteIndexEntries.Set(
        [](TStringList &lines) { DLLNotes::FormatDeleteFootNoteIndexEntries(lines, QString()); });
    // The unique word lists ask the program's own request interpreter where a word occurs.
    Services::RequestInterpreter.ExecuteLocalRequest.Set([](const QString &request, QString &reply) {
        FServer::OpenServerLocal();
        const QString answer = FServer::ExecuteRemoteRequest(request);
        if (FServer::IsError(answer))
            return false;
        reply = FServer::DeleteStatusIndicator(answer).trimmed();
        return true;
    });
}

// Core's two test seams that start out on the core's own routines: the
// program installs them by name, so the registry shows them as its own.
void InstallCoreRoutines()
{
    Services::StrngLst.FinalStngLst.Set([] { ::StrngLst::FinalStngLst(); });
    Services::IOLibFiles.IsFileReadOnly.Set([](const QString &name) { return ::WinSys::IsFileReadOnly(name); });
}

} // namespace

void InstallServices()
{
    InstallCoreRoutines();
    GuiServices::InstallGuiServices();
    Msgs::InstallServiceHooks();
    Configur::InstallServiceHooks();
    // The compiler dates the folders of a module from its build date.
    BMCDSum::SetFileDirectoryDateFromStr.Set(&NoteSetDateStamp::SetFileDirectoryDateFromStr);
    // The note import knows error indicators as the translation tools write them.
    In_Notes::IsErrorInText.Set(&GoogleHTMLTranslateFormatter::IsErrorInText);
    // The note import asks before reading from a folder of second downloads.
    TImportNotes::Hooks().IsValidRestorePath.Set(&Restore::IsValidRestorePath);
    // The smart mouse move selects a Strong's number with its parsing code.
    SmartMse::Hooks().IsVerbParsing.Set(&Interlinear::IsVerbParsing);
    // Names reserved for installation modules are refused for new note sets.
    BldNotes::CreateHooks().IsInstallModule.Set(&Setup3::IsInstallModule);
    // A renamed note set follows in the desktops and the tool-bar links.
    BldNotes::RenameHooks().StageModuleNameInDesktops.Set(&Desktop::StageModuleNameInDesktops);
    BldNotes::RenameHooks().RenameModuleInButtons.Set([](const QString &oldName, const QString &newName) {
        for (TButtons &button : FServer::Detail::State().Buttons) {
            const qsizetype at = button.ButtonHypertext.indexOf(u' ' + oldName + u' ', 0, Qt::CaseInsensitive);
            if (at >= 0)
                button.ButtonHypertext.replace(at, oldName.size() + 2, u' ' + newName + u' ');
        }
    });
    // The Library page leaves out the device copy's own dictionary.
    Resource::Hooks().PPCDictionary.Set([] { return PDASync::PPCDictionary(); });
    // A Wayland session does not let a program place its top-level windows:
    // text windows live inside the main window there.
    Configur::SetLegacyMdiProbe([] { return QGuiApplication::platformName().startsWith(QStringLiteral("wayland")); });
    Configur::SetSystemScaleFactorProbe(&WinSys::SysGetScaleFactorForMonitor);
    BibleFil::InstallServiceHooks();
    DLLCalls::InstallServiceHooks();
    DLLNotes::InstallServiceHooks();
    NonStdBl::InstallServiceHooks();
    Installer::InstallServices();
    Installer::InstallUiServices();
    // The orderly shut-down is the program's: the main window's close and
    // the installer's end run it.
    Services::Program.Shutdown.Set(&Shutdown::PShutdown);
    SetUp::Hooks().Shutdown.Set(&Shutdown::PShutdown);
    StartupStatusUi::InstallView();
    TextWin::InstallServices();
    TextWin::InstallUiServices();
    Bookkeeping::InstallServices();
    Translation::InstallServices();
    Accessories::InstallServices();
    Search::InstallServices();
    Search::InstallUiServices();
    Notes::InstallServices();
    LangTools::InstallServices();
    Services::NoteContentChecks.MoveSymbolsToEndOfWord.Set(&AnalyticalSymbols::MoveSymbolsToEndOfWord);
    Services::NoteContentChecks.IsAnalytical.Set([](const QString &name) { return Analytical::IsAnalytical(name); });
    Services::NoteContentChecks.ConvertUnicodeToKyvGreekHebrew.Set([](const QString &line, const QString &location) {
        return GrkHeb::ConvertUnicodeToKyvGreekHebrew(line, location, true);
    });
    Services::NoteContentChecks.GreekAccentFormat.Set(&GrkHebText::GreekAccentFormat);
    Services::NoteContentChecks.GreekAccentUnformat.Set(&GrkHebText::GreekAccentUnformat);
    DesktopWindows::Install();
    PrinterSettings::Install();
    ReconfigureUi::Install();
    DictionaryWindows::Install();
    CompilerTools::InstallBuilders();
    CompilerDialogs::InstallUi();
    // After the compiler's dialogs: listings open in the notes editor.
    Notes::InstallUiServices();
    CompileModule::Hooks().GetRestoreCompilePath.Set(&Restore::GetRestoreCompilePath);
    SysTool::InstallServiceHooks();
    CompileModule::Hooks().IsInstallModule.Set(&Setup3::IsInstallModule);
    BMBldNts::RegisterNoteBuilder();
    Builders::InstallServices();
    FServer::InstallServiceHooks();
    CSvr::InstallServiceHooks();
    // The preferences write the network choice before they open the server,
    // which reads it from there.
    Customise::Hooks().OpenRequestServer.Set([](bool) { CSvr::OpenServerTransportLayer(); });
    Customise::Hooks().CloseRequestServer.Set(&CSvr::CloseSocketServer);
    Customise::Hooks().DeviceMenuCaption.Set(&PocketPC::GetMenuItemCaption);
    Jaws::InstallServiceHooks();
    Jaws::Probes().SystemScreenReader.Set(&QAccessible::isActive);
    Bookkeeping::InstallUiServices();
    Translation::InstallUiServices();
    LangTools::InstallUiServices();
    BibleDat::InstallServiceHooks();
    Shell::InstallUiServices();
    InstallBuilderQueries();
}

void InstallBeforeMainWindow()
{
    // The window mode the configuration read from the windowing system.
    MdiCTL::SetMdiApplication(Configur::UserConfiguration.OptLegacyMdiApplication);
    StartupUi::Install();
    RecoverToolsWork();
}

void RecoverToolsWork()
{
    Bookkeeping::RecoverInterruptedWork();
    Translation::RecoverInterruptedWork();
}

void InstallMainWindow(TMdiForm &Form)
{
    RemoteWindows::Install(Form);
    Startup::Ui().MenuTitleLoad.Set([&Form] { return Form.MenuTitleLoad(); });
}

void UninstallMainWindow() { RemoteWindows::Uninstall(); }

const QStringList &PlatformLimitHooks()
{
    static const QStringList names{
        QStringLiteral("Jaws.MoveIconFolderOverrides"),
        QStringLiteral("Jaws.TopLevelWindows"),
        QStringLiteral("Jaws.ProcessName"),
        QStringLiteral("Jaws.ApplicationDataFolder"),
        QStringLiteral("Setup2.FixOneDrivePathToPathOnComputer"),
        QStringLiteral("ShellLnk.InitialShellLnk"),
        QStringLiteral("ShellLnk.FinalShellLnk"),
    };
    return names;
}

QStringList HooksWithoutRoutine()
{
    QStringList names;
    for (const Services::THookState &hook : Services::HookStates())
        if (!hook.Installed && !PlatformLimitHooks().contains(hook.Name) && !names.contains(hook.Name))
            names << hook.Name;
    return names;
}

void CheckWiring()
{
    const QStringList missing = HooksWithoutRoutine();
    if (missing.isEmpty())
        return;
    for (const QString &name : missing)
        WinSys::StartupLog(QStringLiteral("Hook ") + name + QStringLiteral(" has no routine installed"));
    if (IsWiringFatal)
        qFatal("kyv: %d hooks have no routine installed: %s", int(missing.size()),
               qPrintable(missing.join(QStringLiteral(", "))));
}

bool IsDumpHooksAsked() { return Configur::IniRegistryRead(QString::fromLatin1(DumpHooksKey)).trimmed() == QLatin1String("1"); }

void DumpHookRegistry()
{
    for (const QString &line : Services::HookRegistryLines())
        WinSys::StartupLog(line);
}

void CheckHooksWhenShown()
{
    // The start-up installs hooks of its own while it runs: the registry is
    // read once the main window has finished its first showing.
    if (!MdiForm)
        return;
    if (!MdiForm->FormShowExitCompleted) {
        QTimer::singleShot(100, [] { CheckHooksWhenShown(); });
        return;
    }
    if (IsDumpHooksAsked())
        DumpHookRegistry();
    CheckWiring();
}

} // namespace KyvInstall
