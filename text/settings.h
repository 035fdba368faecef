#pragma once

#include <string>

namespace tavik {

// The program's own version, shown in the About box and written into exports.
inline constexpr const char *ProgramVersion = "1.0pre2";
inline constexpr const char *ProductName = "Tavik";

// Address of the product's home page (build setting TAVIK_HOMEPAGE_URL).
std::string homePageUrl();

// Folder URL of the update server, ending in "/": the build setting
// TAVIK_UPDATE_URL, overridden by the environment variable of the same name
// when that is set. Empty means there is no update server.
std::string updateBaseUrl();

} // namespace tavik
