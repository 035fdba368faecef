// The parameter search's reading of a cell as a whole number.

#include "catalogue/numberreading.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const std::int32_t value = tavik::readCellNumber(text);
    // A text of 256 bytes or more reads as 0.
    if (size >= 256 && value != 0)
        std::abort();
    return 0;
}
