#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

// Runs work in every iteration, keeps what it returns (a container) from being
// optimised away, and reports how many items it held the last time under
// counter.
template <typename Work> void countResults(benchmark::State &state, const std::string &counter, Work work)
{
    std::size_t found = 0;
    for (auto _ : state) {
        const auto result = work();
        found = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters[counter] = static_cast<double>(found);
}
