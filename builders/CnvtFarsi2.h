#pragma once
// The Farsi Bible converter (unit CnvtFarsi2): a developer tool that turns the
// prepared text "Farsi.Txt" of the developer work folder, one verse under each
// "$$$" header and still holding the markup of the XML Bible it came from,
// into the note export text "_Farsi.Exp" of the Bible-text module "_Farsi".
// Its only report is "Log.Txt" in the same folder.
#include <QString>
#include <QStringList>

namespace CnvtFarsi2 {

// The replacements every trimmed line goes through, in order.
struct TReplacement {
    const char16_t *Find;
    const char16_t *Replace;
};
const QList<TReplacement> &ReplacementTable();

// The converted lines of Lines (the whole input) and the log lines of the
// conversion up to, not including, the missing-verse report.
void ConvertLines(QStringList &lines, QStringList &log);

// The tool: reads "Farsi.Txt" from Folder (the developer work folder when
// empty), writes "_Farsi.Exp" and "Log.Txt" there. Without an input, or
// without a single note header in it, only "Log.Txt" is written, saying so.
// False when nothing could be converted.
bool CreateFarsiExpFile(const QString &folder = QString());

// Sets the routine into the custom tool's table.
void RegisterConverter();

} // namespace CnvtFarsi2
