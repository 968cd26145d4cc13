/*
 * Draws and manages a row of tab items in which the hidden ones serve as spares. Visible items
 * stand ahead of hidden ones in Tabs, so the visible count is also the position of the first
 * spare. A click goes through SetTabIndex, which brings the checked buttons in line with the
 * stored index, and then to OnChange. LayoutTabs uses the widths the items already have, so
 * FMTabWidths sizes them before it places them.
 */
#include "lite/ui/main/TabControl.h"

#include "lite/ui/main/FM.h"

#include <QPainter>
#include <QStyleOptionToolButton>

TSubTab::TSubTab(QWidget *parent) : QToolButton(parent)
{
    setCheckable(true);
    setAutoRaise(false);
    QFont f = font();
    f.setPixelSize(12);
    setFont(f);
}

void TSubTab::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // One pixel less each way, because drawRect puts its right and bottom lines just outside the
    // rectangle's size.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(r, isChecked() ? palette().highlight() : palette().button());
    painter.setPen(palette().mid().color());
    painter.drawRect(r);
    painter.setPen(isChecked() ? palette().highlightedText().color() : palette().buttonText().color());
    painter.setFont(font());
    painter.drawText(r.adjusted(3, 0, -3, 0), int(TextAlign | Qt::AlignVCenter), text());
}

TTabControl::TTabControl(QWidget *parent) : QWidget(parent) {}

void TTabControl::SetTabIndex(int index)
{
    // With three visible items 0 to 2 are valid; 3 would be a hidden spare and clears the
    // selection instead.
    if (index < -1 || index >= FM::FMTabControlTabCount(this))
        index = -1;
    tabIndex_ = index;
    for (int i = 0; i < Tabs.size(); ++i)
        Tabs[i]->setChecked(i == index);
}

TSubTab *TTabControl::Selected() const { return tabIndex_ >= 0 && tabIndex_ < Tabs.size() ? Tabs[tabIndex_] : nullptr; }

void TTabControl::LayoutTabs()
{
    int x = 0;
    for (TSubTab *tab : Tabs) {
        if (tab->isHidden())
            continue;
        tab->setGeometry(x, 0, tab->width(), qRound(TabHeight));
        x += tab->width();
    }
}

void TTabControl::resizeEvent(QResizeEvent *) { LayoutTabs(); }

namespace FM {

TSubTab *FMTabItemCreate(TTabControl *control)
{
    const int visible = FMTabControlTabCount(control);
    TSubTab *tab = nullptr;
    if (visible < control->Tabs.size()) {
        tab = control->Tabs[visible];
    } else {
        tab = new TSubTab(control);
        tab->resize(50, qRound(control->TabHeight));
        QObject::connect(tab, &QToolButton::clicked, control, [control, tab] {
            // Looked up at each click, since hiding items changes positions in the row.
            const int index = int(control->Tabs.indexOf(tab));
            if (!control->isEnabled()) {
                // The click has already toggled the button, so setting the stored index again puts
                // the checks back.
                control->SetTabIndex(control->TabIndex());
                return;
            }
            control->SetTabIndex(index);
            if (control->OnChange)
                control->OnChange();
        });
        control->Tabs.append(tab);
    }
    tab->show();
    control->LayoutTabs();
    return tab;
}

void FMTabItemHide(TSubTab *tab)
{
    auto *control = static_cast<TTabControl *>(tab->parentWidget());
    tab->hide();
    tab->setText(QString());
    tab->Tag = nullptr;
    control->Tabs.removeAll(tab);
    control->Tabs.append(tab);
    // Hiding the last of three items while index 2 is selected leaves two, so the selection moves
    // to 1; hiding the only item gives -1, no selection.
    if (control->TabIndex() >= FMTabControlTabCount(control))
        control->SetTabIndex(FMTabControlTabCount(control) - 1);
    control->LayoutTabs();
}

int FMTabControlTabCount(const TTabControl *control)
{
    // isHidden, unlike isVisible, does not depend on the row itself being on screen.
    int n = 0;
    for (const TSubTab *tab : control->Tabs)
        if (!tab->isHidden())
            ++n;
    return n;
}

void FMTabWidths(TTabControl *control)
{
    // A row that has no width yet is measured as if it were 450 wide.
    const float usable = float(control->width() > 0 ? control->width() : 450);
    for (TSubTab *tab : control->Tabs) {
        if (tab->isHidden())
            continue;
        const TTabWidth w = FMTabWidthFor(tab->font(), tab->text(), usable);
        tab->resize(qRound(w.Width), qRound(control->TabHeight));
        if (w.LeftAligned)
            tab->TextAlign = Qt::AlignLeft;
    }
    control->LayoutTabs();
}

void OnTabResize(TTabControl *control, float tabHeight)
{
    control->TabHeight = tabHeight;
    for (TSubTab *tab : control->Tabs)
        tab->resize(tab->width(), qRound(tabHeight));
    control->LayoutTabs();
}

} // namespace FM
