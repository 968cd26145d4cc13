#include "lite/ui/main/Form_Main.h"

#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/DbConfiguration.h"
#include "lite/data/core/Debug.h"
#include "lite/data/core/Global.h"
#include "lite/data/core/IOLib.h"
#include "lite/data/core/StandIns.h"
#include "lite/data/core/SysMessages.h"
#include "lite/data/db/DataBase.h"
#include "lite/ui/main/Initial.h"
#include "lite/ui/text/Fonts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>

namespace Form_Main {

TFormMain *FormMain = nullptr;
bool ResetRequested = false;

namespace {

TExceptionEvent &Event()
{
    static TExceptionEvent event;
    return event;
}

std::function<void(int)> &StepHook()
{
    static std::function<void(int)> hook;
    return hook;
}

} // namespace

void Initialize() { Global::TRoutine trace("Form_Main.Initialize"); }
void Finialize() { Global::TRoutine trace("Form_Main.Finialize"); }

void SetExceptionEvent(TExceptionEvent event) { Event() = std::move(event); }
const TExceptionEvent &ExceptionEvent() { return Event(); }

QString Caption()
{
    return QStringLiteral("Valdrune Lite Version 1.01 (") + QStringLiteral(KYVLITE_BUILD_TAG) + QStringLiteral(")");
}

} // namespace Form_Main

TFormMain::TFormMain(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Valdrune Lite"));
}

TFormMain::~TFormMain()
{
    if (Form_Main::FormMain == this)
        Form_Main::FormMain = nullptr;
}

void TFormMain::SetStepHook(std::function<void(int step)> hook) { Form_Main::StepHook() = std::move(hook); }

void TFormMain::Step(int number, const QString &routine, const std::function<void()> &work)
{
    if (Form_Main::StepHook())
        Form_Main::StepHook()(number);
    creationLog_ << QString::number(number) + QLatin1Char(' ') + routine;
    if (work)
        work();
    else
        StandIns::Record(routine);
}

void TFormMain::FormCreate()
{
    Form_Main::FormMain = this;
    Step(1, QStringLiteral("Initial.InitializeUnits"), &Initial::InitializeUnits);
    Global::TRoutine trace("Form_Main.FormCreate");
    Step(2, QStringLiteral("Form_Main.AttachExceptionHandler"), [this] {
        Form_Main::SetExceptionEvent([this](const QString &message) { ExceptionHandler(message); });
    });
    Step(3, QStringLiteral("DbConfiguration.DeployFilesExecute"), [] { DbConfiguration::DeployFilesExecute(); });
    Step(4, QStringLiteral("Form_Main.ShowHourglass"), [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        FormShutDown = false;
        FDoRefresh = false;
    });
    if (FormOpen) {
        Step(5, QStringLiteral("SysMessages.ShowMessage"),
             [] { SysMessages::ShowMessage(QStringLiteral("Form Already Open"), QStringLiteral("FormMain")); });
    } else {
        Step(6, QStringLiteral("Form_Main.InitializeGlobalVariables"));
        bool valid = true;
        Step(7, QStringLiteral("Form_Main.CheckForValidConfiguration"),
             [this, &valid] { valid = CheckForValidConfiguration(); });
        if (!valid) {
            QApplication::restoreOverrideCursor();
            CloseForm();
        } else {
            Step(8, QStringLiteral("Form_Main.SetTabFonts"));
            Step(9, QStringLiteral("SysMessages.SysMessagesInitialize"),
                 [] { SysMessages::SysMessagesInitialize(); });
            Step(10, QStringLiteral("Form_Main.SetCaption"), [this] { setWindowTitle(Form_Main::Caption()); });
            Step(11, QStringLiteral("Form_Main.SetDesktopSize"), [this] {
                if (IOLib::IsDesktop())
                    resize(1024, 768);
            });
            Step(12, QStringLiteral("DbConfiguration.Create"),
                 [this] { catalogue_ = std::make_unique<DbConfiguration::TDBConfiguration>(); });
            Step(13, QStringLiteral("DbConfiguration.VerifyModulesInConfiguration"), [] {
                DbConfiguration::VerifyModulesInConfiguration(QStringLiteral("FormCreate"),
                                                              DBGlobal::DefaultBaseModules());
            });
            Step(14, QStringLiteral("User.Create"));
            Step(15, QStringLiteral("Form_Main.FormMainInitialize"));
            Step(16, QStringLiteral("FM.SetFormDefaults"));
            Step(17, QStringLiteral("Form_BookMark.GetCurrentBookmarkPath"));
            Step(18, QStringLiteral("Form_Main.ConfigureContextMenus"));
            Step(19, QStringLiteral("Form_BookMark.LoadUserSettings"));
            Step(20, QStringLiteral("User.FormMainLoad"));
            Step(21, QStringLiteral("Form_Main.SelectWindowsTabForModule"));
            Step(22, QStringLiteral("History.Pop"));
            Step(23, QStringLiteral("Form_Main.FormOpened"), [this] {
                QApplication::restoreOverrideCursor();
                ResizeInfo = TResizeInfo{-1.0f, -1.0f};
                FormOpen = true;
            });
        }
    }
    Step(24, QStringLiteral("IOLib.ApplicationCheckForValidWindowsSystem"),
         &IOLib::ApplicationCheckForValidWindowsSystem);
}

bool TFormMain::CheckForValidConfiguration()
{
    Global::TRoutine trace("Form_Main.CheckForValidConfiguration");
    const QString folder = DBGlobal::UserDataFolder() + DbConfiguration::AddControlDirectorySuffix(QStringLiteral("KYVDct"));
    if (IOLib::DirectoryExists(folder))
        return true;
    SysMessages::ShowMessage(
        QStringLiteral("KYVLite not properly configured by Valdrune.  In Valdrune \"Tools/Prepare Modules for Mobile "
                       "and Tablet Device\" menu configure KYVLite BEFORE using it. See Valdrune \"Help/Latest "
                       "Changes\" menu for more information on using KYVLite as documented under version 4.40."),
        QStringLiteral("*"));
    return false;
}

void TFormMain::ExceptionHandler(const QString &message)
{
    Global::SetTracing(false);
    Form_Main::SetExceptionEvent({});
    const QString text = message + Global::StackTraceToString() + Global::RoutineHistoryToString() +
                         DbConfiguration::ToStringKyvLiteLog();
    Debug::AppendLogLine(text, true);
    SysMessages::ShowMessage(text, QStringLiteral("*"));
    Global::SetTracing(true);
}

bool TFormMain::FormCloseQuery()
{
    // The window always closes; the flag tells the rest that it is closing.
    FormShutDown = true;
    return true;
}

void TFormMain::FormClose()
{
    Global::TRoutine trace("Form_Main.FormClose");
    FormShutDown = true;
    DB::DatabaseCloseAll();
    if (FormOpen && !Form_Main::ResetRequested)
        StandIns::Record(QStringLiteral("User.SaveUserSettings"));
    Global::SetTracing(false);
    FormDestroy();
}

void TFormMain::FormDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    catalogue_.reset();
    StandIns::Record(QStringLiteral("User.Free"));
    FreeMemory();
    Initial::FinalizeUnits();
    Form_Main::SetExceptionEvent({});
}

void TFormMain::FreeMemory()
{
    StandIns::Record(QStringLiteral("PaintDictionary.FreeAndNilAllDictionaries"));
    Fonts::FreeAndNullAllFonts();
    IOLib::CloseAllOpenFiles();
}

void TFormMain::CloseForm()
{
    if (destroyed_)
        return;
    FormCloseQuery();
    FormClose();
    hide();
}

void TFormMain::closeEvent(QCloseEvent *event)
{
    if (!destroyed_) {
        FormCloseQuery();
        FormClose();
    }
    event->accept();
}
