// The program's start over the data folders, for the crash-point harness
// (StartAsTheProgram in CrashPoints.h): the same installation and the same
// start-up steps kyv runs, in a process of their own.
#include "testing/CrashPoints.h"

#include "apps/kyv/KyvInstall.h"
#include "apps/kyv/KyvStart.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace KyvTest {

namespace {

// kyv's installation, then its start's steps on the data folders
// (Initial::StartOverDataFolders, the routine the program's start runs),
// with the folders this process has set instead of those it would find.
void StartOverDataFolders()
{
    KyvInstall::InstallServices();
    Initial::StartOverDataFolders();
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
