#pragma once
// The module a builder tool runs on, named by the tool's source box (a
// module name, or a path whose last folder is the name). Every tool looks it
// up the same way and says the same thing when it is not there.
#include "core/CommonNoteSets.h"
#include "core/KyvTypes.h"
#include "engine/BibleFil.h"

#include <QString>
#include <QStringList>

namespace ToolModule {

// What the tools need of the module's catalogue entry.
struct TEntry {
    QString Name;
    TNoteType NoteType = ntUndefined;
    TNotePtr NotePtr = -1;
    TDataBaseType DB = dbText;
    TModuleCode Code = mcUndefined;
    TCodePage CodePage = CDPG_English;
    qint32 NoteIndex = 0;
    QString ControlFile;
};

// The module's name in a source box's text.
QString NameOf(const QString &Source);

// The active module named by Source. Logs "Note Module not defined: <name>"
// and answers false when the name is empty, is not a plain file name, or no
// active module of the catalogue has it.
bool Find(const QString &Source, TEntry &Found);

// The note set named by Source and its files (the control file first, as
// Common::GetNoteFileNames gives them). Logs and answers false when the set
// is not defined, or when it has no files, which no tool can work on.
bool FindNoteSet(const QString &Source, Common::TNoteSetModule &Found, QStringList &Files);

} // namespace ToolModule
