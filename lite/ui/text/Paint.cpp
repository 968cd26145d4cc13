/*
 * Shows one tab's page and rebuilds it when what it should show has changed. Construct chooses a
 * producer and a text box by the kind of window; Canvas_Paint runs that producer and then lets the
 * box draw. The producers compare what they last showed, the window's area and, for Bible text,
 * the view options with the present values. Going back changes the user's settings rather than the
 * page, and the next paint picks the change up. Keys, mouse and scrolling are passed on to the
 * text box, which an undefined window does not have.
 */
#include "lite/ui/text/Paint.h"

#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/DbConfiguration.h"
#include "lite/data/core/Global.h"
#include "lite/data/db/DBNote.h"
#include "lite/data/db/DataBase.h"
#include "lite/ui/text/Format.h"
#include "lite/ui/text/PaintDictionary.h"
#include "lite/ui/text/PaintSearch.h"
#include "lite/ui/text/PaintXrefs.h"
#include "lite/ui/text/Producers.h"
#include "lite/ui/text/TextBoxEx.h"
#include "lite/ui/user/User.h"

#include <algorithm>

using DBVersionText::TNoteType;

namespace Paint {

namespace {

// Holds plain pointers and owns none of them: a painter enters itself in Construct and leaves in
// its destructor. As a local static the list exists from its first use, whatever the order in
// which units start.
QList<TPaint *> &Painters()
{
    static QList<TPaint *> painters;
    return painters;
}

int &Counter()
{
    static int counter = 0;
    return counter;
}

} // namespace

THooks &Hooks()
{
    static THooks hooks;
    return hooks;
}

// A FindDatabase hook has the last word, even when it answers null; the catalogue is asked only
// when there is no hook. Null is an ordinary result here, so callers must allow for it.
TDataBase *Database(const QString &moduleAbr)
{
    const auto &hooks = TextBox::Hooks();
    if (hooks.FindDatabase)
        return hooks.FindDatabase(moduleAbr);
    if (DbConfiguration::Current() && !moduleAbr.isEmpty())
        return DbConfiguration::Current()->GetDatabaseForModule(moduleAbr, false);
    return nullptr;
}

TDataBase *DefaultVersion() { return Database(DBGlobal::DefaultVersion()); }

void Initialize()
{
    Global::TRoutine trace("Paint.Initialize");
    Painters().clear();
    // NextId counts up before it answers, so the first painter after this gets id 1.
    Counter() = 0;
}

void Finalize() { Painters().clear(); }

int PainterCount() { return int(Painters().size()); }

void Join(TPaint *paint) { Painters().append(paint); }
void Leave(TPaint *paint) { Painters().removeAll(paint); }
int NextId() { return ++Counter(); }

} // namespace Paint

TPaint::TPaint(const QString &moduleAbr, TNoteType noteType, TWindowId id, TTabItem *tabItem)
{
    Global::TRoutine trace("Paint.CreateFormInit");
    Construct(moduleAbr, noteType, id, tabItem);
    SyncFlg = true;
}

// Stacks a painter on the tab of an existing one, which must not be null. Construct puts the new
// painter into the tab's Tag and the destructor puts the previous one back, so the previous
// painter has to outlive this one.
TPaint::TPaint(TPaint *previous)
{
    Global::TRoutine trace("Paint.CreateFormInit");
    Construct(previous->ModuleAbr, previous->NoteType, previous->Id, previous->TabItem);
    PreviousPaintClass = previous;
    SyncFlg = true;
}

void TPaint::Construct(const QString &moduleAbr, TNoteType noteType, TWindowId id, TTabItem *tabItem)
{
    // Place 0 of a verse list holds the number of verses and the verses follow from place 1, so a
    // list of zeros counts as empty.
    HyperTextVerses = SearchVerses = XrefVerses = QList<int>(256, 0);
    NoteNmbr.reserve(8);
    aPaintId = Paint::NextId();
    Paint::Join(this);
    TabItem = tabItem;
    if (TabItem)
        TabItem->Tag = this;
    NoteType = noteType;
    Id = id;
    ModuleAbr = moduleAbr;
    // This first reading is the one IsCanvas_Resized compares with later.
    if (Paint::Hooks().WindowInfo)
        Window = Paint::Hooks().WindowInfo(id);
    if (DbConfiguration::Current())
        ModuleIndex = DbConfiguration::Current()->GetModuleIndex(moduleAbr);
    SetMenuAttributes();
    switch (id) {
    case wiVersions: {
        // The Bible window alone gets the extended box. Both pointers name the same object, so
        // code that uses TextBox reaches it too, and the return skips the plain box made at the
        // end.
        passageBox_ = std::make_unique<TTextBoxEx>(this);
        TextBox = TextBoxEx = passageBox_.get();
        CanvasPaint = &TPaint::Canvas_PaintPassage;
        return;
    }
    case wiCommentaries:
    case wiThemes: CanvasPaint = &TPaint::Canvas_PaintCommentary; break;
    case wiBooks:
    case wiDictionaries: CanvasPaint = &TPaint::Canvas_PaintBook; break;
    case wiLexicons: CanvasPaint = &TPaint::Canvas_PaintLexicon; break;
    case wiHypertextXrefs: CanvasPaint = &TPaint::Canvas_PaintHypertextXrefs; break;
    case wiXrefs: CanvasPaint = &TPaint::Canvas_PaintXrefs; break;
    case wiSearch: CanvasPaint = &TPaint::Canvas_PaintSearch; break;
    // An undefined window gets neither producer nor box, which is why the methods below test
    // TextBox before they use it.
    case wiUndefined: return;
    default: CanvasPaint = &TPaint::Canvas_PaintNothing; break; // producers of later windows
    }
    plainBox_ = std::make_unique<TTextBox>(this);
    TextBox = plainBox_.get();
}

TPaint::~TPaint()
{
    // A newer painter may have taken the tab over in the meantime; its entry must then stay as it
    // is.
    if (TabItem && TabItem->Tag == this)
        TabItem->Tag = PreviousPaintClass;
    Paint::Leave(this);
}

TTextBox *TPaint::Box() const { return TextBox; }

bool TPaint::Canvas_Paint()
{
    // A paint asked for while this one is still running returns at once, so a producer is not
    // started again from inside itself.
    if (FMPaintInProgressFlg)
        return true;
    Global::TRoutine trace("Paint.Canvas_Paint");
    FMPaintInProgressFlg = true;
    bool produced = false;
    try {
        produced = CanvasPaint && (this->*CanvasPaint)();
        if (produced)
            ++ProducedCount;
        // The box draws at each paint, whether or not the producer made a new page.
        if (TextBox)
            TextBox->Canvas_Paint(true);
        if (Paint::Hooks().SetCaption)
            Paint::Hooks().SetCaption(Caption);
    } catch (const TModuleDamaged &damage) {
        // A module's damaged text ends this paint only: the catalogue says
        // so once and leaves the module out; the others read on.
        FMPaintInProgressFlg = false;
        // Without a catalogue there is nothing to leave the module out of, so the error goes on to
        // the caller.
        if (!DbConfiguration::Current())
            throw;
        DbConfiguration::Current()->LeaveOutModule(damage.Module, damage.Cause());
        return false;
    } catch (...) {
        // Left set, the flag would make later calls return at the top without painting anything.
        FMPaintInProgressFlg = false;
        throw;
    }
    FMPaintInProgressFlg = false;
    return produced;
}

bool TPaint::Canvas_KeyDown(int key, Qt::KeyboardModifiers shift)
{
    // The extended box is asked first because it has a key method of its own; TextBox would send
    // the key to the plain one.
    if (TextBoxEx)
        return TextBoxEx->Canvas_KeyDownEx(key, shift);
    return TextBox && TextBox->Canvas_KeyDown(key, shift);
}

void TPaint::Canvas_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y)
{
    if (TextBox)
        TextBox->Canvas_MouseDown(button, shift, x, y);
}

void TPaint::Canvas_MouseMove(Qt::KeyboardModifiers shift, float x, float y)
{
    if (TextBox)
        TextBox->Canvas_MouseMove(shift, x, y);
}

void TPaint::Canvas_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y)
{
    if (TextBox)
        TextBox->Canvas_MouseUp(button, shift, x, y);
}

void TPaint::Refresh()
{
    if (Paint::Hooks().CanvasRefresh)
        Paint::Hooks().CanvasRefresh(*this);
}

bool TPaint::HypertextString(QString &s) const { return TextBox && TextBox->HypertextString(s); }
bool TPaint::HypertextWord(QString &s) const { return TextBox && TextBox->HypertextWord(s); }
int TPaint::GetLineCtlIndex() const { return TextBox ? TextBox->FLineCtlIndex : -1; }

void TPaint::SetLineCtlIndex(int index)
{
    if (TextBox)
        TextBox->SetLineCtlIndex(index);
}

bool TPaint::IsScrollBar() const { return TextBox && TextBox->IsScrollBar(); }
float TPaint::ScrollBarInitialValue() const { return TextBox ? TextBox->ScrollBarInitialValue() : 0.0f; }

float TPaint::ScrollBarSliderSize(float trackLength) const
{
    const float size = TextBox ? TextBox->ScrollBarSliderSize(trackLength) : 0.0f;
    // The slider is at least a tenth of the track: on a track of 300 a computed size of 12 becomes
    // 30.
    return std::max(size, trackLength / 10.0f);
}

bool TPaint::ScrollBarPosition(float percent)
{
    if (TextBoxEx)
        return TextBoxEx->ScrollBarPosition(percent);
    return TextBox && TextBox->ScrollBarPosition(percent);
}

bool TPaint::ScrollBarFinalPosition(float percent)
{
    if (TextBoxEx)
        return TextBoxEx->ScrollBarFinalPosition(percent);
    return TextBox && TextBox->ScrollBarFinalPosition(percent);
}

// Forgets what the page shows without touching the page itself, so that the next paint finds a
// difference and produces it again.
void TPaint::Flush()
{
    CurrentNoteNmbr = CurrentXrefNoteNmbr = Paint::NothingShown;
    HypertextModuleAbr.clear();
    CurrentSearchText.clear();
    _VerseLoadLow = -1;
}

// Reports a change of area or rotation once: the new values are stored and the page is flushed
// before it returns true. A caller that gets true must therefore rebuild now, as the next call
// will say false.
bool TPaint::IsCanvas_Resized(TWindowId id)
{
    if (!Paint::Hooks().WindowInfo)
        return false;
    const TWindow now = Paint::Hooks().WindowInfo(id);
    if (now.WritingArea == Window.WritingArea && now.RotationAngle == Window.RotationAngle)
        return false;
    Window = now;
    Flush();
    return true;
}

// Notes the view options the page is made with. TestAttributes compares these copies with the
// global ones, so they have to be taken again whenever the page is rebuilt.
void TPaint::SetMenuAttributes()
{
    const DBGlobal::TDBGlobalData &current = DBGlobal::GlobalData();
    ViewFootNotes = current.ViewFootnotes;
    ViewStrongsNumbers = current.ViewStrongsNumbers;
    ViewAlternateReadings = current.ViewAlternateReadings;
}

bool TPaint::TestAttributes(TDataBase *database) const
{
    // Pages other than Bible text do not depend on these options. A null database is accepted,
    // which lets the cross-reference and search producers call this without a test of their own.
    if (NoteType != DBVersionText::ntVSN || !database)
        return false;
    // Only what the module has can read differently: a Bible without
    // footnotes shows the same text whatever the footnote view.
    const DBGlobal::TDBGlobalData &current = DBGlobal::GlobalData();
    using namespace DBVersion::Offset;
    const DBVersion::TDBVersion &version = database->Version;
    if ((version.Flag(FootNotesFlg) && current.ViewFootnotes != ViewFootNotes) ||
        (version.Flag(StrongsNumbersFlg) && current.ViewStrongsNumbers != ViewStrongsNumbers) ||
        (version.Flag(AlternateReadingsFlg) && current.ViewAlternateReadings != ViewAlternateReadings))
        return true;
    // The database's own view: another window may have read it with other options.
    return database->TestDBAttributes();
}

int TPaint::SetLineCtlIndexForButtonVerseAdjustment(int index, int count)
{
    if (ButtonVerseIncrement != 0) {
        // Moves by the waiting number of verses and stays within the list: from 5 with an
        // increment of 10 and 12 verses it gives 12. The inner max keeps the upper bound from
        // falling below 1, which clamp needs.
        index = std::clamp(index + ButtonVerseIncrement, 1, std::max(1, count));
        // Cleared once used, or each later paint would move on again.
        ButtonVerseIncrement = 0;
        if (TextBox)
            TextBox->SetLineCtlIndex(TextBox->FindLineCtlIndexForVerseIndex(index));
    }
    return index;
}

// Builds the caption from the place of the line now shown: index 2 in a list of 12 gives "3/12".
// The verse at that place also becomes CurrentNoteNmbr. An empty list leaves both as they were.
void TPaint::VerseListCaption(const QList<int> &list, bool withOriginal)
{
    const int count = list.isEmpty() ? 0 : list.at(0);
    if (count < 1 || !TextBox)
        return;
    int n = TextBox->FindVerseNumberIndexForLineCtlIndex(TextBox->FLineCtlIndex) + 1;
    n = SetLineCtlIndexForButtonVerseAdjustment(n, count);
    Caption = QString::number(n) + u'/' + QString::number(count);
    if (withOriginal)
        Caption += u' ' + OriginalCaption;
    // The count in place 0 is not held against the list's real size before this, so the test keeps
    // the read inside the list.
    if (n < list.size())
        CurrentNoteNmbr = list.at(n);
}

void TPaint::Push(int n)
{
    // Only the latest entry is compared: 5, 5 is kept once, while 5, 7, 5 keeps all three steps.
    if (NoteNmbr.isEmpty() || NoteNmbr.back() != n)
        NoteNmbr.append(n);
}

bool TPaint::Pop()
{
    if (NoteNmbr.isEmpty())
        return false;
    const int n = NoteNmbr.takeLast();
    // The number means a passage, a Strong's number or a place in a module, depending on the
    // window. It goes into the settings and not onto the page; the producer sees the difference at
    // the next paint. For other windows it is dropped.
    switch (Id) {
    case wiVersions:
    case wiCommentaries:
    case wiThemes: User::Settings().SetCurrentPassage(n); break;
    case wiLexicons: User::Settings().SetCurrentStrongsNumber(n); break;
    case wiBooks:
    case wiDictionaries: User::Settings().SetModuleStatus(ModuleIndex, n, QString()); break;
    default: break;
    }
    return false;
}

bool TPaint::Canvas_PaintPassage()
{
    Global::TRoutine trace("Paint.Canvas_PaintPassage");
    TDataBase *database = Paint::Database(ModuleAbr);
    if (!database)
        return false;
    bool produced = false;
    const int passage = User::Settings().FCurrentPassage;
    // Called ahead of the condition on purpose: inside it, an earlier true would skip the call,
    // and the unseen resize would rebuild the page a second time at the next paint.
    const bool resized = IsCanvas_Resized(Id);
    if ((SyncFlg && passage != CurrentNoteNmbr) || resized || CurrentNoteNmbr == -1 || TestAttributes(database)) {
        Producers::ProcessPassage(*this, database, passage, false);
        SetMenuAttributes();
        // Read again instead of using passage, so that a change made while ProcessPassage ran is
        // followed.
        const int current = User::Settings().FCurrentPassage;
        if (TextBoxEx->FindVerseNumberForLineCtlIndex(TextBoxEx->FLineCtlIndex) != current)
            TextBoxEx->SetLineCtlIndex(TextBoxEx->FindLineCtlIndexForVerseNumber(current));
        produced = true;
    }
    // Set even when nothing was rebuilt, so a passage change that came while SyncFlg was off
    // counts as shown and starts no rebuild when it is turned on.
    CurrentNoteNmbr = User::Settings().FCurrentPassage;
    return produced;
}

bool TPaint::Canvas_PaintCommentary()
{
    Global::TRoutine trace("Paint.Canvas_PaintCommentary");
    TDataBase *database = Paint::Database(ModuleAbr);
    if (!database)
        return false;
    const int verse = DBNote::FindVerseWithNote(*database, Paint::DefaultVersion(), User::Settings().FCurrentPassage);
    const bool resized = IsCanvas_Resized(Id);
    if ((SyncFlg && verse != CurrentNoteNmbr) || resized) {
        CurrentNoteNmbr = User::Settings().FCurrentPassage;
        Producers::ProcessCommentary(*this, database, verse);
        return true;
    }
    return false;
}

bool TPaint::Canvas_PaintBook()
{
    Global::TRoutine trace("Paint.Canvas_PaintBook");
    TDataBase *database = Paint::Database(ModuleAbr);
    if (!database)
        return false;
    // A negative number from the settings is taken as item 0.
    const int n = std::max(0, User::Settings().ModuleNoteNmbr(ModuleIndex));
    const bool resized = IsCanvas_Resized(Id);
    // An index item opens the book dialog once: asked again at every repaint,
    // the dialog would come back as soon as the user left it, covering the
    // whole window with no way out.
    if ((SyncFlg && n != CurrentNoteNmbr) || (resized && !ItemIsIndex)) {
        // Noted before ProcessBook answers, so that an index item counts as shown as well.
        CurrentNoteNmbr = n;
        ItemIsIndex = !Producers::ProcessBook(*this, database, n);
        return !ItemIsIndex;
    }
    return false;
}

bool TPaint::Canvas_PaintLexicon()
{
    Global::TRoutine trace("Paint.Canvas_PaintLexicon");
    const int n = User::Settings().FCurrentStrongsNumber;
    const bool resized = IsCanvas_Resized(Id);
    if (!(SyncFlg && n != CurrentNoteNmbr) && !resized)
        return false;
    // A number of the other language is not this lexicon's: its entry of the
    // same number would be another word.
    TDataBase *own = Paint::Database(ModuleAbr);
    // Returns without noting the number: the old page stays, and the test is made again at later
    // paints until a number of this lexicon comes.
    if (n <= 0 || !own || PaintLexicon::GetLexiconForStrongNumber(n, ModuleAbr) != own)
        return false;
    CurrentNoteNmbr = n;
    return PaintLexicon::ProcessLexicon(*this, n);
}

bool TPaint::Canvas_PaintHypertextXrefs()
{
    Global::TRoutine trace("Paint.Canvas_PaintHypertextXrefs");
    TDataBase *database = Paint::Database(ModuleAbr);
    bool produced = false;
    // Neither the passage nor SyncFlg matters here, as the verses come from HyperTextVerses. New
    // verses in that list do not cause a rebuild by themselves; HypertextModuleAbr has to be
    // cleared as well, which Flush does.
    if (TestAttributes(database) || IsCanvas_Resized(Id) || ModuleAbr != HypertextModuleAbr) {
        SetMenuAttributes();
        HypertextModuleAbr = ModuleAbr;
        produced = PaintXrefs::ProcessCrossReferences(*this, database, HyperTextVerses, false, ModuleAbr);
    }
    // Done at each paint, since scrolling changes the place in the list without a rebuild.
    VerseListCaption(HyperTextVerses, false);
    return produced;
}

bool TPaint::Canvas_PaintXrefs()
{
    Global::TRoutine trace("Paint.Canvas_PaintXrefs");
    TDataBase *database = Paint::Database(ModuleAbr);
    const int passage = User::Settings().FCurrentPassage;
    const bool resized = IsCanvas_Resized(Id);
    bool produced = false;
    if ((SyncFlg && passage != CurrentXrefNoteNmbr) || resized || TestAttributes(database)) {
        SetMenuAttributes();
        // On failure the passage is not noted as shown, so with SyncFlg on the next paint tries
        // again.
        if (!PaintXrefs::ProcessCrossReferences(*this, database, passage))
            return false;
        // Kept apart because VerseListCaption puts the place in front of it and overwrites
        // Caption; adding to Caption itself would make it longer at each paint.
        OriginalCaption = Caption;
        // The passage needs a field of its own: VerseListCaption puts the verse on show into
        // CurrentNoteNmbr, and a comparison with that would rebuild the list after scrolling.
        CurrentXrefNoteNmbr = passage;
        produced = true;
    }
    VerseListCaption(XrefVerses);
    return produced;
}

bool TPaint::Canvas_PaintSearch()
{
    Global::TRoutine trace("Paint.Canvas_PaintSearch");
    TDataBase *database = Paint::Database(ModuleAbr);
    TUser &user = User::Settings();
    bool produced = false;
    if (TestAttributes(database) || IsCanvas_Resized(Id) || user.GetCurrentSearchText() != CurrentSearchText) {
        SetMenuAttributes();
        // Leaves before the search text is noted, so the search is still due once the form is
        // open.
        if (!Paint::Hooks().IsFormOpen || !Paint::Hooks().IsFormOpen())
            return false;
        bool phrase = false;
        int low = 1, high = 31102;
        QStringList ranges, texts;
        QString module;
        user.FormSearchLoad(phrase, low, high, ranges, texts, module);
        // A search that finds nothing keeps the page it had; it is not
        // tried again until the search text changes. The page is the search
        // the settings name as shown, not the last text typed.
        produced = PaintSearch::ProcessSearch(*this, database, low, high, user.GetCurrentSearchText(), phrase);
        CurrentSearchText = user.GetCurrentSearchText();
    }
    // value(0) gives 0 for a list without entries, so that case clears the window too.
    if (SearchVerses.value(0) > 0)
        VerseListCaption(SearchVerses);
    else
        ClearWindow();
    return produced;
}

void TPaint::ClearWindow()
{
    ChapterText.clear();
    Caption.clear();
    // The box is set up again with an empty text, or it would go on drawing the old page.
    if (TextBox)
        TextBox->TextBoxInitial(Window, ModuleAbr, NoteType, QString());
}

// Stands in for windows that have no producer; Canvas_Paint still lets their box draw.
bool TPaint::Canvas_PaintNothing() { return false; }

namespace Paint {

// Looks the window up in a table and fills one sentence from its row. A window without a row, such
// as wiUndefined, gives an empty string.
QString WhatToInstall(TWindowId id)
{
    struct TMissing {
        TWindowId id;
        const char *what;     // what is missing
        const char *purpose;  // what it would show here
        const char *page;     // the page of the device copy that offers it
    };
    static const TMissing missing[] = {
        {wiVersions, "No Bible is installed", "read a Bible here", "Bibles"},
        {wiSearch, "No Bible is installed", "search a Bible here", "Bibles"},
        {wiHypertextXrefs, "No Bible is installed", "read the passages of a link here", "Bibles"},
        {wiCommentaries, "No commentary is installed", "read the commentaries on the current verse here",
         "Commentaries"},
        {wiThemes, "No themes module is installed", "read the themes and topics of the current verse here",
         "Commentaries"},
        {wiXrefs, "No cross-reference module is installed", "read the cross references of a verse here",
         "Cross References"},
        {wiLexicons, "No Greek or Hebrew lexicon is installed", "read the lexicon entry of a Strong's number here",
         "Lexicons"},
        {wiBooks, "No book is installed", "read the books of the library here", "Books"},
        {wiDictionaries, "No dictionary is installed", "read dictionaries and encyclopaedias here", "Dictionaries"},
    };
    for (const TMissing &m : missing)
        if (m.id == id)
            return QStringLiteral("%1. To %2, tick a module on the \"%3\" page of Valdrune's \"Tools/Copy to "
                                  "Handheld Device\" and install it.")
                .arg(QLatin1String(m.what), QLatin1String(m.purpose), QLatin1String(m.page));
    return QString();
}

} // namespace Paint
