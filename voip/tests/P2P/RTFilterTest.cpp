// The RT filter and its direct-path plugins: which lines they take, what they send, and two
// streams negotiated onto the direct path by a server side speaking the RT lines.
#include "../MediaTestSupport/LoopThread.h"
#include "../MediaTestSupport/RecordingAgent.h"
#include "DevService/Media/ConferenceBridge.h"
#include "MTE/DualRTPTransport.h"
#include "MTE/RTFilterPlugin.h"
#include "MTE/RTPHeader.h"
#include "RTFilter.h"
#include "SBCInfo.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>

namespace {

using TestSupport::waitFor;

// Stands in for the client behind a filter: it hands out request numbers and records each line
// sent. The sink's functions capture this, so an Outbox must outlive the filter that uses it; the
// tests declare it before the filter for that reason.
struct Outbox {
    qv::RTFilter::Sink sink()
    {
        // Pre-increment makes 1 the first number. Both plugins of a filter draw from this one
        // counter, so an audio command numbered 1 is followed by a video command numbered 2.
        return {[this] { return ++counter; },
                [this](const std::string& line) {
                    // The lock stays held while onLine runs, and std::mutex is not recursive. A
                    // handler must therefore not call taken() or send into the same Outbox
                    // directly; Orchestrator only posts work to the loop from here.
                    std::lock_guard<std::mutex> g(lock);
                    lines.push_back(line);
                    if (onLine) onLine(line);
                    return true;
                }};
    }
    std::vector<std::string> taken()
    {
        std::lock_guard<std::mutex> g(lock);
        return lines;
    }
    // Atomic because a test reads it from its own thread without taking the lock.
    std::atomic<uint32_t> counter{0};
    std::mutex lock;
    std::vector<std::string> lines;
    std::function<void(const std::string&)> onLine;
};

TEST(RTFilterTest, PluginLinesAreTakenAndTheRestGoesOn)
{
    MediaTest::LoopThread loop;
    Outbox out;
    qv::RTFilter filter(loop.loop, out.sink());
    // Mixed endings are deliberate. The probe is taken by the video plugin and the blank line
    // vanishes. The two remaining lines come back each ended by a single \n, even the last, which
    // arrived without an end. RESPONSE 99 stays because no command with number 99 is pending.
    std::string message = "P2P-PROBE video\r\n\r\nNOTIFY-JOIN 5 \"a b\"\r\nRESPONSE 99 200";
    EXPECT_TRUE(filter.onRTMessage(message));
    EXPECT_EQ(message, "NOTIFY-JOIN 5 \"a b\"\nRESPONSE 99 200\n");
    EXPECT_TRUE(filter.videoPlugin().p2pAllowed());
    EXPECT_FALSE(filter.audioPlugin().p2pAllowed());
    std::string only = "P2P-PROBE audio\nP2P-START audio";
    // False means nothing is left for other readers: both lines were taken, so the text comes back
    // empty.
    EXPECT_FALSE(filter.onRTMessage(only));
    EXPECT_EQ(only, "");
    EXPECT_TRUE(filter.audioPlugin().p2pSelected());
}

TEST(RTFilterTest, SentCommandsWaitForTheirResponseWhateverTheLogLevel)
{
    MediaTest::LoopThread loop;
    Outbox out;
    qv::RTFilter filter(loop.loop, out.sink());
    filter.audioPlugin().sendInfo("id:1,key:2,strm:3,sec:xyz");
    filter.videoPlugin().sendStatus(200);
    // The empty task is a barrier: it runs after the work queued on the loop before it, so both
    // sends are done when the lines are read.
    loop.run([] {});
    EXPECT_EQ(out.taken(), (std::vector<std::string>{"P2P-INFO 1 audio id:1,key:2,strm:3,sec:xyz",
                                                     "P2P-STATUS 2 video ESTABLISHED"}));
    // The pass with all log bits set answers command 1, the pass with none answers command 2. In
    // each, the first RESPONSE removes the pending number and is taken; the second finds nothing
    // pending and stays in the text. Taking a response thus cannot depend on logging being on.
    for (uint32_t mask : {0xFFFFFFFFu, 0u}) {
        TestSupport::LogCapture log(mask);
        std::string responses = mask ? "RESPONSE 1\nRESPONSE 1 200" : "RESPONSE 2\nRESPONSE 2";
        EXPECT_TRUE(filter.onRTMessage(responses));
        EXPECT_EQ(responses, mask ? "RESPONSE 1 200\n" : "RESPONSE 2\n");
    }
    EXPECT_TRUE(filter.audioPlugin().pendingCommands().empty());
    EXPECT_TRUE(filter.videoPlugin().pendingCommands().empty());
}

TEST(RTFilterTest, WithoutAClientNoNumberIsTakenAndAFailedSendStaysPending)
{
    MediaTest::LoopThread loop;
    Outbox out;
    bool client = false, sent = false;
    qv::RTFilter::Sink sink = out.sink();
    sink.hasClient = [&] { return client; };
    // The original function is copied out before sink.send is replaced, since the wrapper has to
    // call it. While sent is false the wrapper reports failure and the Outbox never sees the line.
    auto send = sink.send;
    sink.send = [&, send](const std::string& line) { return sent && send(line); };
    qv::RTFilter filter(loop.loop, sink);
    TestSupport::LogCapture log;
    filter.audioPlugin().sendICE("id:7,ip:10.0.0.1");
    loop.run([] {});
    EXPECT_TRUE(log.has("MTE:: drop P2P ICE info, client not found for session"));
    EXPECT_EQ(out.counter.load(), 0u); // the session's request numbering is untouched
    EXPECT_TRUE(filter.audioPlugin().pendingCommands().empty());
    client = true;
    filter.audioPlugin().sendStatus(100); // the client fails to send it
    loop.run([] {});
    // The number was drawn before the send failed and remains pending. The next status therefore
    // goes out as 2, not as a second 1.
    EXPECT_EQ(filter.audioPlugin().pendingCommands(), (std::set<uint32_t>{1}));
    sent = true;
    filter.audioPlugin().sendStatus(200);
    loop.run([] {});
    EXPECT_EQ(out.taken(), (std::vector<std::string>{"P2P-STATUS 2 audio ESTABLISHED"}));
}

TEST(RTFilterTest, PeerCandidatesAreKeptPerIdAndOnlyFromTheAnnouncedPeer)
{
    MediaTest::LoopThread loop;
    Outbox out;
    qv::RTFilter filter(loop.loop, out.sink());
    TestSupport::LogCapture log;
    // The info line announces 77 as the peer, and candidates are checked against it. Ids 7, 3 and
    // 7 leave two entries, the later text for 7 replacing the earlier one. The candidate from 78
    // is not stored and stays in the message.
    std::string m = "NOTIFY-P2P-INFO 77 audio id:77,key:1,strm:2,sec:s\n"
                    "NOTIFY-P2P-ICE 77 audio type:1,id:7,ip4:7F000001,port:1\n"
                    "NOTIFY-P2P-ICE 77 audio type:1,id:3,ip4:7F000001,port:2\n"
                    "NOTIFY-P2P-ICE 77 audio type:1,id:7,ip4:7F000001,port:3\n"
                    "NOTIFY-P2P-ICE 78 audio type:1,id:9,ip4:7F000001,port:4\n";
    EXPECT_TRUE(filter.onRTMessage(m));
    EXPECT_EQ(m, "NOTIFY-P2P-ICE 78 audio type:1,id:9,ip4:7F000001,port:4\n");
    const auto& stored = filter.audioPlugin().peerCandidates();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored.at(7), "type:1,id:7,ip4:7F000001,port:3");
    EXPECT_EQ(log.countContaining("MTE:: receive ICE for peer 78, expected 77"), 1u);
    EXPECT_EQ(log.countContaining("sec:s"), 0u);
    // The info is logged as the direct transport logs it: the sec value left out, the key masked.
    EXPECT_EQ(log.countContaining("MTE:: new peer info for media 1 [id:77,key:********,strm:2,sec:]"), 1u);
}

TEST(RTFilterTest, AStoredPeerCandidateIsKeyedByTheNumberAfterItsFirstId)
{
    MediaTest::LoopThread loop;
    Outbox out;
    qv::RTFilter filter(loop.loop, out.sink());
    TestSupport::LogCapture log;
    auto& plugin = filter.videoPlugin();
    // The key is read up to the first character that is no digit, so 4x gives 4, and id need not
    // be the first field. Text without an id is stored under 0. The last row reuses 12 and
    // replaces the first, which is why four rows leave three entries.
    const struct {
        const char* text;
        uint32_t id;
    } cases[] = {
        {"type:2,id:12,priority:60000,ip4:7F000001,port:9", 12},
        {"port:5,id:4x,type:2", 4},
        {"type:2,ip4:7F000001,port:6", 0},
        {"type:2,id:12,port:10", 12},
    };
    for (const auto& c : cases) {
        plugin.storePeerICE(c.text);
        EXPECT_EQ(plugin.peerCandidates().at(c.id), c.text);
        EXPECT_EQ(log.countContaining(std::string("MTE:: P2P ICE [") + c.text + "] for media 8"), 1u);
    }
    EXPECT_EQ(plugin.peerCandidates().size(), 3u);
    EXPECT_TRUE(filter.audioPlugin().peerCandidates().empty());
}

TEST(RTFilterTest, ALineThatLacksAWordIsLoggedAsRefusedAndPassesOn)
{
    MediaTest::LoopThread loop;
    Outbox out;
    qv::RTFilter filter(loop.loop, out.sink());
    TestSupport::LogCapture log;
    // Without its media word both plugins refuse it; with it only the audio plugin reads on.
    std::string m = "NOTIFY-P2P-INFO 77\nNOTIFY-P2P-INFO 77 audio\n";
    EXPECT_TRUE(filter.onRTMessage(m));
    EXPECT_EQ(m, "NOTIFY-P2P-INFO 77\nNOTIFY-P2P-INFO 77 audio\n");
    // The two-word line fails at index 2 in both plugins, the three-word line at index 3 in the
    // audio plugin alone: 2 + 1 = 3 refusals. A refused line counts as not taken, so both lines
    // are still in the message.
    EXPECT_EQ(log.countContaining("RTFilter fail process line ["), 3u);
    EXPECT_EQ(log.countContaining("]: Requested vector element 2 but size is 2"), 2u);
    EXPECT_EQ(log.countContaining("]: Requested vector element 3 but size is 3"), 1u);
    EXPECT_TRUE(filter.audioPlugin().peerInfo().empty());
}

// The server side of two members: relays info and candidates, probes both, starts the direct
// path once both report ESTABLISHED.
class Orchestrator {
public:
    // The filter is declared after the Outbox, so it is destroyed first and its sink never points
    // at a dead Outbox. status holds the last state the member reported and is empty until then.
    struct Member {
        uint32_t sid;
        Outbox out;
        std::unique_ptr<qv::RTFilter> filter;
        std::string status;
    };
    Orchestrator(MediaTest::LoopThread& loop) : loop(loop)
    {
        for (uint32_t sid : {61u, 62u}) {
            auto m = std::make_unique<Member>();
            m->sid = sid;
            m->filter = std::make_unique<qv::RTFilter>(loop.loop, m->out.sink());
            // The handler keeps a raw pointer to the member. It stays valid when the vector grows,
            // because the vector moves only the unique_ptr and not the Member itself.
            Member* self = m.get();
            m->out.onLine = [this, self](const std::string& line) { fromMember(*self, line); };
            members.push_back(std::move(m));
        }
    }
    // On the service loop, as the client delivers RT text.
    void deliver(Member& to, std::string text)
    {
        // The task refers to the member by reference, so members must live until the loop has
        // stopped. The text is copied and the lambda is mutable because onRTMessage rewrites its
        // argument; whatever is left over is dropped.
        loop.loop.post([&to, text]() mutable { to.filter->onRTMessage(text); });
    }
    // Runs inside the sender's Outbox with its lock held, hence replies are posted rather than
    // handed over directly. Example: "P2P-INFO 1 audio id:1" from 61 gives "RESPONSE 1 200" to 61
    // and "NOTIFY-P2P-INFO 61 audio id:1" to 62.
    void fromMember(Member& from, const std::string& line)
    {
        Member& other = &from == members[0].get() ? *members[1] : *members[0];
        std::vector<std::string> w;
        // Splits at single spaces. For the last word b becomes line.size(), so the next a lies
        // past the end and the loop stops. The code below expects at least two words, and four for
        // the P2P commands it handles.
        for (size_t a = 0, b; a < line.size(); a = b + 1) {
            b = line.find(' ', a);
            if (b == std::string::npos) b = line.size();
            w.push_back(line.substr(a, b - a));
        }
        deliver(from, "RESPONSE " + w[1] + " 200");
        if (w[0] == "P2P-INFO") deliver(other, "NOTIFY-P2P-INFO " + std::to_string(from.sid) + " " + w[2] + " " + w[3]);
        if (w[0] == "P2P-ICE") deliver(other, "NOTIFY-P2P-ICE " + std::to_string(from.sid) + " " + w[2] + " " + w[3]);
        if (w[0] == "P2P-STATUS") {
            from.status = w[3];
            // The first member to report finds the other one's status still different, so the
            // start goes out with the second report, to both. A repeated ESTABLISHED while both
            // hold it would send the start again.
            if (from.status == "ESTABLISHED" && other.status == "ESTABLISHED") {
                deliver(from, "P2P-START audio");
                deliver(other, "P2P-START audio");
            }
        }
    }

    MediaTest::LoopThread& loop;
    std::vector<std::unique_ptr<Member>> members;
};

TEST(RTFilterTest, TheServerSidesLinesMoveTwoStreamsOffTheBridge)
{
    DevService::Media::ConferenceBridge bridge;
    MediaTest::LoopThread loop;
    Orchestrator server(loop);
    MediaTest::RecordingAgent bridgeAgent[2], peerAgent[2];
    // Declared after the server and the agents, so the transports are released before the plugins
    // and agents they were given by pointer.
    std::vector<qv::MTE::DualRTPTransport::Ptr> t(2);
    for (int i = 0; i < 2; ++i) {
        auto& m = *server.members[static_cast<size_t>(i)];
        uint16_t port = bridge.addParticipant("pair", m.sid, m.sid, {});
        auto sbc = std::make_shared<qv::SBCInfo>();
        {
            Utils::MutexLock sbcLock(sbc->lock);
            sbc->sid = m.sid;
            sbc->mediaKey = m.sid;
            sbc->localIPv4 = "7F000001";
        }
        // The transport is built on the loop's thread. Capturing by reference works because run
        // returns the lambda's result and so waits for it.
        t[static_cast<size_t>(i)] = loop.run([&] {
            auto d = qv::MTE::DualRTPTransport::Ptr::adopt(new qv::MTE::DualRTPTransport(loop.loop, sbc,
                                                                                         &bridgeAgent[i], &peerAgent[i],
                                                                                         1, &m.filter->audioPlugin()));
            d->bridge().setDST("127.0.0.1", port);
            return d;
        });
    }
    // Both bridge paths must be up before the probe, so that the later move is a change from a
    // working bridge to the direct path.
    ASSERT_TRUE(waitFor([&] {
        return loop.run([&] { return t[0]->bridge().state() == 201 && t[1]->bridge().state() == 201; });
    }));
    // This one line starts the whole exchange: each plugin sends its info and candidates, the
    // server relays them, both report ESTABLISHED, and the resulting P2P-START makes usesP2P()
    // true.
    for (auto& m : server.members) server.deliver(*m, "P2P-PROBE audio");
    ASSERT_TRUE(waitFor([&] { return loop.run([&] { return t[0]->usesP2P() && t[1]->usesP2P(); }); }));
    EXPECT_EQ(loop.run([&] { return t[0]->direct()->state(); }), 201);
    // Taken after the switch and compared after sending. An unchanged count shows that the packets
    // reached the second member without passing the bridge.
    uint32_t atBridge = bridge.view(61).rtpRecv;
    uint16_t seq = 1;
    // Each poll sends another packet with a new sequence number, so a lost packet only costs
    // another round. The wait ends once the second direct-path agent has counted three.
    ASSERT_TRUE(waitFor([&] {
        qv::MTE::RTPHeader h;
        h.sequenceNumber = seq++;
        h.ssrc = 3;
        uint8_t packet[12 + 20] = {};
        EXPECT_TRUE(h.serialize(packet, 12));
        t[0]->adapter().SendRtp(packet, sizeof(packet), {});
        return peerAgent[1].rtpCount() >= 3;
    }));
    EXPECT_EQ(bridge.view(61).rtpRecv, atBridge);
    EXPECT_TRUE(server.members[0]->filter->audioPlugin().pendingCommands().empty() || waitFor([&] {
                    return loop.run([&] { return server.members[0]->filter->audioPlugin().pendingCommands().empty(); });
                }));

    for (auto& m : server.members) server.deliver(*m, "P2P-CLOSE audio");
    // Closing must do both: send the stream back to the bridge and bring the direct transport to
    // state 0.
    ASSERT_TRUE(waitFor([&] { return loop.run([&] { return !t[0]->usesP2P() && t[0]->direct()->state() == 0; }); }));
    loop.run([&] {
        for (auto& d : t) d->close();
    });
    // The last status lines still bounce through the server side: the loop stops before the
    // server side (declared after it) is gone, so none reaches it afterwards.
    loop.loop.stop(true);
}

} // namespace
