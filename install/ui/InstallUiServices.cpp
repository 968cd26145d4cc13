#include "install/ui/InstallUiServices.h"

#include "install/SetUp.h"
#include "install/ui/Install.h"
#include "install/ui/RestoreForm.h"

namespace Installer {

void InstallUiServices()
{
    RestoreForm::InstallServiceHooks();
    SetUp::Hooks().RunHostForm.Set(&InstallUi::RunHostForm);
    SetUp::Hooks().ChooseLanguage.Set(&InstallUi::ChooseLanguage);
}

} // namespace Installer
