// The quiet-time diary's language file: the input as "QuietTimeDiary.Eng"
// in the program folder, read into its sixteen sections. A file that loads
// has a text in no section beyond the sixteenth, and the menu caption is the
// first text of its third section.
#include "core/KyvTypes.h"
#include "fuzz/FuzzSupport.h"
#include "notes/QuietTimeDiary.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    KyvTypes::Opt.Language = QStringLiteral("Eng");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::Put(KyvTypes::HDPath, QStringLiteral("QuietTimeDiary.Eng"), data, size);
    FuzzGuard([&] {
        QuietTimeDiary::TSections sections;
        if (!QuietTimeDiary::LoadQuietTimeMessages(sections))
            return;
        if (sections.Lines.size() != QuietTimeDiary::SectionCount + 1 || !sections.Lines[0].isEmpty()) {
            std::fprintf(stderr, "quiet-time sections out of range\n");
            std::abort();
        }
        if (QuietTimeDiary::SetMenuCaptionForQuietTime() != sections.First(QuietTimeDiary::qsForm)) {
            std::fprintf(stderr, "menu caption is not the form's first text\n");
            std::abort();
        }
    });
    QuietTimeDiary::Sections() = QuietTimeDiary::TSections();
    Fuzz::EndInput();
    return 0;
}
