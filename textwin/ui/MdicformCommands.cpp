#include "textwin/ui/MdicformCommands.h"

#include "core/CommonNoteSets.h"
#include "core/KeyRtns.h"
#include "core/MainForm.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/ui/DialogBox.h"
#include "core/ui/VBUi.h"
#include "engine/BibleFil.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLCalls.h"
#include "search/SrchXref.h"
#include "textwin/ui/DispNote.h"
#include "textwin/ui/DispTxt.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/MdiChildHooks.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/MdicformKeys.h"
#include "textwin/ui/MdicformToolBar.h"
#include "textwin/ui/RichBox.h"
#include "textwin/ui/WordCnt.h"

#include <QAction>
#include <QMenu>

namespace MdicformCommands {

using namespace VirtualKeys;

namespace {

TShiftState Ctrl() { return TShiftState{ssCtrl}; }
TShiftState Alt() { return TShiftState{ssAlt}; }

bool IsLexiconOrTopic(TNoteType noteType) { return noteType == GRK || noteType == HEB || noteType == TPC; }

// The verse of the paragraph that holds the box's text position Position
// (positions as the selection counts them); the current verse when the box
// cannot say.
int VerseAtPosition(TMdiChild *child, int position)
{
    TRichBox *box = child->MWPBox;
    if (!box)
        return child->CurrentVerse();
    const int line = box->SelStartToLineControlPtr(position);
    if (line < 0 || line >= box->LineControl().size())
        return child->CurrentVerse();
    const int index = child->AltNumber(box->LineControl()[line].LineParagraphNo) + child->IndexLow - 1;
    switch (child->FormId) {
    case ctXRF:
    case ctSCH:
        return SrchXref::VerseIndexToVerseNo(*child, index);
    case ctVSN:
        return index;
    default:
        return child->CurrentVerse();
    }
}

// Selects a module in the catalogue (the modules the user has chosen) and
// gives its abbreviation; empty when the catalogue does not have it.
QString SelectInCatalogue(TNoteType noteType, TNotePtr notePtr)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue || notePtr < 0 || !catalogue->FindModuleType(noteType, notePtr))
        return QString();
    catalogue->SetModuleSelected(true);
    const QString abbreviation = catalogue->GetModuleAbr();
    catalogue->EndAccess();
    return abbreviation;
}

// Inverts (with a sender) or follows the program-wide options (without one)
// in one display bit, and reloads the window when that changed anything.
void DisplayOptionClick(TMdiChild *child, QObject *sender, TDataBaseOption bit, const char *itemName)
{
    QAction *item = PopMenuItem(child, QString::fromLatin1(itemName));
    if (item && !item->isVisible())
        return;
    TDataBaseOptions options = child->Options;
    options.Set(bit, sender ? !options.Contains(bit) : KyvTypes::DataBaseOptions.Contains(bit));
    if (options == child->Options)
        return;
    MdicformKeys::SetCurrentVerseToFirstVerseInWindow(child);
    const bool sync = MdiForm ? MdiForm->SyncScrollingDisable() : false;
    child->Options = options;
    if (item) {
        item->setCheckable(true);
        item->setChecked(options.Contains(bit));
    }
    if (child->MWPBox)
        child->MWPBox->HookRichBoxSetFocus(QStringLiteral("MdiChild.DisplayOptionClick"));
    child->FormRefresh(child->GetNoteNmbr());
    if (MdiForm)
        MdiForm->SetSyncScrolling(sync);
}

// Appends Verse to the program-wide user verse list (element 0 its count).
void AppendToUserVerseList(int verse)
{
    TVerseListArray &list = KyvTypes::UserVerseList;
    if (list.isEmpty())
        list.append(0);
    const int count = qBound(0, list[0], int(list.size()) - 1);
    list.resize(count + 1);
    list.append(verse);
    list[0] = count + 1;
}

} // namespace

TCommandHooks Hooks;


QAction *PopMenuItem(const TMdiChild *Child, const QString &Name)
{
    if (Name == QLatin1String("PopMenuParagraphMode") && Child->PopMenuParagraphMode)
        return Child->PopMenuParagraphMode;
    if (Name == QLatin1String("PopMenuSyncScroll") && Child->PopMenuSyncScroll)
        return Child->PopMenuSyncScroll;
    return Child->Popup ? Child->Popup->findChild<QAction *>(Name) : nullptr;
}

Msgs::THelpIds PopMenuHelpId(const TMdiChild *Child)
{
    switch (Child->FormId) {
    case ctXRF:
        return Msgs::HelpChildXref;
    case ctSCH:
        return Msgs::HelpChildSearch;
    case ctVSN:
        return Msgs::HelpChildPassage;
    case ctNTS:
        return Msgs::HelpChildNotes;
    case ctIMG:
        break;
    }
    return Msgs::HelpChildImage;
}

// ------------------------------------------------------------------ moving

void PopMenuShortCutExec(TMdiChild *Child, QObject *Sender, int Key, TShiftState Shift)
{
    KeyRtns::KeyMoveCodes(Child->FormId, Child->NoteType, Key, Shift);
    MdicformKeys::FormKeyDown(Child, Sender, Key, Shift);
}

void PopMenuNextClick(TMdiChild *Child, QObject *Sender)
{
    PopMenuShortCutExec(Child, Sender, VK_RIGHT, Ctrl());
    Child->FormSetFocus(QStringLiteral("MdiChild.PopMenuNextClick"));
    MdicformToolBar::SetupWindowToolBarAudioButton(Child);
}

void PopMenuPreviousClick(TMdiChild *Child, QObject *)
{
    int key = VK_LEFT;
    MdicformKeys::MwpBoxKeyDown(Child, key, Ctrl());
    MdicformToolBar::SetupWindowToolBarAudioButton(Child);
}

void PopMenuNextBookClick(TMdiChild *Child, QObject *Sender) { PopMenuShortCutExec(Child, Sender, VK_NEXT, Alt()); }
void PopMenuNextChapterClick(TMdiChild *Child, QObject *Sender) { PopMenuShortCutExec(Child, Sender, VK_NEXT, Ctrl()); }
void PopMenuPreviousBookClick(TMdiChild *Child, QObject *Sender) { PopMenuShortCutExec(Child, Sender, VK_PRIOR, Alt()); }
void PopMenuPreviousChapterClick(TMdiChild *Child, QObject *Sender)
{
    PopMenuShortCutExec(Child, Sender, VK_PRIOR, Ctrl());
}

// ------------------------------------------------------------------ history

// The chosen entry goes to the top of the history with the current item
// under it, and the window steps back to it: the chosen item is shown and
// the item that was shown stays one step back.
void PopMenuWindowListClick(TMdiChild *Child, int Tag)
{
    if (Tag < 1 || Tag >= Child->State.size())
        return;
    const TState chosen = Child->State[Tag];
    DispNote::DispNote_PushItem(Child);
    QList<TState> &state = Child->State;
    // The push may have dropped entries (one that held the current item, the
    // oldest beyond the limit), so the chosen entry is found again by its item.
    int at = -1;
    for (int i = 1; i < state.size(); ++i)
        if (state[i].TopicCaption == chosen.TopicCaption && state[i].TopicNmbr == chosen.TopicNmbr &&
            state[i].TopicPtr == chosen.TopicPtr && state[i].TopicType == chosen.TopicType &&
            state[i].TopicFormId == chosen.TopicFormId)
            at = i;
    if (at >= 0)
        state.removeAt(at);
    state.append(chosen);
    int key = VK_ESCAPE;
    MdicformKeys::FormKeyDown(Child, nullptr, key, TShiftState());
}

// ------------------------------------------------------------------ display options

void PopMenuStrongsClick(TMdiChild *Child, QObject *Sender)
{
    DisplayOptionClick(Child, Sender, dbStrongs, "PopMenuStrongs");
}

void PopMenuFootnotesClick(TMdiChild *Child, QObject *Sender)
{
    DisplayOptionClick(Child, Sender, dbFootNotes, "PopMenuFootnotes");
}

void PopMenuVariantsClick(TMdiChild *Child, QObject *Sender)
{
    DisplayOptionClick(Child, Sender, dbVariants, "PopMenuVariants");
}

// The display routines read the item's check mark.
void PopMenuParagraphModeClick(TMdiChild *Child, QObject *)
{
    if (QAction *item = PopMenuItem(Child, QStringLiteral("PopMenuParagraphMode"))) {
        item->setCheckable(true);
        item->setChecked(!item->isChecked());
    }
    Child->FormRefresh(Child->GetNoteNmbr());
}

void PopMenuWordWrapClick(TMdiChild *Child, QObject *)
{
    Child->WordWrapFlg = !Child->WordWrapFlg;
    if (QAction *item = PopMenuItem(Child, QStringLiteral("PopMenuWordWrap"))) {
        item->setCheckable(true);
        item->setChecked(Child->WordWrapFlg);
    }
    Child->FormRefresh(Child->GetNoteNmbr());
}

// ------------------------------------------------------------------ lookups

void PopMenuContextClick(TMdiChild *Child, QObject *)
{
    if (Child->PatternString.isEmpty())
        Child->PatternString = KeyRtns::KeyGetTopEntry(ksSearch);
    const TAltVersion alternates = Child->AltVersionID.isEmpty() ? KyvTypes::AlternateVersions : Child->AltVersionID;
    const int verse = Child->CurrentVerse();
    switch (Child->FormId) {
    case ctXRF:
    case ctNTS:
        MdiCTL::TB_Text(Child, verse, Child->GetVersionId(), alternates, Child->Options);
        break;
    case ctSCH:
        if (IsLexiconOrTopic(Child->NoteType))
            MdiCTL::TB_Note(Child, Child->NoteLang, Child->NoteType, Child->NotePtr, verse - 1, Child->PatternString,
                            false);
        else if (Child->NoteType == NTS)
            MdiCTL::TB_Note(Child, Child->NoteLang, Child->NoteType, Child->NotePtr, verse, QString(), false);
        else if (Child->NoteType == VSN) {
            // The hit opens in the passage window the user reads in; it keeps
            // its own parallel versions (KJV-WEB) unless this window shows some.
            TMdiChild *passage = Child->AltVersionID.isEmpty() ? MdiCTL::PassageWindowToReuse() : nullptr;
            MdiCTL::TB_Text(Child, verse, Child->NotePtr, passage ? passage->AltVersionID : alternates,
                            Child->Options);
        }
        break;
    case ctVSN:
    case ctIMG:
        break;
    }
}

void PopMenuXrefsClick(TMdiChild *Child, QObject *Sender)
{
    THT ht;
    ht.NoteType = NTS;
    ht.NoteNmbr = Sender ? Child->CurrentVerse() : Child->GetNoteNmbr();
    ht.NotePtr = BibleFil::BibleCtl ? BibleFil::BibleCtl->GetModuleTSK() : -1;
    if (ht.NotePtr < 0 || !DLLCalls::GetCXref(Child->GetVersionId(), Child->Options, ht)) {
        // A cross-reference window that follows another window asks at every
        // verse the other moves to: a verse without references is logged
        // there, as a box on each step would stop the user's scrolling.
        Msgs::ErrMsgRtn(Msgs::ErrorCrossReferences, QString(), true, Sender != nullptr);
        return;
    }
    TVerseListArray verses{0};
    Common::HTCOPY(verses, ht);
    if (verses[0] < 1)
        return;
    KyvTypes::SearchVerseList = verses;
    // Without a sender (the window following another) a cross-reference
    // window is reused; from the menu or the tool bar a new one opens.
    const bool newWindow = MdiForm && MdiForm->NewWindowFlg;
    if (MdiForm)
        MdiForm->NewWindowFlg = Sender != nullptr;
    MdiCTL::TB_Xref(Child, verses, Child->GetVersionId(), ht.NoteNmbr, Child->Options, Child->AltVersionID, true,
                    false, QString());
    if (MdiForm)
        MdiForm->NewWindowFlg = newWindow;
}

void PopMenuThemesClick(TMdiChild *Child, QObject *Sender)
{
    const TNotePtr themes = BibleFil::BibleCtl ? BibleFil::BibleCtl->GetModuleThemes() : -1;
    const QString abbreviation = SelectInCatalogue(NTS, themes);
    if (abbreviation.isEmpty())
        return;
    Common::AddWindowTabModule(abbreviation, true);
    MdiCTL::TB_Note(Child, BibleFil::GetLanguageAbr(NTS, themes), NTS, themes,
                    Sender ? Child->CurrentVerse() : Child->GetNoteNmbr(), QString(), false);
}

void PopMenuUserClick(TMdiChild *Child, QObject *)
{
    if (Child->UserNotePtr < 0 || Child->UserNotePtr == Child->NotePtr)
        return;
    MdiCTL::TB_Note(Child, Child->NoteLang, Child->NoteType, Child->UserNotePtr, Child->CurrentVerse(), QString(),
                    false);
}

void PopMenuLibraryClick(TMdiChild *, QObject *) { Hooks.LibraryIndicies(); }

void PopMenuHelpClick(TMdiChild *Child, QObject *) { Msgs::TB_Help(PopMenuHelpId(Child)); }

// ------------------------------------------------------------------ notes and text

void PopMenuBookMarkClick(TMdiChild *Child, QObject *)
{
    Hooks.BookMarks(Child->NoteLang, Child->NoteType, Child->NotePtr, Child->CurrentVerse(),
                    Child->MwpCntrl.MemoSelStart);
}

void PopMenuEditClick(TMdiChild *Child, QObject *Sender)
{
    MdiCTL::SetChildActive(Child, QStringLiteral("MdiChild.PopMenuEditClick"));
    const int selStart = Child->MWPBox ? Child->MWPBox->GetSelStart() : 0;
    Child->MwpCntrl.MemoSelStart = selStart;
    Child->noteline = 0;
    Child->NoteChar = -selStart;
    TNoteType twinType = ntUndefined;
    TNotePtr twin = -1;
    if (!Common::FindTextModuleForBinaryModule(Child->NoteType, Child->NotePtr, twinType, twin))
        return;
    const QString word = selStart == 0 || !Child->MWPBox ? QString() : Child->MWPBox->GetWordAtCaret(false);
    const QString abbreviation = SelectInCatalogue(twinType, twin);
    if (!abbreviation.isEmpty())
        Common::AddWindowTabModule(abbreviation, false);
    int item = Child->CurrentVerse();
    if (Child->NoteType != NTS && Child->NoteType != VSN && Child->FormId != ctNTS)
        item -= 1;
    DispNote::WindowPositionSave(Child);
    MdiCTL::TB_Edit(Sender, etNoteSet, twinType, twin, item, QString(), word, Child->noteline, Child->NoteChar, esForm);
}

void PopMenuAnnotateClick(TMdiChild *Child, QObject *)
{
    const TColor background = Child->MWPBox ? Child->MWPBox->GetColour() : 0xFFFFFF;
    Hooks.Annotate(Child->NoteType, Child->CurrentVersion(), Child->CurrentVerse(), background);
    Child->FormRefresh(Child->GetNoteNmbr());
}

void PopMenuSearchClick(TMdiChild *Child, QObject *)
{
    const QString entered =
        DialogBox(MdiForm ? MdiForm->PatternString : Child->PatternString, Msgs::FormSetSearchPattern);
    if (MdiForm)
        Child->PatternString = MdiForm->PatternString;
    // Leaving the dialog with Exit is no request to search.
    if (entered.isEmpty() || Child->PatternString.isEmpty())
        return;
    int start = 0;
    TRichBox *box = Child->MWPBox;
    if (box && box->GetSelLength() > 0) {
        // Past the selected occurrence, so that asking again finds the next
        // one. The box's own selection counts: a selection made with the
        // mouse is not remembered in the document.
        const int step = qMax(int(box->GetWordAtCaret(false).size()), 1);
        start = box->GetSelStart() + step;
    }
    QString locator = Child->PatternString;
    Child->PositionToText(locator, start, qMax(0, Child->DocumentSize() - start));
}

void PopMenuWordCountClick(TMdiChild *Child, QObject *)
{
    auto *form = new TWordCount(Child);
    form->FormInit(Child->NoteType, Child->NotePtr, Child->Options, Child->VerseList,
                   Child->MWPBox ? Child->MWPBox->GetSelText() : QString());
    VB::ShowForm(form);
}

void PopMenuVerseListClick(TMdiChild *Child, QObject *)
{
    if (IsLexiconOrTopic(Child->NoteType) && Child->FormId == ctNTS) {
        KyvTypes::SearchVerseList = MdicformKeys::SelectedFootnoteVerseToList(Child);
        return;
    }
    TRichBox *box = Child->MWPBox;
    int first = Child->CurrentVerse();
    int last = first;
    if (box && box->GetSelLength() > 0) {
        const int selStart = box->GetSelStart();
        const int selEnd = selStart + box->GetSelLength();
        first = VerseAtPosition(Child, selStart);
        last = VerseAtPosition(Child, qMax(selStart, selEnd - 2));
        Child->MwpCntrl.MemoSelStart = selStart;
        Child->MwpCntrl.MemoSelLength = 0;
        box->SetSelLength(0);
    }
    switch (Child->FormId) {
    case ctXRF:
    case ctSCH: {
        const TVerseListArray &list = Child->VerseList;
        const int count = list.isEmpty() ? 0 : qMin(list[0], int(list.size()) - 1);
        int i = 1;
        while (i <= count && list[i] != first)
            ++i;
        for (; i <= count; ++i) {
            AppendToUserVerseList(list[i]);
            if (list[i] == last)
                break;
        }
        break;
    }
    case ctVSN:
        for (int verse = first; verse <= last; ++verse)
            AppendToUserVerseList(verse);
        break;
    default:
        break;
    }
    KyvTypes::SearchVerseList = KyvTypes::UserVerseList;
}

} // namespace MdicformCommands
