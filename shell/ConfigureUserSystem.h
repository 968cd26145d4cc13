#pragma once
// The first-install options (TConfigureUserSystem): which disc material the
// set-up copies, and screen-reader mode. The rules of the form live here; a
// form or an unattended set-up shows the choices and answers OK or Cancel.
#include <functional>

class TMdiFormState;

namespace ConfigureUserSystem {

struct TChoices {
    bool ScreenReader = false;
    bool InstallAudioCD2HD = false;
    bool InstallKyvCD2HD = false;
    bool InstallSupplementryCDMaterial = false;
    bool AudioEnabled = true;
    bool KyvEnabled = true;
};

// What the audio layer knows: an audio Bible exists, and it already lies on
// a shared hard disk (the audio layer's own answers; tests replace them).
struct TAudioProbe {
    std::function<bool()> AudioBibleExists;
    std::function<bool()> AudioBibleOnSharedHardDisk;
};
TAudioProbe &Audio();

// The form's creation: the configuration loaded and the boxes set up.
TChoices FormCreate();
// OK: start-up goes on with the choices.
void CmdOKClick(TMdiFormState &State, const TChoices &Choices);
// Cancel: start-up ends.
void CmdCancelClick(TMdiFormState &State);

} // namespace ConfigureUserSystem
