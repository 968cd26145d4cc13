/*
 * Shows the progress of program steps in one shared window and logs how long slow ones took. Steps
 * nest: ProgressFormBegin pushes a caption and a status line, ProgressFormStatus updates the top
 * entry, and ProgressFormEnd pops both and restores the outer step's texts or closes the window.
 * Normally the window shows only after a status has stood for DisplayDelay. InitialStartupStatus
 * must come first, since begin, status and end do nothing while On is false.
 */
#include "core/Strtstat.h"

#include "core/Msgs.h"
#include "core/Services.h"
#include "core/StrngLst.h"
#include "core/WinSysLog.h"
#include "platform/StringList.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace Strtstat {

namespace {

const QString CaptionsOwner = QStringLiteral("StrtStat.InitializationStrtStat:Captions");
const QString StatusLinesOwner = QStringLiteral("StrtStat.InitializationStrtStat:StatusLines");
const QString CaptionTextsOwner = QStringLiteral("StrtStat.InitialStartupStatus:MessageCaptions");

// A status line that stands this long makes the window visible.
constexpr int DisplayDelay = 2000;

// Records what the view is told, so the queries at the end of the unit also work without a view.
// StartupFormVisible is the visibility asked for; Visible is the one carried out, possibly later
// by the timer.
struct TWindow {
    std::unique_ptr<TStartupStatusView> View;
    TInitializeCaptions CaptionId = cpProgramWorking;
    bool StartupFormVisible = false;
    bool Visible = false;
    QString Caption;
    QString Status;
    QTimer DisplayTimer;
};

// Captions and StatusLines are parallel stacks with the current step last, so they must grow and
// shrink together.
struct TState {
    TStringList *Captions = nullptr;
    TStringList *StatusLines = nullptr;
    TStringList *CaptionTexts = nullptr;
    bool On = false;
    bool SkipFlag = false;
    std::unique_ptr<TWindow> Window;
    TViewFactory ViewFactory;
    std::function<int64_t()> Clock;
    int64_t LastReading = 0;
};

TState &State()
{
    static TState state;
    return state;
}

// Milliseconds from the clock given to SetClock, or else from a timer started at the first call.
// Only the difference between two readings has a meaning.
int64_t Now()
{
    static QElapsedTimer monotonic;
    if (!monotonic.isValid())
        monotonic.start();
    return State().Clock ? State().Clock() : monotonic.elapsed();
}

// Steps that may be announced before the message file is loaded.
bool HasFixedCaption(TInitializeCaptions caption)
{
    return caption == cpScanningDrives || caption == cpProgramInitialisation;
}

// Begin and end are ignored when the machinery is off, for a kind without a
// text yet, and for a skipped kind.
bool Ignored(TInitializeCaptions caption)
{
    // Has a side effect: ProgressSkip sets or clears SkipFlag, while the early return leaves the
    // flag as it was.
    const TState &state = State();
    if (!state.CaptionTexts && !HasFixedCaption(caption))
        return true;
    return ProgressSkip(caption);
}

QString CaptionText(TInitializeCaptions caption)
{
    // The kind serves as the index into the loaded texts; one past their end gives an empty
    // caption.
    const TStringList *texts = State().CaptionTexts;
    if (texts)
        return caption < texts->Count() ? (*texts)[caption] : QString();
    return caption == cpScanningDrives ? QStringLiteral("Scanning Drives") : QStringLiteral("Program Initialization");
}

void SetWindowVisible(TWindow &window, bool visible)
{
    window.Visible = visible;
    if (window.View)
        window.View->SetVisible(visible);
}

void SetWindowCaption(TWindow &window, const QString &caption)
{
    window.Caption = caption;
    if (window.View)
        window.View->SetCaption(caption);
}

void CreateWindow(TInitializeCaptions caption)
{
    TState &state = State();
    state.Window = std::make_unique<TWindow>();
    state.Window->CaptionId = caption;
    // The timer repeats, so DisplayTimerTimer has to stop it at the first timeout.
    state.Window->DisplayTimer.setSingleShot(false);
    QObject::connect(&state.Window->DisplayTimer, &QTimer::timeout, &DisplayTimerTimer);
    if (state.ViewFactory)
        state.Window->View = state.ViewFactory();
}

void SetBusyCursor(TWindow &window, bool busy)
{
    if (window.View)
        window.View->SetBusyCursor(busy);
}

void CloseWindow()
{
    TState &state = State();
    if (!state.Window)
        return;
    state.Window->DisplayTimer.stop();
    SetWindowVisible(*state.Window, false);
    SetBusyCursor(*state.Window, false);
    state.Window.reset();
}

// Starts the delay anew, so statuses less than 2000 ms apart keep putting off the moment the
// window shows.
void RestartDisplayTimer(TWindow &window)
{
    window.DisplayTimer.stop();
    window.DisplayTimer.setInterval(DisplayDelay);
    window.DisplayTimer.start();
}

int Top(const TStringList &list)
{
    return list.Count() - 1;
}

void FreeList(const QString &owner, TStringList *&list)
{
    if (list)
        StrngLst::TStringListFreeAndNil(owner, list);
}

} // namespace

TStartupStatusView::~TStartupStatusView() = default;

void SetViewFactory(TViewFactory Factory)
{
    State().ViewFactory = std::move(Factory);
}

// Can be called again: lists and window from an earlier run are freed first. The view factory and
// the clock stay.
void InitializationStrtStat()
{
    TState &state = State();
    CloseWindow();
    FreeList(CaptionsOwner, state.Captions);
    FreeList(StatusLinesOwner, state.StatusLines);
    FreeList(CaptionTextsOwner, state.CaptionTexts);
    state.Captions = StrngLst::TStringListCreate(CaptionsOwner);
    state.StatusLines = StrngLst::TStringListCreate(StatusLinesOwner);
    state.On = false;
    state.SkipFlag = false;
}

void InitialStartupStatus()
{
    TState &state = State();
    if (!state.Captions)
        InitializationStrtStat();
    FreeList(CaptionTextsOwner, state.CaptionTexts);
    state.CaptionTexts = StrngLst::TStringListCreate(CaptionTextsOwner);
    Msgs::GetMessageList(Msgs::ControlInitialization, *state.CaptionTexts);
    // The busy text is read so that the file's check of unread lines passes.
    Msgs::GetMessage(Msgs::WarningFakeNotRespondingMessage);
    Msgs::GetMessageText();
    Msgs::ClearExcessMessageLines();
    // Set last, when the lists and texts that the steps depend on exist.
    state.On = true;
}

void FinalStartupStatus()
{
    TState &state = State();
    CloseWindow();
    FreeList(CaptionsOwner, state.Captions);
    FreeList(StatusLinesOwner, state.StatusLines);
    FreeList(CaptionTextsOwner, state.CaptionTexts);
    // With this off, later begin, status and end calls return before they reach the freed lists.
    state.On = false;
    state.SkipFlag = false;
}

// More than a query: the answer is stored in SkipFlag, and while that is set ProgressFormStatus
// drops its texts.
bool ProgressSkip(TInitializeCaptions Caption)
{
    const bool skip = Caption == cpConvertToExternalDictionary || Caption == cpConvertToInternalDictionary ||
                      Caption == cpProgramInitialisation || Caption == cpBibleControl;
    State().SkipFlag = skip;
    return skip;
}

bool IsProgressForm()
{
    const TStringList *captions = State().Captions;
    return captions && captions->Count() > 0;
}

void ProgressFormBegin(TInitializeCaptions Caption, const QString &Detail)
{
    TState &state = State();
    // An ignored step isn't pushed, so the outer step's entries stay on top.
    if (!state.On || Ignored(Caption))
        return;
    // An inner step reuses the window, whose CaptionId stays that of the step that created it.
    if (!state.Window)
        CreateWindow(Caption);
    SetBusyCursor(*state.Window, true);
    QString text = CaptionText(Caption);
    if (!Detail.isEmpty())
        text += QStringLiteral(" <") + Detail + QLatin1Char('>');
    // The kind is stored with the text so that ProgressFormEnd can check which step it ends. The
    // empty status line is filled by ProgressFormStatus below; without it the outer step's line
    // would be overwritten.
    state.Captions->AddObject(text, Caption);
    state.StatusLines->Add(QString());
    TWindow &window = *state.Window;
    SetWindowCaption(window, text);
    if (window.View)
        window.View->PrepareStep();
    window.DisplayTimer.stop();
    window.DisplayTimer.setInterval(DisplayDelay);
    TimeEventBegin();
    ProgressFormStatus(text, false);
}

void ProgressFormStatus(const QString &Text, bool Force)
{
    TState &state = State();
    if (!state.On || !state.Window || state.SkipFlag)
        return;
    TWindow &window = *state.Window;
    SetBusyCursor(window, true);
    window.Status = Text;
    if (window.View)
        window.View->SetStatus(Text);
    // Kept so that ProgressFormEnd can show this text again when an inner step is over.
    if (state.StatusLines->Count() > 0)
        state.StatusLines->Put(Top(*state.StatusLines), Text);
    ProgressFormVisible(true, Force);
    if (window.View)
        window.View->BringToFront();
    // Lets the window paint and the display timer fire while the running step holds the thread.
    QCoreApplication::processEvents();
}

void ProgressFormVisible(bool Value, bool Force)
{
    TState &state = State();
    if (!state.Window)
        return;
    TWindow &window = *state.Window;
    window.StartupFormVisible = Value;
    // Forced calls, and windows created for cpConfigureSystem, change at once. Otherwise the wish
    // waits in StartupFormVisible until DisplayTimerTimer applies it.
    if (window.CaptionId == cpConfigureSystem || Force)
        SetWindowVisible(window, Value);
    else
        RestartDisplayTimer(window);
}

void DisplayTimerTimer()
{
    TState &state = State();
    if (!state.Window)
        return;
    state.Window->DisplayTimer.stop();
    SetWindowVisible(*state.Window, state.Window->StartupFormVisible);
}

void ProgressFormEnd(TInitializeCaptions Caption)
{
    TState &state = State();
    if (!state.On)
        return;
    if (state.Window)
        state.Window->DisplayTimer.stop();
    if (Ignored(Caption)) {
        // The end of a skipped step gives the outer step its status line back.
        state.SkipFlag = false;
        return;
    }
    TStringList &captions = *state.Captions;
    // Only the step on top can be ended; a kind that doesn't match leaves both stacks as they are.
    if (captions.Count() == 0 || captions.Objects(Top(captions)) != Caption)
        return;
    const QString windowCaption = state.Window ? state.Window->Caption : QString();
    TimeEventEnd(QStringLiteral("StrtStat.ProgressFormEnd"),
                 captions[Top(captions)] + QLatin1Char('<') + windowCaption + QLatin1Char('>'));
    captions.Delete(Top(captions));
    state.StatusLines->Delete(Top(*state.StatusLines));
    if (captions.Count() > 0 && state.Window) {
        SetWindowCaption(*state.Window, captions[Top(captions)]);
        ProgressFormStatus((*state.StatusLines)[Top(*state.StatusLines)], false);
    } else {
        CloseWindow();
    }
}

int64_t TimeEventBegin()
{
    TState &state = State();
    const int64_t now = Now();
    const int64_t counted = now - state.LastReading;
    state.LastReading = now;
    Services::DLLCalls.ElapsedTime();
    return counted;
}

void TimeEventEnd(const QString &Routine, const QString &Event)
{
    TState &state = State();
    const int64_t now = Now();
    // Rounds to tenths of a second and logs only above 10 of them: 1049 ms gives 10 and stays
    // silent, 1050 ms gives 11 and is logged as 1.1. That leaves at least two digits, so the point
    // has one before it.
    const int64_t tenths = (now - state.LastReading + 50) / 100;
    // Begin and end share this one reading, so an outer step is timed from the end of its last
    // inner step, not from its own begin.
    state.LastReading = now;
    if (tenths <= 10)
        return;
    QString seconds = QString::number(tenths);
    seconds.insert(seconds.size() - 1, QLatin1Char('.'));
    WinSys::StartupLog(QStringLiteral("*** ") + Routine + QLatin1Char(' ') + Event + QStringLiteral(" Elapsed Time: ") +
                       seconds + QStringLiteral(" Seconds."));
}

void SetClock(std::function<int64_t()> Clock)
{
    State().Clock = std::move(Clock);
    // Reads the new clock at once, so the next difference isn't taken between two clocks.
    State().LastReading = Now();
}

bool WindowExists()
{
    return State().Window != nullptr;
}

bool WindowVisible()
{
    return State().Window && State().Window->Visible;
}

QString WindowCaption()
{
    return State().Window ? State().Window->Caption : QString();
}

QString WindowStatus()
{
    return State().Window ? State().Window->Status : QString();
}

bool DisplayTimerActive()
{
    return State().Window && State().Window->DisplayTimer.isActive();
}

} // namespace Strtstat
