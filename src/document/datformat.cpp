#include "datformat.h"

#include "parallel.h"
#include "stringcodec.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace mhs {

std::size_t CountStrings(std::string_view image)
{
    const auto zeros = static_cast<std::size_t>(std::count(image.begin(), image.end(), '\0'));
    return zeros + (!image.empty() && image.back() != '\0' ? 1 : 0);
}

namespace {

// The codec of part `part` of a conversion shared out among threads: `first` for part 0, for
// the others one of their own, made on first use, since a converter keeps state.
const StringCodec &codecForPart(const StringCodec &first,
                                std::vector<std::unique_ptr<StringCodec>> &others, std::size_t part)
{
    if (part == 0)
        return first;
    std::unique_ptr<StringCodec> &own = others[part - 1];
    if (!own)
        own = std::make_unique<StringCodec>(first.codePage());
    return *own;
}

} // namespace

DatTableReader::DatTableReader(const StringCodec &codec, std::size_t expectedBytes)
    : m_codec(codec), m_parts(codec)
{
    // Room for half as much text again as there are bytes (two-byte characters becoming
    // three, a letter in a few becoming two), which the table grows past if it must. Room
    // for the most a byte can give, three bytes, would be a request that a system counting
    // its memory strictly refuses for a file a third of its size.
    m_table.reserve(expectedBytes / 32, expectedBytes + expectedBytes / 2 + 16);
}

void DatTableReader::addString(std::string_view bytes)
{
    m_table.appendWritten([&](std::string &out) {
        if (!bytes.empty())
            m_codec.appendDecoded(bytes, out);
    });
    if (!m_table.text(m_table.size() - 1).empty())
        m_lastNonEmpty = m_table.size();
}

void DatTableReader::feed(std::string_view piece)
{
    m_pieces.feed(
        piece, [this](std::string_view bytes) { addString(bytes); },
        [this](std::string_view whole, std::size_t parts) { addStringsInParts(whole, parts); });
}

DatPartDecoder::DatPartDecoder(const StringCodec &codec) : m_codec(codec) {}

DatPartDecoder::~DatPartDecoder() = default;

std::vector<DecodedPart> &
DatPartDecoder::decode(std::string_view whole, std::size_t parts,
                       const std::function<void(std::size_t, DecodedPart &)> &afterDecoding)
{
    // Each part ends after a zero byte, so that no string is cut.
    std::vector<std::string_view> ranges;
    std::size_t begin = 0;
    for (std::size_t part = 1; part <= parts && begin < whole.size(); ++part) {
        std::size_t end = whole.size();
        if (part < parts) {
            const std::size_t zero = whole.find('\0', std::max(begin, whole.size() / parts * part));
            end = std::min(whole.size(), zero + 1);
        }
        ranges.push_back(whole.substr(begin, end - begin));
        begin = end;
    }
    while (m_partCodecs.size() + 1 < ranges.size())
        m_partCodecs.push_back(nullptr);
    m_decoded.resize(ranges.size());
    runPartsInto(m_threads, m_decoded, [&](std::size_t part, DecodedPart &out) {
        const StringCodec &partCodec = codecForPart(m_codec, m_partCodecs, part);
        out.texts.clear();
        out.lengths.clear();
        out.texts.reserve(ranges[part].size() * 2);
        forEachDatString(ranges[part], [&](std::string_view bytes) {
            const std::size_t start = out.texts.size();
            if (!bytes.empty())
                partCodec.appendDecoded(bytes, out.texts);
            out.lengths.push_back(out.texts.size() - start);
        });
        if (afterDecoding)
            afterDecoding(part, out);
    });
    return m_decoded;
}

void DatTableReader::addStringsInParts(std::string_view whole, std::size_t parts)
{
    for (const DecodedPart &part : m_parts.decode(whole, parts)) {
        const std::size_t first = m_table.size();
        m_table.appendPacked(part.texts, part.lengths);
        for (std::size_t i = part.lengths.size(); i > 0; --i) {
            if (part.lengths[i - 1] != 0) {
                m_lastNonEmpty = first + i;
                break;
            }
        }
    }
}

std::optional<StringTable> DatTableReader::finish()
{
    if (!m_pieces.anyByte())
        return std::nullopt;
    m_pieces.finish([this](std::string_view bytes) { addString(bytes); }); // unterminated
    // Empty strings at the end are padding, not strings of the table.
    m_table.truncate(m_lastNonEmpty);
    return std::move(m_table);
}

std::optional<StringTable> readDat(std::string_view image, const StringCodec &codec)
{
    DatTableReader reader(codec, image.size());
    reader.feed(image);
    return reader.finish();
}

void appendDatString(std::string_view text, const StringCodec &codec, std::string &out,
                     DatLosses *losses, std::size_t row)
{
    const std::size_t start = out.size();
    if (!losses) {
        codec.appendEncoded(text, out);
    } else {
        Unencodable missing;
        codec.appendEncoded(text, out, &missing);
        if (!missing.empty()) {
            UnencodableString &string = losses->unencodable.emplace_back();
            string.row = row;
            for (char32_t c : missing) {
                if (std::find(string.characters.begin(), string.characters.end(), c) ==
                    string.characters.end())
                    string.characters.push_back(c);
            }
        }
    }
    // A zero inside the encoded bytes would split the string in two when read back.
    const std::size_t zero = out.find('\0', start);
    if (zero != std::string::npos) {
        out.resize(zero);
        if (losses)
            losses->cutAtZero.push_back(row);
    }
    out.push_back('\0');
}

void writeDatInPieces(const StringTable &texts, const StringCodec &codec, DatLosses *losses,
                      const std::function<void(std::string_view)> &sink)
{
    // Encoding is most of the time of saving a large table: a round of parts is encoded on
    // their own threads, each with a converter of its own and noted in losses of its own,
    // then handed on in order, its losses noted first.
    constexpr std::size_t StringsPerPart = 65536;
    const std::size_t parts = std::max(std::size_t(1), partsFor(texts.size(), StringsPerPart));
    std::vector<std::string> out(parts);
    std::vector<DatLosses> partLosses(parts);
    std::vector<std::unique_ptr<StringCodec>> partCodecs(parts - 1);
    for (std::size_t round = 0; round < texts.size(); round += parts * StringsPerPart) {
        runPartsInto(out, [&](std::size_t part, std::string &bytes) {
            bytes.clear();
            const std::size_t first = std::min(texts.size(), round + part * StringsPerPart);
            const std::size_t last = std::min(texts.size(), first + StringsPerPart);
            const StringCodec &partCodec = codecForPart(codec, partCodecs, part);
            std::size_t estimate = last - first;
            for (std::size_t row = first; row < last; ++row)
                estimate += texts[row].size();
            bytes.reserve(estimate);
            for (std::size_t row = first; row < last; ++row)
                appendDatString(texts[row], partCodec, bytes, losses ? &partLosses[part] : nullptr,
                                row);
        });
        if (losses) {
            for (DatLosses &part : partLosses) {
                std::move(part.unencodable.begin(), part.unencodable.end(),
                          std::back_inserter(losses->unencodable));
                losses->cutAtZero.insert(losses->cutAtZero.end(), part.cutAtZero.begin(),
                                         part.cutAtZero.end());
                part = {};
            }
        }
        for (const std::string &bytes : out) {
            if (!bytes.empty())
                sink(bytes);
        }
    }
    if (!texts.empty() && !texts[texts.size() - 1].empty())
        sink(std::string_view("\0", 1));
}

std::string writeDat(const StringTable &texts, const StringCodec &codec, DatLosses *losses)
{
    std::string out;
    writeDatInPieces(texts, codec, losses, [&out](std::string_view bytes) { out += bytes; });
    return out;
}

} // namespace mhs
