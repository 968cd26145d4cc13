/*
 * Runs the copy phase of set-up in a modal dialog and leaves the outcome in
 * SetUp::State().Success. The first show queues FormActivate, which runs the copy, feeds the gauge
 * and path labels through callbacks, calls the optional hook and starts the timer that closes the
 * form. The hidden button's caption doubles as state: closing while it reads Cancel marks set-up
 * as failed, so TimerTimer changes it to OK first.
 */
#include "install/ui/SetUpFileCopy.h"

#include "core/IOLibSignal.h"
#include "install/SetUp.h"
#include "install/Setup3.h"
#include "install/ui/Install.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
std::function<void(TSetUpFileCopy &)> g_ended;
}

TSetUpFileCopy::TSetUpFileCopy(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(SetUp::InstallText(13));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto *layout = new QVBoxLayout(this);
    Msg13 = new QLabel(SetUp::InstallText(9), this);
    SourcePath = new QLabel(this);
    Msg2 = new QLabel(SetUp::InstallText(1), this);
    DestinationPath = new QLabel(this);
    for (QLabel *path : {SourcePath, DestinationPath}) {
        QFont font = path->font();
        font.setPointSize(8);
        path->setFont(font);
        path->setMinimumWidth(420);
    }
    Gauge = new QProgressBar(this);
    Gauge->setRange(0, 100);
    Warning = new QLabel(this);
    Warning->setWordWrap(true);
    CmdOK = new QPushButton(QStringLiteral("Cancel"), this);
    CmdOK->hide();
    for (QWidget *widget : std::initializer_list<QWidget *>{Msg13, SourcePath, Msg2, DestinationPath, Gauge, Warning, CmdOK})
        layout->addWidget(widget);
    Timer = new QTimer(this);
    Timer->setInterval(2000);
    Timer->setSingleShot(true);
    connect(Timer, &QTimer::timeout, this, &TSetUpFileCopy::TimerTimer);
    connect(CmdOK, &QPushButton::clicked, this, &TSetUpFileCopy::CmdOKClick);
    adjustSize();
    InstallUi::SaveFormSize(this, CreatedHeight, CreatedWidth);
}

void TSetUpFileCopy::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Once only: a message box shown by the copy re-activates the form.
    if (Started)
        return;
    Started = true;
    // Queued, so the copy starts from the event loop once the show has been handled; a direct call
    // would hold up showEvent until the copy ended.
    QTimer::singleShot(0, this, &TSetUpFileCopy::FormActivate);
}

void TSetUpFileCopy::FormActivate()
{
    Setup3::TCopyProgress progress;
    progress.Gauge = [this](int percent) { Gauge->setValue(percent); };
    progress.Paths = [this](const QString &source, const QString &target) {
        SourcePath->setText(QDir::toNativeSeparators(source));
        DestinationPath->setText(QDir::toNativeSeparators(target));
    };
    // A SystemError ends here as a failed set-up. The hook and the timer still run afterwards, so
    // the form closes itself after a failure as it does after a success.
    try {
        Setup3::RunFileCopy(progress);
    } catch (const SystemError &) {
        // The step that failed has reported it.
        SetUp::State().Success = false;
    }
    if (g_ended)
        g_ended(*this);
    Timer->start();
}

void TSetUpFileCopy::TimerTimer()
{
    Gauge->setValue(100);
    // Must precede CmdOKClick, which reads the caption: with OK showing, Success keeps the value
    // the copy left.
    CmdOK->setText(QStringLiteral("OK"));
    CmdOKClick();
}

void TSetUpFileCopy::CmdOKClick()
{
    if (CmdOK->text() == QLatin1String("Cancel"))
        SetUp::State().Success = false;
    accept();
}

void TSetUpFileCopy::reject()
{
    // Escape while copying leaves set-up; the copy ends its current step.
    if (CmdOK->text() == QLatin1String("Cancel"))
        SetUp::State().Success = false;
    // During the copy the timer is idle, so the form stays open until the timer closes it.
    if (!Timer->isActive() && CmdOK->text() == QLatin1String("Cancel") && Started)
        return;
    CmdOKClick();
}

void TSetUpFileCopy::keyPressEvent(QKeyEvent *event)
{
    // QDialog gives Enter only to a visible default button, and CmdOK is hidden.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        CmdOKClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TSetUpFileCopy::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    InstallUi::RestoreFormSize(this, CreatedHeight, CreatedWidth);
}

namespace InstallUi {

void SetSetUpFileCopyEnded(std::function<void(TSetUpFileCopy &)> Ended) { g_ended = std::move(Ended); }

void ShowSetUpFileCopy()
{
    TSetUpFileCopy form;
    // The dialog result is dropped; callers read SetUp::State().Success.
    form.exec();
}

} // namespace InstallUi
