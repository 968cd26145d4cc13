#pragma once
// The main window's Audio menu: Read Current Verse and Start Reading From
// Current Verse hand over to the active text window once an audio Bible is
// registered, and the sound test of Tools > Diagnostics is offered here too.
// Under the compatibility layer the whole menu is disabled and hidden.
class QAction;
class TMdiForm;

namespace AudioMenu {

// The menu's handlers and its sound-test item (the frame's creation).
void Install(TMdiForm &Form);
// The two reading items are enabled exactly when an audio Bible module is
// registered; under the compatibility layer the menu is disabled and hidden.
void AudioEnableMenu(TMdiForm &Form);
// The frame's start-up once its commands are enabled: the menu as the audio
// layer allows, the reading items only where the sound drivers are
// installed, and the test item with the caption of Tools > Diagnostics.
void FormShowSteps(TMdiForm &Form);
// The sound-test item of the Audio menu.
QAction *TestAudioItem(TMdiForm &Form);

} // namespace AudioMenu
