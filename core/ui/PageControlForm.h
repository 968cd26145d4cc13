#pragma once
// A form whose pages are cycled with the Tab key (TPageControlForm): Tab in
// one of the controls the derived form lists, one per page, shows the next
// page (after the last listed page, the first) instead of moving the focus.
#include "core/ui/VBUi.h"

#include <QList>

class QTabWidget;

class TPageControlForm : public VB::TVBDialog {
    Q_OBJECT

public:
    explicit TPageControlForm(QWidget *parent = nullptr);
    ~TPageControlForm() override;

    // Stores the page control and watches the keys of every control in
    // ProcessTabByUser (filled by the derived form first).
    void PageControlFormInitial(QTabWidget *PageControl);

    QTabWidget *PageControlTabs = nullptr;
    QList<QWidget *> ProcessTabByUser;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
