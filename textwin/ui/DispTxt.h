#pragma once
// What is particular to a passage window (unit DispTxt): its first fill
// around the current verse, reading one verse of one version from the engine
// into the window's document, its caption, and its navigation keys. The
// slices themselves are the pane logic's (search/SrchXref.h); it calls back
// here for every verse of a passage window.
#include "core/KyvTypes.h"

#include <QString>

class TMdiChild;

namespace DispTxt {

// The output of the replacement table that verse text takes in a text
// window (DLLCallsHT.h kinds): verse text, notes, italics, footnotes,
// formatting, as RTF.
quint16 WindowVerseKinds();

void DispTxt_FormInit(TMdiChild *Child);
// One verse of one version as a text window shows it (the engine's VerseTxt
// with the window's options and alternates); the engine's result.
int WindowVerseTxt(TMdiChild *Child, TNotePtr Version, int VerseNo, TFormatType Format, bool MoreVersions,
                   QString &Text);
// Inserts a verse that WindowVerseTxt built (Result) as paragraph ParaNo;
// otherwise reports it (a box captioned Title when it could not be built,
// then ErrorName with the verse number) and gives false.
bool InsertWindowVerse(TMdiChild *Child, int ParaNo, int Result, const QString &Text, const QString &Title,
                       const QString &ErrorName, int VerseNo);
bool DispTxt_FormLoadVerse(TMdiChild *Child, int ParaNo, int VerseIndex, TNotePtr Version, bool MoreVersions);
void DispTxt_FormTitle(TMdiChild *Child, int VerseNo);
// Virtual-key codes; Key is always 0 on return.
void DispTxt_FormKeyDown(TMdiChild *Child, int &Key, bool Ctrl, bool Shift, bool Alt);
void DispTxt_PositionToVerseNo(TMdiChild *Child, int VerseNo, TScrollDirection Direction);
// The target of a chapter or book key, -1 for none.
int DispTxt_NextVerseToDisplay(int Key, bool Ctrl, bool Shift, bool Alt, TNoteType NoteType, TNotePtr NotePtr,
                               int Current, int Count);
int Disptxt_TabChapterUp(TNoteType NoteType, TNotePtr NotePtr, int Current);
int Disptxt_TabChapterDown(TNoteType NoteType, TNotePtr NotePtr, int Current, int Count);
int Disptxt_TabBookUp(TNoteType NoteType, TNotePtr NotePtr, int Current);
int Disptxt_TabBookDown(TNoteType NoteType, TNotePtr NotePtr, int Current, int Count);

// The caption's parts (core's common routines): "(" + the module's
// abbreviation, "-" + each alternate version's, " " + the reference of
// VerseNo unless it is -1, ")"; and Caption + " [" + the window-kind name + "]".
QString AddVersionNames(TNoteType NoteType, TNotePtr NotePtr, const TAltVersion &AltVersions, int VerseNo);
QString AddWindowName(TChildType Kind, TNoteType NoteType, const QString &Caption);
// A list window's caption: Caption, in debug mode the loaded range and
// paragraph count, and the scroll bar's thumb at Position of Count.
void ShowListCaption(TMdiChild *Child, QString Caption, int Position, int Count);
// The catalogue's module code of a module; mcUndefined when it is not there.
TModuleCode ModuleCode(TNoteType NoteType, TNotePtr NotePtr);
// The module's abbreviation from the catalogue; empty when it is not there.
QString Abbreviation(TNoteType NoteType, TNotePtr NotePtr);
// The reference of a verse in the module's own book abbreviations ("Joh 3:16");
// empty when the module cannot be read.
QString VrsToRef(TNoteType NoteType, TNotePtr NotePtr, int VerseNo);
// Format, or its form that names the version after each reference ("(KJV)")
// when versions are shown side by side, so that a verse copied or printed
// from them says which version each line is.
TFormatType VersionLabelled(TFormatType Format, bool SideBySide);

} // namespace DispTxt
