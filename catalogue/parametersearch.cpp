#include "catalogue/parametersearch.h"

#include "catalogue/collation.h"
#include "catalogue/numberreading.h"
#include "text/textconversion.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace tavik {

void sortLikeListControl(std::vector<std::string> &texts)
{
    // std::string compares its bytes as unsigned values.
    stableSortByKey(texts, [](const std::string &text) { return asciiLower(text); });
}

std::vector<std::string> searchableParameterTitles(const ComponentTable &table)
{
    std::vector<std::string> titles;
    for (int column = FirstParameterColumn; column < table.columnCount(); ++column)
        titles.push_back(table.cell(column, 0));
    sortLikeListControl(titles);
    return titles;
}

int parameterColumn(const ComponentTable &table, const std::string &title)
{
    for (int column = 1; column < table.columnCount(); ++column) {
        if (table.cell(column, 0) == title)
            return column;
    }
    return -1;
}

ParameterSearchResult searchParameters(const ComponentTable &table, std::vector<ParameterCriterion> criteria)
{
    ParameterSearchResult result;
    for (ParameterCriterion &c : criteria) {
        if (c.minimum > c.maximum)
            std::swap(c.minimum, c.maximum);
    }

    struct Test
    {
        int column;
        std::int64_t minimum;
        std::int64_t maximum;
    };
    std::vector<Test> tests;
    bool anyUnknownColumn = false;
    for (const ParameterCriterion &c : criteria) {
        if (!c.active)
            continue;
        const int column = parameterColumn(table, c.title);
        anyUnknownColumn = anyUnknownColumn || column < 0;
        tests.push_back({column, c.minimum, c.maximum});
    }
    result.criteria = std::move(criteria);
    if (anyUnknownColumn || tests.empty())
        return result;

    for (int row = 1; row < table.rowCount(); ++row) {
        const bool matches = std::all_of(tests.begin(), tests.end(), [&table, row](const Test &t) {
            const std::int64_t value = readCellNumber(table.cell(t.column, row));
            return t.minimum < value && value < t.maximum;
        });
        if (matches)
            result.names.push_back(table.cell(TypeNameColumn, row));
    }
    sortLikeListControl(result.names);
    return result;
}

} // namespace tavik
