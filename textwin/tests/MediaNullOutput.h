#pragma once
// The media tests play through an output of their own, never through
// whatever sound outputs the machine has: the sound server is out of reach
// of the test process, and every audio sink and every device
// provider the media back end (GStreamer) knows is taken out of its
// choice, so that its automatic sink falls back to its silent, clocked
// null sink and the device list is empty. A machine with more sound plugins
// (a sound server, OpenAL, JACK, cameras) then runs the same tests as one
// without, and none of those plugins is ever loaded into the test. No
// device provider is asked either: the device lists stay empty.

namespace MediaTestOutput {

// Idempotent; call before the first media player or device list is made
// (the tests call it from a static initialiser and at their start). False
// when the back end's library is not found (the tests then run as before).
bool UseNullAudioOutput();

} // namespace MediaTestOutput
