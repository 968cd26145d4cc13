#pragma once
// Switching the module a text window shows (part of unit Mdicform): the main
// version, the alternate versions and the note set, from a submenu item of
// the pop-up menu or from the window's tabs, and the rotate command that
// steps to the next selected module of the same kind.
//
// A version chosen as the main version leaves the window's alternate
// versions, so that no version is shown twice side by side.
#include "core/KyvTypes.h"

#include <QString>

class QAction;
class TMdiChild;

namespace MdicformSwitch {

// The module abbreviation a submenu caption names: its first word, without
// the accelerator mark.
QString CaptionAbbreviation(const QString &Caption);

// Sender null: the request came from the window's tab control.
void PopMenuVrsnClick(TMdiChild *Child, QAction *Sender);
void PopMenuAltVrsnClick(TMdiChild *Child, QAction *Sender);
void PopMenuShowPrimaryVersionClick(TMdiChild *Child);
void PopMenuNoteClick(TMdiChild *Child, QAction *Sender);
// Shows the Strong's, footnote and variant items only when the main version
// or an alternate version has them; sets the window's verse count.
void SetVersionAttributes(TMdiChild *Child);

// The item number of a devotional when the window changes to a devotional
// with code To: two items a day (morning and evening) against one.
int DevotionalItemNumber(int NoteNmbr, TModuleCode To);

// The next module after NotePtr of NoteType that is selected in the
// catalogue (wrapping at the end of the catalogue) and fits the window:
// topic modules only while the shown module is a book, note sets only with a
// note at NoteNmbr. NotePtr itself when none does.
TNotePtr RotateUpdate(TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr);
void RotateVersion(TMdiChild *Child);
void RotateNoteSet(TMdiChild *Child);
void RotateVersionNoteSet(TMdiChild *Child);
void PopMenuRotateCarouselClick(TMdiChild *Child);

// The verse count of Bible version Version; 0 when it cannot be read.
int VersionVerseCount(TNotePtr Version);

} // namespace MdicformSwitch
