#include "catalogue/numberreading.h"

#include "text/textconversion.h"

namespace tavik {

namespace {

// The value of c as a digit, or a value of 16 or more when c is no digit.
unsigned digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<unsigned>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<unsigned>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<unsigned>(c - 'A' + 10);
    return 16;
}

} // namespace

std::int32_t readCellNumber(std::string_view text)
{
    if (text.size() >= 256)
        return 0;

    const auto [negative, digitsAt] = readNumberStart(text);
    std::size_t pos = digitsAt;

    unsigned base = 10;
    if (pos < text.size() && text[pos] == '$') {
        base = 16;
        ++pos;
    } else if (pos + 1 < text.size() && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
        base = 16;
        pos += 2;
    } else if (pos < text.size() && text[pos] == '%') {
        base = 2;
        ++pos;
    } else if (pos < text.size() && text[pos] == '&') {
        base = 8;
        ++pos;
    }

    if (pos == text.size())
        return 0;
    while (pos < text.size() && text[pos] == '0')
        ++pos;

    // The magnitude grows digit by digit; anything beyond 32 bits is out of
    // range at once, so the 64-bit accumulator never overflows.
    std::uint64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const unsigned digit = digitValue(text[pos]);
        if (digit >= base)
            return 0;
        magnitude = magnitude * base + digit;
        if (magnitude > 0xFFFFFFFFu)
            return 0;
    }

    if (base == 10) {
        const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
        if (magnitude > limit)
            return 0;
        return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                        : static_cast<std::int32_t>(magnitude);
    }
    // The other bases give the 32 bits as a two's complement value; a sign
    // negates that value with 32-bit wrap-around.
    const auto bits = static_cast<std::uint32_t>(magnitude);
    return static_cast<std::int32_t>(negative ? 0u - bits : bits);
}

} // namespace tavik
