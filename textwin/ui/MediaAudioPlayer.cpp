#include "textwin/ui/MediaAudioPlayer.h"

#include "textwin/media/MediaModule.h"

#include <QDir>
#include <QWidget>

namespace MediaAudioPlayer {

namespace {

// Stands for the module's player when the module cannot be used: every
// request fails and ErrorText names the module and the reason.
class TUnavailablePlayer : public TAudioPlayer {
public:
    explicit TUnavailablePlayer(QString error) : error_(std::move(error)) {}
    bool Open(const QString &) override { return false; }
    void Close() override {}
    qint64 Length() override { return 0; }
    bool Play(qint64, qint64) override { return false; }
    void Stop() override {}
    QString ErrorText() const override { return error_; }
    bool Start() override { return false; }
    void Pause() override {}

private:
    QString error_;
};

} // namespace

TMediaModule::TMediaModule(QString folder)
    : module_(std::move(folder), {MediaModule::kFileName,
                                  QStringLiteral("The media player cannot be used"),
                                  QStringLiteral("media module"),
                                  MediaModule::kVersionEntry,
                                  MediaModule::kInterfaceVersion,
                                  {MediaModule::kPlayerEntry, MediaModule::kVideoEntry}})
{
}

std::unique_ptr<TAudioPlayer> TMediaModule::CreatePlayer()
{
    if (Load()) {
        if (TAudioPlayer *player = module_.EntryAs<MediaModule::TPlayerFn>(MediaModule::kPlayerEntry)())
            return std::unique_ptr<TAudioPlayer>(player);
        return std::make_unique<TUnavailablePlayer>(QStringLiteral("The media module made no player (%1)")
                                                        .arg(QDir::toNativeSeparators(FilePath())));
    }
    return std::make_unique<TUnavailablePlayer>(ErrorText());
}

QWidget *TMediaModule::CreateVideoWidget(QWidget *parent)
{
    return Load() ? module_.EntryAs<MediaModule::TVideoFn>(MediaModule::kVideoEntry)(parent) : nullptr;
}

TMediaModule &ProgramModule()
{
    // Made on first use, after the application object exists: its folder
    // is the one the program was started from, never the working folder.
    static TMediaModule module(Platform::ProgramModuleFolder());
    return module;
}

void Install()
{
    AudioPlayer::SetPlayerFactory([] { return ProgramModule().CreatePlayer(); });
}

} // namespace MediaAudioPlayer
