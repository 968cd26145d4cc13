/*
 * Runs the dialog in which a user creates a module of their own or changes, renames and re-indexes
 * an existing one. The constructor builds the pages and connects the signals, then FormCreate
 * fills the lists and picks the starting type. NoteControl holds the settings of the module being
 * worked on: picking a type or a name updates it through SetItemIndex or a loaded control file,
 * and the OK button merges the controls into a copy of it and passes that to BldNotes. Many
 * setters fire the same signals as the user does, so the order of calls and the signal blockers
 * matter.
 */
#include "notes/ui/CreateNotes.h"

#include "core/CommonNoteSets.h"
#include "core/HelpIds.h"
#include "core/KyvTypes.h"
#include "core/MainForm.h"
#include "core/MsgIds.h"
#include "core/ui/VCL_FM.h"
#include "core/Msgs.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "notes/BldNotes.h"
#include "platform/StringList.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/poprtnsMenus.h"

#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// Parallel to RadixButtons: the value at index i belongs to button i, so 250 is button 0 and 50,
// the default, is button 1. SetItemIndex relies on 250 being first.
const int CreateRadixValues[6] = {250, 50, 25, 12, 5, 4};

// The row number is the stored value: CmdOKClick casts the row to TLanguageCode and FillFromRecord
// casts it back. The order must therefore match that enumeration; inserting a name in the middle
// would change the language shown for existing modules.
const char *const CreateLanguageNames[23] = {"English", "Dutch",   "German",   "French", "Italian", "Spanish",
                                       "Portuguese", "Russian", "Special", "Ukraine", "Romanian", "Afrikaans",
                                       "Danish",  "Swedish", "Polish",  "KYVGreek", "Greek", "Hebrew",
                                       "Arabic",  "Thai",    "Chinese", "Japanese", "Korean"};

// The member pointer selects which caption to read, so one helper serves several buttons. The
// fallback covers both a missing main form and an empty caption.
QString CreateCaptionOf(const QString TMainForm::*Field, const char *Fallback)
{
    const QString text = MdiForm ? MdiForm->*Field : QString();
    return text.isEmpty() ? QString::fromLatin1(Fallback) : text;
}

// Gets the abbreviation back out of a row built by LoadAssociatedModuleVersions: "ABC - Some
// Title" gives "ABC". Leading spaces are skipped, not taken as an empty first word.
QString FirstWordOf(const QString &text) { return text.section(u' ', 0, 0, QString::SectionSkipEmpty); }

QLabel *AddLabel(QWidget *parent, const QString &text, const QRect &at)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(at);
    return label;
}

QCheckBox *AddCheck(QWidget *parent, const char *name, const QString &text, const QRect &at)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(at);
    return box;
}

// NoInsert keeps a typed name out of the drop-down list when Enter is pressed; the list holds just
// what the code put there.
QComboBox *AddNameBox(QWidget *parent, const char *name, const QRect &at)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setGeometry(at);
    return box;
}

} // namespace

// The signals are connected before FormCreate runs, so the handlers are already live while the
// lists are being filled. Positions are absolute and fit the fixed size of 600 by 432: the tabs
// end at y 388 and the buttons take y 396 to 424.
TCreateNotes::TCreateNotes(QWidget *parent) : VB::TVBDialog(parent)
{
    setObjectName(QStringLiteral("CreateNotes"));
    const QStringList t = Msgs::FormMessageLines(Msgs::FormCreateUserMaterial);
    // QStringList::value gives an empty string for an index past the end, so a short message list
    // ends in the English fallback just as a blank line does.
    const auto text = [&t](int i, const char *fallback) {
        const QString s = t.value(i);
        return s.isEmpty() ? QString::fromLatin1(fallback) : s;
    };
    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    Pages->setGeometry(8, 8, 584, 380);
    // Created without a parent because addTab hands them over to Pages, which then owns them.
    auto *basic = new QWidget, *advanced = new QWidget, *utilities = new QWidget, *bible = new QWidget,
         *description = new QWidget;
    Pages->addTab(basic, text(1, "Basic Options"));
    Pages->addTab(advanced, text(2, "Advanced Options"));
    Pages->addTab(utilities, text(3, "Utilities"));
    Pages->addTab(bible, text(4, "Bible Text Options"));
    Pages->addTab(description, text(5, "Module Description"));

    // Basic options.
    AddLabel(basic, text(6, "Name:"), QRect(8, 8, 180, 20));
    NoteName = AddNameBox(basic, "NoteName", QRect(8, 28, 180, 26));
    AddLabel(basic, text(7, "Type:"), QRect(8, 60, 180, 20));
    NoteTypes = new QListWidget(basic);
    NoteTypes->setObjectName(QStringLiteral("NoteTypes"));
    NoteTypes->setGeometry(8, 80, 180, 260);
    AddLabel(basic, text(8, "Language:"), QRect(196, 8, 150, 20));
    Language = new QListWidget(basic);
    Language->setObjectName(QStringLiteral("Language"));
    Language->setGeometry(196, 28, 150, 150);
    AddLabel(basic, text(9, "Associated Bible:"), QRect(354, 8, 216, 20));
    AssociatedBible = new QListWidget(basic);
    AssociatedBible->setObjectName(QStringLiteral("AssociatedBible"));
    AssociatedBible->setGeometry(354, 28, 216, 150);
    RadixGroup = new QGroupBox(text(10, "Radix"), basic);
    RadixGroup->setObjectName(QStringLiteral("RadixGroup"));
    RadixGroup->setGeometry(196, 186, 374, 52);
    for (int i = 0; i < 6; ++i) {
        auto *button = new QRadioButton(text(11 + i, QByteArray::number(CreateRadixValues[i]).constData()), RadixGroup);
        button->setObjectName(QStringLiteral("Radix%1").arg(CreateRadixValues[i]));
        button->setGeometry(10 + i * 60, 22, 58, 22);
        RadixButtons << button;
    }
    PathLab = AddLabel(basic, QStringLiteral("Folder:"), QRect(196, 246, 374, 20));
    Path = new QLineEdit(basic);
    Path->setObjectName(QStringLiteral("Path"));
    Path->setGeometry(196, 266, 374, 26);
    NoteDosAsciiType = AddCheck(basic, "NoteDosAsciiType", text(17, "Note DOS ASCII Type"), QRect(196, 300, 374, 22));
    NoteDosAsciiType->hide();

    // Advanced options.
    CaseSensitive = AddCheck(advanced, "CaseSensitive", QStringLiteral("Case Sensitive"), QRect(8, 8, 300, 22));
    SmartScrolling = AddCheck(advanced, "SmartScrolling", QStringLiteral("Smart Note Scrolling"), QRect(8, 32, 300, 22));
    UseModuleFont = AddCheck(advanced, "UseModuleFont", QStringLiteral("Use Module Font"), QRect(8, 56, 300, 22));
    AddLabel(advanced, QStringLiteral("Note index:"), QRect(8, 90, 100, 24))->setObjectName(QStringLiteral("NoteIndexLab"));
    NoteIndex = new QLineEdit(advanced);
    NoteIndex->setObjectName(QStringLiteral("NoteIndex"));
    NoteIndex->setGeometry(110, 90, 80, 24);
    // Hidden, yet still in use: SetItemIndex writes the record's index into it and CmdOKClick
    // reads it back.
    NoteIndex->hide();
    // The character sets of the fonts; kept hidden, as the record holds none.
    FontCharSet = new QComboBox(advanced);
    FontCharSet->setObjectName(QStringLiteral("FontCharSet"));
    FontCharSet->setGeometry(200, 90, 200, 24);
    for (const char *charset : {"ANSI", "Default", "Symbol", "Mac", "Shift JIS", "Hangeul", "Johab", "GB2312",
                                "Chinese Big5", "Greek", "Turkish", "Vietnamese", "Hebrew", "Arabic", "Baltic",
                                "Russian", "Thai", "East Europe", "OEM"})
        FontCharSet->addItem(QString::fromLatin1(charset));
    // Adding the first item to an empty combo box makes it current, so the choice has to be
    // removed again afterwards.
    FontCharSet->setCurrentIndex(-1);
    FontCharSet->hide();
    CmdFont = VB::DialogButton(advanced, "CmdFont", text(19, "Set &Font"), QRect(8, 130, 140, 28));
    FontNameLab = AddLabel(advanced, QString(), QRect(156, 130, 400, 28));
    FontNameLab->setObjectName(QStringLiteral("FontNameLab"));
    CmdFixedFont = VB::DialogButton(advanced, "CmdFixedFont", text(20, "Set Fi&xed Font"), QRect(8, 166, 140, 28));
    FixedFontNameLab = AddLabel(advanced, QString(), QRect(156, 166, 400, 28));
    FixedFontNameLab->setObjectName(QStringLiteral("FixedFontNameLab"));

    // Utilities.
    CmdRebuild = VB::DialogButton(utilities, "CmdRebuild", text(18, "&Rebuild Map"), QRect(8, 8, 140, 28));
    AddLabel(utilities, QStringLiteral("New name:"), QRect(8, 48, 140, 20));
    RenameName = new QLineEdit(utilities);
    RenameName->setObjectName(QStringLiteral("RenameName"));
    RenameName->setGeometry(8, 68, 180, 26);
    CmdRename = VB::DialogButton(utilities, "CmdRename", QStringLiteral("Re&name"), QRect(196, 66, 100, 28));
    StatusLine = AddLabel(utilities, QString(), QRect(8, 110, 560, 22));
    StatusLine->setObjectName(QStringLiteral("StatusLine"));

    // Bible text options.
    StrongsNumbers = AddCheck(bible, "StrongsNumbers", text(21, "Strong's Numbers"), QRect(8, 8, 300, 22));
    FootNotes = AddCheck(bible, "FootNotes", text(22, "Footnotes"), QRect(8, 32, 300, 22));
    Variants = AddCheck(bible, "Variants", text(23, "Variants"), QRect(8, 56, 300, 22));
    SquareBrackets = AddCheck(bible, "SquareBrackets", text(24, "Square Brackets as Brackets"), QRect(8, 80, 300, 22));
    NoSpaces = AddCheck(bible, "NoSpaces", text(25, "No Spaces Between Words"), QRect(8, 104, 300, 22));
    HugeDatabase = AddCheck(bible, "HugeDatabase", QStringLiteral("Huge Database"), QRect(8, 128, 300, 22));
    ReverseDisplay = AddCheck(bible, "ReverseDisplay", QStringLiteral("Reverse Display"), QRect(8, 152, 300, 22));

    // Module description.
    AddLabel(description, text(26, "Author:"), QRect(8, 8, 160, 22));
    Author = AddNameBox(description, "Author", QRect(170, 8, 400, 26));
    AddLabel(description, text(27, "Title:"), QRect(8, 40, 160, 22));
    Title = new QLineEdit(description);
    Title->setObjectName(QStringLiteral("Title"));
    Title->setGeometry(170, 40, 400, 26);
    AddLabel(description, text(28, "Copyright Holder:"), QRect(8, 72, 160, 22));
    CopyrightHolder = AddNameBox(description, "CopyrightHolder", QRect(170, 72, 400, 26));
    AddLabel(description, text(29, "Creator:"), QRect(8, 104, 160, 22));
    Creator = AddNameBox(description, "Creator", QRect(170, 104, 400, 26));
    AddLabel(description, text(30, "Creation Date and Place:"), QRect(8, 136, 160, 22));
    CreationDatePlace = new QLineEdit(description);
    CreationDatePlace->setObjectName(QStringLiteral("CreationDatePlace"));
    CreationDatePlace->setGeometry(170, 136, 400, 26);
    AddLabel(description, text(31, "Categories:"), QRect(8, 168, 160, 22));
    Categories = new QListWidget(description);
    Categories->setObjectName(QStringLiteral("Categories"));
    Categories->setGeometry(170, 168, 400, 170);

    CmdOK = VB::DialogButton(this, "CmdOK", CreateCaptionOf(&TMainForm::CmdOKCaption, "&OK"), QRect(302, 396, 90, 28));
    CmdExit = VB::DialogButton(this, "CmdExit", CreateCaptionOf(&TMainForm::CmdExitCaption, "E&xit"), QRect(400, 396, 90, 28));
    CmdHelp = VB::DialogButton(this, "CmdHelp", CreateCaptionOf(&TMainForm::CmdHelpCaption, "&Help"), QRect(498, 396, 90, 28));
    setFixedSize(600, 432);
    setWindowTitle(text(0, "Create User Material"));

    // This also fires when code changes the row, which is why SetItemIndex blocks the list's
    // signals before it moves the selection.
    connect(NoteTypes, &QListWidget::currentRowChanged, this, [this] { NoteTypesClick(); });
    connect(NoteName, &QComboBox::activated, this, [this] { NoteNameClick(); });
    // Fires on Enter and when the field loses focus, so NoteNameClick can run again for a name
    // that was just picked from the list.
    connect(NoteName->lineEdit(), &QLineEdit::editingFinished, this, [this] { NoteNameClick(); });
    // Also fires on setEditText. Code that has just disabled these buttons must block NoteName's
    // signals before setting the text, or set the text first.
    connect(NoteName, &QComboBox::editTextChanged, this, [this] {
        CmdRename->setEnabled(true);
        CmdRebuild->setEnabled(true);
        Path->setEnabled(true);
        PathLab->setEnabled(true);
    });
    connect(RenameName, &QLineEdit::textEdited, this, [this] { CmdRename->setEnabled(true); });
    // Lets a second click on the chosen Bible take the choice back. By the time itemClicked
    // arrives the list has already moved its own selection, so associatedRow_ remembers the
    // previous choice: a click on row 3 stores 3, another click on row 3 clears the selection and
    // stores -1.
    connect(AssociatedBible, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int row = AssociatedBible->row(item);
        if (row == associatedRow_) {
            AssociatedBible->clearSelection();
            AssociatedBible->setCurrentRow(-1);
            associatedRow_ = -1;
        } else {
            associatedRow_ = row;
        }
    });
    connect(CmdOK, &QPushButton::clicked, this, &TCreateNotes::CmdOKClick);
    connect(CmdExit, &QPushButton::clicked, this, &TCreateNotes::CmdExitClick);
    connect(CmdHelp, &QPushButton::clicked, this, &TCreateNotes::CmdHelpClick);
    connect(CmdRebuild, &QPushButton::clicked, this, &TCreateNotes::CmdRebuildClick);
    connect(CmdRename, &QPushButton::clicked, this, &TCreateNotes::CmdRenameClick);
    // Wrapped in a lambda because clicked carries a bool of its own, which a direct connection
    // would pass on as Fixed.
    connect(CmdFont, &QPushButton::clicked, this, [this] { CmdFontClick(false); });
    connect(CmdFixedFont, &QPushButton::clicked, this, [this] { CmdFontClick(true); });
    FormCreate();
}

// Brings the form to its starting state. The record begins with undefined codes so that the later
// SetItemIndex(mcNotes) sees a change and loads the names; the path and the radix are set after
// that.
void TCreateNotes::FormCreate()
{
    BibleFil::InitNotesCtl(NoteControl);
    NoteControl.NoteType = ntUndefined;
    NoteControl.ModuleCode = mcUndefined;
    Path->setText(KyvTypes::UDPath);
    Categories->setEnabled(false);
    SetBibleTextOptions(false);
    CmdRename->setEnabled(false);
    CmdRebuild->setEnabled(false);
    LoadAssociatedModuleVersions(mcUndefined);
    QStringList kinds;
    Msgs::GetMessageList(Msgs::ControlUserMaterialTypes, kinds);
    {
        // Keeps a row change from running NoteTypesClick while the rest of the form is still
        // unfilled.
        const QSignalBlocker block(NoteTypes);
        for (int row = 0; row < 16; ++row)
            NoteTypes->addItem(kinds.value(row + 1, QString::number(row)));
    }
    // Every category of the message file, by its title, carrying its number;
    // a line without a number names no category and is not offered.
    TStringList categories;
    Msgs::GetMessageList(Msgs::ControlLibraryCategories, categories);
    QList<QPair<QString, int>> titles;
    for (int i = 0; i < categories.Count(); ++i)
        if (const int id = int(categories.Objects(i)); Msgs::IsValidCategory(id) >= 0)
            titles << qMakePair(categories[i].trimmed(), id);
    // The number travels with its title in the pair, so sorting by title cannot separate the two.
    std::sort(titles.begin(), titles.end(), [](const QPair<QString, int> &a, const QPair<QString, int> &b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    for (const auto &[title, id] : std::as_const(titles)) {
        auto *item = new QListWidgetItem(title, Categories);
        // The number, not the row, is what CmdOKClick stores and FillFromRecord looks up, so the
        // sort order of the titles has no effect on saved modules.
        item->setData(Qt::UserRole, id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // An explicit state is needed for the check box to appear at all; the checkable flag alone
        // does not draw one.
        item->setCheckState(Qt::Unchecked);
    }
    const QStringList names = BldNotes::RightsHolderNames();
    for (QComboBox *box : {Author, CopyrightHolder, Creator})
        box->addItems(names);
    // Has to follow addItems, which makes the first name current in an empty box. For the same
    // reason Creator is emptied explicitly below.
    Author->setEditText(QStringLiteral("Unknown"));
    CopyrightHolder->setEditText(QStringLiteral("Unknown"));
    Creator->setEditText(QString());
    for (const char *name : CreateLanguageNames)
        Language->addItem(QString::fromLatin1(name));
    Language->setCurrentRow(0);
    SetItemIndex(mcNotes);
    DLLCalls::ShutDownAllDatabases();
    // Needs the row that SetItemIndex has just selected, because the default folder depends on the
    // chosen type.
    SetDefaultNotePaths();
    SetUserRadix(50);
    Pages->setCurrentIndex(0);
}

// Switching off also clears the ticks, since CmdOKClick stores ticks without asking whether a box
// is enabled. NoSpaces stands outside the loop and keeps its tick either way.
void TCreateNotes::SetBibleTextOptions(bool Enabled)
{
    for (QCheckBox *box : {StrongsNumbers, Variants, FootNotes, HugeDatabase, ReverseDisplay, SquareBrackets}) {
        if (!Enabled)
            box->setChecked(false);
        box->setEnabled(Enabled);
    }
    NoSpaces->setEnabled(Enabled);
}

// With no row selected currentRow is -1 and the result is mcUndefined. The limit of 16 keeps the
// row inside UserMaterialCodes.
TModuleCode TCreateNotes::ChosenCode() const
{
    const int row = NoteTypes->currentRow();
    return row >= 0 && row < 16 ? BldNotes::UserMaterialCodes[size_t(row)] : mcUndefined;
}

int TCreateNotes::GetUserRadix() const
{
    for (int i = 0; i < 6; ++i)
        if (RadixButtons[i]->isChecked())
            return CreateRadixValues[i];
    return 50;
}

// A radix that has no button, 100 for example, leaves the present choice as it was. Checking works
// on disabled buttons too, so callers need not enable the group first.
void TCreateNotes::SetUserRadix(int Radix)
{
    for (int i = 0; i < 6; ++i)
        if (CreateRadixValues[i] == Radix)
            RadixButtons[i]->setChecked(true);
}

// Lists the modules that can be associated with a module of the given kind: Bibles by default, and
// for the Apocrypha and Koran texts modules of their own kind. For mcNonStdBibleText or without a
// catalogue the list stays empty. Any earlier choice is lost.
void TCreateNotes::LoadAssociatedModuleVersions(TModuleCode Code)
{
    AssociatedBible->clear();
    // The remembered row pointed into the list just cleared and would otherwise name an unrelated
    // entry.
    associatedRow_ = -1;
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return;
    TModuleCode allowed = mcBible;
    if (Code == mcApocryphaText)
        allowed = mcApocrypha;
    else if (Code == mcKoranText)
        allowed = mcKoran;
    else if (Code == mcNonStdBibleText)
        return;
    // The walk starts from -1, and GetNextModuleHandle moves the handle on until it returns false.
    TModuleHandle handle = -1;
    while (catalogue->GetNextModuleHandle(handle)) {
        catalogue->SetModuleHandle(handle);
        if (!catalogue->ValidHeader() || catalogue->GetModuleNoteType() != VSN || catalogue->GetModuleCode() != allowed)
            continue;
        // Only while no type is known is the list narrowed to the modules selected in the
        // catalogue.
        if (Code == mcUndefined && !catalogue->GetModuleSelected())
            continue;
        // The abbreviation must stay the first word, because FirstWordOf cuts it out again for
        // saving and for finding the row.
        AssociatedBible->addItem(catalogue->GetModuleAbr() + QStringLiteral(" - ") + catalogue->GetModuleTitle());
    }
    catalogue->EndAccess();
}

// Both output pointers may be null. They are written only if the lookup yields an entry, so
// callers should give their variables a starting value.
bool TCreateNotes::IsExistingModule(const QString &Name, TModuleCode *Code, QString *ModulePath) const
{
    const BibleFil::TModuleLookup entry(Name, BibleFil::TModuleLookup::AnyEntry);
    if (entry) {
        if (Code)
            *Code = entry->GetModuleCode();
        if (ModulePath)
            *ModulePath = entry->GetModulePath();
    }
    return entry.Found();
}

// Adapts the form to the chosen type. SetItemIndex comes before SetDefaultNotePaths, which builds
// the path from the name field that SetItemIndex refills.
void TCreateNotes::NoteTypesClick()
{
    const TModuleCode code = ChosenCode();
    Categories->setEnabled(BldNotes::IsLibraryKind(code));
    if (BldNotes::IsBibleTextKind(code)) {
        SetBibleTextOptions(true);
        SmartScrolling->setEnabled(true);
        CaseSensitive->setEnabled(true);
        SetUserRadix(250);
    } else {
        SmartScrolling->setEnabled(BldNotes::IsScrollingKind(code));
        CaseSensitive->setEnabled(true);
        SetBibleTextOptions(false);
    }
    // The name of an existing module belongs to the type it was made with, so it is dropped, while
    // a new name is kept. Clearing the field fires editTextChanged, which enables Rename and
    // Rebuild; SetItemIndex, called next, sets them properly again.
    if (IsExistingModule(NoteName->currentText().trimmed()))
        NoteName->setEditText(QString());
    SetItemIndex(code);
    if (code == mcLanguageTranslation)
        SetUserRadix(4);
    LoadAssociatedModuleVersions(code);
    SetDefaultNotePaths();
}

// Leaves the path alone for an existing module, which already has its own place. Folder and name
// are joined with nothing between them, so the folder must end in a separator.
void TCreateNotes::SetDefaultNotePaths()
{
    const QString name = NoteName->currentText().trimmed();
    if (IsExistingModule(name))
        return;
    const QString folder = BldNotes::DefaultNotePath(ChosenCode());
    Path->setText(name.isEmpty() ? folder : folder + name);
}

// Makes Code the current type, reloads the names when the type has changed, then enables the
// controls that fit the name in the field. A caller that wants the names reloaded for the same
// type first sets NoteControl.ModuleCode to mcUndefined, as NoteNameClick does.
void TCreateNotes::SetItemIndex(TModuleCode Code)
{
    const auto at = std::find(BldNotes::UserMaterialCodes.begin(), BldNotes::UserMaterialCodes.end(), Code);
    if (at != BldNotes::UserMaterialCodes.end() && NoteTypes->currentRow() != int(at - BldNotes::UserMaterialCodes.begin())) {
        // Without the block the row change would run NoteTypesClick, which calls this method
        // again.
        const QSignalBlocker block(NoteTypes);
        NoteTypes->setCurrentRow(int(at - BldNotes::UserMaterialCodes.begin()));
    }
    if (Code != NoteControl.ModuleCode) {
        NoteControl.ModuleCode = Code;
        NoteControl.NoteType = BibleFil::ModuleCodeToNoteType(Code);
        // Saved because clear() wipes the edit field and addItems puts the first name into it.
        const QString typed = NoteName->currentText();
        QStringList names;
        if (TBibleCtl *catalogue = BibleFil::BibleCtl) {
            TModuleHandle handle = -1;
            while (catalogue->GetNextModuleHandle(handle)) {
                catalogue->SetModuleHandle(handle);
                // Offers only selected text modules of exactly this code and note type.
                if (catalogue->ValidHeader() && catalogue->GetModuleNoteType() == NoteControl.NoteType &&
                    catalogue->GetModuleSelected() && catalogue->GetModuleCode() == Code &&
                    catalogue->GetModuleDBCode() == dbText)
                    names << catalogue->GetModuleAbr();
            }
            catalogue->EndAccess();
        }
        names.sort(Qt::CaseInsensitive);
        const QSignalBlocker block(NoteName);
        NoteName->clear();
        NoteName->addItems(names);
        NoteName->setEditText(typed);
    }
    CmdRebuild->setEnabled(false);
    CmdRename->setEnabled(false);
    NoteIndex->setEnabled(false);
    StatusLine->setEnabled(false);
    const QString name = NoteName->currentText().trimmed();
    if (IsExistingModule(name)) {
        CmdRename->setEnabled(true);
        RenameName->setText(name);
        NoteIndex->setText(QString::number(NoteControl.ModuleNoteIndex));
        // For an existing set the radix buttons are left as they are; only the other branch, for a
        // new name, touches them.
        CmdRebuild->setEnabled(NoteControl.NoteType == TPC || NoteControl.NoteType == NTS);
    } else {
        CmdRename->setEnabled(false);
        const bool topic = NoteControl.NoteType == TPC;
        RadixGroup->setEnabled(topic);
        // Starts at 1, so the button for 250 is never switched on its own here and merely follows
        // the state of the group.
        for (int i = 1; i < 6; ++i)
            RadixButtons[i]->setEnabled(topic);
        NoteIndex->setEnabled(topic);
    }
}

// Copies the record into the controls, the reverse of what CmdOKClick does. The Bible list is
// loaded first because loading clears it and resets associatedRow_, which the search then sets.
void TCreateNotes::FillFromRecord()
{
    const TNoteControl &c = NoteControl;
    LoadAssociatedModuleVersions(c.ModuleCode);
    for (int row = 0; row < AssociatedBible->count(); ++row)
        if (FirstWordOf(AssociatedBible->item(row)->text()) == c.AssociatedBibleVersion) {
            AssociatedBible->setCurrentRow(row);
            AssociatedBible->scrollToItem(AssociatedBible->item(row));
            associatedRow_ = row;
        }
    StrongsNumbers->setChecked(c.StrongsNumbers);
    FootNotes->setChecked(c.FootNotes);
    Variants->setChecked(c.Variants);
    HugeDatabase->setChecked(c.LargeDatabase);
    ReverseDisplay->setChecked(c.ReverseDisplay);
    CaseSensitive->setChecked(c.CaseSensitive);
    SmartScrolling->setChecked(c.SmartScrolling);
    SquareBrackets->setChecked(c.BibleSquareBracketsAsBrackets);
    NoSpaces->setChecked(c.NoSpacesBetweenWords);
    UseModuleFont->setChecked(c.UseModuleFont);
    FontNameLab->setText(c.FontName);
    FixedFontNameLab->setText(c.FixedFontName);
    Title->setText(c.Title);
    // A language code beyond the list falls back to row 0: with 23 names, code 22 selects the last
    // one and code 23 selects English.
    Language->setCurrentRow(int(c.Language) < Language->count() ? int(c.Language) : 0);
    Author->setEditText(c.Author);
    CopyrightHolder->setEditText(c.CopyrightHolder);
    Creator->setEditText(c.Creator);
    CreationDatePlace->setText(c.CreationDatePlace);
    for (int row = 0; row < Categories->count(); ++row) {
        QListWidgetItem *item = Categories->item(row);
        item->setCheckState(c.Categories.contains(item->data(Qt::UserRole).toInt()) ? Qt::Checked : Qt::Unchecked);
    }
    SetUserRadix(c.Radix);
}

// Reacts to a picked or typed name. An existing module is loaded from its control file and its
// path is locked; a new name gets a default path and radix. An empty name stops early, with only
// the font settings reset.
void TCreateNotes::NoteNameClick()
{
    const QString name = NoteName->currentText().trimmed();
    UseModuleFont->setChecked(false);
    FontCharSet->setCurrentIndex(-1);
    if (name.isEmpty())
        return;
    NoteDosAsciiType->setChecked(false);
    for (QCheckBox *box : {StrongsNumbers, FootNotes, Variants, HugeDatabase, ReverseDisplay, SquareBrackets, NoSpaces})
        box->setChecked(false);
    TModuleCode code = mcUndefined;
    QString modulePath;
    if (IsExistingModule(name, &code, &modulePath)) {
        QString controlFile;
        int radix = 50;
        // The lookup lives only as long as this if statement, so the file name and radix are
        // copied out for use further down.
        if (const BibleFil::TModuleLookup entry(name, BibleFil::TModuleLookup::AnyEntry); entry) {
            if (Title->text().isEmpty())
                Title->setText(entry->GetModuleTitle());
            controlFile = entry->GetModuleNoteControlFile(entry->GetModuleNoteType());
            radix = entry->GetModuleRadix();
        }
        Path->setText(modulePath);
        Path->setEnabled(false);
        associatedRow_ = -1;
        SmartScrolling->setEnabled(BldNotes::IsScrollingKind(code));
        for (int row = 0; row < Categories->count(); ++row)
            Categories->item(row)->setCheckState(Qt::Unchecked);
        // Loading into a separate record keeps NoteControl unchanged if the control file cannot be
        // read.
        TNoteControl loaded;
        BibleFil::InitNotesCtl(loaded);
        if (BibleFil::LoadNotesCtl(controlFile, loaded)) {
            NoteControl = loaded;
            NoteControl.ModuleCode = mcUndefined; // SetItemIndex takes the code again below
            const TModuleCode keep = loaded.ModuleCode;
            FillFromRecord();
            NoteControl.ModuleCode = keep;
            CmdRename->setEnabled(true);
            CmdRebuild->setEnabled(loaded.NoteType == NTS);
            RenameName->setText(name);
            code = keep;
        } else {
            Author->setEditText(QString());
            CopyrightHolder->setEditText(QString());
            Creator->setEditText(QString());
            CreationDatePlace->clear();
            // Without a control file the radix comes from the catalogue entry, except that Bible
            // texts get 250.
            SetUserRadix(BldNotes::IsBibleTextKind(code) ? 250 : radix);
        }
        // This outlasts the SetItemIndex call below, which does not touch the radix buttons for an
        // existing name.
        if (KyvTypes::Userlevel(ulDeveloper))
            for (QRadioButton *button : std::as_const(RadixButtons))
                button->setEnabled(true);
        const TModuleCode current = NoteControl.ModuleCode;
        // Resetting the code makes SetItemIndex see a change, so the names are reloaded even if
        // the type is the same as before.
        NoteControl.ModuleCode = mcUndefined;
        SetItemIndex(current == mcUndefined ? code : current);
    } else {
        Path->setText(BldNotes::DefaultNotePath(ChosenCode()) + name);
        Path->setEnabled(true);
        RadixGroup->setEnabled(true);
        // SetItemIndex below has the last word: for a new name of any note type but TPC it
        // disables the group and the buttons again.
        for (QRadioButton *button : std::as_const(RadixButtons))
            button->setEnabled(true);
        SetUserRadix(BldNotes::IsBibleTextKind(ChosenCode()) ? 250 : 50);
        CmdRename->setEnabled(false);
        SetItemIndex(ChosenCode());
    }
    {
        // Puts the trimmed name back. Unblocked, the text change would enable Rename, Rebuild and
        // the path whatever was decided above.
        const QSignalBlocker block(NoteName);
        NoteName->setEditText(name);
    }
    if (Path->text().isEmpty())
        Path->setText(KyvTypes::UDPath);
}

// Collects the controls into a copy of the record, so NoteControl changes only once the set has
// been created. Note type and font names are not read from controls here; they come along with the
// copy. An empty name or a failed creation leaves the dialog open.
void TCreateNotes::CmdOKClick()
{
    TNoteControl c = NoteControl;
    c.ModuleAbr = NoteName->currentText().trimmed();
    if (c.ModuleAbr.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    c.Title = Title->text();
    c.ModuleCode = ChosenCode();
    c.StrongsNumbers = StrongsNumbers->isChecked();
    c.Variants = Variants->isChecked();
    c.FootNotes = FootNotes->isChecked();
    c.CaseSensitive = CaseSensitive->isChecked();
    c.ReverseDisplay = ReverseDisplay->isChecked();
    c.BibleSquareBracketsAsBrackets = SquareBrackets->isChecked();
    c.NoSpacesBetweenWords = NoSpaces->isChecked();
    c.LargeDatabase = HugeDatabase->isChecked();
    c.SmartScrolling = SmartScrolling->isChecked();
    // No selected row gives -1, which is raised to 0, the first language.
    c.Language = TLanguageCode(qMax(0, Language->currentRow()));
    c.Author = Author->currentText();
    c.CopyrightHolder = CopyrightHolder->currentText();
    c.Creator = Creator->currentText();
    c.CreationDatePlace = CreationDatePlace->text();
    c.Categories.clear();
    for (int row = 0; row < Categories->count(); ++row)
        if (Categories->item(row)->checkState() == Qt::Checked)
            c.Categories << Categories->item(row)->data(Qt::UserRole).toInt();
    // Uses the remembered row, since that is what the click handler keeps in step when a choice is
    // taken back.
    const QListWidgetItem *bible = associatedRow_ >= 0 ? AssociatedBible->item(associatedRow_) : nullptr;
    // With no Bible chosen the association is cleared, except for mcNonStdBibleText: its list is
    // always empty, so the value already in the record is kept.
    if (bible)
        c.AssociatedBibleVersion = FirstWordOf(bible->text());
    else if (c.ModuleCode != mcNonStdBibleText)
        c.AssociatedBibleVersion.clear();
    c.Radix = GetUserRadix();
    c.UseModuleFont = UseModuleFont->isChecked();
    bool number = false;
    // Text that is not a whole number, an empty field included, is stored as index 0; "12" gives
    // 12.
    const int index = NoteIndex->text().trimmed().toInt(&number);
    c.ModuleNoteIndex = number ? index : 0;
    QString modulePath;
    const bool created = BldNotes::CreateNoteSet(c, Path->text(), modulePath);
    QApplication::restoreOverrideCursor();
    if (!created)
        return;
    NoteControl = c;
    Path->setText(modulePath);
    // The windows' module menus offer the new set; windows showing it show its notes again.
    if (c.NoteType == NTS)
        poprtns::PopMenuRefresh();
    MdiCTL::MdiRefresh(0);
    accept();
}

// Re-indexes the module's files if another radix is chosen and, for notes, rebuilds the map. It
// needs a TPC or NTS module with a text database in a writable folder; otherwise it reports an
// error and closes the dialog.
void TCreateNotes::CmdRebuildClick()
{
    const QString name = NoteName->currentText().trimmed();
    bool ok = false;
    TNoteType noteType = ntUndefined;
    int radix = 50;
    QString parent;
    if (const BibleFil::TModuleLookup entry(name, BibleFil::TModuleLookup::AnyEntry); entry) {
        noteType = entry->GetModuleNoteType();
        radix = entry->GetModuleRadix();
        const QString modulePath = entry->GetModulePath();
        // Takes the folder that holds the module: "/data/Notes/Mine" gives "/data/Notes/".
        parent = QFileInfo(modulePath).path() + u'/';
        ok = (noteType == TPC || noteType == NTS) && entry->GetModuleDBCode() == dbText &&
             QFileInfo(parent).isWritable();
    }
    if (!ok) {
        Msgs::ErrMsgRtn(Msgs::ErrorCreateNoteIndex, name);
        reject();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    StatusLine->setEnabled(true);
    // Pending events are processed so that the status text gets painted during the long work. User
    // input is held back, so no click can start a second action meanwhile.
    const auto status = [this](const QString &text) {
        StatusLine->setText(text);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    const int chosen = GetUserRadix();
    bool indexed = true;
    // Only a changed radix calls for new files: with 50 stored and 25 chosen the set is re-indexed
    // to 25, with 50 chosen the work goes straight on to the map.
    if (chosen != radix) {
        indexed = BldNotes::ReIndexNote(name, chosen, status, parent);
        if (!indexed)
            Msgs::ErrMsgRtn(Msgs::ErrorCreateNoteIndex, name);
    }
    // The map follows the files only when they have the chosen radix.
    if (indexed && noteType == NTS) {
        try {
            Common::BldNoteMap(name, chosen, status, parent);
        } catch (const std::exception &) {
        }
        CmdRebuild->setEnabled(false);
    }
    StatusLine->clear();
    QApplication::restoreOverrideCursor();
    if (!indexed)
        reject();
}

// Checks the new name before anything on disk is touched: first against the install modules, then
// with ValidateModuleAbr. After a successful rename the form is reloaded under the new name.
void TCreateNotes::CmdRenameClick()
{
    const QString oldName = NoteName->currentText().trimmed();
    const QString newName = RenameName->text().trimmed();
    if (BldNotes::CreateHooks().IsInstallModule(newName)) {
        Msgs::ErrMsgRtn(Msgs::ErrorInvalidNoteName, newName);
        return;
    }
    if (!BibleFil::ValidateModuleAbr(newName)) {
        Msgs::ErrMsgRtn(Msgs::ErrorDuplicateNoteName, newName);
        return;
    }
    // A rename that fails has said why (a name taken, or the file system's
    // cause of a refused write): a second box would only blame the name.
    if (!BldNotes::RenameNoteModule(oldName, newName))
        return;
    QString modulePath;
    IsExistingModule(newName, nullptr, &modulePath);
    Path->setText(QFileInfo(modulePath).path() + u'/');
    {
        const QSignalBlocker block(NoteName);
        // Must be done before NoteNameClick, which takes the name to load from this field.
        NoteName->setEditText(newName);
    }
    NoteNameClick();
    // Comes last because NoteNameClick enables the button again for an existing module.
    CmdRename->setEnabled(false);
}

// Writes the chosen name straight into NoteControl through the reference, and CmdOKClick picks it
// up with its copy of the record. The dialog works on a copy of the name, so cancelling changes
// nothing. Size and style only serve the font dialog and are not kept.
void TCreateNotes::CmdFontClick(bool Fixed)
{
    QString &name = Fixed ? NoteControl.FixedFontName : NoteControl.FontName;
    QString chosen = name;
    int size = Fixed ? KyvTypes::Opt.FFixedFontSize : KyvTypes::Opt.FFontSize;
    TFontStyles style;
    if (!VCL_FM::DialogueFont(this, Fixed ? VCL_FM::fdFixedPitchOnly : 0u, 0, chosen, size, style))
        return;
    name = chosen;
    (Fixed ? FixedFontNameLab : FontNameLab)->setText(chosen);
}

void TCreateNotes::CmdExitClick() { reject(); }

void TCreateNotes::CmdHelpClick() { Msgs::TB_Help(Msgs::HelpCreateUserMaterial); }

namespace CreateNotes {

// Without a main form, or if its window object is not a widget, the dialog is created with no
// parent.
void ShowForm()
{
    QWidget *owner = MdiForm ? qobject_cast<QWidget *>(MdiForm->WindowObject()) : nullptr;
    VB::ShowForm(new TCreateNotes(owner));
}

} // namespace CreateNotes
