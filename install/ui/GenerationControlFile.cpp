/*
 * Runs the dialog that picks which folders a set of backup generations holds and writes that
 * choice to a control file. Changing the generation folder reloads everything: the control file
 * found there fills the chosen list, and the first chosen folder's parent fills the tick list. The
 * chosen list is the real state. Ticks only add to it or remove from it, and OK writes what it
 * contains. Folder strings are matched as text, so both lists rely on one form with a trailing
 * separator, and the updating_ flag keeps code-made tick changes from being taken for the user's.
 */
#include "install/ui/GenerationControlFile.h"

#include "core/HelpIds.h"
#include "core/IOLibFolders.h"
#include "core/KeyRtns.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/StrngLstFiles.h"
#include "core/ui/CommonForms.h"
#include "core/ui/KeyRtnsUi.h"
#include "install/DirBkup.h"
#include "install/GenerationControl.h"
#include "platform/StringList.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace GenerationForm {

// Holds the replaceable picker in a function static, so it exists from the first call on.
// Assigning an empty function brings the normal dialog back.
TManageGenerationControlFile::TFolderPicker &Picker()
{
    static TManageGenerationControlFile::TFolderPicker picker;
    return picker;
}

// An empty result means cancelled, for the installed picker and the Qt dialog alike; the browse
// methods then leave the path as it was.
QString PickFolder(QWidget *parent, const QString &start)
{
    if (Picker())
        return Picker()(parent, start);
    return QFileDialog::getExistingDirectory(parent, QString(), start);
}

// An empty path stays empty instead of becoming "/", so callers can still test the result for
// "nothing entered".
QString WithSeparator(const QString &folder)
{
    return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

// The size test keeps the root folder "/" whole; cutting it would leave an empty path.
QString WithoutSeparator(const QString &folder)
{
    return folder.size() > 1 && folder.endsWith(u'/') ? folder.chopped(1) : folder;
}

QString LastName(const QString &folder) { return QFileInfo(WithoutSeparator(folder)).fileName(); }

// The separator has to go first, because QFileInfo takes the part after the last "/" as the name:
// "/data/docs/" becomes "/data/docs" and gives "/data/", while uncut it would give "/data/docs/"
// again.
QString Parent(const QString &folder) { return GenerationForm::WithSeparator(QFileInfo(WithoutSeparator(folder)).path()); }

// Sets the text without editTextChanged, so the handlers don't run in the middle of a refill. The
// caller must refresh the tick list and buttons itself.
void SetText(QComboBox *box, const QString &text)
{
    const QSignalBlocker blocker(box);
    box->setEditText(text);
}

} // namespace GenerationForm

using namespace GenerationForm;

void TManageGenerationControlFile::SetFolderPicker(TFolderPicker picker) { Picker() = std::move(picker); }

TManageGenerationControlFile::TManageGenerationControlFile(QWidget *parent) : VB::TVBDialog(parent)
{
    setObjectName(QStringLiteral("TManageGenerationControlFile"));
    const QStringList lines = Msgs::FormMessageLines(Msgs::FormGenerationControlFile);
    auto line = [&lines](int n, const char *fallback) {
        return Msgs::FormMessageLine(lines, n, QString::fromUtf8(fallback));
    };
    setWindowTitle(line(1, "Generation Control File"));
    auto *pathLab = new QLabel(line(2, "Generation folder:"), this);
    GenerationFilesToBackupPathLab_ = new QLabel(line(3, "Folder of the folders to back up:"), this);
    auto *maximumLab = new QLabel(line(4, "Maximum number of generations:"), this);
    auto *directoriesLab = new QLabel(line(5, "Folders:"), this);
    CmdClearAll_ = new QPushButton(line(6, "&Clear All"), this);
    CmdSelectAll_ = new QPushButton(line(7, "Select &All"), this);
    auto *chosenLab = new QLabel(line(8, "Folders to back up:"), this);
    GenerationPath_ = new QComboBox(this);
    GenerationFilesToBackupPath_ = new QComboBox(this);
    for (QComboBox *box : {GenerationPath_, GenerationFilesToBackupPath_}) {
        box->setEditable(true);
        box->setMinimumWidth(380);
        // Pressing Enter must not add half-typed paths to the drop-down; its entries are loaded
        // from the stored keys below.
        box->setInsertPolicy(QComboBox::NoInsert);
    }
    CmdBrowseGenerationPath_ = new QPushButton(QStringLiteral("..."), this);
    CmdBrowseFilesToBackupPath_ = new QPushButton(QStringLiteral("..."), this);
    GenerationNumber_ = new QSpinBox(this);
    GenerationNumber_->setRange(1, 9999);
    GenerationNumber_->setValue(10);
    Directories_ = new QListWidget(this);
    DirectoriesForBackup_ = new QListWidget(this);
    DirectoriesForBackup_->setToolTip(line(9, "The folders each generation holds"));
    // With this policy Qt builds the context menu from the widget's own actions, so adding the
    // action is all the menu needs.
    DirectoriesForBackup_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *popupDelete = new QAction(QStringLiteral("Delete Directory"), DirectoriesForBackup_);
    DirectoriesForBackup_->addAction(popupDelete);
    CmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    CmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    CmdHelp_ = new QPushButton(QStringLiteral("Help"), this);

    auto *grid = new QGridLayout(this);
    grid->addWidget(pathLab, 0, 0);
    grid->addWidget(GenerationPath_, 0, 1);
    grid->addWidget(CmdBrowseGenerationPath_, 0, 2);
    grid->addWidget(GenerationFilesToBackupPathLab_, 1, 0);
    grid->addWidget(GenerationFilesToBackupPath_, 1, 1);
    grid->addWidget(CmdBrowseFilesToBackupPath_, 1, 2);
    grid->addWidget(maximumLab, 2, 0);
    grid->addWidget(GenerationNumber_, 2, 1, Qt::AlignLeft);
    grid->addWidget(directoriesLab, 3, 0);
    grid->addWidget(chosenLab, 3, 1);
    grid->addWidget(Directories_, 4, 0);
    grid->addWidget(DirectoriesForBackup_, 4, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {CmdSelectAll_, CmdClearAll_})
        buttons->addWidget(button);
    buttons->addStretch();
    for (QPushButton *button : {CmdOK_, CmdCancel_, CmdHelp_})
        buttons->addWidget(button);
    grid->addLayout(buttons, 5, 0, 1, 3);

    // Both boxes are loaded before the signals are connected, so loading triggers no handler. The
    // call at the end of the constructor does the first fill.
    KeyRtns::KeyLoadComboBox(GenerationPath_, ksGenerationPath, false);
    KeyRtns::KeyLoadComboBox(GenerationFilesToBackupPath_, ksGenerationFilesToBackupPath, false);
    connect(GenerationPath_, &QComboBox::editTextChanged, this, [this] { GenerationPathChange(); });
    connect(GenerationFilesToBackupPath_, &QComboBox::editTextChanged, this, [this] {
        UpdateDirectories();
        CmdEnable();
    });
    connect(CmdBrowseGenerationPath_, &QPushButton::clicked, this, [this] { BrowseGenerationPath(); });
    connect(CmdBrowseFilesToBackupPath_, &QPushButton::clicked, this, [this] { BrowseFilesToBackupPath(); });
    // Carries a user's tick over to the chosen list. The key is folder plus name with separators:
    // "/data" and "docs" give "/data/docs/", the same text UpdateDirectories looks up when it sets
    // the ticks.
    connect(Directories_, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (updating_)
            return;
        const QString folder =
            GenerationForm::WithSeparator(GenerationForm::WithSeparator(GenerationFilesToBackupPath_->currentText()) + item->text());
        QStringList chosen = Chosen();
        if (item->checkState() == Qt::Checked) {
            if (!chosen.contains(folder))
                chosen << folder;
        } else {
            chosen.removeAll(folder);
        }
        SetChosen(chosen);
        CmdEnable();
    });
    connect(CmdSelectAll_, &QPushButton::clicked, this, &TManageGenerationControlFile::CmdSelectAllClick);
    connect(CmdClearAll_, &QPushButton::clicked, this, &TManageGenerationControlFile::CmdClearAllClick);
    connect(popupDelete, &QAction::triggered, this, &TManageGenerationControlFile::PopupDeleteClick);
    connect(CmdOK_, &QPushButton::clicked, this, &TManageGenerationControlFile::CmdOKClick);
    connect(CmdCancel_, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(CmdHelp_, &QPushButton::clicked, this, [] { Msgs::TB_Help(Msgs::HelpGenerationControlFile); });

    Common::SetFormDefaults(this);
    // Needed even when no path is stored: it replaces the starting values above and sets the first
    // state of the buttons.
    GenerationPathChange();
}

QStringList TManageGenerationControlFile::Chosen() const
{
    QStringList folders;
    for (int i = 0; i < DirectoriesForBackup_->count(); ++i)
        folders << DirectoriesForBackup_->item(i)->text();
    return folders;
}

// Takes its own copy, so sorting here leaves the caller's order alone; GenerationPathChange relies
// on that. Duplicates are dropped only when the case matches too, while the sort ignores case.
void TManageGenerationControlFile::SetChosen(QStringList folders)
{
    folders.removeDuplicates();
    folders.sort(Qt::CaseInsensitive);
    DirectoriesForBackup_->clear();
    DirectoriesForBackup_->addItems(folders);
}

// Runs on every edit of the generation folder, typed characters included, and starts from empty
// lists each time. Choices not yet written with OK are therefore lost when this path changes.
void TManageGenerationControlFile::GenerationPathChange()
{
    const QString root = GenerationPath_->currentText();
    TStringList control;
    const QString path = DirBkup::GenerationControlPath(root);
    updating_ = true;
    Directories_->clear();
    DirectoriesForBackup_->clear();
    GenerationForm::SetText(GenerationFilesToBackupPath_, QString());
    if (!path.isEmpty() && StrngLst::LoadFromFile(control, path, false) && control.Count() > 0) {
        const int maximum = GenerationControl::GetNumberOfGenerations(control);
        // A control file without a usable number gives 10; with no control file the value is 1.
        GenerationNumber_->setValue(maximum > 0 ? maximum : 10);
        QStringList folders;
        for (const QString &folder : DirBkup::GenerationSourceFolders(control))
            folders << GenerationForm::WithSeparator(folder);
        SetChosen(folders);
        if (!folders.isEmpty()) {
            // Uses the first folder in the control file's order, not the sorted one. If that is
            // "/data/docs/", the tick list shows the contents of "/data/".
            GenerationForm::SetText(GenerationFilesToBackupPath_, Parent(folders.first()));
            updating_ = false;
            UpdateDirectories();
            // UpdateDirectories clears the flag when it ends, so it is raised again for the rest
            // of this method.
            updating_ = true;
        }
    } else {
        GenerationNumber_->setValue(1);
    }
    updating_ = false;
    CmdEnable();
}

// Rebuilds the tick list from the source folder on disk and ticks what is already chosen. The
// chosen list is left alone, so folders from several parents can be collected one after another.
void TManageGenerationControlFile::UpdateDirectories()
{
    const QString base = GenerationForm::WithSeparator(GenerationFilesToBackupPath_->currentText());
    // The items below are already in the list when their flags and check state are set, and each
    // change emits itemChanged. Without the flag, the handler would see a still unticked item and
    // remove its folder from the chosen list.
    updating_ = true;
    Directories_->clear();
    if (!base.isEmpty() && QFileInfo(base).isDir()) {
        const QStringList chosen = Chosen();
        const QString root = GenerationPath_->currentText().trimmed().isEmpty()
                                 ? QString()
                                 : GenerationForm::WithSeparator(QDir::cleanPath(GenerationPath_->currentText().trimmed()));
        for (const QString &name : QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
            // The generations' own folder (or one holding it) is no source:
            // each generation would hold the ones before it.
            const QString folder = GenerationForm::WithSeparator(QDir::cleanPath(base + name));
            // The trailing separators make the prefix test work on whole names: with root
            // "/bak/gen/", the folder "/bak/gen/" is skipped but "/bak/gen2/" stays. An empty root
            // must be ruled out first, since every string starts with it and all folders would be
            // skipped.
            if (!root.isEmpty() && (root.startsWith(folder, Qt::CaseInsensitive) || folder.startsWith(root, Qt::CaseInsensitive)))
                continue;
            auto *item = new QListWidgetItem(name, Directories_);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            const bool ticked = chosen.contains(GenerationForm::WithSeparator(base + name));
            item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        }
    }
    updating_ = false;
    CmdSelectAll_->setEnabled(Directories_->count() > 0);
    CmdClearAll_->setEnabled(Directories_->count() > 0);
}

void TManageGenerationControlFile::CmdEnable()
{
    const bool given = !GenerationPath_->currentText().trimmed().isEmpty() &&
                       !GenerationFilesToBackupPath_->currentText().trimmed().isEmpty();
    CmdOK_->setEnabled(given && DirectoriesForBackup_->count() > 0);
    // Once something is chosen and the generation folder exists, the source folder is locked.
    // Emptying the chosen list disables OK and so unlocks it again.
    const bool fixed = CmdOK_->isEnabled() && IOLib::Directory_Exists(GenerationPath_->currentText());
    for (QWidget *control : std::initializer_list<QWidget *>{GenerationFilesToBackupPath_,
                                                              GenerationFilesToBackupPathLab_,
                                                              CmdBrowseFilesToBackupPath_})
        control->setEnabled(!fixed);
    CmdSelectAll_->setEnabled(Directories_->count() > 0);
    CmdClearAll_->setEnabled(Directories_->count() > 0);
}

void TManageGenerationControlFile::CmdSelectAllClick()
{
    // Each new tick runs the itemChanged handler, which does the adding. The handler rebuilds only
    // the chosen list, so the indexes here stay valid.
    for (int i = 0; i < Directories_->count(); ++i)
        Directories_->item(i)->setCheckState(Qt::Checked);
    CmdEnable();
}

// Removes just the folders shown in the tick list; chosen folders under another parent remain.
void TManageGenerationControlFile::CmdClearAllClick()
{
    for (int i = 0; i < Directories_->count(); ++i)
        Directories_->item(i)->setCheckState(Qt::Unchecked);
    CmdEnable();
}

void TManageGenerationControlFile::PopupDeleteClick()
{
    const int row = DirectoriesForBackup_->currentRow();
    if (row < 0)
        return;
    const QString folder = DirectoriesForBackup_->item(row)->text();
    // takeItem hands the item over to the caller, so it must be deleted here. Its text was copied
    // first because the untick below still needs it.
    delete DirectoriesForBackup_->takeItem(row);
    // The entry is already gone from the chosen list, so the untick is for display only and must
    // not reach the handler. If the folder lies under another parent, no item matches.
    updating_ = true;
    for (int i = 0; i < Directories_->count(); ++i)
        if (GenerationForm::WithSeparator(GenerationForm::WithSeparator(GenerationFilesToBackupPath_->currentText()) + Directories_->item(i)->text()) ==
            folder)
            Directories_->item(i)->setCheckState(Qt::Unchecked);
    updating_ = false;
    CmdEnable();
}

void TManageGenerationControlFile::BrowseGenerationPath()
{
    const QString folder = GenerationForm::PickFolder(this, GenerationPath_->currentText());
    if (folder.isEmpty())
        return;
    // Signals stay on here, unlike in SetText, so the new path reloads the form just as typing
    // would.
    GenerationPath_->setEditText(GenerationForm::WithSeparator(folder));
}

void TManageGenerationControlFile::BrowseFilesToBackupPath()
{
    const QString folder = GenerationForm::PickFolder(this, GenerationFilesToBackupPath_->currentText());
    if (folder.isEmpty())
        return;
    GenerationFilesToBackupPath_->setEditText(GenerationForm::WithSeparator(folder));
}

void TManageGenerationControlFile::CmdOKClick()
{
    const QString root = GenerationForm::WithSeparator(GenerationPath_->currentText());
    // The generation folder is stored under two keys, its own and the target directory's, both
    // times with its separator.
    KeyRtns::KeyPush(root, ksGenerationPath);
    KeyRtns::KeyPush(GenerationFilesToBackupPath_->currentText(), ksGenerationFilesToBackupPath);
    KeyRtns::KeyPush(root, ksTargetDirectory);
    const int maximum = GenerationNumber_->value();
    // These are the spin box's limits from the constructor; change both together.
    if (maximum >= 1 && maximum <= 9999) {
        // The folder has to exist before the control file can be written into it.
        if (!IOLib::Directory_Exists(root))
            IOLib::MakeDir(root);
        if (!GenerationControl::CreateGenerationControlFile(root, maximum, Chosen()))
            Msgs::ErrMsgRtn(Msgs::ErrorCreateDirectory, root + DirBkup::GenerationControlFileName);
    }
    done(QDialog::Accepted);
}

namespace GenerationControlForm {

void ToolsGenerationControlFile() { VB::ShowForm(new TManageGenerationControlFile); }

} // namespace GenerationControlForm
