#include "toolcontext.h"

#include "catalogue/catalogue.h"
#include "catalogue/databaseversion.h"
#include "catalogue/discovery.h"

#include <algorithm>
#include <charconv>
#include <ostream>

namespace tavik::tool {

CatalogueDiscovery ToolContext::discover()
{
    CatalogueDiscovery found = discoverCatalogues(state.folders.databaseDir, state.Utf8Mode);
    for (const UnreadableCatalogue &file : found.unreadable)
        err << unreadableCatalogueMessage(state.messages, file.fileName, file.reason) << '\n';
    return found;
}

std::optional<ComponentTable> ToolContext::loadTable(const std::string &title)
{
    const CatalogueDiscovery found = discover();
    const auto item = std::find(found.typeList.begin(), found.typeList.end(), title);
    const auto index = item == found.typeList.end()
                           ? std::nullopt
                           : found.typeListFiles[static_cast<std::size_t>(item - found.typeList.begin())];
    if (!index) {
        fail("frmmain.message26");
        return std::nullopt;
    }
    const std::string &fileName = found.databaseFiles[*index].FileName;
    std::string error;
    auto table = openCatalogue(state, fileName, &error);
    if (!table)
        err << unreadableCatalogueMessage(state.messages, fileName, error) << '\n';
    return table;
}

bool ToolContext::readDatabaseVersion()
{
    const std::optional<std::string> version = readFirstLine(state.folders.databaseDir / "version.txt");
    if (!version) {
        fail("frmmain.message34");
        return false;
    }
    state.DatabaseVersion = *version;
    state.DatabaseCode = databaseCodeOf(*version);
    return true;
}

void ToolContext::fail(const std::string &messageKey)
{
    err << state.messages.text(messageKey) << '\n';
}

std::optional<long long> parseNumber(const std::string &text)
{
    long long value = 0;
    const char *end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty())
        return std::nullopt;
    return value;
}

std::optional<int> dataRow(ToolContext &context, const ComponentTable &table, const std::string &text)
{
    const auto row = parseNumber(text);
    if (!row || *row < 1 || *row >= table.rowCount()) {
        context.err << "tavik-tool: no data row " << text << '\n';
        return std::nullopt;
    }
    return static_cast<int>(*row);
}

} // namespace tavik::tool
