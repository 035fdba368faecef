#pragma once

#include "update/upgrade.h"

namespace tavik {

// The message table key that the upgrade dialog, and tavik-tool after it,
// shows for each outcome of an upgrade command. The one place where update
// outcomes meet the program's texts.
const char *upgradeMessageKey(UpgradeStatus status);

} // namespace tavik
