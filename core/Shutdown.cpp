/*
 * Connects the main window with the program's shut-down, and turns an exception from that
 * shut-down into a message so that the close can go on.
 */
#include "core/Shutdown.h"

#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/MainForm.h"
#include "core/Services.h"

#include <exception>

namespace Shutdown {

const char *const FormCloseErrorText = "FormClose: Error closing program, forced Shutdown in Progress";

void KillMainFormTimers()
{
    if (MdiForm)
        MdiForm->KillTimers();
}

void ForceReconfigureAndShutDown()
{
    // Set before the close, since CloseWindow already starts the shut-down.
    KyvTypes::ReconfigureOnShutDown = true;
    if (MdiForm && MdiForm->FormShowExitCompleted)
        MdiForm->CloseWindow();
}

void MainFormClose()
{
    try {
        Services::Program.Shutdown();
    } catch (const SystemError &e) {
        IOLib::SignalContinue(QString::fromLatin1(FormCloseErrorText));
    } catch (const std::exception &e) {
        IOLib::SignalContinue(QString::fromLatin1(FormCloseErrorText));
    }
    // Stands after the guard, so the string-list report also follows a shut-down that failed.
    Services::StrngLst.FinalStngLst();
}

} // namespace Shutdown
