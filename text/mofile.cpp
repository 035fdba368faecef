#include "text/mofile.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace tavik {

namespace {

constexpr std::uint32_t MoMagic = 0x950412de;
constexpr std::uint32_t MoMagicSwapped = 0xde120495;
// Catalogues larger than this are not message catalogues of this program.
constexpr std::uintmax_t MaxCatalogueSize = 64u * 1024u * 1024u;

std::uint32_t byteSwap(std::uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24);
}

// The hash function of GNU gettext (hashpjw on 32-bit words).
std::uint32_t hashString(std::string_view text)
{
    std::uint32_t hval = 0;
    for (unsigned char c : text) {
        hval = (hval << 4) + c;
        std::uint32_t g = hval & 0xf0000000u;
        if (g != 0) {
            hval ^= g >> 24;
            hval ^= g;
        }
    }
    return hval;
}

} // namespace

std::optional<MoCatalogue> MoCatalogue::load(const std::filesystem::path &file)
{
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec || size > MaxCatalogueSize)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<char> bytes(static_cast<std::size_t>(size));
    if (size > 0 && !in.read(bytes.data(), static_cast<std::streamsize>(size)))
        return std::nullopt;
    return fromBytes(std::move(bytes));
}

std::optional<MoCatalogue> MoCatalogue::fromBytes(std::vector<char> bytes)
{
    MoCatalogue mo;
    mo.bytes_ = std::move(bytes);
    const std::uint64_t size = mo.bytes_.size();
    if (size < 28)
        return std::nullopt;

    std::uint32_t magic;
    std::memcpy(&magic, mo.bytes_.data(), 4);
    if (magic == MoMagicSwapped)
        mo.swapped_ = true;
    else if (magic != MoMagic)
        return std::nullopt;

    // Major revisions 0 and 1 share the layout of the tables read here.
    const std::uint32_t revision = mo.word(4);
    if ((revision >> 16) > 1)
        return std::nullopt;

    mo.count_ = mo.word(8);
    mo.originalsOffset_ = mo.word(12);
    mo.translationsOffset_ = mo.word(16);
    mo.hashSize_ = mo.word(20);
    mo.hashOffset_ = mo.word(24);

    const std::uint64_t tableBytes = std::uint64_t{mo.count_} * 8;
    if (mo.originalsOffset_ + tableBytes > size || mo.translationsOffset_ + tableBytes > size)
        return std::nullopt;

    // Every string must lie inside the file and end in a NUL byte.
    for (std::uint32_t table : {mo.originalsOffset_, mo.translationsOffset_}) {
        for (std::uint32_t i = 0; i < mo.count_; ++i) {
            const std::uint64_t length = mo.word(std::uint64_t{table} + std::uint64_t{i} * 8);
            const std::uint64_t offset = mo.word(std::uint64_t{table} + std::uint64_t{i} * 8 + 4);
            if (offset + length + 1 > size || mo.bytes_[offset + length] != '\0')
                return std::nullopt;
        }
    }

    // A hash table that does not fit, or is too small to probe, is not used:
    // lookups then scan the table of originals.
    if (mo.hashSize_ < 3 || mo.hashOffset_ + std::uint64_t{mo.hashSize_} * 4 > size)
        mo.hashSize_ = 0;
    return mo;
}

std::uint32_t MoCatalogue::word(std::uint64_t offset) const
{
    std::uint32_t value;
    std::memcpy(&value, bytes_.data() + offset, 4);
    return swapped_ ? byteSwap(value) : value;
}

std::string_view MoCatalogue::string(std::uint32_t tableOffset, std::uint32_t index) const
{
    const std::uint64_t entry = std::uint64_t{tableOffset} + std::uint64_t{index} * 8;
    return {bytes_.data() + word(entry + 4), word(entry)};
}

std::optional<std::string_view> MoCatalogue::translationAt(std::uint32_t index, std::string_view msgid) const
{
    // An original with plural forms holds "msgid\0plural". Only the key's
    // length and one byte more are compared: the original matches when it
    // starts with the key and ends, or has its NUL, right after it. Every
    // string's closing NUL was checked when the file was opened.
    const std::string_view original = string(originalsOffset_, index);
    if (original.size() < msgid.size() || original.compare(0, msgid.size(), msgid) != 0)
        return std::nullopt;
    if (original.size() > msgid.size() && original[msgid.size()] != '\0')
        return std::nullopt;
    // The text up to its first NUL, which the caller copies anyway.
    const std::string_view translation = string(translationsOffset_, index);
    return translation.substr(0, translation.find('\0'));
}

std::optional<std::string_view> MoCatalogue::translate(std::string_view msgid) const
{
    if (hashSize_ == 0) {
        for (std::uint32_t i = 0; i < count_; ++i) {
            if (auto translation = translationAt(i, msgid))
                return translation;
        }
        return std::nullopt;
    }

    const std::uint32_t hash = hashString(msgid);
    std::uint32_t slot = hash % hashSize_;
    const std::uint32_t step = 1 + hash % (hashSize_ - 2);
    // Open addressing. A key present sits behind at most as many occupied
    // slots as there are entries, so the probes stop there (and at one per
    // slot): a table without an empty slot cannot make a lookup long.
    const std::uint32_t probes = std::min(hashSize_, count_);
    for (std::uint32_t probe = 0; probe < probes; ++probe) {
        const std::uint32_t entry = word(std::uint64_t{hashOffset_} + std::uint64_t{slot} * 4);
        if (entry == 0)
            return std::nullopt;
        if (entry - 1 < count_) {
            if (auto translation = translationAt(entry - 1, msgid))
                return translation;
        }
        slot = (slot >= hashSize_ - step) ? slot - (hashSize_ - step) : slot + step;
    }
    return std::nullopt;
}

} // namespace tavik
