/*
 * Holds one shared player and the factory for making players in function-local statics; Player()
 * fills the empty slot through CreatePlayer(), which falls back to a silent player when no real
 * one can be had.
 */
#include "textwin/AudioPlayer.h"

namespace AudioPlayer {

namespace {

// Stands while no real player is installed: every request fails with a
// message that names the reason.
class TSilentPlayer : public TAudioPlayer {
public:
    bool Open(const QString &) override { return false; }
    void Close() override {}
    qint64 Length() override { return 0; }
    bool Play(qint64, qint64) override { return false; }
    void Stop() override {}
    QString ErrorText() const override { return QStringLiteral("No sound player is available"); }
    bool Start() override { return false; }
    void Pause() override {}
};

TPlayerFactory &factory()
{
    static TPlayerFactory f;
    return f;
}

std::unique_ptr<TAudioPlayer> &current()
{
    static std::unique_ptr<TAudioPlayer> player;
    return player;
}

} // namespace

// A shared player that already exists stays in use; only players made later come from the new
// factory.
void SetPlayerFactory(TPlayerFactory f) { factory() = std::move(f); }

std::unique_ptr<TAudioPlayer> CreatePlayer()
{
    // A factory that returns null is treated like no factory at all, so the result is never null.
    std::unique_ptr<TAudioPlayer> player = factory() ? factory()() : nullptr;
    return player ? std::move(player) : std::make_unique<TSilentPlayer>();
}

TAudioPlayer &Player()
{
    if (!current())
        current() = CreatePlayer();
    return *current();
}

// Destroys the former player, which ends references obtained from Player(); after a null pointer
// the next Player() call creates one.
void SetPlayer(std::unique_ptr<TAudioPlayer> player) { current() = std::move(player); }

void ResetPlayer()
{
    current().reset();
    factory() = nullptr;
}

} // namespace AudioPlayer
