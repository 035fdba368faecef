#pragma once

#include <string>

namespace tavik {

// The catalogue set's code: the last two characters of its version line.
// A line shorter than two characters gives an empty code, so that no
// upgrade archive name is built from a part of a code.
std::string databaseCodeOf(const std::string &databaseVersion);

} // namespace tavik
