#include "core/ui/FormScalingUi.h"

#include "core/FormScaling.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/MainForm.h"
#include "core/NeighbourServices.h"
#include "core/ui/CommonForms.h"
#include "core/ui/FormControls.h"

#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace FormScaling {

using FormControls::TControlClass;

namespace {

const char *const Caller = "FormScaling.SetFormScaling";

bool HasArea(const WinSys::TWindow &w) { return w.W > 0 && w.H > 0; }

// The factor that makes Size fit into Available; a size of nothing cannot
// be fitted and keeps F.
int32_t FitFactor(int32_t f, int32_t available, int32_t size)
{
    if (size <= 0 || available <= 0)
        return f;
    return std::min(f, int32_t(int64_t(available) * 100 / size));
}

void SetFactor(int32_t f) { KyvTypes::Opt.SetScalingFactor(std::max<int32_t>(1, f)); }

bool IsNotScaled(QWidget *form)
{
    return qobject_cast<QMdiSubWindow *>(form) || qobject_cast<QMdiSubWindow *>(form->parentWidget())
        || Services::TextWindowQueries.IsMdiChild(form) || Services::NotesQueries.IsBasicEditorForm(form);
}

// Menus, menu bars and Qt's own inner widgets are no components to report.
bool IsReportedWhenUnknown(const QWidget *w)
{
    const QString name = w->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && !qobject_cast<const QMenuBar *>(w)
        && !qobject_cast<const QMenu *>(w) && !qobject_cast<const QMdiSubWindow *>(w);
}

bool ScaleRead(QWidget *Form, const TComponentSize &old)
{
    TComponentSize size = old;
    if (size.HasBounds) {
        const QString formName = Form ? Form->objectName() : QString();
        const int32_t h = ScaleForMonitor(GetComponentHeight(formName, old.Control->objectName(), old.Bounds.height()));
        size.Bounds = QRect(ScaleForMonitor(old.Bounds.left()), ScaleForMonitor(old.Bounds.top()),
                            ScaleForMonitor(old.Bounds.width()), h);
    }
    if (size.HasFont && old.Font.pointSize() > 0) {
        size.Font.setPointSize(std::max(1, ScaleForMonitor(old.Font.pointSize())));
        if (FormControls::ClassOf(old.Control) != TControlClass::Panel)
            Common::AutoFontSize(Form, size.Font, size.Bounds.width(), size.Bounds.height(), size.Caption);
    }
    SetComponentSizeAndFont(size);
    return true;
}

} // namespace

bool GetComponentSizeAndFont(QWidget *Control, TComponentSize &Size)
{
    Size = TComponentSize{};
    Size.Control = Control;
    const TControlClass c = FormControls::ClassOf(Control);
    Size.ClassName = FormControls::ClassName(c);
    if (!Control || c == TControlClass::Other)
        return false;
    Size.HasBounds = true;
    Size.Bounds = Control->geometry();
    Size.HasFont = FormControls::HasFont(c);
    if (Size.HasFont)
        Size.Font = Control->font();
    Size.Caption = FormControls::Caption(Control);
    return true;
}

void SetComponentSizeAndFont(const TComponentSize &Size)
{
    if (!Size.Control)
        return;
    // A tab sheet's place is its page control's business.
    if (Size.HasBounds && FormControls::ClassOf(Size.Control) != TControlClass::TabSheet)
        Size.Control->setGeometry(Size.Bounds);
    if (Size.HasFont)
        Size.Control->setFont(Size.Font);
}

int32_t GetComponentHeight(const QString &, const QString &, int32_t Height) { return Height; }

bool IsScaleForm(QWidget *Form)
{
    if (!Form || Form->objectName() == NeverFittedForm)
        return false;
    for (QWidget *w : FormControls::Components(Form)) {
        switch (FormControls::ClassOf(w)) {
        case TControlClass::CheckListBox:
        case TControlClass::ListBox:
        case TControlClass::Memo:
        case TControlClass::TabSheet: return true;
        default: break;
        }
    }
    return false;
}

WinSys::TWindow ScreenWorkArea()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {0, 0, 1280, 1024};
    const QRect r = screen->availableGeometry();
    return {r.left(), r.top(), r.width(), r.height()};
}

int32_t ScaleFactorForForm(QWidget *Form, int32_t Height, int32_t Width)
{
    const int32_t f = KyvTypes::Opt.FScalingFactor;
    if (!IsScaleForm(Form))
        return f;
    // A maximised form already fills its screen: its controls take the plain
    // factor (a pixel count is no factor).
    if (Form->windowState() != Qt::WindowNoState)
        return f;
    if (Height <= 0 || Width <= 0)
        return f;
    WinSys::TWindow area;
    if (MdiForm && MdiForm->MdiLoaded)
        area = Services::TextWindowQueries.GetWindowSize(QString::fromLatin1(Caller));
    if (!HasArea(area))
        area = ScreenWorkArea();
    if (!HasArea(area))
        return f;
    return int32_t(std::min(int64_t(area.H) * 100 / Height, int64_t(area.W) * 100 / Width));
}

bool ScaleComponent(QWidget *Form, QWidget *Control)
{
    TComponentSize size;
    if (!GetComponentSizeAndFont(Control, size)) {
        if (Control && IsReportedWhenUnknown(Control))
            IOLib::SignalContinue(QStringLiteral("Unscaled Componet: ") + Control->objectName());
        return false;
    }
    return ScaleRead(Form, size);
}

void SetFormScaling(QWidget *Form)
{
    if (!Form || IsNotScaled(Form))
        return;
    TScalingFactorGuard guard;
    int32_t f = guard.Saved() > 0 ? guard.Saved() : 100;
    if (MdiForm && MdiForm->FormShowExitCompleted) {
        const WinSys::TWindow child = Services::TextWindowQueries.GetWindowChildSize(QString::fromLatin1(Caller));
        if (HasArea(child)) {
            f = FitFactor(f, child.H, Form->height());
            f = FitFactor(f, child.W, Form->width());
        }
    }
    SetFactor(f);
    SetFactor(ScaleFactorForForm(Form, ScaleForMonitor(Form->height()), ScaleForMonitor(Form->width())));

    // Every control is read before any is changed: a font set on a panel
    // would otherwise reach its children and be scaled a second time there.
    QList<TComponentSize> sizes;
    for (QWidget *w : FormControls::Components(Form)) {
        TComponentSize size;
        if (GetComponentSizeAndFont(w, size))
            sizes.append(size);
        else if (IsReportedWhenUnknown(w))
            IOLib::SignalContinue(QStringLiteral("Unscaled Componet: ") + w->objectName());
    }
    const QRect g = Form->geometry();
    Form->resize(ScaleForMonitor(g.width()), ScaleForMonitor(g.height()));
    Form->move(ScaleForMonitor(Form->x()), ScaleForMonitor(Form->y()));
    for (const TComponentSize &size : sizes)
        ScaleRead(Form, size);
    if (guard.Saved() != 100)
        Services::TextWindowQueries.CentreForm(Form);
}

} // namespace FormScaling
