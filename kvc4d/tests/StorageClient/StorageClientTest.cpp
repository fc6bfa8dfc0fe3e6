#include "KVC4D/StorageClient.h"

#include "ASIO/EventLoop.h"
#include "KvcRecorders.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/Pump.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using KVC4D::StorageSettings;

TEST(BasicAuthSplit, Cases)
{
    struct Case {
        const char* text;
        bool ok;
        const char* user;
        const char* password;
    } cases[] = {
        {"alice:secret", true, "alice", "secret"},
        {"alice:se:cr:et", true, "alice", "se:cr:et"},
        {"::alice:secret", true, "alice", "secret"},
        {"alice", false, "", ""},
        {"alice:", false, "", ""},
        {":::", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        std::string user, password;
        EXPECT_EQ(KVC4D::splitBasicAuth(c.text, user, password), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(user, c.user) << c.text;
            EXPECT_EQ(password, c.password) << c.text;
        }
    }
}

// The plug-in the settings give, seen as the header line it writes.
std::string authLine(const StorageSettings& s)
{
    ASIO::EventLoop loop(false);
    ASIO::HTTPLoader::Plugin* plugin = KVC4D::createAuthPlugin(s);
    auto* loader = new ASIO::HTTPLoader(loop, plugin, 4096);
    std::string out;
    loader->finishHeaders(out);
    loader->release();
    return out;
}

TEST(CreateAuthPlugin, HeaderPerType)
{
    struct Case {
        int32_t type;
        const char* auth;
        const char* head;
    } cases[] = {
        {StorageSettings::Bearer, "tok123", "Authorization: Bearer tok123\r\nConnection: close\r\n\r\n"},
        {StorageSettings::Basic, "Aladdin:open sesame",
         "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\nConnection: close\r\n\r\n"},
        // No colon: the whole string as user name, an empty password ("Aladdin:").
        {StorageSettings::Basic, "Aladdin", "Authorization: Basic QWxhZGRpbjo=\r\nConnection: close\r\n\r\n"},
        {StorageSettings::NoAuth, "tok123", "Connection: close\r\n\r\n"},
        {7, "tok123", "Connection: close\r\n\r\n"},
    };
    for (const Case& c : cases) {
        StorageSettings s;
        s.authType = c.type;
        s.authString = c.auth;
        EXPECT_EQ(authLine(s), c.head) << c.type << " " << c.auth;
    }
}

TEST(CreateAuthPlugin, BadBasicStringIsMaskedInTheLog)
{
    TestSupport::LogCapture log;
    StorageSettings s;
    s.authType = StorageSettings::Basic;
    s.authString = "hunter2:";
    delete KVC4D::createAuthPlugin(s);
    EXPECT_TRUE(log.has("KVC4D:: bad authString [********] for basic AUTH"));
    EXPECT_EQ(log.countContaining("hunter2"), 0u);
}

TEST(FileSID, RefusedForms)
{
    struct Case {
        std::string sid;
        bool refused;
    } cases[] = {
        {"", true},
        {".", true},
        {"..", true},
        {"ab\ncd", true},
        {std::string("ab\0cd", 5), true},
        {"ab\x7f", true},
        {std::string(257, 'a'), true},
        {std::string(256, 'a'), false},
        {"../x", false}, // one encoded segment
        {"0123456789abcdef", false},
        {"...", false},
    };
    for (const Case& c : cases) EXPECT_EQ(KVC4D::fileSIDProblem(c.sid) != nullptr, c.refused) << c.sid;
}

TEST(FileSID, OnePathSegment)
{
    struct Case {
        const char* sid;
        const char* segment;
    } cases[] = {
        {"0123abcdEF", "0123abcdEF"}, {"../x", "..%2Fx"}, {"a/b/c", "a%2Fb%2Fc"},
        {"a?b#c d", "a%3Fb%23c%20d"}, {"%2e", "%252e"},   {"/", "%2F"},
    };
    for (const Case& c : cases) {
        std::string out;
        KVC4D::appendPathSegment(out, c.sid);
        EXPECT_EQ(out, c.segment) << c.sid;
    }
}

TEST(AuthOrigin, OnlyTheStorageHttpsOrigin)
{
    struct Case {
        const char* base;
        const char* target;
        bool allowed;
    } cases[] = {
        {"https://st.example:8443/v1", "https://st.example:8443/v1/files/x/data", true},
        {"https://st.example:8443/v1", "https://ST.example:8443/other", true},
        {"https://st.example:8443/v1", "https://st.example:8444/v1/files/x/data", false},
        {"https://st.example/v1", "https://cdn.example/v1/files/x/data", false},
        {"https://st.example/v1", "http://st.example:443/v1", false},
        {"http://st.example/v1", "http://st.example/v1/files/x/data", false},
        {"", "https://st.example/v1", false},
    };
    for (const Case& c : cases) {
        StorageSettings s;
        s.url = c.base;
        EXPECT_EQ(KVC4D::authAllowedFor(s, Protocols::HTTP::URL(c.target)), c.allowed) << c.base << " " << c.target;
    }
}

TEST(LoaderErrors, KindsMapped)
{
    EXPECT_EQ(KVC4D::mapLoaderError(ASIO::BaseHTTPLoader::TransportError), KVC4D::NetworkError);
    EXPECT_EQ(KVC4D::mapLoaderError(ASIO::BaseHTTPLoader::ProtocolError), KVC4D::HTTPError);
    EXPECT_EQ(KVC4D::mapLoaderError(9), KVC4D::OtherError);
}

} // namespace
