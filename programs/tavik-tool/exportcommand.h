#pragma once

#include "commands.h"

namespace tavik::tool {

// export TITLE ROW html|text FILE [--force]: writes the row's datasheet with
// the Save command's writers, FILE completed by the Save command's rule, and
// prints the completed name. An existing file is kept unless --force.
int exportCommand(ToolContext &context, const Arguments &args);

} // namespace tavik::tool
