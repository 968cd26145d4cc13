#pragma once
// Following a link written in a note (unit Editrtns, its window part): the
// editor, the library tree and the note checks open what a link names.
#include "core/KyvTypes.h"

#include <QString>

#include <functional>

namespace Editrtns {

// What following a link does, one action per kind of target; the defaults
// open the program's windows. Tests replace them to see what was asked.
struct TLinkActions {
    std::function<void(const THT &Link, TNotePtr NotePtr)> OpenNote;
    std::function<void(int VerseNo)> OpenPassage;
    // The working verse list holds the link's verses.
    std::function<void(int NoteNmbr)> OpenCrossReferences;
    std::function<bool(const THT &Link)> ShowMultiMedia;
    std::function<bool(const THT &Link)> PlaySound;
    // Files and folders named in note text open only inside Folder, a web
    // address after the user says yes (Common::OpenModuleLink).
    std::function<bool(const QString &Target, const QString &Folder)> OpenDocument;
};
TLinkActions &LinkActions();
void ResetLinkActions();

// Follows Text as a hypertext link of note NoteNmbr of (NoteType, NotePtr).
// True when the link was followed or its error reported; false for a text
// that is no link (and holds no "#").
bool Edit_HyperText(const QString &Text, TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr, TEditType EditType);

} // namespace Editrtns
