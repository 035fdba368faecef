// Sort of the component table by one text column, with the exact order of
// the exchange method. The generated tables look like a large catalogue:
// few functions and packages, parameters from short lists of typical values,
// so that equal keys abound.

#include "catalogue/sort.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

tavik::ComponentTable generatedTable(int dataRows)
{
    static const std::vector<std::string> functions = {"NPN", "PNP", "NPN Darlington", "N-MOSFET"};
    static const std::vector<std::string> packages = {"TO-92",  "TO-220", "TO-3",    "SOT-23", "SOT-89", "TO-126",
                                                      "TO-247", "TO-18",  "SOT-223", "DPAK",   "D2PAK",  "TO-39"};
    static const std::vector<std::string> voltages = {"20", "30", "45", "60", "80", "100", "160", "250", "400"};
    static const std::vector<std::string> currents = {"100", "200", "500", "800", "1000", "1500", "3000", "8000"};
    std::mt19937 random(12345);
    const int columns = 10;
    tavik::ComponentTable table(columns, dataRows + 1);
    const std::vector<std::string> titles = {"Type", "Function", "Package", "Uce/V", "Ic/mA",
                                             "P/mW", "hfe",      "Ft/MHz",  "Vbe/V", "Note"};
    for (int c = 0; c < columns; ++c)
        table.setCell(c, 0, titles[static_cast<std::size_t>(c)]);
    for (int row = 1; row <= dataRows; ++row) {
        table.setCell(0, row, "BC" + std::to_string(100 + random() % 900) + static_cast<char>('A' + random() % 3));
        table.setCell(1, row, functions[random() % functions.size()]);
        table.setCell(2, row, packages[random() % packages.size()]);
        table.setCell(3, row, voltages[random() % voltages.size()]);
        table.setCell(4, row, currents[random() % currents.size()]);
        table.setCell(5, row, std::to_string(100 * (1 + random() % 50)));
        table.setCell(6, row, std::to_string(20 + random() % 400));
        table.setCell(7, row, std::to_string(random() % 300));
        table.setCell(8, row, "0." + std::to_string(5 + random() % 5));
        table.setCell(9, row, "");
        table.row(row).pinout = " 1:\tE\r\n 2:\tB\r\n 3:\tC\r\n";
        table.row(row).description = "General purpose transistor " + std::to_string(row);
    }
    return table;
}

void sortByColumn(benchmark::State &state, int column)
{
    const tavik::ComponentTable source = generatedTable(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        tavik::ComponentTable table = source;
        state.ResumeTiming();
        benchmark::DoNotOptimize(tavik::sortRowsByColumn(table, column));
        benchmark::ClobberMemory();
        state.PauseTiming();
        table = tavik::ComponentTable();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Type names: many distinct keys.
void BM_SortByType(benchmark::State &state)
{
    sortByColumn(state, 0);
}
// Functions: four keys, each shared by a quarter of the rows.
void BM_SortByFunction(benchmark::State &state)
{
    sortByColumn(state, 1);
}
// Packages: twelve keys.
void BM_SortByPackage(benchmark::State &state)
{
    sortByColumn(state, 2);
}
// Parameter values as text.
void BM_SortByVoltage(benchmark::State &state)
{
    sortByColumn(state, 3);
}

} // namespace

BENCHMARK(BM_SortByType)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByFunction)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByPackage)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByVoltage)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
