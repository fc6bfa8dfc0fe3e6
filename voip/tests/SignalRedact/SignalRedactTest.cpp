// Every secret that signalling text carries is out of what the loggers get.
#include "SignalRedact.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One input and the exact text expected for it. The name becomes the end of the generated test's
// name, so it has to be unique in the list and made of letters, digits or underscores.
struct Case {
    const char* name;
    std::string in;
    std::string out;
};

class SignalRedact : public ::testing::TestWithParam<Case> {};

TEST_P(SignalRedact, ReplacesTheSecretOnly)
{
    // The whole string is compared, so a change to the text around a secret fails as surely as a
    // secret left in.
    EXPECT_EQ(qv::redactSecrets(GetParam().in), GetParam().out);
}

// Dialled numbers are masked digit by digit: "500" becomes three stars, while a longer one keeps
// its plus sign and last two digits and loses its spaces, so the 11 digits of "+49 30 5550198"
// give nine stars and 98. Keys and tokens become eight stars whatever their length, so "42" looks
// like any other key. A gateway URL is cut after its port. The last two cases hold text that only
// resembles a secret and must come back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Forms, SignalRedact,
    ::testing::Values(
        Case{"hello", R"(<hello version="65545" toNumber="500" userToken="tok-123.abc" ua="x"/>)",
             R"(<hello version="65545" toNumber="***" userToken="********" ua="x"/>)"},
        Case{"dialledNumber", R"(<hello toNumber="+49 30 5550198" /> {"ToNumber":"4930555019876"})",
             R"(<hello toNumber="+*********98" /> {"ToNumber":"***********76"})"},
        Case{"p2pKey", "P2P-INFO 12 audio id:81,key:810,strm:3", "P2P-INFO 12 audio id:81,key:********,strm:3"},
        Case{"helloSingleQuotes", "<hello userToken='s3cr3t'/>", "<hello userToken='********'/>"},
        Case{"welcome", R"(<welcome sid="77" key="123456" rtpKey="99" stun="127.0.0.1:3478"/>)",
             R"(<welcome sid="77" key="********" rtpKey="********" stun="127.0.0.1:3478"/>)"},
        Case{"welcomeGateway", R"(<welcome sid="77" gwURL="ws://127.0.0.1:4711/gw/77/0a1b2c3d/"/>)",
             R"(<welcome sid="77" gwURL="ws://127.0.0.1:4711"/>)"},
        Case{"lineInfoJson", R"({"SbcUrl":"wss://h/","UserToken":"abc\"","SessionKey":5})",
             R"({"SbcUrl":"wss://h/","UserToken":"********","SessionKey":5})"},
        Case{"crypto",
             "a=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:WVNfX19zZW1jdGwgKCkgewkyMjA7fQp9CnVubGVz|2^20|1:32\r\n"
             "a=crypto:2 AES_CM_128_HMAC_SHA1_32 inline:NzB4d1BINUAvLEw6UzF3WSJ+PSdFcGdUJShpX1Zj\r\n",
             "a=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:********|2^20|1:32\r\n"
             "a=crypto:2 AES_CM_128_HMAC_SHA1_32 inline:********\r\n"},
        Case{"p2pInfo", "P2P-INFO 12 34 ip:127.0.0.1;port:5000;sec:QUJDREVGR0g=;ver:2",
             "P2P-INFO 12 34 ip:127.0.0.1;port:5000;sec:********;ver:2"},
        Case{"upgradePath", "GET /ws2sip.77?key=123456&mode=replace HTTP/1.1",
             "GET /ws2sip.77?key=********&mode=replace HTTP/1.1"},
        Case{"url", "wss://127.0.0.1:9443/ws2sip.77?key=42", "wss://127.0.0.1:9443/ws2sip.77?key=********"},
        Case{"longerNamesStay", R"(<x monkey="1" keyless="2" secure:1 mykey=3/>)",
             R"(<x monkey="1" keyless="2" secure:1 mykey=3/>)"},
        Case{"plainRt", "NOTIFY-JOIN 12 audio:p Private 0 Speaker False False False",
             "NOTIFY-JOIN 12 audio:p Private 0 Speaker False False False"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(SignalRedactLine, IsOneLineWithoutSecrets)
{
    // Two lines with CRLF ends, so there are line breaks to lose as well as a key.
    const std::string sdp = "v=0\r\na=crypto:1 AES_CM_128_HMAC_SHA1_80 inline:KEYKEYKEY\r\n";
    const std::string line = qv::redactSignalling(sdp);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(line.find("KEYKEYKEY"), std::string::npos);
    // The mask must be present, since an empty result would pass the two checks above.
    EXPECT_NE(line.find("inline:********"), std::string::npos);
}

} // namespace
