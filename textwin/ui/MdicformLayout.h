#pragma once
// A text window's caption, activation and layout (unit Mdicform). The
// caption shows the window's synchronisation (" Sync Scroll", or "~" for the
// Bible and lexicon kinds of module while it is off), the display options
// for screen readers (" «[#] [{}] [|]»") and, for the developer, the
// window's z-order. Resizing keeps the tab row, the tool bar and the text box
// in place and remembers the window's size for the layout in force (the
// four-pane sizes, the default layout's height, the custom cascade), then
// the windows are tiled again.
#include "core/Services.h"
#include "textwin/ui/MdiChildHooks.h"

#include <QString>

class QObject;
class TMdiChild;

namespace MdicformLayout {

// ---- Captions
void FormCaptionSet(TMdiChild *Child, const QString &Caption);
// In screen-reader mode: Result without any " «" part, and for a Bible
// version the display options that are on as " «[#] [{}] [|]»".
void FormCaptionSetScreenReader(const TMdiChild *Child, const QString &Text, QString &Result);

// ---- Activation
void FormActivate(TMdiChild *Child);
void FormDeactivate(TMdiChild *Child);

// ---- Layout
// The window's OnResize.
void FormResize(TMdiChild *Child);
void Form_Resize(TMdiChild *Child);
// Places the tab panel, the tool bar and the text box; true when anything moved.
bool FormControls_Resize(TMdiChild *Child);
// The window's own maximise and restore.
void PopMenuMaximizeRestoreClick(TMdiChild *Child);

// Routes the window's resize and activation events here.
void InstallLayoutFilter(TMdiChild *Child);

} // namespace MdicformLayout
