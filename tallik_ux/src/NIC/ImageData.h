#pragma once
// NIC::ImageData: the cache's record of one image URL, alive from its first bridge to the cache's
// end: the bytes as received (or none), the bridges waiting for them, its file slot and extension,
// its place in an idle list. Data, size and lock count are guarded by a spin lock between the UI
// and the engine thread; the waiting list, idle links, slot and flags are the engine thread's.
#include "RefObj.h"
#include "Utils/Buffer.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace NIC {

class IdleList;
class ImageBridge;
class ImageCache;

class ImageData : public RefObj {
public:
    using Ptr = RefObj::Ptr<ImageData>;
    enum Flags : uint32_t { Loading = 1, SlotAssigned = 2 };
    static constexpr uint32_t kNoSlot = 0xFFFFFF;
    // Records of at most this many bytes go to the small idle list.
    static constexpr uint32_t kSmallImage = 256000;

    // The bytes in place, valid while a lock is held.
    struct View {
        const uint8_t* data = nullptr;
        uint32_t size = 0;
    };

    ImageData(ImageCache& cache, uint64_t hash, std::string url);
    ~ImageData() override;

    // Engine thread: puts the bridge on the waiting list and makes sure the bytes come.
    void attach(ImageBridge* bridge);
    // Engine thread: takes the bridge off the waiting list (when it is there).
    void detach(ImageBridge* bridge);
    // Engine thread: takes the buffer's bytes (it is left empty) and tells the waiting bridges.
    void setData(Utils::Buffer& buffer, std::string_view extension, bool store);
    // UI thread: counts a reader; false when there are no bytes (the count stays raised).
    bool lock();
    void unlock();
    bool hasData() const;
    View view() const;
    // Engine thread: frees the bytes of an unlocked record.
    void drain();
    // Engine thread: the idle-list move requested by lock and unlock.
    void syncIdle();
    // Engine thread: drops the waiting bridges (the cache's end).
    void dropWaiting();
    // Engine thread: the load ended without bytes; the waiting bridges hear of it. forGood: the URL
    // is not asked again in this run (refused by the load rules), else the next attach asks again.
    void loadFailed(bool forGood);
    // Any thread: the last load ended without bytes and no other runs.
    bool failed() const noexcept { return m_failed.load(std::memory_order_acquire); }
    // Any thread: a storage kind asked for the record; its loads reach the storage origins only.
    bool storageBound() const noexcept { return m_storageBound.load(std::memory_order_acquire); }

    // Engine thread: the loading flag.
    void clearLoading() noexcept { flags &= ~Loading; }
    bool isLoading() const noexcept { return (flags & Loading) != 0; }
    bool hasWaiting() const noexcept { return m_waiting != nullptr; }

    const std::string& url() const noexcept { return m_url; }
    uint64_t hash() const noexcept { return m_hash; }
    // The image in log lines: its hash and its URL's host (storage links download without a token).
    std::string shown() const;
    const std::string& extension() const noexcept { return m_extension; }
    uint32_t slot() const noexcept { return m_slot; }
    uint32_t size() const;
    ImageCache& cache() const noexcept { return m_cache; }

    // Idle-list bookkeeping (IdleList).
    ImageData* previous = nullptr;
    ImageData* next = nullptr;
    IdleList* idleList = nullptr;
    uint32_t flags = 0;
    // Link in the cache's list of records waiting for their idle-list sync.
    ImageData* syncNext = nullptr;
    // Engine thread: failed loads in a row since the last attach that started one.
    uint32_t failures = 0;

private:
    friend class ImageCache;
    class SpinGuard;
    void notifyWaiting();
    IdleList& idleListFor(uint32_t size) const noexcept;
    void addToIdleIfFree();
    // Has the cache move the record into or out of its idle list, as its lock count says when the
    // engine thread gets to it; a record waits for that at most once at a time.
    void requestIdleSync();

    ImageCache& m_cache;
    const uint64_t m_hash;
    const std::string m_url;
    uint8_t* m_data = nullptr;
    int32_t m_lockCount = 0;
    uint32_t m_size = 0;
    mutable std::atomic<int32_t> m_spin{0};
    std::atomic<bool> m_syncPending{false};
    // A lock turn (a first lock of the bytes) since the last sync: the sync moves the record to the
    // newest end of its idle list, as the remove and add of that turn would.
    std::atomic<bool> m_touched{false};
    std::atomic<bool> m_failed{false};
    std::atomic<bool> m_storageBound{false};
    bool m_refused = false;
    ImageBridge* m_waiting = nullptr;
    std::string m_extension = "bin";
    uint32_t m_slot = kNoSlot;
};

} // namespace NIC
