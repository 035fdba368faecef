#pragma once

#include "catalogue/componenttable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavik {

// A component of a catalogue set: the category's position in the set and
// the component's row in that category's table.
struct ComponentRef
{
    std::uint32_t category = 0;
    std::uint32_t row = 0;

    bool operator==(const ComponentRef &) const = default;
};

// Every type name of a catalogue set, for finding a component in any
// category by a part of its name. The names are kept once, ASCII letters
// lower-cased, in one buffer in alphabetical order; each entry adds 12 bytes.
class NameIndex final
{
public:
    NameIndex() = default;

    // Indexes the type names (column 0, rows 1 and up) of the tables, the
    // category of each being its position in the list.
    explicit NameIndex(const std::vector<const ComponentTable *> &tables);

    // Every component whose type name contains text, ASCII letter case aside:
    // the names that start with text first, then the others; each group in
    // alphabetical order (case aside), equal names by category and row. An
    // empty text finds nothing.
    std::vector<ComponentRef> find(std::string_view text) const;

    std::size_t size() const { return entries_.size(); }
    // The bytes the index holds besides the names themselves.
    std::size_t overheadBytes() const { return entries_.capacity() * sizeof(Entry); }
    std::size_t nameBytes() const { return names_.capacity(); }

private:
    struct Entry
    {
        std::uint32_t offset; // into names_; the name ends where the next begins
        std::uint32_t row;
        std::uint32_t category;
    };

    std::string_view nameAt(std::size_t entry) const;

    std::string names_;
    std::vector<Entry> entries_;
};

} // namespace tavik
