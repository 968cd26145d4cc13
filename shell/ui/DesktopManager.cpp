/*
 * Runs the dialog that loads, creates, locks, deletes, renames, saves and merges desktops and
 * picks the daily one, one tab per action. The current tab index, DeskTopType and the row of
 * ModeTexts are the same number, and one list, label and name field move to whichever page is
 * active. FormInit or a tab change leads to FormInitial, which refills the list and sets the
 * buttons; clicks on entries then adjust the selection, and CmdOKClick carries out the action.
 * Entries are display texts, so titles are recovered from them through TitleOfEntry before any
 * file is touched. Loads are put off until the modal form has closed.
 */
#include "shell/ui/DesktopManager.h"

#include "core/HelpIds.h"
#include "core/MDialog.h"
#include "core/MainForm.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/WinSys.h"
#include "core/WinSysNames.h"
#include "core/ui/ModalForms.h"
#include "platform/StringList.h"
#include "shell/Desktop.h"
#include "shell/DesktopLoad.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The position in ModeTexts matters: it is used as tab index and as TDeskTopAction value alike, so
// a new row has to go in at the same place in the enum and in the constructor's list of tab names.
struct TModeTexts {
    Msgs::TMessageId Caption;
    Msgs::THelpIds Help;
    int PageLine;         // the page's line in the desktops caption list, which has its own order
    const char *Page;     // page caption when the message file has none
    const char *Fallback; // caption when the message file has none
};

// One row per page, in the order the pages are built; each row names the
// line of the caption list that belongs to its own page.
const TModeTexts ModeTexts[] = {
    {Msgs::FormLoadDeskTop, Msgs::HelpLoadDesktop, 1, "Load", "Load a desktop"},
    {Msgs::FormCreateNewDeskTop, Msgs::HelpNewDesktop, 3, "Create", "Create a new desktop"},
    {Msgs::FormDefineDailyDeskTop, Msgs::HelpDailyDesktop, 8, "Daily", "Define the daily desktop"},
    {Msgs::FormLockDeskTop, Msgs::HelpLockDesktop, 6, "Lock", "Lock or unlock desktops"},
    {Msgs::FormDeleteDeskTop, Msgs::HelpDeleteDesktop, 4, "Delete", "Delete a desktop"},
    {Msgs::FormRenameDeskTop, Msgs::HelpRenameDeskTop, 5, "Rename", "Rename a desktop"},
    {Msgs::FormSaveDeskTopAs, Msgs::HelpSaveDesktop, 2, "Save As", "Save the desktop as"},
    {Msgs::FormMergeDeskTops, Msgs::HelpMergeDesktop, 7, "Merge", "Merge a desktop into the open windows"},
};

// Gives an empty list while no messages are loaded. Callers read it with value(n, fallback), so a
// short or empty list yields the built-in English text instead of an index error.
QStringList MessageLines(int id)
{
    QStringList lines;
    if (Msgs::MessagesLoaded())
        Msgs::GetMessageList(id, lines);
    return lines;
}

QString CurrentTitle() { return MdiForm ? MdiForm->DeskTopTitle : QString(); }

} // namespace

// Builds the pages empty. The shared controls start as children of the dialog outside any layout,
// and FormInitial places them, so FormInit has to run before the form is shown.
TDeskTops::TDeskTops(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DeskTops"));
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // All eight pages' tabs in view: the form is as wide as its tab row.
    PageControl->setUsesScrollButtons(false);
    const QStringList pages = MessageLines(Msgs::ControlDesktops);
    const char *const names[] = {"TabLoad", "TabCreate", "TabDaily", "TabLockUnlock", "TabDelete", "TabRename", "TabSaveAs", "TabMerge"};
    for (int i = 0; i < 8; ++i) {
        auto *page = new QWidget(PageControl);
        page->setObjectName(QLatin1String(names[i]));
        page->setLayout(new QVBoxLayout);
        PageControl->addTab(page, pages.value(ModeTexts[i].PageLine, QLatin1String(ModeTexts[i].Page)));
    }
    DeskTopList = new QListWidget(this);
    DeskTopList->setObjectName(QStringLiteral("DeskTopList"));
    NewDesktopNameLab = new QLabel(this);
    NewDesktopNameLab->setObjectName(QStringLiteral("NewDesktopNameLab"));
    NewDeskTopName = new QLineEdit(this);
    NewDeskTopName->setObjectName(QStringLiteral("NewDeskTopName"));
    NewDesktopNameLab->setBuddy(NewDeskTopName);

    auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        // Push buttons in a dialog are auto-default, so the one with the focus would take Enter;
        // switching that off leaves Enter to CmdOK, the default button.
        b->setAutoDefault(false);
        return b;
    };
    CmdOK = button("CmdOK", MdiForm && !MdiForm->CmdOKCaption.isEmpty() ? MdiForm->CmdOKCaption : QStringLiteral("OK"));
    CmdOK->setDefault(true);
    CmdExit = button("CmdExit", MdiForm && !MdiForm->CmdExitCaption.isEmpty() ? MdiForm->CmdExitCaption : QStringLiteral("Exit"));
    CmdHelp = button("CmdHelp", MdiForm && !MdiForm->CmdHelpCaption.isEmpty() ? MdiForm->CmdHelpCaption : QStringLiteral("Help"));
    CmdDefault = button("CmdDefault", QStringLiteral("Load Default"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CmdDefault);
    buttons->addStretch();
    buttons->addWidget(CmdOK);
    buttons->addWidget(CmdExit);
    buttons->addWidget(CmdHelp);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(buttons);

    // Connected after the tabs are added: the first addTab emits currentChanged, which would run
    // PageControlChange before the list and the buttons exist.
    connect(PageControl, &QTabWidget::currentChanged, this, &TDeskTops::PageControlChange);
    connect(DeskTopList, &QListWidget::itemClicked, this, &TDeskTops::DeskTopListClick);
    // Goes through click(), which does nothing on a disabled button, so a double click obeys the
    // same conditions as OK.
    connect(DeskTopList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *) { CmdOK->click(); });
    // Create needs a name that is not blank; Rename needs a current entry in the list as well.
    // Other pages ignore changes to the text.
    connect(NewDeskTopName, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (DeskTopType == dtCreate || DeskTopType == dtRename)
            CmdOK->setEnabled(!text.trimmed().isEmpty() && (DeskTopType == dtCreate || DeskTopList->currentItem()));
    });
    connect(CmdOK, &QPushButton::clicked, this, &TDeskTops::CmdOKClick);
    connect(CmdExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(CmdHelp, &QPushButton::clicked, this, &TDeskTops::CmdHelpClick);
    connect(CmdDefault, &QPushButton::clicked, this, &TDeskTops::CmdDefaultClick);
}

void TDeskTops::FormInit(TDeskTopAction mode)
{
    DeskTopType = mode;
    // With signals on, a real tab change would fill the page twice, through PageControlChange and
    // through the call below. The direct call is needed because no signal comes when the tab is
    // already current.
    const QSignalBlocker blocker(PageControl);
    PageControl->setCurrentIndex(mode);
    FormInitial();
}

QStringList TDeskTops::Titles() const
{
    QStringList titles;
    for (int i = 0; i < DeskTopList->count(); ++i)
        titles << TitleOfEntry(DeskTopList->item(i)->text());
    return titles;
}

// Matches the exact title without time stamp or lock mark. False means the title is not listed,
// for example because the page filters it out, and the selection is then unchanged.
bool TDeskTops::Select(const QString &title)
{
    for (int i = 0; i < DeskTopList->count(); ++i)
        if (TitleOfEntry(DeskTopList->item(i)->text()) == title) {
            DeskTopList->setCurrentRow(i);
            return true;
        }
    return false;
}

// Undoes what FormInitial and CmdLock add, in reverse order: the lock mark was appended last, so
// it comes off first, and then the time stamp. LockedIndicator is empty until the Lock page has
// been shown.
QString TDeskTops::TitleOfEntry(const QString &text) const
{
    QString title = text;
    if (!LockedIndicator.isEmpty() && title.endsWith(LockedIndicator))
        title.chop(LockedIndicator.size());
    return Desktop::TimeStampDelete(title);
}

QString TDeskTops::SelectedTitle() const
{
    const QListWidgetItem *item = DeskTopList->currentItem();
    // Both tests are needed: clearSelection leaves the current item in place, so an item can be
    // current without being selected.
    return item && item->isSelected() ? TitleOfEntry(item->text()) : QString();
}

void TDeskTops::PageControlChange(int index)
{
    if (index < 0 || index > dtMerge)
        return;
    // Read before FormInitial, which clears the list.
    const QString selected = SelectedTitle();
    DeskTopType = TDeskTopAction(index);
    FormInitial();
    // Carries the chosen title to the new page, where Rename offers it for editing. Create keeps
    // its empty field. On Rename, OK stays disabled after this, as the refilled list has no
    // current entry yet.
    if (!selected.isEmpty() && DeskTopType != dtCreate)
        NewDeskTopName->setText(selected);
}

// Resets the shared controls to a common state, applies what the page needs, refills the list from
// the folder and finally decides on OK. LockedIndicator and the daily desktop's name have to be
// set before the list is filled, since the loop uses both.
void TDeskTops::FormInitial()
{
    // The shared controls sit on the active page.
    QWidget *page = PageControl->widget(DeskTopType);
    for (QWidget *control : std::initializer_list<QWidget *>{DeskTopList, NewDesktopNameLab, NewDeskTopName}) {
        // A new parent hides a widget, hence the explicit setVisible calls below. Adding in this
        // order puts the list above the label and the name field.
        control->setParent(page);
        page->layout()->addWidget(control);
    }
    DeskTopList->clear();
    DeskTopList->setEnabled(true);
    DeskTopList->setVisible(true);
    NewDesktopNameLab->setVisible(false);
    NewDeskTopName->setVisible(false);
    CmdOK->setEnabled(true);
    CmdDefault->setVisible(false);

    const TModeTexts &texts = ModeTexts[DeskTopType];
    const QStringList lines = MessageLines(texts.Caption);
    const QString caption = lines.value(0, QLatin1String(texts.Fallback));
    switch (DeskTopType) {
    case dtLoad:
        CmdDefault->setText(lines.value(1, QStringLiteral("Load Default")));
        CmdDefault->setVisible(true);
        break;
    case dtCreate:
        DeskTopList->setEnabled(false);
        DeskTopList->setVisible(false);
        NewDesktopNameLab->setText(lines.value(1, QStringLiteral("New desktop name")));
        NewDesktopNameLab->setVisible(true);
        NewDeskTopName->clear();
        NewDeskTopName->setVisible(true);
        break;
    case dtDaily:
        // Cleared first so that a name from an earlier visit to this page cannot linger and select
        // the wrong entry.
        DailyDesktopFileName.clear();
        DailyDeskTopDate.clear();
        Desktop::ReadDailyDesktop(DailyDesktopFileName, DailyDeskTopDate);
        break;
    case dtLock:
        // Includes the leading space and brackets, as in " (Locked)", so that stripping it leaves
        // the title without a trailing space.
        LockedIndicator = QStringLiteral(" (") + lines.value(1, QStringLiteral("Locked")) + QLatin1Char(')');
        break;
    case dtRename:
        NewDesktopNameLab->setText(lines.value(1, QStringLiteral("New name")));
        NewDesktopNameLab->setVisible(true);
        NewDeskTopName->setVisible(true);
        NewDeskTopName->setFocus();
        break;
    default:
        break;
    }
    // The caption names the pattern without the folders: a long folder would
    // push the form's own caption out of the title bar.
    setWindowTitle(caption + QStringLiteral(" <") +
                   QFileInfo(Desktop::GetDeskTopPathAndFileName(QStringLiteral("*.Usr"))).fileName() + QLatin1Char('>'));

    // The entries: damaged desktops are reported once and left out (their
    // files stay); the legacy sermon desktop gets its corrected name.
    const QString legacy = QStringLiteral("KYV-3563 Sermons and 21 Communion Mediations by Spurgeon.Usr");
    if (QFile::exists(Desktop::GetDeskTopPath() + legacy))
        Desktop::RenameDesktop(legacy, legacy, QStringLiteral("KYV-3563 Sermons and 21 Communion Meditations by Spurgeon.Usr"));
    // The folder is read after the rename above, so the list already shows the corrected name.
    QStringList names = Desktop::ExtractDesktopsForScreenRecorder(
        QDir(Desktop::GetDeskTopPath()).entryList({QStringLiteral("*.Usr")}, QDir::Files, QDir::Name));
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return TStringList::CompareText(a, b) < 0; });
    const QString current = CurrentTitle();
    QString select;
    // Load, Create and Daily keep each readable desktop, locked or not. Delete leaves out the
    // current desktop and locked ones; Rename, Save As and Merge leave out locked ones; Lock
    // leaves out the default desktop.
    for (const QString &name : names) {
        const QString path = Desktop::GetDeskTopPath() + name;
        QString title;
        if (Desktop::EnvDeskTopTitle(path, title) < 0)
            continue;
        const bool locked = Desktop::IsDesktopLocked(path);
        if (DeskTopType == dtDelete && title == current)
            continue;
        // CmdLock falls back to the default desktop when the current one gets locked, so the
        // default has to stay open to saves.
        if (DeskTopType == dtLock && Desktop::IsDefaultDesktop(title))
            continue;
        if (locked && (DeskTopType == dtDelete || DeskTopType == dtRename || DeskTopType == dtSaveAs || DeskTopType == dtMerge))
            continue;
        QString text = Desktop::TimeStampAdd(title);
        if (DeskTopType == dtLock && locked)
            text += LockedIndicator;
        DeskTopList->addItem(text);
        // Notes the title to preselect: the daily desktop, compared without regard to case, or on
        // Load and Create the current desktop, compared exactly. Other pages start with nothing
        // selected.
        if ((DeskTopType == dtDaily && title.compare(DailyDesktopFileName, Qt::CaseInsensitive) == 0) ||
            ((DeskTopType == dtLoad || DeskTopType == dtCreate) && title == current))
            select = title;
    }
    DeskTopList->clearSelection();
    DeskTopList->setCurrentRow(-1);
    if (!select.isEmpty())
        Select(select);

    // Decided after the fill because it depends on the selection and the count. Load starts
    // enabled when the current desktop is listed; Delete, Save As and Merge wait for a click; Lock
    // is always enabled, since its clicks do the work and OK just closes.
    switch (DeskTopType) {
    case dtCreate:
        CmdOK->setEnabled(false);
        break;
    case dtDaily:
        // Choosing a daily desktop needs something to choose from.
        CmdOK->setEnabled(DeskTopList->count() > 2);
        break;
    case dtRename:
        DeskTopList->clearSelection();
        CmdOK->setEnabled(false);
        break;
    default:
        CmdOK->setEnabled(!SelectedTitle().isEmpty() || DeskTopType == dtLock);
        break;
    }
    // Remembered so that DeskTopListClick can tell a click on the already chosen daily desktop
    // from a new choice.
    ItemIndex = DeskTopList->currentRow();
    // Leaves up to three entries visible above the selected one: row 10 puts row 7 at the top, row
    // 2 puts row 0 there.
    if (ItemIndex >= 0)
        DeskTopList->scrollToItem(DeskTopList->item(std::max(ItemIndex - 3, 0)), QAbstractItemView::PositionAtTop);
}

void TDeskTops::DeskTopListClick(QListWidgetItem *item)
{
    if (!item)
        return;
    const int row = DeskTopList->row(item);
    switch (DeskTopType) {
    case dtDaily:
        if (row == ItemIndex) {
            // A second click on the daily desktop means no daily desktop.
            DeskTopList->clearSelection();
            // Removes the current row along with the selection. OK keeps its state, and pressing
            // it with nothing selected deletes the daily desktop file.
            DeskTopList->setCurrentRow(-1, QItemSelectionModel::Clear);
            ItemIndex = -1;
            return;
        }
        break;
    case dtLock:
        CmdLock(item);
        break;
    case dtRename:
        // Changing the text also triggers the textChanged handler; the last line of this method
        // then enables OK in any case.
        NewDeskTopName->setText(TitleOfEntry(item->text()));
        break;
    default:
        break;
    }
    ItemIndex = DeskTopList->currentRow();
    CmdOK->setEnabled(true);
}

// Toggles the lock at once, without waiting for OK. The present state is read from the entry's own
// text, so the text is rewritten just when SetDesktopLocked succeeds, which keeps the next click
// in step with the file.
void TDeskTops::CmdLock(QListWidgetItem *item)
{
    QString title = TitleOfEntry(item->text());
    const QString path = Desktop::GetDeskTopPathAndFileName(title);
    if (item->text().endsWith(LockedIndicator)) {
        if (Desktop::SetDesktopLocked(path, false))
            item->setText(Desktop::TimeStampAdd(title));
        return;
    }
    if (title == CurrentTitle() && MdiForm) {
        // The current desktop is saved before it is locked; the default
        // desktop becomes current, as a locked desktop takes no saves.
        DesktopLoad::SaveCurrentDesktop();
        MdiForm->DeskTopTitle = Desktop::EnvDeskTopDefaults();
    }
    if (Desktop::SetDesktopLocked(path, true))
        item->setText(Desktop::TimeStampAdd(title) + LockedIndicator);
}

// Saves the open desktop under a new name. False means nothing was created, and CmdOKClick then
// leaves the form open for another try.
bool TDeskTops::CmdCreate(const QString &name)
{
    if (name.isEmpty() || !MdiForm)
        return false;
    const QString path = Desktop::GetDeskTopPathAndFileName(name);
    if (QFile::exists(path) &&
        !Msgs::MessageBox(QStringLiteral("Desktop <") + name + QStringLiteral("> already exists. Replace it?"), MDialog::mtConfirmation,
                          MDialog::TMsgDlgButtons{MDialog::mbYes, MDialog::mbNo}, windowTitle()))
        return false;
    // The main window bears the new name during the save and gets the old one back on failure, so
    // its title does not end up naming a desktop that was not written.
    const QString previous = MdiForm->DeskTopTitle;
    MdiForm->DeskTopTitle = name;
    if (!DesktopLoad::EnvDeskTopSave(path)) {
        MdiForm->DeskTopTitle = previous;
        return false;
    }
    return true;
}

void TDeskTops::CmdDelete(const QString &title)
{
    const QString path = Desktop::GetDeskTopPathAndFileName(title);
    // If the file could not be sent to the recycle bin, the list entry and the daily desktop stay
    // as they are.
    if (!WinSys::SysSendToRecycleBin(path))
        return;
    QString daily, date;
    // Removes the daily desktop file when it names the deleted desktop, so that it does not point
    // to a missing one.
    if (Desktop::ReadDailyDesktop(daily, date) && daily.compare(title, Qt::CaseInsensitive) == 0)
        QFile::remove(Desktop::DailyDesktopPath());
    // takeItem hands ownership to the caller, so the item must be deleted here. The current row is
    // still the deleted desktop's, because the title came from SelectedTitle.
    delete DeskTopList->takeItem(DeskTopList->currentRow());
    if (DeskTopList->count() == 0)
        accept();
}

// Does nothing on an empty name on either side. The main window's title changes after the files
// were renamed, and just when it was the open desktop that got the new name.
void TDeskTops::CmdRename(const QString &oldTitle, const QString &newTitle)
{
    if (newTitle.isEmpty() || oldTitle.isEmpty() || !Desktop::DesktopRename(oldTitle, newTitle))
        return;
    // The daily desktop follows in the same set (Desktop::DesktopRename).
    if (MdiForm && MdiForm->DeskTopTitle == oldTitle)
        MdiForm->DeskTopTitle = newTitle;
}

// Cases that break go on to Finish, which clears the selection; those that return leave the form
// as it stands, for example after a refused Create.
void TDeskTops::CmdOKClick()
{
    const QString name = WinSys::CreateValidFileName(NewDeskTopName->text()).trimmed();
    // Shows the cleaned name in the field, so after a failed attempt the user sees what was really
    // used.
    NewDeskTopName->setText(name);
    const QString selected = SelectedTitle();
    switch (DeskTopType) {
    case dtLoad:
    case dtMerge:
        if (selected.isEmpty())
            return;
        // The title and the merge flag are captured by value because the load runs after this form
        // has closed.
        LoadAfterClosing([selected, merge = DeskTopType == dtMerge] { DesktopLoad::LoadDesktop(selected, merge); });
        break;
    case dtCreate:
        if (CmdCreate(name))
            accept();
        return;
    case dtDaily:
        // No selection means no daily desktop. A failed write also removes the file, so that no
        // half-written or outdated choice remains.
        if (selected.isEmpty())
            QFile::remove(Desktop::DailyDesktopPath());
        else if (!Desktop::WriteDailyDesktop(selected, QStringLiteral("0000/00/00")))
            QFile::remove(Desktop::DailyDesktopPath());
        accept();
        break;
    case dtLock:
        accept();
        break;
    // The form stays open for further deletions; Finish disables OK until another entry is
    // clicked. CmdDelete closes the form once the list is empty.
    case dtDelete:
        if (!selected.isEmpty())
            CmdDelete(selected);
        break;
    case dtRename:
        CmdRename(selected, name);
        accept();
        break;
    // Writes the open desktop over the chosen existing one, without a question, and makes that
    // title current. New names are handled by Create.
    case dtSaveAs:
        if (selected.isEmpty() || !MdiForm)
            return;
        MdiForm->DeskTopTitle = selected;
        DesktopLoad::EnvDeskTopSave(Desktop::GetDeskTopPathAndFileName(selected));
        accept();
        break;
    }
    Finish();
}

void TDeskTops::Finish()
{
    DeskTopList->clearSelection();
    CmdOK->setEnabled(false);
}

// Works without a selection and bypasses CmdOKClick; the button is shown on the Load page alone.
void TDeskTops::CmdDefaultClick()
{
    LoadAfterClosing([] { DesktopLoad::RestoreDefaultDesktop(true); });
}

// A load closes every text window, among them perhaps the one this form was
// opened from: it runs once the form's own loop and the code that opened
// the form have finished.
void TDeskTops::LoadAfterClosing(std::function<void()> load)
{
    hide();
    ModalForms::AfterThisEvent(std::move(load));
    accept();
}

void TDeskTops::CmdHelpClick() { Msgs::TB_Help(ModeTexts[DeskTopType].Help); }

namespace DesktopManager {

// The form lives on the stack and exec blocks until it closes. The loop marker is declared last,
// so it is gone before the form is destroyed.
void ShowDeskTops(TDeskTopAction mode)
{
    TDeskTops form(ModalForms::Owner());
    form.FormInit(mode);
    const ModalForms::TRunning loop;
    form.exec();
}

// Offers to create a desktop while the default one is open. True means the user agreed to the
// question, even if the Create page was then left without creating anything.
bool CreateNewDesktop()
{
    if (!MdiForm || !Desktop::IsDefaultDesktop(MdiForm->DeskTopTitle) || !Msgs::QueryMessage(Msgs::QueryCreateNewDesktop))
        return false;
    // Lets pending events, such as repainting where the question stood, finish before the next
    // modal form opens.
    QCoreApplication::processEvents();
    ShowDeskTops(dtCreate);
    return true;
}

} // namespace DesktopManager
