#pragma once
// Utils::WriteFaults: the process's stores (the configuration file, the outbox) whose last write
// failed, so the person can be told. Each store reports the outcome of every write by its name;
// the first failure after a success (or since the start) goes to the listener, later ones of the
// same run of failures do not. A failed store also tells how many of its items only memory holds
// (what a quit would lose); a written store holds none. A one-off file (a copy the person asked
// for, a copy kept aside) is no store that a later write mends: each of its failures goes to the
// listener and none is kept among the faults; so does a store found damaged on reading. Any thread; the listener is called on the
// reporting thread, outside the lock, and must not report itself.
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace Utils {

class WriteFaults {
public:
    // What a failed write leaves.
    enum class Kind {
        Kept,    // the state stays in memory and the next write stores it
        File,    // a file the person asked for (a saved attachment or voicemail) is not there
        Aside,   // a copy kept aside (of a damaged file) is not there
        Damaged, // a file read damaged is replaced by what could be read; store names its copy kept aside
    };
    struct Fault {
        std::string store;
        int error = 0;        // errno of the failed write
        size_t unsaved = 0;   // items held in memory only
        Kind kind = Kind::Kept;
    };
    using Listener = std::function<void(const Fault& fault)>;
    static constexpr size_t kUntoldKept = 16;

    static WriteFaults& instance();

    void failed(const std::string& store, int error, size_t unsaved = 0);
    // A one-off file of kind (File or Aside) was not written: told each time, never kept; told
    // while no listener is set, it goes to the next one (the first kUntoldKept of them).
    void notWritten(const std::string& file, int error, Kind kind = Kind::File);
    void written(const std::string& store);
    // A file was read damaged and its whole text kept as copy (a path): told once, like notWritten.
    void readDamaged(const std::string& copy);

    // The stores whose last write failed, in the order they first failed.
    std::vector<Fault> faults() const;
    // Items of all failed stores that only memory holds.
    size_t unsaved() const;

    // Replaces the listener and tells it the one-off failures no listener heard; null removes it.
    void setListener(Listener listener);
    // Forgets every fault (tests, or a new sign-in of the process).
    void clear();

private:
    void tellOnce(const Fault& fault);

    mutable std::mutex m_mutex;
    std::vector<Fault> m_faults;
    std::vector<Fault> m_untold; // one-off failures while no listener was set
    Listener m_listener;
};

} // namespace Utils
