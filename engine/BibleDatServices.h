#pragma once
// What the version record needs from the rest of the program, gathered in one
// place: reporting, the start-up log, the list of unsupported module folders,
// library categories, the legacy loader and the
// engine's current module. Each is a replaceable hook, so the record can be
// read and written by the compiler and the tests without the whole engine.
#include "core/ModuleCodes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class TDBControl;

namespace BibleDatServices {

struct THooks {
    // An error the user is told about while the program continues.
    std::function<void(const QString &)> SignalContinue;
    // One line of the start-up log.
    std::function<void(const QString &)> StartupLog;
    // Appends one entry (" " + folder + reason) to the program's list of
    // unsupported module folders, shown once after start-up.
    std::function<void(const QString &)> AddUnsupportedModule;
    // True when N is a library category of the message file.
    std::function<bool(int)> IsValidCategory;
    // True when a Pocket PC connection layer is present.
    std::function<bool()> IsPocketPCExist;
    // Fills the record from an old-format module folder; false when it is none.
    std::function<bool(TDBControl &, const QString &)> LoadLegacyVersion;
    // Writes a diagnostic list into the developer's debug folder.
    std::function<void(const QString &, const QStringList &)> SaveDebugList;
    // A numbered error message of the message file (Msgs::TMessageId) with its argument.
    std::function<void(int messageId, const QString &argument)> ErrMsgRtn;
    // The date text of a compiled module folder: its newest data file's date
    // "yyyy/mm/dd", then ",Errors=" + Errors when above 10 and ",User".
    std::function<QString(const QString &path, int errors, bool userCompiled)> ModuleDateForBinaryModulePath;
    // The version record of the engine's current module; nullptr when none.
    std::function<const TDBControl *()> CurrentVersion;
};

// The hooks in force; reset to the defaults by ResetHooks.
THooks &Hooks();
void ResetHooks();

// The file Name inside Folder (ending in a separator), matched without regard
// to case when the exact spelling is absent; Folder + Name when none exists.
QString ResolveFileName(const QString &folder, const QString &name);

// The catalogue's date rule for a compiled module folder (see the hook above).
QString ModuleDateOfFolder(const QString &path, int errors, bool userCompiled);

// Writes Bytes to a temporary file beside FileName and renames it over FileName.
bool SaveFileAtomically(const QString &fileName, const QByteArray &bytes);

} // namespace BibleDatServices
