#pragma once
// Fixtures shared by the test binaries.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace KyvTest {

// Folder of the source tree and of the build tree (set by ctest; falls back to
// the compile-time values when a test binary is started by hand).
QString SourceDir();
QString BinaryDir();

// A fresh empty folder under the build tree, unique to the calling test.
QString ScratchDir(const QString &name);

// The King James text as Debian's bible-kjv prints it with "bible -l0":
// a heading line "Book Chapter", then one verse a line, its number first.
// Made once per build tree and cached there. Empty when bible-kjv is missing.
QString KjvTextFile();

// All 31102 verses of the fixture, in order, without their verse numbers.
const QStringList &KjvVerses();

QByteArray ReadAll(const QString &path);
bool WriteAll(const QString &path, const QByteArray &bytes);

} // namespace KyvTest
