/*
 * Tidies the indentation of library index notes: a note recognised by its first line has each
 * later line passed through the single-line rule, and only lines that differ are put back.
 */
#include "notes/LibCtlFormat.h"

#include "platform/StringList.h"
#include "search/DictCtl.h"

namespace LibCtl {

bool IsLibrary(const QString &FirstLine) { return DictCtl::IsIndexHeader(FirstLine, QStringLiteral("$Library")); }

QString FormatLibraryLine(const QString &Line)
{
    int blanks = 0;
    while (blanks < Line.size() && Line[blanks] == u' ')
        ++blanks;
    // Three leading blanks become two; a line of blanks alone stays as it is.
    if (blanks == Line.size() || blanks % 2 == 0)
        return Line;
    return Line.mid(1);
}

bool FormatLibrary(TStringList &Lines)
{
    if (Lines.Count() == 0 || !IsLibrary(Lines[0]))
        return false;
    bool changed = false;
    for (int i = 1; i < Lines.Count(); ++i) {
        const QString formatted = FormatLibraryLine(Lines[i]);
        if (formatted != Lines[i]) {
            Lines.Put(i, formatted);
            changed = true;
        }
    }
    return changed;
}

} // namespace LibCtl
