#include "catalogue/componenttable.h"

#include <utility>

namespace tavik {

namespace {
const std::string EmptyText;
}

ComponentTable::ComponentTable(int columns, int rows)
    : columns_(columns)
{
    rows_.resize(static_cast<std::size_t>(rows));
    for (Row &r : rows_)
        r.cells.resize(static_cast<std::size_t>(columns));
}

const std::string &ComponentTable::cell(int column, int row) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columns_)
        return EmptyText;
    return rows_[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)];
}

void ComponentTable::setCell(int column, int row, std::string text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columns_)
        return;
    rows_[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)] = std::move(text);
}

const std::string &ComponentTable::pinout(int row) const
{
    return (row < 0 || row >= rowCount()) ? EmptyText : rows_[static_cast<std::size_t>(row)].pinout;
}

const std::string &ComponentTable::description(int row) const
{
    return (row < 0 || row >= rowCount()) ? EmptyText : rows_[static_cast<std::size_t>(row)].description;
}

void ComponentTable::swapRows(int a, int b)
{
    std::swap(rows_[static_cast<std::size_t>(a)], rows_[static_cast<std::size_t>(b)]);
}

int ComponentTable::appendRow()
{
    rows_.emplace_back();
    rows_.back().cells.resize(static_cast<std::size_t>(columns_));
    return rowCount() - 1;
}

} // namespace tavik
