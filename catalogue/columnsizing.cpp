#include "catalogue/columnsizing.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace tavik {

std::vector<int> autoColumnWidths(const ComponentTable &table, const std::function<int(const std::string &)> &measure)
{
    // Catalogues repeat most of their texts (functions, packages, parameter
    // values); measuring in a font is the costly part, so each distinct text
    // is measured once. The views point into the table, which does not change
    // while this runs.
    std::unordered_map<std::string_view, int> widths;
    widths.reserve(static_cast<std::size_t>(table.rowCount()) * 2);

    // Only the stored cells are visited: a cell that is not stored is empty
    // and measures nothing, so a wide table with few values costs its values.
    std::vector<int> widest(static_cast<std::size_t>(std::max(table.columnCount(), 0)), -1);
    for (int row = 0; row < table.rowCount(); ++row) {
        const auto cells = table.rowCells(row);
        for (std::size_t column = 0; column < cells.size(); ++column) {
            const std::string &text = cells[column];
            if (text.empty())
                continue;
            auto [it, inserted] = widths.try_emplace(std::string_view(text), 0);
            if (inserted)
                it->second = measure(text);
            widest[column] = std::max(widest[column], it->second);
        }
    }
    std::vector<int> result(widest.size(), DefaultColumnWidth);
    for (std::size_t column = 0; column < widest.size(); ++column) {
        if (widest[column] >= 0)
            result[column] = widest[column] + ColumnTextMargin;
    }
    return result;
}

std::vector<int> autoFillWidths(int gridWidth, int columns)
{
    if (columns <= 0)
        return {};
    const int width = std::max(gridWidth, 0);
    std::vector<int> result(static_cast<std::size_t>(columns), width / columns);
    result.back() += width % columns;
    return result;
}

} // namespace tavik
