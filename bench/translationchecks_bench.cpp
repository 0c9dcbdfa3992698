// The checks of a translation against its reference on tables of 1,000,000 generated strings:
// a Russian translation of a Western European reference, one core.

#include "generator.h"

#include "datformat.h"
#include "stringcodec.h"
#include "translationchecks.h"

#include <benchmark/benchmark.h>

namespace {

using mhs::bench::GeneratorOptions;
using mhs::bench::TextKind;

// The generated strings as cell texts, with what the checks look at: every eighth string
// gets a directive, every thirteenth a line break, every seventeenth a trailing blank.
std::vector<std::string> cellTexts(TextKind kind, int codePage)
{
    GeneratorOptions options;
    options.kind = kind;
    std::vector<std::string> texts =
        mhs::readDat(mhs::bench::datImage(mhs::bench::generateStrings(options)),
                     mhs::StringCodec(codePage))
            ->texts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i % 8 == 0)
            texts[i] += " %d";
        if (i % 13 == 0)
            texts[i].insert(texts[i].size() / 2, "\n");
        if (i % 17 == 0)
            texts[i] += ' ';
    }
    return texts;
}

const std::vector<std::string> &reference()
{
    static const std::vector<std::string> texts = cellTexts(TextKind::Western, 850);
    return texts;
}

const std::vector<std::string> &translation()
{
    static const std::vector<std::string> texts = cellTexts(TextKind::Russian, -1);
    return texts;
}

void countMarked(benchmark::State &state, const std::vector<mhs::TranslationProblems> &problems)
{
    std::size_t marked = 0;
    for (const mhs::TranslationProblems p : problems)
        marked += p.any() ? 1 : 0;
    state.counters["marked"] = static_cast<double>(marked);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * problems.size()));
}

// Arg 0: the translation against the reference. Arg 1: the reference against itself, every
// string equal and so looked at for letters.
void BM_CheckTable(benchmark::State &state)
{
    const std::vector<std::string> &texts = state.range(0) == 0 ? translation() : reference();
    const std::vector<std::string> &sources = reference();
    const mhs::TranslationChecks checks;
    std::vector<mhs::TranslationProblems> problems;
    for (auto _ : state) {
        problems = checks.checkTable(texts, sources);
        benchmark::DoNotOptimize(problems.data());
    }
    countMarked(state, problems);
}
BENCHMARK(BM_CheckTable)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// With the byte budget, which encodes both tables: the translation in the game's Russian
// encoding (Arg -1) or in code page 1251 (Arg 1251), the reference in 850; Arg 0 measures
// both in UTF-8, without encoding.
void BM_CheckTableWithByteBudget(benchmark::State &state)
{
    mhs::TranslationCheckOptions options;
    options.byteBudget = true;
    options.textCodePage = static_cast<int>(state.range(0));
    options.referenceCodePage = options.textCodePage == 0 ? 0 : 850;
    const mhs::TranslationChecks checks(options);
    const std::vector<std::string> &texts = translation();
    const std::vector<std::string> &sources = reference();
    std::vector<mhs::TranslationProblems> problems;
    for (auto _ : state) {
        problems = checks.checkTable(texts, sources);
        benchmark::DoNotOptimize(problems.data());
    }
    countMarked(state, problems);
}
BENCHMARK(BM_CheckTableWithByteBudget)->Arg(0)->Arg(-1)->Arg(1251)->Unit(benchmark::kMillisecond);

void BM_CheckRow(benchmark::State &state)
{
    const mhs::TranslationChecks checks;
    const std::vector<std::string> &texts = translation();
    const std::vector<std::string> &sources = reference();
    const std::size_t row = sources.size() / 2;
    for (auto _ : state)
        benchmark::DoNotOptimize(checks.checkRow(texts, sources, row));
}
BENCHMARK(BM_CheckRow);

} // namespace
