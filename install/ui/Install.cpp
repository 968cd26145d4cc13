/*
 * Hosts the set-up run in a small window whose panel shows the progress as a colour. RunHostForm
 * shows a TInstall and waits in its own event loop; the first showing queues FormActivate, which
 * runs SetUp::SetUpRtn and closes the window, and the Closed signal then ends the loop. Colour and
 * title come from the shared SetUp::State(), which calls back into ShowState. The language chooser
 * and the helpers that hold a form at its created size are here too.
 */
#include "install/ui/Install.h"

#include "core/IOLibSignal.h"
#include "core/ui/LanguageForm.h"
#include "core/ui/VBUi.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QClipboard>
#include <QPalette>
#include <QTimer>

namespace {

std::function<void(TLanguage &)> g_chooserShow;

} // namespace

TInstall::TInstall(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Install"));
    setWindowTitle(QString());
    resize(420, 120);
    Panel = new QFrame(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setFrameShape(QFrame::Panel);
    Panel->setFrameShadow(QFrame::Sunken);
    Panel->setLineWidth(3);
    Panel->setAutoFillBackground(true);
    Panel->setGeometry(rect());
    BringToFrontTimer = new QTimer(this);
    BringToFrontTimer->setInterval(VB::BringToFrontInterval());
    connect(BringToFrontTimer, &QTimer::timeout, this, [this] { VB::BringToFrontRtn(this, BringToFrontTimer); });
    InstallUi::SaveFormSize(this, CreatedHeight, CreatedWidth);
    // The shared state has one Changed callback and this one holds a bare pointer to the form, so
    // only one TInstall may live at a time and the destructor must clear it.
    SetUp::State().Changed = [this] { ShowState(); };
    ShowState();
}

TInstall::~TInstall() { SetUp::State().Changed = nullptr; }

QColor TInstall::PanelColour(SetUp::TProgressColour Colour)
{
    switch (Colour) {
    case SetUp::TProgressColour::Blue:
        return QColor(0, 0, 255);
    case SetUp::TProgressColour::Yellow:
        return QColor(255, 255, 0);
    case SetUp::TProgressColour::Lime:
        return QColor(0, 255, 0);
    case SetUp::TProgressColour::Red:
        return QColor(255, 0, 0);
    }
    return QColor(0, 0, 255);
}

void TInstall::ShowState()
{
    QPalette palette = Panel->palette();
    palette.setColor(QPalette::Window, PanelColour(SetUp::State().Colour));
    Panel->setPalette(palette);
    if (!SetUp::State().Caption.isEmpty())
        setWindowTitle(SetUp::State().Caption);
    Panel->update();
}

void TInstall::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    BringToFrontTimer->start();
    // A form can be shown more than once; the flag keeps set-up from being started again by a
    // later showing.
    if (ActivatedFlg)
        return;
    ActivatedFlg = true;
    // The dialogs run once the form is on the screen, not inside its showing.
    QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TInstall::FormActivate()
{
    try {
        SetUp::SetUpRtn();
    } catch (const SystemError &) {
        // The step that failed has reported it; the installation ends unfinished.
        SetUp::State().Success = false;
        SetUp::SetColour(SetUp::TProgressColour::Red);
    }
    BringToFrontTimer->stop();
    close();
}

void TInstall::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    InstallUi::RestoreFormSize(this, CreatedHeight, CreatedWidth);
    Panel->setGeometry(rect());
}

void TInstall::closeEvent(QCloseEvent *event)
{
    BringToFrontTimer->stop();
    QWidget::closeEvent(event);
    emit Closed();
}

namespace InstallUi {

void RunHostForm()
{
    if (QGuiApplication::clipboard())
        QGuiApplication::clipboard()->clear();
    TInstall form;
    QEventLoop loop;
    // The queued connection lets closeEvent finish before the loop quits, so the form is not
    // destroyed while it is still handling its own close.
    QObject::connect(&form, &TInstall::Closed, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    form.show();
    loop.exec();
    form.hide();
}

void SetLanguageChooserShow(std::function<void(TLanguage &)> Show) { g_chooserShow = std::move(Show); }

void ChooseLanguage()
{
    TLanguage form;
    if (!form.ShouldShow()) {
        form.CmdOKClick();
        return;
    }
    if (g_chooserShow)
        g_chooserShow(form);
    else
        form.exec();
}

void SaveFormSize(const QWidget *Form, int &Height, int &Width)
{
    Height = Form->height();
    Width = Form->width();
}

void RestoreFormSize(QWidget *Form, int Height, int Width)
{
    // A zero height means that no size has been saved yet. Comparing first also ends the
    // recursion: the resize raises another resizeEvent, which finds the sizes equal and stops.
    if (Height != 0 && (Form->height() != Height || Form->width() != Width))
        Form->resize(Width, Height);
}

} // namespace InstallUi
