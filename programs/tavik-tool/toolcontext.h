#pragma once

#include "app/programstate.h"
#include "catalogue/componenttable.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace tavik::tool {

// What every command of tavik-tool works with: the program-wide state as the
// window program prepares it (language, messages, folders, catalogue folder),
// and the output streams.
struct ToolContext
{
    ProgramState state;
    std::ostream &out;
    std::ostream &err;

    // The discovered catalogue files; unreadable ones are reported on err.
    CatalogueDiscovery discover();

    // The table of the catalogue whose type list item is title, as the main
    // window loads it; reports "Not found" or the reading error on err.
    std::optional<ComponentTable> loadTable(const std::string &title);

    // Reads DatabaseVersion and DatabaseCode from the catalogue set's
    // version.txt as start-up does; false when it cannot be read.
    bool readDatabaseVersion();

    // Writes the program's message text followed by a line end to err.
    void fail(const std::string &messageKey);
};

// Parses a whole decimal number; nullopt for anything else.
std::optional<long long> parseNumber(const std::string &text);

// A data row number (1 .. last row) of table given on the command line;
// nullopt, with a note on err, for anything else.
std::optional<int> dataRow(ToolContext &context, const ComponentTable &table, const std::string &text);

} // namespace tavik::tool
