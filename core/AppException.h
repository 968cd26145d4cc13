#pragma once
// What becomes of an error that reaches the event loop. The application
// object hands it here; once started, the main window hooks it, so that the
// modal forms stop being brought to the front before the error box shows.
// Nothing raised while an error is handled leaves these routines.
#include <QString>

#include <functional>

namespace AppException {

using THandler = std::function<void(const QString &Message)>;

// The main window's handler; an empty one puts the plain error box back.
void SetHandler(THandler Handler);

// Shows Message in the standard error box.
void Show(const QString &Message);

// Runs the handler, or Show when none is set.
void Handle(const QString &Message);

} // namespace AppException
