#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace tavik {

// The program that opens the help page in the user's browser.
inline constexpr const char *HelpViewerProgram = "xdg-open";

// Looks name up along a PATH-style list of folders separated by ":", from left
// to right: the first folder that holds a regular file of that name which the
// user may execute gives its full path. Empty and relative entries, which
// would make the lookup depend on the current folder, are passed over; so is
// a name that holds a "/". nullopt when no folder holds such a file.
std::optional<std::filesystem::path> findExecutableOnPath(std::string_view name, std::string_view searchPath);

} // namespace tavik
