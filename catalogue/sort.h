#pragma once

#include "catalogue/componenttable.h"

#include <vector>

namespace tavik {

// The grid's sort is an exchange sort: for i = 1 .. R-2 and j = i+1 .. R-1,
// rows i and j are exchanged whenever the key of row i is greater than the
// key of row j. Keys are compared byte by byte as unsigned values, a prefix
// before the longer text. The result is ascending, and rows with equal keys
// end in the order that exact exchange sequence leaves them in, which users
// see and which the program keeps.

// The final arrangement of that exchange sort over elements whose keys are
// given as ranks (equal keys equal ranks, a smaller key a smaller rank):
// entry p is the index of the element that ends at position p. Needs
// O(n log n) steps plus queue rotations; a group of s equal keys rotates at
// most min(n, s * s / 2) times, so n * sqrt(2n) bounds all of them, far below
// the method's n * n / 2 comparisons.
std::vector<int> exchangeSortOrder(const std::vector<int> &ranks);

// Dense ranks of the data rows' cells in column (entry 0 is row 1): equal
// texts share a rank, ranks follow the byte-wise order.
std::vector<int> columnKeyRanks(const ComponentTable &table, int column);

// Sorts the data rows (1 and up) by the text of column as the exchange sort
// does, moving whole rows with their pin-out and description texts; row 0 is
// never moved. False, with nothing moved, when column is not a column of
// the table.
bool sortRowsByColumn(ComponentTable &table, int column);

} // namespace tavik
