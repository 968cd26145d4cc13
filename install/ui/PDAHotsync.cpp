/*
 * Lets the user tick modules on one page per kind, then installs the ticked ones and, when a
 * phone's storage is chosen as destination, copies them there. The constructor loads the exclude,
 * installed and base lists first, since LoadSelectedModules decides from them what is offered and
 * what starts ticked. The ticks on the Sel pages are the real choice; Configuration is a sorted
 * list rebuilt from them, and the install reads its modules from that list. Code outside the form
 * reaches the open one through OpenForm, and the phones through Devices.
 */
#include "install/ui/PDAHotsync.h"

#include "core/KyvTypes.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/IOLibSignal.h"
#include "core/WinSysLog.h"
#include "core/ui/CommonForms.h"
#include "engine/BibleFil.h"
#include "install/CopyToMobile.h"
#include "install/KYVLite.h"
#include "install/PDAModules.h"
#include "install/PDASync.h"

#include <QApplication>
#include <QFileInfo>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace PDAHotsync {

namespace {
std::shared_ptr<Platform::TPortableDevices> &DeviceLayer()
{
    // Stays null until SetDevices supplies a layer; Devices() then uses the platform's own, so
    // passing null to SetDevices goes back to it.
    static std::shared_ptr<Platform::TPortableDevices> devices;
    return devices;
}

// The form whose lists the device copy reads; one is open at a time.
TPDAHotsync *&OpenForm()
{
    // Handed out by reference so that the constructor can enter the form and the destructor can
    // take it out again. It owns nothing.
    static TPDAHotsync *form = nullptr;
    return form;
}

// Line N of the form's message, else Fallback.
QString FormLine(int N, const QString &Fallback)
{
    return Msgs::FormMessageLine(Msgs::FormMessageLines(Msgs::FormPDASync), N, Fallback);
}
} // namespace

void SetDevices(std::shared_ptr<Platform::TPortableDevices> Devices) { DeviceLayer() = std::move(Devices); }

// The reference may point into the object set by SetDevices, which can be released when another is
// set, so callers should fetch it anew and not keep it.
Platform::TPortableDevices &Devices() { return DeviceLayer() ? *DeviceLayer() : Platform::PortableDevices(); }

QString LibraryResourceLine() { return FormLine(26, QStringLiteral("Resources")); }

QStringList ConfiguredTopicModules() { return OpenForm() ? OpenForm()->ConfiguredModules() : QStringList(); }

} // namespace PDAHotsync

namespace {

// The status line and progress bar of the form for the module transfer.
class TFormStatus : public PDASync::TPDAStatus {
public:
    explicit TFormStatus(TPDAHotsync &Form) : form_(Form) {}
    void UpdateStatus(const QString &text) override { form_.UpdateStatus(text); }
    void SetProgress(int percent) override { form_.ProgressBar->setValue(percent); }

private:
    // Held by reference, so the form has to outlive this object; CmdInstallClick keeps it as a
    // local for the length of the transfer.
    TPDAHotsync &form_;
};

// Gets the abbreviation back from a row's text: "KJV - King James" gives "KJV". A text without a
// blank is returned whole. This relies on LoadSelectedModules putting the abbreviation first in
// each row.
QString FirstToken(const QString &text) { return text.section(u' ', 0, 0); }

// The destination box asks for the connected phones each time it opens.
class TDestinationBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> BeforePopup;
    void showPopup() override
    {
        if (BeforePopup)
            BeforePopup();
        QComboBox::showPopup();
    }
};

} // namespace

TPDAHotsync::TPDAHotsync(QWidget *parent) : VB::TVBDialog(parent)
{
    setObjectName(QStringLiteral("PDAHotsync"));
    PDAHotsync::OpenForm() = this;
    // The catalogue is read several times below, which can take a while; the matching restore is
    // the constructor's last statement.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QStringList lines = Msgs::FormMessageLines(Msgs::FormPDASync);
    const auto line = [&lines](int n, const char *fallback) {
        return Msgs::FormMessageLine(lines, n, QString::fromLatin1(fallback));
    };
    Msgs::GetMessageList(Msgs::ListPDAExcludeModules, Exclude);
    const QString dataPath = PDAModules::LoadPDADataPath();
    Installed = PDAModules::LoadInstalledModules(dataPath);
    setWindowTitle(line(1, "Copy to Handheld Device"));

    auto *layout = new QVBoxLayout(this);
    auto *destination = new QHBoxLayout;
    SandboxDestinationLab = new QLabel(line(4, "Destination:"), this);
    auto *box = new TDestinationBox(this);
    box->BeforePopup = [this] { SandboxDestinationClick(); };
    SandboxDestination = box;
    SandboxDestination->setObjectName(QStringLiteral("SandboxDestination"));
    // The local staging folder is row 0 of the box, and the rest of the form counts on that:
    // storages start at row 1.
    SandboxDestination->addItem(dataPath);
    SandboxDestination->setCurrentIndex(0);
    SandboxDestinationLab->setBuddy(SandboxDestination);
    destination->addWidget(SandboxDestinationLab);
    destination->addWidget(SandboxDestination, 1);
    layout->addLayout(destination);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    auto *configurationPage = new QWidget(PageControl);
    auto *configurationLayout = new QVBoxLayout(configurationPage);
    ConfigurationLab = new QLabel(line(3, "Choose what to copy to the handheld device."), configurationPage);
    Configuration = new QListWidget(configurationPage);
    Configuration->setObjectName(QStringLiteral("Configuration"));
    CommandStatus = new QLabel(configurationPage);
    CommandStatus->setObjectName(QStringLiteral("CommandStatus"));
    ProgressBar = new QProgressBar(configurationPage);
    ProgressBar->setRange(0, 100);
    configurationLayout->addWidget(ConfigurationLab);
    configurationLayout->addWidget(Configuration);
    configurationLayout->addWidget(CommandStatus);
    configurationLayout->addWidget(ProgressBar);
    PageControl->addTab(configurationPage, line(2, "Configuration"));
    const char *const pageNames[PageCount] = {nullptr, "Bibles", "Commentaries", "Books", "Lexicons", "Dictionaries",
                                              "Devotionals", "Cross References"};
    // Both tables are indexed by TPage. Entry 0 is unused because the configuration page is
    // already built, and a line number of 0 further on means that the message has no line for the
    // page, so its built-in name is the title. Tabs are added in TPage order, because other
    // methods use the page constants as tab indexes.
    const int pageLines[PageCount] = {0, 5, 6, 7, 8, 9, 0, 10};
    for (int page = pgBibles; page < PageCount; ++page) {
        Sel[page] = new QListWidget(PageControl);
        Sel[page]->setObjectName(QStringLiteral("Sel") + QString::fromLatin1(pageNames[page]).remove(u' '));
        PageControl->addTab(Sel[page], pageLines[page] ? line(pageLines[page], pageNames[page])
                                                       : QString::fromLatin1(pageNames[page]));
    }
    layout->addWidget(PageControl, 1);

    auto *buttons = new QHBoxLayout;
    const auto button = [this, buttons](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // Keeps a button that receives the focus from becoming the one that Enter presses.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    CmdUninstall = button("CmdUninstall", line(16, "&Uninstall"));
    CmdGetLogs = button("CmdGetLogs", line(18, "&Get Logs"));
    CmdCleanup = button("CmdCleanup", line(20, "&Cleanup"));
    CmdUpdatePgm = button("CmdUpdatePgm", line(21, "&Update Program"));
    buttons->addStretch();
    // The install button is the dialog's OK: Enter installs.
    CmdInstall = button("CmdOk", line(14, "&Install"));
    CmdExit = button("CmdExit", QStringLiteral("E&xit"));
    CmdHelp = button("CmdHelp", QStringLiteral("&Help"));
    layout->addLayout(buttons);
    // The remote handheld's maintenance is not built: its buttons stay away.
    for (QPushButton *b : {CmdUninstall, CmdGetLogs, CmdCleanup, CmdUpdatePgm}) {
        b->setEnabled(false);
        b->hide();
    }

    ConnectAction = line(13, "Connecting to the device");
    CopyStatus = line(23, "Copying");
    DeleteStatus = line(24, "Deleting");
    QStringList missing;
    Base = PDAModules::LoadBaseModules(line(11, "KJV PPCLib PPCDct"), missing);
    QStringList quoted;
    for (const QString &abr : Base)
        quoted << u'"' + abr + u'"';
    WinSys::StartupLog(QStringLiteral("PDASync Base Module List: ") + quoted.join(u' '));

    // mcUndefined accepts each module code of the note type. The later calls go through the same
    // note type more than once and pick out one code each time, which lets several codes share a
    // page, as notes, themes and Bible texts do under Commentaries.
    LoadSelectedModules(VSN, mcUndefined, pgBibles);
    LoadSelectedModules(NTS, mcNotes, pgCommentaries);
    LoadSelectedModules(NTS, mcThemes, pgCommentaries);
    LoadSelectedModules(NTS, mcBibleText, pgCommentaries);
    LoadSelectedModules(TPC, mcTopics, pgBooks);
    LoadSelectedModules(TPC, mcBook, pgBooks);
    LoadSelectedModules(GRK, mcGreek, pgLexicons);
    LoadSelectedModules(HEB, mcHebrew, pgLexicons);
    LoadSelectedModules(TPC, mcDictionary, pgDictionaries);
    LoadSelectedModules(NTS, mcXrefs, pgCrossReferences);
    LoadSelectedModules(TPC, mcDailyDevotional, pgDevotionals);
    LoadSelectedModules(TPC, mcDailyDevotionalMorningEvening, pgDevotionals);
    // The first Configuration list was filled during loading in page order; sorting gives it the
    // same order that PageControlChange produces later.
    Configuration->sortItems();

    connect(PageControl, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });
    // Connected after the pages are filled, so that the ticks set while loading do not each start
    // a check; CmdInstallEnabled is called once below instead. Only the Bibles page matters,
    // because a Bible is what the install requires.
    connect(Sel[pgBibles], &QListWidget::itemChanged, this, [this] { CmdInstallEnabled(); });
    connect(Configuration, &QListWidget::itemClicked, this, [this] { Configuration->clearSelection(); });
    connect(CmdInstall, &QPushButton::clicked, this, &TPDAHotsync::CmdInstallClick);
    connect(CmdExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(CmdHelp, &QPushButton::clicked, this, &TPDAHotsync::CmdHelpClick);
    Common::SetFormDefaults(this);
    CmdInstallEnabled();
    SandboxDestinationClick();
    PageControl->setCurrentIndex(pgConfiguration);
    resize(720, 520);
    QApplication::restoreOverrideCursor();
}

TPDAHotsync::~TPDAHotsync()
{
    // Clears the entry only when it is still this form, so destroying an older form cannot remove
    // a newer one that has registered since.
    if (PDAHotsync::OpenForm() == this)
        PDAHotsync::OpenForm() = nullptr;
}

// Walks the catalogue's modules of one note type and adds the suitable ones to a page. A module is
// offered if it is selected in the catalogue, belongs to the base list or is already installed;
// excluded, unsuitable and system modules are passed over. Without a catalogue the page stays
// empty. Rows are added without a check for duplicates, so no two calls should cover the same type
// and code for a page.
void TPDAHotsync::LoadSelectedModules(int NoteType, int ModuleCode, TPage Page)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return;
    const QString library = PDASync::PPCLibrary(), dictionary = PDASync::PPCDictionary();
    const auto contains = [](const QStringList &list, const QString &abr) {
        return std::any_of(list.begin(), list.end(),
                           [&](const QString &item) { return BibleFil::CompareModuleAbr(item, abr) == 0; });
    };
    for (TNotePtr pointer = 0; catalogue->FindModuleType(TNoteType(NoteType), pointer); ++pointer) {
        const QString abr = catalogue->GetModuleAbr();
        const TModuleCode code = catalogue->GetModuleCode();
        const bool selected = catalogue->GetModuleSelected();
        const TDataBaseType kind = catalogue->GetModuleDBCode();
        // What is needed from the current entry has been read into locals by now, so the access
        // can end here and none of the skips below leaves it open.
        catalogue->EndAccess();
        if (ModuleCode != mcUndefined && code != ModuleCode)
            continue;
        // The device library and dictionary are not offered as a choice because CmdInstallClick
        // copies them with each install and keeps them from being deleted.
        if (contains({QStringLiteral("SysDct"), QStringLiteral("SysLib"), library, dictionary}, abr) ||
            !PDAModules::IsValidMobileModule(abr) || kind > dbBinary || abr.startsWith(u'&') || contains(Exclude, abr))
            continue;
        const bool onTarget = contains(Installed, abr), base = contains(Base, abr);
        if (!selected && !base && !onTarget)
            continue;
        const QString title = catalogue->Title(TNoteType(NoteType), pointer);
        // The catalogue's title names the abbreviation first ("KJV - ...").
        auto *item = new QListWidgetItem(title.startsWith(abr + QStringLiteral(" - ")) ? title
                                                                                      : abr + QStringLiteral(" - ") + title,
                                         Sel[Page]);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Installed modules start ticked. The base modules are ticked only for a first install:
        // with nothing installed and KJV in Base, KJV is ticked, but once some other module is
        // installed a missing KJV is listed without a tick.
        const bool ticked = onTarget || (Installed.isEmpty() && base);
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        // Added here directly because no page change has happened yet that would build the list
        // from the ticks.
        if (ticked)
            Configuration->addItem(item->text());
    }
}

// Rebuilds the list from scratch when the configuration page comes up, so ticks changed on the
// other pages show then and not before. The order in which the pages are read does not matter,
// since the list is sorted at the end.
void TPDAHotsync::PageControlChange()
{
    if (PageControl->currentIndex() != pgConfiguration)
        return;
    Configuration->clear();
    for (int page : {pgBibles, pgCommentaries, pgLexicons, pgDictionaries, pgBooks, pgCrossReferences, pgDevotionals})
        for (int i = 0; i < Sel[page]->count(); ++i)
            if (Sel[page]->item(i)->checkState() == Qt::Checked)
                Configuration->addItem(Sel[page]->item(i)->text());
    Configuration->sortItems();
}

// Allows the install as soon as one Bible is ticked; the loop stops at the first one found.
// CmdInstallClick reads the button's state as the answer to the same question.
void TPDAHotsync::CmdInstallEnabled()
{
    bool bible = false;
    for (int i = 0; i < Sel[pgBibles]->count() && !bible; ++i)
        bible = Sel[pgBibles]->item(i)->checkState() == Qt::Checked;
    CmdInstall->setEnabled(bible);
}

void TPDAHotsync::SandboxDestinationClick()
{
    // The staging folder stays first; the phones' storages follow it.
    const QList<Platform::TDeviceInfo> storages = PDAHotsync::Devices().Storages();
    if (storages.isEmpty()) {
        // No phone is no error; a device layer that cannot work at all (its
        // module cannot be used) is named with its reason, in the log once.
        const QString why = PDAHotsync::Devices().ErrorText();
        if (!why.isEmpty()) {
            // Outlives the form, so opening it again does not log the same reason twice in a row;
            // a different reason is logged. The status line shows the reason each time.
            static QString logged;
            if (why != logged)
                WinSys::StartupLog(QStringLiteral("PDAHotsync.SandboxDestination: ") + why);
            logged = why;
            CommandStatus->setText(why);
        }
        // Rows and DeviceEntries from an earlier query are left as they are, so the two still
        // match.
        return;
    }
    while (SandboxDestination->count() > 1)
        SandboxDestination->removeItem(1);
    // Has to be replaced together with the rows: row n of the box belongs to DeviceEntries[n - 1],
    // so the first storage, row 1, is entry 0.
    DeviceEntries = storages;
    for (const Platform::TDeviceInfo &storage : storages)
        SandboxDestination->addItem(storage.Title());
    // The rows may now stand for other storages than before, so the selection goes back to the
    // staging folder and the user picks again.
    SandboxDestination->setCurrentIndex(0);
}

// Returns the abbreviations in row order, one for each row. CmdInstallClick uses that to pair
// entry i with row i.
QStringList TPDAHotsync::ConfiguredModules() const
{
    QStringList modules;
    for (int i = 0; i < Configuration->count(); ++i)
        modules << FirstToken(Configuration->item(i)->text());
    return modules;
}

void TPDAHotsync::UpdateStatus(const QString &Text)
{
    CommandStatus->setText(Text);
    CommandStatus->repaint();
    // The install runs on the interface thread, so pending paint events are handled here to keep
    // the window up to date. User input is left out, as a click handled now could start another
    // action in the middle of the transfer.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TPDAHotsync::CmdHelpClick() { Msgs::TB_Help(Msgs::HelpPDASync); }

// Runs the whole install in a fixed order: refresh the list, prepare the reader's folder, copy
// library and dictionary, delete what is no longer chosen, copy the chosen modules and finally
// copy to a phone if one is selected. A module that fails is reported and the rest goes on, so the
// dialog is accepted in that case too.
void TPDAHotsync::CmdInstallClick()
{
    PageControl->setCurrentIndex(pgConfiguration);
    // Needed as well as the page switch: when the configuration page is already current, no signal
    // is emitted and the list would not be rebuilt.
    PageControlChange();
    if (!CmdInstall->isEnabled()) {
        Msgs::ErrMsgRtn(Msgs::ErrorPDANoBiblesSelected, QString());
        PageControl->setCurrentIndex(pgBibles);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The button stays off for the rest of the run; the dialog closes at the end, so it is not
    // turned on again here.
    CmdInstall->setEnabled(false);
    KYVLite::KYVLiteCleanup();
    Services::Install.KYVLiteInstall(false);
    QString readerFolder;
    KYVLite::KYVLiteInstallPath(readerFolder);
    // A missing reader program brings a warning and no more: the modules are still copied
    // afterwards.
    if (!QFileInfo(readerFolder + KYVLite::ReaderProgramName).isFile()) {
        QString from;
        KYVLite::KYVLiteStartupInstallPath(from);
        // The wait cursor is taken off for the message box and put back after it. Override cursors
        // are stacked, so the pairs have to match for the single restore at the end to bring the
        // normal one back.
        QApplication::restoreOverrideCursor();
        Msgs::MessageBox(QStringLiteral("The companion reader or its message and help files were not found in <") + from +
                             QStringLiteral(">, so the reader's folder has no program to open its modules. Run set-up "
                                            "again from the install set to install the reader."),
                         MDialog::mtWarning, {MDialog::mbOK}, windowTitle());
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }

    TFormStatus status(*this);
    PDASync::TStatusTexts texts;
    texts.CopyStatus = CopyStatus;
    texts.DeleteStatus = DeleteStatus;
    PDASync::TPDATransfer transfer(&status, texts);
    // What stays on the target: the chosen modules, the device dictionary
    // and library.
    const QStringList configured = ConfiguredModules();
    QStringList keep = configured;
    keep << PDASync::PPCLibrary() << PDASync::PPCDictionary();
    transfer.CopyLibraryAndDictionary();
    // Runs backwards because removeAt moves the later entries down: removing index 1 of 3 moves
    // entry 2 to 1, and that one has already been handled. A forward loop would skip it.
    for (qsizetype i = Installed.size() - 1; i >= 0; --i) {
        const QString abr = Installed[i];
        UpdateStatus(DeleteStatus + u' ' + abr);
        const bool kept = std::any_of(keep.begin(), keep.end(),
                                      [&](const QString &k) { return BibleFil::CompareModuleAbr(k, abr) == 0; });
        // Taken off the list only after the delete succeeded, so a module whose folder could not
        // be deleted still counts as installed.
        if (!kept && transfer.DeleteDirectory(abr))
            Installed.removeAt(i);
    }
    for (int i = 0; i < Configuration->count(); ++i) {
        Configuration->setCurrentRow(i);
        // configured was read from these same rows and the list has not been rebuilt or sorted
        // since, so index i means the same module in both.
        const QString abr = configured[i];
        if (!transfer.CopyDirectory(abr)) {
            IOLib::SignalContinue(QStringLiteral("PDAHotsync.CmdInstall: Unable to install module: <") + abr + u'>');
            continue;
        }
        // A module that was installed before has just been copied again and is already listed; the
        // check prevents a second entry.
        if (!Installed.contains(abr, Qt::CaseInsensitive))
            Installed << abr;
    }
    std::sort(Installed.begin(), Installed.end(),
              [](const QString &a, const QString &b) { return BibleFil::CompareModuleAbr(a, b) < 0; });

    WinSys::StartupLog(QStringLiteral("PdaSync.CmdInstallClick Copy files to Mobile: <") +
                       SandboxDestination->currentText() + u'>');
    const int entry = SandboxDestination->currentIndex();
    // Row 0, the staging folder, and -1 for no selection need no copy to a device. The second test
    // keeps the index inside DeviceEntries: with two storages, rows 1 and 2 give entries 0 and 1.
    if (entry >= 1 && entry - 1 < DeviceEntries.size()) {
        CopyToMobile::TCopyView view;
        view.Progress = [this](int percent) { ProgressBar->setValue(percent); };
        view.Status = [this](const QString &text) { UpdateStatus(text); };
        // Moves the highlight to the module being copied and answers whether it is among the
        // chosen ones. The row is its position in configured, which is captured by value and
        // matches the rows of Configuration. The comparison is exact, so a name in different case
        // is not found.
        view.SelectModule = [this, configured](const QString &module) {
            const int row = int(configured.indexOf(module));
            if (row < 0)
                return false;
            if (Configuration->currentRow() != row)
                Configuration->setCurrentRow(row);
            return true;
        };
        view.CopyPrefix = CopyStatus;
        view.DeletePrefix = DeleteStatus;
        // The source is the local data path, so the installs and deletions above have to be
        // finished before this copy starts. A failure is reported with the destination's name, and
        // the method still runs to its end.
        if (!CopyToMobile::CopyFilesToMobile(PDAHotsync::Devices(), PDAModules::LoadPDADataPath(),
                                             &DeviceEntries[entry - 1], view))
            IOLib::SignalContinue(QStringLiteral("PdaSync.CmdInstallClick Error copying files to Mobile: <") +
                                  SandboxDestination->currentText() + u'>');
    }
    QApplication::restoreOverrideCursor();
    UpdateStatus(QString());
    accept();
}
