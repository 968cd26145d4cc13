#include "install/ui/InstallUiServices.h"

#include "install/SetUp.h"
#include "install/ui/Install.h"
#include "install/ui/RestoreForm.h"
#include "install/ui/SetUpFileCopy.h"
#include "install/ui/SetupDirectory.h"

namespace Installer {

void InstallUiServices()
{
    RestoreForm::InstallServiceHooks();
    SetUp::Hooks().RunHostForm.Set(&InstallUi::RunHostForm);
    SetUp::Hooks().ChooseLanguage.Set(&InstallUi::ChooseLanguage);
    SetUp::Hooks().ShowSetupDirectory.Set(&InstallUi::ShowSetupDirectory);
    SetUp::Hooks().ShowSetUpFileCopy.Set(&InstallUi::ShowSetUpFileCopy);
}

} // namespace Installer
