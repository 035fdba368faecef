#pragma once

#include "commands.h"

namespace tavik::tool {

// upgrade check|install FILE|download|remove: the start-up's online checks
// and the three commands of the upgrade dialog.
int upgradeCommand(ToolContext &context, const Arguments &args);

} // namespace tavik::tool
