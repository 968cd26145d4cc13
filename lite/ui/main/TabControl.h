#pragma once
// The reader's tab row: tab items side by side, one selected. Released items
// are hidden and kept at the end of the row for reuse, so the visible items
// are always the first ones. While the control is disabled the program is
// changing it and no change event runs.
#include "lite/ui/text/Paint.h"

#include <QList>
#include <QToolButton>
#include <QWidget>

#include <functional>

// One tab item: its tag is the painter that shows it.
class TSubTab : public QToolButton, public TTabItem {
public:
    explicit TSubTab(QWidget *parent);
    Qt::Alignment TextAlign = Qt::AlignCenter;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class TTabControl : public QWidget {
public:
    explicit TTabControl(QWidget *parent = nullptr);

    QList<TSubTab *> Tabs; // visible ones first
    float TabHeight = 30;
    // The selected item; -1 for none.
    int TabIndex() const { return tabIndex_; }
    void SetTabIndex(int index);
    TSubTab *Selected() const;
    // The user picked another item (only while the control is enabled).
    std::function<void()> OnChange;
    // Places the visible items side by side at their widths.
    void LayoutTabs();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int tabIndex_ = -1;
};

namespace FM {

// A visible item: the first hidden one reused, else a new one of width 50 and font size 12.
TSubTab *FMTabItemCreate(TTabControl *control);
// Hides the item and keeps it at the end of the row for reuse.
void FMTabItemHide(TSubTab *tab);
int FMTabControlTabCount(const TTabControl *control);
// Sizes every visible item of the row to its text (FMTabWidthFor) and places them.
void FMTabWidths(TTabControl *control);
// A new height of the row's items after the window was rescaled.
void OnTabResize(TTabControl *control, float tabHeight);

} // namespace FM
