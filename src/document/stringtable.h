#pragma once

#include <cstddef>
#include <string>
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
class StringTable
{
public:
    static constexpr std::size_t DefaultStringCount = 886;
    static constexpr const char *DefaultTextTitle = "Text";

    // A table without strings.
    StringTable() = default;
    explicit StringTable(std::vector<std::string> texts) : m_texts(std::move(texts)) {}
    // The table that New gives and the window starts with: 886 empty strings.
    static StringTable defaultTable();

    std::size_t size() const { return m_texts.size(); }
    bool empty() const { return m_texts.empty(); }
    const std::string &text(std::size_t index) const { return m_texts[index]; }
    void setText(std::size_t index, std::string text) { m_texts[index] = std::move(text); }
    const std::vector<std::string> &texts() const { return m_texts; }
    // Exchanges a string's bytes with `text`: an undo step keeps the other version without
    // copying it.
    void swapText(std::size_t index, std::string &text) { m_texts[index].swap(text); }

    // Replaces every string; the titles stay.
    void setTexts(std::vector<std::string> texts) { m_texts = std::move(texts); }
    // Inserts a string so that it gets number `index` (0 to size()).
    void insert(std::size_t index, std::string text = {});
    // Removes string number `index` (below size()).
    void remove(std::size_t index);
    // Moves string number `from` so that it gets number `to` (both below size()).
    void move(std::size_t from, std::size_t to);

    // The title row: the number column's cell (empty unless a CSV file set it) and the
    // text column's title.
    const std::string &numberTitle() const { return m_numberTitle; }
    void setNumberTitle(std::string title) { m_numberTitle = std::move(title); }
    const std::string &textTitle() const { return m_textTitle; }
    void setTextTitle(std::string title) { m_textTitle = std::move(title); }

private:
    std::vector<std::string> m_texts;
    std::string m_numberTitle;
    std::string m_textTitle = DefaultTextTitle;
};

} // namespace mhs
