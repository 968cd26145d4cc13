#pragma once
// The devotional picker TShowDevotionals (unit Devotionals): every daily
// devotional of the catalogue; OK opens today's reading, or the module's
// index when the user asks for it.
#include "core/Services.h"
#include "core/ui/VBUi.h"
#include "shell/ui/ShellUiHooks.h"

#include <QDate>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace Devotionals {

// The entry of Today in a devotional: the modules hold 366 days, so in a
// year without 29 February the days from 1 March on move up by one; a
// morning-and-evening devotional has two entries a day. Index: entry 0.
int DevotionalEntry(const QDate &Today, bool MorningEvening, bool Index);

} // namespace Devotionals

class TShowDevotionals : public VB::TVBDialog {
    Q_OBJECT

public:
    explicit TShowDevotionals(QWidget *parent = nullptr);

    // Opens the selected devotional at today's entry; nothing without a
    // selection. True when a window was asked for.
    bool CmdOkClick();
    void CmdHelpClick();

    QLabel *DevotionalListLabel = nullptr;
    QListWidget *DevotionalList = nullptr;
    QCheckBox *ShowDevotionalIndex = nullptr;
    QPushButton *CmdOk = nullptr, *CmdExit = nullptr, *CmdHelp = nullptr;
};
