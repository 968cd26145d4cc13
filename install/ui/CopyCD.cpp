/*
 * Offers the disc's modules in a list and copies the chosen one, or all of them, to the hard disk
 * through Engine, whose callbacks write into the form's labels. The constructor fills the list and
 * shuts the databases down, so even a form that is only asked NothingToCopy has done both. Each
 * copy passes through CmdCopyItem, which sends the audio item to CopyAudioFiles and the rest to
 * Engine.CopyItem, then takes the item off the list. The menu command runs the form modally, while
 * AutoCopy starts the copying without calling exec.
 */
#include "install/ui/CopyCD.h"

#include "core/CommonDocuments.h"
#include "core/HelpIds.h"
#include "core/KyvTypes.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "engine/DLLCalls.h"
#include "install/InstallServices.h"
#include "shell/Configur.h"
#include "shell/ShellCommands.h"
#include "shell/ui/Quorvel.h"
#include "core/MainForm.h"
#include "textwin/Audio.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TCopyCD::TCopyCD(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CopyCD"));
    const QStringList texts = Msgs::FormMessageLines(Msgs::FormCopyCDToHardDrive);
    setWindowTitle(Msgs::FormMessageLine(texts, 1, QStringLiteral("Copy to Hard Disk")) + QStringLiteral(" <") +
                   KyvTypes::CDPath + QStringLiteral(" --> ") + Engine.ToPath + u'>');
    auto *label = new QLabel(Msgs::FormMessageLine(texts, 2, QStringLiteral("Select Items:")), this);
    CmdCopyAll = new QCheckBox(Msgs::FormMessageLine(texts, 3, QStringLiteral("Copy &All")), this);
    CmdCopy = new QPushButton(Msgs::FormMessageLine(texts, 4, QStringLiteral("&Copy")), this);
    CmdSelect = new QPushButton(Msgs::FormMessageLine(texts, 6, QStringLiteral("&Select")), this);
    // The engine's own texts are the fallbacks, so a missing message line leaves them unchanged.
    Engine.Copying = Msgs::FormMessageLine(texts, 7, Engine.Copying);
    Engine.FreeSpace = Msgs::FormMessageLine(texts, 8, Engine.FreeSpace);
    // The asterisks belong to the item's text: CmdCopyItem compares against the whole string. They
    // also sort it ahead of titles that begin with a letter or digit.
    AudioFiles = u'*' + Msgs::FormMessageLine(texts, 10, QStringLiteral("Audio Bible")) + u'*';
    CmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    CmdHelp = new QPushButton(QStringLiteral("&Help"), this);
    Selection = new QListWidget(this);
    StatusLab = new QLabel(this);
    ProgressLab = new QLabel(this);
    Engine.ShowStatus = [this](const QString &text) { StatusLab->setText(text); };
    Engine.ShowProgress = [this](const QString &text) { ProgressLab->setText(text); };

    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {CmdCopy, CmdSelect, CmdExit, CmdHelp})
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(Selection);
    layout->addWidget(CmdCopyAll);
    layout->addWidget(StatusLab);
    layout->addWidget(ProgressLab);
    layout->addLayout(buttons);
    resize(520, 400);

    Common::ShowFreeSpace(StatusLab, Engine.FreeSpace, Engine.ToPath);
    // The audio item is added only when the option is on, the disc has the audio Bible and the
    // shared folder does not.
    QStringList items = CDOpt::TCopyEngine::SelectMaterial();
    if (Configur::UserConfiguration.OptInstallAudioCD2HD && Audio::IsAudioBibleOnCDDrive() && !Audio::IsAudioBibleOnSharedHardDrive())
        items << AudioFiles;
    items.sort();
    Selection->addItems(items);
    DLLCalls::ShutDownAllDatabases();
    CmdCopy->setEnabled(false);
    Engine.CancelFlg = false;

    // Copy All and a click on an item are the two ways to enable Copy by hand.
    connect(CmdCopyAll, &QCheckBox::clicked, this, [this] { CmdCopy->setEnabled(true); });
    connect(Selection, &QListWidget::itemClicked, this, [this] { CmdCopy->setEnabled(true); });
    connect(CmdCopy, &QPushButton::clicked, this, [this] { CmdCopyClick(); });
    connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExitClick(); });
    connect(CmdHelp, &QPushButton::clicked, this, [] { Msgs::TB_Help(Msgs::HelpCopyCDFilestoDisk); });
    // Select: the library's selection preferences, where the material to
    // copy is chosen; this form closes first.
    connect(CmdSelect, &QPushButton::clicked, this, [this] {
        // reject hides the form at once, but exec returns only after this handler does, so the
        // form object still exists while the command runs.
        reject();
        ShellCommands::Handler(miLibrarySelectionPreferences)(nullptr);
    });
}

bool TCopyCD::NothingToCopy() const { return Selection->count() == 0; }

bool TCopyCD::CopyAudioFiles()
{
    // The free space is counted in KB: the limit is 614400, and 512000 KB free is refused with
    // "500 MB" in the message.
    const qint64 free = Common::FreeHardDriveSpace(Engine.ToPath);
    if (free < 600 * 1024) {
        Msgs::ErrMsgRtn(Msgs::ErrorCopyingAudioBible, Engine.FreeSpace + u' ' + QString::number(free / 1024) + QStringLiteral(" MB"));
        return false;
    }
    if (!Audio::CopyAudioBibleToHardDrive([this](const QString &text) { StatusLab->setText(text); })) {
        Msgs::ErrMsgRtn(Msgs::ErrorCopyingAudioBibleError, QString());
        return false;
    }
    return true;
}

bool TCopyCD::CmdCopyItem(const QString &Item)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CmdCopy->setEnabled(false);
    const bool copied = Item == AudioFiles ? CopyAudioFiles() : Engine.CopyItem(Item);
    QApplication::restoreOverrideCursor();
    const QList<QListWidgetItem *> found = Selection->findItems(Item, Qt::MatchExactly);
    // takeItem hands the item to the caller, so it must be deleted here.
    if (!found.isEmpty())
        delete Selection->takeItem(Selection->row(found.first()));
    Selection->clearSelection();
    return copied;
}

void TCopyCD::CmdCopyClick()
{
    if (CmdCopyAll->isChecked()) {
        // The texts are gathered first because CmdCopyItem removes rows as it goes. Walking the
        // live list of A, B, C by index would skip B once A is gone.
        QStringList items;
        for (int i = 0; i < Selection->count(); ++i)
            items << Selection->item(i)->text();
        Engine.CopyAll(items, [this](const QString &item) { return CmdCopyItem(item); },
                       [this](const QString &text) { ProgressLab->setText(text); });
        // Only Copy All closes the form; after a single item it stays open for the next choice.
        accept();
    } else if (QListWidgetItem *item = Selection->currentItem()) {
        CmdCopyItem(item->text());
    }
    ProgressLab->clear();
    Services::RestoreQueries.ReconfigureSharedPath();
}

void TCopyCD::CmdExitClick()
{
    Engine.CancelFlg = true;
    reject();
}

void TCopyCD::FormAutoRunOnFormShow()
{
    // setChecked does not emit clicked, so the handler that enables Copy does not run and the
    // button is enabled here.
    CmdCopyAll->setChecked(true);
    CmdCopy->setEnabled(true);
    CmdCopyClick();
}

void TCopyCD::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && CmdCopy->isEnabled()) {
        CmdCopyClick();
        return;
    }
    // Escape goes through CmdExitClick so that CancelFlg is set; QDialog's own handling would only
    // reject.
    if (event->key() == Qt::Key_Escape) {
        CmdExitClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TCopyCD::ToolsCopyCDFilestoDisk()
{
    TCopyCD form;
    if (form.NothingToCopy()) {
        // Nothing is left on the disc to copy: the command goes grey.
        if (auto *frame = dynamic_cast<TMdiForm *>(MdiForm))
            if (QAction *item = frame->MenuItem(miToolsCopyCDFilesToDisk))
                item->setEnabled(false);
        Msgs::MessageBox(QStringLiteral("Everything on the disc has been copied to the disk already."));
        return;
    }
    form.exec();
}

void TCopyCD::AutoCopy()
{
    TCopyCD form;
    if (!form.NothingToCopy())
        form.FormAutoRunOnFormShow();
}
