#pragma once

// The converter's piece-at-a-time conversions, for the targets' properties: the input fed in
// pieces of `step` bytes, read again from its start where the conversion asks.

#include "directconversion.h"

#include <string>
#include <string_view>

namespace mhs::fuzz {

inline std::string convertInPieces(FileKind input, FileKind output, const StringCodec *codec,
                                   std::string_view bytes, std::size_t step)
{
    std::string out;
    PieceConversion conversion(
        input, output, codec, codec, [&out](std::string_view piece) { out += piece; }, 3);
    for (std::size_t at = 0; at < bytes.size(); at += step)
        conversion.feed(bytes.substr(at, step));
    conversion.finish();
    return out;
}

} // namespace mhs::fuzz
