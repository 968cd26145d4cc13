#include "notes/NotesInstall.h"

#include "core/NeighbourServices.h"
#include "notes/AutoFmtNotation.h"

namespace Notes {

void InstallServices()
{
    // Reference parsing everywhere reads separators in the user's verse style.
    Services::NotesQueries.FormatVerseStyleToEnglish.Set(
        [](const QString &reference) { return AutoFmt::FormatVerseStyleToEnglish(reference); });
}

} // namespace Notes
