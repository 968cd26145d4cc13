/*
 * Shows the result of ModStat::LoadForm on five tabs and acts on the chosen row. The constructor
 * builds the widgets, connects them and calls LoadForm, which keeps the result in lists_ and
 * copies its texts into the list widgets. CmdUpdateClick later turns a row back into a module
 * through the line numbers in lists_, so widgets and lists_ have to be filled together and stay in
 * the same order. Printing builds its text from the same lists_ and the tab titles, and the two
 * developer tabs are hidden when empty or when the user is no developer.
 */
#include "install/ui/ModuleStatus.h"

#include "core/ui/ModalForms.h"
#include "bookkeeping/BKPrint.h"
#include "core/HelpIds.h"
#include "core/KyvTypes.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/StrngLstFiles.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TModuleStatus::TModuleStatus(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ModuleStatus"));
    const QStringList texts = Msgs::FormMessageLines(Msgs::FormModuleStatus);
    QString caption = Msgs::FormMessageLine(texts, 1, QStringLiteral("Module Status"));
    if (KyvTypes::Userlevel(ulDeveloper)) {
        QString revision;
        KyvTypes::ProgramRevisionCode(revision);
        caption += QStringLiteral(" (Internet Revision Number=") + revision + u')';
    }
    setWindowTitle(caption);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // Creates a list as a tab of its own, stores it in the member passed by reference and returns
    // it. The list widget is itself the page, which is why internetTab_ and unusedTab_ can later
    // be passed to indexOf. The order of the calls below is the order of the tabs.
    const auto page = [this](QListWidget *&list, const char *name, const QString &title) {
        list = new QListWidget(PageControl);
        list->setObjectName(QLatin1String(name));
        PageControl->addTab(list, title);
        return list;
    };
    page(ModulesToUpdate, "ModulesToUpdate", Msgs::FormMessageLine(texts, 2, QStringLiteral("Modules To Update")));
    page(NewModules, "NewModules", Msgs::FormMessageLine(texts, 3, QStringLiteral("New Modules")));
    internetTab_ = page(InternetModulesToUpdate, "InternetModulesToUpdate",
                        Msgs::FormMessageLine(texts, 4, QStringLiteral("Internet Modules To Update")));
    page(ModulesInstalled, "ModulesInstalled", Msgs::FormMessageLine(texts, 5, QStringLiteral("Installed Module")));
    unusedTab_ = page(UnusedBibleCtlModules, "UnusedBibleCtlModules", QStringLiteral("Unused BibleCtl Modules"));

    CmdPrint = new QPushButton(Msgs::FormMessageLine(texts, 6, QStringLiteral("&Print")), this);
    CmdUpdate = new QPushButton(Msgs::FormMessageLine(texts, 7, QStringLiteral("&Update")), this);
    CmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    CmdHelp = new QPushButton(QStringLiteral("&Help"), this);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {CmdUpdate, CmdPrint, CmdExit, CmdHelp})
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(buttons);
    resize(640, 420);

    connect(PageControl, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });
    connect(CmdUpdate, &QPushButton::clicked, this, [this] { CmdUpdateClick(); });
    connect(CmdPrint, &QPushButton::clicked, this, [this] { CmdPrintClick(); });
    connect(CmdExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(CmdHelp, &QPushButton::clicked, this, [] { Msgs::TB_Help(Msgs::HelpModuleStatus); });
    for (QListWidget *list : {ModulesToUpdate, NewModules})
        connect(list, &QListWidget::itemDoubleClicked, this, [this] { CmdUpdateClick(); });
    connect(InternetModulesToUpdate, &QListWidget::itemClicked, this, [this] { CmdUpdateClick(); });

    LoadForm();
    PageControl->setCurrentWidget(ModulesToUpdate);
    // Called directly because the first tab added is already current: selecting it again emits no
    // currentChanged, and the Update button would keep its initial state.
    PageControlChange();
}

// Clears each list before filling it, so it can be called again without doubling rows. The rows
// must not be sorted or filtered afterwards, since CmdUpdateClick uses the row number as an index
// into lists_.
void TModuleStatus::LoadForm()
{
    const bool developer = KyvTypes::Userlevel(ulDeveloper);
    lists_ = ModStat::LoadForm(developer);
    ModulesInstalled->clear();
    ModulesInstalled->addItems(lists_.Installed);
    ModulesToUpdate->clear();
    ModulesToUpdate->addItems(lists_.ToUpdate);
    NewModules->clear();
    NewModules->addItems(lists_.NewModules);
    InternetModulesToUpdate->clear();
    InternetModulesToUpdate->addItems(lists_.InternetModulesToUpdate);
    UnusedBibleCtlModules->clear();
    UnusedBibleCtlModules->addItems(lists_.UnusedBibleCtlModules);
    // Hiding a tab leaves its index in place, so the other tabs do not move; code that steps
    // through the tabs has to skip the hidden ones.
    PageControl->setTabVisible(PageControl->indexOf(internetTab_),
                               developer && !lists_.InternetModulesToUpdate.isEmpty());
    PageControl->setTabVisible(PageControl->indexOf(unusedTab_), developer && !lists_.UnusedBibleCtlModules.isEmpty());
}

void TModuleStatus::PageControlChange()
{
    CmdUpdate->setEnabled(PageControl->currentWidget() == ModulesToUpdate ||
                          PageControl->currentWidget() == NewModules);
}

// Goes from the row to the module in two steps: the row picks an entry of the tab's line list, and
// that entry is the index into ModuleList. With ToUpdateLine holding 4, 7, 9, row 2 gives k = 9
// and so ModuleList[9]. A tab without a line list, no current row (-1), or an index outside either
// list gives false and starts nothing.
bool TModuleStatus::CmdUpdateClick()
{
    QListWidget *list = qobject_cast<QListWidget *>(PageControl->currentWidget());
    const QList<int> *lines = list == ModulesToUpdate ? &lists_.ToUpdateLine
                              : list == NewModules    ? &lists_.NewModulesLine
                                                      : nullptr;
    if (!lines || list->currentRow() < 0 || list->currentRow() >= lines->size())
        return false;
    const int k = lines->at(list->currentRow());
    return k >= 0 && k < lists_.ModuleList.size() && ModStat::StartDownload(lists_.ModuleList[k]);
}

QStringList TModuleStatus::PrintList() const
{
    QList<ModStat::TPrintSection> sections = {
        {PageControl->tabText(PageControl->indexOf(ModulesToUpdate)), lists_.ToUpdate},
        {PageControl->tabText(PageControl->indexOf(NewModules)), lists_.NewModules}};
    // The visibility of the tab carries the developer check made in LoadForm, so other users never
    // get this section in print. The installed and unused modules are not part of the printout.
    if (PageControl->isTabVisible(PageControl->indexOf(internetTab_)))
        sections.append({PageControl->tabText(PageControl->indexOf(internetTab_)), lists_.InternetModulesToUpdate});
    return ModStat::PrintLines(windowTitle(), sections);
}

void TModuleStatus::CmdPrintClick()
{
    const QStringList lines = PrintList();
    // Developers also get the printed lines as a file. The name is appended straight to UDPath, so
    // that path has to end with its separator.
    if (KyvTypes::Userlevel(ulDeveloper) && !KyvTypes::UDPath.isEmpty()) {
        TStringList file;
        file.AddStrings(lines);
        StrngLst::SaveToFile(file, KyvTypes::UDPath + QStringLiteral("ModStat.Lst"), true);
    }
    BKPrint::PrintOpen(QStringLiteral("PRN"), false);
    for (const QString &line : lines)
        BKPrint::PrintLine(line);
    BKPrint::PrintClose();
}

void TModuleStatus::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
        const int count = PageControl->count();
        int index = PageControl->currentIndex();
        const int step = event->key() == Qt::Key_Backtab ? -1 : 1;
        for (int i = 0; i < count; ++i) {
            // Adding count before the remainder keeps the index from going negative: with 5 tabs,
            // a step back from 0 gives (0 - 1 + 5) % 5 = 4. Hidden tabs are passed over, and after
            // count steps the search is back at the starting tab, so it always ends.
            index = (index + step + count) % count;
            if (PageControl->isTabVisible(index))
                break;
        }
        PageControl->setCurrentIndex(index);
        return;
    }
    // Taken before QDialog sees the key, because QDialog would answer Enter by clicking the
    // default button; here Enter closes the form just as Escape does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TModuleStatus::ToolsModuleStatus()
{
    TModuleStatus form(ModalForms::Owner());
    form.exec();
}
