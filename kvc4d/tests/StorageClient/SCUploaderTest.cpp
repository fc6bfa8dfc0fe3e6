#include "KVC4D/SCUploader.h"

#include "ASIO/EventLoop.h"
#include "Exception.h"
#include "KvcRecorders.h"
#include "TestSupport/Pump.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using KVC4D::SCUploader;
using KVC4D::StorageSettings;

TEST(FileObject, Members)
{
    struct Case {
        const char* name;
        const char* container;
        uint32_t ttl;
        const char* json;
    } cases[] = {
        {"a.txt", "c1", 86400,
         R"({"name":"a.txt","container_sid":"c1","lifecycle_action":"delete","lifecycle_ttl":86400})"},
        {"a.txt", "c1", 0,
         R"({"name":"a.txt","container_sid":"c1","lifecycle_action":"delete","lifecycle_ttl":"2592000"})"},
        {"say \"hi\"\\now.txt", "", 31536000,
         R"({"name":"say \"hi\"\\now.txt","container_sid":"","lifecycle_action":"delete","lifecycle_ttl":31536000})"},
        {"tab\there\n", "c\x01", 1,
         R"({"name":"tab\there\n","container_sid":"c\u0001","lifecycle_action":"delete","lifecycle_ttl":1})"},
    };
    for (const Case& c : cases) {
        StorageSettings s;
        s.containerSID = c.container;
        s.lifecycleTTL = c.ttl;
        EXPECT_EQ(SCUploader::fileObjectJSON(c.name, s), c.json);
    }
}

TEST(UploadReply, Cases)
{
    struct Case {
        const char* reply;
        const char* sid; // null: the parse throws
        const char* uri;
        const char* error;
    } cases[] = {
        {R"({"file_sid":"abc","publish_uri":"https://x/p/1"})", "abc", "https://x/p/1", nullptr},
        {R"({"publish_uri":"https://x/p/1","file_sid":"abc","other":{"file_sid":"no"}})", "abc", "https://x/p/1",
         nullptr},
        {R"({"file_sid":"abc"})", "abc", "", nullptr},
        {R"({"file_sid":12345})", "12345", "", nullptr},
        {R"({"x":[{"file_sid":"no"}],"file_sid":"yes"})", "yes", "", nullptr},
        {R"({"file":{"file_sid":"abc"},"publish_uri":"u"})", nullptr, nullptr, "File SID not found in server response"},
        {R"({"publish_uri":"u"})", nullptr, nullptr, "File SID not found in server response"},
        {R"({"file_sid":""})", nullptr, nullptr, "File SID not found in server response"},
        {R"({"file_sid":null})", nullptr, nullptr, "File SID not found in server response"},
        {R"([{"file_sid":"abc"}])", nullptr, nullptr, "File SID not found in server response"},
        {R"({"file_sid_x":"abc","xfile_sid":"abc"})", nullptr, nullptr, "File SID not found in server response"},
        {"", nullptr, nullptr, "File SID not found in server response"},
        {R"({"file_sid":"abc")", nullptr, nullptr, nullptr},
        {"<html>bad gateway</html>", nullptr, nullptr, nullptr},
        {R"({"file_sid":"abc"} trailing)", nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCUploader::JSONParser p;
        if (c.sid) {
            ASSERT_NO_THROW(p.parse(c.reply)) << c.reply;
            EXPECT_EQ(p.fileSID, c.sid) << c.reply;
            EXPECT_EQ(p.publishURI, c.uri) << c.reply;
        } else {
            try {
                p.parse(c.reply);
                ADD_FAILURE() << "no exception for " << c.reply;
            } catch (const std::exception& e) {
                if (c.error) {
                    EXPECT_STREQ(e.what(), c.error) << c.reply;
                }
            }
        }
    }
}

TEST(UploadReply, ParserCanBeReused)
{
    SCUploader::JSONParser p;
    EXPECT_ANY_THROW(p.parse(R"({"a":{"b":)"));
    ASSERT_NO_THROW(p.parse(R"({"file_sid":"s2"})"));
    EXPECT_EQ(p.fileSID, "s2");
    EXPECT_EQ(p.publishURI, "");
}

TEST(UploadReply, UploaderParsesItsReplyIntoItsResults)
{
    ASIO::EventLoop loop(false);
    auto up = makeRef<SCUploader>(loop, StorageSettings());
    up->parseReply(R"({"file_sid":"s1","publish_uri":"https://x/p/1"})");
    EXPECT_EQ(up->fileSID(), "s1");
    EXPECT_EQ(up->publishURI(), "https://x/p/1");
    try {
        up->parseReply(R"({"file":{"file_sid":"s2"}})");
        ADD_FAILURE() << "a nested file_sid is no file SID";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "File SID not found in server response");
    }
    EXPECT_EQ(up->fileSID(), "") << "a new reply clears the earlier SID";
}

TEST(SCUploaderStart, MissingFileFailsWithKindOneAndNoRequest)
{
    ASIO::EventLoop loop(false);
    StorageSettings s;
    s.url = "https://127.0.0.1:1/v1";
    auto up = makeRef<KvcTest::Uploader>(loop, s);
    up->start("/nonexistent/dir/file.bin", "");
    ASSERT_TRUE(TestSupport::pumpUntil(loop, [&] { return up->finished(); }));
    EXPECT_EQ(up->transferState, KVC4D::Failed);
    ASSERT_EQ(up->seen.errors.size(), 1u);
    EXPECT_EQ(up->seen.errors[0].kind, KVC4D::FileOpenError);
    EXPECT_EQ(up->seen.errors[0].code, ENOENT);
    EXPECT_TRUE(up->seen.errorBeforeFailed);
    EXPECT_EQ(up->seen.states, (std::vector<std::string>{"1>2", "2>500"}));
    EXPECT_EQ(up->getState(), ASIO::BaseHTTPLoader::Idle); // never ran
    EXPECT_THROW(up->start("/x", ""), Exception);
}

TEST(SCUploaderStart, CredentialsOnlyForAnHttpsBase)
{
    ASIO::EventLoop loop(false);
    struct Case {
        const char* base;
        bool plugin;
    } cases[] = {{"https://127.0.0.1:1/v1", true}, {"http://127.0.0.1:1/v1", false}};
    for (const Case& c : cases) {
        StorageSettings s;
        s.url = c.base;
        s.authType = StorageSettings::Bearer;
        s.authString = "t";
        auto up = makeRef<KvcTest::Uploader>(loop, s);
        up->start("/nonexistent/file.bin", "name.bin");
        EXPECT_EQ(up->getPlugin() != nullptr, c.plugin) << c.base;
        EXPECT_EQ(up->getURL()->getText(), std::string(c.base) + "/files");
        TestSupport::pumpUntil(loop, [&] { return up->finished(); });
    }
}

} // namespace
