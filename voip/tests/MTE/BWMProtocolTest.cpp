// The bandwidth measurement steps and their refusals, over a scripted stream.
#include "BWMProtocol.h"
#include "Exception.h"

#include <gtest/gtest.h>

namespace {

// Plays the peer by hand: Script supplies callbacks that record each sent text and count closes,
// while the tests feed replies and frames in and check what goes out next. The callbacks hold a
// pointer to the Script, so it is declared before the protocol object and outlives it.
struct Script {
    qv::BWMProtocol::Stream stream()
    {
        return {[this](const std::string& t) { sent.push_back(t); }, [this] { ++closes; }};
    }
    std::vector<std::string> sent;
    int closes = 0;
};

TEST(BWMProtocolTest, StepsRunInOrderAndCloseAtTheEnd)
{
    Script s;
    qv::BWMProtocol p(s.stream(), qv::BWMProtocol::Ping | qv::BWMProtocol::Download | qv::BWMProtocol::Upload, 2);
    p.nextStep();
    ASSERT_EQ(s.sent.size(), 1u);
    EXPECT_EQ(s.sent[0].rfind("PING ", 0), 0u);
    // Dropping the four letters of PING leaves the rest of the text to be echoed back unchanged.
    p.onCommand("PONG" + s.sent[0].substr(4));
    EXPECT_EQ(s.sent.size(), 2u);
    p.onCommand("PONG" + s.sent[1].substr(4));
    EXPECT_EQ(p.rttCount(), 2u);
    EXPECT_EQ(s.sent.back(), "START_SEND");
    EXPECT_EQ(p.state(), 3);
    p.onCommand("START_SEND");
    uint8_t data[100] = {};
    p.onFrame(2, data, 100);
    p.onFrame(2, data, 10);
    // 100 and 10 bytes make 110; each of the two frames adds 4 more.
    EXPECT_EQ(p.bytesReceived(), 118u);
    p.onCommand("STOP_SEND"); // possibly in the same millisecond: no division by zero
    EXPECT_GT(p.downloadSpeed(), 0u);
    EXPECT_EQ(s.sent.back(), "UPLOAD_REQUEST");
    p.onCommand("UPLOAD_STAT  1000  250");
    // 1000 * 1000 / 250 = 4000; the doubled spaces in the text do no harm.
    EXPECT_EQ(p.uploadSpeed(), 4000u);
    EXPECT_EQ(p.state(), 5);
    EXPECT_EQ(s.closes, 1);
    p.nextStep();
    EXPECT_EQ(s.closes, 1);
}

TEST(BWMProtocolTest, MalformedUploadStatAndOtherTextTable)
{
    for (const char* bad : {"UPLOAD_STAT 1000 0", "UPLOAD_STAT 1000", "UPLOAD_STAT 1 2 3"}) {
        Script s;
        qv::BWMProtocol p(s.stream(), qv::BWMProtocol::Upload, 0);
        p.nextStep();
        try {
            p.onCommand(bad);
            ADD_FAILURE() << bad;
        } catch (const Exception& e) {
            EXPECT_EQ(e.message, std::string("BWMProtocol::onCommand() - incorrect upload stat format [") + bad + "]");
        }
        // The throw leaves the step where it was.
        EXPECT_EQ(p.state(), 4);
    }
    Script s;
    qv::BWMProtocol p(s.stream(), qv::BWMProtocol::Ping, 1);
    p.nextStep();
    p.onCommand("PONG");
    p.onCommand("HELLO");
    EXPECT_EQ(p.rttCount(), 0u);
    Script none;
    // With no step chosen, the first nextStep() closes the stream and sends nothing.
    qv::BWMProtocol idle(none.stream(), 0, 0);
    idle.nextStep();
    EXPECT_EQ(idle.state(), 5);
    EXPECT_EQ(none.closes, 1);
    EXPECT_TRUE(none.sent.empty());
}

} // namespace
