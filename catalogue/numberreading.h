#pragma once

#include <cstdint>
#include <string_view>

namespace tavik {

// Reads a grid cell as a whole number the way the parameter search needs it:
// leading blanks and tabs are skipped, then an optional "-" or "+", then an
// optional base prefix ("$", "0x" or "0X" hexadecimal, "%" binary, "&" octal),
// then leading zeros. Everything left must be digits of that base. Decimal
// numbers must fit a signed 32-bit value; the other bases may use all 32 bits
// and are taken as a signed 32-bit value. Anything else reads as 0: a text of
// 256 bytes or more, a text with nothing after sign and prefix, any other
// character (a decimal point, a unit, a trailing blank).
std::int32_t readCellNumber(std::string_view text);

} // namespace tavik
