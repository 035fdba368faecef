#include "catalogue/discovery.h"

#include "catalogue/catalogue.h"
#include "catalogue/collation.h"
#include "text/textconversion.h"

namespace fs = std::filesystem;

namespace tavik {

CatalogueDiscovery discoverCatalogues(const fs::path &databaseDir, bool utf8)
{
    CatalogueDiscovery result;
    std::error_code ec;
    for (fs::directory_iterator it(databaseDir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path &path = it->path();
        if (path.extension() != ".trcx")
            continue;
        result.anyFileFound = true;
        std::string error;
        auto titles = readCatalogueTitles(path, &error);
        if (!titles) {
            result.unreadable.push_back({path.filename().string(), error});
            continue;
        }
        DatabaseFile file{path.filename().string(), {}};
        for (const std::string &title : *titles) {
            file.Title = title;
            result.typeList.push_back(CatalogueTextConversion(title, utf8));
        }
        result.databaseFiles.push_back(std::move(file));
    }
    sortTypeList(result.typeList, utf8);
    result.typeListFiles.reserve(result.typeList.size());
    for (const std::string &item : result.typeList)
        result.typeListFiles.push_back(findCatalogueForItem(result.databaseFiles, item, utf8));
    return result;
}

void sortTypeList(std::vector<std::string> &items, bool utf8)
{
    sortAlphabetically(items, utf8);
}

std::optional<std::size_t> findCatalogueForItem(const std::vector<DatabaseFile> &files, const std::string &item,
                                                bool utf8)
{
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (CatalogueTextConversion(files[i].Title, utf8) == item)
            found = i;
    }
    return found;
}

} // namespace tavik
