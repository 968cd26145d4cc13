/*
 * Lists the archives of a supplementary disc with their description and installs the chosen ones
 * on the hard disk. The constructor builds the controls and PopulateControls fills them from
 * AddCD::SupplementaryFolder, which Browse can change. Copying one item and copying all both end
 * in CmdCopyItem, which installs, takes the entry off the list and records the outcome in CopyFlg
 * and added_. Leaving goes through CmdExitClick, which runs the exit actions once however many
 * paths reach it.
 */
#include "install/ui/AddCDForm.h"

#include "core/CommonDocuments.h"
#include "core/HelpIds.h"
#include "core/KyvTypes.h"
#include "core/MainForm.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "install/AddCD.h"
#include "textwin/Audio.h"

#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Where a list entry keeps its archive's size, so that CmdCopyItem can check the disk space
// without reading the disc again.
constexpr int SizeRole = Qt::UserRole + 1;
}

TAddCD::TAddCD(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AddCD"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!AddCD::SupplementaryFolder().isEmpty())
        QDir::setCurrent(AddCD::SupplementaryFolder());
    const QStringList texts = Msgs::FormMessageLines(Msgs::FormAddSupplementaryCD);
    setWindowTitle(Msgs::FormMessageLine(texts, 1, QStringLiteral("Add Supplementary Material")));
    auto *selectionLab = new QLabel(Msgs::FormMessageLine(texts, 2, QStringLiteral("Select Items:")), this);
    CmdCopyAll = new QCheckBox(Msgs::FormMessageLine(texts, 3, QStringLiteral("Copy &All")), this);
    CmdCopy = new QPushButton(Msgs::FormMessageLine(texts, 4, QStringLiteral("&Copy")), this);
    CmdCopy->setEnabled(false);
    freeSpace_ = Msgs::FormMessageLine(texts, 6, QStringLiteral("Free Space"));
    auto *descriptionLab = new QLabel(Msgs::FormMessageLine(texts, 7, QStringLiteral("Description:")), this);
    CmdBrowse = new QPushButton(QStringLiteral("&Browse"), this);
    CmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    CmdHelp = new QPushButton(QStringLiteral("&Help"), this);
    Selection = new QListWidget(this);
    Status = new QLabel(this);
    Description = new QPlainTextEdit(this);
    Description->setReadOnly(true);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {CmdCopy, CmdBrowse, CmdExit, CmdHelp})
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(descriptionLab);
    layout->addWidget(Description);
    layout->addWidget(selectionLab);
    layout->addWidget(Selection);
    layout->addWidget(CmdCopyAll);
    layout->addWidget(Status);
    layout->addLayout(buttons);
    resize(520, 440);

    // Both handlers use signals that come from the user's clicks. Unticking Copy All from the
    // list's handler does not emit clicked, so the two do not set each other off.
    connect(CmdCopyAll, &QCheckBox::clicked, this, [this] { CmdCopy->setEnabled(true); });
    connect(Selection, &QListWidget::itemClicked, this, [this] {
        CmdCopy->setEnabled(true);
        CmdCopyAll->setChecked(false);
    });
    connect(CmdCopy, &QPushButton::clicked, this, [this] { CmdCopyClick(); });
    connect(CmdBrowse, &QPushButton::clicked, this, [this] { CmdBrowseClick(); });
    connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExitClick(); });
    connect(CmdHelp, &QPushButton::clicked, this, [] { Msgs::TB_Help(Msgs::HelpCopyCDFilestoDisk); });
    PopulateControls();
    QApplication::restoreOverrideCursor();
}

// Runs at the start and again after Browse. Without a folder it returns before touching anything,
// so an earlier list stays on show.
void TAddCD::PopulateControls()
{
    const QString folder = AddCD::SupplementaryFolder();
    if (folder.isEmpty())
        return;
    QDir::setCurrent(folder);
    Common::ShowFreeSpace(Status, freeSpace_, KyvTypes::HDPath);
    Description->setPlainText(AddCD::OwnerDescription(folder).join(u'\n'));
    Audio::InitialAudio(false, QStringLiteral("AddCd.LoadItems"));
    Selection->clear();
    for (const AddCD::TItem &item : AddCD::LoadItems(folder, Audio::GetAudioPath())) {
        // Passing the list as parent already inserts the entry; a further addItem is not needed.
        auto *entry = new QListWidgetItem(item.Title, Selection);
        entry->setData(SizeRole, item.Size);
    }
}

// Installs the archive whose list text is Item and tells whether that worked. An entry that fails
// stays in the list; one that succeeds is removed, and the dialog closes when the last has gone.
bool TAddCD::CmdCopyItem(const QString &Item)
{
    Common::ShowFreeSpace(Status, freeSpace_, KyvTypes::HDPath);
    const qint64 free = Common::FreeHardDriveSpace(KyvTypes::HDPath);
    // The archive's name is the text up to the first space, so "Abc Some Title" installs "Abc".
    const QString name = Item.section(u' ', 0, 0);
    const QList<QListWidgetItem *> found = Selection->findItems(Item, Qt::MatchExactly);
    const qint64 size = found.isEmpty() ? 0 : found.first()->data(SizeRole).toLongLong();
    // The size is brought down to units of 1024 to match the free space: 3,000,000 becomes 2929,
    // so 2928 free is refused and 2929 is accepted. A negative free space skips the check, and an
    // entry not found counts as size 0.
    if (free >= 0 && free < size / 1024) {
        Msgs::ErrMsgRtn(Msgs::ErrorOutOfDiskSpace, name);
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool copied = false;
    if (AddCD::IsAudioFilesSelected(Item)) {
        copied = Audio::CopyAudioBibleToHardDrive([this](const QString &text) { Status->setText(text); });
        if (!copied)
            Msgs::ErrMsgRtn(Msgs::ErrorCopyingAudioBibleError, name);
    } else {
        copied = AddCD::InstallItem(name, &added_);
        if (copied && MdiForm) {
            // The new module is selected at the next start and gets its tab.
            MdiForm->AutoSelectModules << name;
            if (!MdiForm->WindowTabModules.contains(name, Qt::CaseInsensitive))
                MdiForm->WindowTabModules << name;
        }
    }
    QApplication::restoreOverrideCursor();
    // takeItem hands the entry over to the caller, so it has to be deleted here. Both found and
    // its pointer are stale after this.
    if (copied && !found.isEmpty())
        delete Selection->takeItem(Selection->row(found.first()));
    CopyFlg = CopyFlg || copied;
    CmdCopy->setEnabled(false);
    if (Selection->count() == 0)
        CmdExitClick();
    return copied;
}

void TAddCD::CmdCopyClick()
{
    QStringList failures;
    if (CmdCopyAll->isChecked()) {
        // The texts are gathered first because CmdCopyItem removes entries as it goes; walking the
        // live list by index would pass over every second one.
        QStringList items;
        for (int i = 0; i < Selection->count(); ++i)
            items << Selection->item(i)->text();
        failures = AddCD::CopyAll(items, [this](const QString &item) { return CmdCopyItem(item); });
    } else if (QListWidgetItem *item = Selection->currentItem()) {
        // A copy of the text, since a successful copy deletes the entry it came from.
        const QString text = item->text();
        if (!CmdCopyItem(text))
            failures << text.section(u' ', 0, 0);
    }
    if (failures.isEmpty())
        return;
    // Any failure closes the dialog after the report, even if entries are left. Without failures
    // it stays open for the next choice.
    AddCD::ReportFailures(failures, added_);
    CmdExitClick();
}

void TAddCD::CmdBrowseClick()
{
    if (!AddCD::CheckForSupplementaryCD()) {
        const QString folder = QFileDialog::getExistingDirectory(this, windowTitle());
        // File names are appended to the folder, hence the closing slash. Cancelling the folder
        // dialog leaves the earlier folder in force.
        if (!folder.isEmpty())
            AddCD::SupplementaryFolder() = folder.endsWith(u'/') ? folder : folder + u'/';
    }
    PopulateControls();
}

void TAddCD::CmdExitClick()
{
    // CmdCopyItem may already have left when the list ran empty, and CmdCopyClick or
    // AddSupplementaryMaterial may come here afterwards. The flag is set before ExitActions so
    // that a second call does nothing.
    if (exited_)
        return;
    exited_ = true;
    setEnabled(false);
    hide();
    AddCD::ExitActions(CopyFlg, MdiForm && MdiForm->FormShowExitCompleted);
    reject();
}

void TAddCD::AddSupplementaryMaterial()
{
    AddCD::AddSupplementaryMaterial(QString(), [] {
        TAddCD form;
        form.exec();
        // Esc or the window's close box ends exec without passing through CmdExitClick, so the
        // exit actions are made up for here.
        if (!form.exited_)
            form.CmdExitClick();
    });
}
