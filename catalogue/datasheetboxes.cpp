#include "catalogue/datasheetboxes.h"

#include "text/textconversion.h"

namespace tavik {

namespace {

std::vector<std::string> splitLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos)
            end = text.size();
        std::size_t stop = end;
        while (stop > start && text[stop - 1] == '\r')
            --stop;
        lines.push_back(text.substr(start, stop - start));
        start = next;
    }
    return lines;
}

} // namespace

std::vector<std::string> pinoutBoxLines(const std::string &storedPinout)
{
    return splitLines(CatalogueTextConversion(storedPinout, false));
}

std::vector<std::string> descriptionBoxLines(const std::string &storedDescription)
{
    return splitLines(CatalogueTextConversion(storedDescription, false));
}

} // namespace tavik
