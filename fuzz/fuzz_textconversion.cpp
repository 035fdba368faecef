// CatalogueTextConversion in both forms, with what the conversion keeps.

#include "text/textconversion.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const auto lineFeeds = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    // The UTF-8 form replaces two characters by two bytes and adds a CR before
    // every LF: its length is the input's plus the LF count.
    const std::string utf8 = tavik::CatalogueTextConversion(text, true);
    if (utf8.size() != size + lineFeeds)
        std::abort();
    // The single-byte form only removes characters besides the added CRs.
    const std::string single = tavik::CatalogueTextConversion(text, false);
    if (single.size() > size + lineFeeds || single.find('@') != std::string::npos)
        std::abort();
    return 0;
}
