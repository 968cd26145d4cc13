/*
 * Moves a desktop between its file and the running main window. Loading turns the lines into a
 * record, applies the global settings and then makes the child windows; saving captures both into
 * a record and writes it. Loading by title, restoring the default and the start-up choice all end
 * in EnvDeskTopLoad, which calls back into RestoreDefaultDesktop when a file can't be used. The
 * main window MdiForm must exist, and screen, placement and window work goes through Hooks().
 */
#include "shell/DesktopLoad.h"
#include "core/HookGroup.h"

#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/MDialog.h"
#include "core/MainForm.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/WinSysCalls.h"
#include "core/WinSysLog.h"
#include "core/WinSysMessages.h"
#include "engine/BibleFil.h"
#include "shell/Configur.h"
#include "shell/Desktop.h"
#include "shell/DesktopState.h"
#include "shell/MdiFormState.h"

#include <QDate>
#include <QTimer>

namespace DesktopLoad {

namespace {

// True while RestoreDefaultDesktop runs. Without it, a default desktop that itself fails to load
// would ask for the default again, without end.
bool g_restoring = false;

// Null both for a null form and for one that is not a TMdiFormState, so callers test the result
// before use.
TMdiFormState *StateOf(TMainForm *form) { return dynamic_cast<TMdiFormState *>(form); }

// Sets the loading flag for the life of one read.
class TLoadingScope {
public:
    TLoadingScope() { Desktop::SetDesktopLoading(true); }
    ~TLoadingScope() { Desktop::SetDesktopLoading(false); }
    // A copy's destructor would lower the flag while the first scope is still loading.
    TLoadingScope(const TLoadingScope &) = delete;
    TLoadingScope &operator=(const TLoadingScope &) = delete;
};

void ShowInvalidLines(const QString &path, const DesktopFile::TReadResult &result)
{
    for (const auto &invalid : result.Invalid)
        Msgs::MessageBox(DesktopFile::InvalidKeywordText(invalid.Text), MDialog::mtWarning,
                         MDialog::TMsgDlgButtons{MDialog::mbOK}, QStringLiteral("Desktop <") + path + QStringLiteral(">"));
}

// The default desktop for this run, when the desktop that failed is not
// already the default one being restored.
void FallBackToDefault()
{
    // No save is asked for here: the restore only replaces the desktop that failed.
    if (!g_restoring)
        RestoreDefaultDesktop(false);
}

// The windows a desktop made are shown once the main window has shown
// itself (at start-up a desktop is read before that): the frame's
// CM_SetChildrenVisible makes them visible. Asks again for ten seconds at
// most while the frame is still hidden.
void PostChildrenVisibleWhenShown(int attempts = 200)
{
    // 200 attempts of 50 ms make the ten seconds. MdiForm is read afresh on each attempt, so the
    // chain ends if it has become null.
    if (!MdiForm || attempts <= 0)
        return;
    if (!MdiForm->FormShowExitCompleted) {
        QTimer::singleShot(50, [attempts] { PostChildrenVisibleWhenShown(attempts - 1); });
        return;
    }
    if (QObject *window = MdiForm->WindowObject())
        WinSys::SysPostMessage(window, WinSys::CM_SetChildrenVisible, 0, 0);
}

// The end of every load: the loading flag down, the windows shown.
void LoadDesktopCompletion()
{
    Desktop::SetDesktopLoading(false);
    PostChildrenVisibleWhenShown();
}

} // namespace

THooks &Hooks()
{
    // Built on first use, so it exists for a caller that runs during static initialisation,
    // whatever the order of the source files.
    static THooks hooks;
    return hooks;
}
const Services::THookGroup HooksGroup([] { Hooks(); });

// With merge the open windows stay, and the main window keeps its place and title. False means
// that this path was not loaded, even when the default desktop was loaded in its place.
bool EnvDeskTopLoad(const QString &path, bool merge)
{
    TMainForm *form = MdiForm;
    TMdiFormState *state = StateOf(form);
    if (!form || !state)
        return false;
    QStringList lines;
    if (!DesktopFile::LoadDesktopLines(path, lines)) {
        IOLib::SignalContinue(QStringLiteral("Attempt to load non-existent Desktop <") + path + QStringLiteral(">"));
        FallBackToDefault();
        return false;
    }
    // Works on the raw lines, so it has to come before ReadDesktop parses them.
    if (KyvTypes::Userlevel(ulDeveloper))
        Desktop::FixPaths(lines, Configur::IniRegistryRead(QStringLiteral("DeveloperOldWorkFolder")),
                          Configur::IniRegistryRead(QStringLiteral("DeveloperNewWorkFolder")));
    DesktopFile::TReadResult result;
    {
        // The block ends this scope before the damage handling below: RestoreDefaultDesktop
        // refuses to run while a desktop is loading, so a fallback inside the block would do
        // nothing.
        TLoadingScope loading;
        const bool wasShown = form->FormShowExitCompleted;
        // Down during the load, then put back to its earlier value rather than to true: at
        // start-up it stays false, and PostChildrenVisibleWhenShown waits for the real showing.
        form->FormShowExitCompleted = false;
        form->DesktopBeginUpdate();
        state->DailyDesktopName = Desktop::IsDailyDesktop(Desktop::TitleOf(path)) ? path : QString();
        DesktopFile::TReadContext context;
        context.CurrentScreen = Hooks().ScreenWorkArea();
        context.Screens = Hooks().ScreenWorkAreas();
        context.MainWindowMaximized = form->WindowMaximized;
        // While this is false, reading stops at "HighlightColour=": the globals read so far are
        // applied, but no windows are made.
        context.MainWindowLoaded = form->MdiLoaded;
        result = DesktopFile::ReadDesktop(lines, context);
        // No window is closed and no global setting applied until the text has been read without
        // damage.
        if (!result.Damaged) {
            // The windows of the desktop before go (unlocked first); only a
            // merge keeps them.
            if (!merge)
                Services::TextWindows.MdiCloseAll(true);
            ShowInvalidLines(path, result);
            DesktopState::ApplyGlobals(result.Desktop, *form, *state, merge);
            DesktopState::ApplyEditorWrap(result.Desktop, !result.StoppedAtHighlight);
            // Before the windows are made, whose places count from where it stands.
            if (!merge)
                Hooks().PlaceMainWindow();
            // Windows are made in file order. The first one refused ends the loop, yet the load
            // still counts as successful.
            if (!result.StoppedAtHighlight)
                for (const DesktopFile::TDesktopWindow &window : result.Desktop.Windows)
                    if (!Hooks().MakeWindow(window))
                        break;
            if (!merge)
                form->DeskTopTitle = Desktop::TitleOf(path);
            if (form->MdiLoaded && !result.StoppedAtHighlight)
                DesktopState::EnvConfigDefaults();
        }
        // Reached for a damaged file too, so DesktopBeginUpdate has its match before a fallback
        // load begins its own.
        form->DesktopEndUpdate();
        state->PowerUser = true;
        form->FormShowExitCompleted = wasShown;
    }
    if (result.Damaged) {
        // The file stays where it is: the user may mend or remove it.
        const QString where = path + QStringLiteral(" line ") + QString::number(result.ErrorLine);
        WinSys::StartupLog(QStringLiteral("Error Loading desktop: ") + where + QStringLiteral(": ") + result.Error);
        IOLib::SignalContinue(QStringLiteral("Error Loading desktop: ") + where + QStringLiteral(": ") + result.Error);
        FallBackToDefault();
        return false;
    }
    // Runs only after a successful load, once the loading flag is down and the update has ended.
    Hooks().LayOut();
    LoadDesktopCompletion();
    return true;
}

bool EnvDeskTopSave(const QString &path)
{
    TMainForm *form = MdiForm;
    TMdiFormState *state = StateOf(form);
    if (!form || !state || form->DeskTopTitle.isEmpty())
        return false;
    QString target = path;
    // The title decides over the path. With the title "Study", a path ending in "study.usr" is
    // used as given, while one ending in "Daily.Usr" is logged and replaced by the path built from
    // "Study".
    if (!path.contains(form->DeskTopTitle, Qt::CaseInsensitive)) {
        WinSys::StartupLog(QStringLiteral("Env.EnvDeskTopSave: Desktop Path <") + path +
                           QStringLiteral("> Incorrect for Desktop Title <") + form->DeskTopTitle + QStringLiteral(">"));
        target = Desktop::GetDeskTopPathAndFileName(form->DeskTopTitle);
    }
    DesktopFile::TDesktop desktop = DesktopState::CaptureGlobals(*form, *state);
    // The next read compares this saved area with the current one to find its scaling factors.
    desktop.Screen = Hooks().ScreenWorkArea();
    desktop.Windows = Hooks().CaptureWindows();
    if (!Desktop::EnvDeskTopSave(target, desktop))
        return false;
    // Reached only after a successful write, so a failed save leaves the run number and Current()
    // as they were.
    state->RunNumber = desktop.RunNumber;
    DesktopState::Current() = desktop;
    // Only the globals are kept, since each save captures the windows anew.
    DesktopState::Current().Windows.clear();
    return true;
}

// A locked desktop gives false without a message; a failed write gives false and is signalled.
bool SaveCurrentDesktop()
{
    TMainForm *form = MdiForm;
    if (!form || form->DeskTopTitle.isEmpty())
        return false;
    const QString path = Desktop::GetDeskTopPathAndFileName(form->DeskTopTitle);
    if (Desktop::IsDesktopLocked(path))
        return false;
    const bool saved = EnvDeskTopSave(path);
    if (!saved)
        IOLib::SignalContinue(QStringLiteral("Desktop.LoadDesktop: Desktop NOT saved: ") + path);
    return saved;
}

bool LoadDesktop(const QString &title, bool merge)
{
    TMainForm *form = MdiForm;
    if (!form || Desktop::IsDesktopLoading())
        return false;
    // Must come before the load, which changes the title that names the file to save. A failed
    // save does not stop the load.
    SaveCurrentDesktop();
    const QString path = Desktop::GetDeskTopPathAndFileName(title);
    if (Desktop::IsDesktopLocked(path) && !Msgs::QueryMessage(Msgs::QueryDeskTopLocked, title))
        return false; // the previous desktop stays current, title included
    const bool wasLoaded = form->EnvLoaded;
    form->EnvLoaded = false;
    const bool loaded = EnvDeskTopLoad(path, merge);
    // A failed load keeps the earlier value: true stays true, and false becomes true only through
    // success.
    form->EnvLoaded = wasLoaded || loaded;
    return loaded;
}

bool RestoreDefaultDesktop(bool saveCurrentFirst)
{
    TMainForm *form = MdiForm;
    if (!form || Desktop::IsDesktopLoading() || g_restoring)
        return false;
    g_restoring = true;
    if (saveCurrentFirst)
        SaveCurrentDesktop();
    QString path;
    try {
        using BibleFil::BibleCtl;
        // FindModuleType must run first, as GetModuleAbr then names the module it found. Without a
        // catalogue or an NTS module the name is empty.
        const QString fallback = BibleCtl && BibleCtl->FindModuleType(NTS, 0) ? BibleCtl->GetModuleAbr() : QString();
        auto isActive = [](const QString &module) {
            return BibleFil::BibleCtl && BibleFil::BibleCtl->FindActiveModule(module) &&
                   BibleFil::BibleCtl->GetModuleNoteType() == NTS;
        };
        path = Desktop::BuildDefaultDesktopFile(KyvTypes::Opt.Language, saveCurrentFirst, Hooks().ChildAreaHeight(), isActive,
                                                fallback);
    } catch (const SystemError &) {
        // An empty path skips the load, leaving title and selections alone, and execution still
        // reaches the reset of g_restoring.
        path.clear(); // the corrupted template was reported by FindString
    }
    bool loaded = false;
    if (!path.isEmpty()) {
        form->DeskTopTitle = Desktop::EnvDeskTopDefaults();
        if (BibleFil::BibleCtl)
            BibleFil::BibleCtl->ClearAllSelectedModules();
        // Selections are reset before the load, so that the file's settings are applied on top of
        // them.
        DesktopState::SelectAllDevotionals();
        const bool wasLoaded = form->EnvLoaded;
        form->EnvLoaded = false;
        loaded = EnvDeskTopLoad(path, false);
        form->EnvLoaded = wasLoaded || loaded;
    }
    g_restoring = false;
    return loaded;
}

// An empty choice leads to the default desktop. A chosen one that fails to load needs no handling
// here, because EnvDeskTopLoad falls back by itself.
void EnvDeskTopSetUp(bool daily)
{
    TMainForm *form = MdiForm;
    TMdiFormState *state = StateOf(form);
    if (!form || !state)
        return;
    const Desktop::TStartupChoice choice = Desktop::ChooseStartupDesktop(daily, form->DeskTopTitle, Hooks().Today());
    state->RunNumber = choice.RunNumber;
    state->PowerUser = true;
    if (choice.Title.isEmpty()) {
        RestoreDefaultDesktop(false);
        return;
    }
    form->DeskTopTitle = choice.Title;
    const bool wasLoaded = form->EnvLoaded;
    form->EnvLoaded = false;
    const bool loaded = EnvDeskTopLoad(Desktop::GetDeskTopPathAndFileName(choice.Title), false);
    form->EnvLoaded = wasLoaded || loaded;
}

void InstallServiceHooks()
{
    Services::Shell.GetDeskTopPathAndFileName.Set([](const QString &name) { return Desktop::GetDeskTopPathAndFileName(name); });
    // The second string is ignored: EnvDeskTopSave takes the title from the main window.
    Services::Shell.EnvDeskTopSave.Set([](const QString &path, const QString &) { return EnvDeskTopSave(path); });
}

} // namespace DesktopLoad
