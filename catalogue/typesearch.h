#pragma once

#include "catalogue/componenttable.h"

#include <optional>
#include <string>

namespace tavik {

// The first data row (from row 1) whose type name equals name exactly once
// ASCII letters are upper-cased on both sides; nullopt when none does.
std::optional<int> findTypeRow(const ComponentTable &table, const std::string &name);

// The first data row whose type name equals name exactly, case included.
std::optional<int> findExactTypeRow(const ComponentTable &table, const std::string &name);

} // namespace tavik
