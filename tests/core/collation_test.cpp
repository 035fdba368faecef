#include "catalogue/collation.h"
#include "catalogue/discovery.h"
#include "text/textconversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tavik;

namespace {

// The texts are written with the format's escapes and compared in both
// 8-bit forms, so each case checks that the two forms sort alike.
struct OrderCase
{
    const char *name;
    std::vector<std::string> input;    // escaped, in listing order
    std::vector<std::string> expected; // escaped, in the list's order
};

std::vector<std::string> converted(const std::vector<std::string> &texts, bool utf8)
{
    std::vector<std::string> result;
    for (const std::string &t : texts)
        result.push_back(CatalogueTextConversion(t, utf8));
    return result;
}

} // namespace

TEST(TypeListOrder, SortsAsAReaderExpectsInBothForms)
{
    // clang-format off
    const OrderCase cases[] = {
        {"accented capital with its base letter", {"zener", "`Atmenet", "alap"}, {"alap", "`Atmenet", "zener"}},
        {"case aside", {"b", "A", "a", "B"}, {"a", "A", "b", "B"}},
        {"o, o acute, o diaeresis, o double acute",
         {"\"ok", ":ok", "`ok", "ok"}, {"ok", "`ok", ":ok", "\"ok"}},
        {"capitals among them", {"\"Ok", ":Ok", "`Ok", "Ok"}, {"Ok", "`Ok", ":Ok", "\"Ok"}},
        {"u, u acute, u diaeresis, u double acute", {"\"u", ":u", "`u", "u"}, {"u", "`u", ":u", "\"u"}},
        {"the base letter decides before the accent", {"`ab", "aa", "ac"}, {"aa", "`ab", "ac"}},
        {"accent decides before case", {"`A", "a", "A"}, {"a", "A", "`A"}},
        {"O umlaut and O double acute before P", {"P", "\"Ot", ":Ot", "Ot"}, {"Ot", ":Ot", "\"Ot", "P"}},
        {"shorter first", {"Tranzisztorok", "Tranzisztor"}, {"Tranzisztor", "Tranzisztorok"}},
        {"digits and blanks before letters", {"b", "2N", "a b", "ab"}, {"2N", "a b", "ab", "b"}},
        {"equal texts keep their order", {"Same", "Other", "Same"}, {"Other", "Same", "Same"}},
        {"Hungarian titles",
         {"Zener di`od`ak", "`Aramgener`atorok", "Kisjel\"u NPN", "Teljes`itm`eny", ":Osszetett", "Optocsatol`ok"},
         {"`Aramgener`atorok", "Kisjel\"u NPN", "Optocsatol`ok", ":Osszetett", "Teljes`itm`eny", "Zener di`od`ak"}},
    };
    // clang-format on
    for (const OrderCase &c : cases) {
        for (bool utf8 : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (utf8 ? " (UTF-8)" : " (ISO-8859-2)"));
            std::vector<std::string> items = converted(c.input, utf8);
            sortTypeList(items, utf8);
            EXPECT_EQ(items, converted(c.expected, utf8));
        }
    }
}

TEST(TypeListOrder, OtherCentralEuropeanLettersJoinTheirBaseLetters)
{
    // c caron, l stroke, s acute and z dot above in ISO-8859-2 and UTF-8.
    const std::vector<std::string> latin2 = {"d", "\xE8", "c", "\xB3", "l", "\xB6", "s", "\xBF", "z", "t"};
    const std::vector<std::string> utf8 = {"d",        "\xC4\x8D", "c",        "\xC5\x82", "l",
                                           "\xC5\x9B", "s",        "\xC5\xBC", "z",        "t"};
    std::vector<std::string> a = latin2, b = utf8;
    sortTypeList(a, false);
    sortTypeList(b, true);
    EXPECT_EQ(a, (std::vector<std::string>{"c", "\xE8", "d", "l", "\xB3", "s", "\xB6", "t", "z", "\xBF"}));
    EXPECT_EQ(b,
              (std::vector<std::string>{"c", "\xC4\x8D", "d", "l", "\xC5\x82", "s", "\xC5\x9B", "t", "z", "\xC5\xBC"}));
    // A byte that is no UTF-8 sequence stands for itself and sorts after
    // the letters.
    EXPECT_TRUE(collatesBefore("z", "\x80", true));
    EXPECT_FALSE(collatesBefore("\x80", "z", true));
}
