/*
 * Lets the user edit the list of additional module folders and then resets the program so that the
 * new list takes effect. The list widget itself holds the folders while the dialog is open: the
 * constructor fills it, the Add and Delete buttons change it, and OK reads it back for saving.
 * Nothing is stored in that list's file before OK, and Exit drops the changes. The folder controls
 * sit in one group that is enabled from the start if folders exist, and otherwise after a press on
 * the advanced button.
 */
#include "shell/ui/ReconfigureUi.h"

#include "core/HelpIds.h"
#include "core/IOLibFolders.h"
#include "core/KeyRtns.h"
#include "core/MsgIds.h"
#include "core/NeighbourServices.h"
#include "core/Msgs.h"
#include "core/ui/CommonForms.h"
#include "core/ui/KeyRtnsUi.h"
#include "core/ui/VCL_FM.h"
#include "shell/Reconfigure.h"
#include "shell/ShellCommands.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Stays empty until the messages are loaded. The constructor reads it with value(n, fallback), so
// missing lines are replaced by the built-in English texts.
QStringList ReconfigureLines()
{
    QStringList lines;
    if (Msgs::MessagesLoaded())
        Msgs::GetMessageList(Msgs::FormReconfigureValdrune, lines);
    return lines;
}

// "/a/b" becomes "/a/b/" and a path that already ends in a slash is unchanged. Empty text becomes
// "/", which is why CmdAddClick tests the typed text and not this result.
QString ReconfigureFolderWithSlash(const QString &folder) { return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'); }

} // namespace

TReconfigure::TReconfigure(QWidget *parent) : VB::TVBDialog(parent)
{
    setObjectName(QStringLiteral("Reconfigure"));
    const QStringList lines = ReconfigureLines();
    setWindowTitle(lines.value(0, QStringLiteral("Reconfigure")));

    Advanced = new QGroupBox(this);
    DirectoryListLab = new QLabel(lines.value(1, QStringLiteral("Additional module folders")), Advanced);
    DirectoryList = new QListWidget(Advanced);
    DirectoryList->setObjectName(QStringLiteral("DirectoryList"));
    DirectoryLab = new QLabel(lines.value(2, QStringLiteral("Folder")), Advanced);
    Directory = new QComboBox(Advanced);
    Directory->setObjectName(QStringLiteral("Directory"));
    Directory->setEditable(true);
    // Keeps the combo box from adding typed text by itself; a folder enters the history through
    // KeyPush, after it has been found to exist.
    Directory->setInsertPolicy(QComboBox::NoInsert);
    DirectoryListLab->setBuddy(DirectoryList);
    DirectoryLab->setBuddy(Directory);
    CmdAdd = VB::DialogButton(Advanced, "CmdAdd", lines.value(3, QStringLiteral("&Add")), {});
    CmdDelete = VB::DialogButton(Advanced, "CmdDelete", lines.value(4, QStringLiteral("&Delete")), {});
    CmdBrowse = VB::DialogButton(Advanced, "CmdBrowse", QStringLiteral("..."), {});
    CmdAdvanced = VB::DialogButton(this, "CmdAdvanced", lines.value(5, QStringLiteral("Ad&vanced")), {});
    ResetMessage = new QLabel(lines.value(6, QStringLiteral("OK resets the program so that it looks for modules again.")),
                              this);
    ResetMessage->setWordWrap(true);
    CmdOK = VB::DialogButton(this, "CmdOK", QStringLiteral("OK"), {});
    CmdExit = VB::DialogButton(this, "CmdExit", QStringLiteral("Exit"), {});
    CmdHelp = VB::DialogButton(this, "CmdHelp", QStringLiteral("Help"), {});

    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(Directory, 1);
    folderRow->addWidget(CmdBrowse);
    auto *groupButtons = new QHBoxLayout;
    groupButtons->addWidget(CmdAdd);
    groupButtons->addWidget(CmdDelete);
    groupButtons->addStretch();
    auto *group = new QVBoxLayout(Advanced);
    group->addWidget(DirectoryListLab);
    group->addWidget(DirectoryList);
    group->addWidget(DirectoryLab);
    group->addLayout(folderRow);
    group->addLayout(groupButtons);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CmdAdvanced);
    buttons->addStretch();
    buttons->addWidget(CmdOK);
    buttons->addWidget(CmdExit);
    buttons->addWidget(CmdHelp);
    auto *form = new QVBoxLayout(this);
    form->addWidget(Advanced);
    form->addWidget(ResetMessage);
    form->addLayout(buttons);

    connect(CmdAdvanced, &QPushButton::clicked, this, &TReconfigure::CmdAdvancedClick);
    connect(CmdAdd, &QPushButton::clicked, this, &TReconfigure::CmdAddClick);
    connect(CmdDelete, &QPushButton::clicked, this, &TReconfigure::CmdDeleteClick);
    connect(CmdBrowse, &QPushButton::clicked, this, &TReconfigure::CmdBrowseClick);
    connect(DirectoryList, &QListWidget::itemClicked, this, &TReconfigure::DirectoryListClick);
    connect(CmdOK, &QPushButton::clicked, this, &TReconfigure::CmdOKClick);
    connect(CmdExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(CmdHelp, &QPushButton::clicked, this, &TReconfigure::CmdHelpClick);

    QStringList folders;
    Reconfigure::LoadAdditionalKYVDirectories(folders);
    DirectoryList->addItems(folders);
    CmdDelete->setEnabled(false);
    Common::SetFormDefaults(this);
    KeyRtns::KeyLoadComboBox(Directory, ksReconfigure, false);
    // The edit line must start empty, because Enter adds whatever stands in it.
    Directory->setEditText(QString());
    // Comes last, since it needs the list filled and all the controls of the group made.
    SetAdvanced(DirectoryList->count() > 0);
}

QStringList TReconfigure::Folders() const
{
    QStringList folders;
    for (int i = 0; i < DirectoryList->count(); ++i)
        folders << DirectoryList->item(i)->text();
    return folders;
}

// Switches the whole folder group. After the constructor it is only ever called with true, so the
// group, once opened, stays open and the advanced button stays disabled.
void TReconfigure::SetAdvanced(bool On)
{
    Advanced->setEnabled(On);
    // Each control was disabled explicitly, and enabling the parent group would not undo that, so
    // each is enabled by name of its own. CmdDelete is left out because it also needs a selected
    // folder.
    for (QWidget *control : Advanced->findChildren<QWidget *>())
        control->setEnabled(On && control != CmdDelete);
    if (On)
        CmdDelete->setEnabled(DirectoryList->currentItem() && DirectoryList->currentItem()->isSelected());
    CmdAdvanced->setEnabled(!On);
}

void TReconfigure::CmdAdvancedClick() { SetAdvanced(true); }

void TReconfigure::CmdAddClick()
{
    const QString typed = Directory->currentText().trimmed();
    const QString folder = ReconfigureFolderWithSlash(typed);
    if (!typed.isEmpty() && IOLib::Directory_Exists(folder)) {
        DirectoryList->addItem(folder);
        KeyRtns::KeyPush(folder, ksReconfigure);
        Directory->setEditText(QString());
    } else {
        // The typed text stays in the edit line after the message, so it can be corrected.
        Msgs::ErrMsgRtn(Msgs::ErrorInvalidDirectory, folder);
    }
    CmdDelete->setEnabled(false);
}

void TReconfigure::CmdDeleteClick()
{
    // takeItem hands over ownership of the item, so it has to be deleted here; without a current
    // row it returns null and nothing happens.
    delete DirectoryList->takeItem(DirectoryList->currentRow());
    // Qt makes a neighbouring row current after a removal. Resetting it means another folder has
    // to be clicked before the next deletion.
    DirectoryList->setCurrentRow(-1);
    CmdDelete->setEnabled(false);
}

// The dialog starts from the typed folder, and a cancelled choice leaves the edit line alone. The
// folder is not added yet; CmdAddClick still checks it and appends the slash.
void TReconfigure::CmdBrowseClick()
{
    QString folder = Directory->currentText().trimmed();
    if (VCL_FM::DialogueSelectDirectory(this, folder, 0, 0))
        Directory->setEditText(folder);
}

void TReconfigure::DirectoryListClick()
{
    if (!DirectoryList->currentItem())
        return;
    Directory->setEditText(DirectoryList->currentItem()->text());
    CmdDelete->setEnabled(true);
}

void TReconfigure::CmdOKClick()
{
    // If saving fails the dialog stays open with its list intact. Otherwise it closes before the
    // reset begins.
    if (!Reconfigure::SaveAdditionalKYVDirectories(Folders()))
        return;
    accept();
    // The program starts over, so discovery sees the new folders.
    Services::ShellQueries.ToolsResetProgramClick(false);
}

void TReconfigure::CmdHelpClick() { Msgs::TB_Help(Msgs::HelpReconfigureSystem); }

// Plain Enter anywhere in this dialog adds the typed folder instead of pressing the default
// button. Returning true stops the key there; with an empty edit line it goes on to the base class
// as usual.
bool TReconfigure::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == this) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && key->modifiers() == Qt::NoModifier && !Directory->currentText().trimmed().isEmpty()) {
            CmdAddClick();
            return true;
        }
    }
    return VB::TVBDialog::eventFilter(watched, event);
}

namespace ReconfigureUi {

void ShowReconfigure() { VB::ShowForm(new TReconfigure); }

void Install()
{
    ShellCommands::Handler(miToolsReconfigureSystem).Set([](QObject *) { ShowReconfigure(); });
}

} // namespace ReconfigureUi
