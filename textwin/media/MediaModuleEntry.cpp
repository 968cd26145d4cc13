// The media module's entries (see MediaModule.h). Only these three names
// are exported from libkyvmedia.so; the rest of it is hidden.
#include "textwin/media/MediaModule.h"
#include "textwin/media/QtMediaPlayer.h"

#include <QVideoWidget>

#include <type_traits>

#define KYV_MEDIA_EXPORT __attribute__((visibility("default")))

extern "C" {

KYV_MEDIA_EXPORT int KyvMediaInterfaceVersion() { return MediaModule::kInterfaceVersion; }

KYV_MEDIA_EXPORT TAudioPlayer *KyvMediaCreatePlayer() { return new TMediaAudioPlayer; }

KYV_MEDIA_EXPORT QWidget *KyvMediaCreateVideoWidget(QWidget *parent) { return new QVideoWidget(parent); }

} // extern "C"

// The loader's pointer types and these definitions must agree.
static_assert(std::is_same_v<decltype(&KyvMediaInterfaceVersion), MediaModule::TVersionFn>);
static_assert(std::is_same_v<decltype(&KyvMediaCreatePlayer), MediaModule::TPlayerFn>);
static_assert(std::is_same_v<decltype(&KyvMediaCreateVideoWidget), MediaModule::TVideoFn>);
