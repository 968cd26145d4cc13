/*
 * Keeps named sets of user settings as ".Usr" files in one folder and runs the modal dialog that
 * loads, creates and deletes them. The functions of the namespace find, check and load bookmarks;
 * the dialog fills its lists from them and shares CurrentBookmark with them. OK saves the present
 * settings first, runs the action of the active tab, refills the lists and closes the dialog.
 */
#include "lite/ui/user/Form_BookMark.h"

#include "lite/data/core/Common.h"
#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/DbConfiguration.h"
#include "lite/data/core/Debug.h"
#include "lite/data/core/Global.h"
#include "lite/data/core/IOLib.h"
#include "lite/data/core/IOLib.h"
#include "lite/data/core/SysMessages.h"
#include "lite/ui/user/History.h"
#include "lite/ui/user/User.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>

#include <exception>

namespace Form_BookMark {

// Name of the bookmark in use, without folder or extension. The dialog's three actions can change
// it, and LoadBookmarks keeps it out of the delete list.
QString CurrentBookmark;

namespace {

QString BookmarkFolder()
{
    if (auto *catalogue = DbConfiguration::Current())
        return catalogue->BookmarkPath;
    return DBGlobal::UserDataFolder() + QStringLiteral("Bookmarks/");
}

} // namespace

QString GetBookmarkPath(const QString &name) { return Common::PathMake(BookmarkFolder(), name + QStringLiteral(".Usr")); }

QStringList GetBookmarks()
{
    QStringList names;
    const QString folder = BookmarkFolder();
    if (!IOLib::DirectoryExists(folder))
        return names;
    // Only names ending in ".Usr": the folder pattern also matches the kept
    // copy of a damaged bookmark ("....Usr.damaged"), which is no bookmark.
    for (const QString &file : IOLib::DirectoryFilenames(folder, QStringLiteral("*.Usr")))
        if (file.endsWith(QLatin1String(".Usr"), Qt::CaseInsensitive))
            names << IOLib::ExtractFilePrefix(file);
    Common::StringDynArraySort(names);
    return names;
}

QString GetBookmarkRunNumber(const QString &name) { return IOLib::FileAgeSortDate(GetBookmarkPath(name)); }

// Returns a name, not a path: the bookmark with the latest run number, compared as text.
// DefaultBookmarkName stays when no bookmark reaches the value an empty name yields. On a tie the
// later name in sorted order wins, so of A and B with equal dates B is returned.
QString GetCurrentBookmarkPath()
{
    QString name = QLatin1String(DefaultBookmarkName);
    QString best = GetBookmarkRunNumber(QString());
    for (const QString &candidate : GetBookmarks()) {
        const QString date = GetBookmarkRunNumber(candidate);
        if (date >= best) {
            name = candidate;
            best = date;
        }
    }
    return name;
}

bool LoadUserSettings(const QString &name)
{
    Global::TRoutine trace("Form_BookMark.LoadUserSettings");
    // No name means nothing to load and counts as success. A std::exception from loading is
    // reported and becomes false, so callers only test the result.
    if (name.isEmpty())
        return true;
    try {
        User::Settings().LoadUserSettings(name);
        return true;
    } catch (const std::exception &) {
        // The bookmark stays on disk: a damaged file is the user's to keep or remove.
        Debug::ShowSystemError(QStringLiteral("Error loading bookmark: ") + name + QStringLiteral("."));
        return false;
    }
}

bool IsValidBookmarkName(const QString &name)
{
    // A single inner dot is allowed, two in a row are not: "v1.2" passes, while "a..b" and ".a"
    // fail. The loop below rejects separators, colons and control characters.
    if (name.trimmed().isEmpty() || name.startsWith(u'.') || name.contains(QStringLiteral("..")))
        return false;
    for (QChar c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 32 || c.unicode() == 127)
            return false;
    return true;
}

} // namespace Form_BookMark

// ---- The dialog ----

namespace {

// Each row holds a control's name, left, top, width and height within its parent. The tab bar of
// 30 and a panel of 565 together fill the 595 of BookmarkTabs. The three panels share one
// rectangle, so SetActiveTab must show just one of them.
const FM::TRescaleTable &BookmarkTable()
{
    // The panels lie under the tab row of BookmarkTabs.
    static const FM::TRescaleTable table = Forms_Modal::DialogTable(
        "FormBookMark", "BasePanel",
        {{"BookmarkTabs", 0, 0, 420, 595},           {"BookmarkTabBar", 0, 0, 420, 30},
         {"PanelBookmarkLoad", 0, 30, 420, 565},     {"SelectBookmarkLab", 10, 10, 400, 30},
         {"SelectBookmark", 10, 50, 400, 500},       {"PanelBookmarkCreate", 0, 30, 420, 565},
         {"CreateBookmarkLab", 0, 10, 400, 30},      {"CreateBookmark", 10, 50, 400, 30},
         {"CreateBookmarkTitles", 10, 100, 400, 450}, {"PanelBookmarkDelete", 0, 30, 420, 565},
         {"DeleteBookmarkLab", 10, 10, 400, 30},     {"DeleteBookmark", 10, 50, 400, 500}},
        true);
    return table;
}

} // namespace

TFormBookMark::TFormBookMark(QWidget *owner) : TModalDialog(owner)
{
    Global::TRoutine trace("Form_BookMark.FormCreate");
    hide();
    setObjectName(QStringLiteral("FormBookMark"));
    setAutoFillBackground(true);
    BasePanel = Forms_Modal::MakeControl<QWidget>(this, "BasePanel");
    BookmarkTabs = Forms_Modal::MakeControl<QWidget>(BasePanel, "BookmarkTabs");
    BookmarkTabBar = Forms_Modal::MakeControl<QTabBar>(BookmarkTabs, "BookmarkTabBar");
    const char *panels[3] = {"PanelBookmarkLoad", "PanelBookmarkCreate", "PanelBookmarkDelete"};
    for (int i = 0; i < 3; ++i) {
        BookmarkTabBar->addTab(QString());
        Panels[i] = Forms_Modal::MakeControl<QWidget>(BookmarkTabs, panels[i]);
    }
    SelectBookmarkLab = Forms_Modal::MakeControl<QLabel>(Panels[0], "SelectBookmarkLab");
    SelectBookmark = Forms_Modal::MakeControl<QListWidget>(Panels[0], "SelectBookmark");
    CreateBookmarkLab = Forms_Modal::MakeControl<QLabel>(Panels[1], "CreateBookmarkLab");
    CreateBookmark = Forms_Modal::MakeControl<QComboBox>(Panels[1], "CreateBookmark");
    CreateBookmark->setEditable(true);
    // Without NoInsert, Enter in the field would add the typed text to the drop-down list before
    // any bookmark of that name exists.
    CreateBookmark->setInsertPolicy(QComboBox::NoInsert);
    CreateBookmarkTitles = Forms_Modal::MakeControl<QListWidget>(Panels[1], "CreateBookmarkTitles");
    DeleteBookmarkLab = Forms_Modal::MakeControl<QLabel>(Panels[2], "DeleteBookmarkLab");
    DeleteBookmark = Forms_Modal::MakeControl<QListWidget>(Panels[2], "DeleteBookmark");
    ActionPanel = Forms_Modal::MakeActionPanel(BasePanel, &CmdOK, CmdExit);

    // QTabBar already emits currentChanged when its first tab is added. Connecting only now keeps
    // SetActiveTab from running before all three Panels exist.
    QObject::connect(BookmarkTabBar, &QTabBar::currentChanged, this, [this](int index) { SetActiveTab(index); });
    QObject::connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
    QObject::connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExitClick(); });
    QObject::connect(CreateBookmarkTitles, &QListWidget::currentTextChanged, this,
                     [this](const QString &title) { CreateBookmark->setEditText(title); });
    QObject::connect(SelectBookmark, &QListWidget::itemDoubleClicked, this, [this] {
        if (SelectBookmark->isEnabled())
            CmdOKClick();
    });
    CreateBookmark->lineEdit()->installEventFilter(this);

    Forms_Modal::FormCoverMainWindow(this);
    BookmarkRescale();
    FormInitializeText();
    LoadBookmarks(Form_BookMark::CurrentBookmark);
    // The bar already stands on tab 0, so no signal will come; this direct call is what hides the
    // other two panels.
    SetActiveTab(0);
    FM::SetFormDefaults(this, ResizeInfo);
}

void TFormBookMark::BookmarkRescale()
{
    float scaleWidth = 1, scaleHeight = 1;
    Forms_Modal::RescaleDialog(this, BasePanel, BookmarkTable(), scaleWidth, scaleHeight);
}

void TFormBookMark::FormResize()
{
    float scaleWidth = 1, scaleHeight = 1;
    if (Forms_Modal::ResizeDialog(this, ResizeInfo, BasePanel, BookmarkTable(), scaleWidth, scaleHeight))
        FM::SetFormDefaults(this, ResizeInfo);
}

void TFormBookMark::FormInitializeText()
{
    // The order of the message lines is fixed: 0 is the title, then come tab text and label for
    // load (1, 2), create (3, 4) and delete (5, 6), and from 7 on the suggested bookmark titles. A
    // missing line gives an empty text, not an error.
    const QStringList lines = SysMessages::GetMessage(12);
    setWindowTitle(lines.value(0));
    BookmarkTabBar->setTabText(0, lines.value(1));
    SelectBookmarkLab->setText(lines.value(2));
    BookmarkTabBar->setTabText(1, lines.value(3));
    CreateBookmarkLab->setText(lines.value(4));
    BookmarkTabBar->setTabText(2, lines.value(5));
    DeleteBookmarkLab->setText(lines.value(6));
    CreateBookmarkTitles->clear();
    CreateBookmarkTitles->addItems(lines.mid(7));
}

int TFormBookMark::ActiveTab() const { return BookmarkTabBar->currentIndex(); }

void TFormBookMark::SetActiveTab(int index)
{
    // Changing the index emits currentChanged, which calls this method again. The comparison ends
    // that second call's recursion, as the index then matches.
    if (BookmarkTabBar->currentIndex() != index)
        BookmarkTabBar->setCurrentIndex(index);
    for (int i = 0; i < 3; ++i)
        Panels[i]->setVisible(i == index);
}

void TFormBookMark::LoadBookmarks(const QString &current)
{
    SelectBookmark->setEnabled(false);
    SelectBookmark->clear();
    DeleteBookmark->clear();
    CreateBookmark->clear();
    CreateBookmark->setEditText(QString());
    for (const QString &name : Form_BookMark::GetBookmarks()) {
        SelectBookmark->addItem(name);
        CreateBookmark->addItem(name);
        // The current bookmark is selected in the load list and left out of the delete list: with
        // A, B, C and B current, the first shows all three with B selected, the second A and C.
        if (name == current)
            SelectBookmark->setCurrentRow(SelectBookmark->count() - 1);
        else
            DeleteBookmark->addItem(name);
    }
    // QComboBox selects the first item added to an empty list and shows it in the field, so the
    // field is blanked again here.
    CreateBookmark->setEditText(QString());
    SelectBookmark->setEnabled(true);
    UpdateBookmarkOK();
}

void TFormBookMark::UpdateBookmarkOK() { CmdOK->setEnabled(SelectBookmark->count() > 0); }

void TFormBookMark::CmdOKClick()
{
    Global::TRoutine trace("Form_BookMark.CmdOKClick");
    SelectBookmark->setEnabled(false);
    Forms_Modal::FormHide(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // This has to come before the switch, because loading a bookmark reads into the same settings
    // object and would replace changes not yet saved.
    User::Settings().SaveUserSettings();
    switch (ActiveTab()) {
    case 0: ExecLoadSelectedBookmark(); break;
    case 1: ExecCreateBookmark(); break;
    case 2: ExecDeleteBookmark(); break;
    default: break;
    }
    LoadBookmarks(Form_BookMark::CurrentBookmark);
    QApplication::restoreOverrideCursor();
    Forms_Modal::DestroyModalForm(mfFormBookMark, 1);
}

void TFormBookMark::CmdExitClick()
{
    CreateBookmark->setEditText(QString());
    Forms_Modal::DestroyModalForm(mfFormBookMark, 2);
}

void TFormBookMark::ExecLoadSelectedBookmark()
{
    QListWidgetItem *item = SelectBookmark->currentItem();
    if (!item || item->text() == Form_BookMark::CurrentBookmark)
        return;
    Form_BookMark::CurrentBookmark = item->text();
    if (!Form_BookMark::LoadUserSettings(Form_BookMark::CurrentBookmark))
        return;
    History::Pop(3);
    if (TFormMain *main = Form_Main::FormMain) {
        // The window follows the loaded settings. It is set back to normal only when it is
        // maximized now, so a window in another state is left as it is.
        if (User::Settings().FWindowStateMaximized)
            main->showMaximized();
        else if (main->isMaximized())
            main->showNormal();
    }
}

void TFormBookMark::ExecCreateBookmark()
{
    const QString name = CreateBookmark->currentText().trimmed();
    // An existing name ends the action without a message, so creating never overwrites a bookmark
    // in the list.
    if (name.isEmpty() || Form_BookMark::GetBookmarks().contains(name))
        return;
    if (!Form_BookMark::IsValidBookmarkName(name)) {
        // The name becomes a file in the Bookmarks folder: it may not lead out of it.
        SysMessages::ShowMessage(QStringLiteral("Not a bookmark name: ") + name, windowTitle());
        return;
    }
    Form_BookMark::CurrentBookmark = name;
    User::Settings().SaveUserSettings(name);
}

void TFormBookMark::ExecDeleteBookmark()
{
    QListWidgetItem *item = DeleteBookmark->currentItem();
    if (!item)
        return;
    // The file goes first, because GetCurrentBookmarkPath scans the folder and could otherwise
    // choose the bookmark just deleted.
    IOLib::FileDelete(Form_BookMark::GetBookmarkPath(item->text()));
    if (item->text() == Form_BookMark::CurrentBookmark)
        Form_BookMark::CurrentBookmark = Form_BookMark::GetCurrentBookmarkPath();
}

void TFormBookMark::keyPressEvent(QKeyEvent *event)
{
    if (!Forms_Modal::DialogKeyPress(event, CmdOK, CmdExit))
        QWidget::keyPressEvent(event);
}

bool TFormBookMark::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the name field creates the bookmark, even while OK is disabled (the first bookmark).
    if (watched == CreateBookmark->lineEdit() && event->type() == QEvent::KeyPress) {
        // The handler is called directly because a disabled button ignores click(). The field lies
        // on the create panel, so with that tab active CmdOKClick goes on to ExecCreateBookmark.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            CmdOKClick();
    }
    return TModalDialog::eventFilter(watched, event);
}
