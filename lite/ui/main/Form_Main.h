#pragma once
// The reader's one main window: its creation sets up every unit and screen in
// a fixed order, refuses to run without the system dictionary module, and
// its close saves, closes and frees in order. Tabs, painters and commands
// come with the screens that own them; until then their steps are recorded
// stand-ins.
#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>

class QCloseEvent;
namespace DbConfiguration {
class TDBConfiguration;
}

struct TResizeInfo {
    float Width = -1.0f;
    float Height = -1.0f;
};

class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormMain(QWidget *parent = nullptr);
    ~TFormMain() override;

    void FormCreate();
    bool CheckForValidConfiguration();
    // The first exception that reaches the event loop: logged and shown with
    // the routine stack and history; later ones get the plain report.
    void ExceptionHandler(const QString &message);
    bool FormCloseQuery();
    void FormClose();
    void FormDestroy();
    void FreeMemory();
    // Runs the close sequence now (also when the window was never shown).
    void CloseForm();

    bool FormOpen = false;
    bool FormShutDown = false;
    bool FDoRefresh = false;
    bool MenuViewStrongsNumbers = false;
    bool MenuViewFootNotes = false;
    bool MenuViewAlternateReadings = false;
    TResizeInfo ResizeInfo;

    // The creation steps run, each as "N routine", since the window was made.
    const QStringList &CreationLog() const { return creationLog_; }
    // For tests: runs before each creation step with its number.
    static void SetStepHook(std::function<void(int step)> hook);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Step(int number, const QString &routine, const std::function<void()> &work = {});

    QStringList creationLog_;
    bool destroyed_ = false;
    std::unique_ptr<DbConfiguration::TDBConfiguration> catalogue_;
};

namespace Form_Main {

extern TFormMain *FormMain;
// Set by the preferences dialog when the user resets everything: the close
// then does not save the user settings.
extern bool ResetRequested;

void Initialize();
void Finialize();

// The application's exception event: set while the main window's handler is
// attached, empty afterwards.
using TExceptionEvent = std::function<void(const QString &message)>;
void SetExceptionEvent(TExceptionEvent event);
const TExceptionEvent &ExceptionEvent();

QString Caption();

} // namespace Form_Main
