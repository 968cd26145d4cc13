/*
 * Scales forms and their controls by the shared factor in KyvTypes::Opt, and writes a layout dump
 * of a form to the log. The work runs in two phases: ReadComponents records bounds, font and
 * caption of the controls, then ScaleRead computes new values from these records and writes them
 * to the widgets. SetFormScaling first adjusts the shared factor to the room available, under a
 * guard, because the later steps scale with whatever factor is set. ScaleComponentsForForm and
 * SetPageControlScaling take the factor as it stands.
 */
#include "core/ui/FormScalingUi.h"

#include "core/FormScaling.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/MainForm.h"
#include "core/NeighbourServices.h"
#include "core/WinSysLog.h"
#include "core/debug.h"
#include "core/ui/CommonForms.h"
#include "core/ui/FormControls.h"

#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStringList>
#include <QTableView>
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
    // Can lower the factor but not raise it: 600 available for a size of 800 turns 100 into 75,
    // while 1200 available gives 150 and leaves 100. The product is taken in 64 bits so that it
    // cannot overflow.
    return std::min(f, int32_t(int64_t(available) * 100 / size));
}

// FitFactor rounds down and can reach 0, as with 5 available for a size of 1000; the lower bound
// of 1 keeps the sizes from collapsing to nothing.
void SetFactor(int32_t f) { KyvTypes::Opt.SetScalingFactor(std::max<int32_t>(1, f)); }

bool IsNotScaled(QWidget *form)
{
    // A form without a parent is fine here, since qobject_cast of null gives null.
    return qobject_cast<QMdiSubWindow *>(form) || qobject_cast<QMdiSubWindow *>(form->parentWidget())
        || Services::TextWindowQueries.IsMdiChild(form) || Services::NotesQueries.IsBasicEditorForm(form);
}

// Menus, menu bars and Qt's own inner widgets are no components to report.
bool IsReportedWhenUnknown(const QWidget *w)
{
    // The report consists of the object name, so a widget without one is left out. The prefix
    // "qt_" is the one Qt gives to its inner widgets.
    const QString name = w->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && !qobject_cast<const QMenuBar *>(w)
        && !qobject_cast<const QMenu *>(w) && !qobject_cast<const QMdiSubWindow *>(w);
}

bool ScaleRead(QWidget *Form, const TComponentSize &old)
{
    // Everything is computed from the recorded values and not from the control, whose font may
    // have changed since through a parent. The bounds come first because the font is then fitted
    // to the scaled width and height.
    TComponentSize size = old;
    if (size.HasBounds) {
        const QString formName = Form ? Form->objectName() : QString();
        const int32_t h = ScaleForMonitor(GetComponentHeight(formName, old.Control->objectName(), old.Bounds.height()));
        size.Bounds = QRect(ScaleForMonitor(old.Bounds.left()), ScaleForMonitor(old.Bounds.top()),
                            ScaleForMonitor(old.Bounds.width()), h);
    }
    // A font set in pixels reports a point size of -1; it is written back as it was read.
    if (size.HasFont && old.Font.pointSize() > 0) {
        size.Font.setPointSize(std::max(1, ScaleForMonitor(old.Font.pointSize())));
        // A control its layout sizes has no size of its own: fitting its font
        // to nothing would shrink the text to a few pixels.
        if (FormControls::ClassOf(old.Control) != TControlClass::Panel && !size.Bounds.isEmpty())
            Common::AutoFontSize(Form, size.Font, size.Bounds.width(), size.Bounds.height(), size.Caption);
    }
    SetComponentSizeAndFont(size);
    return true;
}

// Every control is read before any is changed: a font set on a panel
// reaches its children, which would otherwise be scaled a second time.
QList<TComponentSize> ReadComponents(const QList<QWidget *> &controls, bool reportUnknown)
{
    // A widget outside the table gets no record, so the later writing leaves it alone.
    QList<TComponentSize> sizes;
    for (QWidget *w : controls) {
        TComponentSize size;
        if (GetComponentSizeAndFont(w, size))
            sizes.append(size);
        else if (reportUnknown && IsReportedWhenUnknown(w))
            IOLib::SignalContinue(QStringLiteral("Unscaled Componet: ") + w->objectName());
    }
    return sizes;
}

} // namespace

bool GetComponentSizeAndFont(QWidget *Control, TComponentSize &Size)
{
    // The record is cleared first, so a reused Size carries nothing over. After a false result it
    // still holds the control and the class name, but no bounds or font. A null control ends there
    // too, as class Other.
    Size = TComponentSize{};
    Size.Control = Control;
    const TControlClass c = FormControls::ClassOf(Control);
    Size.ClassName = FormControls::ClassName(c);
    // A grid of cells (the colour grids of the forms) scales as a drawn grid:
    // its bounds and the font of its cells.
    const bool grid = c == TControlClass::Other && qobject_cast<const QTableView *>(Control);
    if (grid)
        Size.ClassName = QStringLiteral("TDrawGrid");
    if (!Control || (c == TControlClass::Other && !grid))
        return false;
    Size.HasBounds = true;
    Size.Bounds = Control->geometry();
    Size.HasFont = grid || FormControls::HasFont(c);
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
    // The exclusion goes by object name. A rich edit, a tree or a combo box does not make a form a
    // fitted one.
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
    // Forms open over the main window: on the monitor that holds it.
    const QScreen *screen = nullptr;
    if (MdiForm)
        if (const QRect frame = MdiForm->FrameGeometry(); !frame.isEmpty())
            screen = QGuiApplication::screenAt(frame.center());
    // Also reached when the main window's centre lies on no screen.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {0, 0, 1280, 1024};
    // The available geometry leaves out task bars and panels, and on a second monitor its left and
    // top need not be 0.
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
    // Both are divisors below.
    if (Height <= 0 || Width <= 0)
        return f;
    WinSys::TWindow area;
    // Until the main window has loaded, or when the query returns no area, the work area of the
    // screen is used.
    if (MdiForm && MdiForm->MdiLoaded)
        area = Services::TextWindowQueries.GetWindowSize(QString::fromLatin1(Caller));
    if (!HasArea(area))
        area = ScreenWorkArea();
    if (!HasArea(area))
        return f;
    // The tighter direction decides. With F = 100 and an area 1000 high and 1600 wide, a form 500
    // high and 400 wide gives 200 and 400; the smaller is 200, and the limit cuts it to 150. A
    // form 1250 high gives 80, so the result can also lie below F. An F of 175 raises the limit to
    // 175.
    const int64_t fill = std::min(int64_t(area.H) * 100 / Height, int64_t(area.W) * 100 / Width);
    return int32_t(std::min<int64_t>(fill, std::max(f, MaximumFittedFactor)));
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
    // A stored factor of 0 or less counts as 100.
    int32_t f = guard.Saved() > 0 ? guard.Saved() : 100;
    if (MdiForm && MdiForm->FormShowExitCompleted) {
        const WinSys::TWindow child = Services::TextWindowQueries.GetWindowChildSize(QString::fromLatin1(Caller));
        if (HasArea(child)) {
            // Two calls in a row keep the smaller result. With f = 100, a height of 800 in 600
            // gives 75; a width of 1000 in 900 would allow 90, so 75 stays.
            f = FitFactor(f, child.H, Form->height());
            f = FitFactor(f, child.W, Form->width());
        }
    }
    // Has to be set before the next line, whose arguments are scaled with it and whose callee
    // starts from it.
    SetFactor(f);
    SetFactor(ScaleFactorForForm(Form, ScaleForMonitor(Form->height()), ScaleForMonitor(Form->width())));

    // Read before the form is resized, because a layout may move the controls as soon as the form
    // changes size.
    const QList<TComponentSize> sizes = ReadComponents(FormControls::Components(Form), true);
    const QRect g = Form->geometry();
    Form->resize(ScaleForMonitor(g.width()), ScaleForMonitor(g.height()));
    Form->move(ScaleForMonitor(Form->x()), ScaleForMonitor(Form->y()));
    for (const TComponentSize &size : sizes)
        ScaleRead(Form, size);
    // The factor from before the call decides, not the fitted one: at 100 the form stays at the
    // position set above, even if fitting changed its size.
    if (guard.Saved() != 100)
        Services::TextWindowQueries.CentreForm(Form);
}

void ScaleComponentsForForm(QWidget *Form, const QString &NamePrefix)
{
    if (!Form || KyvTypes::Opt.FScalingFactor == 100)
        return;
    if (Form->objectName() != QLatin1String("BasicEditor")) {
        Form->resize(ScaleForMonitor(Form->width()), ScaleForMonitor(Form->height()));
        Services::TextWindowQueries.CentreForm(Form);
    }
    struct TOldValue {
        QWidget *Control;
        bool ScaleFlg;
        int FontSize;
    };
    QList<TOldValue> old;
    QList<QWidget *> named;
    // The font sizes of all controls are noted before the first change, since a font set on a
    // named panel also reaches children without the prefix.
    for (QWidget *w : FormControls::Components(Form)) {
        const bool scaled = w->objectName().startsWith(NamePrefix);
        old.append({w, scaled, w->font().pointSize()});
        if (scaled)
            named.append(w);
    }
    // A named control inside a named panel takes the panel's new font: it is
    // scaled from the size it had before, never twice.
    for (const TComponentSize &size : ReadComponents(named, true))
        ScaleRead(Form, size);
    for (const TOldValue &v : old) {
        // If a named panel goes from 10 to 15 points, a label inside it without the prefix may now
        // show 15 and is set back to 10. Controls with the prefix keep their new size, and a font
        // that had no point size has nothing to return to.
        const int now = v.Control->font().pointSize();
        if (v.ScaleFlg || now == v.FontSize || v.FontSize <= 0)
            continue;
        debug::DumpFormMsg(QStringLiteral("Size Changed (2) Name ") + v.Control->objectName() +
                           QString::number(v.FontSize) + QStringLiteral(" to ") + QString::number(now));
        // Only the size is put back; the copy keeps the other attributes of the current font.
        QFont f = v.Control->font();
        f.setPointSize(v.FontSize);
        v.Control->setFont(f);
    }
}

void SetPageControlScaling(QWidget *PageControl)
{
    if (!PageControl)
        return;
    // Only the width grows; the parent keeps its height.
    if (QWidget *parent = PageControl->parentWidget())
        parent->resize(ScaleForMonitor(parent->width()), parent->height());
    QWidget *mainWindow = MdiForm ? qobject_cast<QWidget *>(MdiForm->WindowObject()) : nullptr;
    // The list is complete before the loop writes its first control. The page control itself is
    // not in it, so its own bounds and font are not set here.
    for (const TComponentSize &size : ReadComponents(FormControls::Components(PageControl), false))
        ScaleRead(mainWindow, size);
}

namespace {

QString DumpLine(const QString &head, const QRect &r, int fontSize)
{
    return head + QStringLiteral("Height ") + QString::number(r.height()) + QStringLiteral(" Left ") +
           QString::number(r.left()) + QStringLiteral(" Top ") + QString::number(r.top()) + QStringLiteral(" Width ") +
           QString::number(r.width()) + QStringLiteral(" Font Size ") + QString::number(fontSize);
}

// The marks of a control that does not fit its form.
QString OutsideMarks(const QRect &r, const QRect &form)
{
    QString marks;
    if (r.height() > form.height())
        marks += QStringLiteral(" *Height");
    if (r.left() > form.width())
        marks += QStringLiteral(" *Left");
    if (r.top() > form.top() + form.height())
        marks += QStringLiteral(" *Top");
    if (r.width() > form.width())
        marks += QStringLiteral(" *Width");
    // In a form 400 wide, a control at left 350 with width 100 ends at 450 and gets this mark,
    // though neither number alone is too large. An exact fit gets none.
    if (r.left() + r.width() > form.width())
        marks += QStringLiteral(" *Left + Width");
    if (r.top() + r.height() > form.height())
        marks += QStringLiteral(" *Top + Height");
    return marks;
}

} // namespace

void DumpForm(QWidget *Form)
{
    if (!Form || (MdiForm && MdiForm->WindowObject() == Form))
        return;
    const WinSys::TWindow area = ScreenWorkArea();
    const QRect form = Form->geometry();
    WinSys::StartupLog(QString());
    WinSys::StartupLog(QStringLiteral("Screen Width ") + QString::number(area.W) + QStringLiteral(" Height ") +
                       QString::number(area.H) + QStringLiteral(" Scaling Factor: ") +
                       QString::number(KyvTypes::Opt.FScalingFactor));
    WinSys::StartupLog(DumpLine(QStringLiteral("TForm ") + Form->objectName() + QLatin1Char(' '), form,
                                Form->font().pointSize()) +
                       QStringLiteral(" Standard Menu Size ") +
                       QString::number(KyvTypes::Opt.GetStandardMenuFontSize()));
    WinSys::StartupLog(QStringLiteral("Form Caption <") + Form->windowTitle() + QLatin1Char('>'));
    QStringList lines;
    for (QWidget *w : FormControls::Components(Form)) {
        // A menu bar is an unknown class to the table and would otherwise add a line of -1 values.
        if (qobject_cast<QMenuBar *>(w) || qobject_cast<QMenu *>(w))
            continue;
        const TControlClass c = FormControls::ClassOf(w);
        const QRect r = w->geometry();
        QString line;
        // Such a line carries neither class nor name, just -1 for each value. A table view lands
        // here as well, although the scaler handles it as a grid.
        if (c == TControlClass::Other)
            line = DumpLine(QString(), QRect(-1, -1, -1, -1), -1);
        else
            line = DumpLine(FormControls::ClassName(c) + QLatin1Char(' ') + w->objectName() + QLatin1Char(' '), r,
                            FormControls::HasFont(c) && c != TControlClass::GroupBox && c != TControlClass::Panel
                                    && c != TControlClass::PageControl && c != TControlClass::TabControl
                                ? w->font().pointSize()
                                : -1);
        lines.append(line + (c == TControlClass::Other ? QString() : OutsideMarks(r, form)));
    }
    // The lines are gathered first because sorting gives up the component order: they end up
    // grouped by class and then by name. Lines of unknown widgets begin with "Height" and so come
    // before the class names, which begin with "T".
    lines.sort();
    for (const QString &line : lines)
        WinSys::StartupLog(line);
    WinSys::StartupLog(QString());
}

} // namespace FormScaling
