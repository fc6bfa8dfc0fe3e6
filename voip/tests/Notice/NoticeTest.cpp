// The notice record and the line information's JSON form.
#include "Notice.h"
#include "VoIPClient.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Notice, AbsentAttributeIsRefusedWithItsName)
{
    qv::Notice n(qv::Notice::Update, nullptr);
    const auto absent = n.getAttr("set_media");
    ASSERT_FALSE(absent.ok());
    EXPECT_EQ(absent.error(), qv::Error::MissingAttribute);
    EXPECT_EQ(absent.message(), "Failed to find attribute 'set_media' in notice");
    // The integer getter reports absence with the same error, so a missing attribute can be told
    // from a malformed one.
    EXPECT_EQ(n.getIntAttr("set_media").error(), qv::Error::MissingAttribute);
}

TEST(Notice, CopiesAreIndependentAndNumbersStrict)
{
    qv::Notice n(qv::Notice::Message, nullptr);
    n.setAttr("msg", "A 1");
    // Setting a name again replaces its value.
    n.setAttr("msg", "B 2");
    qv::Notice copy = n;
    copy.setAttr("msg", "C 3");
    EXPECT_EQ(n.getAttr("msg").value(), "B 2");
    n.setIntAttr("x", -5);
    EXPECT_EQ(n.getAttr("x").value(), "-5");
    EXPECT_EQ(n.getIntAttr("x").value(), -5);
    // Refused are an empty text, a lone sign, an exponent, a leading blank, and the values one
    // past either end of int32_t.
    for (const char* bad : {"", "+", "1e3", " 1", "2147483648", "-2147483649"}) {
        n.setAttr("x", bad);
        const auto refused = n.getIntAttr("x");
        ASSERT_FALSE(refused.ok()) << bad;
        EXPECT_EQ(refused.error(), qv::Error::BadNoticeNumber) << bad;
        EXPECT_EQ(refused.message(), std::string("bad number '") + bad + "'");
    }
    // The lowest int32_t is itself accepted, so its magnitude may be one larger than that of the
    // highest.
    n.setAttr("x", "-2147483648");
    EXPECT_EQ(n.getIntAttr("x").value(), INT32_MIN);
    n.reply(1); // no session: nothing to report to
}

TEST(LineInfo, DefaultRecordJsonAndReadingBack)
{
    EXPECT_EQ(
        qv::VoIPClient::LineInfo().toJSON(),
        R"({"SbcUrl":"","ToNumber":"","UserName":"","UserEmail":"","UserNumber":"","UserToken":"","ChatMode":3,"SessionId":0,"SessionKey":0})");
    // An absent ChatMode reads as 0, not as the 3 of a default record.
    const auto empty = qv::VoIPClient::LineInfo::fromJSON("{}");
    EXPECT_EQ(empty.chatMode, 0u);
    EXPECT_TRUE(empty.sbcUrl.empty());
    qv::VoIPClient::LineInfo li;
    li.sbcUrl = "wss://127.0.0.1:1/";
    li.userName = "A \"quoted\" name";
    // Above 2147483647, so a signed 32-bit step on the way would lose it.
    li.sessionId = 4000000000u;
    li.sessionKey = 7;
    const auto back = qv::VoIPClient::LineInfo::fromJSON(li.toJSON());
    EXPECT_EQ(back.userName, li.userName);
    EXPECT_EQ(back.sessionId, 4000000000u);
    EXPECT_EQ(back.sessionKey, 7u);
    EXPECT_EQ(back.chatMode, 3u);
    // A value of the wrong JSON type reads as empty or 0 and does not fail the call.
    const auto nested = qv::VoIPClient::LineInfo::fromJSON(R"({"UserToken":{"a":1},"ChatMode":[1]})");
    EXPECT_TRUE(nested.userToken.empty());
    EXPECT_EQ(nested.chatMode, 0u);
}

} // namespace
