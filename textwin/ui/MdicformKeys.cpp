/*
 * Routes keyboard, mouse, wheel and focus events of a text window to the rich box, the window's
 * own keys, the audio reader, the pop-ups and the routine of the window's kind. InstallInputFilter
 * puts a filter on the window and its box; the filter turns Qt events into virtual keys, shift
 * states and points for the handlers. A key passes from the box to FormKeyDown, and each stage may
 * set it to 0 to mark it as used. A click or Enter ends in TxtBox_DblClick, which follows a link,
 * opens a note or looks a word up. Handlers can close their own window, so they hold it in a
 * QPointer across such calls.
 */
#include "textwin/ui/MdicformKeys.h"

#include "core/CommonMarkup.h"
#include "core/CommonNoteSets.h"
#include "core/IOLibSignal.h"
#include "core/KeyRtns.h"
#include "core/MainForm.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/UniCode.h"
#include "core/VirtualKeys.h"
#include "core/ui/VBUi.h"
#include "engine/BibleFil.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLCalls.h"
#include "engine/DLLHT.h"
#include "engine/DLLNotes.h"
#include "search/GrkHebText.h"
#include "search/SrchXref.h"
#include "textwin/Audio.h"
#include "textwin/ui/DispNote.h"
#include "textwin/ui/DispTxt.h"
#include "textwin/ui/Float.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/MdicformCommands.h"
#include "textwin/ui/MdicformTabs.h"
#include "textwin/ui/RichBox.h"
#include "textwin/ui/poprtnsMenus.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>

namespace MdicformKeys {

using namespace VirtualKeys;
using WinSys::TMouseButton;

namespace {

// Virtual key codes of the function keys run in sequence, so F4 is F1 plus 3 and F6 is F1 plus 5.
constexpr int VK_F4 = VK_F1 + 3;
constexpr int VK_F6 = VK_F1 + 5;

// The marker of a note in a verse, and the one that marks right-to-left text.
constexpr char16_t NoteMarker = 0xFF43;
constexpr char16_t RightToLeftMarker = 0xFF44;

void HideFloating(const char *caller)
{
    Services::TextWindowQueries.HideAllFloatingWindows(QString::fromLatin1(caller));
}

// A set pointer is not enough: TRichBox must also confirm that the box exists before its methods
// are called.
bool HasBox(const TMdiChild *child) { return child->MWPBox && TRichBox::IsRichBoxExists(child->MWPBox); }

bool AnyModifier(TShiftState shift)
{
    return shift.Contains(ssShift) || shift.Contains(ssCtrl) || shift.Contains(ssAlt);
}

bool IsScreenReader() { return Services::ShellQueries.IsScreenReader(); }

// Ctrl+Left and Ctrl+Right belong to the screen reader while one reads.
bool IsScreenReaderKeyCode(int key, TShiftState shift)
{
    // The shift state must be exactly Ctrl, so Ctrl+Shift+Left still reaches the window while a
    // reader runs.
    return IsScreenReader() && shift == TShiftState{ssCtrl} && (key == VK_LEFT || key == VK_RIGHT);
}

// The key routine of the window's kind, where every key ends that the
// window did not use itself.
void KindKeyDown(TMdiChild *child, int &key, TShiftState shift)
{
    // The key goes on by reference, so the kind's routine can change it for the caller. A picture
    // window has no such routine and leaves the key as it came.
    const bool ctrl = shift.Contains(ssCtrl), alt = shift.Contains(ssAlt), withShift = shift.Contains(ssShift);
    switch (child->FormId) {
    case ctXRF:
    case ctSCH:
        SrchXref::SrchXref_FormKeyDown(*child, key, ctrl, withShift, alt);
        break;
    case ctVSN:
        DispTxt::DispTxt_FormKeyDown(child, key, ctrl, withShift, alt);
        break;
    case ctNTS:
        DispNote::DispNote_FormKeyDown(child, key, ctrl, withShift, alt);
        break;
    case ctIMG:
        break;
    }
}

// Another live, not minimised window that shows a picture.
TMdiChild *OpenImageWindow(const TMdiChild *except)
{
    // The cursor belongs to GetChild, which moves it on with each call; the first window that fits
    // wins.
    int cursor = 0;
    TMdiChild *child = nullptr;
    while (MdiCTL::GetChild(cursor, child))
        if (child != except && child->FormId == ctIMG && child->IsLive() &&
            !(child->Frame()->windowState() & Qt::WindowMinimized))
            return child;
    return nullptr;
}

// Accepts null, which GetChildNextAndPrevious may leave for a missing neighbour. A text window
// goes through FocusChild; another form is made active and raised by hand.
void BringToFront(QWidget *form, const QString &trail)
{
    if (!form)
        return;
    if (auto *child = qobject_cast<TMdiChild *>(form)) {
        MdiCTL::FocusChild(child, trail);
        return;
    }
    MdiCTL::SetChildActive(form, trail);
    form->raise();
    form->activateWindow();
}

// The window's own keys; a key the window used is cleared.
void WindowKeys(TMdiChild *child, int &key, TShiftState shift)
{
    // Shift, Ctrl or Alt makes a key not plain, and Enter with one of them is left for the later
    // handlers.
    const bool plain = !AnyModifier(shift);
    switch (key) {
    case VK_TAB: {
        QWidget *next = nullptr, *previous = nullptr;
        if (MdiCTL::GetChildNextAndPrevious(child, next, previous)) {
            if (shift.Contains(ssShift))
                BringToFront(previous, QStringLiteral("MdiChild.FormKeyDown-1"));
            else
                BringToFront(next, QStringLiteral("MdiChild.FormKeyDown-2"));
        }
        // Cleared even when there is no other window to go to, so the handlers after this one do
        // not see a Tab.
        key = 0;
        break;
    }
    case VK_RETURN:
        // A search window's line is a hit: Enter opens it, as a click on its
        // reference does, wherever in the hit the caret stands.
        if (plain && child->FormId == ctSCH && HasBox(child)) {
            // Cleared before the command runs, so that FormKeyDown does not also give the Enter to
            // the kind's routine.
            key = 0;
            MdicformCommands::PopMenuContextClick(child, nullptr);
        } else if (plain && child->FormId != ctIMG && HasBox(child)) {
            TRichBox *box = child->MWPBox;
            // With no word at the caret the key stays set and goes on to the window's kind.
            if (!box->GetWordAtCaret(false).trimmed().isEmpty()) {
                // Enter is played as a left double click at the caret: ssDouble is what makes
                // MWPBoxMouseDown go on to TxtBox_DblClick, so key and mouse share one path,
                // including its rule that nothing is followed while audio is active.
                const TCaret caret = box->GetRichBoxCaret();
                TShiftState dbl{ssLeft};
                dbl.Include(ssDouble);
                key = 0;
                MWPBoxMouseDown(child, WinSys::mbLeft, dbl, caret.X, caret.Y);
            }
        }
        break;
    case VK_ESCAPE:
        // With one state or none there is nothing to go back to, so Escape closes the window; with
        // two or more it steps back through FormHistory. A picture with several states keeps the
        // key set.
        if (child->State.size() <= 1) {
            key = 0;
            child->Frame()->close();
        } else if (child->FormId != ctIMG) {
            // FormHistory gives the kind's routine an Escape of its own; with the key still set,
            // FormKeyDown would deliver a second one.
            key = 0;
            FormHistory(child);
        }
        break;
    case VK_F1:
        key = 0;
        // Only Ctrl+F1 presses the first tool button; F1 with or without Shift or Alt opens the
        // help.
        if (shift.Contains(ssCtrl))
            Hooks.FirstToolBarButtonClick();
        else
            MdicformCommands::PopMenuHelpClick(child, nullptr);
        break;
    case VK_F6:
        if (shift == TShiftState{ssCtrl}) {
            key = 0;
            Hooks.FocusQuickStudyPanel();
        }
        break;
    default:
        break;
    }
}

// The dictionaries the program merges from the installed ones, for itself
// and for a handheld device, hold no entry of their own: one merged from no
// dictionary (a device copy makes one) is its index's heading alone, and no
// dictionary a word could be found in.
bool IsEmptyMergedDictionary(TNotePtr Dictionary, const QString &Abbreviation)
{
    // These abbreviations are compared without regard to case; a dictionary under another name is
    // taken as filled and is not read.
    static const QStringList merged{QStringLiteral("SysDct"), QStringLiteral("PPCDct"), QStringLiteral("KYVDct")};
    if (!merged.contains(Abbreviation, Qt::CaseInsensitive))
        return false;
    QString header;
    TStringList index;
    // Item 0 is read as the index. If it cannot be read, the dictionary counts as empty.
    if (!DLLNotes::NoteTextRead(TPC, Dictionary, 0, header, index))
        return true;
    // Each line that is not blank adds 1. A heading alone gives 1 and counts as empty; a heading
    // and one entry give 2 and count as filled.
    int lines = 0;
    for (int i = 0; i < index.Count(); ++i)
        lines += !index[i].trimmed().isEmpty();
    return lines <= 1;
}

// A word is looked up in the default dictionary, else in topic module 0
// (where the word index of a dictionary is kept).
bool IsDictionaryInstalled()
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return false;
    const TNotePtr dictionary = catalogue->DefaultDictionary() >= 0 ? catalogue->DefaultDictionary() : 0;
    // FindModuleType selects the module that GetModuleAbr then answers for, so the abbreviation is
    // read before EndAccess and only when the module was found.
    const bool present = catalogue->FindModuleType(TPC, dictionary);
    const QString abbreviation = present ? catalogue->GetModuleAbr() : QString();
    catalogue->EndAccess();
    return present && !IsEmptyMergedDictionary(dictionary, abbreviation);
}

} // namespace

QString NoDictionaryText()
{
    return QStringLiteral("No dictionary is installed, so a double-clicked word cannot be looked up.\n\n"
                          "To add one, restore a dictionary module's archive (Tools > User Material Tools > "
                          "Restore Modules), or make your own: a note set of the kind Dictionary (Tools > User "
                          "Material Tools > Create User Material), compiled into a module (Tools > User Material "
                          "Tools > Module Tools > Compile Module). The user guide describes them under Tools.");
}

TInputHooks Hooks;

// Returns true when a note window was filled or asked for. The word is tried in the dictionary
// first, without accents and vowel points, and only then parsed as a reference in the form "see
// definition" plus the word.
bool LookupWord(TMdiChild *Child, const QString &LookupKey)
{
    THT ht;
    bool found = DLLHT::NoteDictionary(ht, GrkHebText::RemoveAccentsAndVowelPoints(LookupKey));
    if (!found)
        // The link stands in the window's module and its current item
        // (a bare Strong's number in an Old Testament note is Hebrew).
        found = Common::HTPARSE(QStringLiteral("see definition ") + LookupKey, ht, Child->NoteType,
                                Child->NotePtr, Child->GetNoteNmbr());
    // The message appears only when no usable dictionary is installed; a word that an installed
    // one lacks fails silently, and the caller learns it from the false result.
    if (!found) {
        if (!IsDictionaryInstalled())
            IOLib::SignalContinueInfo(NoDictionaryText());
        return false;
    }
    // A negative NotePtr names no module, so the default module for the note type takes its place.
    if (ht.NotePtr < 0 && BibleFil::BibleCtl)
        ht.NotePtr = BibleFil::BibleCtl->GetModuleDefault(ht.NoteType);
    TMdiChild *notes = nullptr;
    // An open notes window of the same note type is reused in the KYV window style, or when new
    // windows are switched off. Otherwise, or when none is found, TB_Note is called.
    const bool reuse = MdiForm && (MdiForm->MdiWinState == wsKyvStyle || !MdiForm->NewWindowFlg);
    if (reuse && MdiCTL::FindChild(ctNTS, ctNTS, {ht.NoteType}, notes, true) && notes) {
        // The item on show is pushed before the fields below are overwritten; pushed later, the
        // history would hold the new item instead of the one the user left.
        DispNote::DispNote_PushItem(notes);
        notes->NoteLang = ht.NoteLang;
        notes->NoteType = ht.NoteType;
        notes->NotePtr = ht.NotePtr;
        notes->SetNoteNmbr(ht.NoteNmbr);
        notes->noteline = 0;
        DispNote::DispNote_FormLoad(notes, ht.NoteLang, ht.NoteType, ht.NotePtr, ht.NoteNmbr, false);
        MdicformTabs::ShowTabs(notes);
        if (HasBox(notes))
            notes->MWPBox->HookRichBoxSetFocus(QStringLiteral("MdiChild.Vrs_DblClick"));
        return true;
    }
    DLLHT::IsIndirectDictionary(ht, ht.NoteType, ht.NotePtr, ht.NoteNmbr);
    MdiCTL::TB_Note(Child, ht.NoteLang, ht.NoteType, ht.NotePtr, ht.NoteNmbr, ht.NoteModifier, false);
    return true;
}

// ------------------------------------------------------------------ keys

void MwpBoxKeyDown(TMdiChild *Child, int &Key, TShiftState Shift)
{
    // Order matters here: the key is mapped first, then offered to the audio reader, to a floating
    // window, to the box, to selection by keyboard and last to FormKeyDown. A stage that takes the
    // key ends the chain.
    if (!Child)
        return;
    HideFloating("MdiChild.MwpBoxKeyDown");
    Key = KeyRtns::KeyMapKeyboardKeys(Key, Shift);
    if (Child->AudioProcessing &&
        MdiCTL::SetAudioInterruptFlg(QStringLiteral("MdiChild.MwpBoxKeyDown"), Key, AnyModifier(Shift)))
        return;
    // FormKeyDown receives the shift state returned here, while the box and the selection code
    // receive the one that was pressed.
    const TShiftState given = KeyRtns::KeyMoveCodes(Child->FormId, Child->NoteType, Key, Shift);
    if (Float::KeyBoardFloatingWindow(Child, Key, Shift))
        return;
    // FormKeyDown may close the window, as Escape does with a single state, so the repaint at the
    // end goes through this pointer.
    QPointer<TMdiChild> window(Child);
    const bool box = HasBox(Child);
    // A plain Enter is kept from the box, because WindowKeys turns it into a double click on the
    // word or opens the search hit.
    if (box && !(Key == VK_RETURN && !AnyModifier(Shift)))
        Child->MWPBox->HookKeyDown(QStringLiteral("MdiChild.MwpBoxKeyDown"), Key, QtModifiersFromShiftState(Shift));
    if (Key != 0 &&
        !(box && Child->MWPBox->SimulateTextSelectionWithKeyboard(QStringLiteral("MdiChild.MwpBoxKeyDown"), Key,
                                                                   QtModifiersFromShiftState(Shift))))
        FormKeyDown(Child, nullptr, Key, given);
    if (window && HasBox(window))
        window->MWPBox->PaintRichBoxNow();
}

void MwpBoxKeyUp(TMdiChild *Child, int &Key, TShiftState Shift)
{
    if (!Child)
        return;
    if (HasBox(Child))
        Child->MWPBox->HookKeyUp(QStringLiteral("MdiChild.MwpBoxKeyUp"), Key, QtModifiersFromShiftState(Shift));
    // Runs without a box too, since it is the window that ends the scrolling of a held key.
    Child->SyncScrollingKeyUp();
}

void FormKeyDown(TMdiChild *Child, QObject *Sender, int &Key, TShiftState Shift)
{
    if (!Child)
        return;
    // A tool button may send Ctrl+Left or Ctrl+Right even while a screen reader runs. A menu
    // action is no QAbstractButton, so its key is dropped like a typed one.
    const bool fromToolButton = Sender && Sender->inherits("QAbstractButton");
    if (!fromToolButton && IsScreenReaderKeyCode(Key, Shift))
        return;
    const TShiftState given = KeyRtns::KeyMoveCodes(Child->FormId, Child->NoteType, Key, Shift);
    HideFloating("MdiChild.FormKeyDown");
    Child->SetCaret();
    // A key with a sender came from a command and has not been through the box yet. MwpBoxKeyDown
    // passes null, which keeps the box from handling a typed key twice.
    if (Sender && HasBox(Child))
        Child->MWPBox->HookKeyDown(QStringLiteral("MdiChild.FormKeyDown"), Key, QtModifiersFromShiftState(Shift));
    // Until the text is loaded no key goes further, not even Escape.
    if (!Child->MwpCntrl.MemoLoadedFlg)
        return;
    if (Audio::IsAudioActive() &&
        MdiCTL::SetAudioInterruptFlg(QStringLiteral("MdiChild.FormKeyDown"), Key, AnyModifier(Shift)))
        return;
    // An open picture takes the window's keys. A picture window never hands
    // a key on, so with two of them open a key changes hands at most once.
    if (Child->FormId != ctIMG)
        if (TMdiChild *image = OpenImageWindow(Child)) {
            FormKeyDown(image, Sender, Key, given);
            return;
        }
    // Ctrl+F4 becomes a plain Escape, so it closes a window with a single state but steps back in
    // one with a history. This comes after the picture test, so an open picture gets the Ctrl+F4
    // first.
    if (Key == VK_F4 && Shift == TShiftState{ssCtrl}) {
        Key = VK_ESCAPE;
        Shift = TShiftState();
    }
    QPointer<TMdiChild> window(Child);
    WindowKeys(Child, Key, Shift);
    // A window key may have closed the window or replaced its content.
    if (!window || !window->IsLive())
        return;
    // A picture window has its own pop-up menu, so the menu key must be given the one that belongs
    // to the kind.
    if (Child->FormId == ctIMG)
        poprtns::PopShiftF10(Child->PopImg, Key, Shift);
    else
        poprtns::PopShiftF10(Child->Popup, Key, Shift);
    // The menu's function keys, and Shift+Insert of the developer's Custom
    // Tool, work from a text window as from the main window: such a key the
    // window did not use above goes to the main window before the window's
    // kind, which takes every key it is given.
    if ((Key > VK_F1 && Key <= VK_F1 + 23) || (Key == VK_INSERT && Shift == TShiftState{ssShift})) {
        // The range runs from F2 to F24, which is VK_F1 + 23; F1 was used up by WindowKeys. A key
        // of 0 afterwards means that the main window took it.
        VB::ForwardKeyToMainWindow(Key, QtModifiersFromShiftState(Shift));
        if (Key == 0)
            return;
    }
    // Reached with a key of 0 as well, so a kind's routine must accept 0 as no key.
    KindKeyDown(Child, Key, Shift);
    if (!window)
        return;
    VB::VBFormKeyDown(nullptr, nullptr, nullptr, Key, QtModifiersFromShiftState(Shift));
}

void FormHistory(TMdiChild *Child)
{
    // The Escape goes straight to the kind's routine. Sent through FormKeyDown it would reach
    // WindowKeys, which calls this function for a window with a history, and so go round without
    // end.
    int key = VK_ESCAPE;
    QPointer<TMdiChild> window(Child);
    KindKeyDown(Child, key, TShiftState());
    // The kind's routine may have closed the window, and only a live one gets the focus back.
    if (window && window->IsLive())
        window->FormSetFocus(QStringLiteral("MdiChild.FormHistory"));
}

// ------------------------------------------------------------------ mouse

void MWPBoxEnter(TMdiChild *Child)
{
    HideFloating("MdiChild.MWPBoxEnter");
    Child->SetCaret();
}

void MWPBoxExit(TMdiChild *) { HideFloating("MdiChild.MWPBoxExit"); }

void MWPBoxMouseDown(TMdiChild *Child, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    HideFloating("MdiChild.MWPBoxMouseDown");
    // The window is made active before the text is tested, so a click selects a window that is
    // still loading.
    MdiCTL::SetChildActive(Child, QStringLiteral("MdiChild.MWPBoxMouseDown"));
    if (!Child->MwpCntrl.MemoLoadedFlg || !HasBox(Child))
        return;
    TRichBox *box = Child->MWPBox;
    // The box handles the press first; the selection read below is the one this click has made.
    box->HookMouseDown(QStringLiteral("MdiChild.MWPBoxMouseDown"), Button, Shift, TCaret{X, Y, -1});
    QPointer<TMdiChild> window(Child);
    if (Button == WinSys::mbLeft) {
        if (Child->AudioProcessing)
            MdiCTL::SetAudioInterruptFlgForButton(QStringLiteral("MdiChild.MWPBoxMouseDown"), true, AnyModifier(Shift));
        Child->MouseClick = true;
        // Kept for the release: MWPBoxMouseUp goes back to this start when the click opened
        // nothing.
        Child->MwpCntrl.MemoSelStart = box->GetSelStart();
        Child->MwpCntrl.MemoSelLength = box->GetSelLength();
        // While audio is active a left press can only interrupt it; neither the title nor a lookup
        // follows.
        if (!Audio::IsAudioActive()) {
            TxtBoxClick(Child);
            // ssDouble comes from a real double click or from the Enter key in WindowKeys. The
            // window is tested again because TxtBoxClick runs in between.
            if (window && Shift.Contains(ssDouble))
                TxtBox_DblClick(Child);
        }
    }
    if (!window || !window->IsLive())
        return;
    Child->SetCaret();
    Child->FormCaptionSet(Child->FormCaption);
}

void MWPBoxMouseMove(TMdiChild *Child, TShiftState Shift, int X, int Y)
{
    if (!Child->MwpCntrl.MemoLoadedFlg || !HasBox(Child))
        return;
    Child->MWPBox->HookMouseMove(QStringLiteral("MdiChild.MWPBoxMouseMove"), Shift, TCaret{X, Y, -1});
    // While audio is active MouseMoveRtn is not called at all, and the pop-ups are hidden;
    // otherwise they are hidden when it returns false.
    if (Audio::IsAudioActive() || !Float::MouseMoveRtn(Child, Shift, X, Y, 2000))
        HideFloating("MdiChild.MWPBoxMouseMove");
}

void MWPBoxMouseUp(TMdiChild *Child, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (!HasBox(Child))
        return;
    TRichBox *box = Child->MWPBox;
    TCaret caret{X, Y, -1};
    box->HookMouseUp(QStringLiteral("MdiChild.MWPBoxMouseUp"), Button, Shift, caret);
    HideFloating("MdiChild.MWPBoxMouseUp");
    // A release that ends a selection is no click, and one away from a valid caret has no word
    // under it, so neither follows a link.
    if (!Child->MwpCntrl.MemoLoadedFlg || box->GetSelLength() > 0 || !box->IsValidCaret(box->GetRichBoxCaret()))
        return;
    // Only the left button follows links: a right click opens the menu.
    const bool counted = Button == WinSys::mbLeft && !Hooks.DoubleClickFlg() &&
                         !box->IsTextAtCaretHighlighted(Child->WindowType, box->GetRichBoxCaret());
    if (KyvTypes::Userlevel(ulDeveloper) && !IsScreenReader()) {
        int column = 0;
        const QPoint point(box->GetRichBoxCaret().X, box->GetRichBoxCaret().Y);
        const int line = box->PointToLineControlPtrAndColumn(point, column);
        Child->setWindowTitle(Child->windowTitle() + QStringLiteral("[*") + box->GetWordAtCaret(false) +
                              QStringLiteral("* [(") + QString::number(line) + QLatin1Char('-') +
                              QString::number(column) + QStringLiteral(") <") +
                              TRichBox::CaretToStr(box->GetRichBoxCaret()) + QStringLiteral(">]"));
    }
    // When DoubleClickFlg is off, a single left click does on release what a double click does on
    // press. Text highlighted at the caret is left out.
    if (counted && !Audio::IsAudioActive()) {
        const int selStart = Child->MwpCntrl.MemoSelStart;
        QPointer<TMdiChild> window(Child);
        // When nothing was opened, the selection start goes back to where the press had put it.
        // When something was, the box may show other text, and the old position is not applied.
        if (!TxtBox_DblClick(Child) && window && HasBox(window))
            window->MWPBox->SetSelStart(selStart);
    }
}

bool FormMouseWheel(TMdiChild *Child, TShiftState, int WheelDelta, int X, int Y)
{
    HideFloating("MdiChild.FormMouseWheel");
    if (!HasBox(Child))
        return false;
    bool handled = false;
    // The box is given an empty shift state, so it is not told of a Ctrl or Shift held during the
    // turn.
    Child->MWPBox->HookMouseWheel(QStringLiteral("MdiChild.FormMouseWheel"), TShiftState(), WheelDelta, QPoint(X, Y),
                                  handled);
    // Only search and text windows carry others along. A text window gives its verse directly,
    // while a search window's IndexPtr must first be converted to a verse number.
    if (handled && (Child->FormId == ctSCH || Child->FormId == ctVSN))
        Child->SyncScrollingDebounce(Child->FormId == ctVSN ? Child->CurrentVerse()
                                                            : SrchXref::VerseIndexToVerseNo(*Child, Child->IndexPtr));
    return handled;
}

// A press and release at the box's top left, without the double-click rule
// of a release: a display option that reloads the window must not look a
// word up on the way.
void SetCurrentVerseToFirstVerseInWindow(TMdiChild *Child)
{
    if (!Child->MwpCntrl.MemoLoadedFlg || !HasBox(Child))
        return;
    TRichBox *box = Child->MWPBox;
    const QString sender = QStringLiteral("MdiChild.SetCurrentVerseToFirstVerseInWindow");
    TCaret caret{0, 0, -1};
    box->HookMouseDown(sender, WinSys::mbLeft, TShiftState{ssLeft}, caret);
    box->HookMouseUp(sender, WinSys::mbLeft, TShiftState(), caret);
    // Recorded as a real left press records it, so that later code finds the selection that
    // belongs to the new verse.
    Child->MwpCntrl.MemoSelStart = box->GetSelStart();
    Child->MwpCntrl.MemoSelLength = box->GetSelLength();
    TxtBoxClick(Child);
}

// A click sets the title from the current verse; a notes window has its own click routine, and a
// picture does nothing.
void TxtBoxClick(TMdiChild *Child)
{
    switch (Child->FormId) {
    case ctXRF:
    case ctSCH:
        Child->PaneKindFormTitle(Child->CurrentVerse());
        break;
    case ctVSN:
        DispTxt::DispTxt_FormTitle(Child, Child->CurrentVerse());
        break;
    case ctNTS:
        DispNote::DispNote_TxtBoxClick(Child);
        break;
    case ctIMG:
        break;
    }
}

// Returns true when the click was followed. A notes window tries its own routine first and falls
// back to the general one when that declines.
bool TxtBox_DblClick(TMdiChild *Child)
{
    if (Child->FormId == ctNTS && DispNote::DispNote_TxtBoxDblClick(Child))
        return true;
    if (Child->FormId == ctIMG)
        return false;
    return Vrs_DblClick(Child);
}

// The tests run from the most specific to the most general: a note marker, the start of a search
// hit, a link, and last the dictionary. The first that applies decides, so their order matters.
bool Vrs_DblClick(TMdiChild *Child)
{
    if (!HasBox(Child))
        return false;
    TRichBox *box = Child->MWPBox;
    const QString hypertext = box->GetHypertextAtCaret(true);
    if (hypertext.startsWith(QChar(NoteMarker))) {
        switch (Child->FormId) {
        case ctSCH:
            MdicformCommands::PopMenuContextClick(Child, nullptr);
            return true;
        case ctNTS:
        case ctIMG:
            return false;
        case ctXRF:
        case ctVSN:
            break;
        }
        const TNotePtr notes = BibleFil::BibleCtl ? BibleFil::BibleCtl->GetModuleDefault(NTS) : -1;
        // Without a notes module there is nothing to open or to write in.
        if (notes < 0)
            return false;
        const int verse = Child->CurrentVerse();
        // Filled by FindTextModuleForBinaryModule, which runs only if the verse has no note.
        // TB_Edit is reached only after that call has succeeded, so it does not see these starting
        // values.
        TNoteType twinType = ntUndefined;
        TNotePtr twin = -1;
        // A note there opens; without one the notes editor opens on the set's
        // text form to write it (a set without one can only show).
        if (DLLCalls::NoteMTst(NTS, notes, verse) || !Common::FindTextModuleForBinaryModule(NTS, notes, twinType, twin))
            MdiCTL::TB_Note(Child, QString(), NTS, notes, verse, QString(), false);
        else
            MdiCTL::TB_Edit(Child, etNoteSet, twinType, twin, verse, QString(), QString(), 0, 0, esForm);
        return true;
    }
    QString word = box->GetWordAtCaret(true);
    // In a right-to-left box the marker is put before the word, which skips the hit and link tests
    // below and leads straight to the dictionary.
    if (box->IsRightToLeft())
        word.prepend(QChar(RightToLeftMarker));
    if (!word.startsWith(QChar(RightToLeftMarker))) {
        if (Child->FormId == ctSCH && TRichBox::IsNewItem(word)) {
            MdicformCommands::PopMenuContextClick(Child, nullptr);
            return true;
        }
        // A link in the text is followed as the notes windows follow theirs.
        const QString link = box->GetHypertextAtCaret(false);
        if (Child->FormId != ctNTS && !link.isEmpty() && DispNote::DispNote_FollowLink(Child, link))
            return true;
    }
    // The word is read again instead of reusing the one above, which may carry the marker and
    // would spoil the key.
    const QString lookupKey = Common::ProcessGreekHebrewLookup(box->GetWordAtCaret(false));
    if (lookupKey.trimmed().isEmpty())
        return false;
    return LookupWord(Child, lookupKey);
}

TVerseListArray SelectedFootnoteVerseToList(TMdiChild *Child)
{
    // This starting value is also the answer when there is no box, or when the text at the caret
    // is no reference.
    TVerseListArray verses{0};
    if (!HasBox(Child))
        return verses;
    THT ht;
    if (DLLCalls::HTGet(Child->MWPBox->GetHypertextAtCaret(false), ht, VSN, KyvTypes::CurrentBibleVersion, -1))
        Common::HTCOPY(verses, ht);
    return verses;
}

// ------------------------------------------------------------------ routing

namespace {

TShiftState ShiftOfKey(const QKeyEvent *event)
{
    // The keypad and Meta flags are masked out, so only Shift, Ctrl and Alt can influence tests
    // for an exact shift state.
    return ShiftStateFromQt(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}

TMouseButton ButtonOf(Qt::MouseButton button)
{
    // A button that is neither right nor middle is reported as the left one.
    switch (button) {
    case Qt::RightButton:
        return WinSys::mbRight;
    case Qt::MiddleButton:
        return WinSys::mbMiddle;
    default:
        return WinSys::mbLeft;
    }
}

// The window sees its box's keys before the box (key preview) and the box's
// mouse events; a window without a box (a picture) takes its own keys.
class TInputFilter : public QObject {
public:
    // The window is the filter's parent and deletes it, so no one else needs to keep or free it.
    explicit TInputFilter(TMdiChild *child) : QObject(child), owner_(child) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A window being destroyed is no longer a TMdiChild, and is left alone.
        auto *child = qobject_cast<TMdiChild *>(owner_.data());
        if (!child || child->QuitFlg)
            return false;
        // In a window with a box only the box's events are routed; those on the window itself pass
        // through untouched.
        const bool onBox = child->MWPBox && watched == child->MWPBox;
        const bool onWindow = watched == child && !child->MWPBox;
        if (!onBox && !onWindow)
            return false;
        // Set only when Handle returns, so a handler that breaks off leaves the event marked as
        // not used.
        bool used = false;
        child->GuardedHandler(QStringLiteral("MdiChild.InputEvent"), [&] { used = Handle(child, onBox, event); });
        return used;
    }

private:
    // True stops the event before the box's own handlers see it. The box therefore learns of keys,
    // clicks, moves and the wheel through the Hook calls in the routines above.
    static bool Handle(TMdiChild *child, bool onBox, QEvent *event)
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            int code = QtKeyToVirtualKey(key->key(), key->modifiers());
            // A key without a virtual code is left to Qt, so the box can still receive it in the
            // ordinary way.
            if (code == 0)
                return false;
            if (onBox)
                MwpBoxKeyDown(child, code, ShiftOfKey(key));
            else
                FormKeyDown(child, nullptr, code, ShiftOfKey(key));
            return true;
        }
        case QEvent::KeyRelease: {
            auto *key = static_cast<QKeyEvent *>(event);
            int code = QtKeyToVirtualKey(key->key(), key->modifiers());
            // A held key sends repeated releases; skipping them lets MwpBoxKeyUp run once, when
            // the key is really let go.
            if (!onBox || code == 0 || key->isAutoRepeat())
                return false;
            MwpBoxKeyUp(child, code, ShiftOfKey(key));
            return true;
        }
        default:
            break;
        }
        if (!onBox)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            TShiftState shift = ShiftStateFromQt(mouse->modifiers(), mouse->buttons());
            // Qt sends this event in place of the second press, so the flag is the only sign of a
            // double click that the handler gets.
            if (event->type() == QEvent::MouseButtonDblClick)
                shift.Include(ssDouble);
            const QPoint at = mouse->position().toPoint();
            MWPBoxMouseDown(child, ButtonOf(mouse->button()), shift, at.x(), at.y());
            return true;
        }
        case QEvent::MouseMove: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            const QPoint at = mouse->position().toPoint();
            MWPBoxMouseMove(child, ShiftStateFromQt(mouse->modifiers(), mouse->buttons()), at.x(), at.y());
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            const QPoint at = mouse->position().toPoint();
            // At a release Qt's buttons() no longer contains the button let go, so the handler
            // must take it from the separate argument.
            MWPBoxMouseUp(child, ButtonOf(mouse->button()), ShiftStateFromQt(mouse->modifiers(), mouse->buttons()),
                          at.x(), at.y());
            return true;
        }
        case QEvent::Wheel: {
            // A touchpad's pixel steps are gathered into notches by the box.
            auto *wheel = static_cast<QWheelEvent *>(event);
            const int delta = wheel->angleDelta().y();
            // A purely sideways turn has no vertical step and is left to the box.
            if (delta == 0)
                return false;
            const QPoint at = wheel->position().toPoint();
            FormMouseWheel(child, ShiftStateFromQt(wheel->modifiers()), delta, at.x(), at.y());
            return true;
        }
        case QEvent::FocusIn:
        case QEvent::Enter:
            MWPBoxEnter(child);
            // False lets the box carry out its own focus and enter handling as well.
            return false;
        case QEvent::FocusOut:
            MWPBoxExit(child);
            return false;
        default:
            return false;
        }
    }

    QPointer<QObject> owner_;
};

} // namespace

// Call it once the box exists: a box made later would be neither watched nor tracked.
void InstallInputFilter(TMdiChild *Child)
{
    auto *filter = new TInputFilter(Child);
    Child->installEventFilter(filter);
    if (Child->MWPBox) {
        Child->MWPBox->installEventFilter(filter);
        // The pop-ups follow the pointer resting over the text: the box sees
        // moves without a button held.
        Child->MWPBox->setMouseTracking(true);
    }
}

} // namespace MdicformKeys
