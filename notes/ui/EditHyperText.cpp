/*
 * Turns a link written in note text into one call on a table of replaceable actions.
 * Edit_HyperText has the text parsed into a THT, picks the action by the link's NoteType and
 * reports a parse error itself. The table is one shared object, built on first use with actions
 * that open the program's windows.
 */
#include "notes/ui/EditHyperText.h"

#include "core/CommonDocuments.h"
#include "engine/BibleFil.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLCalls.h"
#include "notes/EditCheck.h"
#include "textwin/ui/MdiCTL.h"

namespace Editrtns {

namespace {

// The lambdas capture nothing: the Bible version, database options and verse list are read when a
// link is followed, not when the table is built.
TLinkActions DefaultActions()
{
    TLinkActions a;
    a.OpenNote = [](const THT &link, TNotePtr notePtr) {
        MdiCTL::TB_Note(nullptr, link.NoteLang, link.NoteType, notePtr, link.NoteNmbr, link.NoteModifier, false);
    };
    a.OpenPassage = [](int verseNo) {
        MdiCTL::TB_Text(nullptr, verseNo, KyvTypes::CurrentBibleVersion, {}, KyvTypes::DataBaseOptions);
    };
    a.OpenCrossReferences = [](int noteNmbr) {
        MdiCTL::TB_Xref(nullptr, KyvTypes::SearchVerseList, KyvTypes::CurrentBibleVersion, noteNmbr,
                        KyvTypes::DataBaseOptions, {}, false, false, QString());
    };
    a.ShowMultiMedia = [](const THT &link) {
        return Common::ShowMultiMedia(link.NoteType, link.NotePtr, link.NoteType, link.NotePtr, link.NoteNmbr,
                                      link.NoteModifier);
    };
    a.PlaySound = [](const THT &link) {
        return Common::SoundPlayer(link.NoteType, link.NotePtr, link.NoteType, link.NotePtr, link.NoteNmbr,
                                   link.NoteModifier);
    };
    a.OpenDocument = [](const QString &target, const QString &folder) { return Common::OpenModuleLink(target, folder); };
    return a;
}

// The folder of the note set that holds the link: its documents live there.
QString NoteSetFolder(TNoteType NoteType, TNotePtr NotePtr)
{
    // A set that is not found gives an empty folder name.
    const BibleFil::TModuleLookup entry(NoteType, NotePtr);
    return entry ? entry->GetModuleNoteControlPath() : QString();
}

} // namespace

TLinkActions &LinkActions()
{
    static TLinkActions actions = DefaultActions();
    return actions;
}

// Assigns into the existing table, so a reference taken earlier from LinkActions() sees the
// defaults too.
void ResetLinkActions() { LinkActions() = DefaultActions(); }

bool Edit_HyperText(const QString &Text, TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr, TEditType)
{
    THT ht;
    if (!Common::HTPARSE(Text, ht, NoteType, TNotePtrNone, NoteNmbr)) {
        // A "#" marks the text as meant to be a link, so its parse error is shown and counts as
        // handled.
        if (!Text.contains(u'#'))
            return false;
        EditCheck::ErrorMessageRoutine(Msgs::ErrorInvalidVerseReference, DLLCalls::Parserr());
        return true;
    }
    TLinkActions &actions = LinkActions();
    switch (ht.NoteType) {
    case GRK:
    case HEB:
    case TPC:
    case NTS: {
        // A negative NotePtr names no set: from set 3 of type NTS, an NTS link opens in set 3, but
        // a TPC link opens in set 0.
        const TNotePtr target = ht.NotePtr >= 0 ? ht.NotePtr : ht.NoteType == NoteType ? NotePtr : 0;
        actions.OpenNote(ht, target);
        return true;
    }
    case IMG:
        return true;
    case VSN:
        if (ht.XrefType == xtPassage) {
            actions.OpenPassage(ht.NoteNmbr);
            return true;
        }
        if (ht.XrefType == xtXrefs) {
            // The list must be stored before the call, because the default action takes its verses
            // from SearchVerseList.
            KyvTypes::SearchVerseList = ht.xrefs;
            actions.OpenCrossReferences(NoteType == NTS ? NoteNmbr : 0);
            return true;
        }
        return false;
    case MMP:
        actions.ShowMultiMedia(ht);
        return true;
    case SMP:
        actions.PlaySound(ht);
        return true;
    case WE:
    case DOC:
        // Note text is outside input: it goes through the module-link policy
        // like every module link (files and folders only inside the note
        // set's own folder, a web address after the user's yes).
        actions.OpenDocument(ht.NoteModifier, NoteSetFolder(NoteType, NotePtr));
        return true;
    default:
        return false;
    }
}

} // namespace Editrtns
