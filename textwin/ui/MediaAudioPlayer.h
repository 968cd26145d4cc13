#pragma once
// The program's sound player and video screen come from the media module
// (libkyvmedia.so, QtMultimedia), which is loaded from the program's own
// folder the first time a player or a video screen is asked for: a start
// that plays nothing maps none of QtMultimedia and the sound libraries it
// pulls in. Without the module (missing, damaged, of another build) every
// player's Open fails with a message that says so, and a video window gets
// a plain screen.
#include "platform/ProgramModule.h"
#include "textwin/AudioPlayer.h"

#include <QString>

#include <memory>

class QWidget;

namespace MediaAudioPlayer {

// One media module file (platform/ProgramModule.h), loaded on the first
// request and kept loaded for the life of the process (QtMultimedia's own
// plug-ins may still run).
class TMediaModule {
public:
    // Folder: where libkyvmedia.so is looked for; the program passes its
    // own folder (ProgramModule), tests a folder of their own.
    explicit TMediaModule(QString folder);

    // Loads the module once; false (ErrorText says why) when it cannot be used.
    bool Load() { return module_.Load(); }
    QString ErrorText() const { return module_.ErrorText(); }
    QString FilePath() const { return module_.FilePath(); }

    // The module's player; without the module a player whose Open fails
    // with ErrorText.
    std::unique_ptr<TAudioPlayer> CreatePlayer();
    // The module's video screen, a child of Parent; null without the module.
    QWidget *CreateVideoWidget(QWidget *parent);

private:
    Platform::TProgramModule module_;
};

// The module beside the running program (QCoreApplication::applicationDirPath).
TMediaModule &ProgramModule();

// Makes the program module's player the factory's player (start-up of the
// program). The module is not loaded here.
void Install();

} // namespace MediaAudioPlayer
