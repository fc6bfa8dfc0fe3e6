#include "KVC4D/SCDownloader.h"

#include "ASIO/EventLoop.h"
#include "Exception.h"
#include "KvcRecorders.h"
#include "TestSupport/Pump.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using KVC4D::StorageSettings;

class SCDownloaderUnit : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.empty());
        settings.url = "https://127.0.0.1:1/v1";
        settings.authType = StorageSettings::Bearer;
        settings.authString = "tok";
    }

    TestSupport::TempDir tmp{"tk-kvc4d"};
    std::string dir = tmp.path;
    StorageSettings settings;
    ASIO::EventLoop loop{false};
};

// The posted starts never run here: the loop is not run.
TEST_F(SCDownloaderUnit, HeadCarriesRangeThenAuthorisationThenConnection)
{
    auto d = makeRef<KvcTest::Downloader>(loop, settings);
    d->start(dir + "/t.bin", "sid1");
    EXPECT_EQ(d->getURL()->getText(), "https://127.0.0.1:1/v1/files/sid1/data");
    std::string head;
    d->bytesInFile = 1234;
    d->finishHeaders(head);
    EXPECT_EQ(head, "Range: bytes=1234-\r\nAuthorization: Bearer tok\r\nConnection: close\r\n\r\n");
    head.clear();
    d->bytesInFile = 0;
    d->finishHeaders(head);
    EXPECT_EQ(head, "Authorization: Bearer tok\r\nConnection: close\r\n\r\n");
}

TEST_F(SCDownloaderUnit, StartByURLSendsNoCredentialsEvenAfterAStartBySID)
{
    auto d = makeRef<KvcTest::Downloader>(loop, settings);
    d->start(dir + "/t.bin", "sid1");
    EXPECT_NE(d->getPlugin(), nullptr);
    d->reset();
    d->startURL(dir + "/t.bin", "https://127.0.0.1:1/p/key");
    EXPECT_EQ(d->getPlugin(), nullptr);
    EXPECT_THROW(d->startURL(dir + "/t.bin", "https://127.0.0.1:1/p/key"), Exception);
}

TEST_F(SCDownloaderUnit, CompleteTargetEndsDoneWithoutRequest)
{
    const std::string path = dir + "/done.bin";
    std::ofstream(path, std::ios::binary) << std::string(100, 'x');
    auto d = makeRef<KvcTest::Downloader>(loop, settings);
    d->resumeFlag = true;
    d->expectedSize = 100;
    d->start(path, "sid1");
    ASSERT_TRUE(TestSupport::pumpUntil(loop, [&] { return d->finished(); }));
    EXPECT_EQ(d->transferState, KVC4D::Done);
    EXPECT_EQ(d->seen.progress, (std::vector<uint64_t>{100}));
    EXPECT_EQ(d->seen.states, (std::vector<std::string>{"1>2", "2>200"}));
    EXPECT_EQ(d->getState(), ASIO::BaseHTTPLoader::Idle);
    EXPECT_EQ(std::filesystem::file_size(path), 100u);
}

TEST_F(SCDownloaderUnit, UnopenableTargetFailsWithKindOne)
{
    auto d = makeRef<KvcTest::Downloader>(loop, settings);
    d->start(dir + "/no/such/dir/t.bin", "sid1");
    ASSERT_TRUE(TestSupport::pumpUntil(loop, [&] { return d->finished(); }));
    EXPECT_EQ(d->transferState, KVC4D::Failed);
    ASSERT_EQ(d->seen.errors.size(), 1u);
    EXPECT_EQ(d->seen.errors[0].kind, KVC4D::FileOpenError);
    EXPECT_EQ(d->seen.errors[0].code, ENOENT);
    EXPECT_TRUE(d->seen.errorBeforeFailed);
    EXPECT_EQ(d->getState(), ASIO::BaseHTTPLoader::Idle);
}

} // namespace
