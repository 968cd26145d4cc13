/*
 * Copies a window's content and search state into TState records and back, giving each window its
 * stack of earlier contents. A push drops equal entries, then the oldest over the limit, and
 * appends. A pop takes the last entry, writes part of it straight into the window and hands the
 * item itself to the caller, who has to store it. A program-wide counter, raised by each living
 * THistoryHeld, turns pushing off while popping and deleting go on working.
 */
#include "textwin/ui/DispNote.h"

#include "textwin/ui/MwpCntrlBox.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/RichBox.h"

namespace DispNote {

namespace {

// The reading position and the search fields are left out, so the same item scrolled elsewhere
// still matches. The caption does count.
bool HoldsCurrentContent(const TMdiChild *child, const TState &entry)
{
    return entry.TopicCaption == child->FormCaption && entry.TopicFormId == child->FormId &&
           entry.TopicLang == child->NoteLang && entry.TopicType == child->NoteType &&
           entry.TopicNmbr == child->GetNoteNmbr() && entry.TopicPtr == child->NotePtr;
}

// A count and not a flag, so that holders may nest: the history opens again when the last one is
// gone.
int &heldCount()
{
    static int count = 0;
    return count;
}

void EnsureFront(TMdiChild *child)
{
    if (child->State.isEmpty())
        child->State.append(TState());
}

} // namespace

THistoryHeld::THistoryHeld() { ++heldCount(); }
THistoryHeld::~THistoryHeld() { --heldCount(); }
bool IsHistoryHeld() { return heldCount() > 0; }

int HistoryCount(const TMdiChild *Child) { return int(qMax<qsizetype>(0, Child->State.size() - 1)); }

int DispNote_FindItem(TMdiChild *Child)
{
    for (int i = 1; i < Child->State.size(); ++i)
        if (HoldsCurrentContent(Child, Child->State[i]))
            return i;
    return -1;
}

// Index 0, the placeholder, and indexes past the end are ignored.
void DispNote_DeleteItem(TMdiChild *Child, int Index)
{
    if (Index >= 1 && Index < Child->State.size())
        Child->State.removeAt(Index);
}

void DispNote_PushItem(TMdiChild *Child)
{
    if (IsHistoryHeld())
        return;
    EnsureFront(Child);
    QList<TState> &state = Child->State;
    if (state.size() > 1 && HoldsCurrentContent(Child, state.last()))
        return;
    // Runs backwards so that a removal does not shift entries still to be looked at.
    for (int i = int(state.size()) - 1; i >= 1; --i)
        if (HoldsCurrentContent(Child, state[i]))
            state.removeAt(i);
    const int limit = Child->FormId == ctSCH ? SearchHistoryLimit : HistoryLimit;
    // Makes room before the append: with 10 entries and a limit of 10, entry 1 goes and the new
    // one makes 10 again.
    while (HistoryCount(Child) >= limit)
        state.removeAt(1);
    TState entry;
    entry.TopicCaption = Child->FormCaption;
    entry.TopicFormId = Child->FormId;
    entry.TopicLang = Child->NoteLang;
    entry.TopicType = Child->NoteType;
    entry.TopicPtr = Child->NotePtr;
    entry.TopicNmbr = Child->GetNoteNmbr();
    entry.TopicPosn = Child->MWPBox ? MwpCntrl::MWPBox_GetFirstVisibleLine(Child->MWPBox) : 0;
    entry.SrchVerseList = Child->VerseList;
    entry.SrchIndexLow = Child->IndexLow;
    entry.SrchIndexHigh = Child->IndexHigh;
    entry.SrchIndexPtr = Child->IndexPtr;
    entry.SrchSearchText = Child->SearchText;
    entry.CreatedFromDictionary = Child->CreatedFromDictionary;
    entry.AltVersionID = Child->AltVersionID;
    state.append(entry);
}

bool DispNote_PopItem(TMdiChild *Child, QString &Lang, TNoteType &NoteType, TNotePtr &NotePtr, int &NoteNmbr,
                      int &Posn, TNotePtr &VersionId)
{
    // On an empty history the other output arguments keep the caller's values.
    if (HistoryCount(Child) < 1) {
        Lang.clear();
        return false;
    }
    const TState entry = Child->State.takeLast();
    Child->FormId = entry.TopicFormId;
    Child->CreatedFromDictionary = entry.CreatedFromDictionary;
    Child->VerseList = entry.SrchVerseList;
    Child->IndexLow = entry.SrchIndexLow;
    Child->IndexHigh = entry.SrchIndexHigh;
    Child->IndexPtr = entry.SrchIndexPtr;
    Child->SearchText = entry.SrchSearchText;
    Child->FormCaption = entry.TopicCaption;
    Child->AltVersionID = entry.AltVersionID;
    Lang = entry.TopicLang;
    NoteType = entry.TopicType;
    NotePtr = entry.TopicPtr;
    NoteNmbr = entry.TopicNmbr;
    Posn = entry.TopicPosn;
    // The entry holds no version id; the caller gets the window's, read after AltVersionID is
    // back.
    VersionId = Child->GetVersionId();
    return true;
}

void DispNote_PopItemIntoWindow(TMdiChild *Child)
{
    QString lang;
    TNoteType noteType = Child->NoteType;
    TNotePtr notePtr = Child->NotePtr, version = Child->GetVersionId();
    int noteNmbr = Child->GetNoteNmbr(), posn = 0;
    if (!DispNote_PopItem(Child, lang, noteType, notePtr, noteNmbr, posn, version))
        return;
    // Only the fields are set: the position is dropped and nothing is reloaded here.
    Child->NoteLang = lang;
    Child->NoteType = noteType;
    Child->NotePtr = notePtr;
    Child->SetNoteNmbr(noteNmbr);
    Child->SetVersionId(version);
}

} // namespace DispNote
