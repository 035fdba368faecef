#include "catalogue/nameindex.h"

#include "text/textconversion.h"

#include <algorithm>
#include <numeric>

namespace tavik {

NameIndex::NameIndex(const std::vector<const ComponentTable *> &tables)
{
    struct Found
    {
        std::string folded;
        const std::string *name;
        std::uint32_t category;
        std::uint32_t row;
    };
    std::vector<Found> found;
    std::size_t count = 0;
    for (const ComponentTable *table : tables)
        count += table->rowCount() > 0 ? static_cast<std::size_t>(table->rowCount() - 1) : 0;
    found.reserve(count);
    for (std::uint32_t category = 0; category < tables.size(); ++category) {
        const ComponentTable &table = *tables[category];
        for (int row = 1; row < table.rowCount(); ++row) {
            const std::string &name = table.cell(TypeNameColumn, row);
            found.push_back({asciiLower(name), &name, category, static_cast<std::uint32_t>(row)});
        }
    }
    std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        if (a.folded != b.folded)
            return a.folded < b.folded;
        if (*a.name != *b.name)
            return *a.name < *b.name;
        return a.category != b.category ? a.category < b.category : a.row < b.row;
    });

    std::size_t bytes = 0;
    for (const Found &f : found)
        bytes += f.folded.size();
    names_.reserve(bytes);
    entries_.reserve(found.size());
    for (const Found &f : found) {
        entries_.push_back({static_cast<std::uint32_t>(names_.size()), f.row, f.category});
        names_ += f.folded;
    }
}

std::string_view NameIndex::nameAt(std::size_t entry) const
{
    const std::size_t begin = entries_[entry].offset;
    const std::size_t end = entry + 1 < entries_.size() ? entries_[entry + 1].offset : names_.size();
    return std::string_view(names_).substr(begin, end - begin);
}

std::vector<ComponentRef> NameIndex::find(std::string_view text) const
{
    std::vector<ComponentRef> starting;
    std::vector<ComponentRef> containing;
    if (text.empty())
        return starting;
    const std::string needle = asciiLower(text);
    for (std::size_t entry = 0; entry < entries_.size(); ++entry) {
        const std::string_view name = nameAt(entry);
        const std::size_t at = name.find(needle);
        if (at == std::string_view::npos)
            continue;
        const ComponentRef ref{entries_[entry].category, entries_[entry].row};
        (at == 0 ? starting : containing).push_back(ref);
    }
    starting.insert(starting.end(), containing.begin(), containing.end());
    return starting;
}

} // namespace tavik
