/*
 * Runs the search dialog: it gathers a query, a range and the ticked modules, searches those
 * modules as words or as a phrase, and passes the hits to a results window. FormInit must run
 * before the dialog is shown; it proposes a text, loads the captions through SrchInit and fills
 * the list through SelectModuleInit. CmdOKClick then goes through the ticked rows, and
 * SelectModule, SearchExec, DoSearch and ExecuteSearch follow one another for a module. NoteType
 * and NotePtr name the module being acted on, while SearchNoteType and SearchNotePtr name first
 * the module to tick and later the one whose hits are shown. The range, the query and the options
 * are also kept in the main window, which is where the search steps read them.
 */
#include "search/ui/SearchForm.h"
#include "core/HookGroup.h"

#include "core/ui/ModalForms.h"

#include "core/CommonScreen.h"
#include "core/HelpIds.h"
#include "core/KeyRtns.h"
#include "core/MainForm.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/ui/CommonControls.h"
#include "core/ui/CommonForms.h"
#include "core/ui/KeyRtnsUi.h"
#include "core/ui/VCL_FM.h"
#include "engine/BibleFil.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLCalls.h"
#include "engine/DLLSrch.h"
#include "platform/StringList.h"
#include "search/AnalyticalSymbols.h"
#include "search/GrkHeb.h"
#include "search/ui/SetRanges.h"
#include "search/ui/WordWheel.h"
#include "shell/Configur.h"
#include "shell/MdiFormState.h"
#include "shell/StatusLine.h"
#include "textwin/TextBox.h"
#include "textwin/ui/DispNote.h"
#include "textwin/ui/DispSrch.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/MdiChildHooks.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/RichBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <limits>

namespace {

// Set by a search-results window that closed itself instead of showing hits.
bool g_resultsWindowClosed = false;

// Each row carries its module's type and index under these roles, so it can still be traced to its
// module after the list has been sorted.
constexpr int RoleNoteType = Qt::UserRole;
constexpr int RoleNotePtr = Qt::UserRole + 1;

// The box has no caption yet; SrchInit gives it one from the message texts.
QCheckBox *MakeCheckBox(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *box = new QCheckBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    return box;
}

// Depends on the row text that SelectModuleInit builds, "abbreviation - title", and cuts at the
// first space: "ABC - Some title" gives "ABC". An abbreviation must therefore not contain a space.
QString Abbreviation(const QListWidgetItem *item)
{
    return item->text().section(u' ', 0, 0);
}

} // namespace

namespace SearchForm {

// The function-local static is built on first call, so code that runs during static initialisation
// can use the hooks whatever the order of the units.
THooks &Hooks()
{
    static THooks hooks;
    return hooks;
}
const Services::THookGroup HooksGroup([] { Hooks(); });

// A dynamic_cast of a null pointer gives null, so a missing main window and one without this state
// both lead to the fallback. The fallback is static: what one call stores there, the next call
// finds again.
TMdiFormState &MainWindowState()
{
    static TMdiFormState own;
    auto *state = dynamic_cast<TMdiFormState *>(MdiForm);
    return state ? *state : own;
}

// Places the controls at fixed positions and connects them. The texts that depend on the message
// file come later, in SrchInit.
TSearch::TSearch(QWidget *parent) : VB::TVBDialog(parent)
{
    setObjectName(QStringLiteral("Search"));
    resize(520, 420);
    DLPrompt = new QLabel(this);
    DLPrompt->setGeometry(12, 10, 300, 18);
    DLText = new QComboBox(this);
    DLText->setObjectName(QStringLiteral("DLText"));
    DLText->setEditable(true);
    DLText->setGeometry(12, 30, 390, 24);
    WordSearch = new QRadioButton(this);
    WordSearch->setObjectName(QStringLiteral("WordSearch"));
    WordSearch->setGeometry(12, 62, 180, 20);
    PhraseSearch = new QRadioButton(this);
    PhraseSearch->setObjectName(QStringLiteral("PhraseSearch"));
    PhraseSearch->setGeometry(200, 62, 180, 20);
    SchWindow = MakeCheckBox(this, "SchWindow", {12, 88, 190, 20});
    MultiDataBaseSearch = MakeCheckBox(this, "MultiDataBaseSearch", {200, 88, 200, 20});
    SearchUserVerseList = MakeCheckBox(this, "SearchUserVerseList", {12, 112, 190, 20});
    ShowBiblesOnly = MakeCheckBox(this, "ShowBiblesOnly", {200, 112, 200, 20});
    ShowAlternateVersions = MakeCheckBox(this, "ShowAlternateVersions", {12, 136, 190, 20});
    DLSearchRangeLab = new QLabel(this);
    DLSearchRangeLab->setGeometry(12, 162, 300, 18);
    DLSearchRange = new QComboBox(this);
    DLSearchRange->setObjectName(QStringLiteral("DLSearchRange"));
    DLSearchRange->setEditable(true);
    DLSearchRange->setGeometry(12, 182, 290, 24);
    CmdSetRange = VB::DialogButton(this, "CmdSetRange", QStringLiteral("Range*"), QRect(310, 182, 92, 25));
    DLSearchDataBaseLab = new QLabel(this);
    DLSearchDataBaseLab->setGeometry(12, 212, 300, 18);
    DLSearchDataBase = new QListWidget(this);
    DLSearchDataBase->setObjectName(QStringLiteral("DLSearchDataBase"));
    DLSearchDataBase->setGeometry(12, 232, 390, 176);
    CmdSelect = VB::DialogButton(this, "CmdSelect", QStringLiteral("Select*"), QRect(414, 232, 94, 25));
    CmdSelectAll = VB::DialogButton(this, "CmdSelectAll", QStringLiteral("All*"), QRect(414, 266, 94, 25));
    CmdClear = VB::DialogButton(this, "CmdClear", QStringLiteral("Clear*"), QRect(414, 300, 94, 25));
    CmdOK = VB::DialogButton(this, "CmdOK", QStringLiteral("OK*"), QRect(414, 30, 94, 25));
    CmdExit = VB::DialogButton(this, "CmdExit", QStringLiteral("Exit*"), QRect(414, 64, 94, 25));
    CmdHelp = VB::DialogButton(this, "CmdHelp", QStringLiteral("Help*"), QRect(414, 98, 94, 25));

    connect(CmdOK, &QPushButton::clicked, this, &TSearch::CmdOKClick);
    connect(CmdExit, &QPushButton::clicked, this, &TSearch::CmdExitClick);
    connect(CmdHelp, &QPushButton::clicked, this, &TSearch::CmdHelpClick);
    connect(CmdSelect, &QPushButton::clicked, this, &TSearch::CmdSelectClick);
    connect(CmdSelectAll, &QPushButton::clicked, this, &TSearch::CmdSelectAllClick);
    connect(CmdClear, &QPushButton::clicked, this, &TSearch::CmdClearClick);
    connect(CmdSetRange, &QPushButton::clicked, this, &TSearch::CmdSetRangeClick);
    connect(DLSearchDataBase, &QListWidget::itemClicked, this, &TSearch::DLSearchdataBaseClickCheck);
    // The filter sees the list's keys before the list does, which lets DLSearchdataBaseKeyDown
    // replace the built-in handling of Space and the arrows.
    DLSearchDataBase->installEventFilter(this);
    // This signal also fires when code sets the text, so DLTextChange runs during FormInit and
    // CmdOKClick as well as while the user types.
    connect(DLText, &QComboBox::editTextChanged, this, &TSearch::DLTextChange);
    // The buttons and check boxes are connected by clicked, which setChecked does not emit. Code
    // can therefore set them without starting a handler, and must call the handler itself where it
    // wants the effect, as FormInit does with WordSearchClick.
    connect(WordSearch, &QRadioButton::clicked, this, &TSearch::WordSearchClick);
    connect(PhraseSearch, &QRadioButton::clicked, this, &TSearch::WordSearchClick);
    connect(MultiDataBaseSearch, &QCheckBox::clicked, this, &TSearch::MultiDataBaseSearchClick);
    connect(ShowBiblesOnly, &QCheckBox::clicked, this, &TSearch::ShowBiblesOnlyClick);

    // The three dialogs this form opens are run through replaceable function members. The result
    // starts as false, so a range dialog that sets nothing counts as cancelled and
    // CmdSetRangeClick keeps the old range.
    RunRangeDialog = [this](QString &range, TNotePtr version) {
        bool ok = false;
        auto *dialog = new TSetRanges(this);
        dialog->FormInit(range, version, ok);
        dialog->exec();
        delete dialog;
        return ok;
    };
    // DoSearch takes the returned value as its answer to whether the search should be tried again.
    RunWordWheel = [this](TNoteType noteType, TNotePtr notePtr) {
        bool picked = false;
        auto *wheel = new WordWheel::TWordWheel(this);
        wheel->FormInit(noteType, notePtr, picked);
        wheel->exec();
        delete wheel;
        return picked;
    };
    // The picker is handed the module list itself; CmdSelectClick reads the ticks from that list
    // afterwards.
    RunModulePicker = [this](bool multiSelect) {
        Common::DoCheckList(DLSearchDataBase, Msgs::FormSelectSearchItems, multiSelect, this);
    };
    // Has to follow the creation of the module list, whose height it reads.
    FitToScreenHeight(Common::ScreenHeight());
    g_resultsWindowClosed = false;
}

TSearch::~TSearch() = default;

void TSearch::FitToScreenHeight(int ScreenHeight)
{
    // OK, Exit and Help stand at the top of this dialog and stay where they
    // are; the module list at the bottom gives up the height, keeping a few
    // rows.
    constexpr int minimumListHeight = 60;
    // The smaller of two amounts: what the form exceeds the screen by, and what the list can
    // spare. With a form of 420 and a list of 176, a screen of 400 takes 20 off both (400 and
    // 156); a screen of 250 would ask for 170 but gets 116, leaving 304 and 60.
    const int lower = qMin(height() - ScreenHeight, DLSearchDataBase->height() - minimumListHeight);
    // A height of zero or less is taken as unknown; without this test it would shrink the list to
    // its minimum. A negative difference means the form fits already, and applying it would make
    // the form grow.
    if (ScreenHeight <= 0 || lower <= 0)
        return;
    resize(width(), height() - lower);
    DLSearchDataBase->resize(DLSearchDataBase->width(), DLSearchDataBase->height() - lower);
}

// Gives the query box the font family and weight that belong to the module's code page; the size
// is left as it is. For the Greek font it also turns on the choice of font by letter case in
// DLTextChange, and runs that once so that text already in the box follows the rule.
void TSearch::SetSearchVersion(TNoteType WNoteType, TNotePtr WNotePtr)
{
    QString name;
    int size = 0;
    bool bold = false;
    TextBox::GetFont(DLLCalls::CodePage(WNoteType, WNotePtr), name, size, bold);
    QFont font = DLText->font();
    font.setFamily(name);
    font.setBold(bold);
    DLText->setFont(font);
    SetComboBoxFont(DLText);
    GreekFontSpecified = name == KyvTypes::GreekFont();
    if (GreekFontSpecified)
        DLTextChange();
}

// Sets the search window's colours and makes room for the font already in the box. The box only
// grows: one 24 high with a font 30 high becomes 32, and a later smaller font leaves it at 32.
void TSearch::SetComboBoxFont(QComboBox *Box)
{
    QPalette palette = Box->palette();
    palette.setColor(QPalette::Base, Common::ToQColor(KyvTypes::Opt.BackColor[wcSearchWindow]));
    palette.setColor(QPalette::Text, Common::ToQColor(KyvTypes::Opt.TextColor[wcSearchWindow]));
    Box->setPalette(palette);
    const int fontHeight = QFontMetrics(Box->font()).height();
    if (fontHeight > Box->height())
        Box->resize(Box->width(), fontHeight + 2);
}

// For a module with reversed text, a typed character goes in front of the text and the cursor
// stays at the start, so typing a and then b gives "ba". Keys without a single printable
// character, such as Backspace, return false and keep their normal effect.
bool TSearch::FormKeyPress(const QString &Typed)
{
    if (Typed.size() != 1 || !Typed[0].isPrint() || !Common::ReverseTextFlg(NoteType, NotePtr))
        return false;
    DLText->setEditText(Typed + DLText->currentText());
    if (QLineEdit *edit = DLText->lineEdit())
        edit->setCursorPosition(0);
    return true;
}

// Returning true swallows the key. For the query box this is needed because FormKeyPress has
// already inserted the character, and the line edit would insert it a second time. List keys are
// taken over only without modifiers, so combinations such as Ctrl+Space go on to the base class.
bool TSearch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == DLText || watched == DLText->lineEdit()) &&
        FormKeyPress(static_cast<QKeyEvent *>(event)->text()))
        return true;
    if (event->type() == QEvent::KeyPress && watched == DLSearchDataBase) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::NoModifier && DLSearchdataBaseKeyDown(key->key()))
            return true;
    }
    return VB::TVBDialog::eventFilter(watched, event);
}

TMdiFormState &TSearch::State() { return MainWindowState(); }

// Called when a results window closes itself. CmdOKClick clears the flag before searching and
// reads it afterwards, to keep the dialog open although the search itself succeeded.
void TSearch::FormSearchActivate() { g_resultsWindowClosed = true; }

// The \~ and \^ markers are removed after the conversion, not before, so that the converter still
// sees them.
QString TSearch::ConvertToUnicode(const QString &Text)
{
    QString text = GrkHeb::ConvertKYVGreekHebrewToUnicode(Text);
    text.remove(QStringLiteral("\\~"));
    text.remove(QStringLiteral("\\^"));
    return text;
}

// Adds dbFootNotes when the query holds a word made up of the letters A to Z in capitals. In
// "logos&ABC" the & ends "logos", which does not qualify, and "ABC" then does; "G25" does not,
// because of its digits. Options is a copy, so the caller's set changes only if it takes the
// result.
TDataBaseOptions TSearch::OptionsForQuery(const QString &Query, TDataBaseOptions Options)
{
    static const QString separators = QStringLiteral(" #&*-@|~");
    QString word;
    const auto capitals = [](const QString &w) {
        // Two separators in a row give an empty word, which must not pass as one in capitals.
        if (w.isEmpty())
            return false;
        for (QChar c : w)
            if (c < u'A' || c > u'Z')
                return false;
        return true;
    };
    // The added space closes the last word, which would otherwise never be tested.
    for (const QChar c : Query + u' ') {
        if (!separators.contains(c)) {
            word += c;
            continue;
        }
        if (capitals(word)) {
            Options.Include(dbFootNotes);
            break;
        }
        word.clear();
    }
    return Options;
}

void TSearch::FormInit(bool ToolBarSender, bool WordSearchFlg)
{
    SaveToolBarSearchForWords = ToolBarSender;
    SearchForWords = WordSearchFlg;
    // These two values match no module, so unless a window below supplies one, SelectModuleInit
    // ticks the current Bible.
    SearchNoteType = ntUndefined;
    SearchNotePtr = -1;
    DLText->setEditText(QString());
    NoteType = VSN;
    NotePtr = KyvTypes::CurrentBibleVersion;

    // The proposed text: what the note editor offers when it is the active
    // form, else the selection of the active text window.
    QString proposed;
    QWidget *active = MdiCTL::GetActiveForm();
    if (active && MdiCTL::FormType(active) == 1) {
        TEditorProposal editor;
        if (Hooks().EditorProposal(editor)) {
            proposed = editor.Text.trimmed();
            // Only these four types are searched in their own module. An editor of another type
            // still proposes its text, but the search starts with the current Bible.
            const bool ownModule = editor.NoteType == GRK || editor.NoteType == HEB || editor.NoteType == TPC ||
                                   editor.NoteType == NTS;
            if (!proposed.isEmpty() && ownModule) {
                NoteType = SearchNoteType = editor.NoteType;
                NotePtr = SearchNotePtr = editor.NotePtr;
            }
        }
    } else if (TMdiChild *child = MdiCTL::GetActiveChild(); child && child->MWPBox) {
        proposed = child->MWPBox->GetSelText().trimmed();
        // Selected text in a ctIMG window is proposed too, without its module being taken over.
        if (!proposed.isEmpty() && child->FormId != ctIMG) {
            NoteType = SearchNoteType = child->NoteType;
            NotePtr = SearchNotePtr = child->NotePtr;
            // A Greek module keeps its text in the legacy letter code.
            if (DLLCalls::CodePage(NoteType, NotePtr) == CDPG_Greek)
                proposed = GrkHeb::ConvertUnicodeToKyvGreek(proposed, QStringLiteral("TSearch.FormShowRtn"));
        } else if (child->FormId == ctVSN && child->NoteType == VSN && child->NotePtr >= 0) {
            // The Bible the user is reading is the one ticked, though
            // nothing is selected in it: the default Bible would search
            // another text than the window in front.
            NoteType = SearchNoteType = VSN;
            NotePtr = SearchNotePtr = child->NotePtr;
        }
    }
    // Must come before SrchInit, which reads the text in this box and puts it back after loading
    // the list of earlier ranges.
    DLSearchRange->setEditText(State().search_range);
    SrchInit();
    // The text has been trimmed, so a space means at least two words, and these are searched as a
    // phrase whatever the caller asked for. This holds even if the text is too long to be put in
    // the box below.
    if (proposed.contains(u' '))
        SearchForWords = false;
    WordSearch->setChecked(SearchForWords);
    PhraseSearch->setChecked(!SearchForWords);
    // Sets the window title, so it needs the two titles that SrchInit has loaded.
    WordSearchClick();
    SelectModuleInit();

    // SelectModuleInit has already dropped remembered modules that can no longer be found, so the
    // count here covers existing ones only.
    if (MdiForm && MdiForm->SearchModules && MdiForm->SearchModules->Count() > 0) {
        TStringList &remembered = *MdiForm->SearchModules;
        if (remembered.Count() > 1)
            MultiDataBaseSearch->setChecked(true);
        const auto isRemembered = [&remembered](const QString &abbreviation) {
            for (int i = 0; i < remembered.Count(); ++i)
                if (remembered[i].compare(abbreviation, Qt::CaseInsensitive) == 0)
                    return true;
            return false;
        };
        // The remembered ticks replace the one set by SelectModuleInit only if at least one of
        // those modules is in the list. Otherwise, for instance when only Bibles are listed and
        // the last search was in notes, the existing tick stays and the list is not left without
        // any.
        bool any = false;
        for (int row = 0; row < DLSearchDataBase->count(); ++row)
            any = any || isRemembered(Abbreviation(DLSearchDataBase->item(row)));
        if (any)
            for (int row = 0; row < DLSearchDataBase->count(); ++row) {
                QListWidgetItem *item = DLSearchDataBase->item(row);
                item->setCheckState(isRemembered(Abbreviation(item)) ? Qt::Checked : Qt::Unchecked);
            }
    }
    Common::SetFormDefaults(this);
    SetSearchVersion(NoteType, NotePtr);
    UpdateSearchRange();
    // A screen reader reads the modules through the Select picker; the list
    // itself stays out of the tab order.
    DLSearchDataBase->setFocusPolicy(Configur::UserConfiguration.OptScreenReaderMode ? Qt::NoFocus : Qt::StrongFocus);
    // A single character or a text of 40 characters or more is not proposed, and the box then
    // stays empty.
    if (proposed.size() >= 2 && proposed.size() <= 39)
        DLText->setEditText(proposed);
    SelectAllText();
    // Comes after the ticks have been settled, since it decides by the ticked rows.
    EnableSearchRange();
    CmdOK->setEnabled(!DLText->currentText().trimmed().isEmpty());
    Hooks().SmartMouseClear();
}

// The captions are successive lines of one message: the first call picks the message and each
// next() takes the following line. The calls must stay in the order of those lines; adding,
// removing or moving one shifts every later caption. That is why the second title is read in the
// middle of the controls.
void TSearch::SrchInit()
{
    Titles[0] = Msgs::GetMessage(Msgs::FormSearch);
    setWindowTitle(Titles[0]);
    const auto next = [] { return Msgs::GetMessage(Msgs::mgNextMessage); };
    VCL_FM::SetCaptionForLabel(DLPrompt, next(), DLText);
    VCL_FM::SetCaptionForRadioButton(WordSearch, next());
    VCL_FM::SetCaptionForRadioButton(PhraseSearch, next());
    VCL_FM::SetCaptionForCheckBox(SchWindow, next());
    VCL_FM::SetCaptionForLabel(DLSearchRangeLab, next(), DLSearchRange);
    VCL_FM::SetCaptionForLabel(DLSearchDataBaseLab, next(), DLSearchDataBase);
    VCL_FM::SetCaptionForButton(CmdSetRange, next());
    Titles[1] = next();
    VCL_FM::SetCaptionForCheckBox(MultiDataBaseSearch, next());
    VCL_FM::SetCaptionForButton(CmdSelect, next());
    VCL_FM::SetCaptionForCheckBox(SearchUserVerseList, next());
    VCL_FM::SetCaptionForButton(CmdSelectAll, next());
    VCL_FM::SetCaptionForButton(CmdClear, next());
    VCL_FM::SetCaptionForCheckBox(ShowBiblesOnly, next());
    VCL_FM::SetCaptionForCheckBox(ShowAlternateVersions, next());
    Msgs::ClearExcessMessageLines();
    SchWindow->setChecked(MdiForm && MdiForm->NewWindowFlg);
    ShowBiblesOnly->setChecked(State().SearchShowBiblesOnly);
    // The stored setting counts only while alternate versions are configured; with none, the box
    // starts unticked.
    ShowAlternateVersions->setChecked(State().ShowAlternateVersions && !KyvTypes::AlternateVersions.isEmpty());
    SearchUserVerseList->setChecked(false);
    // Loading the earlier searches changes the box's content. The signals are held back so that
    // DLTextChange does not run for these steps, and the user's text is saved and put back.
    const QSignalBlocker block(DLText);
    const QString text = DLText->currentText();
    KeyRtns::KeyLoadComboBox(DLText, ksSearch, false);
    DLText->setEditText(text);
    const QString range = DLSearchRange->currentText();
    KeyRtns::KeyLoadComboBox(DLSearchRange, ksSearchRange, false);
    DLSearchRange->setEditText(range);
}

// Rebuilds the list from the module catalogue, ticks one row and makes its module the current one.
// Earlier ticks are lost. Without a catalogue the list stays empty and the current module is
// unchanged.
void TSearch::SelectModuleInit()
{
    DLSearchDataBase->clear();
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return;
    if (MdiForm && MdiForm->SearchModules) {
        TStringList &remembered = *MdiForm->SearchModules;
        // Runs from the end because a deletion moves the later entries down; going forwards would
        // skip the entry after each deleted one.
        for (int i = remembered.Count() - 1; i >= 0; --i) {
            if (!BibleFil::TModuleLookup(remembered[i]).Found())
                remembered.Delete(i);
        }
    }
    QList<TNoteType> kinds{VSN};
    if (!State().SearchShowBiblesOnly)
        kinds << NTS << GRK << HEB << TPC;
    int checkRow = -1, defaultRow = -1;
    for (TNoteType kind : kinds) {
        // Indexes of a type run from 0 without gaps as far as this loop is concerned: the first
        // one not found ends the type. Access is ended on both paths, after a failed look-up too.
        for (TNotePtr ptr = 0;; ++ptr) {
            if (!catalogue->FindModuleType(kind, ptr)) {
                catalogue->EndAccess();
                break;
            }
            // The details come from the record FindModuleType has just found, so they are read
            // before EndAccess.
            const QString abbreviation = catalogue->GetModuleAbr();
            const QString title = catalogue->GetModuleTitle();
            const bool binary = catalogue->GetModuleDBCode() == dbBinary;
            catalogue->EndAccess();
            if (!Common::SelectItem(kind, ptr))
                continue;
            // Modules other than Bibles are listed only when their database is binary, and notes
            // only when they are not an installation module.
            if (kind != VSN && (!binary || (kind == NTS && BibleFil::IsInstallationModule(abbreviation))))
                continue;
            auto *item = new QListWidgetItem(abbreviation + QStringLiteral(" - ") + title, DLSearchDataBase);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            item->setData(RoleNoteType, int(kind));
            item->setData(RoleNotePtr, ptr);
            // The new item was appended at the end, so its row is the count less one. These row
            // numbers hold only until the list is sorted.
            if (kind == VSN && ptr == KyvTypes::CurrentBibleVersion)
                defaultRow = DLSearchDataBase->count() - 1;
            if (kind == SearchNoteType && ptr == SearchNotePtr && checkRow < 0)
                checkRow = DLSearchDataBase->count() - 1;
        }
    }
    if (checkRow < 0)
        checkRow = defaultRow;
    // Sorting moves the rows but keeps the item objects, so the item is held by pointer here and
    // its new row is asked for afterwards. If neither the wanted module nor the current Bible was
    // listed, nothing is ticked.
    QListWidgetItem *current = checkRow >= 0 ? DLSearchDataBase->item(checkRow) : nullptr;
    if (current)
        current->setCheckState(Qt::Checked);
    DLSearchDataBase->sortItems();
    if (current) {
        DLSearchDataBase->setCurrentItem(current);
        SelectModule(DLSearchDataBase->row(current));
    }
}

// Makes a row's module the one that the range, font and search steps act on. It does not touch the
// ticks. CmdOKClick calls it for each module it searches, so the module current before that does
// not decide where the search runs.
void TSearch::SelectModule(int Row)
{
    QListWidgetItem *item = DLSearchDataBase->item(Row);
    if (!item)
        return;
    ModuleName = Abbreviation(item);
    NoteType = TNoteType(item->data(RoleNoteType).toInt());
    NotePtr = item->data(RoleNotePtr).toInt();
    // Only Bibles and notes can be limited to a range of verses. For the other types the range
    // controls are disabled and the query box takes the font of the current Bible.
    const bool ranged = NoteType == VSN || NoteType == NTS;
    for (QWidget *control : {static_cast<QWidget *>(CmdSetRange), static_cast<QWidget *>(DLSearchRange),
                             static_cast<QWidget *>(DLSearchRangeLab)})
        control->setEnabled(ranged);
    if (ranged)
        SetSearchVersion(NoteType, NotePtr);
    else
        SetSearchVersion(VSN, KyvTypes::CurrentBibleVersion);
    UpdateSearchRange();
}

// Sends the typed range through the status line's routine, then shows the resulting text and gives
// the limits to the search engine. Notes have no verse range of their own and use the current
// Bible's. Other types get an open range from 0 upwards.
void TSearch::UpdateSearchRange()
{
    if (NoteType == VSN || NoteType == NTS) {
        const TNotePtr bible = NoteType == VSN ? NotePtr : KyvTypes::CurrentBibleVersion;
        StatusLine::SetRng(State(), bible, DLSearchRange->currentText());
        DLSearchRange->setEditText(State().DisplaySearchRange);
        DLLSrch::SetRange(State().SearchLow, State().SearchHigh);
    } else {
        DLLSrch::SetRange(0, std::numeric_limits<int>::max());
    }
}

// Allows a range only if the ticked modules all belong to one group. Two Bibles and a notes module
// give kindA 3 of 3, so it is enabled; two Bibles and an Apocrypha module give 2 and 1 of 3, so it
// is disabled. With nothing ticked it is enabled. Callers run this after SelectModule, which sets
// the same controls by a single module, so that the whole set of ticks has the last word.
void TSearch::EnableSearchRange()
{
    int kindA = 0, kindB = 0, other = 0;
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    for (int row = 0; row < DLSearchDataBase->count(); ++row) {
        QListWidgetItem *item = DLSearchDataBase->item(row);
        if (item->checkState() != Qt::Checked || !catalogue)
            continue;
        // A module that cannot be found keeps this code and counts as other, which disables the
        // range. Of a found code only the low seven bits are compared.
        TModuleCode code = mcUndefined;
        if (catalogue->FindModuleType(TNoteType(item->data(RoleNoteType).toInt()), item->data(RoleNotePtr).toInt()))
            code = TModuleCode(catalogue->GetModuleCode() & 0x7F);
        catalogue->EndAccess();
        if (code == mcBible || code == mcNotes || code == mcXrefs || code == mcThemes)
            ++kindA;
        else if (code == mcNonStdBible || code == mcApocrypha)
            ++kindB;
        else
            ++other;
    }
    const int checked = kindA + kindB + other;
    const bool enable = checked == 0 || kindA == checked || kindB == checked;
    for (QWidget *control : {static_cast<QWidget *>(CmdSetRange), static_cast<QWidget *>(DLSearchRange),
                             static_cast<QWidget *>(DLSearchRangeLab)})
        control->setEnabled(enable);
}

int TSearch::CheckedCount() const
{
    int count = 0;
    for (int row = 0; row < DLSearchDataBase->count(); ++row)
        count += DLSearchDataBase->item(row)->checkState() == Qt::Checked;
    return count;
}

void TSearch::SelectAllText()
{
    if (QLineEdit *edit = DLText->lineEdit())
        edit->selectAll();
    DLText->setFocus();
}

void TSearch::DLTextChange()
{
    if (GreekFontSpecified) {
        // The case of the last letter typed decides: capitals are typed in
        // the text font, Greek in lower case.
        const QString text = DLText->currentText();
        // Characters without case, such as digits, spaces and signs, are passed over: in "logoS
        // 12" the S decides and the text font is used. If there is no letter at all, the font
        // stays as it was.
        for (qsizetype i = text.size() - 1; i >= 0; --i) {
            if (!text[i].isUpper() && !text[i].isLower())
                continue;
            QFont font = DLText->font();
            font.setFamily(text[i].isUpper() ? KyvTypes::Opt.FontName : KyvTypes::GreekFont());
            DLText->setFont(font);
            break;
        }
    }
    // OK needs both a text and a ticked module. With text but no tick the button is left as it is.
    if (DLText->currentText().trimmed().isEmpty())
        CmdOK->setEnabled(false);
    else if (CheckedCount() > 0)
        CmdOK->setEnabled(true);
}

// While the multiple search is off, the rows act as a group in which one at most is ticked.
// Clicking the ticked row's box can leave none, which disables OK; the row still becomes the
// current module.
void TSearch::DLSearchdataBaseClickCheck(QListWidgetItem *Item)
{
    if (!Item)
        return;
    // A click on the check box has toggled it already; one on the text has not.
    if (!MultiDataBaseSearch->isChecked())
        for (int row = 0; row < DLSearchDataBase->count(); ++row)
            if (DLSearchDataBase->item(row) != Item)
                DLSearchDataBase->item(row)->setCheckState(Qt::Unchecked);
    CmdOK->setEnabled(CheckedCount() > 0 && !DLText->currentText().trimmed().isEmpty());
    SelectModule(DLSearchDataBase->row(Item));
    EnableSearchRange();
}

// Up and Down return true even at the ends of the list, so the list never handles them itself.
bool TSearch::DLSearchdataBaseKeyDown(int Key)
{
    const int row = DLSearchDataBase->currentRow();
    switch (Key) {
    case Qt::Key_Space:
        if (QListWidgetItem *item = DLSearchDataBase->currentItem()) {
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            // Changing the tick from code does not emit itemClicked, so the work of a click is
            // started by hand.
            DLSearchdataBaseClickCheck(item);
        }
        return true;
    case Qt::Key_Up:
        if (row > 0)
            DLSearchDataBase->setCurrentRow(row - 1);
        return true;
    case Qt::Key_Down:
        if (row + 1 < DLSearchDataBase->count())
            DLSearchDataBase->setCurrentRow(row + 1);
        return true;
    default:
        return false;
    }
}

void TSearch::CmdSelectAllClick()
{
    // Several ticks go with the multiple search. Setting the box from code does not run
    // MultiDataBaseSearchClick, which would take all but the first tick away again.
    MultiDataBaseSearch->setChecked(true);
    for (int row = 0; row < DLSearchDataBase->count(); ++row)
        DLSearchDataBase->item(row)->setCheckState(Qt::Checked);
    CmdOK->setEnabled(!DLText->currentText().trimmed().isEmpty());
    EnableSearchRange();
}

void TSearch::CmdSelectClick()
{
    if (RunModulePicker)
        RunModulePicker(MultiDataBaseSearch->isChecked());
    // The first ticked row becomes the current module, as the picker may have changed the ticks
    // without any click reaching this form. If none is ticked, the former module stays current and
    // OK is disabled.
    for (int row = 0; row < DLSearchDataBase->count(); ++row)
        if (DLSearchDataBase->item(row)->checkState() == Qt::Checked) {
            DLSearchDataBase->setCurrentRow(row);
            SelectModule(row);
            break;
        }
    EnableSearchRange();
    CmdOK->setEnabled(CheckedCount() > 0 && !DLText->currentText().trimmed().isEmpty());
}

void TSearch::CmdClearClick()
{
    for (int row = 0; row < DLSearchDataBase->count(); ++row)
        DLSearchDataBase->item(row)->setCheckState(Qt::Unchecked);
    CmdOK->setEnabled(false);
}

// Switching the mode either way keeps only the first ticked row. OK stays off until the user
// changes the text or the choice of modules.
void TSearch::MultiDataBaseSearchClick()
{
    EnableSearchRange();
    CmdOK->setEnabled(false);
    bool first = true;
    for (int row = 0; row < DLSearchDataBase->count(); ++row) {
        QListWidgetItem *item = DLSearchDataBase->item(row);
        if (item->checkState() != Qt::Checked)
            continue;
        if (!first)
            item->setCheckState(Qt::Unchecked);
        first = false;
    }
}

void TSearch::ShowBiblesOnlyClick()
{
    // Stored before the rebuild, because SelectModuleInit reads the setting to decide which types
    // to list.
    State().SearchShowBiblesOnly = ShowBiblesOnly->isChecked();
    SelectModuleInit();
}

void TSearch::WordSearchClick()
{
    setWindowTitle(WordSearch->isChecked() ? Titles[1] : Titles[0]);
    // FormInit calls this before the dialog is on screen, when there is no focus to move yet.
    if (isVisible())
        DLText->setFocus();
}

void TSearch::CmdSetRangeClick()
{
    const QString text = DLText->currentText();
    QString range = DLSearchRange->currentText();
    bool ok = false;
    // The dialog works on a copy of the range, which reaches the box only after it is confirmed.
    // Without a range dialog, ok stays false and nothing changes.
    VB::StepAside(this, [&] { ok = RunRangeDialog && RunRangeDialog(range, NotePtr); });
    if (ok) {
        DLSearchRange->setEditText(range);
        UpdateSearchRange();
    }
    DLText->setEditText(text);
    DLText->setFocus();
}

void TSearch::CmdHelpClick()
{
    Msgs::TB_Help(WordSearch->isChecked() ? Msgs::HelpWordSearch : Msgs::HelpPhraseSearch);
}

void TSearch::CmdExitClick() { reject(); }

// Checks the typed range against a Bible and stores the limits only if it is valid. On an invalid
// range it reports the text, leaves the earlier limits in place and returns false, upon which
// CmdOKClick does not search.
bool TSearch::SetSearchRange(TNotePtr Bible)
{
    int low = 0, high = 0;
    if (!DLLCalls::SearchRg(VSN, Bible, DLSearchRange->currentText(),
                            Msgs::GetMessage(Msgs::ControlDefaultBibleRanges), low, high)) {
        Msgs::ErrMsgRtn(Msgs::ErrorInvalidSearchRange, DLSearchRange->currentText());
        return false;
    }
    State().SearchLow = low;
    State().SearchHigh = high;
    UpdateSearchRange();
    return true;
}

// Stores the settings and then searches the ticked modules. A single module is searched with its
// range checked and errors reported; several are searched one after another without stopping, and
// the dialog closes at the end whatever was found.
void TSearch::CmdOKClick()
{
    if (DLText->currentText().trimmed().isEmpty())
        return;
    DLText->setEditText(AnalyticalSymbols::RemoveGrammarSymbols(ConvertToUnicode(DLText->currentText())));
    // ExecuteSearch reads this flag to decide on a new window. It takes the value of the check box
    // for this search only and is put back at the end.
    const bool savedNewWindow = MdiForm && MdiForm->NewWindowFlg;
    if (MdiForm)
        MdiForm->NewWindowFlg = SchWindow->isChecked();
    State().SearchUserVerseList = SearchUserVerseList->isChecked();
    State().ShowAlternateVersions = ShowAlternateVersions->isChecked();
    State().SearchForWords = WordSearch->isChecked();
    KeyRtns::KeyPush(DLText->currentText(), ksSearch);
    KeyRtns::KeyPush(DLSearchRange->currentText(), ksSearchRange);

    const bool several = CheckedCount() > 1;
    if (!several)
        MultiDataBaseSearch->setChecked(false);
    State().MultiDataBaseSearch = MultiDataBaseSearch->isChecked();
    // The list is refilled below with the modules searched, so that FormInit can tick them again
    // next time. Each is added before its search and is remembered even if nothing is found.
    if (MdiForm && MdiForm->SearchModules)
        MdiForm->SearchModules->Clear();
    g_resultsWindowClosed = false;
    for (int row = 0; row < DLSearchDataBase->count(); ++row) {
        QListWidgetItem *item = DLSearchDataBase->item(row);
        if (item->checkState() != Qt::Checked)
            continue;
        if (MdiForm && MdiForm->SearchModules)
            MdiForm->SearchModules->Add(Abbreviation(item));
        // Sets the module and also renews the range for it, which is what limits each module of a
        // multiple search, as SetSearchRange is called for a single one only.
        SelectModule(row);
        if (several) {
            SearchExec(true);
            continue;
        }
        const TNotePtr bible = NoteType == VSN ? NotePtr : KyvTypes::CurrentBibleVersion;
        if (!SetSearchRange(bible))
            break;
        // The dialog closes only if there are hits and the results window stayed open. Otherwise
        // the query is selected, ready to be changed.
        if (SearchExec(false) && !g_resultsWindowClosed) {
            accept();
        } else {
            SelectAllText();
        }
        break;
    }
    if (several)
        accept();
    g_resultsWindowClosed = false;
    if (MdiForm)
        MdiForm->NewWindowFlg = savedNewWindow;
}

// Prepares the query in the main window, where DoSearch reads it, and starts the search for the
// current module. It returns whether there were hits; if not, the trimmed query is put back in the
// box.
bool TSearch::SearchExec(bool Several)
{
    const QString text = DLText->currentText().trimmed();
    DLText->setEditText(text);
    if (MdiForm)
        MdiForm->search_text = text;
    // The first letter decides for the whole query: if it is Unicode Greek, the text is converted
    // to the legacy code. The \~ markers are put around it for the converter and taken out of the
    // result. The box itself keeps the Unicode text.
    if (!text.isEmpty() && GrkHeb::IsUnicodeGreek(text[0]) && MdiForm) {
        QString legacy = GrkHeb::ConvertUnicodeToKyvGreek(QStringLiteral("\\~") + text + QStringLiteral("\\~"),
                                                          QStringLiteral("TSearch.SearchExec"));
        legacy.remove(QStringLiteral("\\~"));
        MdiForm->search_text = legacy;
    }
    State().DisplaySearchRange = DLSearchRange->currentText();
    State().search_range = DLSearchRange->currentText();
    DLLCalls::SetMdsPtr(NoteType, NotePtr, {}, 0);
    SearchForWords = WordSearch->isChecked();
    if (SaveToolBarSearchForWords)
        State().SearchForWords = SearchForWords;
    search_type = !SearchForWords;
    if (DoSearch(search_type, Several))
        return true;
    DLText->setEditText(text);
    return false;
}

// Searches the current module, once or again after each word chosen in the word wheel, and shows
// the hits. It returns false when there is nothing to show.
bool TSearch::DoSearch(bool Phrase, bool Several)
{
    bool result = true;
    for (bool retry = true; retry;) {
        retry = false;
        // Read inside the loop, so that a change to the query made by the word wheel counts on the
        // next pass.
        const QString query = MdiForm ? MdiForm->search_text : DLText->currentText();
        TDataBaseOptions options = KyvTypes::DataBaseOptions;
        if (DLLCalls::CodePage(NoteType, NotePtr) == CDPG_Greek && !options.Contains(dbFootNotes))
            options = OptionsForQuery(query, options);
        // These types are searched without limits, and the stored range is put back right after
        // the search so that the next module of a multiple search is limited again.
        const bool original = NoteType == GRK || NoteType == HEB || NoteType == TPC;
        if (original)
            DLLSrch::SetRange(0, std::numeric_limits<int>::max());
        else if (State().SearchLow < 0)
            DLLSrch::SetRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        // Clears the hits of the search before. Hits are recognised below by a first element above
        // zero, and the verses themselves start at element 1.
        KyvTypes::SearchVerseList = {0};
        const int found = Phrase ? DLLSrch::SearchPh(NoteType, NotePtr, options, query, KyvTypes::SearchVerseList)
                                 : DLLSrch::SearchWd(NoteType, NotePtr, options, query, KyvTypes::SearchVerseList);
        if (original)
            DLLSrch::SetRange(State().SearchLow, State().SearchHigh);
        if (found == 2 || found == DLLSrch::srError) {
            // The failure is reported and the dialog stays open: it must not
            // read as a search that succeeded.
            Common::WinError(QStringLiteral("Search Failure"));
            result = false;
        } else if (found != DLLSrch::srFound) {
            // During a multiple search a module without hits is passed over silently. For a single
            // one, an English module offers the word wheel and others get a message.
            if (Several) {
                result = false;
            } else if (DLLCalls::CodePage(NoteType, NotePtr) == CDPG_English && RunWordWheel) {
                // A chosen word sets both flags: the loop runs again, and result is true as each
                // pass only ever turns it to false. A cancelled wheel sets both to false and ends
                // the search.
                retry = result = RunWordWheel(NoteType, NotePtr);
            } else {
                Msgs::ErrMsgRtn(Msgs::ErrorVersesNotFoundInSearch, query);
                result = false;
            }
        } else if (!KyvTypes::SearchVerseList.isEmpty() && KyvTypes::SearchVerseList[0] > 0) {
            SearchNoteType = NoteType;
            SearchNotePtr = NotePtr;
            ExecuteSearch(options);
        } else {
            if (!Several) {
                QString name;
                if (BibleFil::BibleCtl)
                    name = BibleFil::BibleCtl->Title(NoteType, NotePtr);
                Msgs::ErrMsgRtn(Msgs::ErrorVersesNotFoundInSearch,
                                query + QStringLiteral(" (") + name + u')');
            }
            result = false;
        }
    }
    CmdOK->setEnabled(true);
    KeyRtns::KeyPush(DLText->currentText(), ksSearch);
    return result;
}

// Shows KyvTypes::SearchVerseList for SearchNoteType and SearchNotePtr, which DoSearch must have
// set before. The hits go into a new window or replace the content of one that FindChild returns.
void TSearch::ExecuteSearch(TDataBaseOptions Options)
{
    // Without a new window the hits go into a results window over a Bible
    // (in the four-pane layout also a cross-reference window); what it
    // showed stays in its history.
    TMdiChild *child = nullptr;
    const bool newWindow = MdiForm && MdiForm->NewWindowFlg;
    const bool fourPane = MdiForm && MdiForm->MdiWinState == wsKyvStyle;
    // FindChild is not asked when a new window is wanted; child is then null, and this branch does
    // not use it.
    if (newWindow || !MdiCTL::FindChild(ctSCH, fourPane ? ctXRF : ctSCH, {VSN}, child, true)) {
        MdiCTL::TB_Srch(MdiForm ? MdiForm->WindowObject() : nullptr, SearchNoteType, SearchNotePtr, Options,
                        ShowAlternateVersions->isChecked());
        // The window that shows the hits is where the user looks next.
        if (TMdiChild *results = MdiCTL::GetActiveChild(); results && results->FormId == ctSCH)
            ModalForms::BringForward(results->Frame());
        return;
    }
    const bool bible = SearchNoteType == VSN;
    // Must come before the fields are overwritten, or the window's history would receive the new
    // search in place of what it showed.
    DispNote::DispNote_PushItem(child);
    child->FormId = ctSCH;
    child->Options = Options;
    child->NoteType = SearchNoteType;
    child->NotePtr = SearchNotePtr;
    // The window needs a Bible to show verses from: the searched one, or the current Bible when
    // the hits come from another type of module. Alternate versions are passed on only for a
    // Bible.
    child->SetVersionId(bible ? SearchNotePtr : KyvTypes::CurrentBibleVersion);
    child->AltVersionID = bible && ShowAlternateVersions->isChecked() ? KyvTypes::AlternateVersions : TAltVersion();
    child->VerseList = KyvTypes::SearchVerseList;
    child->SearchPtr = 1;
    // New hits start at the first one, which the window shows at its top;
    // the hit number of the search shown before would name another verse.
    child->IndexPtr = 1;
    DispSrch::DispSrch_FormInit(child);
    // The window's type and verse list are tested again because DispSrch_FormInit has had the
    // window in between. value(0) gives 0 for an empty list, so element IndexPtr is read only when
    // there are hits.
    if (child->FormId == ctSCH && child->VerseList.value(0) > 0)
        child->SetNoteNmbr(child->VerseList[child->IndexPtr]);
    if (QWidget *frame = child->Frame()) {
        frame->raise();
        frame->activateWindow();
        // The search form is still up: the results take the keyboard once it closes.
        ModalForms::BringForward(frame);
    }
}

} // namespace SearchForm
