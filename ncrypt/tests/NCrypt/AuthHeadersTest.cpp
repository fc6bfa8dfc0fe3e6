#include "Auth/BaseHTTP.h"

#include "Auth/BearerHTTP.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(AuthHeaders, BasicHeaderIsPaddedBase64OfUserColonPassword)
{
    struct Case {
        std::string user, password, line;
    } cases[] = {
        {"Aladdin", "open sesame", "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n"},
        {"", "", "Authorization: Basic Og==\r\n"},
        {"u", "p:w", "Authorization: Basic dTpwOnc=\r\n"},
        {"test", "\xc2\xa3", "Authorization: Basic dGVzdDrCow==\r\n"},
        {"a\r\nb", "x", "Authorization: Basic YQ0KYjp4\r\n"},
    };
    for (const Case& c : cases) {
        Auth::BaseHTTP plugin(c.user, c.password);
        std::string out = "Host: h\r\n";
        EXPECT_FALSE(plugin.addHeaders(out));
        EXPECT_EQ(out, "Host: h\r\n" + c.line);
    }
}

TEST(AuthHeaders, BearerHeaderCarriesToken)
{
    TestSupport::LogCapture captured;
    Auth::BearerHTTP plugin("eyJhbGciOi.J9-_x");
    std::string out = "Host: h\r\n";
    EXPECT_FALSE(plugin.addHeaders(out));
    EXPECT_EQ(out, "Host: h\r\nAuthorization: Bearer eyJhbGciOi.J9-_x\r\n");

    plugin.token = "next";
    out.clear();
    EXPECT_FALSE(plugin.addHeaders(out));
    EXPECT_EQ(out, "Authorization: Bearer next\r\n");
    EXPECT_EQ(captured.lines(), "");
}

TEST(AuthHeaders, BearerTokenThatWouldSplitTheHeadIsLeftOut)
{
    TestSupport::LogCapture captured;
    for (std::string token :
         {std::string("t\r\nX-Injected: 1"), std::string("t\n"), std::string("t\r"), std::string("t\0u", 3)}) {
        Auth::BearerHTTP plugin(token);
        std::string out = "Host: h\r\n";
        EXPECT_FALSE(plugin.addHeaders(out));
        EXPECT_EQ(out, "Host: h\r\n");
    }
    // Said in the log, without the token.
    const std::string log = captured.lines();
    EXPECT_NE(log.find("Authorization header left out"), std::string::npos);
    EXPECT_EQ(log.find("X-Injected"), std::string::npos);
}

} // namespace
