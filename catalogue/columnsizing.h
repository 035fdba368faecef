#pragma once

#include "catalogue/componenttable.h"

#include <functional>
#include <string>
#include <vector>

namespace tavik {

// The grid's default column width, in pixels; also the width Auto column
// size gives a column whose cells are all empty.
inline constexpr int DefaultColumnWidth = 64;

// Room added to a column's widest text by Auto column size.
inline constexpr int ColumnTextMargin = 8;

// Auto column size: for every column, the widest text of that column over all
// rows (the title row included) plus ColumnTextMargin; DefaultColumnWidth when
// every cell of the column is empty. measure gives a text's width in pixels
// in the grid's font; it is called once per distinct non-empty text of the
// table, however often the text occurs.
std::vector<int> autoColumnWidths(const ComponentTable &table, const std::function<int(const std::string &)> &measure);

// Auto fill: gridWidth spread over columns columns. Every column gets
// gridWidth div columns, the last one gridWidth mod columns more. A negative
// width counts as 0; no columns give an empty list.
std::vector<int> autoFillWidths(int gridWidth, int columns);

} // namespace tavik
