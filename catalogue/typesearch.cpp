#include "catalogue/typesearch.h"

#include "text/textconversion.h"

namespace tavik {

std::optional<int> findTypeRow(const ComponentTable &table, const std::string &name)
{
    const std::string wanted = asciiUpper(name);
    for (int row = 1; row < table.rowCount(); ++row) {
        if (asciiUpper(table.cell(TypeNameColumn, row)) == wanted)
            return row;
    }
    return std::nullopt;
}

std::optional<int> findExactTypeRow(const ComponentTable &table, const std::string &name)
{
    for (int row = 1; row < table.rowCount(); ++row) {
        if (table.cell(TypeNameColumn, row) == name)
            return row;
    }
    return std::nullopt;
}

} // namespace tavik
