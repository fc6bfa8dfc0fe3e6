#pragma once
// A client model without a chat server, its storage settings pointing at devservice's file
// storage, and a recording client that counts the transfer hooks. Each test gets a folder of its
// own. Nothing sleeps: waits are bounded guards.
#include "ClientSupport/ClientHarness.h"
#include "DevService/Server.h"
#include "DevService/Storage/Module.h"
#include "KVC4D/SCUploader.h"
#include "NCrypt/SHA256Hash.h"
#include "SSL/SSLEngine.h"
#include "TestSupport/FileBytes.h"
#include "TestSupport/TempDir.h"
#include "Utils/functions.h"
#include "ZAZ/StorageConfig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace TransferTest {

using TestSupport::pattern;
using TestSupport::readFile;
using TestSupport::sha256Of;

// The transfer hooks, counted; any thread may read.
class TransferClient : public ClientTest::RecordingClient {
public:
    using RecordingClient::RecordingClient;

    void onIOChanged(bool active) override { record(active ? "io on" : "io off"); }
    void onDownloadProgress(ZAZ::UI::AttachmentDownloader*, uint32_t progress) override { lastProgress = progress; }
    void onDownloadFailed(ZAZ::UI::AttachmentDownloader*, uint32_t kind, int32_t code, const std::string& text) override
    {
        record("download failed " + std::to_string(kind) + " " + std::to_string(code) + " " + text);
        downloadFailures.fetch_add(1);
    }
    void onDownloadFinished(ZAZ::UI::AttachmentDownloader*) override
    {
        record("download finished");
        downloadsFinished.fetch_add(1);
    }
    void onUploadProgress(ZAZ::UI::AttachmentUploader*, uint32_t) override { uploadProgress.fetch_add(1); }
    void onUploadFailed(ZAZ::UI::AttachmentUploader*, uint32_t kind, int32_t code, const std::string&) override
    {
        record("upload failed " + std::to_string(kind) + " " + std::to_string(code));
        uploadFailures.fetch_add(1);
    }
    void onUploadFinished(ZAZ::UI::AttachmentUploader*) override
    {
        record("upload finished");
        uploadsFinished.fetch_add(1);
    }
    size_t count(const std::string& event) const
    {
        size_t n = 0;
        for (const std::string& e : events()) n += e == event;
        return n;
    }

    std::atomic<uint32_t> lastProgress{0};
    std::atomic<int> downloadFailures{0};
    std::atomic<int> downloadsFinished{0};
    std::atomic<int> uploadProgress{0};
    std::atomic<int> uploadFailures{0};
    std::atomic<int> uploadsFinished{0};
};

// A plain storage upload on the test's loop, to put a file in place.
class SeedUpload : public KVC4D::SCUploader {
public:
    using SCUploader::onStateChanged;
    using SCUploader::SCUploader;
    void onStateChanged(uint32_t) override
    {
        if (transferState == KVC4D::Done || transferState == KVC4D::Failed) ended.set_value();
    }
    std::promise<void> ended;
};

class TransferFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_tmp = std::make_unique<TestSupport::TempDir>("tk-ucc-att");
        ASSERT_FALSE(s_tmp->path.empty());
        s_dir = s_tmp->path;
        s_server = std::make_unique<DevService::Server>(DevService::Server::Options{s_dir + "/svc"});
        s_storage = DevService::Storage::install(*s_server);
        s_server->start();
        s_trusted = SSLEngine::instance()->addTrustedCAFile(s_server->certs().caCertPath());
    }
    static void TearDownTestSuite()
    {
        s_server->stop();
        s_storage.reset();
        s_server.reset();
        s_tmp.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_trusted);
        const auto c = s_storage->credentials("alice");
        config.first = c.baseUrl;
        config.second = c.containerSid;
        config.constant = KVC4D::StorageSettings::Bearer;
        config.third = c.bearer;
        config.lifetime = 86400;
        work = s_dir + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(work);
        w.ui.run([&] {
            client = std::make_unique<TransferClient>(w.io.loop, w.ui, w.clock, 1);
            client->init(0);
            client->setAnnouncedStorage(config);
        });
        nc = client->netClient();
        logStart = s_storage->requests().size();
    }
    void TearDown() override
    {
        w.ui.run([&] {
            client->shutdown();
            w.ui.markClosed();
        });
        w.settle();
        w.ui.run([&] { client.reset(); });
        w.io.stop();
    }

    std::string file(const std::string& name, const std::string& content) const
    {
        std::string path = work + "/" + name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    std::vector<DevService::Storage::Module::Logged> requests() const
    {
        auto all = s_storage->requests();
        return {all.begin() + static_cast<std::ptrdiff_t>(logStart), all.end()};
    }
    // Stores content; answers its SID and public URI.
    std::pair<std::string, std::string> store(const std::string& content)
    {
        KVC4D::StorageSettings s;
        s.url = config.first;
        s.containerSID = config.second;
        s.authType = KVC4D::StorageSettings::Bearer;
        s.authString = config.third;
        auto up = makeRef<SeedUpload>(w.io.loop, s);
        auto ended = up->ended.get_future();
        up->start(file("seed-" + std::to_string(++m_seeds), content), "seed.bin");
        EXPECT_EQ(ended.wait_for(ClientTest::kGuard), std::future_status::ready);
        w.io.sync();
        logStart = s_storage->requests().size();
        return {up->fileSID(), up->publishURI()};
    }
    // Waits (bounded) until pred holds on the UI queue's side.
    bool waitUI(const std::function<bool()>& pred) { return w.ui.waitFor(pred); }

    static std::unique_ptr<TestSupport::TempDir> s_tmp;
    static std::string s_dir;
    static std::unique_ptr<DevService::Server> s_server;
    static std::shared_ptr<DevService::Storage::Module> s_storage;
    static bool s_trusted;

    ClientTest::World w;
    std::unique_ptr<TransferClient> client;
    ZAZ::UI::NetClient* nc = nullptr;
    ZAZ::StorageConfig config;
    std::string work;
    size_t logStart = 0;

private:
    int m_seeds = 0;
};

inline std::unique_ptr<TestSupport::TempDir> TransferFixture::s_tmp;
inline std::string TransferFixture::s_dir;
inline std::unique_ptr<DevService::Server> TransferFixture::s_server;
inline std::shared_ptr<DevService::Storage::Module> TransferFixture::s_storage;
inline bool TransferFixture::s_trusted = false;

} // namespace TransferTest
