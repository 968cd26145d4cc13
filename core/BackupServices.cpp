#include "core/BackupServices.h"

namespace Services {

TBackupServices BackupServices;

} // namespace Services
