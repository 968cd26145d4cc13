/*
 * Draws tab bars in the program's own colours and holds the small shared routines for sizing
 * controls, switching pages and raising forms. Colours and font sizes come from KyvTypes::Opt
 * whenever a routine runs, so nothing is cached here. TabControlRefresh attaches an event filter
 * to a bar once; from then on a paint event of that bar ends in TabControlDrawTabRtn instead of
 * Qt's own drawing. The filter, found again by its object name, is the only mark that a bar has
 * been set up.
 */
#include "core/ui/CommonControls.h"

#include "core/Colours.h"
#include "core/IOLibSignal.h"
#include "core/MDialog.h"
#include "core/MainForm.h"
#include "core/VB.h"
#include "core/ui/CommonForms.h"
#include "core/ui/MultiSelect.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaMethod>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>

namespace Common {

namespace {

// Paints a tab bar's tabs itself, every tab through TabControlDrawTabRtn,
// the current one as active.
class TTabOwnerDraw : public QObject {
public:
    using QObject::QObject;

    // Returning true ends the paint event here, so Qt's own tabs are not drawn over these; other
    // events go on to the bar.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *bar = qobject_cast<QTabBar *>(watched);
        if (!bar || event->type() != QEvent::Paint)
            return false;
        QPainter painter(bar);
        // Covers the space beside the tabs, which the loop does not paint.
        painter.fillRect(bar->rect(), bar->palette().window());
        for (int i = 0; i < bar->count(); ++i)
            TabControlDrawTabRtn(painter, bar, i, bar->tabRect(i), i == bar->currentIndex());
        return true;
    }
};

const char *const OwnerDrawName = "TabControlOwnerDraw";

// A repeated call finds the named child and adds no second filter. The bar is the filter's parent
// and deletes it along with itself.
void EnsureOwnerDraw(QTabBar *bar)
{
    if (bar->findChild<QObject *>(QLatin1String(OwnerDrawName), Qt::FindDirectChildrenOnly))
        return;
    auto *filter = new TTabOwnerDraw(bar);
    filter->setObjectName(QLatin1String(OwnerDrawName));
    bar->installEventFilter(filter);
}

// The class library's check for a connected change handler is protected;
// a member pointer taken through a derived class reaches it for any object.
struct TSignalPeek : QObject {
    static bool Connected(const QObject *object, const QMetaMethod &signal)
    {
        return (object->*(&TSignalPeek::isSignalConnected))(signal);
    }
};

QFont MenuFont(const QFont &base)
{
    QFont font = base;
    SetStandardFont(true, font, KyvTypes::Opt.GetStandardMenuFontSize());
    return font;
}

} // namespace

// The lowest byte is red: 0x00FF8000 gives red 0, green 128, blue 255. Bits above the 24th are
// dropped.
QColor ToQColor(TColor Colour)
{
    return QColor(int(Colour & 0xFF), int((Colour >> 8) & 0xFF), int((Colour >> 16) & 0xFF));
}

void TabControlDrawTabRtn(QPainter &Painter, QTabBar *TabControl, int Index, const QRect &Rect, bool Active)
{
    if (!TabControl || Index < 0 || Index >= TabControl->count())
        return;
    const TColor back = Active ? KyvTypes::Opt.HighlightColor[wcTab] : KyvTypes::Opt.BackColor[wcTab];
    // One painter serves all tabs of a bar, so pen and font changes must not leak into the next
    // tab.
    Painter.save();
    Painter.fillRect(Rect, ToQColor(back));
    Painter.setPen(ToQColor(Colours::VisibleContrast(back, KyvTypes::Opt.TextColor[wcTab])));
    Painter.setFont(TabControl->font());
    const QFontMetrics metrics(TabControl->font());
    // drawText takes the baseline, not the top, hence the ascent: with Rect.top() 0 and ascent 12
    // the baseline is at 17.
    Painter.drawText(Rect.left() + 2, Rect.top() + 5 + metrics.ascent(), TabControl->tabText(Index));
    Painter.restore();
}

void TabControlRefresh(QTabBar *TabControl)
{
    if (!TabControl)
        return;
    EnsureOwnerDraw(TabControl);
    // Only schedules a paint. Since the colours are read while painting, calling this after an
    // option change shows the new ones.
    TabControl->update();
}

int TextHeightForControl()
{
    const QFontMetrics metrics(MenuFont(QFont()));
    // Integer arithmetic rounds down: a height of 16 gives 20, 15 gives 18.
    return metrics.boundingRect(QStringLiteral("Ag")).height() * 125 / 100;
}

void SetFontSizeNumber(QToolButton *SpeedButton, int N)
{
    if (!SpeedButton)
        return;
    QFont font = SpeedButton->font();
    // Qt needs a point size above zero, hence the lower bound: width 24 gives 12, width 60 gives
    // 16, width 1 gives 1.
    font.setPointSize(std::max(1, std::min(SpeedButton->width() / 2, 16)));
    SpeedButton->setFont(font);
    SpeedButton->setText(QString::number(N));
}

void SetEditBoxDefaults(QLineEdit *Edit)
{
    if (!Edit)
        return;
    const QFont font = MenuFont(Edit->font());
    Edit->setFont(font);
    QPalette palette = Edit->palette();
    palette.setColor(QPalette::Base, ToQColor(KyvTypes::Opt.BackColor[wcEditorWindow]));
    Edit->setPalette(palette);
    // A font height of 18 needs 25 pixels; a box that is already that high keeps its height.
    const int needed = std::abs(QFontMetrics(font).height()) + 7;
    if (Edit->height() < needed)
        Edit->setFixedHeight(needed);
}

bool NextTabPage(QTabWidget *PageControl, int Key, Qt::KeyboardModifiers Shift)
{
    if (!PageControl || PageControl->count() == 0)
        return false;
    // Drops modifiers such as the keypad flag, which would spoil the exact comparisons below. Alt
    // and Meta stay in, so Ctrl+Alt+Tab is not taken as a page key.
    const Qt::KeyboardModifiers held = Shift & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    int step = 0;
    if (Key == Qt::Key_Tab && held == Qt::ControlModifier)
        step = 1;
    // Qt reports Shift+Tab as its own key.
    else if ((Key == Qt::Key_Tab || Key == Qt::Key_Backtab) && held == (Qt::ControlModifier | Qt::ShiftModifier))
        step = -1;
    if (step == 0)
        return false;
    const int count = PageControl->count();
    // Adding count keeps the left side of % from going negative: of 4 pages, stepping back from 0
    // gives (0 - 1 + 4) % 4 = 3.
    PageControl->setCurrentIndex((PageControl->currentIndex() + step + count) % count);
    return true;
}

void SetActivePageForPageControl(QTabWidget *PageControl, QWidget *Sheet)
{
    // A Sheet that is already active leaves here, with neither a report nor a change signal.
    if (!PageControl || !Sheet || PageControl->currentWidget() == Sheet)
        return;
    if (!TSignalPeek::Connected(PageControl, QMetaMethod::fromSignal(&QTabWidget::currentChanged)))
        IOLib::SignalContinue(QStringLiteral("Common.SetActivePageOnPageControl Unassigned OnChange event for ")
                              + PageControl->objectName());
    PageControl->setCurrentWidget(Sheet);
}

void DoCheckList(QListWidget *CheckListBox, Msgs::TMessageId SelectType, bool MultiSelect, QWidget *Owner)
{
    DoMultiSelect(CheckListBox, SelectType, MultiSelect, Owner);
}

void FormBringToFront(QWidget *Form)
{
    if (!Form)
        return;
    if (MdiForm && (MDialog::IsMessageDialogActive() || (MdiForm->FormShowExitCompleted && !VB::IsBringToFront())))
        return;
    // raise changes only the stacking order; activateWindow is what asks for the keyboard focus.
    Form->raise();
    Form->activateWindow();
}

} // namespace Common
