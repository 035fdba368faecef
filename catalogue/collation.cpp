#include "catalogue/collation.h"

#include "text/latin2.h"

#include <array>
#include <cstdint>

namespace tavik {

namespace {

// A letter with a diacritic: its base letter, the diacritic's place among
// those of the same base (acute 1, grave 2, circumflex 3, breve 4,
// diaeresis 5, double acute 6, caron 7, ogonek 8, cedilla 9, ring 10,
// dot 11, tilde 12, stroke 13, ligature 14) and whether it is a capital.
struct Letter
{
    char32_t codePoint;
    char base;
    std::uint8_t accent;
    bool capital;
};

constexpr Letter Letters[] = {
    {0x00C0, 'a', 2, true},   {0x00C1, 'a', 1, true},   {0x00C2, 'a', 3, true},   {0x00C3, 'a', 12, true},
    {0x00C4, 'a', 5, true},   {0x00C5, 'a', 10, true},  {0x00C6, 'a', 14, true},  {0x00C7, 'c', 9, true},
    {0x00C8, 'e', 2, true},   {0x00C9, 'e', 1, true},   {0x00CA, 'e', 3, true},   {0x00CB, 'e', 5, true},
    {0x00CC, 'i', 2, true},   {0x00CD, 'i', 1, true},   {0x00CE, 'i', 3, true},   {0x00CF, 'i', 5, true},
    {0x00D0, 'd', 13, true},  {0x00D1, 'n', 12, true},  {0x00D2, 'o', 2, true},   {0x00D3, 'o', 1, true},
    {0x00D4, 'o', 3, true},   {0x00D5, 'o', 12, true},  {0x00D6, 'o', 5, true},   {0x00D8, 'o', 13, true},
    {0x00D9, 'u', 2, true},   {0x00DA, 'u', 1, true},   {0x00DB, 'u', 3, true},   {0x00DC, 'u', 5, true},
    {0x00DD, 'y', 1, true},   {0x00DF, 's', 14, false}, {0x00E0, 'a', 2, false},  {0x00E1, 'a', 1, false},
    {0x00E2, 'a', 3, false},  {0x00E3, 'a', 12, false}, {0x00E4, 'a', 5, false},  {0x00E5, 'a', 10, false},
    {0x00E6, 'a', 14, false}, {0x00E7, 'c', 9, false},  {0x00E8, 'e', 2, false},  {0x00E9, 'e', 1, false},
    {0x00EA, 'e', 3, false},  {0x00EB, 'e', 5, false},  {0x00EC, 'i', 2, false},  {0x00ED, 'i', 1, false},
    {0x00EE, 'i', 3, false},  {0x00EF, 'i', 5, false},  {0x00F0, 'd', 13, false}, {0x00F1, 'n', 12, false},
    {0x00F2, 'o', 2, false},  {0x00F3, 'o', 1, false},  {0x00F4, 'o', 3, false},  {0x00F5, 'o', 12, false},
    {0x00F6, 'o', 5, false},  {0x00F8, 'o', 13, false}, {0x00F9, 'u', 2, false},  {0x00FA, 'u', 1, false},
    {0x00FB, 'u', 3, false},  {0x00FC, 'u', 5, false},  {0x00FD, 'y', 1, false},  {0x00FF, 'y', 5, false},
    {0x0102, 'a', 4, true},   {0x0103, 'a', 4, false},  {0x0104, 'a', 8, true},   {0x0105, 'a', 8, false},
    {0x0106, 'c', 1, true},   {0x0107, 'c', 1, false},  {0x010C, 'c', 7, true},   {0x010D, 'c', 7, false},
    {0x010E, 'd', 7, true},   {0x010F, 'd', 7, false},  {0x0110, 'd', 13, true},  {0x0111, 'd', 13, false},
    {0x0118, 'e', 8, true},   {0x0119, 'e', 8, false},  {0x011A, 'e', 7, true},   {0x011B, 'e', 7, false},
    {0x0139, 'l', 1, true},   {0x013A, 'l', 1, false},  {0x013D, 'l', 7, true},   {0x013E, 'l', 7, false},
    {0x0141, 'l', 13, true},  {0x0142, 'l', 13, false}, {0x0143, 'n', 1, true},   {0x0144, 'n', 1, false},
    {0x0147, 'n', 7, true},   {0x0148, 'n', 7, false},  {0x0150, 'o', 6, true},   {0x0151, 'o', 6, false},
    {0x0154, 'r', 1, true},   {0x0155, 'r', 1, false},  {0x0158, 'r', 7, true},   {0x0159, 'r', 7, false},
    {0x015A, 's', 1, true},   {0x015B, 's', 1, false},  {0x015E, 's', 9, true},   {0x015F, 's', 9, false},
    {0x0160, 's', 7, true},   {0x0161, 's', 7, false},  {0x0162, 't', 9, true},   {0x0163, 't', 9, false},
    {0x0164, 't', 7, true},   {0x0165, 't', 7, false},  {0x016E, 'u', 10, true},  {0x016F, 'u', 10, false},
    {0x0170, 'u', 6, true},   {0x0171, 'u', 6, false},  {0x0179, 'z', 1, true},   {0x017A, 'z', 1, false},
    {0x017B, 'z', 11, true},  {0x017C, 'z', 11, false}, {0x017D, 'z', 7, true},   {0x017E, 'z', 7, false},
};
// clang-format on

struct Weight
{
    char32_t primary;    // the base letter in lower case, or the character
    std::uint8_t accent; // 0 for a letter without diacritic
    bool capital;
};

Weight weightOf(char32_t c)
{
    if (c >= 'A' && c <= 'Z')
        return {c - 'A' + 'a', 0, true};
    if (c < 0x80)
        return {c, 0, false};
    const auto found = std::lower_bound(std::begin(Letters), std::end(Letters), c,
                                        [](const Letter &l, char32_t value) { return l.codePoint < value; });
    if (found != std::end(Letters) && found->codePoint == c)
        return {static_cast<char32_t>(found->base), found->accent, found->capital};
    return {c, 0, false};
}

// The code points of an 8-bit text. A byte that starts no valid UTF-8
// sequence stands for itself.
std::vector<char32_t> codePoints(std::string_view text, bool utf8)
{
    std::vector<char32_t> result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!utf8) {
            result.push_back(latin2ToUnicode(byte));
            ++i;
            continue;
        }
        std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC2 ? 2 : 1;
        char32_t value = length == 4 ? byte & 0x07u : length == 3 ? byte & 0x0Fu : length == 2 ? byte & 0x1Fu : byte;
        bool valid = byte < 0x80 || length > 1;
        if (i + length > text.size())
            valid = false;
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            value = value << 6 | (next & 0x3Fu);
        }
        if (!valid) {
            result.push_back(byte);
            ++i;
            continue;
        }
        result.push_back(value);
        i += length;
    }
    return result;
}

struct SortKey
{
    std::vector<char32_t> primary;
    std::vector<std::uint8_t> accents;
    std::vector<bool> capitals;

    bool operator<(const SortKey &other) const
    {
        if (primary != other.primary)
            return primary < other.primary;
        if (accents != other.accents)
            return accents < other.accents;
        return capitals < other.capitals;
    }
};

SortKey sortKey(std::string_view text, bool utf8)
{
    SortKey key;
    for (char32_t c : codePoints(text, utf8)) {
        const Weight w = weightOf(c);
        key.primary.push_back(w.primary);
        key.accents.push_back(w.accent);
        key.capitals.push_back(w.capital);
    }
    return key;
}

} // namespace

bool collatesBefore(std::string_view a, std::string_view b, bool utf8)
{
    return sortKey(a, utf8) < sortKey(b, utf8);
}

void sortAlphabetically(std::vector<std::string> &texts, bool utf8)
{
    stableSortByKey(texts, [utf8](const std::string &text) { return sortKey(text, utf8); });
}

} // namespace tavik
