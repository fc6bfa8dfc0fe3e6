// The client side of the server link on an in-memory stream: the hello it answers Ready with, and
// where each server message goes.
#include "DP/CSHost.h"
#include "DP/CSProtocol.h"
#include "DP/Packets/ControlPackets.h"
#include "Recorded.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

using DPTest::hexText;
using DPTest::OnStream;

namespace {

// A session stub that turns each callback into a line in seen, so a test can compare the order and
// the decoded values in one go. The fixed return values matter as much: false from onNodeInfo or
// onCnfLeave and NoStream from onStrmJoined steer the protocol into its "not found" log lines.
class Host : public DP::CSHost {
public:
    bool isRunning() override { return running; }
    uint32_t nodeFlags() override { return 0; }
    bool localIPv4(uint32_t& a) override
    {
        a = 0x0A000005;
        return true;
    }
    // 5040 is 0x13B0, which is the B013 in the expected hello.
    uint16_t p2pPort() override { return 5040; }
    std::string nodeName() override { return "n1"; }
    std::string attribute() override { return attr; }
    void onWelcome(DP::CSProtocol*, uint32_t did, uint32_t key, uint32_t net) override
    {
        seen.push_back("welcome " + std::to_string(did) + " " + std::to_string(key) + " " + std::to_string(net));
    }
    void onServerLinkClosed(DP::CSProtocol*) override { seen.push_back("closed"); }
    // Only conference 3 is known, so a NodeInfo for conference 4 is answered with false and ends
    // in the log.
    bool onNodeInfo(const DP::Packets::NodeInfo& p) override { return p.conferenceId() == 3; }
    void onCnfJoined(uint32_t id, const std::string& name, uint32_t a) override
    {
        seen.push_back("joined " + std::to_string(id) + " " + name + " " + std::to_string(a));
    }
    bool onCnfLeave(uint32_t, uint32_t) override { return false; }
    void onCnfKicked(uint32_t id) override { seen.push_back("kicked " + std::to_string(id)); }
    void onCnfDeclined(const std::string& n, const std::string& r) override
    {
        seen.push_back("cnf declined " + n + ": " + r);
    }
    bool onStrmStarted(const DP::Packets::StrmStarted&) override { return true; }
    Lookup onStrmJoined(const DP::Packets::StrmJoined&) override { return Lookup::NoStream; }
    bool onStrmStoped(uint32_t, uint32_t) override { return true; }
    bool onStrmInfo(const DP::Packets::StrmInfo&) override { return true; }
    void onStrmDeclined(uint32_t cnf, const std::string& n, const std::string& r) override
    {
        seen.push_back("strm declined " + std::to_string(cnf) + " " + n + ": " + r);
    }
    void onN2NInfo(const DP::Packets::N2NInfo& p) override { seen.push_back("n2n " + std::to_string(p.peer())); }

    bool running = true;
    std::string attr = "ab";
    std::vector<std::string> seen;
};

} // namespace

TEST(CSProtocol, ReadyIsAnsweredWithHelloOnce)
{
    Host h;
    OnStream<DP::CSProtocol> s(h);
    // A Ready is just a header: total length 8, then type 9. The hello's length counts itself too:
    // 32 fixed bytes, 7 for the name entry and 7 for the attribute entry make 46, or 0x2E.
    s.feed("08000000 09000000");
    EXPECT_EQ(s.written(), hexText("2E000000 02000000 02000100 00000000 0500000A B013 00000000 00000000 0000"
                                   " 01000001 6E3100 08000001 616200"));
    // The hello may go out once per link, so a second Ready raises an error, and that error closes
    // the stream.
    s.feed("08000000 09000000");
    ASSERT_EQ(s.errors.size(), 1u);
    EXPECT_EQ(s.errors[0], "Exception in DP::ControlProtocol::onGetPacket(0x0009) - CSProtocol::onReady() - hello "
                           "packet already sent !");
    EXPECT_TRUE(s.closed());
}

TEST(CSProtocol, AnEmptyAttributeIsLeftOut)
{
    Host h;
    // The attribute must be cleared before the Ready is fed, since the hello is built then.
    // Without its 7-byte entry the length falls from 46 to 39, or 0x27.
    h.attr.clear();
    OnStream<DP::CSProtocol> s(h);
    s.feed("08000000 09000000");
    EXPECT_EQ(s.written(), hexText("27000000 02000000 02000100 00000000 0500000A B013 00000000 00000000 0000"
                                   " 01000001 6E3100"));
}

TEST(CSProtocol, ServerMessagesReachTheSession)
{
    TestSupport::LogCapture log;
    Host h;
    OnStream<DP::CSProtocol> s(h);
    // Numbers arrive low byte first: D4C3B2A1 is key 0xA1B2C3D4, in decimal 2712847316, and
    // 0100000A is 0x0A000001, in decimal 167772161.
    s.feed("14000000 05000000 07000000 D4C3B2A1 0100000A");  // Welcome
    s.feed("12000000 06000000 03000000 10000000 6300");      // CnfJoined
    s.feed("0C000000 08000000 03000000");                    // CnfKicked
    s.feed("14000000 0E000000 01000001 6300 0D000001 7200"); // CnfDeclined
    // With no conference entry in the packet, the callback gets conference 0.
    s.feed("14000000 06010000 01000001 7300 0D000001 7200"); // StrmDeclined without entry 14
    // An N2NInfo whose second word, 0x0B, is the peer 11 that the host records.
    s.feed("22000000 01080000 09000000 0B000000 FEFFFFFF 0100 0A000000 14000000 FFFFFFFF");
    s.feed("10000000 07000000 04000000 09000000"); // CnfLeave of an unknown conference
    s.feed("10000000 04000000 09000000 04000000"); // NodeInfo of an unknown conference
    // Stream 5 of conference 3; the host answers NoStream, which is logged and leaves the link up.
    s.feed("20000000 03010000 05000000 03000000 09000000 00000000 01000000 28000000");
    s.feed("0F000000 0D000000 0D000001 6E6F00"); // HelloDeclined
    // Unknown conferences and streams, and even a declined hello, are logged and not raised as
    // errors.
    EXPECT_TRUE(s.errors.empty());
    EXPECT_EQ(h.seen, (std::vector<std::string>{"welcome 7 2712847316 167772161", "joined 3 c 16", "kicked 3",
                                                "cnf declined c: r", "strm declined 0 s: r", "n2n 11"}));
    EXPECT_EQ(log.count("CSProtocol::onCnfLeave conference 4 not found"), 1u);
    EXPECT_EQ(log.count("DP:: onNodeInfo conference 4 not found"), 1u);
    EXPECT_EQ(log.count("CSProtocol::onStrmJoined() stream 5 not found in conference 3"), 1u);
    EXPECT_EQ(log.count("DP:: server decline our HELLO packet: no"), 1u);
    // The node's key speaks for the node, the conference's name lets a node join: neither is logged.
    EXPECT_EQ(log.count("DP:: My DID 7, My KEY ********, MyNet: 0x0A000001"), 1u);
    // The key is searched for in its hex form over all captured lines, not just in the welcome
    // line.
    EXPECT_EQ(log.countContaining("A1B2C3D4"), 0u);
    EXPECT_EQ(log.count("DP:: server decline join to conference '<1 bytes>': r"), 1u);
}

TEST(CSProtocol, ServerSideAndUnknownPacketsEndTheLink)
{
    Host h;
    OnStream<DP::CSProtocol> s(h);
    // The type word 010A0000 is 0x0A01, or 2561; the error text gives it in both forms.
    s.feed("0C000000 010A0000 0100007F"); // ClientIP is not applied by the client
    ASSERT_EQ(s.errors.size(), 1u);
    EXPECT_EQ(
        s.errors[0],
        "Exception in DP::ControlProtocol::onGetPacket(0x0A01) - DP::ControlProtocol: Unknown how to apply packet "
        "2561 (0x00000a01)");
}

TEST(CSProtocol, PacketsAfterTheSessionStoppedAreIgnored)
{
    Host h;
    OnStream<DP::CSProtocol> s(h);
    // The session stops after the link is up but before data arrives. The three packets in this
    // one chunk would each leave a trace if handled: Ready a hello, Welcome an entry in seen,
    // ClientIP an error.
    h.running = false;
    s.feed("08000000 09000000 14000000 05000000 07000000 D4C3B2A1 0100000A 0C000000 010A0000 0100007F");
    EXPECT_TRUE(s.errors.empty());
    EXPECT_TRUE(h.seen.empty());
    EXPECT_EQ(s.written(), "");
}
