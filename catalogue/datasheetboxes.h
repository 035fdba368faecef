#pragma once

#include <string>
#include <vector>

namespace tavik {

// The lines of the datasheet panel's two boxes, computed from a row's stored
// texts. Both boxes always hold the single-byte (ISO-8859-2) form of the
// catalogue text conversion. A line break in the converted text is an LF with
// any CRs before it; the break after the last line starts no new line.
std::vector<std::string> pinoutBoxLines(const std::string &storedPinout);
std::vector<std::string> descriptionBoxLines(const std::string &storedDescription);

} // namespace tavik
