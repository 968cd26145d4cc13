#include "core/ui/VBUi.h"

#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/MDialog.h"
#include "core/MainForm.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/Strtstat.h"
#include "core/VirtualKeys.h"
#include "core/WinSysLog.h"
#include "core/ui/CommonControls.h"
#include "core/ui/CommonForms.h"
#include "core/ui/FormScalingUi.h"
#include "core/ui/ModalForms.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScopeGuard>
#include <QCursor>
#include <QKeyEvent>
#include <QLayout>
#include <QMargins>
#include <QShowEvent>
#include <QMetaMethod>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace VB {

namespace {

QList<QWidget *> &Stack()
{
    static QList<QWidget *> stack;
    return stack;
}

int bringToFrontInterval = 2000;

std::function<void(int &, Qt::KeyboardModifiers)> &MainWindowKeyHandler()
{
    static std::function<void(int &, Qt::KeyboardModifiers)> handler;
    return handler;
}

// Pops the form on every way out of its modal loop.
class TStackEntry {
public:
    explicit TStackEntry(QWidget *form) : form_(form) { Stack().append(form); }
    ~TStackEntry() { Stack().removeOne(form_); }
    TStackEntry(const TStackEntry &) = delete;
    TStackEntry &operator=(const TStackEntry &) = delete;

private:
    QWidget *form_;
};

bool IsClass(const QWidget *w, const char *name) { return w && qstrcmp(w->metaObject()->className(), name) == 0; }

void FitToWorkArea(QDialog *form)
{
    const WinSys::TWindow area = FormScaling::ScreenWorkArea();
    if (form->width() <= area.W && form->height() <= area.H)
        return;
    if (KyvTypes::Userlevel(ulDeveloper))
        IOLib::SignalContinue(QStringLiteral("Form too large for screen. Increase Screen Resolution. <") +
                              form->objectName() + QLatin1Char('>'));
    form->resize(std::min(form->width(), area.W), std::min(form->height(), area.H));
}

// A form made without a parent would be transient for no window (or for
// Qt's hidden leader), and the window manager could leave it under the text
// windows while it holds the keyboard: it belongs to the main window.
void SetMainWindowAsParent(QDialog *form)
{
    QWidget *owner = ModalForms::Owner();
    if (!form->parentWidget() && owner && owner != form)
        form->setParent(owner, form->windowFlags());
}

// The form's frame around its contents: its own once it has been shown,
// else as wide as its parent window's (the window manager draws both).
QMargins FrameMargins(const QWidget *form)
{
    const QWidget *measured = form;
    if (form->frameGeometry() == form->geometry() && form->parentWidget())
        measured = form->parentWidget()->window();
    const QRect frame = measured->frameGeometry(), inner = measured->geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

// Moves Form's frame wholly into the work area, to At when that fits.
void MoveIntoWorkArea(QWidget *form, QPoint at)
{
    const WinSys::TWindow a = FormScaling::ScreenWorkArea();
    const QRect area(a.L, a.T, a.W, a.H);
    const QMargins margins = FrameMargins(form);
    const QSize frame = form->size().grownBy(margins);
    at.setX(qMax(area.left(), qMin(at.x(), area.left() + area.width() - frame.width())));
    at.setY(qMax(area.top(), qMin(at.y(), area.top() + area.height() - frame.height())));
    if (at != form->pos())
        form->move(at);
}

// Where the form opens: where it was put, else centred over its parent,
// and always wholly inside the work area, so that no button is off the
// screen (Qt's own centring comes before the form's layout has its size).
void PlaceInWorkArea(QDialog *form)
{
    if (QLayout *layout = form->layout())
        layout->activate();
    QPoint at = form->pos();
    if (!form->testAttribute(Qt::WA_Moved)) {
        const WinSys::TWindow a = FormScaling::ScreenWorkArea();
        const QWidget *over = form->parentWidget() ? form->parentWidget()->window() : nullptr;
        const QPoint centre = over && over->isVisible() ? over->frameGeometry().center()
                                                        : QRect(a.L, a.T, a.W, a.H).center();
        at = centre - QPoint(form->width() / 2, form->height() / 2);
    }
    MoveIntoWorkArea(form, at);
}

void SetBorderIcons(QDialog *form)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (IsClass(form, "TShowText"))
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    else if (IsClass(form, "TMultiMedia") || IsClass(form, "TLanguageTranslationToolForm"))
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint;
    // Before the main window exists nothing else would keep it visible.
    // A form made to stay on top keeps it.
    if (!MdiForm || form->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        flags |= Qt::WindowStaysOnTopHint;
    form->setWindowFlags(flags);
}

// Qt ends a dialog's modal loop when the dialog hides. A form that stepped
// aside (StepAside) is still open once it is back: its loop runs again,
// until the form closes.
constexpr char SteppedAside[] = "kyvSteppedAside";

void ExecUntilClosed(QDialog *form)
{
    QPointer<QDialog> alive(form);
    form->exec();
    while (alive && alive->property(SteppedAside).toBool()) {
        alive->setProperty(SteppedAside, false);
        if (!alive->isVisible())
            break;
        alive->hide();
        alive->exec();
    }
}

void RunModal(QDialog *form)
{
    QPointer<QDialog> alive(form);
    {
        TStackEntry entry(form);
        if (form->isVisible())
            form->hide();
        ExecUntilClosed(form);
    }
    delete alive.data();
    Common::ClearModalForm();
}

// The main window's dictionary form belongs to the main window, which frees
// it: it is shown modally but neither stacked nor freed here.
bool IsDictionaryForm(const QDialog *form) { return MdiForm && form && MdiForm->DictionaryForm == form; }

void RunDictionaryForm(QDialog *form)
{
    Common::FormBringToFront(form);
    QCoreApplication::processEvents();
    // Qt makes a window modal only as it is shown: one already open (the
    // main window may show it on its own) is hidden first, so it still
    // becomes modal instead of running a loop the user can step out of.
    if (form->isVisible())
        form->hide();
    ExecUntilClosed(form);
}

void BringSomethingForward(bool afterSpellCheck)
{
    if (WordProcessorPasteFlg) {
        WordProcessorPasteFlg = false; // the word processor keeps the focus
        return;
    }
    if (afterSpellCheck) {
        Services::NotesQueries.BasicEditorBringToFront();
        return;
    }
    if (!BringModalFormToFront())
        Services::ShellQueries.BringFormToFront(2, false);
}

// QObject asks only its own class whether anyone listens to a signal; the
// member reached through a derived class may be called on any object.
struct TSignalProbe : QObject {
    static constexpr auto IsConnected = &TSignalProbe::isSignalConnected;
};

bool HasClickHandler(QAbstractButton *button)
{
    static const QMetaMethod clicked = QMetaMethod::fromSignal(&QAbstractButton::clicked);
    return button && button->isEnabled() && (button->*TSignalProbe::IsConnected)(clicked);
}

// Keeps the form the user must answer, or is reading with the keyboard in
// it, in front of the text windows. On a plain frame the text windows and
// the forms are all the main window's own windows, which the window manager
// stacks in the order they came up or were raised; a text window that comes
// up or raises itself while such a form is up (a desktop's windows at start,
// a window focusing its text) would cover the form that holds the keyboard.
class TFormInFront : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Show || type == QEvent::ZOrderChange) && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->isWindow() && Services::TextWindowQueries.IsMdiChild(watched) &&
            !pending_) {
            pending_ = true;
            QTimer::singleShot(0, this, [this] {
                pending_ = false;
                if (QWidget *form = FrontForm())
                    form->raise();
            });
        }
        return false;
    }

private:
    static QWidget *FrontForm()
    {
        QWidget *form = QApplication::activeModalWidget();
        if (!form)
            form = qobject_cast<QDialog *>(QApplication::activeWindow());
        return form && form->isVisible() ? form : nullptr;
    }

    bool pending_ = false;
};

void KeepFormsInFront()
{
    static QPointer<TFormInFront> filter;
    if (filter || !qApp)
        return;
    filter = new TFormInFront(qApp);
    qApp->installEventFilter(filter);
}

} // namespace

QDialog *ShowForm(QDialog *Form)
{
    SetBringToFrontFlg(true);
    if (MdiForm) {
        Services::TextWindowQueries.SetAudioInterruptFlg(QStringLiteral("VB.ShowForm"));
        Services::TextWindowQueries.HideAllFloatingWindows(QStringLiteral("VB.FormShow"));
    }
    bool afterSpellCheck = false;
    ModalForms::TReturnPoint returnPoint;
    if (Form) {
        afterSpellCheck = IsClass(Form, "TSpellCheck");
        SetMainWindowAsParent(Form);
        FitToWorkArea(Form);
        const bool progressShown = Strtstat::WindowVisible();
        if (progressShown)
            Strtstat::ProgressFormVisible(false, true);
        const bool hadCursor = QGuiApplication::overrideCursor() != nullptr;
        const QCursor cursor = hadCursor ? *QGuiApplication::overrideCursor() : QCursor();
        if (hadCursor)
            QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        SetBorderIcons(Form);
        PlaceInWorkArea(Form);
        if (IsDictionaryForm(Form))
            RunDictionaryForm(Form);
        else
            RunModal(Form);
        if (hadCursor)
            QGuiApplication::restoreOverrideCursor();
        Q_UNUSED(cursor);
        if (progressShown)
            Strtstat::ProgressFormVisible(true, true);
    }
    Services::TextWindowQueries.HideAllFloatingWindows(QStringLiteral("VB.ShowForm"));
    // A form opened from a text window or the editor gives the user back to
    // it; one opened from the main window brings forward what it always did.
    if (afterSpellCheck || WordProcessorPasteFlg || returnPoint.Target() == ModalForms::Owner() || !returnPoint.Return())
        BringSomethingForward(afterSpellCheck);
    return nullptr;
}

void StepAside(QDialog *Form, const std::function<void()> &Work)
{
    QPointer<QDialog> alive(Form);
    // Hiding a dialog ends the modal loop that runs it; only ShowForm's loop
    // runs again afterwards. A form run any other way stays where it is,
    // under the dialog Work opens, so that it is still open when Work ends.
    const bool loopRunsAgain = Stack().contains(Form) || IsDictionaryForm(Form);
    if (loopRunsAgain) {
        Form->setProperty(SteppedAside, true);
        Form->hide();
    }
    Work();
    if (alive && loopRunsAgain)
        alive->show();
}

const QList<QWidget *> &ModalForms() { return Stack(); }

bool IsModalForm() { return !Stack().isEmpty(); }

bool BringModalFormToFront()
{
    if (MdiForm && QGuiApplication::applicationState() != Qt::ApplicationActive)
        return false;
    if (WinSys::ErrorDialogActive || !IsBringToFront() || Stack().isEmpty())
        return false;
    if (MDialog::IsMessageDialogActive()) {
        MDialog::BringToFrontMessageDialog();
        return false;
    }
    QWidget *top = Stack().constLast();
    if (IsClass(top, "TShowTopics")) {
        Services::NotesQueries.BasicEditorBringToFront();
        return false;
    }
    if (Services::TextWindowQueries.IsMdiChild(top))
        Services::TextWindowQueries.DumpMdiChildren(QStringLiteral("VB.BringToFront"));
    if (!top->isEnabled() || !top->isVisible())
        return false;
    QCoreApplication::processEvents();
    top->raise();
    top->activateWindow();
    return true;
}

void BringToFrontRtn(QWidget *Form, QTimer *Timer)
{
    if (!IsBringToFront())
        return;
    if (Timer)
        Timer->stop();
    const bool isMainWindow = MdiForm && Form && MdiForm->WindowObject() == Form;
    if (isMainWindow || Services::NotesQueries.IsBasicEditorForm(Form) || (IsModalForm() && Stack().constLast() == Form))
        BringModalFormToFront();
    if (Timer)
        Timer->start(bringToFrontInterval);
}

void SetMainWindowKeyHandler(std::function<void(int &Key, Qt::KeyboardModifiers Shift)> Handler)
{
    MainWindowKeyHandler() = std::move(Handler);
}

int BringToFrontInterval() { return bringToFrontInterval; }
void SetBringToFrontInterval(int Milliseconds) { bringToFrontInterval = Milliseconds; }

// A key handed to the main window is never handed to it again while it is
// there: a command the key runs may pass a key to the window it came from,
// which would forward it once more, without end.
static void HandToMainWindow(int &Key, Qt::KeyboardModifiers Shift)
{
    static bool handing = false;
    if (handing || Key == 0 || !MdiForm || !MdiForm->FormShowExitCompleted || !MainWindowKeyHandler())
        return;
    handing = true;
    const auto done = qScopeGuard([] { handing = false; });
    MainWindowKeyHandler()(Key, Shift);
}

void ForwardKeyToMainWindow(int &Key, Qt::KeyboardModifiers Shift) { HandToMainWindow(Key, Shift); }

void VBFormKeyDown(QAbstractButton *OkBtn, QAbstractButton *ExitBtn, QAbstractButton *HelpBtn, int &Key,
                   Qt::KeyboardModifiers Shift)
{
    if (Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) {
        HandToMainWindow(Key, Shift);
        return;
    }
    if (QApplication::mouseButtons() != Qt::NoButton)
        return;
    QAbstractButton *button = nullptr;
    switch (Key) {
    case VirtualKeys::VK_RETURN: button = OkBtn; break;
    case VirtualKeys::VK_ESCAPE: button = ExitBtn; break;
    case VirtualKeys::VK_F1: button = HelpBtn; break;
    default: return;
    }
    if (!HasClickHandler(button))
        return;
    Key = 0;
    button->click();
}

TVBDialog::TVBDialog(QWidget *parent) : QDialog(parent) {}

TVBDialog::~TVBDialog() { qApp->removeEventFilter(this); }

QAbstractButton *TVBDialog::Button(const char *name) const
{
    // Names are compared without regard to case, as forms spell them.
    for (QAbstractButton *b : findChildren<QAbstractButton *>())
        if (b->objectName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return b;
    return nullptr;
}

QAbstractButton *TVBDialog::ExitButton() const
{
    for (const char *name : {"CmdExit", "CmdCancel", "CmdNo"})
        if (QAbstractButton *b = Button(name))
            return b;
    return nullptr;
}

bool TVBDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *receiver = static_cast<QWidget *>(watched);
    if (receiver->window() != this)
        return false;
    // A key its control ignores travels on to the control's parents, and the
    // application's filters see it again at each: the dialog keys act once.
    if (event == lastKeyEvent_ && lastReceiver_ && receiver != lastReceiver_ && receiver->isAncestorOf(lastReceiver_))
        return false;
    lastKeyEvent_ = event;
    lastReceiver_ = receiver;
    auto *keyEvent = static_cast<QKeyEvent *>(event);
    int key = VirtualKeys::QtKeyToVirtualKey(keyEvent->key());
    if (keyEvent->key() == Qt::Key_Enter)
        key = VirtualKeys::VK_RETURN;
    const int before = key;
    VBFormKeyDown(Button("CmdOk"), ExitButton(), Button("CmdHelp"), key, keyEvent->modifiers() & ~Qt::KeypadModifier);
    return before != 0 && key == 0;
}

void TVBDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: event->ignore(); return;
    default: QDialog::keyPressEvent(event);
    }
}

void TVBDialog::showEvent(QShowEvent *event)
{
    qApp->installEventFilter(this);
    QDialog::showEvent(event);
    // A form shown on its own (not through ShowForm) opens inside the
    // screen too.
    if (!event->spontaneous())
        MoveIntoWorkArea(this, pos());
}

void TVBDialog::hideEvent(QHideEvent *event)
{
    qApp->removeEventFilter(this);
    QDialog::hideEvent(event);
}

QPushButton *DialogButton(QWidget *Parent, const char *Name, const QString &Caption, const QRect &Geometry)
{
    auto *b = new QPushButton(Caption, Parent);
    b->setObjectName(QLatin1String(Name));
    b->setAutoDefault(false);
    b->setGeometry(Geometry);
    return b;
}

void InstallServiceHooks()
{
    KeepFormsInFront();
    Services::Common.BringModalFormToFront.Set([] { BringModalFormToFront(); });
    Services::CoreQueries.ShowForm.Set([](QObject *form) -> QObject * {
        return ShowForm(qobject_cast<QDialog *>(form));
    });
}

} // namespace VB
