#include "core/MainForm.h"

TMainForm *MdiForm = nullptr;

TMainForm::~TMainForm()
{
    if (MdiForm == this)
        MdiForm = nullptr;
}
