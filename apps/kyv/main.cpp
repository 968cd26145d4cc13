// Kyv: the full study program.
//
// KYV_DIALOG_ANSWERS, when set, answers every dialog from a comma-separated
// list of buttons ("Yes,No,OK") instead of showing it: batch and automatic
// runs, and tests that drive two copies of the program.
#include "apps/kyv/DefaultLibrary.h"
#include "apps/kyv/KyvApplication.h"
#include "apps/kyv/ScriptedAnswers.h"
#include "apps/kyv/StartPassage.h"
#include "bookkeeping/BookkeepingInstall.h"
#include "builders/BMBldNts.h"
#include "builders/BuilderHooks.h"
#include "bookkeeping/ui/BkPrintFonts.h"
#include "compiler/CompilerTools.h"
#include "compiler/ui/CompilerDialogs.h"
#include "core/Initial.h"
#include "core/MainForm.h"
#include "core/Msgs.h"
#include "core/Strtstat.h"
#include "core/multinst.h"
#include "core/ui/GuiServices.h"
#include "core/WinSysLog.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLCallsSearch.h"
#include "engine/DLLNotes.h"
#include "engine/NonStdBl.h"
#include "install/AutoLoad.h"
#include "install/PDASync.h"
#include "install/PocketPC.h"
#include "install/Restore.h"
#include "install/InstallServices.h"
#include "install/ui/RestoreForm.h"
#include "core/ui/MessageDialog.h"
#include "core/ui/StartupStatus.h"
#include "platform/Dialogs.h"
#include "platform/Termination.h"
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
#include "core/WinSysCalls.h"
#include "textwin/Audio.h"
#include "textwin/TextWinInstall.h"
#include "textwin/ui/TextWinUiInstall.h"

#include <QAccessible>
#include <QGuiApplication>

#include <memory>

namespace {

// "/regserver" and "/unregserver" registered the automation server with the
// system elsewhere; here the object is offered on the session bus while the
// program runs, so an installer that still passes them is done at once.
bool IsRegistrationSwitch(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.compare(QLatin1String("/regserver"), Qt::CaseInsensitive) == 0 ||
            argument.compare(QLatin1String("/unregserver"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (IsRegistrationSwitch(argc, argv))
        return 0;
    TKyvApplication app(argc, argv);

    std::unique_ptr<Platform::TDialogService> dialogs;
    if (qEnvironmentVariableIsSet("KYV_DIALOG_ANSWERS"))
        dialogs = std::make_unique<TLoggedScriptedDialogs>(qEnvironmentVariable("KYV_DIALOG_ANSWERS"));
    else
        dialogs = std::make_unique<TMessageDialogService>();
    Platform::SetDialogService(dialogs.get());
    GuiServices::InstallGuiServices();
    Msgs::InstallServiceHooks();
    Configur::InstallServiceHooks();
    Services::RestoreQueries.IniRegistryWrite.Set(&Configur::IniRegistryWrite);
    Services::RestoreQueries.IsAudioBiblePresent.Set(&Audio::IsAudioBiblePresent);
    Services::RestoreQueries.BuildSystemDictionaryAndLibraryForModule.Set(&DictLib::BuildSystemDictionaryAndLibraryForModule);
    Services::RestoreQueries.ResourcesRefresh.Set(&ResourceUi::ResourcesRefresh);
    PDASync::DeviceQueries.BuildSystemDictionaryAndLibraryPDA.Set([](const QStringList &topics) {
        DictLib::BuildSystemDictionaryAndLibraryPDA(topics, PDASync::DeviceQueries.PPCDictionary(),
                                                    PDASync::DeviceQueries.PPCLibrary());
    });
    // A Wayland session does not let a program place its top-level windows:
    // text windows live inside the main window there.
    Configur::SetLegacyMdiProbe([] { return QGuiApplication::platformName().startsWith(QStringLiteral("wayland")); });
    Configur::SetSystemScaleFactorProbe(&WinSys::SysGetScaleFactorForMonitor);
    Services::Shell.InitialStartUp.Set(&Startup::InitialStartUp);
    BibleFil::InstallServiceHooks();
    DLLCalls::InstallServiceHooks();
    DLLNotes::InstallServiceHooks();
    DLLCallsSearch::InstallHooks();
    NonStdBl::InstallServiceHooks();
    Strtstat::InstallServiceHooks();
    AutoLoad::InstallServiceHooks();
    PDASync::InstallServiceHooks();
    RestoreForm::InstallServiceHooks();
    StartupStatusUi::InstallView();
    TextWin::InstallServices();
    TextWin::InstallUiServices();
    Bookkeeping::InstallServices();
    Search::InstallServices();
    Search::InstallUiServices();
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
    CompileModule::Hooks().IniRegistryWrite.Set(&Configur::IniRegistryWrite);
    CompileModule::Hooks().GetRestoreCompilePath.Set(&Restore::GetRestoreCompilePath);
    BMBldNts::RegisterNoteBuilder();
    FServer::InstallServiceHooks();
    CSvr::InstallServiceHooks();
    // The preferences write the network choice before they open the server,
    // which reads it from there.
    Customise::Hooks().OpenRequestServer.Set([](bool) { CSvr::OpenServerTransportLayer(); });
    Customise::Hooks().CloseRequestServer.Set(&CSvr::CloseSocketServer);
    Customise::Hooks().DeviceMenuCaption.Set(&PocketPC::GetMenuItemCaption);
    Jaws::InstallServiceHooks();
    Jaws::Probes().SystemScreenReader = [] { return QAccessible::isActive(); };
    BkPrintFonts::InstallMeasuredFontEntries();

    std::unique_ptr<TMdiForm> mainForm;
    Platform::InstallTerminationHandler([&mainForm] {
        if (mainForm && mainForm->isVisible())
            mainForm->close();
        else
            QCoreApplication::quit();
    });

    const int code = Initial::ProgramEntry([&mainForm] {
        DefaultLibrary::EnsureKingJamesBible();
        // The window mode the configuration read from the windowing system.
        MdiCTL::SetMdiApplication(Configur::UserConfiguration.OptLegacyMdiApplication);
        StartupUi::Install();
        mainForm = std::make_unique<TMdiForm>();
        RemoteWindows::Install(*mainForm);
        QObject::connect(mainForm.get(), &TMdiForm::Closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        StartPassage::OpenWhenShown();
    });

    RemoteWindows::Uninstall();
    mainForm.reset();
    multinst::ReleaseInstance();
    Platform::SetDialogService(nullptr);
    return code;
}
