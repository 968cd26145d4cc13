/*
 * Lists the modules the user may remove from disk and deletes the picked one, one at a time. The
 * constructor closes the text windows, fills the list with a pass of AddItems per module kind,
 * adds the audio Bible and then shuts the databases down. DeleteItemsClick keeps the clicked row
 * in PreviousItemIndex, and CmdDeleteClick takes its row from there, so the index must go back to
 * -1 whenever rows move or the selection is dropped. ItemsDeleted records that something was
 * removed and makes CmdExitClick run the shutdown step before closing.
 */
#include "install/ui/DeleteHDFiles.h"

#include "core/ui/ModalForms.h"
#include "core/HelpIds.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/Services.h"
#include "core/WinSys.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "install/DeleteHD.h"
#include "notes/Markup.h"
#include "shell/DictLib.h"
#include "textwin/Audio.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Items keep the module's abbreviation beside the title they show.
constexpr int AbbrRole = Qt::UserRole;

// The folder lies inside Base (both end with "/").
bool IsIn(const QString &path, const QString &base)
{
    // An empty base must be ruled out, since every string starts with the empty string. The
    // closing "/" keeps "/data/kjv2/" from counting as inside "/data/kjv/".
    return !base.isEmpty() && path.startsWith(base, Qt::CaseInsensitive);
}

} // namespace

TDeleteHDFiles::TDeleteHDFiles(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DeleteHDFiles"));
    Services::TextWindows.MdiCloseAll(false);
    const QStringList texts = Msgs::FormMessageLines(Msgs::FormDeleteModulesFromHardDrive);
    // The caption without the program folder's path, which would push the
    // form's own caption out of the title bar.
    setWindowTitle(Msgs::FormMessageLine(texts, 1, QStringLiteral("Delete Files from Disk")));
    DeleteItemsLab = new QLabel(Msgs::FormMessageLine(texts, 2, QStringLiteral("Modules:")), this);
    DeleteItems = new QListWidget(this);
    DeleteItems->setObjectName(QStringLiteral("DeleteItems"));
    DeleteItemsLab->setBuddy(DeleteItems);
    CmdDelete = new QPushButton(Msgs::FormMessageLine(texts, 3, QStringLiteral("&Delete")), this);
    CmdDelete->setObjectName(QStringLiteral("CmdDelete"));
    BibleStories = Msgs::FormMessageLine(texts, 4, QString());
    // An empty text here means that no audio item is offered below.
    AudioFiles = Msgs::FormMessageLine(texts, 5, QString());
    CmdExit = new QPushButton(tr("E&xit"), this);
    CmdExit->setObjectName(QStringLiteral("CmdExit"));
    CmdHelp = new QPushButton(tr("&Help"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CmdDelete);
    buttons->addStretch();
    buttons->addWidget(CmdExit);
    buttons->addWidget(CmdHelp);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DeleteItemsLab);
    layout->addWidget(DeleteItems);
    layout->addLayout(buttons);
    resize(460, 360);

    // The catalogue is read before ShutDownAllDatabases is called further down.
    for (TNoteType kind : {VSN, GRK, HEB, TPC, NTS, IMG})
        AddItems(kind);
    if (!AudioFiles.isEmpty() && Audio::IsAudioBibleOnSharedHardDrive())
        DeleteItems->addItem(AudioFiles);
    CmdDelete->setEnabled(false);
    // With an empty list the reject is queued for the event loop: exec has not started while the
    // constructor runs, so a direct reject would not end it.
    if (DeleteItems->count() > 0) {
        DeleteItems->sortItems();
        DeleteItems->setCurrentRow(-1);
        DeleteItems->clearSelection();
        DLLCalls::ShutDownAllDatabases();
    } else {
        // Nothing to offer: the form closes at once.
        QTimer::singleShot(0, this, &QDialog::reject);
    }
    // The row is looked up at the click, because sorting and deletions change the rows of the
    // items.
    connect(DeleteItems, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { DeleteItemsClick(DeleteItems->row(item)); });
    connect(CmdDelete, &QPushButton::clicked, this, &TDeleteHDFiles::CmdDeleteClick);
    connect(CmdExit, &QPushButton::clicked, this, &TDeleteHDFiles::CmdExitClick);
    connect(CmdHelp, &QPushButton::clicked, this, [] { Msgs::TB_Help(Msgs::HelpDeleteFilesFromDisk); });
}

void TDeleteHDFiles::AddItems(TNoteType NoteType)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return;
    // At developer level the filters below are skipped, and each entry with files is listed under
    // its plain title.
    const bool developer = KyvTypes::Userlevel(ulDeveloper);
    const bool programWritable = WinSys::IsReadWriteAccess(KyvTypes::HDPath, true);
    for (TNotePtr ptr = 0; catalogue->FindModuleType(NoteType, ptr); ++ptr) {
        // Everything needed is read before EndAccess, so the skips below leave no catalogue access
        // open.
        const QString abbr = catalogue->GetModuleAbr();
        const QString title = catalogue->GetModuleTitle();
        QString path = catalogue->GetModulePath();
        const bool hasFiles = catalogue->GetModuleDBCode() != dbVirtual;
        catalogue->EndAccess();
        // An entry without files of its own (the images for notes, the
        // players) has nothing to delete.
        if (!hasFiles)
            continue;
        // IsIn compares prefixes that end with "/": without it a module in "/data/mods" would not
        // be found inside "/data/mods/".
        if (!path.endsWith(u'/'))
            path += u'/';
        QString text = title;
        if (!developer) {
            const bool system = abbr.startsWith(u'&') || abbr.compare(QLatin1String("Notes"), Qt::CaseInsensitive) == 0 ||
                                BibleFil::IsOnCDRom(path) || DictLib::IsSystemLibrary(NoteType, ptr) ||
                                DictLib::IsSystemDictionary(NoteType, ptr) || Markup::IsSystemMarkup(NoteType, ptr);
            if (system)
                continue;
            // Modules in the program folder are offered only when it can be written to. Those in
            // the shared or user folder show the title alone, and one elsewhere shows its folder
            // too, as in "Title --> /mnt/extra/".
            if (IsIn(path, KyvTypes::HDPath)) {
                if (!programWritable)
                    continue;
            } else if (!IsIn(path, KyvTypes::SDPath) && !IsIn(path, KyvTypes::UDPath)) {
                text = title + QStringLiteral(" --> ") + path;
            }
        }
        auto *item = new QListWidgetItem(text);
        // The title may repeat or carry a path, so deletion goes by the abbreviation kept here.
        item->setData(AbbrRole, abbr);
        DeleteItems->addItem(item);
    }
}

void TDeleteHDFiles::DeleteItemsClick(int Index)
{
    // A second click on the same row takes the choice back. Clicking row 2 sets the index to 2 and
    // enables Delete, clicking it again gives -1 and disables Delete, and a third click chooses it
    // anew.
    if (Index >= 0 && Index == PreviousItemIndex) {
        DeleteItems->clearSelection();
        DeleteItems->setCurrentRow(-1, QItemSelectionModel::Clear);
        CmdDelete->setEnabled(false);
        PreviousItemIndex = -1;
        return;
    }
    CmdDelete->setEnabled(Index >= 0);
    PreviousItemIndex = Index;
}

void TDeleteHDFiles::CmdDeleteClick()
{
    const int row = PreviousItemIndex;
    if (row < 0 || row >= DeleteItems->count())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QListWidgetItem *item = DeleteItems->item(row);
    const QString abbr = item->data(AbbrRole).toString();
    bool deleted = true;
    // The audio item was added by its text alone, so its abbreviation reads back empty.
    if (abbr.isEmpty() && item->text().left(5).compare(QLatin1String("Audio"), Qt::CaseInsensitive) == 0)
        Audio::DeleteAudioBibleFromHardDrive();
    else
        deleted = DeleteHD::DeleteModule(abbr);
    QApplication::restoreOverrideCursor();
    // A module the user chose to keep stays in the list.
    if (!deleted) {
        DeleteItems->clearSelection();
        DeleteItems->setCurrentRow(-1, QItemSelectionModel::Clear);
        CmdDelete->setEnabled(false);
        PreviousItemIndex = -1;
        return;
    }
    // takeItem gives up ownership, hence the delete.
    delete DeleteItems->takeItem(row);
    ItemsDeleted = true;
    // The rows below have moved up. If row 2 was deleted and the index stayed 2, the first click
    // on the new row 2 would count as a second click and deselect it.
    PreviousItemIndex = -1;
    if (DeleteItems->count() > 0) {
        DeleteItems->clearSelection();
        DeleteItems->setCurrentRow(-1, QItemSelectionModel::Clear);
        CmdDelete->setEnabled(false);
    } else {
        // With the last item gone the form leaves through CmdExitClick, so that the shutdown step
        // runs.
        CmdExitClick();
    }
}

void TDeleteHDFiles::CmdExitClick()
{
    if (ItemsDeleted) {
        // The form is off the screen before the shutdown step begins.
        hide();
        DeleteHD::DeleteModuleShutDown();
    }
    close();
}

void TDeleteHDFiles::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        Msgs::TB_Help(Msgs::HelpDeleteFilesFromDisk);
        return;
    }
    // QDialog's own Escape would close the form without the shutdown step in CmdExitClick.
    if (event->key() == Qt::Key_Escape) {
        CmdExitClick();
        return;
    }
    if (event->key() == Qt::Key_Delete && CmdDelete->isEnabled()) {
        CmdDeleteClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TDeleteHDFiles::ToolsDeleteFilesFromDisk()
{
    TDeleteHDFiles form(ModalForms::Owner());
    form.exec();
}
