// The companion reader's message file "KYVMsgs.Eng" as the input: loaded,
// checked and cut as the reader's start does, then every line of every
// message read and the captions assigned. Seeds: the shipped file
// (scripts/fuzz adds it) and a damaged copy.
#include "fuzz/lite/FuzzLite.h"

#include "lite/data/core/SysMessages.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzLite::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = FuzzLite::Put(FuzzLite::DataFolder() + QStringLiteral("KYVMsgs.Eng"), FuzzLite::Bytes(data, size));
    FuzzLiteGuard([&] {
        SysMessages::SysMessagesInitialize(path);
        for (int n = 0; n <= SysMessages::kMessageCount; ++n) {
            const QStringList lines = SysMessages::GetMessage(n);
            for (int line = 0; line <= lines.size(); ++line)
                SysMessages::GetMessageLine(n, line);
        }
        SysMessages::AssignDefaultCaptions(QStringLiteral("Search"));
    });
    FuzzLiteGuard(SysMessages::SysMessagesFinalize);
    FuzzLite::ResetLog();
    return 0;
}
