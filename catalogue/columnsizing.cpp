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

    std::vector<int> result(static_cast<std::size_t>(std::max(table.columnCount(), 0)), DefaultColumnWidth);
    for (int column = 0; column < table.columnCount(); ++column) {
        bool anyText = false;
        int widest = 0;
        for (int row = 0; row < table.rowCount(); ++row) {
            const std::string &text = table.cell(column, row);
            if (text.empty())
                continue;
            anyText = true;
            auto [it, inserted] = widths.try_emplace(std::string_view(text), 0);
            if (inserted)
                it->second = measure(text);
            widest = std::max(widest, it->second);
        }
        if (anyText)
            result[static_cast<std::size_t>(column)] = widest + ColumnTextMargin;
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
