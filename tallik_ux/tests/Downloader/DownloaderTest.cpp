// The UI's downloader against the content host: file names in the tmp folder, the snapshot, state
// callbacks through the window's queue, a destroy that cancels, and the rules of a peer-chosen URL.
#include "TKD/UxDownloader.h"
#include "TKD/Handle.h"
#include "TKE/Settings.h"
#include "UxTestSupport/ContentApp.h"

#include <gtest/gtest.h>

#include <mutex>
#include <regex>
#include <thread>

using namespace UxTest;
using TKD::UxDownloader;

namespace {

// Drives the downloader through its tkd_dnl exports against a local TLS content host. The fixture
// builds a channel, a window and the window's queue; a download created on that queue reports to
// onChanged, which stores the index and the calling thread in g_calls under g_lock. Tests wait for
// a state by pumping the main queue, while the callbacks run when the window's queue is drained,
// by a UiThread or by tkd_runAll. SetUp empties the shared records and makes the content host the
// service's web host, which TearDown undoes.
std::mutex g_lock;
std::vector<std::pair<int32_t, std::thread::id>> g_calls;

void onChanged(int32_t index)
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_calls.emplace_back(index, std::this_thread::get_id());
}

// Takes g_lock itself, and std::mutex is not recursive, so a caller must not already hold it.
size_t callCount()
{
    std::lock_guard<std::mutex> lock(g_lock);
    return g_calls.size();
}

TEST(DownloaderNames, ExtensionFromTheUrlsLastDot)
{
    struct Case {
        const char* url;
        const char* ext;
    };
    // What follows the last dot counts only if it is not empty, has at most eight characters and
    // holds none like '/' or '?'. "v2/file" and "mp3?x=1" are seven characters long, so it is the
    // character, not the length, that turns them into bin.
    const Case cases[] = {
        {"https://h.example/rec/call.mp3", "mp3"}, {"https://h.example/a.12345678", "12345678"},
        {"https://h.example/a.123456789", "bin"},  {"https://h.example/dir.v2/file", "bin"},
        {"https://h.example/file.mp3?x=1", "bin"}, {"https://h.example/file.", "bin"},
        {"https://localhost/file", "bin"},         {"noDotAtAll", "bin"},
    };
    for (const Case& c : cases) EXPECT_EQ(UxDownloader::extensionOf(c.url), c.ext) << c.url;
}

class Downloader : public ContentApp {
protected:
    void SetUp() override
    {
        ContentApp::SetUp();
        // The content host stands for the service's own (loopback) host.
        savedWebHost = std::exchange(TKE::Settings::current().webHost, contentAuthority());
        {
            std::lock_guard<std::mutex> lock(g_lock);
            g_calls.clear();
        }
        channel = makeRef<TestChannel>();
        channel->setEngine(this);
        // The queue is built on the channel and belongs to the window, so the raw queue handle can
        // be fetched only after setQueue.
        window = makeRef<TestWindow>();
        window->init();
        window->setQueue(makeRef<TKD::UxQueue>(channel));
        queue = tkd_getQueue(TKD::handleOf<tkd_window>(window.get()));
    }
    void TearDown() override
    {
        // The window goes first and the main queue is run once more, so that tasks posted by the
        // destroy still find the application.
        window->destroy();
        app->runMain();
        ContentApp::TearDown();
        TKE::Settings::current().webHost = savedWebHost;
    }
    std::string contentAuthority() const { return url("").substr(std::string("https://").size()); }
    tkd_dnl* create(int32_t index)
    {
        auto* d = tkd_dnl_create(queue);
        tkd_dnl_Link link{index, &onChanged};
        tkd_dnl_setLink(d, &link);
        return d;
    }
    void start(tkd_dnl* d, const std::string& u)
    {
        NativeText n(u);
        tkd_dnl_start(d, n.handle());
    }
    // Returns a copy, so a path can still be compared after a second start or looked up on disk
    // after the destroy.
    std::string dstPath(tkd_dnl* d)
    {
        tkd_EString s = tkd_dnl_dstPath(d);
        return std::string(s.ptr ? s.ptr : "", static_cast<size_t>(s.len));
    }

    TestChannel::Ptr channel;
    TestWindow::Ptr window;
    tkd_queue* queue = nullptr;
    std::string savedWebHost;
};

TEST_F(Downloader, FreshNamesInTheTmpFolderAndTheFileOfAFinishedDownload)
{
    const std::string path = std::string(DevService::Content::Media::kPrefix) + "rec.mp3";
    tkd_dnl* a = create(7);
    tkd_dnl* b = create(8);
    tkd_dnl_Status none = tkd_dnl_status(a);
    EXPECT_EQ(none.expectedSize, 0);
    EXPECT_EQ(none.downloaded, 0);
    EXPECT_EQ(none.state, 0u);
    EXPECT_EQ(tkd_dnl_refId(a), 7);
    // The callbacks carry the id in force now, so the calls of this download are counted under 17
    // further down, not under 7.
    tkd_dnl_setRefId(a, 17);
    EXPECT_EQ(tkd_dnl_refId(a), 17);

    UiThread ui(window.get(), channel);
    start(a, url(path + "?size=150000"));
    start(b, url(path + "?size=10"));
    // The folder's own regex characters are escaped, so a dot in it matches only a dot. The second
    // number captured is the counter; a comes before b, hence the difference of one.
    const std::regex name(std::regex_replace(dataDir.path, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                          R"(/tmp/dnl(\d+)_(\d+)\.bin)");
    std::smatch ma, mb;
    const std::string pa = dstPath(a), pb = dstPath(b);
    ASSERT_TRUE(std::regex_match(pa, ma, name)) << pa << " (the query makes the extension bin)";
    ASSERT_TRUE(std::regex_match(pb, mb, name)) << pb;
    EXPECT_EQ(std::stoul(mb[2].str()), std::stoul(ma[2].str()) + 1) << "one counter, also within a second";

    ASSERT_TRUE(pumpMainUntil([&] { return tkd_dnl_status(a).state == 200 && tkd_dnl_status(b).state == 200; }));
    tkd_dnl_Status done = tkd_dnl_status(a);
    EXPECT_EQ(done.expectedSize, 150000);
    EXPECT_EQ(done.downloaded, 150000);
    EXPECT_EQ(readFile(pa), DevService::Content::Media::audio(path, 150000));

    // Each state change (1, 2, 3, 200) calls back once, on the window's UI thread.
    ASSERT_TRUE(pumpMainUntil([&] { return callCount() == 8; }));
    // Taken only after the wait: holding it earlier would block both onChanged and callCount, and
    // the count would never reach 8 (two downloads, four changes each).
    std::lock_guard<std::mutex> lock(g_lock);
    size_t forA = 0;
    for (auto& [index, thread] : g_calls) {
        EXPECT_EQ(thread, ui.id());
        forA += index == 17 ? 1 : 0;
    }
    EXPECT_EQ(forA, 4u);

    // A second start keeps the destination.
    start(b, url(path + "?size=20"));
    EXPECT_EQ(dstPath(b), pb);
    tkd_dnl_destroy(a);
    tkd_dnl_destroy(b);
}

TEST_F(Downloader, DestroyDuringADownloadCallsNoCallbackAndLeavesNoFile)
{
    const std::string path = std::string(DevService::Content::Media::kPrefix) + "held.mp3";
    // The host holds its answer back, so the download rests in state 2 and the destroy is certain
    // to fall in the middle of it.
    host->hold(path);
    tkd_dnl* d = create(3);
    start(d, url(path));
    const std::string file = dstPath(d);
    ASSERT_TRUE(host->waitForRequests(1, std::chrono::seconds(20)));
    ASSERT_TRUE(pumpMainUntil([&] { return tkd_dnl_status(d).state == 2; }));
    // No UiThread runs here, so the test drains the queue itself; the calls for states 1 and 2 are
    // then counted before the destroy.
    tkd_runAll(queue);
    const size_t before = callCount();
    EXPECT_EQ(before, 2u) << "opening and requesting";

    // This reference keeps the object alive past the destroy, so its final state is read through
    // watch and no longer through d.
    RefObj::Ptr<UxDownloader> watch(TKD::objectOrNull<UxDownloader>(d));
    tkd_dnl_destroy(d);
    ASSERT_TRUE(pumpMainUntil([&] { return watch->status().state == 500; }));
    EXPECT_FALSE(std::filesystem::exists(file));
    // A callback queued for the change to 500 would run here and raise the count.
    tkd_runAll(queue);
    EXPECT_EQ(callCount(), before);
}

TEST_F(Downloader, AStateChangeAfterTheStopBeganReachesNoCallback)
{
    const std::string path = std::string(DevService::Content::Media::kPrefix) + "late.mp3";
    tkd_dnl* d = create(5);
    start(d, url(path + "?size=10"));
    // The callbacks are queued while the application runs and drained after its stop began.
    ASSERT_TRUE(pumpMainUntil([&] { return tkd_dnl_status(d).state == 200; }));
    // The queue has not been drained yet, so the calls for the finished download are still waiting
    // when the flag turns false.
    TKE::Application::setRunningForTests(false);
    tkd_runAll(queue);
    EXPECT_EQ(callCount(), 0u) << "the stop has begun";
    // The flag is static and would otherwise carry over into later tests.
    TKE::Application::resetRunningForTests();
    tkd_dnl_destroy(d);
}

TEST_F(Downloader, URLsTheRulesRefuseFailWithoutAFile)
{
    const std::string path = std::string(DevService::Content::Media::kPrefix) + "rules.mp3";
    const struct {
        const char* name;
        std::string webHost;
        const char* scheme; // replaces https
        uint64_t maxSize;   // 0: the hard bound
        size_t requests;
    } cases[] = {
        {"loopback, not the service's host", "service.test", "https", 0, 0},
        {"the service's host on another port", "127.0.0.1:1", "https", 0, 0},
        {"another name for the service's loopback host", "localhost:" + contentAuthority().substr(10), "https", 0, 0},
        {"plain http", contentAuthority(), "http", 0, 0},
        {"larger than the announced size", contentAuthority(), "https", 100, 1},
    };
    int32_t index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TKE::Settings::current().webHost = c.webHost;
        // Every row asks for the same path and the host's count keeps growing, so each row is
        // judged by the difference.
        const size_t before = host->count(path);
        tkd_dnl* d = create(++index);
        tkd_dnl_setMaxSize(d, c.maxSize);
        std::string u = url(path + "?size=150000");
        // Overwrites the five letters of "https"; with "http" the URL gets one character shorter
        // and the rest stays.
        u.replace(0, 5, c.scheme);
        start(d, u);
        const std::string file = dstPath(d);
        ASSERT_TRUE(pumpMainUntil([&] { return tkd_dnl_status(d).state == 500; }));
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(host->count(path) - before, c.requests);
        tkd_dnl_destroy(d);
    }
}

} // namespace
