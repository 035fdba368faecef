#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tavik {

// The file name of a package's picture, in the catalogue set's "package"
// folder and in the "pics" folder beside an exported page: the package name
// with A-Z lower-cased, plus ".png". A name that could reach outside that
// folder (absolute, holding "/", ".." or a NUL) has no picture: nullopt.
std::optional<std::string> packagePictureName(const std::string &package);

// databaseDir/package/<packagePictureName>, or nullopt for a package name
// that has no picture. The panel, the export and validate all use this.
std::optional<std::filesystem::path> packagePicturePath(const std::filesystem::path &databaseDir,
                                                        const std::string &package);

} // namespace tavik
