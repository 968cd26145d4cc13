#include "textwin/ui/MediaAudioPlayer.h"

#include "textwin/media/MediaModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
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

TMediaModule::TMediaModule(QString folder) : folder_(std::move(folder)) {}

// QLibrary's destructor leaves the library loaded (and PreventUnloadHint
// keeps it so): the players it made may outlive this object, and
// QtMultimedia keeps threads and plug-ins of its own.
TMediaModule::~TMediaModule() = default;

QString TMediaModule::FilePath() const
{
    return QDir(folder_).absoluteFilePath(QString::fromLatin1(MediaModule::kFileName));
}

bool TMediaModule::Load()
{
    if (tried_)
        return player_ != nullptr;
    tried_ = true;
    const QString path = FilePath();
    const auto fail = [this, &path](const QString &why) {
        error_ = QStringLiteral("The media player cannot be used: %1 (%2)").arg(why, QDir::toNativeSeparators(path));
        player_ = video_ = nullptr;
        return false;
    };
    // Only this one file: an absolute path, so that the dynamic loader
    // searches no other folder for it.
    if (folder_.isEmpty() || !QDir::isAbsolutePath(folder_))
        return fail(QStringLiteral("the program's folder is not known"));
    if (!QFileInfo::exists(path))
        return fail(QStringLiteral("the media module is missing"));
    auto library = std::make_unique<QLibrary>(path);
    library->setLoadHints(QLibrary::PreventUnloadHint);
    if (!library->load())
        return fail(QStringLiteral("the media module does not load: ") + library->errorString());
    const auto version = reinterpret_cast<MediaModule::TVersionFn>(library->resolve(MediaModule::kVersionEntry));
    auto *player = reinterpret_cast<void *>(library->resolve(MediaModule::kPlayerEntry));
    auto *video = reinterpret_cast<void *>(library->resolve(MediaModule::kVideoEntry));
    library_ = std::move(library);
    if (!version || !player || !video)
        return fail(QStringLiteral("the media module lacks its entries"));
    if (const int found = version(); found != MediaModule::kInterfaceVersion)
        return fail(QStringLiteral("the media module is of another version (%1, this program needs %2)")
                        .arg(found)
                        .arg(MediaModule::kInterfaceVersion));
    player_ = player;
    video_ = video;
    return true;
}

std::unique_ptr<TAudioPlayer> TMediaModule::CreatePlayer()
{
    if (Load()) {
        if (TAudioPlayer *player = reinterpret_cast<MediaModule::TPlayerFn>(player_)())
            return std::unique_ptr<TAudioPlayer>(player);
        return std::make_unique<TUnavailablePlayer>(QStringLiteral("The media module made no player (%1)")
                                                        .arg(QDir::toNativeSeparators(FilePath())));
    }
    return std::make_unique<TUnavailablePlayer>(error_);
}

QWidget *TMediaModule::CreateVideoWidget(QWidget *parent)
{
    return Load() ? reinterpret_cast<MediaModule::TVideoFn>(video_)(parent) : nullptr;
}

TMediaModule &ProgramModule()
{
    // Made on first use, after the application object exists: its folder
    // is the one the program was started from, never the working folder.
    static TMediaModule module(QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString());
    return module;
}

void Install()
{
    AudioPlayer::SetPlayerFactory([] { return ProgramModule().CreatePlayer(); });
}

} // namespace MediaAudioPlayer
