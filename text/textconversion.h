#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tavik {

// A two-character escape of an accented letter in catalogue texts.
struct AccentEscape
{
    char escape[2];
    unsigned char latin2;  // the letter in ISO-8859-2
    unsigned char utf8[2]; // the letter in UTF-8
};

extern const std::array<AccentEscape, 18> AccentEscapeTable;

// Turns a catalogue text (plain ASCII with accent escapes, braces for angle
// brackets, LF line ends) into display text: UTF-8 letters when utf8 is set,
// else ISO-8859-2 letters with every "@" removed; "{" "}" become "<" ">" and
// every LF becomes CR LF.
std::string CatalogueTextConversion(std::string_view text, bool utf8);

// Replaces the ISO-8859-2 code of each of the accented letters of the escape
// table by the letter's UTF-8 bytes; every other byte stays as it is.
std::string reencodeAccentLettersToUtf8(std::string_view text);

// Resolves the entity and character references of a catalogue file's raw
// text or attribute value as the catalogue format wants them: the five
// predefined entities and references to ASCII characters become those
// characters; a reference to an accented letter of the escape table becomes
// the letter's two-character escape; a reference to any other character
// becomes "?". Unknown or malformed references and all other bytes pass
// unchanged, so a text keeps the format's own encoding.
std::string resolveCatalogueReferences(std::string_view raw);

// Case changes that touch the ASCII letters only.
std::string asciiLower(std::string_view text);
std::string asciiUpper(std::string_view text);

// The start of a written number: blanks (spaces, tabs) and one sign are
// passed over; digitsAt is where what follows them begins.
struct NumberStart
{
    bool negative = false;
    std::size_t digitsAt = 0;
};
NumberStart readNumberStart(std::string_view text);

} // namespace tavik
