/*
 * Backs up folders in two stages: Start compares source and target and writes a batch, and Execute
 * runs that batch in the background or in the form. The run's data lives in DirBkup::State(),
 * outside the form, because the form closes while the batch is edited or run in the background.
 * FormState and SetFormState carry the controls across through the checkpoint, and FormRestart
 * decides whether a new form continues a run or begins afresh. The functions in
 * DirectoryBackupForm open the forms, follow a background run and show its results once the worker
 * is joined.
 */
#include "install/ui/DirectoryBackup.h"

#include "install/ui/BackupRestoreTargetDirectory.h"

#include "core/CommonScreen.h"
#include "core/HelpIds.h"
#include "core/IOLibFolders.h"
#include "core/IOLibSignal.h"
#include "core/KeyRtns.h"
#include "core/KyvTypes.h"
#include "core/MainForm.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/WinSysFiles.h"
#include "core/WinSysNames.h"
#include "core/ui/CommonForms.h"
#include "core/ui/KeyRtnsUi.h"
#include "engine/DLLCalls.h"
#include "install/BackupCheckpoint.h"
#include "install/GenerationControl.h"
#include "install/KyvBkUp.h"
#include "shell/ShellCommands.h"
#include "platform/StringList.h"
#include "textwin/ui/MdiCTL.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

// Raised by CmdEditClick and lowered when the editor's close message arrives. It stands outside
// the form, which has closed by then.
bool g_editingBatch = false;
// A background run was started and its results are still to be shown.
bool g_backgroundPending = false;
// The way to the main window's status caption, handed in through SetStatusCaptionAccess. Until
// then both functions are unset: reading gives an empty string and writing does nothing.
DirectoryBackupForm::TStatusCaption g_statusCaption;

QString StatusCaption() { return g_statusCaption.Get ? g_statusCaption.Get() : QString(); }
void SetStatusCaption(const QString &text)
{
    if (g_statusCaption.Set)
        g_statusCaption.Set(text);
}

TDirectoryBackup::TFolderPicker &FolderPicker()
{
    // Built at first use and returned by reference, so that SetFolderPicker can replace it.
    static TDirectoryBackup::TFolderPicker picker;
    return picker;
}

QString PickFolder(QWidget *parent, const QString &start)
{
    // An installed picker takes the place of the system dialog. Callers read an empty result as a
    // cancelled choice.
    if (FolderPicker())
        return FolderPicker()(parent, start);
    return QFileDialog::getExistingDirectory(parent, QString(), start);
}

QString WithSeparator(const QString &folder)
{
    // "/home/a" becomes "/home/a/". An empty folder stays empty, as adding the separator would
    // turn it into the root folder.
    return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

// Entries whose folder exists get a trailing separator; the others go. The
// box's text becomes its first entry.
void EliminateDirectories(QComboBox *box)
{
    // The loop runs backwards because removeItem moves the later entries down; going forwards, the
    // entry after a removed one would be skipped.
    for (int i = box->count() - 1; i >= 0; --i) {
        const QString entry = box->itemText(i);
        if (IOLib::Directory_Exists(entry))
            box->setItemText(i, WithSeparator(entry));
        else
            box->removeItem(i);
    }
    if (box->count() > 0)
        box->setEditText(box->itemText(0));
}

void SetText(QComboBox *box, const QString &text)
{
    // With the box's signals blocked, editTextChanged does not reach TargetDirectoryChange. Code
    // that sets the target this way must call that method itself when the new folder is to be
    // examined, and TargetDirectoryChange can correct the text without calling itself.
    const QSignalBlocker blocker(box);
    box->setEditText(text);
}

void WaitCursor(bool on)
{
    // Turning the cursor off unwinds the whole stack of override cursors, so one call ends however
    // many were turned on, also after an early return.
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
}

} // namespace

void TDirectoryBackup::SetFolderPicker(TFolderPicker picker) { FolderPicker() = std::move(picker); }

TDirectoryBackup::TDirectoryBackup(QWidget *parent) : VB::TVBDialog(parent)
{
    using namespace DirBkup;
    setObjectName(QStringLiteral("DirectoryBackup"));
    WaitCursor(true);
    // A form opened while a run is active leaves the run's state alone.
    if (!IsRunning())
        FormInitializeStaticVariables();
    InitializationDirBkup();
    Services::NonStdBL.DeleteAssociatedNonStandardBibleModule();

    const QStringList lines = Msgs::FormMessageLines(Msgs::FormDirectoryBackup);
    // Each caption is taken by its line number in the message text, with the English text as the
    // fallback.
    auto line = [&lines](int n, const char *fallback) {
        return Msgs::FormMessageLine(lines, n, QString::fromUtf8(fallback));
    };
    setWindowTitle(line(1, "Folder Backup"));
    SourceDirectoryLab_ = new QLabel(line(2, "Source folder:"), this);
    TargetDirectoryLab_ = new QLabel(line(3, "Target folder:"), this);
    CmdSetTarget_ = new QPushButton(line(4, "Set &Target"), this);
    CmdSetSource_ = new QPushButton(line(5, "Set &Source"), this);
    QuickCheck_ = new QCheckBox(line(6, "&Quick check"), this);
    startCaption_ = line(7, "&Start");
    CmdStart_ = new QPushButton(startCaption_, this);
    CmdEdit_ = new QPushButton(line(8, "&Edit"), this);
    execCaption_ = line(9, "E&xecute");
    CmdExec_ = new QPushButton(execCaption_, this);
    UseLatestGeneration_ = new QCheckBox(line(10, "Use the latest generation"), this);
    GenerationNamesLab_ = new QLabel(line(11, "Generations:"), this);
    // This text and the two below go into the shared state, not a control, since code outside this
    // form reads them. SetFormState takes care not to overwrite them with saved ones.
    State().ExecutionCaption = line(12, "Execute");
    RunCopiesInBackground_ = new QCheckBox(line(13, "Run copies in the background"), this);
    State().NothingToDoText = line(14, "There is nothing to back up.");
    State().SummaryPrefix = line(15, "Backup summary:");
    UpdateOnlyTarget_ = new QCheckBox(line(16, "Update the target only"), this);
    // Without the ampersands "&Start" and "E&xecute" join to "Start/Execute", so the combined
    // button does not claim the shortcut keys of the other two.
    auto plain = [](QString caption) { return caption.remove(u'&'); };
    CmdStartExec_ = new QPushButton(plain(startCaption_) + u'/' + plain(execCaption_), this);
    CmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    CmdExit_ = new QPushButton(QStringLiteral("Exit"), this);
    CmdHelp_ = new QPushButton(QStringLiteral("Help"), this);
    CmdCancel_->setObjectName(QStringLiteral("CmdCancel"));
    CmdExit_->setObjectName(QStringLiteral("CmdExit"));
    CmdHelp_->setObjectName(QStringLiteral("CmdHelp"));
    SourceDirectory_ = new QComboBox(this);
    TargetDirectory_ = new QComboBox(this);
    for (QComboBox *box : {SourceDirectory_, TargetDirectory_}) {
        box->setEditable(true);
        box->setMinimumWidth(420);
        // Text typed and confirmed with Return does not join the list; folders enter the stored
        // lists through KeyPush.
        box->setInsertPolicy(QComboBox::NoInsert);
    }
    GenerationNames_ = new QListWidget(this);
    GenerationNames_->setMinimumHeight(180);
    Status_ = new QLabel(this);
    QuickCheck_->setChecked(true);
    UpdateOnlyTarget_->setChecked(true);
    // The box is hidden but still read by CmdExecClick, so copies run in the background unless a
    // restored state says otherwise.
    RunCopiesInBackground_->setChecked(true);
    RunCopiesInBackground_->hide();
    UseLatestGeneration_->setEnabled(false);
    UseLatestGeneration_->hide();

    auto *grid = new QGridLayout(this);
    grid->addWidget(SourceDirectoryLab_, 0, 0);
    grid->addWidget(SourceDirectory_, 0, 1);
    grid->addWidget(CmdSetSource_, 0, 2);
    grid->addWidget(TargetDirectoryLab_, 1, 0);
    grid->addWidget(TargetDirectory_, 1, 1);
    grid->addWidget(CmdSetTarget_, 1, 2);
    auto *checks = new QHBoxLayout;
    for (QCheckBox *box : {QuickCheck_, UpdateOnlyTarget_, RunCopiesInBackground_, UseLatestGeneration_})
        checks->addWidget(box);
    checks->addStretch();
    grid->addLayout(checks, 2, 0, 1, 3);
    grid->addWidget(GenerationNamesLab_, 3, 0, 1, 3);
    grid->addWidget(GenerationNames_, 4, 0, 1, 3);
    grid->addWidget(Status_, 5, 0, 1, 3);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {CmdStartExec_, CmdStart_, CmdEdit_, CmdExec_, CmdCancel_, CmdExit_, CmdHelp_})
        buttons->addWidget(button);
    grid->addLayout(buttons, 6, 0, 1, 3);

    KeyRtns::KeyLoadComboBox(SourceDirectory_, ksSourceDirectory, false);
    KeyRtns::KeyLoadComboBox(TargetDirectory_, ksTargetDirectory, false);
    EliminateDirectories(SourceDirectory_);
    EliminateDirectories(TargetDirectory_);
    // The box is empty here when no remembered folder exists any more, as EliminateDirectories has
    // dropped them all.
    if (SourceDirectory_->currentText().trimmed().isEmpty())
        SetText(SourceDirectory_, KyvTypes::UDPath);
    // A fresh form's target is the folder backups go to, never its source.
    if (TargetDirectory_->currentText().trimmed().isEmpty())
        SetText(TargetDirectory_, TBackupRestoreTargetDirectory::DefaultBackupFolder());
    CmdCancel_->setEnabled(true);
    SetText(TargetDirectory_, WithSeparator(TargetDirectory_->currentText()));

    // Connected after the boxes are filled, so that loading them does not examine each text.
    // FormRestart looks at the target once at the end.
    connect(TargetDirectory_, &QComboBox::editTextChanged, this, [this] { TargetDirectoryChange(); });
    connect(CmdSetSource_, &QPushButton::clicked, this, &TDirectoryBackup::CmdSetSourceClick);
    connect(CmdSetTarget_, &QPushButton::clicked, this, &TDirectoryBackup::CmdSetTargetClick);
    connect(CmdStartExec_, &QPushButton::clicked, this, &TDirectoryBackup::CmdStartExecClick);
    connect(CmdStart_, &QPushButton::clicked, this, &TDirectoryBackup::CmdStartClick);
    connect(CmdEdit_, &QPushButton::clicked, this, &TDirectoryBackup::CmdEditClick);
    connect(CmdExec_, &QPushButton::clicked, this, &TDirectoryBackup::CmdExecClick);
    connect(CmdCancel_, &QPushButton::clicked, this, &TDirectoryBackup::CmdCancelClick);
    connect(CmdExit_, &QPushButton::clicked, this, &TDirectoryBackup::CmdExitClick);
    connect(CmdHelp_, &QPushButton::clicked, this, [] { Msgs::TB_Help(Msgs::HelpDirectoryBackup); });
    connect(UseLatestGeneration_, &QCheckBox::clicked, this, &TDirectoryBackup::UseLatestGenerationClick);

    BringToFrontTimer_ = new QTimer(this);
    // The first call comes after half a second, the later ones every five seconds. The folder
    // pickers stop this timer while their dialog is open.
    BringToFrontTimer_->setInterval(500);
    connect(BringToFrontTimer_, &QTimer::timeout, this, [this] {
        VB::BringToFrontRtn(this, BringToFrontTimer_);
        BringToFrontTimer_->setInterval(5000);
    });
    BringToFrontTimer_->start();

    Common::SetFormDefaults(this);
    Services::TextWindowQueries.CentreForm(this);
    // This comes last because it sets the enabled state of controls and reads the target text,
    // both of which must be in place.
    FormRestart();
    WaitCursor(false);
}

TDirectoryBackup::~TDirectoryBackup() = default;

QString DirectoryBackupForm::CurrentDateAndTime()
{
    // Local time to the minute. CmdExecClick stores it as RunStamp, so two runs begun within one
    // minute carry the same stamp.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh.mm"));
}

// ---------------------------------------------------------------- restart

void TDirectoryBackup::FormRestart()
{
    using namespace DirBkup;
    const bool running = IsRunning();
    if (IsGeneration(TargetDirectory_->currentText()) && !running) {
        UseLatestGeneration_->setEnabled(true);
        if (UseLatestGeneration_->isChecked())
            UseLatestGenerationClick();
        else
            ShowGenerations();
    }
    // A stored form state means that an earlier backup is to be continued; without one the form
    // starts from nothing further down.
    if (Checkpoint::IsFormStateRestore()) {
        TFormState state;
        if (Checkpoint::FormStateRestore(state))
            SetFormState(state);
        CmdStartExec_->setEnabled(false);
        // The batch file tells how far the backup got. While a run is active no step may be
        // started, with the batch still there Execute is offered and the earlier copy errors are
        // loaded, and with the batch gone the results are listed.
        const bool batchThere = QFileInfo::exists(State().BatchPath);
        if (running) {
            for (QPushButton *button : {CmdStart_, CmdEdit_, CmdExec_})
                button->setEnabled(false);
        } else if (batchThere) {
            CmdExec_->setEnabled(true);
            LoadCopyErrors();
        } else {
            AddRunResults();
        }
        return;
    }
    TargetDirectoryChange();
    // A leftover batch and old copy errors must not be taken for those of the next Start. During a
    // run they are in use and are left alone.
    if (!running) {
        State().BatchPath = DefaultBatchPath();
        WinSys::FileDelete(State().BatchPath, false);
        if (CopyErrors())
            CopyErrors()->Clear();
    }
    CmdExec_->setEnabled(false);
    CmdEdit_->setEnabled(false);
    CmdStart_->setEnabled(!running);
    CmdStartExec_->setEnabled(!running);
}

void TDirectoryBackup::AddRunResults()
{
    using namespace DirBkup;
    // The order is the start stamp, the copy errors, the count with the size, and the present time
    // as the end.
    GenerationNames_->addItem(State().RunStamp);
    if (CopyErrors())
        for (int i = 0; i < CopyErrors()->Count(); ++i)
            GenerationNames_->addItem(CopyErrors()->Strings(i));
    GenerationNames_->addItem(QStringLiteral("Files processed: ") + QString::number(State().CommandTotal) +
                              QStringLiteral(" Size: ") + QString::number(State().TotalSize));
    GenerationNames_->addItem(DirectoryBackupForm::CurrentDateAndTime());
}

void TDirectoryBackup::ShowGenerations()
{
    // The chosen row is kept by position across the reload. With row 3 chosen and only three
    // generations left, rows 0 to 2, nothing is chosen afterwards.
    const int index = GenerationNames_->currentRow();
    GenerationNames_->clear();
    if (DirBkup::GenerationControl())
        GenerationNames_->addItems(GenerationControl::GenerationLoad(*DirBkup::GenerationControl()));
    if (index >= 0 && index < GenerationNames_->count())
        GenerationNames_->setCurrentRow(index);
}

void TDirectoryBackup::UseLatestGenerationClick()
{
    ShowGenerations();
    // Row 0 stands for the latest generation; -1 leaves none chosen.
    GenerationNames_->setCurrentRow(UseLatestGeneration_->isChecked() && GenerationNames_->count() > 0 ? 0 : -1);
}

// ---------------------------------------------------------------- target

void TDirectoryBackup::TargetDirectoryChange()
{
    using namespace DirBkup;
    // A batch written for the former target does not fit the new one, so Edit and Execute wait for
    // the next Start.
    CmdEdit_->setEnabled(false);
    CmdExec_->setEnabled(false);
    // While a run is active, State().TargetPath belongs to it and must not follow the text box.
    if (IsRunning())
        return;
    QString target = TargetDirectory_->currentText();
    State().TargetPath = target;
    // Choosing one generation's own folder moves the target up to the set that holds it. If
    // "/bk/set/" is a generation target, "/bk/set/g2/" loses its separator, gives the parent
    // "/bk/set/" and is replaced by it. A folder that is its own parent is left as it is.
    if (!IsGeneration(target)) {
        const QString plain = target.endsWith(u'/') ? target.chopped(1) : target;
        const QString parent = WithSeparator(WinSys::ExtractFilePath(plain));
        if (!plain.isEmpty() && parent != WithSeparator(plain) && IsGeneration(parent)) {
            State().TargetPath = parent;
            SetText(TargetDirectory_, parent);
        }
    }
    // The test uses State().TargetPath, as target still holds the text from before the correction.
    const bool generation = IsGeneration(State().TargetPath);
    UseLatestGeneration_->setEnabled(generation);
    if (generation) {
        GenerationControl::GenerationEnable(*DirBkup::GenerationControl(), State().TargetPath);
        ShowGenerations();
    } else {
        GenerationNames_->clear();
    }
    // A generation set names its own source folders. GetBackupDirectories relies on this: a
    // disabled source box tells it to ask the generation control.
    for (QWidget *control : std::initializer_list<QWidget *>{SourceDirectory_, SourceDirectoryLab_, CmdSetSource_})
        control->setEnabled(!generation);
}

void TDirectoryBackup::CmdSetSourceClick()
{
    // Otherwise the form would raise itself above the folder dialog.
    BringToFrontTimer_->stop();
    const QString current = SourceDirectory_->currentText();
    // The dialog opens in the current folder only if that exists; an empty start leaves the choice
    // to the dialog.
    const QString chosen = PickFolder(this, IOLib::Directory_Exists(current) ? current : QString());
    if (!chosen.isEmpty()) {
        CmdStart_->setEnabled(true);
        CmdStartExec_->setEnabled(true);
        // The present batch was made from the former source, so Start has to run again first.
        CmdEdit_->setEnabled(false);
        CmdExec_->setEnabled(false);
        SetText(SourceDirectory_, WithSeparator(QDir::fromNativeSeparators(chosen)));
    }
    raise();
    BringToFrontTimer_->start();
}

void TDirectoryBackup::CmdSetTargetClick()
{
    BringToFrontTimer_->stop();
    const QString current = TargetDirectory_->currentText();
    const QString chosen = PickFolder(this, IOLib::Directory_Exists(current) ? current : QString());
    if (chosen.isEmpty()) {
        SetText(TargetDirectory_, QString());
    } else {
        CmdStart_->setEnabled(true);
        CmdStartExec_->setEnabled(true);
        SetText(TargetDirectory_, WithSeparator(QDir::fromNativeSeparators(chosen)));
        // SetText keeps the change from being signalled, so the new target is examined by this
        // call.
        TargetDirectoryChange();
    }
    raise();
    BringToFrontTimer_->start();
}

// ---------------------------------------------------------------- start

QStringList TDirectoryBackup::GetBackupDirectories() const
{
    // An enabled source box means a plain backup with one folder. For a generation the control
    // supplies the list, which may name several folders and is empty when there is no control.
    if (SourceDirectory_->isEnabled())
        return {SourceDirectory_->currentText()};
    return DirBkup::GenerationControl() ? DirBkup::GenerationSourceFolders(*DirBkup::GenerationControl())
                                        : QStringList();
}

void TDirectoryBackup::ShowStatus(const QString &text)
{
    // The listing reports more often than the label needs to change. A text that comes too soon is
    // dropped, not shown later.
    if (!Common::IsStatusUpdate(1000))
        return;
    Status_->setText(text);
    // Draws the label at once instead of waiting for the event loop, as the listing is still at
    // work.
    Status_->repaint();
}

void TDirectoryBackup::CmdStartClick()
{
    using namespace DirBkup;
    WaitCursor(true);
    // An earlier Cancel leaves the flag up, and KyvBackup would see it through options.Cancel.
    SetDirectoryBackupCancel(false);
    for (QPushButton *button : {CmdEdit_, CmdExec_, CmdStart_, CmdStartExec_})
        button->setEnabled(false);
    QString writeInto;
    bool generation = false;
    if (GenerationControl::GenerationEnable(*DirBkup::GenerationControl(), State().TargetPath)) {
        // These are variables because GetGenerationBackupPath may change both; the controls are
        // set from them afterwards. An empty path means there is no generation to write into, and
        // Start is offered again.
        bool useLatest = UseLatestGeneration_->isChecked();
        int index = GenerationNames_->currentRow();
        writeInto = GenerationControl::GetGenerationBackupPath(*DirBkup::GenerationControl(), State().TargetPath, useLatest, index);
        UseLatestGeneration_->setChecked(useLatest);
        ShowGenerations();
        GenerationNames_->setCurrentRow(index);
        if (writeInto.isEmpty()) {
            CmdStart_->setEnabled(true);
            CmdStartExec_->setEnabled(true);
            WaitCursor(false);
            return;
        }
        generation = true;
    } else {
        KeyRtns::KeyPush(SourceDirectory_->currentText(), ksSourceDirectory);
        if (!IOLib::Directory_Exists(SourceDirectory_->currentText())) {
            WaitCursor(false);
            Msgs::ErrMsgRtn(Msgs::ErrorBackupDirectoryNotExist, SourceDirectory_->currentText());
            return;
        }
        writeInto = TargetDirectory_->currentText();
    }
    const QStringList sources = GetBackupDirectories();
    KeyRtns::KeyPush(State().TargetPath, ksTargetDirectory);
    // A missing target folder is created; only a failure to create it ends the start with an
    // error.
    if (!IOLib::Directory_Exists(writeInto) && !IOLib::MakeDir(writeInto)) {
        WaitCursor(false);
        Msgs::ErrMsgRtn(Msgs::ErrorBackupDirectoryNotExist, TargetDirectory_->currentText());
        return;
    }
    KyvBkUp::TBackupOptions options;
    options.QuickCompare = QuickCheck_->isChecked();
    options.Generation = generation;
    options.Status = [this](const QString &text) { ShowStatus(text); };
    // KyvBackup can ask this while it lists the folders, which lets CmdCancelClick end the
    // listing.
    options.Cancel = [] { return IsDirectoryBackupCancel(); };
    Common::IsStatusUpdate(0);
    int result = 0;
    try {
        result = KyvBkUp::KyvBackup(sources, writeInto, State().BatchPath, options, State().TotalSize);
    } catch (const SystemError &error) {
        // A listing line that could not be read back (logged by the signal):
        // nothing is offered to run.
        Status_->clear();
        WaitCursor(false);
        WinSys::FileDelete(State().BatchPath, false);
        Msgs::MessageBox(error.Message());
        CmdStart_->setEnabled(true);
        CmdStartExec_->setEnabled(true);
        return;
    }
    Status_->clear();
    WaitCursor(false);
    // Cancel closed the form while the trees were listed: nothing more.
    if (IsDirectoryBackupCancel() || closing_)
        return;
    // The sign of the result matters. With -3 and UpdateOnlyTarget_ off, Execute is enabled, Edit
    // is not, and CommandTotal becomes 3.
    CmdExec_->setEnabled(result != 0);
    int total = result;
    if (UpdateOnlyTarget_->isChecked()) {
        // The total left in the batch replaces the first count. Should it be 0, the form ends
        // below with the message that there is nothing to do.
        total = EliminateSourceUpdates(State().BatchPath, TargetDirectory_->currentText());
        CmdEdit_->setEnabled(total > 0);
    } else {
        CmdEdit_->setEnabled(result > 0);
    }
    State().CommandTotal = std::abs(total);
    State().DamagedItems = DamagedFileItems(State().BatchPath);
    if (State().CommandTotal != 0) {
        ListNewFiles(State().BatchPath);
        return;
    }
    // A generation is updated even when nothing had to be copied.
    if (generation)
        GenerationControl::GenerationUpdate(*DirBkup::GenerationControl(), State().TargetPath, State().TotalSize);
    Msgs::MessageBox(State().NothingToDoText, MDialog::mtInformation, {MDialog::mbOK}, windowTitle());
    CmdExitClick();
}

void TDirectoryBackup::CmdStartExecClick()
{
    // Start reports back through the form alone: closing_ is set when it was cancelled or had
    // nothing to do, and CmdExec_ is enabled when there is a batch to run.
    CmdStartClick();
    if (closing_)
        return;
    TargetDirectory_->setEnabled(true);
    // CmdExecClick finds its source folders by this box's enabled state, so the state has to match
    // the kind of target before it is called.
    SourceDirectory_->setEnabled(!DirBkup::IsGeneration(DirBkup::State().TargetPath));
    if (CmdExec_->isEnabled())
        CmdExecClick();
}

// ---------------------------------------------------------------- edit, execute

void TDirectoryBackup::FormBackground()
{
    // The image is taken while the controls still hold the run's values; the next form reads it
    // back in FormRestart.
    const DirBkup::TFormState state = FormState();
    Checkpoint::FormStateSave(&state);
    // Set before done, so that a later reject only closes the dialog. Otherwise it would go
    // through CmdExitClick and reset the backup that is meant to go on.
    closing_ = true;
    BringToFrontTimer_->stop();
    done(QDialog::Accepted);
}

void TDirectoryBackup::CmdEditClick()
{
    // Copied before the form closes; nothing of the form is used after FormBackground.
    const QString batch = DirBkup::State().BatchPath;
    FormBackground();
    // Raised before the editor opens, so that its close message is recognised by
    // FormDirectoryBackupMessageEditorClose.
    g_editingBatch = true;
    QObject *mainWindow = MdiForm ? MdiForm->WindowObject() : nullptr;
    MdiCTL::TB_Edit(mainWindow, etFile, ntUndefined, TNotePtrNone, 0, batch, QString(), 0, 0, esFormPost);
}

void TDirectoryBackup::CmdExecClick()
{
    using namespace DirBkup;
    // The generation entry is the one chosen at the run's first Execute; a
    // resumed run keeps it.
    if (State().RunStamp.isEmpty()) {
        State().RunItemIndex = GenerationNames_->currentRow();
        GenerationNames_->clear();
        State().RunStamp = DirectoryBackupForm::CurrentDateAndTime();
    }
    const int itemIndex = State().RunItemIndex;
    // Remembered because Edit is off for a batch whose count is not positive, and a failed start
    // must not switch it on.
    const bool editWas = CmdEdit_->isEnabled();
    for (QPushButton *button : {CmdStart_, CmdExec_, CmdEdit_, CmdExit_})
        button->setEnabled(false);
    // After a restart the generation control may still be empty. It is loaded again, since it is
    // what names the source folders when the source box is disabled.
    if (!SourceDirectory_->isEnabled() && DirBkup::GenerationControl() && DirBkup::GenerationControl()->Count() == 0)
        GenerationControl::GenerationEnable(*DirBkup::GenerationControl(), State().TargetPath);
    const QStringList covered = GetBackupDirectories();
    State().Sources = covered;
    // Saved before any copying begins, so that the checkpoint already holds the stamp, the chosen
    // entry and the sources.
    const TFormState state = FormState();
    Checkpoint::FormStateSave(&state);
    auto notStarted = [this, editWas] {
        // The batch stays: the user may try again or leave.
        CmdExec_->setEnabled(true);
        CmdEdit_->setEnabled(editWas);
        CmdExit_->setEnabled(true);
        WaitCursor(false);
    };
    if (RunCopiesInBackground_->isChecked()) {
        // Progress texts will replace the caption. FormBackground saves the state once more below,
        // so the old caption is in the checkpoint too.
        State().SavedStatusCaption = StatusCaption();
        // The flag goes up before the worker is created, so that the run does not begin with it
        // down; a failed creation takes it back.
        SetRunning(true);
        if (!Hooks().DoCopyCreate(State().BatchPath, State().TargetPath, itemIndex)) {
            SetRunning(false);
            notStarted();
            return;
        }
        // Tells FormDirectoryBackupMessageExec that a finished worker is still to be joined. It is
        // set only after the worker was created.
        g_backgroundPending = true;
        DeleteUserBackupReminder(covered);
        FormBackground();
        return;
    }
    WaitCursor(true);
    // The run reports through these callbacks: results join the list, the status label is drawn at
    // once, and SaveState renews the checkpoint with the list as it stands.
    TForegroundView view;
    view.AddResult = [this](const QString &item) { GenerationNames_->addItem(item); };
    view.Status = [this](const QString &text) {
        Status_->setText(text);
        Status_->repaint();
    };
    view.SaveState = [this] {
        const TFormState now = FormState();
        Checkpoint::FormStateSave(&now);
    };
    if (!Hooks().CmdExecForeground(State().BatchPath, State().TargetPath, itemIndex, view)) {
        notStarted();
        return;
    }
    GenerationNames_->addItems(State().DamagedItems);
    // The run ends with its count and time, as a run in the background does.
    GenerationNames_->addItem(QStringLiteral("Files processed: ") + QString::number(State().CommandTotal) +
                              QStringLiteral(" Size: ") + QString::number(State().TotalSize));
    GenerationNames_->addItem(DirectoryBackupForm::CurrentDateAndTime());
    DeleteUserBackupReminder(covered);
    FormDirectoryBackupReset();
    // Start, Edit and Execute were switched off above; here only Exit comes back on.
    CmdExit_->setEnabled(true);
    WaitCursor(false);
}

void TDirectoryBackup::FormDirectoryBackupForegroundComplete()
{
    DirBkup::TFormState state;
    if (Checkpoint::FormStateRestore(state))
        SetFormState(state);
    // The label and the buttons are set after SetFormState, which would otherwise put back the
    // values they had when the state was saved.
    GenerationNamesLab_->setText(DirBkup::State().ExecutionCaption);
    for (QWidget *control : std::initializer_list<QWidget *>{CmdEdit_, CmdExec_, CmdStartExec_, CmdStart_,
                                                              SourceDirectory_, CmdSetTarget_})
        control->setEnabled(false);
    CmdExit_->setEnabled(true);
}

// ---------------------------------------------------------------- exit

void TDirectoryBackup::CmdExitClick()
{
    using namespace DirBkup;
    FreeNewFiles();
    BringToFrontTimer_->stop();
    // Both folders are remembered for the next form, also when no backup was run.
    KeyRtns::KeyPush(SourceDirectory_->currentText(), ksSourceDirectory);
    KeyRtns::KeyPush(TargetDirectory_->currentText(), ksTargetDirectory);
    // The reminders stay: only a run removes those of the modules it covers.
    FormDirectoryBackupReset();
    // CmdStartClick and CmdStartExecClick look at this after their long calls return, and stop
    // instead of working on in a closed form.
    closing_ = true;
    done(QDialog::Rejected);
    WaitCursor(false);
}

void TDirectoryBackup::CmdCancelClick()
{
    // Raised before the form closes, so that a listing still at work sees it and CmdStartClick
    // does nothing more when it returns.
    DirBkup::SetDirectoryBackupCancel(true);
    CmdExitClick();
}

void TDirectoryBackup::reject()
{
    // The window's close box and Esc end the backup as Exit does.
    if (closing_)
        QDialog::reject();
    else
        CmdExitClick();
}

// ---------------------------------------------------------------- state image

DirBkup::TFormState TDirectoryBackup::FormState() const
{
    // A copy by value of the shared state and the controls, which stays valid after the form has
    // closed.
    DirBkup::TFormState state;
    state.Backup = DirBkup::State();
    state.SourceText = SourceDirectory_->currentText();
    state.TargetText = TargetDirectory_->currentText();
    state.QuickCheck = QuickCheck_->isChecked();
    state.UpdateOnlyTarget = UpdateOnlyTarget_->isChecked();
    state.RunCopiesInBackground = RunCopiesInBackground_->isChecked();
    state.UseLatestGeneration = UseLatestGeneration_->isChecked();
    state.UseLatestGenerationEnabled = UseLatestGeneration_->isEnabled();
    state.SourceEnabled = SourceDirectory_->isEnabled();
    for (int i = 0; i < GenerationNames_->count(); ++i)
        state.GenerationNames << GenerationNames_->item(i)->text();
    state.GenerationIndex = GenerationNames_->currentRow();
    state.GenerationNamesLabel = GenerationNamesLab_->text();
    state.StartEnabled = CmdStart_->isEnabled();
    state.StartExecEnabled = CmdStartExec_->isEnabled();
    state.EditEnabled = CmdEdit_->isEnabled();
    state.ExecEnabled = CmdExec_->isEnabled();
    return state;
}

void TDirectoryBackup::SetFormState(const DirBkup::TFormState &state)
{
    // The captions are this form's own; the rest of the state comes back.
    const DirBkup::TBackupState captions = DirBkup::State();
    DirBkup::State() = state.Backup;
    DirBkup::State().ExecutionCaption = captions.ExecutionCaption;
    DirBkup::State().NothingToDoText = captions.NothingToDoText;
    DirBkup::State().SummaryPrefix = captions.SummaryPrefix;
    // Both texts are set without signals. A signalled target would run TargetDirectoryChange,
    // which sets State().TargetPath and refills or clears the list.
    SetText(SourceDirectory_, state.SourceText);
    SetText(TargetDirectory_, state.TargetText);
    QuickCheck_->setChecked(state.QuickCheck);
    UpdateOnlyTarget_->setChecked(state.UpdateOnlyTarget);
    RunCopiesInBackground_->setChecked(state.RunCopiesInBackground);
    UseLatestGeneration_->setChecked(state.UseLatestGeneration);
    UseLatestGeneration_->setEnabled(state.UseLatestGenerationEnabled);
    for (QWidget *control : std::initializer_list<QWidget *>{SourceDirectory_, SourceDirectoryLab_, CmdSetSource_})
        control->setEnabled(state.SourceEnabled);
    GenerationNames_->clear();
    GenerationNames_->addItems(state.GenerationNames);
    // A checkpoint read back after a restart carries the chosen entry but
    // not the list: before the run's first Execute the generations are shown
    // again, so that Execute takes the entry chosen at Start.
    using namespace DirBkup;
    // For example, index 2 with an empty list and no RunStamp loads the generations again, and row
    // 2 is then chosen below. Once a stamp exists the list holds results, and RunItemIndex keeps
    // the entry instead.
    if (state.GenerationNames.isEmpty() && state.GenerationIndex >= 0 && state.Backup.RunStamp.isEmpty() &&
        DirBkup::GenerationControl() && GenerationControl::GenerationEnable(*DirBkup::GenerationControl(), state.Backup.TargetPath))
        GenerationNames_->addItems(GenerationControl::GenerationLoad(*DirBkup::GenerationControl()));
    // Set after the list is filled, since an empty list has no row to choose.
    GenerationNames_->setCurrentRow(state.GenerationIndex);
    if (!state.GenerationNamesLabel.isEmpty())
        GenerationNamesLab_->setText(state.GenerationNamesLabel);
    CmdStart_->setEnabled(state.StartEnabled);
    CmdStartExec_->setEnabled(state.StartExecEnabled);
    CmdEdit_->setEnabled(state.EditEnabled);
    CmdExec_->setEnabled(state.ExecEnabled);
}

// ---------------------------------------------------------------- openers

namespace DirectoryBackupForm {

bool IsEditingBatch() { return g_editingBatch; }

void FormDirectoryBackupInitial()
{
    // The floating windows are hidden and the databases shut down before the form exists, hence
    // before any copying can start.
    Services::TextWindowQueries.HideAllFloatingWindows(QStringLiteral("TDirectoryBackup.FormInitDirBkup"));
    DLLCalls::ShutDownAllDatabases();
    VB::ShowForm(new TDirectoryBackup);
}

void SetStatusCaptionAccess(TStatusCaption access) { g_statusCaption = std::move(access); }

void ShowBackupStatus() { SetStatusCaption(DirBkup::ProgressText()); }

void FormDirectoryBackupBackgroundComplete()
{
    using namespace DirBkup;
    auto *form = new TDirectoryBackup;
    // The saved state is restored first because it replaces both the shared state and the list;
    // the results are then built in a cleared list.
    DirBkup::TFormState state;
    if (Checkpoint::FormStateRestore(state))
        form->SetFormState(state);
    form->GenerationNamesLab()->setText(State().ExecutionCaption);
    form->GenerationNames()->clear();
    form->GenerationNames()->addItem(State().RunStamp);
    // The errors are read in before they are listed; the null test covers the case that there is
    // no list.
    LoadCopyErrors();
    if (CopyErrors())
        for (int i = 0; i < CopyErrors()->Count(); ++i)
            form->GenerationNames()->addItem(CopyErrors()->Strings(i));
    form->GenerationNames()->addItem(QStringLiteral("Files processed: ") + QString::number(State().CommandTotal) +
                                     QStringLiteral(" Size: ") + QString::number(State().TotalSize));
    form->GenerationNames()->addItem(CurrentDateAndTime());
    // SavedStatusCaption has just come back with the restored state, so the caption returns to
    // what it was before the run.
    SetStatusCaption(State().SavedStatusCaption);
    form->GenerationNames()->addItems(ShowNewFiles());
    form->GenerationNames()->addItems(State().DamagedItems);
    form->FormDirectoryBackupForegroundComplete();
    // The results list stays as built here.
    form->GenerationNames()->setCurrentRow(-1);
    VB::ShowForm(form);
}

void FormDirectoryBackupMessageExec()
{
    using namespace DirBkup;
    // While the worker runs, a call here only refreshes the progress in the caption.
    if (IsRunning()) {
        if (IsDirectoryBackupInProgress())
            ShowBackupStatus();
        return;
    }
    if (!g_backgroundPending)
        return;
    // Lowered first, so that the results of one run are shown once and a further call finds
    // nothing pending.
    g_backgroundPending = false;
    // The worker has ended: the thread is joined before the lists are used.
    JoinWorker();
    // The results form opens only for a backup no longer marked as in progress. If the mark is
    // still set, just the caption is put back.
    if (!IsDirectoryBackupInProgress())
        FormDirectoryBackupBackgroundComplete();
    else
        SetStatusCaption(State().SavedStatusCaption);
}

void FormDirectoryBackupResumeAfterStartup()
{
    // The checkpoint code is given the way to reopen the form: the handler of the menu command,
    // with a null window when there is no main form.
    Checkpoint::FormDirectoryBackupResumeAfterStartup([] {
        ShellCommands::Handler(miToolsDirectoryBackup)(MdiForm ? MdiForm->WindowObject() : nullptr);
    });
}

bool IsBackgroundPending() { return g_backgroundPending; }

void FormDirectoryBackupMessageEditorClose()
{
    // Other editors opened by a form post the same message.
    if (!g_editingBatch)
        return;
    // Lowered before the next test, so that it does not stay up when the backup has already ended.
    g_editingBatch = false;
    // The backup was ended from the menu's form while the editor was open.
    if (!Checkpoint::IsFormStateRestore())
        return;
    WaitCursor(false);
    // The constructor restores the saved controls through FormRestart. The two settings below come
    // after it and win: the edited batch may be executed but not opened for editing again.
    auto *form = new TDirectoryBackup;
    form->CmdExec()->setEnabled(true);
    form->CmdEdit()->setEnabled(false);
    VB::ShowForm(form);
}

} // namespace DirectoryBackupForm
