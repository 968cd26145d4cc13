/*
 * Shows one window that is either a dictionary with a lookup box and headwords or a library tree,
 * and opens the entry chosen in it. FormInit records the wanted place as a step in State, and
 * FormShowRtn fills the controls from it; following an entry into another index adds a step, and
 * Exit goes back one. Library work is handed to the functions in Hooks(). The headword list holds
 * just one page of D.Items, so rows must be offset by D.DictionaryTopIndex, and DictionaryLoad
 * keeps page, selection and scroll bar in agreement.
 */
#include "search/ui/Dctnry.h"
#include "core/HookGroup.h"

#include "core/CommonDocuments.h"
#include "core/DllMisc.h"
#include "core/HelpIds.h"
#include "core/KeyRtns.h"
#include "core/MainForm.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/StrPos.h"
#include "core/VirtualKeys.h"
#include "core/WinSysMessages.h"
#include "core/ui/KeyRtnsUi.h"
#include "engine/BibleFil.h"
#include "platform/StringList.h"
#include "shell/DictLib.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/MdicformPopup.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>
#include <QWheelEvent>

namespace Dctnry {

THooks &Hooks()
{
    // Built on the first call, so code that runs during static initialisation, such as the group
    // object below, already finds it usable.
    static THooks hooks;
    return hooks;
}
const Services::THookGroup HooksGroup([] { Hooks(); });

} // namespace Dctnry

namespace {

// Separates the visible headword from its link target in an entry line: "Nile @@ nile.png" is
// listed as "Nile" and links to "nile.png".
const QString LinkMark = QStringLiteral(" @@ ");

// A copy of what the catalogue says about one module, usable after the catalogue access has ended.
// Installed stays false in a default object, which is how the lookups below report that nothing
// was found.
struct TModule {
    bool Installed = false;
    QString Abr;
    QString Title;
    QString Folder;
    TNoteType NoteType = ntUndefined;
    TNotePtr NotePtr = TNotePtrNone;
    int NoteIndex = 0;
    TModuleCode Code = mcUndefined;
    TDataBaseType DBCode = dbBinary;
};

// Needs a module already selected in the catalogue. It copies the data and then ends the access,
// so the caller must select again before asking the catalogue for more.
TModule ReadSelected(TBibleCtl &catalogue)
{
    TModule m;
    m.Installed = true;
    m.Abr = catalogue.GetModuleAbr();
    // The title must begin with the abbreviation, because ChosenModule gets the module back from
    // the first token of the list text.
    m.Title = m.Abr + QStringLiteral(" - ") + catalogue.GetModuleTitle();
    m.Folder = catalogue.GetModulePath();
    m.NoteType = catalogue.GetModuleNoteType();
    m.NotePtr = catalogue.GetModuleNotePtr();
    m.NoteIndex = catalogue.GetModuleNoteIndex();
    m.Code = catalogue.GetModuleCode();
    m.DBCode = catalogue.GetModuleDBCode();
    catalogue.EndAccess();
    return m;
}

// An access is ended on both paths: here when the search fails, in ReadSelected when it succeeds.
// An empty abbreviation counts as not found.
TModule ModuleByAbr(const QString &abr)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue || abr.isEmpty() || !catalogue->FindModule(abr)) {
        if (catalogue)
            catalogue->EndAccess();
        return {};
    }
    return ReadSelected(*catalogue);
}

TModule ModuleByType(TNoteType noteType, TNotePtr notePtr)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue || !catalogue->FindModuleType(noteType, notePtr)) {
        if (catalogue)
            catalogue->EndAccess();
        return {};
    }
    return ReadSelected(*catalogue);
}

void Store(const TDictionaryRequest &request) { Dctnry::Hooks().StoreRequest(request); }

} // namespace

TViewDictionary::TViewDictionary(QWidget *Parent) : QDialog(Parent)
{
    // The controls have to exist before the message texts below are put on them. Each text has an
    // English fallback for a message list that is too short.
    BuildControls();
    QStringList texts;
    Msgs::GetMessageList(Msgs::FormViewDictionary, texts);
    LibraryCaption = texts.value(0, QStringLiteral("Library"));
    LibraryItemsLab->setText(texts.value(1, QStringLiteral("Contents")));
    LibrariesCaption = texts.value(2, QStringLiteral("Libraries"));
    DictionaryCaption = texts.value(3, QStringLiteral("Dictionary"));
    DictionaryEntryLab->setText(texts.value(4, QStringLiteral("Look up")));
    DictionaryItemsLab->setText(texts.value(5, QStringLiteral("Headwords")));
    DictionariesCaption = texts.value(6, QStringLiteral("Dictionaries"));
    CmdEdit->setText(texts.value(7, QStringLiteral("Edit")));
    const bool screenReader = Services::ShellQueries.IsScreenReader();
    CmdEdit->setVisible(!screenReader);
    CmdEdit->setFocusPolicy(screenReader ? Qt::NoFocus : Qt::StrongFocus);
    // EntryChanged and DictionaryLoad use D.Items without a null test, so it must be there before
    // either can run.
    D.Items = std::make_unique<TStringList>();
}

TViewDictionary::~TViewDictionary() = default;

// Creates both sets of controls in the same area of the window; FormSetType decides which set is
// visible. The positions of the lists are repeated in FormShowRtn, and the two places must agree.
void TViewDictionary::BuildControls()
{
    setFixedSize(584, 414);
    auto label = [this](int x, int y) {
        auto *l = new QLabel(this);
        l->setGeometry(x, y, 540, 18);
        return l;
    };
    DictionaryEntryLab = label(20, 10);
    DictionaryEntry = new QComboBox(this);
    DictionaryEntry->setEditable(true);
    DictionaryEntry->setInsertPolicy(QComboBox::NoInsert);
    DictionaryEntry->setGeometry(20, 30, 552, 22);
    DictionaryItemsLab = label(20, 55);
    DictionaryItems = new QListWidget(this);
    DictionaryItems->setGeometry(20, 75, 540, 195);
    // The list contains only the current page, so its own bars would be misleading. The separate
    // bar beside it stands for the whole dictionary.
    DictionaryItems->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DictionaryItems->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DictionaryItems->installEventFilter(this);
    DictionaryScrollBar = new QScrollBar(Qt::Vertical, this);
    DictionaryScrollBar->setGeometry(560, 75, 13, 195);
    DictionariesLab = label(20, 260);
    Dictionaries = new QListWidget(this);
    Dictionaries->setGeometry(20, 280, 552, 90);
    LibraryItemsLab = label(20, 10);
    LibraryItems = new QTreeWidget(this);
    LibraryItems->setHeaderHidden(true);
    LibraryItems->setGeometry(20, 30, 552, 230);
    auto button = [this](int x) {
        auto *b = new QPushButton(this);
        b->setGeometry(x, 380, 75, 25);
        // Without this, a focused button would become the default and take Enter away from OK.
        b->setAutoDefault(false);
        return b;
    };
    CmdEdit = button(20);
    CmdOK = button(317);
    CmdOK->setDefault(true);
    CmdExit = button(408);
    CmdHelp = button(497);
    CmdOK->setText(MdiForm && !MdiForm->CmdOKCaption.isEmpty() ? MdiForm->CmdOKCaption : QStringLiteral("OK"));
    CmdExit->setText(MdiForm && !MdiForm->CmdExitCaption.isEmpty() ? MdiForm->CmdExitCaption : QStringLiteral("Exit"));
    CmdHelp->setText(MdiForm && !MdiForm->CmdHelpCaption.isEmpty() ? MdiForm->CmdHelpCaption : QStringLiteral("Help"));
    KeepFormOnTop = new QTimer(this);
    KeepFormOnTop->setInterval(1000);
    // The library functions get L as an argument and reach the form's list and tree through these
    // pointers.
    L.Libraries = Dictionaries;
    L.LibraryItems = LibraryItems;

    connect(DictionaryEntry, &QComboBox::editTextChanged, this, [this](const QString &text) { EntryChanged(text); });
    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
    connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExitClick(); });
    connect(CmdEdit, &QPushButton::clicked, this, [this] { CmdEditClick(); });
    connect(CmdHelp, &QPushButton::clicked, this, [this] { Msgs::TB_Help(HelpTopic()); });
    // The argument true marks a real choice by the user, which also updates the current step; the
    // form's own calls pass false.
    connect(Dictionaries, &QListWidget::itemClicked, this, [this] { DictionariesClick(true); });
    connect(DictionaryItems, &QListWidget::itemDoubleClicked, this, [this] { CmdOKClick(); });
    connect(LibraryItems, &QTreeWidget::itemDoubleClicked, this, [this] { CmdOKClick(); });
    connect(DictionaryScrollBar, &QScrollBar::actionTriggered, this, [this](int action) { ScrollBarScroll(action); });
    connect(DictionaryScrollBar, &QScrollBar::valueChanged, this, [this] { ScrollBarChanged(); });
    connect(KeepFormOnTop, &QTimer::timeout, this, [this] {
        if (isVisible())
            raise();
    });
}

// Entry point for showing a place. The fields are set before FormStack, which copies them into a
// step, and FormStack runs before FormShowRtn, which reads that step. Until one showing has
// succeeded, the step pointer starts afresh at -1; later calls add to the existing steps.
void TViewDictionary::FormInit(TNoteType NoteKind, TNotePtr ModuleIndex, int NoteNmbr_, TDictionaryFormType FormType_,
                               int LibraryNodeId, int TopIndex, int ItemIndex)
{
    DictLib::BuildSystemDictionaryAndLibrary();
    if (!InitialisedFlg)
        StackPtr = -1;
    NoteType = NoteKind;
    NotePtr = ModuleIndex;
    NoteNmbr = NoteNmbr_;
    DictionaryFormType = FormType_;
    L.LibraryNodeId = LibraryNodeId;
    D.DictionaryTopIndex = TopIndex;
    D.DictionaryItemIndex = ItemIndex;
    setWindowTitle(QString());
    FormStack();
    FormShowRtn();
}

void TViewDictionary::FormSetType()
{
    const bool library = DictionaryFormType == ftLibrary;
    for (QWidget *w : {static_cast<QWidget *>(DictionaryEntry), static_cast<QWidget *>(DictionaryEntryLab),
                       static_cast<QWidget *>(DictionaryItems), static_cast<QWidget *>(DictionaryItemsLab),
                       static_cast<QWidget *>(DictionaryScrollBar)})
        w->setVisible(!library);
    LibraryItems->setVisible(library);
    LibraryItemsLab->setVisible(library);
    setWindowTitle(library ? LibraryCaption : DictionaryCaption);
    DictionariesLab->setText(library ? LibrariesCaption : DictionariesCaption);
}

// Fills the window for the current step, used both for a new place and for going back. The
// dictionary is loaded twice: once to fill the controls, and again after FormAdjustDisplay, since
// a sole dictionary gets a taller list and therefore a longer page.
void TViewDictionary::FormShowRtn()
{
    CmdOK->setEnabled(false);
    const bool power = MdicformPopup::Queries.PowerUser();
    CmdEdit->setVisible(power && !Services::ShellQueries.IsScreenReader());
    CmdEdit->setEnabled(power);
    FormSetType();
    Dictionaries->clear();
    // The first-shown geometry returns on every showing.
    Dictionaries->setGeometry(20, 280, 552, 90);
    DictionariesLab->setGeometry(20, 260, 540, 18);
    DictionaryItems->setGeometry(20, 75, 540, 195);
    DictionaryScrollBar->setGeometry(560, 75, 13, 195);
    LibraryItems->setGeometry(20, 30, 552, 230);
    if (DictionaryFormType == ftLibrary) {
        // With an empty key EntryChanged returns at once, so the hidden lookup box has no effect
        // while the library is shown.
        D.DictionaryLoadedKey.clear();
        // The hook works on a copy, and NoteNmbr takes the number over only when it reports
        // success.
        int nmbr = NoteNmbr;
        if (Dctnry::Hooks().ShowLibrary(NoteType, NotePtr, nmbr, L)) {
            NoteNmbr = nmbr;
            FormStackRefresh();
        }
        CmdOK->setEnabled(true);
    } else {
        // FormUnStack turns a step that lists every dictionary into TPC. Reading the type from the
        // step again brings ntUndefined back, so that ShowDictionary lists them all.
        NoteType = StackPtr >= 0 && StackPtr < State.size() ? State[StackPtr].NoteTypes : NoteType;
        ShowDictionary();
        Dictionaries->sortItems();
        // The page length has to be known before DictionariesClick, because DictionaryLoad uses it
        // to decide how many lines to add.
        D.DictionaryItemsWindowSize = MeasureWindowSize();
        if (Dictionaries->currentRow() >= 0)
            DictionariesClick(false);
        KeyRtns::KeyLoadComboBox(DictionaryEntry, ksDictionary, false);
    }
    // With no module to show, the form hides before InitialisedFlg is set, so a failed first
    // showing leaves the next FormInit to start with an empty stack.
    if (Dictionaries->count() == 0) {
        hide();
        return;
    }
    FormAdjustDisplay();
    if (DictionaryFormType == ftDictionary && Dictionaries->currentRow() >= 0) {
        D.DictionaryLoadedKey.clear();
        DictionariesClick(false);
        // Back on a step: its remembered page and chosen line.
        if (StackPtr >= 0 && StackPtr < State.size()) {
            const TState &step = State[StackPtr];
            if ((step.DictionaryTopIndex > 0 || step.DictionaryItemIndex > 0) &&
                step.DictionaryItemIndex < D.Items->Count() && step.DictionaryTopIndex <= step.DictionaryItemIndex)
                DictionaryLoad(step.DictionaryTopIndex, step.DictionaryItemIndex);
        }
    }
    D.DictionaryScrollBarLock = false;
    D.DictionaryScrollBarIgnoreInterrupt = false;
    InitialisedFlg = true;
    KeepFormOnTop->start();
}

void TViewDictionary::FormAdjustDisplay()
{
    // With a single module there is nothing to choose, so its list is hidden and the lists above
    // stretch down to its bottom edge. That edge is inclusive, hence the + 1: a list at 280 with
    // height 90 ends at 369, and 369 - 75 + 1 gives 295. The module's title moves to the caption.
    if (Dictionaries->count() == 1) {
        const int bottom = Dictionaries->geometry().bottom();
        Dictionaries->hide();
        DictionariesLab->hide();
        Dictionaries->setEnabled(false);
        DictionariesLab->setEnabled(false);
        DictionaryItems->setGeometry(20, 75, 540, bottom - 75 + 1);
        DictionaryScrollBar->setGeometry(560, 75, 13, bottom - 75 + 1);
        LibraryItems->setGeometry(20, 30, 552, bottom - 30 + 1);
        setWindowTitle(Dictionaries->item(0)->text());
    } else {
        Dictionaries->show();
        DictionariesLab->show();
        Dictionaries->setEnabled(true);
        DictionariesLab->setEnabled(true);
        setWindowTitle(DictionaryFormType == ftLibrary ? LibraryCaption : DictionaryCaption);
    }
    // The headword list may just have changed height, so the page length is taken again.
    D.DictionaryItemsWindowSize = MeasureWindowSize();
}

int TViewDictionary::MeasureWindowSize() const
{
    // The list's own frame, not its viewport: before the window first shows,
    // the viewport has not yet been laid out to the list's height.
    const int row = qMax(1, DictionaryItems->fontMetrics().height() + 2);
    // Counts whole rows only: a height of 190 with rows of 19 gives 10. The lower bound of 1 keeps
    // paging going even in a very small list.
    return qMax(1, DictionaryItems->contentsRect().height() / row);
}

// Fills the list of modules. ntUndefined asks for every selected dictionary of type TPC and leaves
// NoteType set to TPC; any other type lists just the one module named by NoteType and NotePtr. The
// list stays empty when nothing matches, and FormShowRtn then hides the form.
void TViewDictionary::ShowDictionary()
{
    Dictionaries->clear();
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return;
    if (NoteType == ntUndefined) {
        NoteType = TPC;
        TModuleHandle handle = -1;
        QList<TModule> modules;
        while (catalogue->GetNextModuleHandle(handle)) {
            catalogue->SetModuleHandle(handle);
            if (catalogue->ValidHeader() && catalogue->GetModuleNoteType() == TPC && catalogue->GetModuleSelected() &&
                catalogue->GetModuleCode() == mcDictionary)
                modules << ReadSelected(*catalogue);
            // ReadSelected has ended the access for a module that was taken, so the handle is
            // selected again before the walk moves on to the next.
            catalogue->SetModuleHandle(handle);
        }
        catalogue->EndAccess();
        for (const TModule &m : modules) {
            Dictionaries->addItem(m.Title);
            // The module asked for becomes current. If it is not among several, no row is current
            // and nothing loads until the user picks one.
            if (m.NotePtr == NotePtr)
                Dictionaries->setCurrentRow(Dictionaries->count() - 1);
        }
        if (Dictionaries->count() == 1)
            Dictionaries->setCurrentRow(0);
        return;
    }
    const TModule m = ModuleByType(NoteType, NotePtr);
    if (!m.Installed)
        return;
    Dictionaries->addItem(m.Title);
    Dictionaries->setCurrentRow(0);
}

// Relies on ReadSelected's title format, with the abbreviation as first token. Gives an empty
// string when no row is current, which ModuleByAbr treats as not found.
QString TViewDictionary::ChosenModule() const
{
    QListWidgetItem *item = Dictionaries->currentItem();
    return item ? DllMisc::Token(item->text(), 1) : QString();
}

// Loads the module that is current in the list, into the tree or the headwords by form type.
// ByUser also writes the choice into the current step.
void TViewDictionary::DictionariesClick(bool ByUser)
{
    const TModule m = ModuleByAbr(ChosenModule());
    if (!m.Installed)
        return;
    // -1 stands for no particular index. A user's choice always takes the new module's own index,
    // as the old number belonged to another module.
    if (NoteNmbr == -1 || ByUser)
        NoteNmbr = m.NoteIndex;
    if (ByUser && StackPtr >= 0 && StackPtr < State.size()) {
        TState &top = State[StackPtr];
        // A step that lists every dictionary keeps ntUndefined, the same rule that
        // FormStackRefresh follows.
        if (top.NoteTypes != ntUndefined)
            top.NoteTypes = m.NoteType;
        top.NotePtrs = m.NotePtr;
        top.NoteNmbrs = NoteNmbr;
        top.DictionaryTopIndex = D.DictionaryTopIndex;
        top.DictionaryItemIndex = DictionaryItems->currentRow() + D.DictionaryTopIndex;
    }
    D.DictionaryLoadedKey = DictCtl::BuildKey(m.Abr, NoteNmbr);
    NoteType = m.NoteType;
    NotePtr = m.NotePtr;
    int result = -1;
    if (DictionaryFormType == ftLibrary) {
        if (Dctnry::Hooks().ShowLibraryForModule(NoteType, NotePtr, NoteNmbr, L)) {
            FormStackRefresh();
            result = 0;
        }
    } else {
        result = ShowDictionaryForModule(m.Abr);
    }
    // This outweighs EntryChanged, which may just have disabled OK for want of a matching
    // headword. CmdOKClick tests for a chosen row itself.
    if (result >= 0)
        CmdOK->setEnabled(true);
    CmdEdit->setEnabled(MdicformPopup::Queries.PowerUser() && m.DBCode == dbText);
}

// Loads one index of a module and shows it, returning its place in the cache or -1.
// D.DictionaryEntries points at the cached lines with their links and numbers, while D.Items is a
// copy with the links cut off. Both keep the same order, so one index serves for both; sorting or
// filtering D.Items would make DictionaryExec open the wrong entry.
int TViewDictionary::ShowDictionaryForModule(const QString &Module)
{
    // Must be set before EntryChanged is called below, which does nothing while the key is empty.
    D.DictionaryLoadedKey = DictCtl::BuildKey(Module, NoteNmbr);
    const int cacheIndex = DictCtl::LoadDictionary(Module, NoteNmbr, false, true);
    if (cacheIndex < 0) {
        D.DictionaryEntries = nullptr;
        D.Items->Clear();
        // Also resets the scroll bar, which would otherwise keep the range of the dictionary shown
        // before.
        DictionaryLoad(0, 0);
        DictionaryItems->clear();
        return -1;
    }
    D.DictionaryEntries = DictCtl::CachedEntries(cacheIndex);
    D.Items->Assign(*D.DictionaryEntries);
    for (int i = 0; i < D.Items->Count(); ++i) {
        const qsizetype cut = D.Items->Strings(i).indexOf(LinkMark);
        if (cut >= 0)
            D.Items->Put(i, D.Items->Strings(i).left(cut));
    }
    DictionaryLoad(0, 0);
    const QString key = DictCtl::Cache()->Strings(cacheIndex);
    D.DictionarySorted = key.contains(QStringLiteral(" \\$"), Qt::CaseInsensitive);
    D.DictionaryType = DictCtl::SetDictionaryType(cacheIndex);
    // DictionaryLoad has selected the first line. That is undone, and the text already in the
    // lookup box decides the selection instead.
    DictionaryItems->setCurrentRow(-1);
    EntryChanged(DictionaryEntry->currentText());
    return cacheIndex;
}

// Puts one page into the list, beginning at Top, with the absolute index Selected as current.
// Every move through the dictionary ends here, so this is where page, selection and scroll bar are
// brought together.
void TViewDictionary::DictionaryLoad(int Top, int Selected)
{
    DictionaryItems->clear();
    const int count = D.Items->Count();
    for (int i = Top; i < count && i <= Top + D.DictionaryItemsWindowSize; ++i)
        DictionaryItems->addItem(D.Items->Strings(i));
    D.DictionaryTopIndex = Top;
    DictionaryItems->setCurrentRow(Selected - Top);
    D.DictionaryItemIndex = Selected;
    D.DictionaryScrollBarIgnoreInterrupt = false;
    // Setting the bar's range and value would otherwise signal ScrollBarChanged, which would load
    // a page with the selected line at its top.
    const QSignalBlocker block(DictionaryScrollBar);
    DictionaryScrollBar->setMaximum(count < 2 ? 0 : count - 1);
    DictionaryScrollBar->setPageStep(qMax(1, D.DictionaryItemsWindowSize));
    // The bar follows the selected line, not the top of the page.
    D.ScrollBarPosition = Selected;
    DictionaryScrollBar->setValue(Selected);
}

void TViewDictionary::SetDictionaryFont()
{
    QFont font = DictionaryItems->font();
    font.setFamily(D.DictionaryType == DictCtl::dtGreek ? KyvTypes::GreekFont() : QStringLiteral("Arial"));
    DictionaryItems->setFont(font);
}

// Looks up the typed text and puts the line found at the top of the page. When nothing matches,
// the page stays as it is and only OK is disabled. ShowDictionaryForModule calls it as well, to
// apply the present text to a newly loaded dictionary.
void TViewDictionary::EntryChanged(const QString &Text)
{
    if (!InitialisedFlg && D.Items->Count() == 0)
        return;
    if (D.DictionaryLoadedKey.isEmpty() || D.Items->Count() == 0)
        return;
    const int n = DictCtl::DictionaryFindText(*D.Items, D.DictionarySorted, Text, NoteType, NotePtr);
    if (n >= 0) {
        DictionaryLoad(n, n);
        SetDictionaryFont();
    }
    CmdOK->setEnabled(n >= 0);
}

// Moves the selection by a virtual key and tells whether the key was used, so that the caller can
// pass on the others. DictionaryKeyMove works on absolute line numbers: row 3 on a page starting
// at 40 goes in as 43.
bool TViewDictionary::ItemsKey(int VirtualKey)
{
    if (D.Items->Count() == 0)
        return false;
    DictCtl::TDictionaryPage page{D.DictionaryTopIndex, DictionaryItems->currentRow() + D.DictionaryTopIndex};
    if (!DictCtl::DictionaryKeyMove(VirtualKey, D.DictionaryItemsWindowSize, D.Items->Count(), page))
        return false;
    DictionaryLoad(page.Top, page.Selected);
    return true;
}

// One event makes one move, however large the delta; a delta of 0 counts as down.
void TViewDictionary::Wheel(int Delta) { ItemsKey(Delta < 1 ? VirtualKeys::VK_DOWN : VirtualKeys::VK_UP); }

// Loads the page for a new bar position, as when the user drags it. One change is skipped if
// ScrollBarScroll announced it, and a position equal to the last known one is ignored.
void TViewDictionary::ScrollBarChanged()
{
    if (D.DictionaryScrollBarIgnoreInterrupt) {
        D.DictionaryScrollBarIgnoreInterrupt = false;
        return;
    }
    if (D.DictionaryScrollBarLock)
        return;
    // Keeps this function and ScrollBarScroll from acting again while the page is being rebuilt.
    D.DictionaryScrollBarLock = true;
    const int position = DictionaryScrollBar->value();
    if (position != D.ScrollBarPosition) {
        D.ScrollBarPosition = position;
        DictionaryLoad(position, position);
    }
    D.DictionaryScrollBarLock = false;
}

void TViewDictionary::ScrollBarScroll(int Action)
{
    if (D.DictionaryScrollBarLock)
        return;
    if (Action != QAbstractSlider::SliderPageStepAdd && Action != QAbstractSlider::SliderPageStepSub)
        return;
    // The bar moves by a page before the key arrives; that change is not a
    // position of its own, and the key redraws the page and the bar.
    D.DictionaryScrollBarIgnoreInterrupt = true;
    const int key = Action == QAbstractSlider::SliderPageStepAdd ? Qt::Key_PageDown : Qt::Key_PageUp;
    // The key is posted rather than handled at once, so the bar finishes its own step first. It
    // then arrives in eventFilter and takes the same path through ItemsKey as a real page key. Qt
    // owns and deletes a posted event.
    QCoreApplication::postEvent(DictionaryItems, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
}

// Handles keys for the headword list before the list does, since the list knows only its own page
// and could not move beyond it. Enter acts as OK, and keys that ItemsKey does not use go on to the
// list.
bool TViewDictionary::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == DictionaryItems && Event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(Event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            CmdOKClick();
            return true;
        }
        const int vk = VirtualKeys::QtKeyToVirtualKey(key->key());
        if (ItemsKey(vk))
            return true;
        // With no row current, the first visible one becomes current so that the list has a
        // starting point for the key.
        if (DictionaryItems->currentRow() < 0 && DictionaryItems->count() > 0)
            DictionaryItems->setCurrentRow(0);
    }
    if (Watched == DictionaryItems && Event->type() == QEvent::FocusIn && DictionaryItems->currentRow() < 0 &&
        DictionaryItems->count() > 0)
        DictionaryItems->setCurrentRow(0);
    return QDialog::eventFilter(Watched, Event);
}

// In dictionary mode the wheel moves the selection through the whole dictionary.
void TViewDictionary::wheelEvent(QWheelEvent *Event)
{
    if (DictionaryFormType == ftDictionary) {
        Wheel(Event->angleDelta().y());
        Event->accept();
        return;
    }
    QDialog::wheelEvent(Event);
}

void TViewDictionary::keyPressEvent(QKeyEvent *Event)
{
    switch (Event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        CmdOKClick();
        return;
    // QDialog would close on Escape; going through CmdExitClick returns to the previous step
    // first, if there is one.
    case Qt::Key_Escape:
        CmdExitClick();
        return;
    case Qt::Key_F1:
        CmdHelp->click();
        return;
    default:
        QDialog::keyPressEvent(Event);
    }
}

int TViewDictionary::HelpTopic() const
{
    if (DictionaryFormType == ftLibrary)
        return Msgs::HelpLibrary;
    return Dctnry::Hooks().IsMapsIndex(NoteType, NotePtr, NoteNmbr) ? Msgs::HelpViewMapsCharts
                                                                     : Msgs::HelpViewDictionary;
}

void TViewDictionary::CmdOKClick()
{
    if (DictionaryFormType == ftLibrary) {
        // Copies are passed, so the form's own type and module stay as they are whatever the hook
        // does with its arguments.
        TNoteType type = NoteType;
        TNotePtr ptr = NotePtr;
        if (Dctnry::Hooks().LibraryExec(type, ptr, NoteNmbr, L)) {
            FormStackRefresh();
            hide();
        }
        return;
    }
    if (DictionaryItems->currentRow() < 0)
        return;
    // The chosen line is saved in the step before DictionaryExec runs, because that may add a step
    // on top; coming back then finds this line again.
    D.DictionaryItemIndex = DictionaryItems->currentRow() + D.DictionaryTopIndex;
    FormStackRefresh();
    DictionaryExec();
    DictionaryEntry->setFocus();
}

// Acts on the chosen line. A line starting with "==>" redirects: "==> Aaron" puts Aaron into the
// lookup box, whose change signal moves the page there. A line with a number opens through
// OpenEntry. If only plain lines follow up to the end, nothing happens.
void TViewDictionary::DictionaryExec()
{
    if (DictionaryItems->currentRow() < 0 || !D.DictionaryEntries)
        return;
    D.DictionaryItemIndex = DictionaryItems->currentRow() + D.DictionaryTopIndex;
    // Plain lines are stepped over up to the next redirect or numbered line.
    int at = D.DictionaryItemIndex;
    // Uses the cached lines, since D.Items has lost the links and this loop needs the numbers too.
    // The index is the same in both.
    const TStringList &entries = *D.DictionaryEntries;
    while (at < entries.Count() && entries.Objects(at) == 0 &&
           DllMisc::Token(entries.Strings(at), 1) != QLatin1String("==>"))
        ++at;
    if (at >= entries.Count())
        return;
    const QString line = entries.Strings(at);
    if (DllMisc::Token(line, 1) == QLatin1String("==>")) {
        const QString target = StrPos::Trim(line.mid(line.indexOf(QLatin1String("==>")) + 3));
        DictionaryEntry->setEditText(target);
        const int n = DictCtl::DictionaryFindText(*D.Items, D.DictionarySorted, target, NoteType, NotePtr);
        CmdOK->setEnabled(n >= 0);
        return;
    }
    OpenEntry(line, entries.Objects(at));
}

// Opens the target of an entry: another index becomes a new step in this window, anything else
// goes to the window for its kind. The typed text is remembered in the lookup history, or the line
// itself if nothing was typed.
void TViewDictionary::OpenEntry(const QString &Line, qintptr Number)
{
    const QString typed = DictionaryEntry->currentText();
    KeyRtns::KeyPush(typed.isEmpty() ? Line : typed, ksDictionary);
    // Number packs two values: the last five digits are the entry, and the rest chooses the target
    // module among the tokens of the cache key. 15 means entry 15 and token 2; 200015 means entry
    // 15 and token 4.
    const int entry = int(Number % 100000);
    const int slotToken = int(Number / 100000) + 2;
    const QString dictionary = ChosenModule();
    QString target = dictionary;
    const int cached = DictCtl::FindCached(DictCtl::BuildKey(dictionary, NoteNmbr));
    if (cached >= 0)
        target = DllMisc::Token(DictCtl::Cache()->Strings(cached), slotToken);
    const TModule module = ModuleByAbr(target);
    if (!module.Installed)
        return;
    // A target that is itself a cached index: step into it.
    const int sub = DictCtl::LoadDictionary(module.Abr, entry, true, true);
    if (sub >= 0) {
        D.DictionaryType = DictCtl::SetDictionaryType(sub);
        // The list is reduced to the target module, because ChosenModule and FormAdjustDisplay go
        // by what it holds.
        Dictionaries->clear();
        Dictionaries->addItem(module.Title);
        Dictionaries->setCurrentRow(0);
        SetDictionaryFont();
        NoteNmbr = entry;
        NoteType = module.NoteType;
        NotePtr = module.NotePtr;
        // The three fields above must be set first, as FormStack compares them with the top step
        // and copies them into the new one. Exit then leads back to the index the user came from.
        FormStack();
        D.DictionaryLoadedKey.clear();
        ShowDictionaryForModule(module.Abr);
        FormAdjustDisplay();
        return;
    }
    QString text = Line;
    QString link;
    const qsizetype mark = text.indexOf(LinkMark);
    if (mark >= 0) {
        link = text.mid(mark + LinkMark.size()).trimmed();
        if (link.startsWith(QLatin1Char('"')))
            link = DllMisc::Token(link, 1);
        text.truncate(mark);
    }
    TNoteType kind = module.NoteType;
    if (!link.isEmpty()) {
        const uint8_t media = Services::TextWindowQueries.MultiMediaType(link);
        // A link to a media file decides the kind, whatever the type of the module that contains
        // it. Other links leave the module's own kind in force.
        if (media == MMP || media == SMP)
            kind = TNoteType(media);
    }
    bool closeForm = true;
    switch (kind) {
    case IMG:
        MdiCTL::TB_Image(QString(), module.NotePtr, entry, IMG, module.NotePtr, true);
        break;
    case VSN:
        MdiCTL::TB_Xref(this, TVerseListArray{1, entry}, module.NotePtr, 0, KyvTypes::DataBaseOptions,
                        TAltVersion(), false, true, text);
        break;
    case MMP:
    case SMP:
    case WE:
    case DOC:
        // Link targets are module data: they open as a note window's links
        // do, through the one module-link routine, never as a command.
        closeForm = false;
        if (!link.isEmpty())
            Common::OpenModuleLink(link, module.Folder);
        break;
    case GRK:
    case HEB:
    case TPC:
    case NTS:
        MdiCTL::TB_Note(this, QString(), module.NoteType, module.NotePtr, entry, link, true);
        break;
    default:
        break;
    }
    if (closeForm)
        hide();
}

// Goes back one step and shows it again, or hides the window when the last step has been left.
void TViewDictionary::CmdExitClick()
{
    if (FormUnStack(false))
        FormShowRtn();
    else
        hide();
}

void TViewDictionary::CmdEditClick()
{
    const TModule m = ModuleByAbr(ChosenModule());
    if (!m.Installed)
        return;
    // The cached index is dropped before editing starts, so a later load is not served from the
    // old one. The empty key stops lookups in the lines still on display.
    DictCtl::UnLoadDictionary(m.Abr, NoteNmbr);
    D.DictionaryLoadedKey.clear();
    MdiCTL::TB_Edit(this, etNoteSet, m.NoteType, m.NotePtr, NoteNmbr, QString(), QString(), 0, 0, esDictionary);
}

// Adds a step for the present place, unless the top step already has the same type, module and
// number. In that case the top step is left as it is, with its remembered page and line.
void TViewDictionary::FormStack()
{
    if (StackPtr >= 0 && StackPtr < State.size()) {
        const TState &top = State[StackPtr];
        if (top.NoteTypes == NoteType && top.NotePtrs == NotePtr && top.NoteNmbrs == NoteNmbr)
            return;
    }
    ++StackPtr;
    FormStackRefresh();
}

// Writes the form's present state into the current step, creating it if StackPtr has just moved
// past the end. Steps above the current one are dropped: with StackPtr 1 and three steps, two
// remain.
void TViewDictionary::FormStackRefresh()
{
    // Has to be determined before the resize, after which a new step could not be told from an old
    // one.
    const bool existing = StackPtr >= 0 && StackPtr < State.size();
    State.resize(StackPtr + 1);
    if (StackPtr < 0)
        return;
    TState &top = State[StackPtr];
    // A step that lists every dictionary keeps doing so, whichever one the
    // user chose in it, so that stepping back lists them all again.
    if (!existing || top.NoteTypes != ntUndefined)
        top.NoteTypes = NoteType;
    top.NotePtrs = NotePtr;
    top.NoteNmbrs = NoteNmbr;
    top.DictionaryFormType = DictionaryFormType;
    top.DictionaryItemIndex = D.DictionaryItemIndex;
    top.DictionaryTopIndex = D.DictionaryTopIndex;
    top.LibraryNodeId = L.LibraryNodeId;
}

// Loads a step back into the form's fields; Restore reads the current step, otherwise the top one
// is left and the step below it is read. It does not redraw, which is up to the caller. False
// means that no step is left.
bool TViewDictionary::FormUnStack(bool Restore)
{
    if (!Restore)
        --StackPtr;
    if (StackPtr < 0 || StackPtr >= State.size()) {
        StackPtr = -1;
        // The stored request keeps its other values and only its type becomes ntUndefined.
        TDictionaryRequest request = Dctnry::Hooks().Request();
        request.NoteType = ntUndefined;
        Store(request);
        return false;
    }
    const TState &step = State[StackPtr];
    NoteType = step.NoteTypes == ntUndefined ? TPC : step.NoteTypes;
    NotePtr = step.NotePtrs;
    NoteNmbr = step.NoteNmbrs;
    DictionaryFormType = step.DictionaryFormType;
    L.LibraryNodeId = step.LibraryNodeId;
    D.DictionaryItemIndex = step.DictionaryItemIndex;
    D.DictionaryTopIndex = step.DictionaryTopIndex;
    // The values are matched to the members of TDictionaryRequest by position, so their order has
    // to follow that type's declaration.
    Store({NoteType, NotePtr, NoteNmbr, D.DictionaryTopIndex, D.DictionaryItemIndex, DictionaryFormType,
           L.LibraryNodeId});
    // Comes last, because step refers to an element of State and resizing may move the elements.
    if (!Restore)
        State.resize(StackPtr + 1);
    return true;
}

namespace Dctnry {

namespace {
// Returns a reference to the pointer itself, so that callers can set and clear the one form kept
// here.
TViewDictionary *&Form()
{
    static TViewDictionary *form = nullptr;
    return form;
}
} // namespace

// Returns the one form, or null if there is none and Create is false. The form has no parent, so
// FinalizationDctnry deletes it.
TViewDictionary *DictionaryForm(bool Create)
{
    TViewDictionary *&form = Form();
    if (!form && Create) {
        form = new TViewDictionary;
        // However the form is destroyed, both pointers to it are cleared, and a later call with
        // Create can build a new one.
        QObject::connect(form, &QObject::destroyed, [] {
            Form() = nullptr;
            if (MdiForm)
                MdiForm->DictionaryForm = nullptr;
        });
        if (MdiForm)
            MdiForm->DictionaryForm = form;
    }
    return form;
}

// Goes by the form's type and does not test visibility, so a hidden dictionary form counts too.
bool IsDictionaryActive()
{
    TViewDictionary *form = Form();
    return form && form->FormType() == ftDictionary;
}

void FinalizationDctnry()
{
    // Deleting null has no effect, and the destroyed handler clears the pointer, so calling this
    // twice or without a form does no harm.
    delete Form();
}

} // namespace Dctnry
