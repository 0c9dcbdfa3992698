// Strings data files in every code page and game encoding. The first byte picks the code
// page, the rest is the file image. Checked: the reader keeps the file's string structure
// (one text per string, empty exactly where the file's string is empty, trailing empty
// strings dropped), decoded texts are valid UTF-8 where a conversion takes part, and where
// the encoding keeps every byte, writing what was read gives the file back up to the
// trailing empty strings; the converter's ways to text, CSV and strings data, the file fed
// in pieces, give what the way through the table gives.

#include "fuzzcheck.h"

#include "csvformat.h"
#include "datformat.h"
#include "directconversion.h"
#include "piececonversion.h"
#include "stringcodec.h"
#include "stringtable.h"
#include "textformat.h"

#include <array>
#include <memory>

namespace {

constexpr std::array<int, 9> CodePages = {-1, 852, 949, 850, 932, 936, 65001, 0, 865};

const mhs::StringCodec &codecFor(std::size_t index)
{
    static const auto codecs = [] {
        std::array<std::unique_ptr<mhs::StringCodec>, CodePages.size()> all;
        for (std::size_t i = 0; i < CodePages.size(); ++i)
            all[i] = std::make_unique<mhs::StringCodec>(CodePages[i]);
        return all;
    }();
    return *codecs[index];
}

// What code page 852 holds at the game's bytes 0xEE..0xFD is replaced by the Polish letters;
// a letter found at its own code page 852 byte is written back at the game's byte.
char centralEuropeanSaved(char byte)
{
    constexpr unsigned char OwnBytes[16] = {0xA5, 0xA4, 0x86, 0x8F, 0xA9, 0xA8, 0x88, 0x9D,
                                            0xE4, 0xE3, 0x98, 0x97, 0xAB, 0x8D, 0xBE, 0xBD};
    for (int i = 0; i < 16; ++i) {
        if (static_cast<unsigned char>(byte) == OwnBytes[i])
            return static_cast<char>(0xEE + i);
    }
    return byte;
}

// The file that writing the read table gives: the trailing empty strings dropped, then one
// terminator and one extra zero after the last string with text.
std::string expectedRewrite(std::string_view image, int codePage)
{
    std::string bytes(image.substr(0, image.find_last_not_of('\0') + 1));
    if (image.find_first_not_of('\0') == std::string_view::npos)
        return {};
    if (codePage == 852) {
        for (char &c : bytes)
            c = centralEuropeanSaved(c);
    }
    bytes.append(2, '\0');
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t index = data[0] % CodePages.size();
    const int codePage = CodePages[index];
    const mhs::StringCodec &codec = codecFor(index);
    const std::string_view image = mhs::fuzz::bytesOf(data + 1, size - 1);

    const std::optional<mhs::StringTable> texts = mhs::readDat(image, codec);
    FUZZ_CHECK(texts.has_value() == !image.empty());
    if (!texts)
        return 0;

    // The file's strings: the pieces between zero bytes, the unterminated tail included.
    std::vector<std::string> strings = mhs::fuzz::splitAt(image, '\0');
    if (strings.back().empty())
        strings.pop_back(); // the last zero ends a string, it does not start one
    FUZZ_CHECK(strings.size() == mhs::CountStrings(image));
    std::size_t kept = strings.size();
    while (kept > 0 && strings[kept - 1].empty())
        --kept;
    FUZZ_CHECK(texts->size() == kept);
    for (std::size_t i = 0; i < kept; ++i) {
        FUZZ_CHECK((*texts)[i].empty() == strings[i].empty());
        if (codePage != -1 && !mhs::isUtf8CodePage(codePage))
            FUZZ_CHECK(mhs::fuzz::isValidUtf8((*texts)[i]));
    }

    // The Russian encoding and UTF-8 keep every byte; code pages 850 and 865 define all 256
    // bytes one to one; the Central European encoding keeps every byte but moves the 16
    // Polish letters to the game's bytes.
    if (codePage == -1 || codePage == 852 || codePage == 850 || codePage == 865 ||
        mhs::isUtf8CodePage(codePage)) {
        FUZZ_CHECK(mhs::writeDat(*texts, codec) == expectedRewrite(image, codePage));
    }

    // A file read in pieces gives the table of the whole image.
    mhs::DatTableReader reader(codec, image.size());
    const std::size_t pieceSize = 1 + data[0] % 11;
    for (std::size_t at = 0; at < image.size(); at += pieceSize)
        reader.feed(image.substr(at, pieceSize));
    const std::optional<mhs::StringTable> pieces = reader.finish();
    FUZZ_CHECK(pieces.has_value() && *pieces == *texts);

    // The converter's way from strings data to text, straight and in pieces split by the
    // image's own bytes, gives what the way through the table gives.
    const std::string text = mhs::writeText(*texts);
    std::string straight;
    FUZZ_CHECK(mhs::datToText(
        image, codec, [&](std::string_view piece) { straight += piece; }, 5));
    FUZZ_CHECK(straight == text);
    std::string fed;
    mhs::DatToText converter(
        codec, [&](std::string_view piece) { fed += piece; }, 3);
    const std::size_t step = 1 + data[0] % 7;
    for (std::size_t at = 0; at < image.size(); at += step)
        converter.feed(image.substr(at, step));
    FUZZ_CHECK(converter.finish());
    FUZZ_CHECK(fed == text);
    // And the ways to CSV and back to strings data.
    using mhs::FileKind;
    FUZZ_CHECK(mhs::fuzz::convertInPieces(FileKind::StringsData, FileKind::Csv, &codec, image,
                                          step) == mhs::writeCsv(mhs::StringTable(*texts)));
    FUZZ_CHECK(mhs::fuzz::convertInPieces(FileKind::StringsData, FileKind::StringsData, &codec,
                                          image, step) == mhs::writeDat(*texts, codec));
    return 0;
}
