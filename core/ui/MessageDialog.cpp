/*
 * Builds a message box with up to three buttons and runs it as the dialog service. For each
 * request Show creates a fresh dialog, has FormInit fit it to the text and the buttons asked for,
 * runs it modally and translates the stored modal result back into one of the request's buttons.
 * The affirmative button, the negative one and Help are the same three widgets each time; hiding,
 * moving and relabelling them makes the different kinds of box. While the box is open a timer and
 * a handler registered with MDialog bring it to the front.
 */
#include "core/ui/MessageDialog.h"

#include "core/ui/ModalForms.h"

#include "core/Initial.h"
#include "core/Language.h"
#include "core/MDialog.h"
#include "core/MainForm.h"
#include "core/Msgs.h"
#include "core/Services.h"
#include "core/WinSysLog.h"
#include "platform/ui/WidgetDialogs.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QWindow>

namespace {

// Design of the form at 100 %: client 624 x 111, buttons 75 x 25 at top 75.
constexpr int DesignWidth = 624;
constexpr int DesignHeight = 111;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
constexpr int ButtonTop = 75;
constexpr int FirstButtonLeft = 360;
constexpr int SecondButtonLeft = 450;
constexpr int ThirdButtonLeft = 540;
constexpr int BringToFrontInterval = 5000;
constexpr int BringToFrontRepeat = 2000;

QString CaptionOr(const QString &caption, const QString &fallback)
{
    return caption.isEmpty() ? fallback : caption;
}

QStyle::StandardPixmap IconOf(Platform::TDialogType type)
{
    switch (type) {
    case Platform::TDialogType::Warning: return QStyle::SP_MessageBoxWarning;
    case Platform::TDialogType::Error: return QStyle::SP_MessageBoxCritical;
    case Platform::TDialogType::Confirmation: return QStyle::SP_MessageBoxQuestion;
    default: return QStyle::SP_MessageBoxInformation;
    }
}

void MoveLeft(QWidget *widget, int left)
{
    widget->move(left, widget->y());
}

// Disabling matters as much as hiding: keyPressEvent asks isEnabled to find out whether No or Help
// is offered in this box.
void HideAndDisable(QWidget *widget)
{
    widget->setEnabled(false);
    widget->setVisible(false);
}

// The Cancel caption of a question: the main window's, or without one the
// installation texts' while no installation is running.
QString CancelCaption()
{
    QString caption;
    if (MdiForm)
        caption = MdiForm->CmdCancelCaption;
    else if (!Services::Install.SetupInProgress())
        caption = Language::InstallMessage(5);
    return CaptionOr(caption, QStringLiteral("Cancel"));
}

} // namespace

TMessageDialog::TMessageDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("MessageDialog"));
    setFixedSize(DesignWidth, DesignHeight);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(3);
    Panel1->setGeometry(0, 0, DesignWidth, DesignHeight);
    Image = new QLabel(this);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setGeometry(12, 15, 32, 32);
    FormText = new QLabel(this);
    FormText->setObjectName(QStringLiteral("FormText"));
    FormText->setGeometry(60, 15, 557, 50);
    // A message shows file names and arguments as typed: never as markup.
    FormText->setTextFormat(Qt::PlainText);
    FormText->setWordWrap(true);
    FormText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FormText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FormText->setFocusPolicy(Qt::NoFocus);
    const auto makeButton = [this](const char *name, int left) {
        auto *button = new QPushButton(this);
        button->setObjectName(QLatin1String(name));
        button->setGeometry(left, ButtonTop, ButtonWidth, ButtonHeight);
        // An auto-default button would become the default whenever it gets the focus; switched
        // off, the default stays where FormInit puts it.
        button->setAutoDefault(false);
        return button;
    };
    CmdOK = makeButton("CmdOK", FirstButtonLeft);
    CmdNo = makeButton("CmdNo", SecondButtonLeft);
    CmdHelp = makeButton("CmdHelp", ThirdButtonLeft);
    CmdOK->setDefault(true);
    connect(CmdOK, &QPushButton::clicked, this, &TMessageDialog::CmdOKClick);
    connect(CmdNo, &QPushButton::clicked, this, &TMessageDialog::CmdNoClick);
    connect(CmdHelp, &QPushButton::clicked, this, &TMessageDialog::CmdHelpClick);
    BringToFrontTimer = new QTimer(this);
    BringToFrontTimer->setInterval(BringToFrontInterval);
    connect(BringToFrontTimer, &QTimer::timeout, this, &TMessageDialog::BringToFrontTimerTimer);
}

TMessageDialog::~TMessageDialog() = default;

// Meant to run once on a new dialog, before it is shown: the height grows from its current value,
// hidden buttons are not brought back, and changing a window flag hides a window that is already
// visible.
void TMessageDialog::FormInit(const Platform::TDialogRequest &Request)
{
    // Sizes scale with the help button against its design width.
    const int scale = CmdHelp->width() * 100 / ButtonWidth;
    FormText->setText(Request.Text);
    // Twice the one-line width is reckoned with, which leaves room for lines broken early at
    // words. With a 557 wide area and a text of 600 pixels this gives 1200, (557 + 1200 - 1) / 557
    // + 1 = 4 lines and, at 20 each, a height of 80.
    const int textWidth = FormText->fontMetrics().horizontalAdvance(Request.Text) * 200 / 100;
    const int lineHeight = scale <= 100 ? 20 : scale * 20 / 100 + 1;
    FormText->resize(std::max(width() - 100, FormText->width()), FormText->height());
    const int areaWidth = FormText->width();
    const int lines = std::max(2, (areaWidth + textWidth - 1) / areaWidth + 1);
    FormText->resize(areaWidth, lines * lineHeight);
    // The design already holds two lines, so only the excess enlarges the form. Four lines of 20
    // give 80 - 40 = 40: the form grows from 111 to 151 and the buttons move from 75 down to 115.
    // One or two lines leave it unchanged.
    const int growth = std::max(2 * lineHeight, FormText->height()) - 2 * lineHeight;
    setFixedSize(width(), height() + growth);
    Panel1->resize(width(), height());
    // The help button moves first because the other two take their height from it, even when it is
    // hidden later.
    CmdHelp->move(CmdHelp->x(), CmdHelp->y() + growth);
    CmdOK->move(CmdOK->x(), CmdHelp->y());
    CmdNo->move(CmdNo->x(), CmdHelp->y());

    setWindowTitle(Platform::DialogTitle(Initial::ApplicationTitle(), Request));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    CmdOK->setText(CaptionOr(MdiForm ? MdiForm->CmdOKCaption : QString(), QStringLiteral("OK")));
    CmdNo->setText(CaptionOr(MdiForm ? MdiForm->CmdNoCaption : QString(), QStringLiteral("No")));
    CmdHelp->setText(CaptionOr(MdiForm ? MdiForm->CmdHelpCaption : QString(), QStringLiteral("Help")));

    // A box that offers No or Cancel is a question whatever kind was asked for.
    const bool question = Request.Type == Platform::TDialogType::Confirmation ||
                          (Request.Buttons & (Platform::dbNo | Platform::dbCancel));
    // The buttons stay right-aligned. With a help topic they keep 360, 450 and 540; without one,
    // the two answers move to 450 and 540; a plain message has its single button at 540. MoveLeft
    // keeps the height set above.
    if (question) {
        if (Request.HelpTopic != 0) {
            HelpID = Request.HelpTopic;
        } else {
            HideAndDisable(CmdHelp);
            MoveLeft(CmdOK, SecondButtonLeft);
            MoveLeft(CmdNo, ThirdButtonLeft);
        }
        if (Request.Buttons & Platform::dbCancel)
            CmdNo->setText(CancelCaption());
    } else {
        HideAndDisable(CmdHelp);
        HideAndDisable(CmdNo);
        MoveLeft(CmdOK, ThirdButtonLeft);
    }
    const Platform::TDialogButton answer = Platform::DefaultAnswer(Request);
    // Only a question can default to the second button; in a plain message that button is hidden,
    // so Return must go to CmdOK.
    noByDefault_ = question && (answer == Platform::dbNo || answer == Platform::dbCancel);
    CmdOK->setDefault(!noByDefault_);
    CmdNo->setDefault(noByDefault_);
    (noByDefault_ ? CmdNo : CmdOK)->setFocus();
    Image->setPixmap(
        style()->standardIcon(IconOf(question ? Platform::TDialogType::Confirmation : Request.Type)).pixmap(32, 32));
    setCursor(Qt::ArrowCursor);
}

void TMessageDialog::CmdOKClick()
{
    // The result is stored as well as passed to done because Show reads the stored value. Closing
    // the box without a button leaves it at 2, which becomes dbNone.
    modalResult_ = MDialog::mrYes;
    done(modalResult_);
}

void TMessageDialog::CmdNoClick()
{
    modalResult_ = MDialog::mrNo;
    done(modalResult_);
}

void TMessageDialog::CmdHelpClick()
{
    Msgs::TB_Help(HelpID, QString());
}

void TMessageDialog::keyPressEvent(QKeyEvent *event)
{
    // Combinations with Ctrl or Alt are left to QDialog, so that Ctrl+Return, for one, does not
    // answer the box.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QDialog::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        (noByDefault_ ? CmdNo : CmdOK)->click();
        return;
    case Qt::Key_Escape:
        // Escape takes the negative answer where there is one; in a plain message it presses the
        // only button, so the caller gets the same result as for OK.
        if (CmdNo->isEnabled())
            CmdNo->click();
        else
            CmdOK->click();
        return;
    case Qt::Key_F1:
        if (CmdHelp->isEnabled())
            CmdHelp->click();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void TMessageDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The native window handles exist only once the windows have been created, so the link is made
    // here and not in FormInit. ShownOver becomes null if its window is deleted.
    if (ShownOver && ShownOver->windowHandle() && windowHandle())
        windowHandle()->setTransientParent(ShownOver->windowHandle());
    BringToFrontTimer->start();
}

void TMessageDialog::BringToFrontTimerTimer()
{
    // The first raise comes 5 seconds after showing, the later ones every 2 seconds.
    BringToFrontTimer->setInterval(BringToFrontRepeat);
    raise();
    activateWindow();
}

Platform::TDialogButton TMessageDialogService::Show(const Platform::TDialogRequest &request)
{
    if (request.Kind == Platform::TDialogKind::SystemErrorBox)
        return Platform::TWidgetDialogs().Show(request);
    // Owned by the main window: a remote request or a desktop load may close
    // the window that was active while this dialog's loop runs.
    TMessageDialog dialog(ModalForms::Owner());
    // A tool window the user works in (the translation workbench) keeps its
    // messages over itself; with only the main window as the box's parent
    // the window manager raised the main window over the tool window with
    // the box. Modal forms and pop-ups are left as they are.
    QWidget *active = QApplication::activeWindow();
    const Qt::WindowType kind = active ? active->windowType() : Qt::Widget;
    // A dialog without an owner is left out, as is the case where the owner itself is active,
    // since the box already belongs over it. ShownOver has to be set before exec, because
    // showEvent reads it.
    if (active && dialog.parentWidget() && active != dialog.parentWidget() && active->isVisible() &&
        (kind == Qt::Window || kind == Qt::Dialog) && !qobject_cast<QDialog *>(active))
        dialog.ShownOver = active;
    dialog.FormInit(request);
    // Covers a wait cursor the program may have set, so the box can be used with a normal pointer;
    // each override must be matched by one restore.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    MDialog::SetBringToFrontHandler([&dialog] {
        dialog.raise();
        dialog.activateWindow();
    });
    {
        // The named object lives to the end of this block and marks a modal loop as running, which
        // holds back work queued in ModalForms. Its end gives the keyboard back to the earlier
        // window while the dialog object still exists.
        const ModalForms::TRunning loop;
        dialog.exec();
    }
    // The handler holds a reference to the local dialog, so it has to be removed before this
    // function returns.
    MDialog::SetBringToFrontHandler(nullptr);
    QApplication::restoreOverrideCursor();
    switch (dialog.ModalResultOfButtons()) {
    case MDialog::mrYes:
        // The first button stands for OK or Yes, whichever was asked for, with OK taken first. A
        // request with neither gets its default answer.
        if (request.Buttons & Platform::dbOK)
            return Platform::dbOK;
        return (request.Buttons & Platform::dbYes) ? Platform::dbYes : Platform::DefaultAnswer(request);
    case MDialog::mrNo:
        return (request.Buttons & Platform::dbNo) ? Platform::dbNo : Platform::dbCancel;
    default:
        return Platform::dbNone;
    }
}
