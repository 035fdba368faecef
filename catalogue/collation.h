#pragma once

#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

namespace tavik {

// Alphabetical order as a reader expects it, for texts in the program's 8-bit
// form (UTF-8 when utf8 is set, else ISO-8859-2): accented letters sort with
// their base letters (a, á; o, ó, ö, ő; u, ú, ü, ű; ...) and letter case
// does not count. Only where two texts are equal so far do the accents
// decide (unaccented first), and then the case (lower case first). Both
// forms of the same text therefore sort alike.
bool collatesBefore(std::string_view a, std::string_view b, bool utf8);

// Sorts texts with collatesBefore; equal texts keep their order.
void sortAlphabetically(std::vector<std::string> &texts, bool utf8);

// Sorts texts by the keys that keyOf gives, computing each text's key once
// instead of at every comparison; equal keys keep their texts' order.
template <typename KeyOf> void stableSortByKey(std::vector<std::string> &texts, KeyOf keyOf)
{
    using Key = decltype(keyOf(texts.front()));
    std::vector<Key> keys;
    keys.reserve(texts.size());
    for (const std::string &t : texts)
        keys.push_back(keyOf(t));
    std::vector<std::size_t> order(texts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<std::string> sorted;
    sorted.reserve(texts.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(texts[i]));
    texts = std::move(sorted);
}

} // namespace tavik
