// Following a link double-clicked in a notes-type window (unit DispNote).
//
// Module text is outside input: a link to a file or an address goes through
// the one module-link routine (Common::OpenModuleLink), never to the shell.
#include "textwin/ui/DispNote.h"

#include "core/CommonDocuments.h"
#include "core/CommonMarkup.h"
#include "core/IOLibSignal.h"
#include "core/MainForm.h"
#include "engine/BibleFil.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLCalls.h"
#include "engine/DLLHT.h"
#include "search/GrkHeb.h"
#include "search/GrkHebText.h"
#include "textwin/TextWinServices.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/RichBox.h"

#include <algorithm>


namespace DispNote {

namespace {

// FindModuleType selects the module whose path is then read, so the path must be taken before
// EndAccess, which runs whether or not the module was found. Without a catalogue or a matching
// module the folder is empty.
QString NoteControlFolder(TNoteType noteType, TNotePtr notePtr)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return QString();
    const QString folder = catalogue->FindModuleType(noteType, notePtr) ? catalogue->GetModuleNoteControlPath()
                                                                        : QString();
    catalogue->EndAccess();
    return folder;
}

TNotePtr DefaultModule(TNoteType noteType)
{
    return BibleFil::BibleCtl ? BibleFil::BibleCtl->GetModuleDefault(noteType) : 0;
}

bool NewWindowOutsideFourPanes()
{
    return MdiForm && MdiForm->NewWindowFlg && MdiForm->MdiWinState != wsKyvStyle;
}

// Takes its own copy of the link because the module is filled in here. A NotePtr of -1 means that
// the link names no module: a link of the window's own type stays in the window's module, another
// type gets the default module of that type.
void OpenNoteLink(TMdiChild *child, THT ht)
{
    if (ht.NotePtr == -1)
        ht.NotePtr = ht.NoteType == child->NoteType ? child->NotePtr : DefaultModule(ht.NoteType);
    const bool sameModule = ht.NoteType == child->NoteType && ht.NotePtr == child->NotePtr;
    // The window is reused only when the link stays in its module, no new window is asked for and
    // the window may be reused; in the other cases TB_Note shows the item.
    if (!sameModule || NewWindowOutsideFourPanes() || !MdiCTL::IsWindowReusable(child)) {
        MdiCTL::TB_Note(nullptr, ht.NoteLang, ht.NoteType, ht.NotePtr, ht.NoteNmbr, ht.NoteModifier, false);
        return;
    }
    // The push reads the window's fields, so it has to come before they are overwritten with the
    // link's item.
    DispNote_PushItem(child);
    child->NoteLang = ht.NoteLang;
    child->NoteType = ht.NoteType;
    child->NotePtr = ht.NotePtr;
    child->SetNoteNmbr(ht.NoteNmbr);
    child->noteline = 0;
    child->LocatorString = ht.NoteModifier;
    // The load comes before the positioning, because the text size passed to PositionToText must
    // be that of the new item.
    DispNote_FormLoad(child, child->NoteLang, child->NoteType, child->NotePtr, child->GetNoteNmbr(), false);
    if (child->MWPBox)
        child->PositionToText(child->LocatorString, 0, child->MWPBox->GetTextSize());
}

} // namespace

// Chooses the viewer by note type, and types without a case do nothing. For a VSN link, XrefType
// decides between the verse list and the single verse in NoteNmbr, so the caller must have set
// both fields to agree with the list.
void DispNote_OpenLink(TMdiChild *child, const THT &link, const TVerseListArray &verses)
{
    THT ht = link;
    switch (ht.NoteType) {
    case IMG: {
        // A link without a module has NotePtr -1, which is raised to 0. When NoteImage is
        // undefined too, the window's own type and module go along as the last pair, so the call
        // gets 0 first and the window's module after it.
        const TNotePtr notePtr = qMax<TNotePtr>(0, ht.NotePtr);
        const bool own = ht.NoteImage == ntUndefined;
        MdiCTL::TB_Image(ht.NoteLang, notePtr, ht.NoteNmbr, own ? child->NoteType : ht.NoteImage,
                         own ? child->NotePtr : notePtr, false);
        break;
    }
    case VSN:
        if (ht.XrefType == xtXrefs)
            MdiCTL::TB_Xref(nullptr, verses, KyvTypes::CurrentBibleVersion,
                            child->NoteType == NTS ? child->GetNoteNmbr() : 0, {}, KyvTypes::AlternateVersions,
                            false, false, QString());
        else
            MdiCTL::TB_Text(nullptr, ht.NoteNmbr, KyvTypes::CurrentBibleVersion, KyvTypes::AlternateVersions, {});
        break;
    case MMP: {
        QString file = ht.NoteModifier;
        // With number -1 the modifier is itself the file name; another number is looked up in the
        // link's module, or in the window's where the link leaves type or module open. A failed
        // look-up leaves an empty name.
        if (ht.NoteNmbr != -1) {
            try {
                file = Common::GetMultiMediaPath(ht.NoteImage == ntUndefined ? child->NoteType : ht.NoteImage,
                                                 ht.NotePtr == -1 ? child->NotePtr : ht.NotePtr, ht.NoteNmbr);
            } catch (const std::exception &) {
                file.clear();
            }
        }
        // The folder is that of the window's module, even when the link names another module for
        // the file.
        Common::OpenModuleLink(file, NoteControlFolder(child->NoteType, child->NotePtr));
        break;
    }
    case SMP:
        Common::SoundPlayer(child->NoteType, child->NotePtr, ht.NoteImage, ht.NotePtr, ht.NoteNmbr,
                            child->FormCaption);
        break;
    case WE:
    case DOC:
        Common::OpenModuleLink(ht.NoteModifier, NoteControlFolder(child->NoteType, child->NotePtr));
        break;
    case GRK:
    case HEB:
    case TPC:
    case NTS:
        OpenNoteLink(child, ht);
        break;
    default:
        break;
    }
}

namespace {

// Text written in Greek or Hebrew letters.
bool HasGreekOrHebrew(const QString &text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return GrkHeb::IsUnicodeGreek(c) || GrkHeb::IsUnicodeHebrew(c); });
}

// Up to three readings are tried, the strictest first: the text as it stands, the text without
// accents, and last a dictionary word. Ht is reset between them so that nothing from a failed try
// is carried into the next.
bool Parse(TMdiChild *child, const QString &text, THT &ht)
{
    try {
        if (Common::HTPARSE(text, ht, child->NoteType, child->NotePtr, child->GetNoteNmbr()))
            return true;
        // A second try without accents and vowel points, for Greek and Hebrew
        // only: the stripping takes the first word and drops the letters that
        // are accent codes in the legacy Greek, so a Latin text would come out
        // as another link ("#Xx 99:99" as "#x", verse ten of the chapter).
        ht = THT();
        if (HasGreekOrHebrew(text)) {
            const QString bare = GrkHebText::RemoveAccentsAndVowelPoints(text);
            if (bare != text && Common::HTPARSE(bare, ht, child->NoteType, child->NotePtr, child->GetNoteNmbr()))
                return true;
        }
        ht = THT();
        return DLLHT::NoteDictionary(ht, text);
    } catch (const std::exception &) {
        return false;
    }
}

// The position of Text in the box from From on, else from the start; -1.
int FindInBox(TRichBox *box, const QString &text, int from)
{
    int found = box->FindText(text, from);
    // A result below From, -1 included, counts as not found ahead, and the search starts over from
    // the top.
    if (found < from)
        found = box->FindText(text, 0);
    return found;
}

bool SelectFootnoteMarker(TMdiChild *child, const QString &marker)
{
    TRichBox *box = child->MWPBox;
    if (!box || !TRichBox::IsRichBoxExists(box))
        return true;
    // An italic marker is shown with the italics spacer before its brace.
    QString shown = marker;
    shown.replace(QStringLiteral("}"), TextWin::Services().SpacerBeforeItalics + QStringLiteral("}"));
    // Starts behind the current selection, so a marker that was just selected is not found again
    // at once. With a selection at 120 of length 3 the search begins at 123, and FindInBox wraps
    // round to the other occurrence.
    const int from = box->GetSelStart() + box->GetSelLength();
    int found = FindInBox(box, shown, from);
    // The text may hold the marker without the spacer, so the plain form is tried next. Finding
    // neither leaves the selection alone, and the double click still counts as used.
    if (found < 0) {
        shown = marker;
        found = FindInBox(box, shown, from);
    }
    if (found >= 0) {
        box->SetSelStart(found);
        box->SetSelLength(int(shown.size()));
        child->MwpCntrl.MemoSelLength = int(shown.size());
    }
    return true;
}

} // namespace

bool DispNote_TxtBoxDblClick(TMdiChild *Child)
{
    if (!Child->MWPBox || !TRichBox::IsRichBoxExists(Child->MWPBox))
        return true;
    return DispNote_FollowLink(Child, Child->MWPBox->GetHypertextAtMousePointer(false));
}

bool DispNote_FollowLink(TMdiChild *Child, const QString &LinkText)
{
    if (LinkText.isEmpty())
        return true;
    if (Common::IsFootNoteMarkerInNote(LinkText))
        return SelectFootnoteMarker(Child, LinkText);

    QString text = LinkText;
    // Braces become spaces and the ends are trimmed: "{Joh 3:16}" is parsed as "Joh 3:16". The
    // footnote test above needs the braces and therefore comes first.
    text.replace(QLatin1Char('{'), QLatin1Char(' ')).replace(QLatin1Char('}'), QLatin1Char(' '));
    text = text.trimmed();
    // Scroll syncing is off while the link opens; the value returned here is given back at the
    // end.
    const bool sync = MdiForm ? MdiForm->SyncScrollingDisable() : false;
    THT ht;
    const bool parsed = Parse(Child, text, ht);
    TVerseListArray verses{0};
    if (parsed && ht.XrefType == xtXrefs)
        Common::HTCOPY(verses, ht);
    // A filled verse list wins over the parsed type: forcing VSN with xtXrefs makes
    // DispNote_OpenLink show the list.
    if (parsed && verses.value(0) > 0) {
        ht.NoteType = VSN;
        ht.XrefType = xtXrefs;
    }
    bool used = true;
    if (parsed) {
        DispNote_OpenLink(Child, ht, verses);
    } else if (text.contains(QLatin1Char('#'))) {
        // A text with "#" was meant as a reference, so its failure is reported and the click
        // counts as used. Other text is no link: the box gets the focus and the caller hears
        // false.
        TextWin::Services().ErrMsgRtn(QStringLiteral("ErrorInvalidVerseReference"), DLLCalls::Parserr());
    } else {
        used = false;
        if (Child->MWPBox && TRichBox::IsRichBoxExists(Child->MWPBox))
            Child->MWPBox->HookRichBoxSetFocus(QStringLiteral("DispNote_TxtBoxDblClick"));
    }
    if (MdiForm)
        MdiForm->SetSyncScrolling(sync);
    return used;
}

} // namespace DispNote
