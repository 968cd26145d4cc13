/*
 * Plays local files through a QMediaPlayer and turns its signals into calls that return when the
 * work is done. Open and Play each wait in a local event loop, ended by the player's signals or a
 * time limit, while Start and Pause return without waiting. Open must come first, since Play and
 * Start refuse to run without a source. Open and Play leave their failure text in error_ for
 * ErrorText.
 */
#include "textwin/media/QtMediaPlayer.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

TMediaAudioPlayer::TMediaAudioPlayer() = default;

TMediaAudioPlayer::~TMediaAudioPlayer()
{
    if (player_)
        player_->stop();
}

void TMediaAudioPlayer::ensurePlayer()
{
    if (player_)
        return;
    output_ = std::make_unique<QAudioOutput>();
    player_ = std::make_unique<QMediaPlayer>();
    player_->setAudioOutput(output_.get());
    // The player is the context object, so the connection ends with it.
    QObject::connect(player_.get(), &QMediaPlayer::mediaStatusChanged, player_.get(),
                     [this](QMediaPlayer::MediaStatus status) {
                         if (status == QMediaPlayer::EndOfMedia && Ended)
                             Ended();
                     });
    // An output chosen before the first Open was only remembered, so it is handed over now.
    if (videoOutput_)
        player_->setVideoOutput(videoOutput_);
}

bool TMediaAudioPlayer::Open(const QString &file)
{
    ensurePlayer();
    error_.clear();
    player_->setSource(QUrl::fromLocalFile(file));
    // Loading runs in the back end: wait in a loop of our own for its
    // answer, so that Length and Play see a loaded file.
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The local loop is the context object here and in Play: its connections go when it is
    // destroyed on return, and no later signal can reach a dead loop.
    QObject::connect(player_.get(), &QMediaPlayer::mediaStatusChanged, &loop, [&loop](QMediaPlayer::MediaStatus s) {
        if (s != QMediaPlayer::LoadingMedia)
            loop.quit();
    });
    QObject::connect(player_.get(), &QMediaPlayer::errorOccurred, &loop, &QEventLoop::quit);
    // Checked after connecting, because the status may already be settled; waiting then could last
    // the full limit for a signal that has already passed.
    if (player_->mediaStatus() == QMediaPlayer::LoadingMedia) {
        limit.start(kLoadLimitMs);
        loop.exec();
    }
    // The player's own error text comes first. A status still at loading here means the wait ended
    // without an answer.
    if (player_->error() != QMediaPlayer::NoError)
        error_ = player_->errorString();
    else if (player_->mediaStatus() == QMediaPlayer::InvalidMedia || player_->mediaStatus() == QMediaPlayer::NoMedia)
        error_ = QStringLiteral("The file cannot be played: ") + file;
    else if (player_->mediaStatus() == QMediaPlayer::LoadingMedia)
        error_ = QStringLiteral("The file did not load in time: ") + file;
    return error_.isEmpty();
}

void TMediaAudioPlayer::Close()
{
    if (!player_)
        return;
    // The player and its audio output stay, ready for the next Open.
    player_->stop();
    player_->setSource(QUrl());
}

qint64 TMediaAudioPlayer::Length() { return player_ ? player_->duration() : 0; }

bool TMediaAudioPlayer::Play(qint64 start, qint64 stop)
{
    if (!player_ || player_->source().isEmpty()) {
        error_ = QStringLiteral("No file is open");
        return false;
    }
    error_.clear();
    stopRequested_ = false;
    // The play runs in a loop of our own that ends at Stop, the end of the
    // media, an error, Stop() or the time limit; the program's events run
    // meanwhile, so the windows paint and a key can end the reading.
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Positions are reported at intervals, so one may jump past the stop mark; hence the test is
    // not for equality.
    QObject::connect(player_.get(), &QMediaPlayer::positionChanged, &loop, [&loop, stop](qint64 position) {
        if (position >= stop)
            loop.quit();
    });
    QObject::connect(player_.get(), &QMediaPlayer::mediaStatusChanged, &loop, [&loop](QMediaPlayer::MediaStatus s) {
        if (s == QMediaPlayer::EndOfMedia || s == QMediaPlayer::InvalidMedia)
            loop.quit();
    });
    QObject::connect(player_.get(), &QMediaPlayer::errorOccurred, &loop, &QEventLoop::quit);
    // A stopped state ends the loop only when Stop() asked for it; the end of the media has its
    // own handler above.
    QObject::connect(player_.get(), &QMediaPlayer::playbackStateChanged, &loop, [this, &loop](QMediaPlayer::PlaybackState s) {
        if (s == QMediaPlayer::StoppedState && stopRequested_)
            loop.quit();
    });
    player_->setPosition(start);
    player_->play();
    // From 2000 to 5000 the limit is 3000 + 3000 = 6000 ms. The bounds turn a stop before the
    // start into 0 and, at 24 hours, keep the sum within an int.
    limit.start(int(qBound<qint64>(qint64(0), stop - start, qint64(24) * 3600 * 1000)) + kPlayAllowanceMs);
    loop.exec();
    // Pausing, unlike stopping, does not send the position back to the beginning.
    player_->pause();
    // Only a player error counts as failure: a play ended by Stop() or by the time limit returns
    // true as well.
    if (player_->error() != QMediaPlayer::NoError) {
        error_ = player_->errorString();
        return false;
    }
    return true;
}

void TMediaAudioPlayer::Stop()
{
    // Set before the player is stopped, so that the state handler in Play already sees it when the
    // change is signalled.
    stopRequested_ = true;
    if (player_)
        player_->stop();
}

QString TMediaAudioPlayer::ErrorText() const { return error_; }

bool TMediaAudioPlayer::Start()
{
    if (!player_ || player_->source().isEmpty())
        return false;
    player_->play();
    return player_->error() == QMediaPlayer::NoError;
}

void TMediaAudioPlayer::Pause()
{
    if (player_)
        player_->pause();
}

void TMediaAudioPlayer::SetVideoOutput(QObject *output)
{
    // Kept even without a player, since ensurePlayer applies it later. The object is not owned
    // here.
    videoOutput_ = output;
    if (player_)
        player_->setVideoOutput(output);
}

qint64 TMediaAudioPlayer::Position() { return player_ ? player_->position() : 0; }

void TMediaAudioPlayer::SetPosition(qint64 ms)
{
    if (player_)
        player_->setPosition(ms);
}
