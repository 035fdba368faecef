#include "app/upgrademessages.h"

namespace tavik {

const char *upgradeMessageKey(UpgradeStatus status)
{
    switch (status) {
    case UpgradeStatus::Installed:
        return "frmupgrade.message10"; // Datafile is installed.
    case UpgradeStatus::NoNewDatabase:
        return "frmupgrade.message08"; // There is no new version of database!
    case UpgradeStatus::DownloadFailed:
        return "frmupgrade.message09"; // Download error!
    case UpgradeStatus::Cancelled:
        return "frmupgrade.message18"; // Download cancelled. Nothing was installed.
    case UpgradeStatus::FileFailed:
        return "frmupgrade.message13"; // File read/write error!
    case UpgradeStatus::InstallFailed:
        break;
    }
    return "frmupgrade.message11"; // Install error!
}

} // namespace tavik
