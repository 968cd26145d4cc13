#pragma once
// The module configuration summary: describes a tree of compiled modules
// (the "Bible*" folders under the runner's Source, as prepared for a disc)
// in "Summary.Txt", "Modules.Lst" and "Summary2.Txt" of its Destination.
// On the way it removes empty folders and gives every module folder the
// module's compile date.
#include "compiler/CompilerHooks.h"
#include "core/Services.h"

#include <QString>
#include <QStringList>

namespace BMCDSum {

// The runner's action.
void CreateConfigurationSummary();

// Text "yyyymmdd..." as "yyyy/mm/dd..." (characters 1-4, "/", 5-6, "/", 7-8).
QString FmtDate(const QString &text);
// A tools version number as "v.vv.vv.vv": 6950003 and 695000300 give
// "6.95.00.03", 10200000 gives "10.20.00.00".
QString FmtToolsVersion(qint64 number);


} // namespace BMCDSum
