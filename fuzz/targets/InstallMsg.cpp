// "Install.Msg", the installation messages of every language: loaded, each
// block checked, and the English block read into the messages, as the
// start-up does before the message file is there.
#include "core/Language.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = Fuzz::Put(Fuzz::Scratch() + QStringLiteral("Setup/"), QStringLiteral("Install.Msg"), data, size);
    FuzzGuard([&] {
        Language::ResetInstallMessages();
        const QStringList lines = Language::LoadInstallMessageFile(path);
        Language::LoadMsg(lines, QStringLiteral("Eng"));
    });
    Language::ResetInstallMessages();
    Fuzz::EndInput();
    return 0;
}
