#include "StorageFixture.h"

#include "Log/Levels.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using DevService::Storage::Module;
using KvcTest::pattern;
using KvcTest::readFile;
using KvcTest::sha256Of;

class StorageIntegration : public KvcTest::StorageFixture {};

TEST_F(StorageIntegration, TwoUploadsThenDownloadsBySID)
{
    const std::string a = pattern(200 * 1024, 1), b = pattern(3 * 1024 * 1024 + 17, 2);
    auto upA = upload(file("a.bin", a));
    auto upB = upload(file("b.bin", b), "renamed \"b\".bin");
    for (auto* up : {upA.get(), upB.get()}) {
        ASSERT_EQ(up->transferState, KVC4D::Done) << (up->seen.errors.empty() ? "" : up->seen.errors[0].text);
        EXPECT_EQ(up->fileSID().size(), 32u);
        EXPECT_EQ(up->publishURI().rfind("https://", 0), 0u) << up->publishURI();
        EXPECT_EQ(up->seen.states, (std::vector<std::string>{"1>2", "2>3", "3>200"}));
        ASSERT_FALSE(up->seen.progress.empty());
        EXPECT_EQ(up->seen.progress.back(), static_cast<uint64_t>(up->bodyLength));
    }
    EXPECT_NE(upA->fileSID(), upB->fileSID());

    for (auto [up, content] : {std::pair{upA.get(), &a}, std::pair{upB.get(), &b}}) {
        const std::string target = work + "/down-" + up->fileSID();
        auto d = downloadSID(up->fileSID(), target);
        ASSERT_EQ(d->transferState, KVC4D::Done);
        EXPECT_EQ(d->expectedSize, content->size());
        EXPECT_EQ(d->seen.states, (std::vector<std::string>{"1>2", "2>3", "3>200"}));
        EXPECT_EQ(sha256Of(readFile(target)), sha256Of(*content));
        EXPECT_EQ(d->seen.progress.back(), content->size());
    }
    auto log = requests();
    ASSERT_EQ(log.size(), 4u);
    for (const auto& r : log) EXPECT_TRUE(r.authorization) << r.target;
    EXPECT_EQ(log[0].method + " " + log[0].target, "POST /v1/files");
    EXPECT_EQ(log[2].target, "/v1/files/" + upA->fileSID() + "/data");
    EXPECT_EQ(log[2].range, "");
}

TEST_F(StorageIntegration, ResumeAfterACutBodyAsksForTheRest)
{
    const std::string content = pattern(1024 * 1024 + 5, 3);
    auto up = upload(file("src.bin", content));
    ASSERT_EQ(up->transferState, KVC4D::Done);
    const std::string target = work + "/target.bin";
    s_storage->cutNextDownload(300000);
    auto d = downloadSID(up->fileSID(), target);
    ASSERT_EQ(d->transferState, KVC4D::Failed);
    ASSERT_EQ(d->seen.errors.size(), 1u);
    EXPECT_EQ(d->seen.errors[0].kind, KVC4D::NetworkError);
    EXPECT_TRUE(d->seen.errorBeforeFailed);
    EXPECT_EQ(d->bytesInFile, 300000u);
    // Kept for the resume beside the target, which stays untouched until the file is whole.
    EXPECT_FALSE(std::filesystem::exists(target));
    ASSERT_FALSE(d->partialPath().empty());
    EXPECT_EQ(std::filesystem::path(d->partialPath()).parent_path(), std::filesystem::path(work));
    EXPECT_EQ(std::filesystem::file_size(d->partialPath()), 300000u);

    resumeToEnd(*d);
    ASSERT_EQ(d->transferState, KVC4D::Done);
    EXPECT_EQ(d->expectedSize, content.size());
    EXPECT_EQ(sha256Of(readFile(target)), sha256Of(content));
    EXPECT_TRUE(d->partialPath().empty());
    auto log = requests();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[2].range, "bytes=300000-");
    EXPECT_TRUE(log[2].authorization);
}

TEST_F(StorageIntegration, WholeFileAnsweredToARangeIsWrittenOnce)
{
    const std::string content = pattern(700 * 1024, 4);
    auto up = upload(file("src.bin", content));
    ASSERT_EQ(up->transferState, KVC4D::Done);
    const std::string target = work + "/target.bin";
    s_storage->cutNextDownload(100000);
    auto d = downloadSID(up->fileSID(), target);
    ASSERT_EQ(d->transferState, KVC4D::Failed);
    s_storage->answerNextRangeWhole();
    resumeToEnd(*d);
    ASSERT_EQ(d->transferState, KVC4D::Done);
    EXPECT_EQ(requests().back().range, "bytes=100000-");
    EXPECT_EQ(std::filesystem::file_size(target), content.size());
    EXPECT_EQ(sha256Of(readFile(target)), sha256Of(content));
}

TEST_F(StorageIntegration, RedirectToAnotherOriginCarriesNoAuthorization)
{
    const std::string content = pattern(50000, 5);
    auto up = upload(file("src.bin", content));
    ASSERT_EQ(up->transferState, KVC4D::Done);
    s_storage->redirectNextDownload();
    const std::string target = work + "/target.bin";
    auto d = downloadSID(up->fileSID(), target);
    ASSERT_EQ(d->transferState, KVC4D::Done);
    EXPECT_EQ(readFile(target), content);
    EXPECT_EQ(d->getPlugin(), nullptr);
    auto log = requests();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1].origin, 0);
    EXPECT_TRUE(log[1].authorization);
    EXPECT_EQ(log[2].origin, 1);
    EXPECT_EQ(log[2].target.rfind("/p/", 0), 0u);
    EXPECT_FALSE(log[2].authorization);
}

TEST_F(StorageIntegration, PublicLinkIsFetchedWithoutAuthorization)
{
    const std::string content = pattern(4096, 6);
    auto up = upload(file("src.bin", content));
    ASSERT_EQ(up->transferState, KVC4D::Done);
    auto d = makeRef<KvcTest::Downloader>(loop, settings);
    const std::string target = work + "/target.bin";
    d->startURL(target, up->publishURI());
    ASSERT_TRUE(TestSupport::pumpUntil(loop, [&] { return d->finished(); }));
    ASSERT_EQ(d->transferState, KVC4D::Done);
    EXPECT_EQ(readFile(target), content);
    ASSERT_EQ(requests().size(), 2u);
    EXPECT_FALSE(requests()[1].authorization);
}

TEST_F(StorageIntegration, RefusedSIDsMakeNoRequestAndNoFile)
{
    const std::string refused[] = {"", ".", "..", "a\r\nHost: evil", std::string(257, 'f')};
    for (const std::string& sid : refused) {
        const std::string target = work + "/target.bin";
        auto d = downloadSID(sid, target);
        EXPECT_EQ(d->transferState, KVC4D::Failed) << sid;
        ASSERT_EQ(d->seen.errors.size(), 1u) << sid;
        EXPECT_EQ(d->seen.errors[0].kind, KVC4D::OtherError) << sid;
        EXPECT_FALSE(std::filesystem::exists(target)) << sid;
    }
    EXPECT_TRUE(requests().empty());
}

TEST_F(StorageIntegration, SIDWithSeparatorsStaysOneSegment)
{
    auto d = downloadSID("../x?y", work + "/target.bin");
    ASSERT_EQ(d->transferState, KVC4D::Failed);
    ASSERT_EQ(d->seen.errors.size(), 1u);
    EXPECT_EQ(d->seen.errors[0].kind, KVC4D::HTTPError);
    EXPECT_EQ(d->seen.errors[0].code, 404);
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0].target, "/v1/files/..%2Fx%3Fy/data");
    EXPECT_FALSE(std::filesystem::exists(work + "/target.bin")); // failed before any byte
}

TEST_F(StorageIntegration, RefusalsAndBadRepliesFailWithKindThree)
{
    const std::string src = file("src.bin", pattern(1000, 7));
    struct Case {
        const char* what;
        std::function<void()> knob;
        int32_t code;
        const char* text; // null: any
    } cases[] = {
        {"401", [] { s_storage->failNext(401); }, 401, nullptr},
        {"500", [] { s_storage->failNext(500); }, 500, nullptr},
        {"no file_sid", [] { s_storage->setNextUploadReply(Module::UploadReply::WithoutFileSid); }, 0,
         "File SID not found in server response"},
        {"nested file_sid", [] { s_storage->setNextUploadReply(Module::UploadReply::NestedFileSid); }, 0,
         "File SID not found in server response"},
    };
    for (const Case& c : cases) {
        c.knob();
        auto up = upload(src);
        EXPECT_EQ(up->transferState, KVC4D::Failed) << c.what;
        ASSERT_EQ(up->seen.errors.size(), 1u) << c.what;
        EXPECT_EQ(up->seen.errors[0].kind, KVC4D::HTTPError) << c.what;
        EXPECT_EQ(up->seen.errors[0].code, c.code) << c.what;
        if (c.text) {
            EXPECT_EQ(up->seen.errors[0].text, c.text) << c.what;
        }
        EXPECT_TRUE(up->seen.errorBeforeFailed) << c.what;
    }
    // A download refused before any byte leaves no file behind.
    s_storage->failNext(401);
    auto d = downloadSID(std::string(32, 'a'), work + "/target.bin");
    ASSERT_EQ(d->seen.errors.size(), 1u);
    EXPECT_EQ(d->seen.errors[0].kind, KVC4D::HTTPError);
    EXPECT_EQ(d->seen.errors[0].code, 401);
    EXPECT_FALSE(std::filesystem::exists(work + "/target.bin"));
}

TEST_F(StorageIntegration, StoredFileObjectAndContainer)
{
    const std::string content = pattern(10, 8);
    settings.lifecycleTTL = 0;
    auto up = upload(file("src.bin", content), "n\xC3\xA4me %.txt");
    ASSERT_EQ(up->transferState, KVC4D::Done);
    auto blob = s_storage->blobPath(up->fileSID());
    ASSERT_TRUE(blob.has_value());
    EXPECT_EQ(readFile(*blob), content);

    // Another user's container is refused.
    settings.containerSID = s_storage->credentials("bob").containerSid;
    auto other = upload(file("src2.bin", content));
    ASSERT_EQ(other->seen.errors.size(), 1u);
    EXPECT_EQ(other->seen.errors[0].code, 403);
}

TEST_F(StorageIntegration, BearerIsKeptOnlyAsItsDigestAndAnotherOneIsRefused)
{
    auto rows = s_server->call([] { return s_server->store().query("SELECT sha256 FROM storage_tokens"); });
    bool found = false;
    for (const auto& row : rows) {
        EXPECT_NE(DevService::Store::text(row[0]), settings.authString);
        found = found || DevService::Store::text(row[0]) == sha256Of(settings.authString);
    }
    EXPECT_TRUE(found);

    const std::string content = pattern(100, 10);
    auto up = upload(file("src.bin", content));
    ASSERT_EQ(up->transferState, KVC4D::Done);
    settings.authString = std::string(64, '0');
    auto d = downloadSID(up->fileSID(), work + "/target.bin");
    ASSERT_EQ(d->seen.errors.size(), 1u);
    EXPECT_EQ(d->seen.errors[0].code, 401);
    settings.authType = KVC4D::StorageSettings::NoAuth;
    d = downloadSID(up->fileSID(), work + "/target.bin");
    ASSERT_EQ(d->seen.errors.size(), 1u);
    EXPECT_EQ(d->seen.errors[0].code, 401);
    EXPECT_FALSE(requests().back().authorization);
}

TEST_F(StorageIntegration, CredentialsNeverReachTheLogAndTheReplyOnlyAtDebug)
{
    TestSupport::LogCapture log;
    const std::string content = pattern(5000, 11);
    auto up = upload(file("src.bin", content));
    ASSERT_EQ(up->transferState, KVC4D::Done);
    auto d = downloadSID(up->fileSID(), work + "/target.bin");
    ASSERT_EQ(d->transferState, KVC4D::Done);
    EXPECT_EQ(log.countContaining(settings.authString), 0u);
    // The public link opens the file without authorisation; the container's sid names the store.
    ASSERT_FALSE(up->publishURI().empty());
    ASSERT_FALSE(settings.containerSID.empty());
    EXPECT_EQ(log.countContaining(up->publishURI()), 0u);
    EXPECT_EQ(log.countContaining(settings.containerSID), 0u);
    EXPECT_EQ(log.countContaining("\"publish_uri\":\"********\""), 1u);
    size_t replies = 0;
    for (const auto& r : log.records()) {
        if (r.text.find(up->fileSID()) == std::string::npos || r.text.find("file_sid") == std::string::npos) continue;
        ++replies;
        EXPECT_EQ(r.level, Log::DBG) << r.text;
    }
    EXPECT_EQ(replies, 1u);
}

TEST_F(StorageIntegration, StalledUploadTimesOutAsNetworkError)
{
    s_storage->stallNext();
    auto up = makeRef<KvcTest::Uploader>(loop, settings);
    up->setIOTimeout(1);
    up->start(file("src.bin", "abc"), "");
    ASSERT_TRUE(TestSupport::pumpUntil(loop, [&] { return up->finished(); }));
    EXPECT_EQ(up->transferState, KVC4D::Failed);
    ASSERT_EQ(up->seen.errors.size(), 1u);
    EXPECT_EQ(up->seen.errors[0].kind, KVC4D::NetworkError);
}


TEST_F(StorageIntegration, AHeldUploadIsStoredAndAnsweredOnlyWhenReleased)
{
    s_storage->holdNextUploads();
    const std::string content = pattern(5000, 3);
    auto up = makeRef<KvcTest::Uploader>(loop, settings);
    up->start(file("src.bin", content), "");
    ASSERT_TRUE(TestSupport::pumpUntil(loop, [&] { return requests().size() == 1; }));
    // The storage took the whole request and holds its answer: the uploader waits for it.
    EXPECT_FALSE(up->finished());
    EXPECT_EQ(s_storage->releaseHeldUploads(), 1u);
    ASSERT_TRUE(TestSupport::pumpUntil(loop, [&] { return up->finished(); }));
    ASSERT_EQ(up->transferState, KVC4D::Done);
    EXPECT_EQ(readFile(*s_storage->blobPath(up->fileSID())), content);
    // Only the next upload was held.
    auto second = upload(file("second.bin", "abc"));
    EXPECT_EQ(second->transferState, KVC4D::Done);
    EXPECT_EQ(s_storage->releaseHeldUploads(), 0u);
}

TEST_F(StorageIntegration, ResumeRunsTheRequestThatAFailedOpenNeverSent)
{
    const std::string content = pattern(3000, 9);
    auto up = upload(file("src.bin", content));
    ASSERT_EQ(up->transferState, KVC4D::Done);
    const std::string target = work + "/later/target.bin";
    auto d = downloadSID(up->fileSID(), target);
    ASSERT_EQ(d->transferState, KVC4D::Failed);
    EXPECT_EQ(d->seen.errors.at(0).kind, KVC4D::FileOpenError);
    EXPECT_EQ(requests().size(), 1u);
    std::filesystem::create_directories(work + "/later");
    resumeToEnd(*d);
    ASSERT_EQ(d->transferState, KVC4D::Done);
    EXPECT_EQ(readFile(target), content);
    ASSERT_EQ(requests().size(), 2u);
    EXPECT_TRUE(requests()[1].authorization);
}

} // namespace
