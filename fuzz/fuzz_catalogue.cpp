// The catalogue reader with the table load: titles, the component table and
// the column sizing over it, in both text forms.

#include "catalogue/catalogue.h"
#include "catalogue/columnsizing.h"
#include "fuzzsupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace tavik;
    const auto file = fuzzing::writeInput("input.trcx", data, size);
    const auto titles = readCatalogueTitles(file);
    const bool utf8 = size > 0 && (data[0] & 1) != 0;
    const auto table = loadComponentTable(file, {"Type", "Function", "Package"}, utf8);
    // Both readers decide alike whether the file can be read.
    if (titles.has_value() != table.has_value())
        std::abort();
    if (table) {
        if (table->rowCount() < 1 || table->columnCount() < 3)
            std::abort();
        const auto widths = autoColumnWidths(*table, [](const std::string &text) { return int(text.size()); });
        if (static_cast<int>(widths.size()) != table->columnCount())
            std::abort();
    }
    return 0;
}
