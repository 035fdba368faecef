#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace tavik {

// A GNU gettext message catalogue (.mo file), read whole into memory and
// validated before use: every table, offset and string length is checked
// against the file size and every string must end in a NUL byte. Both byte
// orders are accepted. Lookups use the file's hash table when it has one.
class MoCatalogue final
{
public:
    // nullopt when the file is missing, unreadable or not a valid catalogue.
    static std::optional<MoCatalogue> load(const std::filesystem::path &file);
    static std::optional<MoCatalogue> fromBytes(std::vector<char> bytes);

    // The translation of msgid (its first form when it has plural forms), or
    // nullopt when the catalogue has none.
    std::optional<std::string_view> translate(std::string_view msgid) const;

private:
    MoCatalogue() = default;

    std::uint32_t word(std::uint64_t offset) const;
    std::string_view string(std::uint32_t tableOffset, std::uint32_t index) const;
    std::optional<std::string_view> translationAt(std::uint32_t index, std::string_view msgid) const;

    std::vector<char> bytes_;
    bool swapped_ = false;
    std::uint32_t count_ = 0;
    std::uint32_t originalsOffset_ = 0;
    std::uint32_t translationsOffset_ = 0;
    std::uint32_t hashSize_ = 0;
    std::uint32_t hashOffset_ = 0;
};

} // namespace tavik
