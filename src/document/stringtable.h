#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace mhs {

// One string's new text, as Replace all gives it.
struct StringChange
{
    std::size_t index; // string number
    std::string text;  // the new text
};

// The one document: the ordered strings of a strings file as byte strings (UTF-8 by
// convention, but kept exactly as loaded), plus the title row's two texts that a CSV file
// can set. A string's number is its position; nothing stores it.
//
// The texts as read lie one after another in one buffer, each string a place in it; a text
// set later has a string of its own. Ten million strings then cost one allocation instead of
// ten million, and a table is freed at once.
class StringTable
{
public:
    static constexpr std::size_t DefaultStringCount = 886;
    static constexpr const char *DefaultTextTitle = "Text";

    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        const_iterator(const StringTable *table, std::size_t index) : m_table(table), m_index(index)
        {
        }
        std::string_view operator*() const { return m_table->text(m_index); }
        const_iterator &operator++()
        {
            ++m_index;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_index;
            return before;
        }
        bool operator==(const const_iterator &other) const { return m_index == other.m_index; }
        bool operator!=(const const_iterator &other) const { return m_index != other.m_index; }

    private:
        const StringTable *m_table;
        std::size_t m_index;
    };

    // A table without strings.
    StringTable() = default;
    // A table of these texts: a list of texts stands where a table is read.
    StringTable(const std::vector<std::string> &texts);
    StringTable(std::initializer_list<std::string_view> texts);
    // The table that New gives and the window starts with: 886 empty strings.
    static StringTable defaultTable();

    std::size_t size() const { return m_slots.size(); }
    bool empty() const { return m_slots.empty(); }
    std::string_view text(std::size_t index) const
    {
        const Slot &slot = m_slots[index];
        if (slot.owned != 0)
            return m_owned[slot.owned - 1];
        return std::string_view(m_arena.data() + slot.offset, slot.length);
    }
    std::string_view operator[](std::size_t index) const { return text(index); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }
    // A copy of every text, for callers that want them as strings; not for large tables.
    std::vector<std::string> texts() const;

    void setText(std::size_t index, std::string text);
    // Exchanges a string's bytes with `text`: an undo step keeps the other version; once a
    // string's text is its own, undo and redo copy no bytes.
    void swapText(std::size_t index, std::string &text);

    // The same for many strings at once (each string at most once), as undo and redo of a
    // step over a large table do: the exchanges run on several threads.
    void swapTexts(std::vector<StringChange> &changes);

    // Takes the strings of `other`; the titles stay.
    void setTexts(StringTable other);
    // Inserts a string so that it gets number `index` (0 to size()).
    void insert(std::size_t index, std::string text = {});
    // Removes string number `index` (below size()).
    void remove(std::size_t index);
    // Moves string number `from` so that it gets number `to` (both below size()).
    void move(std::size_t from, std::size_t to);

    // Building a table string by string, as a reader does: room for `strings` more strings
    // and `bytes` more bytes of text (pages not written stay untouched).
    void reserve(std::size_t strings, std::size_t bytes);
    void append(std::string_view text);
    // Appends strings that lie end to end in `texts`, string i being `lengths[i]` bytes long.
    void appendPacked(std::string_view texts, const std::vector<std::size_t> &lengths);
    // Keeps the first `count` strings (at most size()).
    void truncate(std::size_t count);
    // Appends a string whose text `write(std::string &buffer)` appends to the buffer: a
    // decoder writes it in place, with no string of its own in between.
    template <typename Write> void appendWritten(Write write)
    {
        const std::size_t start = m_arena.size();
        write(m_arena);
        placeLast(start);
    }

    // The title row: the number column's cell (empty unless a CSV file set it) and the
    // text column's title.
    const std::string &numberTitle() const { return m_numberTitle; }
    void setNumberTitle(std::string title) { m_numberTitle = std::move(title); }
    const std::string &textTitle() const { return m_textTitle; }
    void setTextTitle(std::string title) { m_textTitle = std::move(title); }

    // The same strings and titles, wherever their bytes are kept.
    friend bool operator==(const StringTable &a, const StringTable &b);
    friend bool operator!=(const StringTable &a, const StringTable &b) { return !(a == b); }

private:
    // Where a string's text is: `length` bytes at `offset` in the buffer, or, when `owned` is
    // not 0, the string m_owned[owned - 1].
    struct Slot
    {
        std::uint64_t offset = 0;
        std::uint32_t length = 0;
        std::uint32_t owned = 0;
    };

    // A new last string: the text from `start` to the buffer's end, or `length` bytes there.
    void placeLast(std::size_t start);
    void place(std::size_t start, std::size_t length);
    Slot ownedSlot(std::string text);
    void release(Slot &slot);

    std::string m_arena;
    std::vector<Slot> m_slots;
    std::vector<std::string> m_owned;
    std::vector<std::uint32_t> m_freeOwned; // places in m_owned that no string uses
    std::string m_numberTitle;
    std::string m_textTitle = DefaultTextTitle;
};

} // namespace mhs
