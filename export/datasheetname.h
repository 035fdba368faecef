#pragma once

#include <optional>
#include <string>

namespace tavik {

// The two formats of an exported datasheet, in the order of the save
// dialog's file-type filter.
enum class DatasheetFormat {
    Html, // filter index 1
    Text, // filter index 2
};

// The format of a 1-based filter index of the save dialog; nullopt for an
// index the filter does not have.
std::optional<DatasheetFormat> datasheetFormatForFilter(int filterIndex);

// Completes the file name chosen in the save dialog by the chosen format, not
// by what the typed name looks like: an HTML name keeps ".html" or ".htm" and
// gets ".html" otherwise, a text name keeps ".txt" and gets ".txt" otherwise.
// The comparison is case-sensitive, so "sheet.HTML" becomes "sheet.HTML.html".
std::string completeDatasheetFileName(std::string name, DatasheetFormat format);

} // namespace tavik
