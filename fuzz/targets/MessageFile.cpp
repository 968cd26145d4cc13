// The message file of the interface language: loaded as the start-up loads it
// (checks, conversion, header index, library categories), then every message
// read with the reading cursor, as text and as a list.
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/StrngLst.h"
#include "fuzz/FuzzSupport.h"

#include <QStringList>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = Fuzz::Put(Fuzz::Scratch(), QStringLiteral("Messages.Eng"), data, size);
    FuzzGuard([&] {
        if (Msgs::LoadMessages(path, false) != Msgs::lmLoaded)
            return;
        for (int id = 1; id <= Msgs::MessageCount; ++id) {
            Msgs::GetMessage(id);
            Msgs::GetMessage(Msgs::mgNextMessage);
            Msgs::GetMessageText();
            QStringList lines;
            Msgs::GetMessageList(id, lines, QStringLiteral("%1"));
            Msgs::ClearExcessMessageLines();
        }
    });
    Msgs::EndMessages();
    Fuzz::EndInput();
    return 0;
}
