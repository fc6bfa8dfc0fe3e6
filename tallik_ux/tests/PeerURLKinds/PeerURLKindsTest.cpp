// What the kind of a peer-chosen URL lets the image cache and the downloader reach: attachment,
// preview and contact-card bytes come from the storage origin alone (devservice's storage); another
// origin, here the storage's second loopback origin, is refused before any request, while an avatar
// (a peer URL) loads from it under the address rules, which trust loopback as the development
// service's host.
#include "DevService/Storage/Module.h"
#include "NIC/ImageCache.h"
#include "TKE/Settings.h"
#include "TestSupport/ReadFile.h"
#include "UxTestSupport/EngineFixture.h"
#include "ZAZ/UI/Attachments/StorageOrigins.h"

#include <filesystem>
#include <mutex>

using namespace UxTest;

namespace {

std::mutex g_mutex;
std::map<int32_t, std::string> g_pictures; // index: the bytes delivered (empty: failed)

void onData(int32_t index, tkd_nic_Data data)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_pictures[index] = std::string(reinterpret_cast<const char*>(data.data), data.size);
}

std::optional<std::string> picture(int32_t index)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_pictures.find(index);
    if (it == g_pictures.end()) return std::nullopt;
    return it->second;
}

void onChanged(int32_t) {}

class PeerURLKinds : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            g_pictures.clear();
        }
        storageServer = std::make_unique<DevService::Server>(DevService::Server::Options{dir.path + "/service"});
        storage = DevService::Storage::install(*storageServer);
        storageServer->start();
        ASSERT_TRUE(SSLEngine::instance()->addTrustedCAFile(storageServer->certs().caCertPath()));
        // A development service: the storage's origin is the service's own, so its loopback address
        // is not checked; any other loopback origin is.
        savedWebHost = std::exchange(TKE::Settings::current().webHost, authorityOf(storage->baseUrl()));
        cache = std::make_unique<NIC::ImageCache>(*TKE::EngineThread::instance(), clock, NIC::ImageCache::Options{});
        cache->init(dir.path);
        onEngine([] { return 0; });
        stored = storage->put("alice", "pic.png", bytes);
        const std::string origin = ASIO::HTTPPeerPolicy::originOf(stored.publishUri);
        ASSERT_FALSE(origin.empty());
        const size_t path = stored.publishUri.find('/', std::string("https://").size());
        elsewhere = storage->otherOrigin() + stored.publishUri.substr(path);
    }
    void TearDown() override
    {
        ZAZ::UI::StorageOrigins::drop(this);
        EngineFixture::TearDown();
        storageServer->stop();
        storage.reset();
        storageServer.reset();
        TKE::Settings::current().webHost = savedWebHost;
    }
    void afterStop() override { cache.reset(); }
    static std::string authorityOf(const std::string& url)
    {
        const size_t start = url.find("://") + 3;
        return url.substr(start, url.find('/', start) - start);
    }

    size_t requestsAt(int origin) const
    {
        size_t n = 0;
        for (const auto& r : storage->requests()) n += r.origin == origin && r.method == "GET";
        return n;
    }
    // The image cache's answer for url loaded as kind: the bytes, or empty when it failed.
    std::string viaCache(TestUi& ui, const std::string& url, int32_t kind, int32_t index)
    {
        NativeText text(url);
        tkd_nic* b = tkd_nic_createOfKind(text.handle(), kind, ui.queue());
        const tkd_nic_Link link{index, onData};
        tkd_nic_setLink(b, &link);
        tkd_nic_data(b);
        EXPECT_TRUE(until([&] { return picture(index).has_value(); }));
        tkd_nic_destroy(b);
        return picture(index).value_or("(none)");
    }
    // The downloader's file for url loaded as kind, or empty when it failed.
    std::string viaDownloader(TestUi& ui, const std::string& url, int32_t kind, int32_t index)
    {
        tkd_dnl* d = tkd_dnl_create(ui.queue());
        const tkd_dnl_Link link{index, onChanged};
        tkd_dnl_setLink(d, &link);
        tkd_dnl_setKind(d, kind);
        NativeText text(url);
        tkd_dnl_start(d, text.handle());
        EXPECT_TRUE(until([&] {
            const uint32_t s = tkd_dnl_status(d).state;
            return s == 200 || s == 500;
        }));
        std::string out;
        if (tkd_dnl_status(d).state == 200) {
            tkd_EString p = tkd_dnl_dstPath(d);
            out = TestSupport::readFile(std::string(p.ptr, static_cast<size_t>(p.len)));
        }
        tkd_dnl_destroy(d);
        return out;
    }

    std::unique_ptr<NIC::ImageCache> cache;
    std::unique_ptr<DevService::Server> storageServer;
    std::shared_ptr<DevService::Storage::Module> storage;
    DevService::Storage::Module::Stored stored;
    std::string elsewhere;
    std::string savedWebHost;
    const std::string bytes = std::string(3000, 'p');
};

TEST_F(PeerURLKinds, AttachmentBytesComeFromTheStorageOriginAloneAvatarsFromTheServiceOrPublicAddresses)
{
    ZAZ::UI::StorageOrigins::set(this, storage->baseUrl());
    TestUi& ui = addWindow();
    const struct {
        const char* name;
        int32_t kind;
        bool atStorage; // else the second origin
        bool loads;
    } cases[] = {
        {"avatar at the storage", TKD_URL_PEER, true, true},
        {"avatar at another loopback origin", TKD_URL_PEER, false, false},
        {"attachment at the storage", TKD_URL_ATTACHMENT, true, true},
        {"attachment elsewhere", TKD_URL_ATTACHMENT, false, false},
        {"preview at the storage", TKD_URL_PREVIEW, true, true},
        {"preview elsewhere", TKD_URL_PREVIEW, false, false},
        {"contact card at the storage", TKD_URL_VCARD, true, true},
        {"contact card elsewhere", TKD_URL_VCARD, false, false},
        {"unknown kind elsewhere: an attachment's rules", 77, false, false},
    };
    int32_t index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case its own address (a query the storage ignores), so no record is shared.
        const std::string url = (c.atStorage ? stored.publishUri : elsewhere) + "?case=" + std::to_string(index);
        const int origin = c.atStorage ? 0 : 1;
        for (const bool downloader : {false, true}) {
            SCOPED_TRACE(downloader ? "downloader" : "image cache");
            const size_t before = requestsAt(origin);
            const std::string got = downloader ? viaDownloader(ui, url, c.kind, ++index)
                                               : viaCache(ui, url, c.kind, ++index);
            EXPECT_EQ(got == bytes, c.loads);
            if (!c.loads) {
                EXPECT_TRUE(got.empty());
            }
            EXPECT_EQ(requestsAt(origin) - before, c.loads ? 1u : 0u);
        }
    }
}

TEST_F(PeerURLKinds, WithoutASignedInStorageNoAttachmentBytesLoad)
{
    TestUi& ui = addWindow();
    EXPECT_TRUE(viaCache(ui, stored.publishUri, TKD_URL_ATTACHMENT, 1).empty());
    EXPECT_TRUE(viaDownloader(ui, stored.publishUri, TKD_URL_VCARD, 2).empty());
    EXPECT_EQ(requestsAt(0), 0u);
    EXPECT_EQ(viaCache(ui, stored.publishUri, TKD_URL_PEER, 3), bytes) << "an avatar still loads";
}

TEST_F(PeerURLKinds, AnAttachmentRefusedElsewhereIsNotServedFromTheAvatarCopyOfItsAddress)
{
    ZAZ::UI::StorageOrigins::set(this, storage->baseUrl());
    // The other origin is the service's, so an avatar loads from it.
    TKE::Settings::current().webHost = authorityOf(elsewhere);
    TestUi& ui = addWindow();
    ASSERT_EQ(viaCache(ui, elsewhere, TKD_URL_PEER, 1), bytes);
    EXPECT_TRUE(viaCache(ui, elsewhere, TKD_URL_ATTACHMENT, 2).empty());
    EXPECT_EQ(requestsAt(1), 1u);
}

TEST_F(PeerURLKinds, ContactCardsAreBoundedBelowTheFileBound)
{
    ZAZ::UI::StorageOrigins::set(this, storage->baseUrl());
    TestUi& ui = addWindow();
    const auto big = storage->put("alice", "card.vcf", std::string(6 * 1000 * 1000, 'v'));
    EXPECT_TRUE(viaDownloader(ui, big.publishUri, TKD_URL_VCARD, 1).empty());
    EXPECT_EQ(viaDownloader(ui, big.publishUri, TKD_URL_ATTACHMENT, 2).size(), 6u * 1000 * 1000);
}

} // namespace
