#pragma once
// A local service with only its file storage installed, shared by the tests of one suite, and
// helpers that run one upload or download to its end on the test's loop.
#include "ASIO/EventLoop.h"
#include "DevService/Server.h"
#include "DevService/Storage/Module.h"
#include "KvcRecorders.h"
#include "NCrypt/SHA256Hash.h"
#include "SSL/SSLEngine.h"
#include "TestSupport/FileBytes.h"
#include "TestSupport/Pump.h"
#include "TestSupport/TempDir.h"
#include "Utils/functions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>

namespace KvcTest {

using TestSupport::pattern;
using TestSupport::readFile;
using TestSupport::sha256Of;

class StorageFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_tmp = std::make_unique<TestSupport::TempDir>("tk-kvc4d-st");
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
        settings.url = c.baseUrl;
        settings.containerSID = c.containerSid;
        settings.authType = KVC4D::StorageSettings::Bearer;
        settings.authString = c.bearer;
        settings.lifecycleTTL = 86400;
        work = s_dir + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(work);
        logStart = s_storage->requests().size();
    }

    std::string file(const std::string& name, const std::string& content) const
    {
        std::string path = work + "/" + name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    // The storage's requests since the test began.
    std::vector<DevService::Storage::Module::Logged> requests() const
    {
        auto all = s_storage->requests();
        return {all.begin() + static_cast<std::ptrdiff_t>(logStart), all.end()};
    }

    RefObj::Ptr<Uploader> upload(const std::string& path, const std::string& name = {})
    {
        auto up = makeRef<Uploader>(loop, settings);
        up->start(path, name);
        EXPECT_TRUE(TestSupport::pumpUntil(
            loop, [&] { return up->finished(); }, std::chrono::seconds(60)));
        return up;
    }
    RefObj::Ptr<Downloader> downloadSID(const std::string& sid, const std::string& target)
    {
        auto d = makeRef<Downloader>(loop, settings);
        d->start(target, sid);
        EXPECT_TRUE(TestSupport::pumpUntil(
            loop, [&] { return d->finished(); }, std::chrono::seconds(60)));
        return d;
    }
    void resumeToEnd(Downloader& d)
    {
        const size_t before = d.seen.states.size();
        d.resume();
        EXPECT_TRUE(TestSupport::pumpUntil(
            loop, [&] { return d.seen.states.size() > before && d.finished(); }, std::chrono::seconds(60)));
    }

    static std::unique_ptr<TestSupport::TempDir> s_tmp;
    static std::string s_dir;
    static std::unique_ptr<DevService::Server> s_server;
    static std::shared_ptr<DevService::Storage::Module> s_storage;
    static bool s_trusted;

    KVC4D::StorageSettings settings;
    std::string work;
    size_t logStart = 0;
    ASIO::EventLoop loop{false};
};

inline std::unique_ptr<TestSupport::TempDir> StorageFixture::s_tmp;
inline std::string StorageFixture::s_dir;
inline std::unique_ptr<DevService::Server> StorageFixture::s_server;
inline std::shared_ptr<DevService::Storage::Module> StorageFixture::s_storage;
inline bool StorageFixture::s_trusted = false;

} // namespace KvcTest
