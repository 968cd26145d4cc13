/*
 * Keeps at most one widget per dialog id, made on demand by a registered factory, and carries each
 * dialog from showing to its completion. ShowModalForm puts the completion on gOpen.
 * DestroyModalForm hides the form, takes the entry off and, for OK, moves the completion to
 * gPosted and arms the main window's timer, whose tick is handled by WinProcProcess. Initialize
 * has to run before CreateModalForm, which returns no form for an id without a factory. The rest
 * is shared layout and key handling, which scales a dialog's design table to the main window's
 * size.
 */
#include "lite/ui/user/Forms_Modal.h"

#include "lite/data/core/Common.h"
#include "lite/data/core/Debug.h"
#include "lite/data/core/Global.h"
#include "lite/data/core/SysMessages.h"
#include "lite/ui/dialogs/Form_Book.h"
#include "lite/ui/dialogs/Form_Customize.h"
#include "lite/ui/dialogs/Form_Image.h"
#include "lite/ui/dialogs/Form_Library.h"
#include "lite/ui/dialogs/Form_Passage.h"
#include "lite/ui/dialogs/Form_Search.h"
#include "lite/ui/dialogs/Form_SelectItem.h"
#include "lite/ui/user/Form_BookMark.h"
#include "lite/ui/main/FM.h"
#include "lite/ui/main/Form_Main.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <array>

namespace Forms_Modal {

namespace {

// CallBack may be empty: the dialog still gets an entry, but its OK posts nothing.
struct TPending {
    TModalForm Id = mfUndefined;
    TModalCallback CallBack;
};

// Indexed by TModalForm. QPointer turns null when the owning main window deletes a form, so a slot
// does not dangle.
std::array<QPointer<TModalDialog>, ModalFormCount> gForms;
std::array<TFormFactory, ModalFormCount> gFactories;
// One entry per dialog shown through ShowModalForm and not yet ended.
QList<TPending> gOpen;
// Completions of dialogs that ended with OK, waiting for the timer's tick.
QList<TModalCallback> gPosted;
// The id last shown or posted. Hiding a dialog does not reset it, so it does not prove that the
// dialog is visible.
TModalForm gActive = mfUndefined;
int gInterval = 10;

QString Name(TModalForm id) { return ToStringFormModal(int(id)); }

QWidget *MainWindow() { return Form_Main::FormMain; }

} // namespace

void RegisterForm(TModalForm id, TFormFactory factory)
{
    // Id 0 and ids from 16 up are ignored, so slot 0 stays without a factory. Registering an id
    // again replaces its factory, but a form already made stays.
    if (int(id) > 0 && int(id) < ModalFormCount)
        gFactories[size_t(id)] = std::move(factory);
}

TModalDialog *CreateModalForm(TModalForm id)
{
    Global::TRoutine trace("Forms_Modal.CreateModalForm");
    const size_t slot = size_t(id);
    if (id == mfUndefined || slot >= size_t(ModalFormCount))
        Debug::ShowRuntimeError(QStringLiteral("Forms_Modal.CreateModalForm Form ") + Name(id) +
                                QStringLiteral(" Missing in case statement."));
    if (!gFactories[slot]) {
        // A dialog this build does not have: the command that asked for it does nothing.
        Debug::AppendLogLine(QStringLiteral("Forms_Modal.CreateModalForm Form ") + Name(id) +
                                 QStringLiteral(" not available"),
                             true);
        return nullptr;
    }
    // The main window may have changed size while the form was hidden, so a reused form is laid
    // out again before it is handed out.
    if (gForms[slot]) {
        gForms[slot]->FormResize();
    } else {
        TModalDialog *form = gFactories[slot](id, MainWindow());
        gForms[slot] = form;
        // A form has to start hidden, because the check below takes a visible one as busy and
        // would refuse it.
        if (form && form->isVisible()) {
            Debug::ShowSystemError(QStringLiteral("Forms_Modal.CreateModalForm Form ") + Name(id) +
                                   QStringLiteral(" Visible=True on creation."));
            form->hide();
        }
    }
    // IsFormInUse answers true for a form that is free, so this branch is taken for a visible
    // form, and also when the factory gave none.
    if (!IsFormInUse(gForms[slot])) {
        Debug::AppendLogLine(QStringLiteral("Forms_Modal.CreateModalForm Form ") + Name(id) +
                                 QStringLiteral(" in use. Multiple interrupt has occurred"),
                             true);
        return nullptr;
    }
    return gForms[slot];
}

bool IsFormInUse(const QWidget *form) { return form && !form->isVisible(); }

void ShowModalForm(TModalForm id, QWidget *form) { ShowModalForm(id, form, {}); }

void ShowModalForm(TModalForm id, QWidget *form, TModalCallback callBack)
{
    // A dialog shown again replaces its own entry; the entries of dialogs under it stay.
    gOpen.removeIf([id](const TPending &p) { return p.Id == id; });
    // With the older entry removed there is at most one per id. A passage picker opened over the
    // search dialog gives two entries, search first, and ending the picker removes only the
    // second.
    gOpen.append({id, std::move(callBack)});
    gActive = id;
    // The tool-bar hint of the button that opened the dialog would stay over it.
    FM::FMImageControlMouseLeave(nullptr);
    FormShow(form);
}

// Result 2 is simply not 1: the dialog closes and its completion is dropped.
void DestroyModalForm(TModalForm id) { DestroyModalForm(id, 2); }

void DestroyModalForm(TModalForm id, int result)
{
    // The modulo keeps the index within 0 to 15. The slot may be empty, and the entry in gOpen is
    // still removed below.
    if (QWidget *form = gForms[size_t(id) % ModalFormCount])
        form->hide();
    TModalCallback callBack;
    // The entry goes whatever the result, otherwise IsCallBack would go on reporting a cancelled
    // dialog's completion.
    for (qsizetype i = gOpen.size() - 1; i >= 0; --i)
        if (gOpen.at(i).Id == id) {
            callBack = gOpen.takeAt(i).CallBack;
            break;
        }
    if (result == 1 && callBack) {
        gPosted.append(std::move(callBack));
        PostMessage(id);
    }
}

// Only arms the timer and runs nothing itself. Without a main window the posted completions stay
// in gPosted until WinProcProcess is called.
void PostMessage(TModalForm id)
{
    gActive = id;
    if (Form_Main::FormMain)
        SetTimerInterval(Form_Main::FormMain->WndProcTimer, gInterval);
}

void SetTimerInterval(QTimer *timer, int interval)
{
    if (!timer)
        return;
    // Restarting begins the wait anew, so completions posted at 0 ms and 6 ms with a 10 ms
    // interval both run in one tick at about 16 ms.
    timer->stop();
    timer->setInterval(interval);
    timer->start();
}

void WinProcProcess()
{
    // Stopped before the completions run, because one of them may post again and restart the
    // timer; stopping afterwards would cancel that tick.
    if (Form_Main::FormMain && Form_Main::FormMain->WndProcTimer)
        Form_Main::FormMain->WndProcTimer->stop();
    // The list is emptied before the loop. A completion that ends another dialog appends to
    // gPosted, which must not change the list being walked; that new one waits for the next tick.
    const QList<TModalCallback> posted = std::exchange(gPosted, {});
    for (const TModalCallback &callBack : posted)
        callBack();
}

// True from showing a dialog with a completion until that completion is taken by the tick.
bool IsCallBack()
{
    for (const TPending &p : gOpen)
        if (p.CallBack)
            return true;
    return !gPosted.isEmpty();
}

void FormShow(QWidget *form)
{
    if (!form)
        return;
    // Sized before it is shown, then raised over its siblings and focused so that Enter and Escape
    // reach it.
    FormCoverMainWindow(form);
    form->show();
    form->raise();
    form->setFocus();
}

// Leaves gOpen alone: a dialog hidden this way keeps its entry and completion, unlike one ended by
// DestroyModalForm.
void FormHide(QWidget *form)
{
    if (form)
        form->hide();
    FM::FMDoEvents();
}

void FormCoverMainWindow(QWidget *form)
{
    const QWidget *main = MainWindow();
    if (form && main)
        form->setGeometry(0, 0, main->width(), main->height());
}

// The slot is cleared before the delete, so code reached from the form's destructor finds no
// half-destroyed form. The next CreateModalForm makes a new one.
void FreeModalForm(TModalForm id)
{
    const size_t slot = size_t(id) % ModalFormCount;
    QPointer<TModalDialog> form = gForms[slot];
    gForms[slot] = nullptr;
    delete form.data();
}

QString ToStringFormModal(int id)
{
    // The order must follow TModalForm, since the id is the index. An id outside the list gives an
    // empty string.
    static const QStringList names = {
        "mfUndefined",          "mfFormBookHistory",        "mfFormBookProcHypertext", "mfFormBookPaintBook",
        "mfFormBookMark",       "mfFormCustomize",          "mfFormImage",             "mfFormLibrary",
        "mfFormLibraryHistory", "mfFormLibraryHypertext",   "mfFormSearch",            "mfFormSelectItem",
        "mfFormPassage",        "mfFormPassageNoteset",     "mfFormPassageSearchLower", "mfFormPassageSearchUpper"};
    return names.value(id);
}

bool IsInRectangle(const QWidget *control, float x, float y)
{
    if (!control)
        return false;
    // The point is in the coordinates of the control's parent, and both edges count: x 10 with
    // width 100 accepts 10 to 110.
    return x >= float(control->x()) && x <= float(control->x() + control->width()) && y >= float(control->y()) &&
           y <= float(control->y() + control->height());
}

TModalForm ActiveModalForm() { return gActive; }
TModalDialog *Form(TModalForm id) { return gForms[size_t(id) % ModalFormCount]; }

bool DialogKeyPress(QKeyEvent *event, QAbstractButton *okButton, QAbstractButton *exitButton)
{
    const int key = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ? 13
                    : event->key() == Qt::Key_Escape                               ? 27
                                                                                   : 0;
    // A key that pressed no button, for instance because it is disabled, leaves the event
    // unaccepted for the caller to pass on.
    if (!key || Common::FormKeyDown(okButton, exitButton, key, event->modifiers()) != 0)
        return false;
    event->accept();
    return true;
}

QString ButtonCaption(int line)
{
    const QString text = SysMessages::GetMessage(2).value(line);
    return text.isEmpty() ? QStringList{"OK", "Cancel", "Exit"}.value(line) : text;
}

void PlaceControls(QWidget *form, const FM::TRescaleTable &table, float &scaleWidth, float &scaleHeight)
{
    // A design size of zero would divide by zero below; the caller's scales then keep their
    // values.
    if (table.isEmpty() || table[0].Width <= 0 || table[0].Height <= 0)
        return;
    // A form of 840 x 1290 over the 420 x 645 design gives scales 2 and 2, so a button at 200, 10
    // sized 100 x 30 lands at 400, 20 sized 200 x 60. Positions are relative to each control's own
    // parent, and rows whose name is not found are skipped.
    scaleWidth = float(form->width()) / table[0].Width;
    scaleHeight = std::min(float(form->height()) / table[0].Height, 999.0f);
    for (qsizetype i = 1; i < table.size(); ++i) {
        const FM::TRescaleEntry &e = table[i];
        if (QWidget *control = form->findChild<QWidget *>(e.Name))
            control->setGeometry(qRound(e.X * scaleWidth), qRound(e.Y * scaleHeight), qRound(e.Width * scaleWidth),
                                 qRound(e.Height * scaleHeight));
    }
}

FM::TRescaleTable DialogTable(const char *formName, const char *basePanelName, const FM::TRescaleTable &rows,
                              bool withOK)
{
    // Button rows are relative to the action panel, which fills y 595 to 645. OK spans x 200 to
    // 300 and Exit 310 to 410.
    FM::TRescaleTable table = {{QLatin1String(formName), 0, 0, 420, 645}, {QLatin1String(basePanelName), 0, 0, 420, 645}};
    table += rows;
    table += {{"ActionPanel", 0, 595, 420, 50}, {"CmdExit", 310, 10, 100, 30}};
    if (withOK)
        table += {"CmdOK", 200, 10, 100, 30};
    return table;
}

QWidget *MakeActionPanel(QWidget *basePanel, QPushButton **ok, QPushButton *&exit)
{
    // A null ok should go with withOK false in DialogTable: an OK button without its row would
    // never be placed.
    auto *panel = MakeControl<QWidget>(basePanel, "ActionPanel");
    if (ok) {
        *ok = MakeControl<QPushButton>(panel, "CmdOK");
        (*ok)->setText(ButtonCaption(0));
    }
    exit = MakeControl<QPushButton>(panel, "CmdExit");
    exit->setText(ButtonCaption(2));
    return panel;
}

void RescaleDialog(QWidget *form, QWidget *basePanel, const FM::TRescaleTable &table, float &scaleWidth,
                   float &scaleHeight)
{
    basePanel->setGeometry(0, 0, form->width(), form->height());
    PlaceControls(form, table, scaleWidth, scaleHeight);
}

bool ResizeDialog(QWidget *form, TResizeInfo &resizeInfo, QWidget *basePanel, const FM::TRescaleTable &table,
                  float &scaleWidth, float &scaleHeight)
{
    // The form takes the main window's size first, so that the size check below sees the new one.
    FormCoverMainWindow(form);
    if (!FM::FMFormResize(form, resizeInfo))
        return false;
    RescaleDialog(form, basePanel, table, scaleWidth, scaleHeight);
    return true;
}

// A reference, so assigning to it changes the wait from the next PostMessage on.
int &PostInterval() { return gInterval; }

void Initialize()
{
    Global::TRoutine trace("Forms_Modal.Initialize");
    gFactories = {};
    RegisterForm(mfFormBookMark, [](TModalForm, QWidget *owner) { return new TFormBookMark(owner); });
    // Ids that share a class still get a widget each, because the slot and not the class decides
    // reuse.
    for (TModalForm id : {mfFormPassage, mfFormPassageNoteset, mfFormPassageSearchLower, mfFormPassageSearchUpper})
        RegisterForm(id, [](TModalForm, QWidget *owner) { return new TFormPassage(owner); });
    for (TModalForm id : {mfFormBookHistory, mfFormBookProcHypertext, mfFormBookPaintBook})
        RegisterForm(id, [](TModalForm, QWidget *owner) { return new TFormBook(owner); });
    for (TModalForm id : {mfFormLibrary, mfFormLibraryHistory, mfFormLibraryHypertext})
        RegisterForm(id, [](TModalForm, QWidget *owner) { return new TFormLibrary(owner); });
    RegisterForm(mfFormSelectItem, [](TModalForm, QWidget *owner) { return new TFormSelectItem(owner); });
    RegisterForm(mfFormImage, [](TModalForm, QWidget *owner) { return new TFormImage(owner); });
    RegisterForm(mfFormCustomize, [](TModalForm, QWidget *owner) { return new TFormCustomize(owner); });
    RegisterForm(mfFormSearch, [](TModalForm, QWidget *owner) { return new TFormSearch(owner); });
    // Entries are dropped before their forms are deleted, so a second Initialize starts with no
    // completion from the first.
    gOpen.clear();
    gPosted.clear();
    for (int id = 0; id < ModalFormCount; ++id)
        FreeModalForm(TModalForm(id));
    gActive = mfUndefined;
}

// Factories and gActive stay as they are; Initialize resets them.
void Finalize()
{
    // The main window owns the forms and frees them.
    for (auto &form : gForms)
        form = nullptr;
    gOpen.clear();
    gPosted.clear();
}

} // namespace Forms_Modal

namespace Common {

int FormKeyDown(QAbstractButton *okButton, QAbstractButton *exitButton, int key, Qt::KeyboardModifiers shift)
{
    // Other modifier bits are masked out, so Enter on the numeric keypad, which Qt marks with
    // KeypadModifier, still counts as unmodified.
    const Qt::KeyboardModifiers held = shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                                                Qt::MetaModifier);
    if (held != Qt::NoModifier)
        return key;
    QAbstractButton *button = key == 13 ? okButton : key == 27 ? exitButton : nullptr;
    if (!button || !button->isEnabled())
        return key;
    // click() runs the button's handler before it returns, so the dialog may already be hidden
    // when 0 is answered.
    button->click();
    return 0;
}

} // namespace Common
