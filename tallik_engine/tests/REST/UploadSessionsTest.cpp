// File upload with polling, device sessions and the plain bearer request.
#include "../AppTestUtil/EngineTestUtil.h"
#include "FakeServerTest.h"
#include "RestTestUtil.h"

#include "TKE/ApiRequest.h"
#include "TKE/REST/FileUploader.h"
#include "TKE/UI/DeviceSessionList.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

using namespace RestTest;
using namespace TKE::REST;

namespace {

struct Upload : FakeServerTest {
    void SetUp() override
    {
        env.emplace();
        Request::postRestartWaiting();
    }
    std::string writeFile(const std::string& name, size_t size)
    {
        std::string bytes;
        for (size_t i = 0; i < size; ++i) bytes.push_back(static_cast<char>('a' + i % 26));
        std::ofstream(dir.file(name), std::ios::binary) << bytes;
        return bytes;
    }
    TestUtil::MemConfig config;
    TestUtil::TempDir dir;
};

} // namespace

TEST_F(Upload, StreamsWholeFileThenPollsForTheURL)
{
    std::string bytes = writeFile("voice mail.wav", 100000);
    int polls = 0;
    RefObj::Ptr<FileUploader> up;
    std::vector<int64_t> progressWhilePolling;
    serve([&](const Seen& s) {
        if (s.method == "POST") return Reply{200, "OK", R"({"retcode":0,"file":{"id":"f/1"}})"};
        progressWhilePolling.push_back(up->progress());
        return ++polls < 3 ? Reply{200, "OK", R"({"retcode":0,"file":{"id":"f/1"}})"}
                           : Reply{200, "OK", R"({"retcode":0,"file":{"id":"f/1","url":"https://cdn/f1"}})"};
    });
    auto rec = env->recorder();
    up = makeRef<FileUploader>(rec);
    EXPECT_EQ(up->progress(), 0);
    up->start(dir.file("voice mail.wav"), 7);
    ASSERT_TRUE(env->pump([&] { return rec->done(); }));
    EXPECT_EQ(rec->completed, 1) << rec->error.description;
    EXPECT_EQ(up->file.fileUrl, "https://cdn/f1");
    EXPECT_EQ(up->progress(), 1000);
    auto seen = server->seen();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].target, "/api/v4/storage/upload?resource_type=softphone_voicemail&filename=voice%20mail.wav");
    EXPECT_NE(seen[0].head.find("Content-Type: multipart/form-data; boundary="), std::string::npos);
    EXPECT_NE(seen[0].body.find(bytes), std::string::npos);
    EXPECT_NE(seen[0].head.find("Content-Length: " + std::to_string(seen[0].body.size())), std::string::npos);
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(seen[i].method, "GET");
        EXPECT_EQ(seen[i].target, "/api/v4/storage/files/f%2F1");
    }
    EXPECT_EQ(env->delayList(), (std::vector<uint32_t>{1250, 1250, 1250}));
    EXPECT_EQ(progressWhilePolling, (std::vector<int64_t>{999, 999, 999}));
}

TEST_F(Upload, BodySentAgainWholeAfterTokenRefresh)
{
    std::string bytes = writeFile("a.bin", 70000);
    auto setToken = [this](const char* t) {
        TKE::IdentitySection id;
        config.loadSection(id);
        id.access_token = t;
        config.saveSection(id, 0);
    };
    setToken("old");
    serve([](const Seen& s) {
        if (s.head.find("Bearer old") != std::string::npos)
            return Reply{401, "Unauthorized", R"({"error":"invalid_token"})"};
        return Reply{200, "OK", R"({"retcode":0,"file":{"id":"f","url":"https://cdn/f"}})"};
    });
    env->refresher.action = [&] {
        setToken("new");
        Request::postRestartWaiting();
    };
    auto rec = env->recorder();
    auto up = makeRef<FileUploader>(rec);
    up->start(dir.file("a.bin"), 12);
    ASSERT_TRUE(env->pump([&] { return rec->done(); }));
    EXPECT_EQ(rec->completed, 1) << rec->error.description;
    auto seen = server->seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].body.size(), seen[0].body.size());
    EXPECT_NE(seen[1].body.find(bytes), std::string::npos);
    // The head names the boundary the new body uses.
    std::string boundary = seen[1].body.substr(2, seen[1].body.find("\r\n") - 2);
    EXPECT_NE(seen[1].head.find("boundary=" + boundary + "\r\n"), std::string::npos);
}

TEST_F(Upload, FailureCases)
{
    writeFile("a.bin", 10);
    struct Case {
        const char* name;
        std::string path;
        Reply reply;
        ErrorInfo error;
    } cases[] = {
        {"missing file", dir.file("none.bin"), {}, {2, -1, "Fail read uploading file", ""}},
        {"refused",
         dir.file("a.bin"),
         {200, "OK", R"({"retcode":3,"error_description":"quota"})"},
         {4, 3, "quota", ""}},
        {"neither id nor URL",
         dir.file("a.bin"),
         {200, "OK", R"({"retcode":0})"},
         {2, -1, "No file in storage reply", ""}},
        {"no URL in time",
         dir.file("a.bin"),
         {200, "OK", R"({"retcode":0,"file":{"id":"x"}})"},
         {2, -1, "No file URL in time", ""}},
    };
    ScriptedReply current;
    serve([&](const Seen&) { return current.get(); });
    for (const auto& c : cases) {
        current.set(c.reply);
        auto rec = env->recorder();
        auto up = makeRef<FileUploader>(rec);
        up->pollDeadlineMs = 5000;
        up->start(c.path, 1);
        ASSERT_TRUE(env->pump([&] { return rec->done(); })) << c.name;
        EXPECT_EQ(rec->error.type, c.error.type) << c.name;
        EXPECT_EQ(rec->error.code, c.error.code) << c.name;
        EXPECT_EQ(rec->error.description, c.error.description) << c.name;
    }
}

TEST(UploadNames, ResourceTypes)
{
    struct Case {
        int32_t type;
        const char* name;
    } cases[] = {{0, "unknown"},  {1, "avatar"},  {6, "conference_greeting"}, {12, "user_generated_content"},
                 {13, "unknown"}, {-1, "unknown"}};
    for (const auto& c : cases) EXPECT_STREQ(FileUploader::resourceTypeName(c.type), c.name) << c.type;
}

namespace {

class RecordingList : public TKE::UI::DeviceSessionList {
public:
    void onSessionRemoved(uint32_t id) override { events.push_back("removed " + std::to_string(id)); }
    void onChanged() override { events.push_back("changed"); }
    std::vector<std::string> events;
};

std::vector<uint32_t> ids(const TKE::UI::DeviceSessionList& l)
{
    std::vector<uint32_t> out;
    for (const auto& s : l.sessions) out.push_back(s.id);
    return out;
}

} // namespace

TEST_F(Upload, DeviceSessionsLoadAndRemove)
{
    std::atomic<bool> refuseDelete{false};
    serve([&](const Seen& s) {
        if (s.method == "DELETE" && refuseDelete)
            return Reply{200, "OK", R"({"retcode":5,"error_description":"busy"})"};
        if (s.method == "GET")
            return Reply{200, "OK",
                         R"({"retcode":0,"sessions":[{"id":1,"city":"Oslo","device_id":"d1","last_access":5},)"
                         R"({"id":2,"device_id":"d2","state":"active"},{"id":3,"device_id":"d3"}]})"};
        return Reply{};
    });
    auto list = makeRef<RecordingList>();
    EXPECT_EQ(list->findPos(1), -1);
    EXPECT_EQ(list->findDevicePos("d1"), -1);
    list->load();
    ASSERT_TRUE(env->pump([&] { return !list->events.empty(); }));
    EXPECT_EQ(ids(*list), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(list->sessions[0].city, "Oslo");
    EXPECT_EQ(list->sessions[1].city, "");
    EXPECT_EQ(list->sessions[1].lastAccess, 0u);
    EXPECT_EQ(list->sessions[0].lastAccess, 5u);
    EXPECT_EQ(list->findDevicePos("d3"), 2);

    auto rec = env->recorder();
    auto remove = makeRef<DeviceSessionRemoveRequest>(rec, 2);
    remove->setDeviceSessionList(list.get());
    remove->start();
    ASSERT_TRUE(env->pump([&] { return rec->done() && list->events.size() == 3; }));
    EXPECT_EQ(server->seen().back().method, "DELETE");
    EXPECT_EQ(server->seen().back().target, "/api/v4/sessions/2");
    EXPECT_EQ(ids(*list), (std::vector<uint32_t>{1, 3}));
    EXPECT_EQ(list->events, (std::vector<std::string>{"changed", "removed 2", "changed"}));
    list->removeSession(9);
    EXPECT_EQ(list->events.size(), 3u);

    refuseDelete = true;
    auto refused = env->recorder();
    auto again = makeRef<DeviceSessionRemoveRequest>(refused, 1);
    again->setDeviceSessionList(list.get());
    again->start();
    ASSERT_TRUE(env->pump([&] { return refused->done(); }));
    env->queue->runAll();
    EXPECT_EQ(refused->error.type, 4);
    EXPECT_EQ(refused->error.code, 5);
    EXPECT_EQ(ids(*list), (std::vector<uint32_t>{1, 3}));
}

namespace {

class Check : public TKE::ApiRequest {
public:
    Check() : ApiRequest("CheckSubscriptionRequest") {}
    void onResponse(Utils::StrSlice) override { bump(responses); }
    void onFailed() override { bump(failures); }
    bool wait()
    {
        std::unique_lock<std::mutex> lock(m);
        return cv.wait_for(lock, std::chrono::seconds(10), [&] { return responses + failures > 0; });
    }
    std::atomic<int> responses{0};
    std::atomic<int> failures{0};

private:
    void bump(std::atomic<int>& n)
    {
        std::lock_guard<std::mutex> lock(m);
        ++n;
        cv.notify_all();
    }
    std::mutex m;
    std::condition_variable cv;
};

} // namespace

TEST_F(Upload, PlainBearerRequest)
{
    struct Case {
        const char* token;
        Reply reply;
        int responses;
        int failures;
        const char* auth;
    } cases[] = {
        {"", {}, 1, 0, nullptr},
        {"tok", {401, "Unauthorized", R"({"error":"invalid_token"})"}, 0, 1, "Authorization: Bearer tok\r\n"},
    };
    ScriptedReply current;
    serve([&](const Seen&) { return current.get(); });
    for (const auto& c : cases) {
        current.set(c.reply);
        TKE::IdentitySection id;
        config.loadSection(id);
        id.access_token = c.token;
        config.saveSection(id, 0);
        auto r = makeRef<Check>();
        size_t before = server->count();
        env->onLoop([&] { r->start("subscription"); });
        ASSERT_TRUE(r->wait());
        env->onLoop([] {});
        EXPECT_EQ(r->responses.load(), c.responses);
        EXPECT_EQ(r->failures.load(), c.failures);
        auto seen = server->seen();
        ASSERT_EQ(seen.size(), before + 1);
        EXPECT_EQ(seen.back().target, "/api/v4/subscription");
        if (c.auth)
            EXPECT_NE(seen.back().head.find(c.auth), std::string::npos);
        else
            EXPECT_EQ(seen.back().head.find("Authorization"), std::string::npos);
    }
}

TEST_F(Upload, PlainBearerRequestWithTokenThatWouldSplitTheHeadFailsUnsent)
{
    serve([](const Seen&) { return Reply{}; });
    const std::string tokens[] = {"tok\r\nX-Injected: yes", "tok\nX-Injected: yes", "tok\rX-Injected: yes",
                                  std::string("tok\0X-Injected: yes", 19), "tok-1"};
    for (const std::string& token : tokens) {
        SCOPED_TRACE(token);
        TKE::IdentitySection id;
        config.loadSection(id);
        id.access_token = token;
        config.saveSection(id, 0);
        auto r = makeRef<Check>();
        env->onLoop([&] { r->start("subscription"); });
        ASSERT_TRUE(r->wait());
        const bool clean = token == "tok-1";
        EXPECT_EQ(r->responses.load(), clean ? 1 : 0);
        EXPECT_EQ(r->failures.load(), clean ? 0 : 1);
    }
    // One connection at a time: the clean request's answer means every earlier one was read.
    EXPECT_EQ(server->received().find("X-Injected"), std::string::npos);
    ASSERT_EQ(server->count(), 1u);
    EXPECT_NE(server->seen()[0].head.find("\r\nAuthorization: Bearer tok-1\r\n"), std::string::npos);
}
