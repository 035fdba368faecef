// Parameter search with three criteria over a generated table of 10,000
// components whose cells hold the forms real catalogues use: plain numbers,
// numbers with units or fractions (which read as 0) and empty cells.

#include "catalogue/parametersearch.h"
#include "countresults.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

tavik::ComponentTable generatedTable(int dataRows)
{
    static const std::vector<std::string> voltages = {"20", "30", "45", "60", "80", "100", "160", "250", "400", ""};
    static const std::vector<std::string> currents = {"100", "200", "500", "800", "1000", "1500", "3000", "0.5"};
    std::mt19937 random(4711);
    const std::vector<std::string> titles = {"Type", "Function", "Package", "Uce/V", "Ic/mA", "P/mW", "hfe", "Note"};
    tavik::ComponentTable table(static_cast<int>(titles.size()), dataRows + 1);
    for (std::size_t c = 0; c < titles.size(); ++c)
        table.setCell(static_cast<int>(c), 0, titles[c]);
    for (int row = 1; row <= dataRows; ++row) {
        table.setCell(0, row, "BC" + std::to_string(100 + random() % 900) + static_cast<char>('A' + random() % 3));
        table.setCell(1, row, "NPN");
        table.setCell(2, row, "TO-92");
        table.setCell(3, row, voltages[random() % voltages.size()]);
        table.setCell(4, row, currents[random() % currents.size()]);
        table.setCell(5, row, std::to_string(100 * (1 + random() % 50)) + (random() % 8 == 0 ? "mW" : ""));
        table.setCell(6, row, std::to_string(20 + random() % 400));
    }
    return table;
}

void BM_SearchThreeCriteria(benchmark::State &state)
{
    const tavik::ComponentTable table = generatedTable(static_cast<int>(state.range(0)));
    const std::vector<tavik::ParameterCriterion> criteria = {
        {"Uce/V", 25, 300}, {"Ic/mA", 150, 2000}, {"P/mW", 200, 4000}};
    countResults(state, "found", [&] { return tavik::searchParameters(table, criteria).names; });
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SearchOneCriterion(benchmark::State &state)
{
    const tavik::ComponentTable table = generatedTable(static_cast<int>(state.range(0)));
    const std::vector<tavik::ParameterCriterion> criteria = {{"hfe", 100, 300}};
    for (auto _ : state) {
        const auto result = tavik::searchParameters(table, criteria);
        benchmark::DoNotOptimize(result.names.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_SearchThreeCriteria)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchOneCriterion)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
