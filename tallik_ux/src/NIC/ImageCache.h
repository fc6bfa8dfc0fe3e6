#pragma once
// NIC::ImageCache: the one network image cache of the process: one record per URL for the run, the
// bytes in memory under two idle-list budgets, and a copy of each image in the cache folder
// (<hash>-<slot>.<ext> with a <hash>-<slot>.meta naming its URL, the hash FNV-1a 64 of the URL)
// that later runs find again. Also the loader state: the running HTTP loaders and the queue of
// records waiting for one. Image URLs come from other users: they are loaded under the peer policy
// (https, public addresses but the service's own hosts; attachment and preview pictures from the
// storage origins alone, TKD::peerPolicy), at most maxImageBytes each and within a
// deadline; a failed load is retried after a delay that doubles up to maxRetries times.
// Created and destroyed on the platform's main thread (after the engine thread stopped); getImage
// on UI threads; the rest on the engine thread.
#include "ASIO/HTTPPeerPolicy.h"
#include "NIC/IdleList.h"
#include "NIC/ImageData.h"
#include "NIC/SlotTable.h"
#include "TKD/PeerPolicy.h"
#include "Utils/StrSlice.h"
#include "ZAZ/UI/Session/LoopClock.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ASIO {
class EventLoop;
}

namespace NIC {

class ImageCache {
public:
    struct Options {
        uint64_t smallBudget = 5120000;
        uint64_t largeBudget = 10485760;
        uint32_t trimDelayMs = 50;
        // The first retry's delay; each further one waits twice as long as the one before.
        uint32_t retryDelayMs = 60000;
        uint32_t maxRetries = 4;
        uint32_t ioTimeoutSeconds = 60;
        uint32_t deadlineMs = 120000;
        uint32_t maxLoaders = 8;
        uint64_t maxImageBytes = 20 * 1000 * 1000;
        // Besides the service's web origin: origins whose addresses are not checked.
        std::vector<std::string> trustedOrigins;
        bool httpsOnly = true;
    };

    // Process-wide counts of records and bytes.
    struct Counters {
        std::atomic<int32_t> withoutData{0};
        std::atomic<int32_t> withData{0};
        std::atomic<int64_t> bytes{0};
    };

    // loop: the engine thread's; clock: its delays (trims, retries). Publishes the cache pointer.
    ImageCache(ASIO::EventLoop& loop, ZAZ::UI::LoopClock::Ptr clock, Options options);
    explicit ImageCache(ASIO::EventLoop& loop);
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // The live cache, or null.
    static ImageCache* instance() noexcept;
    static Counters& counters() noexcept;
    // FNV-1a 64 of the bytes.
    static uint64_t hashOf(std::string_view text) noexcept;
    // What a .meta file holds: the record's URL and the extension of its data file.
    struct Meta {
        std::string url;
        std::string extension;
    };
    // The text of a .meta file; readMeta gives back what it was made of.
    static std::string metaText(const std::string& url, const std::string& extension);
    // Throws (the reason as text) for a text that is not a JSON object; absent values are empty.
    static Meta readMeta(Utils::StrSlice text);

    // Sets and creates the folder appDir + "/tmp/avatars" and posts its scan to the engine thread.
    void init(const std::string& appDir);
    // UI thread: a new reference to the URL's record, created when absent. A storage kind holds
    // the record's loads to the storage origins; a URL of a storage kind on another origin gets a
    // record outside the cache that failed for good (nothing is loaded or read from the folder).
    ImageData::Ptr getImage(const std::string& url, TKD::URLKind kind = TKD::URLKind::Peer);

    // Engine thread.
    void store(ImageData& image);
    bool loadFromDisk(ImageData& image);
    // Starts a load of the record (its loading flag just set), or queues it behind the running ones.
    void startLoad(ImageData& image);
    // The loader of the record ended (its destructor).
    void loaderEnded();
    // Retries the load of the record after its next retry delay; past maxRetries the load fails.
    void scheduleRetry(ImageData::Ptr image);
    // The rules of the record's load: the options' and the service's own hosts, and the storage
    // origins alone for a record a storage kind asked for.
    ASIO::HTTPPeerPolicy peerPolicy(const ImageData& image) const;
    // Runs fn on the engine thread while the application runs.
    void post(std::function<void()> fn);
    // Any thread: queues the record (one reference taken) for its idle-list sync; one engine task
    // runs the syncs of every record queued until it runs.
    void requestSync(ImageData* image);
    // Engine thread: fn after ms on the cache's clock.
    void schedule(uint32_t ms, std::function<void()> fn);

    IdleList& smallIdle() noexcept { return m_small; }
    IdleList& largeIdle() noexcept { return m_large; }
    ASIO::EventLoop& loop() const noexcept { return m_loop; }
    const Options& options() const noexcept { return m_options; }
    const std::string& folder() const noexcept { return m_folder; }
    // Records in the map (under the cache mutex).
    size_t imageCount() const;
    // Engine thread: the loader state.
    uint32_t runningLoaders() const noexcept { return m_running; }
    size_t queuedLoads() const noexcept { return m_loading.size(); }
    // The state of a slot of a hash (SlotTable's bits).
    uint32_t slotState(uint64_t hash, uint32_t slot) const;
    // "<folder>/<16 hex digits>-<slot>."
    std::string stem(uint64_t hash, uint32_t slot) const;

private:
    void scan();
    bool loadSlot(ImageData& image, uint32_t slot);
    void refreshTimes(const std::string& stem, const std::string& extension);
    void pump();
    void runSyncs();
    void runLoader(ImageData& image);

    ASIO::EventLoop& m_loop;
    ZAZ::UI::LoopClock::Ptr m_clock;
    Options m_options;
    mutable std::mutex m_mutex;
    // URL to record; each record's own URL backs its key. The FNV-1a hash names the files only.
    std::unordered_map<std::string_view, ImageData*> m_images;
    std::string m_folder;
    std::unordered_map<uint64_t, SlotTable> m_slots;
    IdleList m_small;
    IdleList m_large;
    uint32_t m_running = 0;
    std::deque<ImageData::Ptr> m_loading;
    std::atomic<ImageData*> m_syncHead{nullptr};
    std::atomic<bool> m_syncPosted{false};
};

} // namespace NIC
