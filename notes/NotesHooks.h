#pragma once
// The hooks of the notes library: what the note editor's QtCore half, the
// auto formatter, the checks, the note-set tools, the import, the diary and
// the smart mouse move call in the folders above it (the note-set
// builders, the language and translation tools, the shell, the installation
// tools and the widget folders, the notes editor's own widgets among them).
// Each is set by its owner's installation; a routine of this library or of
// one below it is called by name. This is the folder's one header that
// declares hook members; the units' own headers include it.
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "engine/NoteParagraph.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QObject;
class TStringList;
struct TWorkSpace;

// ---- the auto formatter (notes/AutoFormat.h)
namespace AutoFmt {

struct TAutoFmtHooks {
    // Reflows the paragraph that begins at Row by its kind
    // (Editrtns::Edit_FormFmt, set by Notes::InstallServices; the stand-in
    // leaves the paragraph as it is). A test seam: the auto-format tests
    // watch which paragraphs are reflowed and make the reflow fail.
    Services::THook<void(TWorkSpace &WorkSpace, TStringList &Lines, int Row, NoteParagraph::TTextType TextType,
                         TNotePtr AssociatedBible, bool HyperText, bool HebrewMapping)>
        Edit_FormFmt{"Edit_FormFmt"};
    // Shows a status text of a long-running conversion; the stand-in shows nothing.
    Services::THook<void(const QString &Text)> StatusLog{"StatusLog"};
};
extern TAutoFmtHooks AutoFmtHooks;

struct TAutoFormatHooks {
    // ---- the HTML and poetry converters of the note-set builders
    Services::THook<bool(const TStringList &Lines)> IsHTML{"Html2kyv.IsHTML",
                                                          [](const TStringList &) { return false; }};
    // Converts an HTML note into markup; one line of Errors per code or
    // command it could not convert.
    Services::THook<void(TStringList &Lines, QStringList &Errors, TNotePtr AssociatedBible)> ConvertHtml2KyvRoutine{
        "Html2kyv.ConvertHtml2KyvRoutine"};
    Services::THook<void(TStringList &Lines)> CreatePoetryFormat{"CreatePoetry.CreatePoetryFormat"};
    // Every "$$" or numbered paragraph line renumbered from Start.
    Services::THook<void(QStringList &Lines, int Start)> AddParagraphNumbers{"ParagraphNumbers.AddParagraphNumbers"};

    // ---- the original-language tools (analytical modules)
    // The interlinear of the verse is laid out already; the stand-in says so.
    Services::THook<bool(const QStringList &Lines)> IsInterlinearFormatted{
        "LangTools.IsInterlinearFormatted", [](const QStringList &) { return true; }};
    // Auto Format of an analytical verse: its interlinear laid out and its
    // ASCII forms converted, in Lines.
    Services::THook<void(TWorkSpace &WorkSpace, QStringList &Lines)> AutoFormatInterlinear{
        "LangTools.AutoFormatInterlinear"};
    // The footnotes of an analytical verse: true with the row, column (both
    // from 0) and message of the first error; the stand-in finds none.
    Services::THook<bool(const QStringList &Lines, int &Row, int &Column, QString &Message)> CheckAnalyticalFootnotes{
        "LangTools.CheckAnalyticalFootnotes", [](const QStringList &, int &, int &, QString &) { return false; }};

    // In a Strong's note set every zero Strong's number goes with the word
    // before it (New Testament numbering when NewTestament); other notes,
    // and the stand-in, leave Lines as they are.
    Services::THook<void(QStringList &Lines, bool NewTestament)> DeleteZeroStrongsNumbers{
        "LangTools.DeleteZeroStrongsNumbers"};

    // ---- the screen
    // The busy cursor on (true) and off again.
    Services::THook<void(bool Busy)> BusyCursor{"Screen.BusyCursor"};
};

TAutoFormatHooks &AutoFormatHooks();

} // namespace AutoFmt

// ---- the note editor's checks and Save Exit (notes/BasicEdLines.h, notes/ui/BasicEd.h)
namespace BasicEd {

struct TBasicEdHooks {
    // The check of a translation item (translation tools): the mark-up
    // check lines of Lines rewritten; false, Lines untouched, when the text
    // is no translation item. LexiconEntry for the lexicon families.
    Services::THook<bool(QStringList &Lines, bool LexiconEntry)> CheckTranslationItem{
        "GoogleToolKit.FlagMissingMarkupsInNote"};
    // The check of an item of an HTML translation module (translation
    // tools): false with the message and the line (from 0, -1 for none) of
    // a damaged item; true for a sound item and for text that is no such item.
    Services::THook<bool(const QStringList &Lines, QString &Message, int &Line)> ValidateHtmlTranslationItem{
        "GoogleHTMLTranslatePublish.ValidateNoteEntryHTMLExt",
        [](const QStringList &, QString &, int &) { return true; }};
    // The translation workbench's debug mode: the hex view of the selection
    // is offered at every user level.
    Services::BoolHook IsTranslationDebugMode{"LanguageTranslationTool.IsDebugMode"};

    // Save Exit of an analytical note: the text formatted and checked; true
    // when errors were found and shown, and the editor stays open.
    Services::THook<bool(QObject *Editor)> SaveExitAnalyticalCheck{"BasicEd.SaveExitAnalyticalCheck"};
};
extern TBasicEdHooks EditorHooks;
inline TBasicEdHooks &Hooks() { return EditorHooks; }

} // namespace BasicEd

// ---- the note checks and the paragraph formatter (notes/EditCheck.h, notes/Editrtns.h)
namespace EditHooks {

struct THooks {
    // ---- note-set builders
    // The English grammar check of Text; Message empty when it found nothing.
    Services::THook<void(const QString &Text, int &Position, QString &Message)> DoGrammarCheck{
        "BMTextChecks.DoGrammarCheck"};
    // "a" / "an" before the wrong word.
    Services::THook<void(const QString &Text, int &Position, QString &Message)> DoAnACheck{"BMTextChecks.DoAnACheck"};
    // The builders' own checks of one line, without a display.
    Services::THook<void(const QString &Line, bool IndexNote, bool Silent, QString &Message)> NoteEditCheck{
        "BMTextChecks.NoteEditCheck"};

    // ---- windows
    // A note editor is open.
    Services::THook<bool()> IsBasicEditorActive{"BasicEd.IsBasicEditorActive", [] { return false; }};
    // Closes the dictionary windows that show this entry.
    Services::THook<void(TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr)> CloseDictionaryWindows{
        "Editrtns.CloseDictionaryWindows"};
    // The main window's English grammar option.
    Services::THook<bool()> EnglishGrammarCheck{"TMdiForm.EditorEnglishGrammarCheck", [] { return false; }};

    // ---- the language tools
    // Sets (or clears) the hyphen and number markers of an analytical note.
    Services::THook<void(QStringList &Lines, bool Set)> MarkHypensAndNumericTokenMarker{
        "LangTools.MarkHypensAndNumericTokenMarker"};
};

THooks &Hooks();

} // namespace EditHooks

// ---- note-set maintenance and creation (notes/BldNotes.h)
namespace BldNotes {

// What a rename needs of the main window (set by the program).
struct TRenameHooks {
    // The desktops naming Old, written with New beside themselves; Staged gets
    // (temporary file, desktop) pairs, which the rename replaces in its own
    // file set. False when a desktop could not be read or written.
    Services::THook<bool(const QString &Old, const QString &New, QList<QPair<QString, QString>> &Staged)>
        StageModuleNameInDesktops{"BldNotes.StageModuleNameInDesktops",
                                  [](const QString &, const QString &, QList<QPair<QString, QString>> &) { return true; }};
    // " Old " becomes " New " in the link of every tool-bar button.
    Services::THook<void(const QString &Old, const QString &New)> RenameModuleInButtons{
        "BldNotes.RenameModuleInButtons"};
};
TRenameHooks &RenameHooks();

// What creation needs of the shell and the installation tools.
struct TCreateHooks {
    Services::THook<bool(const QString &Name)> IsInstallModule{"BldNotes.IsInstallModule",
                                                              [](const QString &) { return false; }};
    Services::THook<void(const QString &ModuleAbr, int32_t Value, const QString &Folder)> BldNote{
        "BldNotes.BldNote"};
    Services::TextHook BuildSystemDictionaryAndLibraryForModule{
        "BldNotes.BuildSystemDictionaryAndLibraryForModule"};
};
TCreateHooks &CreateHooks();

} // namespace BldNotes

// ---- note export and import (notes/In_Notes.h)
namespace In_Notes {

// Text with an error indicator ("???" unless the translation tools say
// otherwise).
extern Services::THook<bool(const QString &)> IsErrorInText;

} // namespace In_Notes

// ---- the quiet-time diary (notes/QuietTimeDiary.h)
namespace QuietTimeDiary {

// What the diary needs of the main window's desktops (set by the program).
struct THooks {
    Services::THook<QString()> GetDeskTopPath{"QuietTimeDiary.GetDeskTopPath"};
    Services::THook<bool(QStringList &Lines)> DeleteObsoleteItems{"QuietTimeDiary.DeleteObsoleteItems",
                                                                  [](QStringList &) { return false; }};
};
THooks &Hooks();

} // namespace QuietTimeDiary

// ---- the smart mouse move (notes/SmartMse.h)
namespace SmartMse {

// What the smart move needs of the language tools.
struct THooks {
    // The number is a verb-parsing code of the Greek or the Hebrew numbering.
    Services::THook<bool(int Number, bool Greek)> IsVerbParsing{"Interlinear.IsVerbParsing"};
    // The note set in which a click on a Strong's number selects it (the
    // smart move's and the editor's; set by Translation::InstallServices).
    Services::THook<bool(const QString &ModuleAbr)> IsStrongsNoteSet{"SmartMse.IsAddStrongsToBibleNoteSet"};
    // Analytical module: the text to insert for a moved stretch (a footnote
    // at its start loses its parsing marker); the stand-in keeps the text.
    Services::THook<QString(const QString &Moved)> MoveParsingDeleteMarkerFromCopyText{
        "MoveParsings.MoveParsingDeleteMarkerFromCopyText", [](const QString &moved) { return moved; }};
    // Analytical module, after a move: the whole text without the parsing
    // marker of the moved footnote; the stand-in keeps the text.
    Services::THook<QString(const QString &Moved, const QString &Whole)> MoveParsingDeleteFootNoteMarkers{
        "MoveParsings.MoveParsingDeleteFootNoteMarkers", [](const QString &, const QString &whole) { return whole; }};
};
THooks &Hooks();

} // namespace SmartMse
