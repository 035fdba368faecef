#include "catalogue/databaseversion.h"

namespace tavik {

std::string databaseCodeOf(const std::string &databaseVersion)
{
    if (databaseVersion.size() < 2)
        return {};
    return databaseVersion.substr(databaseVersion.size() - 2);
}

} // namespace tavik
