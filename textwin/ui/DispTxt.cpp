/*
 * Shows a passage window verse by verse and moves through it by keyboard, and supplies the
 * caption, abbreviation and module code helpers that other window code uses. A verse passes from
 * its index to a verse number, is built as text by WindowVerseTxt and goes into the control
 * through InsertWindowVerse. A key press is first turned into a target verse, with -1 for no
 * target, and then into a scroll or a reload. The child's note number is the current verse that
 * loading, caption and navigation share. Engine exceptions are mostly turned into empty or zero
 * results here, so that a window stays usable when its module cannot be read.
 */
#include "textwin/ui/DispTxt.h"

#include "core/MainForm.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/debug.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLCallsHT.h"
#include "engine/DLLVTxt.h"
#include "engine/DLLVrsn.h"
#include "engine/BibleDat.h"
#include "search/SrchXref.h"
#include "textwin/TextWinServices.h"
#include "textwin/ui/MdiChildHooks.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/RichBox.h"

namespace DispTxt {

namespace {

// Windows virtual-key codes; Prior and Next are Page Up and Page Down.
constexpr int VkEscape = 27, VkPrior = 33, VkNext = 34, VkLeft = 37, VkUp = 38, VkRight = 39, VkDown = 40;


// Chapter and book of a verse as the module numbers them; 0 when the module
// cannot be read, so that no target is found in it.
int VerseInChapter(TNoteType noteType, TNotePtr notePtr, int verse)
{
    try {
        return DLLCalls::ReferenceToVerseNumber(noteType, notePtr, verse);
    } catch (const std::exception &) {
        return 0;
    }
}

int BookOf(TNoteType noteType, TNotePtr notePtr, int verse)
{
    try {
        return DLLCalls::ReferenceToBookNumber(noteType, notePtr, verse);
    } catch (const std::exception &) {
        return 0;
    }
}

} // namespace

QString Abbreviation(TNoteType noteType, TNotePtr notePtr)
{
    if (!BibleFil::BibleCtl)
        return {};
    QString abbr;
    if (BibleFil::BibleCtl->FindModuleType(noteType, notePtr))
        abbr = BibleFil::BibleCtl->GetModuleAbr();
    // EndAccess closes the lookup whether or not the module was found, so the result is copied out
    // before it.
    BibleFil::BibleCtl->EndAccess();
    return abbr;
}

TModuleCode ModuleCode(TNoteType NoteType, TNotePtr NotePtr)
{
    if (!BibleFil::BibleCtl)
        return mcUndefined;
    TModuleCode code = mcUndefined;
    if (BibleFil::BibleCtl->FindModuleType(NoteType, NotePtr))
        code = BibleFil::BibleCtl->GetModuleCode();
    BibleFil::BibleCtl->EndAccess();
    return code;
}

// Caption is taken by value because the debug suffix is appended to it. Position and Count set the
// scroll bar thumb, and only while that bar is active.
void ShowListCaption(TMdiChild *Child, QString Caption, int Position, int Count)
{
    if (debug::DebugMode())
        Caption += QStringLiteral(" [") + QString::number(Child->IndexLow) + QLatin1Char(',') +
                   QString::number(Child->IndexHigh) + QLatin1Char(' ') +
                   QString::number(Child->MwpCntrl.MemoLines.size()) + QLatin1Char(']');
    Child->FormCaption = AddWindowName(Child->FormId, Child->NoteType, Caption);
    Child->FormCaptionSet(Child->FormCaption);
    if (Child->MWPBox && Child->MWPBox->IsScrollBarActive())
        Child->MWPBox->SetScrollBarThumbTabEx(Position, Count);
}

QString VrsToRef(TNoteType NoteType, TNotePtr NotePtr, int VerseNo)
{
    if (!BibleFil::BibleCtl || VerseNo < 1)
        return {};
    try {
        // Format 1: the module's own book abbreviations.
        return DLLCalls::VrsToRef(NoteType, NotePtr, VerseNo, fmXref);
    } catch (const std::exception &) {
        // A module that cannot be opened has been reported; the caption goes without.
        return {};
    }
}

// Gives "(A-B ref)" for a main version A with one alternative B. The alternatives are looked up as
// VSN whatever NoteType is. The reference is added for VSN alone, and a VerseNo of -1 leaves it
// out.
QString AddVersionNames(TNoteType NoteType, TNotePtr NotePtr, const TAltVersion &AltVersions, int VerseNo)
{
    QString text = QStringLiteral("(") + Abbreviation(NoteType, NotePtr);
    for (TNotePtr version : AltVersions)
        text += QLatin1Char('-') + Abbreviation(VSN, version);
    if (VerseNo != -1 && NoteType == VSN)
        text += QLatin1Char(' ') + VrsToRef(NoteType, NotePtr, VerseNo);
    return text + QLatin1Char(')');
}

QString AddWindowName(TChildType Kind, TNoteType NoteType, const QString &Caption)
{
    static const QStringList fallback{QStringLiteral("Cross-References"), QStringLiteral("Search"),
                                      QStringLiteral("Passage"), QStringLiteral("Notes"), QStringLiteral("Image")};
    QStringList names;
    Msgs::GetMessageList(Msgs::ControlWindowNames, names);
    QString line = Kind < names.size() ? names[Kind] : QString();
    // A line starting with "Msg: " is treated like a missing one, and the built-in name is used
    // instead.
    if (line.isEmpty() || line.startsWith(QStringLiteral("Msg: ")))
        line = fallback.value(Kind);
    const QStringList tokens = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString name = tokens.value(0);
    // The first word is the default name; later words are picked by note type. With the line "W a
    // b c", a NoteType value of 0 picks index 2, "b", while a value of 2 would need index 4, past
    // the end, and keeps "W".
    if (tokens.size() > 1 && NoteType + 2 < tokens.size())
        name = tokens[NoteType + 2];
    return Caption + QStringLiteral(" [") + name + QLatin1Char(']');
}

quint16 WindowVerseKinds()
{
    using namespace DLLCalls;
    return Kinds({stVerseText, stVerseNote, stItalics, stFootNote, stFormatted, stRichText});
}

void DispTxt_FormInit(TMdiChild *Child)
{
    Child->IndexPtr = Child->GetNoteNmbr();
    Child->IndexLow = Child->GetNoteNmbr();
    // High below low marks an empty range before anything is loaded: note number 5 gives low 5 and
    // high 4.
    Child->IndexHigh = Child->GetNoteNmbr() - 1;
    Child->DocumentStart();
    Child->PanePrepareRenderer();
    SrchXref::SrchXref_LoadHigh(*Child);
    Child->DocumentEnd(Child->NumberOfVersions(), SrchXref::SetLowerLimitForExtremeScrollBar(*Child, 1),
                       Child->TotalVerses);
    SrchXref::SrchXref_ProjectorMode(*Child);
    DispTxt_FormTitle(Child, Child->GetNoteNmbr());
    Child->SyncScrollingDebounce(Child->GetNoteNmbr());
}

int WindowVerseTxt(TMdiChild *Child, TNotePtr Version, int VerseNo, TFormatType Format, bool MoreVersions,
                   QString &Text)
{
    // Text goes into VerseTxt already holding the version's abbreviation, so it must be set before
    // the call.
    Text = Abbreviation(Child->NoteType, Version);
    int result = DLLVTxt::vtNotBuilt;
    // The selection of text kinds is shared engine state. The old one is kept and put back after
    // the try block, so it is restored when VerseTxt throws a standard exception too.
    const DLLCalls::TStringTypes previous = DLLCalls::HTSelect(WindowVerseKinds());
    try {
        result = DLLVTxt::VerseTxt(Child->NoteType, Version, VerseNo, Child->Options, Text, Format, MoreVersions,
                                   Child->AltVersionID, false, false);
    } catch (const std::exception &) {
        // A module that cannot be read shows no verse; the report was made where it failed.
        result = DLLVTxt::vtNotBuilt;
    }
    DLLCalls::HTSelect(previous);
    return result;
}

// Puts a built verse into the control, or reports why there is none. A verse that was not built
// gets both the message box and the named error; other failures get the named error only.
bool InsertWindowVerse(TMdiChild *Child, int ParaNo, int Result, const QString &Text, const QString &Title,
                       const QString &ErrorName, int VerseNo)
{
    if (Result == DLLVTxt::vtBuilt) {
        // The insert works on a local copy, which leaves the caller's Text as it was.
        QString text = Text;
        MwpCntrl::MWPBox_ParaInsert(Child->MwpCntrl, ParaNo, text);
        return true;
    }
    if (Result == DLLVTxt::vtNotBuilt)
        TextWin::MessageBox(Title, QStringLiteral("Error"));
    TextWin::Services().ErrMsgRtn(ErrorName, QString::number(VerseNo));
    return false;
}

bool DispTxt_FormLoadVerse(TMdiChild *Child, int ParaNo, int VerseIndex, TNotePtr Version, bool MoreVersions)
{
    const int verse = SrchXref::VerseIndexToVerseNo(*Child, VerseIndex);
    // Side-by-side versions need a label on each verse, so the format changes as soon as there is
    // an alternative version.
    const TFormatType format = VersionLabelled(fmText, !Child->AltVersionID.isEmpty());
    QString text;
    const int result = WindowVerseTxt(Child, Version, verse, format, MoreVersions, text);
    // Paragraph mode applies to built text only; after a failure the text is not shown.
    if (result == DLLVTxt::vtBuilt && Child->PopMenuParagraphMode && Child->PopMenuParagraphMode->isChecked())
        text = DLLVTxt::ConvertToParagraphMode(text, verse, true);
    return InsertWindowVerse(Child, ParaNo, result, text, QStringLiteral("Passage Reference Display"),
                             QStringLiteral("ErrorInvalidVerseReference"), verse);
}

void DispTxt_FormTitle(TMdiChild *Child, int VerseNo)
{
    // Stores and announces the verse only when it differs from the current one, so redrawing the
    // caption for the same verse does not start another sync.
    if (VerseNo != Child->GetNoteNmbr()) {
        Child->SetNoteNmbr(VerseNo);
        Child->SyncScrollingDebounce(VerseNo);
    }
    // -1 keeps the reference out of the parentheses, because it follows in angle brackets.
    QString caption = AddVersionNames(Child->NoteType, Child->NotePtr, Child->AltVersionID, -1) +
                      QStringLiteral(" <") + VrsToRef(VSN, Child->GetVersionId(), VerseNo) + QLatin1Char('>');
    if (debug::DebugMode()) {
        caption += QStringLiteral(" [*") + QString::number(Child->IndexLow) + QLatin1Char('-') +
                   QString::number(VerseNo) + QLatin1Char('-') + QString::number(Child->IndexHigh) +
                   QStringLiteral(" (") + QString::number(Child->MWPBox ? Child->MWPBox->GetTextRow() : 0) +
                   QStringLiteral(")]");
    }
    Child->FormCaption = AddWindowName(Child->FormId, Child->NoteType, caption);
    Child->FormCaptionSet(Child->FormCaption);
}

// Looks backwards for a verse that is number 1 of its chapter. With chapters starting at verses 1
// and 32, Current 40 gives 32 and Current 32 gives 1. An unreadable module yields 0 for each
// verse, so the search ends with -1.
int Disptxt_TabChapterUp(TNoteType NoteType, TNotePtr NotePtr, int Current)
{
    if (Current < 2)
        return -1;
    for (int verse = Current - 1; verse >= 1; --verse)
        if (VerseInChapter(NoteType, NotePtr, verse) == 1)
            return verse;
    return -1;
}

// The forward counterpart: with chapters starting at 1 and 32, Current 5 gives 32, provided Count
// lies well beyond it.
int Disptxt_TabChapterDown(TNoteType NoteType, TNotePtr NotePtr, int Current, int Count)
{
    if (Current + 1 >= Count)
        return -1;
    for (int verse = Current + 1; verse <= Count; ++verse)
        if (VerseInChapter(NoteType, NotePtr, verse) == 1)
            return verse;
    return -1;
}

// Goes to the start of the previous book, not of the current one. With books starting at 1, 101
// and 201, Current 250 first walks back to 201, then through the book before it to 101. From
// Current 50 the walk reaches verse 1 and the result is -1.
int Disptxt_TabBookUp(TNoteType NoteType, TNotePtr NotePtr, int Current)
{
    const int book = BookOf(NoteType, NotePtr, Current);
    int verse = Current;
    while (verse > 1 && BookOf(NoteType, NotePtr, verse - 1) == book)
        --verse;
    // Verse is now the first of Current's book; the previous book ends before it.
    if (verse <= 1)
        return -1;
    // The verse before the first of this book is the last of the previous one, so its book number
    // is what the second walk compares with.
    const int previousBook = BookOf(NoteType, NotePtr, verse - 1);
    --verse;
    while (verse > 1 && BookOf(NoteType, NotePtr, verse - 1) == previousBook)
        --verse;
    return verse;
}

int Disptxt_TabBookDown(TNoteType NoteType, TNotePtr NotePtr, int Current, int Count)
{
    if (Current + 1 > Count)
        return -1;
    const int book = BookOf(NoteType, NotePtr, Current);
    // The first verse with another book number starts the next book. In an unreadable module the
    // numbers are all 0, no change is seen, and the result is -1.
    for (int verse = Current + 1; verse <= Count; ++verse)
        if (BookOf(NoteType, NotePtr, verse) != book)
            return verse;
    return -1;
}

// Ctrl with Page Up or Page Down looks for a chapter, Alt for a book. Any other key or mix of
// modifiers gives -1, which DispTxt_PositionToVerseNo ignores.
int DispTxt_NextVerseToDisplay(int Key, bool Ctrl, bool Shift, bool Alt, TNoteType NoteType, TNotePtr NotePtr,
                               int Current, int Count)
{
    const bool ctrlAlone = Ctrl && !Shift && !Alt;
    const bool altAlone = Alt && !Ctrl && !Shift;
    if (Key == VkPrior)
        return ctrlAlone ? Disptxt_TabChapterUp(NoteType, NotePtr, Current)
                         : altAlone ? Disptxt_TabBookUp(NoteType, NotePtr, Current) : -1;
    if (Key == VkNext)
        return ctrlAlone ? Disptxt_TabChapterDown(NoteType, NotePtr, Current, Count)
                         : altAlone ? Disptxt_TabBookDown(NoteType, NotePtr, Current, Count) : -1;
    return -1;
}

void DispTxt_PositionToVerseNo(TMdiChild *Child, int VerseNo, TScrollDirection Direction)
{
    if (VerseNo == -1)
        return;
    Services::TextWindowQueries.HideAllFloatingWindows(QStringLiteral("DispTxt.DispTxt_PositionToVerseNo"));
    const bool shown = Child->MWPBox && Child->MWPBox->SetScrollBarPositionEx(VerseNo, Direction);
    // Scrolling is enough when the box can reach the verse. If it cannot, the text is loaded again
    // around it; verse 31102 and projector mode reload even after a successful scroll.
    if (!shown || Child->GetNoteNmbr() == 31102 || Child->PaneProjectorMode())
        SrchXref::SrchXref_ReLoadTextBox(*Child, VerseNo, Direction);
    Child->SyncScrollingDebounce(VerseNo);
}

void DispTxt_FormKeyDown(TMdiChild *Child, int &Key, bool Ctrl, bool Shift, bool Alt)
{
    if (Child->PaneProjectorMode() && !Ctrl && !Shift && !Alt) {
        if (Key == VkPrior)
            Key = VkLeft;
        else if (Key == VkNext)
            Key = VkRight;
    }
    // The target is worked out for every key, but only the two page keys use it below.
    const int target = DispTxt_NextVerseToDisplay(Key, Ctrl, Shift, Alt, VSN, Child->GetVersionId(),
                                                  Child->GetNoteNmbr(), Child->TotalVerses);
    const bool ctrlAlone = Ctrl && !Shift && !Alt;
    const bool oneModifier = ctrlAlone || (Alt && !Ctrl && !Shift);
    switch (Key) {
    case VkEscape:
        if (Child->PaneHasHistory())
            Child->PaneHistoryBack();
        break;
    case VkPrior:
        if (oneModifier)
            DispTxt_PositionToVerseNo(Child, target, sdScrollUp);
        break;
    case VkNext:
        if (oneModifier)
            DispTxt_PositionToVerseNo(Child, target, sdScrollDown);
        break;
    case VkLeft:
    case VkUp:
        // The test for more than 1 keeps the step back from going below verse 1.
        if (ctrlAlone && Child->GetNoteNmbr() > 1) {
            const int verse = Child->GetNoteNmbr() - 1;
            SrchXref::SrchXref_FormSyncToVerseNo(*Child, verse);
            Child->SyncScrollingDebounce(verse);
        }
        break;
    case VkRight:
    case VkDown:
        if (ctrlAlone) {
            // The child's own total is the fallback. The opened module's total replaces it only if
            // the selection succeeds and both pointers are set, in that order, since each test
            // guards the next.
            int total = Child->TotalVerses;
            if (BibleFil::BibleCtl && DLLCalls::SetMdsPtr(VSN, Child->GetVersionId(), Child->Options, 0) &&
                DLLVrsn::MdsPtr && DLLVrsn::MdsPtr->Version)
                total = DLLVrsn::MdsPtr->Version->TotalVerses();
            if (Child->GetNoteNmbr() < total) {
                const int verse = Child->GetNoteNmbr() + 1;
                SrchXref::SrchXref_FormSyncToVerseNo(*Child, verse);
                Child->SyncScrollingDebounce(verse);
            }
        }
        break;
    default:
        break;
    }
    // Key is passed by reference, so the caller gets 0 back whichever key came in.
    Key = 0;
}

// Swaps a format for its counterpart with a version label when versions stand side by side. A
// format without such a counterpart here, or one that already has the label, comes back unchanged.
TFormatType VersionLabelled(TFormatType Format, bool SideBySide)
{
    if (!SideBySide)
        return Format;
    switch (Format) {
    case fmText: return fmTextAbbr;
    case fmXref: return fmXrefAbbr;
    case fmXrefLong: return fmXrefLongAbbr;
    default: return Format;
    }
}

} // namespace DispTxt
