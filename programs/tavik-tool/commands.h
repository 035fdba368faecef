#pragma once

#include "toolcontext.h"

#include <string>
#include <vector>

namespace tavik::tool {

// Exit statuses of tavik-tool.
enum ExitStatus : int {
    Success = 0,
    Failure = 1, // found nothing, or failed
    UsageError = 2,
};

using Arguments = std::vector<std::string>;

// The catalogue commands. Each takes the arguments after its name and
// returns UsageError for wrong arguments; main() then prints the usage text.
int typesCommand(ToolContext &context, const Arguments &args);
int tableCommand(ToolContext &context, const Arguments &args);
int sortCommand(ToolContext &context, const Arguments &args);
int findCommand(ToolContext &context, const Arguments &args);
int searchCommand(ToolContext &context, const Arguments &args);
int showCommand(ToolContext &context, const Arguments &args);
int messagesCommand(ToolContext &context, const Arguments &args);

} // namespace tavik::tool
