#pragma once
// Routines of the note editor and of the note content checks that the
// note-set builder calls, as named hooks (see core/Services.h). Until their
// owners install the real routines, each stand-in does what a build with
// nothing to report would do: the Greek/Hebrew conversions leave the text as
// it is. The note content checks themselves are BMChkNts's own routines.
#include "core/Services.h"

class TStringList;

namespace Services {

// ---- Note editor (checks it shares with the builder)

struct TNoteEditorChecks {
    // The orphan-check state after Line (1: check the tokens of the line).
    THook<quint8(quint8 State, const QString &Line)> SetOrphanCheck;
    // True when the hyphens and dashes of Line are balanced.
    THook<bool(const QString &Line)> Edit_FormCheckHyphens;
    // True when Line is the text of a verse that has not been turned into a note.
    THook<bool(const QString &Line)> IsVerseTextMarker;
    // True, with the pair in Pair, when a period stands where a comma belongs.
    THook<bool(const QString &Line, QString &Pair)> Edit_CheckForPeriodsForCommas;
    TNoteEditorChecks();
};
extern TNoteEditorChecks NoteEditorChecks;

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
