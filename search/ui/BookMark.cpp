/*
 * Turns a named place in a module into a one-line text and back, opens a window on such a line,
 * and runs the dialog that edits the list of them. BookMarkCreate and BookMarkExtract are a pair:
 * the token order one writes is the order the other reads. The dialog copies the main window's
 * lines into records_ and inactive_, works on those copies, and writes both back on exit. Its list
 * widget is rebuilt from records_ after each change, so a row number is also an index into
 * records_.
 */
#include "search/ui/BookMark.h"

#include "core/DllMisc.h"
#include "core/HelpIds.h"
#include "core/KeyRtns.h"
#include "core/MainForm.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/ui/CommonForms.h"
#include "core/ui/VCL_FM.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "platform/StringList.h"
#include "shell/DesktopState.h"
#include "shell/MdiFormState.h"
#include "textwin/ui/MdiCTL.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace BookMark {

namespace {

// The n-th token (1-based), empty when the line has fewer.
QString TokenOf(const QString &line, int n)
{
    return DllMisc::Token(line, n);
}

QString ModuleTitle(TNoteType noteType, TNotePtr notePtr)
{
    return BibleFil::BibleCtl ? BibleFil::BibleCtl->Title(noteType, notePtr) : QString();
}

} // namespace

QString BookMarkCreate(const QString &Description, const QString &Language, TNoteType NoteType, TNotePtr NotePtr,
                       int NoteNmbr, const QString &Locator)
{
    // The token order is fixed, since BookMarkExtract reads by position: 1 description, 2 module,
    // 3 number, 4 locator, 5 language. The quotes let a description with spaces count as one
    // token. Language stands last, so an empty one shifts no other token.
    return u'"' + Description + QStringLiteral("\" ") + DesktopState::NotePtrToStr(NoteType, NotePtr) + u' ' +
           QString::number(NoteNmbr) + u' ' + Locator + u' ' + Language;
}

bool BookMarkExtract(const QString &Line, QString &Description, QString &Language, QString &Locator, int &NoteNmbr,
                     TNotePtr &NotePtr, TNoteType &NoteType)
{
    // These parts are filled in before the module is looked up, so a caller has them even when the
    // result is false. A third token that is not a number gives 0.
    Description = ShortCutRemove(TokenOf(Line, 1));
    Language = TokenOf(Line, 5);
    Locator = TokenOf(Line, 4);
    NoteNmbr = TokenOf(Line, 3).toInt();
    NoteType = ntUndefined;
    NotePtr = -1;
    const BibleFil::TModuleLookup found(TokenOf(Line, 2));
    if (!found)
        return false;
    NoteType = found->GetModuleNoteType();
    NotePtr = found->GetModuleNotePtr();
    return true;
}

// Rebuilds the line under the name "*" and opens the window that suits the module's kind. Marker
// is left alone if the module is not found, but is already set when the kind turns out to have no
// window. The result follows from the kind alone: true does not promise that opened is non-null,
// which is why the sync step tests it.
bool BookMarkExec(const QString &Line, QString &Marker)
{
    QString description, language, locator;
    int number = 0;
    TNotePtr notePtr = -1;
    TNoteType noteType = ntUndefined;
    if (!BookMarkExtract(Line, description, language, locator, number, notePtr, noteType))
        return false;
    Marker = BookMarkCreate(QStringLiteral("*"), language, noteType, notePtr, number, locator);
    QObject *main = MdiForm ? MdiForm->WindowObject() : nullptr;
    TMdiChild *opened = nullptr;
    switch (noteType) {
    case GRK:
    case HEB:
    case TPC:
    case NTS:
        opened = MdiCTL::TB_Note(main, language, noteType, notePtr, number, locator, false);
        break;
    case VSN:
        opened = MdiCTL::TB_Text(main, number, notePtr, KyvTypes::AlternateVersions, KyvTypes::DataBaseOptions);
        break;
    default:
        return false;
    }
    // With synchronized scrolling on, the other windows are brought to the same number once the
    // new window exists to be named as the source.
    if (opened && MdiForm && MdiForm->GetSyncScrolling())
        MdiCTL::MdiSync(opened, number, true, noteType, notePtr);
    return true;
}

// Takes a whole bookmark line, not a bare name: token 1 is its description, so a line named Psalms
// with Index 3 gives "3-Psalms".
QString ShortCutAdd(const QString &Text, int Index)
{
    return QString::number(Index) + u'-' + TokenOf(Text, 1);
}

QString ShortCutRemove(const QString &Text)
{
    // Just one ASCII digit followed by a hyphen counts: "3-Psalms" becomes "Psalms", while
    // "12-Tribes" stays whole because its second character is not a hyphen. The size test comes
    // first, since both characters are read after it.
    if (Text.size() >= 2 && Text[0].isDigit() && Text[0].unicode() < 128 && Text[1] == u'-')
        return Text.mid(2);
    return Text;
}

bool IsValidName(const QString &Name)
{
    // A double quote inside the name would end the quoted first token early and shift the module,
    // number, locator and language behind it.
    return !Name.trimmed().isEmpty() && !Name.contains(u'"');
}

// Builds the controls, proposes a name for the place, then sorts the main window's lines into
// active and inactive ones. The controls are children of the dialog, so Qt deletes them with it.
// The list is filled near the end, because ShowRecords also sets the state of the Go To and Delete
// buttons.
TBookMarks::TBookMarks(const QString &NoteLang, TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr, int NotePosition,
                       QWidget *parent)
    : VB::TVBDialog(parent)
{
    setObjectName(QStringLiteral("BookMarks"));
    resize(420, 300);
    BookMarkDescriptionsLab = new QLabel(this);
    BookMarkDescriptionsLab->setGeometry(12, 8, 280, 18);
    BookMarkDescriptions = new QListWidget(this);
    BookMarkDescriptions->setObjectName(QStringLiteral("BookMarkDescriptions"));
    BookMarkDescriptions->setGeometry(12, 28, 290, 200);
    NewBookMarkNameLab = new QLabel(this);
    NewBookMarkNameLab->setGeometry(12, 236, 280, 18);
    NewBookMarkName = new QLineEdit(this);
    NewBookMarkName->setObjectName(QStringLiteral("NewBookMarkName"));
    NewBookMarkName->setGeometry(12, 256, 290, 24);
    CmdAdd = VB::DialogButton(this, "CmdAdd", QStringLiteral("Add*"), QRect(316, 28, 92, 25));
    CmdDelete = VB::DialogButton(this, "CmdDelete", QStringLiteral("Delete*"), QRect(316, 62, 92, 25));
    CmdGoTo = VB::DialogButton(this, "CmdGoTo", QStringLiteral("Go To*"), QRect(316, 96, 92, 25));
    CmdExit = VB::DialogButton(this, "CmdExit", QStringLiteral("Exit*"), QRect(316, 130, 92, 25));
    CmdHelp = VB::DialogButton(this, "CmdHelp", QStringLiteral("Help*"), QRect(316, 164, 92, 25));
    CmdExit->setDefault(true);
    connect(CmdAdd, &QPushButton::clicked, this, &TBookMarks::CmdAddClick);
    connect(CmdDelete, &QPushButton::clicked, this, &TBookMarks::CmdDeleteClick);
    connect(CmdGoTo, &QPushButton::clicked, this, &TBookMarks::CmdGoToClick);
    connect(CmdExit, &QPushButton::clicked, this, &TBookMarks::CmdExitClick);
    connect(CmdHelp, &QPushButton::clicked, this, &TBookMarks::CmdHelpClick);
    connect(BookMarkDescriptions, &QListWidget::itemClicked, this, &TBookMarks::BookMarkDescriptionsClick);
    connect(BookMarkDescriptions, &QListWidget::itemDoubleClicked, this, [this] { CmdGoToClick(); });
    NewBookMarkName->installEventFilter(this);
    // The list would use a digit for its own type-ahead search, so the filter has to see the key
    // first.
    BookMarkDescriptions->installEventFilter(this);

    // Without a place there is nothing to add: BookMarker stays empty, the name controls go away
    // and the list grows from 200 to 252 high to use their room.
    if (NoteType == ntUndefined) {
        CmdAdd->setEnabled(false);
        NewBookMarkNameLab->hide();
        NewBookMarkName->hide();
        BookMarkDescriptions->setGeometry(12, 28, 290, 252);
    } else {
        // The place is kept as a complete line under the name "*", with the caret as its locator:
        // position 120 becomes "SelStart=120". CmdAddClick later takes it apart again.
        BookMarker = BookMarkCreate(QStringLiteral("*"), NoteLang, NoteType, NotePtr, NoteNmbr,
                                    QStringLiteral("SelStart=") + QString::number(NotePosition));
        const QString title = ModuleTitle(NoteType, NotePtr);
        const auto *state = dynamic_cast<const TMdiFormState *>(MdiForm);
        const TFormatType format = state ? state->MenuBookNames : fmXrefLong;
        if (NoteType == GRK || NoteType == HEB || NoteType == TPC)
            NewBookMarkName->setText(title + u' ' + QString::number(NoteNmbr));
        else if (NoteType == NTS)
            NewBookMarkName->setText(title + QStringLiteral(" <") +
                                     DLLCalls::VrsToRef(VSN, KyvTypes::CurrentBibleVersion, NoteNmbr, format) + u'>');
        else if (NoteType == VSN)
            NewBookMarkName->setText(title + QStringLiteral(" <") + DLLCalls::VrsToRef(VSN, NotePtr, NoteNmbr, format) +
                                     u'>');
    }

    if (MdiForm && MdiForm->BookMarks) {
        const TStringList &lines = *MdiForm->BookMarks;
        for (int i = 0; i < lines.Count(); ++i) {
            QString description, language, locator;
            int number = 0;
            TNotePtr ptr = -1;
            TNoteType type = ntUndefined;
            // A line whose module is not active cannot be shown or opened, but it is kept as it
            // stands so that SaveToMainWindow can write it back.
            if (BookMarkExtract(lines[i], description, language, locator, number, ptr, type))
                records_.append({description, lines[i]});
            else
                inactive_.append(lines[i]);
        }
    }
    // The order ignores case, and CmdAddClick's binary search relies on the same comparison. Being
    // stable, the sort leaves names that differ only in case in the order they were stored.
    std::stable_sort(records_.begin(), records_.end(),
                     [](const TRecord &a, const TRecord &b) { return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0; });

    setWindowTitle(Msgs::GetMessage(Msgs::FormBookMarks));
    // The captions are all asked for with the same id, so the order of these calls decides which
    // control gets which text. A new control must take its caption at the matching place in the
    // message list.
    VCL_FM::SetCaptionForLabel(BookMarkDescriptionsLab, Msgs::GetMessage(Msgs::mgNextMessage), BookMarkDescriptions);
    VCL_FM::SetCaptionForLabel(NewBookMarkNameLab, Msgs::GetMessage(Msgs::mgNextMessage), NewBookMarkName);
    VCL_FM::SetCaptionForButton(CmdAdd, Msgs::GetMessage(Msgs::mgNextMessage));
    VCL_FM::SetCaptionForButton(CmdDelete, Msgs::GetMessage(Msgs::mgNextMessage));
    VCL_FM::SetCaptionForButton(CmdGoTo, Msgs::GetMessage(Msgs::mgNextMessage));
    Msgs::ClearExcessMessageLines();
    // A sole bookmark is selected at once; with none or several the user has to choose first.
    ShowRecords(records_.size() == 1 ? 0 : -1);
    Common::SetFormDefaults(this);
}

TBookMarks::~TBookMarks() = default;

// Gives the lines of active modules only; those in inactive_ are left out.
QStringList TBookMarks::Lines() const
{
    QStringList lines;
    for (const TRecord &record : records_)
        lines << record.Line;
    return lines;
}

// Rebuilds the whole list from records_ and selects row Select. A value outside the list, such as
// -1, selects nothing and disables Go To and Delete.
void TBookMarks::ShowRecords(int Select)
{
    BookMarkDescriptions->clear();
    // The prefix is the position, so that digit key d opens the bookmark
    // shown with "d-".
    for (int i = 0; i < records_.size(); ++i)
        BookMarkDescriptions->addItem(QString::number(i) + u'-' + records_[i].Name);
    if (Select >= 0 && Select < BookMarkDescriptions->count()) {
        BookMarkDescriptions->setCurrentRow(Select);
        BookMarkDescriptions->scrollToItem(BookMarkDescriptions->item(Select));
    } else {
        BookMarkDescriptions->setCurrentRow(-1);
        BookMarkDescriptions->clearSelection();
    }
    const bool selected = Select >= 0 && Select < BookMarkDescriptions->count();
    CmdGoTo->setEnabled(selected);
    CmdDelete->setEnabled(selected);
}

// Stores the place under the typed name. An exact match, case included, replaces that record's
// line where it is; the order holds because the name does not change. Any other name is inserted
// in sorted position.
void TBookMarks::CmdAddClick()
{
    const QString name = NewBookMarkName->text().trimmed();
    NewBookMarkName->setText(name);
    if (!IsValidName(name)) {
        Msgs::ErrMsgRtn(Msgs::ErrorBookMarkName, name);
        return;
    }
    QString description, language, locator;
    int number = 0;
    TNotePtr notePtr = -1;
    TNoteType noteType = ntUndefined;
    // Only the name of the stored place changes: the line is split and joined again with the typed
    // name in place of "*".
    BookMarkExtract(BookMarker, description, language, locator, number, notePtr, noteType);
    const QString line = BookMarkCreate(name, language, noteType, notePtr, number, locator);
    for (int i = 0; i < records_.size(); ++i)
        if (records_[i].Name == name) {
            records_[i].Line = line;
            ShowRecords(i);
            return;
        }
    // Finds the first record that sorts after the name: with Acts, John and Luke present, Kings
    // goes to row 2. A name equal but for case lands behind the existing one.
    const auto at = std::upper_bound(records_.begin(), records_.end(), name, [](const QString &n, const TRecord &r) {
        return n.compare(r.Name, Qt::CaseInsensitive) < 0;
    });
    const int row = int(at - records_.begin());
    records_.insert(row, {name, line});
    ShowRecords(row);
}

void TBookMarks::CmdDeleteClick()
{
    const int row = BookMarkDescriptions->currentRow();
    if (row < 0 || row >= records_.size())
        return;
    records_.removeAt(row);
    // Nothing is selected afterwards, so a second click on Delete cannot remove the neighbour that
    // moved up into the row.
    ShowRecords(-1);
}

// Opens the bookmark at Row and, if that succeeds, leaves through CmdExitClick so that pending
// changes are saved too. When Exec is empty or returns false the dialog stays open.
void TBookMarks::GoTo(int Row)
{
    if (Row < 0 || Row >= records_.size())
        return;
    BookMarker.clear();
    if (Exec && Exec(records_[Row].Line, BookMarker))
        CmdExitClick();
}

void TBookMarks::CmdGoToClick() { GoTo(BookMarkDescriptions->currentRow()); }

void TBookMarks::SaveToMainWindow()
{
    if (!MdiForm || !MdiForm->BookMarks)
        return;
    // The bookmarks of modules not active now stay for when they are again.
    TStringList &lines = *MdiForm->BookMarks;
    // Clearing the list loses nothing, because records_ and inactive_ hold copies of the lines.
    // Active bookmarks go back first, in name order, then the inactive ones in the order they were
    // read.
    lines.Clear();
    for (const TRecord &record : records_)
        lines.Add(record.Line);
    for (const QString &line : inactive_)
        lines.Add(line);
}

// Adding and deleting touch records_ alone; this is where the changes reach the main window's
// list.
void TBookMarks::CmdExitClick()
{
    SaveToMainWindow();
    accept();
}

void TBookMarks::CmdHelpClick() { Msgs::TB_Help(Msgs::HelpBookMarks); }

void TBookMarks::BookMarkDescriptionsClick()
{
    const bool selected = BookMarkDescriptions->currentRow() >= 0;
    CmdGoTo->setEnabled(selected);
    CmdDelete->setEnabled(selected);
}

// Sees keys before the watched control does. A digit beyond the last bookmark is swallowed as
// well: with five bookmarks, key 7 does nothing rather than start a search in the list. Keypad
// digits pass through.
bool TBookMarks::eventFilter(QObject *watched, QEvent *event)
{
    // Digits typed into the name box are part of the name; anywhere else in
    // the dialog digit d opens the bookmark shown at position d.
    const bool inDialog = watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == this;
    if (inDialog && watched != NewBookMarkName && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9 && !(key->modifiers() & Qt::KeypadModifier)) {
            const int row = key->key() - Qt::Key_0;
            if (row < BookMarkDescriptions->count()) {
                BookMarkDescriptions->setCurrentRow(row);
                GoTo(row);
            }
            return true;
        }
    }
    return VB::TVBDialog::eventFilter(watched, event);
}

// Applies the same digit rule to keys that reach the dialog itself, for example when a button has
// the focus and ignores the digit. The focus test keeps digits meant for the name box out of it.
void TBookMarks::keyPressEvent(QKeyEvent *event)
{
    if (event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9 && !(event->modifiers() & Qt::KeypadModifier) &&
        !NewBookMarkName->hasFocus()) {
        const int row = event->key() - Qt::Key_0;
        if (row < BookMarkDescriptions->count()) {
            BookMarkDescriptions->setCurrentRow(row);
            GoTo(row);
        }
        event->accept();
        return;
    }
    VB::TVBDialog::keyPressEvent(event);
}

} // namespace BookMark
