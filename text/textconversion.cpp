#include "text/textconversion.h"

#include <algorithm>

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

std::string CatalogueTextConversion(std::string_view text, bool utf8)
{
    std::string work(text);

    // Escapes, in place: the length does not change in this step.
    for (std::size_t i = 0; i + 1 < work.size(); ++i) {
        for (const AccentEscape &row : AccentEscapeTable) {
            if (work[i] == row.escape[0] && work[i + 1] == row.escape[1]) {
                if (utf8) {
                    work[i] = static_cast<char>(row.utf8[0]);
                    work[i + 1] = static_cast<char>(row.utf8[1]);
                } else {
                    work[i] = static_cast<char>(row.latin2);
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
        const auto byte = static_cast<unsigned char>(c);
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

std::string asciiLower(std::string_view text)
{
    std::string result(text);
    for (char &c : result) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

std::string asciiUpper(std::string_view text)
{
    std::string result(text);
    for (char &c : result) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

} // namespace tavik
