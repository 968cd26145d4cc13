#include "install/ui/BackupRestoreTargetDirectory.h"

#include "core/ui/ModalForms.h"
#include "shell/Configur.h"

#include "core/CommonScreen.h"
#include "core/MainForm.h"
#include "core/Shutdown.h"
#include "core/IOLibFolders.h"
#include "core/KeyRtns.h"
#include "core/KyvTypes.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/WinSysLog.h"
#include "core/ui/KeyRtnsUi.h"
#include "engine/DLLCalls.h"
#include "install/BackupRestoreKYVOnComputer.h"
#include "install/PrivateFiles.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QScopeGuard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStandardPaths>
#include <QPushButton>

using namespace BackupRestoreKYVOnComputer;

TBackupRestoreTargetDirectory::TBackupRestoreTargetDirectory(bool backup, QWidget *parent)
    : QDialog(parent), BackupFlg(backup)
{
    setObjectName(QStringLiteral("BackupRestoreTargetDirectory"));
    const QStringList lines = Msgs::FormMessageLines(Msgs::FormBackupRestore);
    setWindowTitle(Msgs::FormMessageLine(lines, backup ? 1 : 2, backup ? QStringLiteral("Back Up Valdrune")
                                                                        : QStringLiteral("Restore Valdrune")));
    // A backup goes into a folder; a restore reads one backup file.
    TargetDirectoryLab_ = new QLabel(backup ? Msgs::FormMessageLine(lines, 3, QStringLiteral("Backup Folder"))
                                            : Msgs::FormMessageLine(lines, 5, QStringLiteral("Backup File")),
                                     this);
    TargetDirectory_ = new QComboBox(this);
    TargetDirectory_->setEditable(true);
    TargetDirectory_->setMinimumWidth(420);
    BackupUserData_ = new QCheckBox(
        Msgs::FormMessageLine(lines, 4, QStringLiteral("Backup Just User Data Files")) + QStringLiteral(" <") +
            KyvTypes::UDPath + u'>',
        this);
    BackupUserData_->setEnabled(backup);
    CopyStatus_ = new QLabel(this);
    ProgressBar_ = new QProgressBar(this);
    ProgressBar_->setRange(0, 100);
    ProgressBar_->setValue(0);
    CmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    CmdExit_ = new QPushButton(QStringLiteral("Exit"), this);
    CmdHelp_ = new QPushButton(QStringLiteral("Help"), this);
    CmdBrowse_ = new QPushButton(QStringLiteral("..."), this);

    auto *grid = new QGridLayout(this);
    grid->addWidget(TargetDirectoryLab_, 0, 0);
    grid->addWidget(TargetDirectory_, 0, 1);
    grid->addWidget(CmdBrowse_, 0, 2);
    grid->addWidget(BackupUserData_, 1, 0, 1, 3);
    grid->addWidget(ProgressBar_, 2, 0, 1, 3);
    grid->addWidget(CopyStatus_, 3, 0, 1, 3);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {CmdOK_, CmdExit_, CmdHelp_})
        buttons->addWidget(button);
    grid->addLayout(buttons, 4, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    KeyRtns::KeyLoadComboBox(TargetDirectory_, backup ? ksBackupComputer : ksRestoreComputer, false);
    if (TargetDirectory_->currentText().isEmpty())
        TargetDirectory_->setEditText(backup ? DefaultBackupFolder() : QString());
    CmdOK_->setDefault(true);
    connect(CmdOK_, &QPushButton::clicked, this, &TBackupRestoreTargetDirectory::CmdOKClick);
    // Exit during a run stops it (a restore then takes back what it wrote);
    // otherwise it closes the form.
    connect(CmdExit_, &QPushButton::clicked, this, [this] {
        if (running_)
            cancelled_ = true;
        else
            reject();
    });
    connect(CmdHelp_, &QPushButton::clicked, this, [] { Msgs::TB_Help(Msgs::HelpBackupRestoreKYV); });
    connect(CmdBrowse_, &QPushButton::clicked, this, [this] {
        const QString chosen =
            BackupFlg ? QFileDialog::getExistingDirectory(this, windowTitle(), TargetDirectory_->currentText())
                      : QFileDialog::getOpenFileName(this, windowTitle(), KyvTypes::UDPath,
                                                     QStringLiteral("(ValdruneComputerBackup*.KYV)"));
        if (!chosen.isEmpty())
            TargetDirectory_->setEditText(chosen);
    });
}

bool TBackupRestoreTargetDirectory::Progress(int done, int total)
{
    // The events run between files, so the form stays alive and Exit can
    // stop the run; the bar and the count change at most once a second.
    QCoreApplication::processEvents();
    if (done < total && !Common::IsStatusUpdate(1000))
        return !cancelled_;
    ProgressBar_->setValue(total > 0 ? int(qint64(done) * 100 / total) : 100);
    CopyStatus_->setText(QString::number(done) + u'/' + QString::number(total));
    return !cancelled_;
}

void TBackupRestoreTargetDirectory::SaveOpenDesktop()
{
    if (!MdiForm || !MdiForm->EnvLoaded || MdiForm->DeskTopTitle.isEmpty())
        return;
    const QString file = Services::Shell.GetDeskTopPathAndFileName(MdiForm->DeskTopTitle);
    if (!file.isEmpty() && !Services::Shell.EnvDeskTopSave(file, QStringLiteral("BackupRestoreKYVOnComputer")))
        WinSys::StartupLog(QStringLiteral("Back Up Valdrune: the open desktop could not be saved to <") + file +
                           QStringLiteral(">; the backup holds it as last saved"));
}

void TBackupRestoreTargetDirectory::CmdOKClick()
{
    const QString text = TargetDirectory_->currentText().trimmed();
    if (text.isEmpty())
        return;
    // Running from here: an Exit taken while events run stops the run.
    cancelled_ = false;
    running_ = true;
    CmdOK_->setEnabled(false);
    Common::IsStatusUpdate(0);
    TRunResult run;
    const auto done = qScopeGuard([this] {
        running_ = false;
        CmdOK_->setEnabled(true);
    });
    if (BackupFlg) {
        const bool named = text.contains(QLatin1String("ValdruneComputerBackup"), Qt::CaseInsensitive);
        const QString folder = named ? QFileInfo(text).absolutePath() : text;
        // A folder made for the backups is the user's alone (one chosen
        // that exists keeps its mode).
        if (QString cause; !PrivateFiles::MakeFolder(folder, &cause)) {
            Msgs::ErrMsgRtn(Msgs::ErrorCreateDirectory, folder + QStringLiteral(" (") + cause + u')');
            return;
        }
        // The windows open now are what the user backs up, not the desktop
        // as it was last saved.
        SaveOpenDesktop();
        const QString caption = windowTitle().section(QStringLiteral(" <"), 0, 0);
        setWindowTitle(caption + QStringLiteral(" <") + GetBackupPathAndFilename(text) + u'>');
        run = BackupTarget(text, BackupUserData_->isChecked(), [this](int d, int t) { return Progress(d, t); });
        if (run.Ok) {
            KeyRtns::KeyPush(folder, ksBackupComputer);
            KeyRtns::KeyPush(run.File, ksRestoreComputer);
            TargetDirectory_->setEditText(run.File);
        }
    } else {
        run = RestoreTarget(GetBackupPathAndFilename(text), [this](int d, int t) { return Progress(d, t); },
                            &AskRestoreUnchecked);
        if (run.Ok)
            KeyRtns::KeyPush(run.File, ksRestoreComputer);
    }
    if (!run.Ok) {
        Msgs::ErrMsgRtn(Msgs::ErrorCopyingFile, u'<' + run.Error + u'>');
        return;
    }
    Progress(run.Files, run.Files);
    succeeded_ = true;
    const QString caption = windowTitle().section(QStringLiteral(" <"), 0, 0);
    if (BackupFlg) {
        // A backup changes nothing in the installation: the program goes on
        // with its desktops, bookmarks and settings as they are.
        Msgs::MessageBox(QStringLiteral("The installation was backed up to <") + run.File + QStringLiteral(">."),
                         MDialog::mtInformation, {MDialog::mbOK}, caption);
        accept();
        return;
    }
    // The restored settings, desktops (with their bookmarks) and modules are
    // read at the next start: the program says so and closes without saving
    // its own desktop over the restored one; the module catalogue is built
    // again from the restored modules.
    // Nothing the program holds in memory (settings, desktop) is saved over
    // what was restored, at the close or before it.
    Configur::KeepRestoredSettings();
    if (MdiForm)
        MdiForm->EnvLoaded = false;
    QString restored = QStringLiteral("The installation was restored from <") + run.File + QStringLiteral(">.");
    if (!run.Skipped.isEmpty())
        restored += QStringLiteral("\n\nNot restored:\n- ") + run.Skipped.join(QStringLiteral("\n- ")) + QStringLiteral("\n\n");
    else
        restored += u' ';
    restored += QStringLiteral("Valdrune closes now: start it again to work with the restored settings, desktops and "
                               "bookmarks.");
    Msgs::MessageBox(restored, run.Skipped.isEmpty() ? MDialog::mtInformation : MDialog::mtWarning, {MDialog::mbOK},
                     caption);
    Shutdown::ForceReconfigureAndShutDown();
    accept();
}

QString TBackupRestoreTargetDirectory::DefaultBackupFolder()
{
    // Outside the data it backs up, so that no backup holds the one before.
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    QString folder = QDir(documents).filePath(QStringLiteral("Valdrune Backups")) + u'/';
    const auto inside = [&folder](const QString &data) {
        return !data.isEmpty() && folder.startsWith(data.endsWith(u'/') ? data : data + u'/', Qt::CaseInsensitive);
    };
    if (inside(KyvTypes::UDPath) || inside(KyvTypes::SDPath))
        folder = QDir::homePath() + QStringLiteral("/Valdrune Backups/");
    return folder;
}

namespace BackupRestoreKYVForm {

namespace {

bool Run(bool backup)
{
    DLLCalls::ShutDownAllDatabases();
    TBackupRestoreTargetDirectory form(backup, ModalForms::Owner());
    form.exec();
    return form.Succeeded();
}

} // namespace

bool BackupKyvOnComputer() { return Run(true); }
bool RestoreKYVOnComputer() { return Run(false); }

} // namespace BackupRestoreKYVForm
