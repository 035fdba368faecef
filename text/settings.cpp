#include "text/settings.h"

#include <cstdlib>

namespace tavik {

std::string homePageUrl()
{
    return TAVIK_HOMEPAGE_URL;
}

std::string updateBaseUrl()
{
    if (const char *value = std::getenv("TAVIK_UPDATE_URL"))
        return value;
    return TAVIK_UPDATE_URL;
}

} // namespace tavik
