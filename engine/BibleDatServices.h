#pragma once
// What the version record needs from the rest of the program, gathered in one
// place: reporting, the start-up log, the list of unsupported module folders,
// library categories, the legacy loader and the engine's current module.
// Each is a named hook, so the record can be read and written by the compiler
// and the tests without the whole engine, and the hook registry sees them.
#include "core/ModuleCodes.h"
#include "core/Services.h"
#include "engine/EngineHooks.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class TDBControl;

namespace BibleDatServices {

// Sets the hooks to the program's routines and the current record to the
// engine's current module.
void InstallHooks();

// The version record the catalogue registers from: the one a
// TCurrentVersionScope names while it lives, else the engine's current
// module's (Hooks().CurrentVersion).
const TDBControl *CurrentVersion();

// While one lives, Version is the current record for CurrentVersion(): a
// record loaded or being built is registered as if it were the engine's
// current module. Scopes nest; the previous one comes back at the end.
class TCurrentVersionScope {
public:
    explicit TCurrentVersionScope(const TDBControl *version);
    ~TCurrentVersionScope();
    TCurrentVersionScope(const TCurrentVersionScope &) = delete;
    TCurrentVersionScope &operator=(const TCurrentVersionScope &) = delete;

private:
    const TCurrentVersionScope *previous_;
    const TDBControl *version_;
    friend const TDBControl *CurrentVersion();
};

// The file Name inside Folder (ending in a separator), matched without regard
// to case when the exact spelling is absent; Folder + Name when none exists.
QString ResolveFileName(const QString &folder, const QString &name);

// The catalogue's date rule for a compiled module folder: its newest data
// file's date "yyyy/mm/dd", then ",Errors=" + Errors when above 10 and ",User".
QString ModuleDateOfFolder(const QString &path, int errors, bool userCompiled);

// Writes Bytes to a temporary file beside FileName and renames it over FileName.
bool SaveFileAtomically(const QString &fileName, const QByteArray &bytes);

} // namespace BibleDatServices
