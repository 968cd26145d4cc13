#pragma once
// The progress window (unit Strtstat): long operations announce their steps
// to one small window that shows the innermost step's caption and one status
// line, and log how long each step took when it took more than a second.
// Steps nest. The window shows itself only when a status line has stood for
// 2000 ms, so short steps never show it.
//
// The machinery is off until the main window's start-up has loaded the
// message file and calls InitialStartupStatus; until then every call does
// nothing. The window itself is a view (core/ui/StartupStatus.h) that the
// widget layer installs; without one the state is kept all the same.
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

// The kinds of step; the caption of kind n is line n of the message list
// ControlInitialization.
enum TInitializeCaptions : uint8_t {
    cpProgramWorking,
    cpScanningDrives,
    cpCreateSpellDictionary,
    cpCreateSpellControlDictionary,
    cpCreateSystemDictionarySysDct,
    cpCreateSystemLibrarySysLib,
    cpRestoreModule,
    cpConfigureSystem,
    cpRebuildIndex,
    cpAutoModuleInstall,
    cpCopyingVersesToClipboard,
    cpLoadingText,
    cpSaving,
    cpConvertToExternalDictionary,
    cpConvertToInternalDictionary,
    cpLoadDictionary,
    cpSortDictionary,
    cpLoadLibrary,
    cpConvertNotetoRTFFormat,
    cpProgramInitialisation,
    cpBibleControl,
    cpLoadDesktop,
};
constexpr int TInitializeCaptionsCount = 22;

namespace Strtstat {

// What the window shows; the widget layer implements it.
class TStartupStatusView {
public:
    virtual ~TStartupStatusView();
    virtual void SetCaption(const QString &Caption) = 0;
    virtual void SetStatus(const QString &Text) = 0;
    // Empties the busy line and prepares fonts and position for a new step.
    virtual void PrepareStep() = 0;
    virtual void SetVisible(bool Visible) = 0;
    virtual void BringToFront() = 0;
    // The hourglass while a step runs; the default cursor again when the
    // last step has ended (the view is then destroyed as well).
    virtual void SetBusyCursor(bool Busy) = 0;
};
using TViewFactory = std::function<std::unique_ptr<TStartupStatusView>()>;
void SetViewFactory(TViewFactory Factory);

// Creates the two stacks (start-up).
void InitializationStrtStat();
// Loads the caption texts from the message file and switches the machinery on.
void InitialStartupStatus();
// Closes the window, frees the lists and switches the machinery off.
void FinalStartupStatus();

void ProgressFormBegin(TInitializeCaptions Caption, const QString &Detail = QString());
void ProgressFormStatus(const QString &Text, bool Force = false);
void ProgressFormEnd(TInitializeCaptions Caption);
void ProgressFormVisible(bool Value, bool Force);
// True for the kinds that are never shown; remembers the answer.
bool ProgressSkip(TInitializeCaptions Caption);
// True while a step is open.
bool IsProgressForm();
// The display timer of the window fired.
void DisplayTimerTimer();

// Restarts the step clock; returns the milliseconds it had counted.
int64_t TimeEventBegin();
// Logs Routine and Event with the time since the last reading when it was
// more than a second; restarts the clock.
void TimeEventEnd(const QString &Routine, const QString &Event);
// The millisecond clock (tests set their own; null restores the real one).
void SetClock(std::function<int64_t()> Clock);

// The window's state, for the view and for tests.
bool WindowExists();
bool WindowVisible();
QString WindowCaption();
QString WindowStatus();
bool DisplayTimerActive();

} // namespace Strtstat
