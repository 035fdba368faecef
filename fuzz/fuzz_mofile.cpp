// The .mo reader: opening any bytes, and lookups of the program's kind of
// keys and of keys taken from the input.

#include "text/mofile.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto catalogue = tavik::MoCatalogue::fromBytes(std::vector<char>(data, data + size));
    if (!catalogue)
        return 0;
    for (const char *key : {"", "&Close", "Type", "Package", "Missing files! Please reinstall Tavik."})
        static_cast<void>(catalogue->translate(key));
    // Keys cut from the input, so that lookups also hit what the file holds.
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    for (std::size_t start = 28; start + 1 < bytes.size() && start < 28 + 64; start += 7)
        static_cast<void>(catalogue->translate(std::string_view(bytes).substr(start, bytes[start - 1] & 31)));
    return 0;
}
