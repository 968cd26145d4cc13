/*
 * Runs the disc test dialog: it takes a disc folder, hands the work to the member Check and shows
 * the resulting error list and status text. Edits of the two path boxes go through DVDPathChange
 * and DVDUpdatePathChange, which decide whether the lock and update buttons may be used. The three
 * action handlers share one course: hide the path inputs, call Check, then show its results
 * through ShowErrors and Status. Whether CmdOK is enabled also decides what the keyboard does, so
 * the handlers steer keyPressEvent by switching that button.
 */
#include "install/ui/VerifyCD.h"

#include "core/ui/ModalForms.h"
#include "core/HelpIds.h"
#include "core/KeyRtns.h"
#include "core/KyvTypes.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

TVerifyCD::TVerifyCD(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("VerifyCD"));
    const QStringList texts = Msgs::FormMessageLines(Msgs::FormTestCD);
    formCaption_ = Msgs::FormMessageLine(texts, 1, QStringLiteral("Test Disc"));
    // Check's own texts go in as the defaults, so a message list without these lines leaves its
    // wording as it was.
    Check.CD_Passed = Msgs::FormMessageLine(texts, 3, Check.CD_Passed);
    Check.CD_Failed = Msgs::FormMessageLine(texts, 4, Check.CD_Failed);
    Check.File_Corrupted = Msgs::FormMessageLine(texts, 7, Check.File_Corrupted);
    Check.Open_FileName = Msgs::FormMessageLine(texts, 8, Check.Open_FileName);
    setWindowTitle(formCaption_);

    ErrorListLab = new QLabel(Msgs::FormMessageLine(texts, 2, QStringLiteral("Errors:")), this);
    ErrorList = new QPlainTextEdit(this);
    ErrorList->setReadOnly(true);
    ErrorList->setObjectName(QStringLiteral("ErrorList"));
    Status = new QLabel(this);
    Status->setObjectName(QStringLiteral("Status"));
    Status->hide();
    DVDPathLab = new QLabel(QStringLiteral("Disc image:"), this);
    DVDPath = new QComboBox(this);
    DVDPath->setEditable(true);
    DVDPath->setObjectName(QStringLiteral("DVDPath"));
    DVDPath->addItems(KeyRtns::KeyStack(ksDVDPath));
    BrowseDVDPath = new QPushButton(QStringLiteral("..."), this);
    BrowseDVDPath->setObjectName(QStringLiteral("BrowseDVDPath"));
    CmdOK = new QPushButton(QStringLiteral("&OK"), this);
    CmdLockDVD = new QPushButton(QStringLiteral("&Lock DVD"), this);
    DVDUpdatePathLab = new QLabel(QStringLiteral("Update folder:"), this);
    DVDUpdatePath = new QComboBox(this);
    DVDUpdatePath->setEditable(true);
    DVDUpdatePath->setObjectName(QStringLiteral("DVDUpdatePath"));
    DVDUpdatePath->addItems(KeyRtns::KeyStack(ksDVDUpdatePath));
    // Adding items to an empty combo box selects the first one, which would put the newest history
    // entry in the edit field. Clearing it makes the user choose an update folder on purpose.
    DVDUpdatePath->setEditText(QString());
    BrowseDVDUpdatePath = new QPushButton(QStringLiteral("..."), this);
    BrowseDVDUpdatePath->setObjectName(QStringLiteral("BrowseDVDUpdatePath"));
    CmdUpdateDVD = new QPushButton(QStringLiteral("&Update DVD"), this);
    CmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    CmdHelp = new QPushButton(QStringLiteral("&Help"), this);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {CmdOK, CmdLockDVD, CmdUpdateDVD, CmdExit, CmdHelp})
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    for (auto [label, path, browse] : {std::tuple{DVDPathLab, DVDPath, BrowseDVDPath},
                                       std::tuple{DVDUpdatePathLab, DVDUpdatePath, BrowseDVDUpdatePath}}) {
        auto *row = new QHBoxLayout;
        row->addWidget(label);
        row->addWidget(path, 1);
        row->addWidget(browse);
        layout->addLayout(row);
    }
    layout->addWidget(ErrorListLab);
    layout->addWidget(ErrorList);
    layout->addWidget(Status);
    layout->addLayout(buttons);
    resize(560, 380);

    const bool developer = KyvTypes::Userlevel(ulDeveloper);
    for (QWidget *widget : std::initializer_list<QWidget *>{DVDPathLab, DVDPath, BrowseDVDPath, DVDUpdatePathLab,
                                                            DVDUpdatePath, BrowseDVDUpdatePath})
        widget->setVisible(developer);
    CmdLockDVD->setVisible(developer);
    CmdLockDVD->setEnabled(false);
    CmdUpdateDVD->setVisible(developer);
    CmdUpdateDVD->setEnabled(false);
    // Set before the signals are connected, so no handler runs yet; the direct call of
    // DVDPathChange at the end of the constructor evaluates this path once.
    DVDPath->setEditText(KyvTypes::CDPath);
    // Check is a member of the form, so the callback that captures this lives no longer than the
    // label it writes to.
    Check.ShowStatus = [this](const QString &text) { Status->setText(text); };

    connect(DVDPath, &QComboBox::editTextChanged, this, [this] { DVDPathChange(); });
    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOKClick(); });
    connect(CmdLockDVD, &QPushButton::clicked, this, [this] { CmdLockDVDClick(); });
    connect(DVDUpdatePath, &QComboBox::editTextChanged, this, [this] { DVDUpdatePathChange(); });
    connect(CmdUpdateDVD, &QPushButton::clicked, this, [this] { CmdUpdateDVDClick(); });
    connect(BrowseDVDPath, &QPushButton::clicked, this, [this] { Browse(DVDPath); });
    connect(BrowseDVDUpdatePath, &QPushButton::clicked, this, [this] { Browse(DVDUpdatePath); });
    connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExitClick(); });
    connect(CmdHelp, &QPushButton::clicked, this, [] { Msgs::TB_Help(Msgs::HelpVerifyCDROM); });
    DVDPathChange();
}

// Runs on each edit of the disc path. The lock button needs both a folder that Check accepts and
// developer level. The title changes only for an accepted folder, so during typing it keeps
// showing the last one found.
void TVerifyCD::DVDPathChange()
{
    const bool found = Check.SetDiscFolder(DVDPath->currentText());
    CmdLockDVD->setEnabled(found && KyvTypes::Userlevel(ulDeveloper));
    if (found)
        setWindowTitle(formCaption_ + u' ' + Check.CDTestPath);
}

void TVerifyCD::Browse(QComboBox *Path)
{
    // A cancelled dialog returns an empty string and leaves the path as it was. Otherwise
    // setEditText emits editTextChanged, so the box's change handler runs just as it does for
    // typed text.
    const QString folder = QFileDialog::getExistingDirectory(this, QString(), Path->currentText());
    if (!folder.isEmpty())
        Path->setEditText(QDir::toNativeSeparators(folder) + u'/');
}

void TVerifyCD::ShowErrors()
{
    ErrorList->setPlainText(Check.ErrorList.join(u'\n'));
    Status->show();
}

bool TVerifyCD::CmdOKClick()
{
    for (QWidget *widget : std::initializer_list<QWidget *>{DVDPathLab, DVDPath, BrowseDVDPath})
        widget->hide();
    // keyPressEvent looks at this button: once it is disabled, Return, Enter and Escape close the
    // form instead of starting another test.
    CmdOK->setEnabled(false);
    ErrorList->clear();
    Status->show();
    const bool passed = Check.Verify();
    ShowErrors();
    Status->setText(Check.StatusText);
    return passed;
}

bool TVerifyCD::CmdLockDVDClick()
{
    ErrorListLab->setText(QStringLiteral("Status Log"));
    for (QWidget *widget : std::initializer_list<QWidget *>{DVDPathLab, DVDPath, BrowseDVDPath})
        widget->hide();
    CmdLockDVD->setEnabled(false);
    // The path enters the history before the lock is tried, so it is kept there even if LockDVD
    // fails.
    KeyRtns::KeyPush(DVDPath->currentText(), ksDVDPath);
    const bool locked = Check.LockDVD();
    ShowErrors();
    Status->setText(Check.StatusText);
    // After a lock the form offers no test run; the keys handled in keyPressEvent now lead to
    // CmdExitClick.
    CmdOK->setEnabled(false);
    return locked;
}

void TVerifyCD::DVDUpdatePathChange()
{
    // The typed text goes through FixPath before it is tested, and developer level is required
    // here as well as for showing the button.
    CmdUpdateDVD->setEnabled(TestCD::IsDVDUpdatePath(TestCD::FixPath(DVDUpdatePath->currentText())) &&
                             KyvTypes::Userlevel(ulDeveloper));
}

bool TVerifyCD::CmdUpdateDVDClick()
{
    for (QWidget *widget : std::initializer_list<QWidget *>{DVDPathLab, DVDPath, BrowseDVDPath})
        widget->hide();
    for (QWidget *widget : std::initializer_list<QWidget *>{DVDUpdatePathLab, DVDUpdatePath, BrowseDVDUpdatePath})
        widget->hide();
    KeyRtns::KeyPush(DVDPath->currentText(), ksDVDPath);
    KeyRtns::KeyPush(DVDUpdatePath->currentText(), ksDVDUpdatePath);
    // The confirmation is passed in as a callback, so UpdateDVD decides at which point of its work
    // the question appears.
    const bool clean = Check.UpdateDVD(DVDUpdatePath->currentText(), [] {
        return Msgs::MessageBox(QStringLiteral("Update DVD? "), MDialog::mtConfirmation, {MDialog::mbYes, MDialog::mbNo},
                                QStringLiteral("DVD Updates"));
    });
    ShowErrors();
    Status->setText(Check.StatusText);
    // Enabled again, even if a test had disabled it, so that the disc can be tested after the
    // update; the update itself cannot be started again until the update path is edited.
    CmdOK->setEnabled(true);
    CmdUpdateDVD->setEnabled(false);
    return clean;
}

void TVerifyCD::CmdExitClick()
{
    // Set before the dialog closes, so the flag is already up when reject() ends the form.
    Check.QuitFlg = true;
    reject();
}

void TVerifyCD::keyPressEvent(QKeyEvent *event)
{
    // Return, Enter and Escape all do the same thing: start the test while OK is enabled,
    // otherwise leave. Returning here keeps QDialog from applying its own meaning, in which Escape
    // would close the form at once.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        if (CmdOK->isEnabled())
            CmdOKClick();
        else
            CmdExitClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TVerifyCD::ToolsDiagnosticsTestCDRom()
{
    // The form lives on the stack and exec() blocks until it is closed, so Check and its results
    // end with this call.
    TVerifyCD form(ModalForms::Owner());
    form.exec();
}
