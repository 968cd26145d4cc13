#pragma once
// What the notes editor's typing and saving call in units built later, as
// named hooks (core/Services.h). The editor's pop-up commands (paragraph
// formatting, backup, custom command, check), its find and replace panels
// and the checks of analytical notes are set by their owners; until then the
// keys bound to them do nothing and Save Exit finds no errors.
#include "core/Services.h"

#include "core/KyvTypes.h"

#include <QChar>
#include <QStringList>

class QObject;

namespace BasicEd {

struct TBasicEdHooks {
    // Pop-up menu commands of an editor (the argument is the editor).
    Services::THook<void(QObject *Editor)> PopupFormat{"BasicEd.PopupFormatClick"};
    Services::THook<void(QObject *Editor)> PopupFormatAllParagraphs{"BasicEd.PopupFormatAllParagraphsClick"};
    Services::THook<void(QObject *Editor)> TBBackupClick{"BasicEd.TBBackupClick"};
    Services::THook<void(QObject *Editor)> PopupCustomClick{"BasicEd.PopupCustomClick"};
    Services::THook<void(QObject *Editor)> PopupCheckClick{"BasicEd.PopupCheckClick"};

    // The find and replace panels: a find or replace key of the key table
    // (Ctrl+F, Ctrl+F5, Ctrl+R, Ctrl+F8 as virtual-key codes) opens its panel
    // or runs Find Next there; whether either panel is shown; both closed.
    Services::THook<void(QObject *Editor, int VirtualKey)> FindReplaceKey{"BasicEd.FindReplaceKey"};
    Services::THook<bool(QObject *Editor)> IsFindOrReplaceShown{"BasicEd.IsFindOrReplaceShown"};
    Services::THook<void(QObject *Editor)> ClosePanels{"BasicEd.ClosePanels"};
    // The tool bar's Find and Replace buttons (Replace without Shift).
    Services::THook<void(QObject *Editor)> TBFindClick{"BasicEd.TBFindClick"};
    Services::THook<void(QObject *Editor)> TBReplaceClick{"BasicEd.TBReplaceClick"};

    // The spelling form over Lines of the note's module, shown modally;
    // Lines come back corrected. False when no spelling dictionary is
    // enabled (nothing was shown).
    Services::THook<bool(QObject *Editor, QStringList &Lines, TNoteType NoteType, TNotePtr NotePtr)> SpellCheckForm{
        "BasicEd.SpellCheckForm", [](QObject *, QStringList &, TNoteType, TNotePtr) { return false; }};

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
    // True for the note set in which a click inside a Strong's number
    // selects the whole number.
    Services::THook<bool(const QString &ModuleAbr)> IsAddStrongsToBibleNoteSet{
        "LanguageConversion.IsAddStrongsToBibleNoteSet"};
    // The translation workbench's debug mode: the hex view of the selection
    // is offered at every user level.
    Services::BoolHook IsTranslationDebugMode{"LanguageTranslationTool.IsDebugMode"};
    // The main window's smart mouse move switch (Customise).
    Services::BoolHook SmartMouseMoveFlg{"TMdiForm.SmartMouseMoveFlg"};

    // Save Exit of an analytical note: the text formatted and checked; true
    // when errors were found and shown, and the editor stays open.
    Services::THook<bool(QObject *Editor)> SaveExitAnalyticalCheck{"BasicEd.SaveExitAnalyticalCheck"};
};
extern TBasicEdHooks EditorHooks;
inline TBasicEdHooks &Hooks() { return EditorHooks; }

} // namespace BasicEd
