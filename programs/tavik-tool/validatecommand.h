#pragma once

#include "commands.h"

namespace tavik::tool {

// Checks the catalogue set as a maintainer needs it and prints one line per
// finding: file, TAB, component, TAB, what. Failure when there is any.
int validateCommand(ToolContext &context, const Arguments &args);

} // namespace tavik::tool
