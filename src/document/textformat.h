#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mhs {

// Plain text file: one string per line. Read: UTF-16 (with its mark), UTF-8 with or without
// a mark, other bytes kept as they are; lines end at CR LF, LF or CR. Written: UTF-8 without
// a mark, every line ended by CR LF. Nothing is escaped.
std::vector<std::string> readText(std::string_view bytes);
std::string writeText(const std::vector<std::string> &texts);

} // namespace mhs
