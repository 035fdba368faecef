#pragma once

#include "catalogue/componenttable.h"

#include <string>
#include <vector>

namespace tavik {

// One criterion of the parameter search: a parameter column, named by its
// title, and the bounds its values must lie strictly between. An inactive
// criterion (the dialog's unticked lines) selects nothing but still has its
// bounds put in order.
struct ParameterCriterion
{
    std::string title;
    int minimum = 0;
    int maximum = 0;
    bool active = true;

    bool operator==(const ParameterCriterion &) const = default;
};

struct ParameterSearchResult
{
    // The criteria as searched, in the order given: a minimum greater than
    // its maximum has been exchanged with it, so the dialog can show the
    // bounds actually used.
    std::vector<ParameterCriterion> criteria;
    // The type name (column 0) of every data row that meets every criterion,
    // one entry per row, in list order (sortLikeListControl).
    std::vector<std::string> names;
};

// The titles that the criterion lists offer: those of every parameter column,
// 3 to columnCount - 1, in list order.
std::vector<std::string> searchableParameterTitles(const ComponentTable &table);

// The column a criterion reads: the leftmost column from 1 on whose title
// equals title exactly (case included); -1 when there is none.
int parameterColumn(const ComponentTable &table, const std::string &title);

// Lists the rows whose cells, read with readCellNumber, lie strictly between
// the bounds of every active criterion. An active criterion whose title
// names no column matches no row; without an active criterion nothing is
// listed.
ParameterSearchResult searchParameters(const ComponentTable &table, std::vector<ParameterCriterion> criteria);

// Sorts texts as the program's sorted lists do: byte by byte with ASCII
// letters compared case-insensitively, equal texts keeping their order.
void sortLikeListControl(std::vector<std::string> &texts);

} // namespace tavik
