#pragma once
// What the companion reader's targets share. They link the reader's data
// layer only (it has its own SystemError and folders), so they have their own
// start: a core application, a dialog service that answers every box with its
// default, and the reader's data folder ($XDG_DATA_HOME/ValdruneLite/) inside
// a scratch folder of the process (under $TMPDIR, removed at a normal end).
// The reader's log is off.
#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace FuzzLite {

void Start();

// The scratch folder and the reader's data folder, both ending in "/".
QString Scratch();
QString DataFolder();

// Writes the bytes as File (its folder made) and returns the path.
QString Put(const QString &path, const QByteArray &bytes);
QByteArray Bytes(const uint8_t *data, size_t size);
// A file of fuzz/ in the source tree; empty bytes when it cannot be read.
QByteArray Source(const QString &relative);

// The parts of an input that holds several files: cut at each line "=====".
QList<QByteArray> Parts(const QByteArray &input, int count);

// Removes the reader's log once it passes a megabyte (a target that turns
// the log on would grow it without end).
void ResetLog();

} // namespace FuzzLite

#include "lite/data/core/Global.h"

// Runs Read, ending quietly on the reader's clean refusal (SystemError).
template <typename F>
void FuzzLiteGuard(F &&read)
{
    try {
        read();
    } catch (const SystemError &) {
    }
}
