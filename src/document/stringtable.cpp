/*
 * Keeps an ordered list of texts as slots, each pointing into one shared buffer or at a string of
 * its own. Reading appends to the buffer; a later edit gives the string its own text, and its old
 * bytes in the buffer stay there unused. Places of freed strings are listed in m_freeOwned and
 * taken again before m_owned grows. Slots hold offsets and places rather than pointers, so growth
 * of either store leaves them valid, and moving a string moves only its slot.
 */
#include "stringtable.h"

#include "parallel.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace mhs {

StringTable::StringTable(const std::vector<std::string> &texts)
{
    // The bytes are summed first so that the buffer is reserved once for all texts.
    std::size_t bytes = 0;
    for (const std::string &text : texts)
        bytes += text.size();
    reserve(texts.size(), bytes);
    for (const std::string &text : texts)
        append(text);
}

StringTable::StringTable(std::initializer_list<std::string_view> texts)
{
    for (std::string_view text : texts)
        append(text);
}

StringTable StringTable::defaultTable()
{
    StringTable table;
    // A default slot has length 0 and no string of its own, so it reads as an empty text and takes
    // no buffer bytes.
    table.m_slots.resize(DefaultStringCount);
    return table;
}

std::vector<std::string> StringTable::texts() const
{
    std::vector<std::string> texts;
    texts.reserve(size());
    for (std::string_view text : *this)
        texts.emplace_back(text);
    return texts;
}

bool operator==(const StringTable &a, const StringTable &b)
{
    // Compares the texts, not the slots, so an edited string equals one still in the buffer. The
    // sizes come first because std::equal reads as many strings of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin()) &&
           a.m_numberTitle == b.m_numberTitle && a.m_textTitle == b.m_textTitle;
}

// The slot stores the place plus one, as 0 means the buffer: the first text goes to m_owned[0] and
// gets owned = 1. An empty text takes no place.
StringTable::Slot StringTable::ownedSlot(std::string text)
{
    Slot slot;
    if (text.empty())
        return slot;
    if (m_freeOwned.empty()) {
        m_owned.push_back(std::move(text));
        slot.owned = static_cast<std::uint32_t>(m_owned.size());
    } else {
        slot.owned = m_freeOwned.back() + 1;
        m_freeOwned.pop_back();
        m_owned[slot.owned - 1] = std::move(text);
    }
    return slot;
}

void StringTable::release(Slot &slot)
{
    if (slot.owned != 0) {
        // Freed now: a table whose strings were all replaced would otherwise hold both.
        std::string().swap(m_owned[slot.owned - 1]);
        m_freeOwned.push_back(slot.owned - 1);
    }
    slot = Slot();
}

void StringTable::setText(std::size_t index, std::string text)
{
    Slot &slot = m_slots[index];
    // A string that has its place keeps it. An empty text goes the other way, which gives the
    // place back.
    if (slot.owned != 0 && !text.empty()) {
        m_owned[slot.owned - 1] = std::move(text);
        return;
    }
    release(slot);
    slot = ownedSlot(std::move(text));
}

void StringTable::swapText(std::size_t index, std::string &text)
{
    Slot &slot = m_slots[index];
    if (slot.owned != 0) {
        m_owned[slot.owned - 1].swap(text);
        return;
    }
    // Copied before the slot changes, as the slot is the only way to the old bytes.
    std::string before(this->text(index));
    slot = ownedSlot(std::move(text));
    text = std::move(before);
}

void StringTable::swapTexts(std::vector<StringChange> &changes)
{
    // A string whose text lies in the buffer gets a string of its own, which changes the list
    // of those strings: that is done here, one after another. Exchanging with a string of its
    // own touches nothing shared, so those exchanges are shared out among the cores.
    std::vector<bool> done(changes.size(), false);
    // done keeps the second pass from exchanging these strings again, which would put the old text
    // back. It also covers a string that got an empty text and so still has owned = 0, where owned
    // - 1 would be no valid place.
    for (std::size_t i = 0; i < changes.size(); ++i) {
        if (m_slots[changes[i].index].owned == 0) {
            swapText(changes[i].index, changes[i].text);
            done[i] = true;
        }
    }
    constexpr std::size_t ChangesPerThread = 200000;
    const std::size_t parts = std::max(std::size_t(1), partsFor(changes.size(), ChangesPerThread));
    // Rounded up so that the parts cover every change: 500001 changes in 3 parts make 166667 each.
    const std::size_t partSize = (changes.size() + parts - 1) / parts;
    runParts(parts, [&](std::size_t part) {
        const std::size_t end = std::min(changes.size(), (part + 1) * partSize);
        for (std::size_t i = part * partSize; i < end; ++i) {
            if (!done[i])
                m_owned[m_slots[changes[i].index].owned - 1].swap(changes[i].text);
        }
    });
}

// The four members move together, since the slots mean something only with the buffer and strings
// they point into.
void StringTable::setTexts(StringTable other)
{
    m_arena = std::move(other.m_arena);
    m_slots = std::move(other.m_slots);
    m_owned = std::move(other.m_owned);
    m_freeOwned = std::move(other.m_freeOwned);
}

void StringTable::insert(std::size_t index, std::string text)
{
    assert(index <= m_slots.size());
    // ownedSlot leaves m_slots alone, so the position is valid whichever argument is evaluated
    // first. An index equal to the size appends.
    m_slots.insert(m_slots.begin() + static_cast<std::ptrdiff_t>(index),
                   ownedSlot(std::move(text)));
}

void StringTable::remove(std::size_t index)
{
    assert(index < m_slots.size());
    // Released before the slot goes, or its place in m_owned could not be found and used again.
    release(m_slots[index]);
    m_slots.erase(m_slots.begin() + static_cast<std::ptrdiff_t>(index));
}

void StringTable::move(std::size_t from, std::size_t to)
{
    assert(from < m_slots.size() && to < m_slots.size());
    // Rotating the range between the two positions shifts the strings in between by one
    // without copying any text.
    const auto first = m_slots.begin();
    const auto f = static_cast<std::ptrdiff_t>(from);
    const auto t = static_cast<std::ptrdiff_t>(to);
    // With A B C D, moving 0 to 2 gives B C A D, and moving 3 to 1 gives A D B C. Equal positions
    // change nothing.
    if (from < to)
        std::rotate(first + f, first + f + 1, first + t + 1);
    else if (to < from)
        std::rotate(first + t, first + f, first + f + 1);
}

void StringTable::reserve(std::size_t strings, std::size_t bytes)
{
    m_slots.reserve(m_slots.size() + strings);
    m_arena.reserve(m_arena.size() + bytes);
}

void StringTable::append(std::string_view text)
{
    const std::size_t start = m_arena.size();
    m_arena.append(text);
    placeLast(start);
}

void StringTable::appendPacked(std::string_view texts, const std::vector<std::size_t> &lengths)
{
    // Taken before the append, as the first new string starts where the buffer ended. The lengths
    // must add up to the size of the texts: "abcde" with 2, 0, 3 gives "ab", "" and "cde".
    std::size_t start = m_arena.size();
    m_arena.append(texts);
    m_slots.reserve(m_slots.size() + lengths.size());
    for (const std::size_t length : lengths) {
        place(start, length);
        start += length;
    }
}

void StringTable::truncate(std::size_t count)
{
    assert(count <= m_slots.size());
    // Gives back the places of the strings that go; the buffer keeps its size.
    for (std::size_t i = count; i < m_slots.size(); ++i)
        release(m_slots[i]);
    m_slots.resize(count);
}

void StringTable::placeLast(std::size_t start)
{
    place(start, m_arena.size() - start);
}

void StringTable::place(std::size_t start, std::size_t length)
{
    // The slot's length has 32 bits, so only a text that fits them can stay a place in the buffer.
    if (length <= std::numeric_limits<std::uint32_t>::max())
        m_slots.push_back(Slot{start, static_cast<std::uint32_t>(length), 0});
    else // a text of 4 GiB or more is its own string
        m_slots.push_back(ownedSlot(m_arena.substr(start, length)));
}

} // namespace mhs
