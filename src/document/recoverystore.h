#pragma once

#include <QDateTime>

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class QLockFile;

namespace mhs {

// What a recovery copy says of the table it holds.
struct RecoveryInfo
{
    std::string file; // absolute; empty for a table of no file
    int codePage = 0;
    std::string reference; // the reference's file, absolute; empty for none
    QDateTime time;        // when the copy was written
    std::size_t strings = 0;
};

struct RecoveredTable
{
    RecoveryInfo info;
    std::vector<std::string> texts;
};

// One window's recovery copy in the folder of copies, beside those of other windows and of
// other runs: a private file of its own (0600 in a 0700 folder, never written through a link)
// holding what RecoveryInfo says and the strings. A lock held while the store lives tells a
// living window's copy from one that a crash left behind; only the latter are offered at
// start, and a store removes its own copy only.
//
// The folder is given as the bytes the system takes. Written copies are read back by
// claimDeadCopies() and read().
//
// Earlier builds kept a single copy, recovery.dat beside recovery.txt, in the folder that holds
// the folder of copies. Such a copy is offered among the dead ones until it is restored (then
// it moves into the folder of copies) or discarded.
class RecoveryStore
{
public:
    explicit RecoveryStore(std::string directory);
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore &) = delete;
    RecoveryStore &operator=(const RecoveryStore &) = delete;

    const std::string &directory() const { return m_directory; }

    // Writes the copy, in place of the one before: `image` holds the strings, each ended by
    // a zero byte, in consecutive pieces. The file paths are made absolute; a time not given
    // is now. Throws FileError; a failure leaves the copy before as it was. May run on a
    // thread of its own while the owner waits for it before remove() or adopt().
    void write(RecoveryInfo info, const std::vector<std::string> &image);
    bool exists() const;
    // The file of the copy; empty before the first write.
    std::string path() const;
    std::optional<RecoveredTable> read() const;
    // Removes this store's copy, never another's.
    void remove();

    // A copy whose owner ended without removing it, claimed by this object: while it lives,
    // no other store lists it. Let go without discard() or adopt(), it stays for later.
    class DeadCopy
    {
    public:
        DeadCopy(DeadCopy &&) noexcept;
        DeadCopy &operator=(DeadCopy &&) noexcept;
        ~DeadCopy();

        const RecoveryInfo &info() const { return m_info; }
        const std::string &path() const { return m_path; }
        // Throws FileError.
        RecoveredTable read() const;
        void discard();

    private:
        friend class RecoveryStore;
        DeadCopy(std::string path, RecoveryInfo info, std::unique_ptr<QLockFile> lock,
                 std::string earlierInfoPath = {});

        std::string m_path;
        RecoveryInfo m_info;
        std::unique_ptr<QLockFile> m_lock;
        // recovery.txt of an earlier build's copy, whose strings are m_path; empty otherwise.
        std::string m_earlierInfoPath;
    };
    // The copies in `directory` that no living store owns, oldest first; those that cannot be
    // read are skipped and stay.
    static std::vector<DeadCopy> claimDeadCopies(const std::string &directory);
    // The dead copy becomes this store's own, in place of any it had: written over by the
    // next write(), removed by remove(), left for the next start by a crash.
    void adopt(DeadCopy copy);

private:
    void claim();
    void writeClaimed(RecoveryInfo info, const std::vector<std::string> &image);

    std::string m_directory;
    mutable std::mutex m_mutex;
    std::string m_path; // the copy's file once claimed
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace mhs
