#include "shell/ui/ShellUiInstall.h"

#include "compiler/BmCS2Source.h"
#include "compiler/CompileModule.h"
#include "compiler/ConversionTools.h"
#include "core/CommonDocuments.h"
#include "core/CommonScreen.h"
#include "core/MainForm.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/WinSysLog.h"
#include "engine/CommonModuleQueries.h"
#include "shell/DesktopLoad.h"
#include "shell/ModuleDiscovery.h"
#include "shell/ui/Devotionals.h"
#include "shell/DesktopFile.h"
#include "shell/Startup.h"
#include "shell/ui/Customise.h"
#include "shell/ui/ResourceUi.h"
#include "shell/ui/SelectTool.h"
#include "shell/ui/SysInfo.h"
#include "shell/ui/Tutorial.h"
#include "shell/ui/WindowMenu.h"
#include "platform/Launcher.h"
#include "shell/ui/ToolsCommands.h"
#include "shell/DesktopState.h"
#include "shell/FServer.h"
#include "shell/Icons.h"
#include "shell/MdiFormState.h"
#include "shell/ShellCommands.h"
#include "shell/ui/About.h"
#include "shell/ui/IconsUi.h"
#include "shell/ui/Quorvel.h"
#include "textwin/Audio.h"
#include "textwin/TextWinServices.h"
#include "textwin/ui/MdiChildHooks.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/MdicformCommands.h"
#include "textwin/ui/MdicformPopup.h"
#include "textwin/ui/MdicformToolBar.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QPixmap>
#include <QPrinterInfo>

namespace Shell {

namespace {

TMdiFormState *State() { return dynamic_cast<TMdiFormState *>(MdiForm); }

// The main window's icon size; medium until there is a window.
int IconSize()
{
    const TMdiFormState *state = State();
    return state ? state->IconSize : 24;
}

void InstallFrameQueries()
{
    auto &shell = Services::ShellQueries;
    shell.SearchUserVerseList.Set([] { return State() && State()->SearchUserVerseList; });
    shell.AutoFormatVerseStyleToEnglish.Set([] { return State() ? State()->AutoFormatVerseStyleToEnglish : 0; });
    Services::Common.VerseStyle.Set([] {
        const int style = State() ? State()->AutoFormatVerseStyleToEnglish : 0;
        return style == vsFrench || style == vsGerman ? static_cast<TVerseStyle>(style) : vsEnglish;
    });
    shell.NotePtrToStr.Set(&DesktopState::NotePtrToStr);
    // Window titles, verse headings and note captions write references in
    // the formats the user chose (Customise's preferences, the desktop);
    // before there is a main window, in the formats a new one starts with.
    Common::ModuleQueryHooks().MenuBookNames.Set([] { return State() ? State()->MenuBookNames : fmXrefLong; });
    Common::ModuleQueryHooks().MenuCaptions.Set([] { return State() ? State()->MenuCaptions : fmXref; });
    shell.MainWindowRunNumber.Set([] { return State() ? int(State()->RunNumber) : -1; });
    shell.GetScreenCharacteristicsValues.Set([](int width) {
        QString text;
        About::GetScreenCharacteristicsValues(width, text);
        return text;
    });
}

// The text windows' tool bars take their pictures and sizes from the main
// window's icon choice.
void InstallTextWindowToolBars()
{
    MdicformToolBar::TToolBarHooks &bars = MdicformToolBar::ToolBarHooks;
    bars.Metrics.Set([] {
        const int size = IconSize();
        MdicformToolBar::TToolBarMetrics metrics;
        metrics.LargeIcons = Icons::IsLargeToolBarIcons(size);
        metrics.ButtonHeight = Icons::SubToolBarCmdButtonHeight(size);
        metrics.SpacingWidth = Icons::ToolBarIconSpacingWidth(Icons::DefaultSubIconSize(size));
        return metrics;
    });
    bars.LoadChildFormToolbarIcon.Set(
        [](QPixmap &picture, int number) { return IconsUi::LoadChildFormToolbarIcon(picture, number, IconSize()); });
    bars.ReadCurrentVerseCaption.Set([]() -> QString {
        const auto *form = dynamic_cast<TMdiForm *>(MdiForm);
        const QAction *item = form ? form->MenuItem(miAudioReadCurrentVerse) : nullptr;
        return item ? item->text() : MdicformToolBar::ToolBarHooks.ReadCurrentVerseCaption.StandIn()();
    });
}

// The text windows ask the main window's switches and commands.
void InstallTextWindowQueries()
{
    MdiChildHooks::Display.MultiDataBaseSearch.Set([] { return State() && State()->MultiDataBaseSearch; });
    MdicformPopup::Queries.PowerUser.Set([] { return State() && State()->PowerUser; });
    // Read when a text box draws or builds its text, so Customise's choices
    // reach the windows without being copied anywhere.
    TextWin::Services().LargeToolBarIcons.Set([] { return Icons::IsLargeToolBarIcons(IconSize()); });
    TextWin::Services().ReverseHebrewTextFlg.Set([] { return State() && State()->ReverseHebrewTextFlg; });
    MdicformPopup::Queries.IsAudioItem.Set([](TMdiChild *child) { return child && Audio::IsAudioItem(child->NoteType); });
    MdicformCommands::Hooks.LibraryIndicies.Set([] { ShellCommands::Handler(miLibraryIndicies)(nullptr); });
    Services::ShellQueries.NoteTypeToStr.Set(&DesktopFile::NoteTypeToStr);
    Services::ShellQueries.StrToNoteType.Set(&DesktopFile::StrToNoteType);
}

void InstallToolRunnerRoutines()
{
    ConversionTools::TCustomRoutines &custom = ConversionTools::CustomRoutines();
    custom.CheckServer.Set(&FServer::CheckServer);
    custom.CheckServerEx.Set(&FServer::CheckServerEx);
    custom.AddStackTraceToSourceProject.Set([] { BmCS2Source::AddStackTraceToSourceProject(); });
    CompileModule::Hooks().ShutDownProgram.Set(&Common::ShutDownProgram);
    CompileModule::Hooks().IsShutDownPending.Set(&Common::IsShutDownPending);
}

// While a verse plays the pointer is the busy one and File > Exit is
// disabled, so the program is not ended under the player.
void ShowAudioBusy(bool busy)
{
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    auto *form = dynamic_cast<TMdiForm *>(MdiForm);
    if (QAction *exit = form ? form->MenuItem(miFileExit) : nullptr)
        exit->setEnabled(!busy);
}

// The main window's own steps and the routines of the shell's test seams.
void InstallFrameRoutines()
{
    Audio::Hooks().SetBusy.Set(&ShowAudioBusy);
    MdiChildHooks::Arrange.ResourcesFormResize.Set([](TMdiChild *) { ResourceUi::ResourceResize(); });
    Services::ShellQueries.WinInit.Set([] { Startup::WinInit(); });
    ShellCommands::Handler(0).Set([](QObject *sender) {
        WinSys::StartupLog(QStringLiteral("TMdiForm.UndefinedCommandClick <") +
                           (sender ? sender->objectName() : QString()) + QLatin1Char('>'));
    });

    Customise::THooks &customise = Customise::Hooks();
    customise.Printers.Set(&QPrinterInfo::availablePrinterNames);
    customise.DefaultPrinter.Set(&QPrinterInfo::defaultPrinterName);
    ToolsCommands::Hooks().OpenAddress.Set(&Common::LinkToWindowsExplorer);
}

// The clock and the mounted volumes the desktops, the devotionals and the
// module scan read (tests set them to fixed days and scratch volumes).
void InstallClockAndVolumes()
{
    DesktopLoad::Hooks().Today.Set(&QDate::currentDate);
    Devotionals::Hooks().Today.Set(&QDate::currentDate);
    ModuleDiscovery::Hooks().VolumeRoots.Set(&ModuleDiscovery::RemovableVolumeRoots);
}

// The shell's dialogs and the quick-study panel, their routines by name
// (tests put records or fixed answers in their place).
void InstallDialogRoutines()
{
    WindowMenu::TPanelHooks &panel = WindowMenu::Panel();
    panel.SwitchOn.Set(&WindowMenu::SwitchPanelOn);
    panel.ShowLibraryPage.Set(&WindowMenu::ShowPanelLibraryPage);
    panel.ShowFavouritesPage.Set(&WindowMenu::ShowPanelFavouritesPage);
    WindowMenu::Screens().ScreenCount.Set(&WindowMenu::ScreensOnOffer);
    SysInfo::Hooks().MemInfo.Set(&SysInfo::ReadMemInfo);
    Tutorial::Hooks().OpenHelp.Set(&Platform::OpenHelpFile);
    SelectTool::Hooks().RunTool.Set(&SelectTool::RunToolWindow);
}

} // namespace

void InstallUiServices()
{
    InstallFrameRoutines();
    InstallFrameQueries();
    InstallTextWindowToolBars();
    InstallToolRunnerRoutines();
    InstallTextWindowQueries();
    InstallClockAndVolumes();
    InstallDialogRoutines();
}

} // namespace Shell
