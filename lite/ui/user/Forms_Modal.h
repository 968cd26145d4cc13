#pragma once
// The reader's dialogs: one reusable form per dialog id, made on first
// request, shown without blocking over the main window's whole client area.
// When a dialog ends with OK, the completion its opener gave runs on the
// next tick of the main window's WndProcTimer, after the dialog is hidden,
// so that it may open another dialog or repaint without re-entering the
// dialog's own handler.
//
// Completions are kept on a stack, one per showing dialog: a dialog opened
// inside another (the search dialog's passage picker) leaves the outer
// dialog's completion in place, so the outer OK still runs its own.
#include "lite/ui/main/FM.h"

#include <QString>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QKeyEvent;
class QPushButton;
class QTimer;

enum TModalForm : quint8 {
    mfUndefined, mfFormBookHistory, mfFormBookProcHypertext, mfFormBookPaintBook, mfFormBookMark, mfFormCustomize,
    mfFormImage, mfFormLibrary, mfFormLibraryHistory, mfFormLibraryHypertext, mfFormSearch, mfFormSelectItem,
    mfFormPassage, mfFormPassageNoteset, mfFormPassageSearchLower, mfFormPassageSearchUpper
};
constexpr int ModalFormCount = 16;

// What every dialog form is: a widget that lays itself out again for the
// present main-window size.
class TModalDialog : public QWidget {
public:
    explicit TModalDialog(QWidget *parent) : QWidget(parent) {}
    // The resize handler called without a sender when a reused dialog is asked for.
    virtual void FormResize() {}
};

namespace Forms_Modal {

using TModalCallback = std::function<void()>;
// Makes the dialog of an id; the reader's dialogs register here as they are built.
using TFormFactory = std::function<TModalDialog *(TModalForm id, QWidget *owner)>;
void RegisterForm(TModalForm id, TFormFactory factory);

// The dialog of Id, made on first request; none when it is showing (logged "in use").
TModalDialog *CreateModalForm(TModalForm id);
// True when Form exists and is hidden, that is, free to be shown.
bool IsFormInUse(const QWidget *form);
void ShowModalForm(TModalForm id, QWidget *form);
void ShowModalForm(TModalForm id, QWidget *form, TModalCallback callBack);
void DestroyModalForm(TModalForm id);
// Result 1 (OK) posts the dialog's completion; any other result drops it.
void DestroyModalForm(TModalForm id, int result);
void PostMessage(TModalForm id);
void SetTimerInterval(QTimer *timer, int interval);
// The WndProcTimer tick: stops the timer and runs the posted completions once.
void WinProcProcess();
bool IsCallBack();
void FormShow(QWidget *form);
void FormHide(QWidget *form);
void FormCoverMainWindow(QWidget *form);
void FreeModalForm(TModalForm id);
QString ToStringFormModal(int id);
bool IsInRectangle(const QWidget *control, float x, float y);
TModalForm ActiveModalForm();
// The form in the slot of Id, made or not, showing or not (none before it is made).
TModalDialog *Form(TModalForm id);
// A control of a dialog, named as its rescale table names it.
template <typename T>
T *MakeControl(QWidget *parent, const char *name)
{
    auto *control = new T(parent);
    control->setObjectName(QLatin1String(name));
    return control;
}
// A dialog's key event: Enter and Escape through Common::FormKeyDown; true when used.
bool DialogKeyPress(QKeyEvent *event, QAbstractButton *okButton, QAbstractButton *exitButton);
// The caption of a dialog button: line 0 (OK), 1 (Cancel) or 2 (Exit) of "_ControlButtons".
QString ButtonCaption(int line);
// Places every named control of the table at its design geometry scaled to
// the form's present size (row 0 is the form at its design size); answers
// the two scales.
void PlaceControls(QWidget *form, const FM::TRescaleTable &table, float &scaleWidth, float &scaleHeight);
// A dialog's design table (420 x 645): the form and its base panel, the
// dialog's own rows, then the action panel at the bottom with its Exit
// button and, WithOK, its OK button left of it.
FM::TRescaleTable DialogTable(const char *formName, const char *basePanelName, const FM::TRescaleTable &rows,
                              bool withOK);
// That action panel in BasePanel, its buttons captioned from "_ControlButtons";
// the OK button is made only when Ok is given.
QWidget *MakeActionPanel(QWidget *basePanel, QPushButton **ok, QPushButton *&exit);
// A dialog laid out from its design table: its base panel over the whole
// form, every other control placed by PlaceControls.
void RescaleDialog(QWidget *form, QWidget *basePanel, const FM::TRescaleTable &table, float &scaleWidth,
                   float &scaleHeight);
// A dialog's resize: it covers the main window again and, when its size
// changed, is laid out again; true then.
bool ResizeDialog(QWidget *form, TResizeInfo &resizeInfo, QWidget *basePanel, const FM::TRescaleTable &table,
                  float &scaleWidth, float &scaleHeight);
// The interval the completion waits (10 ms; tests may change it).
int &PostInterval();

void Initialize();
void Finalize();

} // namespace Forms_Modal

namespace Common {

// Enter presses OK and Escape presses Exit when no modifier is held and the
// button exists and is enabled; the key is then used up (0).
int FormKeyDown(QAbstractButton *okButton, QAbstractButton *exitButton, int key, Qt::KeyboardModifiers shift);

} // namespace Common
