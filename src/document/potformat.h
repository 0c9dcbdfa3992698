#pragma once

#include <string>
#include <string_view>
#include <vector>

class QDateTime;
class QLocale;

namespace mhs {

// The creation date of a template header: "2024-03-05 14:07:09", the time written with the
// locale's time separator and hour padding.
std::string potCreationDate(const QDateTime &when, const QLocale &locale);

// A gettext template with one entry per distinct text, in the order of first occurrence,
// each listing the numbers of the strings that carry it.
std::string writePot(const std::vector<std::string> &texts, std::string_view creationDate);

} // namespace mhs
