#pragma once
// Routines of the note content checks that the note-set builder calls, as
// named hooks (see core/Services.h); the editor's checks it shares are core's
// (core/BuilderQueries.h). Until their owners install the real routines, each
// stand-in does what a build with nothing to report would do: the
// Greek/Hebrew conversions leave the text as it is. The note content checks themselves are BMChkNts's own routines.
#include "core/BuilderQueries.h"
#include "core/Services.h"

class TStringList;

namespace Services {

// ---- Note content checks and the original-language routines of the builder

struct TNoteContentChecks {
    // Removes the footnote index entries the editor keeps inside a note.
    THook<void(TStringList &Lines)> FormatDeleteFootNoteIndexEntries;
    THook<QString(const QString &Line)> MoveSymbolsToEndOfWord;
    THook<QString(const QString &Line, const QString &Location)> ConvertUnicodeToKyvGreekHebrew;
    THook<QString(const QString &Line)> GreekAccentFormat;
    THook<QString(const QString &Line)> GreekAccentUnformat;
    THook<bool(const QString &ModuleName)> IsAnalytical;
    TNoteContentChecks();
};
extern TNoteContentChecks NoteContentChecks;

// ---- Compile dialog

struct TCompileDialogQueries {
    // The dialog's demo option: the build keeps a sample of the set.
    THook<bool()> IsDemoModule;
    TCompileDialogQueries();
};
extern TCompileDialogQueries CompileDialogQueries;

// ---- Request interpreter

struct TRequestInterpreter {
    // Runs a request of the program's own request interpreter (opened for
    // callers inside the program); true with Reply (its status word removed,
    // trimmed) unless the interpreter answered an error.
    THook<bool(const QString &Request, QString &Reply)> ExecuteLocalRequest;
    TRequestInterpreter();
};
extern TRequestInterpreter RequestInterpreter;

} // namespace Services
