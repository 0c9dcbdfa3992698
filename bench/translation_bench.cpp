// The translations round trip on tables of 1,000,000 generated strings: writing the catalogue
// from a source and its translation, reading a catalogue of 1,000,000 entries (into entries,
// and the reader alone, handing each message to a sink that only counts), and applying the
// entries to the source.

#include "generator.h"

#include "datformat.h"
#include "poformat.h"
#include "stringcodec.h"
#include "translationimport.h"

#include <benchmark/benchmark.h>

namespace {

using mhs::bench::GeneratorOptions;

constexpr std::size_t StringCount = 1000000;

std::vector<std::string> generated(std::uint64_t seed, unsigned repeatPercent)
{
    GeneratorOptions options;
    options.seed = seed;
    options.repeatPercent = repeatPercent;
    return mhs::readDat(mhs::bench::datImage(mhs::bench::generateStrings(options)),
                        mhs::StringCodec(850))
        ->texts();
}

// The source with 30% repeated texts, and a translation of other generated texts.
const std::vector<std::string> &source()
{
    static const std::vector<std::string> texts = generated(20240305, 30);
    return texts;
}
const std::vector<std::string> &translation()
{
    static const std::vector<std::string> texts = generated(7, 30);
    return texts;
}

// A catalogue of 1,000,000 entries: every string of the translation in an entry of its own.
const std::vector<std::string> &distinctSource()
{
    static const std::vector<std::string> texts = generated(20240305, 0);
    return texts;
}
const std::string &catalogue()
{
    static const std::string bytes =
        mhs::writeTranslation(distinctSource(), translation(), "2024-03-05 14:07:09", "fr").bytes;
    return bytes;
}

void setItems(benchmark::State &state, std::size_t bytes)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * StringCount));
}

void BM_WriteTranslation(benchmark::State &state)
{
    std::size_t bytes = 0;
    for (auto _ : state) {
        const mhs::TranslationExport result =
            mhs::writeTranslation(source(), translation(), "2024-03-05 14:07:09", "fr");
        bytes = result.bytes.size();
        benchmark::DoNotOptimize(result.bytes.data());
    }
    setItems(state, bytes);
}
BENCHMARK(BM_WriteTranslation)->Unit(benchmark::kMillisecond);

void BM_ReadPo(benchmark::State &state)
{
    const std::string &bytes = catalogue();
    for (auto _ : state)
        benchmark::DoNotOptimize(mhs::readPo(bytes, "fr.po"));
    setItems(state, bytes.size());
}
BENCHMARK(BM_ReadPo)->Unit(benchmark::kMillisecond);

void BM_ReadPoMessages(benchmark::State &state)
{
    const std::string &bytes = catalogue();
    for (auto _ : state) {
        std::size_t messages = 0;
        mhs::readUtf8PoMessages(bytes, "fr.po", [&](const mhs::PoMessage &) { ++messages; });
        benchmark::DoNotOptimize(messages);
    }
    setItems(state, bytes.size());
}
BENCHMARK(BM_ReadPoMessages)->Unit(benchmark::kMillisecond);

// Arg 0: every reference holds. Arg 1: a string inserted at the top of the source, so that
// every reference is stale and every entry is found by its text.
void BM_ApplyTranslation(benchmark::State &state)
{
    const std::vector<mhs::PoEntry> entries = mhs::readPo(catalogue(), "fr.po");
    std::vector<std::string> texts = distinctSource();
    if (state.range(0) == 1)
        texts.insert(texts.begin(), "inserted");
    for (auto _ : state)
        benchmark::DoNotOptimize(mhs::applyTranslation(texts, entries, {}));
    setItems(state, catalogue().size());
}
BENCHMARK(BM_ApplyTranslation)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
