// The source update's alignment on tables of 1,000,000 generated strings: a new version with
// 1% of the strings inserted, removed or changed, and a version that shares nothing with the
// old one (the case a quadratic diff never ends). bench/update.sh times the whole command
// beside msgmerge --previous.

#include "generator.h"

#include "sourceupdate.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using mhs::bench::GeneratorOptions;

constexpr std::size_t StringCount = 1000000;

std::vector<std::string> generated(std::uint64_t seed, unsigned repeatPercent)
{
    GeneratorOptions options;
    options.seed = seed;
    options.repeatPercent = repeatPercent;
    options.strings = StringCount;
    return mhs::bench::generateStrings(options);
}

// The old version, with 5% repeated texts.
const mhs::StringTable &oldSource()
{
    static const mhs::StringTable table(generated(20240305, 5));
    return table;
}

// A third of 1% each removed, inserted (another generated text) and changed (one byte).
const mhs::StringTable &editedSource()
{
    static const mhs::StringTable table = [] {
        const std::vector<std::string> inserted = generated(99, 0);
        std::mt19937 random(27);
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < oldSource().size(); ++i) {
            const unsigned action = random() % 300;
            if (action == 0)
                continue;
            if (action == 1)
                texts.push_back(inserted[i]);
            std::string text(oldSource()[i]);
            if (action == 2 && !text.empty())
                text[random() % text.size()] = '#';
            texts.push_back(std::move(text));
        }
        return mhs::StringTable(texts);
    }();
    return table;
}

const mhs::StringTable &unrelatedSource()
{
    static const mhs::StringTable table(generated(4242, 5));
    return table;
}

void align(benchmark::State &state, const mhs::StringTable &newSource)
{
    std::size_t kept = 0;
    for (auto _ : state) {
        const mhs::SourceUpdate update(oldSource(), newSource);
        kept = update.kept();
        benchmark::DoNotOptimize(kept);
    }
    state.counters["kept"] = static_cast<double>(kept);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * StringCount));
}

void BM_SourceUpdateOnePercentEdited(benchmark::State &state)
{
    align(state, editedSource());
}
BENCHMARK(BM_SourceUpdateOnePercentEdited)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SourceUpdateUnrelated(benchmark::State &state)
{
    align(state, unrelatedSource());
}
BENCHMARK(BM_SourceUpdateUnrelated)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
