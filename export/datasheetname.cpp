#include "export/datasheetname.h"

#include <string_view>

namespace tavik {

std::optional<DatasheetFormat> datasheetFormatForFilter(int filterIndex)
{
    switch (filterIndex) {
    case 1:
        return DatasheetFormat::Html;
    case 2:
        return DatasheetFormat::Text;
    default:
        return std::nullopt;
    }
}

std::string completeDatasheetFileName(std::string name, DatasheetFormat format)
{
    const std::string_view view(name);
    // A name without a base name ("dir/") stays as it is, so that the writer
    // refuses it instead of writing a hidden ".html" into the folder.
    if (view.ends_with('/'))
        return name;
    switch (format) {
    case DatasheetFormat::Html:
        if (!view.ends_with(".html") && !view.ends_with(".htm"))
            name += ".html";
        break;
    case DatasheetFormat::Text:
        if (!view.ends_with(".txt"))
            name += ".txt";
        break;
    }
    return name;
}

} // namespace tavik
