#include "stringtable.h"

#include <algorithm>
#include <cassert>

namespace mhs {

StringTable StringTable::defaultTable()
{
    return StringTable(std::vector<std::string>(DefaultStringCount));
}

void StringTable::insert(std::size_t index, std::string text)
{
    assert(index <= m_texts.size());
    m_texts.insert(m_texts.begin() + static_cast<std::ptrdiff_t>(index), std::move(text));
}

void StringTable::remove(std::size_t index)
{
    assert(index < m_texts.size());
    m_texts.erase(m_texts.begin() + static_cast<std::ptrdiff_t>(index));
}

void StringTable::move(std::size_t from, std::size_t to)
{
    assert(from < m_texts.size() && to < m_texts.size());
    // Rotating the range between the two positions shifts the strings in between by one
    // without copying any text.
    const auto first = m_texts.begin();
    const auto f = static_cast<std::ptrdiff_t>(from);
    const auto t = static_cast<std::ptrdiff_t>(to);
    if (from < to)
        std::rotate(first + f, first + f + 1, first + t + 1);
    else if (to < from)
        std::rotate(first + t, first + f, first + f + 1);
}

} // namespace mhs
