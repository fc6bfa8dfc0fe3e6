// History, recent-chat, synchronisation, flush-time, drop, search and chat-load requests over a
// scripted server: the packets sent (bytes written by hand) and the events of their answers.
#include "WiredClient.h"

#include "ZAZ/ChatManagerImpl.h"
#include "ZAZ/PrivateChatImpl.h"
#include "UCP/PKT/RoomJoin.h"
#include "UCP/PKT/RoomKick.h"
#include "UCP/PKT/RoomLeave.h"
#include "UCP/PKT/ShareHistory.h"

#include <initializer_list>

using namespace ZazTest;

namespace {

constexpr uint64_t kRoom = 0x1000000000000001ull;

// The plain connected session under its own suite name; no chat is launched beforehand, so the
// chat manager starts without one.
class History : public WiredClient {};

// All these requests share packet type 24, and the first u32 of the body tells the kinds 1 to 6
// apart. The same kind number returns as k1 to k6 in the history events.
TEST_F(History, PacketsOfEveryKind)
{
    struct Case {
        const char* name;
        std::function<uint32_t()> call;
        const char* bytes;
    };
    // Optional values are left out rather than sent as zero, but this differs by kind. Recent
    // chats send entry 19 even when it is 0 and omit only the chat type, while a search omits
    // empty texts and a zero entry 19. The first row adds up as 32 bytes of header and fixed part,
    // 20 for the chat id, 12 for a u64 entry and two times 8 for u32 entries: 80, or 50 in hex.
    const Case cases[] = {
        {"page, newer", [&] { return client->loadHistory(1, ZAZ::ChatID(5, 77), 0x10, 20, 1); },
         "50000000 00000001 18000000 00000000 | 01000000 00000000 00000000 00000000 |"
         "16000006 0500000000000000 4D00000000000000 | 13000005 1000000000000000 | 15000003 14000000 |"
         "29000004 01000000"},
        {"page, older: no key 41", [&] { return client->loadHistory(0, ZAZ::ChatID(5, 42), 0x10, 20, -1); },
         "48000000 00000000 18000000 00000000 | 01000000 00000000 00000000 00000000 |"
         "16000006 0500000000000000 2A00000000000000 | 13000005 1000000000000000 | 15000003 14000000"},
        {"recent chats of all types", [&] { return client->loadRecentChats(1, 0, 50, 0); },
         "34000000 00000001 18000000 00000000 | 02000000 00000000 00000000 00000000 |"
         "13000005 0000000000000000 | 15000003 32000000"},
        {"recent chats of type 2", [&] { return client->loadRecentChats(0, 7, 50, 2); },
         "3C000000 00000000 18000000 00000000 | 02000000 00000000 00000000 00000000 |"
         "13000005 0700000000000000 | 15000003 32000000 | 3C000003 02000000"},
        {"synchronisation of the whole channel", [&] { return client->syncHistory(1, 9); },
         "2C000000 00000001 18000000 00000000 | 03000000 00000000 00000000 00000000 | 13000005 0900000000000000"},
        {"synchronisation of one chat", [&] { return client->syncHistory(0, 9, ZAZ::ChatID(kRoom, 2)); },
         "40000000 00000000 18000000 00000000 | 03000000 00000000 00000000 00000000 |"
         "16000006 0100000000000010 0200000000000000 | 13000005 0900000000000000"},
        {"flush time", [&] { return client->requestFlushTime(); },
         "20000000 00000000 18000000 00000000 | 04000000 00000000 00000000 00000000"},
        {"drop a chat of the signed-in user: channel 0",
         [&] {
             // The user in the chat key selects the channel: 42 is the signed-in user, hence
             // channel 0. The 0 is still sent as entry 20, and true adds entry 43.
             return client->dropChat({ZAZ::ChatID(kRoom, 2), 42}, 0, true);
         },
         "48000000 00000000 18000000 00000000 | 05000000 00000000 00000000 00000000 |"
         "16000006 0100000000000010 0200000000000000 | 14000005 0000000000000000 | 2B000003 01000000"},
        {"drop a chat of a persona: its channel",
         [&] {
             // User 77 belongs to channel 1, so the flags word ends in 01. With false there is no
             // entry 43, which makes the packet 8 bytes shorter than the one before.
             return client->dropChat({ZAZ::ChatID(kRoom, 2), 77}, 3, false);
         },
         "40000000 00000001 18000000 00000000 | 05000000 00000000 00000000 00000000 |"
         "16000006 0100000000000010 0200000000000000 | 14000005 0300000000000000"},
        {"search with only text", [&] { return client->searchHistory(0, ZAZ::ChatID(kRoom, 2), "hi", "", "", 0, 30); },
         "43000000 00000000 18000000 00000000 | 06000000 00000000 00000000 00000000 |"
         "16000006 0100000000000010 0200000000000000 | 0F000001 02 6869 | 15000003 1E000000"},
        {"search with everything, on a persona's channel",
         [&] { return client->searchHistory(2, ZAZ::ChatID(kRoom, 2), "hi", "x", "file", 5, 30); },
         "5E000000 00000002 18000000 00000000 | 06000000 00000000 00000000 00000000 |"
         "16000006 0100000000000010 0200000000000000 | 0F000001 02 6869 | 3B000001 01 78 | 10000001 04 66696C65 |"
         "13000005 0500000000000000 | 15000003 1E000000"},
    };
    // A new client numbers its requests from 1 without gaps, and nothing in SetUp uses up a
    // number. A request added ahead of this loop would shift them all.
    uint32_t lastCookie = 0;
    for (const Case& c : cases) {
        const uint32_t cookie = c.call();
        EXPECT_EQ(cookie, lastCookie + 1) << c.name;
        lastCookie = cookie;
        Bytes sent = next();
        // The id must not be zero because answers are matched by it. The check also catches a
        // packet that never came, since next() then returns 16 zero bytes.
        EXPECT_NE(requestIdOf(sent), 0u) << c.name;
        EXPECT_EQ(withoutId(sent), toHex(hex(c.bytes))) << c.name;
    }
}

// Packets that carry the request id are delivered as they come in, marked with the cookie of the
// request; only the closing Ok ends it with a progress event.
TEST_F(History, AnswerStreamDeliversMessagesThenOneProgress)
{
    const uint32_t cookie = client->loadHistory(1, ZAZ::ChatID(5, 77), 0, 30, 0);
    const uint32_t id = requestIdOf(next());
    // The messages are written without waiting in between. The answer() below waits for all four
    // events, three messages and the progress, and the connection keeps their order.
    for (int i = 0; i < 3; ++i)
        server->write(Wire(18, 0x01000009, 80, id)
                          .chatAt(16, 5, 77)
                          .at(48, uint64_t(5))
                          .eStr(15, "m" + std::to_string(i))
                          .bytes());
    // Key 11 of the Ok becomes the 77 in the progress event, and k1 repeats the kind of the
    // request.
    answer(ok(id, 1).eU64(11, 77).bytes(), 4);
    const std::string c = std::to_string(cookie);
    EXPECT_EQ(events, (std::vector<std::string>{"message 1 P:5:4D@77 [m0] cookie " + c + " load 0",
                                                "message 1 P:5:4D@77 [m1] cookie " + c + " load 0",
                                                "message 1 P:5:4D@77 [m2] cookie " + c + " load 0",
                                                "history 1 " + c + " k1 3/0/0/0:0/0/77/0/0/0/"}));
    EXPECT_TRUE(listener->messages.at(0)->history);

    // A synchronisation answer delivers with the history-load flag; other packets are skipped.
    events.clear();
    // Unlike the page load above, which reports load 0, a message that answers a synchronisation
    // reports load 1.
    const uint32_t sync = client->syncHistory(0, 1);
    const uint32_t syncId = requestIdOf(next());
    // The packet of type 6 only leaves a line in the log. It does not end the request, so the
    // message after it still arrives and just two events are awaited.
    server->write(Wire(6, 0x1, 28, syncId).bytes());
    server->write(Wire(18, 0x9, 80, syncId).chatAt(16, 5, 42).eStr(15, "s").bytes());
    answer(ok(syncId).bytes(), 2);
    EXPECT_EQ(events.at(0), "message 0 P:5:2A@42 [s] cookie " + std::to_string(sync) + " load 1");
    EXPECT_TRUE(log.has("ZAZ:: Unsuported packet 6 as history response"));
}

TEST_F(History, AnswerStreamDeliversRoomEventsAndSharedHistories)
{
    // Plain packets of the answer (no entries) reach the request like messages do.
    const uint32_t cookie = client->syncHistory(0, 1);
    const uint32_t id = requestIdOf(next());
    // Turns an ordinary packet into part of an answer. Without the request id it could not be
    // assigned to the synchronisation. The bytes are copied, so the packet object is no longer
    // needed once they are written.
    auto asAnswer = [&](UCP::PKT::BasePacket& p) {
        p.setRequestId(id);
        p.addFlags(UCP::PKT::BasePacket::Response | UCP::PKT::BasePacket::History);
        return Bytes(p.data(), p.data() + p.size());
    };
    const UCP::ChatID room{kRoom, 2};
    // The room versions 3, 4 and 5 differ so that each event can be traced back to its packet.
    UCP::PKT::RoomJoin join(room, 6, 77, 0);
    join.setActor(42);
    join.setRoomVersion(3);
    UCP::PKT::RoomKick kick(room, 6, 77, 0);
    kick.setActor(42);
    kick.setRoomVersion(4);
    // A leave names only the member. It is reported as a kick in which member and actor are the
    // same, m42 a42.
    UCP::PKT::RoomLeave leave(room, 6);
    leave.setMemberId(42);
    leave.setRoomVersion(5);
    UCP::PKT::ShareHistory share(room, 6, 77);
    // The list type is spelled out because the braces hold pointers to different classes, from
    // which no common element type would be deduced.
    for (UCP::PKT::BasePacket* p : std::initializer_list<UCP::PKT::BasePacket*>{&join, &kick, &leave, &share})
        server->write(asAnswer(*p));
    // Four packets and the final progress make five events.
    answer(ok(id).bytes(), 5);
    const std::string k = "G:1000000000000001:2@42";
    EXPECT_EQ(events, (std::vector<std::string>{"joined 0 " + k + " v3 h1 l1 m77 a42 x0 0",
                                                "kick 0 " + k + " v4 h1 l1 m77 a42 x0 0",
                                                "kick 0 " + k + " v5 h1 l1 m42 a42 x0 0", "sharehistory 0 1 1",
                                                "history 0 " + std::to_string(cookie) + " k3 3/0/0/0:0/0/0/0/0/0/"}));
    EXPECT_FALSE(log.has("ZAZ:: Unsuported packet 29 as history response"));
}

// One Ok holds the whole answer: chats closed by an end mark each, an empty one that closes the
// list, then the entries of the summary.
TEST_F(History, RecentChatsItemsThenSummary)
{
    const uint32_t cookie = client->loadRecentChats(1, 0, 2, 3);
    const uint32_t id = requestIdOf(next());
    // Only two events are expected from the two chats: the first gives an item with state 2, the
    // one with a zero id is logged and skipped, and the summary ends the request with state 3. In
    // the item 100, 7 and 6 come from the keys 11, 51 and 25. The 77 is the user of channel 1, and
    // t3 is the chat type that was asked for.
    answer(ok(id, 1)
               .eChat(22, kRoom, 2)
               .eU64(11, 100)
               .eU32(25, 6)
               .eU64(51, 7)
               .eU32(7, 1)
               .end()
               .eChat(22, 0, 0)
               .end()
               .end()
               .eU32(1, 1)
               .eU64(11, 90)
               .bytes(),
           2);
    const std::string c = std::to_string(cookie);
    EXPECT_EQ(events, (std::vector<std::string>{"recent 1 " + c + " 2/0/2/1000000000000001:2/77/100/7/6/0/ t3",
                                                "recent 1 " + c + " 3/0/0/0:0/77/90/1/0/0/ t3"}));
    EXPECT_TRUE(log.has("ZAZ:: Unexpected key 0x03000007 in recent chats response"));
    EXPECT_TRUE(log.has("Skip ZERO chat ID in recent response"));

    events.clear();
    // An answer without entries is valid and gives the summary alone, with zero values and user 42
    // for channel 0.
    const uint32_t empty = client->loadRecentChats(0, 0, 2, 0);
    answer(ok(requestIdOf(next())).bytes(), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"recent 0 " + std::to_string(empty) + " 3/0/0/0:0/42/0/0/0/0/ t0"}));
}

TEST_F(History, FlushTimeErrorsAndAborts)
{
    const uint32_t flush = client->requestFlushTime();
    // One Ok gives two events: key 13 is first reported as the flush time itself and then again in
    // the progress of the request.
    answer(ok(requestIdOf(next())).eU64(13, 555).bytes(), 2);
    EXPECT_EQ(events, (std::vector<std::string>{"flush 555",
                                                "history 0 " + std::to_string(flush) + " k4 3/0/0/0:0/0/555/0/0/0/"}));

    events.clear();
    const uint32_t page = client->loadHistory(0, ZAZ::ChatID(5, 42), 0, 1, 0);
    // The failure ends the request with state 4, and code 5 shows up as 800005.
    answer(Wire(2, 0x3, 0, requestIdOf(next())).eU32(1, 5).eStr(2, "no").bytes(), 1);
    EXPECT_EQ(events,
              (std::vector<std::string>{"history 0 " + std::to_string(page) + " k1 4/800005/0/0:0/0/0/0/0/0/no"}));

    // A persona without channel: aborted, never sent on the main channel.
    events.clear();
    // No channel belongs to user 99. The call still returns a cookie, and the abort is reported
    // through the event loop, so the test has to run the loop to see it.
    const uint32_t drop = client->dropChat({ZAZ::ChatID(kRoom, 2), 99}, 0, true);
    ASSERT_TRUE(pumpUntil(loop, [&] { return !events.empty(); }));
    EXPECT_EQ(events, (std::vector<std::string>{"history 0 " + std::to_string(drop) +
                                                " k5 4/10004/0/0:0/0/0/0/0/0/Command aborted"}));
    // A second request proves that nothing was sent for the drop. Byte 16 is the kind: a drop
    // would have left a 5 at the head of the queue, but the first packet found is the flush time
    // with 4.
    client->requestFlushTime();
    Bytes sent = next();
    EXPECT_EQ(sent.at(16), 4) << "the drop was not sent";
}

// A private chat is requested by its peer, not by the chat id, so the peer must first be worked
// out from the id and the user of the channel.
TEST_F(History, PrivateChatLoadCreatesTheChat)
{
    // The peer of channel 1 (user 77) in the chat of 5 and 77 is 5.
    const uint32_t cookie = client->loadChat(1, ZAZ::ChatID(5, 77), 0x33);
    Bytes sent = next();
    EXPECT_EQ(withoutId(sent), toHex(hex("40000000 00000001 0C000000 00000000 | 0500000000000000 FFFFFFFF 00000000 |"
                                         "0000000000000000 0000000000000000 | FFFFFFFF 00000000 3300000000000000")));
    const uint32_t id = requestIdOf(sent);
    // The launch packet both creates the chat and gives the first event: 9 is the chat index and
    // 68 is 0x44. Entry 11 becomes the chat value 3 checked below. The Ok then adds a second event
    // with zeros, hence the wait for two.
    server->write(Wire(12, 0x01000001, 48, id).chatAt(32, 5, 77).at(48, 9u).at(56, uint64_t(0x44)).eU64(11, 3).bytes());
    answer(ok(id, 1).bytes(), 2);
    const std::string c = std::to_string(cookie);
    EXPECT_EQ(events, (std::vector<std::string>{"loadchat 1 " + c + " 3/0/0/5:4D/77/68/9/0/0/",
                                                "loadchat 1 " + c + " 3/0/0/0:0/0/0/0/0/0/"}));
    // The chat is registered under its id together with user 77, the user of the channel that
    // loaded it.
    RefObj::Ptr<ZAZ::BaseChatImpl> chat = impl->chatManager().getChat({ZAZ::ChatID(5, 77), 77});
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->chatIndex(), 9u);
    EXPECT_EQ(chat->channelIndex(), 1u);
    EXPECT_EQ(chat->chatValue(), 3u);

    // The first u64 is the peer when the second is the channel user.
    client->loadChat(0, ZAZ::ChatID(5, 42), 0);
    Bytes second = next();
    uint64_t peer;
    std::memcpy(&peer, second.data() + 16, 8);
    EXPECT_EQ(peer, 5u);
}

// A room is requested with packet type 13 and its full chat id, where a private chat uses type 12
// and the peer.
TEST_F(History, GroupChatLoadIgnoresLaunchPackets)
{
    const uint32_t cookie = client->loadChat(0, ZAZ::ChatID(kRoom, 2), 0);
    Bytes sent = next();
    EXPECT_EQ(withoutId(sent), toHex(hex("40000000 00000000 0D000000 00000000 | 0100000000000010 0200000000000000 |"
                                         "FFFFFFFF 00000000 0000000000000000 | 0000000000000000 0000000000000000")));
    const uint32_t id = requestIdOf(sent);
    // A launch of a private chat does not fit this request. It is logged and dropped, creates no
    // chat and gives no event, so only the Ok is counted.
    server->write(Wire(12, 0x1, 48, id).chatAt(32, 5, 42).bytes());
    answer(ok(id).bytes(), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"loadchat 0 " + std::to_string(cookie) + " 3/0/0/0:0/0/0/0/0/0/"}));
    bool ignored = false;
    for (const std::string& t : log.texts()) ignored |= t.find("ignore packet 12 for chat launch") != std::string::npos;
    EXPECT_TRUE(ignored);
    EXPECT_EQ(impl->chatManager().size(), 0u);
}

// Works without the fixture because no server may be involved. Each call still returns a cookie,
// and its abort comes through the loop in the event form of that request: recent, loadchat or
// history.
TEST(HistoryOffline, RequestsBeforeLoginEndWithCommandAborted)
{
    LogCapture log;
    ASIO::EventLoop loop(false);
    // Declared before the client so that the list outlives the listener that writes into it.
    std::vector<std::string> events;
    auto client = makeRef<ZAZ::Client>(loop, new EventListener(events), std::string("TEST"));
    const uint32_t a = client->loadRecentChats(0, 0, 1, 4);
    const uint32_t b = client->loadChat(0, ZAZ::ChatID(5, 6), 0);
    const uint32_t c = client->searchHistory(0, ZAZ::ChatID(5, 6), "x", "", "", 0, 1);
    ASSERT_TRUE(pumpUntil(loop, [&] { return events.size() == 3; }));
    EXPECT_EQ(events, (std::vector<std::string>{
                          "recent 0 " + std::to_string(a) + " 4/10004/0/0:0/0/0/0/0/0/Command aborted t4",
                          "loadchat 0 " + std::to_string(b) + " 4/10004/0/0:0/0/0/0/0/0/Command aborted",
                          "history 0 " + std::to_string(c) + " k6 4/10004/0/0:0/0/0/0/0/0/Command aborted"}));
    // The client is released first and the loop drained after it, so that work still queued runs
    // while the loop, the events and the log exist.
    client = nullptr;
    drain(loop);
}

} // namespace
