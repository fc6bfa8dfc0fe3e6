// An image-cache hit as the UI makes it: a bridge of a URL whose bytes are in memory is created,
// reads the bytes (lock), gives them back (unlock) and ends, against the same lookup in a
// mutex-guarded std::unordered_map of shared entries with a reader count. 1,000 URLs, hit in a
// fixed shuffled order; the engine thread that takes the idle-list moves runs beside. Contenders
// run interleaved in rounds (support/Rounds.h); the figure is hits per second.
#include "support/Rounds.h"

#include "ASIO/Processor.h"
#include "NIC/ImageBridge.h"
#include "NIC/ImageCache.h"
#include "TKE/Application.h"
#include "TKE/UIQueue.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr size_t kUrls = 1000;
constexpr uint32_t kImageBytes = 4096;

std::vector<std::string> makeUrls()
{
    std::vector<std::string> urls;
    for (size_t i = 0; i < kUrls; ++i)
        urls.push_back("https://media.example.com/avatars/" + std::to_string(i * 7919) + "/photo.png?s=64");
    return urls;
}

const std::vector<std::string>& urls()
{
    static const std::vector<std::string> all = makeUrls();
    return all;
}

// The order of the hits: every URL, shuffled once.
const std::vector<size_t>& order()
{
    static const std::vector<size_t> o = [] {
        std::vector<size_t> v(kUrls);
        for (size_t i = 0; i < kUrls; ++i) v[i] = i;
        std::shuffle(v.begin(), v.end(), std::mt19937(42));
        return v;
    }();
    return o;
}

class NullQueue : public TKE::UIQueue {
protected:
    void wakeUpInit() override {}
    void wakeUp() override {}
    void wakeUpSync() override {}
};

// The cache with every URL in memory, its engine loop on a thread of its own.
struct CacheWorld {
    CacheWorld()
    {
        TKE::Application::resetRunningForTests();
        engine.start();
        cache = std::make_unique<NIC::ImageCache>(engine);
        for (const std::string& url : urls()) {
            NIC::ImageData::Ptr image = cache->getImage(url);
            NIC::ImageData* raw = image.get();
            engine.post([raw] {
                Utils::Buffer bytes;
                bytes.resize(kImageBytes);
                raw->setData(bytes, "png", false);
            });
            keep.push_back(std::move(image));
        }
    }
    ~CacheWorld()
    {
        engine.stop(true);
        keep.clear();
        cache.reset();
    }
    ASIO::Processor engine{"ENGINE"};
    std::unique_ptr<NIC::ImageCache> cache;
    std::vector<NIC::ImageData::Ptr> keep;
    TKE::UIQueue::Ptr queue = makeRef<NullQueue>();
};

struct MapEntry {
    std::string bytes = std::string(kImageBytes, 'x');
    std::atomic<int32_t> readers{0};
};

struct MapWorld {
    MapWorld()
    {
        for (const std::string& url : urls()) map.emplace(url, std::make_shared<MapEntry>());
    }
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<MapEntry>> map;
};

// One handle per hit, as the bridge is.
struct MapHandle {
    std::shared_ptr<MapEntry> entry;
};

void cacheHits(benchmark::State& state)
{
    static CacheWorld world;
    uint64_t bytes = 0;
    for (auto _ : state) {
        for (size_t i : order()) {
            const std::string& url = urls()[i];
            auto* bridge = new NIC::ImageBridge(url, world.queue, world.cache->getImage(url));
            tkd_nic_Data d = bridge->data();
            bytes += d.size;
            bridge->unlockData();
            bridge->destroy();
        }
    }
    benchmark::DoNotOptimize(bytes);
    state.counters["hits_per_second"] =
        benchmark::Counter(static_cast<double>(kUrls) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

void mapHits(benchmark::State& state)
{
    static MapWorld world;
    uint64_t bytes = 0;
    for (auto _ : state) {
        for (size_t i : order()) {
            const std::string& url = urls()[i];
            auto* handle = new MapHandle();
            {
                std::lock_guard<std::mutex> lock(world.mutex);
                auto it = world.map.find(url);
                if (it != world.map.end()) handle->entry = it->second;
            }
            handle->entry->readers.fetch_add(1, std::memory_order_acq_rel);
            bytes += handle->entry->bytes.size();
            handle->entry->readers.fetch_sub(1, std::memory_order_acq_rel);
            delete handle;
        }
    }
    benchmark::DoNotOptimize(bytes);
    state.counters["hits_per_second"] =
        benchmark::Counter(static_cast<double>(kUrls) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

} // namespace

int main(int argc, char** argv)
{
    return BenchSupport::runRounds(argc, argv, 5, [](int rounds) {
        std::vector<BenchSupport::Contender> contenders = {
            {"ImageCache", cacheHits},
            {"MutexUnorderedMap", mapHits},
        };
        BenchSupport::registerRounds("ImageCacheHit1000", contenders, rounds, [](benchmark::internal::Benchmark* b) {
            b->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(0.3);
        });
    });
}
