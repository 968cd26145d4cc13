/*
 * Keeps a bounded stack of places the reader has been and goes back through them. The Push methods
 * add a place unless it repeats the top one and save the whole stack as text in the user settings;
 * FromString rebuilds it from such text. Pop takes entries off until one can be shown again,
 * either in a main window tab through SetValue or by reopening the book or library dialog. Slot 0
 * is a base entry that Pop never shows, so going back needs gTop of at least 1. Most calls also
 * leave a caller code in a short trail for TraceLog.
 */
#include "lite/ui/user/History.h"

#include "lite/data/core/Common.h"
#include "lite/data/core/DbConfiguration.h"
#include "lite/data/core/Global.h"
#include "lite/data/db/DataBase.h"
#include "lite/ui/dialogs/Form_Book.h"
#include "lite/ui/dialogs/Form_Library.h"
#include "lite/ui/main/Form_Main.h"
#include "lite/ui/text/Paint.h"
#include "lite/ui/user/User.h"

#include <QList>
#include <QStringList>

#include <algorithm>

namespace History {

// While false, both Push methods and Pop do nothing to the stack. PopStack, ToString and
// FromString do not look at it.
bool HistoryEnabled = false;

namespace {

// Slots 0 to gTop are in use, and slot 0 is the base entry.
std::array<TTabs, SlotCount> gSlots;
int gTop = 0;
// Caller codes, newest first. They serve only the trace and steer nothing.
std::array<quint8, 8> gTrail{};

// A name's position is its enum value both when writing and when reading, and the words are stored
// in the settings. Reordering them changes the meaning of saved histories, and renaming one makes
// FromString refuse them.
const QStringList &TypeNames()
{
    static const QStringList names = {"MainWindow", "LibraryIndex", "BookIndex"};
    return names;
}

const QStringList &WindowNames()
{
    static const QStringList names = {"Versions", "Commentaries", "Xrefs",        "Themes",      "Search",
                                      "HypertextXrefs", "Lexicons", "Books",      "Dictionaries", "Undefined"};
    return names;
}

const QStringList &Keywords()
{
    // The positions are the case numbers in FromString, with NextEntry as 6; change the two
    // together.
    static const QStringList words = {"Type", "WindowId", "ModuleAbr", "NoteNmbr", "XrefNoteNmbr", "LineCtlIndex",
                                      "NextEntry"};
    return words;
}

void Record(quint8 callerCode)
{
    // Copied from the back because source and target overlap. Recording 7 over 3, 2, 1 gives 7, 3,
    // 2, 1, and the oldest code falls off the end.
    std::copy_backward(gTrail.begin(), gTrail.end() - 1, gTrail.end());
    gTrail[0] = callerCode;
}

// A module left out (found damaged) is held no more: its places are passed by.
bool CatalogueHolds(const QString &abr)
{
    auto *catalogue = DbConfiguration::Current();
    return catalogue && !catalogue->IsModuleLeftOut(abr) && catalogue->FindModuleAbr(abr);
}

// A damaged number becomes -1 and does not make FromString fail, unlike an unknown type or window
// name.
int NumberOrMinusOne(const QString &text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? n : -1;
}

// The history every new or damaged one starts from: the default version at its first verse.
void DefaultHistory()
{
    // The blank base goes in slot 0 and the real place in slot 1, because Pop only shows entries
    // above the base.
    InitialTab(gSlots[0]);
    TTabs entry;
    entry.WindowId = wiVersions;
    entry.ModuleAbr = User::Settings().FDefaultVersion;
    entry.NoteNmbr = 1;
    entry.XrefNoteNmbr = 0;
    entry.LineCtlIndex = 0;
    gSlots[1] = entry;
    gTop = 1;
}

} // namespace

QString TypeName(THistoryType type) { return TypeNames().value(int(type)); }

// Empties the stack only; HistoryEnabled and the trail keep their values.
void Initialize() { ResetToInitialValues(); }
void HistoryFinalize() { ResetToInitialValues(); }

void ResetToInitialValues()
{
    for (TTabs &slot : gSlots)
        InitialTab(slot);
    gTop = 0;
}

void InitialTab(TTabs &entry) { entry = TTabs{}; }

bool IsValidEntry(TWindowId windowId, int noteNmbr, int lineCtlIndex, const QString &moduleAbr)
{
    // Window value 9, "Undefined", is refused, as are negative numbers and modules the catalogue
    // does not hold.
    return int(windowId) <= 8 && noteNmbr >= 0 && lineCtlIndex >= 0 && CatalogueHolds(moduleAbr);
}

void StackPush(const TTabs &entry)
{
    ++gTop;
    // With eight slots a push at gTop 7 makes it 8, so slots 1 to 7 move down to 0 to 6 and the
    // new entry takes slot 7. The old base is lost and the next oldest place becomes the base.
    if (gTop > SlotCount - 1) {
        std::move(gSlots.begin() + 1, gSlots.end(), gSlots.begin());
        gTop = SlotCount - 1;
    }
    gSlots[size_t(gTop)] = entry;
}

void StackPop(TTabs &entry)
{
    // The base entry is handed out but never removed, so further pops keep giving slot 0 and gTop
    // does not go below 0.
    if (gTop >= 1) {
        entry = gSlots[size_t(gTop)];
        gSlots[size_t(gTop)].ModuleAbr.clear();
        --gTop;
    } else {
        gTop = 0;
        entry = gSlots[0];
    }
}

bool Push(TWindowId windowId, const QString &moduleAbr, int noteNmbr, int lineCtlIndex, int xrefNoteNmbr)
{
    if (!HistoryEnabled || !IsValidEntry(windowId, noteNmbr, lineCtlIndex, moduleAbr))
        return false;
    TTabs entry;
    entry.HistoryType = htMainWindow;
    entry.WindowId = windowId;
    entry.ModuleAbr = moduleAbr;
    entry.NoteNmbr = noteNmbr;
    entry.XrefNoteNmbr = xrefNoteNmbr;
    entry.LineCtlIndex = lineCtlIndex;
    // Only the top is compared, so the same place may occur again deeper down. The line index
    // counts too: the same note at another line is a new entry. The base is not compared.
    if (gTop > 0) {
        const TTabs &top = gSlots[size_t(gTop)];
        if (top.WindowId == windowId && top.ModuleAbr == moduleAbr && top.NoteNmbr == noteNmbr &&
            top.XrefNoteNmbr == xrefNoteNmbr && top.LineCtlIndex == lineCtlIndex)
            return false;
    }
    StackPush(entry);
    // Saved after each entry added, from the base up, so that FromString can rebuild the stack.
    User::Settings().SetTabHistory(ToString());
    return true;
}

// For dialog places. WindowId, XrefNoteNmbr and LineCtlIndex keep their defaults, and the module
// is not looked up here; the DoHistory methods do that when the place is reopened.
bool Push(THistoryType type, const QString &moduleAbr, int noteNmbr)
{
    if (!HistoryEnabled)
        return false;
    TTabs entry;
    entry.HistoryType = type;
    entry.ModuleAbr = moduleAbr;
    entry.NoteNmbr = noteNmbr;
    if (gTop > 0) {
        const TTabs &top = gSlots[size_t(gTop)];
        if (top.HistoryType == type && top.ModuleAbr == moduleAbr && top.NoteNmbr == noteNmbr)
            return false;
    }
    StackPush(entry);
    User::Settings().SetTabHistory(ToString());
    return true;
}

bool PushState(TWindowId windowId, TPaint *painter, quint8 callerCode)
{
    if (!painter || !Form_Main::FormMain)
        return false;
    // Recorded before the push, so the trail also shows calls that Push then refuses.
    Record(callerCode);
    return Push(windowId, Form_Main::FormMain->FindModuleAbr(windowId), painter->CurrentNoteNmbr,
                painter->GetLineCtlIndex(), painter->CurrentXrefNoteNmbr);
}

bool PushCurrentState(quint8 callerCode)
{
    TFormMain *form = Form_Main::FormMain;
    // Nothing is recorded when history is off; otherwise PushState records the code, once.
    if (!form || !HistoryEnabled)
        return false;
    const TWindowId id = form->FindCurrentWindow();
    return PushState(id, form->FindPaintClass(id), callerCode);
}

bool PushCurrentModalState(THistoryType type, const QString &moduleAbr, int noteNmbr, quint8 callerCode)
{
    Record(callerCode);
    return Push(type, moduleAbr, noteNmbr);
}

bool Pop(quint8 callerCode)
{
    // A loop rather than the recursion of one pop per skipped entry: at most eight entries.
    Record(callerCode);
    // An entry is used up whether or not it can be shown. With a base, A and B, where B's module
    // is gone, one call discards B, shows A and leaves gTop at 0; the next call answers false.
    while (HistoryEnabled && gTop >= 1) {
        TTabs entry;
        StackPop(entry);
        bool shown = false;
        switch (entry.HistoryType) {
        case htMainWindow: shown = DoHistoryMainWindow(entry); break;
        case htLibraryIndex: shown = DoHistoryLibraryIndex(entry); break;
        case htBookIndex: shown = DoHistoryBookIndex(entry); break;
        }
        if (shown)
            return true;
        // Code 10 marks a passed-by entry in the trail.
        Record(10);
    }
    return false;
}

// Discards the top place without showing it, even while history is off. With only the base left
// the stack stays as it is.
void PopStack(quint8 callerCode)
{
    Record(callerCode);
    TTabs entry;
    StackPop(entry);
}

QString ToString()
{
    // Oldest entry first, each as six key and value pairs closed by NextEntry, which is the form
    // FromString reads.
    QString text;
    for (int i = 0; i <= gTop; ++i) {
        const TTabs &e = gSlots[size_t(i)];
        text += QStringLiteral("Type ") + TypeName(e.HistoryType) + QStringLiteral(" WindowId ") +
                WindowNames().value(int(e.WindowId)) + QStringLiteral(" ModuleAbr ") + e.ModuleAbr +
                QStringLiteral(" NoteNmbr ") + QString::number(e.NoteNmbr) + QStringLiteral(" XrefNoteNmbr ") +
                QString::number(e.XrefNoteNmbr) + QStringLiteral(" LineCtlIndex ") + QString::number(e.LineCtlIndex) +
                QStringLiteral(" NextEntry  ");
    }
    return text.trimmed();
}

bool FromString(const QString &text)
{
    // Cleared first, so nothing of the former history survives, whether the text is good or bad.
    ResetToInitialValues();
    QList<TTabs> entries;
    TTabs working;
    bool ok = true;
    // k is the one-based token number. A key and its value use two tokens but NextEntry only one,
    // so "Type MainWindow NoteNmbr 5 NextEntry" is read as tokens 1 to 5 and the empty token 6
    // ends the loop.
    for (int k = 1; ok;) {
        const QString key = Common::Token(text, k++);
        if (key.isEmpty())
            break;
        const int word = Common::LookupWord(key, Keywords(), int(Keywords().size()) - 1);
        if (word < 0) {
            ok = false;
            break;
        }
        // Only NextEntry stores an entry, so pairs after the last one are dropped. The working
        // entry is reset so that a key left out takes its default and not the previous entry's
        // value.
        if (word == 6) { // NextEntry: no value
            entries.append(working);
            InitialTab(working);
            continue;
        }
        const QString value = Common::Token(text, k++);
        switch (word) {
        case 0: {
            // An unknown type or window name ends the loop and rejects the whole text, including
            // the entries already read.
            const int type = Common::LookupWord(value, TypeNames(), 2);
            ok = type >= 0;
            if (ok)
                working.HistoryType = THistoryType(type);
            break;
        }
        case 1: {
            const int window = Common::LookupWord(value, WindowNames(), 9);
            ok = window >= 0;
            if (ok)
                working.WindowId = TWindowId(window);
            break;
        }
        case 2: working.ModuleAbr = value; break;
        case 3: working.NoteNmbr = NumberOrMinusOne(value); break;
        case 4: working.XrefNoteNmbr = NumberOrMinusOne(value); break;
        case 5: working.LineCtlIndex = NumberOrMinusOne(value); break;
        default: break;
        }
    }
    if (ok) {
        // More entries than slots: the newest eight stay, the oldest becoming the base entry.
        const qsizetype first = std::max<qsizetype>(0, entries.size() - SlotCount);
        // Ten entries give first = 2: entries 2 to 9 fill slots 0 to 7 and gTop becomes 7. No
        // entries give gTop = -1, which is caught below.
        for (qsizetype i = first; i < entries.size(); ++i)
            gSlots[size_t(i - first)] = entries.at(i);
        gTop = int(entries.size() - first) - 1;
    } else {
        ResetToInitialValues();
    }
    // Below 1 there is no place above the base: the text was empty, held a single entry or was
    // refused. Empty text still answers true.
    if (gTop < 1)
        DefaultHistory();
    return ok;
}

bool DoHistoryMainWindow(const TTabs &entry)
{
    // False tells Pop to pass on to the next older entry; the two dialog variants below do the
    // same.
    if (!CatalogueHolds(entry.ModuleAbr))
        return false;
    SetValue(entry.WindowId, entry.NoteNmbr, entry.XrefNoteNmbr, entry.ModuleAbr, entry.LineCtlIndex);
    return true;
}

bool DoHistoryBookIndex(const TTabs &entry)
{
    if (!CatalogueHolds(entry.ModuleAbr))
        return false;
    Form_Book::ShowBook(mfFormBookHistory, entry.ModuleAbr, entry.NoteNmbr);
    return true;
}

bool DoHistoryLibraryIndex(const TTabs &entry)
{
    if (!CatalogueHolds(entry.ModuleAbr))
        return false;
    Form_Library::ShowLibrary(mfFormLibraryHistory, entry.ModuleAbr, entry.NoteNmbr);
    return true;
}

// The user's position is set before any tab is selected, so that the paint further down draws the
// restored place. Without a main window only the settings change.
void SetValue(TWindowId windowId, int noteNmbr, int xrefNoteNmbr, const QString &moduleAbr, int lineCtlIndex)
{
    TUser &user = User::Settings();
    switch (windowId) {
    case wiVersions:
    case wiCommentaries:
    case wiThemes:
    case wiSearch:
    case wiHypertextXrefs: user.SetCurrentPassage(noteNmbr); break;
    // For this window the passage to return to is the entry's XrefNoteNmbr; its NoteNmbr is not
    // used.
    case wiXrefs: user.SetCurrentPassage(xrefNoteNmbr); break;
    case wiLexicons: user.SetCurrentStrongsNumber(noteNmbr); break;
    case wiBooks:
    case wiDictionaries:
        if (auto *catalogue = DbConfiguration::Current())
            user.SetModuleStatus(catalogue->GetModuleIndex(moduleAbr), noteNmbr, QString());
        break;
    default: break;
    }
    TFormMain *form = Form_Main::FormMain;
    if (!form)
        return;
    // The position set above stays, but no tab is selected for a module that was left out.
    if (auto *catalogue = DbConfiguration::Current(); catalogue && catalogue->IsModuleLeftOut(moduleAbr))
        return;
    // A search or a link may have shown a module that has no sub-tab among
    // the favourites: its place comes back with a sub-tab made for it, as
    // the search made one.
    TPaint *painter = CatalogueHolds(moduleAbr) ? form->SelectOrAddWindowsTabForModule(windowId, moduleAbr)
                                                : form->SelectWindowsTabForModule(windowId, moduleAbr);
    if (!painter)
        return;
    // The saved line is set after Canvas_Paint and before Refresh. For versions, cross-references,
    // search and hypertext the stored line is not applied.
    painter->Canvas_Paint();
    if (windowId == wiCommentaries || windowId == wiThemes || windowId == wiLexicons || windowId == wiBooks ||
        windowId == wiDictionaries)
        painter->SetLineCtlIndex(lineCtlIndex);
    painter->Refresh();
}

// Answers the number delta steps from the user's present one, held within the module's range, and
// moves nothing itself. Other windows get noteNmbr back unchanged.
int Add(TWindowId windowId, int noteNmbr, const QString &moduleAbr, int delta, quint8 callerCode)
{
    Record(callerCode);
    TDataBase *database = Paint::Database(moduleAbr);
    const int total = database ? database->Version.TotalVerses() : 0;
    const TUser &user = User::Settings();
    switch (windowId) {
    case wiVersions:
    case wiCommentaries:
    // With a total of 100, passage 99 plus 5 gives 100 and 2 minus 5 gives 1. Without a database
    // the total is 0 and the answer is 1.
    case wiThemes: return std::max(std::min(user.FCurrentPassage + delta, total), 1);
    case wiLexicons: {
        // Numbers from 10000 up form a range of their own, and a step never crosses into the
        // other: 10005 minus 10 is 9995, which is raised to 10000. The upper end moves by the same
        // base.
        const int base = user.FCurrentStrongsNumber >= 10000 ? 10000 : 0;
        return std::max(std::min(user.FCurrentStrongsNumber + delta, total + base), base);
    }
    case wiBooks:
    case wiDictionaries: {
        auto *catalogue = DbConfiguration::Current();
        const int index = catalogue ? catalogue->GetModuleIndex(moduleAbr) : -1;
        // The lowest answer here is 0, not 1 as for passages.
        return std::max(std::min(user.ModuleNoteNmbr(index) + delta, total), 0);
    }
    default: return noteNmbr;
    }
}

QString TraceLog(quint8 callerCode)
{
    // The caller's own code goes in first and so heads the list; zeros fill the places not yet
    // used.
    Record(callerCode);
    QStringList codes;
    for (quint8 code : gTrail)
        codes << QString::number(code);
    return QStringLiteral("History trail: ") + codes.join(u' ');
}

// Refers to the live array, so later pushes and pops show through it. Entries above Top() may be
// leftovers of popped places.
const std::array<TTabs, SlotCount> &Slots() { return gSlots; }
int Top() { return gTop; }

} // namespace History
