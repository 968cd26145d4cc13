// The editor's auto-edit list: the input as "AutoEdit.Lst" in the user data
// folder, walked entry by entry as Save Exit walks it. Every entry handed
// back has a note and a line number, each step takes at least one line off
// the list, and the walk ends with no entry left.
#include "core/KyvTypes.h"
#include "fuzz/FuzzSupport.h"
#include "notes/BasicEdAutoEdit.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::Put(KyvTypes::UDPath, QStringLiteral("AutoEdit.Lst"), data, size);
    FuzzGuard([&] {
        const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
        const int lines = int(bytes.count('\n') + bytes.count('\r')) + 1;
        BasicEd::TAutoEditEntry entry;
        int steps = 0;
        while (BasicEd::AutoErrorEdit(steps % 2 == 0 ? 0 : BasicEd::VerseListNoteLine, entry)) {
            if (entry.NoteNmbr < 0 || entry.NoteLine < 0) {
                std::fprintf(stderr, "auto-edit entry without a note or line\n");
                std::abort();
            }
            if (++steps > lines) {
                std::fprintf(stderr, "auto-edit walk does not shorten the list\n");
                std::abort();
            }
        }
        // The walk ends on an empty list, an end marker or an unreadable file.
        if (BasicEd::AutoEditRemaining() > 0) {
            std::fprintf(stderr, "auto-edit walk ended with entries left\n");
            std::abort();
        }
    });
    QFile::remove(BasicEd::AutoEditListPath());
    Fuzz::EndInput();
    return 0;
}
