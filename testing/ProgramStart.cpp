// The program's start over the data folders, for the crash-point harness
// (StartAsTheProgram in CrashPoints.h): the same installation and the same
// start-up steps kyv runs, in a process of their own.
#include "testing/CrashPoints.h"

#include "apps/kyv/KyvInstall.h"
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "engine/BibleFil.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace KyvTest {

namespace {

// What kyv's start (core/Initial.cpp InitialKYV) does with the data folders,
// with the folders this process has set instead of those it would find.
void StartOverDataFolders()
{
    KyvInstall::InstallServices();
    // Step 12, the catalogue: its folders found, the user data folder's
    // catalogue is read (TBibleCtl::GetHDPath's last steps).
    BibleFil::FreeBibleCtl();
    BibleFil::BibleCtl = new TBibleCtl;
    if (!KyvTypes::UDPath.isEmpty()) {
        TBibleCtl::ControlFileSaveRestore(KyvTypes::UDPath);
        BibleFil::BibleCtl->FileLoad(KyvTypes::UDPath);
    }
    // Step 15, the user settings.
    Services::Shell.LoadUserConfiguration();
    // Step 28, the installer's step.
    Services::Install.InitialDirectoryBackup();
    // Before the main window: the tools' own interrupted work.
    KyvInstall::RecoverToolsWork();
}

} // namespace

void StartAsTheProgram()
{
    const pid_t child = ::fork();
    if (child == 0) {
        int code = 0;
        try {
            StartOverDataFolders();
        } catch (...) {
            code = 3;
        }
        ::_exit(code);
    }
    if (child < 0) {
        ADD_FAILURE() << "fork failed";
        return;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        ADD_FAILURE() << "the program's start did not end normally (status " << status << ")";
}

} // namespace KyvTest
