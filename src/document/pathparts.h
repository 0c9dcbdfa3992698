#pragma once

#include <string_view>

namespace mhs {

// The file name: the end of `path` after its last '/' or '\' ("dir/gtext_eng.dat" gives
// "gtext_eng.dat", "dir/" nothing). Both are separators on every system, so that a name written
// on Windows ("C:\Games\gtext_swe.dat") reads its language code here too, which
// std::filesystem::path does only on Windows.
std::string_view fileNamePart(std::string_view path);

} // namespace mhs
