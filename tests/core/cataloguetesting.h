#pragma once

// Shared by the catalogue reading tests: the fixed column titles they load
// with, and a catalogue document around a body of headers and components.

#include "catalogue/catalogue.h"

#include <string>

namespace tavik::testing {

inline const FixedColumnTitles Titles{"Type", "Function", "Package"};

inline std::string catalogue(const std::string &body)
{
    return "<?xml version=\"1.0\"?>\n<catalogue>\n" + body + "</catalogue>\n";
}

} // namespace tavik::testing
