#pragma once
// Scaling of dialog forms for the monitor. Forms are designed at 96 pixels
// per inch; SetFormScaling multiplies a form's size and position and each
// control's bounds and font by the factor F, and fits forms that hold lists,
// memos or tab pages to the area the main window leaves them. F itself is
// changed only for the length of one call (see core/FormScaling.h).
#include "core/WinSysMessages.h"

#include <QFont>
#include <QRect>
#include <QString>

#include <cstdint>

class QWidget;

namespace FormScaling {

// The names of forms never fitted to the window.
inline const QString NeverFittedForm = QStringLiteral("LanguageTranslationToolForm");

// What the scaler reads of one control before it changes any.
struct TComponentSize {
    QWidget *Control = nullptr;
    QString ClassName; // "TButton", ...; "Other" when the table does not know it
    bool HasBounds = false;
    QRect Bounds;      // relative to the control's parent
    bool HasFont = false;
    QFont Font;
    QString Caption;
};

// False (and ClassName "Other") for a widget outside the control table.
bool GetComponentSizeAndFont(QWidget *Control, TComponentSize &Size);
void SetComponentSizeAndFont(const TComponentSize &Size);
// The height a control is to be scaled from (the control's own).
int32_t GetComponentHeight(const QString &FormName, const QString &ComponentName, int32_t Height);

// True when the form holds a check list, list, memo or tab sheet and is not
// a form that is never fitted.
bool IsScaleForm(QWidget *Form);
// The factor for a form of Height x Width (already scaled): F unless the form
// is fitted to the window, else the factor that makes it fill the available
// area in one direction, but never more than MaximumFittedFactor (or F when
// F is larger): the lists of a fitted form get more room, its buttons do not
// become three times their size on a large screen. A maximised form and a
// form of no size keep F.
int32_t ScaleFactorForForm(QWidget *Form, int32_t Height, int32_t Width);
constexpr int32_t MaximumFittedFactor = 150;
// Scales one control with the current F; false for a class the table does
// not know (a named one is reported).
bool ScaleComponent(QWidget *Form, QWidget *Control);
// Scales the form and all its controls; F is back as it was afterwards.
void SetFormScaling(QWidget *Form);

// For a form whose own layout is kept (the note editor): when F is not 100,
// scales the form (unless it is "BasicEditor") and the controls whose names
// begin with NamePrefix; any other control whose font size changed on the
// way (through a parent's font) is put back and noted in the developer dump.
void ScaleComponentsForForm(QWidget *Form, const QString &NamePrefix);
// Scales the width of the page control's parent and every control on the
// page control, with the main window as the form.
void SetPageControlScaling(QWidget *PageControl);
// The developer's layout dump of a form to the start-up log (never for the
// main window).
void DumpForm(QWidget *Form);

// The work area of the monitor that holds the main window's centre (the
// primary before there is a main window; 1280 x 1024 when there is no screen).
WinSys::TWindow ScreenWorkArea();

} // namespace FormScaling
