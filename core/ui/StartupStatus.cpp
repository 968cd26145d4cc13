/*
 * Shows start-up progress in a small window of fixed size, with a status line at the top and a
 * busy line at the bottom. InstallView hands the progress machinery a factory for these windows,
 * which it then drives through the view interface. Each window remembers whether it set the busy
 * cursor.
 */
#include "core/ui/StartupStatus.h"

#include "core/FormScaling.h"
#include "core/ui/CommonControls.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int ClientWidth = 784;
constexpr int ClientHeight = 92;
constexpr int StatusHeight = 55;
constexpr int BusyLineHeight = 25;
constexpr int StatusPointSize = 12;

// The status lines grow with the monitor's scaling, as every form's text does.
QFont StatusFont()
{
    QFont font(QStringLiteral("Tahoma"));
    // Qt refuses a point size of 0 or less, so the scaled size is kept at 1 or more.
    font.setPointSize(std::max(1, FormScaling::ScaleForMonitor(StatusPointSize)));
    return font;
}

} // namespace

TStartupStatus::TStartupStatus(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("StartupStatus"));
    setWindowTitle(QStringLiteral("Startup Progress"));
    setFixedSize(ClientWidth, ClientHeight);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    setFont(font);

    Panel = new QFrame(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel->setLineWidth(3);
    Panel->setGeometry(0, 0, ClientWidth, ClientHeight);
    auto *layout = new QVBoxLayout(Panel);
    SystemStatus = new QLabel(Panel);
    SystemStatus->setObjectName(QStringLiteral("SystemStatus"));
    // Status lines name folders and modules as they are spelled: never markup.
    SystemStatus->setTextFormat(Qt::PlainText);
    SystemStatus->setAlignment(Qt::AlignCenter);
    SystemStatus->setFixedHeight(StatusHeight);
    SystemStatus->setWordWrap(true);
    FakeNotRespondingMessage = new QLabel(Panel);
    FakeNotRespondingMessage->setObjectName(QStringLiteral("FakeNotRespondingMessage"));
    FakeNotRespondingMessage->setTextFormat(Qt::PlainText);
    FakeNotRespondingMessage->setAlignment(Qt::AlignCenter);
    FakeNotRespondingMessage->setFixedHeight(BusyLineHeight);
    layout->addWidget(SystemStatus, 0, Qt::AlignTop);
    layout->addStretch();
    layout->addWidget(FakeNotRespondingMessage, 0, Qt::AlignBottom);
}

TStartupStatus::~TStartupStatus()
{
    // The override cursor belongs to the whole application and would outlast the window.
    SetBusyCursor(false);
}

void TStartupStatus::SetCaption(const QString &Caption)
{
    setWindowTitle(Caption);
}

void TStartupStatus::SetStatus(const QString &Text)
{
    SystemStatus->setText(Text);
    // Paints now instead of waiting for the event loop, which may not run during a start-up step.
    // A hidden window is not painted.
    repaint();
}

void TStartupStatus::PrepareStep()
{
    FakeNotRespondingMessage->clear();
    SystemStatus->setFont(StatusFont());
    FakeNotRespondingMessage->setFont(StatusFont());
    if (const QScreen *screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // On a 1920 x 1040 area at 0,0 the centres are 959,519 and 391,45, so the window moves to
        // 568,474.
        move(area.center() - rect().center());
    }
}

void TStartupStatus::SetVisible(bool Visible)
{
    // This is QWidget's method, which differs only in case, so there is no recursion.
    setVisible(Visible);
}

void TStartupStatus::BringToFront()
{
    if (isVisible())
        Common::FormBringToFront(this);
}

void TStartupStatus::SetBusyCursor(bool Busy)
{
    // Qt stacks override cursors, so each set needs one restore. Calls with true, true and false
    // still make one of each.
    if (Busy == busyCursor_)
        return;
    if (Busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    busyCursor_ = Busy;
}

namespace StartupStatusUi {

void InstallView()
{
    // Only stores the factory; a window is made, without a parent, when the factory is called.
    Strtstat::SetViewFactory([] { return std::make_unique<TStartupStatus>(); });
}

} // namespace StartupStatusUi
