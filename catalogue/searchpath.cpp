#include "catalogue/searchpath.h"

#include <unistd.h>

namespace fs = std::filesystem;

namespace tavik {

std::optional<fs::path> findExecutableOnPath(std::string_view name, std::string_view searchPath)
{
    if (name.empty() || name.find('/') != std::string_view::npos)
        return std::nullopt;
    std::size_t start = 0;
    while (start <= searchPath.size()) {
        std::size_t end = searchPath.find(':', start);
        if (end == std::string_view::npos)
            end = searchPath.size();
        const fs::path folder(searchPath.substr(start, end - start));
        start = end + 1;
        if (folder.empty() || !folder.is_absolute())
            continue;
        const fs::path candidate = folder / name;
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::nullopt;
}

} // namespace tavik
