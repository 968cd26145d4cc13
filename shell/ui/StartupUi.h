#pragma once
// The forms of the main window's start-up: the interface-language chooser,
// the first-start notice and the first-install options, installed into the
// start-up sequence's TStartupUi.
#include "shell/Startup.h"

class TMdiFormState;

namespace StartupUi {

// Offers the languages with the core chooser; -1 when none is offered.
int ChooseLanguage();
// The notice of message 342: accepted (Yes) it is not shown again; rejected
// (No) start-up ends; Help opens the tutorial and asks again; any other way
// of closing leaves it for the next start.
void ShowOpeningNotice(TMdiFormState &State);
// The first-install choices with the record's defaults, as the form's OK
// leaves them.
void ConfigureUserSystemDefaults(TMdiFormState &State);

void Install();

} // namespace StartupUi
