/*
 * Lets the user settle the program, user data and shared data folders and hands them to
 * Setup2::ContinueInstall. The constructor fills the edits through CmdDefaultClick; typing,
 * browsing and the memory stick box change them afterwards. The edits hold native separators, so
 * paths are converted on the way in and again on the way out. The form is accepted only when
 * ContinueInstall returns true, while Exit and Escape clear SetUp::State().Success.
 */
#include "install/ui/SetupDirectory.h"

#include "core/KyvTypes.h"
#include "core/MDialog.h"
#include "core/Msgs.h"
#include "core/WinSys.h"
#include "core/WinSysLog.h"
#include "install/SetUp.h"
#include "install/ui/Install.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

std::function<void(TSetupDirectory &)> g_show;

// Where the native separator is a slash, "/opt/app//" is shown as "/opt/app"; the size test keeps
// a lone "/" from becoming empty.
QString Shown(const QString &folder)
{
    QString text = QDir::toNativeSeparators(folder);
    while (text.size() > 1 && text.endsWith(u'/'))
        text.chop(1);
    return text;
}

} // namespace

TSetupDirectory::TSetupDirectory(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(SetUp::InstallText(13));
    auto *grid = new QGridLayout(this);
    InstallMessage = new QLabel(SetUp::InstallText(0), this);
    InstallMessage->setWordWrap(true);
    grid->addWidget(InstallMessage, 0, 0, 1, 3);
    int row = 1;
    // Builds one folder row and stores its widgets in the members passed by reference. row is
    // captured by reference too, so the three calls fill rows 1 to 3 and leave 4 for the check
    // box.
    auto folderRow = [&](QLabel *&label, QLineEdit *&edit, QPushButton *&browse, int text) {
        label = new QLabel(SetUp::InstallText(text), this);
        edit = new QLineEdit(this);
        edit->setMinimumWidth(360);
        browse = new QPushButton(SetUp::InstallText(10), this);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(browse, row, 2);
        ++row;
        // The pointer itself is stored in e, so each button keeps the edit of its own row.
        connect(browse, &QPushButton::clicked, this, [this, e = edit] { Browse(e); });
    };
    folderRow(ProgramDirectoryNameLab, ProgramDirectoryName, CmdBrowseHDPath, 1);
    folderRow(DataDirectoryNameLab, DataDirectoryName, CmdBrowseUDPath, 23);
    folderRow(SharedDirectoryNameLab, SharedDirectoryName, CmdBrowseSDPath, 26);
    MemoryStickInstall = new QCheckBox(SetUp::InstallText(30), this);
    grid->addWidget(MemoryStickInstall, row++, 0, 1, 3);
    ExitMessage = new QLabel(SetUp::InstallText(2), this);
    ExitMessage->setWordWrap(true);
    grid->addWidget(ExitMessage, row++, 0, 1, 3);
    auto *buttons = new QHBoxLayout;
    CmdOK = new QPushButton(SetUp::InstallText(3), this);
    CmdOK->setDefault(true);
    CmdDefault = new QPushButton(SetUp::InstallText(20), this);
    CmdExit = new QPushButton(SetUp::InstallText(4), this);
    buttons->addStretch();
    buttons->addWidget(CmdOK);
    buttons->addWidget(CmdDefault);
    buttons->addWidget(CmdExit);
    grid->addLayout(buttons, row, 0, 1, 3);
    connect(CmdOK, &QPushButton::clicked, this, &TSetupDirectory::CmdOKClick);
    connect(CmdExit, &QPushButton::clicked, this, &TSetupDirectory::CmdExitClick);
    connect(CmdDefault, &QPushButton::clicked, this, &TSetupDirectory::CmdDefaultClick);
    connect(MemoryStickInstall, &QCheckBox::toggled, this, &TSetupDirectory::MemoryStickInstallClick);
    // textEdited fires for typing but not for setText, so CmdDefaultClick and Browse have to set
    // these controls themselves. Unticking the box here also unlocks the data rows, through its
    // toggled signal.
    connect(ProgramDirectoryName, &QLineEdit::textEdited, this, [this] {
        CmdDefault->setEnabled(true);
        MemoryStickInstall->setEnabled(WinSys::SysIsRemovableDrive(ProgramDirectoryName->text()));
        if (!MemoryStickInstall->isEnabled())
            MemoryStickInstall->setChecked(false);
    });
    // Needs every widget above to exist, since it writes to the edits, the box and the Default
    // button.
    CmdDefaultClick();
    MemoryStickInstall->setEnabled(false);
    adjustSize();
    InstallUi::SaveFormSize(this, CreatedHeight, CreatedWidth);
}

void TSetupDirectory::CmdDefaultClick()
{
    CmdDefault->setEnabled(false);
    // toggled fires only when the box was ticked; the SetEnableDisable call below covers the case
    // where it was not.
    MemoryStickInstall->setChecked(false);
    const Setup2::TFolders folders = Setup2::DefaultFolders();
    ProgramDirectoryName->setText(Shown(folders.Program));
    DataDirectoryName->setText(Shown(folders.User));
    SharedDirectoryName->setText(Shown(folders.Shared));
    SetEnableDisable();
    WinSys::StartupLog(QStringLiteral("Setups.CmdDefault DirectoryName= <") + ProgramDirectoryName->text() + u'>');
    WinSys::StartupLog(QStringLiteral("Setups.CmdDefault DataDirectoryName= <") + DataDirectoryName->text() + u'>');
    WinSys::StartupLog(QStringLiteral("Setups.CmdDefault SharedDirectoryName= <") + SharedDirectoryName->text() + u'>');
}

// Runs on each change of the box, including those made by setChecked. Ticking locks the data rows
// and derives both folders from the program folder; unticking unlocks the rows but leaves their
// texts alone.
void TSetupDirectory::MemoryStickInstallClick()
{
    if (!MemoryStickInstall->isChecked()) {
        SetEnableDisable();
        return;
    }
    SetEnableDisable();
    // With "/media/stick/app" as program folder, the data folder becomes
    // "/media/stick/app/MemoryStickData".
    const QString program = QDir::fromNativeSeparators(ProgramDirectoryName->text().trimmed()) + u'/';
    DataDirectoryName->setText(Shown(program + QStringLiteral("MemoryStickData")));
    SharedDirectoryName->setText(Shown(program + QStringLiteral("SharedMemoryStickData")));
}

void TSetupDirectory::SetEnableDisable()
{
    // The program row is left out: it stays editable, as the memory stick folders are derived from
    // it.
    const bool free = !MemoryStickInstall->isChecked();
    for (QWidget *widget : std::initializer_list<QWidget *>{DataDirectoryNameLab, DataDirectoryName, CmdBrowseUDPath,
                                                             SharedDirectoryNameLab, SharedDirectoryName, CmdBrowseSDPath})
        widget->setEnabled(free);
}

void TSetupDirectory::Browse(QLineEdit *edit)
{
    const QString chosen = QFileDialog::getExistingDirectory(this, windowTitle(), edit->text().trimmed());
    // Empty when the user cancels; the edit then keeps its text.
    if (chosen.isEmpty())
        return;
    // Must come before setChecked below: ticking the box runs MemoryStickInstallClick, which reads
    // the program edit.
    edit->setText(Shown(chosen));
    if (edit == ProgramDirectoryName) {
        CmdDefault->setEnabled(true);
        const bool removable = WinSys::SysIsRemovableDrive(chosen);
        MemoryStickInstall->setEnabled(removable);
        MemoryStickInstall->setChecked(removable);
    }
}

void TSetupDirectory::CmdOKClick()
{
    // Filled by position, so the order here has to follow the member order of TFolders.
    const Setup2::TFolders chosen{QDir::fromNativeSeparators(ProgramDirectoryName->text()),
                                  QDir::fromNativeSeparators(DataDirectoryName->text()),
                                  QDir::fromNativeSeparators(SharedDirectoryName->text())};
    setCursor(Qt::WaitCursor);
    // ContinueInstall puts its question through this callback; the text names the folder in angle
    // brackets and the button pressed is returned as it is.
    const bool done = Setup2::ContinueInstall(chosen, [](const QString &folder) {
        return Msgs::MessageBox(SetUp::InstallText(22) + QStringLiteral(" <") + folder + u'>', MDialog::mtConfirmation,
                                {MDialog::mbOK, MDialog::mbCancel}, SetUp::Title());
    });
    unsetCursor();
    // A refusal leaves the form open with the texts unchanged, so the user can alter them and
    // continue again.
    if (!done)
        return;
    // The edits now take the program-wide paths in place of the typed text.
    ProgramDirectoryName->setText(Shown(KyvTypes::HDPath));
    DataDirectoryName->setText(Shown(KyvTypes::UDPath));
    SharedDirectoryName->setText(Shown(KyvTypes::SDPath));
    accept();
}

void TSetupDirectory::CmdExitClick()
{
    SetUp::State().Success = false;
    // Qualified on purpose: the override of reject calls this method, so a plain reject() would
    // recurse without end.
    QDialog::reject();
}

void TSetupDirectory::reject() { CmdExitClick(); }

void TSetupDirectory::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        CmdOKClick();
        // Passing the key on as well would let QDialog click the default button, CmdOK, and start
        // the installation a second time.
        return;
    }
    QDialog::keyPressEvent(event);
}

void TSetupDirectory::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    InstallUi::RestoreFormSize(this, CreatedHeight, CreatedWidth);
}

namespace InstallUi {

void SetSetupDirectoryShow(std::function<void(TSetupDirectory &)> Show) { g_show = std::move(Show); }

void ShowSetupDirectory()
{
    TSetupDirectory form;
    if (g_show) {
        g_show(form);
        return;
    }
    // A batch run that answers every dialog continues with the offered
    // folders, and leaves set-up when they are refused.
    if (qEnvironmentVariableIsSet("KYV_DIALOG_ANSWERS"))
        QTimer::singleShot(0, &form, [&form] {
            // Runs once exec has started its event loop. When the folders are refused the result
            // is not Accepted, and CmdExitClick ends the loop, which would otherwise wait for a
            // user.
            form.CmdOKClick();
            if (form.result() != QDialog::Accepted)
                form.CmdExitClick();
        });
    form.exec();
}

} // namespace InstallUi
