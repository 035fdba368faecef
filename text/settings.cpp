/*
 * Supplies the home page address fixed at build time, and an update address and a check deadline
 * that environment variables override, read anew at each call.
 */
#include "text/settings.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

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

std::chrono::milliseconds onlineCheckDeadline()
{
    if (const char *value = std::getenv("TAVIK_CHECK_DEADLINE_MS")) {
        long long milliseconds = 0;
        const char *end = value + std::strlen(value);
        const auto [stop, error] = std::from_chars(value, end, milliseconds);
        // Only a whole positive number counts: "1500" gives 1.5 s, while "15s", "0" and an empty
        // value fall through to the default.
        if (error == std::errc() && stop == end && milliseconds > 0)
            return std::chrono::milliseconds(milliseconds);
    }
    return std::chrono::seconds(15);
}

} // namespace tavik
