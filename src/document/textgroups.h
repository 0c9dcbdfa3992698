#pragma once

#include "parallel.h"
#include "potformat.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mhs {

// The pieces of writers that keep the distinct texts of a large input until its end (the
// template, the translation export): the texts in blocks, and their groups found in several
// tables by hash so that a run of strings is placed on several threads.

// A sequence that grows a block of 65,536 elements at a time: what it holds never moves, so
// growing copies nothing and needs no room for the old elements beside the new.
template <typename T> class BlockVector
{
public:
    std::size_t size() const { return m_size; }
    T &operator[](std::size_t i) { return m_blocks[i >> Shift][i & Mask]; }
    const T &operator[](std::size_t i) const { return m_blocks[i >> Shift][i & Mask]; }
    void push_back(T value)
    {
        if (m_size >> Shift == m_blocks.size())
            m_blocks.emplace_back(new T[std::size_t(1) << Shift]);
        (*this)[m_size++] = value;
    }

private:
    static constexpr unsigned Shift = 16;
    static constexpr std::size_t Mask = (std::size_t(1) << Shift) - 1;
    std::vector<std::unique_ptr<T[]>> m_blocks;
    std::size_t m_size = 0;
};

// Texts kept one after another in blocks of a megabyte, each behind its length, found again
// by the number add() gives: like BlockVector, growing copies nothing. A text of a sixteenth
// of a block or more is a string of its own.
class TextArena
{
public:
    std::uint64_t add(std::string_view text)
    {
        if (text.size() >= BlockSize / 16) {
            m_large.emplace_back(text);
            return Large | (m_large.size() - 1);
        }
        char length[10];
        char *end = length;
        for (std::size_t n = text.size();; n >>= 7) {
            *end++ = static_cast<char>((n & 0x7F) | (n > 0x7F ? 0x80 : 0));
            if (n <= 0x7F)
                break;
        }
        const auto lengthBytes = static_cast<std::size_t>(end - length);
        if (m_used + lengthBytes + text.size() > BlockSize) {
            m_blocks.emplace_back(new char[BlockSize]);
            m_used = 0;
        }
        const std::uint64_t at = (m_blocks.size() - 1) * BlockSize + m_used;
        char *to = m_blocks.back().get() + m_used;
        std::memcpy(to, length, lengthBytes);
        if (!text.empty()) // an empty text may have no bytes at all to point at
            std::memcpy(to + lengthBytes, text.data(), text.size());
        m_used += lengthBytes + text.size();
        return at;
    }
    std::string_view text(std::uint64_t at) const
    {
        if (at & Large)
            return m_large[at & ~Large];
        const char *from = m_blocks[at / BlockSize].get() + at % BlockSize;
        std::size_t size = 0;
        for (unsigned shift = 0;; shift += 7) {
            const auto byte = static_cast<unsigned char>(*from++);
            size |= std::size_t(byte & 0x7F) << shift;
            if (byte < 0x80)
                break;
        }
        return std::string_view(from, size);
    }

private:
    static constexpr std::size_t BlockSize = std::size_t(1) << 20;
    static constexpr std::uint64_t Large = std::uint64_t(1) << 63;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::size_t m_used = BlockSize; // in the last block: none yet
    std::vector<std::string> m_large;
};

// An open-addressing table of group numbers (EmptySlot where none), at most half full, that
// holds every number of `hashes`, made twice as large: each placed again by its hash, taken
// in order of the numbers so that the hashes are read one after another.
inline constexpr std::uint32_t EmptySlot = 0xFFFFFFFF;
inline void growSlots(std::vector<std::uint32_t> &slots, const BlockVector<std::uint32_t> &hashes)
{
    std::vector<std::uint32_t> more(std::max(std::size_t(256), slots.size() * 2), EmptySlot);
    const std::size_t mask = more.size() - 1;
    for (std::size_t k = 0; k < hashes.size(); ++k) {
        std::size_t at = hashes[k] & mask;
        while (more[at] != EmptySlot)
            at = (at + 1) & mask;
        more[at] = static_cast<std::uint32_t>(k);
    }
    slots = std::move(more);
}

// A run of strings placed in `TableCount` tables, each table on one thread: `tableOf(i)` is
// the table of string i, `place(t, i)` adds it to table t and is true when it starts a new
// group, `prefetch(t, i)` fetches its slot a few strings ahead. The tables of the new groups
// are appended to `order` in the order of their strings. `runs` holds each table's share of
// the run, kept from one run to the next.
inline constexpr std::size_t TableCount = 8;
// Each filled by its own thread: side by side they would share cache lines.
struct alignas(64) TableRun
{
    std::vector<std::uint32_t> strings; // the run's strings that fall to the table, in order
    std::vector<std::uint32_t> fresh;   // those of them that start a new group
};
template <typename TableOf, typename Place, typename Prefetch>
void placeInTables(PartThreads &threads, std::array<TableRun, TableCount> &runs, std::size_t count,
                   TableOf tableOf, Place place, Prefetch prefetch,
                   std::vector<std::uint8_t> &order)
{
    for (TableRun &run : runs)
        run.strings.clear();
    for (std::size_t i = 0; i < count; ++i)
        runs[tableOf(i)].strings.push_back(static_cast<std::uint32_t>(i));
    // Each thread places the strings of its own tables, so that what it changes belongs to
    // those tables only. Every thread takes as many tables: one with more would hold up the
    // others.
    std::size_t parts = 1;
    while (parts * 2 <= std::min(TableCount, partsFor(count, 10000)))
        parts *= 2;
    threads.run(parts, [&](std::size_t part) {
        for (std::size_t t = part; t < TableCount; t += parts) {
            TableRun &run = runs[t];
            run.fresh.clear();
            for (std::size_t n = 0; n < run.strings.size(); ++n) {
                // The slot of a string a little ahead is fetched while this one is placed.
                if (n + 8 < run.strings.size())
                    prefetch(t, run.strings[n + 8]);
                if (place(t, run.strings[n]))
                    run.fresh.push_back(run.strings[n]);
            }
        }
    });
    // Back in the order of the strings.
    std::vector<std::uint8_t> isNew(count, 0);
    for (const TableRun &run : runs) {
        for (const std::uint32_t i : run.fresh)
            isNew[i] = 1;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (isNew[i])
            order.push_back(static_cast<std::uint8_t>(tableOf(i)));
    }
}

// The catalogue entries of groups kept in such tables, in the order of their first strings:
// `order` holds the table of each group in that order, and `entry(t, k, out)` appends the
// entry of group k of table t. Handed to `sink` a batch at a time (writePoEntries).
template <typename Entry>
void writeGroupEntries(const std::vector<std::uint8_t> &order, Entry entry,
                       const std::function<void(std::string_view)> &sink)
{
    std::array<std::size_t, TableCount> taken{};
    std::vector<std::pair<std::uint8_t, std::size_t>> batch; // table and group
    std::size_t batchStart = 0;
    writePoEntries(
        order.size(),
        [&](std::size_t begin, std::size_t end) {
            batch.clear();
            batchStart = begin;
            for (std::size_t j = begin; j < end; ++j)
                batch.emplace_back(order[j], taken[order[j]]++);
        },
        [&](std::size_t j, std::string &out) {
            entry(batch[j - batchStart].first, batch[j - batchStart].second, out);
        },
        sink);
}

} // namespace mhs
