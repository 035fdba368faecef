/*
 * Holds the program's user texts: the constructor fills the table from compiled-in defaults,
 * text() looks an entry up by key, and apply() overwrites current texts from a catalogue. The
 * defaults must be listed in ascending key order, since nothing here sorts them.
 */
#include "text/messages.h"

#include "text/mofile.h"

#include <algorithm>

namespace tavik {

namespace {

struct DefaultMessage
{
    const char *key;
    const char *text;
};

constexpr DefaultMessage DefaultMessages[] = {
#include "text/messagedefaults.inc"
};

} // namespace

MessageTable::MessageTable()
{
    entries_.reserve(std::size(DefaultMessages));
    for (const auto &message : DefaultMessages)
        entries_.push_back({message.key, message.text, message.text});
}

const std::string &MessageTable::text(std::string_view key) const
{
    // Keys are stored in ascending order, so a binary search finds them.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                               [](const Entry &entry, std::string_view k) { return entry.key < k; });
    if (it != entries_.end() && it->key == key)
        return it->currentText;
    static const std::string missing = "<missing message>";
    return missing;
}

void MessageTable::apply(const MoCatalogue &catalogue)
{
    for (auto &entry : entries_) {
        // The lookup uses defaultText, which apply() leaves alone, so a second catalogue still
        // matches; entries it lacks keep their present text.
        if (auto translation = catalogue.translate(entry.defaultText); translation && !translation->empty())
            entry.currentText = std::string(*translation);
    }
}

} // namespace tavik
