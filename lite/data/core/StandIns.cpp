/*
 * Keeps routine names in call order, duplicates included, in one process-wide list built on first
 * use.
 */
#include "lite/data/core/StandIns.h"

namespace StandIns {

namespace {

QStringList &MutableCalls()
{
    static QStringList calls;
    return calls;
}

} // namespace

void Record(const QString &name) { MutableCalls() << name; }
const QStringList &Calls() { return MutableCalls(); }
void ClearCalls() { MutableCalls().clear(); }

} // namespace StandIns
