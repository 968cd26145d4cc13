#pragma once
// The hooks of the notes editor's widgets: the seams of the editor's own
// commands; what the editor calls of the original-language tools while it
// edits a note of an analytical module ("_Analytical", "Analytical",
// "_AnalyticalCompare"), which the language tools install (every stand-in
// leaves the lines as they are and finds no error, so an editor without
// those tools edits such a note as plain text); and what the note export and
// import dialog needs of the installation tools and the main window. This is
// the folder's one header that declares hook members; the units' own headers
// include it.
#include "core/KyvTypes.h"
#include "core/Services.h"

#include <QString>
#include <QStringList>

class QObject;

namespace BasicEd {

// The commands an editor's keys, markup buttons, mouse and Save Exit run,
// set by Notes::InstallUiServices to the editor's own routines (the argument
// is the editor). Test seams: the key, mouse and command tests see through
// them which command a key or a click runs, and answer the spelling form
// without a modal dialog.
struct TEditorCommandHooks {
    // The pop-up menu's Format and Format All Paragraphs, and the backup.
    Services::THook<void(QObject *Editor)> PopupFormat{"BasicEd.PopupFormatClick"};
    Services::THook<void(QObject *Editor)> PopupFormatAllParagraphs{"BasicEd.PopupFormatAllParagraphsClick"};
    Services::THook<void(QObject *Editor)> TBBackupClick{"BasicEd.TBBackupClick"};
    // A find or replace key of the key table (Ctrl+F, Ctrl+F5, Ctrl+R, Ctrl+F8
    // as virtual-key codes) opens its panel or runs Find Next there.
    Services::THook<void(QObject *Editor, int VirtualKey)> FindReplaceKey{"BasicEd.FindReplaceKey"};
    // The spelling form over Lines of the note's module, shown modally;
    // Lines come back corrected. False when no spelling dictionary is
    // enabled (nothing was shown).
    Services::THook<bool(QObject *Editor, QStringList &Lines, TNoteType NoteType, TNotePtr NotePtr)> SpellCheckForm{
        "BasicEd.SpellCheckForm", [](QObject *, QStringList &, TNoteType, TNotePtr) { return false; }};
    // The main window's smart mouse move switch (Customise).
    Services::BoolHook SmartMouseMoveFlg{"TMdiForm.SmartMouseMoveFlg"};
};
TEditorCommandHooks &CommandHooks();

// What the editor needs of the original-language tools.

struct TAnalyticalHooks {
    // An editor opens: the parsing table's look-up failures already shown are
    // forgotten, so each shows once in this editing session.
    Services::VoidHook ClearParsingLookUps{"CCAT.ClearParsingLookUps"};
    // The close: the parsing table learns the parsings of the note's Hebrew
    // lines; lines that break a parsing rule get an error text. True when
    // some line got one.
    Services::THook<bool(QStringList &Lines)> UpdateParsings{"CCAT.UpdateParsings",
                                                             [](QStringList &) { return false; }};
    // A user save: the parsing shorthands of the Hebrew lines written out.
    Services::THook<bool(QStringList &Lines)> UpdateParsingsAbbreviations{"CCAT.UpdateParsingsAbbreviations",
                                                                          [](QStringList &) { return false; }};
    // After the close's final save: the parsing table written back.
    Services::VoidHook SaveParsingTable{"CCAT.SaveParsingTable"};
    // The clean-ups: the meaning lines and error texts a check or Auto
    // Format left; check marks and error texts; blanks before Strong's marks
    // of the literal part; the compare's punctuation; the compare's "»» "
    // lines.
    Services::THook<void(QStringList &Lines)> DeleteMarkups{"Interlinear.DeleteMarkups"};
    Services::THook<void(QStringList &Lines)> DeleteErrorMessagesFromAnalytical{
        "Interlinear.DeleteErrorMessagesFromAnalytical"};
    Services::THook<void(QStringList &Lines)> FixForSave{"Interlinear.FixForSave"};
    Services::THook<void(QStringList &Lines)> FixParsingLines{"MoveParsings.FixParsingLines"};
    Services::THook<void(QStringList &Lines)> DeleteParsingsMarkup{"MoveParsings.DeleteParsingsMarkup"};
    // The module is the working copy "_AnalyticalCompare".
    Services::THook<bool(TNoteType NoteType, TNotePtr NotePtr)> IsAnalyticalParsings{
        "MoveParsings.IsAnalyticalParsings", [](TNoteType, TNotePtr) { return false; }};
    // The edited note against the same verse of "_Analytical": true when the
    // parsings agree; otherwise the reference lines are appended to Lines,
    // marked where they differ.
    Services::THook<bool(QStringList &Lines, int Verse)> AnalyticalParsingsCompare{
        "MoveParsings.AnalyticalParsingsCompare", [](QStringList &, int) { return true; }};
    // Save Exit's checks of a numbered note (Verse): the interlinear against
    // its literal part (false with the error lines in Errors), and the
    // definite articles of the literal part marked except in a psalm's title
    // (true when some were).
    Services::THook<bool(QStringList &Lines, QStringList &Errors, int Verse)> CheckInterlinearWithLiteral{
        "CnvtInt.CheckInterlinearWithLiteral", [](QStringList &, QStringList &, int) { return true; }};
    Services::THook<bool(QStringList &Lines, int Verse)> FixDefiniteArticlesForEditor{
        "FootNotes.FixDefiniteArticlesForEditor", [](QStringList &, int) { return false; }};
};
TAnalyticalHooks &AnalyticalHooks();

} // namespace BasicEd

// What the note export and import dialog (notes/ui/ImportNotes.h) needs of the
// installation tools and the main window (set by the program).
struct TImportNotesHooks {
    Services::THook<bool(const QString &Folder, const QString &Caption)> IsValidRestorePath{
        "TImportNotes.IsValidRestorePath", [](const QString &, const QString &) { return true; }};
    // The main window's status line, brought up to date at Exit. Test seam:
    // the dialog test counts the update without a main window.
    Services::VoidHook StatusUpDt{"TImportNotes.StatusUpDt"};
};
