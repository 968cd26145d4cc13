#include "core/ui/PageControlForm.h"

#include <QKeyEvent>
#include <QTabWidget>

TPageControlForm::TPageControlForm(QWidget *parent) : VB::TVBDialog(parent) {}

TPageControlForm::~TPageControlForm() = default;

void TPageControlForm::PageControlFormInitial(QTabWidget *PageControl)
{
    PageControlTabs = PageControl;
    for (QWidget *w : ProcessTabByUser)
        if (w)
            w->installEventFilter(this);
}

bool TPageControlForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && PageControlTabs && watched->isWidgetType()
        && ProcessTabByUser.contains(static_cast<QWidget *>(watched))) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Shift and the other modifiers are not looked at: Shift+Tab arrives
        // as Backtab and cycles forward too.
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            int next = PageControlTabs->currentIndex() + 1;
            if (next >= ProcessTabByUser.size() || next >= PageControlTabs->count())
                next = 0;
            // QTabWidget announces the change itself when the page changes.
            PageControlTabs->setCurrentIndex(next);
            return true;
        }
    }
    return VB::TVBDialog::eventFilter(watched, event);
}
