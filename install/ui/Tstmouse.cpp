/*
 * Tests the mouse by counting presses on six target panels, and the keyboard by echoing keys. The
 * event filter turns a press into a target index and a shift state, and TargetMouseDown counts it
 * only if the state equals that target's entry in TargetStates. The filter also sends pointer
 * moves to the caption and key presses to the keyboard label. TargetStates, both name tables,
 * Targets, Counters and counts share one index, so their order must change together.
 */
#include "install/ui/Tstmouse.h"

#include "core/Msgs.h"
#include "core/ui/CommonForms.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace Tstmouse {

namespace {

const TShiftState TargetStates[6] = {
    TShiftState{ssLeft},
    TShiftState{ssRight},
    TShiftState{ssLeft, ssRight},
    TShiftState{ssLeft, ssDouble},
    TShiftState{ssRight, ssDouble},
    TShiftState{ssLeft, ssRight, ssDouble},
};

const char *const TargetNames[6] = {"TstLeft", "TstRight", "tstLeftRight", "TstLeftDbl", "TstRightDbl",
                                    "tstLeftRightDbl"};
const char *const CounterNames[6] = {"TstLeftCnt", "TstRightCnt", "TstLeftRightCnt", "TstLeftDBlCnt",
                                     "TstRightDBlCnt", "TstLeftRightDblCnt"};
// Entry 0 is the caption, so target i has its text at i + 1.
const char *const Fallbacks[7] = {"Test Mouse", "Left", "Right", "Both", "Double left", "Double right",
                                  "Double both"};

} // namespace

TShiftState MouseShiftState(const QMouseEvent &Event, bool DoubleClick)
{
    // The button that caused the event is added to those held. Qt reports a double click by event
    // type and not in the button state, so ssDouble comes from the caller.
    TShiftState shift = VirtualKeys::ShiftStateFromQt(Event.modifiers(), Event.buttons() | Event.button());
    if (DoubleClick)
        shift.Include(ssDouble);
    return shift;
}

// The modifiers are listed in a fixed order, whichever was pressed first: code 65 with Ctrl and
// Alt gives "  Key: 65 [ssAlt, ssCtrl]", and without modifiers the brackets are left out.
QString KeyText(int VirtualKey, TShiftState Shift)
{
    QString text = QStringLiteral("  Key: ") + QString::number(VirtualKey);
    QStringList held;
    if (Shift.Contains(ssShift))
        held << QStringLiteral("ssShift");
    if (Shift.Contains(ssAlt))
        held << QStringLiteral("ssAlt");
    if (Shift.Contains(ssCtrl))
        held << QStringLiteral("ssCtrl");
    if (!held.isEmpty())
        text += QStringLiteral(" [") + held.join(QStringLiteral(", ")) + u']';
    return text;
}

} // namespace Tstmouse

TTestMouse::TTestMouse(QWidget *parent) : VB::TVBDialog(parent)
{
    using namespace Tstmouse;
    setObjectName(QStringLiteral("TestMouse"));
    const QStringList lines = Msgs::FormMessageLines(Msgs::FormTestMouse);
    FormCaption = Msgs::FormMessageLine(lines, 1, QString::fromLatin1(Fallbacks[0]));
    setWindowTitle(FormCaption);
    auto *layout = new QVBoxLayout(this);
    Panel = new QFrame(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    // Without tracking, Qt delivers moves only while a button is held, and the caption would not
    // follow a free pointer.
    Panel->setMouseTracking(true);
    Panel->installEventFilter(this);
    auto *grid = new QGridLayout(Panel);
    for (int i = 0; i < 6; ++i) {
        auto *target = new QFrame(Panel);
        target->setObjectName(QLatin1String(TargetNames[i]));
        target->setFrameShape(QFrame::Panel);
        target->setFrameShadow(QFrame::Raised);
        target->setMinimumSize(180, 96);
        target->installEventFilter(this);
        auto *inner = new QVBoxLayout(target);
        auto *title = new QLabel(Msgs::FormMessageLine(lines, i + 2, QString::fromLatin1(Fallbacks[i + 1])), target);
        title->setWordWrap(true);
        title->setAlignment(Qt::AlignCenter);
        // Lets a press on the text reach the target frame, which is the object the event filter
        // looks up; the counter needs the same.
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *counter = new QLabel(QStringLiteral("0"), target);
        counter->setObjectName(QLatin1String(CounterNames[i]));
        counter->setAlignment(Qt::AlignCenter);
        counter->setFrameShape(QFrame::StyledPanel);
        counter->setAttribute(Qt::WA_TransparentForMouseEvents);
        inner->addWidget(title);
        inner->addWidget(counter);
        Targets[i] = target;
        Counters[i] = counter;
        // Three to a row: single clicks fill row 0 and double clicks row 1, so index 4 lands in
        // row 1, column 1.
        grid->addWidget(target, i / 3, i % 3);
    }
    tstKeyBoard = new QLabel(Panel);
    tstKeyBoard->setObjectName(QStringLiteral("tstKeyBoard"));
    tstKeyBoard->setFrameShape(QFrame::StyledPanel);
    tstKeyBoard->setTextFormat(Qt::PlainText);
    tstKeyBoard->setMinimumHeight(28);
    grid->addWidget(tstKeyBoard, 2, 0, 1, 3);
    layout->addWidget(Panel);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    CmdOK = new QPushButton(QStringLiteral("&Start Test"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOk"));
    CmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    CmdExit->setObjectName(QStringLiteral("CmdExit"));
    CmdHelp = new QPushButton(QStringLiteral("&Help"), this);
    CmdHelp->setObjectName(QStringLiteral("CmdHelp"));
    for (QPushButton *b : {CmdOK, CmdExit, CmdHelp}) {
        // An auto-default button could be pressed by Enter while the user is testing keys.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(CmdOK, &QPushButton::clicked, this, &TTestMouse::CmdOKClick);
    connect(CmdExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(CmdHelp, &QPushButton::clicked, this, [] { Msgs::TB_Help(Msgs::HelpTestMouse); });
    Common::SetFormDefaults(this);
    CmdOKClick();
}

// Also called at the end of the constructor, when the Counters labels it writes to exist.
void TTestMouse::CmdOKClick()
{
    counts.fill(0);
    for (QLabel *counter : Counters)
        counter->setText(QStringLiteral("0"));
}

void TTestMouse::TargetMouseDown(int Index, TShiftState Shift)
{
    // Equality, not inclusion. On target 2, pressing left first gives {ssLeft} and counts nothing;
    // adding right gives {ssLeft, ssRight} and counts one. Any further button or modifier in the
    // state prevents the count.
    if (Index < 0 || Index >= 6 || Shift != Tstmouse::TargetStates[Index])
        return;
    ++counts[Index];
    Counters[Index]->setText(QString::number(counts[Index]));
}

void TTestMouse::PanelMouseMove(int X, int Y)
{
    // Built from FormCaption each time, so the coordinates replace the previous ones and do not
    // pile up.
    setWindowTitle(FormCaption + u' ' + QString::number(X) + u' ' + QString::number(Y));
}

void TTestMouse::FormKeyDown(int VirtualKey, TShiftState Shift)
{
    tstKeyBoard->setText(Tstmouse::KeyText(VirtualKey, Shift));
}

void TTestMouse::FormKeyPress(const QString &Text)
{
    // Appends to the line FormKeyDown has just written, so it must run second: Shift+A ends as "
    // Key: 65 [ssShift] <A>".
    tstKeyBoard->setText(tstKeyBoard->text() + QStringLiteral(" <") + Text + u'>');
}

bool TTestMouse::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto it = std::find(Targets.begin(), Targets.end(), watched);
        if (it != Targets.end()) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // The position in Targets is the index; the second press of a double click arrives as
            // its own event type and supplies ssDouble.
            TargetMouseDown(int(it - Targets.begin()),
                            Tstmouse::MouseShiftState(*mouse, event->type() == QEvent::MouseButtonDblClick));
            // A press on a target ends here, whether it was counted or not.
            return true;
        }
        break;
    }
    case QEvent::MouseMove:
        if (watched == Panel) {
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            PanelMouseMove(at.x(), at.y());
        }
        break;
    case QEvent::KeyPress:
        // Key preview: every key reaches the keyboard panel once, before the
        // dialog keys act on it.
        // A key its control ignores travels on to the parents, and the filter
        // sees it again at each: it is shown once.
        if (watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == this &&
            !(event == lastKey_ && lastReceiver_ && watched != lastReceiver_ &&
              static_cast<QWidget *>(watched)->isAncestorOf(qobject_cast<QWidget *>(lastReceiver_.data())))) {
            // lastKey_ is only compared as an address, never dereferenced, since the event may be
            // gone by the next call. A new event can reuse that address, so a repeat must also
            // arrive at an ancestor of the last receiver; the same receiver again means a new key.
            lastKey_ = event;
            lastReceiver_ = watched;
            const auto *key = static_cast<QKeyEvent *>(event);
            FormKeyDown(VirtualKeys::QtKeyToVirtualKey(key->key(), key->modifiers()),
                        VirtualKeys::ShiftStateFromQt(key->modifiers()));
            // Keys such as Escape and Enter carry control characters, so only their code is shown.
            if (!key->text().isEmpty() && key->text().at(0).isPrint())
                FormKeyPress(key->text());
        }
        // The key is not consumed, so the base class and the focused control still get it.
        break;
    default: break;
    }
    return VB::TVBDialog::eventFilter(watched, event);
}
