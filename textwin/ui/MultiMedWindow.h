#pragma once
// The media player window: plays a video or a sound note in a small window of
// its own, with the player's buttons. At most one is open; opening another
// file closes it first. It closes at the end of play unless the user took
// control with a button, by the Stop button, by Esc, or when the file cannot
// be played (after a box naming the file).
#include "textwin/AudioPlayer.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class QToolButton;
class QWidget;

class TMultiMedia : public QDialog {
    Q_OBJECT
public:
    TMultiMedia(const QString &fileName, bool videoMode, QWidget *owner);
    ~TMultiMedia() override;

    enum TButton { btPlay, btPause, btStop, btNext, btPrev, btStep, btBack, btCount };
    QToolButton *Button(TButton button) const { return buttons_[button]; }
    QWidget *VideoScreen = nullptr;   // null for a sound
    bool UserControl = false;
    TAudioPlayer &Player() { return *player_; }

    // Opens the file and plays it; false (after the box) when that fails.
    bool FormShowRtn();
    // The window's own size: the player's row under the video screen, or
    // the row alone for a sound.
    void FormLayout();
    void MediaPlayerClick(TButton button);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Restored from the minimised state, the window comes back laid out
    // afresh and in its normal state, never maximised.
    void changeEvent(QEvent *event) override;

private:
    void mediaPlayerNotify();
    QString fileName_;
    bool videoMode_ = false;
    std::unique_ptr<TAudioPlayer> player_;
    QToolButton *buttons_[btCount] = {};
};

namespace MultiMedWindow {

// The open window, null when none.
TMultiMedia *MultiMediaInstance();
// Opens FileName (Caption empty: the file name is the caption) after closing
// any open window. The window is modal to the application but the call does
// not wait for it.
void MultiMediaFormInit(const QString &fileName, const QString &caption);
// Closes the open window and waits until it is gone.
void MultiMediaClose();
// The media hooks of the text windows' queries.
void InstallServices();

} // namespace MultiMedWindow
