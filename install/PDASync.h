#pragma once
// Module transfer to the device target (unit PDASync): puts one module on the
// target of the device file layer (PocketPC; here the companion reader's data
// folder) and takes it off again. Compiled modules are copied file by file
// under their canonical names; the fast indexes of topic modules also become
// the hyper-index pairs the reader looks headwords up in; a text note set gets
// its note files, its note map as "Index.Dat" and a version record made from
// its control file; a Unicode module's font goes to the fonts folder with a
// one-line "Fonts.Map". Files arrive whole (temporary file, then rename),
// and so does the module: it is copied into a hidden folder of the target
// (which the reader does not list) and swapped in for the old one only when
// every file arrived; a module that fails leaves the old one (or none).
//
// Hyper-index pair y + five digits (from the fast index x + five digits, or
// y00000 from "t00000"):
//   ".Ext"  the module names of the fast index's "$Index" lines, one a line
//   ".Dat"  little-endian, no gaps:
//             0          4          Count (signed 32-bit): the entries stored
//             4          4 x Count  Key: the number that opens the entry's line
//             4+4xCount  4 x Count  OffsetAndLength: text offset x 64 + length
//             4+8xCount  2 x Total  Text: every entry's text, UTF-16 units
//           so an entry's text is at most 63 units and the text area holds
//           fewer than 2^25 units (offset x 64 stays a positive 32-bit value).
//
// Every step reports through TPDAStatus (the device copy form's status line
// and progress bar) and the dialog service (error boxes, the question whether
// to go on after a failed copy).
#include "install/InstallHooks.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace PDASync {

// What the device copy form shows while a transfer runs.
class TPDAStatus {
public:
    virtual ~TPDAStatus() = default;
    // The status line: a step's text, shown before the step runs.
    virtual void UpdateStatus(const QString &text) = 0;
    virtual void SetProgress(int percent) = 0;
};

// The status prefixes of the form (from its message file).
struct TStatusTexts {
    QString CopyStatus = QStringLiteral("Copying");
    QString DeleteStatus = QStringLiteral("Deleting");
};

// What the device copy asks of its form and the shell (DeviceQueries) is in
// install/InstallHooks.h.

// The device dictionary's and library's abbreviations: "KYVDct" and "KYVLib"
// when the device is the companion reader's local folder, "PPCDct" and
// "PPCLib" for the former handheld edition on a connected device.
QString PPCDictionary();
QString PPCLibrary();

// At start: what a killed transfer left (its local folder in the user data
// folder, the module it was staging in the reader's folder) is settled and
// removed; the reader keeps the modules it had.
void RecoverInterruptedTransfer();

// One converted fast index.
struct THyperIndex {
    QStringList Modules;
    QList<qint32> Keys;
    QList<quint32> OffsetAndLength;
    QString Text;
    bool Ok = true;
};
// The text area's limit: offset x 64 + 63 stays a positive 32-bit value.
constexpr qint64 kMaxHyperIndexText = qint64(1) << 25;
// Converts the lines of a fast index that has "$Index" in its second line.
// A line whose number is no number is logged and makes Ok false; a text
// area that would reach MaxText units is refused the same way.
THyperIndex ConvertFastIndex(const QStringList &lines, const QString &sourceName, qint64 maxText = kMaxHyperIndexText);
QByteArray HyperIndexBytes(const THyperIndex &index);
// Y's name from a fast index's: the first character becomes "y".
QString HyperIndexName(const QString &fastIndexName);

// x + five digits, or "t00000" (either case).
bool IsFastInd(const QString &file);
// Not audio (".wav", ".mp3").
bool IsFileTypeSupported(const QString &file);

class TPDATransfer {
public:
    explicit TPDATransfer(TPDAStatus *status = nullptr, TStatusTexts texts = {});

    // The data root, program folder and fonts folder of the target.
    static QString DataRoot();
    static QString FontsFolder();

    bool CopyDirectory(const QString &abr);
    bool CopyFastInd(const QString &source, const QString &target);
    bool CopyControlFile(const QString &controlFile, const QString &abr);
    bool CreateFontMapForPDAModule(const QString &sourceFolder, const QString &targetFolder, const QString &fontFile);
    bool CopyFont(const QString &sourceFolder, const QString &stem);
    bool CopyLocalFile(const QString &source, const QString &target);
    bool CopyLibraryAndDictionary();
    QStringList GetTopicModules();
    // Removes module Abr from the target: Abr + ".Map", the folders Abr and
    // Abr + two digits, nothing else (never "ABCD" for "ABC", never the
    // reader's own files). An empty or invalid abbreviation is refused.
    bool DeleteDirectory(const QString &abr);
    bool DeleteDirectoryBinary(const QString &folder);

private:
    void Status(const QString &prefix, const QString &path);
    // A failed copy: the error box and log line; then the question whether to
    // go on, answered No ends the module.
    bool ReportCopyFailure(const QString &name, const QString &source);
    bool CopyCompiledModule(const QString &path, const QString &abr, bool unicode);
    bool CopyTextModule(const QString &path, const QString &abr, bool unicode, bool commentary);
    QString StagingFolder();
    // Where the module's folders are written: the hidden staging folder
    // while a module is copied, else the data root.
    QString ModuleRoot() const;
    bool CreateModuleFolder(const QString &folder);
    // Puts the staged module's folders in place of the old ones (and takes
    // away the old set's other note folders); all or nothing.
    bool SwapInModule(const QString &abr, bool textModule);
    bool CopyPairFile(const QString &local, const QString &target);

    TPDAStatus *status_;
    TStatusTexts texts_;
    QString moduleRoot_;
};

// The device file layer's answers for the services of other subsystems.
// Installs the device copy's own routines in the hooks (the companion
// reader's check, the device dictionary's and library's names).
void InstallServiceHooks();

} // namespace PDASync
