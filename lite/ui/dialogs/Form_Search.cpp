/*
 * Runs the search dialog: the user types a search with operator buttons, picks a module and
 * narrows the verse range on a second tab. ShowSearch obtains the form, fills it from the saved
 * user settings and shows it; Search writes the settings back and closes with result 1, while Exit
 * closes with 2. The module, the two verse bounds and the range text depend on one another, so a
 * change of module type or a picked bound passes through FormatSearchRange, which clamps the
 * bounds and rewrites the text. The loading_ flag is raised while code fills the combo boxes, so
 * that their change signals are not taken for user input. Picking a bound opens the passage picker
 * over this dialog and returns through a shared result.
 */
#include "lite/ui/dialogs/Form_Search.h"

#include "lite/data/core/Common.h"
#include "lite/data/core/DbConfiguration.h"
#include "lite/data/core/Global.h"
#include "lite/data/core/SysMessages.h"
#include "lite/data/db/DBVersionText.h"
#include "lite/data/db/DataBase.h"
#include "lite/ui/dialogs/Form_Passage.h"
#include "lite/ui/user/History.h"
#include "lite/ui/user/User.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

// Message "_FormSearch" and the two range messages.
constexpr int kSearchMessage = 19;
constexpr int kRangeNamesMessage = 3;
// The names and the ranges run in parallel: line n of the first message is the caption of line n
// here. A line added to one message needs its partner at the same place in the other.
constexpr int kRangesMessage = 4;

// Each row gives a control's name, left, top, width and height at the design size of 420 by 645,
// with positions counted from the parent control. ActionPanel, for instance, starts at 595 and is
// 50 high, which ends at 645. The names are the ones the constructor gives to MakeControl, so the
// two lists have to stay in step.
FM::TRescaleTable SearchTable()
{
    static const FM::TRescaleTable table = [] {
        FM::TRescaleTable t = {{"FormSearch", 0, 0, 420, 645},
                               {"BasePanel", 0, 0, 420, 645},
                               {"TabControl", 0, 0, 420, 595},
                               {"TabSearch", 0, 0, 210, 30},
                               {"PanelSearchParmeters", 0, 0, 420, 565},
                               {"SearchTextLab", 10, 10, 400, 30},
                               {"SearchText", 10, 50, 400, 30},
                               {"SearchOperatorLab", 10, 90, 400, 30},
                               {"CmdAnd", 10, 130, 100, 30},
                               {"CmdOr", 160, 130, 100, 30},
                               {"CmdNot", 310, 130, 100, 30},
                               {"CmdProximity", 10, 180, 100, 30},
                               {"CmdWildWord", 160, 180, 100, 30},
                               {"CmdWildCharacter", 310, 180, 100, 30},
                               {"CmdAnyWords", 160, 230, 100, 30},
                               {"CmdSearchWordPhrase", 130, 280, 160, 30},
                               {"SearchModuleLab", 10, 340, 400, 30},
                               {"SearchModule", 130, 380, 160, 30},
                               {"SearchRangeCopyLab", 10, 440, 400, 30},
                               {"SearchRangeCopy", 130, 480, 160, 30},
                               {"TabRange", 210, 0, 210, 30},
                               {"PanelSearchlRange", 0, 0, 420, 565},
                               {"SearchRangeLab", 10, 10, 400, 30},
                               {"SearchRange", 10, 50, 400, 30},
                               {"SearchRanges", 10, 130, 400, 300},
                               {"ActionPanel", 0, 595, 420, 50},
                               {"CmdSearch", 200, 10, 100, 30},
                               {"CmdExit", 310, 10, 100, 30}};
        return t;
    }();
    return table;
}

// Answers null for an empty abbreviation or when there is no catalogue, so callers must be ready
// for null.
TDataBase *SearchDatabaseOf(const QString &moduleAbr)
{
    DbConfiguration::TDBConfiguration *catalogue = DbConfiguration::Current();
    return catalogue && !moduleAbr.isEmpty() ? catalogue->GetDatabaseForModule(moduleAbr, false) : nullptr;
}

// The text before the first "-" and the text after it, each trimmed.
void SplitRange(const QString &text, QString &first, QString &last)
{
    // Only the first dash splits: "120 - 340" gives "120" and "340". Without a dash the whole text
    // is the first bound and the second is empty.
    const qsizetype dash = text.indexOf(u'-');
    first = (dash < 0 ? text : text.left(dash)).trimmed();
    last = dash < 0 ? QString() : text.mid(dash + 1).trimmed();
}

// A bound as text: a passage in a Bible, the verse number in other modules,
// whose verses have no book and chapter names.
QString BoundText(const TDataBase &database, int verse)
{
    if (database.Version.ModuleCode() != 0)
        return QString::number(verse);
    return database.VerseNumberToPassage(verse, TDataBase::pfVersionAbbreviation, false).trimmed();
}

// The reverse of BoundText. Outside a Bible the whole text must be a number: "12" gives 12, while
// "12a" or an empty text gives -1. Callers take only results above zero as a bound.
int BoundVerse(const TDataBase &database, const QString &text)
{
    if (database.Version.ModuleCode() == 0)
        return database.PassageToVerseNumber(text);
    bool ok = false;
    const int verse = text.toInt(&ok);
    return ok ? verse : -1;
}

} // namespace

// Builds the controls, connects them, then fills them. The captions come before anything that asks
// for the phrase mode, since that mode is read from a caption, and the rescale comes last because
// the form must first have taken the size of the main window.
TFormSearch::TFormSearch(QWidget *owner) : TModalDialog(owner)
{
    Global::TRoutine trace("Form_Search.FormCreate");
    hide();
    setObjectName(QStringLiteral("FormSearch"));
    setAutoFillBackground(true);
    using Forms_Modal::MakeControl;
    BasePanel = MakeControl<QWidget>(this, "BasePanel");
    TabControl = MakeControl<QWidget>(BasePanel, "TabControl");
    TabSearch = MakeControl<QPushButton>(TabControl, "TabSearch");
    TabRange = MakeControl<QPushButton>(TabControl, "TabRange");
    PanelSearchParmeters = MakeControl<QWidget>(TabControl, "PanelSearchParmeters");
    PanelSearchlRange = MakeControl<QWidget>(TabControl, "PanelSearchlRange");
    QWidget *p = PanelSearchParmeters;
    SearchTextLab = MakeControl<QLabel>(p, "SearchTextLab");
    SearchText = MakeControl<QComboBox>(p, "SearchText");
    SearchText->setEditable(true);
    // Enter in an editable combo box would otherwise add the typed text to the list; the entries
    // come only from the saved settings.
    SearchText->setInsertPolicy(QComboBox::NoInsert);
    // The history stays in the drop-down: completing inline from it would
    // turn what was typed into a longer entry of the history on Enter.
    SearchText->setCompleter(nullptr);
    SearchOperatorLab = MakeControl<QLabel>(p, "SearchOperatorLab");
    CmdAnd = MakeControl<QPushButton>(p, "CmdAnd");
    CmdOr = MakeControl<QPushButton>(p, "CmdOr");
    CmdNot = MakeControl<QPushButton>(p, "CmdNot");
    CmdProximity = MakeControl<QPushButton>(p, "CmdProximity");
    CmdWildWord = MakeControl<QPushButton>(p, "CmdWildWord");
    CmdWildCharacter = MakeControl<QPushButton>(p, "CmdWildCharacter");
    CmdAnyWords = MakeControl<QPushButton>(p, "CmdAnyWords");
    CmdSearchWordPhrase = MakeControl<QPushButton>(p, "CmdSearchWordPhrase");
    SearchModuleLab = MakeControl<QLabel>(p, "SearchModuleLab");
    SearchModule = MakeControl<QComboBox>(p, "SearchModule");
    SearchRangeCopyLab = MakeControl<QLabel>(p, "SearchRangeCopyLab");
    SearchRangeCopy = MakeControl<QPushButton>(p, "SearchRangeCopy");
    SearchRangeLab = MakeControl<QLabel>(PanelSearchlRange, "SearchRangeLab");
    SearchRange = MakeControl<QComboBox>(PanelSearchlRange, "SearchRange");
    SearchRange->setEditable(true);
    SearchRange->setInsertPolicy(QComboBox::NoInsert);
    SearchRange->setCompleter(nullptr);
    SearchRanges = MakeControl<QListWidget>(PanelSearchlRange, "SearchRanges");
    ActionPanel = MakeControl<QWidget>(BasePanel, "ActionPanel");
    CmdSearch = MakeControl<QPushButton>(ActionPanel, "CmdSearch");
    CmdExit = MakeControl<QPushButton>(ActionPanel, "CmdExit");
    CmdExit->setText(Forms_Modal::ButtonCaption(2));
    for (QPushButton *tab : {TabSearch, TabRange}) {
        tab->setCheckable(true);
        // Auto-exclusive buttons under one parent act as a group: checking one unchecks the other,
        // and a click on the checked one leaves it checked.
        tab->setAutoExclusive(true);
    }

    connect(TabSearch, &QPushButton::clicked, this, [this] { SetTab(0); });
    connect(TabRange, &QPushButton::clicked, this, [this] { SetTab(1); });
    connect(CmdSearch, &QPushButton::clicked, this, [this] { CmdSearchClick(); });
    connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExitClick(); });
    connect(CmdAnd, &QPushButton::clicked, this, [this] { CmdAndClick(); });
    connect(CmdOr, &QPushButton::clicked, this, [this] { CmdOrClick(); });
    connect(CmdNot, &QPushButton::clicked, this, [this] { CmdNotClick(); });
    connect(CmdProximity, &QPushButton::clicked, this, [this] { CmdProximityClick(); });
    connect(CmdWildWord, &QPushButton::clicked, this, [this] { CmdWildWordClick(); });
    connect(CmdWildCharacter, &QPushButton::clicked, this, [this] { CmdWildCharacterClick(); });
    connect(CmdAnyWords, &QPushButton::clicked, this, [this] { CmdAnyWordsClick(); });
    connect(CmdSearchWordPhrase, &QPushButton::clicked, this, [this] { CmdSearchWordPhraseClick(); });
    connect(SearchRangeCopy, &QPushButton::clicked, this, [this] { SetTab(1); });
    connect(SearchModule, &QComboBox::currentIndexChanged, this, [this] { SearchModuleChange(); });
    connect(SearchRange, &QComboBox::editTextChanged, this, [this] { SearchRangeChange(); });
    // itemClicked also comes when the row clicked is already the current one, so the same range
    // can be chosen twice in a row.
    connect(SearchRanges, &QListWidget::itemClicked, this, [this] { SearchRangesChange(); });

    TUser &user = User::Settings();
    _SearchModuleAbr = user.FDefaultVersion;
    SearchDatabase = SearchDatabaseOf(_SearchModuleAbr);
    FormInitializeText(true);
    FormLoadSearchModules(DBVersionText::ntVSN);
    SetTab(0);
    SearchRange->setEnabled(true);
    Forms_Modal::FormCoverMainWindow(this);
    FormRescale();
}

// The pages are shifted relative to where RescaleDialog has just put them, so the shift must
// follow it, once per call. At design scale a page moves from 0 to 30, and its height of 565 then
// ends at 595, the bottom of TabControl.
void TFormSearch::FormRescale()
{
    Forms_Modal::RescaleDialog(this, BasePanel, SearchTable(), ScaleWidth, ScaleHeight);
    // The two pages lie under the tab headers, which the table places at the top.
    for (QWidget *panel : {PanelSearchParmeters, PanelSearchlRange})
        panel->move(panel->x(), panel->y() + TabSearch->height());
}

void TFormSearch::FormResize()
{
    Forms_Modal::FormCoverMainWindow(this);
    if (FM::FMFormResize(this, ResizeInfo)) {
        FormRescale();
        FM::SetFormDefaults(this, ResizeInfo);
    }
}

// Sets every caption from one message, addressed by line number, so the order of its lines is
// fixed. QStringList::value gives an empty string for a line that is not there, so a short message
// leaves blank captions instead of failing.
void TFormSearch::FormInitializeText(bool phrase)
{
    const QStringList lines = SysMessages::GetMessage(kSearchMessage);
    setWindowTitle(lines.value(0));
    TabSearch->setText(lines.value(1));
    TabRange->setText(lines.value(2));
    CmdSearch->setText(lines.value(3));
    SearchTextLab->setText(lines.value(4));
    SearchOperatorLab->setText(lines.value(5));
    // "&&" shows one "&" on a button.
    CmdAnd->setText(QStringLiteral("&& ") + lines.value(6));
    CmdOr->setText(QStringLiteral("| ") + lines.value(7));
    CmdNot->setText(QStringLiteral("~ ") + lines.value(8));
    CmdProximity->setText(QStringLiteral("@ ") + lines.value(9));
    CmdWildWord->setText(QStringLiteral("* ") + lines.value(10));
    CmdWildCharacter->setText(QStringLiteral("? ") + lines.value(11));
    CmdAnyWords->setText(QStringLiteral("... ") + lines.value(12));
    // The two operators this reader reads otherwise than Valdrune.
    CmdNot->setToolTip(QStringLiteral(
        "\"love ~ hate\": the verses with \"love\" and without \"hate\". Words must stand before \"~\": a search "
        "that begins with it finds nothing here, while Valdrune finds every verse without the words after it."));
    CmdProximity->setToolTip(QStringLiteral(
        "\"love @3 God\": \"love\" and \"God\" within 3 verses of each other. A span below 1 (\"@0\", \"@-3\") "
        "or letters after \"@\" (\"@x\") read as \"&\" here; Valdrune refuses \"@-3\" and reads \"@x\" as a span "
        "of one verse before the word \"x\"."));
    SearchRangeLab->setText(lines.value(13));
    SearchRangeCopyLab->setText(lines.value(13));
    SearchModuleLab->setText(lines.value(14));
    SearchPhraseButtonText = lines.value(15);
    SearchWordButtonText = lines.value(16);
    CmdSearchWordPhrase->setText(phrase ? SearchPhraseButtonText : SearchWordButtonText);
    LowerRangeCaption = lines.value(19);
    UpperRangeCaption = lines.value(20);
    Ranges = SysMessages::GetMessage(kRangesMessage);
    // Rows 0 and 1 open the picker for the lower and upper bound, and the named ranges start at
    // row 2. SearchRangesChange relies on this offset of two.
    SearchRanges->clear();
    SearchRanges->addItem(lines.value(17));
    SearchRanges->addItem(lines.value(18));
    SearchRanges->addItems(SysMessages::GetMessage(kRangeNamesMessage));
}

// A note type of 15 lets every module through; any other value takes only the modules of that
// type. Configuration and ModulesExternal are read with the same index and so must keep the same
// order.
void TFormSearch::FormLoadSearchModules(int noteType)
{
    // Adding the first item to an empty combo box selects it and sends a change signal; without
    // the flag SearchModuleChange would switch the database in the middle of filling.
    loading_ = true;
    SearchModule->clear();
    const TUser &user = User::Settings();
    if (DbConfiguration::TDBConfiguration *catalogue = DbConfiguration::Current()) {
        for (qsizetype i = 0; i < catalogue->Configuration.size(); ++i) {
            if (noteType != 15 && catalogue->Configuration.at(i).ModuleNoteType != noteType)
                continue;
            const QString abr = catalogue->ModulesExternal.value(i);
            SearchModule->addItem(abr);
            // Each match moves the selection, so if both defaults are in the list, the one that
            // comes later stays selected.
            if (Common::CompareModuleAbr(abr, user.FDefaultVersion) == 0 ||
                Common::CompareModuleAbr(abr, user.FDefaultCommentary) == 0)
                SearchModule->setCurrentIndex(SearchModule->count() - 1);
        }
    }
    SearchModule->setEnabled(true);
    loading_ = false;
}

// Prepares the dialog for one showing, and has to run before ShowModalForm. A module given by the
// caller wins over the saved one; if the module has no database, the one already held stays.
void TFormSearch::FormSearchExecute(const QString &moduleAbr, const QString &searchText)
{
    Global::TRoutine trace("Form_Search.FormSearchExecute");
    History::PushCurrentState(14);
    bool phrase = false;
    // These values go into FormSearchLoad by reference. FormatSearchRange later cuts the upper one
    // down to the size of the module.
    int lower = 1, upper = 31102;
    QStringList rangeItems, textItems;
    QString module;
    User::Settings().FormSearchLoad(phrase, lower, upper, rangeItems, textItems, module);
    if (!moduleAbr.isEmpty())
        module = moduleAbr;
    CmdSearchWordPhrase->setText(phrase ? SearchPhraseButtonText : SearchWordButtonText);
    // Clearing and refilling SearchRange changes its edit text; unguarded, the first history entry
    // would be read as the new bounds.
    loading_ = true;
    SearchText->clear();
    SearchText->addItems(textItems);
    SearchRange->clear();
    SearchRange->addItems(rangeItems);
    loading_ = false;
    // The switch is made without a reset because the saved bounds follow. They are set after it so
    // that they are clamped against the new module's total, not the old one's.
    if (TDataBase *database = SearchDatabaseOf(module))
        SetSearchDatabase(database, false);
    LowerVerseRange = lower;
    UpperVerseRange = upper;
    FormatSearchRange();
    // Set after the history was added, since filling an empty combo box puts its first entry into
    // the edit field.
    SearchText->setEditText(searchText);
    if (SearchDatabase)
        _SearchModuleAbr = SearchDatabase->FDBModuleAbr;
    FM::SetFormDefaults(this, ResizeInfo);
    // The caret goes into the search field once the dialog shows.
    QTimer::singleShot(10, this, [this] {
        // With everything selected, the first typed character replaces the given text. The timer
        // has the form as its context, so the call is dropped if the form is destroyed first.
        SearchText->lineEdit()->selectAll();
        SearchText->setFocus();
    });
}

// Brings the bounds into order and shows them on both tabs. It needs a database, for the total and
// for the passage names, and does nothing without one.
void TFormSearch::FormatSearchRange()
{
    if (!SearchDatabase)
        return;
    // Both bounds stay inside the module: an upper bound raised to a lower
    // one past the module's end would name verses it does not have.
    const int total = std::max(1, SearchDatabase->Version.TotalVerses());
    // The lower bound takes precedence: in a module of 31102 verses, 500 and 200 become 500 and
    // 500. In a module of 100 verses, 120 and 150 both become 100. The total is taken as at least
    // 1, because std::clamp needs a high limit that is not below the low one.
    LowerVerseRange = std::clamp(LowerVerseRange, 1, total);
    UpperVerseRange = std::min(std::max(std::min(UpperVerseRange, total), LowerVerseRange), total);
    LowerVerseRange = std::min(LowerVerseRange, UpperVerseRange);
    const QString text = BoundText(*SearchDatabase, LowerVerseRange) + QStringLiteral(" - ") +
                         BoundText(*SearchDatabase, UpperVerseRange);
    // The bounds are the source and the text is their display; the flag stops SearchRangeChange
    // from parsing the text back into the bounds.
    loading_ = true;
    SearchRange->setEditText(text);
    loading_ = false;
    SearchRangeCopy->setText(text);
}

// A null database or the present one changes nothing. With reset the range returns to the whole
// module when the module type changes; without it the caller has to set the bounds and call
// FormatSearchRange itself.
void TFormSearch::SetSearchDatabase(TDataBase *database, bool reset)
{
    if (!database || database == SearchDatabase)
        return;
    // Selecting the new entry sends the signal that leads to SearchModuleChange, which would call
    // back into this method while SearchDatabase still holds the old module.
    loading_ = true;
    FM::SetTextForComboBox(SearchModule, database->FDBModuleAbr);
    loading_ = false;
    // Between modules of one type the verse bounds keep their meaning, so the range survives, for
    // example, a change from one Bible to another. Across types a verse number means something
    // else, and the steps below apply.
    if (SearchDatabase && SearchDatabase->Version.ModuleCode() == database->Version.ModuleCode()) {
        SearchDatabase = database;
        return;
    }
    // Named ranges and picked bounds are Bible passages.
    SearchRanges->setEnabled(database->Version.ModuleCode() == 0);
    // Must be set before FormatSearchRange, which takes the total and the form of the text from
    // SearchDatabase.
    SearchDatabase = database;
    if (reset) {
        LowerVerseRange = 1;
        UpperVerseRange = 31102;
        FormatSearchRange();
    }
}

void TFormSearch::SearchModuleChange()
{
    if (loading_ || !SearchModule->isEnabled())
        return;
    SetSearchDatabase(SearchDatabaseOf(SearchModule->currentText()), true);
}

// Runs at every keystroke, and each half that can be read counts at once: on the way to "120 -
// 340" in a module without passages, the upper bound is 3, then 34, then 340. The text is not
// reformatted here, as that would overwrite the field under the caret.
void TFormSearch::SearchRangeChange()
{
    if (loading_ || !SearchRange->isEnabled() || !SearchDatabase)
        return;
    QString first, last;
    SplitRange(SearchRange->currentText(), first, last);
    // A bound that does not read as a passage (yet: the user is typing) is left as it was.
    const int lower = BoundVerse(*SearchDatabase, first);
    const int upper = BoundVerse(*SearchDatabase, last);
    if (lower > 0)
        LowerVerseRange = lower;
    if (upper > 0)
        UpperVerseRange = upper;
}

void TFormSearch::SearchRangesChange()
{
    if (!SearchRanges->isEnabled())
        return;
    // Reading the row also resets it, so the list keeps no lasting choice; the result shows in the
    // range text.
    const int index = FM::FMReadAndResetItemIndex(SearchRanges);
    if (index == 0 || index == 1)
        OpenPicker(index == 0);
    else if (index >= 2)
        SetSearchRange(index - 2);
}

// Applies line index of the ranges message. Both bounds are worked out before either is stored, so
// a name the module cannot resolve leaves the old range whole.
void TFormSearch::SetSearchRange(int index)
{
    if (!SearchDatabase || index < 0 || index >= Ranges.size())
        return;
    QString first, last;
    SplitRange(Ranges.at(index), first, last);
    const int lower = SearchDatabase->PassageToVerseNumber(first);
    // Only the book is taken from the end text; the upper bound is the last verse of that book's
    // last chapter in this module. A range ending in John thus reaches John 21:25 where the module
    // numbers it so, whatever chapter the text gives.
    const int book = SearchDatabase->GetBookId(Common::Token(last, 1));
    if (lower <= 0 || book < 0)
        return;
    const int chapter = SearchDatabase->LastChapterInBook(book);
    const int upper =
        SearchDatabase->BookChapterVerseToVerseNumber(book, chapter, SearchDatabase->LastVerseInChapter(book, chapter), false);
    if (upper <= 0)
        return;
    LowerVerseRange = lower;
    UpperVerseRange = upper;
    FormatSearchRange();
}

// Opens the picker on the present bound. Its steps depend on their order: create the form, check
// it is in use, prepare it, preset it, and only then show it; a failed check or preset leaves the
// range as it was.
void TFormSearch::OpenPicker(bool lower)
{
    const TModalForm id = lower ? mfFormPassageSearchLower : mfFormPassageSearchUpper;
    auto *picker = static_cast<TFormPassage *>(Forms_Modal::CreateModalForm(id));
    if (!Forms_Modal::IsFormInUse(picker))
        return;
    Form_Passage::CreateFormInit(picker, id, DBVersionText::ntVSN, false);
    const QString module = SearchDatabase ? SearchDatabase->FDBModuleAbr : QString();
    if (!Form_Passage::FormPassageExecute(picker, lower ? ftSearchLow : ftSearchHigh,
                                          lower ? LowerRangeCaption : UpperRangeCaption, lower, module,
                                          lower ? LowerVerseRange : UpperVerseRange))
        return;
    // The search dialog stays under the picker: leaving the picker with Exit
    // comes back to it with everything typed so far.
    Forms_Modal::ShowModalForm(id, picker, [this, lower] {
        // PassageResult is one global shared by all uses of the picker, so it is read here, when
        // the picker has finished, and used at once.
        const TPassageResult &result = Form_Passage::PassageResult;
        if (lower)
            ProcessSetLowerRange(result.Database, result.VerseNumber);
        else
            ProcessSetUpperRange(result.Database, result.VerseNumber);
        SearchRanges->clearSelection();
        Forms_Modal::FormShow(this);
    });
}

// The database goes first, because a change of module type resets both bounds and would wipe out a
// verse stored before it. A verse of zero or less, or one equal to the present bound, needs no
// further step: the text shown already fits.
void TFormSearch::ProcessSetLowerRange(TDataBase *database, int verse)
{
    SetSearchDatabase(database, true);
    if (verse > 0 && verse != LowerVerseRange) {
        LowerVerseRange = verse;
        FormatSearchRange();
    }
}

// Works like the lower bound, but a verse below the lower bound does not stay: with a lower bound
// of 500, a picked 200 is raised to 500 by FormatSearchRange.
void TFormSearch::ProcessSetUpperRange(TDataBase *database, int verse)
{
    SetSearchDatabase(database, true);
    if (verse > 0 && verse != UpperVerseRange) {
        UpperVerseRange = verse;
        FormatSearchRange();
    }
}

// With separate set, the text becomes a word of its own: "love" and "..." give "love ... ".
// Without it the text joins the last word, as "lov" and "*" do. An empty field takes the text as
// it is, with no space added.
void TFormSearch::AddToSearchText(const QString &text, bool separate)
{
    QString current = SearchText->currentText();
    if (current.isEmpty()) {
        current = text;
    } else {
        if (separate && !current.endsWith(u' '))
            current += u' ';
        current += text + u' ';
    }
    SearchText->setEditText(current);
    // Puts the caret behind the new text, and the focus returns from the button to the field, so
    // typing can go on directly.
    SearchText->lineEdit()->setCursorPosition(int(current.size()));
    SearchText->setFocus();
}

void TFormSearch::CmdWildWordClick()
{
    // In a phrase "*" is a word of its own (any one word); in word mode it ends the word being typed.
    if (PhraseMode())
        AddToSearchText(QStringLiteral("*"), true);
    else
        AddToSearchText(QStringLiteral("* "), false);
}

void TFormSearch::CmdAnyWordsClick()
{
    AddToSearchText(QStringLiteral("..."), true);
    // Phrase mode is forced whatever was set before, so a later click on the "*" button also adds
    // a separate word.
    CmdSearchWordPhrase->setText(SearchPhraseButtonText);
}

void TFormSearch::CmdSearchWordPhraseClick()
{
    CmdSearchWordPhrase->setText(PhraseMode() ? SearchWordButtonText : SearchPhraseButtonText);
}

// The button caption is the only store of the mode. The two captions must therefore differ; if
// they were equal, the dialog would stay in phrase mode for good.
bool TFormSearch::PhraseMode() const { return CmdSearchWordPhrase->text() == SearchPhraseButtonText; }

void TFormSearch::SetTab(int index)
{
    // Any index other than 1 means the search tab, so exactly one page is visible after each call.
    tab_ = index == 1 ? 1 : 0;
    TabSearch->setChecked(tab_ == 0);
    TabRange->setChecked(tab_ == 1);
    PanelSearchParmeters->setVisible(tab_ == 0);
    PanelSearchlRange->setVisible(tab_ == 1);
}

// Blank text or a missing database counts as leaving the dialog, so no empty search is saved.
// Otherwise the settings are written before the form is closed, while its fields can still be
// read; the next FormSearchExecute loads them again.
void TFormSearch::CmdSearchClick()
{
    const QString text = SearchText->currentText();
    if (text.trimmed().isEmpty() || !SearchDatabase) {
        CmdExitClick();
        return;
    }
    User::Settings().FormSearchSave(PhraseMode(), LowerVerseRange, UpperVerseRange, SearchRange->currentText(), text,
                                    SearchDatabase->FDBModuleAbr);
    Forms_Modal::DestroyModalForm(mfFormSearch, 1);
}

// Nothing is saved here. With SearchDatabase null, the methods that work on the range return early
// until a database is set again.
void TFormSearch::CmdExitClick()
{
    SearchDatabase = nullptr;
    _SearchModuleAbr.clear();
    Forms_Modal::DestroyModalForm(mfFormSearch, 2);
}

void TFormSearch::keyPressEvent(QKeyEvent *event)
{
    if (!Forms_Modal::DialogKeyPress(event, CmdSearch, CmdExit))
        TModalDialog::keyPressEvent(event);
}

namespace Form_Search {

// Returns false if the form cannot be used; the completion is then dropped without being called.
// True means only that the dialog was shown, and its outcome reaches the caller through the
// completion.
bool ShowSearch(const QString &moduleAbr, const QString &searchText, Forms_Modal::TModalCallback completion)
{
    auto *form = static_cast<TFormSearch *>(Forms_Modal::CreateModalForm(mfFormSearch));
    if (!Forms_Modal::IsFormInUse(form))
        return false;
    form->FormSearchExecute(moduleAbr, searchText);
    Forms_Modal::ShowModalForm(mfFormSearch, form, std::move(completion));
    return true;
}

} // namespace Form_Search
