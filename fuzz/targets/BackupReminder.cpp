// The backup reminders' value of User.Ini: parsed, written and parsed again,
// the second list must equal the first, and writing it again gives the same
// text.
#include "fuzz/FuzzSupport.h"
#include "install/UserBackup.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    FuzzGuard([&] {
        UserBackup::WriteModuleUpdateData(text);
        const QList<UserBackup::TModuleData> first = UserBackup::List();
        const QString written = UserBackup::ReadModuleUpdateData();
        UserBackup::WriteModuleUpdateData(written);
        if (UserBackup::List() != first || UserBackup::ReadModuleUpdateData() != written) {
            std::fprintf(stderr, "fuzz: the reminders' value did not survive a round trip\n");
            std::abort();
        }
    });
    UserBackup::ClearBackupReminderList();
    Fuzz::EndInput();
    return 0;
}
