#include "validatecommand.h"

#include "update/setcheck.h"

#include <ostream>

namespace tavik::tool {

int validateCommand(ToolContext &context, const Arguments &args)
{
    if (!args.empty())
        return UsageError;
    const std::vector<SetFinding> findings = checkCatalogueSet(
        context.state.folders.databaseDir, fixedColumnTitles(context.state.messages), SetCheckDepth::Full);
    for (const SetFinding &finding : findings)
        context.out << finding.file << '\t' << finding.component << '\t' << finding.what << '\n';
    return findings.empty() ? Success : Failure;
}

} // namespace tavik::tool
