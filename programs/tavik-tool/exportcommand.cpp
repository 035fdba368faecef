#include "exportcommand.h"

#include "export/datasheet.h"
#include "export/datasheetname.h"
#include "text/settings.h"

#include <filesystem>
#include <ostream>
#include <system_error>

namespace fs = std::filesystem;

namespace tavik::tool {

int exportCommand(ToolContext &context, const Arguments &args)
{
    const bool force = args.size() == 5 && args[4] == "--force";
    if (args.size() != 4 && !force)
        return UsageError;
    std::optional<DatasheetFormat> format;
    if (args[2] == "html")
        format = DatasheetFormat::Html;
    else if (args[2] == "text")
        format = DatasheetFormat::Text;
    if (!format || args[3].empty())
        return UsageError;

    const auto table = context.loadTable(args[0]);
    if (!table)
        return Failure;
    const auto row = dataRow(context, *table, args[1]);
    if (!row)
        return Failure;

    const fs::path fileName = completeDatasheetFileName(args[3], *format);
    std::error_code ec;
    if (!force && fs::exists(fs::symlink_status(fileName, ec))) {
        context.err << fileName.string() << ": " << context.state.messages.text("frmmain.message19")
                    << " (--force replaces it)\n";
        return Failure;
    }

    const DatasheetSource source{
        *table, *row, context.state.Utf8Mode, context.state.messages, context.state.folders.databaseDir, homePageUrl()};
    std::string error;
    if (!WriteDatasheet(source, *format, fileName, &error)) {
        context.fail("frmmain.message20");
        context.err << "tavik-tool: " << error << '\n';
        return Failure;
    }
    context.out << fileName.string() << '\n';
    return Success;
}

} // namespace tavik::tool
