// Desktop files: the input as "Fuzz.Usr", read as the start-up reads it (on
// this screen and rescaled from another, and the early read that stops at the
// highlight colours), written and read again. Whatever the input, what was
// read must write a desktop that reads back undamaged and writes the same
// lines again.
#include "fuzz/FuzzSupport.h"
#include "shell/DesktopFile.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = Fuzz::Put(Fuzz::Scratch(), QStringLiteral("Fuzz.Usr"), data, size);
    FuzzGuard([&] {
        QStringList lines;
        if (!DesktopFile::LoadDesktopLines(path, lines))
            return;
        DesktopFile::RunNumberOf(lines);
        DesktopFile::TReadContext early;
        early.MainWindowLoaded = false;
        DesktopFile::ReadDesktop(lines, early);
        DesktopFile::TReadContext other;
        other.CurrentScreen = {768, 0, 0, 1024};
        DesktopFile::ReadDesktop(lines, other);

        const DesktopFile::TReadResult first = DesktopFile::ReadDesktop(lines, {});
        const QStringList written = DesktopFile::WriteDesktop(first.Desktop);
        const DesktopFile::TReadResult second = DesktopFile::ReadDesktop(written, {});
        if (second.Damaged || DesktopFile::WriteDesktop(second.Desktop) != written) {
            std::fprintf(stderr, "desktop read from its own writing differs (%s at line %d)\n",
                         qPrintable(second.Error), second.ErrorLine);
            std::abort();
        }
    });
    Fuzz::EndInput();
    return 0;
}
