#pragma once
// Small message files for tests: every header in its place, chosen bodies,
// and a correct check line unless a test asks for a wrong one.
#include <QMap>
#include <QString>
#include <QStringList>

namespace MsgsTest {

// Bodies by message number; messages not given get a body that the loader
// accepts (a revision for message 1, one consistent library category).
QStringList MessageFileLines(const QMap<int, QStringList> &bodies = {});
// The lines with their check line, written byte for byte (Latin-1) with
// CR LF. Returns the file's path.
QString WriteMessageFile(const QString &path, QStringList lines, bool correctCheck = true);
// The shipped English message file in the source tree.
QString ShippedMessageFile();

} // namespace MsgsTest
