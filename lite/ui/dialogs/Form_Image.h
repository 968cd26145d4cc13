#pragma once
// The picture viewer: picture N of an image module, the file "i" + five
// digits with any extension in the module's folder, shown at its own size in
// a scroll area. Formats are those of Qt's image plugins; the legacy ".Kyv"
// format is refused with its own message.
#include "lite/ui/dialogs/ExitDialog.h"

class QLabel;
class QScrollArea;

class TFormImage : public TExitDialog {
public:
    explicit TFormImage(QWidget *owner);
    // Loads picture N of the module; false when there is none (no message),
    // or it is of the legacy format or cannot be read (each with its message).
    bool LoadImage(const QString &moduleAbr, int noteNumber);
    void CmdExitClick() override;
    void CmdTerminate(int result);

    QScrollArea *ImageViewer = nullptr;
    QLabel *Picture = nullptr;
    QString LoadedFile;
};

namespace Form_Image {
// The module is the picture module "Image".
bool IsImage(const QString &moduleAbr);
}
