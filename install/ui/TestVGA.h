#pragma once
// The display test form TTstVideo (unit TestVGA): OK opens the test picture,
// item 193 of the language's map module, in an image window; the form stays
// open until Exit.
#include "core/KyvTypes.h"
#include "core/ui/VBUi.h"

#include <functional>

class QLabel;
class QPushButton;

namespace TestVGA {
// Opens an image item in an image window; the text windows' TB_Image unless
// a test replaces it (null restores it).
using TOpenImage = std::function<void(TNoteType ImageNoteType, TNotePtr ImageNotePtr, int Item)>;
void SetOpenImage(TOpenImage Open);
} // namespace TestVGA

class TTstVideo : public VB::TVBDialog {
    Q_OBJECT

public:
    explicit TTstVideo(QWidget *parent = nullptr);

    QLabel *Instruction = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdExit = nullptr;
    QPushButton *CmdHelp = nullptr;

    void CmdOKClick();
};
