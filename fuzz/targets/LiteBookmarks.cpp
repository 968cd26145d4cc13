// A bookmark of the companion reader ("Bookmarks/Fuzz.Usr", the user's
// settings saved under a name) as the input: loaded as choosing the bookmark
// loads it (every setting taken, the passage history read), then saved under
// another name and loaded again. The reader's settings belong to its screens'
// library, so this target also links it (with no window made).
#include "fuzz/lite/FuzzLite.h"

#include "lite/ui/user/Form_BookMark.h"
#include "lite/ui/user/User.h"

#include <QApplication>
#include <QFile>

namespace {

int Argc = 1;
char Name[] = "kyvlitefuzz";
char *Argv[] = {Name, nullptr};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(Argc, Argv);
    FuzzLite::Start();
    User::Create();
    // KYV_FUZZ_SEED=FILE keeps the settings the reader saves by default as a seed.
    const QString seed = qEnvironmentVariable("KYV_FUZZ_SEED");
    if (!seed.isEmpty()) {
        User::Settings().SaveUserSettings(QStringLiteral("Default"));
        QFile saved(Form_BookMark::GetBookmarkPath(QStringLiteral("Default")));
        if (saved.open(QIODevice::ReadOnly))
            FuzzLite::Put(seed, saved.readAll());
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzLite::Put(Form_BookMark::GetBookmarkPath(QStringLiteral("Fuzz")), FuzzLite::Bytes(data, size));
    FuzzLiteGuard([] {
        TUser &user = User::Settings();
        user.LoadUserSettings(QStringLiteral("Fuzz"));
        user.SaveUserSettings(QStringLiteral("Again"));
        user.LoadUserSettings(QStringLiteral("Again"));
    });
    FuzzLite::ResetLog();
    return 0;
}
