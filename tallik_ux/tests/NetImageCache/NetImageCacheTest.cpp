// The network image cache against the local content host: files and meta on disk, slots of one
// hash, budgets and trims, at most eight loaders, 404 and 503 handling with retries that back off,
// failures told to the bridges, the load rules of a peer-chosen URL, the Content-Type table, and
// notifications on each window's own queue.
#include "ASIO/HTTPPeerPolicy.h"
#include "DevService/Content/Images.h"
#include "TKD/Handle.h"
#include "Log/Redact.h"
#include "NIC/ImageCache.h"
#include "NIC/ImageLoader.h"
#include "TKE/Settings.h"
#include "TestSupport/ReadFile.h"
#include "UxTestSupport/EngineFixture.h"

#include <sys/stat.h>

#include <cinttypes>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <sstream>

using namespace UxTest;
namespace Images = DevService::Content::Images;

namespace {

// One call of onData, as it was seen. The index is the reference id given to bridge(), and the
// thread lets a test compare the caller with a window's own thread.
struct Delivery {
    int32_t index;
    std::string bytes;
    std::thread::id thread;
};
// Guards g_deliveries, which the windows' threads append to while the test's thread polls it.
std::mutex g_mutex;
std::vector<Delivery> g_deliveries;

// Copies the bytes during the call, so a test can compare them after the cache has drained the
// image. A failed load shows up here as an entry with empty bytes.
void onData(int32_t index, tkd_nic_Data data)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_deliveries.push_back({index, std::string(reinterpret_cast<const char*>(data.data), data.size),
                            std::this_thread::get_id()});
}

// Returns a copy made under the lock, so callers can index and iterate it while further deliveries
// come in. Separate calls can see different lengths.
std::vector<Delivery> deliveries()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_deliveries;
}

using TestSupport::readFile;

// The stream is a temporary, closed at the end of the statement, so the file is complete on
// return. The folder has to exist already: a failed open is not reported.
void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

class NetImageCache : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        {
            // The list is global and outlives a test; without this, delivered(n) would count the
            // deliveries of the test before.
            std::lock_guard<std::mutex> lock(g_mutex);
            g_deliveries.clear();
        }
        startContent([](DevService::Content::Host& h) { Images::install(h); });
        // The service's own host is elsewhere: loopback is trusted only as the options say.
        savedWebHost = std::exchange(TKE::Settings::current().webHost, "service.test:443");
    }
    // The web host is put back after the base has shut down, so whatever still runs until then
    // sees the host that SetUp chose. The cache itself goes in afterStop().
    void TearDown() override
    {
        EngineFixture::TearDown();
        TKE::Settings::current().webHost = savedWebHost;
    }
    // The cache with options, started on the fixture's folder (after files are put in place). The
    // content host's origins (on loopback) are trusted unless asked otherwise.
    void startCache(NIC::ImageCache::Options options = {}, bool trustLoopback = true)
    {
        // options is a copy, so the caller's own stay as they were. The host has two origins, one
        // for url() and one for cutUrl(), and a test may use either, so both are added.
        if (trustLoopback) {
            options.trustedOrigins.push_back(ASIO::HTTPPeerPolicy::originOf(host->url("/")));
            options.trustedOrigins.push_back(ASIO::HTTPPeerPolicy::originOf(host->cutUrl("/")));
        }
        cache = std::make_unique<NIC::ImageCache>(*TKE::EngineThread::instance(), clock, options);
        // The scan started here finds the slots on disk, which is why a test that prepares files
        // has to write them before startCache().
        cache->init(dir.path);
        onEngine([] { return 0; }); // the folder scan ran
    }
    void afterStop() override { cache.reset(); }

    std::string folder() const { return dir.path + "/tmp/avatars"; }
    std::string path(const std::string& name) const { return std::string(Images::kPrefix) + name; }
    // An image in the log: its hash and host.
    static std::string shown(const std::string& url)
    {
        // Sixteen hex digits, a space and the terminator take 18 bytes, so 20 are enough.
        char hash[20];
        std::snprintf(hash, sizeof(hash), "%016" PRIX64 " ", NIC::ImageCache::hashOf(url));
        return hash + Log::urlHost(url);
    }
    // The path of a slot's files up to and including the dot, so that callers append "meta" or an
    // image extension. Hash 0xAB in slot 3 gives "/00000000000000AB-3." below the folder.
    std::string stem(const std::string& url, uint32_t slot) const
    {
        char name[64];
        std::snprintf(name, sizeof(name), "/%016" PRIX64 "-%u.", NIC::ImageCache::hashOf(url), slot);
        return folder() + name;
    }
    // A bridge of url on ui with index as its reference id.
    tkd_nic* bridge(TestUi& ui, const std::string& url, int32_t index)
    {
        NativeText text(url);
        auto* b = tkd_nic_create(text.handle(), ui.queue());
        const tkd_nic_Link link{index, onData};
        // The link is set before the bridge is handed out, so it is in place when a test first
        // calls tkd_nic_data. The caller has to destroy the bridge.
        tkd_nic_setLink(b, &link);
        return b;
    }
    // Waits for at least n deliveries since SetUp, not for n new ones, so tests with several loads
    // pass a running total.
    bool delivered(size_t n)
    {
        return until([&] { return deliveries().size() >= n; });
    }
    // The cache with a 1500-byte small budget and two 1000-byte images loaded through bridges that
    // then ended, so both are idle, older first, and a trim is due.
    bool twoIdle(const std::string& older, const std::string& newer)
    {
        NIC::ImageCache::Options options;
        // Room for one image of 1000 bytes but not for two: the second idle one makes 2000 and
        // goes over.
        options.smallBudget = 1500;
        startCache(options);
        TestUi& ui = addWindow();
        uint32_t idle = 0;
        for (const std::string& url : {older, newer}) {
            auto* b = bridge(ui, url, 1);
            tkd_nic_data(b);
            tkd_nic_destroy(b);
            ++idle;
            // Waiting here before the next URL is asked for fixes the order of the idle list,
            // which the callers rely on. On false the budget was not reached in time and the test
            // has to stop.
            if (!until([&] { return stats().smallIdleEntries == idle; })) return false;
        }
        return true;
    }
    // The figures are collected on the engine's thread: the empty onEngine call queues behind the
    // refresh and returns after it, so the values read next are current. They are copied out
    // before the stats object is destroyed.
    tkd_nic_Stats stats()
    {
        auto* s = tkd_nic_createStats();
        tkd_nic_statsRefresh(s);
        onEngine([] { return 0; });
        tkd_nic_Stats out = tkd_nic_getStats(s);
        tkd_nic_destroyStats(s);
        return out;
    }

    std::unique_ptr<NIC::ImageCache> cache;
    std::string savedWebHost;
};

TEST_F(NetImageCache, ImageArrivesOnItsWindowAndIsStoredWithItsMeta)
{
    startCache();
    TestUi& ui = addWindow();
    const std::string url = host->url(path("a.png?size=3000"));
    tkd_nic* b = bridge(ui, url, 7);
    EXPECT_EQ(tkd_nic_data(b).data, nullptr) << "nothing in memory yet";
    EXPECT_EQ(tkd_nic_data(b).data, nullptr) << "a second call attaches no second time";
    ASSERT_TRUE(delivered(1));
    // A copy, since deliveries() returns a temporary; the bytes are compared with the stored file
    // further down.
    const Delivery d = deliveries()[0];
    EXPECT_EQ(d.index, 7);
    EXPECT_EQ(d.thread, ui.thread->id());
    EXPECT_TRUE(d.bytes == Images::bytes(path("a.png"), 3000));

    tkd_nic_Data now = tkd_nic_data(b);
    ASSERT_NE(now.data, nullptr) << "the bridge still holds its lock";
    EXPECT_EQ(now.size, 3000u);
    tkd_nic_unlockData(b);
    tkd_nic_destroy(b);

    // The meta file is the one to wait for: the image file is read right after with no wait of its
    // own, so the test counts on the meta being written last.
    ASSERT_TRUE(until([&] { return std::filesystem::exists(stem(url, 0) + "meta"); })) << "stored after delivery";
    EXPECT_TRUE(readFile(stem(url, 0) + "png") == d.bytes);
    EXPECT_EQ(readFile(stem(url, 0) + "meta"), "{\"url\":\"" + url + "\",\"ext\":\"png\"}");
    // The image shows in the log by hash and host: its link stays out.
    EXPECT_TRUE(LogCapture::get().has(Log::EVT, "NIC:: image [" + shown(url) + "] loaded 3000 bytes"));
    // The four levels are searched for a piece of the URL's path and query, which would show up if
    // the link were logged anywhere in them.
    for (uint32_t level : {Log::EVT, Log::MA1, Log::DBG, Log::FLT})
        EXPECT_FALSE(LogCapture::get().has(level, "a.png?size"));
    for (const char* ext : {"png", "meta"}) {
        struct stat st {};
        ASSERT_EQ(::stat((stem(url, 0) + ext).c_str(), &st), 0);
        // The mask leaves the permission bits: read and write for the owner, nothing for group and
        // others.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << ext;
    }
    // Requests are counted by path without the query, here and in the other tests.
    EXPECT_EQ(host->count(path("a.png")), 1u);

    // A bridge of a URL already in memory gets the bytes at once and posts no attach.
    tkd_nic* again = bridge(ui, url, 8);
    tkd_nic_Data at = tkd_nic_data(again);
    ASSERT_NE(at.data, nullptr);
    EXPECT_TRUE(std::string(reinterpret_cast<const char*>(at.data), at.size) == d.bytes);
    tkd_nic_destroy(again); // gives the lock back when the bridge ends
    tkd_nic_Stats s = stats();
    // Both bridges used one record, so the image and its 3000 bytes are counted once, and it is
    // idle only because both locks were given back.
    EXPECT_EQ(s.images, 1u);
    EXPECT_EQ(s.withData, 1u);
    EXPECT_EQ(s.smallIdleEntries, 1u) << "unlocked again";
    EXPECT_EQ(s.smallIdleBytes, 3000u);
}

TEST_F(NetImageCache, TwoWindowsOfOneUrlAreEachNotifiedOnTheirOwnQueue)
{
    startCache();
    TestUi& a = addWindow();
    TestUi& b = addWindow();
    const std::string url = host->url(path("shared.png"));
    tkd_nic* ba = bridge(a, url, 1);
    tkd_nic* bb = bridge(b, url, 2);
    tkd_nic_data(ba);
    tkd_nic_data(bb);
    ASSERT_TRUE(delivered(2));
    // Keyed by index because the two windows run on different threads and their deliveries can
    // come in either order. at() throws if one of the two is absent.
    std::map<int32_t, std::thread::id> seen;
    for (const Delivery& d : deliveries()) seen[d.index] = d.thread;
    EXPECT_EQ(seen.at(1), a.thread->id());
    EXPECT_EQ(seen.at(2), b.thread->id());
    EXPECT_EQ(host->count(path("shared.png")), 1u) << "one record, one load";
    tkd_nic_destroy(ba);
    tkd_nic_destroy(bb);
}

TEST_F(NetImageCache, UrlsOfOneHashFindTheirOwnSlotByTheirMetaFile)
{
    // Nothing is set up to answer at this address, so the bytes can come only from the files
    // prepared below.
    const std::string url = "https://127.0.0.1:1/never/asked.png";
    std::filesystem::create_directories(folder());
    // Slot 0 of the hash names another URL (as a colliding URL would); slot 1 is this one's.
    writeFile(stem(url, 0) + "meta", "{\"url\":\"https://other.example/x.png\",\"ext\":\"png\"}");
    writeFile(stem(url, 0) + "png", "other");
    // The keys are in another order than the cache writes them and one is unknown, so the reader
    // has to go by key. The "ext" value then picks the .gif file.
    writeFile(stem(url, 1) + "meta", "{\"ext\":\"gif\",\"url\":\"" + url + "\",\"extra\":1}");
    writeFile(stem(url, 1) + "gif", "mine");
    startCache();
    TestUi& ui = addWindow();
    tkd_nic* b = bridge(ui, url, 1);
    tkd_nic_data(b);
    ASSERT_TRUE(delivered(1));
    EXPECT_EQ(deliveries()[0].bytes, "mine");
    // A mismatch is logged with the other URL's origin, without its path.
    EXPECT_TRUE(LogCapture::get().has(Log::DBG, "-0.meta wrong URL [https://other.example]"));
    EXPECT_TRUE(LogCapture::get().has(Log::EVT, "-1.gif"));
    tkd_nic_destroy(b);
}

// Slot 0 of the hash is taken by a meta file that names another URL. The load therefore finds
// nothing on disk, fetches from the host and stores into the next slot, 1.
TEST_F(NetImageCache, ASlotOfAnotherUrlIsNeverTakenByANewStore)
{
    const std::string url = host->url(path("collide.png"));
    std::filesystem::create_directories(folder());
    writeFile(stem(url, 0) + "meta", "{\"url\":\"https://other.example/x.png\",\"ext\":\"png\"}");
    writeFile(stem(url, 0) + "png", "other");
    startCache();
    TestUi& ui = addWindow();
    tkd_nic* b = bridge(ui, url, 1);
    tkd_nic_data(b);
    ASSERT_TRUE(delivered(1));
    tkd_nic_destroy(b);
    ASSERT_TRUE(until([&] { return std::filesystem::exists(stem(url, 1) + "meta"); }));
    EXPECT_TRUE(readFile(stem(url, 1) + "png") == Images::bytes(path("collide.png"), 1000));
    EXPECT_EQ(readFile(stem(url, 0) + "png"), "other") << "slot 0 is left alone";
}

TEST_F(NetImageCache, OverBudgetTheOldestIdleImageIsDrainedAndComesBackFromItsSlot)
{
    NIC::ImageCache::Options options;
    // Holds two images of 1000 bytes; the third brings the idle list to 3000 and over the budget.
    options.smallBudget = 2500;
    startCache(options);
    TestUi& ui = addWindow();
    std::vector<std::string> urls;
    for (const char* name : {"old.png", "mid.png", "new.png"}) {
        urls.push_back(host->url(path(name)));
        tkd_nic* b = bridge(ui, urls.back(), 1);
        tkd_nic_data(b);
        // urls.size() is the running total here: 1, 2 and 3 deliveries. Loading one after the
        // other also makes old.png the oldest idle image.
        ASSERT_TRUE(delivered(urls.size()));
        tkd_nic_destroy(b);
    }
    ASSERT_TRUE(until([&] { return stats().smallIdleEntries == 3; }));
    EXPECT_EQ(clock->pending(), std::vector<uint64_t>{50}) << "one trim, 50 ms on";
    // Draining old.png takes the list from 3000 to 2000 bytes, which fits into 2500, so the trim
    // stops there. The record itself stays and is counted as one without data.
    advance(50);
    tkd_nic_Stats s = stats();
    EXPECT_EQ(s.smallIdleEntries, 2u);
    EXPECT_EQ(s.smallIdleBytes, 2000u);
    EXPECT_EQ(s.withData, 2u);
    EXPECT_EQ(s.withoutData, 1u);
    EXPECT_EQ(s.bytes, 2000u);
    EXPECT_TRUE(LogCapture::get().has(Log::DBG, "[" + shown(urls[0]) + "] drained"));

    tkd_nic* b = bridge(ui, urls[0], 9);
    // The record is known but has no bytes, so this call starts a load and the image comes with
    // the fourth delivery.
    EXPECT_EQ(tkd_nic_data(b).data, nullptr);
    ASSERT_TRUE(delivered(4));
    EXPECT_TRUE(deliveries()[3].bytes == Images::bytes(path("old.png"), 1000));
    EXPECT_EQ(host->count(path("old.png")), 1u) << "read back from its own slot";
    tkd_nic_destroy(b);

    // Drained again with its files gone: fetched again and stored into the same slot.
    tkd_nic* keep = bridge(ui, urls[2], 10);
    // Bridges holding new.png and mid.png take both off the idle list, which leaves old.png as its
    // single entry.
    ASSERT_NE(tkd_nic_data(keep).data, nullptr);
    tkd_nic* keep2 = bridge(ui, urls[1], 11);
    ASSERT_NE(tkd_nic_data(keep2).data, nullptr);
    ASSERT_TRUE(until([&] { return stats().smallIdleEntries == 1; })) << "only old.png is idle";
    NIC::ImageData::Ptr old = cache->getImage(urls[0]);
    // Drains old.png by hand instead of through a trim. This runs on the engine's thread, and the
    // image leaves the idle list before it loses its bytes, so the list holds no entry without
    // data.
    onEngine([&] {
        cache->smallIdle().remove(old.get());
        old->drain();
        return 0;
    });
    // The meta file stays, so slot 0 still names this URL although its image cannot be read. The
    // cache has to fetch again and reuse the slot rather than move on to slot 1.
    std::filesystem::remove(stem(urls[0], 0) + "png");
    b = bridge(ui, urls[0], 12);
    EXPECT_EQ(tkd_nic_data(b).data, nullptr);
    ASSERT_TRUE(delivered(5));
    EXPECT_EQ(host->count(path("old.png")), 2u);
    ASSERT_TRUE(until([&] { return std::filesystem::exists(stem(urls[0], 0) + "png"); }));
    EXPECT_FALSE(std::filesystem::exists(stem(urls[0], 1) + "meta"));
    for (tkd_nic* x : {b, keep, keep2}) tkd_nic_destroy(x);
}

// A second setData on the same record changes nothing and is logged at the PNC level, so a view
// taken earlier is not replaced under its reader.
TEST_F(NetImageCache, SetDataOnARecordWithBytesKeepsTheFirst)
{
    startCache();
    NIC::ImageData::Ptr image = cache->getImage("https://127.0.0.1:1/twice.png");
    onEngine([&] {
        for (const char* text : {"first", "second"}) {
            Utils::Buffer bytes(static_cast<uint32_t>(std::strlen(text)), text);
            image->setData(bytes, "gif", false);
        }
        return 0;
    });
    NIC::ImageData::View v = image->view();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(v.data), v.size), "first");
    EXPECT_EQ(image->extension(), "gif");
    EXPECT_TRUE(LogCapture::get().has(Log::PNC, "already have data"));
}

TEST_F(NetImageCache, TheFolderScanReadsHashAndSlotFromMetaNames)
{
    std::filesystem::create_directories(folder());
    // The content "x" is not valid meta text, so the states below can come only from the file
    // names.
    for (const char* name :
         {"00000000000000AB-3.meta", "noDash.meta", "00000000000000AB-1.png", "0000000000000001-2.meta.tmp"})
        writeFile(folder() + "/" + name, "x");
    startCache();
    struct Case {
        uint64_t hash;
        uint32_t slot, state;
    };
    // State 1 is a slot the scan found a meta file for, 0 one it did not. AB-3.meta marks slot 3
    // of 0xAB, while AB-1.png and 1-2.meta.tmp do not end in .meta and mark nothing. A name
    // without a dash reads as hash 0, slot 0, hence the 1 in the third case.
    const Case cases[] = {{0xAB, 3, 1}, {0xAB, 1, 0}, {0, 0, 1}, {1, 2, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(onEngine([&] { return cache->slotState(c.hash, c.slot); }), c.state) << c.hash << "-" << c.slot;
}

TEST_F(NetImageCache, ALockedImageMetByATrimKeepsItsBytesAndReturnsAsTheNewest)
{
    const std::string older = host->url(path("older.png")), newer = host->url(path("newer.png"));
    ASSERT_TRUE(twoIdle(older, newer)) << "in this order";
    NIC::ImageData::Ptr image = cache->getImage(older);
    // Locked in the same engine turn as the trim, before its idle-list move could run.
    onEngine([&] {
        image->lock();
        // The clock is moved from inside the engine's turn, so the trim runs while the locked
        // image is still on the idle list.
        clock->advanceOnLoop(50);
        return 0;
    });
    EXPECT_TRUE(LogCapture::get().has(Log::DBG, "[" + shown(older) + "] locked, drain ignored"));
    tkd_nic_Stats s = stats();
    // The trim takes the locked image off the list without draining it. The other's 1000 bytes are
    // within the budget of 1500, so it stays, and both images keep their data.
    EXPECT_EQ(s.smallIdleEntries, 1u);
    EXPECT_EQ(s.withData, 2u);

    // The image goes back on the list behind the newer one. With 2000 idle bytes a trim is due
    // again, and this time the other image is the oldest and is drained.
    image->unlock();
    ASSERT_TRUE(until([&] { return stats().smallIdleEntries == 2 && clock->pending() == std::vector<uint64_t>{50}; }));
    advance(50);
    EXPECT_TRUE(LogCapture::get().has(Log::DBG, "[" + shown(newer) + "] drained"))
        << "the unlocked one is now the newest";
    EXPECT_TRUE(image->hasData());
}

TEST_F(NetImageCache, ALockTurnBeforeTheIdleSyncMakesTheImageTheNewestIdleOne)
{
    const std::string older = host->url(path("shown.png")), newer = host->url(path("unseen.png"));
    ASSERT_TRUE(twoIdle(older, newer)) << "in this order";
    // The trim is already scheduled but has not run, so the change of order below has to happen
    // before it fires.
    ASSERT_EQ(clock->pending(), std::vector<uint64_t>{50});
    NIC::ImageData::Ptr image = cache->getImage(older);
    // Read and given back within one engine turn: one sync serves both moves.
    onEngine([&] {
        EXPECT_TRUE(image->lock());
        image->unlock();
        return 0;
    });
    // One more trip through the engine lets the idle-list move queued by the turn above run before
    // the order is looked at.
    onEngine([] { return 0; });
    // The idle list is read on the engine's thread, where it is changed. Plain addresses are
    // enough, since just the identity of the record matters.
    const void* oldest = onEngine([&] { return static_cast<const void*>(cache->smallIdle().oldest()); });
    EXPECT_NE(oldest, static_cast<const void*>(image.get()));
    // One image has to go to get from 2000 to 1500 bytes. Had the lock and unlock not moved the
    // image, it would still be the oldest and would be drained here.
    advance(50);
    EXPECT_TRUE(LogCapture::get().has(Log::DBG, "[" + shown(newer) + "] drained"));
    EXPECT_FALSE(LogCapture::get().has(Log::DBG, "[" + shown(older) + "] drained"));
    EXPECT_TRUE(image->hasData());
}

TEST_F(NetImageCache, ImagesUpTo256000BytesGoToTheSmallIdleList)
{
    startCache();
    TestUi& ui = addWindow();
    struct Case {
        const char* name;
        uint32_t small, large;
    };
    // The limit is inclusive: 256000 bytes is still small, one byte more is large. The counts add
    // up over the cases, so the second row still shows the small image of the first.
    const Case cases[] = {{"edge.png?size=256000", 1, 0}, {"over.png?size=256001", 1, 1}};
    size_t n = 0;
    for (const Case& c : cases) {
        auto* b = bridge(ui, host->url(path(c.name)), 1);
        tkd_nic_data(b);
        ASSERT_TRUE(delivered(++n));
        tkd_nic_destroy(b);
        ASSERT_TRUE(until([&] {
            tkd_nic_Stats s = stats();
            return s.smallIdleEntries == c.small && s.largeIdleEntries == c.large;
        })) << c.name;
    }
    EXPECT_EQ(stats().largeIdleBytes, 256001u);
}

TEST_F(NetImageCache, ANinthImageWaitsForOneOfTheEightLoaders)
{
    NIC::ImageCache::Options options;
    options.ioTimeoutSeconds = 1; // ends the held requests
    startCache(options);
    TestUi& ui = addWindow();
    std::vector<tkd_nic*> bridges;
    for (int i = 0; i < 8; ++i) {
        const std::string p = path("held" + std::to_string(i) + ".png");
        // The hold has to be in place before the bridge asks, or the request could be answered and
        // free its loader early.
        host->hold(p);
        bridges.push_back(bridge(ui, host->url(p), i));
        tkd_nic_data(TKD::handleOf<tkd_nic>(bridges.back()));
    }
    bridges.push_back(bridge(ui, host->url(path("ninth.png")), 8));
    tkd_nic_data(TKD::handleOf<tkd_nic>(bridges.back()));
    ASSERT_TRUE(host->waitForRequests(8, std::chrono::seconds(20)));
    // Eight requests at the host mean eight busy loaders, and the ninth image stays in the queue
    // without having sent anything.
    EXPECT_EQ(onEngine([&] { return cache->runningLoaders(); }), 8u);
    EXPECT_EQ(onEngine([&] { return cache->queuedLoads(); }), 1u);
    EXPECT_EQ(host->count(path("ninth.png")), 0u);

    // The held requests time out after a second of real time. They deliver nothing, as a retry
    // would need the test clock to move, so the first delivery is the ninth image.
    ASSERT_TRUE(delivered(1)) << "the ninth loads once a held one gave up";
    EXPECT_EQ(deliveries()[0].index, 8);
    EXPECT_EQ(host->requests().size() >= 9, true);
    // Requests are listed in order of arrival, so entry 8 is the first one after the held eight.
    EXPECT_EQ(host->requests()[8].path, path("ninth.png"));
    for (tkd_nic* b : bridges) tkd_nic_destroy(b);
}

TEST_F(NetImageCache, NotFoundEndsTheLoadUntilTheNextAttach)
{
    startCache();
    TestUi& ui = addWindow();
    const std::string p = path("missing.png");
    auto* b = bridge(ui, host->url(p + "?status=404"), 1);
    EXPECT_EQ(tkd_nic_failed(b), 0);
    tkd_nic_data(b);
    ASSERT_TRUE(until([&] { return LogCapture::get().has(Log::FLT, "NIC:: fail load image"); }));
    // The loader has to be finished before the timers are looked at; otherwise the check for no
    // retry could pass merely by being early.
    ASSERT_TRUE(until([&] { return onEngine([&] { return cache->runningLoaders(); }) == 0; }));
    EXPECT_TRUE(clock->pending().empty()) << "no retry";
    EXPECT_EQ(host->count(p), 1u);
    ASSERT_TRUE(delivered(1)) << "the failure reaches the bridge";
    EXPECT_EQ(deliveries()[0].index, 1);
    EXPECT_TRUE(deliveries()[0].bytes.empty());
    EXPECT_EQ(tkd_nic_failed(b), 1);

    // Giving back the failed attach lets the next tkd_nic_data attach anew. A 404 is not
    // remembered against the URL, so that call sends a second request.
    tkd_nic_unlockData(b);
    tkd_nic_data(b);
    ASSERT_TRUE(host->waitForRequests(2, std::chrono::seconds(20))) << "attached and fetched again";
    tkd_nic_destroy(b);
}

TEST_F(NetImageCache, ServiceUnavailableIsRetriedAfterTheRetryDelay)
{
    startCache();
    TestUi& ui = addWindow();
    const std::string p = path("busy.png");
    host->fail(p, 2);
    auto* b = bridge(ui, host->url(p), 1);
    tkd_nic_data(b);
    for (size_t attempt = 1; attempt <= 2; ++attempt) {
        // 60000 ms for the first retry and 120000 for the second. pending() tells the time left
        // from now, so the full delay shows up again after each advance.
        const uint64_t delay = 60000u << (attempt - 1); // each retry waits twice as long
        ASSERT_TRUE(until([&] { return clock->pending() == std::vector<uint64_t>{delay}; })) << attempt;
        EXPECT_EQ(host->count(p), attempt);
        EXPECT_TRUE(deliveries().empty());
        // Stops one millisecond short, 59999 in the first round, to show that the retry is not
        // early; the advance by 1 below then fires it.
        advance(delay - 1);
        EXPECT_EQ(host->count(p), attempt) << "not before the delay";
        advance(1);
    }
    ASSERT_TRUE(delivered(1));
    EXPECT_TRUE(deliveries()[0].bytes == Images::bytes(p, 1000));
    // Two failed requests and the one that succeeded.
    EXPECT_EQ(host->count(p), 3u);
    tkd_nic_destroy(b);
}

TEST_F(NetImageCache, RetriesEndAfterTheLastDelayWithAFailure)
{
    startCache();
    TestUi& ui = addWindow();
    const std::string p = path("down.png");
    // Far more failures than there are attempts, so the load ends because its delays run out.
    host->fail(p, 100);
    auto* b = bridge(ui, host->url(p), 1);
    tkd_nic_data(b);
    // The delay doubles from 60000 to 480000. During these waits the bridge hears nothing; the
    // failure is told once, after the last attempt.
    for (uint64_t delay : {60000u, 120000u, 240000u, 480000u}) {
        ASSERT_TRUE(until([&] { return clock->pending() == std::vector<uint64_t>{delay}; })) << delay;
        EXPECT_TRUE(deliveries().empty());
        advance(delay);
    }
    ASSERT_TRUE(delivered(1));
    EXPECT_TRUE(deliveries()[0].bytes.empty());
    EXPECT_EQ(tkd_nic_failed(b), 1);
    EXPECT_TRUE(clock->pending().empty()) << "no retry after the last";
    // The first request and one for each of the four delays.
    EXPECT_EQ(host->count(p), 5u);
    tkd_nic_destroy(b);
}

TEST_F(NetImageCache, URLsTheRulesRefuseFailForTheRunWithoutARetry)
{
    NIC::ImageCache::Options options;
    // Below the 1000 bytes each case asks for, which matters just for the last one. The first two
    // are refused before anything is sent, while the size shows only with a response, hence its
    // one request.
    options.maxImageBytes = 500;
    startCache(options);
    TestUi& ui = addWindow();
    const struct {
        const char* name;
        const char* scheme; // replaces https
        const char* host;   // replaces 127.0.0.1, the trusted host
        size_t requests;
    } cases[] = {
        {"plain http", "http", "127.0.0.1", 0},
        {"loopback of an untrusted host", "https", "localhost", 0},
        {"larger than the bound", "https", "127.0.0.1", 1},
    };
    int32_t index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string p = path(std::string("refused") + std::to_string(index) + ".png");
        std::string url = host->url(p + "?size=1000");
        url.replace(url.find("127.0.0.1"), 9, c.host);
        url.replace(0, 5, c.scheme);
        // Each case adds two deliveries, so this is 0, 2 and 4.
        const size_t before = deliveries().size();
        auto* b = bridge(ui, url, ++index);
        tkd_nic_data(b);
        ASSERT_TRUE(delivered(before + 1));
        EXPECT_TRUE(deliveries().back().bytes.empty());
        EXPECT_EQ(tkd_nic_failed(b), 1);
        EXPECT_TRUE(clock->pending().empty()) << "no retry";
        EXPECT_EQ(host->count(p), c.requests);

        // Asked again, the record tells of the failure at once and sends nothing.
        tkd_nic_unlockData(b);
        tkd_nic_data(b);
        // The second failure comes with the request count unchanged. That is the difference from a
        // 404, where a new attach fetches again.
        ASSERT_TRUE(delivered(before + 2));
        EXPECT_EQ(host->count(p), c.requests);
        tkd_nic_destroy(b);
    }
}

// A body shorter than announced counts as a failure that may pass: the partial bytes are neither
// delivered nor kept in memory, and the first retry is set for the usual 60000 ms.
TEST_F(NetImageCache, ABodyCutShortIsNotTakenAndIsRetried)
{
    startCache();
    TestUi& ui = addWindow();
    const std::string p = path("cut.png");
    host->cut(p, 100);
    auto* b = bridge(ui, host->cutUrl(p + "?size=1000"), 1);
    tkd_nic_data(b);
    ASSERT_TRUE(until([&] { return clock->pending() == std::vector<uint64_t>{60000}; }));
    EXPECT_TRUE(deliveries().empty());
    EXPECT_EQ(stats().withData, 0u);
    // Ends the cut so that the retry gets the whole body. The request counts survive the reset, as
    // the total of 2 below shows.
    host->reset();
    advance(60000);
    ASSERT_TRUE(delivered(1));
    EXPECT_TRUE(deliveries()[0].bytes == Images::bytes(p, 1000));
    EXPECT_EQ(host->count(p), 2u);
    tkd_nic_destroy(b);
}

TEST_F(NetImageCache, TheContentTypeNamesTheFileExtension)
{
    startCache();
    TestUi& ui = addWindow();
    struct Case {
        const char* query; // the type parameter, URL-encoded
        const char* extension;
    };
    // Decoded, the fourth value is "image/jpeg; q=1": a parameter after the type makes it unusable
    // as an extension. The match is also case-sensitive, so "Image/gif" becomes bin. A type that
    // gives no extension does not refuse the image, which is still delivered and stored.
    const Case cases[] = {
        {"image%2Fpng", "png"}, {"image%2Fsvg%2Bxml", "svg+xml"},
        {"text%2Fhtml", "bin"}, {"image%2Fjpeg%3B%20q%3D1", "bin"},
        {"none", "bin"},        {"image%2F", "bin"},
        {"Image%2Fgif", "bin"},
    };
    size_t n = 0;
    for (const Case& c : cases) {
        // The number in the path gives each case its own URL, and so its own record and files.
        const std::string url = host->url(path("typed" + std::to_string(n) + "?type=" + c.query));
        auto* b = bridge(ui, url, 1);
        tkd_nic_data(b);
        ASSERT_TRUE(delivered(++n)) << c.query;
        tkd_nic_destroy(b);
        ASSERT_TRUE(until([&] { return std::filesystem::exists(stem(url, 0) + "meta"); })) << c.query;
        EXPECT_TRUE(std::filesystem::exists(stem(url, 0) + c.extension)) << c.query;
        EXPECT_EQ(readFile(stem(url, 0) + "meta"), "{\"url\":\"" + url + "\",\"ext\":\"" + c.extension + "\"}");
    }
}

// extensionOf takes what follows "image/" and returns an empty string for a value it does not
// accept; the test above shows such images stored as bin. The result becomes part of a file name,
// so a value with path parts like "image/../../x" has to give none.
TEST(ImageContentType, ReaderTable)
{
    struct Case {
        const char* value;
        const char* extension;
    };
    const Case cases[] = {
        {"image/png", "png"},
        {"image/svg+xml", "svg+xml"},
        {"image/x-icon", "x-icon"},
        {"image/jpeg; charset=x", ""},
        {"text/html", ""},
        {"image/", ""},
        {"image", ""},
        {"images/png", ""},
        {"image/../../x", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(NIC::ImageLoader::extensionOf(c.value), c.extension) << c.value;
}

TEST(ImageCacheMeta, WhatIsWrittenReadsBack)
{
    const std::pair<std::string, std::string> cases[] = {
        {"https://cdn.example/a.png?x=1&y=\"2\"", "png"},
        {std::string("https://h.example/\\\x01\x1F\t\n", 23) + "\xC3\xA9", "svg+xml"},
        {"", ""},
    };
    for (const auto& [url, ext] : cases) {
        const NIC::ImageCache::Meta m = NIC::ImageCache::readMeta(NIC::ImageCache::metaText(url, ext));
        EXPECT_EQ(m.url, url);
        EXPECT_EQ(m.extension, ext);
    }
    // A missing key reads as an empty string, while text that breaks off throws, so callers of
    // readMeta have to be ready for both.
    EXPECT_EQ(NIC::ImageCache::readMeta("{\"ext\":\"gif\"}").url, "");
    EXPECT_ANY_THROW(NIC::ImageCache::readMeta("{\"url\":"));
}

// Pins the layout of the records passed across the C interface, with 8-byte pointers. In
// tkd_nic_Stats three 4-byte counts end at 12, so the 8-byte total after them starts at 16; in the
// link records the pointer after a 4-byte index starts at 8.
TEST(ImageCacheRecords, OffsetsMatchTheirDescription)
{
    struct Field {
        const char* name;
        size_t offset, expected;
    };
    const Field fields[] = {
        {"Data.data", offsetof(tkd_nic_Data, data), 0},
        {"Data.size", offsetof(tkd_nic_Data, size), 8},
        {"Link.index", offsetof(tkd_nic_Link, index), 0},
        {"Link.onData", offsetof(tkd_nic_Link, onData), 8},
        {"Stats.images", offsetof(tkd_nic_Stats, images), 0},
        {"Stats.withData", offsetof(tkd_nic_Stats, withData), 4},
        {"Stats.withoutData", offsetof(tkd_nic_Stats, withoutData), 8},
        {"Stats.bytes", offsetof(tkd_nic_Stats, bytes), 16},
        {"Stats.smallIdleEntries", offsetof(tkd_nic_Stats, smallIdleEntries), 24},
        {"Stats.largeIdleEntries", offsetof(tkd_nic_Stats, largeIdleEntries), 28},
        {"Stats.smallIdleBytes", offsetof(tkd_nic_Stats, smallIdleBytes), 32},
        {"Stats.largeIdleBytes", offsetof(tkd_nic_Stats, largeIdleBytes), 40},
        {"AiLink.onIcon", offsetof(tkd_ai_Link, onIcon), 8},
    };
    for (const Field& f : fields) EXPECT_EQ(f.offset, f.expected) << f.name;
    // Catches a field added at the end, which would leave the offsets above as they are.
    EXPECT_EQ(sizeof(tkd_nic_Stats), 48u);
}

} // namespace
