#pragma once
// A local service with only its file storage installed, shared by the tests of one suite, and
// helpers that run one upload or download to its end on the test's loop.
#include "ASIO/EventLoop.h"
#include "KvcRecorders.h"
#include "NCrypt/SHA256Hash.h"
#include "TestSupport/FileBytes.h"
#include "TestSupport/Pump.h"
#include "TestSupport/StorageSuite.h"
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

class StorageFixture : public TestSupport::StorageSuite<StorageFixture> {
public:
    static constexpr const char* kTempPrefix = "tk-kvc4d-st";

protected:
    void SetUp() override
    {
        ASSERT_TRUE(s_trusted);
        const auto c = s_storage->credentials("alice");
        settings.url = c.baseUrl;
        settings.containerSID = c.containerSid;
        settings.authType = KVC4D::StorageSettings::Bearer;
        settings.authString = c.bearer;
        settings.lifecycleTTL = 86400;
        makeWorkFolder();
        markRequests();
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

    KVC4D::StorageSettings settings;
    ASIO::EventLoop loop{false};
};

} // namespace KvcTest
