#pragma once
// The audio Bible's status report: four numbered lines joined by CR LF,
// shown by the sound test form and written to the start-up log.
#include <QString>

namespace TstSound {

// 1) whether the old recordings' DSP drivers are needed and present,
// 2) where the audio Bible lies, 3) its folder, 4) whether it is registered.
QString AudioStatus();

} // namespace TstSound
