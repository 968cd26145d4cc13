#pragma once
// The media module's entry points. The program does not link QtMultimedia:
// its sound player and video screen live in libkyvmedia.so beside the
// program, loaded the first time a player or a video screen is asked for
// (textwin/ui/MediaAudioPlayer.cpp). The entries are plain C names so that
// the loader finds them by name; what they return are this program's own
// classes, so a module is used only when its interface number is the
// program's own (the two are built from the same sources).
class TAudioPlayer;
class QWidget;

namespace MediaModule {

// Raised whenever TAudioPlayer or an entry below changes its shape.
constexpr int kInterfaceVersion = 1;

// The module's file name (a CMake MODULE library named kyvmedia).
constexpr const char *kFileName = "libkyvmedia.so";

constexpr const char *kVersionEntry = "KyvMediaInterfaceVersion";
constexpr const char *kPlayerEntry = "KyvMediaCreatePlayer";
constexpr const char *kVideoEntry = "KyvMediaCreateVideoWidget";

using TVersionFn = int (*)();
// A new player the caller owns (deleted through TAudioPlayer's destructor).
using TPlayerFn = TAudioPlayer *(*)();
// A video screen (a QVideoWidget) made a child of Parent.
using TVideoFn = QWidget *(*)(QWidget *parent);

} // namespace MediaModule
