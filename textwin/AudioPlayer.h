#pragma once
// The one sound player the program plays through: verses of the audio Bible,
// pronunciation clips and simple sounds. The widget library gives the real
// one (QtMultimedia); tests and machines without a sound device put in a
// player that only records what it was asked to do.
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class QObject;

class TAudioPlayer {
public:
    virtual ~TAudioPlayer() = default;
    // Opens File; false (ErrorText says why) when it cannot be played.
    virtual bool Open(const QString &file) = 0;
    virtual void Close() = 0;
    // The open file's length in milliseconds; 0 when unknown.
    virtual qint64 Length() = 0;
    // Plays the open file from Start to Stop (milliseconds) and returns when
    // Stop, the end of the media, an error or a time limit is reached. The
    // events of the program keep running meanwhile, so windows still paint
    // and a key can ask for the reading to stop.
    virtual bool Play(qint64 start, qint64 stop) = 0;
    // Ends a play that runs (from an event handler during Play).
    virtual void Stop() = 0;
    virtual QString ErrorText() const = 0;

    // The media window's controls: play on without waiting, and pause.
    // Ended is called when the media has played to its end.
    virtual bool Start() = 0;
    virtual void Pause() = 0;
    virtual qint64 Position() { return 0; }
    virtual void SetPosition(qint64 ms) { Q_UNUSED(ms); }
    std::function<void()> Ended;
    // The widget a video is drawn on (a QVideoWidget); null for sound only.
    virtual void SetVideoOutput(QObject *output) { Q_UNUSED(output); }
};

namespace AudioPlayer {

// Makes the players: the widget library installs the real one at start-up,
// tests their fake. Without one every player plays nothing and says so.
using TPlayerFactory = std::function<std::unique_ptr<TAudioPlayer>()>;
void SetPlayerFactory(TPlayerFactory factory);
std::unique_ptr<TAudioPlayer> CreatePlayer();

// The audio Bible's player, made on first use.
TAudioPlayer &Player();
// Replaces it (tests with their fake).
void SetPlayer(std::unique_ptr<TAudioPlayer> player);
// Forgets the player and the factory.
void ResetPlayer();

} // namespace AudioPlayer
