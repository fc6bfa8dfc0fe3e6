#pragma once
// A client model without a chat server, its storage settings pointing at devservice's file
// storage, and a recording client that counts the transfer hooks. Each test gets a folder of its
// own. Nothing sleeps: waits are bounded guards.
#include "ClientSupport/ClientHarness.h"
#include "KVC4D/SCUploader.h"
#include "NCrypt/SHA256Hash.h"
#include "TestSupport/FileBytes.h"
#include "TestSupport/StorageSuite.h"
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

class TransferFixture : public TestSupport::StorageSuite<TransferFixture> {
public:
    static constexpr const char* kTempPrefix = "tk-ucc-att";

protected:
    void SetUp() override
    {
        ASSERT_TRUE(s_trusted);
        const auto c = s_storage->credentials("alice");
        config.first = c.baseUrl;
        config.second = c.containerSid;
        config.constant = KVC4D::StorageSettings::Bearer;
        config.third = c.bearer;
        config.lifetime = 86400;
        makeWorkFolder();
        w.ui.run([&] {
            client = std::make_unique<TransferClient>(w.io.loop, w.ui, w.clock, 1);
            client->init(0);
            client->setAnnouncedStorage(config);
        });
        nc = client->netClient();
        markRequests();
    }
    void TearDown() override
    {
        w.close(client);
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
        markRequests();
        return {up->fileSID(), up->publishURI()};
    }
    // Waits (bounded) until pred holds on the UI queue's side.
    bool waitUI(const std::function<bool()>& pred) { return w.ui.waitFor(pred); }

    ClientTest::World w;
    std::unique_ptr<TransferClient> client;
    ZAZ::UI::NetClient* nc = nullptr;
    ZAZ::StorageConfig config;

private:
    int m_seeds = 0;
};

} // namespace TransferTest
