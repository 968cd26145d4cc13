// "Paths.Ini": loaded from the program folder and looked up as the start-up
// does (the shared and the user's data folder).
#include "core/KyvTypes.h"
#include "core/Paths.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::Put(KyvTypes::HDPath, QStringLiteral("Paths.Ini"), data, size);
    FuzzGuard([&] {
        Paths::InitializationPaths();
        if (Paths::LoadConfigurationPaths(KyvTypes::HDPath)) {
            Paths::IsPathsEnabled();
            Paths::GetPublicPath(QStringLiteral("/shared/"));
            Paths::GetUserPath(QStringLiteral("/user/"));
        }
    });
    Paths::FinalizationPaths();
    Fuzz::EndInput();
    return 0;
}
