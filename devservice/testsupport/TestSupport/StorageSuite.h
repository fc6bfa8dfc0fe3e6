#pragma once
// TestSupport::StorageSuite<Derived>: a local service with only its file storage installed,
// shared by the tests of one suite (Derived::kTempPrefix names its temporary folder), a folder of
// each test's own and the storage's requests since the test began.
#include "DevService/Server.h"
#include "DevService/Storage/Module.h"
#include "SSL/SSLEngine.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

template <class Derived>
class StorageSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_tmp = std::make_unique<TempDir>(Derived::kTempPrefix);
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

    // Makes the test's own folder.
    void makeWorkFolder()
    {
        work = s_dir + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(work);
    }
    // Counts the storage's requests from here on.
    void markRequests() { logStart = s_storage->requests().size(); }

    std::string file(const std::string& name, const std::string& content) const
    {
        std::string path = work + "/" + name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    // The storage's requests since markRequests.
    std::vector<DevService::Storage::Module::Logged> requests() const
    {
        auto all = s_storage->requests();
        return {all.begin() + static_cast<std::ptrdiff_t>(logStart), all.end()};
    }

    static inline std::unique_ptr<TempDir> s_tmp;
    static inline std::string s_dir;
    static inline std::unique_ptr<DevService::Server> s_server;
    static inline std::shared_ptr<DevService::Storage::Module> s_storage;
    static inline bool s_trusted = false;

    std::string work;
    size_t logStart = 0;
};

} // namespace TestSupport
