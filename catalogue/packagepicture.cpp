#include "catalogue/packagepicture.h"

#include "text/textconversion.h"

namespace fs = std::filesystem;

namespace tavik {

std::optional<std::string> packagePictureName(const std::string &package)
{
    if (package.find('/') != std::string::npos || package.find("..") != std::string::npos ||
        package.find('\0') != std::string::npos)
        return std::nullopt;
    return asciiLower(package) + ".png";
}

std::optional<fs::path> packagePicturePath(const fs::path &databaseDir, const std::string &package)
{
    const std::optional<std::string> name = packagePictureName(package);
    if (!name)
        return std::nullopt;
    return databaseDir / "package" / *name;
}

} // namespace tavik
