/*
 * Puts a window around a TSystemTools runner, which holds the state and does the work while the
 * form copies texts to and from it. A press of OK, Cancel or Exit goes through Press, which hands
 * the box texts to the runner before calling its handler. The runner answers through the view
 * methods, which redraw the log, status, boxes and layout from its fields. PostEnterKey and
 * CloseWindow wait for the event loop, so the runner's current call can return first.
 */
#include "compiler/ui/SysToolForm.h"

#include <algorithm>

#include "core/ui/KeyRtnsUi.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QComboBox *editableCombo(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

// Skips an unchanged text, since setting it again would move the cursor to the end and drop the
// selection.
void setText(QComboBox *box, const QString &text)
{
    if (box->currentText() != text)
        box->setEditText(text);
}

} // namespace

TSystemToolsForm::TSystemToolsForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("SystemTools"));
    setWindowTitle(QStringLiteral("System Tools"));
    BuildControls();
    // The form becomes the view only after its controls exist, because the view methods use them
    // without a null check.
    m_tools.SetView(this);
}

TSystemToolsForm::~TSystemToolsForm()
{
    // m_tools is a member and is destroyed after this body, so it is detached here to keep it from
    // calling a form that is half gone.
    m_tools.SetView(nullptr);
}

void TSystemToolsForm::BuildControls()
{
    SourcePath = editableCombo(this);
    DestinationPath = editableCombo(this);
    ControlParms = editableCombo(this);
    ControlPath = editableCombo(this);
    WorkingPath = new QLineEdit(this);
    SourcePathLabel = new QLabel(QStringLiteral("&Source Path:"), this);
    DestinationPathLabel = new QLabel(QStringLiteral("&Destination Path:"), this);
    ControlParmLabel = new QLabel(QStringLiteral("&Control Parms:"), this);
    ControlPathLab = new QLabel(QStringLiteral("Control &Files Path:"), this);
    WorkingPathLabel = new QLabel(QStringLiteral("&Working Path:"), this);
    SourcePathLabel->setBuddy(SourcePath);
    DestinationPathLabel->setBuddy(DestinationPath);
    ControlParmLabel->setBuddy(ControlParms);
    ControlPathLab->setBuddy(ControlPath);
    WorkingPathLabel->setBuddy(WorkingPath);
    RunStatus = new QLabel(this);
    SystemLog = new QPlainTextEdit(this);
    SystemLog->setReadOnly(true);
    SystemLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    CmdOK = new QPushButton(QStringLiteral("OK"), this);
    CmdOK->setDefault(true);
    CmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    CmdExit = new QPushButton(QStringLiteral("Exit"), this);
    CmdHelp = new QPushButton(QStringLiteral("Help"), this);
    CmdHelp->setEnabled(false);

    auto *boxes = new QFormLayout;
    boxes->addRow(SourcePathLabel, SourcePath);
    boxes->addRow(DestinationPathLabel, DestinationPath);
    boxes->addRow(ControlParmLabel, ControlParms);
    boxes->addRow(ControlPathLab, ControlPath);
    boxes->addRow(WorkingPathLabel, WorkingPath);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {CmdOK, CmdCancel, CmdExit, CmdHelp})
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addLayout(buttons);
    layout->addWidget(RunStatus);
    layout->addWidget(SystemLog, 1);

    connect(CmdOK, &QPushButton::clicked, this, [this] { Press(&TSystemTools::CmdOKClick); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { Press(&TSystemTools::CmdCancelClick); });
    connect(CmdExit, &QPushButton::clicked, this, [this] { Press(&TSystemTools::CmdExitClick); });
    // Help needs none of the box texts, so it skips Press.
    connect(CmdHelp, &QPushButton::clicked, this, [this] { m_tools.CmdHelpClick(); });
}

// The runner's FormInit comes first, as LoadStacks is read after it. When histories are loaded,
// their texts must be copied to the runner as well, or the next BoxesChanged would overwrite the
// boxes with the runner's older texts. The working path has no history and is left out.
void TSystemToolsForm::FormInit(TProgram action, TNotePtr associatedBibleVersion, bool autoRun)
{
    m_tools.FormInit(action, associatedBibleVersion, autoRun);
    if (m_tools.LoadStacks) {
        KeyRtns::KeyLoadComboBox(SourcePath, ksCtrlInput, false);
        KeyRtns::KeyLoadComboBox(DestinationPath, ksCtrlOutput, false);
        KeyRtns::KeyLoadComboBox(ControlParms, ksCtrlParms, false);
        KeyRtns::KeyLoadComboBox(ControlPath, ksCtrlPath, false);
        // The histories' newest entries are the texts the run starts from.
        m_tools.SourcePathText = SourcePath->currentText();
        m_tools.DestinationPathText = DestinationPath->currentText();
        m_tools.ControlParmsText = ControlParms->currentText();
        m_tools.ControlPathText = ControlPath->currentText();
    }
}

void TSystemToolsForm::ReadBoxes()
{
    m_tools.SourcePathText = SourcePath->currentText();
    m_tools.DestinationPathText = DestinationPath->currentText();
    m_tools.ControlParmsText = ControlParms->currentText();
    m_tools.ControlPathText = ControlPath->currentText();
    m_tools.WorkingPathText = WorkingPath->text();
}

// The runner works from its own text fields and not from the widgets, so without ReadBoxes it
// would miss what the user has just typed.
void TSystemToolsForm::Press(void (TSystemTools::*action)())
{
    ReadBoxes();
    (m_tools.*action)();
}

void TSystemToolsForm::LogViewChanged()
{
    SystemLog->setPlainText(m_tools.SystemLog.join(u'\n'));
    // Replacing the whole text loses the scroll position, so the view is moved to the end, where
    // the newest lines are.
    SystemLog->verticalScrollBar()->setValue(SystemLog->verticalScrollBar()->maximum());
}

void TSystemToolsForm::StatusChanged()
{
    RunStatus->setText(m_tools.RunStatus);
    // repaint draws at once instead of waiting for the event loop, so the status shows even while
    // a run keeps the loop busy.
    RunStatus->repaint();
}

void TSystemToolsForm::BoxesChanged()
{
    setText(SourcePath, m_tools.SourcePathText);
    setText(DestinationPath, m_tools.DestinationPathText);
    setText(ControlParms, m_tools.ControlParmsText);
    setText(ControlPath, m_tools.ControlPathText);
    if (WorkingPath->text() != m_tools.WorkingPathText)
        WorkingPath->setText(m_tools.WorkingPathText);
}

namespace {
constexpr int kAutoRunWidth = 640, kAutoRunHeight = 420;
}

// Takes title, visibility and button states from the runner. Cancel is not in the list of widgets
// to hide, because it has to stay within reach during a run.
void TSystemToolsForm::LayoutChanged()
{
    setWindowTitle(m_tools.Caption.isEmpty() ? QStringLiteral("System Tools") : m_tools.Caption);
    SourcePath->setEnabled(m_tools.SourcePathEnabled);
    for (QWidget *w : std::initializer_list<QWidget *>{SourcePath, DestinationPath, ControlParms, ControlPath,
                                                       WorkingPath, SourcePathLabel, DestinationPathLabel,
                                                       ControlParmLabel, ControlPathLab, WorkingPathLabel, CmdExit,
                                                       CmdHelp, CmdOK})
        w->setVisible(m_tools.InputsVisible);
    // A run started for the user (a compile, a conversion) shows no boxes,
    // but it can still be stopped, and its log is wide enough to read.
    CmdCancel->setVisible(true);
    // The window only grows here: 500 by 600 becomes 640 by 600, and a larger window keeps its
    // size.
    if (!m_tools.InputsVisible)
        resize(std::max(width(), kAutoRunWidth), std::max(height(), kAutoRunHeight));
    CmdOK->setEnabled(m_tools.OkEnabled);
    CmdExit->setEnabled(m_tools.ExitEnabled);
}

// The zero timer presses OK on the next pass of the event loop, not inside the runner's call. With
// the form as context, the press is dropped if the form is destroyed first. It goes through Press,
// so the boxes are read at that later moment.
void TSystemToolsForm::PostEnterKey()
{
    QTimer::singleShot(0, this, [this] { Press(&TSystemTools::CmdOKClick); });
}

void TSystemToolsForm::CloseWindow()
{
    // Delayed for the same reason: the runner's code can finish before the dialog ends its modal
    // loop.
    QTimer::singleShot(0, this, &QDialog::accept);
}

void TSystemToolsForm::keyPressEvent(QKeyEvent *event)
{
    // With ForceCloseFlg set or a modifier held, QDialog handles the key in its usual way.
    // Otherwise Enter and Escape become clicks on OK and Cancel, so Escape asks the runner to
    // cancel instead of closing the window directly.
    if (m_tools.ForceCloseFlg || event->modifiers() != Qt::NoModifier) {
        QDialog::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (CmdOK->isEnabled())
            CmdOK->click();
        break;
    case Qt::Key_Escape:
        CmdCancel->click();
        break;
    case Qt::Key_F1:
        if (CmdHelp->isEnabled())
            CmdHelp->click();
        break;
    default:
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
}

// Closing the window by its frame counts as Exit, so the runner hears of it. The Closed check
// avoids a second Exit for a runner that is already closed; the window closes in both cases.
void TSystemToolsForm::closeEvent(QCloseEvent *event)
{
    if (!m_tools.Closed)
        m_tools.CmdExitClick();
    event->accept();
}
