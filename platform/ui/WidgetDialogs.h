#pragma once
// The widget form of the dialog service: shows each request as a modal
// message box. The program's own message dialog replaces it when the message
// layer is built.
#include "platform/Dialogs.h"

namespace Platform {

class TWidgetDialogs : public TDialogService {
public:
    TDialogButton Show(const TDialogRequest &request) override;
};

} // namespace Platform
