// The format readers and writers in memory, on a table of 1,000,000 generated strings: the
// part of a conversion that is this program's own work, without the file system.

#include "generator.h"

#include "csvformat.h"
#include "datformat.h"
#include "findreplace.h"
#include "potformat.h"
#include "stringcodec.h"
#include "stringtable.h"
#include "textformat.h"
#include "utf16.h"

#include <unicode/ustring.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using mhs::bench::GeneratorOptions;
using mhs::bench::TextKind;

// The generator is not given this number. It equals the default of GeneratorOptions::strings,
// which each table here relies on, and setBytes turns it into items per second, so the two have to
// change together.
constexpr std::size_t StringCount = 1000000;

const std::string &westernImage()
{
    // Built on the first call and shared by the later ones, so benchmarks that fetch the image
    // before their loop leave the generation out of the time.
    static const std::string image =
        mhs::bench::datImage(mhs::bench::generateStrings(GeneratorOptions{}));
    return image;
}

const std::string &russianImage()
{
    GeneratorOptions options;
    options.kind = TextKind::Russian;
    // The options above are filled on each call, but only the first call generates from them.
    static const std::string image = mhs::bench::datImage(mhs::bench::generateStrings(options));
    return image;
}

// The decoded table that the writers start from.
const mhs::StringTable &westernTexts()
{
    static const mhs::StringTable texts = *mhs::readDat(westernImage(), mhs::StringCodec(850));
    return texts;
}

// Holds as many strings as westernTexts, but with repeats, for the writer that merges equal texts
// into one entry.
const mhs::StringTable &repeatedTexts()
{
    GeneratorOptions options;
    options.repeatPercent = 30;
    static const mhs::StringTable texts = *mhs::readDat(
        mhs::bench::datImage(mhs::bench::generateStrings(options)), mhs::StringCodec(850));
    return texts;
}

// Call it after the timing loop, when the iteration count is final. `bytes` is the amount handled
// by one iteration.
void setBytes(benchmark::State &state, std::size_t bytes)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * StringCount));
}

// The argument is the code page given to the codec, and it also picks the input: -1 reads the
// Russian image, every other value the Western one. The runs for 850, 852 and 65001 therefore
// decode the same bytes and differ only in the codec.
void BM_ReadDat(benchmark::State &state)
{
    const int codePage = static_cast<int>(state.range(0));
    const std::string &image = codePage == -1 ? russianImage() : westernImage();
    const mhs::StringCodec codec(codePage);
    for (auto _ : state)
        benchmark::DoNotOptimize(mhs::readDat(image, codec));
    setBytes(state, image.size());
}
BENCHMARK(BM_ReadDat)->Arg(850)->Arg(-1)->Arg(852)->Arg(65001)->Unit(benchmark::kMillisecond);

void BM_WriteDat(benchmark::State &state)
{
    const int codePage = static_cast<int>(state.range(0));
    const mhs::StringCodec codec(codePage);
    // The table has to hold letters that the codec can write, so for -1 it is decoded from the
    // Russian image with that same codec. This happens before the loop and is not timed.
    const mhs::StringTable texts =
        codePage == -1 ? *mhs::readDat(russianImage(), codec) : westernTexts();
    for (auto _ : state)
        benchmark::DoNotOptimize(mhs::writeDat(texts, codec));
    setBytes(state, westernImage().size());
}
BENCHMARK(BM_WriteDat)->Arg(850)->Arg(-1)->Arg(852)->Arg(65001)->Unit(benchmark::kMillisecond);

void BM_WriteText(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(mhs::writeText(westernTexts()));
    // The rate counts the bytes of the data file behind the table, not of the text written, which
    // puts it on the same scale as BM_WriteCsv.
    setBytes(state, westernImage().size());
}
BENCHMARK(BM_WriteText)->Unit(benchmark::kMillisecond);

void BM_ReadText(benchmark::State &state)
{
    // Written once before the loop, so that only the reading is timed. The rate below then counts
    // the bytes of this file.
    const std::string file = mhs::writeText(westernTexts());
    for (auto _ : state)
        benchmark::DoNotOptimize(mhs::readText(file));
    setBytes(state, file.size());
}
BENCHMARK(BM_ReadText)->Unit(benchmark::kMillisecond);

void BM_WriteCsv(benchmark::State &state)
{
    const mhs::StringTable table(westernTexts());
    for (auto _ : state)
        benchmark::DoNotOptimize(mhs::writeCsv(table));
    setBytes(state, westernImage().size());
}
BENCHMARK(BM_WriteCsv)->Unit(benchmark::kMillisecond);

void BM_ReadCsv(benchmark::State &state)
{
    const std::string file = mhs::writeCsv(mhs::StringTable(westernTexts()));
    for (auto _ : state)
        benchmark::DoNotOptimize(mhs::readCsv(file));
    setBytes(state, file.size());
}
BENCHMARK(BM_ReadCsv)->Unit(benchmark::kMillisecond);

// 30% of the strings repeat an earlier text, so the entries collect several numbers.
void BM_WritePot(benchmark::State &state)
{
    const mhs::StringTable &texts = repeatedTexts();
    // A fixed time stamp keeps the input the same in every iteration and run.
    for (auto _ : state)
        benchmark::DoNotOptimize(mhs::writePot(texts, "2024-03-05 14:07:09"));
    setBytes(state, westernImage().size());
}
BENCHMARK(BM_WritePot)->Unit(benchmark::kMillisecond);

// The text file as UTF-16 (little-endian, no byte order mark), decoded by ICU's converter, and
// by the byte pairing that the converter replaced, kept here to compare the two in one run.
const std::string &utf16Text()
{
    static const std::string bytes = [] {
        const std::string utf8 = mhs::writeText(westernTexts());
        // UTF-16 never needs more units than UTF-8 has bytes: two bytes for an accented letter
        // become one unit, four bytes become a surrogate pair. The extra unit leaves room for the
        // terminator.
        std::vector<UChar> units(utf8.size() + 1);
        int32_t length = 0;
        UErrorCode status = U_ZERO_ERROR;
        u_strFromUTF8(units.data(), static_cast<int32_t>(units.size()), &length, utf8.data(),
                      static_cast<int32_t>(utf8.size()), &status);
        std::string result;
        for (int32_t i = 0; i < length; ++i) {
            // Low byte first: U+00E9 is stored as E9, then 00.
            result += static_cast<char>(units[i] & 0xFF);
            result += static_cast<char>(units[i] >> 8);
        }
        return result;
    }();
    return bytes;
}

std::string pairedByHand(std::string_view bytes)
{
    const std::size_t units = bytes.size() / 2;
    const bool oddByte = bytes.size() % 2 != 0;
    // Five bytes give two whole pairs and a third unit. The loop fills only the pairs, so the odd
    // byte at the end stays U+FFFD.
    std::vector<UChar> utf16(units + (oddByte ? 1 : 0), 0xFFFD);
    for (std::size_t i = 0; i < units; ++i) {
        // Without the unsigned cast, a byte such as 0xE9 could be negative where char is signed,
        // and its sign bits would overwrite the high byte in the OR below.
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        utf16[i] = static_cast<UChar>(second << 8 | first);
    }
    // Three bytes a unit is the most UTF-8 needs: a surrogate pair takes four for its two units,
    // and U+FFFD takes three.
    std::string text(utf16.size() * 3, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    // Unpaired surrogates become U+FFFD too, instead of failing the whole conversion.
    u_strToUTF8WithSub(text.data(), static_cast<int32_t>(text.size()), &length, utf16.data(),
                       static_cast<int32_t>(utf16.size()), 0xFFFD, nullptr, &status);
    text.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
    return text;
}

// 0: ICU's converter (utf16ToUtf8), 1: the pairing by hand.
void BM_DecodeUtf16(benchmark::State &state)
{
    const std::string &bytes = utf16Text();
    const bool byHand = state.range(0) != 0;
    // Both decoders must give back the text that utf16Text started from. The comparison stays
    // outside the timed loop, and an error set here keeps the loop from running.
    if ((byHand ? pairedByHand(bytes) : mhs::utf16ToUtf8(bytes, false)) !=
        mhs::writeText(westernTexts()))
        state.SkipWithError("the decoded text differs");
    for (auto _ : state)
        benchmark::DoNotOptimize(byHand ? pairedByHand(bytes) : mhs::utf16ToUtf8(bytes, false));
    setBytes(state, bytes.size());
}
BENCHMARK(BM_DecodeUtf16)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

// Find and Replace all on the table, without the window: the last string's text searched
// from the top, and a two-letter text that about one string in twenty holds.
void BM_FindLastString(benchmark::State &state)
{
    const bool matchCase = state.range(0) != 0;
    const mhs::StringTable table(westernTexts());
    const std::string last(table.text(table.size() - 1));
    for (auto _ : state) {
        const std::optional<std::size_t> found =
            mhs::findString(table, std::nullopt, true, last, matchCase);
        // This holds only while no earlier string contains the last one's text, as the search
        // would stop there first.
        if (!found || *found != table.size() - 1)
            state.SkipWithError("the last string was not found");
    }
}
BENCHMARK(BM_FindLastString)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_ReplaceInTable(benchmark::State &state)
{
    const bool matchCase = state.range(0) != 0;
    const mhs::StringTable table(westernTexts());
    std::size_t changed = 0;
    for (auto _ : state) {
        // The table is const and the replacements come back as a list of changes, so each
        // iteration searches the same unchanged texts.
        const std::vector<mhs::StringChange> changes =
            mhs::replaceInTable(table, "ab", "XYZ", matchCase);
        changed = changes.size();
        benchmark::DoNotOptimize(changes.data());
    }
    // Reports how many changes one pass returned, so that the runs with and without matching case
    // can be compared by work done as well as by time.
    state.counters["changed"] = static_cast<double>(changed);
}
BENCHMARK(BM_ReplaceInTable)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
