/*
 * Makes the window's seven timers and deletes them with it, and holds the program-wide window
 * pointer, which the constructor leaves alone.
 */
#include "core/MainForm.h"

#include <QTimer>

TMainForm *MdiForm = nullptr;

namespace {

QTimer *MakeTimer(int interval)
{
    // No parent is given, so the destructor has to delete it.
    auto *timer = new QTimer;
    timer->setInterval(interval);
    return timer;
}

} // namespace

TMainForm::TMainForm()
    : CloseTimer(MakeTimer(1000)), FloatTimer(MakeTimer(1000)), FloatTimerDelay(MakeTimer(1000)),
      BringToFrontTimer(MakeTimer(1000)), BringToFrontChildTimer(MakeTimer(100)), DeskTopTimer(MakeTimer(120000)),
      SaveDesktopTimer(MakeTimer(300000))
{
}

TMainForm::~TMainForm()
{
    // Another window may be registered by now; its pointer must stay.
    if (MdiForm == this)
        MdiForm = nullptr;
    for (QTimer *timer : {CloseTimer, FloatTimer, FloatTimerDelay, BringToFrontTimer, BringToFrontChildTimer,
                          DeskTopTimer, SaveDesktopTimer})
        delete timer;
}

bool TMainForm::SyncScrollingDisable()
{
    const bool was = SyncScrollingFlg;
    SyncScrollingFlg = false;
    return was;
}

void TMainForm::DesktopEndUpdate()
{
    // An unmatched end stops at 0; at -1 the next begin would not count as an update.
    if (DesktopUpdateCount > 0)
        --DesktopUpdateCount;
}
