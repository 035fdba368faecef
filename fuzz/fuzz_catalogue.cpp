// The catalogue reader with the table load: titles, the component table and
// the column sizing over it, in both text forms. The readings in pieces must
// give what the readings of the whole tree give, and the scan must find a
// file well-formed exactly when pugixml's parse of the whole file does.

#include "catalogue/catalogue.h"
#include "catalogue/cataloguescan.h"
#include "catalogue/columnsizing.h"
#include "fuzzsupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace tavik;
    const auto file = fuzzing::writeInput("input.trcx", data, size);
    const FixedColumnTitles fixed{"Type", "Function", "Package"};
    const bool utf8 = size > 0 && (data[0] & 1) != 0;

    const auto titles = readCatalogueTitles(file);
    const auto table = loadComponentTable(file, fixed, utf8);
    // Both readers decide alike whether the file can be read.
    if (titles.has_value() != table.has_value())
        std::abort();
    if (titles != readCatalogueTitlesFromTree(file))
        std::abort();
    const auto wholeTable = loadComponentTableFromTree(file, fixed, utf8);
    if (table.has_value() != wholeTable.has_value() || (table && !(*table == *wholeTable)))
        std::abort();
    const CatalogueScan scan = scanCatalogueRoot(file, [](RootChild &) { return true; });
    if (scan != CatalogueScan::Unusual && (scan == CatalogueScan::Read) != titles.has_value())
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
