#pragma once

#include "commands.h"

namespace tavik::tool {

// The commands over the whole catalogue set: a part found in any category,
// its replacements, and a side-by-side comparison.
int locateCommand(ToolContext &context, const Arguments &args);
int replacementsCommand(ToolContext &context, const Arguments &args);
int compareCommand(ToolContext &context, const Arguments &args);

} // namespace tavik::tool
