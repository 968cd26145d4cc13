#pragma once
// The module queries and hypertext wrappers of unit Common, and its
// extractors that read a module: the small questions windows, tools and
// builders ask about a module through the catalogue, the paths of its images
// and multimedia items, window-title pieces and the main window's tab list,
// the link parse-and-copy pair, the markup preparation for a text box or for
// printing, the commentary step-back over empty verses, the catalogue update
// after an install, the verses of a note's links, the Strong's numbers of a
// verse and the title mark of an item.
//
// They belong to the core unit Common but read the catalogue and call the
// engine, which core cannot link; so they live beside the engine.
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "engine/EngineHooks.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Common {

// The main window's tab list (the stand-in's own list without a main window).
QStringList &WindowTabModules();

// ---- catalogue queries
bool IsDevotional(TModuleCode code);
bool IsDevotional(TNoteType noteType, TNotePtr notePtr);
bool IsHebrewBible(TNoteType noteType, TNotePtr notePtr);
bool IsModuleUseSpecialFont(TNoteType noteType, TNotePtr notePtr);
// True when the catalogue holds the module (it can be selected).
bool IsModuleCatalogued(TNoteType noteType, TNotePtr notePtr);
// The module's code page; English for a module the catalogue does not hold.
TCodePage ModuleCodePage(TNoteType noteType, TNotePtr notePtr);
// Square brackets of the module's text are plain brackets, not italics
// (always so outside Bibles); false for a module the catalogue does not hold.
bool ModuleSquareBracketsAsBrackets(TNoteType noteType, TNotePtr notePtr);
bool ReverseTextFlg(TNoteType noteType, TNotePtr notePtr);
bool SelectItem(TNoteType noteType, TNotePtr notePtr);
bool PersonalNotes(TNoteType noteType, TNotePtr notePtr);
QString SetDisplayFont(TNoteType noteType, TNotePtr notePtr);
// A language by its three-letter code or its English name; lcUndefined when neither.
TLanguageCode GetLanguageCode(const QString &name);
bool IsEnglishInterface();

// ---- item paths (the note-control folder of the module)
QString GetImagePath(TNoteType noteType, TNotePtr notePtr, int n);
QString GetMultiMediaPath(TNoteType noteType, TNotePtr notePtr, int n);
void GetTestImage(TNoteType &noteType, TNotePtr &notePtr, int &n);

// ---- window titles and tabs
QString AddVersionNames(TNoteType noteType, TNotePtr notePtr, const TAltVersion &altVersions, int noteNmbr);
// Caption + " [" + the window kind's name for the module kind + "]", the
// names read once from the message file.
QString AddWindowName(TChildType childType, TNoteType noteType, const QString &caption);
// Forgets the window-kind names read (program end, tests).
void ForgetWindowKindNames();
int IsWindowTabModule(const QString &abbreviation);
void AddWindowTabModule(const QString &abbreviation, bool ask);
void RemoveWindowTabModule(const QString &abbreviation);

// ---- hypertext
// Parses one link; a link that names one note without verses gives that
// note as a list of one.
bool HTPARSE(const QString &text, THT &ht, TNoteType noteType, TNotePtr versionPtr, TNotePtr notePtr);
// Appends the verses of HT.xrefs to Verses, a range "a, 0, b" as a..b.
void HTCOPY(TVerseListArray &verses, const THT &ht);
bool HTXTBOX(TNoteType noteType, TNotePtr notePtr, TTextBox box, int fontSize, int fixedSize, bool toClipboard,
             bool flag2);
void HTPRT(TNoteType noteType, TNotePtr notePtr);

// ---- notes and configuration
// The verse whose note a commentary window shows, stepping back within the
// chapter; -1 when none.
int SmartNoteMTst(TNoteType noteType, TNotePtr notePtr, int verseNo);
bool UpDateConfiguration(const QString &module, bool rebuild);

// ---- extractors
bool GetVersesFromNote(const QString &noteText, TVerseListArray &verses);
// The Strong's numbers written in verse VerseNo of Module, in text order.
QList<int> GetStrongsNumbersFromBible(const QString &module, int verseNo);
QString FmtTitle(TNotePtr versionPtr, TNoteType noteType, TNotePtr notePtr, int n);

// Installs the wrappers into the core's service hooks.
void InstallModuleQueryHooks();

} // namespace Common
