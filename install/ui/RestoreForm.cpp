#include "install/ui/RestoreForm.h"

#include "core/ui/ModalForms.h"
#include "install/ui/BackupRestoreTargetDirectory.h"

#include "core/CommonDocuments.h"
#include "core/IOLibDrives.h"
#include "core/KeyRtns.h"
#include "core/ui/KeyRtnsUi.h"
#include "core/KyvTypes.h"
#include "core/MsgIds.h"
#include "core/MDialog.h"
#include "core/Msgs.h"
#include "core/WinSysNames.h"
#include "engine/DLLCalls.h"
#include "core/NeighbourServices.h"
#include "install/InstallServices.h"
#include "install/RestoreArchive.h"
#include "shell/Resource.h"
#include "shell/ui/ResourceUi.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

TRestr::TRestr(const QString &folder, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Restr"));
    // The restore may replace the files of any open module.
    DLLCalls::ShutDownAllDatabases();
    setWindowTitle(Msgs::GetMessage(Msgs::FormRestoreBackups));
    const QString folderCaption = Msgs::GetMessage(Msgs::mgNextMessage);
    const QString fileCaption = Msgs::GetMessage(Msgs::mgNextMessage);
    Msgs::ClearExcessMessageLines();

    RS_Directory_ = new QComboBox(this);
    RS_Directory_->setEditable(true);
    TitleBox_ = new QListWidget(this);
    CmdBrowse_ = new QPushButton(QStringLiteral("..."), this);
    CmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    CmdOKExit_ = new QPushButton(QStringLiteral("OK && Exit"), this);
    CmdExit_ = new QPushButton(QStringLiteral("Exit"), this);
    CmdHelp_ = new QPushButton(QStringLiteral("Help"), this);
    CmdRestoreAll_ = new QPushButton(QStringLiteral("All"), this);
    Status_ = new QLabel(this);
    CmdRestoreAll_->setVisible(KyvTypes::Userlevel(ulDeveloper));

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(folderCaption, this), 0, 0);
    grid->addWidget(RS_Directory_, 0, 1);
    grid->addWidget(CmdBrowse_, 0, 2);
    grid->addWidget(new QLabel(fileCaption, this), 1, 0);
    grid->addWidget(TitleBox_, 1, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {CmdOK_, CmdOKExit_, CmdRestoreAll_, CmdExit_, CmdHelp_})
        buttons->addWidget(button);
    grid->addLayout(buttons, 2, 0, 1, 3);
    grid->addWidget(Status_, 3, 0, 1, 3);

    connect(TitleBox_, &QListWidget::itemSelectionChanged, this, &TRestr::TitleBoxClick);
    connect(CmdOK_, &QPushButton::clicked, this, &TRestr::CmdOKClick);
    connect(CmdOKExit_, &QPushButton::clicked, this, [this] {
        CmdOKClick();
        CmdExitClick();
    });
    connect(CmdRestoreAll_, &QPushButton::clicked, this, &TRestr::CmdRestoreAllClick);
    connect(CmdExit_, &QPushButton::clicked, this, &TRestr::CmdExitClick);
    connect(CmdHelp_, &QPushButton::clicked, this, [] { Msgs::TB_Help(Msgs::HelpRestoreBackups); });
    connect(CmdBrowse_, &QPushButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getExistingDirectory(this, windowTitle(), folder_);
        if (!chosen.isEmpty())
            RS_DirectoryChange(chosen);
    });
    connect(RS_Directory_, &QComboBox::textActivated, this, &TRestr::RS_DirectoryChange);
    // A folder typed into the box is listed when the user presses Return or
    // leaves the box (Tab), as one picked with "..." is.
    connect(RS_Directory_->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        const QString typed = RS_Directory_->currentText().trimmed();
        if (!typed.isEmpty() && WinSys::MakePath(typed) != folder_)
            RS_DirectoryChange(typed);
    });

    // Copies of replaced files kept by the last restore of the default
    // archive would otherwise pile up in the debug folder.
    Restore::DeleteDebugCopies(Restore::DefaultRestoreModule());
    KeyRtns::KeyLoadComboBox(RS_Directory_, ksBackupRestore, false);
    // The folder asked for, else where the last backup or restore went, else
    // the folder backups go to by default.
    QString start = folder.isEmpty() ? KeyRtns::KeyGetTopEntry(ksBackupRestore).trimmed() : folder;
    if (start.isEmpty() || (folder.isEmpty() && !QDir(start).exists()))
        start = TBackupRestoreTargetDirectory::DefaultBackupFolder();
    // On the developer's computer the form may look through the folder
    // history for one that holds archives; for everybody else it stays.
    if (Restore::AutoSelectFlag())
        start = Common::AutoSelectPath(QStringLiteral("*.801"), WinSys::MakePath(start), KeyRtns::KeyStack(ksBackupRestore));
    RS_DirectoryChange(start);
    TitleBoxClick();
}

TRestr::~TRestr() = default;

void TRestr::RS_DirectoryChange(const QString &folder)
{
    folder_ = WinSys::MakePath(folder);
    RS_Directory_->setEditText(folder_);
    QStringList names = QDir(folder_).entryList(QDir::Files, QDir::Name);
    FileNames_ = Restore::FilePurge(names, KyvTypes::Userlevel(ulDeveloper));
    const qint64 free = IOLib::GetDiskFreeSpace(folder_);
    Status_->setText(free < 0 ? QString() : QString::number(free / (1024 * 1024)) + QStringLiteral(" MB"));
    UpdateTitleBox();
    // A folder with one archive (or the one asked for) is ready for OK.
    TitleBoxClick();
}

void TRestr::UpdateTitleBox()
{
    const QSignalBlocker quiet(TitleBox_);
    TitleBox_->clear();
    const QString preferred = Restore::DefaultRestoreModule();
    for (const QString &name : std::as_const(FileNames_)) {
        TitleBox_->addItem(RestoreArchive::GetModuleTitle(folder_ + name));
        if (!preferred.isEmpty() && QFileInfo(name).completeBaseName().compare(preferred, Qt::CaseInsensitive) == 0)
            TitleBox_->setCurrentRow(TitleBox_->count() - 1);
    }
    File_name.clear();
    CmdOK_->setEnabled(false);
    CmdOKExit_->setEnabled(false);
}

void TRestr::TitleBoxClick()
{
    if (TitleBox_->count() == 1 && TitleBox_->currentRow() < 0)
        TitleBox_->setCurrentRow(0);
    const int row = TitleBox_->currentRow();
    if (row < 0 || row >= FileNames_.size())
        return;
    File_name = FileNames_[row];
    CmdOK_->setEnabled(true);
    CmdOKExit_->setEnabled(true);
}

void TRestr::CmdOKClick()
{
    CancelFlg = false;
    CmdOK_->setEnabled(false);
    CmdOKExit_->setEnabled(false);
    if (File_name.isEmpty())
        TitleBoxClick();
    if (File_name.isEmpty()) {
        Msgs::ErrMsgRtn(Msgs::ErrorBackupSetNotSpecified, QString());
        return;
    }
    const QString path = folder_ + File_name;
    if (!Restore::IsValidRestorePath(path, windowTitle()))
        return;
    Restore::SetDefaultRestoreModule(QFileInfo(File_name).completeBaseName(), Restore::AutoSelectFlag());
    TRestore restore;
    restore.NotePath = Restore::SharedTargetFolder();
    const bool restored = restore.ArcRestore(path);
    if (restored)
        lastRestored_ = QFileInfo(File_name).completeBaseName();
    // The restore ends with a word either way: what came back, or why not
    // (a restore the user stopped needs none).
    const QString title = TitleBox_->currentItem() ? TitleBox_->currentItem()->text() : File_name;
    if (restored)
        Msgs::MessageBox(title + QStringLiteral(" was restored from <") + path + QStringLiteral(">."),
                         MDialog::mtInformation, {MDialog::mbOK}, windowTitle());
    else if (!restore.CancelFlg)
        Msgs::MessageBox(title + QStringLiteral(" was not restored: ") +
                             (restore.LastError.isEmpty() ? path : restore.LastError),
                         MDialog::mtError, {MDialog::mbOK}, windowTitle());
    KeyRtns::KeyPush(folder_, ksBackupRestore);
    accountRestored_ = accountRestored_ || restore.AccountingFlg;
    restoredNotes_ = restoredNotes_ || restore.NoteHighLightFlg;
    CancelFlg = restore.CancelFlg || !restored;
    Status_->clear();
}

void TRestr::CmdRestoreAllClick()
{
    for (int row = 0; row < TitleBox_->count() && !CancelFlg; ++row) {
        TitleBox_->setCurrentRow(row);
        TitleBoxClick();
        CmdOKClick();
    }
    CmdExitClick();
}

void TRestr::CmdExitClick()
{
    CancelFlg = true;
    Restore::SetAutoSelectFlag(true);
    if (restoredNotes_)
        Services::TextWindowQueries.MdiRefresh(0xFF);
    // An account archive holds no module: the windows and the main window's
    // resources have nothing new to show.
    if (!accountRestored_) {
        Resource::Hooks().MdiUpdateChildren();
        ResourceUi::ResourcesRefresh();
    }
    accept();
}

void TRestr::keyPressEvent(QKeyEvent *event)
{
    // Return in the folder box lists the folder typed (editingFinished);
    // it neither restores nor leaves the form.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && RS_Directory_->lineEdit()->hasFocus())
        return;
    // With nothing chosen, Enter leaves the form.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !CmdOK_->isEnabled()) {
        CmdExitClick();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        CmdOKClick();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        CmdExitClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

namespace RestoreForm {

void ToolsRestoreBackups()
{
    TRestr form(QString(), ModalForms::Owner());
    form.exec();
}

} // namespace RestoreForm
