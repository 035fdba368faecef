/*
 * Converts catalogue texts from ASCII escapes and ISO-8859-2 to display text, with
 * AccentEscapeTable as the mapping the conversions share. resolveCatalogueReferences() turns
 * references to accented letters into escapes, which CatalogueTextConversion() can then turn into
 * letters. The helpers for number starts and ASCII case stand apart from this path.
 */
#include "text/textconversion.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace tavik {

// clang-format off
const std::array<AccentEscape, 18> AccentEscapeTable = {{
    {{'`', 'a'}, 225, {195, 161}},
    {{'`', 'e'}, 233, {195, 169}},
    {{'`', 'i'}, 237, {195, 173}},
    {{'`', 'o'}, 243, {195, 179}},
    {{'`', 'u'}, 250, {195, 186}},
    {{'`', 'A'}, 193, {195, 129}},
    {{'`', 'E'}, 201, {195, 137}},
    {{'`', 'I'}, 205, {195, 141}},
    {{'`', 'O'}, 211, {195, 147}},
    {{'`', 'U'}, 218, {195, 154}},
    {{'"', 'o'}, 245, {197, 145}},
    {{'"', 'O'}, 213, {197, 144}},
    {{'"', 'u'}, 251, {197, 177}},
    {{'"', 'U'}, 219, {197, 176}},
    {{':', 'o'}, 246, {195, 182}},
    {{':', 'u'}, 252, {195, 188}},
    {{':', 'O'}, 214, {195, 150}},
    {{':', 'U'}, 220, {195, 156}},
}};
// clang-format on

namespace {

// The code point named by a character reference's digits, or nullopt when
// they are malformed.
std::optional<char32_t> referenceCodePoint(std::string_view digits)
{
    unsigned base = 10;
    // Only a lower-case "x" marks hexadecimal, as in XML: "x41" and "65" both give 65, while "X41"
    // is malformed. A lone "x" leaves no digits and fails below.
    if (!digits.empty() && (digits.front() == 'x')) {
        base = 16;
        digits.remove_prefix(1);
    }
    if (digits.empty())
        return std::nullopt;
    char32_t value = 0;
    for (char c : digits) {
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            return std::nullopt;
        value = value * base + digit;
        // Checked after each digit, so value is at most 0x10FFFF before the next multiplication
        // and the largest result, 0x10FFFFF, still fits in 32 bits.
        if (value > 0x10FFFF)
            return std::nullopt;
    }
    return value;
}

// What a character reference stands for in a catalogue text.
std::string referencedText(char32_t codePoint)
{
    // Code point 0 is left out here and ends up as "?", so no NUL gets into a text.
    if (codePoint > 0 && codePoint < 0x80)
        return std::string(1, static_cast<char>(codePoint));
    for (const AccentEscape &row : AccentEscapeTable) {
        // Decodes the row's two UTF-8 bytes: 195, 161 give 3 << 6 | 33 = 225, so the reference
        // "&#225;" yields the escape of that row. The latin2 column would not do, because 337 is
        // the code point of the letter stored there as 245.
        const char32_t letter = static_cast<char32_t>((row.utf8[0] & 0x1F) << 6 | (row.utf8[1] & 0x3F));
        if (letter == codePoint)
            return std::string(row.escape, 2);
    }
    return "?";
}

} // namespace

std::string resolveCatalogueReferences(std::string_view raw)
{
    std::size_t amp = raw.find('&');
    if (amp == std::string_view::npos)
        return std::string(raw);
    static constexpr std::pair<std::string_view, char> Entities[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};

    std::string result;
    result.reserve(raw.size());
    std::size_t done = 0;
    while (amp != std::string_view::npos) {
        result.append(raw.substr(done, amp - done));
        done = amp;
        // The nearest ";" may belong to a later reference. In "a & b &lt; c" the first name is " b
        // &lt", which matches nothing, so only that "&" is copied and the search resumes right
        // behind it.
        const std::size_t end = raw.find(';', amp + 1);
        if (end != std::string_view::npos) {
            const std::string_view name = raw.substr(amp + 1, end - amp - 1);
            std::optional<std::string> replacement;
            if (name.size() > 1 && name.front() == '#') {
                if (const auto codePoint = referenceCodePoint(name.substr(1)))
                    replacement = referencedText(*codePoint);
            } else {
                for (const auto &[entity, character] : Entities) {
                    if (name == entity)
                        replacement = std::string(1, character);
                }
            }
            if (replacement) {
                result += *replacement;
                // Continues behind the ";", so a replacement is not scanned again: "&amp;lt;"
                // becomes "&lt;" and not "<".
                done = end + 1;
            }
        }
        if (done == amp) { // not a reference: the "&" stays
            result += '&';
            ++done;
        }
        amp = raw.find('&', done);
    }
    result.append(raw.substr(done));
    return result;
}

std::string CatalogueTextConversion(std::string_view text, bool utf8)
{
    std::string work(text);

    // Escapes, in place: the length does not change in this step.
    for (std::size_t i = 0; i + 1 < work.size(); ++i) {
        // After a replacement the scan goes on at the second new byte. Neither "@" nor a UTF-8
        // trail byte begins an escape, so no letter is converted twice.
        for (const AccentEscape &row : AccentEscapeTable) {
            if (work[i] == row.escape[0] && work[i + 1] == row.escape[1]) {
                if (utf8) {
                    work[i] = static_cast<char>(row.utf8[0]);
                    work[i + 1] = static_cast<char>(row.utf8[1]);
                } else {
                    work[i] = static_cast<char>(row.latin2);
                    // A filler that keeps the length; the loop below drops it.
                    work[i + 1] = '@';
                }
                break;
            }
        }
    }

    std::string result;
    result.reserve(work.size() + work.size() / 16);
    for (char c : work) {
        switch (c) {
        case '@':
            // UTF-8 letters fill both bytes and need no filler, so here an "@" is part of the
            // text.
            if (utf8)
                result += c;
            break;
        case '{':
            result += '<';
            break;
        case '}':
            result += '>';
            break;
        case '\n':
            result += "\r\n";
            break;
        default:
            result += c;
        }
    }
    return result;
}

std::string reencodeAccentLettersToUtf8(std::string_view text)
{
    std::string result;
    result.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        // Plain char may be signed, and then 225 would read as -31 and match no row.
        const auto byte = static_cast<unsigned char>(c);
        // Text already converted passes unchanged: the lead bytes 195 and 197 are not latin2 codes
        // of the table, and trail bytes lie below its smallest code, 193.
        auto row = std::find_if(AccentEscapeTable.begin(), AccentEscapeTable.end(),
                                [byte](const AccentEscape &e) { return e.latin2 == byte; });
        if (row != AccentEscapeTable.end()) {
            result += static_cast<char>(row->utf8[0]);
            result += static_cast<char>(row->utf8[1]);
        } else {
            result += c;
        }
    }
    return result;
}

namespace {

// text with the letters from first to last moved by shift.
std::string shiftedLetters(std::string_view text, char first, char last, int shift)
{
    std::string result(text);
    for (char &c : result) {
        // Bytes of multi-byte UTF-8 letters are outside both ASCII ranges, so they keep their
        // values.
        if (c >= first && c <= last)
            c = static_cast<char>(c + shift);
    }
    return result;
}

} // namespace

NumberStart readNumberStart(std::string_view text)
{
    NumberStart start;
    // An alias, so the result is up to date wherever the scan stops. " -12" gives negative and
    // digitsAt 2; in "- 5" the blank after the sign is not passed over and digitsAt is 1. It
    // equals text.size() when nothing follows.
    std::size_t &pos = start.digitsAt;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        start.negative = text[pos] == '-';
        ++pos;
    }
    return start;
}

std::string asciiLower(std::string_view text)
{
    return shiftedLetters(text, 'A', 'Z', 'a' - 'A');
}

std::string asciiUpper(std::string_view text)
{
    return shiftedLetters(text, 'a', 'z', 'A' - 'a');
}

} // namespace tavik
