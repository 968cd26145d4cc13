/*
 * Asks a question with a handful of answers and returns the number of the one picked.
 * MultipleChoice clears the shared result, builds the form, lays it out with FormInit and shows
 * it. A click or key on an option passes through eventFilter to OptionClick, which stores the
 * number and closes the form. The result lives outside the form because ShowForm frees the form
 * before the answer is read.
 */
#include "core/ui/MultipleChoice.h"

#include "core/FormScaling.h"
#include "core/MainForm.h"
#include "core/NeighbourServices.h"
#include "core/ui/CommonForms.h"

#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

namespace {

// Design at 100 %: options 25 high, 35 apart, 15 from the panel's edges.
constexpr int DesignWidth = 420;
constexpr int Margin = 15;
constexpr int OptionHeight = 25;
constexpr int OptionPitch = 35;
constexpr int PanelBevel = 3;

// Shared by all questions: each MultipleChoice call resets it to -1, so closing without a choice
// needs no code of its own.
int chosen = -1;

} // namespace

// Makes all the labels up front; FormInit later places those it needs and hides the rest.
TMultipleChoice::TMultipleChoice(QWidget *parent) : VB::TVBDialog(parent)
{
    setObjectName(QStringLiteral("MultipleChoice"));
    resize(DesignWidth, Margin * 2 + OptionPitch * MaxOptions);
    Panel = new QFrame(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel->setLineWidth(PanelBevel);
    for (int i = 0; i < MaxOptions; ++i) {
        auto *option = new QLabel(Panel);
        option->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        // A static text takes no focus by design; here the keyboard must be
        // able to reach every option, so each is a tab stop.
        option->setFocusPolicy(Qt::StrongFocus);
        option->setCursor(Qt::PointingHandCursor);
        // A QLabel has no click signal, so the form watches the label's mouse and key events
        // itself.
        option->installEventFilter(this);
        SelectOptions[size_t(i)] = option;
    }
}

TMultipleChoice::~TMultipleChoice() = default;

void TMultipleChoice::FormInit(const QString &Caption, const QStringList &Choices, int High)
{
    // High is the last index, not a count. With -1 no option shows, the height is 15 + 0 + 9 + 15
    // = 39, and no focus is set.
    High = std::min(High, MaxOptions - 1);
    QFont f = font();
    f.setPointSize(FormScaling::ScaleForMonitor(12));
    setFont(f);
    setWindowTitle(Caption);
    int clientWidth = DesignWidth;
    const QFontMetrics metrics(f);
    // The width grows only for long texts: one 450 wide gives 450 + 30 + 12 = 492, while anything
    // up to 378 keeps 420. QStringList::value gives an empty text past the end, so a short Choices
    // is no error.
    for (int i = 0; i <= High; ++i)
        clientWidth = std::max(clientWidth, metrics.horizontalAdvance(Choices.value(i)) + 2 * Margin + 4 * PanelBevel);
    for (int i = 0; i < MaxOptions; ++i) {
        QLabel *option = SelectOptions[size_t(i)];
        if (i > High) {
            option->hide();
            continue;
        }
        option->setGeometry(Margin, Margin + OptionPitch * i, clientWidth - 2 * Margin, OptionHeight);
        option->setText(Choices.value(i));
        option->show();
    }
    // Qt's size is the client area: the frame is not counted.
    const int height = Margin + OptionPitch * (High + 1) + 3 * PanelBevel + Margin;
    resize(clientWidth, height);
    Panel->setGeometry(0, 0, clientWidth, height);
    // Centred only after the resize, when the form has its final size.
    Services::TextWindowQueries.CentreForm(this);
    Common::SetFormDefaults(this);
    if (High >= 0)
        SelectOptions[0]->setFocus();
}

// The number has to be stored before accept(), which ends the form.
void TMultipleChoice::OptionClick(int K)
{
    chosen = K;
    accept();
}

// Returns the 1-based number so that 0 can mean "not an option", which eventFilter uses directly
// as its test.
int TMultipleChoice::OptionOf(QObject *watched) const
{
    for (int i = 0; i < MaxOptions; ++i)
        if (SelectOptions[size_t(i)] == watched)
            return i + 1;
    return 0;
}

bool TMultipleChoice::eventFilter(QObject *watched, QEvent *event)
{
    if (const int k = OptionOf(watched)) {
        // Acts on the release, and only of the left button.
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            OptionClick(k);
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Returning true keeps Enter from going on to the dialog, which has its own
                // handling of that key.
                OptionClick(k);
                return true;
            }
        }
    }
    return VB::TVBDialog::eventFilter(watched, event);
}

void TMultipleChoice::keyPressEvent(QKeyEvent *event)
{
    // No Exit button: Esc is the close box.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    VB::TVBDialog::keyPressEvent(event);
}

// Still holds the last answer after the form is gone; -1 before the first question.
int MultipleChoiceResult() { return chosen; }

int MultipleChoice(const QString &Caption, const QStringList &Choices, int High)
{
    chosen = -1;
    // Before the main window exists the form has no owner.
    QWidget *owner = MdiForm ? qobject_cast<QWidget *>(MdiForm->WindowObject()) : nullptr;
    auto *form = new TMultipleChoice(owner);
    form->FormInit(Caption, Choices, High);
    VB::ShowForm(form);
    // The form is already freed here, so only the shared result may be read.
    return chosen;
}
