#pragma once
// What every fuzz target shares. A target is one reader of the program fed
// with libFuzzer's bytes through the routine the program itself calls; the
// bytes reach the reader as a file in a scratch folder that the process makes
// for itself (under $TMPDIR, removed when the process ends normally).
//
// A reader's clean refusal of bad input is SystemError (through Signal) or
// its own result code; both end an input quietly. Anything else that escapes
// a reader, and every sanitizer report, is a finding.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace Fuzz {

// Prepares the process once: a core application, a dialog service that
// answers every box with its default and keeps nothing, no waits between the
// retries of the file layer, the scratch folder, and the program folders
// (program, user data, shared data) inside it.
void Start();

// The scratch folder, ending in "/".
QString Scratch();

// Writes the bytes as the file Name of Folder (made when missing) and
// returns its path.
QString Put(const QString &folder, const QString &name, const uint8_t *data, size_t size);
QString Put(const QString &folder, const QString &name, const QByteArray &bytes);

// The parts of an input that holds several files: cut at each line "=====",
// missing parts empty.
QList<QByteArray> Parts(const uint8_t *data, size_t size, int count);

// The lines of text bytes read as UTF-8, each without its line end (LF or CR LF).
QStringList Lines(const QByteArray &bytes);

// Stops the run on a broken rule: What and the text it was found in.
[[noreturn]] void Fail(const char *what, const QString &detail);

// A file or folder of fuzz/ in the source tree ("corpus/..." ...).
QString SourcePath(const QString &relative);

// Ends an input: forgets the dialogs shown and the hooks the program
// recorded as called since the last input, so that nothing an input leaves
// grows from one input to the next (libFuzzer would take the growth for a
// leak and scan the heap after every input). The dialogs' count.
int EndInput();

} // namespace Fuzz

// Runs Read, ending quietly on the reader's clean refusal (SystemError).
template <typename F>
void FuzzGuard(F &&read);

#include "core/IOLibSignal.h"

template <typename F>
void FuzzGuard(F &&read)
{
    try {
        read();
    } catch (const SystemError &) {
    }
}
