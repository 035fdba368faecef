#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavik {

class MoCatalogue;

// The table of the program's user texts. Every entry has a key such as
// "frmmain.message10", an English default text (also its msgid in message
// catalogues) and a current text, which a catalogue may replace. Texts are in
// the program's 8-bit form: the bytes of the message catalogue that was loaded.
class MessageTable final
{
public:
    struct Entry
    {
        std::string key;
        std::string defaultText;
        std::string currentText;
    };

    MessageTable();

    // The current text of the entry with this key. An unknown key is a
    // programming error; it yields a marker text that shows up on screen.
    const std::string &text(std::string_view key) const;

    // Replaces the current text of every entry whose default text the
    // catalogue translates with a non-empty translation.
    void apply(const MoCatalogue &catalogue);

    const std::vector<Entry> &entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

} // namespace tavik
