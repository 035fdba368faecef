#include "catalogue/componenttable.h"

#include <algorithm>
#include <utility>

namespace tavik {

namespace {
const std::string EmptyText;
const ComponentTable::Row EmptyRow;
} // namespace

ComponentTable::ComponentTable(int columns, int rows)
    : columns_(columns)
{
    rows_.resize(static_cast<std::size_t>(std::max(rows, 0)));
}

ComponentTable::ComponentTable(const ComponentTable &other)
    : columns_(other.columns_)
{
    rows_.reserve(other.rows_.size());
    for (const auto &r : other.rows_)
        rows_.push_back(r ? std::make_unique<Row>(*r) : nullptr);
}

ComponentTable &ComponentTable::operator=(const ComponentTable &other)
{
    if (this != &other) {
        ComponentTable copy(other);
        *this = std::move(copy);
    }
    return *this;
}

const std::string &ComponentTable::cell(int column, int row) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columns_)
        return EmptyText;
    const Row *r = rows_[static_cast<std::size_t>(row)].get();
    if (r == nullptr || static_cast<std::size_t>(column) >= r->cells.size())
        return EmptyText;
    return r->cells[static_cast<std::size_t>(column)];
}

void ComponentTable::setCell(int column, int row, std::string text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columns_)
        return;
    const auto c = static_cast<std::size_t>(column);
    std::unique_ptr<Row> &r = rows_[static_cast<std::size_t>(row)];
    if (text.empty()) {
        // Emptying a cell never stores one: the row shrinks to its last text.
        if (r == nullptr || c >= r->cells.size())
            return;
        r->cells[c].clear();
        while (!r->cells.empty() && r->cells.back().empty())
            r->cells.pop_back();
        return;
    }
    if (r == nullptr)
        r = std::make_unique<Row>();
    if (c >= r->cells.size())
        r->cells.resize(c + 1);
    r->cells[c] = std::move(text);
}

std::span<const std::string> ComponentTable::rowCells(int row) const
{
    const Row &r = this->row(row);
    return {r.cells.data(), std::min(r.cells.size(), static_cast<std::size_t>(std::max(columns_, 0)))};
}

const std::string &ComponentTable::pinout(int row) const
{
    return this->row(row).pinout;
}

const std::string &ComponentTable::description(int row) const
{
    return this->row(row).description;
}

ComponentTable::Row &ComponentTable::row(int row)
{
    std::unique_ptr<Row> &r = rows_[static_cast<std::size_t>(row)];
    if (r == nullptr)
        r = std::make_unique<Row>();
    return *r;
}

const ComponentTable::Row &ComponentTable::row(int row) const
{
    if (row < 0 || row >= rowCount())
        return EmptyRow;
    const Row *r = rows_[static_cast<std::size_t>(row)].get();
    return r != nullptr ? *r : EmptyRow;
}

bool ComponentTable::operator==(const ComponentTable &other) const
{
    if (columns_ != other.columns_ || rowCount() != other.rowCount())
        return false;
    for (int r = 0; r < rowCount(); ++r) {
        if (pinout(r) != other.pinout(r) || description(r) != other.description(r))
            return false;
        const std::size_t stored = std::max(rowCells(r).size(), other.rowCells(r).size());
        for (int c = 0; c < static_cast<int>(stored); ++c) {
            if (cell(c, r) != other.cell(c, r))
                return false;
        }
    }
    return true;
}

void ComponentTable::swapRows(int a, int b)
{
    std::swap(rows_[static_cast<std::size_t>(a)], rows_[static_cast<std::size_t>(b)]);
}

void ComponentTable::setColumnCount(int columns)
{
    columns_ = std::max(columns, 0);
    const auto count = static_cast<std::size_t>(columns_);
    for (const auto &r : rows_) {
        if (r == nullptr || r->cells.size() <= count)
            continue;
        r->cells.resize(count);
        while (!r->cells.empty() && r->cells.back().empty())
            r->cells.pop_back();
    }
}

int ComponentTable::appendRow()
{
    rows_.emplace_back();
    return rowCount() - 1;
}

} // namespace tavik
